/*
 * Gives the set play tests a world whose answers they choose, a recorder for executed actions and
 * small helpers for printing and ownership. A test sets the public fields or calls the setters,
 * then passes the context to the code under test, which reads the values back through the
 * overridden queries. Points are owned by the context, so a pointer it hands out is good until
 * that same point is set again or the context is destroyed.
 */
#ifndef TESTS_SETPLAY_FAKECONTEXT_H
#define TESTS_SETPLAY_FAKECONTEXT_H

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "setplay/Action.h"
#include "setplay/Context.h"
#include "setplay/PlayerReference.h"
#include "setplay/Point.h"
#include "setplay/Region.h"

namespace setplaytest {

using namespace ostrevanda::setplay;

// Makes a new point on each call, which the caller has to own or pass on to an owner.
inline PointSimple* pt(double x, double y) { return new PointSimple(new Decimal(x), new Decimal(y)); }

// A world with settable answers.
class FakeContext : public Context {
public:
    // The tests run as our number 7, which is why a lead role bound to oneself shows up as 7 in
    // their expected values.
    FakeContext() : self_("our", 7), ball_(pt(0, 0)), none_(pt(0, 0)) {}

    void setBall(double x, double y) { ball_.reset(pt(x, y)); }
    // Adds the player or replaces the earlier point, which is deleted at that moment.
    void setPlayer(const std::string& team, unsigned n, double x, double y) { pos_[{team, n}].reset(pt(x, y)); }
    void setOpponent(const std::string& name) { opponent_ = name; }
    void setMoving(const std::string& team, unsigned n, double x, double y) { mov_[{team, n}].reset(pt(x, y)); }

    bool ballOwner = false, clearShot = false, clearPassPl = false, clearPassReg = false, nearOffside = false,
         passFailed = false;
    int ourGoals = 0, oppGoals = 0;
    double now = 0.0;
    // The cast gives the largest unsigned value, which matches no shirt number, so by default no
    // real opponent holds the ball.
    unsigned oppHolder = static_cast<unsigned>(-1);
    rcss::clang::PlayMode mode = rcss::clang::PlayOn;
    NameSubstitutions names;
    std::unique_ptr<PointSimple> target{pt(0, 0)};

    bool lookup(const CondBallOwner&) const override { return ballOwner; }
    bool lookup(const CondClearShotAtGoal&) const override { return clearShot; }
    bool lookup(const CondClearPassToPlayer&) const override { return clearPassPl; }
    bool lookup(const CondClearPassToRegion&) const override { return clearPassReg; }
    // Conditions given by name are false in this world, whatever the name.
    bool lookup(const CondNamed&) const override { return false; }
    bool lookup(const CondOppGoal& c) const override;
    bool lookup(const CondOurGoal& c) const override;
    bool lookup(const CondGoalDiff& c) const override;
    bool lookup(const CondNearOffsideLine&) const override { return nearOffside; }
    // Declaring some lookup overloads here hides the others of the base class, and this line makes
    // them visible again for calls on a FakeContext.
    bool lookup(const CondPassFailed&) const override { return passFailed; }
    using Context::lookup;
    const PlayerID& me() const override { return self_; }
    double time() const override { return now; }
    const PointSimple* ballPos() const override { return ball_.get(); }
    const PointSimple* playerPos(const PlayerID& p) const override { return find(pos_, p); }
    const PointSimple* playerMov(const PlayerID& p) const override { return find(mov_, p); }
    // The same target is returned for whichever marking action asks.
    const PointSimple* actTargetPoint(const ActOfeMark&) const override { return target.get(); }
    unsigned int oppWithBall() const override { return oppHolder; }
    unsigned int numPlayersPerTeam() const override { return 11; }
    unsigned int numPlayersOpponentPerTeam() const override { return 11; }
    double fieldLength() const override { return 30; }
    double fieldWidth() const override { return 20; }
    rcss::clang::PlayMode playMode() const override { return mode; }
    const NameSubstitutions& nameSubstitutions() const override { return names; }
    const std::string& opponentName() const override { return opponent_; }

private:
    typedef std::map<std::pair<std::string, unsigned>, std::unique_ptr<PointSimple>> Positions;
    // A player that was not set gets the point (1000, 1000) instead of null. Callers can therefore
    // use the result without a check, and forgotten players end up far from the action rather than
    // at the origin.
    const PointSimple* find(const Positions& m, const PlayerID& p) const {
        auto it = m.find({p.team, p.number});
        return it == m.end() ? far_.get() : it->second.get();
    }
    PlayerID self_;
    std::unique_ptr<PointSimple> ball_, none_, far_{pt(1000, 1000)};
    // Positions and movements are kept apart, so setPlayer has no effect on playerMov, nor
    // setMoving on playerPos.
    Positions pos_, mov_;
    std::string opponent_ = "Opponent";
};

// Records which operation the action chose.
struct Recorder : Action::Executor {
    // Zero means that nothing was executed. Each overload stores a number of its own, so the value
    // shows which one was chosen; a later call overwrites an earlier one.
    int called = 0;
    void execute(const ActPos&) override { called = 1; }
    void execute(const ActLongKick&) override { called = 2; }
    void execute(const ActPass&) override { called = 3; }
    void execute(const ActMark&) override { called = 4; }
    void execute(const ActMarkLinePlayer&) override { called = 5; }
    void execute(const ActMarkLineReg&) override { called = 6; }
    void execute(const ActDribble&) override { called = 7; }
    void execute(const ActOffsideLine&) override { called = 8; }
    void execute(const ActClear&) override { called = 9; }
    void execute(const ActShoot&) override { called = 10; }
    void execute(const ActHold&) override { called = 11; }
    void execute(const ActIntercept&) override { called = 12; }
    void execute(const ActTackle&) override { called = 13; }
    void execute(const ActStop&) override { called = 14; }
    void execute(const ActAttentionToReg&) override { called = 15; }
    void execute(const ActAttentionToObj&) override { called = 16; }
    void execute(const ActMarkGoal&) override { called = 17; }
    void execute(const ActReceiveBall&) override { called = 18; }
    void execute(const ActMoveToOffsideLine&) override { called = 19; }
    void execute(const ActPasstoBestPlayer&) override { called = 20; }
    void execute(const ActOfeMark&) override { called = 21; }
    void execute(const ActMov&) override { called = 22; }
    void execute(const ActDefMark&) override { called = 23; }
    void execute(const ActBecomeOwner&) override { called = 24; }
};

template <typename T>
std::string text(const T& x) {
    // Works for any type with a print method that takes a stream, which lets tests compare objects
    // by their text.
    std::ostringstream os;
    x.print(os);
    return os.str();
}

// Owns the elements of a parameter or player list.
template <typename T>
struct OwnedList {
    // The destructor deletes each pointer in here, so an item must come from new and must not have
    // a second owner or stand in the list twice.
    std::vector<T*> items;
    ~OwnedList() {
        for (T* p : items) delete p;
    }
};

}  // namespace setplaytest

#endif
