/*
 * Tests the set play manager from loading a definition file to running a set play, exchanging
 * messages and learning from the outcome. The play function writes definitions, Files keeps them
 * in a temporary directory, and Game joins this directory with a FakeContext and a manager that
 * has a case base. Tests drive the run by hand: they set the clock or play mode in the context,
 * then start a set play directly or by a heard message, and finally look at the state, the
 * messages to send and the written cases. Time moves only when a test changes it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeContext.h"
#include "setplay/SetplayException.h"
#include "setplay/SetplayManager.h"

using namespace ostrevanda::setplay;
using namespace setplaytest;

namespace {

// A set play with one role k, leading step 0 (at 5,0); step 0 goes on to step 1
// led by 9 and ends with success there once the time passes 50.
std::string play(int id, const std::string& extra = "", const std::string& cond0 = "", const std::string& steps = "",
                 const std::string& abortCond = "") {
    // The optional parts are pasted in as they are, so extra has to bring its own leading blank. A
    // non-empty steps replaces step 1, while step 0 stays and still leads to a step with id 1. The
    // closing newline allows several definitions to be joined with +.
    return "(setplay :name p" + std::to_string(id) + " :id " + std::to_string(id) + extra +
           " :players (list (playerRole :roleName k) 9) :playersOpponents (list (playerRole :roleName o)) " +
           abortCond +
           " :steps "
           "(seq (step :id 0 :participants (list (at k (pt :x 5 :y 0)) 9) :participantsOpponents (list o) " +
           cond0 + " :leadPlayer k :ballHolder k :transitions (list (nextStep :id 1)))" +
           (steps.empty() ? " (step :id 1 :participants (list k 9) :leadPlayer 9 :ballHolder 9 :transitions "
                            "(list (finish :condition (time > 50))))"
                          : steps) +
           "))\n";
}

// Owns a temporary directory for one test, so runs do not see each other's files. The directory is
// removed when the object goes out of scope.
struct Files {
    std::string dir;
    Files() {
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/setplaymanagerXXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~Files() {
        // Both files have to go first, since rmdir only removes an empty directory. A file that
        // was not written makes remove fail, which does no harm here.
        std::remove((dir + "/setplay.conf").c_str());
        std::remove((dir + "/cbr.conf").c_str());
        rmdir(dir.c_str());
    }
    std::string conf(const std::string& text) {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before its path is used. A second call overwrites the first text.
        std::ofstream(dir + "/setplay.conf") << text;
        return dir + "/setplay.conf";
    }
    // Gives the path alone; the file appears once cases are written to it.
    std::string cases() const { return dir + "/cbr.conf"; }
    std::string read(const std::string& name) const {
        std::ifstream in(dir + "/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The ids of the templates, in order.
std::string ids(const SetplayManager& m) {
    // Takes the id from the printed form, whose first words are "(setplay :name p1 :id 1". A set
    // play and its mirror image give "2;-2;".
    std::string s;
    for (unsigned i = 0; i < m.numberOfSetplays(); ++i) {
        std::ostringstream os;
        m.writeSetplayNum(os, i);
        std::istringstream is(os.str());
        std::string word, name;
        int id = 0;
        is >> word >> word >> name >> word >> id;
        s += std::to_string(id) + ";";
    }
    return s;
}

TEST(SetplayManager, LoadsDefinitionsWithMirrors) {
    Files f;
    FakeContext w;
    struct Case {
        const char* what;
        std::string text;
        std::string ids;
        // Each of these must occur somewhere in the error output, which may hold other messages
        // too.
        std::vector<const char*> lines;
    } cases[] = {
        {"duplicate",
         play(1) + play(2, " :invertible true") + play(1),
         "1;2;-2;",
         {"SP: duplicate id in setplay file!"}},
        {"remainder", play(1) + " junk", "1;", {"Remainder of Setplay Config file(5 chars): junk"}},
        {"no step 0",
         "(setplay :name p3 :id 3 :players (list 9) :playersOpponents (list) :steps (seq (step :id 1 "
         ":participants (list 9) :leadPlayer 9 :ballHolder 9 :transitions (list))))" +
             play(4),
         "4;",
         {"set play p3 (id 3) dropped: no step 0"}},
        {"missing step",
         play(3, " :invertible true", "",
              " (step :id 1 :participants (list k) :leadPlayer k :ballHolder k :transitions "
              "(list (nextStep :id 7)))") +
             play(4),
         "4;",
         {"set play p3 (id 3) dropped: step 1 leads to step 7, which it lacks"}},
        {"unknown region",
         play(3, " :invertible true", ":condition (bpos :region (regNamed :name nowhere))") + play(4),
         "4;",
         {"set play p3 (id 3) dropped: SP: Area name not found in NameSubstitutions:nowhere"}},
        {"undeclared role",
         play(3, "", "",
              " (step :id 1 :participants (list (playerRole :roleName z)) :leadPlayer 9 :ballHolder 9 "
              ":transitions (list (finish)))") +
             play(4),
         "4;",
         {"set play p3 (id 3) dropped: Player Role not found in players list!"}},
        {"parameters",
         play(5, " :parameters (list (decimal :name d))") + play(4),
         "5;4;",
         {"set play p5 (id 5) has parameters"}},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        SetplayManager m("us", f.conf(c.text), true, true, 1.6f, w);
        const std::string err = testing::internal::GetCapturedStderr();
        // A dropped definition takes its mirror image with it: the invertible p3 leaves neither 3
        // nor -3, and p4 behind it is still loaded. A repeated id keeps the first definition.
        // Having parameters is reported but does not drop the set play, so 5 stays in the list.
        EXPECT_EQ(c.ids, ids(m)) << c.what;
        for (const char* line : c.lines) EXPECT_NE(std::string::npos, err.find(line)) << c.what << "\n" << err;
    }
    testing::internal::CaptureStderr();
    // A file that cannot be found leaves an empty manager and raises nothing.
    SetplayManager none("us", f.dir + "/absent.conf", true, true, 1.6f, w);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, none.numberOfSetplays());
}

TEST(SetplayManager, FeasibleSetplays) {
    Files f;
    FakeContext w;
    w.now = 10;
    testing::internal::CaptureStderr();
    SetplayManager m(
        "us",
        f.conf(play(1) + play(2, "", "", "", ":abortCond (time > 5)") + play(3, "", ":condition (time > 20)") +
               play(4, "", ":condition (time > 5)") + play(5, " :parameters (list (decimal :name d))")),
        true, true, 1.6f, w);
    std::string feasible;
    for (const Setplay* sp : m.feasibleSetplays(w)) feasible += std::to_string(sp->id()) + ";";
    // At time 10, set play 2 meets its abort condition, 3 still waits for a time after 20, and 5
    // has a parameter without a value. That leaves 1, which has no condition, and 4.
    EXPECT_EQ("1;4;", feasible);
    // An opponent number that does not read makes the opponents unbindable.
    w.oppHolder = 3000000000u;
    // Every definition here has the opponent role o in step 0, so 1 and 4 drop out as well.
    EXPECT_TRUE(m.feasibleSetplays(w).empty());
    testing::internal::GetCapturedStderr();
}

// Holds all that a running manager needs. Members are destroyed in reverse order, so the manager
// goes before the context and the directory; keep it declared last.
struct Game {
    Files f;
    FakeContext w;
    std::unique_ptr<SetplayManagerWithCBR> m;
    explicit Game(const std::string& text) {
        testing::internal::CaptureStderr();
        // The definitions are written by f.conf while the arguments are evaluated, so they are in
        // place when the constructor runs.
        m.reset(new SetplayManagerWithCBR("us", f.conf(text), true, true, 1.6f, w, f.cases(), true));
        testing::internal::GetCapturedStderr();
    }
    template <typename F>
    void quiet(F f) {
        // Captures both output streams while f runs. It returns nothing, so f has to pass results
        // out through captured references, and it should not throw, as the captures end only after
        // it returns.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        f();
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
    }
};

TEST(SetplayManager, LeadStartsRunsAndLearns) {
    Game g(play(1, "", ":condition (playm ko_our)"));
    g.w.now = 10;
    g.w.mode = rcss::clang::KickOff_Our;
    // The context is set to our kick-off first, because the set play's condition asks for that
    // play mode. The 2 is the number of opponents near the ball, which the problem context must
    // report below.
    g.quiet([&] { g.m->autoActivateSetplay(g.w, 2); });
    ASSERT_TRUE(g.m->isSetplayActive());
    EXPECT_TRUE(g.w.isKickOffSetplay());
    EXPECT_TRUE(g.m->amLeadPlayer(g.w));
    EXPECT_EQ(2u, g.m->getProblemContext()->getNOpps_nearBall());
    EXPECT_TRUE(g.m->willCommunicate(g.w));
    // The init message names set play 1 and the number bound to role k, which is 7 since this
    // player leads.
    EXPECT_EQ("S1 7", g.m->messageToSend(g.w)->toString());

    // Picks the only transition of step 0, the one to step 1. At time 60 that step's finish
    // condition, time > 50, holds, so the update ends the run with success.
    g.quiet([&] { g.m->chosenTransition(0, g.w); });
    g.w.now = 60;
    g.quiet([&] { g.m->updateInternalState(g.w); });
    EXPECT_FALSE(g.m->isSetplayActive());
    EXPECT_FALSE(g.w.isKickOffSetplay());
    EXPECT_TRUE(g.m->wasLastSetplaySuccessful());
    EXPECT_EQ(1u, g.m->getCaseBase()->numberOfCases());
    // The new case must be in the file as well as in memory.
    EXPECT_NE(std::string::npos, g.f.read("cbr.conf").find("(case :setplayId 1 "));

    // The end is told for the repeat time by those who took part.
    g.w.now = 61.5;
    // The end came at 60 and the repeat time is the 1.6 given to the constructor: 1.5 later the
    // message is still due, and 1.7 later it no longer is.
    EXPECT_TRUE(g.m->willCommunicate(g.w));
    std::unique_ptr<SetplayMessage> end;
    g.quiet([&] { end = g.m->messageToSend(g.w); });
    // The first number marks an end, the second tells the outcome, 1 for success and -1 for an
    // abort.
    EXPECT_EQ("-1 1", end->toString());
    g.w.now = 61.7;
    EXPECT_FALSE(g.m->willCommunicate(g.w));
}

TEST(SetplayManager, KickOffFlagAndTheSituation) {
    struct Case {
        const char* cond0;
        double now;
        bool started, kickOff;
    } cases[] = {
        {":condition (playm ko_our)", 10, true, true},
        {":condition (and (playm ko_our) (time > 0))", 10, true, false},
        {":condition (time > 20)", 10, false, false},
    };
    for (const Case& c : cases) {
        Game g(play(1, "", c.cond0));
        g.w.now = c.now;
        g.w.mode = rcss::clang::KickOff_Our;
        g.quiet([&] { g.m->autoActivateSetplay(g.w, 3); });
        EXPECT_EQ(c.started, g.m->isSetplayActive()) << c.cond0;
        // The flag depends on the form of the condition: a bare play mode condition sets it, while
        // the same condition inside an and starts the set play without it.
        EXPECT_EQ(c.kickOff, g.w.isKickOffSetplay()) << c.cond0;
        // The problem context is there even if no set play could be started, and it keeps the
        // count of 3 that was passed in.
        ASSERT_TRUE(g.m->getProblemContext()) << c.cond0;
        EXPECT_EQ(3u, g.m->getProblemContext()->getNOpps_nearBall());
    }
    // A player that joins by an init message counts no opponents near the ball.
    Game g(play(1));
    // Here the set play starts because of what was heard, and no count of opponents is passed
    // along.
    g.quiet([&] { g.m->processReceivedMessage("S1 8", g.w); });
    ASSERT_TRUE(g.m->isSetplayActive());
    EXPECT_EQ(0u, g.m->getProblemContext()->getNOpps_nearBall());
}

TEST(SetplayManager, HeardMessages) {
    struct Case {
        const char* what;
        std::vector<const char*> heard;
        bool active;
        // Compared only while a set play is active, so -1 merely fills the rows that end without
        // one.
        int step;
    } cases[] = {
        {"init starts", {"S1 7"}, true, 0},
        {"too many arguments", {"S1 7 3"}, false, -1},
        {"no role argument", {"S1"}, false, -1},
        {"not our number", {"S1 12"}, false, -1},
        {"unknown set play", {"S8 7"}, false, -1},
        {"repeated at step 0", {"S1 7", "S1 7"}, true, 0},
        {"step message", {"S1 7", "0 1"}, true, 1},
        {"init past step 0", {"S1 8", "1 -1", "S1 8"}, false, -1},
        {"other set play", {"S1 7", "S2 7"}, false, -1},
        {"end heard", {"S1 7", "-1 1"}, false, -1},
        {"forged steps", {"S1 7", "14 3", "-5 2", "2 1", "0 9"}, true, 0},
    };
    for (const Case& c : cases) {
        Game g(play(1) + play(2));
        // Five messages 2 s apart take the clock from 5 to 15, well before the 50 at which step 1
        // would finish by itself.
        g.w.now = 5;
        g.quiet([&] {
            // Heard 2 s apart: an end heard sooner after the start is taken
            // for an earlier run's.
            for (const char* m : c.heard) {
                g.m->processReceivedMessage(m, g.w);
                g.w.now += 2;
            }
            g.m->updateInternalState(g.w);
        });
        // "S1 7" starts set play 1 with 7 in role k, and "0 1" moves it from step 0 to step 1.
        // Hearing the init again at step 0 changes nothing, but past step 0 it ends the run, as
        // does an init for another set play. The definition has steps 0 and 1 only, so messages
        // that name steps 14, -5, 2 or 9 are ignored and step 0 goes on.
        EXPECT_EQ(c.active, g.m->isSetplayActive()) << c.what;
        if (g.m->isSetplayActive()) {
            EXPECT_EQ(c.step, g.m->getCurrentSetplay()->currentStepNumber()) << c.what;
        }
    }
    // A success heard after the end.
    Game g(play(1));
    g.quiet([&] { g.m->processReceivedMessage("-1 1", g.w); });
    // The outcome is taken over even though this manager was not running a set play when it heard
    // the message.
    EXPECT_TRUE(g.m->wasLastSetplaySuccessful());
}

TEST(SetplayManager, FinishAndAbortByHand) {
    // Ended by the manager itself: the case base learns, the kick-off flag
    // drops and the end is told with the outcome.
    struct Case {
        bool finish;
        const char* told;
    } cases[] = {{true, "-1 1"}, {false, "-1 -1"}};
    for (const Case& c : cases) {
        Game g(play(1, "", ":condition (playm ko_our)"));
        g.w.now = 10;
        g.w.mode = rcss::clang::KickOff_Our;
        g.quiet([&] { g.m->autoActivateSetplay(g.w, 0); });
        ASSERT_TRUE(g.m->isSetplayActive());
        // Calling through the base class checks that finish and abort still reach the learning
        // part of the manager with the case base.
        SetplayManager& base = *g.m;
        g.quiet([&] { c.finish ? base.finish(g.w) : base.abort(g.w); });
        EXPECT_FALSE(g.m->isSetplayActive()) << c.told;
        EXPECT_EQ(c.finish, g.m->wasLastSetplaySuccessful()) << c.told;
        EXPECT_FALSE(g.w.isKickOffSetplay()) << c.told;
        // An abort is learned from just like a success, so both rows expect one case.
        EXPECT_EQ(1u, g.m->getCaseBase()->numberOfCases()) << c.told;
        EXPECT_TRUE(g.m->willCommunicate(g.w)) << c.told;
        std::unique_ptr<SetplayMessage> end;
        g.quiet([&] { end = g.m->messageToSend(g.w); });
        EXPECT_EQ(c.told, end->toString());
    }
}

TEST(SetplayManager, QueriesOnTheRunningSetplay) {
    Game g(play(1));
    // None running: the answers that need one say so.
    const PlayerID me("our", 7), nine("our", 9), three("our", 3);
    // With no set play running this query has a plain answer, no, whereas the two in the table
    // below raise an exception.
    EXPECT_FALSE(g.m->playerParticipates(&me));
    struct Throw {
        // Serves as the expected exception text and as the label when nothing is thrown.
        const char* what;
        std::function<void()> ask;
    } throws[] = {
        {"Trying to access setplay init time, but none is active!", [&] { g.m->currentStepInitTime(); }},
        {"Trying to check possible actions in Setplay, but none is active!", [&] { g.m->possibleActions(g.w); }},
    };
    for (const Throw& t : throws) {
        try {
            t.ask();
            // Reached only if the call returned without throwing.
            ADD_FAILURE() << t.what;
        } catch (const SetplayException& e) {
            EXPECT_EQ(t.what, e.message);
        }
    }

    g.w.now = 10;
    g.w.oppHolder = 4;
    g.quiet([&] { g.m->processReceivedMessage("S1 7", g.w); });
    ASSERT_TRUE(g.m->isSetplayActive());
    // Opponent 4 holds the ball and therefore gets o, the first opponent role of step 0.
    EXPECT_EQ(std::vector<unsigned>{4}, g.m->getSpOPP());
    EXPECT_TRUE(g.m->playerParticipates(&me));
    // Player 9 takes part as a fixed number and 7 through role k, while 3 is in neither list.
    EXPECT_TRUE(g.m->playerParticipates(&nine));
    EXPECT_FALSE(g.m->playerParticipates(&three));
    EXPECT_FALSE(g.m->isDone());
    EXPECT_EQ(7u, g.m->leadPlayer()->number);
    // Stays null until a transition has been chosen; after chosenTransition below it is 9, the
    // lead of step 1.
    EXPECT_EQ(nullptr, g.m->nextStepLeadPlayer());
    EXPECT_EQ(10, g.m->currentStepInitTime());
    // The definition gives step 0 no waiting time, so it has elapsed at the very moment the step
    // begins.
    EXPECT_TRUE(g.m->waitTimeHasElapsed(g.w));
    EXPECT_EQ(1u, g.m->possibleActions(g.w).size());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(g.m->isPassfailed(g.w));
    testing::internal::GetCapturedStdout();
    std::ostringstream os;
    g.m->writeCurrentSetplay(os);
    // The running set play is written with the bound player in place of the role k.
    EXPECT_NE(std::string::npos, os.str().find(":leadPlayer (player :team our :number 7)")) << os.str();

    g.quiet([&] { g.m->chosenTransition(0, g.w); });
    ASSERT_TRUE(g.m->nextStepLeadPlayer());
    EXPECT_EQ(9u, g.m->nextStepLeadPlayer()->number);
}

TEST(SetplayManager, NamedRegionsAndWritingById) {
    // Step 0 places role k at a named region that the mirror image keeps.
    std::string definition = play(2, " :invertible true");
    const std::string place = "(pt :x 5 :y 0)";
    // Relies on play writing exactly this text for role k; if the place there changes, find no
    // longer hits and replace throws.
    definition.replace(definition.find(place), place.size(), "(regNamed :name our_back)");
    // The regions remain owned by these pointers and are declared before both contexts, so they
    // outlive the substitutions that refer to them.
    std::unique_ptr<Region> first(new RegPoint(pt(1, 2))), second(new RegPoint(pt(3, -4)));
    Files f;
    FakeContext w;
    w.names.addSubstitution("our_back", first.get());
    testing::internal::CaptureStderr();
    SetplayManager m("us", f.conf(definition), true, true, 1.6f, w);
    testing::internal::GetCapturedStderr();
    // The template and its mirror image, with ids 2 and -2.
    ASSERT_EQ(2u, m.numberOfSetplays());
    auto placeOfK = [&](int id) {
        // Role k is the first participant of step 0, so front() picks it. Its place is a region,
        // and the central point shows which one the name currently stands for.
        const Participation* k = m.getSetplay(id)->initialParticipants().front();
        std::unique_ptr<const PointSimple> p(k->location()->getCentralPoint(w));
        return text(*p);
    };
    EXPECT_EQ("(pt :x 1 :y 2)", placeOfK(2));

    // Substituted again: every template, the mirror image included, takes
    // the regions of the context given.
    FakeContext other;
    other.names.addSubstitution("our_back", second.get());
    // Replaces the regions found at loading time: the name must now lead to (3, -4) instead of (1,
    // 2).
    m.substituteNamedRegions(other);
    EXPECT_EQ("(pt :x 3 :y -4)", placeOfK(2));
    // The mirror image uses the region as it is given, so y stays -4 and is not negated.
    EXPECT_EQ("(pt :x 3 :y -4)", placeOfK(-2));

    struct Case {
        int id;
        const char* written;  // how the text starts; null: nothing written
        const char* err;
    } cases[] = {
        {2, "(setplay :name p2 :id 2 ", ""},
        {-2, "(setplay :name INV_p2 :id -2 ", ""},
        {9, nullptr, "SP: inexistent Setplay in write with id:9\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream os;
        testing::internal::CaptureStderr();
        m.writeSetplayById(os, c.id);
        // Compared as a whole, so a successful write must also leave the error output empty.
        EXPECT_EQ(c.err, testing::internal::GetCapturedStderr()) << c.id;
        // The mirror image is written with INV_ before the name and the negated id. For an unknown
        // id the stream must stay untouched.
        if (c.written)
            EXPECT_EQ(0u, os.str().find(c.written)) << os.str();
        else
            EXPECT_EQ("", os.str());
    }
}

}  // namespace
