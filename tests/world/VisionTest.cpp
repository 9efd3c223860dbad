#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/Matrix4D.h"
#include "physics/AgentModel.h"
#include "physics/Types.h"
#include "utils/Singleton.h"
#include "world/Ball.h"
#include "world/Player.h"
#include "world/Vision.h"
#include "world/WorldState.h"

TEST(Gaze, TiltCentresTheBallInsideTheUsableRange)
{
    struct Row {
        float vertical, tilt, decided;
    } rows[] = {{30, -30, 0}, {30, 20, 45}, {-30, -20, -40}, {10, 5, 15}, {NAN, 0, 0}};
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(Vision::centringTilt(r.vertical, r.tilt), r.decided) << r.vertical << " " << r.tilt;
}

TEST(Gaze, SearchSweepsPanAndTilt)
{
    for (float t : {0.0f, 0.1f, 0.7f, 3.3f}) {
        EXPECT_FLOAT_EQ(Vision::searchPan(t), 120 * std::sin(5 * t));
        EXPECT_FLOAT_EQ(Vision::searchTilt(t), 45 * std::sin(1.23 * t));
        EXPECT_LE(std::fabs(Vision::searchPan(t)), 120);
    }
}

TEST(Gaze, ViewsRankBallWithTwoLandmarksFirst)
{
    const float two[] = {10, 20};
    const float three[] = {5, 10, 30};
    struct Row {
        const char* what;
        bool ball;
        float ballPan;
        const float* marks;
        int count;
        float util;
    } rows[] = {
        {"ball and two landmarks", true, 5, two, 2, 40},
        {"ball, landmarks wider than the ball", true, 30, two, 2, 30},
        {"ball alone", true, 30, two, 1, 30.0f / 150},
        {"three landmarks, no ball", false, 80, three, 3, 1},
        {"two landmarks, no ball", false, 80, two, 2, 0},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(Vision::viewUtility(r.ball, r.ballPan, r.marks, r.count), r.util) << r.what;
}

TEST(GazeOlderRule, LandmarkPanByTheirSpreadAroundTheBall)
{
    struct Row {
        const char* what;
        float ballAngle;
        std::vector<float> horizontal;
        float panNow;
        bool used;
        float pan;
    } rows[] = {
        // First two on either side of the ball: between them.
        {"straddling", 0, {-20, 30, 100, 170}, 10, true, 15},
        // Both on one side: halfway from the ball to the second.
        {"one side", 0, {10, 20, 90}, 0, true, 10},
        // Halfway lands more than 90 degrees off the ball: turned round.
        {"turned round", 0, {5, 10, 15}, 100, true, -75},
        // First two 130 apart: halfway to the third, on the first's side.
        {"wide, third on a side", 0, {60, -70, 100}, 0, true, 50},
        // ... not when the third is 120 or more from the ball.
        {"wide, third too far", 0, {60, -70, 130}, 0, false, 0},
        // A candidate outside the neck's range is not used.
        {"out of range", 0, {-20, 30, 100}, 115, false, 0},
        {"one landmark", 0, {10}, 0, false, 0},
        {"none", 0, {}, 0, false, 0},
    };
    for (const Row& r : rows) {
        float pan = -999;
        EXPECT_EQ(Vision::landmarkPan(r.ballAngle, r.horizontal.data(), static_cast<int>(r.horizontal.size()), r.panNow,
                                      pan),
                  r.used)
            << r.what;
        if (r.used) {
            EXPECT_NEAR(pan, r.pan, 1e-4f) << r.what;
        }
    }
}

TEST(GazeOlderRule, WithoutLandmarksThePanFollowsMyOrientation)
{
    struct Row {
        float x, orientation, pan;
    } rows[] = {{-3, 30, 30}, {0, -30, -30}, {3, 30, -150}, {3, -30, 150}, {3, 0, 180}};
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(Vision::orientationPan(r.x, r.orientation), r.pan) << r.x << " " << r.orientation;
}

// The older rule over a world state: localised, it pans between the ball and
// the landmarks and centres the ball's tilt; not localised, it keeps both
// until my confidence falls below 0.1, and then sweeps the pan only.
TEST(GazeOlderRule, KeepsItsAnglesBetweenCallsAndSearchesWhenLost)
{
    WorldState& ws = Singleton<WorldState>::getInstance();
    AgentModel& body = Singleton<AgentModel>::getInstance();
    if (body.getNumberOfJoints() == 0)
        body.initialize(std::string(QV_DATA_DIR) + "/nao.xml");
    ws.setSide("left");
    ASSERT_FLOAT_EQ(ws.theirGoalPos.x, 15);
    ws.fieldToHeadTransf = Matrix4D();
    ws.me->position = Vector3f(-5, 0, 0.5f);
    ws.me->orientation = 0;
    ws.me->conf = 1;
    ws.cycle = ws.me->positionUpdateCycle = 7;
    ws.cTime = 0.3f;
    body.setHingeJointAngle(Types::ijHj1, 0);
    body.setHingeJointAngle(Types::ijHj2, -30);
    // The ball 40 degrees left and 30 up: the three landmarks nearest it in
    // angle are the corner flag and the two posts of their goal, all to its
    // right, so the head turns halfway from the ball to the nearer post.
    ws.ball->relPosition = Vector3f(2, 40, 30).toCartesian();
    Vision vision;
    vision.decideLookingDirection();
    const float post = static_cast<float>(std::atan2(1.05, 20) * 180 / M_PI);
    EXPECT_NEAR(ws.decidedPanAngle, (post + 40) / 2, 1e-3f);
    EXPECT_NEAR(ws.decidedTiltAngle, 0, 1e-3f);

    ws.cycle = 8;
    ws.ball->relPosition = Vector3f(2, -40, 10).toCartesian();
    ws.decidedPanAngle = ws.decidedTiltAngle = 99;
    vision.decideLookingDirection();
    EXPECT_NEAR(ws.decidedPanAngle, (post + 40) / 2, 1e-3f);
    EXPECT_NEAR(ws.decidedTiltAngle, 0, 1e-3f);

    ws.me->conf = 0.05f;
    vision.decideLookingDirection();
    EXPECT_FLOAT_EQ(ws.decidedPanAngle, Vision::searchPan(0.3f));
    EXPECT_NEAR(ws.decidedTiltAngle, 0, 1e-3f);

    // Localised but unsure: sweeps the pan, centres the tilt.
    ws.cycle = ws.me->positionUpdateCycle = 9;
    ws.cTime = 0.5f;
    vision.decideLookingDirection();
    EXPECT_FLOAT_EQ(ws.decidedPanAngle, Vision::searchPan(0.5f));
    EXPECT_NEAR(ws.decidedTiltAngle, -20, 1e-3f);
}
