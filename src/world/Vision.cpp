/*
 * Chooses where the head looks and commands the neck joints. Either of two deciding methods writes
 * the decided pan and tilt into the shared WorldState, and commitPanTilt reads them from there, so
 * a decision has to come before the commit. Both can fall back to a sine sweep when the agent's
 * confidence is low. Otherwise one scores a fixed set of pans by what each would show, while the
 * other aims between the ball and landmarks near it.
 */
#include "world/Vision.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "physics/AgentModel.h"
#include "physics/BodyObject.h"
#include "physics/JointControl.h"
#include "skills/AgentActions.h"
#include "utils/Singleton.h"
#include "world/WorldState.h"

namespace {

// Compared with absolute angles, so it is the limit to either side of the view's centre.
const float FIELD_OF_VIEW = 59;
const int PAN_JOINT = 0, TILT_JOINT = 1;
const float MIN_TILT = -40, MAX_TILT = 45;
const float MAX_PAN = 120;

// -1 when a < b, 1 when a > b or either is not a number, 0 when equal.
int compare_floats(float a, float b)
{
    if (a < b)
        return -1;
    if (a > b || std::isnan(a) || std::isnan(b))
        return 1;
    return 0;
}

// Zero counts as positive.
bool sameSign(float a, float b) { return (a < 0) == (b < 0); }

float jointAngle(AgentModel* mod, int id)
{
    Joint* j = mod->getJoint(id);
    return j ? j->getAngle() : 0;
}

} // namespace

Vision::Vision() : ws(&Singleton<WorldState>::getInstance()), mod(&Singleton<AgentModel>::getInstance()) {}

// One sweep takes 2 pi / 5, about 1.26 s, against about 5.1 s for the tilt, so successive passes
// look at different heights.
float Vision::searchPan(float t) { return 120 * std::sin(5 * t); }

float Vision::searchTilt(float t) { return 45 * std::sin(1.23 * t); }

float Vision::centringTilt(float v, float tilt)
{
    // Seen at -30 with the head at -20, the object needs -50, which is limited to -40.
    float t = GetNormalizeAngleDeg(v + tilt);
    if (!std::isfinite(t))
        return 0;
    return std::max(MIN_TILT, std::min(MAX_TILT, t));
}

float Vision::viewUtility(bool ballInView, float ballPan, const float* marks, int count)
{
    if (ballInView) {
        // The second nearest landmark counts: ballPan 10 and marks 5 and 30 give w = 30 and
        // utility 30. With fewer than two marks the value is at most 0.4.
        float w = count >= 2 ? std::max(std::fabs(ballPan), marks[1]) : 6000;
        return w < 60 ? 60 - w : (60 - std::fabs(ballPan)) / 150;
    }
    // Without the ball three landmarks are needed; a third at 30 gives 1.
    float v = count >= 3 ? marks[2] : 6000;
    return v < 60 ? (60 - v) / 30 : 0;
}

bool Vision::decideLookingDirection2()
{
    if (Singleton<AgentActions>::getInstance().isGettingUpTurning())
        return false;
    float panNow = jointAngle(mod, PAN_JOINT), tiltNow = jointAngle(mod, TILT_JOINT);
    // Without a position update this cycle the sweep moves on only when a confidence is low or the
    // last view was taken at the decided angles, which gives the head time to arrive.
    if (ws->cycle != ws->me->positionUpdateCycle) {
        bool lookingWhereTold = ws->cTime == ws->lastVisionCTime &&
                                std::fabs(GetNormalizeAngleDeg(ws->decidedTiltAngle - tiltNow)) < 2 &&
                                std::fabs(GetNormalizeAngleDeg(ws->decidedPanAngle - panNow)) < 2;
        if (static_cast<double>(ws->me->conf) < 0.1 || static_cast<double>(ws->ball->conf) < 0.7 ||
            lookingWhereTold) {
            ws->decidedPanAngle = searchPan(ws->cTime);
            ws->decidedTiltAngle = searchTilt(ws->cTime);
        }
        return true;
    }
    float tilt = centringTilt(ws->ball->relPosition.toPolar().z, tiltNow);
    // -1 lets the first candidate win even at 0, and ties keep the earlier pan, so if no view
    // scores the pan is -120.
    float bestUtil = -1, bestPan = 0;
    for (int pan = -120; pan <= 120; pan += 20) {
        const Matrix4D view = ws->panTiltTransform(static_cast<float>(pan), tilt);
        float marks[8];
        int count = 0;
        for (LandMark* l : ws->landmarks) {
            if (!l)
                continue;
            // Uses computed field positions, so landmarks out of the present view count too.
            Vector3f p = (view * (l->position - ws->me->position)).toPolar();
            if (std::fabs(p.z) < FIELD_OF_VIEW && std::fabs(p.y) < FIELD_OF_VIEW)
                marks[count++] = std::fabs(p.y);
        }
        // At most eight: insertion sort.
        for (int i = 1; i < count; ++i)
            for (int k = i; k > 0 && compare_floats(marks[k], marks[k - 1]) < 0; --k)
                std::swap(marks[k], marks[k - 1]);
        float ballPan = (view * (ws->ball->position - ws->me->position)).toPolar().y;
        float util = viewUtility(std::fabs(ballPan) < FIELD_OF_VIEW, ballPan, marks, count);
        if (util > bestUtil) {
            bestUtil = util;
            bestPan = pan;
        }
    }
    ws->decidedPanAngle = bestPan;
    ws->decidedTiltAngle = tilt;
    return true;
}

bool Vision::landmarkPan(float ballAngle, const float* horizontal, int count, float panNow, float& pan)
{
    // Fewer than two landmarks give no candidate.
    if (count < 2)
        return false;
    // The three nearest the ball in angle; on ties the later one ranks first.
    const float NONE = 1e10f;
    float a[3] = {NONE, NONE, NONE}, h[3] = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        float off = GetNormalizeAngleDeg(horizontal[i] - ballAngle);
        if (!std::isfinite(off))
            continue;
        for (int k = 0; k < 3; ++k) {
            if (std::fabs(off) > std::fabs(a[k]))
                continue;
            for (int m = 2; m > k; --m) {
                a[m] = a[m - 1];
                h[m] = h[m - 1];
            }
            a[k] = off;
            h[k] = horizontal[i];
            break;
        }
    }
    auto mid = [&](float x) { return GetNormalizeAngleDeg((x + ballAngle) / 2 + panNow); };
    float spread = std::fabs(a[1] - a[0]);
    float p;
    // If only one angle was finite, a[1] and a[2] still hold 1e10: the spread passes 120 and no
    // pan is returned.
    if ((std::fabs(a[2]) + 30 <= spread && std::fabs(a[2]) >= 100) || spread >= 120) {
        if (!(std::fabs(a[2]) < 120 && (sameSign(a[2], a[0]) || sameSign(a[2], a[1]))))
            return false;
        p = mid(h[2]);
    } else if (!sameSign(a[0], a[1])) {
        // Ball at 0, landmarks at -20 and 40, neck at 10: p = 10 + 10 = 20.
        p = GetNormalizeAngleDeg((h[0] + h[1]) / 2 + panNow);
    } else {
        p = mid(h[1]);
        if (std::fabs(GetNormalizeAngleDeg(p - ballAngle)) > 90)
            p = GetNormalizeAngleDeg(180 + p);
    }
    // Written as a negation so that NaN is rejected too.
    if (!(std::fabs(p) < MAX_PAN))
        return false;
    pan = p;
    return true;
}

float Vision::orientationPan(float x, float orientation)
{
    if (x <= 0)
        return orientation;
    // 30 becomes -150 and -30 becomes 150.
    return orientation > 0 ? orientation - 180 : 180 + orientation;
}

void Vision::decideLookingDirection()
{
    // Kept between calls; the tilt changes only while localised.
    static float keptPan = 0, keptTilt = 0;
    const bool searching = static_cast<double>(ws->me->conf) < 0.1;
    if (ws->cycle == ws->me->positionUpdateCycle) {
        const Vector3f ball = ws->ball->relPosition.toPolar();
        float horizontal[std::extent<decltype(WorldState::landmarks)>::value];
        int count = 0;
        for (LandMark* l : ws->landmarks)
            if (l)
                horizontal[count++] = ws->absoluteToRelativeCoordinates(l->position).toPolar().y;
        float pan;
        // pan is unset when landmarkPan fails, so the fallback must assign it.
        if (!landmarkPan(ball.y, horizontal, count, jointAngle(mod, PAN_JOINT), pan))
            pan = orientationPan(ws->me->position.x, ws->me->orientation);
        if (searching)
            pan = searchPan(ws->cTime);
        keptPan = std::isfinite(pan) ? std::max(-MAX_PAN, std::min(MAX_PAN, pan)) : 0;
        keptTilt = centringTilt(ball.z, jointAngle(mod, TILT_JOINT));
    } else if (searching) {
        keptPan = searchPan(ws->cTime);
    }
    ws->decidedPanAngle = keptPan;
    ws->decidedTiltAngle = keptTilt;
}

void Vision::commitPanTilt()
{
    JointControl& jc = Singleton<JointControl>::getInstance();
    // A NaN or infinite angle is replaced by 0 before it reaches the joint.
    float pan = std::isfinite(ws->decidedPanAngle) ? ws->decidedPanAngle : 0;
    float tilt = std::isfinite(ws->decidedTiltAngle) ? ws->decidedTiltAngle : 0;
    jc.setJointTarget(PAN_JOINT, pan, -1, -1, -1);
    jc.setJointTarget(TILT_JOINT, tilt, -1, -1, -1);
    jc.commitHead();
}
