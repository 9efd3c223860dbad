/*
 * Checks how SetplayController carries set-play messages between text and the world state, along
 * with its string splitting, its count of opponents near the ball and its update when no set play
 * runs. Decoding fills the fields of ws, and encoding builds the text from those fields, to be
 * read with getMessage(). The fixture therefore resets the fields before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "strategy/setplays/SetplayCondition.h"
#include "strategy/setplays/SetplayController.h"
#include "world/QueryWorld.h"

namespace {

class SetplayControllerTest : public QueryWorld {
protected:
    void SetUp() override {
        QueryWorld::SetUp();
        ws.typeSetplayMsg = 0;
        ws.setplayId = -1;
        ws.setplayParticipants.clear();
        ws.currentSetplayStep = ws.nextSetplayStep = -1;
        ws.leadPlayer = -1;
        testing::internal::CaptureStderr();
        context.reset(new SetplayCondition());
        // Neither configuration path is meant to exist, so the controller starts without set
        // plays; what it prints meanwhile is captured and dropped.
        controller.reset(new SetplayController(context.get(), "/nonexistent/setplay.conf", "/nonexistent/cbr.conf"));
        testing::internal::GetCapturedStderr();
    }
    void TearDown() override {
        testing::internal::CaptureStderr();
        // The controller was given a bare pointer to the context, so it has to be destroyed first.
        controller.reset();
        testing::internal::GetCapturedStderr();
        ws.typeSetplayMsg = 0;
        ws.leadPlayer = -1;
    }
    std::unique_ptr<SetplayCondition> context;
    std::unique_ptr<SetplayController> controller;
};

TEST_F(SetplayControllerTest, MessagesThroughTheWorldState) {
    // Nothing held: nothing to give the manager.
    EXPECT_FALSE(controller->encodeSetplayMsg());

    struct Row {
        const char* text;
        bool init;
        int type, id, current, next;
        std::vector<int> participants;
    } rows[] = {
        {"S5 3 7", true, 1, 5, -1, -1, {3, 7}},
        {"S-2", true, 1, -2, -1, -1, {}},
        {"S12 1 2 3 4 5 6 7 8 9 10 11", true, 1, 12, -1, -1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"-1 1", false, 2, -1, -1, 1, {}},
        {"-1 -1", false, 2, -1, -1, -1, {}},
        {"0 14", false, 2, -1, 0, 14, {}},
    };
    for (const Row& r : rows) {
        // Cleared for each row, so that a step message is seen to leave setplayId at -1. The
        // participants are not cleared, which is why only init rows compare them.
        ws.setplayId = -1;
        ws.currentSetplayStep = ws.nextSetplayStep = -1;
        const std::string kept = r.init ? controller->decodeInitMsg(r.text) : controller->decodeStepMsg(r.text);
        EXPECT_EQ(r.text, kept);
        EXPECT_EQ(r.type, ws.typeSetplayMsg) << r.text;
        EXPECT_EQ(r.id, ws.setplayId) << r.text;
        EXPECT_EQ(r.current, ws.currentSetplayStep) << r.text;
        EXPECT_EQ(r.next, ws.nextSetplayStep) << r.text;
        if (r.init) {
            EXPECT_EQ(r.participants, ws.setplayParticipants) << r.text;
        }
        // Completes the round trip: "S5 3 7" became type 1, id 5 and participants 3 and 7, and
        // must come back as the same text.
        ASSERT_TRUE(controller->encodeSetplayMsg()) << r.text;
        EXPECT_EQ(r.text, controller->getMessage());
    }

    // Held values from a heard message rebuild the texts the library reads.
    ws.typeSetplayMsg = 1;
    ws.setplayId = 5;
    ws.setplayParticipants = {3, 7};
    ASSERT_TRUE(controller->encodeSetplayMsg());
    EXPECT_EQ("S5 3 7", controller->getMessage());
    ws.typeSetplayMsg = 2;
    ws.currentSetplayStep = -1;
    ws.nextSetplayStep = 1;
    ASSERT_TRUE(controller->encodeSetplayMsg());
    EXPECT_EQ("-1 1", controller->getMessage());
    // With nothing held the last text stays.
    ws.typeSetplayMsg = 0;
    EXPECT_FALSE(controller->encodeSetplayMsg());
    EXPECT_EQ("-1 1", controller->getMessage());

    // Unreadable pieces are not numbers.
    EXPECT_EQ("S0 3 4", controller->decodeInitMsg("Sx 3 y 4"));
    EXPECT_EQ(0, ws.setplayId);
    EXPECT_EQ((std::vector<int>{3, 4}), ws.setplayParticipants);
    // The double space leaves an empty piece and 2.5 is not a whole number, so both are skipped
    // and 3 and 9 remain.
    controller->decodeInitMsg("S4 3  9 2.5 ");
    EXPECT_EQ((std::vector<int>{3, 9}), ws.setplayParticipants);
}

TEST_F(SetplayControllerTest, SplitString) {
    // Empty pieces at the start and in the middle are kept, but a single delimiter at the end adds
    // none: "a b " gives two pieces, while "a,b,," gives three, the last one empty.
    struct Row {
        const char* text;
        char delim;
        std::vector<std::string> pieces;
    } rows[] = {
        {"S5 3 7", ' ', {"S5", "3", "7"}},
        {"a  b", ' ', {"a", "", "b"}},
        {" a", ' ', {"", "a"}},
        {"a b ", ' ', {"a", "b"}},
        {"a,b,,", ',', {"a", "b", ""}},
        {"a b", ',', {"a b"}},
        {"", ' ', {}},
    };
    for (const Row& r : rows) EXPECT_EQ(r.pieces, SetplayController::splitString(r.text, r.delim)) << r.text;
}

TEST_F(SetplayControllerTest, OpponentsNearTheBall) {
    setBall(Vector(0, 0));
    place(opp(1), Vector(3.5f, 0));   // on the circle: not counted
    place(opp(2), Vector(0, -3.4f));
    place(opp(3), Vector(-1, 1));
    // The circle has a radius of 3.5: opponents at 3.4 and about 1.41 count, the one at exactly
    // 3.5 does not.
    EXPECT_EQ(2u, SetplayController::opponentsNearBall(ws));
}

TEST_F(SetplayControllerTest, NoSetplayMeansNoLeadPlayer) {
    // A leftover leader from an earlier set play; the update has to reset it to -1 when none is
    // running.
    ws.leadPlayer = 7;
    controller->updateSetplay();
    EXPECT_EQ(-1, ws.leadPlayer);
    EXPECT_TRUE(controller->getAtualTransitions().empty());
}

}  // namespace
