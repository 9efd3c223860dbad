#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "logger/TempDir.h"
#include "tools/practice_server/Program.h"

namespace {

using practice::test::Process;

// A robot in a monitor frame: x, y, torso height, tilt from upright (deg).
struct Robot {
  double x, y, z, tilt;
};

// One frame of the runner's record, in play, the ball at (bx, by).
std::string frame(double t, double bx, double by, const std::map<std::string, Robot>& robots) {
  std::ostringstream line;
  line << "F " << t << " 3 1 0 0 " << bx << " " << by;
  for (const auto& [name, r] : robots) line << " " << name << " " << r.x << " " << r.y << " " << r.z << " " << r.tilt;
  return line.str() + "\n";
}

std::string lineWith(const std::string& text, const std::string& start, const std::string& part) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(start, 0) == 0 && line.find(part) != std::string::npos) return line;
  return "";
}

// The game runner's replay splits the falls in play by what was near them and
// tells the long lies beside another fallen robot from those alone.
TEST(RealGameReplay, FallsByWhatWasNearAndLongLiesBesideAnother) {
  const TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  {
    std::ofstream watch(dir.file("watch.txt"));
    // L1 and R1 meet at the ball and fall (2 s); L2 falls alone 2 m from it (3 s);
    // L3 falls alone far from it (4 s) and lies 12 s alone; R2 falls alone far away
    // (4 s), R3 steps up and falls onto it (5 s): both lie 12 s side by side.
    for (int i = 0; i <= 100; ++i) {
      const double t = 0.2 * i;
      std::map<std::string, Robot> r{{"L1", {0.2, 0, 0.35, 5}}, {"L2", {0, 2, 0.35, 5}}, {"L3", {-8, -5, 0.35, 5}},
                                     {"R1", {0.5, 0, 0.35, 5}}, {"R2", {8, 5, 0.35, 5}},  {"R3", {8.6, 5, 0.35, 5}}};
      if (t >= 2 && t < 4) r["L1"].tilt = r["R1"].tilt = 85;
      if (t >= 3 && t < 5) r["L2"].tilt = 85;
      if (t >= 4 && t < 16) r["L3"].tilt = r["R2"].tilt = 85;
      if (t >= 4.2) r["R3"].x = 8.3;
      if (t >= 5 && t < 17) r["R3"].tilt = 85;
      watch << frame(t, 0, 0, r);
    }
  }
  Process runner = Process::exec({std::string(QV_TEST_DIR) + "/../tools/realgame/realgame.py", "--replay",
                                  dir.file("watch.txt"), "--lies", "--team", "A", "--opponent-team", "B"});
  ASSERT_EQ(runner.wait(), 0) << runner.out() << runner.err();
  const std::string out = runner.out();

  EXPECT_NE(lineWith(out, "      A", "by what was near: an opponent 1 (the ball within 1 m 1), only team-mates 0, "
                                      "no robot 2 (the ball within 1 m 0, 1 to 3 m 1, further 1)"),
            "")
      << out;
  EXPECT_NE(lineWith(out, "      B", "by what was near: an opponent 1 (the ball within 1 m 1), only team-mates 1, "
                                      "no robot 1 (the ball within 1 m 0, 1 to 3 m 0, further 1)"),
            "")
      << out;
  EXPECT_NE(lineWith(out, "      A", "beside a robot down for 0.6 s or more within 0.6 m: 0"), "") << out;
  EXPECT_NE(lineWith(out, "      B", "beside a robot down for 0.6 s or more within 0.6 m: 1"), "") << out;
  EXPECT_NE(lineWith(out, "lies  A", "over 10 s 1 (0 beside another fallen robot)"), "") << out;
  EXPECT_NE(lineWith(out, "lies  B", "over 10 s 2 (2 beside another fallen robot)"), "") << out;
}

// After a drill the set-piece table counts only the set pieces the drill set:
// its own play gives others (a kick-in after a taker's kick went out, taken at
// once by a robot beside the ball), which are listed but not counted.
TEST(RealGameDrill, TheSetPieceTableCountsOnlyTheDrilledOnes) {
  const std::string code = R"(
import sys
sys.path.insert(0, sys.argv[1])
import realgame
class Args:
    team, opponent_team = "A", "B"
# kind, side, start, how it ended, seconds to play on, spot, after the clock went back
drilled = [["kick-in", "L", 10.0, "clean", 11.0, (0, 9.958), False],
           ["kick-in", "L", 40.0, "dropped", None, (0, 9.958), False]]
pieces = [drilled[0], ["kick-in", "L", 22.5, "clean", 0.28, (3, 9.958), False], drilled[1]]
lines = []
realgame.set_piece_report(Args, pieces, lines.append, drilled)
lines.append("----")
realgame.set_piece_report(Args, pieces, lines.append)
print("\n".join(lines))
)";
  Process runner =
      Process::exec({"/usr/bin/env", "python3", "-c", code, std::string(QV_TEST_DIR) + "/../tools/realgame"});
  ASSERT_EQ(runner.wait(), 0) << runner.out() << runner.err();
  const std::string out = runner.out();
  const size_t split = out.find("----");
  ASSERT_NE(split, std::string::npos) << out;
  const std::string drill = out.substr(0, split), game = out.substr(split);

  EXPECT_NE(lineWith(drill, "  A ", "kick-in      1/2        1"), "") << drill;
  EXPECT_NE(lineWith(drill, "  set piece L kick-in   at   22.50", "clean after 0.28 s (not set by the drill)"), "")
      << drill;
  EXPECT_NE(lineWith(drill, "  set piece L kick-in   at   10.00", "clean after 11.00 s"), "") << drill;
  EXPECT_EQ(drill.find("at   10.00: clean after 11.00 s (not"), std::string::npos) << drill;
  // Outside a drill every set piece counts.
  EXPECT_NE(lineWith(game, "  A ", "kick-in      2/3        1"), "") << game;
  EXPECT_EQ(game.find("not set by the drill"), std::string::npos) << game;
}

}  // namespace
