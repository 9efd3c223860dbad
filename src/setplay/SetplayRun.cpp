/*
 * Runs a bound set play step by step and keeps the players in line through messages. start()
 * enters step 0; then each executeSetplay() call updates the state, lets the lead choose a
 * transition and executes this player's current action. A choice of next step only sets nextStep:
 * update() enters it later, once the wait time and the condition allow. currentActions holds what
 * this player does on the way there and is cleared when a new next step is chosen. messageToSend()
 * tells the others the state, and processReceivedMessage() adopts what they tell.
 */
#include <cassert>
#include <iostream>

#include "setplay/Setplay.h"
#include "setplay/SetplayException.h"

namespace ostrevanda {
namespace setplay {

namespace {

// A missing condition counts as fulfilled.
bool holds(const Cond* c, const Context& world) { return !c || c->eval(world); }

}  // namespace

// Lookups

Step* Setplay::getStep(unsigned id) const {
    for (Step* s : *steps)
        if (s->id == id) return s;
    throw SetplayException("SP: (get) Step number not found in Setplay:" + std::to_string(id));
}

bool Setplay::hasStep(unsigned id) const {
    for (const Step* s : *steps)
        if (s->id == id) return true;
    return false;
}

void Setplay::setCurrentStep(unsigned stepID, const Context& world) {
    Step* s = nullptr;
    for (Step* c : *steps)
        if (c->id == stepID) {
            s = c;
            break;
        }
    if (!s) throw SetplayException("SP: (set) Step number not found in Setplay:" + std::to_string(stepID));
    currentStep = s;
    s->setActionsAsNotDone();
    // Wait time and abort time are counted from this moment. nextStep is left to the caller, which
    // must replace it, since it may still name the step just entered.
    stepBegin = world.time();
}

int Setplay::currentStepNumber() const {
    if (!currentStep) throw SetplayException("CurrentStep should not be null!");
    return static_cast<int>(currentStep->id);
}

double Setplay::currentStepInitTime() const {
    assert(m_instantiated && currentStep);
    return stepBegin;
}

const PlayerReference* Setplay::getCurrBallHolder() const {
    assert(currentStep);
    return currentStep->ballHoder;
}

bool Setplay::isDone() const {
    if (!m_instantiated) throw SetplayException("Trying to see if a non instantiated plan is done!");
    return done;
}

void Setplay::markAsSuccess() {
    std::cerr << "Setplay Ended markAsSuccess and step " << (currentStep ? static_cast<int>(currentStep->id) : -1)
              << std::endl;
    // done is not touched: this marks the result, not the end.
    successful = true;
}

bool Setplay::leads(const Step* s, const Context& world) const {
    return s->leadPlayer->value()->number == world.me().number;
}

const PlayerID* Setplay::leadPlayer() const {
    assert(m_instantiated && currentStep);
    return currentStep->leadPlayer->value();
}

const PlayerID* Setplay::nextStepLeadPlayer() const {
    return nextStep ? nextStep->leadPlayer->value() : nullptr;
}

bool Setplay::amLeadPlayer(const Context& world) const {
    assert(m_instantiated);
    if (!currentStep) return false;
    const PlayerID* lead = currentStep->leadPlayer->value();
    return lead->team == "our" && lead->number == world.me().number;
}

bool Setplay::playerParticipates(const PlayerID* id) const {
    assert(m_instantiated);
    auto isHim = [id](const PlayerReference* p) {
        const PlayerID* v = p->value();
        return v->team == "our" && v->number == id->number;
    };
    // With a current step only that step's participants count; without one, all players of the set
    // play do.
    if (currentStep) {
        assert(currentStep->participants);
        for (const Participation* p : *currentStep->participants)
            if (isHim(p->participant())) return true;
        return false;
    }
    for (const PlayerReference* p : players)
        if (isHim(p)) return true;
    return false;
}

bool Setplay::waitTimeHasElapsed(const Context& world) const {
    assert(m_instantiated && currentStep);
    // The end of the wait is included: a step begun at 10.0 with wait time 2 has waited enough at
    // 12.0.
    return world.time() - stepBegin >= currentStep->waitTime;
}

bool Setplay::isPassfailed(const Context& world) const {
    assert(m_instantiated && currentStep);
    if (!leads(currentStep, world)) return false;
    const bool failed = currentStep->abortStep && currentStep->abortStep->eval(world);
    std::cout << (failed ? "abortstep true" : "abortstep false") << std::endl;
    return failed;
}

bool Setplay::isPossible(const Context& world) const {
    assert(m_instantiated && steps->front()->condition);
    return steps->front()->condition->eval(world);
}

const PointSimple* Setplay::myCurrentPositioning(const Context& world) const {
    assert(m_instantiated && currentStep);
    return currentStep->currentPositioning(world.me(), world);
}

const PointSimple* Setplay::myNextPositioning(const Context& world) const {
    assert(m_instantiated && nextStep);
    return nextStep->currentPositioning(world.me(), world);
}

const PointSimple* Setplay::currentPositioning(unsigned num, const Context& world) const {
    assert(m_instantiated && currentStep);
    return currentStep->currentPositioning(PlayerID("our", num), world);
}

void Setplay::substituteNamedRegions(const Context& world) {
    if (abortCond) abortCond->substituteNamedRegions(world);
    for (Step* s : *steps) s->substituteNamedRegions(world);
}

// The step machine

void Setplay::start(const Context& world) {
    if (!m_instantiated) throw SetplayException("Trying to start a uninstantiated setplay");
    setCurrentStep(0, world);
    nextStep = nullptr;
    // setplayBegin stays fixed for the run while stepBegin moves with each step; it times the
    // repeated init message and the span in which heard ends are ignored.
    setplayBegin = stepBegin = world.time();
    currentActions.clear();
}

void Setplay::update(const Context& world, bool checkCondition) {
    if (!currentStep) throw SetplayException("SP: CurrentStep is NULL in setplay execution!");
    const double now = world.time();
    const PlayerID& me = world.me();
    if (wasLastLeadPlayer && now - stepBegin > static_cast<double>(messageRepeatTime)) wasLastLeadPlayer = false;

    // Only the lead judges the abort conditions, the set play's and the step's; the others can
    // hear the end as a step message with current -1.
    if (leads(currentStep, world) &&
        ((abortCond && abortCond->eval(world)) || (currentStep->abortStep && currentStep->abortStep->eval(world)))) {
        done = true;
        successful = false;
        std::cerr << "setplay::updatInternalState - I'm lead but sp aborted";
        if (abortCond) abortCond->print(std::cerr);
        if (currentStep->abortStep) currentStep->abortStep->print(std::cerr);
        std::cerr << std::endl;
        return;
    }
    // An abort time of 0 means no limit. Otherwise each player checks it for himself: begun at 10
    // with limit 5, the step still runs at 15 and aborts after it.
    if (currentStep->abortTime != 0 && now > stepBegin + currentStep->abortTime) {
        done = true;
        successful = false;
        std::cerr << "setplay::updatInternalState - AbortTime reached:" << now << " "
                  << stepBegin + currentStep->abortTime << std::endl;
        return;
    }

    bool mayAdvance = true;
    // With messages allowed, a player who does not lead waits to be told, unless the CondBallOwner
    // lookup for himself holds; without messages each goes by his own view.
    if (commAllowed && !leads(currentStep, world)) {
        CondBallOwner owner(ConstPlayerList{&me}, false);
        mayAdvance = world.lookup(owner);
    }
    if (mayAdvance) {
        if (!nextStep) return;
        // Entering the next step needs the wait to be over, its condition to hold unless
        // checkCondition is off, and this player to lead the step left or the one entered.
        if (waitTimeHasElapsed(world) && (!checkCondition || holds(nextStep->condition, world)) &&
            (leads(nextStep, world) || leads(currentStep, world))) {
            // Must be read before setCurrentStep(), after which currentStep is already the new
            // one.
            const bool ledLeft = leads(currentStep, world);
            setCurrentStep(nextStep->id, world);
            nextStep = nullptr;
            // The step just entered may end the set play at once: a finish or abort transition
            // applies when its condition holds or is missing. The loop runs on, so the last of
            // several decides the result.
            for (const Transition* t : *currentStep->transitions) {
                if (t->isNextStep() || !holds(t->getCondition(), world)) continue;
                done = true;
                successful = t->isFinish();
                if (successful)
                    std::cerr << "Setplay Ended with in a Finish Transition and step " << currentStep->id
                              << " with success" << std::endl;
                else
                    std::cerr << "Setplay Ended in a abort Transition and step" << currentStep->id << std::endl;
            }
            wasLastLeadPlayer = ledLeft && !leads(currentStep, world);
        }
    }

    // An empty currentActions asks for a fetch, so actions are kept from call to call until a new
    // next step clears them.
    if (nextStep && currentActions.empty()) {
        if (!currentStep->transitions || currentStep->transitions->empty()) {
            done = true;
            successful = false;
            std::cerr << "setplay::updatInternalState - There aren't any trasitions " << std::endl;
            return;
        }
        for (const Transition* t : *currentStep->transitions)
            if (t->isNextStep() &&
                static_cast<const NextStep*>(t)->getNextStepNumber() == static_cast<int>(nextStep->id))
                currentActions = t->getDoActionsForPlayer(me);
        const bool elapsed = waitTimeHasElapsed(world);
        for (Action* a : currentActions) a->active = elapsed;
    }
}

std::vector<const Transition*> Setplay::possibleTransitions(const Context& world) const {
    std::vector<const Transition*> result;
    if (!currentStep || !currentStep->transitions) return result;
    // The lead still choosing gets one entry per transition, null where the condition fails, so
    // the index stays the number commit() expects: with the second of three failing, the list is
    // {t0, null, t2} and 2 still picks t2. After the choice only transitions to nextStep are
    // listed, and the index no longer has that meaning.
    if (!nextStep && leads(currentStep, world)) {
        for (const Transition* t : *currentStep->transitions)
            result.push_back(holds(t->getCondition(), world) ? t : nullptr);
    } else if (nextStep) {
        for (const Transition* t : *currentStep->transitions)
            if (t->isNextStep() &&
                static_cast<const NextStep*>(t)->getNextStepNumber() == static_cast<int>(nextStep->id))
                result.push_back(t);
    }
    return result;
}

std::vector<std::unique_ptr<std::vector<Action*>>> Setplay::possibleActions(const Context& world) const {
    std::vector<std::unique_ptr<std::vector<Action*>>> result;
    const bool active = currentStep && world.time() >= stepBegin + currentStep->waitTime;
    for (const Transition* t : possibleTransitions(world)) {
        if (!t) {
            // An empty pointer keeps the numbering of possibleTransitions().
            result.emplace_back();
            continue;
        }
        result.emplace_back(new std::vector<Action*>(t->getDoActionsForPlayer(world.me())));
        for (Action* a : *result.back()) a->active = active;
    }
    return result;
}

// Both public choices end here. The transition must exist and its condition must hold now, or
// SetplayException is thrown before any state changes. A next-step transition only sets nextStep,
// leaving the entry to update(); any other ends the set play. With three transitions n runs from 0
// to 2.
void Setplay::commit(unsigned n, const Context& world, bool fromAction) {
    if (!currentStep->transitions || n >= currentStep->transitions->size())
        throw SetplayException(fromAction ? "SP: Invalid transition number: outside of range"
                                          : " Invalid transition number: outside of range");
    if (nextStep) {
        if (fromAction && n == 0) {
            std::cerr << "Setplay::chosenAction - nextStep isnt Null and ActionNumber is 0" << std::endl;
            return;
        }
        if (!fromAction)
            std::cerr << "SP: chosenTransition is being called, but next step was already chosen..." << std::endl;
    }
    const Transition* t = (*currentStep->transitions)[n];
    if (!holds(t->getCondition(), world))
        throw SetplayException(fromAction ? " Invalid transition: not currently verified"
                                          : "Invalid transition: not currently verified");
    if (t->isNextStep()) {
        const int target = static_cast<const NextStep*>(t)->getNextStepNumber();
        // Choosing the same target again keeps currentActions, so actions under way are not
        // fetched anew.
        if (!nextStep || static_cast<int>(nextStep->id) != target) {
            nextStep = getStep(static_cast<unsigned>(target));
            currentActions.clear();
        }
    } else {
        if (!fromAction)
            std::cerr << "SP: Out' (" << world.me().number << ") of Setplay! End transition..." << std::endl;
        done = true;
        successful = t->isFinish();
        std::cerr << "Setplay Ended in ChosenAction Transition s/nextStep and step " << currentStep->id
                  << (successful ? " with success" : "") << std::endl;
    }
    std::cerr << (fromAction ? "Setplay::chosenAction - Metodo Finalizado"
                             : "Setplay::chosenTransition - Metodo Finalizado")
              << std::endl;
}

void Setplay::chosenTransition(unsigned n, const Context& world) { commit(n, world, false); }

void Setplay::chosenAction(unsigned n, const Context& world) { commit(n, world, true); }

const Action* Setplay::currentAction(const Context& world) {
    assert(currentStep);
    for (const Action* a : currentActions)
        if (const Action* r = a->necessaryAction(world.me(), world)) {
            // Set on each call because the actions may have been fetched before the wait time was
            // over.
            r->active = waitTimeHasElapsed(world);
            return r;
        }
    return nullptr;
}

bool Setplay::willCommunicate(const Context& world) const {
    if (!currentStep || !commAllowed) return false;
    if (!playerParticipates(&world.me())) return false;
    const double now = world.time();
    const double repeat = static_cast<double>(messageRepeatTime);
    // The former lead speaks beside the new one for a while: with a repeat time of 3 and a step
    // entered at 20, until just before 23.
    if (currentStep->id != 0 && wasLastLeadPlayer && now != 0 && now - stepBegin < repeat) return true;
    if (now == 0 || amLeadPlayer(world)) return true;
    return !singleChannelComm;
}

std::unique_ptr<SetplayMessage> Setplay::messageToSend(const Context& world) const {
    const double now = world.time();
    // The end outranks the other messages; "-1 1" tells success, "-1 -1" failure.
    if (done) return std::unique_ptr<SetplayMessage>(new StepMessage(now, -1, successful ? 1 : -1));
    // The init text is repeated for messageRepeatTime from the start even if a step has been
    // chosen or entered since, and beyond that while step 0 has no next step.
    if ((currentStep->id == 0 && !nextStep) || now - setplayBegin < static_cast<double>(messageRepeatTime)) {
        std::unique_ptr<InitMessage> m(new InitMessage(stepBegin, setplayNumber, nullptr));
        // Parameters go first, then roles, each in list order; the arguments carry no names, so
        // position alone tells them apart.
        for (const SetplayParameter* p : *parameters) m->arguments.push_back(p->instantiationText(world, true));
        for (const PlayerReference* p : players)
            if (p->isRole()) m->arguments.push_back(p->instantiationText(world, true));
        return std::unique_ptr<SetplayMessage>(m.release());
    }
    return std::unique_ptr<SetplayMessage>(
        new StepMessage(stepBegin, static_cast<int>(currentStep->id), nextStep ? static_cast<int>(nextStep->id) : -1));
}

void Setplay::executeSetplay(const Context& world, Action::Executor& exec) {
    updateInternalState(world);
    const std::vector<std::unique_ptr<std::vector<Action*>>> offered = possibleActions(world);
    // These tests make the index in offered equal the transition number. The first transition
    // whose condition holds is the only candidate, and it is chosen just if it gives this player
    // an action.
    if (!offered.empty() && !nextStep && amLeadPlayer(world)) {
        for (unsigned i = 0; i < offered.size(); ++i)
            if (offered[i]) {
                if (!offered[i]->empty()) chosenAction(i, world);
                break;
            }
    }
    // After a choice of next step in this call currentActions is empty, so nothing is executed
    // until a later call.
    if (const Action* a = currentAction(world)) a->getExecuted(exec);
}

void Setplay::processReceivedMessage(const StepMessage& m, const Context& world) {
    const int current = m.currentStepNumber, next = m.nextStepNumber;
    if (current == -1) {
        // Those who took part in an earlier run of this set play say its end
        // for as long as its lead says this run's start: an end heard so soon
        // is theirs.
        const double since = world.time() - setplayBegin;
        // With a repeat time of 3 and a start at 50, an end heard at 52 is dropped and one at 53
        // is taken.
        if (since >= 0 && since < static_cast<double>(messageRepeatTime)) return;
        done = true;
        successful = next == 1;
        std::cerr << "Setplay Ended in ReceivedMessage " << (successful ? "with sucess" : "") << std::endl;
        return;
    }
    // Heard text: a step this set play lacks names nothing to follow.
    if (current < 0 || !hasStep(static_cast<unsigned>(current)) ||
        (next != -1 && (next < 0 || !hasStep(static_cast<unsigned>(next))))) {
        std::cerr << "SP: step message " << m.toString() << " names a step this set play lacks" << std::endl;
        return;
    }
    if (current == static_cast<int>(currentStep->id)) {
        // The sender has chosen nothing, or nothing new: our own choice and actions stay.
        if (next == -1 || (nextStep && next == static_cast<int>(nextStep->id))) return;
        nextStep = getStep(static_cast<unsigned>(next));
        currentActions.clear();
        return;
    }
    // With current step 2 and next step 3, "3 -1" moves on to 3, while "4 5" is ignored. Without a
    // next step "4 5" is followed, even though it skips ahead.
    if (nextStep && current != static_cast<int>(nextStep->id)) return;
    setCurrentStep(static_cast<unsigned>(current), world);
    nextStep = nullptr;
    // These actions belonged to the way out of the step just left.
    currentActions.clear();
    if (next != -1) nextStep = getStep(static_cast<unsigned>(next));
}

}  // namespace setplay
}  // namespace ostrevanda
