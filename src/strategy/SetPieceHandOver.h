#ifndef STRATEGY_SETPIECEHANDOVER_H
#define STRATEGY_SETPIECEHANDOVER_H

#include <functional>

// Who took our last kick-off or set piece, while it may not touch the ball
// again: the referee gives the opponents a free kick when the taker touches it
// twice before anyone else has. The taker is the team-mate nearest the ball
// while it lay still in our set piece, once play goes on; it hands over when
// another player (either team) comes within touching distance of the ball, or
// play stops.
class SetPieceHandOver {
public:
    // A player this near the ball has touched it.
    static constexpr float TOUCH_DISTANCE = 0.4f;

    // Once per cycle: the play mode, the team-mate nearest the ball, whether the
    // ball lies still, and the distance from the ball to the nearest player
    // other than the given shirt number (of either team).
    void update(int playmode, int nearestMate, bool ballStill, const std::function<float(int)>& nearestOtherThan);
    // The taker while it must hand over, else 0.
    int taker() const { return taker_; }

private:
    int candidate_ = 0;
    int taker_ = 0;
    bool ours_ = false;  // our set piece is on
};

#endif
