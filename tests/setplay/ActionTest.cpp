/*
 * Tests the text form of set-play actions and the objects read from it. Most tests pass a string
 * through read(), then compare what the action prints, copies or mirrors with a fixed string.
 * Completion is judged against a FakeContext, whose ball, players and ownership are changed
 * between checks, so the order of those calls matters. Actions come back as raw pointers that the
 * caller must delete.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeContext.h"
#include "setplay/Action.h"

using namespace ostrevanda::setplay;
using namespace setplaytest;

namespace {

// Returns null when the text is rejected. The rest receives whatever parse did not consume, which
// is the whole input after a rejection. Callers take ownership of the result, usually in a
// unique_ptr.
Action* read(const std::string& in, std::string* rest = nullptr, const PlayerList& players = {},
             const PlayerList& opponents = {}) {
    std::string out;
    Action* a = Action::parse(in, out, {}, players, opponents);
    if (rest) *rest = out;
    return a;
}

TEST(SetplayActions, TwentyFourKinds) {
    // The ball at (0, 0), nobody owning it, this player at (50, 50) and every
    // other player far away.
    FakeContext ctx;
    ctx.setPlayer("our", 7, 50, 50);
    // Both positions are set because pos is judged by the first and mov by the second.
    ctx.setMoving("our", 7, 50, 50);
    // The printed form is fuller than the input. A missing type becomes normal for lki and slow
    // for bto, a single number becomes a list of one player, and a number given as destPlayer
    // means an opponent.
    struct Case {
        const char* text;
        const char* printed;
        // Not unique: receiveBall and becomeOwner share 'v'. The executor number is what tells the
        // rows' kinds apart.
        char code;
        const char* label;
        int executor;
        bool accomplished;
    } cases[] = {
        {"(pos :region (pt :x 1 :y 1))", "(pos :region (pt :x 1 :y 1))", 'p', "pos", 1, false},
        {"(lki :region (pt :x 0 :y 0))", "(lki :region (pt :x 0 :y 0) :type normal)", 'f', "longkick", 2, true},
        {"(lki :region (pt :x 0 :y 0) :type fast)", "(lki :region (pt :x 0 :y 0) :type fast)", 'f', "longkick", 2,
         true},
        {"(bto :players (list 2 3))",
         "(bto :players (list (player :team our :number 2) (player :team our :number 3) ) :type slow)", 'y',
         "ballToPlayer", 3, false},
        {"(bto :players 2 :type normal)", "(bto :players (list (player :team our :number 2) ) :type normal)", 'y',
         "ballToPlayer", 3, false},
        {"(mark :players 4)", "(mark :players (list (player :team our :number 4) ))", 'm', "mark", 4, false},
        {"(markl :players 4)", "(markl :players (list (player :team our :number 4) ))", 'l', "markLinePlayer", 5,
         false},
        {"(markl :region (pt ball))", "(markl :region (pt ball))", 'r', "markLineReg", 6, false},
        {"(dribble :region (pt ball))", "(dribble :region (pt ball))", 'd', "dribble", 7, true},
        {"(oline :region (pt ball))", "(oline :region (pt ball))", 'o', "offsideLine", 8, false},
        {"(clear :region (pt ball))", "(clear :region (pt ball))", 'c', "clear", 9, false},
        {"(shoot )", "(shoot)", 's', "shoot", 10, false},
        {"(hold)", "(hold)", 'h', "hold", 11, false},
        {"(intercept :region (pt ball))", "(intercept :region (pt ball))", 'i', "intercept", 12, false},
        {"(tackle :players 5)", "(tackle :players (list (player :team our :number 5) ))", 't', "tackle", 13, false},
        {"(stop)", "(stop)", '0', "stop", 14, false},
        {"(attentionTo :region (pt ball))", "(attentionTo :region (pt ball))", 'a', "attentionToReg", 15, true},
        {"(attentionTo :object (ball))", "(attentionTo :object (ball))", 'b', "attentionToObj", 16, true},
        {"(markGoal)", "(markGoal)", 'g', "markGoal", 17, true},
        {"(receiveBall)", "(receiveBall)", 'v', "receiveBall", 18, false},
        {"(moveToOffSideLine :y 3.5)", "(moveToOffSideLine :y 3.5)", 'e', "moveToOffSideLine", 19, false},
        {"(pbplayer :players 6 :type fast)", "(pbplayer :players (list (player :team our :number 6) ) :type fast)",
         'j', "ballToPlayer", 20, false},
        {"(ofeMark :destPlayer 3 :relTo (goalPostOur))",
         "(ofeMark :destPlayer (player :team opp :number 3) :relTo (goalPostOur) )", 'u', "ofeMark", 21, false},
        {"(mov :region (pt ball))", "(mov :region (pt ball))", 'z', "mov", 22, false},
        {"(defMark :destPlayer (list 2 3))",
         "(defMark :destPlayer (list (player :team opp :number 2) (player :team opp :number 3) ))", '9', "defmark",
         23, false},
        {"(becomeOwner)", "(becomeOwner)", 'v', "becomeOwner", 24, false},
    };
    for (const Case& c : cases) {
        std::string rest;
        std::unique_ptr<Action> a(read(c.text, &rest));
        ASSERT_TRUE(a) << c.text;
        // An empty rest shows that the reader took the text up to its closing bracket.
        EXPECT_EQ("", rest) << c.text;
        EXPECT_EQ(c.printed, text(*a)) << c.text;
        EXPECT_EQ(c.code, a->actionType()) << c.text;
        EXPECT_EQ(c.label, a->label()) << c.text;
        EXPECT_TRUE(a->active);
        EXPECT_FALSE(a->done);
        Recorder r;
        a->getExecuted(r);
        EXPECT_EQ(c.executor, r.called) << c.text;
        EXPECT_EQ(c.accomplished, a->isAccomplished(ctx.me(), ctx)) << c.text;
        // An accomplished action has nothing left to do and gives null; otherwise a simple action
        // names itself. Sequences build on this to find their next step.
        EXPECT_EQ(c.accomplished ? nullptr : a.get(), a->necessaryAction(ctx.me(), ctx)) << c.text;
        // Opponents print in the own players' long form, which the opponent
        // readers do not take.
        if (text(*a).find(":team opp") == std::string::npos) {
            // Reading the printed text again must give the same print, so the long form is valid
            // input too.
            std::unique_ptr<Action> again(read(text(*a)));
            ASSERT_TRUE(again) << c.text;
            EXPECT_EQ(text(*a), text(*again));
        }
        std::unique_ptr<Action> copy(a->deepCopy({}, {}, {}));
        EXPECT_EQ(c.printed, text(*copy));
    }
}

TEST(SetplayActions, RejectedTexts) {
    // The texts fail for different reasons: unknown types or names, an empty player list or
    // sequence, a missing value, or a missing closing bracket. Spacing counts as well:
    // "(becomeOwner )" is refused although "(shoot )" is accepted.
    const char* cases[] = {
        "(lki :region (pt ball) :type hard)", "(bto :players 2 :type quick)", "(bto :players (list) )",
        "(seq)",                              "(becomeOwner )",               "(pos :region)",
        "(mark :players)",                    "(lki :region (pt ball)",       "(moveToOffSideLine :y)",
        "(ofeMark :destPlayer 3 :relTo (ball)", "(attentionTo :object)",      "(unknown)",
    };
    for (const char* c : cases) {
        std::string rest;
        std::unique_ptr<Action> a(read(c, &rest));
        EXPECT_EQ(nullptr, a) << c;
        // A failed read hands back the input untouched, so the caller still has the full text.
        EXPECT_EQ(c, rest) << c;
    }
}

TEST(SetplayActions, Lists) {
    // A bare action is read as a list of one and leaves what follows it. One bad element or a
    // missing bracket rejects the whole list, with the input returned unchanged.
    struct Case {
        const char* text;
        int count;  // -1: no list
        const char* rest;
    } cases[] = {
        {"(list (hold) (shoot)) x", 2, " x"},
        {"(hold) (shoot)", 1, " (shoot)"},
        {"(list)", -1, "(list)"},
        {"(list (hold) (shoot)", -1, "(list (hold) (shoot)"},
        {"(list (hold) (bad))", -1, "(list (hold) (bad))"},
    };
    for (const Case& c : cases) {
        std::string out;
        std::unique_ptr<std::vector<Action*>> list(Action::parseActionList(c.text, out, {}, {}, {}));
        EXPECT_EQ(c.count, list ? static_cast<int>(list->size()) : -1) << c.text;
        EXPECT_EQ(c.rest, out) << c.text;
        // The unique_ptr frees just the vector; its elements are raw pointers and have to be
        // deleted one by one.
        if (list)
            for (Action* a : *list) delete a;
    }
}

TEST(SetplayActions, Completion) {
    FakeContext ctx;
    // The ball starts at (0, 0), inside the square from -1 to 1, so the clear is still open. At
    // (5, 5) it has left the region and the clear is done.
    std::unique_ptr<Action> clear(read("(clear :region (rec :points (list (pt :x -1 :y -1) (pt :x 1 :y 1))))"));
    EXPECT_FALSE(clear->isAccomplished(ctx.me(), ctx));
    ctx.setBall(5, 5);
    EXPECT_TRUE(clear->isAccomplished(ctx.me(), ctx));

    std::unique_ptr<Action> mark(read("(mark :players (list 2 3))"));
    ctx.setPlayer("our", 3, 10, 0);
    // Player 3 stands at x = 10, so this is 2.9 m away and close enough; 13.1 makes it 3.1 m and
    // too far. Being near one of the listed players is sufficient.
    ctx.setPlayer("our", 7, 12.9, 0);
    EXPECT_TRUE(mark->isAccomplished(ctx.me(), ctx));
    ctx.setPlayer("our", 7, 13.1, 0);
    EXPECT_FALSE(mark->isAccomplished(ctx.me(), ctx));

    std::unique_ptr<Action> pos(read("(pos :region (pt :x 1 :y 1))"));
    ctx.setPlayer("our", 7, 1, 1);
    EXPECT_TRUE(pos->isAccomplished(ctx.me(), ctx));

    std::unique_ptr<Action> mov(read("(mov :region (arc :center (pt :x 0 :y 0) :radius_large 2))"));
    // Player 7 was just put at (1, 1), inside the radius of 2, but through setPlayer. mov does not
    // look at that position, so it is open until setMoving is called.
    EXPECT_FALSE(mov->isAccomplished(ctx.me(), ctx));
    ctx.setMoving("our", 7, 1, 0);
    EXPECT_TRUE(mov->isAccomplished(ctx.me(), ctx));

    std::unique_ptr<Action> hold(read("(hold)"));
    ctx.ballOwner = true;
    EXPECT_TRUE(hold->isAccomplished(ctx.me(), ctx));

    std::unique_ptr<Action> ofe(read("(ofeMark :destPlayer 3 :relTo (ball))"));
    ctx.target.reset(pt(2, 2));
    // From (3, 3) to the target (2, 2) is about 1.4 m, which completes the mark. The later target
    // (20, 2) is about 17 m away and reopens it.
    ctx.setMoving("our", 7, 3, 3);
    EXPECT_TRUE(ofe->isAccomplished(ctx.me(), ctx));
    ctx.target.reset(pt(20, 2));
    EXPECT_FALSE(ofe->isAccomplished(ctx.me(), ctx));
}

TEST(SetplayActions, Sequences) {
    FakeContext ctx;
    std::unique_ptr<Action> seq(read("(seq (markGoal) (bto :players 2 :type fast) (shoot))"));
    ASSERT_TRUE(seq);
    EXPECT_EQ("(seq  (markGoal) (bto :players (list (player :team our :number 2) ) :type fast) (shoot) )", text(*seq));
    const ActSeq* s = dynamic_cast<const ActSeq*>(seq.get());
    // markGoal is already accomplished in this context, so the sequence skips it and names its
    // second action, the pass to player 2.
    EXPECT_EQ(s->getActions()[1], seq->necessaryAction(ctx.me(), ctx));
    EXPECT_FALSE(seq->isAccomplished(ctx.me(), ctx));
    // Of the three actions, just the bto names a player.
    EXPECT_EQ(1u, seq->relevantPlayers().size());
    Recorder r;
    seq->getExecuted(r);
    // 17 is markGoal's number: getExecuted runs the first action of the sequence, even though
    // necessaryAction has moved on to the second.
    EXPECT_EQ(17, r.called);
    std::unique_ptr<Action> nested(read("(seq (seq (hold)))"));
    EXPECT_TRUE(nested);
}

TEST(SetplayActions, Mirrors) {
    OwnedList<PlayerReference> opp;
    // Declared before the actions so that it is destroyed after them, since a mark can point
    // straight at a role in this list.
    opp.items = {new PlayerRole("o")};
    // Mirroring flips the sign of y and leaves x alone. Named objects such as ownGoal and
    // goalPostOur keep their names, and players keep their numbers.
    struct Case {
        const char* text;
        const char* mirrored;
    } cases[] = {
        {"(pos :region (pt :x 1 :y 2))", "(pos :region (pt :x 1 :y -2))"},
        {"(lki :region (pt :x 1 :y 2) :type slow)", "(lki :region (pt :x 1 :y -2) :type slow)"},
        {"(moveToOffSideLine :y 3)", "(moveToOffSideLine :y -3)"},
        {"(attentionTo :object (ownGoal))", "(attentionTo :object (ownGoal))"},
        {"(seq (clear :region (pt :x 0 :y 1)) (stop))", "(seq  (clear :region (pt :x 0 :y -1)) (stop) )"},
        {"(ofeMark :destPlayer o :relTo (goalPostOur))",
         "(ofeMark :destPlayer (playerRole :roleName o) :relTo (goalPostOur) )"},
        {"(ofeMark :destPlayer 2 :relTo (pt :x 1 :y 2))",
         "(ofeMark :destPlayer (player :team opp :number 2) :relTo (pt :x 1 :y -2) )"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Action> a(read(c.text, nullptr, {}, opp.items));
        ASSERT_TRUE(a) << c.text;
        std::unique_ptr<Action> m(a->inversion({}, {}, opp.items));
        EXPECT_EQ(c.mirrored, text(*m)) << c.text;
    }
    // A mirrored offensive mark holds the new set play's own role.
    std::unique_ptr<Action> a(read("(ofeMark :destPlayer o :relTo 4)", nullptr, {}, opp.items));
    std::unique_ptr<Action> m(a->inversion({}, {}, opp.items));
    const ActOfeMark* mark = dynamic_cast<const ActOfeMark*>(m.get());
    // The pointer itself must match: the mark refers to the role in the list passed to inversion,
    // not to a copy.
    EXPECT_EQ(opp.items[0], mark->getDestPlayer());
    // The player it is placed relative to is a separate object, so the original and its mirror can
    // be deleted independently.
    EXPECT_NE(dynamic_cast<const ActOfeMark*>(a.get())->getPlayerRelative(), mark->getPlayerRelative());
    EXPECT_EQ(ActOfeMark::Player, mark->getTargetType());
}

TEST(SetplayActions, PrettyForms) {
    // The "H " prefix passed below is repeated on the nested region lines, which lets the pos and
    // lki output be indented as a block.
    struct Case {
        const char* text;
        const char* pretty;
    } cases[] = {
        {"(pos :region (pt ball))", "H position self at: \nH  region point\nH  Point-Ball\n"},
        {"(lki :region (pt ball))", "H ball to: use  normal to go to:\nH  region point\nH  Point-Ball\n"},
        {"(attentionTo :object (ball))", "direct attention to (ball))"},
        {"(stop)", "H stop \n"},
        {"(bto :players 2)", "H ball to players: (player :team our :number 2)  :type slow\n"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Action> a(read(c.text));
        ASSERT_TRUE(a) << c.text;
        std::ostringstream os;
        a->printPretty(os, "H ");
        EXPECT_EQ(c.pretty, os.str()) << c.text;
    }
}

}  // namespace
