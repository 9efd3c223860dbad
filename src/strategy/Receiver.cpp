/*
 * Decides whether this player should receive a pass and walks it to the place. isAvailable stores
 * the kind and runs its test, and executeBehavior acts on that stored kind, so the test has to
 * come first. The active test follows the pass message in the world state and keeps it in force
 * with a countdown. The passive test rebuilds a fan of points around the ball and leaves the
 * chosen one in closestPoint, which executeBehavior then reads.
 */
#include "strategy/Receiver.h"

#include <cmath>
#include <sstream>
#include <string>

#include "geometry/Geometry.h"
#include "logger/LoggerBuffer.h"
#include "skills/AgentActions.h"
#include "utils/Singleton.h"
#include "world/Ball.h"
#include "world/GameState.h"
#include "world/Player.h"
#include "world/WorldState.h"

namespace {

const float KICKOFF_RUN_TIME = 25.0f;
const int KICKOFF_RECEIVER = 11;
const float SECTOR_BALL_DIST = 3.0f;
const float OBSTACLE_DIST = 1.0f;
// Start value of the nearest-player search, so a player 30 m or more away counts as nobody.
const float NOBODY_DIST = 30.0f;
const float TARGET_CLEARANCE = 1.0f;
const float BACK_DRIBBLE_MARGIN = 0.3f;
// Team-mates facing the ball's stop point within this angle (deg).
const float BEST_RECV_ANGLE = 75.0f;

// False for NaN and for infinity in either coordinate.
bool finite(Vector v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

Receiver::Receiver()
    : StrategicBehavior(&Singleton<WorldState>::getInstance(), nullptr),
      activePass(false),
      withBall(false),
      kind(ACTIVE),
      deadline(0),
      teamWithBall(WorldState::NOBODY)
{
}

bool Receiver::isAvailable(int k)
{
    // Stored even when the kind is unknown; executeBehavior then matches neither branch and does
    // nothing.
    kind = k;
    if (k == ACTIVE)
        return isActiveAvaliable();
    if (k == PASSIVE)
        return isPassiveAvaliable();
    return false;
}

bool Receiver::kickOffRun() const
{
    // With a kick-off at time 100 the run holds while gTime is below 125.
    return ws->gTime - ws->getLastQuorvelKickoff() < KICKOFF_RUN_TIME &&
           ws->unum == KICKOFF_RECEIVER;
}

bool Receiver::isActiveAvaliable()
{
    // Comes before the pass tests, so the run neither starts nor uses up a pass countdown.
    if (kickOffRun())
        return true;
    teamWithBall = ws->playerWithBall();
    int mode = ws->game->playmode;
    // These modes leave deadline as it is, so a running countdown pauses here and is not
    // cancelled.
    if (mode == QUORVEL_KICKOFF || mode == OPPONENT_KICKOFF || mode == QUORVEL_CORNER_KICK ||
        mode == QUORVEL_KICKIN)
        return false;
    // The pass is over once the opponents have the ball or the message names another shirt.
    if (teamWithBall == WorldState::OPP || ws->commPassPlayer != ws->unum) {
        deadline = 0;
        return false;
    }
    // passerId is one below the shirt number that playWB holds: passerId 5 matches shirt 6.
    bool senderHolds = teamWithBall == WorldState::ALLY && ws->playWB == ws->passerId + 1;
    // Below 1 no pass is in force, and one starts only while the sender has the ball. Once started
    // it also survives cycles in which nobody has it, as when the ball is on its way.
    if (deadline < 1) {
        if (!senderHolds)
            return false;
        iniciarDeadline();
        return true;
    }
    // A team-mate other than the sender has the ball, so the announced pass no longer counts.
    if (teamWithBall == WorldState::ALLY && !senderHolds) {
        deadline = 0;
        return false;
    }
    // Each call that gets here uses up one cycle, so test once per cycle; a second call would
    // shorten the pass.
    --deadline;
    return true;
}

void Receiver::iniciarDeadline() { deadline = PASS_CYCLES; }

bool Receiver::isPassiveAvaliable()
{
    if (ws->game->playmode != QUORVEL_FREE_KICK || !isWithinSector())
        return false;
    // Must run before imClosest, which searches the points built here.
    definingRecvPoints();
    return imClosest();
}

bool Receiver::isWithinSector()
{
    // Signs are ignored: with the ball at x = 6, a player at x = 8 passes at any distance, while
    // one at x = 4 must be less than 3 m from the ball.
    return std::fabs(ws->myPos.x) > std::fabs(ws->ballPos.x) ||
           ws->myPos.getDistanceTo(ws->ballPos) < SECTOR_BALL_DIST;
}

void Receiver::definingRecvPoints()
{
    // Old points go first, so the list only describes the present ball position.
    points.clear();
    std::vector<Vector> zone = passMethods.getBallZone();
    passMethods.calculaTamanhoTrajetoria();
    float spacing = passMethods.getSpacingAngle(0.9f);
    Vector ball = ws->ballPos;
    for (Vector dir : PassMethods::fanDirections(zone, spacing)) {
        ReceivingPoint rp;
        // With the ball at (2, 1), dir (1, 0) and alcanceChute 5 the point is (7, 1).
        Vector p = ball + dir * passMethods.alcanceChute;
        // Points off the field stay in the list with this flag; imClosest passes over them.
        rp.setOutField(passMethods.isOfftheField(p));
        rp.setBlocked(passMethods.isBlockedPoint(p));
        rp.setDirection(dir);
        rp.setPoint(p);
        std::vector<int> obstacles = getObstacles(p);
        rp.setAllyObstacles(obstacles[0]);
        rp.setOppObstacles(obstacles[1]);
        points.push_back(rp);
    }
}

std::vector<int> Receiver::getObstacles(Vector p)
{
    int allies = 0, opps = 0;
    for (int n = 1; n <= WorldState::MAX_UNUM; ++n) {
        Player* mate = ws->getOstrevandaPlayer(n);
        // An unknown player is null and is skipped. The limit is inclusive: exactly 1 m counts.
        if (mate != nullptr && mate != ws->me && mate->isStanding() &&
            mate->position.to2d().getDistanceTo(p) <= OBSTACLE_DIST)
            ++allies;
        Player* opp = ws->getOpponentPlayer(n);
        if (opp != nullptr && opp->isStanding() &&
            opp->position.to2d().getDistanceTo(p) <= OBSTACLE_DIST)
            ++opps;
    }
    return {allies, opps};
}

int Receiver::allyClosestPoint(int i)
{
    // at() throws for an index outside the list. The reference lets the result be written into the
    // stored point.
    ReceivingPoint& rp = points.at(i);
    int best = 0;
    float bestDist = NOBODY_DIST;
    for (const auto& entry : ws->ostrevanda) {
        Player* pl = entry.second;
        if (pl == nullptr || !WorldState::isShirtNumber(entry.first))
            continue;
        // This player counts even when not standing; team-mates only count while they stand.
        if (pl != ws->me && !pl->isStanding())
            continue;
        float d = pl->position.to2d().getDistanceTo(rp.getPoint());
        // On equal distances the player met first stays. With nobody under 30 m the result is
        // shirt 0 and dist 30.
        if (d < bestDist) {
            bestDist = d;
            best = entry.first;
        }
    }
    rp.setPlayerClosest(best);
    rp.dist = bestDist;
    return best;
}

bool Receiver::imClosest()
{
    // Takes the first point in fan order that this player is nearest to, which need not be the one
    // closest to it.
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].getOutField())
            continue;
        // Shirt 0 stands for nobody, so a player without a number must not match it.
        if (allyClosestPoint((int)i) == ws->unum && ws->unum != 0) {
            // A copy, so it outlives the next rebuild of points; when no point matches, the former
            // value stays.
            closestPoint = points[i];
            return true;
        }
    }
    return false;
}

// Only x counts: from x = 2.0, a stop at 2.2 gives true and one at 2.5 gives false.
bool Receiver::backDribbling() { return ws->ball->finalPos.x < ws->ball->position.x + BACK_DRIBBLE_MARGIN; }

bool Receiver::imBestRecv()
{
    const Vector stop = ws->ball->finalPos.to2d();
    // Read once, so the trace texts are only built while tracing is on.
    const bool tracing = LoggerBuffer::tracing();
    if (tracing) {
        std::ostringstream where;
        where << ws->gTime << " -DEBUG finalPos (" << stop.x << "," << stop.y << ")\n";
        LoggerBuffer::getInstance().trace(where.str());
    }
    const int closest = ws->closestAllyTo(stop, BEST_RECV_ANGLE, true);
    if (tracing)
        LoggerBuffer::getInstance().trace("DEBUG closestAlly: " + std::to_string(closest) + "\n");
    // 0 is nobody, never me.
    return closest != 0 && closest == ws->unum;
}

bool Receiver::loadPassFormation()
{
    int mode = ws->game->playmode;
    if (mode == QUORVEL_KICKOFF || mode == OPPONENT_KICKOFF || mode == QUORVEL_CORNER_KICK)
        return false;
    teamWithBall = ws->playerWithBall();
    // In our free kick it holds whoever has the ball. The two flags are set here and not cleared
    // on the false paths.
    if (teamWithBall == WorldState::ALLY || mode == QUORVEL_FREE_KICK) {
        withBall = activePass = true;
        return true;
    }
    return false;
}

void Receiver::walkTo(Vector target)
{
    // A point from a heard message may be anything.
    if (!finite(target))
        return;
    // The walk faces its own direction of travel.
    Vector me = ws->myPos;
    actions()->goToStrategicPoint(
        target, (target - me).getDirection(), true, true, true, Circle(target, TARGET_CLEARANCE));
}

void Receiver::executeBehavior()
{
    if (kind == ACTIVE) {
        // With theirGoalPos at (15, 0) the run ends at (3, 6.3).
        if (kickOffRun())
            walkTo(Vector(ws->theirGoalPos.x - 12.0f, ws->theirGoalPos.y + 6.3f));
        else
            walkTo(ws->commPassPosition);
    } else if (kind == PASSIVE && ws->game->playmode != PLAY_ON) {
        // Filled by imClosest during the passive test.
        walkTo(closestPoint.getPoint());
    }
}
