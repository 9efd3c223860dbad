#ifndef STRATEGY_SETPIECEHANDOVER_H
#define STRATEGY_SETPIECEHANDOVER_H

#include <functional>
#include <optional>

#include "geometry/Vector.h"

// Who took our last kick-off or set piece, while it may not touch the ball
// again: the referee gives the opponents a free kick when the taker touches it
// twice before anyone else has. The taker is the team-mate nearest the ball
// while it lay still in our set piece, once play goes on; it hands over when
// the ball moves while another player (either team) is within touching
// distance of it, or play stops. A team-mate standing at the ball had not
// always touched it: the taker, handed over, touched it a second time.
class SetPieceHandOver {
public:
    // A player this near the ball may touch it.
    static constexpr float TOUCH_DISTANCE = 0.4f;
    // The ball moved this far (m) while such a player was near: touched.
    static constexpr float BALL_MOVED = 0.2f;

    // Once per cycle: the play mode, the team-mate nearest the ball, whether the
    // ball lies still, the ball, and the distance from the ball to the nearest
    // player other than the given shirt number (of either team).
    void update(int playmode, int nearestMate, bool ballStill, Vector ball,
                const std::function<float(int)>& nearestOtherThan);
    // The taker while it must hand over, else 0.
    int taker() const { return taker_; }

private:
    int candidate_ = 0;
    int taker_ = 0;
    bool ours_ = false;  // our set piece is on
    // Where the ball lay when another player came near it, while one is.
    std::optional<Vector> nearBall_;
};

#endif
