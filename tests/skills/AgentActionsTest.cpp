#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "physics/AgentModel.h"
#include "physics/BodyObject.h"
#include "physics/Types.h"
#include "skills/AgentActions.h"
#include "skills/IKPose.h"
#include "skills/OmniDirectionalKick.h"
#include "skills/OmniWalk/OmniWalkPrevCtrl.h"
#include "skills/OmniWalkZMP.h"
#include "skills/SlotBehavior.h"
#include "utils/communication/Actions.h"
#include "world/QueryWorld.h"

#include "TextCount.h"
#include "WalkCommand.h"

namespace {

// A keyframe motion run to its end.
void finish(SlotBehavior* b) { b->currSlot = static_cast<int>(b->slots.size()); }

// The sign of a step's length, a tenth of a millimetre counting as none.
int sign(double v) { return (v > 1e-4) - (v < -1e-4); }

} // namespace

class ActionLibrary : public QueryWorld {
protected:
    AgentActions& actions = Singleton<AgentActions>::getInstance();
    Actions& effectors = Singleton<Actions>::getInstance();
    AgentState& posture = *actions.aState;

    int robotType = 0;

    void SetUp() override
    {
        QueryWorld::SetUp();
        effectors.ss.str("");
        actions.currBehavior = actions.prevBehavior = actions.bZeroWalk;
        actions.bZeroWalk->init();
        actions.lastGetup = nullptr;
        actions.linedUp = false;
        robotType = actions.mod->robotType;
    }

    // Tests may switch the robot type; the model is shared.
    void TearDown() override
    {
        actions.mod->robotType = robotType;
        QueryWorld::TearDown();
    }

    // Current behaviour b, started now.
    void run(Behavior* b)
    {
        actions.currBehavior = b;
        b->init();
    }

    // The type-0 body model, loaded afresh.
    AgentModel& naoModel()
    {
        AgentModel& model = *actions.mod;
        model.initialize(std::string(QV_DATA_DIR) + "/nao.xml");
        return model;
    }

    // The get-up from the side ends at `t` s; a second later the robot lies on
    // its front with the knees bent as the walk's stance leaves them.
    void rolledOntoTheFrontBySideGetup(float t)
    {
        ws.cTime = t;
        run(actions.bOpenandCloseArms[actions.mod->robotType]);
        finish(actions.bOpenandCloseArms[actions.mod->robotType]);
        actions.checkGettingUp();
        ws.cTime = t + 1;
        for (int id : {Types::ijLlj4, Types::ijRlj4})
            actions.mod->getJoint(id)->setAngle(-61);
    }

    // Fallen onto the front or the back after the stop motion, the get-up
    // begins with `motion`.
    void fallenRisesWith(states fallen, Behavior* motion)
    {
        run(actions.bStop);
        posture.mRising = false;
        posture.setAgentState(fallen);
        actions.Getup();
        EXPECT_EQ(actions.currBehavior, motion);
        EXPECT_EQ(posture.getAgentState(), fallen == AS_FALLEN_FRONT ? AS_RISING_FRONT : AS_RISING_BACK);
        EXPECT_TRUE(posture.isRising());
    }

    // Fallen onto the front, the get-up's first motion `first` ends and the
    // get-up from the front `front` follows at once.
    void frontGetupFollows(SlotBehavior* first, Behavior* front)
    {
        run(actions.bStop);
        posture.setAgentState(AS_FALLEN_FRONT);
        actions.Getup();
        finish(first);
        actions.checkGettingUp();
        EXPECT_EQ(actions.currBehavior, front);
        EXPECT_TRUE(posture.isRising());
        EXPECT_TRUE(actions.doGetup());
    }

    // The ball at the origin, me at `me` facing `heading`, the walk current
    // and between two steps: where every kick may start.
    void betweenStepsAt(Vector me, float heading)
    {
        setBall(Vector(0, 0));
        placeMe(me, heading);
        run(actions.bOmniWalkZmp);
        actions.bOmniWalkZmp->isStepFinished = true;
    }

    // Not lined up and between steps at `me`, facing `heading`: whether the
    // taker still lines up behind our set piece's ball at the origin for a
    // kick along +x, the walk's step planned with its limits lifted.
    bool linesUpFrom(Vector me, float heading)
    {
        actions.linedUp = false;
        betweenStepsAt(me, heading);
        bool liningUp = false;
        withStepLimitsLifted(*actions.bOmniWalkZmp,
                             [&] { liningUp = actions.lineUpBehindDeadBall(Vector(0, 0), 0, 0); });
        return liningUp;
    }

    // The walk's planned step in the field frame, the robot facing `heading`:
    // its sideways step is along the body's -y.
    Vector stepInField(float heading)
    {
        const OmniWalkZMP& walk = *actions.bOmniWalkZmp;
        Vector step(static_cast<float>(walk.stepSizeX), static_cast<float>(-walk.stepSizeY));
        return step.rotate(heading);
    }

    // The walk-and-kick approach to the super kick has just ended; kickToTarget
    // toward target decides what follows.
    void approachEndsKickingTo(Vector target)
    {
        run(actions.bOmniWalkPrevCtrl);
        actions.bOmniWalkPrevCtrl->SetPlanner(OmniWalkPrevCtrl::WALK_AND_SUPERKICK);
        actions.bOmniWalkPrevCtrl->currPlanner->SetFinished(true);
        actions.kickToTarget(target);
    }

    // Whether the omnidirectional kick starts toward (10, 0) from between two
    // steps at `me`, the last one carried by the left foot or the right.
    bool omniKickStarts(Vector me, float heading, bool leftCarried)
    {
        betweenStepsAt(me, heading);
        actions.bOmniWalkZmp->transitionLeftFoot.support = leftCarried;
        actions.bOmniWalkZmp->transitionRightFoot.support = !leftCarried;
        actions.shouldDynamickKick = true;
        actions.lastDynamickKick = ws.gTime;
        actions.dynamicKickToTarget(Vector(10, 0), false);
        return actions.currBehavior == static_cast<Behavior*>(actions.bOmniKick);
    }

    // The step the walk is given toward type 0's omnidirectional kick from
    // between two steps at `me`, the ball at (0, 0), with the ball seen at
    // `sighting` from the torso (+y to my right) if given, `judged` when the
    // step the kick starts after has just ended. The walk's limits on the
    // change of step are lifted to read the command; its x is ahead, its y to
    // the left.
    std::pair<double, double> omniStepFrom(Vector me, bool judged, std::optional<Vector> sighting = std::nullopt)
    {
        actions.mod->robotType = 0;
        OmniWalkZMP& walk = *actions.bOmniWalkZmp;
        betweenStepsAt(me, 0);
        walk.transitionLeftFoot.support = !judged;
        walk.transitionRightFoot.support = judged;
        if (sighting) {
            ws.ballFromTorsoSeen = *sighting;
            ws.ballFromTorsoCycle = ws.cycle;
        }
        withStepLimitsLifted(walk, [&] { actions.dynamicKickToTarget(Vector(10, 0), false); });
        EXPECT_EQ(actions.currBehavior, actions.bOmniWalkZmp);
        return {walk.stepSizeX, walk.stepSizeY};
    }

    // The same at type 0's stance: 0.15 m behind the ball, 0.055 m to its left.
    std::pair<double, double> creepStepFor(Vector sighting, bool judged)
    {
        return omniStepFrom(Vector(-0.15f, -0.055f), judged, sighting);
    }
};

TEST_F(ActionLibrary, HoldsTheSharedPostureState)
{
    EXPECT_EQ(actions.aState, &Singleton<AgentState>::getInstance());
}

TEST_F(ActionLibrary, LoadsSixtyMotionsFromThirtyNineFiles)
{
    std::vector<AgentActions::MotionLoad> loads = AgentActions::motionLoads();
    EXPECT_EQ(loads.size(), 60u);
    std::set<std::string> files;
    for (const auto& l : loads)
        files.insert(l.file);
    EXPECT_EQ(files.size(), 39u);
    EXPECT_EQ(loads.front().file, "movs/zero/ZeroWalkPosition.xml");
    EXPECT_EQ(loads.back().file, "movs/zero/ZeroPosition.xml");

    struct Row {
        SlotBehavior* b;
        const char* name;
    } rows[] = {
        {actions.bGetupFront[2], "GetupFrontT0"},   {actions.bGetupBack[2], "GetupBackT0"},
        {actions.bGetupFront[3], "GetupFrontT3"},   {actions.bSKickLeft[1], "SuperKickRightT1"},
        {actions.bSKickRight[1], "SuperKickRightT1"}, {actions.bGoalKickRight[1], "SuperKickRightT1"},
        {actions.bGoalKickLeft[4], "SuperKickLeftT4"}, {actions.bGoalKickLeft[2], "SGoalKickLeftT2"},
        {actions.bStdKickLeft[2], "New5mKickLeft2ZMPH1"}, {actions.bStdKickRight[0], "New5mKickRight2ZMP"},
        {actions.bFallLeft, "FallToLeft"},          {actions.bZero, "ZeroPosition"},
        {actions.bOpenandCloseArms[0], "OpenandCloseArms"}, {actions.bOpenandCloseArms[1], "OpenandCloseArmsFlat"},
        {actions.bOpenandCloseArms[3], "OpenandCloseArmsFlat"}, {actions.bOpenandCloseArms[4], "OpenandCloseArms"},
        {actions.bLieFlatBack[0], "LieFlatBack"},   {actions.bArmsOverhead, "ArmsOverhead"},
        {actions.bLieFlatBack[3], "LieFlatBack"},   {actions.bLieFlatBack[4], "LieFlatBackT4"},
    };
    for (const Row& r : rows) {
        ASSERT_NE(r.b, nullptr) << r.name;
        EXPECT_EQ(r.b->getName(), r.name);
    }
    // Each slot has its own object, even where two name one file.
    EXPECT_NE(actions.bSKickLeft[1], actions.bSKickRight[1]);
    EXPECT_NE(actions.bGetupFront[0], actions.bGetupFront[2]);
}

TEST_F(ActionLibrary, WalkCommandSwitchesOnlyFromFinishedBehavioursOrTheApproach)
{
    struct Row {
        const char* what;
        Behavior* current;
        bool finished;
        bool switches;
    } rows[] = {
        {"a running kick keeps running", actions.bSKickRight[0], false, false},
        {"a finished kick gives way", actions.bSKickRight[0], true, true},
        {"a running get-up keeps running", actions.bGetupBack[0], false, false},
        {"the approach gives way at once", actions.bOmniWalkPrevCtrl, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        run(r.current);
        if (r.finished)
            finish(static_cast<SlotBehavior*>(r.current));
        posture.mRising = true;
        posture.setAgentState(AS_RISING_BACK);
        actions.ZMPWalkOmniCall(0.5, 0, 200);
        EXPECT_EQ(actions.currBehavior, r.switches ? static_cast<Behavior*>(actions.bOmniWalkZmp) : r.current);
        EXPECT_EQ(posture.getAgentState(), AS_WALKING);
        EXPECT_FALSE(posture.isRising());
    }
}

TEST_F(ActionLibrary, GetupFitsThePostureAndTheMotionBeforeIt)
{
    struct Row {
        const char* what;
        states state;
        Behavior* current;
        SlotBehavior* motion;
        states after;
    } rows[] = {
        {"front", AS_FALLEN_FRONT, actions.bStop, actions.bGetupFront[0], AS_RISING_FRONT},
        {"back", AS_FALLEN_BACK, actions.bStop, actions.bGetupBack[0], AS_RISING_BACK},
        {"side", AS_FALLEN_SIDE, actions.bStop, actions.bOpenandCloseArms[0], AS_RISING_SIDE},
        {"after a left dive", AS_FALLEN_FRONT, actions.bFallLeft, actions.bGetupFrontTurningRight, AS_FALLEN_FRONT},
        {"after a right dive", AS_FALLEN_BACK, actions.bFallRight, actions.bGetupFrontTurningLeft, AS_FALLEN_BACK},
        {"from the hockey posture", AS_FALLEN_BACK, actions.bGoalieHockey, actions.bGetupFromHockey, AS_FALLEN_BACK},
        {"standing: nothing", AS_STANDING, actions.bStop, nullptr, AS_STANDING},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        run(r.current);
        posture.mRising = false;
        posture.setAgentState(r.state);
        actions.Getup();
        EXPECT_EQ(actions.currBehavior, r.motion ? static_cast<Behavior*>(r.motion) : r.current);
        EXPECT_EQ(posture.getAgentState(), r.after);
        EXPECT_EQ(posture.isRising(), r.motion != nullptr);
    }
    run(actions.bGetupFrontTurningLeft);
    EXPECT_TRUE(actions.isGettingUpTurning());
}

// A fall in the walk leaves the robot on its back with the knees bent, from
// where the get-up's sit-up falls back: it first lies flat, then the get-up
// from the back follows at once, without the pause between two get-ups.
// Type 3 lies flat first from any landing on the back.
TEST_F(ActionLibrary, OnTheBackWithBentKneesTheGetupLiesFlatFirst)
{
    AgentModel& model = naoModel();
    struct Row {
        const char* what;
        int type;
        float left, right;  // knee angles
        SlotBehavior* motion;
    } rows[] = {
        {"both knees bent as in the walk", 0, -61, -61, actions.bLieFlatBack[0]},
        {"one knee nearly straight", 0, -61, -10, actions.bGetupBack[0]},
        {"both nearly straight, as after a tip", 0, -5, -5, actions.bGetupBack[0]},
        {"type 3, both nearly straight", 3, -5, -5, actions.bLieFlatBack[3]},
        {"type 4, both nearly straight", 4, -5, -5, actions.bGetupBack[4]},
        {"type 4, both knees bent: its own", 4, -61, -61, actions.bLieFlatBack[4]},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        actions.mod->robotType = r.type;
        model.getJoint(Types::ijLlj4)->setAngle(r.left);
        model.getJoint(Types::ijRlj4)->setAngle(r.right);
        fallenRisesWith(AS_FALLEN_BACK, r.motion);
    }
    actions.mod->robotType = robotType;

    model.getJoint(Types::ijLlj4)->setAngle(-61);
    model.getJoint(Types::ijRlj4)->setAngle(-61);
    run(actions.bStop);
    posture.setAgentState(AS_FALLEN_BACK);
    actions.Getup();
    ws.cTime = 20;
    ws.lastGetupFinishedTime = 5;
    finish(actions.bLieFlatBack[robotType]);
    actions.checkGettingUp();
    EXPECT_EQ(actions.currBehavior, actions.bGetupBack[robotType]);
    EXPECT_TRUE(posture.isRising());
    EXPECT_TRUE(actions.doGetup());
    EXPECT_FLOAT_EQ(ws.lastGetupFinishedTime, 5);
    for (int id : {Types::ijLlj4, Types::ijRlj4})
        model.getJoint(id)->setAngle(0);
}

// The get-up from the side ends in the walk's stance; when it rolls the robot
// onto its front, the robot first lies flat and the get-up from the front
// follows at once. Other falls onto the front rise as before.
TEST_F(ActionLibrary, RolledOntoTheFrontBySideGetupTheGetupLiesFlatFirst)
{
    AgentModel& model = naoModel();
    struct Row {
        const char* what;
        int type;
        SlotBehavior* before;  // the get-up that ended last
        float since;           // seconds since it ended
        float knee;            // both knees
        SlotBehavior* motion;
    } rows[] = {
        {"just rolled over by the side get-up", 0, actions.bOpenandCloseArms[0], 1.0f, -61, actions.bZero},
        {"type 4 just rolled over", 4, actions.bOpenandCloseArms[4], 1.0f, -61, actions.bZero},
        {"type 3 just rolled over: its own get-up", 3, actions.bOpenandCloseArms[3], 1.0f, -61, actions.bGetupFront[3]},
        {"long after the side get-up", 0, actions.bOpenandCloseArms[0], 5.0f, -61, actions.bGetupFront[0]},
        {"after the get-up from the back", 0, actions.bGetupBack[0], 1.0f, -61, actions.bGetupFront[0]},
        {"knees straight after the side get-up", 0, actions.bOpenandCloseArms[0], 1.0f, -5, actions.bGetupFront[0]},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        model.robotType = r.type;
        ws.cTime = 10;
        run(r.before);
        posture.mRising = true;
        finish(r.before);
        actions.checkGettingUp();
        EXPECT_FALSE(posture.isRising());
        ws.cTime = 10 + r.since;
        model.getJoint(Types::ijLlj4)->setAngle(r.knee);
        model.getJoint(Types::ijRlj4)->setAngle(r.knee);
        fallenRisesWith(AS_FALLEN_FRONT, r.motion);
    }
    model.robotType = 0;

    rolledOntoTheFrontBySideGetup(10);
    frontGetupFollows(actions.bZero, actions.bGetupFront[0]);
    EXPECT_FLOAT_EQ(ws.lastGetupFinishedTime, 10);
    for (int id : {Types::ijLlj4, Types::ijRlj4})
        model.getJoint(id)->setAngle(0);
}

// Face down with both arms along the body (a dive, a roll onto the front by
// the get-up from the side), the arms first go overhead and the get-up from
// the front follows at once, without the pause between two get-ups.
TEST_F(ActionLibrary, FaceDownWithTheArmsAlongTheBodyTheArmsGoOverheadFirst)
{
    AgentModel& model = naoModel();
    struct Row {
        const char* what;
        int type;
        float left, right;  // shoulder pitch
        SlotBehavior* motion;
    } rows[] = {
        {"both along the body, as in a dive", 0, -90, -90, actions.bArmsOverhead},
        {"type 3, both along the body", 3, -100, -80, actions.bArmsOverhead},
        {"type 4, both along the body", 4, -90, -90, actions.bArmsOverhead},
        {"one arm ahead", 0, -90, 0, actions.bGetupFront[0]},
        {"both overhead, as in a tip", 3, 90, 90, actions.bGetupFront[3]},
        {"both ahead, as in the walk", 1, 7, 7, actions.bGetupFront[1]},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        model.robotType = r.type;
        model.getJoint(Types::ijLaj1)->setAngle(r.left);
        model.getJoint(Types::ijRaj1)->setAngle(r.right);
        fallenRisesWith(AS_FALLEN_FRONT, r.motion);
    }

    model.robotType = 3;
    ws.cTime = 20;
    ws.lastGetupFinishedTime = 19.5f;
    for (int id : {Types::ijLaj1, Types::ijRaj1})
        model.getJoint(id)->setAngle(-90);
    frontGetupFollows(actions.bArmsOverhead, actions.bGetupFront[3]);
    EXPECT_FLOAT_EQ(ws.lastGetupFinishedTime, 19.5f);

    // Rolled onto the front by the get-up from the side, which ends with the
    // arms down, the arms go overhead rather than the body lying flat.
    model.robotType = 0;
    rolledOntoTheFrontBySideGetup(30);
    fallenRisesWith(AS_FALLEN_FRONT, actions.bArmsOverhead);
    for (int id : {Types::ijLaj1, Types::ijRaj1, Types::ijLlj4, Types::ijRlj4})
        model.getJoint(id)->setAngle(0);
}

TEST_F(ActionLibrary, AFallenRobotStopsThenGetsUpAfterThePause)
{
    posture.mFallen = true;
    posture.setAgentState(AS_FALLEN_BACK);
    ws.cTime = 10;
    ws.lastGetupFinishedTime = 9.5f;

    // First the stop motion, even though a get-up would be allowed later.
    actions.checkGettingUp();
    EXPECT_TRUE(actions.doGetup());
    EXPECT_EQ(actions.currBehavior, actions.bStop);
    EXPECT_EQ(posture.getAgentState(), AS_STOP);

    // The stop motion over, 0.5 s after the last get-up: free.
    finish(actions.bStop);
    posture.setAgentState(AS_FALLEN_BACK);
    actions.checkGettingUp();
    EXPECT_FALSE(actions.doGetup());

    // 0.75 s after: the get-up starts and holds the body until it ends.
    ws.cTime = 10.25f;
    actions.checkGettingUp();
    EXPECT_TRUE(actions.doGetup());
    EXPECT_EQ(actions.currBehavior, actions.bGetupBack[0]);
    EXPECT_TRUE(posture.isRising());
    EXPECT_TRUE(actions.doGetup());

    finish(actions.bGetupBack[0]);
    ws.cTime = 12;
    actions.checkGettingUp();
    EXPECT_FALSE(posture.isRising());
    EXPECT_FLOAT_EQ(ws.lastGetupFinishedTime, 12);
}

// Risen, the walk takes over at once and keeps going while the fall test
// rests; the get-up from the side ends lying, and the fall it began with
// stands until the next get-up.
TEST_F(ActionLibrary, RisenTheWalkTakesOverAtOnce)
{
    struct Case {
        const char* what;
        SlotBehavior* getup;
        states rising;
        bool walks;
    } cases[] = {
        {"from the back", actions.bGetupBack[0], AS_RISING_BACK, true},
        {"from the front", actions.bGetupFront[0], AS_RISING_FRONT, true},
        {"from the front, turning", actions.bGetupFrontTurningLeft, AS_RISING_FRONT, true},
        {"from the side", actions.bOpenandCloseArms[0], AS_RISING_SIDE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws.cTime = 10;
        posture.mFallen = true;
        posture.mRising = true;
        posture.setAgentState(c.rising);
        run(c.getup);
        finish(c.getup);
        actions.checkGettingUp();
        EXPECT_EQ(posture.isFallen(), !c.walks);
        // Two cycles within the fall test's rest.
        for (float t : {10.02f, 10.04f}) {
            ws.cTime = t;
            actions.checkGettingUp();
            if (!actions.doGetup())
                actions.ZMPWalkOmniCall(0.3, 0, 0);
            EXPECT_EQ(actions.currBehavior == actions.bOmniWalkZmp, c.walks) << t;
        }
    }
    posture.mFallen = false;
}

TEST_F(ActionLibrary, AfterTheSideGetupTheNextGetupWaitsOnlyAMoment)
{
    struct Case {
        const char* what;
        int type;
        SlotBehavior* ended;
        float since;
        bool due;
    } cases[] = {
        {"just after the side get-up", 0, actions.bOpenandCloseArms[0], 0.1f, false},
        {"0.2 s after the side get-up", 0, actions.bOpenandCloseArms[0], 0.2f, true},
        {"type 3, 0.2 s after the side get-up", 3, actions.bOpenandCloseArms[3], 0.2f, true},
        {"type 4, 0.2 s after the side get-up", 4, actions.bOpenandCloseArms[4], 0.2f, false},
        {"type 4, 0.75 s after the side get-up", 4, actions.bOpenandCloseArms[4], 0.75f, false},
        {"type 4, 1.15 s after the side get-up", 4, actions.bOpenandCloseArms[4], 1.15f, true},
        {"type 2, 0.75 s after the side get-up", 2, actions.bOpenandCloseArms[2], 0.75f, true},
        {"0.2 s after the get-up from the back", 0, actions.bGetupBack[0], 0.2f, false},
        {"0.75 s after the get-up from the back", 0, actions.bGetupBack[0], 0.75f, true},
    };
    for (const Case& c : cases) {
        actions.mod->robotType = c.type;
        ws.cTime = 20;
        posture.mRising = true;
        run(c.ended);
        finish(c.ended);
        actions.checkGettingUp();
        ws.cTime = 20 + c.since;
        // The fall test and the get-up keep the same pause.
        EXPECT_EQ(actions.fallCheckDue(), c.due) << c.what;
        run(actions.bStop);
        finish(actions.bStop);
        actions.checkGettingUp();
        posture.mFallen = true;
        posture.setAgentState(AS_FALLEN_BACK);
        EXPECT_EQ(actions.doGetup(), c.due) << c.what;
        EXPECT_EQ(actions.currBehavior != actions.bStop, c.due) << c.what;
        EXPECT_EQ(posture.isRising(), c.due) << c.what;
    }
}

TEST_F(ActionLibrary, AbortedApproachReturnsToTheWalkOutsideSomeSetPieces)
{
    struct Row {
        int playMode;
        bool walks;
    } rows[] = {{PLAY_ON, true}, {QUORVEL_KICKIN, false}, {QUORVEL_GOAL_KICK, false}, {QUORVEL_KICKOFF, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.playMode);
        ws.game->playmode = r.playMode;
        actions.currBehavior = actions.bOmniWalkPrevCtrl;
        actions.bOmniWalkPrevCtrl->init();
        if (!actions.bOmniWalkPrevCtrl->Aborted())
            GTEST_SKIP() << "the approach does not report aborted without a plan";
        actions.doGetup();
        EXPECT_EQ(actions.currBehavior == actions.bOmniWalkZmp, r.walks);
    }
}

TEST_F(ActionLibrary, ServerPassStopsAtTheFirstOpponentOnTheBall)
{
    struct Row {
        const char* what;
        float opp2, opp4, opp6;
        int passes;
    } rows[] = {
        {"two near, none on the ball", 1.5f, 3, 1.9f, 2},
        {"one near before one on the ball", 1.5f, 0.5f, 1.9f, 1},
        {"on the ball first", 0.9f, 1.5f, 1.5f, 0},
        {"exactly 2 m is not near, exactly 1 m not on the ball", 2, 1, 2, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        effectors.ss.str("");
        place(opp(2), Vector(r.opp2, 0));
        place(opp(4), Vector(0, r.opp4));
        place(opp(6), Vector(-r.opp6, 0));
        actions.serverPass();
        EXPECT_EQ(occurrences(effectors.ss.str(), "(pass)"), static_cast<std::size_t>(r.passes));
    }
}

// Types 1 and 4 kick clockwise of the body, so the body faces 5 and 7
// degrees counter-clockwise of the target: a negative angle in the
// field frame, whose +y lies to the robot's right. Type 3 kicks 3 degrees
// counter-clockwise of it and faces that far clockwise.
TEST_F(ActionLibrary, KickAimAndKeyframeKickByTypePlayModeAndFoot)
{
    place(ws.me, Vector(0, 0));
    ws.me->orientation = 0;
    struct Aim {
        int type;
        float deg;
    } aims[] = {{0, 0}, {1, -5}, {2, 0}, {3, 3}, {4, -7}};
    for (const Aim& a : aims) {
        Vector t = actions.aimedTarget(Vector(5, 0), a.type);
        EXPECT_NEAR(t.getDirection(), a.deg, 1e-3) << a.type;
        EXPECT_NEAR(t.length(), 5, 1e-4) << a.type;
    }
    struct Row {
        int playMode, foot, type;
        SlotBehavior* kick;
    } rows[] = {
        {QUORVEL_GOAL_KICK, 1, 0, actions.bGoalKickLeft[0]},
        {QUORVEL_GOAL_KICK, 0, 4, actions.bGoalKickRight[4]},
        {QUORVEL_FREE_KICK, 1, 3, actions.bSKickRight[3]},
        {QUORVEL_CORNER_KICK, 1, 2, actions.bSKickRight[2]},
        {PLAY_ON, 1, 2, actions.bSKickLeft[2]},
        {PLAY_ON, 0, 1, actions.bSKickRight[1]},
    };
    for (const Row& r : rows)
        EXPECT_EQ(actions.keyframeKick(r.playMode, r.foot, r.type), r.kick) << r.playMode << " " << r.foot;
}

// The long kick starts (the one-cycle foot hold) once I stand 0.1 to 0.2 m
// from the ball, within 5 degrees of the kick direction and with the ball
// within 15 degrees of it, also when those angles straddle the half turn. At
// our set pieces but the kick-off the band is 0.17 to 0.23 m: from nearer,
// lowering the feet into the approach's stance touches the still ball, and
// the kick then touches it a second time.
TEST_F(ActionLibrary, LongKickStartsWhenAlignedWithinItsBand)
{
    ws.gTime = 10;
    struct Row {
        const char* what;
        Vector me;
        float heading;
        Vector target;
        bool starts;
        int playmode = PLAY_ON;
    } rows[] = {
        {"kick along +x, aligned", Vector(-0.15f, 0), 1, Vector(10, 0), true},
        {"kick along +x, heading 8 off", Vector(-0.15f, 0), 8, Vector(10, 0), false},
        {"kick along +x, ball too far", Vector(-0.3f, 0), 0, Vector(10, 0), false},
        {"kick at -179, heading 179", Vector(0.15f, 0.0026f), 179, Vector(-10, -0.17f), true},
        {"kick at 179, heading -178", Vector(0.15f, -0.0026f), -178, Vector(-10, 0.17f), true},
        {"kick at 179, heading 170", Vector(0.15f, -0.0026f), 170, Vector(-10, 0.17f), false},
        {"in play, 0.22 m", Vector(-0.22f, 0), 0, Vector(10, 0), false},
        {"kick-in, 0.15 m", Vector(-0.15f, 0), 0, Vector(10, 0), false, QUORVEL_KICKIN},
        {"kick-in, 0.19 m", Vector(-0.19f, 0), 0, Vector(10, 0), true, QUORVEL_KICKIN},
        {"corner, 0.22 m", Vector(-0.22f, 0), 0, Vector(10, 0), true, QUORVEL_CORNER_KICK},
        {"goal kick, 0.16 m", Vector(-0.16f, 0), 0, Vector(10, 0), false, QUORVEL_GOAL_KICK},
        {"free kick, 0.25 m", Vector(-0.25f, 0), 0, Vector(10, 0), false, QUORVEL_FREE_KICK},
        {"kick-off, 0.15 m", Vector(-0.15f, 0), 0, Vector(10, 0), true, QUORVEL_KICKOFF},
    };
    for (const Row& r : rows) {
        ws.game->playmode = r.playmode;
        actions.linedUp = false;
        betweenStepsAt(r.me, r.heading);
        actions.kickToTarget(r.target);
        EXPECT_EQ(actions.currBehavior == actions.bIKPose, r.starts) << r.what;
    }
    ws.game->playmode = PLAY_ON;
}

// Stepping from the walk into the approach's stance in one cycle throws the
// robot over: the approach starts only after several cycles of lowering.
// (Types 1 and 4 aim askew and are left out here.)
TEST_F(ActionLibrary, LongKickLowersIntoTheApproachStanceBeforeTheApproach)
{
    ws.gTime = 10;
    for (int t : {0, 2, 3}) {
        actions.mod->robotType = t;
        betweenStepsAt(Vector(-0.15f, 0), 0);
        actions.kickToTarget(Vector(10, 0));
        ASSERT_EQ(actions.currBehavior, actions.bIKPose) << t;
        int cycles = 0;
        while (actions.currBehavior == actions.bIKPose && cycles < 100) {
            actions.currBehavior->execute();
            actions.kickToTarget(Vector(10, 0));
            ++cycles;
        }
        EXPECT_EQ(actions.currBehavior, actions.bOmniWalkPrevCtrl) << t;
        EXPECT_GE(cycles, 10) << t;
    }
}

// The approach to the keyframe kick sets its feet as far aside as the robot
// type's kick chain asks.
TEST_F(ActionLibrary, ApproachToTheKeyframeKickTakesTheTypesSideShift)
{
    ws.gTime = 10;
    for (int t : {0, 4}) {
        actions.mod->robotType = t;
        const KickChain saved = actions.kickChain[t];
        actions.kickChain[t].kickDeviation = 0;
        actions.kickChain[t].keyframeApproachSide = 0.01f * (t + 1);
        betweenStepsAt(Vector(-0.15f, 0), 0);
        actions.kickToTarget(Vector(10, 0));
        for (int cycles = 0; actions.currBehavior == actions.bIKPose && cycles < 100; ++cycles) {
            actions.currBehavior->execute();
            actions.kickToTarget(Vector(10, 0));
        }
        ASSERT_EQ(actions.currBehavior, actions.bOmniWalkPrevCtrl) << t;
        EXPECT_FLOAT_EQ(actions.bOmniWalkPrevCtrl->pWAKPlanner->currKickParams.side, 0.01f * (t + 1)) << t;
        actions.kickChain[t] = saved;
    }
}

// When the walk-and-kick approach ends, the keyframe kick starts only with the
// ball ahead of the right foot, where its swing meets it; else I go back into
// the approach's stance and approach again.
TEST_F(ActionLibrary, KeyframeKickAfterTheApproachOnlyWithTheBallWithinItsReach)
{
    ws.gTime = 10;
    struct Row {
        const char* what;
        int type;
        Vector me;
        float heading;
        bool kicks;
    } rows[] = {
        // The field frame has +y to my right.
        {"ahead of the right foot", 0, Vector(-0.16f, -0.09f), 0, true},
        {"ahead of the right foot, facing +y", 0, Vector(0.09f, -0.16f), 90, true},
        {"too far ahead", 0, Vector(-0.3f, -0.09f), 0, false},
        {"too close", 0, Vector(-0.05f, -0.09f), 0, false},
        {"left of the torso", 0, Vector(-0.16f, 0.03f), 0, false},
        {"too far to the right", 0, Vector(-0.16f, -0.2f), 0, false},
        // Nearer the middle the swing only grazes the ball; how near, how
        // far out and how far ahead it still kicks well depends on the type.
        {"inside the right foot", 0, Vector(-0.16f, -0.04f), 0, false},
        {"inside the right foot, type 4", 4, Vector(-0.16f, -0.04f), 0, false},
        {"ahead of the right foot, type 4", 4, Vector(-0.16f, -0.09f), 0, false},
        {"far outside the right foot, type 4", 4, Vector(-0.16f, -0.18f), 0, true},
        // Type 1's kick veers 15 to 33 degrees off from nearer the middle.
        {"ahead of the right foot, type 1", 1, Vector(-0.16f, -0.08f), 0, false},
        {"outside the right foot, type 1", 1, Vector(-0.16f, -0.12f), 0, true},
        {"far outside the right foot, type 1", 1, Vector(-0.16f, -0.15f), 0, false},
        {"outside the right foot, type 0", 0, Vector(-0.16f, -0.12f), 0, true},
        {"near the middle, type 3", 3, Vector(-0.16f, -0.07f), 0, false},
        {"ahead of the right foot, type 3", 3, Vector(-0.16f, -0.1f), 0, true},
        {"far ahead, type 3", 3, Vector(-0.2f, -0.1f), 0, false},
        {"ahead of the right foot, type 2", 2, Vector(-0.16f, -0.1f), 0, true},
        {"far ahead, type 2", 2, Vector(-0.2f, -0.1f), 0, false},
        {"far ahead, type 0", 0, Vector(-0.2f, -0.1f), 0, true},
    };
    for (const Row& r : rows) {
        actions.mod->robotType = r.type;
        setBall(Vector(0, 0));
        placeMe(r.me, r.heading);
        approachEndsKickingTo(Vector(0, 0) + Vector(10, 0).rotate(r.heading));
        Behavior* kick = actions.keyframeKick(PLAY_ON, 0, actions.robotType());
        EXPECT_EQ(actions.currBehavior == kick, r.kicks) << r.what;
        EXPECT_EQ(actions.currBehavior == actions.bIKPose, !r.kicks) << r.what;
    }
}

// The ball is judged from the newest sighting taken through the body model
// while it is recent, not from the ball's field position; without one of late
// the field position decides.
TEST_F(ActionLibrary, KeyframeKickAfterTheApproachJudgesTheBallByTheNewestSighting)
{
    ws.gTime = 10;
    ws.cycle = 100;
    struct Row {
        const char* what;
        Vector me;         // where the field positions put me, the ball at the origin
        Vector sighting;   // the ball from the torso, +y to my right
        unsigned age;      // cycles since the sighting
        bool kicks;
    } rows[] = {
        {"the field position inside the foot, the sighting ahead of it", Vector(-0.16f, -0.04f),
         Vector(0.16f, 0.09f), 0, true},
        {"the field position ahead of the foot, the sighting inside it", Vector(-0.16f, -0.09f),
         Vector(0.16f, 0.04f), 3, false},
        {"an old sighting inside the foot", Vector(-0.16f, -0.09f), Vector(0.16f, 0.04f), 16, true},
        {"an old sighting ahead of the foot", Vector(-0.16f, -0.04f), Vector(0.16f, 0.09f), 16, false},
    };
    for (const Row& r : rows) {
        actions.mod->robotType = 0;
        setBall(Vector(0, 0));
        placeMe(r.me, 0);
        ws.ballFromTorsoSeen = r.sighting;
        ws.ballFromTorsoCycle = ws.cycle - r.age;
        approachEndsKickingTo(Vector(10, 0));
        Behavior* kick = actions.keyframeKick(PLAY_ON, 0, actions.robotType());
        EXPECT_EQ(actions.currBehavior == kick, r.kicks) << r.what;
    }
    ws.ballFromTorsoCycle = 0;
}

// Once the swing of the keyframe kick it started after the approach is over,
// kickToTarget sets the kicking foot down behind the hips, one stance width
// beside the support foot, for the robot types that fall backward out of the
// follow-through; the other types, and a kick it did not start, play on.
TEST_F(ActionLibrary, KeyframeKickAfterTheApproachCatchesItsFollowThroughByType)
{
    ws.gTime = 10;
    struct Row {
        const char* what;
        int type;
        bool fromApproach;
        bool swingOver;
        bool catches;
    } rows[] = {
        {"type 1, a kick not from the approach", 1, false, true, false},
        {"type 1 after the swing", 1, true, true, true},
        {"type 1 during the swing", 1, true, false, false},
        {"type 3 after the swing", 3, true, true, false},
        {"type 0 after the swing", 0, true, true, false},
        {"type 2 after the swing", 2, true, true, false},
        {"type 4 after the swing", 4, true, true, false},
    };
    for (const Row& r : rows) {
        actions.mod->robotType = r.type;
        SlotBehavior* kick = actions.keyframeKick(PLAY_ON, 0, r.type);
        if (r.fromApproach) {
            setBall(Vector(0, 0));
            placeMe(Vector(-0.16f, -0.115f), 0);
            approachEndsKickingTo(Vector(10, 0));
            ASSERT_EQ(actions.currBehavior, kick) << r.what;
        } else {
            run(kick);
            posture.setAgentState(AS_KICKING);
        }
        int lastSwing = -1;
        for (int i = 0; i < static_cast<int>(kick->slots.size()); ++i)
            if (kick->slots[i].slotname == "KICK")
                lastSwing = i;
        ASSERT_GE(lastSwing, 0) << r.what;
        kick->currSlot = r.swingOver ? lastSwing + 1 : lastSwing;
        EXPECT_TRUE(actions.doGetup()) << r.what;
        EXPECT_EQ(actions.currBehavior == actions.bIKPose, r.catches) << r.what;
        if (!r.catches)
            continue;
        const IKPose& step = *actions.bIKPose;
        EXPECT_LT(step.rFTargetPos.x, -0.03f) << r.what;
        EXPECT_NEAR(step.lFTargetPos.y - step.rFTargetPos.y, 0.11f, 1e-4f) << r.what;
        EXPECT_FLOAT_EQ(step.rFTargetPos.z, step.lFInitPos.z) << r.what;
        EXPECT_FLOAT_EQ(step.lFTargetPos.x, step.lFInitPos.x) << r.what;
        EXPECT_FLOAT_EQ(step.lFTargetPos.y, step.lFInitPos.y) << r.what;
        EXPECT_FLOAT_EQ(step.lFTargetPos.z, step.lFInitPos.z) << r.what;
    }
}

// The omnidirectional kick does not steer: it starts only with the body
// facing the aim, and from a finished step the right foot carried: at the end
// of a step the swing leg is still bent, and the kick's stance straightening
// the right one would push the ball away.
TEST_F(ActionLibrary, OmniKickStartsOnlyFacingTheAim)
{
    ws.gTime = 10;
    struct Row {
        const char* what;
        float heading;
        bool leftCarried;
        bool starts;
    } rows[] = {
        {"aligned", 0, false, true},
        {"heading 8 off", 8, false, true},
        {"heading -8 off", -8, false, true},
        {"heading 15 off", 15, false, false},
        {"heading 30 off", -30, false, false},
        {"aligned, the left foot carried", 0, true, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(omniKickStarts(Vector(-0.145f, -0.0425f), r.heading, r.leftCarried), r.starts) << r.what;
    }
}

// It starts only with the ball (type 0's window) 0.12 to 0.2 m from the
// torso, at most 0.19 m ahead of it and 0.02 to 0.08 m to its right (the
// field frame's +y): nearer it pushes the ball in its stance, farther ahead
// or off the right foot's middle the swing only grazes it.
TEST_F(ActionLibrary, OmniKickStartsOnlyWithTheBallWithinTheSwing)
{
    ws.gTime = 10;
    struct Row {
        Vector me;
        bool starts;
    } rows[] = {
        {Vector(-0.10f, -0.045f), false},
        {Vector(-0.13f, -0.045f), true},
        {Vector(-0.15f, -0.045f), true},
        {Vector(-0.16f, -0.025f), true},
        {Vector(-0.16f, -0.06f), true},
        {Vector(-0.18f, -0.045f), true},
        {Vector(-0.195f, -0.02f), false},
        {Vector(-0.20f, -0.045f), false},
        {Vector(-0.15f, -0.01f), false},
        {Vector(-0.15f, -0.09f), false},
        {Vector(-0.15f, 0.055f), false},
    };
    for (const Row& r : rows) {
        // From afar first, so that no creep step of the row before holds the kick.
        omniKickStarts(Vector(-1, 0), 0, false);
        EXPECT_EQ(omniKickStarts(r.me, 0, false), r.starts) << r.me.x << " " << r.me.y;
    }
}

// The ball is judged from the newest sighting taken through the body model,
// not from the field positions, which are a few cm off while walking.
TEST_F(ActionLibrary, OmniKickJudgesTheBallByTheNewestSighting)
{
    ws.gTime = 10;
    ws.cycle = 100;
    actions.mod->robotType = 0;
    struct Row {
        const char* what;
        Vector me;        // where the field positions put me, the ball at the origin
        Vector sighting;  // the ball from the torso, +y to my right
        bool starts;
    } rows[] = {
        {"the field position left of the torso, the sighting before the right foot", Vector(-0.15f, 0.03f),
         Vector(0.15f, 0.045f), true},
        {"the field position before the right foot, the sighting left of the torso", Vector(-0.15f, -0.045f),
         Vector(0.15f, -0.03f), false},
    };
    for (const Row& r : rows) {
        ws.ballFromTorsoSeen = r.sighting;
        ws.ballFromTorsoCycle = ws.cycle;
        EXPECT_EQ(omniKickStarts(r.me, 0, false), r.starts) << r.what;
    }
    ws.ballFromTorsoCycle = 0;
}

// The walk decelerates by a bounded amount a step and follows a command a
// step late, so it stops at the omnidirectional kick's stance (type 0's: 0.15 m
// behind the ball and 0.055 m to its left) instead of overrunning it into the
// ball only if its last steps shrink with what remains: each takes the same
// share of the way left, at most a quarter of it. (The walk's own limit on
// the change of step is lifted here to read the command.)
TEST_F(ActionLibrary, OmniKickLastStepsShrinkWithTheWayLeft)
{
    ws.gTime = 10;
    actions.mod->robotType = 0;
    OmniWalkZMP& walk = *actions.bOmniWalkZmp;
    const double limit = walk.params.minDx;
    const float behind[] = {0.28f, 0.18f, 0.12f};
    double share = -1;
    for (float d : behind) {
        SCOPED_TRACE(d);
        betweenStepsAt(Vector(-0.15f - d, -0.055f), 0);
        actions.shouldDynamickKick = false;
        walk.lastDX = 0;
        walk.minDx = walk.params.minDx = -1;
        actions.dynamicKickToTarget(Vector(10, 0), false);
        EXPECT_EQ(actions.currBehavior, actions.bOmniWalkZmp);
        EXPECT_GT(walk.stepSizeX, 0);
        EXPECT_LE(walk.stepSizeX, 0.25 * d);
        if (share < 0)
            share = walk.stepSizeX / d;
        EXPECT_NEAR(walk.stepSizeX / d, share, 0.02 * share);
    }
    walk.minDx = walk.params.minDx = limit;
}

// Within its last steps but behind the omnidirectional kick's stance (type
// 0's: 0.15 m behind the ball and 0.055 m to its left) and off to its side,
// the walk steps only sideways until it lies in line with the stance: steps on
// toward it push the ball with the foot nearer it. In line with it, it steps
// on; ahead of it, back.
TEST_F(ActionLibrary, OmniKickLastStepsGoSidewaysFirstBesideTheStance)
{
    ws.gTime = 10;
    ws.cycle = 100;
    struct Row {
        const char* what;
        Vector me;
        int ahead;  // the sign of the step ahead
        int left;   // the sign of the step to the left
    } rows[] = {
        {"behind it and right of it", Vector(-0.20f, 0.06f), 0, 1},
        {"behind it and left of it", Vector(-0.20f, -0.17f), 0, -1},
        {"behind it, in line with it", Vector(-0.25f, -0.055f), 1, 0},
        {"ahead of it and right of it", Vector(-0.10f, 0.06f), -1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto [ahead, left] = omniStepFrom(r.me, false);
        EXPECT_EQ(sign(ahead), r.ahead);
        EXPECT_EQ(sign(left), r.left);
    }
}

// Arrived at the omnidirectional kick's stance (type 0's: 0.15 m behind the
// ball and 0.055 m to its left), the walk creeps toward the kick's window: on
// to a ball beyond it, back from one short of it (creeping on would push it
// away), sideways toward one beside it, as judged at the end of the step the
// kick starts after (the body sways from foot to foot), and holds that step
// until the next such judgement.
TEST_F(ActionLibrary, OmniKickCreepStepsTowardTheWindow)
{
    ws.gTime = 10;
    ws.cycle = 100;
    struct Row {
        const char* what;
        Vector sighting;  // the ball from the torso, +y to my right
        bool judged;      // the step the kick starts after has just ended
        int ahead;        // the sign of the step ahead
        int left;         // the sign of the step to the left
    } rows[] = {
        {"beyond the window, in line with it", Vector(0.24f, 0.045f), true, 1, 0},
        {"short of the window, in line with it", Vector(0.10f, 0.045f), true, -1, 0},
        {"left of the window", Vector(0.16f, -0.01f), true, 0, 1},
        {"right of the window", Vector(0.16f, 0.12f), true, 0, -1},
        {"short of it at the other foot's step, after one right of it", Vector(0.10f, 0.045f), false, 0, -1},
        {"short of it and left of it", Vector(0.10f, -0.01f), true, -1, 1},
        {"in line with it at the kick's step", Vector(0.24f, 0.045f), true, 1, 0},
        {"beyond its reach at its far right corner", Vector(0.19f, 0.07f), true, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto [ahead, left] = creepStepFor(r.sighting, r.judged);
        EXPECT_EQ(sign(ahead), r.ahead);
        EXPECT_EQ(sign(left), r.left);
    }
    ws.ballFromTorsoCycle = 0;
}

// The walk carries a step over the next ones: the creep's steps stay short
// (8 mm sideways, 10 mm on) however far the ball lies outside the window, or
// the body overshoots it sideways and its foot bumps a ball ahead. (Type 0's
// window: 0.12 to 0.19 m ahead, 0.02 to 0.08 m right.)
TEST_F(ActionLibrary, OmniKickCreepStepsStayShort)
{
    ws.gTime = 10;
    ws.cycle = 100;
    struct Row {
        Vector sighting;  // the ball from the torso, +y to my right
        double ahead, left;
    } rows[] = {
        {Vector(0.30f, 0.05f), 0.01, 0},
        {Vector(0.20f, 0.05f), 0.01, 0},
        {Vector(0.16f, 0.30f), 0, -0.008},
        {Vector(0.16f, 0.09f), 0, -0.008},
        {Vector(0.16f, -0.25f), 0, 0.008},
        {Vector(0.30f, -0.25f), 0.01, 0.008},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.sighting.x << ", " << r.sighting.y);
        const auto [ahead, left] = creepStepFor(r.sighting, true);
        EXPECT_NEAR(ahead, r.ahead, 1e-4);
        EXPECT_NEAR(left, r.left, 1e-4);
    }
    ws.ballFromTorsoCycle = 0;
}

// At our set piece the creep, once at the stance by the ball's sighting, goes
// on by the sighting while the body's sway carries the sighting out of the
// stance's box, instead of handing back to the last steps (which, by the
// field places, once stood still on the stance until the referee dropped the
// ball). A new approach starts afresh: its last steps edge toward the stance,
// by steps shorter than the creep's 8 mm.
TEST_F(ActionLibrary, AtOurSetPieceTheCreepGoesOnOutsideTheStancesBox)
{
    ws.gTime = 10;
    ws.cycle = 100;
    ws.game->playmode = QUORVEL_CORNER_KICK;
    // Type 0's stance box: the ball 0.15 m ahead and 0.055 m right, each
    // within 0.075 m; its window begins 0.02 m right.
    const Vector inBox(0.16f, 0.0f), outOfBox(0.16f, -0.03f);
    EXPECT_NEAR(creepStepFor(inBox, true).second, 0.008, 1e-4) << "at the stance, left of the window";
    ws.gTime += 0.1f;
    ws.cycle += 5;
    EXPECT_NEAR(creepStepFor(outOfBox, true).second, 0.008, 1e-4) << "creeping on";
    ws.gTime += 1;
    ws.cycle += 50;
    EXPECT_LT(creepStepFor(outOfBox, true).second, 0.004) << "a new approach";
    ws.ballFromTorsoCycle = 0;
    ws.game->playmode = PLAY_ON;
}

// The taker of our set piece may touch the ball only once, and the referee
// counts a touch that lasts 0.1 s as a second one. Its foot must not rest
// against the still ball: stepping right toward a ball beside the front of
// the right foot, the walk's drift ahead rested the foot's side against it,
// and a kick started from a ball nearer than the window's middle (type 0's:
// 0.155 m ahead) met it slowly. There the creep steps back from such a ball
// before any step toward it, and the kick waits for it. In play the whole
// window holds.
TEST_F(ActionLibrary, AtOurSetPieceTheCreepKeepsTheFootOffTheBallBeforeTheKick)
{
    ws.gTime = 10;
    ws.cycle = 100;
    struct Row {
        const char* what;
        int playmode;
        Vector sighting;  // the ball from the torso, +y to my right
        int ahead, left;  // the signs of the creep's steps
    } rows[] = {
        {"corner, right of the window beside the foot", QUORVEL_CORNER_KICK, Vector(0.13f, 0.12f), -1, 0},
        {"kick-in, right of the window beside the foot", QUORVEL_KICKIN, Vector(0.13f, 0.12f), -1, 0},
        {"corner, in line with the window beside the foot", QUORVEL_CORNER_KICK, Vector(0.14f, 0.05f), -1, 0},
        {"corner, left of the window beside the foot", QUORVEL_CORNER_KICK, Vector(0.13f, -0.01f), -1, 1},
        {"corner, right of the window ahead of the foot", QUORVEL_CORNER_KICK, Vector(0.17f, 0.12f), 0, -1},
        {"in play, right of the window beside the foot", PLAY_ON, Vector(0.13f, 0.12f), 0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ws.game->playmode = r.playmode;
        // A new approach each: from the stance's box, where the creep begins.
        ws.gTime += 1;
        ws.cycle += 50;
        const auto [ahead, left] = creepStepFor(r.sighting, true);
        EXPECT_EQ(sign(ahead), r.ahead);
        EXPECT_EQ(sign(left), r.left);
    }

    actions.mod->robotType = 0;
    struct Start {
        int playmode;
        Vector sighting;
        bool starts;
    } starts[] = {
        {PLAY_ON, Vector(0.14f, 0.05f), true},
        {QUORVEL_CORNER_KICK, Vector(0.14f, 0.05f), false},
        {QUORVEL_KICKIN, Vector(0.14f, 0.05f), false},
        {QUORVEL_CORNER_KICK, Vector(0.165f, 0.05f), true},
    };
    for (const Start& r : starts) {
        SCOPED_TRACE(testing::Message() << "kick, play mode " << r.playmode << ", ball " << r.sighting.x);
        ws.game->playmode = r.playmode;
        ws.gTime += 1;
        ws.cycle += 50;
        ws.ballFromTorsoSeen = Vector(0.24f, 0.045f);
        ws.ballFromTorsoCycle = ws.cycle;
        ASSERT_FALSE(omniKickStarts(Vector(-0.15f, -0.055f), 0, false)) << "creeping on";
        ws.ballFromTorsoSeen = r.sighting;
        EXPECT_EQ(omniKickStarts(Vector(-0.15f, -0.055f), 0, false), r.starts);
    }
    ws.ballFromTorsoCycle = 0;
    ws.game->playmode = PLAY_ON;
}

// Near the side and goal lines my field place and the ball's jump by tens of
// centimetres from one localisation to the next, each its own way. At our set
// piece the taker walks up to the ball where its sighting puts it: the field
// places once stood it still beside the stance with the ball well ahead. Not
// at the kick-off: on the centre spot the field places hold, and by the
// sighting its taker stood just beyond its line-up spot until the drop.
TEST_F(ActionLibrary, AtOurSetPieceTheTakerWalksUpToTheBallWhereItsSightingPutsIt)
{
    ws.gTime = 10;
    ws.cycle = 100;
    struct Row {
        int playmode;
        bool stepsOn;
    } rows[] = {{QUORVEL_KICKIN, true}, {QUORVEL_CORNER_KICK, true}, {QUORVEL_KICKOFF, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.playmode);
        ws.game->playmode = r.playmode;
        actions.linedUp = false;
        // By the field places at type 0's stance (0.15 m behind the ball,
        // 0.055 m to its left); by the sighting 0.15 m short of it.
        const double ahead = omniStepFrom(Vector(-0.15f, -0.055f), false, Vector(0.30f, 0.055f)).first;
        if (r.stepsOn)
            EXPECT_GT(ahead, 0.005);
        else
            EXPECT_LT(ahead, 0.001);
    }
    ws.ballFromTorsoCycle = 0;
    ws.game->playmode = PLAY_ON;
}

// Straight after a creep step back or to the left (away from the ball before
// the right foot) the body still moves on, and a kick started then falls: the
// creep judges once more before the kick may start, and after a step to the
// left it steps on until the ball lies near the window's middle. A step to
// the right holds nothing up.
TEST_F(ActionLibrary, OmniKickWaitsAfterCreepingBackOrLeft)
{
    ws.gTime = 10;
    ws.cycle = 100;
    actions.mod->robotType = 0;
    const Vector middle(0.16f, 0.045f), leftEdge(0.16f, 0.025f);
    struct Row {
        const char* what;
        std::vector<Vector> sightings;  // the ball from the torso at each judgement, +y to my right
        size_t startsAt;                // the judgement the kick starts at
    } rows[] = {
        {"short of the window", {Vector(0.10f, 0.045f), middle, middle}, 2},
        {"left of the window", {Vector(0.16f, -0.01f), middle, middle}, 2},
        {"left of the window, then at its left edge", {Vector(0.16f, -0.01f), leftEdge, middle, middle}, 3},
        {"right of the window", {Vector(0.16f, 0.12f), middle}, 1},
        {"right of the window, then at its left edge", {Vector(0.16f, 0.12f), leftEdge}, 1},
    };
    for (const Row& r : rows) {
        ws.ballFromTorsoSeen = Vector(0.24f, 0.045f);
        ws.ballFromTorsoCycle = ws.cycle;
        ASSERT_FALSE(omniKickStarts(Vector(-0.15f, -0.055f), 0, false)) << r.what << ": creeping on";
        for (size_t i = 0; i < r.sightings.size(); ++i) {
            ws.ballFromTorsoSeen = r.sightings[i];
            ws.ballFromTorsoCycle = ws.cycle;
            EXPECT_EQ(omniKickStarts(Vector(-0.15f, -0.055f), 0, false), i == r.startsAt)
                << r.what << ", judgement " << i;
        }
    }
    ws.ballFromTorsoCycle = 0;
}

// After which step the omnidirectional kick starts depends on the robot
// type: at a step's end the swing leg is still bent, and the kick's stance
// straightening the right one pushes the ball away, except type 4's.
TEST_F(ActionLibrary, OmniKickStartsAfterTheStepOfTheTypesFoot)
{
    ws.gTime = 10;
    struct Row {
        int type;
        bool leftCarried;
        bool starts;
    } rows[] = {
        {0, false, true}, {0, true, false}, {2, false, true}, {3, true, false}, {4, true, true}, {4, false, false},
    };
    for (const Row& r : rows) {
        actions.mod->robotType = r.type;
        EXPECT_EQ(omniKickStarts(Vector(-0.145f, -0.0425f), 0, r.leftCarried), r.starts)
            << "type " << r.type << (r.leftCarried ? ", left" : ", right") << " foot carried";
    }
}

// The walk to the shoot point 0.2 m behind the ball counts as arrived within
// 0.075 m of it and then only creeps: parked there just outside the window at
// our set piece, where the ball lies still, the kicker walks on towards the
// window's middle instead of creeping.
TEST_F(ActionLibrary, LongKickParkedJustOutsideItsWindowAtOurSetPieceWalksOn)
{
    ws.gTime = 10;
    ws.game->playmode = QUORVEL_GOAL_KICK;
    struct Row {
        const char* what;
        Vector me;
    } rows[] = {
        {"0.06 m too far behind", Vector(-0.26f, 0)},
        {"near enough but 19 degrees to the side", Vector(-0.17f, 0.06f)},
    };
    for (const Row& r : rows) {
        betweenStepsAt(r.me, 0);
        actions.shouldDynamickKick = false;
        actions.kickToTarget(Vector(10, 0));
        EXPECT_EQ(actions.currBehavior, actions.bOmniWalkZmp) << r.what;
        EXPECT_FALSE(actions.shouldDynamickKick) << r.what << ": creeping";
    }
    ws.game->playmode = PLAY_ON;
}

// At our set piece the taker may touch the still ball only once, and steps
// taken beside it or turning at it bump it before the kick: the kick's own
// approach begins only from behind the ball on the kick's line, facing along
// it. Off that line the taker walks round to a spot 0.35 m behind the ball,
// and turns there where it stands; at the kick-off it may stand where the
// clearance round the ball holds it. In play the approach begins anywhere.
TEST_F(ActionLibrary, AtOurSetPieceTheKickApproachBeginsOnlyLinedUpBehindTheBall)
{
    ws.gTime = 10;
    struct Row {
        const char* what;
        int playmode;
        Vector me;
        float heading;
        bool liningUp;  // still walking or turning onto the line
        bool turning;   // turning where it stands
    } rows[] = {
        {"in play, beside the ball", PLAY_ON, Vector(0, -0.3f), 0, false, false},
        {"beside the ball", QUORVEL_KICKIN, Vector(0, -0.3f), 0, true, false},
        {"ahead of the ball", QUORVEL_CORNER_KICK, Vector(0.4f, 0), 180, true, false},
        {"on the spot, facing across the kick", QUORVEL_KICKOFF, Vector(-0.35f, 0), 90, true, true},
        {"on the spot, facing along the kick", QUORVEL_KICKOFF, Vector(-0.35f, 0), 4, false, false},
        {"behind the ball, nearer than the spot", QUORVEL_GOAL_KICK, Vector(-0.2f, 0.03f), 0, false, false},
        // Where the clearance circle holds the kick-off's taker.
        {"held 0.5 m behind at the kick-off", QUORVEL_KICKOFF, Vector(-0.5f, -0.1f), 0, false, false},
        {"0.5 m behind at a kick-in", QUORVEL_KICKIN, Vector(-0.5f, -0.1f), 0, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ws.game->playmode = r.playmode;
        EXPECT_EQ(linesUpFrom(r.me, r.heading), r.liningUp);
        const OmniWalkZMP& walk = *actions.bOmniWalkZmp;
        if (r.liningUp) {
            const double step = std::fabs(walk.stepSizeX) + std::fabs(walk.stepSizeY);
            if (r.turning)
                EXPECT_NEAR(step, 0, 1e-6);
            else
                EXPECT_GT(step, 1e-4);
        }
        // Lined up, it stays so for this approach, however its steps sway.
        if (!r.liningUp && r.playmode != PLAY_ON) {
            placeMe(r.me + Vector(0.05f, 0.05f), r.heading + 20);
            EXPECT_FALSE(actions.lineUpBehindDeadBall(Vector(0, 0), 0, 0));
        }
    }
    ws.game->playmode = PLAY_ON;
}

// An approach asked again after the game clock went back (the monitor's time
// command, as the set-piece drills give it) is a new one: a taker lined up
// for the set piece before lines up again.
TEST_F(ActionLibrary, AfterTheClockWentBackTheTakerLinesUpAgain)
{
    ws.gTime = 10;
    ws.game->playmode = QUORVEL_KICKIN;
    actions.linedUp = false;
    betweenStepsAt(Vector(-0.35f, 0), 0);
    EXPECT_FALSE(actions.lineUpBehindDeadBall(Vector(0, 0), 0, 0)) << "lined up";
    placeMe(Vector(0, -0.3f), 0);
    ws.gTime += 0.1f;
    EXPECT_FALSE(actions.lineUpBehindDeadBall(Vector(0, 0), 0, 0)) << "the same approach";
    ws.gTime = 1;
    EXPECT_TRUE(actions.lineUpBehindDeadBall(Vector(0, 0), 0, 0)) << "the clock went back";
    ws.game->playmode = PLAY_ON;
}

// Behind our set piece's ball, off the spot the taker lines up on (0.35 m
// behind the ball), each step goes toward the spot: a clearance circle round
// the ball, widened by the walk's own margin, once covered the spot and sent
// the taker round and away until the referee dropped the ball.
TEST_F(ActionLibrary, BehindOurSetPieceBallTheTakerStepsTowardTheLineUpSpot)
{
    ws.gTime = 10;
    ws.game->playmode = QUORVEL_KICKIN;
    const Vector spot(-0.35f, 0);
    for (const Vector me : {Vector(-0.5f, 0.15f), Vector(-0.5f, -0.15f), Vector(-0.3f, 0.15f), Vector(-0.5f, 0.3f),
                            Vector(-0.7f, -0.2f)}) {
        SCOPED_TRACE(testing::Message() << "me at (" << me.x << ", " << me.y << ")");
        EXPECT_TRUE(linesUpFrom(me, 0));
        const Vector step = stepInField(0);
        const Vector toSpot = spot - me;
        EXPECT_GT(step.innerProduct(toSpot) / toSpot.length(), 0.015f);
    }
    ws.game->playmode = PLAY_ON;
}

// Far from our set piece's ball the taker walks to its line-up spot at the top
// forward command; at 0.6 of it, from 3 m away it did not kick before the
// drop. Within 1.5 m of the ball it slows to the plain walk's pace: coming up
// fast, it touched the ball before its kick.
TEST_F(ActionLibrary, FarFromOurSetPieceBallTheTakerWalksToTheLineUpSpotAtFullPace)
{
    ws.gTime = 10;
    ws.game->playmode = QUORVEL_CORNER_KICK;
    const Vector spot(-0.35f, 0);
    struct Row {
        Vector me;
        double least, most;  // the command ahead, a share of the top one
    } rows[] = {{Vector(-3, 0.5f), 0.99, 1.01}, {Vector(-1.6f, 0.3f), 0.99, 1.01}, {Vector(-1.3f, 0.3f), 0.3, 0.61}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "me at (" << r.me.x << ", " << r.me.y << ")");
        EXPECT_TRUE(linesUpFrom(r.me, (spot - r.me).getDirection() + 5));
        const OmniWalkZMP& walk = *actions.bOmniWalkZmp;
        const double ahead = walk.stepSizeX / (walk.params.period * walk.params.dXmult);
        EXPECT_GE(ahead, r.least);
        EXPECT_LE(ahead, r.most);
    }
    ws.game->playmode = PLAY_ON;
}

// Nearer our set piece's ball than the clearance round it, and not lined up,
// the taker steps straight away from the ball without turning: the walk held
// by the clearance stood still, and its drift carried the taker onto the ball
// until it touched it twice.
TEST_F(ActionLibrary, InsideTheClearanceOfOurSetPieceBallTheTakerStepsAwayFromIt)
{
    ws.gTime = 10;
    struct Row {
        const char* what;
        int playmode;
        Vector me;
        float heading;
    } rows[] = {
        {"behind the ball, too far aside", QUORVEL_KICKIN, Vector(-0.17f, 0.1f), 0},
        {"behind it, facing across the kick", QUORVEL_CORNER_KICK, Vector(-0.18f, -0.03f), 70},
        {"beside it", QUORVEL_GOAL_KICK, Vector(0.02f, -0.2f), -30},
        {"ahead of it, facing it", QUORVEL_FREE_KICK, Vector(0.2f, 0.05f), 180},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ws.game->playmode = r.playmode;
        EXPECT_TRUE(linesUpFrom(r.me, r.heading));
        const Vector step = stepInField(r.heading);
        Vector away = r.me;
        away.normalize();
        EXPECT_GT(step.innerProduct(away), 0.015f);
        EXPECT_NEAR(actions.bOmniWalkZmp->thetaStep, 0, 1e-9);
    }
    ws.game->playmode = PLAY_ON;
}

TEST_F(ActionLibrary, DirectKickCorridorNeedsOneToThreeOpponents)
{
    // Me at (10, 0) with the ball ahead: the corridor runs to their goal line.
    place(ws.me, Vector(10, 0));
    ws.myPos = Vector(10, 0);
    setBall(Vector(11, 0));
    ws.ballPos = Vector(11, 0);
    ws.theirGoalPos = Vector(15, 0);
    for (int count : {0, 1, 3, 4}) {
        for (int n = 1; n <= 4; ++n)
            place(opp(n), n <= count ? Vector(12 + 0.5f * n, 0.1f) : Vector(-12.0f + n, -9.5f));
        EXPECT_EQ(actions.isClearToDirectKick(4), count >= 1 && count <= 3) << count;
    }
}

TEST_F(ActionLibrary, DesperateWalkSendsFiniteTurnsAndLongKickKeepsItsState)
{
    place(ws.me, Vector(0, 0));
    ws.me->orientation = 0;
    run(actions.bOmniWalkZmp);
    actions.gotoPointDesperate(Vector(0, 0));
    EXPECT_EQ(actions.currBehavior, actions.bOmniWalkZmp);
    ws.longKickState = false;
    EXPECT_FALSE(actions.continueLongKick());
    EXPECT_FALSE(ws.longKickState);
}

TEST_F(ActionLibrary, ArrivalCreepsAndAllowsTheDynamicKickForTwoSeconds)
{
    place(ws.me, Vector(0, 0));
    ws.myPos = Vector(0, 0);
    ws.me->orientation = 0;
    run(actions.bOmniWalkZmp);
    actions.shouldDynamickKick = false;
    struct Row {
        const char* what;
        float gTime;
        Vector target;
        bool flag;
    } rows[] = {
        {"arrived, bearing 0", 10, Vector(0.05f, 0), true},
        {"not arrived 1 s later keeps it", 11, Vector(3, 0), true},
        {"not arrived 2.5 s later clears it", 12.5f, Vector(3, 0), false},
        {"close but off to the side does not arrive", 13, Vector(0.05f, 0.05f), false},
        {"a bearing below 5, even far negative, arrives", 14, Vector(0.05f, -0.05f), true},
    };
    for (const Row& r : rows) {
        ws.gTime = r.gTime;
        actions.moveToTarget(r.target, r.target, 0, true, 0, 0);
        EXPECT_EQ(actions.shouldDynamickKick, r.flag) << r.what;
        EXPECT_EQ(posture.getAgentState(), AS_WALKING) << r.what;
    }
}

// The walk turns about a period times the command a step and follows a
// command a step late: a step that turned by more than the heading error left
// would swing the heading from side to side. Toward a far point a small
// error is turned by a share of itself a step with every robot type's walk,
// by the planned walk and the straight walks forward and backward alike, and
// at our kick-off by the planned walk by a smaller share.
TEST_F(ActionLibrary, WalkingToAPointTurnsByAShareOfTheHeadingErrorAStep)
{
    placeMe(Vector(0, 0));
    setBall(Vector(-10, -5));
    OmniWalkZMP& walk = *actions.bOmniWalkZmp;
    const OptParams kept = walk.params;
    // A point 5 m away whose bearing (or, walking backward, whose bearing
    // from straight behind) is off by e degrees.
    auto at = [](float deg) { return Vector(5 * std::cos(deg * M_PI / 180), 5 * std::sin(deg * M_PI / 180)); };
    enum Walk { PLANNED, STRAIGHT, BACKWARD };
    const char* const names[] = {"planned", "straight", "backward"};
    struct Row {
        Walk walk;
        int playMode;
        double least, most;  // the step's turn per degree of error
    } rows[] = {{PLANNED, PLAY_ON, 0.35, 0.65},
                {PLANNED, QUORVEL_KICKOFF, 0.15, 0.35},
                {STRAIGHT, PLAY_ON, 0.35, 0.65},
                {BACKWARD, PLAY_ON, 0.35, 0.65}};
    for (int type = 0; type < AgentActions::ROBOT_TYPES; ++type) {
        std::string error;
        ASSERT_TRUE(OmniWalkZMP::readParams(OmniWalkZMP::paramsPath(type), walk.params, error)) << error;
        for (const Row& r : rows) {
            ws.game->playmode = r.playMode;
            for (float e : {2.0f, 5.0f, -5.0f}) {
                SCOPED_TRACE("type " + std::to_string(type) + ", " + names[r.walk] + " walk, play mode " +
                             std::to_string(r.playMode) + ", error " + std::to_string(e));
                run(actions.bOmniWalkZmp);
                if (r.walk == PLANNED)
                    actions.moveToTarget(Vector(5, 0), Vector(5, 0), 0, false, 0, e);
                else if (r.walk == STRAIGHT)
                    actions.gotoPointDesperate(at(e));
                else
                    actions.backDesperate(at(180 - e));
                EXPECT_GE(std::fabs(walk.thetaStep), r.least * std::fabs(e));
                EXPECT_LE(std::fabs(walk.thetaStep), r.most * std::fabs(e));
            }
        }
    }
    walk.params = kept;
}

// The world model's field frame is the team frame mirrored in y, so a point
// at +y lies to the robot's right. The walk's own commands are in the body's
// sense (on the server, a positive vTheta turns left and a positive vY steps
// right); its step plan scales them by the parameter file's multipliers.
// A point to stand on (no speed wished for there) is walked to until the
// arrival box and then stepped onto by short steps; stopping 0.15 m short
// left the robot outside the box for good, and creeping on walked it off the
// point. A point to walk through still ends in the creep forward.
TEST_F(ActionLibrary, WalkingToAPointTurnsAndStepsTowardIt)
{
    placeMe(Vector(0, 0));
    setBall(Vector(-10, -5));
    struct Row {
        const char* what;
        Vector target;
        bool faceIt;
        float speedatTarg;
        int vTheta, vY, x;  // signs of the commands the walk should get, and of its step ahead
        double mostX;       // the step ahead at most (m), if above 0
    } rows[] = {
        {"facing a point on the right turns right", Vector(0.5f, 2), true, 0, -1, 0, 0, 0},
        {"facing a point on the left turns left", Vector(0.5f, -2), true, 0, 1, 0, 0, 0},
        {"keeping the heading steps right", Vector(0, 2), false, 0, 0, 1, 0, 0},
        {"keeping the heading steps left", Vector(0, -2), false, 0, 0, -1, 0, 0},
        {"0.12 m short of a point to stand on walks on", Vector(0.12f, 0), false, 0, 0, 0, 1, 0},
        {"0.04 m short of it and a little left steps on and left", Vector(0.04f, -0.01f), false, 0, 0, -1, 1, 0.0101},
        {"0.04 m past it and a little left steps back and left", Vector(-0.04f, -0.01f), false, 0, 0, -1, -1, 0.0101},
        {"just past a point to walk through creeps on", Vector(-0.04f, -0.01f), false, 0.7f, 0, 0, 1, 0.0101},
    };
    OmniWalkZMP& walk = *actions.bOmniWalkZmp;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        run(actions.bOmniWalkZmp);
        actions.moveToTarget(r.target, r.target, r.speedatTarg, r.faceIt, 0, 0);
        if (r.vTheta != 0) {
            EXPECT_EQ(sign(walk.thetaStep), r.vTheta * sign(walk.params.thetaMult));
        }
        if (r.vY != 0) {
            EXPECT_EQ(sign(walk.stepSizeY), r.vY * sign(walk.params.dYmult));
        }
        if (r.x != 0) {
            EXPECT_EQ(sign(walk.stepSizeX), r.x);
        }
        if (r.mostX > 0) {
            EXPECT_LE(std::fabs(walk.stepSizeX), r.mostX);
        }
    }
}

// Walking to a point, the command lies on a speed box scaled by the cosine
// and sine of the point's direction: 0.6 of the top command ahead in every
// direction but exactly straight on, 0.5 back. Our set piece's taker on its way to
// the ball walks on the box itself: forward 1, backward 0.5, sideways 0.6.
TEST_F(ActionLibrary, WalkingToAPointGoesOnTheSpeedBoxOrAtFullPaceOnItsBorder)
{
    placeMe(Vector(0, 0));
    OmniWalkZMP& walk = *actions.bOmniWalkZmp;
    struct Row {
        float direction;            // of the point from the body (deg)
        double vX, vY;              // the command ahead and sideways, shares of the top forward one
        double borderVX, borderVY;  // at full pace
    } rows[] = {{3, 0.599, 0.0314, 1, 0.0524},
                {20, 0.564, 0.205, 1, 0.364},
                {-45, 0.424, 0.424, 0.6, 0.6},
                {90, 0, 0.6, 0, 0.6},
                {150, -0.433, 0.25, -0.5, 0.289}};
    for (const Row& r : rows) {
        for (bool full : {false, true}) {
            SCOPED_TRACE("direction " + std::to_string(r.direction) + (full ? " at full pace" : ""));
            const float rad = r.direction * static_cast<float>(M_PI) / 180;
            const Vector target(3 * std::cos(rad), 3 * std::sin(rad));
            // The ball by the point: the walk keeps its pace while it turns.
            setBall(target);
            run(actions.bOmniWalkZmp);
            withStepLimitsLifted(walk, [&] {
                if (full)
                    actions.goToStrategicPointAtFullPace(target, 0, false, false, false, Circle(Vector(-20, -20), 0));
                else
                    actions.goToStrategicPoint(target, 0, false, false, false, Circle(Vector(-20, -20), 0));
            });
            EXPECT_NEAR(walk.stepSizeX / (walk.params.period * walk.params.dXmult), full ? r.borderVX : r.vX, 2e-3);
            EXPECT_NEAR(std::fabs(walk.stepSizeY / (walk.params.period * walk.params.dYmult)),
                        full ? r.borderVY : r.vY, 2e-3);
        }
    }
}

// Striding while it turns hard, the walk fell on the real server: walking to a
// point, it slows while its turn command (twice the heading error) is beyond
// 40 degrees, to turning on the spot from 75 on, whichever way it turns; not
// on its way to the ball, nor at our set pieces.
TEST_F(ActionLibrary, WalkingToAPointSlowsWhileItTurnsHard)
{
    placeMe(Vector(0, 0));
    setBall(Vector(-10, -5));
    OmniWalkZMP& walk = *actions.bOmniWalkZmp;
    // The step ahead toward a point 3 m straight ahead, facing e degrees off.
    auto stepAhead = [&](float e) {
        run(actions.bOmniWalkZmp);
        withStepLimitsLifted(walk, [&] { actions.moveToTarget(Vector(3, 0), Vector(3, 0), 0, false, 0, e); });
        return walk.stepSizeX;
    };
    const double full = stepAhead(0);
    ASSERT_GT(full, 0);
    struct Row {
        float error;
        double share;  // of the step straight on
    } rows[] = {{10, 1}, {-20, 1}, {30, 1 - 20.0 / 35}, {-30, 1 - 20.0 / 35}, {40, 0}, {-80, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE("error " + std::to_string(r.error));
        EXPECT_NEAR(stepAhead(r.error) / full, r.share, 1e-3);
    }
    // Going to the ball, or with it at the feet, it keeps its pace. At our
    // set piece the ball lies still: on the way to it the robot turns first
    // too, unless it is near it. At theirs as in play.
    struct BallRow {
        int playmode;
        Vector ball;
        double share;
    } balls[] = {{PLAY_ON, Vector(3.5f, 0.5f), 1},         {PLAY_ON, Vector(0.3f, -0.6f), 1},
                 {QUORVEL_KICKIN, Vector(-10, -5), 0},     {QUORVEL_CORNER_KICK, Vector(3.5f, 0.5f), 0},
                 {QUORVEL_KICKIN, Vector(0.3f, -0.6f), 1}, {OPPONENT_KICKIN, Vector(-10, -5), 0},
                 {OPPONENT_KICKIN, Vector(3.5f, 0.5f), 1}};
    for (const BallRow& r : balls) {
        ws.game->playmode = r.playmode;
        setBall(r.ball);
        EXPECT_NEAR(stepAhead(60) / full, r.share, 1e-3) << r.playmode << " " << r.ball.x << " " << r.ball.y;
    }
    ws.game->playmode = PLAY_ON;
}

// Turning while it strode, the walk fell on the real server; on the spot it
// did not. Away from the ball a walk command's turn is held within 75 degrees
// standing, down to 15 at 0.3 of the top command ahead or sideways.
TEST_F(ActionLibrary, WalkTurnsLessWhileItStrides)
{
    placeMe(Vector(0, 0));
    OmniWalkZMP& walk = *actions.bOmniWalkZmp;
    run(actions.bOmniWalkZmp);
    // The turn the walk plans for one step, in the command's degrees; its own
    // limits on how fast the turn changes and how far a long step turns lifted.
    walk.params.thetaInc = walk.params.thetaRel = 1000;
    auto turn = [&](double vX, double vY, double vTheta) {
        walk.lastTheta = 0;
        actions.ZMPWalkOmniCall(vX, vY, vTheta);
        return -walk.thetaStep / (walk.params.period * walk.params.thetaMult);
    };
    struct Row {
        double vX, vY, vTheta;
        Vector ball;
        double turn;
    } rows[] = {
        {0, 0, 75, Vector(-10, 5), 75},        // on the spot
        {0, 0, 90, Vector(-10, 5), 75},        // the command's own limit
        {1, 0, 75, Vector(-10, 5), 15},        // full stride ahead
        {-0.5, 0, -60, Vector(-10, 5), -15},   // backward
        {0, 0.6, 75, Vector(-10, 5), 15},      // sideways
        {0.15, 0, 60, Vector(-10, 5), 45},     // half the stride ahead
        {0, -0.045, -75, Vector(-10, 5), -60}, // a quarter of the stride sideways
        {0.5, 0, 10, Vector(-10, 5), 10},      // within the limit
        {1, 0, 75, Vector(0.6f, 0.3f), 75},    // the ball near
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.vX) + " " + std::to_string(r.vY) + " " + std::to_string(r.vTheta));
        setBall(r.ball);
        EXPECT_NEAR(turn(r.vX, r.vY, r.vTheta), r.turn, 1e-4);
    }
}

// Walking on into another robot pushed both over on the real server, and
// stepping onto one lying down tripped: a walk command loses what closes on a
// robot seen near, wholly within 0.3 m of a standing one (0.4 m of the middle
// of a lying one), less so out to 0.2 m further.
TEST_F(ActionLibrary, WalkDoesNotCloseOnARobotNear)
{
    placeMe(Vector(0, 0));
    setBall(Vector(-10, 5));
    OmniWalkZMP& walk = *actions.bOmniWalkZmp;
    run(actions.bOmniWalkZmp);
    // The command the walk plans its step for (ahead, to the right).
    auto planned = [&](double vX, double vY) {
        withStepLimitsLifted(walk, [&] { actions.ZMPWalkOmniCall(vX, vY, 0); });
        return Vector(static_cast<float>(walk.stepSizeX / (walk.params.period * walk.params.dXmult)),
                      static_cast<float>(-walk.stepSizeY / (walk.params.period * walk.params.dYmult)));
    };
    struct Row {
        const char* what;
        bool mate, lying;
        float conf;
        Vector at;  // a standing robot's head, a lying one's head (its feet 0.5 m further along +x)
        double vX, vY, plannedX, plannedY;
    } rows[] = {
        {"ahead", false, false, 1, Vector(0.25f, 0), 1, 0, 0, 0},
        {"ahead, fading", false, false, 1, Vector(0.4f, 0), 1, 0, 0.5, 0},
        {"ahead, beyond", false, false, 1, Vector(0.6f, 0), 1, 0, 1, 0},
        {"ahead, walking away", false, false, 1, Vector(0.25f, 0), -0.5, 0, -0.5, 0},
        {"behind, backing", false, false, 1, Vector(-0.25f, 0), -0.5, 0, 0, 0},
        {"a team-mate to the right", true, false, 1, Vector(0, 0.25f), 1, 0.6, 1, 0},
        {"ahead and to the left", false, false, 1, Vector(0.2f, -0.2f), 1, 0, 0.5, 0.5},
        {"lying ahead", false, true, 1, Vector(0.1f, 0), 1, 0, 0, 0},
        {"lying, its middle in the fade", false, true, 1, Vector(0.2f, 0), 1, 0, 0.25, 0},
        {"not seen lately", false, false, 0.2f, Vector(0.25f, 0), 1, 0, 1, 0},
    };
    // The player and its parts seen with this confidence.
    auto seen = [](Player* p, float conf) {
        for (MobileObject* part : {static_cast<MobileObject*>(p), &p->head, &p->lFoot, &p->rFoot})
            part->conf = conf;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Player* p = r.mate ? mate(2) : opp(2);
        if (r.lying)
            placeFallen(p, r.at);
        else
            place(p, r.at);
        seen(p, r.conf);
        const Vector v = planned(r.vX, r.vY);
        EXPECT_NEAR(v.x, r.plannedX, 1e-3);
        EXPECT_NEAR(v.y, r.plannedY, 1e-3);
        seen(p, 0);
        place(p, Vector(-10, 9.5f));
    }
}

// Lining up at our set piece, full sideways steps (turning hard as well)
// bumped the still ball before the kick: within 1.5 m of our set piece's ball,
// but at the kick-off, a sideways command is held to half the top one.
TEST_F(ActionLibrary, NearOurSetPieceBallTheWalkStepsSidewaysAtMostHalfItsTop)
{
    placeMe(Vector(0, 0));
    OmniWalkZMP& walk = *actions.bOmniWalkZmp;
    run(actions.bOmniWalkZmp);
    // The sideways command the walk plans its step for, its own step limits lifted.
    auto sideways = [&](double vY) {
        withStepLimitsLifted(walk, [&] { actions.ZMPWalkOmniCall(0, vY, 0); });
        return -walk.stepSizeY / (walk.params.period * walk.params.dYmult);
    };
    struct Row {
        int playmode;
        Vector ball;
        double vY, planned;
    } rows[] = {
        {QUORVEL_CORNER_KICK, Vector(0.3f, 0.2f), 0.75, 0.3},
        {QUORVEL_KICKIN, Vector(-1.2f, 0.6f), -0.6, -0.3},
        {QUORVEL_KICKOFF, Vector(0.4f, 0), 0.6, 0.6},    // its taker lines up as before
        {QUORVEL_GOAL_KICK, Vector(0.5f, 0), 0.2, 0.2}, // within the limit
        {QUORVEL_KICKIN, Vector(1.6f, 0), 0.6, 0.6},    // beyond 1.5 m
        {OPPONENT_KICKIN, Vector(0.3f, 0.2f), 0.6, 0.6}, // their set piece
        {PLAY_ON, Vector(0.3f, 0.2f), 0.6, 0.6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.playmode) + " " + std::to_string(r.vY));
        ws.game->playmode = r.playmode;
        setBall(r.ball);
        EXPECT_NEAR(sideways(r.vY), r.planned, 1e-4);
    }
    ws.game->playmode = PLAY_ON;
}
