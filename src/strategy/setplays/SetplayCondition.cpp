/*
 * Answers the set-play library's questions about the match from the shared WorldState: whether a
 * condition holds, where the ball and players are, which play mode is on and what a region name
 * covers. Condition lookups run over the players a condition lists and stop at the first that
 * passes. Position queries write into points this object keeps and return pointers to them, so a
 * result holds only until the same query is made again. The named regions are built once, in the
 * constructor, from the field size known then.
 */
#include "strategy/setplays/SetplayCondition.h"

#include <cmath>

#include "setplay/Action.h"
#include "setplay/Cond.h"
#include "strategy/Pass.h"
#include "strategy/Trajectory.h"
#include "utils/Singleton.h"
#include "world/GameState.h"
#include "world/WorldState.h"

using namespace ostrevanda::setplay;

namespace {

// Team names are compared as text, and callers such as record treat whatever is not "our" as the
// opponent side.
bool ours(const PlayerID* p) { return p->team == "our"; }

// Drops the height, so that distances and directions are measured on the ground.
Vector planar(const Player* p) { return p->position.to2d(); }

// The first of the list's resolved players for which the test holds.
template <typename Test>
bool anyPlayer(const ConstPlayerList& players, Test test) {
    // Null references, unresolved players and numbers that are not shirt numbers are skipped, so a
    // test may use the pointer and number unchecked. An empty list gives false.
    for (const PlayerReference* ref : players) {
        const PlayerID* id = ref ? ref->value() : nullptr;
        if (id && WorldState::isShirtNumber(static_cast<int>(id->number)) && test(id)) return true;
    }
    return false;
}

// The region must not be null; callers check that first. A region without a central point gives
// (0, 0), the middle of the field.
Vector centralPoint(const Region* region, const Context& world) {
    // Both calls hand over a new object, and the smart pointers free them on every return path.
    std::unique_ptr<const PointSimple> centre(region->getCentralPoint(world));
    std::unique_ptr<PointSimple> simple(centre ? centre->asPointSimple(world) : nullptr);
    if (!simple) return Vector(0, 0);
    return Vector(static_cast<float>(simple->getX()->value()), static_cast<float>(simple->getY()->value()));
}

}  // namespace

// The points are allocated once and then overwritten by the const queries. createRegions reads the
// field conditions, so the WorldState must hold them before this object is built.
SetplayCondition::SetplayCondition()
    : ws(&Singleton<WorldState>::getInstance()),
      playerPosPoint(new PointSimple(new Decimal(0.0), new Decimal(0.0))),
      playerMovPoint(new PointSimple(new Decimal(0.0), new Decimal(0.0))),
      bp(new PointSimple(new Decimal(0.0), new Decimal(0.0))),
      targetPoint(new PointSimple(new Decimal(0.0), new Decimal(0.0))) {
    createRegions();
}

SetplayCondition::~SetplayCondition() {}

// Takes ownership of the pass and frees the one held before. Without the comparison, handing in
// the held pass again would delete it and leave a dangling pointer.
void SetplayCondition::setPasser(Pass* pass) {
    if (pass != passBall.get()) passBall.reset(pass);
}

// Changes the existing coordinates in place, so a pointer handed out earlier shows the new values
// too.
void SetplayCondition::setPoint(PointSimple& p, double x, double y) {
    p.getX()->set(x);
    p.getY()->set(y);
}

// Gives null for a missing player or a number that is not a shirt number, so callers must check
// the result.
Player* SetplayCondition::record(const PlayerID* player) const {
    if (!player || !WorldState::isShirtNumber(static_cast<int>(player->number))) return nullptr;
    const int n = static_cast<int>(player->number);
    return ours(player) ? ws->getOstrevandaPlayer(n) : ws->getOpponentPlayer(n);
}

bool SetplayCondition::lookup(const CondBallOwner& cond) const {
    const WorldState::WithBall side = ws->playerWithBall();
    // Ours holds it while the nearest of all to it and within 1 m: playWB
    // still names the last holder once the ball has left it.
    const bool oursHolds = ws->closeTeamDist < 1 && ws->closeTeamDist < ws->closeOppDist;
    // One of ours must be the nearest team-mate itself: with closeTeamDist 0.6 and closeOppDist
    // 0.9 the listed closeTeam passes, with 1.2 nobody of ours does. For a listed opponent it is
    // enough that their side has the ball.
    return anyPlayer(cond.getPlayerSet(), [&](const PlayerID* p) {
        if (ours(p)) return oursHolds && static_cast<int>(p->number) == ws->closeTeam;
        return p->team == "opp" && side == WorldState::OPP;
    });
}

bool SetplayCondition::lookup(const CondClearShotAtGoal& cond) const {
    const rcss::clang::PlayMode mode = playMode();
    // At these set pieces of ours the shot counts as clear before the player list is looked at, so
    // even an empty list gives true.
    if (mode == rcss::clang::KickOff_Our || mode == rcss::clang::CornerKick_Our || mode == rcss::clang::GoalKick_Our)
        return true;
    return anyPlayer(cond.getFromPlayerSet(), [&](const PlayerID* p) {
        if (ours(p) && ws->canExecuteKick(static_cast<int>(p->number))) return true;
        return static_cast<int>(p->number) == ws->closeOpp && ws->playerWithBall() == WorldState::OPP;
    });
}

// Only the listed player that is this agent itself can make this true, since the test requires its
// own shirt number.
bool SetplayCondition::lookup(const CondClearPassToPlayer& cond) const {
    return anyPlayer(cond.getFromPlayerSet(), [&](const PlayerID* p) {
        const int n = static_cast<int>(p->number);
        return ours(p) && n == ws->unum && ws->canExecuteKick(n);
    });
}

// Puts the region's centre into a temporary Trajectory and lets Pass classify it. That result does
// not depend on the player, so it is worked out once, before the list is searched.
bool SetplayCondition::lookup(const CondClearPassToRegion& cond) const {
    if (!cond.getToRegion()) return false;
    Trajectory t;
    t.setPontoPasse(centralPoint(cond.getToRegion(), *this));
    Pass pass;
    const bool inField = pass.classification(t).getClassification() != -2;
    return anyPlayer(cond.getFromPlayerSet(), [&](const PlayerID* p) {
        return ours(p) && ws->canExecuteKick(static_cast<int>(p->number)) && inField;
    });
}

bool SetplayCondition::lookup(const CondNamed&) const { return false; }

bool SetplayCondition::lookup(const CondOppGoal& cond) const {
    return cond.getComp().compare(ws->game->opponentGoals, cond.getValue());
}

bool SetplayCondition::lookup(const CondOurGoal& cond) const {
    return cond.getComp().compare(ws->game->ostrevandaGoals, cond.getValue());
}

// Positive when we lead: at 1 to 3 the value compared is -2.
bool SetplayCondition::lookup(const CondGoalDiff& cond) const {
    return cond.getComp().compare(ws->game->ostrevandaGoals - ws->game->opponentGoals, cond.getValue());
}

bool SetplayCondition::lookup(const CondNearOffsideLine& cond) const {
    return anyPlayer(cond.getPlayerSet(), [&](const PlayerID* p) {
        const Player* pl = record(p);
        // A player without a record counts as not near the line.
        return pl && std::fabs(pl->position.x) > 14;
    });
}

// Without both a set-play passer and a stored pass there is nothing that could have failed.
// Otherwise the pass has failed as soon as it is no longer active or its passer is no longer
// standing.
bool SetplayCondition::lookup(const CondPassFailed&) const {
    if (!ws->setplayPasser || !passBall) return false;
    return !(passBall->isActivePassFromSetplay() && ws->isStanding(ws->setplayPasser->unum, false));
}

// Keeps one identity and rebuilds it when the shirt number changes, so a reference to it must not
// be held across such a change. Until a positive number is known it is player 0.
const PlayerID& SetplayCondition::me() const {
    const unsigned int n = ws->unum > 0 ? static_cast<unsigned>(ws->unum) : 0u;
    if (!self || self->number != n) self.reset(new PlayerID("our", n));
    return *self;
}

double SetplayCondition::time() const { return ws->cTime; }

// The caller must not delete the result; this object owns the point and overwrites it on the next
// call.
const PointSimple* SetplayCondition::ballPos() const {
    setPoint(*bp, ws->ballPos.x, ws->ballPos.y);
    return bp.get();
}

// A team other than "our" or "opp" gives the origin, whereas a player of either team without a
// record gives null.
const PointSimple* SetplayCondition::playerPos(const PlayerID& player) const {
    if (player.team != "our" && player.team != "opp") {
        setPoint(*playerPosPoint, 0, 0);
        return playerPosPoint.get();
    }
    const Player* p = record(&player);
    if (!p) return nullptr;
    setPoint(*playerPosPoint, p->position.x, p->position.y);
    return playerPosPoint.get();
}

const PointSimple* SetplayCondition::playerMov(const PlayerID& player) const {
    const bool opp = player.team == "opp";
    const int n = static_cast<int>(player.number);
    const Player* p = !WorldState::isShirtNumber(n) ? nullptr
                      : opp                        ? ws->getOpponentPlayer(n)
                                                   : ws->getOstrevandaPlayer(n);
    if (!p) return nullptr;
    setPoint(*playerMovPoint, p->position.x, p->position.y);
    return playerMovPoint.get();
}

// Returns (0, 0) when the reference cannot be resolved, for instance a player without a record or
// a missing region. SetplayAction uses this result directly; actTargetPoint replaces it first.
Vector SetplayCondition::markReference(const ActOfeMark& action) const {
    Vector t(0, 0);
    switch (action.getTargetType()) {
    case ActOfeMark::Ball:
        t = ws->ballPos;
        break;
    case ActOfeMark::Player:
        if (action.getPlayerRelative()) {
            const int n = static_cast<int>(action.getPlayerRelative()->value()
                                               ? action.getPlayerRelative()->value()->number
                                               : 0);
            const Player* p = WorldState::isShirtNumber(n) ? ws->getOstrevandaPlayer(n) : nullptr;
            if (p) t = planar(p);
        }
        break;
    case ActOfeMark::Opp_GoalPost:
        t = ws->theirGoalPos;
        break;
    case ActOfeMark::Our_GoalPost:
        t = ws->myGoalPos;
        break;
    case ActOfeMark::Point:
        if (action.getRelPoint()) t = centralPoint(action.getRelPoint(), *this);
        break;
    default:
        break;
    }
    return t;
}

const PointSimple* SetplayCondition::actTargetPoint(const ActOfeMark& action) const {
    Vector t = markReference(action);
    // Exactly (0, 0) is read as "no reference" and becomes the ball's position, which also happens
    // to a reference that really lies on the centre spot.
    if (t.x == 0 && t.y == 0) t = ws->ballPos;
    const PlayerReference* dest = action.getDestPlayer();
    const PlayerID* id = dest ? dest->value() : nullptr;
    const int n = id ? static_cast<int>(id->number) : 0;
    const Player* opp = WorldState::isShirtNumber(n) ? ws->getOpponentPlayer(n) : nullptr;
    // An unknown opponent leaves the reference point itself as the target.
    Vector target = t;
    if (opp) {
        const Vector o = planar(opp);
        // Halfway between reference and opponent: for t = (4, 0) and o = (8, 4) this is (6, 2).
        const Vector m((t.x + o.x) / 2, (t.y + o.y) / 2);
        const float alfa = std::fabs((ws->theirGoalPos - t).getDirection() - (m - t).getDirection());
        target = (alfa > 20 && ws->myPos.x > 0) ? m : Vector((m.x + o.x) / 2, (m.y + o.y) / 2);
    }
    setPoint(*targetPoint, target.x, target.y);
    return targetPoint.get();
}

unsigned int SetplayCondition::oppWithBall() const {
    if (ws->playerWithBall() == WorldState::OPP) return static_cast<unsigned>(ws->playWB);
    // Converted to unsigned, -1 becomes the largest value, which matches no shirt number.
    return static_cast<unsigned>(-1);
}

double SetplayCondition::fieldLength() const { return ws->conditions->fieldLength; }

double SetplayCondition::fieldWidth() const { return ws->conditions->fieldWidth; }

// Takes the mode as an argument because SetplayAction also maps the mode saved when a set play
// started, to compare it with the current one.
rcss::clang::PlayMode SetplayCondition::mapPlayMode(int agentPlayMode) {
    switch (agentPlayMode) {
    case BEFORE_KICKOFF: return rcss::clang::BeforeKickOff;
    case QUORVEL_KICKOFF: return rcss::clang::KickOff_Our;
    case OPPONENT_KICKOFF: return rcss::clang::KickOff_Opp;
    case QUORVEL_KICKIN: return rcss::clang::KickIn_Our;
    case OPPONENT_KICKIN: return rcss::clang::KickIn_Opp;
    case QUORVEL_CORNER_KICK: return rcss::clang::CornerKick_Our;
    case OPPONENT_CORNER_KICK: return rcss::clang::CornerKick_Opp;
    case QUORVEL_FREE_KICK: return rcss::clang::FreeKick_Our;
    case OPPONENT_FREE_KICK: return rcss::clang::FreeKick_Opp;
    case QUORVEL_GOAL_KICK: return rcss::clang::GoalKick_Our;
    case OPPONENT_GOAL_KICK: return rcss::clang::GoalKick_Opp;
    case QUORVEL_GOAL: return rcss::clang::AfterGoal_Our;
    case OPPONENT_GOAL: return rcss::clang::AfterGoal_Opp;
    // Our pass mode counts as normal play; as any other value it would make SetplayAction end the
    // running set play as stopped.
    case PLAY_ON:
    case PASS_QUORVEL: return rcss::clang::PlayOn;
    default: return rcss::clang::Invalid;
    }
}

rcss::clang::PlayMode SetplayCondition::playMode() const { return mapPlayMode(ws->game->playmode); }

const std::string& SetplayCondition::opponentName() const { return ws->opponentName; }

// Our half has negative x and the left side negative y. The regions overlap on purpose: lengthwise
// strips, crosswise bands, boxes and sectors each divide the field in their own way.
void SetplayCondition::createRegions() {
    ns.reset(new NameSubstitutions());
    const double L = ws->conditions->fieldLength, W = ws->conditions->fieldWidth;
    const double PL = ws->conditions->penaltyAreaLength, PW = ws->conditions->penaltyAreaWidth;
    auto point = [](double x, double y) { return new PointSimple(new Decimal(x), new Decimal(y)); };
    auto add = [&](const char* name, Region* r) {
        // The same object is kept in the list and registered under its name, so it has to stay
        // alive as long as the substitutions are used.
        regions.emplace_back(r);
        ns->addSubstitution(name, r);
    };
    auto rec = [&](const char* name, double x0, double y0, double x1, double y1) {
        add(name, new RegRec(point(x0, y0), point(x1, y1)));
    };
    rec("field", -L / 2, -W / 2, L / 2, W / 2);
    rec("our_middle_field", -L / 2, -W / 2, 0, W / 2);
    rec("their_middle_field", 0, -W / 2, L / 2, W / 2);
    rec("their_penalty_box", L / 2 - PL, -PW / 2, L / 2, PW / 2);
    rec("our_penalty_box", -L / 2, -PW / 2, -L / 2 + PL, PW / 2);
    // The strips share their edges, and the outer two reach 1 beyond the side lines to take in
    // what is just outside. With W = 18, far_left spans y from -10 to -6, mid_left -6 to -3 and
    // centre_left -3 to 0.
    rec("far_left", -L / 2, -W / 2 - 1, L / 2, -W / 3);
    rec("mid_left", -L / 2, -W / 3, L / 2, -W / 6);
    rec("centre_left", -L / 2, -W / 6, L / 2, 0);
    rec("centre_right", -L / 2, 0, L / 2, W / 6);
    rec("mid_right", -L / 2, W / 6, L / 2, W / 3);
    rec("far_right", -L / 2, W / 3, L / 2, W / 2 + 1);
    // Each half is cut into three bands of L / 6: with L = 30, our_back covers x from -15 to -10,
    // our_middle -10 to -5 and our_front -5 to 0.
    rec("our_back", -L / 2, -W / 2, -L / 3, W / 2);
    rec("our_middle", -L / 3, -W / 2, -L / 6, W / 2);
    rec("our_front", -L / 6, -W / 2, 0, W / 2);
    rec("their_front", 0, -W / 2, L / 6, W / 2);
    rec("their_middle", L / 6, -W / 2, L / 3, W / 2);
    rec("their_back", L / 3, -W / 2, L / 2, W / 2);
    // A fan of sectors from the centre of their goal line to the border: the
    // far corners walk along one side line, our goal line and the other.
    const double border[][2] = {{L / 2, -W / 2},  {L / 3, -W / 2},  {L / 6, -W / 2}, {0, -W / 2},
                                {-L / 6, -W / 2}, {-L / 3, -W / 2}, {-L / 2, -W / 2}, {-L / 2, -W / 3},
                                {-L / 2, -W / 6}, {-L / 2, 0},      {-L / 2, W / 6}, {-L / 2, W / 3},
                                {-L / 2, W / 2},  {-L / 3, W / 2},  {-L / 6, W / 2}, {0, W / 2},
                                {L / 6, W / 2},   {L / 3, W / 2},   {L / 2, W / 2}};
    // Each sector joins two neighbouring border points to the goal centre, so n sectors need n + 1
    // points. The 19 points above allow at most 18 sectors; adding a region name means adding a
    // border point, in order.
    for (unsigned i = 0; i < RegNamed::NUM_RADIAL_REGIONS; ++i)
        add(RegNamed::RADIAL_REGION_NAMES[i], new RegTri(point(border[i][0], border[i][1]), point(L / 2, 0),
                                                         point(border[i + 1][0], border[i + 1][1])));
    // The two halves meet at y = 0 and reach 1 beyond the field's outer lines.
    rec("left", -L / 2 - 1, -W / 2 - 1, L / 2 + 1, 0);
    rec("right", -L / 2 - 1, 0, L / 2 + 1, W / 2 + 1);
}
