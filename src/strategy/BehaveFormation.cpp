#include "strategy/BehaveFormation.h"

#include "skills/AgentActions.h"
#include "strategy/Strategy.h"
#include "world/Ball.h"
#include "world/GameState.h"
#include "world/Player.h"
#include "world/WorldState.h"

void BehaveFormation::takeRolePosition(WorldState* ws, Strategy* strategy)
{
    const Role role = ws->me->getRole();
    const int alt = role.getIdAlternativeRole();
    if (alt == NO_ROLE || alt == ATT || alt == GOS)
        return;
    ws->setCurrentBehavior(NoBehavior);
    Player* holder = ws->getQuorvelPlayerByRole(role.getIdRole());
    if (holder != nullptr && WorldState::isShirtNumber(holder->unum) && WorldState::isShirtNumber(ws->unum))
        strategy->StDec.FM_StrategicPos[ws->unum] = strategy->StDec.FM_StrategicPos[holder->unum];
}

float BehaveFormation::facingDirection(WorldState* ws)
{
    const Vector rest(ws->ball->finalPos.x, ws->ball->finalPos.y);
    return (rest - ws->myPos).getDirection();
}

Circle BehaveFormation::ballObstacle(WorldState* ws)
{
    return Circle(Vector(ws->ball->position.x, ws->ball->position.y), 1.0f);
}

namespace {

// Room (m) a formation place leaves round our set piece's ball: a team-mate
// in its place by the ball of our kick-in stood in the taker's way, and the
// taker stopped or walked round it until the referee dropped the ball. The
// other team keeps as far (the referee's free-kick distance).
const float SET_PIECE_ROOM = 2.0f;

}  // namespace

Vector BehaveFormation::clearOfOurSetPiece(WorldState* ws, Vector place)
{
    if (!isOurDeadBallButKickOff(ws->game->playmode))
        return place;
    const Vector ball = ws->ballPos;
    Vector out = place - ball;
    if (out.length() >= SET_PIECE_ROOM)
        return place;
    // On the ball itself, out toward me, or toward our goal.
    if (out.length() < 0.01f)
        out = ws->myPos - ball;
    if (out.length() < 0.01f)
        out = ws->myGoalPos - ball;
    return ball + out / out.length() * SET_PIECE_ROOM;
}

void BehaveFormation::goToPlace(WorldState* ws, DecisionActions& actions, Vector place)
{
    actions.goToStrategicPoint(clearOfOurSetPiece(ws, place), facingDirection(ws), true, true, true,
                               ballObstacle(ws));
}

void BehaveFormation::executeBehavior()
{
    takeRolePosition(ws, strategy);
    goToPlace(ws, *agentActions, strategy->GetStrategicPos(ws->unum));
}


bool BehaveFormation::isKvdickoffAvaliable() { return (ws->unum == 4 || ws->unum == 6) && ws->isKVDKickOff(); }

bool BehaveFormation::isWithinTrajectoryAvaliable()
{
    return ws->commPassPlayer > 0 && ws->withinTheTrajectory(ws->ballPos, ws->commPassPosition, ws->myPos);
}
