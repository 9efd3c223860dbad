// The server link against real sockets on 127.0.0.1, the test playing the server.

#include <csignal>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "utils/communication/ServerComm.h"

namespace {

std::string frame(const std::string& text) {
  // Four bytes of length in network order, not counting themselves: "(a)" goes out as 0, 0, 0, 3
  // and then the three characters.
  uint32_t be = htonl(static_cast<uint32_t>(text.size()));
  return std::string(reinterpret_cast<const char*>(&be), 4) + text;
}

void writeAll(int fd, const std::string& bytes) {
  size_t off = 0;
  while (off < bytes.size()) {
    // write may take only part of the bytes, so the loop goes on from where it stopped.
    ssize_t w = write(fd, bytes.data() + off, bytes.size() - off);
    ASSERT_GT(w, 0) << std::strerror(errno);
    off += static_cast<size_t>(w);
  }
}

// Bytes that arrive within the time-out.
std::string readFor(int fd, size_t want, int timeoutMs) {
  std::string got;
  char buf[4096];
  while (got.size() < want) {
    pollfd p = {fd, POLLIN, 0};
    // The time-out starts anew for each wait: it limits the silence between bytes, not the whole
    // call.
    if (poll(&p, 1, timeoutMs) <= 0) break;
    // Never takes more than was asked for, so bytes of a following message stay in the socket for
    // the next call.
    ssize_t r = read(fd, buf, std::min(sizeof buf, want - got.size()));
    if (r <= 0) break;
    got.append(buf, static_cast<size_t>(r));
  }
  return got;
}

int countLines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

class ServerCommTest : public ::testing::Test {
 protected:
  void SetUp() override {
    alarm(60);  // a hanging test fails instead of hanging
    listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname reads it back below.
    addr.sin_port = 0;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // From here on the kernel completes connections by itself, which lets connectComm connect
    // first and accept afterwards in the same thread.
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    port = ntohs(addr.sin_port);
  }

  // Every test that wants a link calls this first. An assertion that fails in here leaves only
  // this function, not the calling test.
  void connectComm(const std::string& host = "127.0.0.1") {
    comm = std::make_unique<ServerComm>();
    comm->initialize(host, port);
    ASSERT_GE(comm->sock.socketfd, 0);
    peer = accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
  }

  void TearDown() override {
    // The writer uses peer, so it has to finish before peer is closed; destroying a thread that is
    // still joinable would also end the process.
    if (writer.joinable()) writer.join();
    comm.reset();
    // Tests that close peer themselves set it to -1, which prevents a second close here.
    if (peer >= 0) close(peer);
    if (listener >= 0) close(listener);
    alarm(0);
  }

  // Writes the pieces from another thread, pausing between them so that they
  // reach the link as separate reads.
  void writeInPieces(std::vector<std::string> pieces) {
    // The thread owns a copy of the pieces, so the caller can go straight on to receive. Use it
    // once per test: assigning to a writer that has not been joined would terminate the process.
    writer = std::thread([this, pieces] {
      for (const std::string& p : pieces) {
        writeAll(peer, p);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
      }
    });
  }

  int listener = -1;
  int peer = -1;
  int port = 0;
  std::unique_ptr<ServerComm> comm;
  std::thread writer;
};

struct FramingCase {
  const char* name;
  // Each piece is one write, with a pause after it.
  std::vector<std::string> pieces;
  // What receive must deliver, in this order, however the bytes were cut.
  std::vector<std::string> messages;
};

// Lets the test framework show a case by its name instead of dumping its bytes, which can run to
// 65535.
void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.name; }

class FramingTable : public ServerCommTest, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(FramingTable, ReceivesWholeMessages) {
  connectComm();
  writeInPieces(GetParam().pieces);
  for (const std::string& expected : GetParam().messages) {
    ASSERT_TRUE(comm->receive());
    EXPECT_EQ(comm->getMsg(), expected);
  }
}

// Has to stay above kFrame, which is built from it during static initialization.
const std::string kMsg = "(time (now 12.30))(GS (t 0.00) (pm BeforeKickOff))";
// 54 bytes, 4 of prefix and 50 of text. A cut at 2 therefore splits the prefix, and one at 9
// leaves five characters of text in the first piece.
const std::string kFrame = frame(kMsg);

// An empty message is a message too: receive returns true and the text is "". In next_prefix_split
// the first write holds all of "(a)" plus three bytes of the next prefix, which must not get lost
// between two calls. The case names become part of the test names, so they have to be unique.
INSTANTIATE_TEST_SUITE_P(
    Link, FramingTable,
    ::testing::Values(
        FramingCase{"zero_length", {frame(""), frame("(a)")}, {"", "(a)"}},
        FramingCase{"body_in_several_writes",
                    {kFrame.substr(0, 9), kFrame.substr(9, 10), kFrame.substr(19)},
                    {kMsg}},
        FramingCase{"split_prefix", {kFrame.substr(0, 2), kFrame.substr(2)}, {kMsg}},
        FramingCase{"prefix_byte_by_byte",
                    {kFrame.substr(0, 1), kFrame.substr(1, 1), kFrame.substr(2, 1), kFrame.substr(3)},
                    {kMsg}},
        FramingCase{"two_in_one_write", {frame("(a)") + kFrame}, {"(a)", kMsg}},
        FramingCase{"next_prefix_split",
                    {frame("(a)") + kFrame.substr(0, 3), kFrame.substr(3)},
                    {"(a)", kMsg}},
        FramingCase{"largest_text", {frame(std::string(65531, 'x'))}, {std::string(65531, 'x')}}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return std::string(info.param.name); });

TEST_F(ServerCommTest, OversizedMessageIsDrainedAndDropped) {
  connectComm();
  // Well above 65531, the longest text the link takes in the table above.
  uint32_t be = htonl(70000);
  std::string big(reinterpret_cast<const char*>(&be), 4);
  big += std::string(70000, 'z');
  // The next message follows in the same write, so the link has to drop exactly 70000 bytes to
  // find its prefix.
  writeInPieces({big + frame("(after)")});
  ::testing::internal::CaptureStderr();
  bool got = comm->receive();
  std::string err = ::testing::internal::GetCapturedStderr();
  // False here means only that this message was dropped; the connection itself goes on.
  EXPECT_FALSE(got);
  EXPECT_EQ(comm->getMsg(), "");
  EXPECT_FALSE(comm->answered());  // a dropped message still wants its answer
  EXPECT_EQ(countLines(err), 1) << err;
  // the link stays in step
  ASSERT_TRUE(comm->receive());
  EXPECT_EQ(comm->getMsg(), "(after)");
}

struct EndCase {
  const char* name;
  std::string before;  // bytes the server writes before it goes away
  bool reset;          // abortive close instead of an orderly one
  const char* what;    // what the one line on standard error says happened
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

// Follows the address in the error line whenever the server closes in an orderly way, wherever in
// a message that happens.
const char* const kClosed = "it closed the connection";

class LinkEnd : public ServerCommTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LinkEnd, EndsTheProcessWithStatusOne) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // In the threadsafe style the child process runs this test again from its start, so it sets up a
  // listener and a connection of its own.
  connectComm();
  // One complete exchange first, so the end hits a link that has already worked.
  writeAll(peer, frame("(first)"));
  ASSERT_TRUE(comm->receive());
  // Writes nothing when the case has no bytes, which leaves the close right between two messages.
  writeAll(peer, GetParam().before);
  if (GetParam().reset) {
    // Lingering switched on with a time of zero makes close send a reset instead of an orderly
    // end.
    linger lg = {1, 0};
    ASSERT_EQ(setsockopt(peer, SOL_SOCKET, SO_LINGER, &lg, sizeof lg), 0);
  }
  close(peer);
  peer = -1;
  // The anchors at both ends demand that this line is all the process writes to standard error.
  // The port is matched as any number because the system chose it.
  EXPECT_EXIT(comm->receive(), ::testing::ExitedWithCode(1),
              std::string("^Lost the simulation server at 127\\.0\\.0\\.1 port [0-9]+: ") +
                  GetParam().what + "\n$");
}

// Ten bytes are the prefix and six characters of text. The last case announces 70000 bytes but
// sends 9000 in all, so the server goes away while the link is still throwing the oversized text
// away.
INSTANTIATE_TEST_SUITE_P(
    Link, LinkEnd,
    ::testing::Values(EndCase{"close_between_messages", "", false, kClosed},
                      EndCase{"close_inside_prefix", kFrame.substr(0, 2), false, kClosed},
                      EndCase{"close_inside_body", kFrame.substr(0, 10), false, kClosed},
                      EndCase{"reset_inside_body", kFrame.substr(0, 10), true, "Connection reset by peer"},
                      EndCase{"close_while_draining", frame(std::string(70000, 'z')).substr(0, 9000),
                              false, kClosed}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(ServerCommTest, SendingLeavesTheReceivedMessageAndNotesTheAnswer) {
  connectComm();
  EXPECT_TRUE(comm->answered());  // nothing received yet
  // Both messages are waiting before the first step, so only a receive step may move the link on
  // to the second.
  writeAll(peer, frame("(first)") + frame("(second)"));
  struct Step {
    const char* send;  // nullptr: receive the next message
    // Expected state after the step. "(syn)" counts when it ends the text, with or without a
    // newline; in "(syn) (he1 1)" it comes first and the message stays unanswered.
    bool answered;
  } steps[] = {
      {nullptr, false},
      {"(init (unum 1)(teamname T))(syn)\n", true},
      {nullptr, false},
      {"(say hello)", false},
      {"(syn) (he1 1)", false},
      {"(beam 1 2 3)(syn)", true},
      {"(he1 0)", true},  // one answer per message is enough
  };
  const char* messages[] = {"(first)", "(second)"};
  int received = 0;
  std::string expected;
  for (const Step& s : steps) {
    if (s.send == nullptr) {
      ASSERT_TRUE(comm->receive());
      expected = messages[received++];
    } else {
      ASSERT_TRUE(comm->send(s.send)) << s.send;
    }
    // expected changes only on a receive, so after each send this proves that the received text
    // was left alone.
    EXPECT_EQ(comm->getMsg(), expected) << (s.send ? s.send : "receive");
    EXPECT_EQ(comm->answered(), s.answered) << (s.send ? s.send : "receive");
  }
  EXPECT_EQ(received, 2);
}

// One (syn) per received message: a second one would answer the server's next
// message before the agent has seen it, and a server in sync mode would step
// without waiting for the agent from then on.
TEST_F(ServerCommTest, EachMessageIsAnsweredByOneSyn) {
  connectComm();
  writeAll(peer, frame("(first)") + frame("(second)"));
  // After the first receive, the beam text spends the one answer. The next "(syn)\n" loses its
  // "(syn)" but keeps the newline, and a "(syn)" on its own sends nothing at all. The second
  // receive allows one answer again.
  struct Step {
    const char* send;  // nullptr: receive the next message
    const char* out;   // what the server reads; "" for nothing
  } steps[] = {
      {"(scene x)(syn)\n", "(scene x)(syn)\n"},  // nothing to answer yet: as it is
      {"(syn)", "(syn)"},
      {nullptr, ""},
      {"(beam 1 2 3)(syn)", "(beam 1 2 3)(syn)"},
      {"(he1 1)(syn)\n", "(he1 1)\n"},
      {"(syn)", ""},
      {"(syn)\n", ""},
      {"(he1 2)", "(he1 2)"},
      {nullptr, ""},
      {"(he1 3)(syn)\n", "(he1 3)(syn)\n"},
      {"(say hi)(syn)", "(say hi)"},
  };
  for (const Step& s : steps) {
    if (s.send == nullptr) {
      ASSERT_TRUE(comm->receive());
      continue;
    }
    // send reports success even when the text is dropped because the message has already been
    // answered.
    ASSERT_TRUE(comm->send(s.send)) << s.send;
    // Anything more than expected shows in the next step.
    const std::string want = *s.out ? frame(s.out) : "";
    // Where nothing should come, one byte is asked for and 30 ms of silence is enough; otherwise
    // the exact length is awaited, for up to 15 seconds.
    EXPECT_EQ(readFor(peer, std::max<size_t>(want.size(), 1), want.empty() ? 30 : 15000), want) << s.send;
  }
  // The last step has no successor to reveal surplus bytes, so they are looked for here.
  EXPECT_EQ(readFor(peer, 1, 30), "");
}

TEST_F(ServerCommTest, SynIsNineBytes) {
  connectComm();
  ASSERT_TRUE(comm->send("(syn)"));
  // Asks for more than nine bytes so that extra ones would show. The explicit length is needed
  // because the literal begins with zero bytes, at which a plain string would end.
  EXPECT_EQ(readFor(peer, 100, 15000), std::string("\0\0\0\x05(syn)", 9));
}

TEST_F(ServerCommTest, SendWritesEveryByteOfALongMessage) {
  connectComm();
  // With small buffers at both ends the text is far larger than what the sockets hold, so sending
  // depends on the other side reading.
  int small = 4096;
  ASSERT_EQ(setsockopt(comm->sock.socketfd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
  ASSERT_EQ(setsockopt(peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
  std::string text(65531, ' ');
  // The running alphabet makes a lost, repeated or swapped stretch visible in the comparison.
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  std::string received;
  // Reads in a second thread, since the send below could otherwise wait forever for room.
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the writer fill the socket
    received = readFor(peer, text.size() + 4, 15000);
  });
  // Not an assertion that returns: leaving with the reader still joinable would terminate the
  // process.
  EXPECT_TRUE(comm->send(text));
  // received belongs to the reader until this join.
  reader.join();
  EXPECT_EQ(received, frame(text));
}

TEST_F(ServerCommTest, SendToAClosedServerFailsWithoutSignal) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  connectComm();
  close(peer);
  peer = -1;
  // In a child with SIGPIPE at its default action, as in any program using the
  // link: the first write after the close is answered by a reset, the next fails.
  EXPECT_EXIT(
      {
        std::signal(SIGPIPE, SIG_DFL);
        bool sent = true;
        for (int i = 0; i < 50 && sent; ++i) {
          // The loop ends at the first failed send, giving status 3; 50 successful sends give 2.
          // Death by SIGPIPE is no exit with a status, so it fails the test as well.
          sent = comm->send("(syn)");
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::exit(sent ? 2 : 3);
      },
      ::testing::ExitedWithCode(3), "");
}

TEST_F(ServerCommTest, OversizedTextIsNotSent) {
  connectComm();
  ::testing::internal::CaptureStderr();
  // One character more than the longest text that is accepted.
  bool sent = comm->send(std::string(65532, 'a'));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(sent);
  EXPECT_EQ(countLines(err), 1) << err;
  // Not even a prefix may go out, or the server would take the next text for the rest of this one.
  EXPECT_EQ(readFor(peer, 10, 50), "");
  ASSERT_TRUE(comm->send("(ok)"));
  EXPECT_EQ(readFor(peer, 8, 15000), frame("(ok)"));
}

TEST_F(ServerCommTest, HostByNameAndPolling) {
  // The listener is bound to the IPv4 loopback address only, so the name has to lead there.
  connectComm("localhost");
  EXPECT_FALSE(comm->TestInput());
  writeAll(peer, frame("(x)"));
  // Waits outside the link until the bytes have arrived, so the next TestInput does not depend on
  // timing.
  pollfd p = {comm->sock.socketfd, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 1000), 1);
  EXPECT_TRUE(comm->TestInput());
  ASSERT_TRUE(comm->receive());
  EXPECT_EQ(comm->getMsg(), "(x)");
}

TEST_F(ServerCommTest, RefusedConnectLeavesNoSocket) {
  // a bound socket that does not listen refuses connections
  int closed = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Holding the port while the link tries it keeps any other program from listening there.
  ASSERT_EQ(bind(closed, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(getsockname(closed, reinterpret_cast<sockaddr*>(&addr), &len), 0);

  ServerComm* link = new ServerComm();
  ::testing::internal::CaptureStderr();
  link->initialize("127.0.0.1", ntohs(addr.sin_port));
  std::string err = ::testing::internal::GetCapturedStderr();
  close(closed);
  EXPECT_EQ(link->sock.socketfd, -1);
  EXPECT_EQ(link->sock.errnumber, ECONNREFUSED);
  // 111 is the value of ECONNREFUSED on Linux, so the second line of this text is tied to that
  // platform.
  EXPECT_EQ(err, std::string("Failed: ") + std::strerror(ECONNREFUSED) + "\nConnectr failed 111\n");
  // Without a socket the calls just return false; unlike the loss of a working connection, this
  // does not end the process.
  EXPECT_FALSE(link->SelectInput());
  EXPECT_FALSE(link->receive());
  EXPECT_FALSE(link->send("(syn)"));
  EXPECT_EQ(link->getMsg(), "");
  delete link;

  ServerComm never;  // not initialized: no socket either
  EXPECT_FALSE(never.receive());
  EXPECT_FALSE(never.send("(syn)"));
}

// ------------------------------------------------------------------ datagrams

int udpSocket(sockaddr_in& addr) {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  // addr is an output: it ends up with the address and the port that the system gave the socket.
  addr = sockaddr_in{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  // Non-blocking, so that a read with nothing waiting returns at once.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
  return fd;
}

TEST(Datagrams, SendReceiveAndReplyAddress) {
  alarm(20);
  sockaddr_in aAddr, bAddr;
  // Only b knows its partner from the start; a has no port to send to until a datagram has come
  // in.
  Socket a = {udpSocket(aAddr), 0, sockaddr_in{}};
  Socket b = {udpSocket(bAddr), 0, aAddr};
  a.serv_addr.sin_family = AF_INET;
  a.serv_addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  char buf[32769];

  // The result is 1 for a message, 0 for none and, as the end of this test shows, -1 for an error.
  EXPECT_EQ(receive_message(buf, a), 0);  // nothing waiting
  EXPECT_EQ(send_message("hello", b), 0);
  // The sockets do not block, so the datagram gets time to arrive before it is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(receive_message(buf, a), 1);
  EXPECT_STREQ(buf, "hello");
  EXPECT_EQ(a.serv_addr.sin_port, bAddr.sin_port);  // replies go back to the sender
  EXPECT_EQ(send_message("back", a), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(receive_message(buf, b), 1);
  EXPECT_STREQ(buf, "back");

  // the newest of several waiting datagrams
  for (const char* m : {"one", "two", "three"}) EXPECT_EQ(send_message(m, b), 0);
  // All three have to be queued before the call, or an older one could be taken for the newest.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(wait_message(buf, a), 1);
  EXPECT_STREQ(buf, "three");

  EXPECT_EQ(send_message(nullptr, b), 0);
  // A marker that shows whether the next receive touches the buffer.
  std::strcpy(buf, "kept");
  // Sent directly through the socket, because this datagram has to have no bytes at all.
  sendto(b.socketfd, "", 0, 0, reinterpret_cast<sockaddr*>(&aAddr), sizeof aAddr);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Gives the same result as an empty queue, and the buffer keeps its text.
  EXPECT_EQ(receive_message(buf, a), 0);  // an empty datagram
  EXPECT_STREQ(buf, "kept");

  close_connection(a);
  close_connection(b);
  EXPECT_EQ(a.socketfd, -1);
  ::testing::internal::CaptureStderr();
  // After the close the descriptor is -1, and receiving reports the error both in its result and
  // on standard error.
  EXPECT_EQ(receive_message(buf, a), -1);
  EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
  alarm(0);
}

}  // namespace
