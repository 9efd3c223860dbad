/*
 * Models a step of a set play as a tree: a Step owns its participants, conditions and transitions,
 * and a Transition owns its condition and directives. The static parse methods build the tree from
 * text, print and print2 write it on one line or indented, and deepCopy and inversion return new
 * trees that the caller owns. Ownership is held in raw pointers released by the destructors, which
 * is why these classes can't be copied by construction or assignment. Player references and
 * regions may instead belong to a list, and are then left alone.
 */
#ifndef OSTREVANDA_SETPLAY_STEP_H
#define OSTREVANDA_SETPLAY_STEP_H

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "setplay/Cond.h"
#include "setplay/Directive.h"

namespace ostrevanda {
namespace setplay {

// A participant, optionally with its place; Self is the kind of participant.
template <typename Self>
class ParticipationOf {
public:
    // Takes both pointers over, except objects marked shared. The location may be null, but the
    // participant must not be, as printing and copying use it untested.
    ParticipationOf(const PlayerReference* participant, const Region* location)
        : participant_(participant), location_(location) {}
    ~ParticipationOf();
    // A member-wise copy would dispose of the same participant and location twice.
    ParticipationOf(const ParticipationOf&) = delete;
    ParticipationOf& operator=(const ParticipationOf&) = delete;

    void print(std::ostream& os) const;
    // Builds a new Self from copies made against the given lists; the caller owns it.
    Self* deepCopy(const ParamList& parameters, const PlayerList& players) const;
    // Like deepCopy, but with the region inverted.
    Self* inversion(const ParamList& parameters, const PlayerList& players) const;
    void substituteNamedRegions(const Context& world) const;
    const PlayerReference* participant() const { return participant_; }
    const Region* location() const { return location_; }

private:
    const PlayerReference* participant_;
    // Null when the participant was given without a place.
    const Region* location_;
};

// An own participant, optionally with its place.
class Participation : public ParticipationOf<Participation> {
public:
    using ParticipationOf::ParticipationOf;
    // Returns a new object, or null with out equal to in when the text doesn't fit.
    static Participation* parse(std::string in, std::string& out, const ParamList& parameters,
                                const PlayerList& players);
};

// An opponent of interest, optionally with its place.
class ParticipationOpp : public ParticipationOf<ParticipationOpp> {
public:
    using ParticipationOf::ParticipationOf;
    // Looks references up through the opponent parser, with the opponents' list.
    static ParticipationOpp* parseOpp(std::string in, std::string& out, const ParamList& parameters,
                                      const PlayerList& playersOpponent);
};

// Other source files link to the instantiations in Step.cpp, where the member definitions are.
extern template class ParticipationOf<Participation>;
extern template class ParticipationOf<ParticipationOpp>;

// A way out of a step, guarded by a condition and carrying directives.
class Transition {
public:
    // Takes the condition and the directives over.
    Transition(Cond* cond_, std::vector<Directive*>* directives_) : cond(cond_), directives(directives_) {}
    // Must be virtual, because steps delete their transitions through Transition pointers.
    virtual ~Transition();
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    virtual void print(std::ostream& os) const = 0;
    // Takes the current level in indent. An override may change it while writing nested parts, so
    // a caller that needs its own level keeps a copy.
    virtual void print2(std::ostream& os, unsigned& indent) const = 0;
    virtual bool isNextStep() const = 0;
    // An Abort answers false both here and in isNextStep, so it is recognised by neither test
    // holding.
    virtual bool isFinish() const = 0;
    virtual Transition* deepCopy(const ParamList& parameters, const PlayerList& players,
                                 const PlayerList& playersOpponent) const = 0;
    virtual Transition* inversion(const ParamList& parameters, const PlayerList& players,
                                  const PlayerList& playersOpponent) const = 0;

    // Chooses the derived class from the opening keyword. Returns null with out equal to in on
    // failure; otherwise the caller owns the result and out holds the remaining text.
    static Transition* parse(std::string in, std::string& out, const ParamList& parameters,
                             const PlayerList& players, const PlayerList& playersOpponent);

    // Null when the transition carries no condition.
    const Cond* getCondition() const { return cond; }
    // Hands out the transition's own list, not a copy, so callers must not delete it. It may be
    // null if the constructor was given null.
    std::vector<Directive*>* getDirectives() const { return directives; }
    // The actions of the Do directives that name the player.
    std::vector<Action*> getDoActionsForPlayer(const PlayerID& player) const;
    void setActionsAsNotDone();
    void substituteNamedRegions(const Context& world);

protected:
    void writeAux(std::ostream& os) const;
    // Leaves indent at the value it had on entry.
    void writeAux2(std::ostream& os, unsigned& indent) const;
    // New copies of the condition and the directives.
    void copyParts(const ParamList& parameters, const PlayerList& players, const PlayerList& playersOpponent,
                   bool mirror, Cond*& c, std::vector<Directive*>*& d) const;
    // A new T over such copies, built from the leading arguments and them.
    template <typename T, typename... Lead>
    Transition* copyAs(const ParamList& parameters, const PlayerList& players, const PlayerList& playersOpponent,
                       bool mirror, Lead... lead) const {
        // Both are left unset here because copyParts assigns them before T reads them.
        Cond* c;
        std::vector<Directive*>* d;
        copyParts(parameters, players, playersOpponent, mirror, c, d);
        return new T(lead..., c, d);
    }

    // Owned; deleted with the transition, and null if there is none.
    Cond* cond;
    std::vector<Directive*>* directives;
};

// Leads on to another step, which it names by number rather than by pointer, so it doesn't own or
// keep alive its target.
class NextStep : public Transition {
public:
    NextStep(int next, Cond* cond_, std::vector<Directive*>* directives_)
        : Transition(cond_, directives_), nextStepNumber(next) {}
    void print(std::ostream& os) const override;
    void print2(std::ostream& os, unsigned& indent) const override;
    bool isNextStep() const override { return true; }
    bool isFinish() const override { return false; }
    Transition* deepCopy(const ParamList& parameters, const PlayerList& players,
                         const PlayerList& playersOpponent) const override;
    Transition* inversion(const ParamList& parameters, const PlayerList& players,
                          const PlayerList& playersOpponent) const override;
    int getNextStepNumber() const { return nextStepNumber; }

private:
    // Compared with Step::id, it lies in 0 to 65535 when it comes from parse.
    const int nextStepNumber;
};

// Ends the set play as finished. It adds no data to Transition, so its copies need nothing but the
// shared parts.
class Finish : public Transition {
public:
    Finish(Cond* cond_, std::vector<Directive*>* directives_) : Transition(cond_, directives_) {}
    void print(std::ostream& os) const override;
    // Stays on one line even in the indented form and leaves the level untouched.
    void print2(std::ostream& os, unsigned&) const override { print(os); }
    bool isNextStep() const override { return false; }
    bool isFinish() const override { return true; }
    Transition* deepCopy(const ParamList& parameters, const PlayerList& players,
                         const PlayerList& playersOpponent) const override;
    Transition* inversion(const ParamList& parameters, const PlayerList& players,
                          const PlayerList& playersOpponent) const override;
};

// The third way out, with the same data and one-line layout as Finish but its own keyword.
class Abort : public Transition {
public:
    Abort(Cond* cond_, std::vector<Directive*>* directives_) : Transition(cond_, directives_) {}
    void print(std::ostream& os) const override;
    void print2(std::ostream& os, unsigned&) const override { print(os); }
    bool isNextStep() const override { return false; }
    bool isFinish() const override { return false; }
    Transition* deepCopy(const ParamList& parameters, const PlayerList& players,
                         const PlayerList& playersOpponent) const override;
    Transition* inversion(const ParamList& parameters, const PlayerList& players,
                          const PlayerList& playersOpponent) const override;
};

// One numbered step of a set play.
class Step {
public:
    // Sets the pointers to null; parse and copy then attach the parts to the public fields, which
    // the destructor frees.
    Step(std::uint32_t id_, double waitTime_, double abortTime_);
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

    void print(std::ostream& os) const;
    void print2(std::ostream& os, unsigned& indent) const;
    Step* deepCopy(const ParamList& parameters, const PlayerList& players, const PlayerList& playersOpponent) const;
    Step* inversion(const ParamList& parameters, const PlayerList& players, const PlayerList& playersOpponent) const;
    // Reaches the actions through the transitions and their directives.
    void setActionsAsNotDone();
    void substituteNamedRegions(const Context& world);
    // The central point of the place of the first participant that is the
    // player and has one (new, owned by the caller), or null.
    const PointSimple* currentPositioning(const PlayerReference& ref, const Context& world) const;

    // Needs the own and the opposing players apart, since each participant list is read against
    // its own side. The caller owns the result, which is null on failure.
    static Step* parse(std::string in, std::string& out, const ParamList& parameters, const PlayerList& players,
                       const PlayerList& playersOpponent);

    // Within 0 to 65535 when parsed, as longer numbers wrap at 65536.
    const std::uint32_t id;
    // Both times are read as whole numbers and are 0 when the text leaves them out.
    const double waitTime;
    const double abortTime;
    // A condition despite its name; it is read from :abortCond and may be null.
    Cond* abortStep;
    // The three lists and their elements are owned. They are null after plain construction, while
    // parse and copy create them.
    std::vector<Transition*>* transitions;
    std::vector<Participation*>* participants;
    std::vector<ParticipationOpp*>* participantsOpponents;
    // Disposed by the step unless they are the set play's own references.
    PlayerReference* leadPlayer;
    // Null when the step names no ball holder.
    PlayerReference* ballHoder;
    Cond* condition;

private:
    // Serves deepCopy with mirror false and inversion with mirror true.
    Step* copy(const ParamList& parameters, const PlayerList& players, const PlayerList& playersOpponent,
               bool mirror) const;
};

}  // namespace setplay
}  // namespace ostrevanda

#endif
