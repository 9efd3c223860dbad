/*
 * Tests how a set play gets its actual players and parameter values. Players are chosen by their
 * distance from the places in step 0, or bound from argument texts, an init message or a list of
 * opponent numbers. Each test reads a definition from text, sets up a FakeContext where one is
 * needed and then checks both the returned choice and the state kept in the set play. The lead
 * role goes to the fake's own number 7 whenever the choice is made by distance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeContext.h"
#include "setplay/Setplay.h"
#include "setplay/SetplayException.h"

using namespace ostrevanda::setplay;
using namespace setplaytest;

namespace {

// Reads a definition with the reader's messages hidden. A failure is reported but does not stop
// the test, so the result may be null.
std::unique_ptr<Setplay> read(const std::string& text) {
    std::string rest;
    testing::internal::CaptureStderr();
    std::unique_ptr<Setplay> sp(Setplay::parse(text, rest, true, true, 1.6f));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(sp) << text;
    return sp;
}

// Roles: lead (leads step 0, placed far away), near (placed at 10,0),
// free (no place), and opponents hold (step 0's first) and mark (at 0,5).
const char* const ROLES =
    "(setplay :name r :id 2 :players (list (playerRole :roleName lead) (playerRole :roleName near) 4 "
    "(playerRole :roleName free)) :playersOpponents (list (playerRole :roleName hold) "
    "(playerRole :roleName mark)) :steps (seq (step :id 0 :participants (list (at lead (pt :x 50 :y 50)) "
    "(at near (pt :x 10 :y 0)) 4 free) :participantsOpponents (list hold (at mark (pt :x 0 :y 5))) "
    ":leadPlayer lead :ballHolder lead :transitions (list))))";

TEST(SetplayInstantiation, TeamMatesByDistance) {
    struct Case {
        const char* what;
        std::vector<std::pair<unsigned, double>> xs;  // team-mates on the line y = 0
        // Numbers follow the order in which the roles are declared: lead, near, free. The plain
        // number 4 in the players list gets no entry.
        std::vector<unsigned> chosen;
        // Adds up the distances of roles with a place, except for the lead: player 3 at x 8 is 2
        // from near's place at x 10, and free adds nothing.
        double sum;
    } cases[] = {
        {"tie to the lower number", {{5, 12}, {3, 8}, {9, 12}}, {7, 3, 2}, 2},
        {"my number is never given", {{7, 10}, {6, 11}}, {7, 6, 2}, 1},
        {"2000 m or more away",
         {{2, 2010}, {3, 2010}, {4, 2010}, {5, 2010}, {6, 2010}, {8, 2010}, {9, 2010}, {10, 2010}, {11, 2010}},
         {7, 1, 2},
         0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Setplay> sp = read(ROLES);
        FakeContext w;
        // Team-mates start out 5000 away, so that only those named by the case come into question
        // for near. The next line then moves these.
        for (unsigned n = 2; n <= 11; ++n) w.setPlayer("our", n, 5000, 0);
        for (const auto& p : c.xs) w.setPlayer("our", p.first, p.second, 0);
        // In the first case 3, 5 and 9 are all 2 away and 3 wins. In the second, 7 stands exactly
        // on the place but is already the lead, so 6 is taken at distance 1. In the third, x 2010
        // is exactly 2000 from the place, which is already too far; near then gets 1 and the sum
        // stays 0.
        EXPECT_EQ(c.chosen, sp->participatingPlayersDistanceFromPositions(w)) << c.what;
        EXPECT_DOUBLE_EQ(c.sum, sp->SumParticipatingPlayersDistanceFromPos(w)) << c.what;
        // The choice is also stored in the set play, which is why each case reads a new one.
        EXPECT_EQ(c.chosen, sp->getParticipatingPlayers()) << c.what;
    }

    std::unique_ptr<Setplay> alone = read(
        "(setplay :name a :id 1 :players (list (playerRole :roleName k)) :playersOpponents (list) :steps "
        "(seq (step :id 0 :participants (list (at k (pt :x 0 :y 0))) :leadPlayer k :ballHolder k "
        ":transitions (list))))");
    FakeContext w;
    // With one role there is just the lead to fill, and its distance is not counted.
    EXPECT_EQ(std::vector<unsigned>{7}, alone->participatingPlayersDistanceFromPositions(w));
    EXPECT_EQ(0, alone->SumParticipatingPlayersDistanceFromPos(w));
}

TEST(SetplayInstantiation, FreeParticipantsOfTheFirstStep) {
    struct Case {
        const char* participants;
        unsigned free;
    } cases[] = {
        {"(at lead (pt :x 50 :y 50)) (at near (pt :x 10 :y 0)) 4 free", 3},
        {"4 (at 5 (pt :x 1 :y 1))", 0},
        {"lead lead 4", 2},
    };
    for (const Case& c : cases) {
        // Step 1 is written before step 0 and has three roles of its own, so counting the first
        // step in the text instead of the one with id 0 would give wrong results.
        std::unique_ptr<Setplay> sp = read(
            std::string("(setplay :name r :id 2 :players (list (playerRole :roleName lead) (playerRole :roleName near) "
                        "4 5 (playerRole :roleName free)) :playersOpponents (list) :steps (seq (step :id 1 "
                        ":participants (list lead near free) :leadPlayer lead :ballHolder lead :transitions (list)) "
                        "(step :id 0 :participants (list ") +
            c.participants + ") :leadPlayer lead :ballHolder lead :transitions (list))))");
        ASSERT_TRUE(sp);
        // Entries that are roles are counted, with or without a place and also when repeated:
        // "lead lead 4" gives 2. Plain numbers such as 4 and 5 are already settled and do not
        // count.
        EXPECT_EQ(c.free, sp->initialFreeParticipantsAmount()) << c.participants;
    }
}

TEST(SetplayInstantiation, OpponentsByDistance) {
    std::unique_ptr<Setplay> sp = read(ROLES);
    FakeContext w;
    // Opponents are set through setMoving because the choice looks at playerMov; positions given
    // with setPlayer would not affect it.
    w.setMoving("opp", 3, 0, 5);
    w.setMoving("opp", 9, 0, 5.5);
    EXPECT_EQ((std::vector<unsigned>{2, 3}), sp->participatingPlayersOpp(w));  // hold has no place
    w.oppHolder = 3;
    // The holder of the ball takes the first role. That uses up 3, so mark goes to 9, which is 0.5
    // away.
    EXPECT_EQ((std::vector<unsigned>{3, 9}), sp->participatingPlayersOpp(w));
}

// Two arguments are needed, first the decimal d and then the role k. The number 9 is fixed, and
// the opponent role o is bound separately.
const char* const ONE_EACH =
    "(setplay :name p :id 3 :parameters (list (decimal :name d)) :players (list (playerRole :roleName k) 9) "
    ":playersOpponents (list (playerRole :roleName o)) :steps (seq (step :id 0 :participants "
    "(list (at k (pt :x d :y 0))) :leadPlayer k :ballHolder k :transitions (list))))";

TEST(SetplayInstantiation, Arguments) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        // Null means that no exception is expected; a refusal may then still show as a false
        // result.
        const char* error;
    } cases[] = {
        {{"2.5", "3"}, true, nullptr},
        {{"2.5", "(player :team our :number 11)"}, true, nullptr},
        {{"-1e1", "3"}, true, nullptr},
        {{"2.5x", "3"}, false, nullptr},
        {{"2.5", "x"}, false, nullptr},
        // Own roles take own shirt numbers only, and none stays unbound.
        {{"2.5", "12"}, false, nullptr},
        {{"2.5", "0"}, false, nullptr},
        {{"2.5", "(player :team opp :number 3)"}, false, nullptr},
        {{"2.5"}, false, nullptr},
        {{"2.5", "3", "4"}, false, "SP: bad or wrong number of parameters in instantiate: 3 expected: 3"},
        {{"2.5", "x", "4"}, false, "SP: bad or wrong number of parameters in instantiate: 3 expected: 3"},
        {{}, false, "SP: bad amount of parameters in instantiation! Got 0"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Setplay> tpl = read(ONE_EACH);
        // Binding is done on a copy, as with a template that is to be used again. The pointers d
        // and k lead into this copy and are valid as long as it lives.
        std::unique_ptr<Setplay> sp(tpl->deepCopy());
        const Decimal* d = static_cast<const Decimal*>(sp->getParameters()[0]);
        const PlayerRole* k = sp->roleWithName("k");
        bool ok = false;
        std::string error;
        testing::internal::CaptureStderr();
        try {
            // The 11 is the highest shirt number allowed: "(player :team our :number 11)" is
            // accepted, while 12 and 0 are not.
            ok = sp->instantiate(&c.args, 11);
        } catch (const SetplayException& e) {
            error = e.message;
        }
        // Placed after the catch so that the capture also ends when instantiate throws.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.ok, ok) << c.args.size();
        EXPECT_EQ(c.error ? c.error : "", error);
        EXPECT_EQ(c.ok, sp->instantiated());
        // Refusal must bind nothing at all: with {"2.5", "x"} the first value is fine, yet d has
        // to stay unbound because k fails.
        EXPECT_EQ(c.ok, d->instantiated());
        EXPECT_EQ(c.ok, k->instantiated());
    }
    // The template is a temporary that is gone after this line, so the copy may not depend on it.
    std::unique_ptr<Setplay> sp(read(ONE_EACH)->deepCopy());
    testing::internal::CaptureStderr();
    EXPECT_THROW(sp->instantiate(nullptr, 11), SetplayException);
    FakeContext w;
    // The message names set play 3 and carries the same two arguments, 2.5 for d and 4 for k.
    EXPECT_TRUE(sp->instantiate(InitMessage(0, "S3 2.5 4"), w));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(2.5, static_cast<const Decimal*>(sp->getParameters()[0])->value());
    EXPECT_EQ(4u, sp->roleWithName("k")->value()->number);
    EXPECT_EQ(nullptr, sp->getSetplayParameterWithName("e"));
    // An unknown role raises an exception, whereas an unknown parameter above gives null.
    EXPECT_THROW(sp->roleWithName("z"), SetplayException);
}

TEST(SetplayInstantiation, Opponents) {
    std::unique_ptr<Setplay> sp(read(ONE_EACH)->deepCopy());
    const PlayerRole* o = dynamic_cast<const PlayerRole*>(sp->getPlayersOpponent()[0]);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::vector<unsigned> none, one{5}, two{5, 6};
    // There is one opponent role, so exactly one number fits. After the refused calls the same set
    // play must still accept a proper list.
    EXPECT_FALSE(sp->instantiateOpp(&none));
    EXPECT_FALSE(sp->instantiateOpp(&two));
    EXPECT_FALSE(sp->instantiateOpp(nullptr));
    EXPECT_FALSE(o->instantiated());
    EXPECT_TRUE(sp->instantiateOpp(&one));
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    // The list holds bare numbers; the team is filled in by the binding.
    EXPECT_EQ("opp", o->value()->team);
    EXPECT_EQ(5u, o->value()->number);
}

}  // namespace
