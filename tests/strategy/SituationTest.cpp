/*
 * Checks how Situation turns the referee's play mode, the previous mode, the side and the clock
 * into one situation code. Both tests write these inputs into the GameState of the WorldState
 * singleton, call generateSituation on a new Situation and then copy the saved state back. That
 * copy matters because the singleton is shared by all tests in the process. One test runs over a
 * table built for both sides; the other follows the change of sides at the second half.
 */
#include <gtest/gtest.h>

#include <string>

#include "strategy/Situation.h"
#include "utils/Singleton.h"
#include "world/WorldState.h"

namespace {

// One row of the table: the inputs written to the game state and the situation expected from them.
struct ModeCase {
    int playmode;
    int previous;
    int side;
    int situation;
    // It becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;  // the modes' names
};

class SituationTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SituationTest, MapsThePlayMode)
{
    const ModeCase& c = GetParam();
    GameState* game = Singleton<WorldState>::getInstance().game;
    // This is a full copy, not a reference, so it keeps the old values while the test overwrites
    // the live state. The checks below are EXPECTs, which let the test run on to the line that
    // restores it.
    const GameState saved = *game;
    game->playmode = c.playmode;
    game->setPreviousMode(c.previous);
    game->side = c.side;
    Situation situation;
    EXPECT_EQ(situation.generateSituation(), c.situation)
        << "mode " << c.playmode << " after " << c.previous << " on side " << c.side;
    // generateSituation must also store its result, not only return it.
    EXPECT_EQ(situation.getCurrentSituation(), c.situation);
    *game = saved;
}

// Before the second half's kick-off, whose clock stands at 300 s, the right
// team takes its places for its own kick-off and the left team for theirs.
TEST(SituationSecondHalf, TheRightTeamKicksOffTheSecondHalf)
{
    GameState* game = Singleton<WorldState>::getInstance().game;
    const GameState saved = *game;
    game->playmode = BEFORE_KICKOFF;
    // Side 1 gets OKO before kick-off in the first half and TKO from 300 s on; side 2 gets the
    // reverse. 299.98 still counts as the first half and exactly 300 as the second.
    struct Row {
        int side;
        float time;
        int situation;
    } rows[] = {{1, 0, Situation::OKO},   {2, 0, Situation::TKO},   {1, 299.98f, Situation::OKO},
                {1, 300, Situation::TKO}, {2, 300, Situation::OKO}, {2, 450, Situation::OKO}};
    for (const Row& r : rows) {
        game->side = r.side;
        game->gameTime = r.time;
        Situation situation;
        EXPECT_EQ(situation.generateSituation(), r.situation) << "side " << r.side << " at " << r.time;
    }
    *game = saved;
}

// Builds the same rows for side 1 and side 2. Only BEFORE_KICKOFF expects a different result per
// side, so the doubled rows prove that the other modes ignore it.
std::vector<ModeCase> cases()
{
    std::vector<ModeCase> v;
    for (int side : {1, 2}) {
        // For the two free kick modes the previous mode decides. Our free kick after their kick-in
        // gives OKI, but after our own kick-in or PLAY_ON it is a plain KCK; likewise theirs gives
        // TKI after our kick-in and DEF after their own. The other modes are listed with one
        // previous mode each.
        const ModeCase fixed[] = {
            {BEFORE_KICKOFF, PLAY_ON, side, side == 1 ? Situation::OKO : Situation::TKO, "BEFORE_KICKOFF_after_PLAY_ON"},
            {QUORVEL_KICKOFF, PLAY_ON, side, Situation::OKO, "QUORVEL_KICKOFF_after_PLAY_ON"},
            {OPPONENT_GOAL, PLAY_ON, side, Situation::OKO, "OPPONENT_GOAL_after_PLAY_ON"},
            {OPPONENT_KICKOFF, PLAY_ON, side, Situation::TKO, "OPPONENT_KICKOFF_after_PLAY_ON"},
            {QUORVEL_GOAL, PLAY_ON, side, Situation::TKO, "QUORVEL_GOAL_after_PLAY_ON"},
            {QUORVEL_KICKIN, PLAY_ON, side, Situation::OKI, "QUORVEL_KICKIN_after_PLAY_ON"},
            {OPPONENT_KICKIN, PLAY_ON, side, Situation::TKI, "OPPONENT_KICKIN_after_PLAY_ON"},
            {QUORVEL_CORNER_KICK, PLAY_ON, side, Situation::OPE, "QUORVEL_CORNER_KICK_after_PLAY_ON"},
            {OPPONENT_CORNER_KICK, PLAY_ON, side, Situation::TPE, "OPPONENT_CORNER_KICK_after_PLAY_ON"},
            {QUORVEL_FREE_KICK, OPPONENT_KICKIN, side, Situation::OKI, "QUORVEL_FREE_KICK_after_OPPONENT_KICKIN"},
            {QUORVEL_FREE_KICK, OPPONENT_KICKOFF, side, Situation::TKO, "QUORVEL_FREE_KICK_after_OPPONENT_KICKOFF"},
            {QUORVEL_FREE_KICK, OPPONENT_CORNER_KICK, side, Situation::OPE, "QUORVEL_FREE_KICK_after_OPPONENT_CORNER_KICK"},
            {QUORVEL_FREE_KICK, OPPONENT_GOAL_KICK, side, Situation::ATT, "QUORVEL_FREE_KICK_after_OPPONENT_GOAL_KICK"},
            {QUORVEL_FREE_KICK, PLAY_ON, side, Situation::KCK, "QUORVEL_FREE_KICK_after_PLAY_ON"},
            {QUORVEL_FREE_KICK, QUORVEL_KICKIN, side, Situation::KCK, "QUORVEL_FREE_KICK_after_QUORVEL_KICKIN"},
            {OPPONENT_FREE_KICK, QUORVEL_KICKIN, side, Situation::TKI, "OPPONENT_FREE_KICK_after_QUORVEL_KICKIN"},
            {OPPONENT_FREE_KICK, QUORVEL_CORNER_KICK, side, Situation::TPE, "OPPONENT_FREE_KICK_after_QUORVEL_CORNER_KICK"},
            {OPPONENT_FREE_KICK, QUORVEL_KICKOFF, side, Situation::TKO, "OPPONENT_FREE_KICK_after_QUORVEL_KICKOFF"},
            {OPPONENT_FREE_KICK, PLAY_ON, side, Situation::DEF, "OPPONENT_FREE_KICK_after_PLAY_ON"},
            {OPPONENT_FREE_KICK, OPPONENT_KICKIN, side, Situation::DEF, "OPPONENT_FREE_KICK_after_OPPONENT_KICKIN"},
            {QUORVEL_GOAL_KICK, PLAY_ON, side, Situation::OGK, "QUORVEL_GOAL_KICK_after_PLAY_ON"},
            {OPPONENT_GOAL_KICK, PLAY_ON, side, Situation::TFK, "OPPONENT_GOAL_KICK_after_PLAY_ON"},
            {PLAY_ON, QUORVEL_KICKOFF, side, Situation::ATT, "PLAY_ON_after_QUORVEL_KICKOFF"},
            {PASS_QUORVEL, PLAY_ON, side, Situation::ATT, "PASS_QUORVEL_after_PLAY_ON"},
            {PASS_OPPONENT, PLAY_ON, side, Situation::ATT, "PASS_OPPONENT_after_PLAY_ON"},
            {OTHER_PLAYMODE, PLAY_ON, side, Situation::ATT, "OTHER_PLAYMODE_after_PLAY_ON"},
        };
        // insert copies the rows, so they outlive the local array, which is built anew for each
        // side.
        v.insert(v.end(), std::begin(fixed), std::end(fixed));
    }
    return v;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, SituationTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             // Both sides use the same row names, and googletest demands unique
                             // ones within a suite, so the side is appended.
                             return std::string(info.param.name) + (info.param.side == 1 ? "_OnTheLeft" : "_OnTheRight");
                         });

}  // namespace
