// The trainer link against the stand-in trainer (and, for frames cut into
// pieces, a trainer played by the test) on 127.0.0.1.

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Trainer.h"
#include "utils/communication/TrainingComm.h"
#include "TextCount.h"

namespace {

using testing::HasSubstr;
using trainer::Record;
using trainer::TrainerOptions;

const int kWaitMs = 20000;  // upper bound for anything that should happen promptly

// The count includes the entries "." and ".." and the descriptor opendir() itself holds, so only
// the difference between two calls means anything.
int openDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

// The stand-in trainer on a port chosen by the system, served by its own thread
// until it has seen the wanted number of links close.
class TrainerRun {
 public:
  // start() runs on the constructing thread before the server thread exists, because tests read
  // port() as soon as the object is built.
  explicit TrainerRun(TrainerOptions options) : trainer_(prepared(options)) {
    std::string error;
    started_ = trainer_.start(error);
    EXPECT_TRUE(started_) << error;
    thread_ = std::thread([this] {
      trainer_.run(
          [this] {
            int closed = 0;
            for (const Record& r : trainer_.records()) closed += r.kind == Record::Closed;
            // Zero means that finish() has not been called yet. Without the want > 0 test, zero
            // closed links would already satisfy closed >= want and stop the trainer at once.
            const int want = want_.load();
            return abort_.load() || (want > 0 && closed >= want);
          },
          out_);
    });
  }
  // A test that ends early, or never calls finish(), still has a running server thread. Destroying
  // a joinable std::thread terminates the process, so the thread is told to stop and joined; after
  // finish() it is no longer joinable.
  ~TrainerRun() {
    abort_ = true;
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return trainer_.port(); }
  // Every record, once `closedLinks` links have closed.
  const std::vector<Record>& finish(int closedLinks = 1) {
    // The target is set before the join, since the server thread waits for it. The caller must see
    // to it that the links close, usually with comm.reset(), or the join blocks until the alarm.
    // Call this once per object: a second join() throws.
    want_ = closedLinks;
    thread_.join();
    return trainer_.records();
  }
  // Read this only after finish(), because the server thread writes out_ without a lock.
  std::string table() const { return out_.str(); }

 private:
  static TrainerOptions prepared(TrainerOptions o) {
    o.host = "127.0.0.1";
    // Port 0 lets the system pick a free port, so parallel runs don't collide.
    o.port = 0;
    // The stop condition counts records, so they have to be kept whatever the test asked for.
    o.keepRecords = true;
    return o;
  }
  trainer::Trainer trainer_;
  bool started_ = false;
  // These two flags are atomic because the test thread sets them while the server thread reads
  // them.
  std::atomic<int> want_{0};
  std::atomic<bool> abort_{false};
  std::ostringstream out_;
  std::thread thread_;
};

// The next complete message, reading as the bytes arrive.
std::optional<std::string> nextMessage(TrainingComm& comm) {
  // The limit on reads matters once the peer has closed: such a socket stays readable, so poll()
  // would keep returning at once without a message ever completing.
  for (int reads = 0; reads < 200; ++reads) {
    pollfd p = {comm.sock.socketfd, POLLIN, 0};
    if (poll(&p, 1, kWaitMs) <= 0) return std::nullopt;
    if (comm.receive()) return comm.getMsg();
  }
  return std::nullopt;
}

// initialize() until the link is up: only its first call waits, and a busy
// machine may need longer than that for the confirmation.
void bringUp(TrainingComm& comm, int port, unsigned int unum) {
  comm.initialize(port, unum);
  // A negative descriptor ends the loop, so a connection that was lost stays visible to the caller
  // instead of being opened again here.
  for (int tries = 0; tries < 20 && !comm.isInitialized() && comm.sock.socketfd >= 0; ++tries) {
    pollfd p = {comm.sock.socketfd, POLLIN, 0};
    poll(&p, 1, kWaitMs);
    comm.initialize(port, unum);
  }
}

class TrainingCommTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SIGALRM ends the whole process, not just this test. Three full waits of kWaitMs (3 x 20 s)
    // already use up the 60 seconds.
    alarm(60);  // a hanging test fails instead of hanging
    // The link asks for SIGIO and blocks it in the thread that connects, as the
    // agent's only thread does; the trainer's thread must block it too.
    sigset_t sigio;
    sigemptyset(&sigio);
    sigaddset(&sigio, SIGIO);
    // New threads inherit the signal mask, so this must come before the test body creates its
    // TrainerRun.
    pthread_sigmask(SIG_BLOCK, &sigio, nullptr);
    comm = std::make_unique<TrainingComm>();
  }
  void TearDown() override { alarm(0); }

  // Held by pointer so that a test can close the link in mid-test with reset(), which is what
  // finish() waits for.
  std::unique_ptr<TrainingComm> comm;
};

TEST_F(TrainingCommTest, HandshakeSendsTheBareShirtNumberAndTakesTheConfirmation) {
  TrainerRun run({});
  testing::internal::CaptureStderr();
  bringUp(*comm, run.port(), 7);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(comm->isInitialized());
  EXPECT_THAT(err, HasSubstr("[TRAINING MODE] Connection established.\n"));

  comm.reset();
  const std::vector<Record>& got = run.finish();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, Record::Shirt);
  // The length is given explicitly because the literal starts with zero bytes and would otherwise
  // become an empty string. Shirt 7 travels as four bytes, most significant first, with no frame
  // around it.
  EXPECT_EQ(got[0].bytes, std::string("\0\0\0\7", 4));
  EXPECT_EQ(got[0].shirt, 7u);
  EXPECT_EQ(got[1].kind, Record::FrameOut);
  EXPECT_EQ(got[1].bytes, "established");
  EXPECT_EQ(got[2].kind, Record::Closed);
  EXPECT_THAT(run.table(), HasSubstr("shirt  4      00 00 00 07"));
}

// One cycle of each training mode: the trainer's command in, the agent's frames out.
struct CycleCase {
  const char* name;
  std::string command;
  std::vector<std::string> replies;
};

// GoogleTest finds this by argument lookup and prints the name in place of a raw dump of the
// struct.
void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.name; }

class CycleTable : public TrainingCommTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(CycleTable, TrainerGetsEveryFrameWhole) {
  const CycleCase& c = GetParam();
  TrainerOptions options;
  options.commands = {c.command};
  TrainerRun run(options);
  bringUp(*comm, run.port(), 9);
  ASSERT_TRUE(comm->isInitialized());
  EXPECT_EQ(nextMessage(*comm), std::optional<std::string>(c.command));
  for (const std::string& reply : c.replies) EXPECT_TRUE(comm->sendMsg(reply));

  comm.reset();
  const std::vector<Record>& got = run.finish();
  // The leading 3 are the shirt number, the confirmation and the command; the last 1 is the close.
  // With "kick" that makes 3 + 1 + 1 = 5 records, with "demo" 3 + 3 + 1 = 7. Two replies merged
  // into one frame, or one split in two, would change the count.
  ASSERT_EQ(got.size(), 3 + c.replies.size() + 1);
  EXPECT_EQ(got[2].kind, Record::FrameOut);
  EXPECT_EQ(got[2].bytes, c.command);
  for (size_t i = 0; i < c.replies.size(); ++i) {
    EXPECT_EQ(got[3 + i].kind, Record::FrameIn);
    EXPECT_EQ(got[3 + i].bytes, c.replies[i]);
    EXPECT_EQ(got[3 + i].shirt, 9u);
  }
  EXPECT_EQ(got.back().kind, Record::Closed);
}

const std::string kStatus =
    "> -- < GTIME : 12.34> -- < Current Behavior : Stop> -- < Agent State : 0> -- < IsKick : 0";

// "demo" sends the same text twice in a row to show that equal frames stay separate.
// "largest_frames" uses exactly MaxTextLength characters in both directions, the last size that
// must still pass.
INSTANTIATE_TEST_SUITE_P(
    Modes, CycleTable,
    ::testing::Values(
        CycleCase{"kick", "whatever", {"Ok"}},
        CycleCase{"decisionActive", "0", {"Ok"}},
        CycleCase{"decisionKick_long_kick",
                  "1",
                  {"Iniciando Long Kick", "Iniciando Long KickTerminando Long Kick", "Ok"}},
        CycleCase{"demo", "2", {kStatus, kStatus, "Ok"}},
        CycleCase{"largest_frames", std::string(TrainingComm::MaxTextLength, 'c'),
                  {std::string(TrainingComm::MaxTextLength, 'a'), "Ok"}}),
    [](const ::testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

TEST_F(TrainingCommTest, CommandsFollowEachOk) {
  TrainerOptions options;
  options.commands = {"0", "3", "12"};
  TrainerRun run(options);
  bringUp(*comm, run.port(), 2);
  ASSERT_TRUE(comm->isInitialized());
  for (const char* expected : {"0", "3", "12"}) {
    EXPECT_EQ(nextMessage(*comm), std::optional<std::string>(expected));
    EXPECT_TRUE(comm->sendMsg("Ok"));
  }
  comm.reset();
  int oks = 0;
  // Other incoming frames are filtered out, so the sum counts just the "Ok" replies, one per
  // command.
  for (const Record& r : run.finish()) oks += r.kind == Record::FrameIn && r.bytes == "Ok";
  EXPECT_EQ(oks, 3);
}

TEST_F(TrainingCommTest, TextTooLongForTheBufferIsNotSent) {
  TrainerRun run({});
  bringUp(*comm, run.port(), 1);
  ASSERT_TRUE(comm->isInitialized());
  testing::internal::CaptureStderr();
  // One character beyond the limit must be refused with a single line of output. The link is still
  // open when run goes out of scope, so the server thread ends through the abort flag and not
  // through a closed link.
  EXPECT_FALSE(comm->sendMsg(std::string(TrainingComm::MaxTextLength + 1, 'a')));
  EXPECT_EQ(occurrences(testing::internal::GetCapturedStderr(), "\n"), 1u);
}

TEST_F(TrainingCommTest, TrainerThatNeverAnswersCostsOneBoundedWait) {
  TrainerOptions options;
  options.confirm = false;
  TrainerRun run(options);
  testing::internal::CaptureStderr();
  // initialize() is called directly because bringUp() would poll up to 20 times for 20 seconds
  // each, far beyond the alarm.
  comm->initialize(run.port(), 4);
  comm->initialize(run.port(), 4);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(comm->isInitialized());
  // Two calls but one waiting line: the second call must not go through the announced wait again.
  EXPECT_EQ(occurrences(err, "[TRAINING MODE] Waiting connection confirmation from Gym\n"), 1u);
  // the connection is kept for a late confirmation, not opened again
  EXPECT_GE(comm->sock.socketfd, 0);

  comm.reset();
  int shirts = 0;
  for (const Record& r : run.finish()) {
    shirts += r.kind == Record::Shirt;
    EXPECT_NE(r.kind, Record::FrameIn);
  }
  // A single shirt record shows that the second initialize() neither reconnected nor sent the
  // number again.
  EXPECT_EQ(shirts, 1);
}

TEST_F(TrainingCommTest, TrainerGoneDuringTheHandshakeLeavesNoSocket) {
  TrainerOptions options;
  options.hangupAfter = 0;
  TrainerRun run(options);
  testing::internal::CaptureStderr();
  bringUp(*comm, run.port(), 5);
  EXPECT_FALSE(comm->isInitialized());
  EXPECT_EQ(comm->sock.socketfd, -1);
  bringUp(*comm, run.port(), 5);  // tried again on a new connection
  EXPECT_EQ(comm->sock.socketfd, -1);
  testing::internal::GetCapturedStderr();

  std::vector<int> links;
  // Two links are awaited, one for each bringUp(). No comm.reset() is needed, as the descriptor
  // was already -1 after both.
  for (const Record& r : run.finish(2))
    if (r.kind == Record::Shirt) links.push_back(r.link);
  EXPECT_EQ(links, (std::vector<int>{1, 2}));
}

TEST_F(TrainingCommTest, RefusedConnectionsLeaveTheLinkDownAndNoDescriptor) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in addr is still zero, so bind() takes a free one and getsockname() below reads back
  // which. The socket never listens, so connecting to that port after the close is refused.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);  // nobody listens there now

  const int before = openDescriptors();
  testing::internal::CaptureStderr();
  for (int i = 0; i < 20; ++i) comm->initialize(ntohs(addr.sin_port), 3);
  // The capture holds descriptors of its own, so it has to end before they are counted again.
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(comm->isInitialized());
  EXPECT_EQ(comm->sock.socketfd, -1);
  // A leak of one descriptor per refused attempt would show up here as before + 20.
  EXPECT_EQ(openDescriptors(), before);
}

TEST_F(TrainingCommTest, TrainerThatLeavesIsReportedAndTheAgentGoesOn) {
  std::signal(SIGPIPE, SIG_DFL);  // a write to the closed link must not kill us
  TrainerOptions options;
  options.commands = {"0"};
  options.hangupAfter = 1;
  TrainerRun run(options);
  bringUp(*comm, run.port(), 8);
  ASSERT_TRUE(comm->isInitialized());
  EXPECT_EQ(nextMessage(*comm), std::optional<std::string>("0"));
  EXPECT_TRUE(comm->sendMsg("Ok"));
  // Waits until the trainer has closed its side, so the reads and writes that follow meet a link
  // that is really gone.
  run.finish();

  testing::internal::CaptureStderr();
  EXPECT_EQ(nextMessage(*comm), std::nullopt);
  bool sendFailed = false;
  // The first write after the peer has closed can still succeed locally; the error appears once
  // the peer's reset has arrived. Hence several attempts instead of one.
  for (int i = 0; i < 100 && !sendFailed; ++i) sendFailed = !comm->sendMsg("Ok");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(sendFailed);
  EXPECT_THAT(err, HasSubstr("[TRAINING MODE] ZERO bytes received from Gym. Possible socket disconnected.\n"));
}

TEST_F(TrainingCommTest, OversizedFrameIsDiscardedWithOneLine) {
  TrainerOptions options;
  options.oversized = 70000;
  options.commands = {"2"};
  TrainerRun run(options);
  bringUp(*comm, run.port(), 6);
  ASSERT_TRUE(comm->isInitialized());
  testing::internal::CaptureStderr();
  // The oversized frame must be consumed to its exact end without being reported as a message, or
  // the command behind it would be read from the wrong offset.
  EXPECT_EQ(nextMessage(*comm), std::optional<std::string>("2"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(occurrences(err, "discarded"), 1u);
  EXPECT_THAT(err, HasSubstr("Frame of 70000 bytes from Gym discarded"));
}

// A trainer played by the test, writing its frames in pieces.
struct PiecesCase {
  const char* name;
  // Raw writes, not frames: a piece may hold part of a frame, several frames, or the end of one
  // and the start of the next.
  std::vector<std::string> pieces;
  std::vector<std::string> messages;
};

void PrintTo(const PiecesCase& c, std::ostream* os) { *os << c.name; }

class PiecesTable : public TrainingCommTest, public ::testing::WithParamInterface<PiecesCase> {};

TEST_P(PiecesTable, FramesAreReassembled) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // Once the socket listens, the system completes connections by itself, so bringUp() may connect
  // before the peer thread reaches accept().
  ASSERT_EQ(listen(listener, 1), 0);
  socklen_t len = sizeof addr;
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);

  std::thread peer([&] {
    int fd = accept(listener, nullptr, nullptr);
    char shirt[4];
    if (fd < 0 || recv(fd, shirt, 4, MSG_WAITALL) != 4) return;
    // The first complete frame serves as the confirmation, so "ready" goes out ahead of the pieces
    // under test.
    std::vector<std::string> writes = {trainer::frame("ready")};
    writes.insert(writes.end(), GetParam().pieces.begin(), GetParam().pieces.end());
    for (const std::string& w : writes) {
      send(fd, w.data(), w.size(), MSG_NOSIGNAL);
      // The pause makes it likely that each piece arrives in a read of its own; writes sent back
      // to back could be joined by TCP and the split would go untested.
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    char end;
    // Keeps the connection open while the agent is still reading, so that the end of the stream
    // does not mix with the last frame.
    recv(fd, &end, 1, 0);  // until the agent closes
    close(fd);
  });

  bringUp(*comm, ntohs(addr.sin_port), 10);
  EXPECT_TRUE(comm->isInitialized());
  EXPECT_EQ(comm->getMsg(), "ready");
  for (const std::string& expected : GetParam().messages)
    EXPECT_EQ(nextMessage(*comm), std::optional<std::string>(expected));
  // Must come before the join: the peer thread sits in recv() until this side closes.
  comm.reset();
  peer.join();
  close(listener);
}

const std::string kCommand = trainer::frame("decide 3");

// In "oversized_in_pieces" the cuts lie at 3 and 3 + 40000 = 40003, and the third piece also
// carries the first five bytes of the next command. Discarding must therefore stop exactly at the
// end of the big frame and keep those five bytes, or "decide 3" is lost. The empty frame is
// expected to yield no message, so "2" comes first.
INSTANTIATE_TEST_SUITE_P(
    Link, PiecesTable,
    ::testing::Values(
        PiecesCase{"split_length", {kCommand.substr(0, 2), kCommand.substr(2)}, {"decide 3"}},
        PiecesCase{"split_text", {kCommand.substr(0, 6), kCommand.substr(6, 3), kCommand.substr(9)}, {"decide 3"}},
        PiecesCase{"two_in_one_write", {trainer::frame("1") + kCommand}, {"1", "decide 3"}},
        PiecesCase{"empty_frame_carries_nothing", {trainer::frame("") + trainer::frame("2")}, {"2"}},
        PiecesCase{"oversized_in_pieces",
                   {trainer::frame(std::string(70000, 'z')).substr(0, 3),
                    trainer::frame(std::string(70000, 'z')).substr(3, 40000),
                    trainer::frame(std::string(70000, 'z')).substr(40003) + kCommand.substr(0, 5),
                    kCommand.substr(5)},
                   {"decide 3"}}),
    [](const ::testing::TestParamInfo<PiecesCase>& info) { return std::string(info.param.name); });

}  // namespace
