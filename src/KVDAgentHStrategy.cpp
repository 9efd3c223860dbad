/*
 * Feeds the world state to the strategy, settles the roles and picks the place this player walks
 * to. strategyPosition fills the strategy's input before calling it; then the goalie matches
 * players to places in calculateScram, while the others copy the roles found in the world model.
 * After that it settles the active player and the pass blocker. executeBehaveFormation is the
 * moving part and uses the strategic position that results.
 */
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "KVDAgentH.h"
#include "logger/LoggerBuffer.h"
#include "skills/AgentActions.h"
#include "skills/DecisionActions.h"
#include "skills/omniMidLevelSkill/omniMidLevelSkill.h"
#include "strategy/BehaveFormation.h"
#include "strategy/Strategy.h"
#include "utils/RobovizLogger.h"
#include "utils/Singleton.h"
#include "world/AgentState.h"
#include "world/Ball.h"
#include "world/GameState.h"
#include "world/Player.h"
#include "world/WorldState.h"

namespace {

// A missing player is placed at the origin, so the distances below treat it as standing in the
// middle of the field.
Vector planar(const Player* p) { return p == nullptr ? Vector(0, 0) : Vector(p->position.x, p->position.y); }

// Summed distances of the field players to the places their roles have in
// this cycle's formation (`places`: role code and place of every slot), the
// running sum truncated to whole metres after every addition. A field player
// whose role has no place makes the sum unbounded.
int scramSum(WorldState* ws, const std::vector<Role>& roles, const std::vector<Role>& places)
{
    // Truncation example: distances 3.7 and 2.6 give 3 and then 5, not 6.3.
    int sum = 0;
    for (const Role& r : roles) {
        if (r.unum < 2)
            continue;
        bool placed = false;
        for (const Role& slot : places) {
            if (slot.idRole != r.idRole || r.idRole == NO_ROLE)
                continue;
            const float d = planar(ws->getOstrevandaPlayer(r.unum)).getDistanceTo(slot.targetFormation);
            // Infinite, NaN or absurdly large distances are left out, as converting them to int
            // would be undefined. The role still counts as placed.
            if (std::isfinite(d) && d < 1e6f)
                sum = static_cast<int>(sum + d);
            placed = true;
            break;
        }
        // The huge value steers the comparison in calculateScram. If just the old assignment is
        // unbounded, the new one wins; if the new one or both are, the saving is below 5 and the
        // old one stays.
        if (!placed)
            return std::numeric_limits<int>::max() / 2;
    }
    return sum;
}

}  // namespace

void KVDAgentH::FillInWSforStrategy()
{
    StrategicWS& w = strategy->StWS;
    w.GameTime = ws->gTime;
    w.Result = ws->game->ostrevandaGoals - ws->game->opponentGoals;
    w.BallPos = ws->ballPos;
    w.BallOwner = 0;
    w.BallIntPos = ws->ball->finalPos.to2d();
    w.BallAdjPos = w.BallIntPos;
    w.MyNumber = static_cast<int>(unum);
    w.MyDir = ws->me->orientation;
    // Numbers start at 1, and the loop stops at the smaller of the two limits so that it stays
    // within MAX_PLAYERS. A missing player gets the place (0, 0) with confidence 0, which tells it
    // apart from one really standing there.
    for (int t = 1; t <= strategy->ST_NUM_PLAYERS && t <= Strategy::MAX_PLAYERS; t++) {
        const Player* mate = ws->getOstrevandaPlayer(t);
        const Player* opp = ws->getOpponentPlayer(t);
        w.TeamPos[t] = planar(mate);
        w.OppPos[t] = planar(opp);
        w.TeamConf[t] = mate == nullptr ? 0 : mate->conf;
        w.OppConf[t] = opp == nullptr ? 0 : opp->conf;
    }
    w.Situation = situation.generateSituation();
}

// Matches the field players to the formation's places and keeps the old roles if little is gained.
// Player 1 is left out of the list and receives the role GOA at the end, whatever the matching
// did.
void KVDAgentH::calculateScram()
{
    // Taken as a copy before the matching, because the strategy's table is updated below and the
    // old roles are needed for the comparison and for putting them back.
    const std::vector<Role> antigoRole = strategy->getAgentsRole();

    Strategy::PlayerList list;
    for (int u = 2; u <= WorldState::MAX_UNUM; u++) {
        const Vector p = planar(ws->getOstrevandaPlayer(u));
        list.push_back(std::make_pair(u, std::make_pair(static_cast<double>(p.x), static_cast<double>(p.y))));
    }
    strategy->configurePlayersWithFormation(list);
    // Both assignments are measured against this cycle's places: the old
    // targets moved with the ball since they were chosen.
    const std::vector<Role> places = strategy->formation;
    const int sumBefore = scramSum(ws, antigoRole, places);
    strategy->runScram(list);
    strategy->updateRolesFromFormation();

    const std::vector<Role> result = strategy->getAgentsRole();
    bool mudou = false;
    for (size_t i = 0; i < result.size(); i++) {
        Player* p = ws->getOstrevandaPlayer(result[i].unum);
        if (p != nullptr)
            p->setRole(result[i]);
        // Roles are compared by index, which relies on both tables listing the players in the same
        // order. Entries beyond the end of the old table do not count as a change.
        if (i < antigoRole.size() && antigoRole[i].getIdRole() != result[i].getIdRole())
            mudou = true;
    }
    const int sumNew = scramSum(ws, result, places);
    // A new assignment that saves less than 5 m is not worth the switch: the
    // old one stays, in the world model and in the strategy's table alike,
    // so that the next cycle weighs the same switch again.
    if (mudou && sumBefore - sumNew < 5) {
        // Example: 14 m before and 10 m after save 4, so the old roles return; 15 and 10 save
        // exactly 5, and the switch stands.
        for (const Role& r : antigoRole) {
            Player* p = ws->getOstrevandaPlayer(r.unum);
            if (p != nullptr)
                p->setRole(r);
            strategy->updateAgentsRole(r);
            // The role alone is not enough: the strategic position is also set to the place of the
            // old role, so that role and place remain a pair.
            for (const Role& slot : places)
                if (r.unum >= 2 && slot.idRole == r.idRole)
                    strategy->StDec.FM_StrategicPos[r.unum] = slot.targetFormation;
        }
    }
    Player* keeper = ws->getOstrevandaPlayer(1);
    if (keeper != nullptr)
        keeper->setRole(Role(GOA));
}

void KVDAgentH::strategyPosition()
{
    FillInWSforStrategy();
    strategy->CallStrategy();

    if (ws->me->getRole().isGoalie() || unum == 1) {
        calculateScram();
    } else {
        // Players other than the goalie do no matching. They pass the world model's roles on to
        // the strategy and use the formation's default for a player without a role.
        for (int u = 1; u <= WorldState::MAX_UNUM; u++) {
            Player* p = ws->getOstrevandaPlayer(u);
            Role r = p == nullptr ? Role() : p->getRole();
            // A formation without a role list gives no role.
            if (r.getIdRole() == NO_ROLE)
                r.setIdRole(strategy->getFormationRole(strategy->GetFormation(), u));
            // The number is set by hand because a missing player gives a default Role, which would
            // otherwise not say whose entry is updated.
            r.unum = u;
            strategy->updateAgentsRole(r);
        }
        if (ws->game->playmode != OTHER_PLAYMODE)
            strategy->updatePosition();
    }
    // Read after the roles are settled, since calculateScram may have changed this player's role
    // and the copy is written back at the end.
    Role mine = ws->me->getRole();

    // The active-player vote, favouring the current active player.
    Player* nearestOpp = bOmniMidLevelSkill.fastestOpponentRelBall();
    // With no opponent known, 0 is passed as its number.
    int candidate = catchBall.selectActiveCandidate(nearestOpp == nullptr ? 0 : nearestOpp->unum);
    RobovizLogger& draw = RobovizLogger::Instance();
    draw.drawCircle(planar(ws->getOstrevandaPlayer(candidate)), 0.5f, draw.yellow, "Candidate");
    const int currentActive = ws->getCurrentActivePlayer();
    // The current active player can be kept just while it stands and differs from the candidate; a
    // fallen one gives way to the vote.
    if (currentActive != 0 && currentActive != candidate && ws->isStanding(currentActive, false)) {
        const float maxDist = 0.5f;
        const float distCandToBall = planar(ws->getOstrevandaPlayer(candidate)).getDistanceTo(ws->ballPos);
        const float distCurrentActiveToBall =
            planar(ws->getOstrevandaPlayer(currentActive)).getDistanceTo(ws->ballPos);
        const int blocker = ws->getFastestBlocker(), blocker2 = ws->getFastestBlocker2();
        const int carrier = ws->getFastestCarrier(), carrier2 = ws->getFastestCarrier2();
        const bool ours = ws->playerWithBall() == WorldState::ALLY;
        float isClearOppMinDist = 0;
        bool keep = false;
        // Three reasons to keep it: the ball is not ours and it is the fastest blocker, or the
        // second under conditions; the ball is ours, it leads the carriers in the same way and the
        // front is clear; or the candidate gains less than 0.5 m and is neither of the blockers.
        // For the last, distances of 2.0 and 1.7 m differ by 0.3, so the player is kept.
        if (!ours && (blocker == currentActive ||
                      (blocker2 == currentActive && (blocker != candidate || carrier == currentActive))))
            keep = true;
        else if (ours && (carrier == currentActive || (carrier2 == currentActive && carrier != candidate)) &&
                 ws->isClearFront(2, isClearOppMinDist, -1))
            keep = true;
        else if (distCurrentActiveToBall - distCandToBall < maxDist && blocker != candidate && blocker2 != candidate)
            keep = true;
        if (keep)
            candidate = currentActive;
    }
    ws->setActiveCandidate(candidate);

    // The pass blocker: the standing player nearest the ball after the active one.
    ws->setBlockerFound(false);
    // Sorting has to come first: the loop stops at the first standing player and relies on that
    // one being the nearest. If nobody qualifies, the found flag stays false as set above.
    bOmniMidLevelSkill.sortourPlayersBasedonDistancetoBall(true);
    for (Player* p : bOmniMidLevelSkill.ourPlayer) {
        if (p == nullptr || p->unum == ws->getCurrentActivePlayer())
            continue;
        // This player's own stance is read from its agent state, that of the others from the world
        // model.
        const bool self = p->unum == static_cast<int>(unum);
        if ((self && !aState->isFallen() && !aState->isRising()) || (!self && p->isStanding())) {
            ws->setCurrentPassBlocker(p->unum);
            ws->setBlockerFound(true);
            break;
        }
    }

    // mine is a copy, so the alternative role takes effect when setRole stores it.
    mine.setIdAlternativeRole(catchBall.isActiveAvailable() ? ATT : NO_ROLE);
    ws->me->setRole(mine);
}

// Works out where to go and whether to walk there backwards; it gives no movement order itself.
// executeBehaveFormation carries the answer out.
KVDAgentH::FormationMove KVDAgentH::formationMove()
{
    const Vector me = ws->myPos;
    const Vector ball = ws->ball->position.to2d();
    if (ws->game->playmode == OPPONENT_GOAL_KICK) {
        const Vector p1(12.9f, ball.y);
        // The second place lies 0.4 m beside the first, towards the side of the field on which
        // this player stands.
        const float yTreshold = me.y < 0 ? -0.4f : 0.4f;
        const Vector p2(12.9f, ball.y + yTreshold);
        float best = 30.0f;
        int nearest = 0, second = 0;
        for (int i = 1; i <= strategy->ST_NUM_PLAYERS && i <= WorldState::MAX_UNUM; i++) {
            const float d = planar(ws->getOstrevandaPlayer(i)).getDistanceTo(p1);
            if (d < best) {
                second = nearest;
                nearest = i;
                best = d;
            }
        }
        if (nearest == static_cast<int>(unum))
            return {false, p1};
        if (second == static_cast<int>(unum))
            return {false, p2};
        return {false, strategy->GetStrategicPos(static_cast<int>(unum))};
    }
    const Vector s = strategy->GetStrategicPos(static_cast<int>(unum));
    // True when the player has gone past its place but is not yet level with the ball, for example
    // our goal at x = -15, place at -8, player at -5 and ball at 2. Backing up then takes it home
    // with the ball still in front.
    const bool ahead = s.isBetweenX(ws->myGoalPos.x, ball.x) && me.x > s.x && ball.x > me.x;
    if (!ahead)
        return {false, s};
    // The goalie, and any player at QUORVEL_GOAL_KICK, backs up even in a goal area. This test
    // must stay ahead of the next one, which rules backing up out there.
    if (ws->me->getRole().isGoalie() || ws->game->playmode == QUORVEL_GOAL_KICK)
        return {true, s};
    if (ws->isInsideGoalArea(me) || ws->isInsideGoalArea(s) || ws->isInsideTheirGoalArea(me) ||
        ws->isInsideTheirGoalArea(s))
        return {false, s};
    return {true, s};
}

// takeRolePosition runs first because formationMove reads the strategic position afterwards.
void KVDAgentH::executeBehaveFormation()
{
    BehaveFormation::takeRolePosition(ws, strategy);
    const FormationMove m = formationMove();
    if (m.backUp)
        actions->backDesperate(m.target);
    else
        BehaveFormation::goToPlace(ws, *actions, m.target);
}
