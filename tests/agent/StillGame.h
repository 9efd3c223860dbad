// A practice-server game of our team ("Home") against eleven players that
// never move ("Still"), shared by the whole-game tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StillTeam.h"
#include "Support.h"

namespace agenttest {

struct StillGame {
  explicit StillGame(const std::string& side) : side(side), sign(side == "Left" ? 1 : -1) {}

  std::string side;
  double sign;  // +1 when we play on the left: our attack runs along +x
  PracticeServer server;
  std::vector<Process> agents;
  std::unique_ptr<stillteam::StillTeam> still;

  // Both teams joined, ours on `side` (the team that joins first takes the
  // left); empty when all did, else what failed.
  std::string join(const std::string& dir) {
    if (side == "Left") {
      if (std::string e = joinTeam(server, dir, "Home", 11, agents); !e.empty()) return e;
    }
    still = std::make_unique<stillteam::StillTeam>("127.0.0.1", server.agentPort, "Still");
    if (!still->error().empty()) return still->error();
    still->start();
    for (int unum = 1; unum <= 11; ++unum)
      if (!hasJoined(server, "Still", unum)) return "still player " + std::to_string(unum) + " has not joined";
    if (side == "Right") return joinTeam(server, dir, "Home", 11, agents);
    return "";
  }
  // Our team from a mirror of data/ in `work`, joined with the still team
  // until all 22 are on the field; whether they are.
  bool start(TempDir& work) {
    work.mirrorDataKeepingFormations();
    const std::string joined = join(work.path());
    EXPECT_EQ(joined, "");
    return joined.empty() &&
           server.waitFor([](const practice::SNode& s) { return players(s).size() == 22u; });
  }
  // Play on with the ball at rest at (x, y) and, unless `taker` is 0, our
  // player `taker` put at (tx, ty) facing it, all in our team's frame, after the
  // commands `before`; returns once the server has run them. The referee
  // then takes a set piece where the ball was last in the field.
  void placeBall(double x, double y, int taker = 0, double tx = 0, double ty = 0, const std::string& before = "") {
    char cmd[256];
    std::snprintf(cmd, sizeof cmd, "(playMode PlayOn)%s(ball (pos %.3f %.3f 0.042) (vel 0 0 0))", before.c_str(),
                  sign * x, sign * y);
    std::string commands = cmd;
    if (taker > 0) {
      // Facing the ball: the monitor's heading 0 faces global +y.
      const double heading = std::atan2(sign * (y - ty), sign * (x - tx)) * 180 / M_PI - 90;
      std::snprintf(cmd, sizeof cmd, "(agent (unum %d) (team %s) (move %.3f %.3f 0.3 %.1f))", taker, side.c_str(),
                    sign * tx, sign * ty, heading);
      commands += cmd;
    }
    const long cycle = cycleOf(server.state());
    EXPECT_TRUE(server.command(commands));
    EXPECT_TRUE(server.waitFor([&](const practice::SNode& s) { return cycleOf(s) > cycle + 1; }));
  }
  // Whether the ball lies where a drop puts it out of a penalty area: on a
  // front corner of the area.
  static bool droppedAtPenaltyAreaCorner(const practice::SNode& s) {
    const Point b = ballOf(s);
    return std::fabs(std::fabs(b.x) - 13.2) < 0.05 && std::fabs(std::fabs(b.y) - 3) < 0.05;
  }
  // The game time at which the half of `s` began; each lasts 300 s.
  static int halfStart(const practice::SNode& s) { return text(s, "half") == "2" ? 300 : 0; }
  // Plays until `done` or `seconds` of game time have passed, at most to the
  // end of the half (the clock stops there); whether `done` came.
  bool playUntil(const std::function<bool(const practice::SNode&)>& done, double seconds) {
    const practice::SNode start = server.state();
    const double end = std::min(gameTimeOf(start) + seconds, halfStart(start) + 300.0);
    for (;;) {
      const practice::SNode s = server.state();
      if (done(s)) return true;
      const double t = gameTimeOf(s);
      if (t < 0 || t >= end) return false;
    }
  }
};

}  // namespace agenttest
