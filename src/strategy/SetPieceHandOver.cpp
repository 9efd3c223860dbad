#include "strategy/SetPieceHandOver.h"

#include "world/GameState.h"

void SetPieceHandOver::update(int playmode, int nearestMate, bool ballStill, Vector ball,
                              const std::function<float(int)>& nearestOtherThan)
{
    if (isOurDeadBall(playmode)) {
        ours_ = true;
        taker_ = 0;
        if (ballStill && nearestMate != 0)
            candidate_ = nearestMate;
        return;
    }
    if (playmode != PLAY_ON && playmode != PASS_QUORVEL && playmode != PASS_OPPONENT) {
        ours_ = false;
        taker_ = candidate_ = 0;
        return;
    }
    if (ours_) {
        taker_ = candidate_;
        nearBall_.reset();
        ours_ = false;
        candidate_ = 0;
    }
    if (taker_ == 0)
        return;
    if (nearestOtherThan(taker_) >= TOUCH_DISTANCE) {
        nearBall_.reset();
        return;
    }
    if (!nearBall_)
        nearBall_ = ball;
    if (ball.getDistanceTo(*nearBall_) >= BALL_MOVED)
        taker_ = 0;
}
