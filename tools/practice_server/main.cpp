// practice-server: a stand-in for the simulation server, for tests and practice games.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "Server.h"

namespace {

// The handler stores to this flag and does nothing else, since little more is allowed inside a
// signal handler. main passes its address to server.run, which is how a signal reaches the running
// server.
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

// The defaults named here are only text. The values in force come from ServerOptions, so a change
// there needs the same change here.
const char* const kUsage =
    "usage: practice-server [--port N] [--monitor-port N] [--sync] [--monitor-steps] [--noise] [--kickoff-after N]\n"
    "  --port N           agent port (default 3100; 0 lets the system choose)\n"
    "  --monitor-port N   monitor port (default 3200; 0 lets the system choose)\n"
    "  --sync             step a cycle as soon as every agent has sent (syn), instead of\n"
    "                     50 cycles a second in real time\n"
    "  --monitor-steps    --sync, and each cycle also waits for a monitor's (state), answered\n"
    "                     after that cycle: the monitor sees every cycle; every robot is\n"
    "                     waited for from its first perception on\n"
    "  --noise            vision noise, camera calibration error and beam noise as on the\n"
    "                     real server (off by default)\n"
    "  --kickoff-after N  kick off by itself once N players have joined\n"
    "  --help             this text\n"
    "The first line of standard output names the ports in use; then a status line\n"
    "follows every simulated second. SIGINT or SIGTERM stops the server.\n"
    "The monitor port takes the real monitor commands and (state). Robots are kinematic\n"
    "bodies: the lower foot stays planted and the joints move the torso over it; a centre\n"
    "of mass outside the feet or a torso tilted past 50 degrees for over 0.4 s falls;\n"
    "legs folded under the hips for 0.2 s (face down, a hand on the ground too) gets up.\n"
    "These rules and the referee's are listed in docs/practice-server.md.\n"
    "Set pieces, as the real referee runs them:\n"
    "  kick-off       the first touch by anyone takes it (play on); none in 15 s: drop ball\n"
    "  kick-in, corner, goal kick, free kick (indirect or direct)\n"
    "                 1 s pause, then the ball is held on its spot; the first touch after\n"
    "                 the pause takes it (play on), a goal kick once that touched ball has\n"
    "                 left the penalty area; not taken in 15 s: drop ball\n"
    "  double touch   the taker of a set piece (of a kick-off: with more than 2 robots in\n"
    "                 the game) touching the ball again before anyone else has, 0.1 s or\n"
    "                 more after its first touch: an (indirect) free kick for the\n"
    "                 opponents at the spot of that set piece (kick-off: the centre spot),\n"
    "                 moved out of a penalty area to its front corner; it is run as a set\n"
    "                 piece like the others\n"
    "  no goal        straight from an indirect kick (kick-off, kick-in, free kick): a goal\n"
    "                 kick; an own goal straight from any set piece: a corner; the\n"
    "                 kick-off team scores only after an opponent touched the ball or one\n"
    "                 of its own touched it outside the centre circle, else a goal kick\n";

// Accepts text that is a whole decimal integer within lo to hi, and writes out only then, so a
// refused value leaves the option as it was. "80x" fails because strtol stops at the x, and empty
// text fails because end never moves.
bool number(const char* text, int lo, int hi, int& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  practice::ServerOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--sync") {
      options.sync = true;
    } else if (arg == "--monitor-steps") {
      // Waiting for the monitor builds on stepping by syn, so this sets both options, and the
      // order of the two flags on the command line does not matter.
      options.sync = options.monitorSteps = true;
    } else if (arg == "--noise") {
      // The number is parsed inside the condition: a missing, malformed or out-of-range value
      // makes the branch fail and falls through to the error below. "--port 70000" is therefore
      // reported as bad argument '--port', without the value.
      options.world.noise = true;
    } else if (arg == "--port" && hasValue && number(argv[i + 1], 0, 65535, options.agentPort)) {
      // The value was consumed by the condition, so step over it or it would be read as an option.
      ++i;
    } else if (arg == "--monitor-port" && hasValue && number(argv[i + 1], 0, 65535, options.monitorPort)) {
      ++i;
    } else if (arg == "--kickoff-after" && hasValue && number(argv[i + 1], 1, 22, options.world.kickoffAfter)) {
      ++i;
    } else {
      std::cerr << "practice-server: bad argument '" << arg << "'\n" << kUsage;
      // Status 2 means a bad command line; 1, further down, means that the server could not start.
      return 2;
    }
  }

  practice::Server server(options);
  std::string error;
  if (!server.start(error)) {
    std::cerr << "practice-server: " << error << "\n";
    return 1;
  }
  struct sigaction sa;
  // Zeroed flags leave SA_RESTART off, so a blocking call interrupted by the signal can return
  // with EINTR instead of resuming its wait.
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = onSignal;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // Writing to a socket whose peer has gone would otherwise raise SIGPIPE and end the whole
  // process; ignored, the write fails with an error instead.
  std::signal(SIGPIPE, SIG_IGN);

  // The ports are asked of the server, not taken from the options, because an option of 0 lets the
  // system choose. std::endl flushes, so a program reading this through a pipe learns the ports
  // before the run begins. monitorSteps is tested first because it also sets sync.
  std::cout << "practice-server agent-port " << server.agentPort() << " monitor-port " << server.monitorPort()
            << (options.monitorSteps ? " monitor-steps" : options.sync ? " sync" : " real-time") << std::endl;
  server.run(&gStop, std::cout);
  std::cout << "practice-server stopped" << std::endl;
  return 0;
}
