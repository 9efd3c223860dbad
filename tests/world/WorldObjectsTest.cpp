/*
 * Checks the records the world state keeps about things on the field: a moving object's position
 * history and the velocity drawn from it, the ball's averaging windows, and the questions a player
 * can answer about its body. The motion tests feed positions one update at a time, because
 * velocity and track depend on how many updates came before and in which order. Others set fields
 * directly and test one calculation at its limits. The goal direction test uses the shared
 * WorldState and therefore sets the side itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "utils/Singleton.h"
#include "world/Ball.h"
#include "world/LandMark.h"
#include "world/MobileObject.h"
#include "world/Player.h"
#include "world/WorldState.h"

namespace {

// Moves obj to p the way the world state does: the old position goes into
// the history first.
void moveTo(MobileObject& obj, const Vector3f& p)
{
    // Must come before the assignment. The other way round, the newest history entry would equal
    // the current position and wasBeamed() would find no jump.
    obj.updatePrevPosition(obj.position);
    obj.position = p;
}

} // namespace

TEST(MobileObject, StartsEmptyAndStill)
{
    MobileObject obj;
    EXPECT_TRUE(obj.prevPosition.empty());
    EXPECT_TRUE(obj.filtered.empty());
    EXPECT_EQ(obj.getVelocity(), 0.0f);
    EXPECT_EQ(obj.conf, 0.0f);
    EXPECT_FALSE(obj.seen);
}

// Of 26 positions pushed, the first falls off the back: the newest, 26, is at the front and the
// oldest left is 2.
TEST(MobileObject, KeepsTheNewest25PreviousPositions)
{
    MobileObject obj;
    for (int i = 1; i <= 26; ++i)
        obj.updatePrevPosition(Vector3f(static_cast<float>(i), 0, 0));
    ASSERT_EQ(obj.prevPosition.size(), 25u);
    EXPECT_EQ(obj.prevPosition.front().x, 26.0f);
    EXPECT_EQ(obj.prevPosition.back().x, 2.0f);
}

// Up to the 74th update the velocity is exactly 0 while the filtered track fills. The 75th gives
// the first value, and the track stays at 74 points because an old one makes room.
TEST(MobileObject, VelocityAppearsOnThe75thUpdate)
{
    MobileObject obj;
    for (int i = 1; i <= 74; ++i) {
        moveTo(obj, Vector3f(0.01f * i, 0.01f * i, 0));
        ASSERT_EQ(obj.getVelocity(), 0.0f) << "update " << i;
    }
    EXPECT_EQ(obj.filtered.size(), 74u);
    moveTo(obj, Vector3f(0.75f, 0.75f, 0));
    EXPECT_GT(obj.getVelocity(), 0.0f);
    EXPECT_EQ(obj.filtered.size(), 74u);
}

// A steady walk of one step per 0.02-s cycle along several directions, the
// two axes included, at several places.
TEST(MobileObject, ConstantVelocityIsMeasured)
{
    struct Case {
        float x0, y0, dx, dy;
    };
    // A step of 0.01 m in 0.02 s is 0.5 m/s, and -0.008 m is -0.4 m/s. Motion along y keeps x
    // constant, the case in which minQuad() finds no slope.
    const Case cases[] = {
        {0, 0, 0.01f, 0.01f},   {1.3f, -2.7f, 0.004f, -0.006f},
        {-3, 2.1f, 0.01f, 0},   {0.1f, 4.7f, 0, -0.008f},
        {5, 5, -0.01f, 0.002f},
    };
    for (const Case& c : cases) {
        MobileObject obj;
        // Set directly, so that the first moveTo() puts the starting place into the history.
        obj.position = Vector3f(c.x0, c.y0, 0);
        // 120 updates go well past the 75 needed before a velocity appears.
        for (int i = 1; i <= 120; ++i)
            moveTo(obj, Vector3f(c.x0 + c.dx * i, c.y0 + c.dy * i, 0));
        Vector3f v = obj.getVelXY();
        EXPECT_NEAR(v.x, c.dx / 0.02f, 1e-2) << c.dx << ", " << c.dy;
        EXPECT_NEAR(v.y, c.dy / 0.02f, 1e-2) << c.dx << ", " << c.dy;
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_NEAR(obj.getVelocity(), std::hypot(c.dx, c.dy) / 0.02f, 1e-2);
    }
}

// With equal points a line fit has no spread to divide by, so this guards against a velocity or
// track that is not a number. The small tolerance allows for rounding at places such as 0.1 that
// floats cannot hold exactly.
TEST(MobileObject, StandingObjectHasZeroVelocity)
{
    const Vector3f places[] = {Vector3f(0, 0, 0), Vector3f(2.5f, -1.25f, 0),
                               Vector3f(0.1f, 0.3f, 0.2f), Vector3f(-7.3f, 4.1f, 0)};
    for (const Vector3f& at : places) {
        MobileObject obj;
        obj.position = at;
        for (int i = 0; i < 100; ++i)
            moveTo(obj, at);
        EXPECT_TRUE(std::isfinite(obj.getVelocity()));
        EXPECT_NEAR(obj.getVelocity(), 0.0f, 1e-4) << at;
        for (const Vector3f& q : obj.filtered) {
            EXPECT_NEAR(q.x, at.x, 1e-4);
            EXPECT_NEAR(q.y, at.y, 1e-4);
        }
    }
}

TEST(MobileObject, TrackOfAnAxisMoverStaysOnTheAxis)
{
    MobileObject obj;
    obj.position = Vector3f(1.5f, 0, 0);
    for (int i = 1; i <= 60; ++i)
        moveTo(obj, Vector3f(1.5f, 0.02f * i, 0));
    // Both fitted slopes are 0 here: the track takes the position at the
    // time of the update, the one being replaced.
    for (const Vector3f& q : obj.filtered) {
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
        EXPECT_EQ(q.x, 1.5f);
    }
    // The 60th update still works on the 59th position, so the newest track point is at 0.02 * 59
    // = 1.18, not 1.2.
    EXPECT_FLOAT_EQ(obj.filtered.back().y, 0.02f * 59);
}

TEST(MobileObject, BeamJumpIsSeenAndVelocityStaysFinite)
{
    Player p(4);
    // 80 updates, so that a velocity is already being computed when the jump comes.
    for (int i = 0; i < 80; ++i)
        moveTo(p, Vector3f(-2, 1, 0));
    EXPECT_FALSE(p.wasBeamed());
    // The jump is sqrt(6² + 2²), about 6.3 m, well over the two-metre limit.
    moveTo(p, Vector3f(-8, 3, 0));
    EXPECT_TRUE(p.wasBeamed());
    EXPECT_TRUE(std::isfinite(p.getVelocity()));
    // Staying put makes the last two positions equal, so the beam is reported for one update only.
    moveTo(p, Vector3f(-8, 3, 0));
    EXPECT_FALSE(p.wasBeamed());
}

// The result holds the intercept in x and the slope in y: the points lie on y = 1 + 2x, which
// gives (1, 2) and no residual.
TEST(MobileObject, MinQuadFitsALineAndItsResidual)
{
    MobileObject obj;
    double x[] = {0, 1, 2, 3};
    double y[] = {1, 3, 5, 7};
    Vector3f line = obj.minQuad(x, y, 4);
    EXPECT_FLOAT_EQ(line.x, 1);
    EXPECT_FLOAT_EQ(line.y, 2);
    EXPECT_FLOAT_EQ(obj.errQuad, 0);

    double sameX[] = {2, 2, 2};
    double someY[] = {1, 2, 6};
    line = obj.minQuad(sameX, someY, 3);
    EXPECT_EQ(line.x, 0.0f);
    EXPECT_EQ(line.y, 0.0f);
    // Without spread in x the line falls back to y = 0, and the residual is the sum of the squared
    // y values, 41.
    EXPECT_FLOAT_EQ(obj.errQuad, 1 + 4 + 36);

    // No points give a zero line, and the residual of 41 from the call before must not remain.
    line = obj.minQuad(x, y, 0);
    EXPECT_EQ(line.x, 0.0f);
    EXPECT_EQ(obj.errQuad, 0.0f);
}

// Adds velocity times time: 1 + 0.5 * 2 = 2 and 2 - 1 * 2 = 0. The height is not carried over but
// becomes 0.
TEST(MobileObject, EstimatedPositionExtrapolates)
{
    MobileObject obj;
    obj.position = Vector3f(1, 2, 0.5f);
    obj.velXY = Vector3f(0.5f, -1, 0);
    Vector3f p = obj.estimedPos(2);
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_EQ(p.z, 0.0f);
}

// Each window averages four samples and starts with zeros, so one real sample counts for a
// quarter: position 4 gives 1, velocity 20 gives 5 and acceleration 100 gives 25.
TEST(Ball, WindowsStartWithFourZeroSamples)
{
    Ball ball;
    ball.setPosition(Vector3f(4, 0, 0));
    EXPECT_FLOAT_EQ(ball.position.x, 4);
    EXPECT_FLOAT_EQ(ball.filteredPos.x, 1);
    EXPECT_FLOAT_EQ(ball.filteredVelVec.back().x, 20);
    EXPECT_FLOAT_EQ(ball.filteredVel.x, 5);
    EXPECT_FLOAT_EQ(ball.filteredAccVec.back().x, 100);
    EXPECT_FLOAT_EQ(ball.filteredAcc.x, 25);
    EXPECT_EQ(ball.filteredPosVec.size(), 4u);
    EXPECT_EQ(ball.filteredVelVec.size(), 4u);
    EXPECT_EQ(ball.filteredAccVec.size(), 4u);

    // Four equal samples later the windows hold only that position.
    for (int i = 0; i < 4; ++i)
        ball.setPosition(Vector3f(4, 0, 0));
    EXPECT_FLOAT_EQ(ball.filteredPos.x, 4);
    // The jump from 0 to 4 has left the velocity window by now, so nothing of it remains in the
    // average.
    EXPECT_FLOAT_EQ(ball.filteredVel.x, 0);
}

TEST(Ball, HeadingForOurGoal)
{
    WorldState& ws = Singleton<WorldState>::getInstance();
    // Puts our goal at x = -15. The object is shared within the program, so a side set elsewhere
    // could otherwise decide the result.
    ws.setSide("left");
    ASSERT_EQ(ws.myGoalPos, Vector(-15, 0));

    struct Case {
        Vector oldest, newest;
        bool expected;
    };
    // The path is extended to the goal line at x = -15. In the first case y grows by 0.1 over 2 m,
    // so over the 5 m from x = -10 it reaches 0.25.
    const Case cases[] = {
        {Vector(-10, 0), Vector(-12, 0.1f), true},   // crosses at y = 0.25
        {Vector(-10, 0), Vector(-12, 1), false},     // crosses at y = 2.5
        {Vector(-10, 2), Vector(-10, -3), false},    // parallel to the goal line
        {Vector(3, 3), Vector(3, 3), false},         // lying still
        {Vector(0, 1), Vector(-5, 0.8f), true},      // crosses at y = 0.4
    };
    for (const Case& c : cases) {
        // A new ball for each case, as its windows remember earlier samples. With fewer than three
        // calls at the old spot, a starting zero would still be the oldest sample.
        Ball ball;
        ball.setPosition(Vector3f(c.oldest.x, c.oldest.y, 0));
        ball.setPosition(Vector3f(c.oldest.x, c.oldest.y, 0));
        ball.setPosition(Vector3f(c.oldest.x, c.oldest.y, 0));
        ball.setPosition(Vector3f(c.oldest.x, c.oldest.y, 0));
        ball.setPosition(Vector3f(c.newest.x, c.newest.y, 0));
        // Window now: oldest three at the old spot, newest at the new one.
        EXPECT_EQ(ball.isInOurGoalDirection(), c.expected) << c.oldest << " -> " << c.newest;
    }
}

TEST(Player, StartsWithItsNumberAndRole)
{
    Player goalie(1);
    EXPECT_EQ(goalie.unum, 1);
    EXPECT_TRUE(goalie.getRole().isGoalie());
    Player other(7);
    EXPECT_EQ(other.getRole().getIdRole(), NO_ROLE);
    // Infinite until a distance is set, so that a finite one compares as nearer.
    EXPECT_TRUE(std::isinf(other.distToBall));
    EXPECT_EQ(other.markedOppNum, 0);
    EXPECT_EQ(other.getMarkedOppNum(), 0);

    Role r(7, KEC);
    other.setRole(r);
    EXPECT_EQ(other.getRole().unum, 7);
    EXPECT_EQ(other.getRole().getIdRole(), KEC);
}

// The limit itself does not count as standing; the head has to be above it.
TEST(Player, StandingNeedsTheHeadAbove27cm)
{
    Player p(3);
    p.head.position.z = 0.27f;
    EXPECT_FALSE(p.isStanding());
    p.head.position.z = 0.28f;
    EXPECT_TRUE(p.isStanding());
}

// A lying robot is as far as the middle of its body: halfway from its head to
// its feet, of the parts seen with the confidence asked for.
TEST(Player, BodyMiddleOfALyingRobotFromThePartsSeen)
{
    struct Row {
        const char* what;
        float head, lFoot, rFoot;  // the parts' confidences
        Vector middle;
    } rows[] = {
        {"all seen", 1, 1, 1, Vector(0.25f, 0.1f)},
        {"one foot seen", 1, 1, 0.1f, Vector(0.25f, 0.15f)},
        {"no head seen", 0.1f, 1, 1, Vector(0.5f, 0.2f)},
        {"no foot seen", 1, 0.1f, 0.1f, Vector(-1, -1)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Player p(3);
        // Far from the body parts on purpose: (-1, -1) as a result shows that the method fell back
        // to the player's position.
        p.position = Vector3f(-1, -1, 0.1f);
        p.head.position = Vector3f(0, 0, 0.1f);
        p.lFoot.position = Vector3f(0.5f, 0.3f, 0.05f);
        p.rFoot.position = Vector3f(0.5f, 0.1f, 0.05f);
        // The confidence asked for is 0.3, so 0.1 means not seen. With everything seen, the feet
        // average to (0.5, 0.2), and halfway from the head at (0, 0) is (0.25, 0.1). Without the
        // head, the feet's average is the answer.
        p.head.conf = r.head;
        p.lFoot.conf = r.lFoot;
        p.rFoot.conf = r.rFoot;
        EXPECT_NEAR(p.bodyMiddle(0.3f).x, r.middle.x, 1e-5);
        EXPECT_NEAR(p.bodyMiddle(0.3f).y, r.middle.y, 1e-5);
        // Every part counts when no confidence is asked for.
        EXPECT_NEAR(p.bodyMiddle().x, 0.25f, 1e-5);
    }
    // The head at 0.5 m makes this player standing, so its position is returned unchanged, without
    // averaging in the head at 2.05.
    Player standing(4);
    standing.position = Vector3f(2, 3, 0.5f);
    standing.head.position = Vector3f(2.05f, 3, 0.5f);
    EXPECT_NEAR(standing.bodyMiddle().x, 2, 1e-5);
    EXPECT_NEAR(standing.bodyMiddle().y, 3, 1e-5);
}

// With no history there is nothing to compare, so the answer is no. Exactly 2 m is not enough
// either.
TEST(Player, BeamNeedsAJumpOfMoreThanTwoMetres)
{
    Player p(3);
    EXPECT_FALSE(p.wasBeamed());
    p.prevPosition.push_front(Vector3f(0, 0, 0));
    p.position = Vector3f(2, 0, 0);
    EXPECT_FALSE(p.wasBeamed());
    p.position = Vector3f(2.01f, 0, 0);
    EXPECT_TRUE(p.wasBeamed());
}

TEST(Player, ClosestBodyPart)
{
    Player me(2);
    Player other(9);
    me.head.position = Vector3f(0, 0, 0.5f);
    me.rLowerArm.position = Vector3f(0.1f, -0.1f, 0.3f);
    me.lLowerArm.position = Vector3f(0.1f, 0.1f, 0.3f);
    me.lFoot.position = Vector3f(0, 0.05f, 0);
    me.rFoot.position = Vector3f(0, -0.05f, 0);
    other.head.position = Vector3f(1, 0, 0.5f);
    other.lLowerArm.position = Vector3f(0.8f, 0.5f, 0.3f);
    other.rLowerArm.position = Vector3f(0.6f, -0.2f, 0.3f);
    other.lFoot.position = Vector3f(1, 0.05f, 0);
    other.rFoot.position = Vector3f(1, -0.05f, 0);
    // The two right arms are nearest, about 0.51 m apart, while the heads are 1 m apart. The
    // result is the other player's part on the field, without its height.
    EXPECT_EQ(me.closestBodyPartPosition(&other), Vector(0.6f, -0.2f));

    // All parts further than 100 m: nothing is found.
    Player far(10);
    far.head.position = far.lLowerArm.position = far.rLowerArm.position =
        far.lFoot.position = far.rFoot.position = Vector3f(200, 0, 0);
    // Finding nothing is reported as the zero vector.
    EXPECT_EQ(me.closestBodyPartPosition(&far), Vector(0, 0));
}

// The constructor sets only the id here; name and sighting start out empty.
TEST(LandMark, KeepsItsId)
{
    LandMark lm(3);
    EXPECT_EQ(lm.id, 3);
    EXPECT_TRUE(lm.name.empty());
    EXPECT_FALSE(lm.seen);
}
