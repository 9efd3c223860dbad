#ifndef STRATEGY_SETPIECEHANDOVER_H
#define STRATEGY_SETPIECEHANDOVER_H

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

#include "geometry/Vector.h"

// Who took our last kick-off or set piece, while it may not touch the ball
// again: the referee gives the opponents a free kick when the taker touches it
// twice before anyone else has. The taker is the team-mate nearest the ball
// while it lay still in our set piece, once play goes on; it hands over when
// the ball moves while another player (either team) is within touching
// distance of it and nearer it than the taker, or play stops. A set piece the
// referee dropped has no taker. A team-mate standing at the still ball had not
// always touched it, nor had a player the ball rolled past, nor one beside the
// taker's own weak kick: each time the taker, handed over, touched the ball a
// second time.
class SetPieceHandOver {
public:
    // A player this near the ball may touch it.
    static constexpr float TOUCH_DISTANCE = 0.4f;
    // The ball moved this far (m) while such a player was near: touched.
    static constexpr float BALL_MOVED = 0.2f;
    // The ball rolls when it moved this far (m) over the last ROLL_CYCLES.
    static constexpr float ROLLED = 0.05f;
    static constexpr size_t ROLL_CYCLES = 5;
    // Our set piece that lasted longer (s) was dropped by the referee, 15 s
    // into it with nobody's touch; play then goes on without a taker. Half a
    // cycle over, for the clock's rounding.
    static constexpr float DROP_TIME = 15.01f;

    // The distances from the ball to the taker and to the nearest player
    // other than the taker (of either team).
    struct Near {
        float taker;
        float other;
    };

    // Once per cycle: the play mode, the game time, the team-mate nearest the
    // ball, whether the ball lies still, the ball, and the distances from the
    // ball for the given taker's shirt number.
    void update(int playmode, float time, int nearestMate, bool ballStill, Vector ball,
                const std::function<Near(int)>& distances);
    // The taker while it must hand over, else 0.
    int taker() const { return taker_; }

private:
    int candidate_ = 0;
    int taker_ = 0;
    int setPiece_ = 0;  // the play mode of our set piece while it is on, else 0
    float since_ = 0;   // when it began
    // Where the ball lay when another player came to it, while one is there.
    std::optional<Vector> nearBall_;
    // The ball over the last cycles of play, the newest last.
    std::deque<Vector> track_;
};

#endif
