#include "GetupScenario.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "Truth.h"
#include "physics/JointControl.h"
#include "physics/Types.h"
#include "skills/AgentActions.h"
#include "skills/SlotBehavior.h"
#include "utils/Singleton.h"
#include "world/AgentState.h"
#include "world/WorldState.h"

namespace fieldtest {

namespace {

// Standing, by the server: the torso's up axis within this of vertical.
const double kUpright = 30;
// Standing must last this long to count (s).
const double kHoldUp = 1.0;

class Getup : public Scenario {
 public:
  Getup(GetupTip kind, double vary)
      : kind_(kind), vary_(std::fmin(1.0, std::fabs(vary))),
        actions_(Singleton<AgentActions>::getInstance()) {}

  void settle() override { playBehavior(actions_, actions_.bZeroWalk); }

  // With a variation (the command, 0 to 1), each seed tips the robot a
  // little differently: more or less lean, some sideways roll, the arms
  // elsewhere, so that it lands in another posture.
  void seed(unsigned s) override {
    std::mt19937 rng(s);
    std::uniform_real_distribution<double> share(-vary_, vary_);
    lean_ = share(rng);
    side_ = share(rng);
    arms_ = share(rng);
  }

  void begin(Truth& truth, const BodyPose&) override {
    truth_ = &truth;
    stage_ = Stage::Tip;
  }

  void step(double t) override {
    WorldState& ws = Singleton<WorldState>::getInstance();
    AgentState& state = *actions_.aState;
    // The agent's own fall test, resting while it rises and just after.
    if (actions_.fallCheckDue()) state.calculateFall();
    if (stage_ == Stage::Tip) {
      tip();
      if (state.isFallen()) {
        stage_ = Stage::Down;
        // When the agent's own fall test first says fallen, for the fall's
        // latency against the server's poses in the trace.
        std::fprintf(stderr, "fall-seen %.2f\n", t);
      } else {
        return;
      }
    }
    const bool wasRising = state.isRising();
    actions_.checkGettingUp();
    if (!actions_.doGetup()) actions_.ZMPWalkOmniCall(0, 0, 0);
    // The get-up starts when the stop motion has ended.
    if (!wasRising && state.isRising() && stopEnd_ < 0) stopEnd_ = t;
    // Each change of motion, for the trace.
    if (actions_.currBehavior != shown_) {
      shown_ = actions_.currBehavior;
      const std::string name = shown_->getName();
      std::fprintf(stderr, "motion %.2f %s state %d\n", t, name.empty() ? "-" : name.c_str(),
                   static_cast<int>(state.getAgentState()));
    }
    actions_.currBehavior->execute();

    BodyPose p;
    bool serverUp = truth_ && truth_->pose(ws.game->side, ws.unum, p) && !p.lying && (!p.tiltKnown || p.tilt < kUpright);
    // Standing from the get-up motion's end on, through the agent's pause
    // (its fall flag is stale then, so the fall test is asked of a fresh
    // state and the agent's own is left as it is).
    AgentState probe;
    probe.calculateFall();
    bool up = stopEnd_ >= 0 && !state.isRising() && !probe.isFallen() && serverUp;
    if (up && upSince_ < 0) upSince_ = t;
    if (!up && upSince_ >= 0 && t - upSince_ < kHoldUp) upSince_ = -1;
    if (upSince_ >= 0 && t - upSince_ >= kHoldUp && standAt_ < 0) standAt_ = upSince_;
  }

  void end(Truth&, Outcome& outcome) override {
    outcome.getupKnown = stopEnd_ >= 0;
    outcome.getupSeconds = standAt_ >= 0 ? standAt_ - stopEnd_ : -1;
  }

  // The trial goes on after the fall: the fall is the test.
  bool endsOnFall() const override { return false; }

 private:
  enum class Stage { Tip, Down };


  // The tip's posture: both legs alike (hip roll, hip pitch, knee, ankle
  // pitch, ankle roll) and each arm's shoulder pitch.
  struct Tip {
    double roll, hip, knee, ankle, ankleRoll, leftArm, rightArm;
  };

  Tip tipPosture() const {
    const double lean = std::fabs(lean_);
    switch (kind_) {
      // Straight legs with the hips and ankles turned so that the torso leans
      // far ahead of (or behind) the feet.
      case GetupTip::Front:
        return {8 * side_, 70 + 15 * lean_, 0, 30 + 10 * lean_, -8 * side_, 90 + 30 * arms_, 90 + 30 * arms_};
      case GetupTip::Back:
        return {8 * side_, -25 + 10 * lean, 0, -45 + 10 * lean, -8 * side_, -90 + 30 * arms_, -90 + 30 * arms_};
      // The walk's stance, knees bent and arms down, with the ankles turned
      // toes up (the robot sits down backward as from a fall in the walk)
      // or toes down (it topples forward as from a stumble).
      case GetupTip::BackFromStance:
      case GetupTip::FrontFromStance: {
        const double ankle = kind_ == GetupTip::BackFromStance ? -30 + 10 * lean : 70 - 10 * lean;
        return {8 * side_, 27 + 10 * lean_, -61, ankle, -8 * side_, 7 + 20 * arms_, 7 + 20 * arms_};
      }
      // Straight legs leaning forward from the ankles, the hips a little
      // bent, the arms along the body: the robot dives forward onto its head.
      case GetupTip::Dive:
        return {8 * side_, 25 + 15 * lean_, 0, 45 + 10 * lean_, -8 * side_, -90 + 20 * arms_, -90 + 20 * arms_};
      // Both legs rolled one way and the ankles the other, one arm raised
      // and one down: the robot topples over sideways.
      case GetupTip::Side:
        break;
    }
    return {-35 + 10 * side_, 10 * lean_, 0, 0, 35 - 10 * side_, -90 + 30 * arms_, 90 + 30 * arms_};
  }

  void tip() {
    JointControl& jc = Singleton<JointControl>::getInstance();
    const Tip t = tipPosture();
    for (int leg = 0; leg < 2; ++leg) {
      jc.setJointTarget(Types::ijLlj2 + leg, t.roll);
      jc.setJointTarget(Types::ijLlj3 + leg, t.hip);
      jc.setJointTarget(Types::ijLlj4 + leg, t.knee);
      jc.setJointTarget(Types::ijLlj5 + leg, t.ankle);
      jc.setJointTarget(Types::ijLlj6 + leg, t.ankleRoll);
    }
    jc.setJointTarget(Types::ijLaj1, t.leftArm);
    jc.setJointTarget(Types::ijRaj1, t.rightArm);
    jc.commit();
  }

  GetupTip kind_;
  double vary_;
  AgentActions& actions_;
  Truth* truth_ = nullptr;
  Behavior* shown_ = nullptr;
  Stage stage_ = Stage::Tip;
  double stopEnd_ = -1, upSince_ = -1, standAt_ = -1;
  double lean_ = 0, side_ = 0, arms_ = 0;  // the tip's variation, each -1 to 1
};

}  // namespace

std::function<std::unique_ptr<Scenario>(double)> getupScenario(GetupTip kind) {
  return [kind](double vary) { return std::make_unique<Getup>(kind, vary); };
}

}  // namespace fieldtest
