/*
 * Runs the agent's decision code one step at a time: a test writes the world's fields and the
 * players' places by hand, calls one method of the agent, then reads the outcome from the current
 * behaviour, the strategy's tables, the world or the bytes sent to the listener. One agent serves
 * the whole program, so whatever a test changes outlives it unless the fixture's SetUp or
 * TearDown, or the test's own last lines, put it back. The fixtures build on each other: each
 * SetUp first runs that of DecisionTest and then adds what its own group needs. The static
 * functions, such as the routine table and the penalty goalie's points, are called without any
 * agent.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DecisionFixture.h"
#include "KVDAgentH.h"
#include "skills/AgentActions.h"
#include "skills/OmniWalkZMP.h"
#include "skills/SlotBehavior.h"
#include "strategy/Pass.h"
#include "strategy/Strategy.h"
#include "utils/communication/AgentComm.h"
#include "world/Ball.h"
#include "world/GameState.h"
#include "world/QueryWorld.h"

namespace {

TEST(PlayModeDispatch, EveryPlayModeHasItsRoutine)
{
    const KVDAgentH::Routine K = KVDAgentH::KICK_OFF_ROUTINE, F = KVDAgentH::PLAY_OFF_ROUTINE,
                             N = KVDAgentH::PLAY_ON_ROUTINE;
    // Play modes 0 to 16; ours and theirs alternate from 1 to 12.
    const KVDAgentH::Routine expected[] = {K, N, F, N, F, N, F, N, N, N, F, K, K, N, N, N, N};
    // The play mode is the index into the table, so its 17 entries and this bound must change
    // together: entry 0 is the kick-off routine, as are 11 and 12.
    for (int pm = 0; pm <= 16; pm++)
        EXPECT_EQ(KVDAgentH::routineFor(pm), expected[pm]) << pm;
    // Values just below, just past and far past the known modes fall back to the play-on routine,
    // so an unknown mode still gives a usable one.
    for (int pm : {-1, 17, 99})
        EXPECT_EQ(KVDAgentH::routineFor(pm), N) << pm;
}

TEST_F(DecisionTest, KickOffBeamsOnlyWhenAwayFromTheStrategicPosition)
{
    // The routine runs once before the strategic position is read, so s is the position as this
    // call leaves it. Both records of the ball's position must then have x = 0.
    ws.game->playmode = BEFORE_KICKOFF;
    agent->BehaveKickOff();
    const Vector s = strategy().GetStrategicPos(MY_UNUM);
    EXPECT_FLOAT_EQ(ws.ball->position.x, 0);
    EXPECT_FLOAT_EQ(ws.ballPos.x, 0);

    // 0.4 m away: no beam, the current behaviour stays.
    Behavior* before = actions().currBehavior;
    // The stop behaviour serves as a marker: if it is still current after the call, the routine
    // has chosen nothing. The limit for a beam lies between the 0.4 m and the 0.6 m tried here.
    actions().currBehavior = actions().bStop;
    placeMe(s + Vector(0.4f, 0));
    agent->BehaveKickOff();
    EXPECT_EQ(actions().currBehavior, actions().bStop);
    EXPECT_FALSE(actions().bZero->isBeamEnabled());

    // 0.6 m away: beamed to the strategic position facing 0.
    placeMe(s + Vector(0.6f, 0));
    agent->BehaveKickOff();
    EXPECT_EQ(actions().currBehavior, actions().bZero);
    EXPECT_TRUE(actions().bZero->isBeamEnabled());
    const Vector3f pose = agent->kickOffBeamPose();
    EXPECT_FLOAT_EQ(pose.x, s.x);
    EXPECT_FLOAT_EQ(pose.y, s.y);
    EXPECT_FLOAT_EQ(pose.z, 0);

    // While the beam runs, nothing changes.
    actions().bZero->enableBeam(false);
    // The beam behaviour is still the current one from the step before, and only its flag was
    // cleared by hand. A second beam would set the flag again, so a flag still false shows that
    // the call left it alone.
    agent->BehaveKickOff();
    EXPECT_FALSE(actions().bZero->isBeamEnabled());

    // The penalty kicker is beamed to (4, 0) whatever its strategic position. The next test's
    // SetUp restores the number and the flag, but the current behaviour has to be put back below.
    agent->unum = 11;
    agent->penaltyKicker = true;
    const Vector3f kicker = agent->kickOffBeamPose();
    EXPECT_FLOAT_EQ(kicker.x, 4);
    EXPECT_FLOAT_EQ(kicker.y, 0);
    actions().currBehavior = before;
}

TEST_F(DecisionTest, GoalModesOpenThePostGoalWindowAndNameTheNextKicker)
{
    // The two clocks get different values to show which one each field takes: the post-goal window
    // opens at the clock time, 130, while the kick-off is noted in game time, 123. After the
    // opponents' goal the time goes to our kick-off field, after our own goal to theirs.
    ws.gTime = 123;
    ws.game->clockTime = 130;
    ws.game->playmode = OPPONENT_GOAL;
    setBall(Vector(-14, 1));
    agent->BehaveKickOff();
    EXPECT_FLOAT_EQ(ws.lastClockTimeInGoalPM, 130);
    EXPECT_FLOAT_EQ(ws.lastQuorvelKickoff, 123);
    EXPECT_FLOAT_EQ(ws.ball->finalPos.x, 0);
    ws.gTime = 200;
    ws.game->playmode = QUORVEL_GOAL;
    agent->BehaveKickOff();
    EXPECT_FLOAT_EQ(ws.lastoppkickoff, 200);
}

TEST_F(DecisionTest, PostGoalWindowBeamsInsteadOfDeciding)
{
    for (bool playOff : {false, true}) {
        ws.game->playmode = playOff ? OPPONENT_KICKOFF : QUORVEL_KICKOFF;
        ws.lastClockTimeInGoalPM = 50;
        placeMe(Vector(-3, 2));
        auto cycle = [&] {
            // Cleared before each cycle, so any other value afterwards comes from a decision made
            // in that cycle and not from the one before.
            agent->currentBehavior = StrategicBehavior::NoBehavior;
            if (playOff)
                agent->BehavePlayOff();
            else
                agent->BehavePlayOn();
        };
        // Within 0.1 s of the goal mode: beamed, nothing decided.
        ws.game->clockTime = 50.05f;
        actions().currBehavior = actions().bStop;
        cycle();
        EXPECT_EQ(actions().currBehavior, actions().bZero) << playOff;
        EXPECT_TRUE(actions().bZero->isBeamEnabled());
        EXPECT_EQ(agent->currentBehavior, StrategicBehavior::NoBehavior) << playOff;
        EXPECT_FLOAT_EQ(ws.ball->position.x, 0);
        // Later a play-on cycle decides; a play-off cycle lets the running
        // behaviour finish first.
        ws.game->clockTime = 50.2f;
        // The clock is now 0.2 s past the goal mode, outside the window. The beam behaviour chosen
        // above is still current, and that is what the play-off cycle waits for; hence the
        // comparison below expects NoBehavior exactly when playOff is true.
        cycle();
        EXPECT_EQ(agent->currentBehavior == StrategicBehavior::NoBehavior, playOff) << playOff;
    }
}

TEST_F(DecisionTest, StrategySnapshot)
{
    ws.gTime = 42;
    ws.game->ostrevandaGoals = 2;
    ws.game->opponentGoals = 3;
    // The ball lies at x = 1.5 and will come to rest at 2.5, so the checks can tell the fields
    // filled from the present position from the two filled from the final one.
    setBall(Vector(1.5f, -2));
    ws.ball->finalPos = Vector3f(2.5f, -2, 0);
    placeMe(Vector(-3, 1), 30);
    agent->FillInWSforStrategy();
    const StrategicWS& w = strategy().StWS;
    EXPECT_FLOAT_EQ(w.GameTime, 42);
    // We have 2 goals and they have 3, so the result is negative when we are behind.
    EXPECT_EQ(w.Result, -1);
    EXPECT_FLOAT_EQ(w.BallPos.x, 1.5f);
    EXPECT_FLOAT_EQ(w.BallIntPos.x, 2.5f);
    EXPECT_FLOAT_EQ(w.BallAdjPos.x, 2.5f);
    EXPECT_EQ(w.MyNumber, MY_UNUM);
    EXPECT_FLOAT_EQ(w.MyDir, 30);
    EXPECT_FLOAT_EQ(w.TeamPos[MY_UNUM].x, -3);
    // Number 8 of either team is not placed by this test: these values come from the world the
    // fixture prepared, and change with it.
    EXPECT_FLOAT_EQ(w.TeamPos[8].x, -4);
    EXPECT_FLOAT_EQ(w.OppPos[8].y, -9.5f);
    ws.game->ostrevandaGoals = ws.game->opponentGoals = 0;
}

TEST_F(DecisionTest, FieldPlayersTakeTheFormationsRoles)
{
    agent->strategyPosition();
    const int form = strategy().GetFormation();
    for (int u = 2; u <= 11; u++)
        EXPECT_EQ(strategy().getAgentsRole(u).idRole, strategy().getFormationRole(form, u)) << u;
    // The goalie is left out of the loop above because its role does not come from the formation's
    // list: it keeps the one SetUp gave it.
    EXPECT_EQ(strategy().getAgentsRole(1).idRole, GOA);

    // A formation without a role list gives no roles and reads nothing past it.
    for (int n = 1; n <= 11; n++)
        strategy().updateAgentsRole(Role(n, NO_ROLE));
    // Copied before the erase, since the strategy is shared by all tests. Without the copy being
    // put back at the end, every later test would run with a formation that has no roles.
    const Formations::RoleList kept = strategy().FM.roles[form];
    strategy().FM.roles.erase(form);
    agent->strategyPosition();
    for (int u = 2; u <= 11; u++)
        EXPECT_EQ(strategy().getAgentsRole(u).idRole, NO_ROLE) << u;
    strategy().FM.roles[form] = kept;
}

TEST_F(DecisionTest, ThePassBlockerIsTheNearestStandingPlayerButTheActive)
{
    struct Case {
        bool meFallen, mate3Fallen;
        int blocker;
    };
    // Ball at the centre: 2 at 0.5 m (active), 3 at 1 m, me at 1.2 m, 4 at 1.5 m.
    for (const Case c : {Case{false, false, 3}, Case{false, true, MY_UNUM}, Case{true, true, 4}}) {
        // Player 2 is nearest but is passed over as the active one. With all standing the choice
        // is 3, at 1 m; with 3 fallen it is me, at 1.2 m; with both of us down it is 4, at 1.5 m.
        place(mate(2), Vector(0.5f, 0));
        if (c.mate3Fallen)
            placeFallen(mate(3), Vector(1, 0));
        else
            place(mate(3), Vector(1, 0));
        placeMe(Vector(0, 1.2f));
        place(mate(4), Vector(-1.5f, 0));
        // My own fall is read from the agent's state and not from the player's record, so it is
        // set here while a team-mate's is set by placeFallen. The state is a singleton and must be
        // cleared after the loop.
        Singleton<AgentState>::getInstance().mFallen = c.meFallen;
        ws.lastActiveWinner = 2;
        agent->strategyPosition();
        EXPECT_TRUE(ws.blockerFound);
        EXPECT_EQ(ws.passBlocker, c.blocker) << c.meFallen << c.mate3Fallen;
    }
    Singleton<AgentState>::getInstance().mFallen = false;
}

// One election between 7, the last winner in most cases, and 6, the candidate. The distances are
// to the ball at (2, 0): 6 stands on the x side of it and 7 on the y side, so the two never
// overlap.
struct VoteCase {
    const char* name;
    int current;          // the election's last winner
    bool currentStanding;
    float currentDist;    // to the ball, for current (7) and candidate (6)
    float candidateDist;
    bool theyHaveIt;      // an opponent holds the ball
    int blocker;
    int vote;
};

// GoogleTest finds this through the argument's type, so it must stay in the type's own namespace;
// a failing case is then shown by name instead of as raw bytes.
void PrintTo(const VoteCase& c, std::ostream* os) { *os << c.name; }

class VoteTest : public DecisionTest, public ::testing::WithParamInterface<VoteCase> {};

// The last winner keeps the vote while it stands and is at most about half a metre farther from
// the ball than the candidate: 3.2 against 2.8 m keeps it, 3.6 against 2.8 m loses it. A candidate
// who is the blocker takes it even within that margin. When an opponent has the ball and the last
// winner is the blocker, it keeps the vote even at 6.0 against 0.9 m.
TEST_P(VoteTest, TheCurrentActivePlayerKeepsTheVoteWhenCloseEnough)
{
    const VoteCase& c = GetParam();
    // A set play makes 6 the candidate.
    ws.setIsSetplayActive(true);
    ws.leadPlayer = 6;
    setBall(Vector(2, 0));
    place(mate(6), Vector(2 - c.candidateDist, 0));
    if (c.currentStanding)
        place(mate(7), Vector(2, c.currentDist));
    else
        placeFallen(mate(7), Vector(2, c.currentDist));
    if (c.theyHaveIt) {
        // Opponent 4 is named the closest and put 0.5 m from the ball, which is what makes the
        // ball theirs in this case.
        ws.closeOpp = 4;
        place(opp(4), Vector(2.5f, 0));
    }
    ws.fastestBlocker = c.blocker;
    ws.lastActiveWinner = c.current;
    agent->strategyPosition();
    EXPECT_EQ(ws.getActiveCandidate(), c.vote);
    ws.closeOpp = 2;
}

// GoogleTest needs these case names to be unique and free of spaces and punctuation, as they
// become part of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoteTest,
    ::testing::Values(VoteCase{"noActivePlayer", 0, true, 3.2f, 2.8f, false, 0, 6},
                      VoteCase{"withinHalfAMetre", 7, true, 3.2f, 2.8f, false, 0, 7},
                      VoteCase{"fartherThanHalfAMetre", 7, true, 3.6f, 2.8f, false, 0, 6},
                      VoteCase{"fallenNeverKeepsIt", 7, false, 2.9f, 2.8f, false, 0, 6},
                      VoteCase{"candidateIsTheBlocker", 7, true, 3.2f, 2.8f, false, 6, 6},
                      VoteCase{"theirsAndCurrentBlocks", 7, true, 6.0f, 0.9f, true, 7, 7}),
    [](const ::testing::TestParamInfo<VoteCase>& info) { return std::string(info.param.name); });

TEST_F(DecisionTest, MyAlternativeRoleIsAttackerWhenIAmActive)
{
    ws.lastActiveWinner = MY_UNUM;
    agent->strategyPosition();
    EXPECT_EQ(ws.me->getRole().getIdAlternativeRole(), ATT);
    // The second call has to take the role away again: a player who is no longer the active one
    // must not stay an attacker from an earlier cycle.
    ws.lastActiveWinner = 3;
    agent->strategyPosition();
    EXPECT_EQ(ws.me->getRole().getIdAlternativeRole(), NO_ROLE);
}

// The goalie's SCRAM: slots 2.6 m apart on a line, everybody on its slot but
// one swapped pair.
class ScramTest : public DecisionTest {
protected:
    // Slot 1 is at x = -12 and slot 11 at x = 14. Two players swapped k slots apart each stand k
    // times 2.6 m from their own slot.
    Vector spot(int u) { return Vector(-12 + 2.6f * (u - 1), -4); }
    // Gives everybody the formation's role and slot, then stands a on b's slot and b on a's. For
    // (4, 7), player 4 stands at x = 3.6 and 7 at x = -4.2. The role is written both to the
    // strategy's table and to the player, because the two must agree before the reassignment
    // starts.
    void arrange(int a, int b)
    {
        const int form = strategy().GetFormation();
        for (int u = 1; u <= 11; u++) {
            strategy().StDec.FM_StrategicPos[u] = spot(u);
            Role r(u, strategy().getFormationRole(form, u));
            r.targetScram = spot(u);
            strategy().updateAgentsRole(r);
            mate(u)->setRole(r);
            place(mate(u), spot(u == a ? b : (u == b ? a : u)));
        }
    }
};

TEST_F(ScramTest, ANewAssignmentStaysOnlyWhenItSavesFiveMetres)
{
    const int form = strategy().GetFormation();
    struct Case {
        int a, b;
        bool kept;
    };
    // 4 and 7 swapped save 15 m; 4 and 5 save 2.6 + 2.6 m, which the whole
    // metres of the running sum make 4. What is not worth it stays so in the
    // next cycles too: the strategy's table keeps the old assignment as well.
    for (const Case c : {Case{4, 7, true}, Case{4, 5, false}}) {
        arrange(c.a, c.b);
        for (int cycle = 0; cycle < 3; cycle++) {
            for (int u = 1; u <= 11; u++)
                strategy().StDec.FM_StrategicPos[u] = spot(u);  // as the strategy computes them each cycle
            agent->calculateScram();
            // When the swap is accepted, player a takes the role belonging to the slot it stands
            // on, which is b's; otherwise it keeps its own. Both the strategy's table and the
            // player's record are checked, since a difference between them would show up in a
            // later cycle.
            const int role = strategy().getFormationRole(form, c.kept ? c.b : c.a);
            EXPECT_EQ(strategy().getAgentsRole(c.a).idRole, role) << c.a << c.b << " cycle " << cycle;
            EXPECT_EQ(mate(c.a)->getRole().idRole, role) << c.a << c.b << " cycle " << cycle;
            EXPECT_EQ(mate(1)->getRole().idRole, GOA);
        }
    }
}

struct MoveCase {
    const char* name;
    int playmode;
    bool goalie;
    Vector me, strategic, ball;
    bool backUp;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class FormationMoveTest : public DecisionTest, public ::testing::WithParamInterface<MoveCase> {};

// Backing up needs the player to be ahead of its place in x and the ball to be ahead of the
// player: equal x in either comparison means walking. Close to our goal, at x = -13, a field
// player walks while the goalie backs up. Only the way of moving changes; the target is the
// strategic position in every case.
TEST_P(FormationMoveTest, BacksUpWhenAheadOfItsPlace)
{
    const MoveCase& c = GetParam();
    ws.game->playmode = c.playmode;
    ws.me->setRole(Role(MY_UNUM, c.goalie ? GOA : KEC));
    placeMe(c.me);
    setBall(c.ball);
    strategy().StDec.FM_StrategicPos[MY_UNUM] = c.strategic;
    const KVDAgentH::FormationMove m = agent->formationMove();
    EXPECT_EQ(m.backUp, c.backUp);
    EXPECT_FLOAT_EQ(m.target.x, c.strategic.x);
    EXPECT_FLOAT_EQ(m.target.y, c.strategic.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormationMoveTest,
    ::testing::Values(MoveCase{"behindWalks", PLAY_ON, false, {-3, 0}, {-2, 0}, {5, 0}, false},
                      MoveCase{"aheadBacksUp", PLAY_ON, false, {-2, 0}, {-4, 0}, {5, 0}, true},
                      MoveCase{"atItsXWalks", PLAY_ON, false, {-4, 1}, {-4, 0}, {5, 0}, false},
                      MoveCase{"ballAtMyXWalks", PLAY_ON, false, {-2, 0}, {-4, 0}, {-2, 3}, false},
                      MoveCase{"nearOurGoalAreaWalks", PLAY_ON, false, {-13, 0}, {-14, 0}, {0, 0}, false},
                      MoveCase{"goalieInItsAreaBacksUp", PLAY_ON, true, {-13, 0}, {-14, 0}, {0, 0}, true},
                      MoveCase{"ourGoalKickBacksUp", QUORVEL_GOAL_KICK, false, {-2, 0}, {-4, 0}, {5, 0}, true}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(DecisionTest, TheirGoalKickSendsTwoToInterceptionPoints)
{
    struct Case {
        float meDist, mate3Dist, mate9Dist;
        Vector target;
    };
    // P1 = (12.9, 2); P2 is 0.4 m to my side of it.
    const Vector s(5, 5);
    for (const Case c : {Case{4, 6, 5, Vector(12.9f, 2)}, Case{6, 7, 4, Vector(12.9f, 2.4f)},
                         Case{5, 4, 6, s}}) {
        ws.game->playmode = OPPONENT_GOAL_KICK;
        setBall(Vector(14, 2));
        strategy().StDec.FM_StrategicPos[MY_UNUM] = s;
        // Everybody is first sent about 33 m away from P1, so only the three players placed next
        // can compete for the interception points.
        for (int n = 1; n <= 11; n++)
            place(mate(n), Vector(-20, 0));
        placeMe(Vector(12.9f - c.meDist, 2));
        place(mate(3), Vector(12.9f - c.mate3Dist, 2));
        place(mate(9), Vector(12.9f - c.mate9Dist, 2));
        const KVDAgentH::FormationMove m = agent->formationMove();
        EXPECT_FALSE(m.backUp);
        EXPECT_NEAR(m.target.x, c.target.x, 1e-4f) << c.meDist;
        EXPECT_NEAR(m.target.y, c.target.y, 1e-4f) << c.meDist;
    }
}

TEST_F(DecisionTest, KickOffTimesAreNotedOnlyAtTheHalvesStart)
{
    struct Case {
        float gTime;
        int playmode;
        float own, theirs;
    };
    for (const Case c : {Case{301, QUORVEL_KICKOFF, 301, -1}, Case{301.02f, QUORVEL_KICKOFF, -1, -1},
                         Case{180, OPPONENT_KICKOFF, -1, 180}, Case{250, OPPONENT_KICKOFF, -1, -1}}) {
        // No game time is negative, so a field still at -1 after the cycle was not written. At 301
        // our kick-off is noted, at 301.02 it no longer is.
        ws.lastQuorvelKickoff = ws.lastoppkickoff = -1;
        ws.gTime = c.gTime;
        ws.game->playmode = c.playmode;
        agent->think();
        EXPECT_FLOAT_EQ(ws.lastQuorvelKickoff, c.own) << c.gTime;
        EXPECT_FLOAT_EQ(ws.lastoppkickoff, c.theirs) << c.gTime;
    }
}


// The active player's play and the named receiver in the decision cycle.
class BallPlayDecision : public DecisionTest {
protected:
    void SetUp() override
    {
        // The base SetUp goes first because it prepares the world that the lines below adjust. The
        // long-kick and trajectory flags and the named receiver are cleared here and again in
        // TearDown, so that no decision rests on what an earlier test left.
        DecisionTest::SetUp();
        ws.theirGoalPos = Vector(15, 0);
        ws.myGoalPos = Vector(-15, 0);
        ws.longKickState = false;
        ws.trajectoryDecided = false;
        ws.commPassPlayer = 0;
        Singleton<AgentState>::getInstance().mFallen = false;
        actions().currBehavior = actions().bOmniWalkZmp;
    }
    void TearDown() override
    {
        ws.longKickState = false;
        ws.trajectoryDecided = false;
        ws.commPassPlayer = 0;
        ws.me->setRole(Role());
    }

    // I hold the ball at b, the active player; every team-mate lies down.
    void holdBall(Vector b)
    {
        // The others lie in a row at y = 9.5, from x = -11 to x = -1, far from the play. A test
        // that wants a receiver must stand him up after this call, or he is laid down again.
        for (int n = 1; n <= 11; n++)
            if (n != MY_UNUM)
                placeFallen(mate(n), Vector(-12.0f + n, 9.5f));
        setBall(b);
        placeMe(b - Vector(0.3f, 0));
        ws.closeTeam = MY_UNUM;
        ws.closeOpp = 4;
        place(opp(4), Vector(14, 0));
        // The alternative role is what marks the active player. strategyPosition sets it in a full
        // cycle, but these tests call the normal player's routine directly, so it is set by hand.
        Role r(MY_UNUM, KEC);
        r.setIdAlternativeRole(ATT);
        ws.me->setRole(r);
    }
};

TEST_F(BallPlayDecision, TheActivePlayerCarriesShootsOrPasses)
{
    struct Case {
        const char* name;
        Vector ball;
        bool freeMate;
        int behaviour;
    };
    // Their goal is at x = 15, so the ball is 16 m from it in the first case and 10 m in the
    // third, the only one in which the long-kick state is expected.
    const Case cases[] = {
        {"far from their goal, nobody free: carry", {-1, 0}, false, StrategicBehavior::CarryBall},
        {"in our half, nobody near: clear", {-5, 0}, false, StrategicBehavior::Kicker},
        {"within a long kick of their goal: shoot", {5, 0}, false, StrategicBehavior::Kicker},
        {"a free team-mate ahead: pass", {-5, 0}, true, StrategicBehavior::PasserBall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holdBall(c.ball);
        if (c.freeMate)
            place(mate(9), Vector(0, 3));
        agent->BehaveNormalPlayer();
        EXPECT_EQ(agent->currentBehavior, c.behaviour);
        EXPECT_EQ(ws.longKickState, c.ball.x > 0);
        if (c.behaviour == StrategicBehavior::PasserBall) {
            EXPECT_EQ(agent->passBall.getReceiver(), 9);
        }
        // Let the pass run out before the next case.
        while (agent->passBall.getDeadline() > 0)
            agent->passBall.isAvailable();
        // Both flags would otherwise carry this case's choice over into the next one.
        ws.longKickState = false;
        ws.trajectoryDecided = false;
    }
}

TEST_F(BallPlayDecision, ThePassMessageNamesTheReceiverWhoWalksToThePoint)
{
    holdBall(Vector(-5, 0));
    place(mate(9), Vector(0, 3));
    ws.lastActiveWinner = MY_UNUM;
    ws.game->playmode = PLAY_ON;
    // My speaking slot; what the agent sends, read at the server's end.
    ws.cTime = 0.16f;
    // The agent connects once for the whole program, so there is one connection to accept. It is
    // kept in a static for a repeated run of this test, where a second accept would wait for a
    // connection that does not come.
    static int link = -1;
    if (link < 0)
        link = ::accept(listener->fd(), nullptr, nullptr);
    ASSERT_GE(link, 0);
    // Reads whatever has arrived without waiting: with MSG_DONTWAIT, recv returns -1 once the
    // socket is empty, and that ends the loop instead of blocking the test.
    auto drain = [] {
        std::string got;
        char buf[4096];
        for (ssize_t n; (n = ::recv(link, buf, sizeof buf, MSG_DONTWAIT)) > 0;)
            got.append(buf, static_cast<size_t>(n));
        return got;
    };
    // Throws away what was sent before this point, so the message found below comes from this one
    // cycle.
    drain();
    agent->think();
    ASSERT_EQ(agent->currentBehavior, StrategicBehavior::PasserBall);
    const std::string sent = drain();
    const std::string::size_type at = sent.find("(say ");
    ASSERT_NE(at, std::string::npos) << sent;
    // The opening "(say " is five characters long; the message's fixed number of characters
    // follows it directly.
    const std::string text = sent.substr(at + 5, AgentComm::MSG_CHARS);
    AgentComm& codec = Singleton<AgentComm>::getInstance();
    ASSERT_TRUE(codec.decode(text));
    ASSERT_NE(codec.getSimpleMessage(), nullptr);
    EXPECT_EQ(codec.getSimpleMessage()->getPassPlayer(), 9);
    // Taken as a copy, because the decoded message is released by deletePointers below while the
    // point is still needed for the second half of the test.
    const Vector point = codec.getSimpleMessage()->getPassPosition();
    EXPECT_LT(point.getDistanceTo(agent->passBall.getPassTarget()), 0.5f);
    codec.deletePointers();

    // Heard by a team-mate, a support: the one named goes to the point while
    // the sender holds the ball; anybody else keeps its formation.
    while (agent->passBall.getDeadline() > 0)
        agent->passBall.isAvailable();
    for (int named : {MY_UNUM, 9}) {
        SCOPED_TRACE(named);
        ws.me->setRole(Role(MY_UNUM, SUL));
        placeMe(Vector(0, 3));
        place(mate(2), Vector(-5.3f, 0));
        ws.closeTeam = 2;
        ws.commPassPlayer = named;
        ws.passerId = 1;
        ws.commPassPosition = point;
        agent->BehaveNormalPlayer();
        EXPECT_EQ(agent->currentBehavior,
                  named == MY_UNUM ? StrategicBehavior::ReceiverBall : StrategicBehavior::Formation);
    }
}

TEST(PenaltyGoalie, LineAndClearingPoints)
{
    const Vector goal(-15, 0);
    struct Line {
        Vector ball, target;
    };
    // For the ball at (-10, 0.5) the line falls 0.5 m over the 5 m to the goal centre, so half a
    // metre before the goal it is at 0.05. For (-12, 1) the y is worked out the same way, 0.5 / 3
    // = 1/6, although the goalie then stands at x = -15. From a steep angle, as at (-12, 4), the
    // point is a fixed one, 1.5 m to the ball's side.
    const Line lines[] = {
        {{-10, 0.5f}, {-14.5f, 0.05f}},  // where the ball's line to our goal centre crosses x = -14.5
        {{-10, 1.4f}, {-14.5f, 0.14f}},
        {{-12, 1}, {-15, 1.0f / 6}},     // beyond 11 m the goalie stands on the line
        {{-5, 3}, {-14.5f, 0.3f}},
        {{-5, -3}, {-14.5f, -0.3f}},
        {{-12, 4}, {-14, 1.5f}},
        {{-12, -4}, {-14, -1.5f}},
        {{-15, 1.2f}, {-15, 1.2f}},      // level with the goal line: the ball's own y
        {{-15, 0}, {-15, 0}},
    };
    for (const Line& l : lines) {
        const Vector t = KVDAgentH::penaltyGoalieLinePoint(l.ball, goal);
        EXPECT_NEAR(t.x, l.target.x, 1e-4) << l.ball.x << " " << l.ball.y;
        EXPECT_NEAR(t.y, l.target.y, 1e-4) << l.ball.x << " " << l.ball.y;
    }
    struct Clear {
        Vector ball;
        bool opponentAtBall;
        Vector target;
    };
    // The ball is cleared straight up the field at its own y, except when it is almost on the goal
    // line with no opponent at it: then it goes sideways along the line, to 2.5 m on the side it
    // is already on.
    const Clear clears[] = {
        {{-14, 1}, false, {13.2f, 1}},
        {{-14.9f, 1}, true, {13.2f, 1}},
        {{-14.9f, 1}, false, {-15, 2.5f}},
        {{-14.9f, -1}, false, {-15, -2.5f}},
        {{-14.9f, 0}, false, {-15, 2.5f}},  // the sign of 0 is +1
    };
    for (const Clear& c : clears) {
        const Vector t = KVDAgentH::penaltyClearingTarget(c.ball, c.opponentAtBall);
        EXPECT_NEAR(t.x, c.target.x, 1e-4) << c.ball.x << " " << c.ball.y;
        EXPECT_NEAR(t.y, c.target.y, 1e-4) << c.ball.x << " " << c.ball.y;
    }
    // From x = -12 to -14 the ball gains 0.2 m in y, 0.1 per metre, so three metres on, at x =
    // -15, it is at 0.8. Two points with the same x give no slope to divide by, and the first
    // point's y is returned.
    EXPECT_NEAR(KVDAgentH::crossingY(Vector(-12, 0.5f), Vector(-14, 0.7f), -15), 0.8, 1e-6);
    EXPECT_DOUBLE_EQ(KVDAgentH::crossingY(Vector(-12, 0.5f), Vector(-12, 0.7f), -15), 0.5);
}

class PenaltyTest : public DecisionTest {
protected:
    void SetUp() override
    {
        DecisionTest::SetUp();
        ws.myGoalPos = Vector(-15, 0);
        ws.theirGoalPos = Vector(15, 0);
        // A fresh estimator drops the resting point an earlier test wrote into it. The opponents'
        // confidence is set back to 1 because the kicking test lowers it for one of them.
        ws.ballEstimator = BallEstimator();
        for (int n = 1; n <= 11; n++)
            opp(n)->conf = 1;
    }
    void TearDown() override
    {
        ws.ball->speed = Vector3f(0, 0, 0);
        // The goalie flag has to be cleared here: DecisionTest's SetUp resets only the kicker
        // flag, and a goalie flag left on would turn later tests' players into penalty goalies.
        agent->penaltyGoalie = agent->penaltyKicker = false;
    }
    // A ball at b moving at `speed` m/s along x, coming to rest at `rest`.
    void rolling(Vector b, float speed, Vector rest)
    {
        setBall(b);
        ws.ball->speed = Vector3f(speed, 0, 0);
        // The resting point is written straight into the estimator, so the dive depends on the
        // numbers in the case and not on a series of observed positions.
        ws.ballEstimator.refPos = Vector3f(rest.x, rest.y, 0.042f);
    }
};

TEST_F(PenaltyTest, TheGoalieDivesTowardsTheBallsCrossing)
{
    placeMe(Vector(-14.5f, 0));
    struct Case {
        int playmode;
        Vector ball;
        float speed;
        Vector rest;
        SlotBehavior* dive;  // null: no dive
        double prediction;
    };
    // The prediction is the y at which the path meets the goal line, x = -15. From (-12, 0.5) to
    // (-14, 0.6) it gains 0.05 per metre, giving 0.5 + 0.15 = 0.65 and a fall to the right. A
    // crossing nearer the middle, such as 0.35, is met by the hockey defence instead.
    const Case cases[] = {
        {PLAY_ON, {-12, 0.5f}, -5, {-14, 0.6f}, actions().bFallRight, 0.65},
        {PLAY_ON, {-12, 0.5f}, -5, {-14, 0.4f}, actions().bGoalieHockeyDefend, 0.35},
        {PLAY_ON, {-12, -0.5f}, -5, {-14, -0.6f}, actions().bFallLeft, -0.65},
        // A path with no x travel crosses at the ball's own y.
        {PLAY_ON, {-12, 0.2f}, -5, {-12, 3}, actions().bGoalieHockeyDefend, 0.2},
        {PLAY_ON, {-12, 0.5f}, -4.5f, {-14, 0.6f}, nullptr, 0},  // too slow
        {PLAY_ON, {-8, 0.5f}, -5, {-14, 0.6f}, nullptr, 0},      // too far
        {OPPONENT_KICKOFF, {-12, 0.5f}, -5, {-14, 0.6f}, nullptr, 0},
    };
    for (const Case& c : cases) {
        ws.game->playmode = c.playmode;
        rolling(c.ball, c.speed, c.rest);
        agent->ballPrediction = 0;
        actions().currBehavior = actions().bZeroWalk;
        agent->behavePenaltyGoalie();
        if (c.dive == nullptr) {
            // With no dive due, the goalie may do anything else, so only the three dives are ruled
            // out.
            EXPECT_NE(actions().currBehavior, actions().bFallRight) << c.ball.x << " " << c.speed;
            EXPECT_NE(actions().currBehavior, actions().bFallLeft) << c.ball.x << " " << c.speed;
            EXPECT_NE(actions().currBehavior, actions().bGoalieHockeyDefend) << c.ball.x << " " << c.speed;
        } else {
            EXPECT_EQ(actions().currBehavior, c.dive) << c.ball.y << " " << c.rest.y;
            EXPECT_NEAR(agent->ballPrediction, c.prediction, 1e-4);
        }
    }
}

TEST_F(PenaltyTest, TheGoalieFlagWinsOverTheShooterFlagAndTheGetUpOverBoth)
{
    ws.game->playmode = PLAY_ON;
    agent->penaltyGoalie = agent->penaltyKicker = true;
    // A motion under way keeps the body: neither routine runs.
    actions().currBehavior = actions().bStop;
    actions().bStop->init();
    agent->BehaveNormalPlayer();
    EXPECT_EQ(agent->currentBehavior, StrategicBehavior::GetUp);
    actions().currBehavior = actions().bZeroWalk;
    // Setting the slot index past the last slot makes the motion count as finished, so the body is
    // free and the flags decide. Both flags are on at this point, and the goalie's wins.
    actions().bZeroWalk->currSlot = static_cast<int>(actions().bZeroWalk->slots.size());
    agent->BehaveNormalPlayer();
    EXPECT_EQ(agent->currentBehavior, StrategicBehavior::PenaltyGoalie);
    agent->penaltyGoalie = false;
    agent->BehaveNormalPlayer();
    EXPECT_EQ(agent->currentBehavior, StrategicBehavior::PenaltyKick);
}

TEST_F(PenaltyTest, TheShooterActsOnlyInOurKickOff)
{
    agent->penaltyKicker = true;
    placeMe(Vector(-4.5f, 0));
    for (int pm : {PLAY_ON, OPPONENT_KICKOFF, QUORVEL_FREE_KICK}) {
        ws.game->playmode = pm;
        actions().currBehavior = actions().bStop;
        agent->behavePenaltyShooter();
        EXPECT_EQ(actions().currBehavior, actions().bStop) << pm;
    }
    ws.game->playmode = QUORVEL_KICKOFF;
    actions().currBehavior = actions().bZeroWalk;
    actions().bZeroWalk->currSlot = static_cast<int>(actions().bZeroWalk->slots.size());
    agent->behavePenaltyShooter();
    // Only a change of behaviour is asked for, not a particular one: the shooter has to start
    // acting once the mode is our kick-off and the motion before it has finished.
    EXPECT_NE(actions().currBehavior, actions().bZeroWalk);
}

TEST_F(PenaltyTest, TheGoalieKicksOnlyWithRoomAndAwayFromTheShootingRange)
{
    struct Case {
        int playmode;
        Vector ball;
        Vector opponent;  // of number 3
        float conf;
        bool kicks;
    };
    // In play the distance to their goal decides first: 6.9 m and 12 m are refused, 8 m and 16 m
    // accepted. Our goal kick overrides everything, even an opponent standing at the ball. The
    // opponent at (-1, -9.5) is far from every ball here and stands for having room.
    const Case cases[] = {
        {QUORVEL_GOAL_KICK, {8.1f, 0}, {8.1f, 0}, 1, true},
        {PLAY_ON, {8.1f, 0}, {-1, -9.5f}, 1, false},   // 6.9 m from their goal
        {PLAY_ON, {7, 0}, {-1, -9.5f}, 1, true},       // 8 m
        {PLAY_ON, {3, 0}, {-1, -9.5f}, 1, false},      // 12 m
        {PLAY_ON, {-1, 0}, {-1, -9.5f}, 1, true},      // 16 m
        {PLAY_ON, {7, 3}, {-1, -9.5f}, 1, false},      // wide in their half
        {PLAY_ON, {-1, 0}, {-1, 2.5f}, 1, false},      // an opponent within 2.6 m
        {PLAY_ON, {-1, 0}, {-1, 2.7f}, 1, true},
        {PLAY_ON, {-1, 0}, {-1, 1}, 0.2f, true},       // one hardly seen does not count
    };
    for (const Case& c : cases) {
        ws.game->playmode = c.playmode;
        setBall(c.ball);
        place(opp(3), c.opponent);
        opp(3)->conf = c.conf;
        EXPECT_EQ(agent->isActiveKick(), c.kicks) << c.ball.x << " " << c.ball.y << " " << c.opponent.y;
    }
}

// Our kick-in's taker hands the ball over only once another player has
// touched it. The world holds the kick-in's mode for 3 s
// after the referee plays on, and one cycle more; the one nearest the rolling
// ball then (the receiver) was taken for the taker and left the ball alone,
// and the taker, free, went back to it and touched it again: the opponents'
// free kick.
TEST_F(DecisionTest, OurSetPiecesTakerHandsOverOnlyOnceAnotherPlayerHasTouchedTheBall)
{
    // One cycle of the hand-over with the distances given by hand. The result is the number of the
    // taker who must leave the ball alone, or 0 when nobody is bound.
    auto cycle = [&](int nearest, float nearestDist, float secondDist) {
        ws.closeTeam = nearest;
        ws.closeTeamDist = nearestDist;
        ws.closeTeamDist2 = secondDist;
        ws.closeOppDist = 3;
        agent->updateHandOver();
        return ws.setPieceTaker;
    };
    // Clears what an earlier set play may have left, and the cycle before kick-off then starts the
    // tracking afresh.
    ws.keepFormation = ws.wasSetPlay = ws.holdEnded = false;
    ws.game->playmode = BEFORE_KICKOFF;
    cycle(MY_UNUM, 5, 6);
    ws.gTime = 20;
    ws.setPlaymode("KickIn_Left");
    EXPECT_EQ(cycle(MY_UNUM, 0.2f, 3), 0) << "the kick-in";
    ws.gTime = 21;
    ws.setPlaymode("PlayOn");
    ASSERT_EQ(ws.game->playmode, QUORVEL_KICKIN) << "the hold";
    EXPECT_EQ(cycle(MY_UNUM, 0.3f, 2), MY_UNUM) << "kicked";
    EXPECT_EQ(cycle(8, 0.6f, 1), MY_UNUM) << "rolling toward team-mate 8";
    // The hold's last cycle keeps its mode.
    ws.gTime = 24.5f;
    ws.setPlaymode("PlayOn");
    ASSERT_EQ(ws.game->playmode, QUORVEL_KICKIN) << "the hold's end";
    EXPECT_EQ(cycle(8, 0.5f, 1.5f), MY_UNUM) << "team-mate 8 near, the hold's end";
    ws.setPlaymode("PlayOn");
    ASSERT_EQ(ws.game->playmode, PLAY_ON) << "after the hold";
    EXPECT_EQ(cycle(8, 0.5f, 1.5f), MY_UNUM) << "team-mate 8 near";
    EXPECT_EQ(cycle(8, 0.3f, 1.5f), MY_UNUM) << "team-mate 8 at the ball";
    // Distances and player are the same as in the cycle before; only the ball has moved, by 0.3 m.
    // That movement, with team-mate 8 at the ball, is what counts as his touch and frees the
    // taker.
    ws.ballPos = ws.ballPos + Vector(0.3f, 0);
    EXPECT_EQ(cycle(8, 0.3f, 1.5f), 0) << "team-mate 8 moves the ball";
    ws.keepFormation = ws.wasSetPlay = ws.holdEnded = false;
    ws.game->playmode = PLAY_ON;
}

}  // namespace
