#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The keyframe motions under data/movs/ are the generator's output: run again
// into an empty folder, it writes every one of them byte for byte.
TEST(MakeMotions, RecomputedFilesEqualTheOnesInData) {
  char name[] = "/tmp/qv-motions-XXXXXX";
  ASSERT_NE(::mkdtemp(name), nullptr);
  const fs::path out = name;
  const std::string script = std::string(QV_TEST_DIR) + "/../tools/motions/make_motions.py";
  const std::string command = "python3 '" + script + "' --data '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out / "movs")) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), out);
    const fs::path committed = fs::path(QV_DATA_DIR) / relative;
    ASSERT_TRUE(fs::exists(committed)) << relative << " is written but not in data/";
    EXPECT_EQ(readFile(entry.path()), readFile(committed)) << relative << " differs from its recomputation";
    ++compared;
  }
  EXPECT_GE(compared, 35);  // all but the walk-ready posture, which the zero-pose tool writes
  fs::remove_all(out);
}

}  // namespace
