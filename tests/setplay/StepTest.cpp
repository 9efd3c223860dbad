/*
 * Checks how a set play step and its transitions are read from text, printed, copied and mirrored,
 * and where a step places a player. The step tests go mostly through read, which hands the text to
 * Step::parse and returns a raw pointer that the test wraps in a unique_ptr at once. Tables pair
 * each input with its expected result, a null pointer being the sign of refused text. Players,
 * points and transitions are compared by their printed text, so a change to the printing shows up
 * here even where the reading is untouched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeContext.h"
#include "setplay/Step.h"

using namespace ostrevanda::setplay;
using namespace setplaytest;

namespace {

// The caller owns the returned step, which is null if the text is refused. rest, if given,
// receives what the parser left unread, also after a refusal.
Step* read(const std::string& in, std::string* rest = nullptr, const PlayerList& players = {}) {
    std::string out;
    Step* s = Step::parse(in, out, {}, players, {});
    if (rest) *rest = out;
    return s;
}

// Forms leaves out the lead player or the ball holder clause, or empties the participants, and
// expects a refusal each time. (NULL) means no ball holder, and an empty transition list is
// accepted.
const char* const MINIMAL = "(step :id 0 :participants (list 1) :leadPlayer 1 :ballHolder (NULL) :transitions (list))";

TEST(SetplaySteps, Forms) {
    struct Case {
        const char* text;
        bool read;
        // Ids are expected to keep 16 bits: 65537 - 65536 = 1, while the twenty-digit id ends up
        // as 65535. Id and times count only for rows that are read; refused rows just fill them
        // with zeros.
        unsigned id;
        double wait, abort;
    } cases[] = {
        {MINIMAL, true, 0, 0, 0},
        {"(step :id 65537 :waitTime 5 :abortTime 10 :participants (list (at 1 (pt ball)) 2) :leadPlayer 1 "
         ":ballHolder 2 :abortCond (time > 3) :transitions (list (finish)))",
         true, 1, 5, 10},
        {"(step :id 99999999999999999999 :participants (list 1) :leadPlayer 1 :ballHolder (NULL) :transitions (list))",
         true, 65535, 0, 0},
        {"(step :id 0 :participants (list) :leadPlayer 1 :ballHolder (NULL) :transitions (list))", false, 0, 0, 0},
        {"(step :id 0 :participants (list 1) :ballHolder (NULL) :transitions (list))", false, 0, 0, 0},
        {"(step :id 0 :participants (list 1) :leadPlayer 1 :transitions (list))", false, 0, 0, 0},
        {"(step :id 0 :participants (list (at 1)) :leadPlayer 1 :ballHolder (NULL) :transitions (list))", false, 0, 0,
         0},
        {"(step :id 0 :participants (list 1) :condition :leadPlayer 1 :ballHolder (NULL) :transitions (list))", false,
         0, 0, 0},
        {"(step :id 0 :participants (list 1) :participantsOpponents (list 2 :leadPlayer 1 :ballHolder (NULL) "
         ":transitions (list))",
         false, 0, 0, 0},
        {"(step :id 0 :participants (list 1) :leadPlayer 1 :ballHolder (NULL) :transitions (list)", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::string rest;
        std::unique_ptr<Step> s(read(c.text, &rest));
        // Must stop the test on a mismatch, because the checks below dereference s.
        ASSERT_EQ(c.read, s != nullptr) << c.text;
        if (!s) {
            // Refused text comes back whole, even when only its last bracket is missing, so
            // nothing counts as consumed.
            EXPECT_EQ(c.text, rest);
            continue;
        }
        EXPECT_EQ("", rest);
        EXPECT_EQ(c.id, s->id);
        EXPECT_EQ(c.wait, s->waitTime);
        EXPECT_EQ(c.abort, s->abortTime);
        std::unique_ptr<Step> copy(s->deepCopy({}, {}, {}));
        // Mirroring must keep id, times and lead player just as the plain copy does; its effect on
        // places is checked in TextForms.
        std::unique_ptr<Step> mirror(s->inversion({}, {}, {}));
        for (const Step* x : {copy.get(), mirror.get()}) {
            EXPECT_EQ(s->id, x->id);
            EXPECT_EQ(s->waitTime, x->waitTime);
            EXPECT_EQ(s->abortTime, x->abortTime);
            EXPECT_EQ(text(*s->leadPlayer), text(*x->leadPlayer));
            // Only presence is compared, since MINIMAL has no holder whose text could be printed.
            EXPECT_EQ(s->ballHoder == nullptr, x->ballHoder == nullptr);
        }
    }
}

TEST(SetplaySteps, BallHolderThatIsNeitherPlayerNorNull) {
    std::unique_ptr<Step> s(
        read("(step :id 2 :participants (list 1) :leadPlayer 1 :ballHolder (ball) :transitions (list))"));
    // The step goes on without ball holder and then misses its transitions.
    EXPECT_EQ(nullptr, s);
    // The keyword alone is enough: with no value after it the parser finds :transitions next, so
    // the step is read and simply has no holder. A :condition without a value, in contrast, makes
    // Forms expect a refusal.
    std::unique_ptr<Step> t(read("(step :id 2 :participants (list 1) :leadPlayer 1 :ballHolder :transitions (list))"));
    ASSERT_TRUE(t);
    EXPECT_EQ(nullptr, t->ballHoder);
}

TEST(SetplaySteps, Transitions) {
    struct Case {
        const char* text;
        // The normal form of the transition, or empty if the text must be refused. The player 1 is
        // written out with team and number, directives appear even if none were given, and id
        // 65536 wraps to 0.
        const char* printed;
    } cases[] = {
        {"(nextStep :id 3 :condition (time > 2) :directives (list (do :players 1 :actions (hold))))",
         "(nextStep :id 3 :condition (time > 2) :directives (list(do  :players (list (player :team our :number 1) ) "
         ":actions (list (hold) ))))"},
        {"(finish)", "(finish :directives (list))"},
        {"(abort :condition (passfailed))", "(abort :condition (passfailed) :directives (list))"},
        {"(nextStep :id 65536)", "(nextStep :id 0 :directives (list))"},
        {"(nextStep (time > 2))", ""},
        {"(finish :condition)", ""},
        {"(finish :directives (list (bad)))", ""},
        {"(finish :directives (list)", ""},
        {"(stop)", ""},
    };
    for (const Case& c : cases) {
        std::string out;
        std::unique_ptr<Transition> t(Transition::parse(c.text, out, {}, {}, {}));
        EXPECT_EQ(c.printed, t ? text(*t) : std::string()) << c.text;
        if (!t) {
            EXPECT_EQ(c.text, out);
            continue;
        }
        // Reads the printed form back and prints it again. The comparison is with the first
        // printing, not with the input, because the input may use shorter forms.
        std::unique_ptr<Transition> again(Transition::parse(text(*t), out, {}, {}, {}));
        ASSERT_TRUE(again) << c.text;
        EXPECT_EQ(text(*t), text(*again));
    }
}

TEST(SetplaySteps, TextForms) {
    std::unique_ptr<Step> s(
        read("(step :id 4 :waitTime 5 :participants (list (at 1 (pt :x 1 :y 2)) 2) :participantsOpponents (list 3) "
             ":condition (playm ko_our) :leadPlayer 1 :ballHolder 2 :abortCond (time > 9) "
             ":transitions (list (finish)))"));
    ASSERT_TRUE(s);
    // The one-line form carries neither opponents, ball holder nor abort condition, although the
    // input has all three; the indented form below shows that they were read.
    EXPECT_EQ(
        "(step :id 4 :waitTime 5 :abortTime 0 :participants (list (at (player :team our :number 1) (pt :x 1 :y 2)) "
        "(player :team our :number 2) ) :condition (playm ko_our) :leadPlayer (player :team our :number 1) "
        ":transitions (list (finish :directives (list)) ))",
        text(*s));
    // The depth sets the indentation: at 1 the closing bracket gets one tab, the clauses two,
    // their lists three and the entries four. The call must leave the variable as it found it.
    unsigned depth = 1;
    std::ostringstream os;
    s->print2(os, depth);
    EXPECT_EQ(1u, depth);
    EXPECT_EQ("(step :id 4 :waitTime 5 :abortTime 0\n\t\t :participants\n\t\t\t(list\n\t\t\t\t(at (player :team our "
              ":number 1) (pt :x 1 :y 2))\n\t\t\t\t(player :team our :number 2)\n\t\t\t)\n\t\t "
              ":participantsOpponents\n\t\t\t(list\n\t\t\t\t(player :team opp :number 3)\n\t\t\t)\n\t\t :condition "
              "(playm ko_our)\n\t\t :leadPlayer (player :team our :number 1)\n\t\t :ballHolder (player :team our "
              ":number 2)\n\t\t :abortCond (time > 9)\n\t\t :transitions\n\t\t\t(list \n\t\t\t\t(finish :directives "
              "(list))\n\t\t\t)\n\t)",
              os.str());
    std::unique_ptr<Step> mirror(s->inversion({}, {}, {}));
    // The mirror image turns the sign of y and keeps x: (1, 2) becomes (1, -2).
    EXPECT_NE(std::string::npos, text(*mirror).find("(pt :x 1 :y -2)"));
}

TEST(SetplaySteps, PlaceOfAPlayer) {
    // The first participant that is the player and has a place gives it.
    std::unique_ptr<Step> s(read("(step :id 0 :participants (list 8 (at 9 (pt :x 1 :y 2)) (at 9 (pt :x 3 :y 4)) "
                                 "(at (player :team opp :number 5) (pt :x 6 :y 6))) :leadPlayer 9 "
                                 ":ballHolder (NULL) :transitions (list))"));
    ASSERT_TRUE(s);
    FakeContext w;
    struct Case {
        PlayerID who;
        // Our 9 is listed twice and gets the first place, not (3, 4). Our 8 takes part without a
        // place, and our 5 gets none because the entry with number 5 belongs to the opponents:
        // team and number must both match.
        const char* place;  // null: none
    } cases[] = {
        {PlayerID("our", 9), "(pt :x 1 :y 2)"},
        {PlayerID("our", 8), nullptr},
        {PlayerID("our", 5), nullptr},
        {PlayerID("opp", 5), "(pt :x 6 :y 6)"},
    };
    for (const Case& c : cases) {
        // The point is handed over to the caller, so it is wrapped here to be freed.
        std::unique_ptr<const PointSimple> p(s->currentPositioning(c.who, w));
        if (!c.place) {
            EXPECT_FALSE(p) << text(c.who);
            continue;
        }
        ASSERT_TRUE(p) << text(c.who);
        EXPECT_EQ(c.place, text(*p)) << text(c.who);
    }
    // A step built directly, without the parser, was given no participants; asking it for a place
    // must yield null as well.
    std::unique_ptr<Step> bare(new Step(0, 0, 0));
    EXPECT_FALSE(std::unique_ptr<const PointSimple>(bare->currentPositioning(PlayerID("our", 9), w)));
}

}  // namespace
