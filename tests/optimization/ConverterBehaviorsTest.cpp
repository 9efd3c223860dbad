// The converter against the motion behaviours: motion files read into
// matrices and written back, and behaviours built from matrices.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "optimization/Reader.h"
#include "skills/CPGBehavior.h"
#include "skills/MDLParser.h"
#include "skills/MotionFixture.h"
#include "skills/SlotBehavior.h"
#include "skills/StepBehavior.h"
#include "TextCount.h"

namespace {

using Rows = std::vector<std::vector<double>>;
// Marks a matrix cell that holds no value. Zero could not serve, since it is a valid angle. The
// tests compare whole rows with ==, so the marker has to equal itself, which a NaN would not.
const double E = Reader::EmptyCell;

// The body model is loaded, so keyframe angles are clamped into the joints'
// ranges as the agent reads them; the angles below lie inside.
using Converter = MotionTest;

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and afterwards
    // the string holds the real directory name.
    std::string pattern = (std::filesystem::temp_directory_path() / "qvopt.XXXXXX").string();
    if (mkdtemp(&pattern[0])) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string write(const std::string& name, const std::string& text) const {
    // The temporary stream is destroyed at the end of this statement, which closes the file, so
    // the text is complete when the path is handed on.
    std::ofstream(file(name)) << text;
    return file(name);
  }

 private:
  std::string path_;
};

// A matrix the converter handed out, freed at the end.
struct Read {
  double** m = nullptr;
  int rows = 0, cols = 0;
  Read(Reader& reader, const std::string& file, const std::string& type) {
    m = reader.reader(file, type, &rows, &cols);
  }
  ~Read() {
    // A rejected file leaves the pointer null. Otherwise each row is a separate malloc block and
    // has to be freed before the array that points to them.
    if (!m) return;
    for (int r = 0; r < rows; ++r) std::free(m[r]);
    std::free(m);
  }
  Rows values() const {
    Rows out;
    for (int r = 0; r < rows; ++r) out.emplace_back(m[r], m[r] + cols);
    return out;
  }
};

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The second slot lists its moves in reverse order and just one move carries a gain. Cells are
// placed by id, so order does not matter, and the matrix has no column for gains.
const char* const kSlotFile =
    "<behavior name=\"reach\" type=\"ExpediteSlotBehavior\">\n"
    "  <slot name=\"up\" delta=\"0.24\"><move id=\"0\" angle=\"12.5\" kp=\"0.2\"/><move id=\"21\" angle=\"40\"/></slot>\n"
    "  <slot delta=\"0.5\"><move id=\"21\" angle=\"30\"/><move id=\"0\" angle=\"-7.25\"/></slot>\n"
    "</behavior>\n";

TEST_F(Converter, SlotFileLeavesUnsetJointsEmptyAndComesBackTheSame) {
  TempDir dir;
  Reader reader;
  Read first(reader, dir.write("reach.xml", kSlotFile), "ExpediteSlotBehavior");
  ASSERT_NE(first.m, nullptr);
  // Column 0 holds the delta and column id + 1 the angle, so move 21 lands in column 22 and a row
  // needs 23 columns.
  Rows expected(2, std::vector<double>(23, E));
  // The value has passed through a float, and a plain 0.24 would fail the exact comparison. The
  // other numbers here are exact in both types.
  expected[0][0] = 0.24f;
  expected[0][1] = 12.5;
  expected[0][22] = 40;
  expected[1][0] = 0.5;
  expected[1][1] = -7.25;
  expected[1][22] = 30;
  EXPECT_EQ(first.values(), expected);

  ASSERT_TRUE(reader.writeSlotXML(dir.file("out.xml"), first.m, first.rows, first.cols, true, "reach"));
  const std::string written = readFile(dir.file("out.xml"));
  // Two moves per slot: the cells left empty must not turn into moves when the matrix is written.
  EXPECT_EQ(occurrences(written, "<move "), 4u);
  Read again(reader, dir.file("out.xml"), "SlotBehavior");
  EXPECT_EQ(again.values(), first.values());
}

// Each step ends with a semicolon. Id 22 is the wait rather than a joint, "2=10:50" is an angle
// with its speed, and the part after the underscore gives cType, trh, power and addPower in that
// order.
const char* const kStepFile =
    "<behavior name=\"lean\" type=\"StepBehavior\">\n"
    "  <steps>22=0.5, 2=10:50, 3=20_1:2,80,0.1;\n"
    "         5=-30:70_0:3;\n"
    "         7=15;</steps>\n"
    "</behavior>\n";

TEST_F(Converter, StepFileComesBackTheSameThroughTheWriter) {
  TempDir dir;
  Reader reader;
  Read first(reader, dir.write("lean.xml", kStepFile), "StepBehavior");
  ASSERT_NE(first.m, nullptr);
  ASSERT_EQ(first.rows, 3);
  ASSERT_EQ(first.cols, 49);
  Rows expected(3, std::vector<double>(49, E));
  // The columns are wait, cType, power, addPower and trh, so trh comes last here although it is
  // second in the text. Joint j follows with its angle in column 5 + 2j and its speed in 6 + 2j;
  // 22 joints make 5 + 44 = 49 columns.
  expected[0] = {0.5, 1, 80, 0.1f, 2};
  // Assigning the braced list shrank the row to five cells, so the remainder is filled up with the
  // empty marker again.
  expected[0].resize(49, E);
  expected[0][5 + 4] = 10;
  expected[0][6 + 4] = 50;
  expected[0][5 + 6] = 20;
  expected[0][6 + 6] = 100;
  // What the text leaves out takes defaults: wait -1, power 100 and addPower 0.05 here, and also
  // cType 0 and trh 1.5 in the third step. A joint without a speed gets 100.
  expected[1] = {-1, 0, 100, 0.05f, 3};
  expected[1].resize(49, E);
  expected[1][5 + 10] = -30;
  expected[1][6 + 10] = 70;
  expected[2] = {-1, 0, 100, 0.05f, 1.5};
  expected[2].resize(49, E);
  expected[2][5 + 14] = 15;
  expected[2][6 + 14] = 100;
  EXPECT_EQ(first.values(), expected);

  ASSERT_TRUE(reader.writeStepXML(dir.file("out.xml"), first.m, first.rows, first.cols, "lean"));
  Read again(reader, dir.file("out.xml"), "StepBehavior");
  EXPECT_EQ(again.values(), first.values()) << readFile(dir.file("out.xml"));
}

TEST_F(Converter, AFileOfAnotherKindThanAskedIsRejected) {
  TempDir dir;
  Reader reader;
  testing::internal::CaptureStderr();
  Read slots(reader, dir.write("lean.xml", kStepFile), "SlotBehavior");
  Read steps(reader, dir.write("reach.xml", kSlotFile), "StepBehavior");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(slots.m, nullptr);
  EXPECT_EQ(slots.rows, 0);
  EXPECT_EQ(steps.m, nullptr);
  // Each refused file reports exactly one line.
  EXPECT_EQ(occurrences(err, "\n"), 2u) << err;
}

double** matrix(const Rows& rows);
void release(double** m, size_t rows);

TEST_F(Converter, PatternFileWrittenIsReadByTheMotionReader) {
  TempDir dir;
  Reader reader;
  Rows rows(23, std::vector<double>(4, E));
  // Row 0 carries the duration in its first cell. Row j + 1 describes joint j as amplitude,
  // period, phase and offset, so row 4 sets joint 3 to a constant 10.
  rows[0][0] = 2;
  rows[4] = {0, 0, 0, 10};
  double** m = matrix(rows);
  ASSERT_TRUE(reader.writeCPGXML(dir.file("p.xml"), m, 23, 4, "gait"));
  release(m, 23);
  testing::internal::CaptureStderr();
  std::unique_ptr<Behavior> b(MDLParser::parse(dir.file("p.xml"), true));
  CPGBehavior* cpg = dynamic_cast<CPGBehavior*>(b.get());
  ASSERT_NE(cpg, nullptr);
  cpg->init();
  setCycle(1);
  cpg->execute();
  const std::string err = testing::internal::GetCapturedStderr();
  // Other messages are tolerated; the test fails just on a complaint that contains this word.
  EXPECT_EQ(err.find("unreadable"), std::string::npos) << err;
  EXPECT_EQ(servo().targets[3], 10);
  EXPECT_FALSE(cpg->finished());
}

// The caller owns the result and must pass it to release with the same number of rows. Rows are
// allocated one by one, the same layout that Read frees.
double** matrix(const Rows& rows) {
  double** m = static_cast<double**>(std::malloc(sizeof(double*) * rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    m[r] = static_cast<double*>(std::malloc(sizeof(double) * rows[r].size()));
    std::memcpy(m[r], rows[r].data(), sizeof(double) * rows[r].size());
  }
  return m;
}

void release(double** m, size_t rows) {
  for (size_t r = 0; r < rows; ++r) std::free(m[r]);
  std::free(m);
}

TEST_F(Converter, SlotBehaviorTakesTheSetJointsOnly) {
  Reader reader;
  Rows rows(2, std::vector<double>(23, E));
  rows[0][0] = 0.3;
  rows[0][3] = 45;
  rows[1][0] = 0.1;
  rows[1][22] = -20;
  rows[1][1] = 5;
  double** m = matrix(rows);
  std::unique_ptr<SlotBehavior> b(reader.createSlotBehavior(m, 2, 23, true));
  // The matrix is freed before the checks, so a behaviour that kept pointers into it, instead of
  // copying the values, would be caught reading released memory.
  release(m, 2);
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->expediteModeAdjustment, 0.02f);
  ASSERT_EQ(b->slots.size(), 2u);
  EXPECT_EQ(b->slots[0].slotname, "slotOp");
  EXPECT_FLOAT_EQ(b->slots[0].delta, 0.3f);
  EXPECT_EQ(b->slots[0].targets, (std::vector<std::pair<int, float>>{{2, 45}}));
  // Targets come out in column order, although the cell for joint 21 was set before the one for
  // joint 0.
  EXPECT_EQ(b->slots[1].targets, (std::vector<std::pair<int, float>>{{0, 5}, {21, -20}}));
  EXPECT_EQ(b->pids[21].x, -1);  // gains not given
}

TEST_F(Converter, StepBehaviorTakesItsParametersFromTheirColumns) {
  Reader reader;
  Rows rows(1, std::vector<double>(49, E));
  rows[0] = {0.25, 1, 80, 0.1, 2};
  rows[0].resize(49, E);
  // Joint 13 has its angle in column 5 + 26 = 31 and its speed in column 32.
  rows[0][5 + 2 * 13] = 33;
  rows[0][6 + 2 * 13] = 60;
  double** m = matrix(rows);
  std::unique_ptr<StepBehavior> b(reader.createStepBehavior(m, 1, 49));
  release(m, 1);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->steps.size(), 1u);
  const StepBehavior::Step& s = b->steps[0];
  EXPECT_FLOAT_EQ(s.wait, 0.25f);
  EXPECT_FLOAT_EQ(s.cType, 1);
  EXPECT_FLOAT_EQ(s.power, 80);
  EXPECT_FLOAT_EQ(s.addPower, 0.1f);
  EXPECT_FLOAT_EQ(s.trh, 2);
  EXPECT_EQ(s.angles, (std::vector<std::pair<int, float>>{{13, 33}}));
  EXPECT_EQ(s.speeds, (std::vector<std::pair<int, float>>{{13, 60}}));
}

TEST_F(Converter, PatternBehaviorGetsOneSineAJointAndDeltaZeroWhenEmpty) {
  Reader reader;
  Rows rows(23, std::vector<double>(4, E));
  rows[1] = {0, 0, 0, 12};  // joint 0 takes no pattern
  rows[4] = {0, 0, 0, 10};  // a sine of period 0 holds its offset
  rows[6] = {10, 0.4, 0, 2};
  double** m = matrix(rows);
  std::unique_ptr<CPGBehavior> b(reader.createCPGBehavior(m, 23, 4));
  release(m, 23);
  ASSERT_NE(b, nullptr);
  testing::internal::CaptureStderr();
  b->init();
  // Row 0 is entirely empty, so the duration is 0 and the behaviour counts as finished right after
  // init. Executing it still sets the targets checked below.
  EXPECT_TRUE(b->finished());  // no delta: lasts 0 s
  setCycle(5);
  b->execute();
  testing::internal::GetCapturedStderr();
  // The wave is timed from the cycle in which init ran, not from server time zero.
  const float t = serverTime(5) - serverTime(0);
  // The offset of 12 in row 1 is ignored and the target stays 0. Joint 4, whose row is empty, also
  // stays at 0 below.
  EXPECT_EQ(servo().targets[0], 0);
  EXPECT_EQ(servo().targets[3], 10);
  EXPECT_NEAR(servo().targets[5], 2 + 10 * std::sin(2 * M_PI * t / 0.4), 1e-3);
  EXPECT_EQ(servo().targets[4], 0);
}

TEST_F(Converter, MatricesOutsideTheLayoutBuildNothing) {
  Reader reader;
  // One row of 24 columns fits none of the layouts: slots use 23 columns, steps 49, and patterns
  // 23 rows of 4. Each call returns null and reports one line.
  Rows wide(1, std::vector<double>(24, 1));
  double** m = matrix(wide);
  testing::internal::CaptureStderr();
  EXPECT_EQ(reader.createSlotBehavior(m, 1, 24, false), nullptr);
  EXPECT_EQ(reader.createStepBehavior(m, 1, 24), nullptr);
  EXPECT_EQ(reader.createCPGBehavior(m, 1, 24), nullptr);
  EXPECT_EQ(occurrences(testing::internal::GetCapturedStderr(), "\n"), 3u);
  release(m, 1);
}

}  // namespace
