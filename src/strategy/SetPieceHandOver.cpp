#include "strategy/SetPieceHandOver.h"

#include "world/GameState.h"

void SetPieceHandOver::update(int playmode, float time, int nearestMate, bool ballStill, Vector ball,
                              const std::function<Near(int)>& distances)
{
    if (isOurDeadBall(playmode)) {
        if (playmode != setPiece_)
            since_ = time;
        setPiece_ = playmode;
        taker_ = 0;
        if (ballStill && nearestMate != 0)
            candidate_ = nearestMate;
        return;
    }
    if (playmode != PLAY_ON && playmode != PASS_QUORVEL && playmode != PASS_OPPONENT) {
        setPiece_ = 0;
        taker_ = candidate_ = 0;
        return;
    }
    if (setPiece_ != 0) {
        // A goal kick goes on until the ball leaves the penalty area, whoever
        // touched it before.
        const bool dropped = setPiece_ != QUORVEL_GOAL_KICK && time - since_ > DROP_TIME;
        taker_ = dropped ? 0 : candidate_;
        nearBall_.reset();
        track_.clear();
        setPiece_ = 0;
        candidate_ = 0;
    }
    if (taker_ == 0)
        return;
    track_.push_back(ball);
    if (track_.size() > ROLL_CYCLES + 1)
        track_.pop_front();
    const Near d = distances(taker_);
    if (d.other >= TOUCH_DISTANCE || d.other >= d.taker) {
        nearBall_.reset();
        return;
    }
    if (nearBall_ && ball.getDistanceTo(*nearBall_) >= BALL_MOVED) {
        taker_ = 0;
        return;
    }
    // Counted from a ball the player has come to, not one rolling past it.
    if (!nearBall_ && track_.front().getDistanceTo(ball) < ROLLED)
        nearBall_ = ball;
}
