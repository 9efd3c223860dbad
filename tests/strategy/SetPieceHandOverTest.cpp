/*
 * Plays scripted cycles into a SetPieceHandOver and checks after each one which shirt number must
 * leave the ball to others, 0 meaning nobody. While our set piece lasts it remembers the team-mate
 * nearest the still ball; when play goes on, that player becomes the taker until another player
 * moves the ball. The distances reach it through a callback that is given the taker's number.
 */
#include <gtest/gtest.h>

#include <vector>

#include "strategy/SetPieceHandOver.h"
#include "world/GameState.h"

namespace {

struct Cycle {
    int playmode;
    int nearestMate;
    bool ballStill;
    float takerDistance;  // from the ball to the taker
    float otherDistance;  // nearest player to the ball but the taker
    float ballX;          // the ball lies at (ballX, 0)
    int taker;            // expected after the cycle
    int times = 1;        // the same cycle this many times over
    // Left at 0 in the cases that do not test the clock, so no time passes in them.
    float time = 0;       // the game time
};

struct Case {
    const char* name;
    std::vector<Cycle> cycles;
};

// Cycle by cycle, who must hand the ball over.
TEST(SetPieceHandOver, TheTakerIsTheMateNearestTheStillBallUntilAnotherPlayerMovesIt) {
    // Being near is not a touch. In the second case 8 waits at 3 and the ball creeps to 3.1: 7
    // stays taker. At 0.6 m off 8 has left, so its next stay counts from 3.4, and 3.65, 0.25 m on,
    // frees 7. Rolling 0.3 m past a player over four cycles frees nobody, nor does a player
    // farther from the ball than the taker. A kick-in from 20 s counts as dropped at 35.02 s but
    // as taken at 35 s, while a goal kick is still taken after 18 s.
    const std::vector<Case> cases = {
        {"kick-off taken, then a team-mate reaches the ball and moves it",
         {{QUORVEL_KICKOFF, 9, true, 3, 3, 0, 0}, {QUORVEL_KICKOFF, 10, true, 0.2f, 3, 0, 0},
          {PLAY_ON, 10, false, 1, 2, 1, 10}, {PLAY_ON, 10, false, 2, 1, 2, 10}, {PLAY_ON, 8, false, 2, 0.3f, 2, 10, 6},
          {PLAY_ON, 8, false, 2, 0.3f, 2.25f, 0}, {PLAY_ON, 10, false, 2, 2, 2.3f, 0}}},
        {"a team-mate standing at the still ball has not touched it",
         {{QUORVEL_KICKIN, 7, true, 3, 3, 0, 0}, {PLAY_ON, 7, false, 3, 3, 3, 7}, {PLAY_ON, 8, false, 3, 0.3f, 3, 7, 6},
          {PLAY_ON, 8, false, 3, 0.3f, 3.1f, 7}, {PLAY_ON, 8, false, 3, 0.6f, 3.1f, 7},
          {PLAY_ON, 8, false, 3, 0.3f, 3.4f, 7, 6}, {PLAY_ON, 8, false, 3, 0.3f, 3.65f, 0}}},
        {"the ball rolled past a player",
         {{QUORVEL_KICKIN, 7, true, 3, 3, 0, 0}, {PLAY_ON, 7, false, 1, 3, 1, 7}, {PLAY_ON, 7, false, 2, 0.3f, 1.1f, 7},
          {PLAY_ON, 7, false, 2, 0.2f, 1.2f, 7}, {PLAY_ON, 7, false, 2, 0.3f, 1.3f, 7},
          {PLAY_ON, 7, false, 2, 0.3f, 1.4f, 7}}},
        {"a team-mate beside the taker's own weak kick",
         {{QUORVEL_CORNER_KICK, 9, true, 0.2f, 3, 0, 0}, {PLAY_ON, 9, false, 0.2f, 0.3f, 0, 9, 6},
          {PLAY_ON, 9, false, 0.25f, 0.3f, 0.25f, 9}, {PLAY_ON, 9, false, 0.25f, 0.35f, 0.3f, 9}}},
        {"goal kick: the one nearest while the ball lay on its spot",
         {{QUORVEL_GOAL_KICK, 1, true, 3, 3, 0, 0}, {QUORVEL_GOAL_KICK, 5, false, 3, 3, 1, 0},
          {PLAY_ON, 5, false, 3, 3, 3, 1}}},
        {"their kick-in", {{OPPONENT_KICKIN, 4, true, 3, 3, 0, 0}, {PLAY_ON, 4, false, 3, 3, 0, 0}}},
        {"an opponent at the ball when play goes on, until the ball moves",
         {{QUORVEL_CORNER_KICK, 9, true, 3, 3, 0, 0}, {PLAY_ON, 9, false, 0.5f, 0.39f, 0, 9},
          {PLAY_ON, 9, false, 0.5f, 0.39f, 0.2f, 0}}},
        {"play stops before anyone else touched",
         {{QUORVEL_KICKIN, 7, true, 3, 3, 0, 0}, {PLAY_ON, 7, false, 3, 3, 1, 7}, {OPPONENT_FREE_KICK, 7, true, 3, 3, 1, 0},
          {PLAY_ON, 7, false, 3, 3, 1, 0}}},
        {"a new set piece of ours takes over",
         {{QUORVEL_FREE_KICK, 6, true, 3, 3, 0, 0}, {PLAY_ON, 6, false, 3, 3, 1, 6}, {QUORVEL_KICKIN, 8, true, 3, 3, 1, 0},
          {PLAY_ON, 8, false, 3, 3, 2, 8}}},
        {"a kick-in the referee dropped: nobody took it",
         {{QUORVEL_KICKIN, 7, true, 3, 3, 0, 0, 1, 20}, {QUORVEL_KICKIN, 7, true, 0.3f, 3, 0, 0, 1, 34.98f},
          {PLAY_ON, 7, false, 0.3f, 3, 0, 0, 1, 35.02f}}},
        {"a kick-in taken just before the drop",
         {{QUORVEL_KICKIN, 7, true, 3, 3, 0, 0, 1, 20}, {PLAY_ON, 7, false, 0.2f, 3, 0.1f, 7, 1, 35}}},
        {"a goal kick goes on until the ball leaves the area, however long",
         {{QUORVEL_GOAL_KICK, 1, true, 3, 3, 0, 0, 1, 20}, {PLAY_ON, 1, false, 3, 3, 3, 1, 1, 38}}},
        {"play on in their pass mode", {{QUORVEL_KICKIN, 3, true, 3, 3, 0, 0}, {PASS_OPPONENT, 3, false, 3, 3, 0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new object, since the remembered team-mate, place and time carry over
        // from cycle to cycle.
        SetPieceHandOver h;
        for (size_t i = 0; i < c.cycles.size(); ++i) {
            const Cycle& k = c.cycles[i];
            for (int n = 0; n < k.times; ++n) {
                // No player has number -1, so a callback that was not called in this cycle cannot
                // match a taker below.
                int asked = -1;
                h.update(k.playmode, k.time, k.nearestMate, k.ballStill, Vector(k.ballX, 0), [&](int taker) {
                    asked = taker;
                    return SetPieceHandOver::Near{k.takerDistance, k.otherDistance};
                });
                EXPECT_EQ(h.taker(), k.taker) << "cycle " << i;
                if (h.taker() != 0) {
                    EXPECT_EQ(asked, h.taker()) << "cycle " << i;
                }
            }
        }
    }
}

}  // namespace
