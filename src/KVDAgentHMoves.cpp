/*
 * Works out targets for particular match moments from the ball, our goal and a team-mate. Some
 * methods hand the target straight to actions, others just return it or answer a question about
 * distance. All coordinates are field coordinates with our goal on the negative x side.
 */
#include <cmath>

#include "KVDAgentH.h"
#include "skills/DecisionActions.h"
#include "strategy/Strategy.h"
#include "world/Ball.h"
#include "world/GameState.h"
#include "world/Player.h"
#include "world/WorldState.h"

namespace {

// At their kick-off to (my x, y); in play-on to the ball.
void defensiveRun(KVDAgentH& agent, float y)
{
    WorldState* ws = agent.ws;
    if (ws->game->playmode == OPPONENT_KICKOFF)
        agent.actions->gotoPointDesperate(Vector(ws->me->position.x, y));
    else if (ws->game->playmode == PLAY_ON)
        agent.actions->gotoPointDesperate(ws->ball->position.to2d());
}

} // namespace

void KVDAgentH::executeGoalieKickin()
{
    const Vector ball = ws->ball->position.to2d();
    if (strategy->GetPositioning(static_cast<int>(unum)) != 1 || !(ball.x > -13) ||
        ws->game->playmode != OPPONENT_KICKIN)
        return;
    const float x = -15 + 0.5f;
    // The spot where the line from the ball to our goal crosses x = -14.5. A ball at (-5, 4) and a
    // goal at (-15, 0) give y = 4 - 9.5 * 0.4 = 0.2.
    const Vector target(x, static_cast<float>(crossingY(ball, ws->myGoalPos, x)));
    const float facing = (ws->ball->finalPos.to2d() - ws->me->position.to2d()).getDirection();
    actions->goToStrategicPoint(target, facing, true, true, true, Circle(ball, 1.0f));
}

Vector KVDAgentH::calculateMoveBallTarget(Vector /*ballPos*/) { return ws->theirGoalPos; }

bool KVDAgentH::BallNear(Vector /*generalTarget*/, Vector ballNearPoint)
{
    // Hysteresis: between 0.45 and 0.6 m the last answer stands. The variable is static, so that
    // answer is shared by all calls, whatever point they ask about.
    static bool ballNear = false;
    const float d = ws->me->position.to2d().getDistanceTo(ballNearPoint);
    if (d < 0.45f)
        ballNear = true;
    else if (d > 0.6f)
        ballNear = false;
    return ballNear;
}

Vector KVDAgentH::findSupportPoint()
{
    const Vector b = ws->ball->position.to2d();
    const Player* mate = ws->getOstrevandaPlayer(ws->closeTeam);
    const Vector p = mate != nullptr ? mate->position.to2d() : b;
    Vector target = strategy->simpleCalculateTarget(p, b, true, false);
    // Mirrors our goal in the ball, which puts the result on the goal side of it: goal (-15, 0)
    // and ball (-5, 2) give the target (5, 4).
    if (b.x < -1)
        target = b * 2 - ws->getBackCenterGoal().to2d();
    float tolerance = 1.5f;
    const float toGoal = ws->getDistanceToGoal(ws->getBackLeftGoal().to2d(), ws->getBackRightGoal().to2d(), b);
    // Half the distance keeps the point between ball and goal: 1 m leaves 0.5 m.
    if (toGoal < tolerance)
        tolerance = toGoal / 2;
    return b - (target - b).normalize() * tolerance;
}

void KVDAgentH::movDef() { defensiveRun(*this, 5); }

void KVDAgentH::movDef2() { defensiveRun(*this, -5); }
