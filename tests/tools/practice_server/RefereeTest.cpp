// The referee's set pieces, driven in-process from balls placed by monitor commands.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Support.h"

namespace practice::test {
namespace {

// A left and a right robot, in play on.
struct Game : Rig {
  int left = 0, right = 0;
  Game() {
    left = join("L", 1, 0, "-3 0 0");
    right = join("R", 1, 0, "-3 0 0");
    monitor("(playMode PlayOn)");
  }
  // Puts a robot at (x, y) facing along global +x (facingPlusX) or -x.
  void put(int side, double x, double y, bool facingPlusX) {
    monitor(std::string("(agent (unum 1)(team ") + (side == SIDE_LEFT ? "Left" : "Right") + ")(move " +
            std::to_string(x) + " " + std::to_string(y) + " 0.385 " + (facingPlusX ? "-90" : "90") + "))");
  }
  // Steps until the play mode changes; false when it does not within `cycles`.
  bool untilModeChanges(int cycles = 500) {
    const int pm = world.playMode();
    for (int i = 0; i < cycles; ++i) {
      step();
      if (world.playMode() != pm) return true;
    }
    return false;
  }
  const Agent& robot(int side) { return agent(side == SIDE_LEFT ? left : right); }
};

TEST(PracticeReferee, ABallOverALineGivesTheSetPieceAtItsSpot) {
  struct Case {
    const char* name;
    int toucher;         // SIDE_NONE: nobody touches it
    double tx, ty;       // where the toucher stands, facing the goal line the ball crosses
    double bx, by;       // the ball
    double vx, vy;
    int mode;
    double sx, sy;  // the spot
  };
  const std::vector<Case> cases = {
      {"side line, untouched, right half", SIDE_NONE, 0, 0, 3, 9.9, 0, 2, PM_KICK_IN_RIGHT, 3, 9.958},
      {"side line, untouched, left half", SIDE_NONE, 0, 0, -4, -9.9, 0, -2, PM_KICK_IN_LEFT, -4, -9.958},
      {"side line, touched by the right", SIDE_RIGHT, 5, 8, 5.13, 8, 0, 3, PM_KICK_IN_LEFT, 5.13, 9.958},
      {"goal line, untouched", SIDE_NONE, 0, 0, 12, 5, 4, 0, PM_GOAL_KICK_RIGHT, 14, 0},
      {"goal line, attackers touched", SIDE_LEFT, 14.2, 4.5, 14.31, 4.5, 1, 0, PM_GOAL_KICK_RIGHT, 14, 0},
      {"goal line, defenders touched", SIDE_RIGHT, 14.2, 4.5, 14.31, 4.5, 1, 0, PM_CORNER_KICK_LEFT, 14.958, 5.483},
      {"own goal line, defenders touched", SIDE_LEFT, -14.2, -4.5, -14.31, -4.5, -1, 0, PM_CORNER_KICK_RIGHT, -14.958,
       -5.483},
      {"own goal line, untouched", SIDE_NONE, 0, 0, -12, 2, -4, 0, PM_GOAL_KICK_LEFT, -14, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    if (c.toucher != SIDE_NONE) g.put(c.toucher, c.tx, c.ty, c.bx > c.tx);
    g.step();
    g.monitor("(ball (pos " + std::to_string(c.bx) + " " + std::to_string(c.by) + " 0.042)(vel " +
              std::to_string(c.vx) + " " + std::to_string(c.vy) + " 0))");
    ASSERT_TRUE(g.untilModeChanges());
    EXPECT_EQ(std::string(playModeName(g.world.playMode())), playModeName(c.mode));
    EXPECT_NEAR(g.world.ballPos().x, c.sx, 0.01);
    EXPECT_NEAR(g.world.ballPos().y, c.sy, 1e-9);
  }
}

TEST(PracticeReferee, ASetPieceKeepsOpponentsAwayAfterItsPauseAndTheFirstTouchPlaysOn) {
  Game g;
  g.monitor("(ball (pos 3 9.9 0.042)(vel 0 2 0))");
  ASSERT_TRUE(g.untilModeChanges());
  ASSERT_EQ(g.world.playMode(), PM_KICK_IN_RIGHT);
  const Vec3 spot(3, 9.958, 0);
  g.put(SIDE_LEFT, 3.5, 9, true);    // an opponent near the spot
  g.put(SIDE_RIGHT, 3.2, 9.8, false);  // the kicking team, too near
  for (int i = 0; i < 48; ++i) g.step();  // the pause: nothing happens
  EXPECT_NEAR(g.robot(SIDE_LEFT).pos.x, 3.5, 1e-9);
  EXPECT_NEAR(g.robot(SIDE_RIGHT).pos.x, 3.2, 1e-9);
  g.step();
  g.step();
  EXPECT_NEAR(g.robot(SIDE_LEFT).pos.x, 0.5, 1e-9);  // 2.5 m towards its own goal
  EXPECT_NEAR(g.robot(SIDE_LEFT).pos.y, 9, 1e-9);
  EXPECT_NEAR(std::hypot(g.robot(SIDE_RIGHT).pos.x - spot.x, g.robot(SIDE_RIGHT).pos.y - spot.y), 0.5, 1e-9);
  // Coming back does not help the opponent; the ball stays on its spot.
  g.put(SIDE_LEFT, 4, 9, true);
  g.monitor("(ball (vel 1 0 0))");
  g.step();
  EXPECT_NEAR(g.robot(SIDE_LEFT).pos.x, 0.5, 1e-9);
  EXPECT_NEAR(g.world.ballPos().x, 3, 1e-9);
  EXPECT_EQ(g.world.playMode(), PM_KICK_IN_RIGHT);
  // The kicking team touches it: play on.
  g.put(SIDE_RIGHT, 3.13, 9.958, false);
  g.step();
  EXPECT_EQ(g.world.playMode(), PM_PLAY_ON);
}

TEST(PracticeReferee, AGoalKickClearsThePenaltyAreaAndPlaysOnOnceTheBallLeavesIt) {
  Game g;
  g.monitor("(ball (pos 12 5 0.042)(vel 4 0 0))");
  ASSERT_TRUE(g.untilModeChanges());
  ASSERT_EQ(g.world.playMode(), PM_GOAL_KICK_RIGHT);
  g.put(SIDE_LEFT, 14, 2, false);
  for (int i = 0; i < 51; ++i) g.step();
  EXPECT_NEAR(g.robot(SIDE_LEFT).pos.x, 12.8, 1e-9);
  g.put(SIDE_RIGHT, 13.87, 0, true);  // its feet on the ball
  g.step();
  EXPECT_EQ(g.world.playMode(), PM_GOAL_KICK_RIGHT);  // touched, still in the area
  g.monitor("(ball (vel 0 5 0))");
  EXPECT_TRUE(g.untilModeChanges(60));
  EXPECT_EQ(g.world.playMode(), PM_PLAY_ON);
  EXPECT_GT(g.world.ballPos().y, 3);
}

TEST(PracticeReferee, SetPiecesAndKickOffsNotTakenIn15SecondsAreDropped) {
  for (const char* mode : {"corner_kick_left", "free_kick_right", "direct_free_kick_left", "KickIn_Left",
                           "goal_kick_left", "KickOff_Right"}) {
    SCOPED_TRACE(mode);
    Game g;
    g.monitor("(ball (pos -5 -4 0.042))");
    g.step();
    g.monitor(std::string("(playMode ") + mode + ")");
    for (int i = 0; i < 15 * 50 - 1; ++i) g.step();
    EXPECT_EQ(std::string(playModeName(g.world.playMode())), mode);
    g.step();
    EXPECT_EQ(g.world.playMode(), PM_PLAY_ON);
  }
}

TEST(PracticeReferee, DropBallMovesTheBallOutOfPenaltyAreasAndThePlayersAwayFromIt) {
  struct Case {
    double bx, by, x, y;  // the ball before and after
  };
  const std::vector<Case> cases = {
      {2, 1, 2, 1},
      {-14, 1, -13.2, 3},
      {14.5, -2, 13.2, -3},
      {6, 10.02, 6, 9.958},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bx) + " " + std::to_string(c.by));
    Game g;
    g.put(SIDE_LEFT, c.x + 1, c.y, true);
    g.put(SIDE_RIGHT, c.x - 1, c.y, false);
    g.monitor("(playMode corner_kick_left)");
    g.monitor("(ball (pos " + std::to_string(c.bx) + " " + std::to_string(c.by) + " 0.042))(dropBall)");
    EXPECT_EQ(g.world.playMode(), PM_PLAY_ON);
    EXPECT_NEAR(g.world.ballPos().x, c.x, 1e-9);
    EXPECT_NEAR(g.world.ballPos().y, c.y, 1e-9);
    EXPECT_NEAR(g.robot(SIDE_LEFT).pos.x, c.x - 2.5, 1e-9);
    EXPECT_NEAR(g.robot(SIDE_RIGHT).pos.x, c.x + 2.5, 1e-9);
  }
}

TEST(PracticeReferee, AKickOffKeepsOpponentsOutOfTheCentreCircleAndTheKickingHalf) {
  Game g;
  g.put(SIDE_RIGHT, 1.5, 1, false);   // in the circle
  g.put(SIDE_LEFT, 1, -1, true);      // kicking team, in the circle: may stay
  g.monitor("(kickOff Left)");
  g.step();
  EXPECT_NEAR(g.robot(SIDE_RIGHT).pos.x, 2.5, 1e-9);
  EXPECT_NEAR(g.robot(SIDE_LEFT).pos.x, 1, 1e-9);
  g.put(SIDE_LEFT, 3, -1, true);  // kicking team, outside the circle in the other half
  g.step();
  EXPECT_NEAR(g.robot(SIDE_LEFT).pos.x, -2.5, 1e-9);
}

TEST(PracticeReferee, EveryPlayModeIsAcceptedAndOffsideStaysUntilChanged) {
  for (int pm = 0; pm < PM_COUNT; ++pm) {
    Game g;
    g.monitor(std::string("(playMode ") + playModeName(pm) + ")");
    g.step();
    EXPECT_EQ(field(perceptor(readSexps(g.latest[g.left]), "GS"), "pm"), playModeName(pm));
  }
  Game g;
  g.monitor("(playMode offside_left)");
  for (int i = 0; i < 20 * 50; ++i) g.step();
  EXPECT_EQ(g.world.playMode(), PM_OFFSIDE_LEFT);
}

TEST(PracticeReferee, PostsBounceTheBallAndTheNetStopsIt) {
  Game g;
  g.monitor("(ball (pos 14.5 1.1 0.042)(vel 3 0 0))");
  for (int i = 0; i < 15; ++i) g.step();
  EXPECT_LT(g.world.ballPos().x, 14.96);  // bounced back off the post's front
  EXPECT_EQ(g.world.playMode(), PM_PLAY_ON);

  g.monitor("(ball (pos 14.5 0 0.042)(vel 6 0 0))");
  for (int i = 0; i < 40; ++i) g.step();
  EXPECT_EQ(g.world.playMode(), PM_GOAL_LEFT);
  EXPECT_GT(g.world.ballPos().x, 15.042);
  EXPECT_LE(g.world.ballPos().x, 15.56 - 0.042 + 1e-9);  // caught by the net
  EXPECT_GT(g.world.ballPos().x, 15.5 - 0.042);
}

}  // namespace
}  // namespace practice::test

namespace practice::test {
namespace {

// Left 1 and 2, right 1, standing apart; the ball where a case puts it.
struct Three : Rig {
  std::map<std::string, int> ids;
  explicit Three(int robots = 3) {
    ids["L1"] = join("L", 1, 0, "-3 0 0");
    ids["R1"] = join("R", 1, 0, "-3 0 0");
    if (robots > 2) ids["L2"] = join("L", 2, 0, "-6 5 0");
    monitor("(playMode PlayOn)");
    park();
  }
  static std::string team(const std::string& who) { return who[0] == 'L' ? "Left" : "Right"; }
  void park() {
    for (const auto& [who, id] : ids)
      monitor("(agent (unum " + who.substr(1) + ")(team " + team(who) + ")(move " +
              (who[0] == 'L' ? "-1" : "1") + " " + (who == "L2" ? "-7" : "7") + " 0.385 0))");
  }
  // `who` steps up to the ball from the -x side, touches it in one cycle and is parked again.
  void touch(const std::string& who) {
    const Vec3 b = world.ballPos();
    monitor("(agent (unum " + who.substr(1) + ")(team " + team(who) + ")(move " + std::to_string(b.x - 0.13) + " " +
            std::to_string(b.y) + " 0.385 -90))");
    step();
    park();
    monitor("(ball (vel 0 0 0))");
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
};

std::string modeName(const World& w) { return playModeName(w.playMode()); }

// Who touches the ball, in order, after a kick-off or set piece begins (and its
// 1 s pause is over): the play mode that follows and the spot of the free kick
// it may give.
TEST(PracticeReferee, TheTakerMayNotTouchTheBallAgainBeforeSomeoneElseHas) {
  struct Touch {
    std::string who;
    int after;  // cycles since the touch before
  };
  struct Case {
    const char* name;
    const char* start;  // monitor commands that begin it
    double bx, by;      // the ball when it begins
    int robots;
    std::vector<Touch> touches;
    const char* mode;  // after the last touch and 1.5 s more
    double sx, sy;          // the ball then, for a free kick
  };
  const std::vector<Case> cases = {
      {"kick-off, taker twice", "(kickOff Left)", 0, 0, 3, {{"L1", 10}, {"L1", 10}}, "free_kick_right", 0, 0},
      {"kick-off, a team-mate between", "(kickOff Left)", 0, 0, 3, {{"L1", 10}, {"L2", 10}, {"L1", 10}}, "PlayOn", 0, 0},
      {"kick-off, an opponent between", "(kickOff Left)", 0, 0, 3, {{"L1", 10}, {"R1", 10}, {"L1", 10}}, "PlayOn", 0, 0},
      {"kick-off, again within 0.1 s: the same kick", "(kickOff Left)", 0, 0, 3, {{"L1", 10}, {"L1", 4}}, "PlayOn", 0, 0},
      {"kick-off, again after 0.1 s", "(kickOff Left)", 0, 0, 3, {{"L1", 10}, {"L1", 5}}, "free_kick_right", 0, 0},
      {"kick-off taken by the other team", "(kickOff Right)", 0, 0, 3, {{"R1", 10}, {"R1", 10}}, "free_kick_left", 0, 0},
      {"kick-off, two robots: no check", "(kickOff Left)", 0, 0, 2, {{"L1", 10}, {"L1", 10}}, "PlayOn", 0, 0},
      {"kick-in, taker twice", "(playMode KickIn_Left)", 4, 9.958, 3, {{"L1", 60}, {"L1", 10}}, "free_kick_right", 4,
       9.958},
      {"kick-in, a team-mate between", "(playMode KickIn_Left)", 4, 9.958, 3, {{"L1", 60}, {"L2", 10}, {"L1", 10}},
       "PlayOn", 0, 0},
      {"kick-in, touched in the pause only", "(playMode KickIn_Left)", 4, 9.958, 3, {{"L1", 30}}, "KickIn_Left", 0, 0},
      {"corner, taker twice", "(playMode corner_kick_left)", 14.9, 5.483, 3, {{"L1", 60}, {"L1", 10}},
       "free_kick_right", 14.9, 5.483},
      {"free kick, taker twice", "(playMode free_kick_left)", 5, -2, 3, {{"L1", 60}, {"L1", 10}}, "free_kick_right", 5,
       -2},
      {"direct free kick, taker twice", "(playMode direct_free_kick_right)", -5, 2, 3, {{"R1", 60}, {"R1", 10}},
       "free_kick_left", -5, 2},
      {"free kick of the right team in its own area, taker twice", "(playMode free_kick_right)", 14, 1, 3,
       {{"R1", 60}, {"R1", 10}}, "free_kick_left", 13.2, 3},
      {"two robots, kick-in: checked", "(playMode KickIn_Right)", -4, -9.958, 2, {{"R1", 60}, {"R1", 10}},
       "free_kick_left", -4, -9.958},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Three g(c.robots);
    g.monitor("(ball (pos " + std::to_string(c.bx) + " " + std::to_string(c.by) + " 0.042))");
    g.step();
    g.monitor(c.start);
    for (const Touch& t : c.touches) {
      g.steps(t.after - 1);
      g.touch(t.who);
    }
    g.steps(75);
    EXPECT_EQ(modeName(g.world), c.mode);
    if (std::string(c.mode).rfind("free_kick", 0) == 0) {
      EXPECT_NEAR(g.world.ballPos().x, c.sx, 0.01);
      EXPECT_NEAR(g.world.ballPos().y, c.sy, 0.01);
    }
  }
}

// A goal kick is taken once the touched ball leaves the penalty area; then its
// taker may not touch the ball again before someone else has.
TEST(PracticeReferee, AGoalKickTakerTouchingTheBallAgainGivesAFreeKick) {
  Three g;
  g.monitor("(ball (pos -14 0 0.042))");
  g.step();
  g.monitor("(playMode goal_kick_left)");
  g.steps(60);
  g.touch("L1");
  EXPECT_EQ(modeName(g.world), "goal_kick_left");
  g.monitor("(ball (vel 4 0 0))");
  g.steps(30);
  ASSERT_EQ(modeName(g.world), "PlayOn");
  g.monitor("(ball (vel 0 0 0))");
  g.touch("L1");
  g.steps(60);
  EXPECT_EQ(modeName(g.world), "free_kick_right");
  EXPECT_NEAR(g.world.ballPos().x, -13.2, 0.01);  // the spot, out of the penalty area
  EXPECT_NEAR(g.world.ballPos().y, 3, 0.01);

  // Touched but still in the area at 15 s: dropped.
  g.monitor("(playMode PlayOn)(ball (pos -14 0 0.042)(vel 0 0 0))");
  g.step();
  g.monitor("(playMode goal_kick_left)");
  g.steps(60);
  g.touch("L1");
  g.steps(15 * 50 - 62);
  EXPECT_EQ(modeName(g.world), "goal_kick_left");
  g.steps(2);
  EXPECT_EQ(modeName(g.world), "PlayOn");
  EXPECT_NEAR(g.world.ballPos().x, -13.2, 0.01);  // dropped at the area's front corner
}

// Goals the referee does not count: the set piece it gives instead.
TEST(PracticeReferee, GoalsStraightFromAKickOffOrAnIndirectKickDoNotCount) {
  struct Case {
    const char* name;
    const char* start;
    double bx, by;
    std::vector<std::string> touches;  // 10 cycles apart, after the pause
    double gx;                        // the goal the ball is then sent into
    const char* mode;
  };
  const std::vector<Case> cases = {
      {"kick-off, straight in", "(kickOff Left)", 0, 0, {"L1"}, 15, "goal_kick_right"},
      {"kick-off, a team-mate in the circle", "(kickOff Left)", 0, 0, {"L1", "L2"}, 15, "goal_kick_right"},
      {"kick-off, an opponent touched", "(kickOff Left)", 0, 0, {"L1", "R1"}, 15, "Goal_Left"},
      {"kick-in, straight in", "(playMode KickIn_Left)", 12, 9.958, {"L1"}, 15, "goal_kick_right"},
      {"kick-in, straight into its own goal", "(playMode KickIn_Left)", -12, 9.958, {"L1"}, -15, "corner_kick_right"},
      {"corner, straight in", "(playMode corner_kick_left)", 14.9, 5.483, {"L1"}, 15, "Goal_Left"},
      {"free kick, a team-mate touched", "(playMode free_kick_left)", 10, 5, {"L1", "L2"}, 15, "Goal_Left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Three g;
    g.monitor("(ball (pos " + std::to_string(c.bx) + " " + std::to_string(c.by) + " 0.042))");
    g.step();
    g.monitor(c.start);
    if (std::string(c.start).find("kickOff") == std::string::npos) g.steps(60);
    for (const std::string& who : c.touches) {
      g.steps(9);
      g.touch(who);
    }
    // In the L2 case the team-mate's touch is inside the centre circle.
    g.monitor("(ball (pos " + std::to_string(c.gx * 0.98) + " 0 0.042)(vel " + std::to_string(c.gx > 0 ? 3 : -3) +
              " 0 0))");
    g.steps(20);
    EXPECT_EQ(modeName(g.world), c.mode);
  }
}

}  // namespace
}  // namespace practice::test
