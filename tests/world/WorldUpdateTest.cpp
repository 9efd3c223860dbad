#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "logger/LogCapture.h"
#include "physics/AgentModel.h"
#include "utils/Singleton.h"
#include "utils/communication/MessageParser.h"
#include "world/SyntheticView.h"
#include "world/WorldState.h"
#include "TextCount.h"

namespace {

void loadBody()
{
    AgentModel& model = Singleton<AgentModel>::getInstance();
    if (model.getNumberOfJoints() == 0)
        model.initialize(std::string(QV_DATA_DIR) + "/nao.xml");
}

// A world on the left side in which nobody is seen: positions stay where
// the test puts them.
std::unique_ptr<WorldState> quietWorld()
{
    loadBody();
    std::unique_ptr<WorldState> ws(new WorldState());
    ws->setSide("left");
    for (auto& entry : ws->ostrevanda)
        entry.second->position = Vector3f(35, 0, 0);
    for (auto& entry : ws->opponentTeam)
        entry.second->position = Vector3f(-35, 0, 0);
    ws->ballPos = Vector(0, 0);
    return ws;
}

TEST(WorldUpdate, BeforeTheSideIsKnownEverythingStaysFinite)
{
    loadBody();
    WorldState ws;
    ws.update();
    ws.update();
    EXPECT_EQ(ws.cycle, 2u);
    for (float v : {ws.theirGoalDist, ws.theirGoalGlobalDir, ws.myGoalGlobalDir, ws.ballDistance,
                    ws.ballGlobalDir, ws.ballRelDir, ws.ballRelDirLFoot, ws.ballRelDirCFoot,
                    ws.pressure, ws.closeTeamDist, ws.closeOppDist, ws.fastestTeamTime,
                    ws.fastestTeamTime2, ws.ball->position.x, ws.ball->finalPos.x,
                    ws.maxVelocityOpp, ws.maxVelocityAlly})
        EXPECT_TRUE(std::isfinite(v)) << v;
}

TEST(WorldUpdate, NearestToTheBallPrefersTheLowerNumberAndKeepsTheDefaultsBeyondRange)
{
    std::unique_ptr<WorldState> ws = quietWorld();
    ws->update();
    EXPECT_EQ(ws->closeTeam, 2);
    EXPECT_FLOAT_EQ(ws->closeTeamDist, 20);
    EXPECT_EQ(ws->closeTeam2, 3);
    EXPECT_FLOAT_EQ(ws->closeTeamDist2, 30);
    EXPECT_EQ(ws->closeOpp, 2);
    EXPECT_FLOAT_EQ(ws->closeOppDist, 20);

    ws->ostrevanda[6]->position = Vector3f(0, 2, 0);
    ws->ostrevanda[3]->position = Vector3f(2, 0, 0);
    ws->ostrevanda[9]->position = Vector3f(0, -4, 0);
    ws->opponentTeam[5]->position = Vector3f(-1, 0, 0);
    ws->update();
    EXPECT_EQ(ws->closeTeam, 3);
    EXPECT_FLOAT_EQ(ws->closeTeamDist, 2);
    EXPECT_EQ(ws->closeTeam2, 6);
    EXPECT_FLOAT_EQ(ws->closeTeamDist2, 2);
    EXPECT_EQ(ws->closeOpp, 5);
    EXPECT_FLOAT_EQ(ws->closeOppDist, 1);
    EXPECT_EQ(ws->closeOpp2, 2);
    EXPECT_FLOAT_EQ(ws->closeOppDist2, 20);
}

TEST(WorldUpdate, PressureFollowsTheNearestDistances)
{
    struct Case {
        float mate;      // nearest team-mate's distance to the ball
        float opponent;  // nearest opponent's
        float before;
        float after;
    };
    const Case cases[] = {
        {3.0f, 0.4f, 0, 1.0f},       // every test fails: 10
        {0.5f, 3.1f, 0, 0},          // 0
        {1.0f, 1.5f, 0, 0.3f},       // 3
        {1.0f, 0.9f, 2, 2.4f},       // 6: 0.6 + 1.8
        {3.0f, 0.4f, 4.9f, 5.0f},    // capped
    };
    for (const Case& c : cases) {
        std::unique_ptr<WorldState> ws = quietWorld();
        ws->ostrevanda[4]->position = Vector3f(c.mate, 0, 0);
        ws->opponentTeam[8]->position = Vector3f(-c.opponent, 0, 0);
        ws->pressure = c.before;
        ws->update();
        EXPECT_NEAR(ws->pressure, c.after, 1e-5) << c.mate << " " << c.opponent;
    }
}

TEST(WorldUpdate, BallSideCues)
{
    struct Case {
        Vector ball;
        float orientation;
        bool left;
        bool right;
    };
    const Case cases[] = {
        {Vector(0, -1), 0, true, false},   // -90
        {Vector(0, -1), 5, false, false},  // -95 exactly
        {Vector(0, -1), -4, true, false},  // -86
        {Vector(0, 1), 0, false, true},    // 90
        {Vector(1, 0), 0, false, false},   // ahead
    };
    for (const Case& c : cases) {
        std::unique_ptr<WorldState> ws = quietWorld();
        ws->me->position = Vector3f(0, 0, 0.5f);
        ws->me->orientation = c.orientation;
        ws->ballPos = c.ball;
        ws->update();
        EXPECT_EQ(ws->cBallOnMyLeft, c.left) << ws->ballRelDir;
        EXPECT_EQ(ws->cBallOnMyRight, c.right) << ws->ballRelDir;
        EXPECT_EQ(ws->cBallOnMySide, c.left || c.right) << ws->ballRelDir;
        EXPECT_EQ(ws->cFacingBall, c.ball.x > 0) << ws->ballRelDir;
    }
}

TEST(WorldUpdate, UnseenObjectsKeepTheirPlaceWhileConfidenceDecays)
{
    std::unique_ptr<WorldState> ws = quietWorld();
    Player* opp = ws->opponentTeam[4];
    opp->position = Vector3f(1, 2, 0);
    opp->head.position = Vector3f(1, 2, 0.5f);
    opp->head.conf = 0.8f;
    opp->lFoot.conf = 0.6f;
    ws->ball->conf = 0.9f;
    for (int i = 0; i < 10; ++i)
        ws->update();
    EXPECT_EQ(opp->position, Vector3f(1, 2, 0));
    EXPECT_NEAR(opp->conf, 0.8 * std::pow(0.95, 10), 1e-5);
    EXPECT_NEAR(ws->ball->conf, 0.9 * std::pow(0.95, 10), 1e-5);
    // A part far from its player is pulled onto it.
    EXPECT_EQ(opp->rFoot.position, Vector3f(1, 2, 0));
}

// Messages of a camera standing upright at chosen places, seen through the
// parser: localisation, the ball and its smoothing.
class SeenWorldTest : public ::testing::Test {
protected:
    WorldState& ws = Singleton<WorldState>::getInstance();
    std::unique_ptr<MessageParser> parser;
    double clock = 100;

    void SetUp() override
    {
        loadBody();
        parser.reset(new MessageParser());
        ws.setTeam("Probe");
        ws.setUnum(1);
        ws.setSide("left");
    }

    void see(const synthetic::Pose& cam, const synthetic::Point* ball)
    {
        clock += 0.02;
        parser->parseMessage(synthetic::message(clock, cam, true, ball));
        ASSERT_EQ(ws.me->positionUpdateCycle, ws.cycle) << "not localised";
    }

    void blind()
    {
        clock += 0.02;
        char text[64];
        std::snprintf(text, sizeof text, "(time (now %.2f))(HJ (n hj1) (ax 0.00))", clock);
        parser->parseMessage(text);
    }

    // The referee's play mode `pm`, 10 s of the game clock after the last
    // one: past the hold of the mode after our own set piece.
    void playMode(const char* pm)
    {
        clock += 0.02;
        gameTime += 10;
        char text[160];
        std::snprintf(text, sizeof text, "(time (now %.2f))(GS (t %.2f) (pm %s))(HJ (n hj1) (ax 0.00))", clock,
                      gameTime, pm);
        parser->parseMessage(text);
    }
    double gameTime = 100;
};

// Unseen for a while, as after a fall, the inclinations follow the
// accelerometer rather than keep the last seen ones; a localisation sets them
// again.
TEST_F(SeenWorldTest, InclinationsFollowTheAccelerometerWhileNoLandmarkIsSeen)
{
    struct Case {
        double ax, ay, az;
        float front, side;
    };
    const Case cases[] = {
        {0, 0, 9.81, 0, 0},                  // upright
        {0, -4.905, 8.496, 30, 0},           // leaning forward
        {0, 9.81, 0.5, -87.1, 0},            // on the back
        {3.355, 0, 9.218, 0, -20},           // leaning right
        {-9.81, 0, 0, 0, 90},                // on the left side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ax << " " << c.ay << " " << c.az);
        see({-3, 0, 0.55, 0}, nullptr);
        ws.me->vertInclinFront = 60;  // as the last sighting in a fall left them
        ws.me->vertInclinSide = -80;
        char acc[96];
        std::snprintf(acc, sizeof acc, "(ACC (n torso) (a %.3f %.3f %.3f))", c.ax, c.ay, c.az);
        for (int i = 0; i < 20; ++i) {
            clock += 0.02;
            parser->parseMessage("(time (now " + std::to_string(clock) + "))" + acc);
        }
        EXPECT_NEAR(ws.me->vertInclinFront, c.front, 0.2);
        EXPECT_NEAR(ws.me->vertInclinSide, c.side, 0.2);
        // Seen again, upright: the localisation's own.
        see({-3, 0, 0.55, 0}, nullptr);
        EXPECT_NEAR(ws.me->vertInclinFront, 0, 0.5);
        EXPECT_NEAR(ws.me->vertInclinSide, 0, 0.5);
    }
}

// Within the few cycles between two sightings the localisation's
// inclinations stand, whatever the accelerometer reads.
TEST_F(SeenWorldTest, InclinationsOfARecentSightingStand)
{
    see({-3, 0, 0.55, 0}, nullptr);
    for (int i = 0; i < 3; ++i) {
        clock += 0.02;
        parser->parseMessage("(time (now " + std::to_string(clock) + "))(ACC (n torso) (a 0 -9.81 0.5))");
    }
    EXPECT_NEAR(ws.me->vertInclinFront, 0, 0.5);
}

TEST_F(SeenWorldTest, BallIsCarriedAlongHalfOfAShortMoveButNotAlongABeam)
{
    const synthetic::Point ball = {0, 0, 0.042};
    see({-3, 0, 0.55, 0}, &ball);
    see({-3, 0, 0.55, 0}, &ball);
    EXPECT_NEAR(ws.ball->position.x, 0, 0.03);
    EXPECT_NEAR(ws.ball->position.y, 0, 0.03);

    // One metre forward: the ball lands half a metre beyond its sighting.
    see({-2, 0, 0.55, 0}, &ball);
    EXPECT_NEAR(ws.ballUnfilteredPos.x, 0, 0.03);
    EXPECT_NEAR(ws.ball->position.x, 0.5, 0.03);
    EXPECT_NEAR(ws.ball->position.y, 0, 0.03);
    EXPECT_NEAR(ws.ballPos.x, 0.5, 0.03);

    // A jump of 2.5 m: the sighting is taken as it is.
    see({-2, 2.5, 0.55, 0}, &ball);
    EXPECT_NEAR(ws.ball->position.x, 0, 0.03);
    EXPECT_NEAR(ws.ball->position.y, 0, 0.03);
}

TEST_F(SeenWorldTest, FirstLocalisationTakesTheBallAsSeen)
{
    // A new shirt number gives a new record of myself, never localised.
    ws.setUnum(5);
    ASSERT_TRUE(ws.me->prevPosition.empty());
    const synthetic::Point ball = {1, 0, 0.042};
    see({-1, 0, 0.55, 0}, &ball);
    EXPECT_NEAR(ws.ball->position.x, 1, 0.03);
    EXPECT_NEAR(ws.ball->position.y, 0, 0.03);
}

TEST_F(SeenWorldTest, ConfidenceDecaysWhileNothingIsSeen)
{
    const synthetic::Point ball = {1, 0.5, 0.042};
    see({-3, 0, 0.55, 0}, &ball);
    EXPECT_FLOAT_EQ(ws.me->conf, 1);
    EXPECT_FLOAT_EQ(ws.ball->conf, 1);
    Vector3f seenAt = ws.ball->position;
    for (int i = 0; i < 10; ++i)
        blind();
    EXPECT_NEAR(ws.ball->conf, std::pow(0.95, 10), 1e-5);
    EXPECT_NEAR(ws.me->conf, std::pow(0.95, 10), 1e-5);
    EXPECT_EQ(ws.ball->position, seenAt);
}

TEST_F(SeenWorldTest, ShirtThreeTracesIntoTheLineBufferOnlyWithDebugLogging)
{
    // Shirt 3 traces its choice of the fastest carrier every localised cycle.
    struct Row {
        bool active;
        log_level_t level;
        int cycles;
        bool traced;
    } rows[] = {
        {false, log_DEBUG, 3000, false},
        {true, log_INFO, 300, false},
        {true, log_DEBUG, 1100, true},
    };
    ws.setUnum(3);
    const synthetic::Point ball = {1, 0.5, 0.042};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.active << " " << r.level);
        LogParameters::instance().active(r.active);
        LogParameters::instance().level(r.level);
        LogFixture::drainBuffer();
        ::testing::internal::CaptureStdout();
        for (int i = 0; i < r.cycles; ++i)
            see({-3, 0, 0.55, 0}, &ball);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        const std::string held = LogFixture::drainBuffer();
        EXPECT_EQ(printed.find("FASTC update") != std::string::npos, r.traced);
        if (!r.traced) {
            EXPECT_EQ(held, "");
        }
        // Printed once full: never more than one batch is held.
        EXPECT_LT(occurrences(held, "FASTC update"), 1024u);
    }
    LogParameters::instance().active(false);
    LogParameters::instance().level(log_TRACE);
}

} // namespace

// A change of play mode may come with the ball put elsewhere by the referee:
// its place counts as unseen until the next sighting, unless the referee put
// it on a spot known exactly.
TEST_F(SeenWorldTest, BallPlaceIsUnseenFromAPlayModeChangeToTheNextSighting)
{
    struct Row {
        const char* mode;
        bool unseen;
    } rows[] = {
        {"KickIn_Left", true},  // along the line where it went out
        {"free_kick_left", true},
        {"corner_kick_left", false},
        {"goal_kick_left", false},
        {"KickOff_Left", false},
    };
    const synthetic::Point ball = {1, 0.5, 0.042};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        see({-3, 0, 0.55, 0}, &ball);
        EXPECT_FALSE(ws.ballPlaceUnseen());
        playMode(row.mode);
        EXPECT_EQ(row.unseen, ws.ballPlaceUnseen());
        blind();
        EXPECT_EQ(row.unseen, ws.ballPlaceUnseen());
        see({-3, 0, 0.55, 0}, &ball);
        EXPECT_FALSE(ws.ballPlaceUnseen());
        playMode("PlayOn");
    }
}

// The referee puts the ball on its set piece's spot, where a robot that did
// not see it go out would not look for it: from the change of play mode to
// the next sighting, the ball lies on that spot (on the side of the field it
// was last placed on; a kick-in's where it went out along the line).
TEST_F(SeenWorldTest, AtASetPieceTheBallLiesOnItsSpotUntilTheNextSighting)
{
    struct Row {
        const char* mode;
        float seenLeft;  // the ball seen 4 m ahead of me, this far to my left
        float x, y;      // where it lies after the change (+y to the right)
    } rows[] = {
        {"KickIn_Left", -0.5f, 1, 9.958f},       {"KickIn_Right", 0.5f, 1, -9.958f},
        {"corner_kick_left", -0.5f, 14.958f, 5.483f}, {"corner_kick_right", 0.5f, -14.958f, -5.483f},
        {"goal_kick_left", -0.5f, -14, 0},        {"goal_kick_right", 0.5f, 14, 0},
        {"KickOff_Right", -0.5f, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        playMode("PlayOn");
        const synthetic::Point ball = {1, r.seenLeft, 0.042};
        see({-3, 0, 0.55, 0}, &ball);
        ASSERT_NEAR(ws.ballPos.y, -r.seenLeft, 0.1);
        playMode(r.mode);
        EXPECT_NEAR(ws.ballPos.x, r.x, 0.1);
        EXPECT_NEAR(ws.ballPos.y, r.y, 0.001);
        EXPECT_NEAR(ws.ball->position.x, ws.ballPos.x, 1e-6);
        blind();
        EXPECT_NEAR(ws.ballPos.y, r.y, 0.001) << "unseen";
        see({-3, 0, 0.55, 0}, &ball);
        EXPECT_NEAR(ws.ballPos.y, -r.seenLeft, 0.1) << "seen again";
    }
    playMode("PlayOn");
}
