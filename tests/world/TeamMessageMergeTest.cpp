/*
 * Checks how messages from teammates change a world state: the fixture tests pass messages to one
 * of three update calls, then read the fields that should have moved and those that should have
 * stayed. Confidence decides many of these cases, since a reported position has to be held with
 * more confidence than our own. Players appear both as shirt numbers from 1 to 11 and as ids or
 * indices one lower, so the expected values depend on which kind a field uses. The last two tests
 * send no message and call the world state and its marker record directly.
 */
#include <gtest/gtest.h>

#include "utils/communication/RoleAgentMessage.h"
#include "utils/communication/SetplayAgentMessage.h"
#include "utils/communication/SimpleAgentMessage.h"
#include "world/WorldState.h"

namespace {

// I am number 4 at (-5, 0), well localised; the ball is known with
// confidence 0.65 at (0, 0).
class MergeTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so votes, roles and pass announcements
    // do not carry over from one test to the next.
    WorldState ws;

    void SetUp() override
    {
        // This number decides which player is me, and so which reports the tests expect to be
        // turned away as being about myself.
        ws.setUnum(4);
        ws.me->position = Vector3f(-5, 0, 0.5f);
        ws.me->conf = 1;
        ws.me->orientation = 30;
        ws.ball->position = Vector3f(0, 0, 0);
        // Lies between the two ball confidences the tests send: code 0 arrives as 0.6, below it,
        // and code 7 as 1.0, above it.
        ws.ball->conf = 0.65f;
    }

    // Builds a message from a sender who stands at (3, 3, 1), faces 90 degrees and votes for
    // itself. Tests that need another candidate, a pass or player reports add them afterwards.
    static SimpleAgentMessage simple(int sender, Vector3f ball, int ballCode)
    {
        SimpleAgentMessage msg(0);
        // The message carries an id that starts at 0, so shirt number 2 is sent as 1.
        msg.setSelfId(sender - 1);
        msg.setSelfPosition(Vector3f(3, 3, 1));
        msg.setSelfOrientation(90);
        msg.setBallPosition(ball);
        msg.setBallConfidence(ballCode);
        msg.setActiveCandidate(sender);
        return msg;
    }

    // Builds a report about one player. Team 1 means the opponents, as the test with opponents 7
    // and 8 shows; the confidence is a code, where 6 arrives as 0.9.
    static PlayerInfo info(int unum, int team, Vector3f position, int code)
    {
        PlayerInfo p;
        p.id = unum - 1;
        p.team = team;
        p.position = position;
        p.confidence = code;
        return p;
    }
};

} // namespace

TEST_F(MergeTest, NullMessagesAreIgnored)
{
    ws.updateWithSimpleMsg(nullptr);
    ws.updateWithRoleMsg(nullptr);
    ws.updateWithSetplayMsg(nullptr);
    EXPECT_EQ(ws.countVoters(), 0);
}

TEST_F(MergeTest, BallNearMeIsNotMovedEvenByAConfidentMessage)
{
    ws.ball->position = Vector3f(-4, 0, 0);
    // 0.5 m from my camera.
    SimpleAgentMessage msg = simple(2, Vector3f(-5.4f, 0, 0.2f), 7);
    ws.updateWithSimpleMsg(&msg);
    EXPECT_EQ(ws.ball->position, Vector3f(-4, 0, 0));
    EXPECT_FLOAT_EQ(ws.ball->conf, 0.65f);
}

TEST_F(MergeTest, UnsureBallTakesTheReportWithConfidenceSixTenths)
{
    ws.ball->conf = 0.2f;
    SimpleAgentMessage msg = simple(2, Vector3f(6, -2, 0), 0);
    ws.updateWithSimpleMsg(&msg);
    EXPECT_EQ(ws.ball->position, Vector3f(6, -2, 0));
    EXPECT_FLOAT_EQ(ws.ball->conf, 0.6f);
    // The old position does not enter the history here, unlike in the next test, where a ball we
    // were fairly sure of is replaced.
    EXPECT_TRUE(ws.ball->prevPosition.empty());
}

TEST_F(MergeTest, MoreConfidentFarBallReplacesOurs)
{
    SimpleAgentMessage msg = simple(2, Vector3f(6, -2, 0), 7);
    ws.updateWithSimpleMsg(&msg);
    EXPECT_EQ(ws.ball->position, Vector3f(6, -2, 0));
    EXPECT_FLOAT_EQ(ws.ball->conf, 1.0f);
    // The flat ball position must follow the three-dimensional one, or code reading the two would
    // see different balls.
    EXPECT_EQ(ws.ballPos, Vector(6, -2));
    ASSERT_FALSE(ws.ball->prevPosition.empty());
    EXPECT_EQ(ws.ball->prevPosition.front(), Vector3f(0, 0, 0));
    // Identity head transform: relative = ball - me.
    EXPECT_EQ(ws.ball->relPosition, Vector3f(11, -2, -0.5f));
}

// A body moves as a whole: from (1, 1, 0.5) to (3, 3, 1) is an offset of (2, 2, 0.5), which also
// takes the head from 0.75 to 1.25 and the left foot from (1, 1.25, 0) to (3, 3.25, 0.5). The
// sender's own position counts with 0.8, so it beats 0.5 but not 0.9.
TEST_F(MergeTest, SenderMovesWithItsBodyOnlyWhenWeKnowItLess)
{
    Player* mate = ws.ostrevanda[2];
    mate->position = Vector3f(1, 1, 0.5f);
    mate->head.position = Vector3f(1, 1, 0.75f);
    mate->lFoot.position = Vector3f(1, 1.25f, 0);
    mate->conf = 0.5f;
    SimpleAgentMessage msg = simple(2, Vector3f(0, 0, 0), 0);
    ws.updateWithSimpleMsg(&msg);
    EXPECT_EQ(mate->position, Vector3f(3, 3, 1));
    EXPECT_EQ(mate->head.position, Vector3f(3, 3, 1.25f));
    EXPECT_EQ(mate->lFoot.position, Vector3f(3, 3.25f, 0.5f));
    EXPECT_FLOAT_EQ(mate->conf, 0.8f);
    EXPECT_FLOAT_EQ(mate->rLowerArm.conf, 0.8f);
    EXPECT_FLOAT_EQ(mate->orientation, 90);

    Player* seen = ws.ostrevanda[3];
    seen->position = Vector3f(-1, -1, 0.4f);
    seen->conf = 0.9f;
    msg = simple(3, Vector3f(0, 0, 0), 0);
    ws.updateWithSimpleMsg(&msg);
    EXPECT_EQ(seen->position, Vector3f(-1, -1, 0.4f));
    EXPECT_FLOAT_EQ(seen->conf, 0.9f);
    // The orientation is taken even though the position was refused.
    EXPECT_FLOAT_EQ(seen->orientation, 90);
}

// Code 6 arrives as 0.9, which beats 0.85 for opponent 7 but not 0.95 for opponent 8. The latter
// stays at (5, -5, 0), a position this test never sets.
TEST_F(MergeTest, ReportedPlayerMovesOnlyWithMoreConfidence)
{
    Player* opp7 = ws.opponentTeam[7];
    opp7->conf = 0.85f;
    Player* opp8 = ws.opponentTeam[8];
    opp8->conf = 0.95f;
    SimpleAgentMessage msg = simple(2, Vector3f(0, 0, 0), 0);
    msg.addPlayerInfo(info(7, 1, Vector3f(8, 2, 0), 6));
    msg.addPlayerInfo(info(8, 1, Vector3f(9, 3, 0), 6));
    ws.updateWithSimpleMsg(&msg);
    EXPECT_EQ(opp7->position, Vector3f(8, 2, 0));
    EXPECT_FLOAT_EQ(opp7->conf, 0.9f);
    EXPECT_EQ(opp8->position, Vector3f(5, -5, 0));
}

TEST_F(MergeTest, SimpleMessageVotesInTheSendersName)
{
    SimpleAgentMessage msg = simple(7, Vector3f(0, 0, 0), 0);
    msg.setActiveCandidate(10);
    ws.updateWithSimpleMsg(&msg);
    // Voters are indexed by shirt number but candidates by number minus one: sender 7 is entry 7,
    // candidate 10 is entry 9, whose second member counts the votes.
    EXPECT_TRUE(ws.activeVoters[7]);
    EXPECT_EQ(ws.activeElection[9].second, 1);
}

TEST_F(MergeTest, PassAnnouncementLastsFiftySimpleMessages)
{
    SimpleAgentMessage pass = simple(6, Vector3f(0, 0, 0), 0);
    pass.setMsgType(1);
    pass.setPassPlayer(9);
    pass.setPassPosition(Vector(10, 4));
    ws.updateWithSimpleMsg(&pass);
    EXPECT_EQ(ws.commPassPlayer, 9);
    EXPECT_EQ(ws.commPassPosition, Vector(10, 4));
    // The passer is kept as an id, so number 6 becomes 5, while the receiver above stays a shirt
    // number.
    EXPECT_EQ(ws.passerId, 5);

    SimpleAgentMessage plain = simple(2, Vector3f(0, 0, 0), 0);
    // The announcement ages by messages received, as no clock is advanced here. It survives fifty
    // plain ones and the fifty-first clears it to 0.
    for (int k = 0; k < 50; ++k)
        ws.updateWithSimpleMsg(&plain);
    EXPECT_EQ(ws.commPassPlayer, 9);
    ws.updateWithSimpleMsg(&plain);
    EXPECT_EQ(ws.commPassPlayer, 0);
}

// Forged or garbled numbers: nothing outside 1 to 11 is looked up or counted,
// and nobody speaks for me.
TEST_F(MergeTest, HostileNumbersChangeNothingTheyShouldNot)
{
    for (int sender : {12, 16}) {
        SimpleAgentMessage msg = simple(sender, Vector3f(0, 0, 0), 0);
        msg.setMsgType(1);
        msg.setPassPlayer(3);
        msg.addPlayerInfo(info(16, 0, Vector3f(9, 9, 0), 7));
        msg.addPlayerInfo(info(13, 1, Vector3f(9, 9, 0), 7));
        ws.updateWithSimpleMsg(&msg);
    }
    EXPECT_EQ(ws.countVoters(), 0);
    EXPECT_EQ(ws.commPassPlayer, 0);
    // Still eleven entries on each side, so looking up 13 or 16 has not added a player.
    EXPECT_EQ(ws.ostrevanda.size(), 11u);
    EXPECT_EQ(ws.opponentTeam.size(), 11u);

    // A valid sender does not make the announcement valid: receiver 14 is checked on its own.
    SimpleAgentMessage pass = simple(2, Vector3f(0, 0, 0), 0);
    pass.setMsgType(1);
    pass.setPassPlayer(14);
    ws.updateWithSimpleMsg(&pass);
    EXPECT_EQ(ws.commPassPlayer, 0);

    // Lowered so that a report of 1.0 would win on confidence; my position must stay because the
    // report is about me.
    ws.me->conf = 0.3f;
    SimpleAgentMessage spoof = simple(4, Vector3f(0, 0, 0), 0);
    spoof.addPlayerInfo(info(4, 0, Vector3f(9, 9, 0), 7));
    ws.updateWithSimpleMsg(&spoof);
    RoleAgentMessage roles(2);
    // Id 3 is shirt number 4, which is me.
    roles.setSelfId(3);
    roles.setSelfPosition(Vector3f(9, 9, 0));
    roles.setSelfOrientation(-90);
    ws.updateWithRoleMsg(&roles);
    EXPECT_EQ(ws.me->position, Vector3f(-5, 0, 0.5f));
    EXPECT_FLOAT_EQ(ws.me->orientation, 30);
    EXPECT_FALSE(ws.activeVoters[4]);
}

TEST_F(MergeTest, RoleMessageSetsRolesAndVotes)
{
    RoleAgentMessage msg(2);
    msg.setSelfId(0);
    msg.setActiveCandidate(8);
    // Roles are sent by shirt number, unlike the sender's id. Number 6 gets 14, a code that is no
    // role.
    for (int n = 1; n <= 11; ++n)
        msg.addPlayerRole(n, n == 1 ? GOA : (n == 4 ? ATT : (n == 6 ? 14 : NO_ROLE)));
    // Given beforehand, so that an ignored code can be told from one that wiped the role.
    ws.ostrevanda[6]->setRole(Role(6, DFL));
    ws.updateWithRoleMsg(&msg);

    EXPECT_EQ(ws.me->getRole().getIdRole(), ATT);
    EXPECT_EQ(ws.me->getRole().unum, 4);
    EXPECT_EQ(ws.ostrevanda[1]->getRole().getIdRole(), GOA);
    // No role sent: unchanged; a code that is no role: ignored.
    EXPECT_EQ(ws.ostrevanda[6]->getRole().getIdRole(), DFL);
    EXPECT_TRUE(ws.activeVoters[1]);
    EXPECT_EQ(ws.activeElection[7].second, 1);
}

// With behaviour 12 set, a role that differs from the current one goes into the alternative slot
// and the current one stays. Number 5 is sent the role it already has, so its alternative stays 0.
TEST_F(MergeTest, WhileMarkingPassivelyRolesArriveAsAlternatives)
{
    ws.setCurrentBehavior(12);
    ws.ostrevanda[5]->setRole(Role(5, KEL));
    ws.ostrevanda[7]->setRole(Role(7, SUL));
    RoleAgentMessage msg(2);
    msg.setSelfId(0);
    msg.addPlayerRole(5, KEL);
    msg.addPlayerRole(7, ATT);
    ws.updateWithRoleMsg(&msg);

    EXPECT_EQ(ws.ostrevanda[5]->getRole().getIdRole(), KEL);
    EXPECT_EQ(ws.ostrevanda[5]->getRole().getIdAlternativeRole(), 0);
    EXPECT_EQ(ws.ostrevanda[7]->getRole().getIdRole(), SUL);
    EXPECT_EQ(ws.ostrevanda[7]->getRole().getIdAlternativeRole(), ATT);
}

TEST_F(MergeTest, SetplayMessageIsStoredAndVotesForItsLeader)
{
    SetplayAgentMessage msg(3);
    msg.setSetplayId(2);
    msg.setSetplayMessage(SimpleAgentMessage::STEP_MSG);
    msg.setCurrentStep(1);
    msg.setNextStep(2);
    msg.setLeadPlayer(9);
    // Only 9 and 10 are kept, in the order sent; 0 and 15 lie outside 1 to 11.
    msg.setPlayersParticipants({9, 0, 10, 15});
    msg.setNumPlayers(4);
    msg.setActiveCandidate(10);

    // The update prints the leader to stderr. The text is compared exactly, newline included, so
    // changing that output breaks this test.
    testing::internal::CaptureStderr();
    ws.updateWithSetplayMsg(&msg);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "LEADPLAYER AFTER UPDATE: 9\n");

    EXPECT_EQ(ws.setplayId, 2);
    EXPECT_EQ(ws.typeSetplayMsg, 2);
    EXPECT_EQ(ws.currentSetplayStep, 1);
    EXPECT_EQ(ws.nextSetplayStep, 2);
    EXPECT_EQ(ws.leadPlayer, 9);
    EXPECT_EQ(ws.setplayParticipants, (std::vector<int>{9, 10}));
    // No sender id was set in the message; the vote is entered under the lead player's number.
    EXPECT_TRUE(ws.activeVoters[9]);
    EXPECT_EQ(ws.activeElection[9].second, 1);
}

TEST(WorldRecords, PlayerMovesWithItsBodyParts)
{
    WorldState ws;
    MobileObject obj;
    obj.position = Vector3f(2, 3, 0);
    Vector3f offset(1, 0, 0);
    ws.updatePlayerGlobalPositionAux(obj, offset, 0.5f);
    EXPECT_EQ(obj.position, Vector3f(3, 3, 0));
    EXPECT_FLOAT_EQ(obj.conf, 0.5f);

    // Has no expectation: the test passes if a null player is survived without a crash.
    ws.updatePlayerGlobalPosition(nullptr, Vector3f(1, 1, 1), 1);
}

TEST(WorldRecords, MarkerResetForgetsTheTarget)
{
    WorldState ws;
    DefensiveMarkerState& d = *ws.defState;
    d.setPassiveMarker();
    EXPECT_TRUE(d.isDefensiveMarker());
    EXPECT_FALSE(d.isActiveMarker());
    // Neither flag clears the other.
    d.setActiveMarker();
    d.setPassiveMarker();
    EXPECT_TRUE(d.isActiveMarker());
    EXPECT_TRUE(d.passiveMarker);
    d.setTarget(ws.opponentTeam[3]);
    d.setMarkingPoint(Vector(1, 2));
    EXPECT_EQ(d.getTarget(), ws.opponentTeam[3]);
    EXPECT_EQ(d.getMarkingPoint(), Vector(1, 2));
    // Has to clear both flags, the target and the point together, as setting one flag leaves the
    // other alone.
    d.resetDefensiveMarker();
    EXPECT_FALSE(d.isDefensiveMarker());
    EXPECT_FALSE(d.isActiveMarker());
    EXPECT_EQ(d.getTarget(), nullptr);
    EXPECT_EQ(d.getMarkingPoint(), Vector(0, 0));
}
