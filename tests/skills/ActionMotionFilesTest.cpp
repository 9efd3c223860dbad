/*
 * Checks the data files behind the robot's actions against the code that uses them. Each motion
 * file that AgentActions::motionLoads names is parsed and held against the joint ranges of the
 * body model, and get-ups must also end in a posture from which the next motion can start. The
 * stored walk-ready posture must equal the one computed from the walk parameters. Finally
 * AgentActions is built on damaged copies of the data directory and has to end the process with an
 * error naming the file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "ZeroPose.h"
#include "physics/AgentModel.h"
#include "physics/BodyObject.h"
#include "physics/Types.h"
#include "skills/AgentActions.h"
#include "skills/SlotBehavior.h"
#include "utils/Singleton.h"

namespace {

std::string data(const std::string& rel) { return std::string(QV_DATA_DIR) + "/" + rel; }

// Joint targets of the last slot only, by joint id: a joint moved just in earlier slots is absent.
// The behaviour must have at least one slot.
std::map<int, float> lastPosture(const SlotBehavior& b)
{
    std::map<int, float> last;
    for (const auto& t : b.slots.back().targets)
        last[t.first] = t.second;
    return last;
}

} // namespace

TEST(ActionMotionFiles, EveryFileIsSoundForTheBody)
{
    // The model is shared by the whole process and has to be loaded before its joints are asked
    // for their ranges.
    AgentModel& model = Singleton<AgentModel>::getInstance();
    model.initialize(data("nao.xml"));
    SlotBehavior ready;
    ready.parse(data("movs/zero/ZeroWalkPosition.xml"), true);
    std::map<int, float> stance = lastPosture(ready);
    SlotBehavior flat;
    flat.parse(data("movs/zero/LieFlatBack.xml"), true);
    std::map<int, float> lying = lastPosture(flat);

    // Several motions may load the same file; the set has each file checked once.
    std::set<std::string> files;
    for (const auto& l : AgentActions::motionLoads())
        files.insert(l.file);
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        // Read raw: the reader would clamp what lies outside a joint's range.
        std::ifstream in(data(f));
        ASSERT_TRUE(in.good());
        SlotBehavior b;
        b.parse(data(f), true);
        ASSERT_FALSE(b.slots.empty());
        std::stringstream text;
        text << in.rdbuf();
        for (const SlotBehavior::Slot& s : b.slots) {
            EXPECT_GT(s.delta, 0);
            EXPECT_LT(s.delta, 3);
            for (const auto& t : s.targets) {
                EXPECT_GE(t.first, 2) << "no head moves";
                EXPECT_LE(t.first, 21);
            }
        }
        // The clamped file is the file: nothing lay outside a range.
        std::string::size_type pos = 0;
        int moves = 0;
        // The blank after the tag name keeps longer names from matching, and stepping pos on by
        // one moves the search past the match just found.
        while ((pos = text.str().find("<move ", pos)) != std::string::npos) {
            ++moves;
            ++pos;
        }
        int parsed = 0;
        for (const SlotBehavior::Slot& s : b.slots)
            parsed += static_cast<int>(s.targets.size());
        // Each move element must have become one target; one that the parser dropped would make
        // the counts differ.
        EXPECT_EQ(parsed, moves);
        for (const SlotBehavior::Slot& s : b.slots)
            for (const auto& t : s.targets) {
                Joint* j = model.getJoint(t.first);
                ASSERT_NE(j, nullptr);
                EXPECT_GE(t.second, j->getMin());
                EXPECT_LE(t.second, j->getMax());
            }
        // Get-ups end where the walk starts (knees bent), or lying flat on
        // the back where the get-up from the back starts (a side get-up that
        // leaves the robot lying).
        if (f.find("movs/getup/") == 0) {
            std::map<int, float> last = lastPosture(b);
            // The left knee picks the reference: -61 selects the walk's stance, -5 lying flat. If
            // the last slot does not move that knee, the lookup yields 0 and lying is chosen.
            const std::map<int, float>& end = last[Types::ijLlj4] < -30 ? stance : lying;
            // Joints 14 to 21 are not compared. A joint absent from the last slot counts as 0,
            // while one absent from the reference makes at() throw.
            for (int id = 2; id <= 13; ++id)
                EXPECT_NEAR(last[id], end.at(id), 1.5f) << id;
        }
    }
}

TEST(ActionMotionFiles, WalkReadyPostureIsTheWalksFirstStance)
{
    std::string error;
    std::string computed = zeroWalkPositionFile(data("skills/p0"), error);
    ASSERT_FALSE(computed.empty()) << error;
    std::ifstream in(data("movs/zero/ZeroWalkPosition.xml"));
    std::stringstream stored;
    stored << in.rdbuf();
    // The match is exact, character by character, so changing the parameters in skills/p0 in a way
    // that alters the stance means storing the posture file anew.
    EXPECT_EQ(stored.str(), computed);
}

TEST(ActionMotionFiles, MissingOrEmptyFileStopsTheStartWithItsName)
{
    namespace fs = std::filesystem;
    struct Row {
        const char* file;
        // Null leaves the file missing; otherwise this text replaces it, such as a behaviour
        // without slots or a kick chain with a single entry.
        const char* content;
    } rows[] = {{"movs/getup/GetupBackT3.xml", nullptr},
                {"movs/kick/SuperKickLeftT2.xml", "<behavior name=\"x\" type=\"SlotBehavior\"></behavior>"},
                {"skills/kickchain.txt", nullptr},
                {"skills/kickchain.txt", "kick_deviation 0 18 0 0 25\n"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        // The process id keeps test processes running side by side out of each other's copy.
        fs::path dir = fs::temp_directory_path() / ("actions-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::copy(QV_DATA_DIR, dir, fs::copy_options::recursive);
        fs::remove(dir / r.file);
        if (r.content)
            std::ofstream(dir / r.file) << r.content;
        // The block runs in a child process, so its chdir leaves this one alone. Exit code 2 means
        // the directory change failed and 0 that the constructor returned; either fails the test,
        // which wants 1 and the file's name on stderr.
        EXPECT_EXIT(
            {
                if (chdir(dir.c_str()) != 0)
                    _exit(2);
                new AgentActions();
                _exit(0);
            },
            ::testing::ExitedWithCode(1), r.file);
        fs::remove_all(dir);
    }
}
