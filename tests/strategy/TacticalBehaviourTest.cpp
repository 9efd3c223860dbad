/*
 * Checks the tactical behaviours against a hand-built world: who may go for the ball, who stands
 * in for the goalie, and where a player in formation belongs. A test sets play mode, ball, places
 * and assignments in ws, builds a behaviour on it and asks a question; the behaviour reads its
 * answer from that world. Some questions also write back, to a player's role or to fields of ws,
 * so the fixtures reset what they touched and several tests build a new behaviour for each case.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "strategy/BehaveCatchBall.h"
#include "strategy/BehaveFormation.h"
#include "strategy/BehaveGoalieSubstitute.h"
#include "strategy/BehaveMarker.h"
#include "strategy/StrategicBehavior.h"
#include "world/QueryWorld.h"

namespace {

TEST(StrategicBehaviorNames, OnlyTheTacticalCodesHaveNames)
{
    // The list takes codes on both sides of the named ones, such as 3 and 18, and a negative one,
    // to show that unnamed codes fall back to "No Behavior".
    const std::vector<std::pair<int, std::string> > cases = {
        {-1, "No Behavior"}, {0, "No Behavior"},    {1, "No Behavior"}, {3, "No Behavior"},
        {4, "Setplayer"},    {9, "Formation"},      {10, "GoalieSubstitute"},
        {16, "PassBlocker"}, {17, "GoalKickMarking"}, {18, "No Behavior"}};
    for (const auto& c : cases)
        EXPECT_EQ(StrategicBehavior::toString(c.first), c.second) << c.first;
}

// One case of the active player's eligibility: the world around the ball,
// the world model's assignments and whom we ask about.
struct Eligibility {
    // Also used as the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    int playmode;
    Vector ball;
    std::vector<std::pair<int, Vector> > mates;  // moved team-mates
    // Shirt numbers; 0 means that nobody has that assignment.
    int closeTeam, carrier, carrier2, blocker, blocker2;
    int unum;
    bool eligible;
};

// gtest finds this by its name and prints the case through it; otherwise a failure would show the
// raw bytes of the struct.
void PrintTo(const Eligibility& c, std::ostream* os) { *os << c.name; }

class EligibilityTest : public QueryWorld, public ::testing::WithParamInterface<Eligibility> {};

TEST_P(EligibilityTest, FirstRuleThatDecides)
{
    const Eligibility& c = GetParam();
    // The whole world is set before the question, including the zeros, so a case does not depend
    // on assignments left by the one before.
    ws.game->playmode = c.playmode;
    setBall(c.ball);
    for (const auto& m : c.mates)
        place(mate(m.first), m.second);
    ws.closeTeam = c.closeTeam;
    ws.fastestCarrier = c.carrier;
    ws.fastestCarrier2 = c.carrier2;
    ws.fastestBlocker = c.blocker;
    ws.fastestBlocker2 = c.blocker2;
    BehaveCatchBall rules(&ws, nullptr);
    EXPECT_EQ(rules.isActiveAvailable(c.unum, 2), c.eligible);
}

const Vector kArea(-14, 0);  // inside our goal area

// The cases follow the order of the rules, and an earlier rule beats a later one: in the first
// case shirt 1 is closeTeam, carrier and blocker at once, yet is refused because the ball is far
// from its goal. At a corner closeTeam 2 counts only while the blocker is 0. With a loose ball the
// second blocker 8 is accepted at x = 0 but not at x = 5, so the centre line still counts as our
// half.
INSTANTIATE_TEST_SUITE_P(
    Rules, EligibilityTest,
    ::testing::Values(
        // 1, 2: the goalie
        Eligibility{"goalieStaysHomeWhenBallIsFar", PLAY_ON, {0, 0}, {}, 1, 1, 0, 1, 0, 1, false},
        Eligibility{"goalieTakesTheBallInItsArea", PLAY_ON, kArea, {{1, {-14, 0.5f}}}, 4, 1, 0, 0, 0, 1, true},
        // 3, 4: our set pieces
        Eligibility{"cornerBlocker", QUORVEL_CORNER_KICK, {14, 9}, {}, 2, 0, 0, 6, 0, 6, true},
        Eligibility{"cornerCloseTeamOnlyWithoutBlocker", QUORVEL_CORNER_KICK, {14, 9}, {}, 2, 0, 0, 6, 0, 2,
                    false},
        Eligibility{"cornerCloseTeam", QUORVEL_CORNER_KICK, {14, 9}, {}, 2, 0, 0, 0, 0, 2, true},
        Eligibility{"kickInCarrierWithoutBlocker", QUORVEL_KICKIN, {5, 10}, {}, 2, 7, 0, 0, 0, 7, true},
        Eligibility{"kickInNotCloseTeamWhileCarrier", QUORVEL_FREE_KICK, {5, 5}, {}, 2, 7, 0, 0, 0, 2, false},
        // 5: the ball in our goal area
        Eligibility{"areaCarrier", PLAY_ON, kArea, {}, 2, 4, 0, 0, 0, 4, true},
        Eligibility{"areaBlockerWithoutCarrier", PLAY_ON, kArea, {}, 2, 0, 0, 6, 0, 6, true},
        Eligibility{"ourGoalKickIsTheGoalies", QUORVEL_GOAL_KICK, kArea, {{1, {-14.5f, 0}}}, 2, 1, 0, 0, 0, 1, true},
        Eligibility{"ourGoalKickNotTheCarriers", QUORVEL_GOAL_KICK, kArea, {{1, {-14.5f, 0}}}, 2, 4, 0, 0, 0, 4,
                    false},
        // 6: we have the ball
        Eligibility{"oursCloseCarrier", PLAY_ON, {0, 0}, {{2, {0.5f, 0}}}, 2, 2, 0, 0, 0, 2, true},
        Eligibility{"oursSecondCarrierNearerThanOpponent", PLAY_ON, {0, 0}, {{2, {0.5f, 0}}, {6, {1.5f, 0}}}, 2,
                    2, 6, 0, 0, 6, true},
        Eligibility{"oursOthersStay", PLAY_ON, {0, 0}, {{2, {0.5f, 0}}}, 2, 2, 6, 0, 0, 9, false},
        // 7: theirs or nobody's
        Eligibility{"looseCloseBlocker", PLAY_ON, {0, 0}, {}, 2, 0, 0, 2, 0, 2, true},
        Eligibility{"looseOurHalfSecondBlocker", PLAY_ON, {0, 0}, {}, 2, 0, 0, 6, 8, 8, true},
        Eligibility{"looseTheirHalfSecondBlockerNot", PLAY_ON, {5, 0}, {}, 2, 0, 0, 6, 8, 8, false},
        Eligibility{"looseFarBlockerLeavesItToCloseTeam", PLAY_ON, {5, 0}, {{2, {3.5f, 1.5f}}}, 2, 0, 0, 9, 0, 2,
                    true},
        Eligibility{"looseNoBlockerCloseTeam", PLAY_ON, {5, 0}, {}, 2, 0, 0, 0, 0, 2, true},
        Eligibility{"looseNoBlockerOthersNot", PLAY_ON, {5, 0}, {}, 2, 0, 0, 0, 0, 3, false}),
    [](const ::testing::TestParamInfo<Eligibility>& info) { return std::string(info.param.name); });

class CatchBallTest : public QueryWorld {
protected:
    // Clears the set play, the assignments and the last winner, since a leftover value would steer
    // the choice in a later test.
    void TearDown() override
    {
        ws.setIsSetplayActive(false);
        ws.fastestCarrier = ws.fastestCarrier2 = ws.fastestBlocker = ws.fastestBlocker2 = 0;
        ws.lastActiveWinner = 0;
    }
};

TEST_F(CatchBallTest, ASetPlayVotesForItsLeadPlayer)
{
    ws.setIsSetplayActive(true);
    ws.leadPlayer = 9;
    BehaveCatchBall rules(&ws, nullptr);
    EXPECT_EQ(rules.selectActiveCandidate(2), 9);
    // lastPlayMode is recorded even when the set play decides the vote.
    EXPECT_EQ(rules.lastPlayMode, PLAY_ON);
}

TEST_F(CatchBallTest, TwoBlockersAtOneDistance)
{
    // Both blockers are eligible in our half, 2 m from the ball.
    place(mate(6), Vector(0, 2));
    place(mate(4), Vector(0, -2));
    ws.fastestBlocker = 6;
    ws.fastestBlocker2 = 4;
    struct Case {
        int playmode, vote;
    };
    // At equal distance shirt 4 becomes closeCand and shirt 6 closeCand2 in both modes, but the
    // vote differs: the kick-off goes to closeCand, while play on goes to 6, which is also
    // fastestBlocker.
    for (const Case c : {Case{QUORVEL_KICKOFF, 4}, Case{PLAY_ON, 6}}) {
        ws.game->playmode = c.playmode;
        BehaveCatchBall rules(&ws, nullptr);
        EXPECT_EQ(rules.selectActiveCandidate(2), c.vote) << c.playmode;
        EXPECT_EQ(rules.closeCand, 4);
        EXPECT_EQ(rules.closeCand2, 6);
    }
}

TEST_F(CatchBallTest, WithoutCandidatesTheNearestTwoDecideByFacing)
{
    // Our corner kick whose blocker is the goalie, far from its goal: nobody.
    ws.game->playmode = QUORVEL_CORNER_KICK;
    // Naming a blocker shuts out closeTeam at a corner, and the goalie itself is refused away from
    // its goal, so no shirt is eligible and the fallback has to choose.
    ws.fastestBlocker = 1;
    struct Case {
        float mate3y, mate2orientation;
        int vote;
    };
    // Team-mate 3 faces the ball; 2 faces 90 or 30 degrees away from it.
    for (const Case c : {Case{-3.5f, 0, 3}, Case{-4.5f, 0, 3}, Case{-4.5f, -60, 2}}) {
        // Shirt 2 is always the nearer one, 3 m from the ball against 3.5 or 4.5 m. From (0, 3)
        // the ball lies at -90 degrees, so orientation 0 is 90 degrees off and -60 is 30 degrees
        // off. Turned 90 degrees away, shirt 2 loses even with a lead of 1.5 m; at 30 degrees it
        // wins.
        place(mate(2), Vector(0, 3));
        mate(2)->orientation = c.mate2orientation;
        place(mate(3), Vector(0, c.mate3y));
        // From below the ball, 90 degrees points straight at it.
        mate(3)->orientation = 90;
        BehaveCatchBall rules(&ws, nullptr);
        EXPECT_EQ(rules.selectActiveCandidate(2), c.vote) << c.mate3y << " " << c.mate2orientation;
    }
}

TEST_F(CatchBallTest, AmIActive)
{
    BehaveCatchBall rules(&ws, nullptr);
    // With no last winner the eligibility rules decide, and closeTeam gets a yes. ws.cor is
    // written along the way: 2 for this yes, 1 for the no that follows.
    ws.closeTeam = MY_UNUM;
    EXPECT_TRUE(rules.isActiveAvailable());
    EXPECT_EQ(ws.cor, 2);
    ws.lastActiveWinner = 7;
    EXPECT_FALSE(rules.isActiveAvailable());
    EXPECT_EQ(ws.cor, 1);
    ws.lastActiveWinner = MY_UNUM;
    ws.closeTeam = 2;
    EXPECT_TRUE(rules.isActiveAvailable());
}

TEST_F(CatchBallTest, StayActiveHysteresis)
{
    BehaveCatchBall rules(&ws, nullptr);
    rules.selectActiveCandidate(2);  // fixes lastPlayMode at PLAY_ON
    // Set by hand, because the test asks only about staying active, not about becoming so.
    rules.active = true;
    EXPECT_TRUE(rules.shouldStayActive());
    rules.actState.closeT = true;  // tied to being closeTeam, which I am not
    EXPECT_FALSE(rules.shouldStayActive());
    // Losing the condition that closeT stands for clears both flags, so the next question starts
    // without that tie.
    EXPECT_FALSE(rules.active);
    EXPECT_FALSE(rules.actState.closeT);
    ws.game->playmode = PASS_QUORVEL;  // a pass mode keeps it
    EXPECT_TRUE(rules.shouldStayActive());
    ws.game->playmode = QUORVEL_KICKIN;
    EXPECT_FALSE(rules.shouldStayActive());
    // A no caused by a changed play mode leaves active set, whereas the closeT case above cleared
    // it. Callers have to go by the return value.
    EXPECT_TRUE(rules.active);
}

class GoalieSubstituteTest : public QueryWorld {
protected:
    Vector goal;
    void SetUp() override
    {
        QueryWorld::SetUp();
        const Vector3f c = ws.getBackCenterGoal();
        goal = Vector(c.x, c.y);
        // Shirts 6 to 11 get KEC, which is not a defender's role, so only 2 to 5 can be
        // candidates.
        for (int n = 2; n <= 11; n++)
            mate(n)->setRole(Role(n <= 5 ? n : KEC));  // 2 to 5 are the defenders
        // Measured from our goal centre, shirt 4 is about 6.1 m away and shirt 5 about 5.1 m.
        place(mate(4), goal + Vector(6, 1));
        place(mate(5), goal + Vector(5, -1));  // me, the nearest defender
    }
    void TearDown() override
    {
        // Puts back the goalie's role and empties the others, because isAvailable() may have
        // written an alternative role as well.
        for (int n = 1; n <= 11; n++)
            mate(n)->setRole(n == 1 ? Role(GOA) : Role());
    }
    // Asks as team-mate 5, a defender.
    bool ask(int playmode, float goalieOut)
    {
        // goalieOut is how far the goalie stands in front of the goal centre, in metres. A new
        // behaviour is built for each question, so no state is carried between calls except what
        // lies in ws.
        ws.game->playmode = playmode;
        place(mate(1), goal + Vector(goalieOut, 0));
        BehaveGoalieSubstitute sub(&ws, nullptr);
        return sub.isAvailable();
    }
};

TEST_F(GoalieSubstituteTest, TheNearestDefenderStandsInForAnAbsentGoalie)
{
    // The limit for an absent goalie lies between 3.4 and 3.6 m. Only a yes writes GOS as the
    // alternative role; a no leaves it at NO_ROLE.
    EXPECT_FALSE(ask(PLAY_ON, 3.4f));
    EXPECT_EQ(mate(5)->getRole().getIdAlternativeRole(), NO_ROLE);
    EXPECT_TRUE(ask(PLAY_ON, 3.6f));
    EXPECT_EQ(mate(5)->getRole().getIdAlternativeRole(), GOS);
    // A new Role wipes the GOS written by the yes above, which could otherwise influence the next
    // answer.
    mate(5)->setRole(Role(5, DFR));
    place(mate(4), goal + Vector(5, 1));  // as near as I am, lower number
    EXPECT_FALSE(ask(PLAY_ON, 3.6f));
    mate(5)->setRole(Role(5, KEC));
    // Shirt 4 is moved farther away than me, so that it cannot be the reason for the refusal.
    place(mate(4), goal + Vector(8, 1));
    EXPECT_FALSE(ask(PLAY_ON, 3.6f));  // not a defender
}

TEST_F(GoalieSubstituteTest, AttackersNeverAndOurGoalKickOnlyByDistance)
{
    Role attacker(5, DFR);
    // The alternative role alone is enough for a no, even though the main role is a defender's and
    // the goalie is 6 m out.
    attacker.setIdAlternativeRole(ATT);
    mate(5)->setRole(attacker);
    EXPECT_FALSE(ask(PLAY_ON, 6));
    mate(5)->setRole(Role(5, DFR));
    place(mate(4), goal + Vector(2, 1));  // nearer than me: no matter at a goal kick
    EXPECT_TRUE(ask(QUORVEL_GOAL_KICK, 3.6f));
    // At our goal kick the yes does not write GOS, in contrast to play on.
    EXPECT_EQ(mate(5)->getRole().getIdAlternativeRole(), NO_ROLE);
    EXPECT_FALSE(ask(QUORVEL_GOAL_KICK, 3.4f));
}

TEST_F(GoalieSubstituteTest, DefendersBeyondTheCentreAreNeverChosen)
{
    // Positive x is the other half. The goalie is 6 m out, which would otherwise call for a
    // substitute.
    for (int n = 2; n <= 5; n++)
        place(mate(n), Vector(5, (float)n));
    EXPECT_FALSE(ask(PLAY_ON, 6));
}

class FormationTest : public QueryWorld {
protected:
    Vector passPosition;
    void SetUp() override
    {
        QueryWorld::SetUp();
        // Saved so that TearDown can restore it, since the trajectory test overwrites the
        // announced pass point.
        passPosition = ws.commPassPosition;
    }
    void TearDown() override
    {
        ws.commPassPosition = passPosition;
        ws.setUnum(MY_UNUM);
        ws.setOpponentName("");
        ws.kvdKickOffFlag = false;
        ws.commPassPlayer = 0;
    }
};

TEST_F(FormationTest, KickOffOfAnOstrevandaOpponentConcernsShirtsFourAndSix)
{
    struct Case {
        int unum;
        const char* opponent;
        int playmode;
        bool applies;
    };
    // All three conditions are needed: shirt 4 or 6, the opponent's name and the opponent's
    // kick-off. Each refused case breaks just one of them.
    const Case cases[] = {
        {4, "TeamOstrevanda", OPPONENT_KICKOFF, true}, {6, "TeamOstrevanda", OPPONENT_KICKOFF, true},
        {5, "TeamOstrevanda", OPPONENT_KICKOFF, false}, {7, "TeamOstrevanda", OPPONENT_KICKOFF, false},
        {4, "Rivals", OPPONENT_KICKOFF, false},         {6, "TeamOstrevanda", QUORVEL_KICKOFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unum) + " " + c.opponent + " " + std::to_string(c.playmode));
        // Cleared for each case, so that an answer does not depend on the flag left by the
        // previous one.
        ws.kvdKickOffFlag = false;
        ws.setUnum(c.unum);
        ws.setOpponentName(c.opponent);
        ws.game->playmode = c.playmode;
        BehaveFormation formation(&ws, nullptr);
        EXPECT_EQ(formation.isKvdickoffAvaliable(), c.applies);
    }
}

// A pass announced from the ball at (0, 0) to (6, 0).
TEST_F(FormationTest, WithinTheTrajectoryOfAnAnnouncedPass)
{
    struct Case {
        const char* what;
        int named;
        Vector me;
        bool within;
    };
    // With the pass along the x axis, y is the distance from its path: 0.3 m is still within and
    // 0.4 m is not. Along the path the range ends at the ball and at the pass point, so x = -0.5
    // and x = 6.5 are out.
    const Case cases[] = {
        {"on the way", 9, Vector(3, 0.2f), true},
        {"at the pass point", 9, Vector(6, -0.3f), true},
        {"beside the way", 9, Vector(3, 0.4f), false},
        {"beyond the pass point", 9, Vector(6.5f, 0), false},
        {"behind the ball", 9, Vector(-0.5f, 0), false},
        {"no pass announced", 0, Vector(3, 0), false},
    };
    setBall(Vector(0, 0));
    ws.commPassPosition = Vector(6, 0);
    BehaveFormation formation(&ws, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The behaviour was built before this is set, so the check has to read the world when
        // called, not when constructed. A named shirt of 0 means no pass.
        ws.commPassPlayer = c.named;
        placeMe(c.me);
        EXPECT_EQ(formation.isWithinTrajectoryAvaliable(), c.within);
    }
}

// At our set piece but the kick-off a formation place by the ball moves out
// to 2 m from it, away from the ball; elsewhere and at the other team's set
// pieces it stays.
TEST_F(FormationTest, OurSetPieceLeavesRoomRoundTheBall)
{
    struct Case {
        const char* what;
        int playmode;
        Vector place, me, moved;
    };
    // The place moves along the line from the ball until it is 2 m off. At the corner the offset
    // (-1, 0.5) is about 1.12 long; scaled to 2 it becomes (-1.79, 0.89), and from ball (15, -5.5)
    // that gives (13.2, -4.6). A place exactly on the ball has no direction of its own, so the one
    // toward me is used: from (2, -10) toward (2, -7), ending at (2, -8).
    const Case cases[] = {
        {"our kick-in, 0.6 m from the ball", QUORVEL_KICKIN, Vector(2, -9.4f), Vector(0, -7), Vector(2, -8)},
        {"our corner, 1 m off", QUORVEL_CORNER_KICK, Vector(14, -5), Vector(10, 0), Vector(13.2f, -4.6f)},
        {"our goal kick, on the ball: toward me", QUORVEL_GOAL_KICK, Vector(2, -10), Vector(2, -7), Vector(2, -8)},
        {"our free kick, 2.5 m off", QUORVEL_FREE_KICK, Vector(2, -7.5f), Vector(0, 0), Vector(2, -7.5f)},
        {"their kick-in", OPPONENT_KICKIN, Vector(2, -9.4f), Vector(0, -7), Vector(2, -9.4f)},
        {"our kick-off", QUORVEL_KICKOFF, Vector(2, -9.4f), Vector(0, -7), Vector(2, -9.4f)},
        {"play on", PLAY_ON, Vector(2, -9.4f), Vector(0, -7), Vector(2, -9.4f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws.game->playmode = c.playmode;
        setBall(c.playmode == QUORVEL_CORNER_KICK ? Vector(15, -5.5f) : Vector(2, -10));
        placeMe(c.me);
        const Vector p = BehaveFormation::clearOfOurSetPiece(&ws, c.place);
        // The tolerance covers the expected values, which are rounded to one decimal.
        EXPECT_NEAR(p.x, c.moved.x, 0.05f);
        EXPECT_NEAR(p.y, c.moved.y, 0.05f);
    }
    // TearDown does not restore the play mode, so it is done here.
    ws.game->playmode = PLAY_ON;
}

TEST(Marker, NeverAppliesAndDoesNothing)
{
    BehaveMarker marker(&Singleton<WorldState>::getInstance(), nullptr);
    EXPECT_FALSE(marker.isAvailable());
    // Nothing is asserted: the test passes if the call returns, with a null second constructor
    // argument.
    marker.executeBehavior();
}

}  // namespace
