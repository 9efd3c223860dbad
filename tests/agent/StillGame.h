// A practice-server game of our team ("Home") against eleven players that
// never move ("Still"), shared by the whole-game tests.
#pragma once

#include <algorithm>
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
