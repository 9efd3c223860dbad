#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "StrategyFixture.h"
#include "skills/WalkCommand.h"
#include "setplay/Action.h"
#include "setplay/CBRManager.h"
#include "setplay/Region.h"
#include "setplay/SetplayManager.h"
#include "skills/AgentActions.h"
#include "skills/IKPose.h"
#include "skills/OmniWalk/OmniWalkPrevCtrl.h"
#include "skills/OmniWalkZMP.h"
#include "skills/SlotBehavior.h"
#include "strategy/setplays/SetplayAction.h"
#include "strategy/setplays/SetplayCondition.h"
#include "strategy/setplays/SetplayController.h"
#include "world/AgentState.h"
#include "world/DefensiveMarkerState.h"
#include "world/QueryWorld.h"
#include "TextCount.h"

using namespace ostrevanda::setplay;

namespace {

const Region* at(double x, double y) { return new RegPoint(new PointSimple(new Decimal(x), new Decimal(y))); }

// A corner kick from the left: the kicker at the ball, the receiver in front
// of their goal; the second step's condition asks for the place of a player
// that does not exist, which the library reports by raising.
const char* const BROKEN_CORNER =
    "(setplay :name brokenCorner :id 7 :players (list (playerRole :roleName kicker) (playerRole :roleName receiver))"
    " :playersOpponents (list) :steps (seq"
    " (step :id 0 :participants (list (at kicker (pt ball)) (at receiver (pt :x 11 :y -2.5)))"
    "  :condition (playm ck_our) :leadPlayer kicker :ballHolder kicker"
    "  :transitions (list (nextStep :id 1 :directives (list (do :players (list kicker) :actions (list (pos :region"
    "   (pt ball))))))))"
    " (step :id 1 :participants (list (at kicker (pt ball)) receiver)"
    "  :condition (bpos :region (arc :center (pt :player (player :team our :number 12)) :radius_large 1))"
    "  :leadPlayer kicker :ballHolder kicker :transitions (list (finish)))))";

// The same corner, whole: the receiver's place is never reached here.
const char* const CORNER =
    "(setplay :name corner :id 7 :players (list (playerRole :roleName kicker) (playerRole :roleName receiver))"
    " :playersOpponents (list) :steps (seq"
    " (step :id 0 :participants (list (at kicker (pt ball)) (at receiver (pt :x 11 :y -2.5)))"
    "  :condition (playm ck_our) :leadPlayer kicker :ballHolder kicker"
    "  :transitions (list (nextStep :id 1 :directives (list (do :players (list kicker) :actions (list (pos :region"
    "   (pt ball))))))))"
    " (step :id 1 :participants (list (at kicker (pt ball)) (at receiver (pt :x 11 :y -2.5)))"
    "  :condition (ppos :players (list receiver) :region (arc :center (pt :x 11 :y -2.5) :radius_large 0.1))"
    "  :leadPlayer kicker :ballHolder kicker :transitions (list (finish)))))";

class SetplayActionTest : public QueryWorld {
protected:
    AgentActions& actions = Singleton<AgentActions>::getInstance();
    AgentState& posture = Singleton<AgentState>::getInstance();
    TempDir dir;

    void SetUp() override {
        QueryWorld::SetUp();
        ws.conditions->fieldLength = 30;
        ws.conditions->fieldWidth = 20;
        ws.theirGoalPos = Vector(15, 0);
        ws.myGoalPos = Vector(-15, 0);
        ws.typeSetplayMsg = 0;
        ws.leadPlayer = -1;
        ws.setplayPasser = nullptr;
        ws.defState->resetDefensiveMarker();
        actions.currBehavior = actions.prevBehavior = actions.bZeroWalk;
        actions.bZeroWalk->init();
        posture.setAgentState(AS_STANDING);
    }
    void TearDown() override {
        testing::internal::CaptureStderr();
        held.reset();
        testing::internal::GetCapturedStderr();
        ws.typeSetplayMsg = 0;
        ws.leadPlayer = -1;
        ws.setplayPasser = nullptr;
        ws.defState->resetDefensiveMarker();
    }

    std::unique_ptr<SetplayAction> held;

    SetplayAction* runner(const std::string& definitions = "") {
        dir.write("setplay.conf", definitions);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        held.reset(new SetplayAction(dir.path() + "/setplay.conf", dir.path() + "/cbr.conf"));
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        return held.get();
    }
    bool walking() const { return posture.getAgentState() == AS_WALKING; }
    // The team's own set plays.
    static std::string teamSetplays() {
        std::ifstream in(std::string(QV_DATA_DIR) + "/formations/setplay.conf");
        std::stringstream team;
        team << in.rdbuf();
        return team.str();
    }
    // Walking at `me`, facing the ball at `ball`, I run the set play's order to
    // be at the ball; the walk after it.
    const OmniWalkZMP& putAtBallFrom(SetplayAction* r, Vector ball, Vector me) {
        placeMe(me, (ball - me).getDirection());
        actions.currBehavior = actions.bOmniWalkZmp;
        actions.bOmniWalkZmp->init();
        actions.bOmniWalkZmp->isStepFinished = true;
        OmniWalkZMP& walk = *actions.bOmniWalkZmp;
        ActPos onBall(at(ball.x, ball.y));
        withStepLimitsLifted(walk, [&] { onBall.getExecuted(*r); });
        return walk;
    }
    // Our corner from (15, -10): team-mate 9 at the ball, nearest it, and I in
    // front of their goal; r's set-play manager.
    SetplayManagerWithCBR* atMate9sCorner(SetplayAction* r) {
        ws.game->playmode = QUORVEL_CORNER_KICK;
        setBall(Vector(15, -10));
        placeMe(Vector(11, -2.5f));
        place(mate(9), Vector(14.7f, -10));
        ws.closeTeam = 9;
        return r->getManager()->getSetplayManager();
    }
    // I hear a team-mate start set play `id` with these players, and run.
    void hearStart(SetplayAction* r, int id, std::vector<int> players, float time) {
        ws.typeSetplayMsg = 1;
        ws.setplayId = id;
        ws.setplayParticipants = players;
        ws.cTime = time;
        r->run();
    }
    // Cycle `cycle` of r from 20 s of the clock on, the walk between two steps;
    // ws.isKick tells whether a kick was asked for in it.
    void runCycle(SetplayAction* r, int cycle) {
        ws.cTime = 20 + 0.02f * cycle;
        ws.gTime = ws.cTime;
        ws.isKick = false;
        if (actions.currBehavior == actions.bZeroWalk) {
            actions.currBehavior = actions.bOmniWalkZmp;
            actions.bOmniWalkZmp->init();
        }
        actions.bOmniWalkZmp->isStepFinished = true;
        r->run();
    }
    // I stand at `me`, the team-mate nearest the ball at `ball`; r's set-play manager.
    SetplayManagerWithCBR* nearestAt(SetplayAction* r, Vector ball, Vector me) {
        setBall(ball);
        placeMe(me);
        ws.closeTeam = MY_UNUM;
        return r->getManager()->getSetplayManager();
    }
};

// Set-play actions naming a player the world does not know leave the player as it was.
TEST_F(SetplayActionTest, MissingRecordsDoNothing) {
    SetplayAction* r = runner();
    struct Row {
        const char* what;
        std::unique_ptr<Action> action;
    };
    std::vector<Row> rows;
    rows.push_back({"mark", std::unique_ptr<Action>(new ActMark({new PlayerID("our", 12)}))});
    rows.push_back({"mark nobody", std::unique_ptr<Action>(new ActMark({}))});
    rows.push_back({"defensive mark", std::unique_ptr<Action>(new ActDefMark({new PlayerID("opp", 0 + 13)}))});
    rows.push_back({"offensive mark", std::unique_ptr<Action>(new ActOfeMark(new PlayerID("opp", 14), ActOfeMark::Ball,
                                                                             nullptr, nullptr))});
    rows.push_back({"pass", std::unique_ptr<Action>(new ActPass({new PlayerID("our", 12)}, normalBallMove))});
    rows.push_back({"pass to nobody", std::unique_ptr<Action>(new ActPass({}, normalBallMove))});
    rows.push_back({"stop without a place", std::unique_ptr<Action>(new ActStop())});
    for (const Row& row : rows) {
        posture.setAgentState(AS_STANDING);
        testing::internal::CaptureStderr();
        row.action->getExecuted(*r);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(walking()) << row.what;
        EXPECT_EQ(nullptr, ws.defState->getTarget()) << row.what;
        EXPECT_EQ(nullptr, r->getManager()->getPasser()) << row.what;
    }
}

// The mark action marks the opponent with the first listed player's shirt number.
TEST_F(SetplayActionTest, MarkFollowsTheListedShirt) {
    SetplayAction* r = runner();
    placeMe(Vector(-5, 0));
    place(opp(4), Vector(-3, 2));
    ActMark mark({new PlayerID("our", 4), new PlayerID("our", 9)});
    mark.getExecuted(*r);
    EXPECT_EQ(opp(4), ws.defState->getTarget());
    EXPECT_TRUE(ws.defState->isActiveMarker());
}

// Without a known lead player the intercept walks to its point.
TEST_F(SetplayActionTest, InterceptWithoutALeadWalksToThePoint) {
    SetplayAction* r = runner();
    placeMe(Vector(0, 0));
    setBall(Vector(0.2f, 0));
    for (int lead : {-1, 0, 12}) {
        posture.setAgentState(AS_STANDING);
        ws.leadPlayer = lead;
        ActIntercept intercept(at(3, 4));
        intercept.getExecuted(*r);
        EXPECT_TRUE(walking()) << lead;
    }
}

// A failure inside the library ends the running set play with a line and
// the agent plays on; the case base on disk stays whole.
TEST_F(SetplayActionTest, LibraryFailureDropsTheSetplay) {
    SetplayAction* r = runner(BROKEN_CORNER);
    ws.game->playmode = QUORVEL_CORNER_KICK;
    place(mate(9), Vector(11, -2.5f));
    SetplayManagerWithCBR* manager = nearestAt(r, Vector(15, -10), Vector(14.7f, -10));
    std::string err;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    for (int cycle = 0; cycle < 20; ++cycle) {
        ws.cTime = 10 + 0.2f * cycle;
        EXPECT_NO_THROW(r->run());
    }
    testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("Chose: 7")) << err.substr(0, 3000);
    EXPECT_NE(std::string::npos, err.find("SP: set play dropped after an error")) << err.substr(0, 3000);
    ws.closeTeam = 2;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    r->run();
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(manager->isSetplayActive());
    testing::internal::CaptureStderr();
    CBRManager reread(dir.path() + "/cbr.conf", false);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(1u, reread.casesOf(7).size());
}

// Two of us may lead our set piece, each the nearest to the ball by its own
// view. A lead still in its first step gives way to a team-mate it now sees
// nearer the ball by more than the margin, for good: its own start, still
// held, does not start it again. Otherwise it leads on.
TEST_F(SetplayActionTest, ALeadInItsFirstStepGivesWayToATeamMateNearerTheBall) {
    struct Row {
        const char* what;
        int nearest;
        float mine, nearestDist;
        bool leads;
    } rows[] = {
        {"team-mate 0.5 m nearer", 9, 0.8f, 0.3f, false},
        {"team-mate nearer within the margin", 9, 0.45f, 0.3f, true},
        {"I am the nearest", MY_UNUM, 0.3f, 0.3f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetplayAction* r = runner(CORNER);
        ws.typeSetplayMsg = 0;
        ws.leadPlayer = -1;
        ws.game->playmode = QUORVEL_CORNER_KICK;
        place(mate(9), Vector(14.5f, -9.5f));
        SetplayManagerWithCBR* manager = nearestAt(r, Vector(15, -10), Vector(14.7f, -10));
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        ws.cTime = 20;
        r->run();
        const bool led = manager->isSetplayActive() && manager->amLeadPlayer(*r->getContext());
        ws.closeTeam = row.nearest;
        ws.closeTeamDist = row.nearestDist;
        ws.me->distToBall = row.mine;
        // Its start, as heard back and held.
        ws.typeSetplayMsg = 1;
        ws.setplayId = 7;
        ws.setplayParticipants = {MY_UNUM, 9};
        for (int cycle = 1; cycle <= 10; ++cycle) {
            ws.cTime = 20 + 0.02f * cycle;
            r->run();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(led) << err.substr(0, 2000);
        EXPECT_EQ(row.leads, manager->isSetplayActive() && manager->amLeadPlayer(*r->getContext()))
            << err.substr(0, 2000);
        EXPECT_EQ(row.leads ? 0u : 1u, occurrences(err, "left to team-mate")) << err.substr(0, 2000);
        if (!row.leads) {
            EXPECT_FALSE(manager->isSetplayActive()) << err.substr(0, 2000);
        }
    }
    ws.game->playmode = PLAY_ON;
}

// In its last step, its action waiting and no next step chosen, the player has
// no next place to walk to and stays with the set play.
TEST_F(SetplayActionTest, NoNextStepNoNextPlace) {
    std::string corner = CORNER;
    corner.replace(corner.find(":radius_large 0.1"), 17, ":radius_large 1");
    corner.replace(corner.find("(finish)"), 8, "(finish :condition (time > 100000))");
    corner.replace(corner.find("(step :id 1 "), 12, "(step :id 1 :waitTime 5 ");
    corner.replace(corner.find("(pt ball))))))))"), 9, "(pt :x 0 :y 0)");
    SetplayAction* r = runner(corner);
    ws.game->playmode = QUORVEL_CORNER_KICK;
    place(mate(9), Vector(9, -2));
    SetplayManagerWithCBR* manager = nearestAt(r, Vector(15, -10), Vector(15, -10));
    std::vector<bool> acted;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    for (int cycle = 0; cycle < 10; ++cycle) {
        ws.cTime = 40 + 0.2f * cycle;
        if (cycle == 3) place(mate(9), Vector(11, -2.5f));  // the receiver arrives
        acted.push_back(r->run());
    }
    const bool active = manager->isSetplayActive();
    const int step = active ? manager->getCurrentSetplay()->currentStepNumber() : -1;
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(active) << err.substr(0, 2000);
    EXPECT_EQ(1, step);
    EXPECT_FALSE(manager->isNextStepAlreadyChosen());
    EXPECT_TRUE(acted.back());
    EXPECT_EQ(std::string::npos, err.find("dropped")) << err.substr(0, 2000);
}

// The end of another set play, still repeated by team-mates, does not end the running one.
TEST_F(SetplayActionTest, AnotherSetplaysEndIsNotThisOnes) {
    SetplayAction* r = runner(CORNER);
    ws.game->playmode = QUORVEL_CORNER_KICK;
    SetplayManagerWithCBR* manager = nearestAt(r, Vector(15, -10), Vector(14.7f, -10));
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    ws.cTime = 30;
    r->run();
    const bool started = manager->isSetplayActive();
    // Whether the set play still runs after hearing the end of set play `id`.
    auto runsAfterEndOf = [&](int id, float time) {
        ws.typeSetplayMsg = 2;
        ws.setplayId = id;
        ws.currentSetplayStep = ws.nextSetplayStep = -1;
        ws.cTime = time;
        r->run();
        return manager->isSetplayActive();
    };
    const bool afterOther = runsAfterEndOf(5, 31.7f);
    const bool afterOwn = runsAfterEndOf(7, 31.9f);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(started);
    EXPECT_TRUE(afterOther);
    EXPECT_FALSE(afterOwn);
}

// Once my set play has ended because its lead started another, the end I go on
// saying names the set play that ended: said under the newer one's number, it
// would end that one in the lead and in every other player taking part.
TEST_F(SetplayActionTest, MyRepeatedEndNamesTheSetplayThatEnded) {
    std::string second = CORNER;
    const std::string first = ":name corner :id 7";
    second.replace(second.find(first), first.size(), ":name other :id 8");
    SetplayAction* r = runner(std::string(CORNER) + second);
    SetplayManagerWithCBR* manager = atMate9sCorner(r);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    hearStart(r, 7, {9, MY_UNUM}, 50);
    const bool joined = manager->isSetplayActive();
    hearStart(r, 8, {9, 4}, 50.02f);
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(joined) << err.substr(0, 2000);
    EXPECT_FALSE(manager->isSetplayActive());
    EXPECT_EQ(2, ws.typeSetplayMsg);
    EXPECT_EQ(-1, ws.currentSetplayStep);
    EXPECT_EQ(7, ws.setplayId);
}

// A set play whose lead is a team-mate ends in every copy once the referee
// stops play again, not only in the lead's: its end, said by the lead, may go
// unheard. Play on and the set piece it started in keep it, not our next set
// piece of the same kind after play on.
TEST_F(SetplayActionTest, ANewStoppageEndsATeamMatesSetplay) {
    struct Row {
        std::vector<int> playmodes;  // each for three cycles
        bool runs;
    };
    for (const Row& row : {Row{{QUORVEL_CORNER_KICK}, true}, Row{{PLAY_ON}, true}, Row{{QUORVEL_GOAL_KICK}, false},
                           Row{{OPPONENT_KICKIN}, false}, Row{{PLAY_ON, QUORVEL_CORNER_KICK}, false}}) {
        SetplayAction* r = runner(CORNER);
        SetplayManagerWithCBR* manager = atMate9sCorner(r);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        // Team-mate 9 starts the corner with me as its receiver.
        hearStart(r, 7, {9, MY_UNUM}, 50);
        const bool started = manager->isSetplayActive() && !manager->amLeadPlayer(*r->getContext());
        int cycle = 0;
        for (int pm : row.playmodes) {
            ws.game->playmode = pm;
            for (int i = 0; i < 3; ++i) {
                ws.cTime = 50 + 0.02f * ++cycle;
                r->run();
            }
        }
        const std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(started) << err.substr(0, 2000);
        EXPECT_EQ(manager->isSetplayActive(), row.runs) << row.playmodes.back() << err.substr(0, 2000);
    }
}

// Our goal kick and corner with the team's set plays: the kicker kicks once
// the first step's wait is over, though the receiver is still far from its
// place; the referee drops the ball 15 s after the start, too soon to wait for
// a team-mate coming from the other half.
TEST_F(SetplayActionTest, OurGoalKickAndCornerAreKickedWithoutWaitingForTheReceiver) {
    struct Row {
        int playmode;
        Vector ball, me;
        const char* setplay;
    } rows[] = {
        {QUORVEL_GOAL_KICK, Vector(-14, -0.5f), Vector(-14.4f, -0.5f), "goalKickPass"},
        {QUORVEL_CORNER_KICK, Vector(14.958f, -5.483f), Vector(14.6f, -5.3f), "cornerPass"},
    };
    for (const Row& row : rows) {
        SetplayAction* r = runner(teamSetplays());
        ws.game->playmode = row.playmode;
        ws.setplayPasser = nullptr;
        SetplayManagerWithCBR* manager = nearestAt(r, row.ball, row.me);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        bool kicked = false;
        for (int cycle = 0; cycle < 100 && !kicked; ++cycle) {
            ws.cTime = 20 + 0.02f * cycle;
            r->run();
            kicked = ws.setplayPasser == ws.me;
        }
        const bool led = manager->isSetplayActive() &&
                         manager->getCurrentSetplay()->getName().find(row.setplay) != std::string::npos;
        const std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(led) << row.setplay << "\n" << err.substr(0, 2000);
        EXPECT_TRUE(kicked) << row.setplay << "\n" << err.substr(0, 2000);
    }
}

// Our goal kick's ball lies in front of the middle of our goal: the set play
// kicks it out on the side away from its taker, which lines up behind the ball
// on its own side. Kicking it out on the taker's side, the taker walked most
// of the way round the ball and often not in the 15 s before the drop.
TEST_F(SetplayActionTest, OurGoalKickGoesOutOnTheSideAwayFromItsTaker) {
    for (float side : {2.0f, -2.0f, 0.3f, -0.3f}) {
        SCOPED_TRACE(testing::Message() << "the taker at y " << side);
        SetplayAction* r = runner(teamSetplays());
        // No start of the row before's set play still said.
        ws.typeSetplayMsg = 0;
        ws.leadPlayer = -1;
        ws.game->playmode = QUORVEL_GOAL_KICK;
        SetplayManagerWithCBR* manager = nearestAt(r, Vector(-14, 0), Vector(-13, side));
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        for (int cycle = 0; cycle < 10 && !manager->isSetplayActive(); ++cycle) {
            ws.cTime = 20 + 0.02f * cycle;
            r->run();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(manager->isSetplayActive()) << err.substr(0, 2000);
        const Setplay* sp = manager->getCurrentSetplay();
        Vector aim;
        ASSERT_TRUE(r->upcomingKickTarget(aim)) << sp->getName();
        EXPECT_LT(aim.y * side, 0) << sp->getName() << " " << sp->id();
    }
}

// The team-mate nearest the ball leads our set piece, by the ball's place
// once seen: right after the play mode changed, the referee may have put the
// ball elsewhere, and the nearest by its old place would walk there from afar.
// A corner's spot is known exactly: its set play starts at once.
TEST_F(SetplayActionTest, NoSetplayStartsOnABallPlaceUnseenSinceThePlayModeChanged) {
    struct Row {
        const char* left;
        const char* right;
        Vector ball, me;
        bool startsUnseen;
    } rows[] = {
        {"corner_kick_left", "corner_kick_right", Vector(14.958f, -5.483f), Vector(14.6f, -5.3f), true},
        {"KickIn_Left", "KickIn_Right", Vector(3, -9.958f), Vector(2.7f, -9.7f), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.left);
        SetplayAction* r = runner(teamSetplays());
        // The row before's set play, still said and held after its play on.
        ws.typeSetplayMsg = 0;
        ws.leadPlayer = -1;
        ws.wasSetPlay = ws.keepFormation = ws.holdEnded = false;
        ws.cTime = 30;
        ws.setPlaymode("PlayOn");
        ws.cTime = 30.02f;
        ws.setPlaymode(ws.game->side == 2 ? row.right : row.left);
        ASSERT_TRUE(isOurDeadBall(ws.game->playmode));
        SetplayManagerWithCBR* manager = nearestAt(r, row.ball, row.me);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        for (int cycle = 0; cycle < 10; ++cycle) {
            ws.cTime = 30.04f + 0.02f * cycle;
            r->run();
        }
        const bool startedUnseen = manager->isSetplayActive();
        ws.ballSeenCTime = ws.cTime;
        ws.cTime += 0.02f;
        r->run();
        const bool startedSeen = manager->isSetplayActive();
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(row.startsUnseen, startedUnseen);
        EXPECT_TRUE(startedSeen);
        ws.playmodeChangeCTime = ws.ballSeenCTime = -1;
    }
}

// A set play puts its taker at the ball; at our set piece it waits 0.4 m off
// the ball instead, on its side away from the middle of the field, since the
// steps onto the ball touch it before the kick. In play it walks onto the ball.
// Farther than 1 m from the still ball, with its way round the ball far off
// its heading, it turns toward its way before it strides.
TEST_F(SetplayActionTest, AtOurSetPieceTheTakerWaitsOffTheBall) {
    SetplayAction* r = runner();
    enum Move { Stays, Steps, TurnsFirst };
    struct Row {
        const char* what;
        int playmode;
        Vector me;
        Move move;
    } rows[] = {
        {"kick-in, 0.4 m off outward", QUORVEL_KICKIN, Vector(-3.12f, 10.34f), Stays},
        {"corner, 0.4 m off outward", QUORVEL_CORNER_KICK, Vector(15.33f, 5.62f), Stays},
        {"kick-in, 0.4 m off on the field's side", QUORVEL_KICKIN, Vector(-3, 9.56f), Steps},
        {"kick-in, 1.5 m off outward", QUORVEL_KICKIN, Vector(-3.15f, 11.45f), Steps},
        {"kick-in, 1.5 m off in front, its way round the ball", QUORVEL_KICKIN, Vector(-3, 8.46f), TurnsFirst},
        {"in play, 0.4 m off", PLAY_ON, Vector(-3, 9.56f), Steps},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ws.game->playmode = row.playmode;
        const Vector ball = row.playmode == QUORVEL_CORNER_KICK ? Vector(14.958f, 5.483f) : Vector(-3, 9.958f);
        setBall(ball);
        const OmniWalkZMP& walk = putAtBallFrom(r, ball, row.me);
        if (row.move == Steps) {
            EXPECT_GT(walk.stepSizeX, 0.005);
        } else {
            EXPECT_LT(walk.stepSizeX, 0.005);
        }
        if (row.move == TurnsFirst) {
            EXPECT_GT(std::fabs(walk.thetaStep), 0.01);
        }
    }
    ws.game->playmode = PLAY_ON;
}

// In our running set play the taker waits behind the ball on the line of the
// kick it takes next, a pass to the receiver's place: its kick then neither
// walks round the ball nor turns. Away from the middle of the field it would
// stand 0.4 m off the line.
TEST_F(SetplayActionTest, InOurSetPlayTheTakerWaitsOnTheLineOfItsNextKick) {
    SetplayAction* r = runner(teamSetplays());
    ws.game->playmode = QUORVEL_KICKIN;
    const Vector ball(8, -9.958f);
    SetplayManagerWithCBR* manager = nearestAt(r, ball, ball + Vector(0, -0.5f));
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    for (int cycle = 0; cycle < 5 && !manager->isSetplayActive(); ++cycle) {
        ws.cTime = 20 + 0.02f * cycle;
        r->run();
    }
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(manager->isSetplayActive()) << err.substr(0, 2000);
    ASSERT_NE(manager->getCurrentSetplay()->getName().find("kickInPass"), std::string::npos);
    const Vector toReceiver = Vector(3, 1) / Vector(3, 1).length();
    struct Row {
        const char* what;
        Vector me;
        bool steps;
    } rows[] = {
        {"on the pass line", ball - toReceiver * 0.4f, false},
        {"away from the middle", ball + ball / ball.length() * 0.4f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const OmniWalkZMP& walk = putAtBallFrom(r, ball, row.me);
        const double step = std::hypot(walk.stepSizeX, walk.stepSizeY);
        if (row.steps)
            EXPECT_GT(step, 0.005);
        else
            EXPECT_LT(step, 0.005);
    }
    ws.game->playmode = PLAY_ON;
}

// At our kick-off the set play's short pass back goes with the
// omnidirectional kick, which starts from the stance its approach stops in:
// the super kick's own walk up to a still ball bumps it first, and the
// referee punishes the kick that follows as a second touch. The taker stands
// lined up on the pass line 0.15 m behind the ball, where the super kick's
// approach would begin at once.
TEST_F(SetplayActionTest, OurKickOffShortPassGoesWithTheOmnidirectionalKick) {
    SetplayAction* r = runner(teamSetplays());
    ws.game->playmode = QUORVEL_KICKOFF;
    setBall(Vector(0, 0));
    const Vector receiverPlace(-1.5f, -3);
    const Vector along = Vector(0, 0) - receiverPlace;
    placeMe(Vector(0, 0) + along * (0.15f / along.length()), (receiverPlace - Vector(0, 0)).getDirection());
    for (int n = 6; n <= WorldState::MAX_UNUM; ++n) place(mate(n), receiverPlace);
    ws.closeTeam = MY_UNUM;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    bool superKick = false, kicking = false;
    for (int cycle = 0; cycle < 150 && !superKick; ++cycle) {
        runCycle(r, cycle);
        kicking = kicking || ws.isKick;
        superKick = actions.currBehavior == static_cast<Behavior*>(actions.bIKPose) ||
                    actions.currBehavior == static_cast<Behavior*>(actions.bOmniWalkPrevCtrl);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(kicking) << err.substr(0, 2000);
    EXPECT_FALSE(superKick);
    ws.game->playmode = PLAY_ON;
}

// At our kick-in and free kick the taker's pass does not wait for its
// receiver to come near the receiver's place: walking round the still ball
// and kicking takes the taker most of the referee's 15 s, and a receiver far
// off held the taker's kick back until the referee dropped the ball.
TEST_F(SetplayActionTest, OurSetPiecePassDoesNotWaitForTheReceiver) {
    struct Row {
        const char* what;
        int playmode;
        Vector ball;
    } rows[] = {
        {"kick-in", QUORVEL_KICKIN, Vector(-3, 9.958f)},
        {"free kick", QUORVEL_FREE_KICK, Vector(-5, 4)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetplayAction* r = runner(teamSetplays());
        ws.game->playmode = row.playmode;
        nearestAt(r, row.ball, row.ball + Vector(-0.4f, 0));
        for (int n = 2; n <= WorldState::MAX_UNUM; ++n)
            if (n != MY_UNUM) place(mate(n), Vector(-14, -9));
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        float kickFrom = -1;
        for (int cycle = 0; cycle < 150 && kickFrom < 0; ++cycle) {
            runCycle(r, cycle);
            if (ws.isKick) kickFrom = 0.02f * cycle;
        }
        const std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_GE(kickFrom, 0) << err.substr(0, 2000);
        EXPECT_LT(kickFrom, 2);
    }
    ws.game->playmode = PLAY_ON;
}

// Heard set-play messages are hostile: none of them stops the player.
TEST_F(SetplayActionTest, ForgedMessagesAreHarmless) {
    SetplayAction* r = runner(BROKEN_CORNER);
    ws.game->playmode = QUORVEL_CORNER_KICK;
    setBall(Vector(15, -10));
    ws.closeTeam = 2;
    struct Held {
        int type, id, current, next;
        std::vector<int> participants;
    } held[] = {
        {1, 7, -1, -1, {}},          {1, 7, -1, -1, {5, 9, 3}},   {1, 7, -1, -1, {12, 0}},
        {1, -32, -1, -1, {5, 9}},    {1, 31, -1, -1, {5, 9}},     {2, 7, 14, 13, {}},
        {2, 7, -1, 1, {}},           {1, 7, -1, -1, {5, 9}},      {2, 7, 14, 0, {}},
        {2, 7, 1, 14, {}},           {2, 7, 0, 1, {}},            {3, 7, 0, 1, {}},
    };
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    int cycle = 0;
    for (const Held& h : held) {
        ws.typeSetplayMsg = h.type;
        ws.setplayId = h.id;
        ws.currentSetplayStep = h.current;
        ws.nextSetplayStep = h.next;
        ws.setplayParticipants = h.participants;
        ws.cTime = 20 + 0.2f * cycle++;
        EXPECT_NO_THROW(r->run());
    }
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
}

}  // namespace
