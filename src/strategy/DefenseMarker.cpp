/*
 * Decides whom this agent marks and where it stands to do so. chooseTarget scores opponents for
 * risk and own players for availability, then picks through the sideline rule or the main rule.
 * Two further tests tell whether pressing or shadowing may start, and continueMarking whether it
 * goes on. executeBehavior gets a point from markingMove, writes the marking record in the world
 * state and walks. The methods share the player lists of bOmniMidLevelSkill, which several of them
 * re-sort in place, so the order of calls decides which ranking a later loop reads.
 */
#include "strategy/DefenseMarker.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/Geometry.h"
#include "skills/AgentActions.h"
#include "skills/omniMidLevelSkill/omniMidLevelSkill.h"
#include "strategy/Strategy.h"
#include "world/Ball.h"
#include "world/GameState.h"
#include "world/Player.h"
#include "world/WorldState.h"

namespace {

// Drops the height so that distances are measured on the ground; p must not be null.
Vector planar(const Player* p) { return Vector(p->position.x, p->position.y); }

// Seconds after the opponent's kick-off in which supports and side keepers
// keep to the side lines.
const float KICKOFF_WINDOW = 30;

}  // namespace

// With lastOPPKickoff at -300 the time since kick-off is already 300 s at game time 0, far past
// KICKOFF_WINDOW, so the 30 s rule stays off until an opponent kick-off has been recorded.
DefenseMarker::DefenseMarker(WorldState* ws, AgentActions* actions)
    : StrategicBehavior(ws, actions), marcador(0), playerWithBall(nullptr), setOPPKickoff(false),
      lastOPPKickoff(-300)
{
}

Vector DefenseMarker::strategicPos() const
{
    // Without a strategy the current position stands in, so callers always have a usable point.
    return strategy == nullptr ? ws->myPos : strategy->GetStrategicPos(ws->unum);
}

bool DefenseMarker::isAllyWithinTriangle(Vector3f ally, Vector3f oppon) const
{
    return ws->allyWithinTriangle(ally.to2d(), oppon.to2d());
}

void DefenseMarker::calculateClosestOpponentToBall()
{
    bOmniMidLevelSkill->sortTheirPlayersBasedonDistancetoBall();
    // This is simply the first opponent of the ranking, whether or not it controls the ball. It is
    // null when no opponent is listed, and the callers branch on that.
    playerWithBall = bOmniMidLevelSkill->theirPlayer.empty() ? nullptr : bOmniMidLevelSkill->theirPlayer.front();
}

int DefenseMarker::numOfAlliesInTod(Player* p)
{
    int n = 0;
    for (Player* a : bOmniMidLevelSkill->ourPlayer)
        if (a->unum != ws->unum && isAllyWithinTriangle(a->position, p->position))
            n++;
    return n;
}

float DefenseMarker::closestAllyToPoint(Vector point, bool covering)
{
    // The sort is a side effect others build on: calculateRisk counts covering team-mates right
    // afterwards in the list ordered here.
    bOmniMidLevelSkill->sortourPlayersBasedonDistancetoBall(false);
    // The start value doubles as the answer for nobody found, which calculateRisk then reads as
    // the widest gap.
    float best = 100;
    for (Player* a : bOmniMidLevelSkill->ourPlayer) {
        const float d = planar(a).getDistanceTo(point);
        if (a->unum != ws->unum && d < best && (!covering || isAllyWithinTriangle(a->position, point)))
            best = d;
    }
    return best;
}

float DefenseMarker::calculateClosestAllyToPointWithinTod(Vector point) { return closestAllyToPoint(point, true); }

float DefenseMarker::calculateClosestAllyToPoint(Vector point) { return closestAllyToPoint(point, false); }

// Adds three parts: 1 to 4 for nearness to our goal, 0 to 3 for the gap to the nearest covering
// team-mate and 0 to 3 for how few cover. An opponent 10 m from our goal that nobody covers gets 3
// + 3 + 3 = 9.
void DefenseMarker::calculateRisk(Player* p)
{
    bOmniMidLevelSkill->sortTheirPlayersBasedonDistancetoBall();
    const Player* oppCloseBall =
        bOmniMidLevelSkill->theirPlayer.empty() ? nullptr : bOmniMidLevelSkill->theirPlayer.front();
    const Vector at = planar(p);
    const float distBallOpp = at.getDistanceTo(ws->ballPos);
    const float distClosestAlly = calculateClosestAllyToPointWithinTod(at);
    const float distGoal = at.getDistanceTo(ws->myGoalPos);
    // The own ranking is the one the closest-ally search just made.
    const int alliesInsideTod = numOfAlliesInTod(p);

    float risk = 0;
    risk += distGoal < fastKickThreashold ? 4 : distGoal < superKickThreashold ? 3 : distGoal < longKickThreashold ? 2 : 1;
    risk += distClosestAlly > superKickThreashold ? 3
            : distClosestAlly > fastKickThreashold ? 2
            : distClosestAlly > carryBallThreshold ? 1
                                                   : 0;
    risk += alliesInsideTod == 0 ? 3 : alliesInsideTod == 1 ? 2 : alliesInsideTod == 2 ? 1 : 0;
    // Opponents at the ball drop to zero. Since passive marking asks for a risk of at least 2,
    // they are left to the active marker.
    if (distBallOpp < carryBallThreshold || (oppCloseBall != nullptr && p->unum == oppCloseBall->unum))
        risk = 0;
    p->risk = risk;
}

// Stores how free p is to mark: -1 rules it out, and mainTarget wants the agent's value above 0.
// It also refreshes playerWithBall, which mainTarget reads right after calling it.
void DefenseMarker::calculateAvailability(Player* p)
{
    calculateClosestOpponentToBall();
    const Role role = p->getRole();
    float availability;
    if (role.isExecutingGoalie() || !(role.isDefensive() || role.isBackKeeper())) {
        availability = -1;
    } else if (playerWithBall == nullptr) {
        availability = 2;
    } else {
        const Vector b = planar(playerWithBall);
        const float distOppMe = planar(p).getDistanceTo(b);
        const float distOppGoal = b.getDistanceTo(ws->myGoalPos);
        const int alliesInTod = numOfAlliesInTod(playerWithBall);
        const Vector s = strategy == nullptr ? planar(p) : strategy->GetStrategicPos(p->unum);
        // Smaller x is nearer our goal, so a player already behind the ball opponent gets 2.
        // Otherwise distance counts: 15 m from an opponent who is 20 m from our goal gives 15 -
        // (20 + 5) / 2 = 2.5 for a covering post with fewer than two helpers, and (15 - 3) / 3 = 4
        // in the other case.
        if (p->position.x < b.x)
            availability = 2;
        else if (isAllyWithinTriangle(s, b) && alliesInTod < numberOfAlliesThreshold)
            availability = distOppMe - (distOppGoal + safety) / 2;
        else
            availability = (distOppMe - distTreashold) / distFactor;
    }
    p->availability = availability;
}

bool DefenseMarker::sidelineRuleApplies() const
{
    // While the kick-off itself is pending only supports follow the rule; in the window after it,
    // keepers other than the centre one join them.
    const Role role = ws->me->getRole();
    if (setOPPKickoff && role.isSupport())
        return true;
    return ws->game->gameTime - lastOPPKickoff < KICKOFF_WINDOW &&
           (role.isSupport() || (role.isKeeper() && !role.isCenterKeeper()));
}

Player* DefenseMarker::sidelineTarget()
{
    const Vector me = ws->myPos;
    // On the centre line there is no side to keep to.
    if (me.y == 0)
        return nullptr;
    // Multiplying y by this sign folds both field halves into one, so a single comparison serves
    // left and right.
    const float s = me.y > 0 ? 1.0f : -1.0f;
    float best = 20;
    Player* result = nullptr;
    for (Player* o : bOmniMidLevelSkill->theirPlayer) {
        const Vector at = planar(o);
        // Both points share x, so this is the distance in y to the line y = 10 * s. With the agent
        // at y = -3, an opponent at y = -8 is 2 m from its line.
        const float d = at.getDistanceTo(Vector(at.x, 10 * s));
        if (o->risk >= 2 && at.x > me.x && at.y * s > 0 && d < best) {
            best = d;
            result = o;
        }
    }
    return result;
}

Player* DefenseMarker::mainTarget()
{
    calculateAvailability(ws->me);
    if (!(ws->me->availability > 0) || playerWithBall == nullptr)
        return nullptr;
    const Vector b = planar(playerWithBall);
    const Vector s = strategicPos();
    // A copy, because it is re-sorted for each opponent below and the shared list has to keep its
    // ranking by ball distance.
    std::vector<Player*> allies = bOmniMidLevelSkill->ourPlayer;
    const std::vector<Player*> opponents = bOmniMidLevelSkill->theirPlayer;
    // A less risky opponent is marked only by a player free to mark
    // (availability 1 or more); a riskier one by anyone.
    const auto mayMark = [](const Player* o, const Player* p) { return o->risk > 4 || p->availability >= 1; };
    // Opponents come in order of distance to the ball and the first that fits is returned, so a
    // nearer one wins over a riskier one farther away.
    for (Player* o : opponents) {
        if (o->risk < 2 || !mayMark(o, ws->me))
            continue;
        const Vector at = planar(o);
        std::stable_sort(allies.begin(), allies.end(), [&at](const Player* a, const Player* c) {
            return planar(a).getDistanceTo(at) < planar(c).getDistanceTo(at);
        });
        // Goes outward from the opponent. For a risk of 4, a nearer team-mate with availability
        // 0.5 is passed over and the agent gets its turn; for a risk of 5 that same team-mate ends
        // the search.
        for (Player* a : allies) {
            if (a->unum != ws->unum) {
                // A nearer team-mate that may mark it marks it itself.
                if (mayMark(o, a))
                    break;
                continue;
            }
            // The agent keeps its post only when that post covers a ball opponent within 15 m of
            // our goal line in x and this opponent lies outside the same triangle.
            bool take = !isAllyWithinTriangle(s, b) || std::fabs(b.x - ws->myGoalPos.x) > 15 ||
                        isAllyWithinTriangle(at, b);
            if (take && ws->game->playmode == QUORVEL_GOAL_KICK && !(at.getDistanceTo(ws->ballPos) > 2))
                take = false;
            if (take)
                return o;
            // The agent's turn has come and it declined; players farther away do not matter, so
            // the next opponent is tried.
            break;
        }
    }
    return nullptr;
}

// Scoring has to finish before a target is picked: sidelineTarget reads the risks, and mainTarget
// also reads the availability of the team-mates. The kick-off times are kept here too, so the
// sideline window depends on this being called during and just after an opponent kick-off.
Player* DefenseMarker::chooseTarget()
{
    bOmniMidLevelSkill->sortourPlayersBasedonDistancetoBall(false);
    const std::vector<Player*> allies = bOmniMidLevelSkill->ourPlayer;
    bOmniMidLevelSkill->sortTheirPlayersBasedonDistancetoBall();
    const std::vector<Player*> opponents = bOmniMidLevelSkill->theirPlayer;
    // Loops over copies because both scoring methods sort the shared vectors; looping over those
    // directly could skip or repeat players.
    for (Player* o : opponents)
        calculateRisk(o);
    for (Player* a : allies)
        calculateAvailability(a);
    // The rankings as chooseTarget saw them.
    bOmniMidLevelSkill->ourPlayer = allies;
    bOmniMidLevelSkill->theirPlayer = opponents;

    if (ws->game->playmode == OPPONENT_KICKOFF)
        setOPPKickoff = true;
    // Clearing the flag records the time once. Otherwise each later cycle with the same previous
    // mode would push the window forward.
    if (ws->game->getPreviousMode() == OPPONENT_KICKOFF && setOPPKickoff) {
        lastOPPKickoff = ws->game->gameTime;
        setOPPKickoff = false;
    }
    if (sidelineRuleApplies())
        return sidelineTarget();
    return mainTarget();
}

bool DefenseMarker::isActiveMarkerAvailable(Player* fastestOpp)
{
    // Reset first, so that a call that returns early does not leave an earlier number behind.
    marcador = 0;
    Player* opp = fastestOpp == nullptr ? nullptr : ws->getOpponentPlayer(fastestOpp->unum);
    if (opp == nullptr)
        return false;
    const Vector o = planar(opp);
    const Vector me = ws->myPos;
    const float d = me.getDistanceTo(o);

    // With the list ordered by ball distance, the first standing player that covers the opponent
    // is also the one nearest the ball.
    bOmniMidLevelSkill->sortourPlayersBasedonDistancetoBall(false);
    int marcadorAux = 0;
    for (Player* a : bOmniMidLevelSkill->ourPlayer) {
        if (a->isStanding() &&
            (isAllyWithinTriangle(a->position, o) || ws->allyWithinGoalieTriangle(planar(a), o))) {
            marcadorAux = a->unum;
            break;
        }
    }
    if (marcadorAux >= 1 && ws->game->playmode == PLAY_ON) {
        const Player* other = ws->getOstrevandaPlayer(marcadorAux);
        if ((isAllyWithinTriangle(me, o) || ws->allyWithinGoalieTriangle(me, o)) && other != nullptr &&
            planar(other).getDistanceTo(o) > d)
            marcador = ws->unum;
    } else if (marcadorAux == ws->unum) {
        marcador = ws->unum;
    }
    // Player 1 never presses, and the ball has to be within 2 m of the opponent.
    return marcador == ws->unum && ws->unum != 1 && ws->ballPos.getDistanceTo(o) < 2;
}

bool DefenseMarker::isPassiveMarkerAvailable(Player* targ)
{
    if (targ == nullptr)
        return false;
    const float g = ws->myGoalPos.x, L = ws->fieldLenght;
    const Role role = ws->me->getRole();
    const Vector ball = ws->ballPos;
    const Vector t = planar(targ);
    float lo = g, hi;
    // Sets the band of x in which a target is accepted, by role and by ball half. On a 30 m field
    // with our goal at -15 and the ball in our half, a defensive back takes targets from -15 to
    // -7.5 and the others up to 0. With the ball beyond halfway a back keeper takes 0 to 7.5.
    if (ball.x < g + L / 2) {
        hi = role.isDefensiveBack() ? g + L / 4 : g + L / 2;
    } else if (role.isBackKeeper()) {
        lo = g + L / 2;
        hi = g + 0.75f * L;
    } else if (role.isDefensiveFront()) {
        hi = g + L / 2;
    } else if (role.isSupport() || role.isFrontKeeper()) {
        hi = ws->theirGoalPos.x;
    } else {
        hi = g + L / 4;
    }
    // With the ball within 4 m of our goal line, a target within 5 m of it sideways is not
    // shadowed.
    if (std::fabs(ball.x - g) < 4 && std::fabs(t.y - ball.y) < 5)
        return false;
    if (t.x < lo || t.x > hi)
        return false;
    // Players whose post lies in either goal area are not drawn away from it.
    const Vector s = strategicPos();
    if (ws->isInsideGoalArea(s) || ws->isInsideTheirGoalArea(s))
        return false;
    if (ws->unum == 5 && ws->gTime - ws->getLastQuorvelKickoff() < 25)
        return false;
    const int pm = ws->game->playmode;
    return t.getDistanceTo(ws->myPos) < 9 && pm != QUORVEL_KICKOFF && pm != OPPONENT_KICKOFF;
}

bool DefenseMarker::continueMarking(Player* target, bool active)
{
    bOmniMidLevelSkill->sortTheirPlayersBasedonDistancetoBall();
    // Taken before calculateRisk sorts the list again; the pointer itself stays valid, as only the
    // order of the list changes.
    const Player* first = bOmniMidLevelSkill->theirPlayer.empty() ? nullptr : bOmniMidLevelSkill->theirPlayer.front();
    const Vector s = strategicPos();
    bool answer = target != nullptr;
    if (answer) {
        const Vector t = planar(target);
        bOmniMidLevelSkill->sortourPlayersBasedonDistancetoBall(false);
        const Player* nearest = nullptr;
        for (Player* a : bOmniMidLevelSkill->ourPlayer)
            if (a->isStanding()) {
                nearest = a;
                break;
            }
        // The ball counts as ours even when the target is slightly closer: a standing team-mate at
        // 3 m beats a target at 1.5 m, because 3 < 1.5 + 2.
        const bool ourBall = nearest != nullptr &&
                             planar(nearest).getDistanceTo(ws->ballPos) < t.getDistanceTo(ws->ballPos) + 2;
        const Vector me = ws->myPos;
        // Either the post or the current position may cover the target, so marking does not end
        // merely because the agent has been pulled off its post.
        const bool inZone = isAllyWithinTriangle(s, t) || isAllyWithinTriangle(me, t) ||
                            ws->allyWithinGoalieTriangle(s, t) || ws->allyWithinGoalieTriangle(me, t);
        const bool outMarkingZone = !inZone && ws->game->playmode != OPPONENT_KICKOFF;
        if (active) {
            if (first == nullptr || target->unum != first->unum || outMarkingZone || ourBall)
                answer = false;
        } else {
            // Refreshed because positions have moved since the last scoring. A target that has
            // become the nearest to the ball scores 0 here, which ends passive marking, while a
            // risk of 6 or more keeps it going outside the zone.
            calculateRisk(target);
            if (target->risk < 2 || ourBall || (outMarkingZone && target->risk < 6))
                answer = false;
        }
    }
    if (!answer)
        ws->defState->resetDefensiveMarker();
    return answer;
}

// Dereferences target, so callers check for null first.
bool DefenseMarker::sideKeeperWindow(Player* target) const
{
    const Role role = ws->me->getRole();
    return ws->game->gameTime - lastOPPKickoff < KICKOFF_WINDOW && role.isKeeper() && !role.isCenterKeeper() &&
           planar(target).getDistanceTo(ws->myGoalPos) > 6;
}

DefenseMarker::Move DefenseMarker::markingMove(Player* target, bool active)
{
    const Vector me = ws->myPos;
    const Vector ball = ws->ballPos;
    const Vector finalPos(ws->ball->finalPos.x, ws->ball->finalPos.y);
    if (target == nullptr)
        return {strategicPos(), (finalPos - me).getDirection()};

    const Vector t = planar(target);
    const Vector goal = ws->myGoalPos;
    const float toBall = t.getDistanceTo(ball);
    // The offset grows with the distance to our goal and to the ball. A target at y = 3, 20 m from
    // our goal and 12 m from the ball, gives m = 0.1 * 20 = 2: the point lies 2 m behind it in x
    // and at y = 1.
    const float raioDist = toBall > 15 ? -0.15f : toBall > 10 ? -0.1f : -0.05f;
    const float m = std::fabs(raioDist) * t.getDistanceTo(goal);
    Vector p(t.x - m, t.y >= 0 ? t.y - m : t.y + m);
    const int pm = ws->game->playmode;
    // At a kick-off the depth comes from the formation, half a metre behind the post, and no
    // longer from the target.
    if (pm == QUORVEL_KICKOFF || pm == OPPONENT_KICKOFF)
        p.x = strategicPos().x - 0.5f;
    float facing = t.getDistanceTo(goal) < 5 ? (ball - t).getDirection() : (t - goal).getDirection();

    // Returns before the active and stored-point cases, matching executeBehavior, which leaves the
    // record alone in this window.
    if (sideKeeperWindow(target)) {
        p.x = t.x - 3.5f;
        return {p, facing};
    }
    if (active) {
        // Where the line from the target through the ball meets our goal line.
        bool towardGoal = false;
        // A line with equal x has no finite slope, so it falls through to chasing the ball.
        if (std::fabs(ball.x - t.x) > 1e-6f) {
            const float slope = (ball.y - t.y) / (ball.x - t.x);
            const float qy = t.y + slope * (goal.x - t.x);
            // With the target at (2, 2), the ball at (0, 1) and our goal at x = -15, the slope is
            // 0.5 and the line crosses at y = -6.5. That is within 8 m, so the agent stands on the
            // line at (-1, 0.5), between ball and goal.
            if (std::fabs(qy) < 8 && ball.x - goal.x > 6) {
                towardGoal = true;
                p = Vector(ball.x - 1, t.y + slope * (ball.x - 1 - t.x));
            }
        }
        if (!towardGoal) {
            const Vector3f& v = ws->ball->speed;
            // A rolling ball is met where it will stop; a nearly still one is approached directly.
            p = Vector(v.x, v.y).length() > 0.3f ? finalPos : ball;
        }
        facing = (p - me).getDirection();
        return {p, facing};
    }
    // Keeps the old point while the new one is less than 1 m away, so small moves of the target do
    // not shift the walk. A stored (0, 0) counts as no point.
    const Vector stored = ws->defState->getMarkingPoint();
    if (stored != Vector(0, 0) && stored.getDistanceTo(p) < 1)
        p = stored;
    return {p, facing};
}

void DefenseMarker::walk(Vector point, float facing)
{
    // Without actions only the walk is left out; the record has already been updated.
    if (agentActions != nullptr)
        agentActions->goToStrategicPoint(point, facing, true, true, true, Circle(ws->ballPos, 0.1f));
}

void DefenseMarker::executeBehavior(Player* target, bool active)
{
    // Has to come before the record is written, because it reads the marking point of the previous
    // cycle.
    const Move m = markingMove(target, active);
    if (target != nullptr && !sideKeeperWindow(target)) {
        DefensiveMarkerState& record = *ws->defState;
        if (active) {
            record.setActiveMarker();
        } else {
            record.setPassiveMarker();
            record.setMarkingPoint(m.point);
        }
        record.setTarget(target);
    }
    walk(m.point, m.facing);
}

void DefenseMarker::executeBehavior(Vector oppPos)
{
    if (agentActions != nullptr)
        agentActions->goToStrategicPoint(oppPos, (oppPos - ws->myPos).getDirection(), true, true, true,
                                         Circle(oppPos, 0.5f));
}
