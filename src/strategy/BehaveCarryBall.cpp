/*
 * Plans how to carry the ball and passes the plan on as a single walking command. Each
 * executeBehavior overload has its own planner, planFull or planReduced, whose Step goes to issue.
 * Both planners call commonSteps first: it updates the smoothed values, sets nearestOpp and
 * opponentDistBall for the later checks, and tells whether to shield the ball with defend. The two
 * shared states are static, so all instances work on the same smoothed direction to the opponent.
 * planFull smooths its distance difference per instance, planReduced in its shared state.
 */
#include "strategy/BehaveCarryBall.h"

#include <cmath>

#include "geometry/Geometry.h"
#include "skills/AgentActions.h"
#include "skills/omniMidLevelSkill/omniMidLevelSkill.h"
#include "utils/RobovizLogger.h"
#include "utils/Singleton.h"
#include "world/Ball.h"
#include "world/GameState.h"
#include "world/Player.h"
#include "world/WorldState.h"

namespace {

// Stands in for the distance to the ball when there is no opponent. It makes the distance
// difference strongly negative, which reads as being far ahead in the race for the ball.
const float NO_OPPONENT_DIST = 100;
const float POST_CLEARANCE = 0.168f;
const float SHIELD_ZONE_X = 5;
const float NEAR_GOAL = 4;
const float SCAN_FAR = 11;
const float SCAN_NEAR = 1;
const float SCAN_STEP = 0.1f;
const float GOAL_LINE_X = 15;
const float POST_Y = 1.05f;
const float CARRY_CURVE = 0.5f;
const float PUSH_BEHIND = 0.02f;
// How far behind their goal line a push at the goal mouth aims.
const float INTO_GOAL = 0.5f;

bool finite(Vector v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Vector unit(Vector v) { return v.normalize(); }

void drawTarget(Vector me, Vector target, const plotColor& c, const char* line, const char* circle)
{
    RobovizLogger& draw = RobovizLogger::Instance();
    draw.drawLine(me, target, c, line);
    draw.drawCircle(target, 0.2f, c, circle);
}

} // namespace

BehaveCarryBall::BehaveCarryBall()
    : StrategicBehavior(&Singleton<WorldState>::getInstance(), nullptr), distancediff(0)
{
}

BehaveCarryBall::SharedState& BehaveCarryBall::fullState()
{
    static SharedState s;
    return s;
}

BehaveCarryBall::SharedState& BehaveCarryBall::reducedState()
{
    static SharedState s;
    return s;
}

void BehaveCarryBall::resetSharedState()
{
    // Affects every instance at once, but not the distancediff member that each instance keeps for
    // planFull.
    fullState() = SharedState();
    reducedState() = SharedState();
}

bool BehaveCarryBall::isAvailable()
{
    switch (ws->game->playmode) {
    case QUORVEL_KICKOFF:
    case QUORVEL_KICKIN:
    case QUORVEL_CORNER_KICK:
    case QUORVEL_FREE_KICK:
    case QUORVEL_GOAL_KICK:
        return false;
    // A play mode that is not listed above allows carrying, so a new set piece has to be added
    // there to be excluded.
    default:
        return true;
    }
}

bool BehaveCarryBall::commonSteps(SharedState& s, float& dd, Step& step)
{
    Vector ball = ws->ball->position.to2d();
    Vector me = ws->me->position.to2d();
    nearestOpp = bOmniMidLevelSkill->fastestOpponentRelBall();
    opponentDistBall = NO_OPPONENT_DIST;
    if (nearestOpp != nullptr) {
        Vector opp = nearestOpp->position.to2d();
        opponentDistBall = opp.getDistanceTo(ball);
        Vector toOpp = unit(opp - ball);
        // A slow filter: each call moves the direction only 5 percent towards the current one, so
        // one noisy sighting hardly turns the shield. A result that is not finite is dropped,
        // because it would otherwise spoil every later blend.
        Vector filtered = unit(s.ballToOpponent) * 0.95f + toOpp * 0.05f;
        if (finite(filtered))
            s.ballToOpponent = filtered;
    }
    float d = me.getDistanceTo(ball) - opponentDistBall;
    if (std::isfinite(d))
        dd = 0.8f * dd + 0.2f * d;

    // This lookup ranks theirPlayer anew by distance to me, but nearestOpp keeps the player found
    // relative to the ball.
    step.avoidOpponents = ws->shouldAvoidOpp(bOmniMidLevelSkill->fastestOpponentRelMe());
    step.curve = ball.getDistanceTo(ws->theirGoalPos) > NEAR_GOAL ? CARRY_CURVE : 0;
    return dd > 0 && std::fabs(ball.x) <= SHIELD_ZONE_X && nearestOpp != nullptr && nearestOpp->isStanding() &&
           std::fabs(s.ballToOpponent.getDirection()) <= 90;
}

BehaveCarryBall::Step BehaveCarryBall::defend(const SharedState& s, float dd, const Step& base) const
{
    Vector ball = ws->ball->position.to2d();
    Vector A = ball + (ball - ws->myGoalPos);
    Vector B = ball + s.ballToOpponent;
    Step step = base;
    step.kind = Step::MOVE_BALL;
    step.defending = true;
    // Halfway between clearing the ball straight away from our goal (A) and pushing it at the
    // opponent (B). With our goal at (-15, 0), the ball at (0, 0) and the opponent in direction
    // (0, 1), A is (15, 0), B is (0, 1) and the target (7.5, 0.5).
    step.target = A + (B - A) / 2;
    step.curve = CARRY_CURVE;
    // The gap kept behind the ball shrinks further up the field: at most 1 at x = -5, 0.5 at x = 0
    // and nothing from x = 5 on. Within that limit it grows with dd, so dd = 0.4 gives 0.28.
    float maxDist = std::max(0.0f, 0.5f - ball.x / 10);
    step.distBehindBall = std::min(0.7f * dd, maxDist);
    return step;
}

Vector BehaveCarryBall::shotTarget(Vector target, float curve, int& drawn)
{
    // Tells planFull where the target came from: 0 is the given target, 1 the straight line
    // through the ball, 2 the scan.
    drawn = 0;
    Vector ball = ws->ball->position.to2d();
    Vector me = ws->me->position.to2d();
    Vector goal = ws->theirGoalPos;
    float h = ws->goalWidth / 2 - POST_CLEARANCE;

    // Straight on: where my line through the ball meets their goal line.
    if (ball.x != me.x) {
        // Extends the line from me through the ball to the goal line: from (10, 0) through (12,
        // 0.2) to x = 15 it arrives at y = 0.2 * 5 / 2 = 0.5. The equal x values excluded above
        // would divide by zero.
        float y = me.y + (ball.y - me.y) * (goal.x - me.x) / (ball.x - me.x);
        if (std::isfinite(y) && y > goal.y - h && y < goal.y + h) {
            drawn = 1;
            return Vector(goal.x, y);
        }
    }
    if (!(goal.x - SCAN_FAR < ball.x && ball.x < goal.x - SCAN_NEAR))
        return target;

    // The spot of the goal mouth with the fewest obstacles on the way.
    Circle post(Vector(GOAL_LINE_X, me.y > 0 ? POST_Y : -POST_Y), 0.2f);
    size_t fewest = 30;
    Vector best(0, 0);
    bool found = false;
    for (int k = 0;; ++k) {
        // Computed from k instead of being summed up, so rounding errors do not build up. A goal
        // width of 2.1 gives h = 0.882 and 18 spots, from -0.882 to 0.818.
        float y = goal.y - h + k * SCAN_STEP;
        if (!(y < goal.y + h))
            break;
        Vector t(goal.x, y);
        // The heading points from me to t, so the via point stays on the straight line and lies
        // short of t: 8 away with curve 0.5, it is 2 short. Obstacles are looked for on the way to
        // that point.
        Vector path = bOmniMidLevelSkill->findaPath(t, (t - me).getDirection(), curve);
        bOmniMidLevelSkill->discoverObstacle(path, false, true, true, post, false);
        // Merging replaces only the front circle, so the size still counts the obstacles found. On
        // a tie the earlier spot wins, which is the one with the lower y.
        size_t count = bOmniMidLevelSkill->cobstaclesVec.size();
        if (count < fewest) {
            fewest = count;
            best = t;
            found = true;
        }
    }
    // A goal mouth too narrow to scan keeps the given target.
    if (!found)
        return target;
    drawn = 2;
    return best;
}

Vector BehaveCarryBall::intoGoal(Vector target) const
{
    // A point on their goal line lies beside a ball at the line, and the push
    // toward it would run along the line: the same point behind the line.
    const Vector goal = ws->theirGoalPos;
    if (std::fabs(target.x - goal.x) < 1e-3f && std::fabs(target.y - goal.y) < ws->goalWidth / 2)
        return Vector(goal.x + std::copysign(INTO_GOAL, goal.x), target.y);
    return target;
}

bool BehaveCarryBall::shouldWalkThrough() const
{
    Vector ball = ws->ball->position.to2d();
    Vector me = ws->me->position.to2d();
    bool direct = true;
    for (const auto& entry : ws->opponentTeam) {
        if (entry.second == nullptr)
            continue;
        Vector p = entry.second->position.to2d();
        if (me.x < p.x && p.x < ball.x && std::fabs(p.y - me.y) < 1)
            direct = false;
    }
    // This may overrule an opponent found in the way above, because the nearest one is just beyond
    // the ball. The sideways band widens with distance: an opponent 3.5 from me may be up to 1.25
    // off my line. The fallen team mates are checked afterwards, so they block in either case.
    if (nearestOpp != nullptr) {
        Vector opp = nearestOpp->position.to2d();
        if (me.x < ball.x && ball.x < opp.x && opponentDistBall < 1) {
            float meOpp = opp.getDistanceTo(me);
            float band = meOpp >= 4 ? 1.5f : (meOpp > 3 ? 1.25f : 1.0f);
            if (std::fabs(opp.y - me.y) < band)
                direct = true;
        }
    }
    for (int n = 1; n <= WorldState::MAX_UNUM; ++n) {
        if (n == ws->unum)
            continue;
        const Player* mate = ws->getOstrevandaPlayer(n);
        if (mate == nullptr || mate->isStanding())
            continue;
        Vector p = mate->position.to2d();
        if (me.x < p.x && p.x < ball.x && std::fabs(p.y - me.y) < 1)
            direct = false;
    }
    return direct;
}

BehaveCarryBall::Step BehaveCarryBall::planFull(Vector generalTarget)
{
    Step step;
    SharedState& s = fullState();
    Vector me = ws->me->position.to2d();
    Vector ball = ws->ball->position.to2d();
    if (!finite(generalTarget))
        generalTarget = ws->theirGoalPos;
    const RobovizLogger& colours = RobovizLogger::Instance();

    if (commonSteps(s, distancediff, step)) {
        step = defend(s, distancediff, step);
        drawTarget(me, step.target, colours.magenta, "defenseTargetLine", "defenseTargetCircle");
        return step;
    }

    int drawn = 0;
    Vector target = shotTarget(generalTarget, step.curve, drawn);
    if (drawn == 1)
        drawTarget(me, target, colours.red, "generalTargetLine", "generalTargetCircle");
    else if (drawn == 2)
        drawTarget(me, target, colours.blue, "generalTargetLine1", "generalTargetCircle1");

    step.kind = Step::MOVE_BALL;
    step.distBehindBall = PUSH_BEHIND;
    bool direct = ws->shouldGoDirect();
    if (direct && shouldWalkThrough()) {
        // Aiming one unit past the resting ball, on my line to it, makes the walk run through the
        // ball instead of stopping at it.
        Vector F = ws->ball->finalPos.to2d();
        step.kind = Step::GO_DIRECT;
        step.target = F + unit(F - me);
        drawTarget(me, step.target, colours.cyan, "vDTargetLine", "vDTargetCircle");
        return step;
    }
    // Turning is considered only when the direct way was not suggested. If it was suggested but is
    // blocked, the plan falls through to an ordinary push.
    if (!direct && ws->shouldTurn(ball)) {
        step.kind = Step::GO_DIRECT;
        step.target = ball;
        return step;
    }
    if (ws->isClearerTarget(target))
        target = ws->findClearTarget(target);
    step.target = intoGoal(target);
    if (direct)
        drawTarget(me, target, colours.black, "generalTargetLine1", "generalTargetCircle1");
    else
        drawTarget(me, target, colours.white, "generalTargetLine2", "generalTargetCircle2");
    return step;
}

BehaveCarryBall::Step BehaveCarryBall::planReduced(Vector generalTarget, bool penaltyKicker)
{
    Step step;
    SharedState& s = reducedState();
    Vector me = ws->me->position.to2d();
    Vector ball = ws->ball->position.to2d();
    if (!finite(generalTarget))
        generalTarget = ws->theirGoalPos;

    // Unlike planFull, this smooths the difference in the shared state, so it carries over between
    // instances.
    bool shield = commonSteps(s, s.distancediff, step);
    // Applies to the ordinary push only: shielding sets its own curve in defend, and the direct
    // push below sets 0.001.
    if (penaltyKicker)
        step.curve = 0;
    if (shield)
        return defend(s, s.distancediff, step);

    step.kind = Step::MOVE_BALL;
    step.distBehindBall = PUSH_BEHIND;
    if (ws->shouldGoDirect()) {
        step.target = ball + unit(ball - me);
        step.curve = 0.001f;
    } else if (ws->shouldTurn(ball)) {
        step.kind = Step::GO_DIRECT;
        step.target = ball;
    } else {
        step.target = intoGoal(generalTarget);
    }
    return step;
}

void BehaveCarryBall::issue(const Step& step)
{
    // Nothing but a finite command reaches the walk.
    Vector target = finite(step.target) ? step.target : ws->ball->position.to2d();
    // The direct walk takes nothing but the point; curve, opponent avoidance and the distance
    // behind the ball matter only for moving the ball.
    if (step.kind == Step::GO_DIRECT)
        actions()->gotoPointDesperate(target);
    else
        actions()->moveBalltoTarg(target, step.curve, true, step.avoidOpponents, step.distBehindBall);
}

void BehaveCarryBall::executeBehavior(Vector generalTarget) { issue(planFull(generalTarget)); }

void BehaveCarryBall::executeBehavior(Vector generalTarget, bool penaltyKicker)
{
    issue(planReduced(generalTarget, penaltyKicker));
}
