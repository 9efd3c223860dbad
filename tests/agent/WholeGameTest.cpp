#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StillGame.h"

namespace agenttest {
namespace {

struct Game : StillGame {
  using StillGame::StillGame;

  int ourScore() { return std::atoi(text(server.state(), side == "Left" ? "sl" : "sr").c_str()); }
  // Our kick-off, then play until we have scored `goals` or `seconds` have
  // passed; up to `tries` times, each new try with the ball put back on the
  // centre spot and the clock on the half's start, so that every try has its
  // `seconds`: a ball that comes to rest against a post with the players that
  // never move around it stays there.
  void kickOffAndPlay(int goals, double seconds, int tries = 1) {
    ASSERT_TRUE(server.command("(kickOff " + side + ")"));
    const std::string score = side == "Left" ? "sl" : "sr";
    const std::string clock = "(time " + std::to_string(halfStart(server.state())) + ")";
    for (int k = 0; k < tries; ++k) {
      if (k > 0) {
        ASSERT_TRUE(server.command(clock + "(playMode PlayOn)(ball (pos 0 0 0.042) (vel 0 0 0))"));
      }
      if (playUntil([&](const practice::SNode& s) { return std::atoi(text(s, score.c_str()).c_str()) >= goals; },
                    seconds))
        return;
      if (k + 1 < tries) {
        const practice::SNode s = server.state();
        const Point ball = ballOf(s);
        int lying = 0;
        for (const PlayerState& p : players(s)) lying += p.team == side && p.lying;
        std::printf("our team on the %s: no goal in %.0f s, the ball at (%.2f, %.2f), %d of ours lying\n",
                    side.c_str(), seconds, ball.x, ball.y, lying);
        std::fflush(stdout);  // seen even when the test is stopped for its time
      }
    }
  }
  // A set piece of ours (its play modes for either side) with the ball at
  // (x, y) and, unless `taker` is 0, our player `taker` put at (tx, ty), both
  // in our team's frame. Whether it was taken: play went on by a touch, not
  // by the referee's drop 15 s after the set piece began.
  bool setPiece(const std::string& leftMode, const std::string& rightMode, double x, double y, int taker = 0,
                double tx = 0, double ty = 0) {
    const std::string pm = side == "Left" ? leftMode : rightMode;
    placeBall(x, y, taker, tx, ty);
    // Read before the set piece begins: a drop comes 15 s or more after it.
    const double before = gameTimeOf(server.state());
    EXPECT_TRUE(server.command("(playMode " + pm + ")"));
    EXPECT_TRUE(playUntil([&](const practice::SNode& s) { return text(s, "pm") == pm; }, 1)) << pm;
    practice::SNode after;
    if (!playUntil([&](const practice::SNode& s) { return text(s, "pm") != pm && (after = s, true); }, 17))
      return false;
    if (gameTimeOf(after) - before < 15) return true;
    // A goal kick touched in time ends once the ball leaves the penalty area,
    // which may come later; the drop leaves the ball at rest on a front
    // corner of the area.
    return pm.rfind("goal_kick", 0) == 0 && !droppedAtPenaltyAreaCorner(after);
  }
  int running() {
    int n = 0;
    for (Process& a : agents) n += a.running();
    return n;
  }
};

// What one game showed.
struct Outcome {
  int goals = 0;
  bool kickIn = false, corner = false, goalKick = false;
  // The set pieces of each kind it took to have one taken.
  int kickInTries = 0, cornerTries = 0, goalKickTries = 0;
};

// Set pieces of each kind a game tries (about one corner in two is dropped:
// the taker walks round the ball and the kick starts 11 to 15 s in), and
// tries of each half.
constexpr int kTries = 5;
constexpr int kHalfTries = 2;

// One whole game of ours on `side` against eleven players that never move:
// two short halves, each kicked off by us and played until we score (or for
// at most `halfSeconds`, twice, the ball put back on the centre spot after
// the first); between them a kick-in, a corner and a goal kick of
// ours, each repeated while the referee drops it, up to kTries in all (at
// most 255 s: they fit in the half). Every player plays on to the end. The
// score and the set pieces taken are printed.
Outcome wholeGame(const std::string& side, double halfSeconds) {
  Outcome out;
  Game g(side);
  TempDir work;
  if (!g.start(work)) {
    ADD_FAILURE() << "the teams did not all join";
    return out;
  }

  g.kickOffAndPlay(1, halfSeconds, kHalfTries);
  const int firstHalf = g.ourScore();
  // The set pieces begin with the clock on the half's start: those after a
  // long half would otherwise run into the second.
  EXPECT_TRUE(g.server.command("(time 0)"));
  // As in a game, a dropped set piece is followed by another of its kind,
  // up to kTries of each.
  auto taken = [](int& tries, const std::function<bool()>& setPiece) {
    for (tries = 1; tries <= kTries; ++tries)
      if (setPiece()) return true;
    return false;
  };
  out.kickIn = taken(out.kickInTries, [&] { return g.setPiece("KickIn_Left", "KickIn_Right", 3, 9.958, 10, 2, 9); });
  out.corner = taken(out.cornerTries, [&] {
    return g.setPiece("corner_kick_left", "corner_kick_right", 14.958, 5.483, 9, 14, 4.5);
  });
  // The goalkeeper stands near the spot already.
  out.goalKick = taken(out.goalKickTries, [&] { return g.setPiece("goal_kick_left", "goal_kick_right", -14, 0); });

  EXPECT_TRUE(g.server.command("(playMode PlayOn)(time 299.5)"));
  EXPECT_TRUE(g.server.waitFor([](const practice::SNode& s) { return text(s, "half") == "2"; }));
  if (firstHalf > 0)
    g.kickOffAndPlay(firstHalf + 1, 10);
  else
    g.kickOffAndPlay(1, halfSeconds, kHalfTries);

  const practice::SNode last = g.server.state();
  out.goals = g.ourScore();
  auto tries = [](bool taken, int n) { return taken ? "at try " + std::to_string(n) : std::string("no"); };
  std::printf("our team on the %s: score %s:%s (%d of ours in the first half); set pieces taken: kick-in %s, "
              "corner %s, goal kick %s\n", side.c_str(), text(last, "sl").c_str(), text(last, "sr").c_str(),
              firstHalf, tries(out.kickIn, out.kickInTries).c_str(), tries(out.corner, out.cornerTries).c_str(),
              tries(out.goalKick, out.goalKickTries).c_str());
  std::fflush(stdout);
  EXPECT_GE(gameTimeOf(last), 310) << side;
  EXPECT_EQ(g.running(), 11) << side;
  EXPECT_EQ(text(last, "connections"), "22") << side;
  g.still->stop();
  g.server.stop();
  for (Process& a : g.agents) EXPECT_EQ(a.wait(), 1) << side << ": " << a.err().substr(0, 2000);
  return out;
}

// Longest stretch of play per try (game seconds) before the test puts the
// ball back on the centre spot or stops waiting for our goal.
constexpr double HALF = 200;

// A whole game with our team on the left and one with our team on the right:
// we score in each, and a kick-in, a corner and a goal kick of ours are taken.
TEST(WholeGame, OurTeamScoresFromEitherSideAgainstElevenPlayersThatNeverMove) {
#ifdef __SANITIZE_ADDRESS__
  // Eleven sanitized agents play two halves too slowly for the test's time
  // limit; the normal build runs it.
  GTEST_SKIP() << "a whole team under the sanitizers";
#endif
  const Outcome left = wholeGame("Left", HALF);
  const Outcome right = wholeGame("Right", HALF);
  EXPECT_GE(left.goals, 1);
  EXPECT_GE(right.goals, 1);
  EXPECT_TRUE(left.kickIn || right.kickIn);
  EXPECT_TRUE(left.corner || right.corner);
  EXPECT_TRUE(left.goalKick || right.goalKick);
}

}  // namespace
}  // namespace agenttest
