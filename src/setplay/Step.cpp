/*
 * Reads the steps of a set play from bracketed text into a tree of owned objects, writes them
 * back, and makes plain or mirrored copies. Step::parse moves through the text with a Scan and
 * hands nested pieces to the parsers of participants, transitions, conditions and player
 * references, which return an object or null and the text left over. A failed parse here returns
 * null with the output string equal to the input. Copies pass the parameter and player lists down
 * to the parts, and one mirror flag chooses between deepCopy and inversion.
 */
#include "setplay/Step.h"

#include <iostream>
#include <memory>

#include "setplay/simpleParsers.h"

namespace ostrevanda {
namespace setplay {

namespace {

void tabs(std::ostream& os, unsigned n) {
    for (unsigned i = 0; i < n; ++i) os << '\t';
}

// A decimal number taken modulo 65536, however long it is.
bool readId(Scan& sc, unsigned& v) {
    // Digits are gathered as text first, so no integer type limits their number; v keeps its old
    // value when no digit follows.
    std::string digits;
    if (!sc.match(*white_p >> (+sp::digit_p)[sp::assign_a(digits)])) return false;
    unsigned r = 0;
    // Reducing after each digit keeps r * 10 + c within 655359, so nothing overflows; 70000 goes
    // 7, 70, 700, 7000 and ends as 70000 % 65536 = 4464.
    for (char c : digits) r = (r * 10 + static_cast<unsigned>(c - '0')) % 65536;
    v = r;
    return true;
}

// Wraps Region::parse in the two-string form that Scan::nested calls, capturing the lists; the
// caller owns the result and must handle null.
Region* readRegion(Scan& sc, const ParamList& params, const PlayerList& players) {
    return sc.nested([&](const std::string& i, std::string& o) { return Region::parse(i, o, params, players); });
}

Cond* readCond(Scan& sc, const ParamList& params, const PlayerList& players) {
    return sc.nested([&](const std::string& i, std::string& o) { return Cond::parse(i, o, params, players); });
}

// Frees a list and its elements with plain delete, so it suits elements that belong to the list
// alone. Null is accepted because the Step constructor and OwnedVector::release both leave it
// behind.
template <typename T>
void deleteAll(std::vector<T*>* v) {
    if (!v) return;
    for (T* x : *v) delete x;
    delete v;
}

// Holds a list under construction, so an early return from a parser also frees the elements
// gathered so far. After release the destructor finds null and does nothing.
template <typename T>
struct OwnedVector {
    std::vector<T*>* v = new std::vector<T*>();
    ~OwnedVector() { deleteAll(v); }
    std::vector<T*>* release() {
        std::vector<T*>* r = v;
        v = nullptr;
        return r;
    }
};

// Lets one template serve both sides, as PlayerReference::parse and PlayerReference::parseOpp are
// both passed through this type.
typedef PlayerReference* (*RefParser)(const std::string&, std::string&, const ParamList&, const PlayerList&);

// Reads either "(at player region)" or a bare player reference and builds a P from it. The bare
// form gets a null location, which printing and copying take to mean that no place was given.
template <typename P>
P* parseParticipation(const std::string& in, std::string& out, const ParamList& parameters,
                      const PlayerList& players, RefParser readRef) {
    out = in;
    Scan sc(in);
    auto ref = [&](const std::string& i, std::string& o) { return readRef(i, o, parameters, players); };
    // Once "(at" has matched there is no way back to the bare form: a missing player, region or
    // closing bracket fails the parse.
    if (sc.kw("(at")) {
        Owned<PlayerReference> who(sc.nested(ref));
        if (!who) return nullptr;
        Owned<Region> where(readRegion(sc, parameters, players));
        if (!where || !sc.ch(')')) return nullptr;
        out = sc.rest();
        // The owners let go after the last check, because P takes both pointers over.
        PlayerReference* w = who.release();
        return new P(w, where.release());
    }
    // The bare form starts again from the untouched input with a fresh scanner.
    Scan bare(in);
    PlayerReference* who = bare.nested(ref);
    if (!who) return nullptr;
    out = bare.rest();
    return new P(who, nullptr);
}

}  // namespace

// Participation

template <typename Self>
ParticipationOf<Self>::~ParticipationOf() {
    // These use dispose rather than delete, since either part may be marked shared and then
    // belongs to a list.
    dispose(participant_);
    dispose(location_);
}

// Writes the same two forms that parseParticipation reads. The participant is used without a test,
// so it must not be null.
template <typename Self>
void ParticipationOf<Self>::print(std::ostream& os) const {
    if (!location_) {
        participant_->print(os);
        return;
    }
    os << "(at ";
    participant_->print(os);
    os << " ";
    location_->print(os);
    os << ")";
}

// The region is copied first and kept in an owner, so it is freed if copying the participant
// throws. A null location stays null in the copy.
template <typename Self>
Self* ParticipationOf<Self>::deepCopy(const ParamList& parameters, const PlayerList& players) const {
    Owned<Region> where(location_ ? location_->deepCopy(parameters, players) : nullptr);
    PlayerReference* who = participant_->deepCopy(parameters, players);
    return new Self(who, where.release());
}

// Mirrors the place alone; the participant is copied just as in deepCopy.
template <typename Self>
Self* ParticipationOf<Self>::inversion(const ParamList& parameters, const PlayerList& players) const {
    Owned<Region> where(location_ ? location_->inversion(parameters, players) : nullptr);
    PlayerReference* who = participant_->deepCopy(parameters, players);
    return new Self(who, where.release());
}

template <typename Self>
void ParticipationOf<Self>::substituteNamedRegions(const Context& world) const {
    if (location_) location_->substituteNamedRegions(world);
}

// The member templates are defined in this file and the header declares these instantiations
// extern, so both must be produced here. Another kind of participant would need its own line in
// both places.
template class ParticipationOf<Participation>;
template class ParticipationOf<ParticipationOpp>;

Participation* Participation::parse(std::string in, std::string& out, const ParamList& parameters,
                                    const PlayerList& players) {
    return parseParticipation<Participation>(in, out, parameters, players, &PlayerReference::parse);
}

// Differs from Participation::parse in the reference parser it passes and in taking the opponents'
// list.
ParticipationOpp* ParticipationOpp::parseOpp(std::string in, std::string& out, const ParamList& parameters,
                                             const PlayerList& playersOpponent) {
    return parseParticipation<ParticipationOpp>(in, out, parameters, playersOpponent, &PlayerReference::parseOpp);
}

// Transition

Transition::~Transition() {
    delete cond;
    deleteAll(directives);
}

// Walks the directives in order and appends the whole action list of a Do directive once for each
// reference equal to the player, so a player named twice in one directive gets its actions twice.
// The result holds the directives' own pointers, not copies.
std::vector<Action*> Transition::getDoActionsForPlayer(const PlayerID& player) const {
    std::vector<Action*> result;
    if (!directives) return result;
    for (const Directive* d : *directives) {
        if (!d->isDo() || !d->getActions()) continue;
        for (const PlayerReference* p : d->getPlayers())
            if (p->value()->equals(player)) result.insert(result.end(), d->getActions()->begin(), d->getActions()->end());
    }
    return result;
}

void Transition::setActionsAsNotDone() {
    if (!directives) return;
    for (Directive* d : *directives) d->setActionsAsNotDone();
}

void Transition::substituteNamedRegions(const Context& world) {
    if (cond) cond->substituteNamedRegions(world);
    if (!directives) return;
    for (Directive* d : *directives) d->substituteNamedRegions(world);
}

// Writes what the transitions have in common, between the opening keyword and the closing bracket
// that their print methods add. The directive list appears even when there is nothing in it, as
// "(list)".
void Transition::writeAux(std::ostream& os) const {
    if (cond) {
        os << " :condition ";
        cond->print(os);
    }
    os << " :directives (list";
    if (directives)
        for (const Directive* d : *directives) d->print(os);
    os << ")";
}

// Multi-line form of writeAux. The entry level is kept in f because the directives receive indent
// by reference and may change it; with f = 2 the list bracket stands after 3 tabs and the
// directives are given level 4.
void Transition::writeAux2(std::ostream& os, unsigned& indent) const {
    const unsigned f = indent;
    if (cond) {
        os << "\n";
        tabs(os, f);
        os << " :condition ";
        cond->print(os);
    }
    os << "\n";
    tabs(os, f);
    os << " :directives";
    os << "\n";
    tabs(os, f + 1);
    os << "(list";
    os << "\n";
    indent = f + 2;
    if (directives)
        for (const Directive* d : *directives) d->print2(os, indent);
    indent = f;
    os << "\n";
    tabs(os, f + 1);
    os << ")";
}

// Both parts stay with local owners until they are complete, so an exception halfway frees them.
// Without a condition c becomes null, while d is always a new list, empty when directives is null.
void Transition::copyParts(const ParamList& parameters, const PlayerList& players, const PlayerList& playersOpponent,
                           bool mirror, Cond*& c, std::vector<Directive*>*& d) const {
    std::unique_ptr<Cond> newCond;
    if (cond) newCond.reset(mirror ? cond->inversion(parameters, players) : cond->deepCopy(parameters, players));
    OwnedVector<Directive> newDirectives;
    if (directives)
        for (const Directive* x : *directives)
            newDirectives.v->push_back(mirror ? x->inversion(parameters, players, playersOpponent)
                                              : x->deepCopy(parameters, players, playersOpponent));
    c = newCond.release();
    d = newDirectives.release();
}

// Reads one of three opening keywords, then an optional condition and optional directives, in that
// order. The keyword is merely noted in kind, because the object can't be built until its parts
// are known.
Transition* Transition::parse(std::string in, std::string& out, const ParamList& parameters,
                              const PlayerList& players, const PlayerList& playersOpponent) {
    out = in;
    Scan sc(in);
    int kind = 0;
    unsigned next = 0;
    if (sc.kw("(abort")) {
        kind = 1;
    } else if (sc.kw("(finish")) {
        kind = 2;
    } else if (sc.kw("(nextStep")) {
        if (!sc.kw(":id") || !readId(sc, next)) return nullptr;
        kind = 3;
    } else {
        return nullptr;
    }
    std::unique_ptr<Cond> cond;
    // The keyword commits the parser: a condition may be absent, but one that is announced and
    // can't be read fails the transition.
    if (sc.kw(":condition")) {
        cond.reset(readCond(sc, parameters, players));
        if (!cond) {
            std::cerr << "Missing cond in Transition parse\n";
            return nullptr;
        }
    }
    OwnedVector<Directive> directives;
    if (sc.kw(":directives")) {
        bool listed = sc.kw("(list");
        if (listed) {
            // The loop ends at the first piece that yields no directive; the bracket check after
            // it then tells a finished list from a bad entry.
            while (Directive* d = sc.nested([&](const std::string& i, std::string& o) {
                       return Directive::parse(i, o, parameters, players, playersOpponent);
                   }))
                directives.v->push_back(d);
        }
        if (!listed || !sc.ch(')')) {
            std::cerr << "\nMissing directive list termination or invalid directives. Got:" << sc.rest() << std::endl;
            return nullptr;
        }
    }
    if (!sc.ch(')')) return nullptr;
    out = sc.rest();
    // No check of the text can fail past this point, so ownership passes from the guards to the
    // new transition.
    Cond* c = cond.release();
    std::vector<Directive*>* d = directives.release();
    if (kind == 1) return new Abort(c, d);
    if (kind == 2) return new Finish(c, d);
    // readId keeps next at 65535 or less, so the cast to int preserves it.
    return new NextStep(static_cast<int>(next), c, d);
}

void NextStep::print(std::ostream& os) const {
    os << "(nextStep :id " << nextStepNumber;
    writeAux(os);
    os << ")";
}

// The caller has already placed the opening bracket's indentation. The body is written one level
// deeper, and indent gets its entry value back before the closing line.
void NextStep::print2(std::ostream& os, unsigned& indent) const {
    const unsigned e = indent;
    os << "(nextStep :id " << nextStepNumber;
    indent = e + 1;
    writeAux2(os, indent);
    indent = e;
    os << "\n";
    tabs(os, e);
    os << ")";
}

// Step::copy keeps the step ids as well, so the unchanged number still names the matching step in
// a copied set play.
Transition* NextStep::deepCopy(const ParamList& a, const PlayerList& p, const PlayerList& o) const {
    return copyAs<NextStep>(a, p, o, false, nextStepNumber);
}

// Mirroring affects the condition and the directives; the target step number stays the same.
Transition* NextStep::inversion(const ParamList& a, const PlayerList& p, const PlayerList& o) const {
    return copyAs<NextStep>(a, p, o, true, nextStepNumber);
}

void Finish::print(std::ostream& os) const {
    os << "(finish";
    writeAux(os);
    os << ")";
}

Transition* Finish::deepCopy(const ParamList& a, const PlayerList& p, const PlayerList& o) const {
    return copyAs<Finish>(a, p, o, false);
}

Transition* Finish::inversion(const ParamList& a, const PlayerList& p, const PlayerList& o) const {
    return copyAs<Finish>(a, p, o, true);
}

void Abort::print(std::ostream& os) const {
    os << "(abort";
    writeAux(os);
    os << ")";
}

Transition* Abort::deepCopy(const ParamList& a, const PlayerList& p, const PlayerList& o) const {
    return copyAs<Abort>(a, p, o, false);
}

Transition* Abort::inversion(const ParamList& a, const PlayerList& p, const PlayerList& o) const {
    return copyAs<Abort>(a, p, o, true);
}

// Step

Step::Step(std::uint32_t id_, double waitTime_, double abortTime_)
    : id(id_),
      waitTime(waitTime_),
      abortTime(abortTime_),
      abortStep(nullptr),
      transitions(nullptr),
      participants(nullptr),
      participantsOpponents(nullptr),
      leadPlayer(nullptr),
      ballHoder(nullptr),
      condition(nullptr) {}

// Also cleans up a step that parse abandoned halfway: the constructor sets the pointers to null,
// which delete, deleteAll and dispose all accept. The two player references go through dispose
// because they may belong to a list.
Step::~Step() {
    delete abortStep;
    delete condition;
    deleteAll(transitions);
    deleteAll(participants);
    deleteAll(participantsOpponents);
    dispose(leadPlayer);
    dispose(ballHoder);
}

// Passes the call down through the transitions, which forward it to their directives.
void Step::setActionsAsNotDone() {
    if (!transitions) return;
    for (Transition* t : *transitions) t->setActionsAsNotDone();
}

const PointSimple* Step::currentPositioning(const PlayerReference& ref, const Context& world) const {
    if (!participants) return nullptr;
    // A participant that equals ref but has no place is skipped, and the search goes on to later
    // entries.
    for (const Participation* p : *participants)
        if (p->location() && p->participant()->equals(ref)) return p->location()->getCentralPoint(world);
    return nullptr;
}

// Reaches both conditions, both participant lists and the transitions, testing each for null since
// a step may lack any of them.
void Step::substituteNamedRegions(const Context& world) {
    if (abortStep) abortStep->substituteNamedRegions(world);
    if (condition) condition->substituteNamedRegions(world);
    if (participants)
        for (const Participation* p : *participants) p->substituteNamedRegions(world);
    if (participantsOpponents)
        for (const ParticipationOpp* p : *participantsOpponents) p->substituteNamedRegions(world);
    if (transitions)
        for (Transition* t : *transitions) t->substituteNamedRegions(world);
}

void Step::print(std::ostream& os) const {
    os << "(step :id " << id << " :waitTime " << waitTime << " :abortTime " << abortTime << " :participants (list ";
    if (participants) {
        for (const Participation* p : *participants) {
            p->print(os);
            os << " ";
        }
    }
    os << ") ";
    if (condition) {
        os << ":condition ";
        condition->print(os);
    }
    if (leadPlayer) {
        os << " :leadPlayer ";
        leadPlayer->print(os);
    }
    if (transitions) {
        os << " :transitions (list ";
        for (const Transition* t : *transitions) {
            t->print(os);
            os << " ";
        }
        os << "))";
    }
}

// Multi-line form, laid out from the entry level d: keywords at d + 1, list brackets at d + 2 and
// list elements at d + 3. With d = 0 a participant's line starts with three tabs.
void Step::print2(std::ostream& os, unsigned& indent) const {
    const unsigned d = indent;
    os << "(step :id " << id << " :waitTime " << waitTime << " :abortTime " << abortTime;
    os << "\n";
    tabs(os, d + 1);
    os << " :participants";
    os << "\n";
    tabs(os, d + 2);
    os << "(list";
    if (participants) {
        for (const Participation* p : *participants) {
            os << "\n";
            tabs(os, d + 3);
            p->print(os);
        }
    }
    os << "\n";
    tabs(os, d + 2);
    os << ")";
    os << "\n";
    tabs(os, d + 1);
    os << " :participantsOpponents";
    os << "\n";
    tabs(os, d + 2);
    os << "(list";
    if (participantsOpponents) {
        for (const ParticipationOpp* p : *participantsOpponents) {
            os << "\n";
            tabs(os, d + 3);
            p->print(os);
        }
    }
    os << "\n";
    tabs(os, d + 2);
    os << ")";
    if (condition) {
        os << "\n";
        tabs(os, d + 1);
        os << " :condition ";
        condition->print(os);
    }
    if (leadPlayer) {
        os << "\n";
        tabs(os, d + 1);
        os << " :leadPlayer ";
        leadPlayer->print(os);
    }
    os << "\n";
    tabs(os, d + 1);
    // "(NULL)" is the text that parse accepts for a step without a ball holder, so the keyword is
    // written in both cases.
    if (ballHoder) {
        os << " :ballHolder ";
        ballHoder->print(os);
    } else {
        os << " :ballHolder (NULL)";
    }
    // parse reads the :abortCond keyword back into abortStep.
    if (abortStep) {
        os << "\n";
        tabs(os, d + 1);
        os << " :abortCond ";
        abortStep->print(os);
    }
    os << "\n";
    tabs(os, d + 1);
    os << " :transitions";
    os << "\n";
    tabs(os, d + 2);
    os << "(list ";
    if (transitions) {
        for (const Transition* t : *transitions) {
            os << "\n";
            tabs(os, d + 3);
            // Set afresh for each transition, since print2 takes indent by reference and may leave
            // it changed.
            indent = d + 3;
            t->print2(os, indent);
        }
    }
    indent = d;
    os << "\n";
    tabs(os, d + 2);
    os << ")";
    os << "\n";
    tabs(os, d);
    os << ")";
}

// Common body of deepCopy and inversion. The new step sits in a unique_ptr, so parts already
// attached are freed if a later copy throws. The id and both times are the same in either mode.
Step* Step::copy(const ParamList& parameters, const PlayerList& players, const PlayerList& playersOpponent,
                 bool mirror) const {
    std::unique_ptr<Step> s(new Step(id, waitTime, abortTime));
    // The copy gets three real lists even where the source has null, so they may be empty but are
    // not null.
    s->transitions = new std::vector<Transition*>();
    s->participants = new std::vector<Participation*>();
    s->participantsOpponents = new std::vector<ParticipationOpp*>();
    if (transitions)
        for (const Transition* t : *transitions)
            s->transitions->push_back(mirror ? t->inversion(parameters, players, playersOpponent)
                                             : t->deepCopy(parameters, players, playersOpponent));
    if (participants)
        for (const Participation* p : *participants)
            s->participants->push_back(mirror ? p->inversion(parameters, players) : p->deepCopy(parameters, players));
    // Opponents are copied against playersOpponent, handed over in the position where own
    // participants receive players.
    if (participantsOpponents)
        for (const ParticipationOpp* p : *participantsOpponents)
            s->participantsOpponents->push_back(mirror ? p->inversion(parameters, playersOpponent)
                                                       : p->deepCopy(parameters, playersOpponent));
    if (condition)
        s->condition = mirror ? condition->inversion(parameters, players) : condition->deepCopy(parameters, players);
    if (abortStep)
        s->abortStep = mirror ? abortStep->inversion(parameters, players) : abortStep->deepCopy(parameters, players);
    // Even in a mirrored copy the lead player and the ball holder are deep copied, not inverted.
    if (leadPlayer) s->leadPlayer = leadPlayer->deepCopy(parameters, players);
    if (ballHoder) s->ballHoder = ballHoder->deepCopy(parameters, players);
    return s.release();
}

Step* Step::deepCopy(const ParamList& parameters, const PlayerList& players,
                     const PlayerList& playersOpponent) const {
    return copy(parameters, players, playersOpponent, false);
}

Step* Step::inversion(const ParamList& parameters, const PlayerList& players,
                      const PlayerList& playersOpponent) const {
    return copy(parameters, players, playersOpponent, true);
}

// The parts must come in a fixed order: id, times, participants, opponents, condition, lead
// player, ball holder, abort condition, transitions. The times, the opponents and both conditions
// may be left out.
Step* Step::parse(std::string in, std::string& out, const ParamList& parameters, const PlayerList& players,
                  const PlayerList& playersOpponent) {
    out = in;
    Scan sc(in);
    unsigned id = 0, wait = 0, abort = 0;
    if (!sc.kw("(step") || !sc.kw(":id") || !readId(sc, id)) return nullptr;
    // A time that is left out stays 0, but its keyword without a number fails the step.
    if (sc.kw(":waitTime") && !sc.unsignedInt(wait)) return nullptr;
    if (sc.kw(":abortTime") && !sc.unsignedInt(abort)) return nullptr;
    // From here on the unique_ptr owns the step, so each early return also frees the parts read so
    // far.
    std::unique_ptr<Step> step(new Step(id, wait, abort));
    step->transitions = new std::vector<Transition*>();
    step->participants = new std::vector<Participation*>();
    step->participantsOpponents = new std::vector<ParticipationOpp*>();

    if (!sc.kw(":participants") || !sc.kw("(list")) return nullptr;
    while (Participation* p = sc.nested([&](const std::string& i, std::string& o) {
               return Participation::parse(i, o, parameters, players);
           }))
        step->participants->push_back(p);
    // At least one own participant is required, whereas the opponents' list may be empty.
    if (step->participants->empty() || !sc.ch(')')) return nullptr;

    if (sc.kw(":participantsOpponents")) {
        if (!sc.kw("(list")) {
            std::cerr << "Faltou ) no participante oponente no step " << id;
            return nullptr;
        }
        while (ParticipationOpp* p = sc.nested([&](const std::string& i, std::string& o) {
                   return ParticipationOpp::parseOpp(i, o, parameters, playersOpponent);
               }))
            step->participantsOpponents->push_back(p);
        if (!sc.ch(')')) {
            std::cerr << "Faltou ) no participante oponente no step " << id;
            return nullptr;
        }
    }

    if (sc.kw(":condition")) {
        step->condition = readCond(sc, parameters, players);
        if (!step->condition) {
            std::cerr << "\n Missing cond in Step:" << id << std::endl;
            return nullptr;
        }
    }

    auto ref = [&](const std::string& i, std::string& o) {
        return PlayerReference::parse(i, o, parameters, players);
    };
    if (!sc.kw(":leadPlayer")) return nullptr;
    step->leadPlayer = sc.nested(ref);
    if (!step->leadPlayer) return nullptr;

    if (!sc.kw(":ballHolder")) {
        std::cerr << "BallHolder nao pode ser encontrado\n";
        return nullptr;
    }
    // A player reference is tried first; when "(NULL)" stands there instead, it is consumed and
    // ballHoder stays null.
    step->ballHoder = sc.nested(ref);
    if (!step->ballHoder && !sc.kw("(NULL)"))
        std::cerr << "BallHolder precisa ser um PlayerReference ou \"(NULL)\"\n";

    if (sc.kw(":abortCond")) step->abortStep = readCond(sc, parameters, players);

    if (!sc.kw(":transitions") || !sc.kw("(list")) return nullptr;
    // Each transition is attached as soon as it is read, so the step owns it at once. An empty
    // list is accepted.
    while (Transition* t = sc.nested([&](const std::string& i, std::string& o) {
               return Transition::parse(i, o, parameters, players, playersOpponent);
           }))
        step->transitions->push_back(t);
    // The first bracket closes the transition list, the second the step itself.
    if (!sc.ch(')') || !sc.ch(')')) return nullptr;
    out = sc.rest();
    return step.release();
}

}  // namespace setplay
}  // namespace ostrevanda
