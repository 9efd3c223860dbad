/*
 * Plays one player through a whole trial and measures it. Each cycle takes one server message,
 * lets the scenario set the motion, reads the body's pose from the monitor port into a Track and
 * sends the answer. Settling cycles come first and are not measured; the run's own cycles count
 * from 0. The agent's singletons serve a single run per process, so runTrial forks a child for
 * each trial and gets the result back through a pipe as one Packet.
 */
#include "Trial.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>

#include "Scenario.h"
#include "Truth.h"
#include "physics/AgentModel.h"
#include "physics/Types.h"
#include "utils/Singleton.h"
#include "utils/communication/Actions.h"
#include "utils/communication/MessageParser.h"
#include "utils/communication/ServerComm.h"
#include "world/GameState.h"
#include "world/WorldState.h"

namespace fieldtest {

namespace {

// Seconds per cycle. Times in a run are cycle counts times this, not readings of a clock.
constexpr double kStep = 0.02;
// The run cycle at which --play-mode begins, the ball put by then.
constexpr int kModeCycle = 5;

// `ok` stays false by default, which is what marks the result as failed.
TrialResult failure(const std::string& why) {
  TrialResult r;
  r.error = why;
  return r;
}

std::string number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

// Replaces the text between the key and the next ")" and keeps the rest: with `now` 1.02, "(time
// (now 83.41))" becomes "(time (now 1.02))". Only the first clock in the message is changed.
std::string restampClock(const std::string& message, double now) {
  static const std::string key = "(time (now ";
  const size_t at = message.find(key);
  if (at == std::string::npos) return message;
  const size_t from = at + key.size();
  const size_t to = message.find(')', from);
  if (to == std::string::npos) return message;
  char value[32];
  std::snprintf(value, sizeof value, "%.2f", now);
  return message.substr(0, from) + value + message.substr(to);
}

std::string robotFile(int type) { return type == 0 ? "nao.xml" : "nao" + std::to_string(type) + ".xml"; }

TrialResult runTrialHere(const TrialSpec& spec) {
  const ScenarioInfo* info = findScenario(spec.scenario);
  if (!info) return failure("no scenario '" + spec.scenario + "'");
  if (spec.type < 0 || spec.type > 4) return failure("robot type must be 0 to 4");
  const double command = spec.commandGiven ? spec.command : info->defaultCommand;

  std::unique_ptr<Truth> truth = makeTruth(spec.practice);
  std::string error;
  if (!truth->connect(spec.host, spec.monitorPort, error)) return failure("monitor port: " + error);
  // Beaming works only before kick-off; a fresh clock keeps half time away.
  // Not before a set piece: the referee would take the last touch of an
  // earlier run, later on the old clock, for a touch after the set piece's start.
  truth->command(spec.playMode.empty() ? "(playMode BeforeKickOff)(time 0)" : "(playMode BeforeKickOff)");

  ServerComm& comm = Singleton<ServerComm>::getInstance();
  comm.initialize(spec.host, spec.port);
  if (comm.sock.socketfd < 0)
    return failure("cannot connect to " + spec.host + " port " + std::to_string(spec.port));
  WorldState& ws = Singleton<WorldState>::getInstance();
  ws.setTeam(spec.team);
  ws.setUnum(spec.unum);
  AgentModel& model = Singleton<AgentModel>::getInstance();
  model.initialize(robotFile(spec.type));
  Actions& actions = Singleton<Actions>::getInstance();
  std::unique_ptr<Scenario> scenario = info->make(command);
  scenario->seed(spec.seed);
  MessageParser parser;

  // Counts from the very first message, the handshake included, so the agent sees 1.00, 1.02, 1.04
  // and so on without a jump.
  int messages = 0;
  auto next = [&] {
    while (!comm.receive()) {
    }
    parser.parseMessage(restampClock(comm.getMsg(), 1.0 + kStep * messages++));
  };
  // The joining steps go in turn, each waiting for a server message before the next: the robot's
  // scene, then team and number, then the beam.
  comm.send("(scene rsg/agent/" + model.getRSG() + ")(syn)");
  next();
  actions.InitAgent(spec.team, spec.unum);
  next();
  const double bx = spec.beamGiven ? spec.beamX : info->beamX;
  const double by = spec.beamGiven ? spec.beamY : info->beamY;
  const double bd = spec.beamGiven ? spec.beamDeg : info->beamDeg;
  comm.send("(beam " + number(bx) + " " + number(by) + " " + number(bd) + ")(syn)");

  // Adding 0.5 rounds to the nearest cycle, since the quotient may fall just below a whole number
  // and the cast would then lose a cycle. A settle time of 1 s gives 50 cycles, a run of 10 s
  // gives 500.
  const int settleCycles = static_cast<int>(spec.settle / kStep + 0.5);
  const int runCycles = static_cast<int>(spec.seconds / kStep + 0.5);
  Track track(info->axis);
  std::mt19937 rng(spec.seed);
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  // `runCycle` is -1 while settling; the tests for >= 0 below keep measuring, dropping and
  // counting late cycles out of that phase.
  int cycle = 0, runCycle = -1, missed = 0, late = 0;
  // -1 means no mode seen yet: the first one is only remembered, and later changes are printed.
  int shownMode = -1;
  bool begun = false;
  for (;;) {
    next();
    // Behind the server: a newer message is here before this one is answered.
    if (runCycle >= 0 && comm.TestInput()) ++late;
    ++cycle;
    if (runCycle < 0) {
      scenario->settle();
      if (cycle >= settleCycles) {
        // The side is needed to find the player in the server's account, so a run without one
        // cannot be measured.
        if (ws.game->side != 1 && ws.game->side != 2) return failure("the server did not take the player");
        // The ball goes to the far corner, out of every scenario's way.
        truth->command(std::string(spec.paused ? "" : "(playMode PlayOn)") + "(ball (pos 14 9.5 0.042)(vel 0 0 0))");
        // This same pass goes on to measure cycle 0, so begin() normally sees the pose before any
        // step(); the first step() comes in the next pass, at 0.02 s.
        runCycle = 0;
      }
    } else {
      // Once the scenario has put the ball in play: a real server's referee
      // holds a set piece's ball where it last lay in play.
      if (runCycle == kModeCycle && !spec.playMode.empty()) truth->command("(playMode " + spec.playMode + ")");
      scenario->step(runCycle * kStep);
      // A set piece taken (the first touch), dropped, or given away.
      if (!spec.playMode.empty() && ws.game->playmode != shownMode) {
        if (shownMode >= 0) {
          const auto name = ws.game->m_Playmode.find(ws.game->playmode);
          std::fprintf(stderr, "play mode %s at %.2f\n",
                       name == ws.game->m_Playmode.end() ? "?" : name->second.c_str(), runCycle * kStep);
        }
        shownMode = ws.game->playmode;
      }
    }
    if (runCycle >= 0) {
      BodyPose pose;
      if (truth->pose(ws.game->side, spec.unum, pose)) {
        // Happens once, with the first pose found, even if that comes some cycles into the run.
        if (!begun) {
          scenario->begin(*truth, pose);
          begun = true;
        }
        track.add(runCycle * kStep, pose);
        if (spec.trace) {
          std::fprintf(stderr, "%.2f %.3f %.3f %.3f %.1f %.1f", runCycle * kStep, pose.x, pose.y, pose.z,
                       pose.heading, pose.tilt);
          // A missing joint prints 0, which keeps the number of columns the same on each line.
          for (int j = Types::ijLlj1; spec.traceJoints && j < Types::NJOINTS; ++j) {
            Joint* joint = model.getJoint(j);
            std::fprintf(stderr, " %.0f", joint ? static_cast<double>(joint->getAngle()) : 0.0);
          }
          std::fprintf(stderr, " %.2f", pose.chestZ);
          double bx = 0, by = 0, bz = 0;
          if (spec.traceBall && truth->ball(bx, by, bz)) std::fprintf(stderr, " %.3f %.3f %.3f", bx, by, bz);
          std::fputc('\n', stderr);
        }
      } else if (!truth->open() || ++missed > 50) {
        // A closed link fails at once. Otherwise cycles without a pose are tolerated up to 50 in
        // the whole run, as `missed` is not reset when the player shows up again; the 51st ends
        // it.
        return failure("the monitor port shows no such player");
      }
    }
    // Numbers are drawn from 0 up to but not including 1, so a share of 0.1 drops about one cycle
    // in ten. Settling commands are not dropped.
    if (runCycle >= 0 && spec.drop > 0 && chance(rng) < spec.drop) {
      // Only the collected commands are emptied; the answer itself still goes out below.
      actions.ss.str("");
      actions.ss.clear();
    }
    if (!comm.answered()) actions.Send();
    // Tested after the answer is sent, so the last message is answered too. A run of 500 cycles
    // takes in cycles 0 to 500, that is 0.00 to 10.00 s.
    if (runCycle >= 0 && (runCycle >= runCycles || (track.fallen() && scenario->endsOnFall()))) break;
    if (runCycle >= 0) ++runCycle;
  }
  TrialResult r;
  r.ok = true;
  r.command = command;
  r.outcome = track.outcome();
  r.late = late;
  scenario->end(*truth, r.outcome);
  truth->command("(playMode BeforeKickOff)");
  return r;
}

namespace {

// Crosses the pipe as raw bytes, so it must hold plain data without pointers. That is why the
// error is a fixed array and not a std::string, and it binds the fields of Outcome as well.
struct Packet {
  int ok;
  double command;
  Outcome outcome;
  int late;
  char error[256];
};

}  // namespace

TrialResult runTrial(const TrialSpec& spec) {
  int fds[2];
  if (::pipe(fds) != 0) return failure("no pipe");
  // Text still in the stdio buffers would be copied into the child and could then be written
  // twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return failure("cannot fork");
  if (pid == 0) {
    ::close(fds[0]);
    const TrialResult r = runTrialHere(spec);
    Packet p{};
    p.ok = r.ok;
    p.command = r.command;
    p.outcome = r.outcome;
    p.late = r.late;
    // Longer errors are cut to 255 characters; the ending zero is always written.
    std::snprintf(p.error, sizeof p.error, "%s", r.error.c_str());
    // The child leaves by _exit, which skips the exit handlers and static destructors it inherited
    // from the parent.
    const ssize_t n = ::write(fds[1], &p, sizeof p);
    ::_exit(n == static_cast<ssize_t>(sizeof p) ? 0 : 1);
  }
  ::close(fds[1]);
  Packet p{};
  size_t got = 0;
  // A read may return only part of the packet, so the parts are added up. The parent has closed
  // its own write end, so a child that dies early shows as end of file here instead of an endless
  // wait.
  while (got < sizeof p) {
    const ssize_t n = ::read(fds[0], reinterpret_cast<char*>(&p) + got, sizeof p - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A signal is reported the way a shell does: a child ended by signal 11 gives 128 + 11 = 139.
  if (got < sizeof p) return failure("the player process ended without a result (status " +
                   std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) + ")");
  TrialResult r;
  r.ok = p.ok != 0;
  r.command = p.command;
  r.outcome = p.outcome;
  r.late = p.late;
  r.error = p.error;
  return r;
}

}  // namespace fieldtest
