/*
 * Runs the kick-off play as a small state machine over the steps 1 to 4, with 0 meaning that it is
 * off. In each cycle isAvailable comes first, since it starts the play or ends it by play mode,
 * time and opponents. Then run moves the step on when the ball shows that the phase is over, lets
 * planStep choose one Move for this player's shirt, and has perform send it to the action library.
 * The step functions also change shared state: step, receptor and badKickAbort steer later cycles.
 */
#include "strategy/SetplayEstatico.h"

#include <cmath>

#include "physics/AgentModel.h"
#include "physics/BodyObject.h"
#include "skills/AgentActions.h"
#include "strategy/Pass.h"
#include "strategy/Receiver.h"
#include "utils/RobovizLogger.h"
#include "utils/Singleton.h"
#include "world/Ball.h"
#include "world/GameState.h"
#include "world/Player.h"
#include "world/WorldState.h"

namespace {

const float PLAY_TIME = 25;
const float START_TIME = 7;
const float KICK_WAIT = 6;
const float MARK_KEEP_DIST = 4;
// Larger than the distances the steps compare with. A missing shirt 6 thus counts as far from the
// ball, which holds step 2 back and lets step 3 advance.
const float FAR = 100;

Vector planar(const Player* p) { return p->position.to2d(); }

// An obstacle of no size: a walk with it avoids nothing.
Circle noObstacle() { return Circle(Vector(15, 0), 0); }

} // namespace

SetplayEstatico::SetplayEstatico() : SetplayEstatico(NO_SETPLAY) {}

// Members are set up in the order of their declaration, so ws is ready when strategy is read from
// it. The marker gets no action library yet; perform hands it over before use.
SetplayEstatico::SetplayEstatico(int setplay)
    : ws(&Singleton<WorldState>::getInstance()),
      agentActions(nullptr),
      rv(&RobovizLogger::Instance()),
      strategy(ws->strategy),
      passBall(new Pass()),
      receiveBall(new Receiver()),
      offensiveMarker(ws, nullptr),
      carryBall(),
      setplay(setplay),
      step(0),
      deadline(0),
      receptor(0),
      ballKickTime(0),
      badKickAbort(false)
{
}

// Defined here because the unique_ptr members need the full types Pass and Receiver to delete
// them, and the header only declares these.
SetplayEstatico::~SetplayEstatico() {}

AgentActions* SetplayEstatico::actions()
{
    // The action library loads its motions when first asked for.
    if (agentActions == nullptr)
        agentActions = &Singleton<AgentActions>::getInstance();
    return agentActions;
}

float SetplayEstatico::sinceKickOff() const { return ws->gTime - ws->getLastQuorvelKickoff(); }

// Besides stopping the play it clears the kick state and the marked number, so neither lingers
// into the next behavior.
void SetplayEstatico::abort()
{
    actions()->kickState = 0;
    step = 0;
    ws->me->setMarkedOppNum(0);
}

bool SetplayEstatico::isAvailable(int which)
{
    // Asking for another play also stops a running kick-off play.
    if (which != KICK_OFF) {
        step = 0;
        return false;
    }
    Vector ball = ws->ball->position.to2d();
    const Player* opp = ws->getOpponentPlayer(ws->closeOpp);
    bool oppOnBall = opp != nullptr && std::fabs(opp->position.y - ball.y) < 0.5f &&
                     planar(opp).getDistanceTo(ball) < 0.4f;
    // Checked before the step, so these conditions end the play at any stage: an opponent at the
    // ball, more than 25 s since the kick-off, or a shirt outside 6 to 11.
    if (oppOnBall || sinceKickOff() > PLAY_TIME || ws->unum < 6 || ws->unum > 11) {
        abort();
        return false;
    }
    int pm = ws->game->playmode;
    bool playOn = pm == PLAY_ON;
    switch (step) {
    case 0:
        // The play can only begin in the first 7 s; later a stopped play stays off.
        if (sinceKickOff() <= START_TIME && (playOn || pm == QUORVEL_KICKOFF)) {
            setplay = which;
            step = 1;
            return true;
        }
        step = 0;
        return false;
    case 1:
        if (playOn || pm == QUORVEL_KICKOFF)
            return true;
        // No shirt marks anybody in step 1, so there is no marked number to clear.
        actions()->kickState = 0;
        step = 0;
        return false;
    case 2:
        // badKickAbort was set by step2KickOff in an earlier run, so a failed kick ends the play
        // at the next test.
        if ((playOn || pm == QUORVEL_KICKOFF || pm == PASS_QUORVEL) && !badKickAbort)
            return true;
        break;
    case 3:
        if (playOn || pm == PASS_QUORVEL)
            return true;
        break;
    case 4:
        if (playOn)
            return true;
        break;
    default:
        step = 0;
        return false;
    }
    // Reached when the play mode no longer fits steps 2 to 4, or after a bad kick.
    abort();
    return false;
}

bool SetplayEstatico::shouldChangeStepKickOff()
{
    Vector ball = ws->ball->position.to2d();
    const Player* six = ws->getOstrevandaPlayer(6);
    float ballToSix = six == nullptr ? FAR : planar(six).getDistanceTo(ball);
    switch (step) {
    case 1:
        // The ball counts as kicked once it is over 0.5 m from the centre and more than 6 s have
        // passed. The time noted here is what step 2 measures from.
        if (sinceKickOff() > KICK_WAIT && ball.getDistanceTo(Vector(0, 0)) > 0.5f) {
            ballKickTime = ws->gTime;
            actions()->kickState = 0;
            return true;
        }
        return false;
    case 2:
        // Shirts 9 and 10 do not advance from here by themselves; they go on marking until
        // isAvailable ends the play.
        if (ws->unum == 9 || ws->unum == 10)
            return false;
        // The ball has reached 6 when it is under 2 m away; step 3 ends when it is again more than
        // 2 m off.
        return ballToSix < 2;
    case 3:
        return ballToSix > 2;
    case 4: {
        // receptor is only set in the branch of shirt 6 in step 3. While it is 0 this condition
        // cannot hold.
        const Player* r = receptor != 0 ? ws->getOstrevandaPlayer(receptor) : nullptr;
        return r != nullptr && planar(r).getDistanceTo(ball) < 5;
    }
    default:
        step = 0;
        return false;
    }
}

bool SetplayEstatico::run()
{
    if (setplay != KICK_OFF || step < 1 || step > 4) {
        step = 0;
        return false;
    }
    // Moves on by one step at most per call, and the new step is planned in the same cycle.
    if (shouldChangeStepKickOff())
        ++step;
    // Step 4 advances to 5, which ends the play here.
    if (step < 1 || step > 4) {
        step = 0;
        return false;
    }
    Move m = planStep();
    perform(m);
    // False can also mean that this shirt had nothing to do this cycle, with the step unchanged.
    return m.kind != Move::NONE;
}

SetplayEstatico::Move SetplayEstatico::planStep()
{
    switch (step) {
    case 1:
        return step1KickOff();
    case 2:
        return step2KickOff();
    case 3:
        return step3KickOff();
    case 4:
        return step4KickOff();
    default:
        step = 0;
        return Move();
    }
}

SetplayEstatico::Move SetplayEstatico::walk(Vector target, Circle obstacle) const
{
    Move m;
    m.kind = Move::WALK;
    m.target = target;
    // Faces the point where the ball will stop, whatever the direction of the walk.
    m.dir = (ws->ball->finalPos.to2d() - ws->myPos).getDirection();
    m.obstacle = obstacle;
    return m;
}

SetplayEstatico::Move SetplayEstatico::step1KickOff()
{
    // Cleared for the new play; a flag left from an earlier one would end step 2 at once.
    badKickAbort = false;
    // A circle of 1 m that keeps the waiting players' walks off the ball.
    Circle aroundBall(ws->ball->position.to2d(), 1);
    switch (ws->unum) {
    case 6:
        return walk(Vector(-5, 0), aroundBall);
    case 7:
        return walk(ws->myPos, aroundBall);
    case 8: {
        Move m = walk(ws->myPos, aroundBall);
        // Shirt 8 holds its place but already turns towards its later run.
        m.dir = (Vector(8, 5) - ws->myPos).getDirection();
        return m;
    }
    case 9:
    case 10:
        return screen();
    case 11: {
        const Player* six = ws->getOstrevandaPlayer(6);
        // Without a known shirt 6 there is no target, so 11 waits in this step.
        if (six == nullptr)
            return Move();
        Move m;
        m.kind = Move::KICK_TOWARD;
        m.target = planar(six);
        return m;
    }
    default:
        step = 0;
        return Move();
    }
}

SetplayEstatico::Move SetplayEstatico::step2KickOff()
{
    Vector ball = ws->ball->position.to2d();
    // A bad kick: over 1 s after it the ball hardly moves in x and is still within 2 m of the
    // centre. The move of this cycle is still carried out.
    if (std::fabs(ws->ball->speed.x) < 0.2f && ball.getDistanceTo(Vector(0, 0)) < 2 &&
        ws->gTime - ballKickTime > 1)
        badKickAbort = true;
    if (ws->unum == 6) {
        // For the first second 6 waits at (-5, 0), then it goes 0.8 m behind the ball: for a ball
        // at (-3, 1) to (-3.8, 1).
        if (ws->gTime - ballKickTime > 1)
            return walk(ball - Vector(0.8f, 0), noObstacle());
        return walk(Vector(-5, 0), noObstacle());
    }
    return runForward(Vector(5, -5), Vector(5, 5), true);
}

SetplayEstatico::Move SetplayEstatico::step3KickOff()
{
    if (ws->unum == 6) {
        actions()->serverPass();
        int nearest = 0;
        float best = 0;
        for (int n : {9, 10, 11}) {
            const Player* p = ws->getOstrevandaPlayer(n);
            if (p == nullptr)
                continue;
            float d = planar(p).getDistanceTo(Vector(0, 0));
            // nearest being 0 marks the first candidate, so the start value of best is not
            // compared. On a tie the lower shirt stays.
            if (nearest == 0 || d < best) {
                nearest = n;
                best = d;
            }
        }
        Move m;
        m.kind = Move::PASS;
        // receptor changes only when the pass is accepted; otherwise the former one stays.
        if (nearest != 0 && passBall->isActivePass(nearest, Vector(0, 0), true))
            receptor = nearest;
        PassMethods kick = passBall->getPassMethods();
        // Kicks only while a pass is active or its deadline still runs, and only with the
        // SUPERKICK type. Without it the Move is still a PASS, so run reports true though perform
        // does nothing.
        m.kick = (passBall->getActivePass() || passBall->getDeadline() > 0) && kick.getKickType() == kick.SUPERKICK;
        m.target = passBall->getPassTarget();
        return m;
    }
    return runForward(Vector(8, -2), Vector(8, 2), true);
}

SetplayEstatico::Move SetplayEstatico::step4KickOff()
{
    // The shirt named by closeTeam leaves the play, free for another behavior.
    if (ws->closeTeam == ws->unum) {
        step = 0;
        return Move();
    }
    if (ws->unum == 6) {
        step = 0;
        ws->me->setMarkedOppNum(0);
        return Move();
    }
    // Without marking, 9 and 10 fall through in runForward and their play ends.
    return runForward(Vector(8, -5), Vector(8, 5), false);
}

SetplayEstatico::Move SetplayEstatico::runForward(Vector seven, Vector eight, bool marking)
{
    switch (ws->unum) {
    case 7:
        return walk(seven, noObstacle());
    case 8:
        return walk(eight, noObstacle());
    case 9:
    case 10:
        if (marking)
            return mark();
        break;
    case 11:
        return walk(Vector(8, 0), noObstacle());
    default:
        break;
    }
    step = 0;
    return Move();
}

SetplayEstatico::Move SetplayEstatico::screen()
{
    // Shirt numbers start at 1, so 0 leaves nobody out.
    Player* nearest = nearestOpponent(0);
    if (nearest == nullptr)
        return Move();
    Move m;
    // Halfway between (-5, 0) and the opponent, then kept to one side per shirt. An opponent at
    // (1, 3) gives (-2, 1.5): 9 goes to (-2, -1) and 10 to (-2, 1.5).
    m.target = (Vector(-5, 0) + planar(nearest)) / 2;
    if (ws->unum == 9)
        m.target.y = std::min(m.target.y, -1.0f);
    else
        m.target.y = std::max(m.target.y, 1.0f);
    // Within 0.3 m on both axes the player treads on the spot and no longer corrects its place.
    bool there = std::fabs(m.target.x - ws->myPos.x) < 0.3f && std::fabs(m.target.y - ws->myPos.y) < 0.3f;
    m.kind = there ? Move::STEP_IN_PLACE : Move::GO_DIRECT;
    return m;
}

Player* SetplayEstatico::opponentToOffensiveMarker()
{
    // Leaves out the opponent a team-mate already marks, so that 9 and 10 spread over two.
    return nearestOpponent(ws->me->getOppMarkedByTeammate());
}

Player* SetplayEstatico::nearestOpponent(int except) const
{
    Player* nearest = nullptr;
    float best = FAR;
    for (int n = 1; n <= WorldState::MAX_UNUM; ++n) {
        if (n == except)
            continue;
        Player* p = ws->getOpponentPlayer(n);
        if (p == nullptr)
            continue;
        float d = planar(p).getDistanceTo(ws->myPos);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    return nearest;
}

SetplayEstatico::Move SetplayEstatico::mark()
{
    Player* marked = offensiveMarker.getOpponentPlayer();
    // An opponent under 4 m away is kept even if another comes nearer, which stops the mark from
    // switching back and forth.
    bool keep = marked != nullptr && marked != ws->me && planar(marked).getDistanceTo(ws->myPos) < MARK_KEEP_DIST;
    if (!keep) {
        marked = opponentToOffensiveMarker();
        offensiveMarker.setOpponentPlayer(marked);
        // Kept in step with the marker's opponent; 0 tells that nobody is marked.
        ws->me->setMarkedOppNum(marked != nullptr ? marked->unum : 0);
    }
    // Nobody to mark: nothing to walk to.
    if (marked == nullptr)
        return Move();
    Move m;
    m.kind = Move::MARK;
    m.opponent = marked;
    return m;
}

void SetplayEstatico::perform(const Move& m)
{
    AgentActions* a = actions();
    switch (m.kind) {
    case Move::WALK:
        a->goToStrategicPoint(m.target, m.dir, true, true, true, m.obstacle);
        break;
    case Move::GO_DIRECT:
        a->gotoPointDesperate(m.target);
        break;
    case Move::STEP_IN_PLACE: {
        AgentModel& body = Singleton<AgentModel>::getInstance();
        const Joint* hip = body.getJoint(6);
        const Joint* ankle = body.getJoint(10);
        double height = 0.2;
        // Adds the joint offsets to the base height: anchors of 0.05 and 0.06 in z give 0.2 + 0.01
        // + 0.005 = 0.215. If either joint is missing, 0.2 stays.
        if (hip != nullptr && ankle != nullptr)
            height += std::fabs(hip->getAnchor(0).second.z) - 0.04 + std::fabs(ankle->getAnchor(0).second.z) - 0.055;
        a->ZMPWalkOmniCall(0.03, 0, 0, height, 0.07, 0.14);
        break;
    }
    case Move::KICK_TOWARD:
        a->goToAuxPoint(m.target);
        break;
    case Move::MARK:
        // The marker was built with a null action library, so this must come before
        // executeBehavior.
        offensiveMarker.agentActions = a;
        offensiveMarker.executeBehavior();
        break;
    case Move::PASS:
        if (m.kick) {
            a->serverPass();
            a->kickToTarget(m.target);
        }
        break;
    case Move::NONE:
        break;
    }
}
