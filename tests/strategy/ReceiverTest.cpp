/*
 * Builds small worlds by hand and checks what a Receiver decides in them: whether it is available
 * for a pass, at which points it could receive, and whether it is the best placed for a rolling
 * ball. The fixture gives each test the same start on top of QueryWorld; the tests then move
 * players, ball and play mode and ask again. Where one Receiver serves many rows or calls, its
 * deadline and stored points carry over, so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics/AgentModel.h"
#include "skills/AgentActions.h"
#include "skills/OmniWalkZMP.h"
#include "strategy/Receiver.h"
#include "world/QueryWorld.h"

namespace {

// I am number 5; their goal at (15, 0); our last kick-off long ago.
class ReceiverTest : public QueryWorld {
protected:
    void SetUp() override
    {
        QueryWorld::SetUp();
        ws.theirGoalPos = Vector(15, 0);
        // 100 s after the kick-off at 0 is well past the 25 s at which shirt 11 is already
        // refused; only the kick-off test lowers it.
        ws.gTime = 100;
        ws.setLastQuorvelKickoff(0);
        ws.commPassPlayer = 0;
        ws.passerId = 0;
        ws.setplayPasser = nullptr;
        Singleton<AgentModel>::getInstance().robotType = 0;
    }
    void TearDown() override
    {
        ws.setUnum(MY_UNUM);
        ws.commPassPlayer = 0;
    }

    // Team-mate n holds the ball at p.
    void mateHolds(int n, Vector p)
    {
        setBall(p);
        place(mate(n), p + Vector(-0.3f, 0));
        // An earlier holder is not moved away: once 7 and then 4 have held the ball at one place,
        // both stand there and closeTeam tells which is meant.
        ws.closeTeam = n;
        ws.closeOpp = 2;
    }
};

TEST_F(ReceiverTest, ShirtElevenRunsAfterOurKickOff)
{
    ws.setUnum(11);
    ws.gTime = 20;
    Receiver r;
    EXPECT_TRUE(r.isAvailable(Receiver::ACTIVE));
    ws.gTime = 25;
    EXPECT_FALSE(r.isAvailable(Receiver::ACTIVE));
}

// A pass from team-mate 4 (index 3) that names me.
TEST_F(ReceiverTest, DeadlineRunsWhileTheSenderHoldsTheBall)
{
    struct Step {
        const char* what;
        int holder;  // team-mate holding the ball, 0 for an opponent
        int named;
        int playMode;
        bool available;
        int deadline;
    };
    // The rows run in order on one Receiver. The first call with the sender on the ball and me
    // named sets PASS_CYCLES, and each further one takes one off. A kick-in or a question of
    // another kind answers false but keeps the count, so "still counting" reaches PASS_CYCLES - 2.
    // A new holder, another named player or an opponent on the ball clears it to 0.
    const Step steps[] = {
        {"someone else holds", 7, MY_UNUM, PLAY_ON, false, 0},
        {"sender holds: start", 4, MY_UNUM, PLAY_ON, true, Receiver::PASS_CYCLES},
        {"counting down", 4, MY_UNUM, PLAY_ON, true, Receiver::PASS_CYCLES - 1},
        {"kick-in leaves it", 4, MY_UNUM, QUORVEL_KICKIN, false, Receiver::PASS_CYCLES - 1},
        {"other kind leaves it", -1, MY_UNUM, PLAY_ON, false, Receiver::PASS_CYCLES - 1},
        {"still counting", 4, MY_UNUM, PLAY_ON, true, Receiver::PASS_CYCLES - 2},
        {"7 gets the ball", 7, MY_UNUM, PLAY_ON, false, 0},
        {"restart", 4, MY_UNUM, PLAY_ON, true, Receiver::PASS_CYCLES},
        {"another named", 4, 8, PLAY_ON, false, 0},
        {"restart again", 4, MY_UNUM, PLAY_ON, true, Receiver::PASS_CYCLES},
        {"opponents have it", 0, MY_UNUM, PLAY_ON, false, 0},
    };
    ws.passerId = 3;
    Receiver r;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ws.commPassPlayer = s.named;
        ws.game->playmode = s.playMode;
        if (s.holder > 0) {
            mateHolds(s.holder, Vector(2, 2));
        } else {
            setBall(Vector(2, 2));
            place(opp(3), Vector(2.3f, 2));
            place(mate(4), Vector(-5, 0));
            ws.closeOpp = 3;
        }
        EXPECT_EQ(r.isAvailable(s.holder < 0 ? 2 : Receiver::ACTIVE), s.available);
        EXPECT_EQ(r.getDeadline(), s.deadline);
    }
}

TEST_F(ReceiverTest, PassFormationAppliesWhenWeHaveTheBallOrTakeAFreeKick)
{
    struct Case {
        int playMode;
        bool mateHolds;
        bool applies;
    };
    // Play on needs a team-mate at the ball and our free kick does not; at our kick-off or corner
    // even a team-mate at the ball is not enough.
    const Case cases[] = {
        {PLAY_ON, true, true},           {PLAY_ON, false, false},
        {QUORVEL_FREE_KICK, false, true}, {QUORVEL_KICKOFF, true, false},
        {QUORVEL_CORNER_KICK, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playMode);
        ws.game->playmode = c.playMode;
        if (c.mateHolds)
            mateHolds(4, Vector(2, 2));
        else
            place(mate(4), Vector(-5, 0));
        Receiver r;
        EXPECT_EQ(r.loadPassFormation(), c.applies);
        EXPECT_EQ(r.activePass, c.applies);
        EXPECT_EQ(r.withBall, c.applies);
    }
}

TEST_F(ReceiverTest, ObstaclesWithinOneMetre)
{
    Vector p(3, 3);
    // Exactly 1.0 m still counts and 1.01 m does not. The fallen opponent and I, both on the point
    // itself, are left out, so one opponent and one team-mate remain.
    place(opp(6), p + Vector(1.0f, 0));
    place(opp(7), p + Vector(0, -1.01f));
    placeFallen(opp(8), p);
    place(mate(6), p + Vector(0.5f, 0));
    placeMe(p);
    Receiver r;
    EXPECT_EQ(r.getObstacles(p), (std::vector<int>{1, 1}));
}

TEST_F(ReceiverTest, NearestTeamMateToAPoint)
{
    ws.game->playmode = QUORVEL_FREE_KICK;
    setBall(Vector(0, 0));
    placeMe(Vector(0, 3));
    Receiver r;
    r.definingRecvPoints();
    // A copy taken now: distances that allyClosestPoint stores later show only when getRecvPoints
    // is called again.
    std::vector<ReceivingPoint> pts = r.getRecvPoints();
    ASSERT_GE(pts.size(), 2u);
    // Every point lies at the full roll of an 11 m/s kick, inside the sector.
    for (const ReceivingPoint& p : pts) {
        EXPECT_NEAR(p.getPoint().length(), 10.058f, 0.01f);
        EXPECT_NEAR(p.getDirection().length(), 1, 1e-5f);
    }
    Vector first = pts.front().getPoint();
    EXPECT_NEAR(first.getDirection(), Vector(7.5f, -10).getDirection(), 0.01f);
    EXPECT_NEAR(pts.back().getPoint().getDirection(), Vector(7.5f, 10).getDirection(), 0.01f);

    // Nobody within 30 m (fallen team-mates do not count); then team-mate 6
    // and me at the same distance: the lower number wins.
    for (int n = 1; n <= WorldState::MAX_UNUM; ++n)
        if (n != MY_UNUM)
            placeFallen(mate(n), Vector(-12.0f + n, 9.5f));
    // The first point is near (6.03, -8.05), about 46.7 m from me. The fallen team-mates lie
    // within 30 m of it, so only their state rules them out. With nobody left the answer is 0 and
    // the distance stays 30.
    placeMe(Vector(-40, 0));
    EXPECT_EQ(r.allyClosestPoint(0), 0);
    EXPECT_EQ(r.getRecvPoints()[0].dist, 30.0f);
    EXPECT_EQ(r.getRecvPoints()[0].getPlayerClosest(), 0);
    place(mate(6), first + Vector(1, 0));
    placeMe(first - Vector(1, 0));
    EXPECT_EQ(r.allyClosestPoint(0), MY_UNUM);
    placeFallen(mate(4), first);
    EXPECT_EQ(r.allyClosestPoint(0), MY_UNUM);
    place(mate(4), first + Vector(0, 0.5f));
    EXPECT_EQ(r.allyClosestPoint(0), 4);
    EXPECT_NEAR(r.getRecvPoints()[0].dist, 0.5f, 1e-5f);
}

TEST_F(ReceiverTest, PassiveReceiverInOurFreeKick)
{
    ws.game->playmode = QUORVEL_FREE_KICK;
    // Behind the ball and 4 m from it: outside the sector, no points defined.
    setBall(Vector(5, 0));
    placeMe(Vector(3, 3.4641f));
    Receiver r;
    EXPECT_FALSE(r.isAvailable(Receiver::PASSIVE));
    EXPECT_TRUE(r.getRecvPoints().empty());

    // Ahead of the ball, on a receiving point: I go there.
    setBall(Vector(0, 0));
    // A second Receiver works out the points used to place the players, so r still has none and
    // must define them inside isAvailable.
    Receiver probe;
    probe.definingRecvPoints();
    // Team-mate 6 takes the first point, I take the second.
    place(mate(6), probe.getRecvPoints()[0].getPoint());
    Vector target = probe.getRecvPoints()[1].getPoint();
    placeMe(target);
    EXPECT_TRUE(r.isAvailable(Receiver::PASSIVE));
    EXPECT_EQ(r.getClosestPoint().getPoint(), target);

    ws.game->playmode = PLAY_ON;
    EXPECT_FALSE(r.isAvailable(Receiver::PASSIVE));
}

// Ball on their goal line: the two sector bounds are opposite, so the dot
// product may round below -1.
TEST_F(ReceiverTest, PointsAreFiniteWithTheBallOnTheirGoalLine)
{
    // From (0, 0) the bounds point along (0.6, -0.8) and (0.6, 0.8), whose dot product is -0.28:
    // the ordinary case. On the goal line it is about -1, and the arc cosine of anything smaller
    // is NaN.
    for (Vector ball : {Vector(15, 0), Vector(15, 5), Vector(15, -5), Vector(0, 0)}) {
        SCOPED_TRACE(ball.str());
        setBall(ball);
        Receiver r;
        r.definingRecvPoints();
        ASSERT_FALSE(r.getRecvPoints().empty());
        for (const ReceivingPoint& p : r.getRecvPoints()) {
            EXPECT_TRUE(std::isfinite(p.getPoint().x) && std::isfinite(p.getPoint().y));
        }
    }
}

TEST_F(ReceiverTest, BackDribblingWhenTheBallStopsLessThanThirtyCentimetresAhead)
{
    struct Case {
        float stopX;
        bool back;
    };
    // Only the x gap from the ball at x = 2 decides: 0.29 m ahead counts, 2.3 does not, and
    // stopping behind counts too. In y the stop point is 4 m off in each row, so plain distance is
    // not what is measured.
    const Case cases[] = {{-2, true}, {2, true}, {2.29f, true}, {2.3f, false}, {6, false}};
    Receiver r;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopX);
        setBall(Vector(2, 1));
        ws.ball->finalPos = Vector3f(c.stopX, -3, 0.042f);
        EXPECT_EQ(r.backDribbling(), c.back);
    }
}

// The ball rolls from (0, 0) to rest at (4, 0); I stand at (2, 0).
TEST_F(ReceiverTest, BestReceiverIsTheTeamMateNearestTheStopPointFacingIt)
{
    struct Case {
        const char* what;
        float myFacing;
        Vector seven;  // team-mate 7
        float sevenFacing;
        bool best;
    };
    // The ball stops 2 m from me and 1 m from 7 at (5, 0), who faces it at 180 degrees. 7 beats me
    // when 70 degrees off but not at 80, so the limit lies between. In the last row 7 is about 12
    // m away, yet facing away still rules me out.
    const Case cases[] = {
        {"only me near", 0, Vector(-4, 9.5f), 180, true},
        {"7 nearer and facing it", 0, Vector(5, 0), 180, false},
        {"7 nearer, 70 degrees off", 0, Vector(5, 0), 180 + 70, false},
        {"7 nearer, 80 degrees off", 0, Vector(5, 0), 180 + 80, true},
        {"7 nearer but turned away", 0, Vector(5, 0), 0, true},
        {"I am turned away", 180, Vector(-4, 9.5f), 180, false},
    };
    // Walking: the action library leaves me free.
    AgentActions& actions = Singleton<AgentActions>::getInstance();
    actions.currBehavior = actions.prevBehavior = actions.bOmniWalkZmp;
    Receiver r;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setBall(Vector(0, 0));
        ws.ball->finalPos = Vector3f(4, 0, 0.042f);
        placeMe(Vector(2, 0), c.myFacing);
        place(mate(7), c.seven);
        mate(7)->orientation = c.sevenFacing;
        EXPECT_EQ(r.imBestRecv(), c.best);
    }
}

} // namespace
