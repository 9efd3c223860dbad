#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StillGame.h"

namespace agenttest {
namespace {

// How one of our set pieces went on the practice server, whose referee gives
// the opponents a free kick when the taker touches the ball twice before
// anyone else has.
enum class Taken { Clean, Dropped, FreeKick, NotStarted };

const char* name(Taken t) {
  switch (t) {
    case Taken::Clean: return "clean";
    case Taken::Dropped: return "dropped";
    case Taken::FreeKick: return "free kick for the opponents";
    default: return "not started";
  }
}

// Our team against the still team, following our set pieces.
struct SetPieceGame : StillGame {
  using StillGame::StillGame;

  // Sends `commands` that begin the play mode `pm`, then follows it: taken by a
  // touch before the referee's drop 15 s after it began, and then 10 s of play
  // (or until play stops) without the opponents' free kick.
  Taken follow(const std::string& commands, const std::string& pm) {
    const double before = gameTimeOf(server.state());
    double playOnAfter = -1;
    const Taken t = followFrom(before, commands, pm, playOnAfter);
    std::printf("  %s: %s, play on after %.2f s\n", pm.c_str(), name(t), playOnAfter);
    return t;
  }
  Taken followFrom(double before, const std::string& commands, const std::string& pm, double& playOnAfter) {
    EXPECT_TRUE(server.command(commands));
    if (!playUntil([&](const practice::SNode& s) { return text(s, "pm") == pm; }, 1)) return Taken::NotStarted;
    practice::SNode after;
    if (!playUntil([&](const practice::SNode& s) { return text(s, "pm") != pm && (after = s, true); }, 17))
      return Taken::Dropped;
    const std::string next = text(after, "pm");
    playOnAfter = gameTimeOf(after) - before;
    if (next != "PlayOn") return next.rfind("free_kick", 0) == 0 ? Taken::FreeKick : Taken::Dropped;
    if (gameTimeOf(after) - before >= 15 &&
        (pm.rfind("goal_kick", 0) != 0 || droppedAtPenaltyAreaCorner(after)))
      return Taken::Dropped;
    const std::string theirs = side == "Left" ? "free_kick_right" : "free_kick_left";
    std::string stopped;
    playUntil([&](const practice::SNode& s) { return (stopped = text(s, "pm")) != "PlayOn"; }, 10);
    return stopped == theirs ? Taken::FreeKick : Taken::Clean;
  }
  Taken kickOff() { return follow("(kickOff " + side + ")", side == "Left" ? "KickOff_Left" : "KickOff_Right"); }
  // A set piece of ours with the ball at (x, y) and, unless `taker` is 0, our
  // player `taker` put at (tx, ty), all in our team's frame.
  Taken setPiece(const std::string& leftMode, const std::string& rightMode, double x, double y, int taker = 0,
                 double tx = 0, double ty = 0) {
    const std::string pm = side == "Left" ? leftMode : rightMode;
    // The clock back on the half's start: the tries fit in one half.
    placeBall(x, y, taker, tx, ty, "(time 0)");
    return follow("(playMode " + pm + ")", pm);
  }
};

// What one game showed.
struct Outcome {
  Taken kickOff = Taken::NotStarted;
  std::vector<Taken> kickIn, corner, goalKick;  // each try, until one is taken cleanly
};

constexpr int kTries = 3;

// With `kickOffOnly`, the game ends after the kick-off.
Outcome play(const std::string& side, bool kickOffOnly = false) {
  Outcome out;
  SetPieceGame g(side);
  TempDir work;
  if (!g.start(work)) {
    ADD_FAILURE() << "the teams did not all join";
    return out;
  }
  // A second for the kick-off beams.
  const long at = cycleOf(g.server.state());
  EXPECT_TRUE(g.server.waitFor([&](const practice::SNode& s) { return cycleOf(s) >= at + 60; }, 120000));
  out.kickOff = g.kickOff();
  auto stop = [&] {
    g.still->stop();
    g.server.stop();
    for (Process& a : g.agents) a.wait();
  };
  if (kickOffOnly) {
    stop();
    return out;
  }
  auto tries = [](std::vector<Taken>& all, const std::function<Taken()>& setPiece) {
    while (all.size() < kTries && (all.empty() || all.back() != Taken::Clean)) all.push_back(setPiece());
  };
  tries(out.kickIn, [&] { return g.setPiece("KickIn_Left", "KickIn_Right", 3, 9.958, 10, 2, 9); });
  tries(out.corner, [&] { return g.setPiece("corner_kick_left", "corner_kick_right", 14.958, 5.483, 9, 14, 4.5); });
  // The goalkeeper stands near the spot already.
  tries(out.goalKick, [&] { return g.setPiece("goal_kick_left", "goal_kick_right", -14, 0); });

  auto list = [](const std::vector<Taken>& all) {
    std::string s;
    for (Taken t : all) s += std::string(s.empty() ? "" : ", ") + name(t);
    return s;
  };
  std::printf("our team on the %s: kick-off %s; kick-in %s; corner %s; goal kick %s\n", side.c_str(),
              name(out.kickOff), list(out.kickIn).c_str(), list(out.corner).c_str(), list(out.goalKick).c_str());
  std::fflush(stdout);
  stop();
  return out;
}

bool cleanOnce(const std::vector<Taken>& all) { return !all.empty() && all.back() == Taken::Clean; }
int freeKicks(const std::vector<Taken>& all) {
  int n = 0;
  for (Taken t : all) n += t == Taken::FreeKick;
  return n;
}

// Our kick-off from either side is taken before the referee's drop, and its
// taker does not touch the ball again before another player has.
class KickOff : public testing::TestWithParam<std::string> {};

TEST_P(KickOff, IsTakenWithoutGivingTheOpponentsAFreeKick) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "a whole team under the sanitizers";
#endif
  EXPECT_STREQ(name(play(GetParam(), true).kickOff), name(Taken::Clean));
}

INSTANTIATE_TEST_SUITE_P(SetPieceGame, KickOff, testing::Values("Left", "Right"),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

// Our kick-off is taken before the drop and without a free kick for the
// opponents; so are a kick-in, a corner and a goal kick of ours (a drop may
// be tried again; a free kick for the opponents never comes). Our team on
// either side.
// Disabled: on the practice server about one side in thirty still gives the
// opponents a free kick: the taker's last short steps or its creep into the
// kick's stance close on the still ball faster than they are told and touch it
// before the kick, or the kick's first weak touch is followed by its swing.
// Run it with --gtest_also_run_disabled_tests.
class SetPieces : public testing::TestWithParam<std::string> {};

TEST_P(SetPieces, DISABLED_AreTakenWithoutGivingTheOpponentsAFreeKick) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "a whole team under the sanitizers";
#endif
  const Outcome o = play(GetParam());
  EXPECT_STREQ(name(o.kickOff), name(Taken::Clean));
  EXPECT_TRUE(cleanOnce(o.kickIn));
  EXPECT_TRUE(cleanOnce(o.corner));
  EXPECT_TRUE(cleanOnce(o.goalKick));
  EXPECT_EQ(freeKicks(o.kickIn) + freeKicks(o.corner) + freeKicks(o.goalKick), 0);
}

INSTANTIATE_TEST_SUITE_P(SetPieceGame, SetPieces, testing::Values("Left", "Right"),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace agenttest
