#include <algorithm>
#include <cmath>

#include "geometry/Geometry.h"
#include "physics/AgentModel.h"
#include "skills/AgentActions.h"
#include "skills/IKPose.h"
#include "skills/OmniDirectionalKick.h"
#include "skills/OmniWalk/OmniWalkPrevCtrl.h"
#include "skills/OmniWalkZMP.h"
#include "skills/SlotBehavior.h"
#include "skills/omniMidLevelSkill/omniMidLevelSkill.h"
#include "strategy/BehaveCarryBall.h"
#include "utils/Singleton.h"
#include "utils/communication/Actions.h"
#include "world/WorldState.h"

namespace {

// Beyond this from their goal the kicks ask for the pass mode (m).
const float FAR_FROM_GOAL = 15;
// Half the width of the approach's stance (m).
const float STANCE_HALF_WIDTH = 0.055f;
// The creep's longest step sideways and on toward a ball beyond the kick's
// window (m): the walk carries a step over the next ones, and longer steps
// overshoot the window or bump the ball.
const double OMNI_CREEP_SIDE = 0.008;
const double OMNI_CREEP_ON = 0.01;
// The spot a set piece's taker lines up on, behind the ball, how near it and
// how squarely it must stand there, and how far round the ball it walks.
const float LINE_UP_BEHIND = 0.35f;
const float LINE_UP_REACHED = 0.07f;
const float LINE_UP_TURN = 10;
const float LINE_UP_CLEARANCE = 0.25f;
// Within this of the spot the taker steps onto it by steps of at most
// LINE_UP_STEP.
const float LINE_UP_NEAR = 0.5f;
const double LINE_UP_STEP = 0.03;
// At the kick-off the clearance circle, widened by the walk's own margin,
// holds the taker up to this much further behind the spot and off to its
// side: it lines up there too.
const float KICK_OFF_HELD_BEHIND = 0.12f;
const float KICK_OFF_HELD_SIDE = 0.05f;
// The band of ball distances from the torso (m) the long kick's walk-and-kick
// approach starts for: in play and at the kick-off, and at our other set
// pieces, where from nearer, lowering the feet into the approach's stance
// touches the still ball and the kick then touches it again.
struct KickBand {
    float nearest, farthest;
};
const KickBand PLAY_BAND{0.1f, 0.2f};
const KickBand SET_PIECE_BAND{0.17f, 0.23f};
// A set piece's approach asked again after a longer pause than this (s), or
// after the game clock went back (the monitor's time command), is a new one.
const float APPROACH_PAUSE = 0.5f;

// An error in degrees, taking the far side of the circle into account.
float wrapped(float e)
{
    e = std::fabs(e);
    return e > 300 ? std::fabs(e - 360) : e;
}

Vector fromFrame(Vector origin, float ang, Vector p) { return origin + p.rotate(ang); }

// Lowers both feet into the stance the walk-and-kick approach starts from,
// over `seconds`.
void startApproachStance(IKPose* pose, float seconds)
{
    pose->init(Vector3f(0, STANCE_HALF_WIDTH, -0.2f), Vector3f(0, -STANCE_HALF_WIDTH, -0.2f), seconds,
               Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

// Whether a keyframe motion has played its last full-speed ("KICK") slot.
bool swingOver(const SlotBehavior& kick)
{
    int last = -1;
    for (int i = 0; i < static_cast<int>(kick.slots.size()); ++i)
        if (kick.slots[i].slotname == "KICK")
            last = i;
    return last >= 0 && kick.currSlot > last;
}

// The support foot stays where it stands; the kicking foot (0 right, 1 left)
// goes down `behind` the hips, one stance width beside it, over `seconds`.
void startCatchStep(IKPose* pose, int kickFoot, float behind, float seconds)
{
    // init measures where both feet stand; the targets follow from that.
    startApproachStance(pose, seconds);
    const float width = 2 * STANCE_HALF_WIDTH;
    if (kickFoot == 0) {
        const Vector3f support = pose->lFInitPos;
        pose->lFTargetPos = support;
        pose->rFTargetPos = Vector3f(-behind, support.y - width, support.z);
    } else {
        const Vector3f support = pose->rFInitPos;
        pose->rFTargetPos = support;
        pose->lFTargetPos = Vector3f(-behind, support.y + width, support.z);
    }
}

// Where the line from a through b meets the vertical line x = goalX.
Vector goalLineCrossing(Vector a, Vector b, float goalX)
{
    Line through = Line::LineFromTwoPoints(a, b);
    Line goalLine = Line::LineFromTwoPoints(Vector(goalX, 0), Vector(goalX, 1));
    return through.getIntersection(goalLine);
}

// How far ahead of the torso the omnidirectional kick's window has its middle.
double omniKickMiddleAhead(const KickChain& k) { return (k.omniKickNear + k.omniKickAhead) / 2; }

} // namespace

bool AgentActions::ballFarFromTheirGoal() const
{
    return ws->ball->position.to2d().getDistanceTo(ws->theirGoalPos) > FAR_FROM_GOAL;
}

void AgentActions::serverPass()
{
    Vector ball = ws->ball->position.to2d();
    Circle onBall(ball, 1), near(ball, 2);
    for (int n = 1; n <= WorldState::MAX_UNUM; ++n) {
        Player* p = ws->getOpponentPlayer(n);
        if (!p)
            continue;
        Vector at = p->position.to2d();
        if (onBall.isInside(at))
            return;
        if (near.isInside(at))
            Singleton<Actions>::getInstance().Pass();
    }
}

Vector AgentActions::aimedTarget(Vector kickTarget, int type) const
{
    float turn = type >= 0 && type < ROBOT_TYPES ? kickChain[type].kickDeviation : 0;
    if (turn == 0)
        return kickTarget;
    // The field frame has +y to the robot's right: turning the body
    // clockwise is a positive angle here.
    Vector me = ws->me->position.to2d();
    return me + (kickTarget - me).rotate(turn);
}

SlotBehavior* AgentActions::keyframeKick(int playMode, int kickFoot, int type) const
{
    if (type < 0 || type >= ROBOT_TYPES)
        type = 0;
    if (playMode == QUORVEL_FREE_KICK || playMode == QUORVEL_CORNER_KICK)
        return bSKickRight[type];
    if (playMode == QUORVEL_GOAL_KICK)
        return kickFoot != 0 ? bGoalKickLeft[type] : bGoalKickRight[type];
    return kickFoot != 0 ? bSKickLeft[type] : bSKickRight[type];
}

bool AgentActions::ballWhereKeyframeKickReaches() const
{
    // +y to the robot's right.
    Vector at = ws->ballFromTorso();
    const KickChain& k = chain();
    return at.x >= k.keyframeKickAheadMin && at.x <= k.keyframeKickAheadMax && at.y >= k.keyframeKickRightMin &&
           at.y <= k.keyframeKickRightMax;
}

Vector AgentActions::setPieceAim(Vector target) const
{
    return ws->game->playmode == QUORVEL_CORNER_KICK ? ws->theirGoalPos + Vector(-1.5f, -0.2f) : target;
}

Vector AgentActions::ballToApproach() const
{
    // Near the side and goal lines the landmarks in view lie almost in a row,
    // and my place and the ball's jump by up to 0.3 m from one localisation
    // to the next, each its own way: the still ball's sighting says where it
    // lies from me. On the centre spot the field places hold, and by the
    // sighting the kick-off's taker, held off the ball by the walk, stood
    // just beyond its line-up spot until the drop.
    const int pm = ws->game->playmode;
    if (!isOurDeadBallButKickOff(pm))
        return ws->ball->position.to2d();
    return ws->ballFromTorso().relativeToGlobal(ws->me->position.to2d(), ws->me->orientation);
}

bool AgentActions::askedAgain(float& lastAsked)
{
    const bool again = ws->gTime >= lastAsked && ws->gTime - lastAsked < APPROACH_PAUSE;
    lastAsked = ws->gTime;
    return again;
}

bool AgentActions::lineUpBehindDeadBall(Vector ball, float aim, float side)
{
    // The taker may touch our set piece's ball only once: walking up to it
    // from aside or turning at it, the feet bump it before the kick.
    const Vector me = ws->me->position.to2d();
    // Lined up for this approach only: not for one after a pause.
    const bool goesOn = askedAgain(lineUpAsked);
    if (!isOurDeadBall(ws->game->playmode)) {
        linedUp = false;
        return false;
    }
    if (!goesOn || me.getDistanceTo(ball) > 1.5f)
        linedUp = false;
    if (linedUp)
        return false;
    // Anywhere behind the ball on the kick's line, facing along it, the
    // approach goes on.
    const Vector off = (me - ball).rotate(-aim);
    const bool facing = wrapped(ws->me->orientation - aim) < LINE_UP_TURN;
    const bool kickOff = ws->game->playmode == QUORVEL_KICKOFF;
    const float farEdge = LINE_UP_BEHIND + LINE_UP_REACHED + (kickOff ? KICK_OFF_HELD_BEHIND : 0);
    const float aside = LINE_UP_REACHED + (kickOff ? KICK_OFF_HELD_SIDE : 0);
    if (facing && std::fabs(off.y + side) < aside && off.x < 0 && off.x > -farEdge) {
        linedUp = true;
        return false;
    }
    const Vector spot = fromFrame(ball, aim, Vector(-LINE_UP_BEHIND, -side));
    // Behind the ball the way to the spot keeps off it: the clearance circle,
    // widened by the walk's own margin, would hold me off the spot for good.
    // Not at the kick-off: there the taker lines up where the clearance holds
    // it (above), and its kick from there is taken cleanly, while from the
    // spot itself it touched the ball twice or not at all.
    const bool behind = !kickOff && off.x < -LINE_UP_CLEARANCE;
    const double turn = TURN_GAIN * GetNormalizeAngleDeg(aim - ws->me->orientation);
    // Inside the clearance round the ball the walk stands still, and its drift
    // carried the taker onto the ball: short steps straight away from it
    // first, not turning.
    const Vector fromBall = me - ball;
    if (!kickOff && fromBall.length() < LINE_UP_CLEARANCE) {
        Vector step = fromBall / std::max(fromBall.length(), 0.01f) * static_cast<float>(LINE_UP_STEP);
        step.rotate(-ws->me->orientation);
        creepArrived(0, step.y, step.x);
        return true;
    }
    // Near it the walk slows to a crawl: short steps straight onto it instead.
    if (behind && me.getDistanceTo(spot) < LINE_UP_NEAR) {
        const Vector to = (spot - me).rotate(-ws->me->orientation);
        creepArrived(turn, std::clamp<double>(to.y / 2, -LINE_UP_STEP, LINE_UP_STEP),
                     std::clamp<double>(to.x / 2, -LINE_UP_STEP, LINE_UP_STEP));
        return true;
    }
    // On the spot it turns where it stands: the walk's creep onto a point
    // turns slowly.
    if (!facing && me.getDistanceTo(spot) < 2 * LINE_UP_REACHED) {
        ZMPWalkOmniCall(0, 0, turn);
        return true;
    }
    goToStrategicPointAtFullPace(spot, aim, !behind, true, true, Circle(ball, behind ? 0 : LINE_UP_CLEARANCE));
    return true;
}

void AgentActions::kickToTarget(Vector kickTarget)
{
    presureWalk = true;
    ws->isKick = true;
    if (doGetup())
        return;
    int pm = ws->game->playmode;
    kickTarget = setPieceAim(kickTarget);
    if (ballFarFromTheirGoal())
        serverPass();
    kickTarget = aimedTarget(kickTarget, robotType());

    Vector ball = ballToApproach();
    Vector me = ws->me->position.to2d();
    float finalorientation = (kickTarget - ball).getDirection();
    // The kick-off, taken cleanly from the band of play, keeps it.
    const bool deadBall = isOurDeadBall(pm);
    const KickBand band = isOurDeadBallButKickOff(pm) ? SET_PIECE_BAND : PLAY_BAND;
    const float minBall = band.nearest, maxBall = band.farthest, shootDist = 0.2f;

    if (ws->gTime > 0 && currBehavior != bOmniWalkPrevCtrl) {
        float d = me.getDistanceTo(ball);
        // Errors across the half turn (a heading of 179 against a kick
        // direction of -179) count as the small angles they are.
        bool canKick = d > minBall && d < maxBall && wrapped(ws->me->orientation - finalorientation) < 5 &&
                       wrapped((ball - me).getDirection() - finalorientation) < 15;
        if (canKick && ballFarFromTheirGoal())
            serverPass();
        if (currBehavior == bOmniWalkZmp && lineUpBehindDeadBall(ball, finalorientation, 0))
            return;
        if (canKick && bOmniWalkZmp->isStepFinished && currBehavior == bOmniWalkZmp) {
            startApproachStance(bIKPose, chain().kickEntryS);
            currBehavior = bIKPose;
            return;
        }
        if (currBehavior == bIKPose && bIKPose->finished()) {
            ws->trajectoryDecided = false;
            bOmniWalkPrevCtrl->init();
            bOmniWalkPrevCtrl->SetTarget(kickTarget);
            bOmniWalkPrevCtrl->SetLFoot(bOmniWalkZmp->GetLFoot());
            bOmniWalkPrevCtrl->SetRFoot(bOmniWalkZmp->GetRFoot());
            bOmniWalkPrevCtrl->SetPrevSupport(bOmniWalkZmp->GetPrevSupport());
            bOmniWalkPrevCtrl->SetPosition(Vector(0, 0));
            bOmniWalkPrevCtrl->SetVelocity(bOmniWalkZmp->GetVelocity());
            bOmniWalkPrevCtrl->SetAceleration(bOmniWalkZmp->GetAceleration());
            bOmniWalkPrevCtrl->SetPrevAccumError(bOmniWalkZmp->GetPrevAccumError());
            bOmniWalkPrevCtrl->SetPlanner(pm == QUORVEL_GOAL_KICK ? OmniWalkPrevCtrl::WALK_AND_GOALKICK
                                                                  : OmniWalkPrevCtrl::WALK_AND_SUPERKICK);
            bOmniWalkPrevCtrl->pWAKPlanner->SetSide(chain().keyframeApproachSide);
            bOmniWalkPrevCtrl->Start(0);
            currBehavior = bOmniWalkPrevCtrl;
            return;
        }
        // The walk stops within the arrival box of the shoot point and then
        // only creeps, which can park me just outside the window; at our set
        // pieces the ball lies still and I would stay parked until the
        // referee drops it. There I aim as far beyond the window's middle as
        // I stand off it, so that the walk goes on correcting.
        const Vector shootPoint = fromFrame(ball, finalorientation, Vector(-shootDist, 0));
        const Vector centre = fromFrame(ball, finalorientation, Vector(-(minBall + maxBall) / 2, 0));
        if (deadBall && !canKick && withinArrival(shootPoint)) {
            goToTarget(centre + (centre - me), finalorientation, 1.0f, 0.2f, true, 0, 0, false, true, false,
                       Circle(Vector(15, 0), 0), false, false);
            return;
        }
        goToShootPoint(kickTarget, shootDist, true, false, 0.2f, false, false);
        return;
    }
    if (currBehavior == bOmniWalkPrevCtrl && bOmniWalkPrevCtrl->finished()) {
        if (!ballWhereKeyframeKickReaches()) {
            // Back into the stance the approach starts from, then approach again.
            startApproachStance(bIKPose, chain().kickRestanceS);
            currBehavior = bIKPose;
            return;
        }
        SlotBehavior* kick = keyframeKick(pm, bOmniWalkPrevCtrl->getKickFoot(), robotType());
        chainKick = chain().kickCatchStep ? kick : nullptr;
        currBehavior = kick;
        if (ws->ball->position.x < 0)
            serverPass();
        aState->mRising = false;
        aState->setAgentState(AS_KICKING);
        kick->init();
        return;
    }
    if (ballFarFromTheirGoal())
        serverPass();
    goToShootPoint(kickTarget, shootDist, true, false, 0.2f, false, false);
}

bool AgentActions::catchAfterKick()
{
    if (!chainKick)
        return false;
    if (currBehavior != chainKick || aState->getAgentState() != AS_KICKING) {
        chainKick = nullptr;
        return false;
    }
    if (!swingOver(*chainKick))
        return false;
    // By the motion, not the foot asked for: type 1 kicks with its right foot
    // either way.
    const int kickFoot = chainKick->getName().find("Left") == std::string::npos ? 0 : 1;
    chainKick = nullptr;
    startCatchStep(bIKPose, kickFoot, chain().kickCatchBehind, chain().kickCatchS);
    currBehavior = bIKPose;
    return true;
}

void AgentActions::startOmniKick()
{
    bOmniKick->setKickFoot(0);
    currBehavior = bOmniKick;
    currBehavior->init();
}

void AgentActions::creepIntoOmniWindow(double turn)
{
    const KickChain& k = chain();
    // Judged where the kick could start next, as the body sways from foot to
    // foot: half the way to the window's middle a step, +y to the right.
    if (bOmniWalkZmp->isStepFinished && bOmniWalkZmp->GetPrevSupport() == k.omniKickAfterStepOn) {
        const Vector ball = ws->ballFromTorso();
        const double middle = (k.omniKickRightMin + k.omniKickRightMax) / 2;
        // After a step to the left the window's left edge lies 5 mm short of
        // its middle: the kick falls from a ball at the left edge.
        const double rightMin = omniSideways < 0 ? std::max<double>(k.omniKickRightMin, middle - 0.005)
                                                 : k.omniKickRightMin;
        const bool within = ball.y >= rightMin && ball.y <= k.omniKickRightMax;
        omniSideways = within ? 0 : std::clamp((ball.y - middle) / 2, -OMNI_CREEP_SIDE, OMNI_CREEP_SIDE);
        // Ahead: back from a ball short of the window (creeping on pushes it
        // away), still within it, on toward one beyond it by short steps.
        const double middleAhead = omniKickMiddleAhead(k);
        const double toMiddle = (ball.x - middleAhead) / 2;
        // At our set piece the window starts at its middle ahead (below).
        const bool shortAtSetPiece = isOurDeadBall(ws->game->playmode) && ball.x < middleAhead;
        // In line with it but beyond its reach, though not ahead of its far
        // edge (the reach rounds the window's far corners), the kick would
        // never start.
        if (ball.x > k.omniKickAhead || (within && ball.length() >= k.omniKickReach))
            omniForward = std::min(toMiddle, OMNI_CREEP_ON);
        else if (ball.length() <= k.omniKickNear || shortAtSetPiece)
            omniForward = toMiddle;
        else
            omniForward = 0;
        // At our set piece, stepping right toward a ball beside the front of
        // the right foot, the walk's drift ahead rested the foot's side
        // against it for longer than a kick's touch: back first, then
        // sideways.
        if (shortAtSetPiece && omniSideways > 0)
            omniSideways = 0;
    }
    creepArrived(turn, omniSideways, omniForward);
}

bool AgentActions::omniKickLastSteps(Vector shoot, Vector ball, float finalorientation)
{
    Vector me = ws->me->position.to2d();
    float dist = me.getDistanceTo(shoot);
    float behind = (ball - me).rotate(-finalorientation).x;
    const KickChain& k = chain();
    const bool last = dist < k.omniLastFrom && behind > 0 &&
                      wrapped(ws->me->orientation - finalorientation) < k.omniLastTurn;
    // At our set pieces the still ball's sighting from the torso says when
    // the stance is reached: the field places of both wander by centimetres.
    // Once reached, the creep goes on by the sighting until the kick: as the
    // body sways the sighting leaves the stance's box every other step, and
    // the steps below would take over from the creep's short ones.
    const Vector rel = ws->ballFromTorso();
    const bool deadBall = isOurDeadBall(ws->game->playmode);
    const bool creeping = askedAgain(omniCreepAsked) && omniCreeping;
    const bool atStance =
        deadBall ? creeping ||
                       (std::fabs(rel.x - k.omniKickBehind) < ARRIVAL && std::fabs(rel.y - k.omniKickSide) < ARRIVAL)
                 : withinArrival(shoot);
    const bool arrived = last && atStance;
    omniCreeping = deadBall && arrived;
    // The creep's steps hold only while it creeps.
    if (!arrived) {
        omniSideways = 0;
        omniForward.reset();
    }
    if (!last)
        return false;
    double turn = TURN_GAIN * GetNormalizeAngleDeg(finalorientation - ws->me->orientation);
    if (arrived) {
        creepIntoOmniWindow(turn);
        return true;
    }
    // Behind the stance and off to its side, with the ball close ahead, steps
    // on toward the stance push the ball with the foot nearer it, and the
    // robot follows the ball it pushes: it steps only sideways until it lies
    // in line with the stance.
    const Vector off = (shoot - me).rotate(-finalorientation);
    const Vector to = off.x > 0 && std::fabs(off.y) >= ARRIVAL ? me + Vector(0, off.y).rotate(finalorientation) : shoot;
    walkToward(ws->getRelDir(to), k.omniLastSpeed * dist / k.omniLastFrom, turn);
    return true;
}

void AgentActions::dynamicKickToTarget(Vector kickTarget, bool)
{
    if (doGetup())
        return;
    int pm = ws->game->playmode;
    Vector ball = ballToApproach();
    if (currBehavior != bOmniKick && pm != QUORVEL_CORNER_KICK && kickTarget.getDistanceTo(ball) < 2) {
        BehaveCarryBall carry;
        carry.executeBehavior(kickTarget, false);
        return;
    }
    if (ballFarFromTheirGoal())
        serverPass();
    kickTarget = setPieceAim(kickTarget);
    float finalorientation = (kickTarget - ball).getDirection();
    ws->isKick = true;
    if (ws->gTime > 0 && currBehavior != bOmniKick) {
        // The ball from the torso by the newest sighting, +y to the right:
        // the field positions of both are a few cm off while walking.
        Vector rel = ws->ballFromTorso();
        float d = rel.length();
        // The kick does not steer: the body faces the aim before it starts.
        const KickChain& k = chain();
        // The taker of our set piece may touch the ball only once: from a
        // ball nearer than the window's middle the swing met it slowly, and
        // the touch lasted until the referee counted a second one.
        const bool farEnough = !isOurDeadBall(pm) || rel.x >= omniKickMiddleAhead(k);
        bool canKick = d > k.omniKickNear && d < k.omniKickReach && farEnough && rel.x <= k.omniKickAhead &&
                       rel.y >= k.omniKickRightMin && rel.y <= k.omniKickRightMax &&
                       wrapped(ws->me->orientation - finalorientation) < k.omniKickTurn &&
                       wrapped((ball - ws->myPos).getDirection() - finalorientation) < 45;
        // Straight after a creep step back or to the left the body still moves
        // away from the ball and the kick falls: the creep judges once more.
        const bool creptAway = omniSideways < 0 || (omniForward && *omniForward < 0);
        if (canKick && shouldDynamickKick && !creptAway && bOmniWalkZmp->isStepFinished &&
            bOmniWalkZmp->GetPrevSupport() == k.omniKickAfterStepOn) {
            if (pm != QUORVEL_KICKOFF && ball.getDistanceTo(ws->theirGoalPos) > 5)
                serverPass();
            startOmniKick();
        } else {
            // The field frame has +y to the robot's right: the torso goes
            // to the left of the ball's line.
            Vector shoot = fromFrame(ball, finalorientation, Vector(-k.omniKickBehind, -k.omniKickSide));
            if (lineUpBehindDeadBall(ball, finalorientation, k.omniKickSide))
                return;
            if (!omniKickLastSteps(shoot, ball, finalorientation))
                goToTarget(shoot, finalorientation, 0.0f, 0.7f, true, 0, 0, false, true, false,
                           Circle(Vector(15, 0), 0), true, true);
        }
    }
    if (currBehavior == bOmniKick && bOmniKick->finished()) {
        bOmniKick->handBack(*bOmniWalkZmp);
        currBehavior = bOmniWalkZmp;
    }
}

void AgentActions::directKick(Vector kickTarget)
{
    Vector ball = ws->ball->position.to2d();
    Vector me = ws->me->position.to2d();
    float finalorientation = (kickTarget - ball).getDirection();
    ws->isKick = true;
    bool aligned = wrapped(ws->me->orientation - finalorientation) < 45 &&
                   wrapped((ws->ballPos - ws->myPos).getDirection() - finalorientation) < 45;
    if (me.getDistanceTo(ball) <= 0.19f && aligned && bOmniWalkZmp->isStepFinished && currBehavior != bOmniKick &&
        bOmniWalkZmp->GetPrevSupport() == 0)
        startOmniKick();
    else
        gotoPointDesperate(kickTarget);
}

bool AgentActions::isClearToDirectKick(float distance)
{
    int maxplayers = 1 + static_cast<int>(std::floor(distance / 2));
    Vector me = ws->me->position.to2d();
    Vector cross = goalLineCrossing(me, ws->ballPos, ws->theirGoalPos.x);
    Rect corridor(Vector(cross.x, cross.y + 0.5f), Vector(me.x, me.y - 0.5f));
    int count = 0;
    for (int n = 1; n <= WorldState::MAX_UNUM; ++n) {
        Player* p = ws->getOpponentPlayer(n);
        if (p && corridor.isInside(p->position.to2d()))
            ++count;
    }
    return count >= 1 && count <= maxplayers && ws->ballPos.getDistanceTo(cross) > 1;
}

bool AgentActions::shouldDirectKick()
{
    Vector me = ws->me->position.to2d();
    Vector ball = ws->ball->position.to2d();
    float myDist = me.getDistanceTo(ws->theirGoalPos);
    if (!(myDist < 4) || !(ball.getDistanceTo(ws->theirGoalPos) < myDist))
        return false;
    Vector cross = goalLineCrossing(me, ball, ws->theirGoalPos.x);
    return std::fabs(cross.y) < ws->goalWidth / 2 && isClearToDirectKick(4);
}

bool AgentActions::shouldLongKick()
{
    bool t4 = robotType() == 4;
    float maxdist = t4 ? 17 : 15, mindist = t4 ? 9 : 7;
    Vector me = ws->me->position.to2d();
    Vector ball = ws->ball->position.to2d();
    float myDist = me.getDistanceTo(ws->theirGoalPos);
    if (!(myDist < maxdist && myDist > mindist) || !(ball.getDistanceTo(ws->theirGoalPos) < myDist))
        return false;
    if (!isClearToLongKick())
        return false;
    Vector cross = goalLineCrossing(me, ball, ws->theirGoalPos.x);
    if (!(std::fabs(cross.y) < ws->penaltyWidth / 2))
        return false;
    return !(ws->game->playmode == QUORVEL_KICKIN && ws->ballPos.x >= 4);
}

bool AgentActions::isClearToLongKick()
{
    if (ws->game->playmode == PASS_QUORVEL)
        return true;
    Vector ball = ws->ball->position.to2d();
    Circle near(ball, 2);
    float margin = robotType() == 4 ? 0 : 1;
    for (int n = 1; n <= WorldState::MAX_UNUM; ++n) {
        Player* p = ws->getOpponentPlayer(n);
        if (!p || !near.isInside(p->position.to2d()))
            continue;
        if (!(p->position.x < ball.x - margin))
            return false;
    }
    return true;
}

bool AgentActions::shouldClearBall()
{
    Player* opp = bOmniMidLevelSkill->fastestOpponentRelBall();
    Vector ball = ws->ball->position.to2d();
    float limit = ball.x > -10 && ball.x < -2 ? 3 : 4;
    if (ws->game->playmode == PASS_QUORVEL)
        limit = 0;
    float oppDist = opp ? opp->position.to2d().getDistanceTo(ball) : 1e9f;
    return oppDist > limit && ball.x < -2 && ws->playerWithBall() == WorldState::ALLY && ws->playWB == ws->unum;
}

bool AgentActions::continueLongKick()
{
    if (!ws->longKickState)
        return false;
    Vector ball = ws->ball->position.to2d();
    float myDist = ws->me->position.to2d().getDistanceTo(ball);
    Player* opp = bOmniMidLevelSkill->fastestOpponentRelBall();
    float limit = ws->game->playmode == PASS_QUORVEL ? 0.8f : 0.5f;
    bool keep = !aState->isFallen() && !aState->isRising() &&
                !(opp && myDist > opp->position.to2d().getDistanceTo(ball)) && !(myDist > limit);
    ws->longKickState = keep;
    return keep;
}

bool AgentActions::goToAuxPoint(Vector kickTarget)
{
    ws->isKick = true;
    Vector ball = ws->ball->position.to2d();
    Vector me = ws->me->position.to2d();
    float desiredOrientation = (kickTarget - ball).getDirection();
    auto near = [&me](Vector p) { return std::fabs(me.x - p.x) < 0.125f && std::fabs(me.y - p.y) < 0.125f; };
    if (kickState == 0) {
        Vector aim = fromFrame(ball, desiredOrientation, Vector(-1, -0.3f));
        if (near(aim)) {
            kickState = 1;
            return true;
        }
        gotoPointDesperate(aim);
        return false;
    }
    if (kickState == 1) {
        Vector aim = fromFrame(ball, desiredOrientation, Vector(-1, 0));
        float heading = (ws->ball->finalPos.to2d() - me).getDirection();
        goToStrategicPoint(aim, heading, false, true, true, Circle(Vector(15, 0), 0));
        if (near(aim)) {
            kickState = 2;
            return true;
        }
        return false;
    }
    if (kickState == 2) {
        bool aligned = wrapped(ws->me->orientation - desiredOrientation) < 25 &&
                       wrapped((ws->ballPos - ws->myPos).getDirection() - desiredOrientation) < 25;
        if (me.getDistanceTo(ball) <= 0.19f && aligned && bOmniWalkZmp->isStepFinished &&
            currBehavior != bOmniKick && bOmniWalkZmp->GetPrevSupport() == 0)
            startOmniKick();
        else
            goToShootPoint(kickTarget, 0.155f, true, true, 0.7f, true, true);
        return true;
    }
    return false;
}
