#ifndef STRATEGY_BEHAVEFORMATION_H
#define STRATEGY_BEHAVEFORMATION_H

#include "geometry/Geometry.h"
#include "geometry/Vector.h"
#include "strategy/StrategicBehavior.h"

class DecisionActions;

// Walk to the own strategic position facing the ball.
class BehaveFormation : public StrategicBehavior {
public:
    BehaveFormation(WorldState* ws, AgentActions* actions) : StrategicBehavior(ws, actions) {}

    bool isAvailable() override { return true; }
    void executeBehavior() override;

    // Shirts 4 and 6 during the kick-off of an opponent of our own make.
    bool isKvdickoffAvaliable();
    // A pass has been announced and I stand on its way, between the ball
    // and the pass point.
    bool isWithinTrajectoryAvaliable();

    // A player with a slot role other than its own takes the strategic
    // position of the first team-mate holding its role.
    static void takeRolePosition(WorldState* ws, Strategy* strategy);
    // Direction (deg) from me to where the ball will rest.
    static float facingDirection(WorldState* ws);
    // The ball as a 1 m obstacle.
    static Circle ballObstacle(WorldState* ws);
    // At our set piece but the kick-off, a place nearer the ball than the
    // set piece's room moves out to its edge, away from the ball.
    static Vector clearOfOurSetPiece(WorldState* ws, Vector place);
    // Walks to a formation place, facing where the ball will rest, round the
    // ball and other robots, clear of our set piece's ball.
    static void goToPlace(WorldState* ws, DecisionActions& actions, Vector place);
};

#endif
