/*
 * Loads set plays as templates and runs at most one at a time, as a copy. An init message,
 * received or built here, leads to activateSetplay, which copies the template, binds and starts
 * the copy and then stores it in currentSetplay. The calls of each cycle go to that copy, and
 * endIfDone checks afterwards whether it is over. Ends go through the virtual dealWithSetplayEnd,
 * so the manager with the case base can learn from them before the copy is destroyed. Success and
 * end time outlast the copy for the end message.
 */
#include "setplay/SetplayManager.h"

#include <cassert>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "setplay/SetplayException.h"

namespace ostrevanda {
namespace setplay {

namespace {

// Looks at the outermost condition alone: a kick-off test inside another condition is not found,
// and null gives false.
bool isKickOffCondition(const Cond* c) {
    const CondPlayMode* pm = dynamic_cast<const CondPlayMode*>(c);
    return pm && pm->getPlayMode() == rcss::clang::KickOff_Our;
}

}  // namespace

// Loading

SetplayManager::SetplayManager(const std::string& teamName_, const std::string& conf_file, bool useComm,
                               bool limitedComm, float messageRepeatTime_, const Context& world)
    : lastSetplayEndTime(-1),
      participatedInLastSetplay(false),
      lastSetplayWasSuccessful(false),
      lastSetplayId(0),
      teamName(teamName_),
      messageRepeatTime(messageRepeatTime_) {
    load(conf_file, useComm, limitedComm, world);
}

SetplayManager::~SetplayManager() {}

// Tries out a set play before it is kept, so that certain failures show at load and not in play. A
// std::exception on the way drops the set play and its mirror with one line in the log, and
// loading goes on.
std::unique_ptr<Setplay> SetplayManager::checked(std::unique_ptr<Setplay> sp, const Context& world,
                                                 std::unique_ptr<Setplay>& mirror) {
    try {
        sp->substituteNamedRegions(world);
        if (!sp->hasStep(0)) throw SetplayException("no step 0");
        for (const Step* s : sp->getSteps())
            for (const Transition* t : *s->transitions)
                if (t->isNextStep()) {
                    const int target = static_cast<const NextStep*>(t)->getNextStepNumber();
                    // The sign is tested before the cast, because -1 as unsigned would become a
                    // huge step number.
                    if (target < 0 || !sp->hasStep(static_cast<unsigned>(target)))
                        throw SetplayException("step " + std::to_string(s->id) + " leads to step " +
                                               std::to_string(target) + ", which it lacks");
                }
        // The copy is thrown away. Both feasibleSetplays and activateSetplay depend on deepCopy,
        // so a set play that cannot be copied is dropped here.
        std::unique_ptr<Setplay> trial(sp->deepCopy());
        // The mirror is made after the named regions were substituted, so it is built from the
        // substituted ones.
        if (sp->isInvertible()) mirror.reset(sp->inversion());
        if (!sp->getParameters().empty())
            std::cerr << "SP: set play " << sp->getName() << " (id " << sp->id()
                      << ") has parameters, which an init message cannot carry here: it is never feasible" << std::endl;
        return sp;
    } catch (const std::exception& e) {
        std::cerr << "SP: set play " << sp->getName() << " (id " << sp->id() << ") dropped: " << e.what() << std::endl;
        mirror.reset();
        return nullptr;
    }
}

void SetplayManager::load(const std::string& conf_file, bool useComm, bool limitedComm, const Context& world) {
    std::string text = readJoinedLines(conf_file), rest;
    std::unique_ptr<Setplay> sp(Setplay::parse(text, rest, useComm, limitedComm, messageRepeatTime));
    while (sp) {
        // The first definition of an id wins. Mirrors are in setplays too, so their ids count as
        // taken as well.
        if (getSetplay(sp->id())) {
            std::cerr << "SP: duplicate id in setplay file!" << std::endl;
        } else {
            std::unique_ptr<Setplay> mirror;
            if (std::unique_ptr<Setplay> kept = checked(std::move(sp), world, mirror)) {
                setplays.push_back(std::move(kept));
                if (mirror) setplays.push_back(std::move(mirror));
            }
        }
        text = rest;
        sp.reset(Setplay::parse(text, rest, useComm, limitedComm, messageRepeatTime));
    }
    if (!rest.empty())
        std::cerr << "\n Remainder of Setplay Config file(" << rest.size() << " chars):" << rest << std::endl;
}

// Choice and start

std::vector<Setplay*> SetplayManager::feasibleSetplays(const Context& world) {
    // Takes each template through the same binding steps as activateSetplay, but on a copy, so the
    // templates stay unbound. An exception rules out that one set play and the loop goes on.
    std::vector<Setplay*> result;
    for (const std::unique_ptr<Setplay>& tpl : setplays) {
        // An init message here carries shirt numbers only.
        if (!tpl->getParameters().empty()) continue;
        try {
            // The choice gives the lead role to this agent, so the result holds for this agent as
            // the lead player.
            const InitMessage init(world.time(), tpl->id(), &tpl->participatingPlayersDistanceFromPositions(world));
            std::unique_ptr<Setplay> trial(tpl->deepCopy());
            if (!trial->instantiate(&init.arguments, world.numPlayersPerTeam())) continue;
            std::vector<unsigned> opps = trial->participatingPlayersOpp(world);
            if (!trial->instantiateOpp(&opps)) continue;
            if (trial->getAbortCond() && trial->getAbortCond()->eval(world)) continue;
            const Cond* first = trial->getSteps().front()->condition;
            // The template goes into the result, as the trial is gone at the end of this round. A
            // first step without a condition counts as ready.
            if (!first || first->eval(world)) result.push_back(tpl.get());
        } catch (const std::exception& e) {
            std::cerr << "SP: set play " << tpl->id() << " not feasible: " << e.what() << std::endl;
        }
    }
    return result;
}

// An init message for an unknown id is ignored. The work is done on a local copy, so each early
// return leaves currentSetplay as it was.
void SetplayManager::activateSetplay(const InitMessage& init, const Context& world) {
    const Setplay* tpl = getSetplay(init.setplayNumber);
    if (!tpl) return;
    std::unique_ptr<Setplay> sp(tpl->deepCopy());
    try {
        if (!sp->instantiate(init, world)) {
            std::cerr << "SP: init message " << init.toString() << " does not bind set play " << tpl->id()
                      << ": not started" << std::endl;
            return;
        }
        std::vector<unsigned> opps = sp->participatingPlayersOpp(world);
        sp_oppPlayers = opps;
        std::cerr << "NumOppselected" << opps.size() << std::endl;
        for (unsigned n : opps) std::cerr << "OppSelected" << n << std::endl;
        if (!sp->instantiateOpp(&opps)) return;
        for (const PlayerReference* p : sp->getPlayers()) std::cerr << "Opp - " << p->value()->number << std::endl;
        sp->start(world);
    } catch (const std::exception& e) {
        std::cerr << "SP: init message " << init.toString() << " not started: " << e.what() << std::endl;
        return;
    }
    // Stored once start has succeeded. A set play still running would be destroyed here without
    // dealWithSetplayEnd, so it has to be ended first.
    currentSetplay = std::move(sp);
}

// Ending

void SetplayManager::dealWithSetplayEnd(const Context& world) {
    assert(currentSetplay);
    // Saves what later messages need, then destroys the set play. Pointers taken earlier from
    // getCurrentSetplay dangle after this.
    lastSetplayEndTime = world.time();
    if (currentSetplay->playerParticipates(&world.me())) participatedInLastSetplay = true;
    lastSetplayWasSuccessful = currentSetplay->isSuccessful();
    lastSetplayId = currentSetplay->id();
    currentSetplay.reset();
}

void SetplayManager::abort(const Context& world) {
    assert(currentSetplay);
    currentSetplay->markAsDone();
    dealWithSetplayEnd(world);
}

// Success has to be marked before dealWithSetplayEnd, which copies it and then destroys the set
// play.
void SetplayManager::finish(const Context& world) {
    assert(currentSetplay);
    currentSetplay->markAsDone();
    currentSetplay->markAsSuccess();
    dealWithSetplayEnd(world);
}

// The text in after starts the log line. Callers must not use currentSetplay afterwards without a
// check, since it may be null by then.
void SetplayManager::endIfDone(const Context& world, const char* after) {
    if (!currentSetplay || !currentSetplay->isDone()) return;
    std::cerr << after << currentSetplay->getName() << "current step: " << currentSetplay->currentStepNumber() << " | "
              << currentSetplay->currentStepNumber() << std::endl;
    dealWithSetplayEnd(world);
}

// Per cycle

void SetplayManager::updateInternalState(const Context& world) {
    if (!currentSetplay) {
        std::cerr << "Trying to update internal state in Setplay, but none is active!" << std::endl;
        return;
    }
    currentSetplay->updateInternalState(world);
    endIfDone(world, "SetplayManager:: Finish in updateInternalState - Name: ");
}

void SetplayManager::chosenAction(const unsigned& n, const Context& world) {
    if (!currentSetplay) {
        std::cerr << "Trying to choose action in Setplay, but none is active!" << std::endl;
        return;
    }
    currentSetplay->chosenAction(n, world);
    endIfDone(world, "SetplayManagerWithCBR:: Finalizado apos chosenAction - Name: ");
}

void SetplayManager::chosenTransition(const unsigned& n, const Context& world) {
    if (!currentSetplay) return;
    currentSetplay->chosenTransition(n, world);
    endIfDone(world, "SetplayManagerWithCBR:: Finalizado apos chosenTransition - Name: ");
}

void SetplayManager::forceUpdateStep(const Context& world) {
    if (!currentSetplay) return;
    currentSetplay->forceUpdateStep(world);
    endIfDone(world, "SetplayManager:: Finish in forceUpdateStep - Name: ");
}

// Messages

bool SetplayManager::willCommunicate(const Context& world) {
    // A running set play decides for itself. The rest deals with the time after an end, when a
    // player who took part goes on sending the end message.
    if (currentSetplay) return currentSetplay->willCommunicate(world);
    const double repeat = static_cast<double>(messageRepeatTime);
    // With a repeat time of 2 and an end at 100, a call at 101.5 still says yes to a participant,
    // as 1.5 < 2. At 102 the difference reaches 2 and the memory of the end is cleared, so this
    // query changes state.
    if (world.time() - lastSetplayEndTime >= repeat) {
        participatedInLastSetplay = false;
        lastSetplayWasSuccessful = false;
        lastSetplayEndTime = -1;
        return false;
    }
    // Here -1 means that no end is remembered. At time 0.5 with a repeat time of 2, the difference
    // would be 1.5 and look like a recent end without this test.
    if (lastSetplayEndTime != -1) return participatedInLastSetplay && repeat > world.time() - lastSetplayEndTime;
    return false;
}

std::unique_ptr<SetplayMessage> SetplayManager::messageToSend(const Context& world) const {
    if (currentSetplay && !currentSetplay->isDone()) return currentSetplay->messageToSend(world);
    // The end message carries -1, then 1 for success or -1 otherwise; the StepMessage handler
    // looks for a current step of -1 with a next step of 1. Ask willCommunicate first, as nothing
    // here checks that an end is remembered.
    std::unique_ptr<SetplayMessage> m(new StepMessage(lastSetplayEndTime, -1, lastSetplayWasSuccessful ? 1 : -1));
    std::cerr << "SetplayManager::FinishMsg " << m->toString() << std::endl;
    return m;
}

void SetplayManager::processReceivedMessage(const std::string& text, const Context& world) {
    // The first letter tells the kinds apart: S is read as an init message, and everything else,
    // empty text included, as a step message.
    if (!text.empty() && text[0] == 'S')
        processReceivedMessage(InitMessage(world.time(), text), world);
    else
        processReceivedMessage(StepMessage(world.time(), text), world);
}

void SetplayManager::processReceivedMessage(const InitMessage& m, const Context& world) {
    if (!currentSetplay) {
        activateSetplay(m, world);
        return;
    }
    if (currentSetplay->id() == m.setplayNumber) {
        // A repeated init message changes nothing during step 0, and the lead player ignores it at
        // any step. For another player past step 0 it ends the set play.
        if (currentSetplay->currentStepNumber() == 0 || currentSetplay->amLeadPlayer(world)) return;
        std::cerr << "SetplayManager:: Step Number isn't 0: " << currentSetplay->currentStepNumber()
                  << " and I'm not Lead" << std::endl;
    } else {
        std::cerr << "SetplayManager::processReceiveMessage - Incorrect SpMessage Id - currentSpID: "
                  << currentSetplay->id() << " messageSpID: " << m.setplayNumber << std::endl;
    }
    // The message that causes the end does not start its own set play; with currentSetplay null, a
    // later init message can.
    dealWithSetplayEnd(world);
}

void SetplayManager::processReceivedMessage(const StepMessage& m, const Context& world) {
    // If the message leaves the running set play done, a later call such as updateInternalState
    // ends it. With none running, an end message that reports success can still turn the last
    // result into one.
    if (currentSetplay)
        currentSetplay->processReceivedMessage(m, world);
    else if (m.currentStepNumber == -1 && m.nextStepNumber == 1)
        lastSetplayWasSuccessful = true;
}

// Queries

bool SetplayManager::thisPlayerParticipates(const Context& world) const {
    return currentSetplay && currentSetplay->playerParticipates(&world.me());
}

bool SetplayManager::playerParticipates(const PlayerID* pl) const {
    return currentSetplay && currentSetplay->playerParticipates(pl);
}

bool SetplayManager::amLeadPlayer(const Context& world) const {
    return currentSetplay && currentSetplay->amLeadPlayer(world);
}

const PointSimple* SetplayManager::myCurrentPositioning(const Context& world) const {
    // The asserts in these queries vanish in builds with NDEBUG, so callers have to make sure
    // first that a set play is active.
    assert(currentSetplay);
    return currentSetplay->myCurrentPositioning(world);
}

const PointSimple* SetplayManager::myNextPositioning(const Context& world) const {
    assert(currentSetplay);
    return currentSetplay->myNextPositioning(world);
}

const PointSimple* SetplayManager::currentPositioning(unsigned int num, const Context& world) const {
    assert(currentSetplay);
    return currentSetplay->currentPositioning(num, world);
}

bool SetplayManager::isNextStepAlreadyChosen() const {
    assert(currentSetplay);
    return currentSetplay->isNextStepAlreadyChosen();
}

const Action* SetplayManager::currentAction(const Context& world) {
    assert(currentSetplay);
    return currentSetplay->currentAction(world);
}

std::vector<const Transition*> SetplayManager::possibleTransitions(const Context& world) const {
    if (!currentSetplay) throw SetplayException("Trying to check possible Transitions in Setplay, but none is active!");
    return currentSetplay->possibleTransitions(world);
}

std::vector<std::unique_ptr<std::vector<Action*>>> SetplayManager::possibleActions(const Context& world) const {
    if (!currentSetplay) throw SetplayException("Trying to check possible actions in Setplay, but none is active!");
    return currentSetplay->possibleActions(world);
}

bool SetplayManager::isDone() const {
    assert(currentSetplay);
    return currentSetplay->isDone();
}

const PlayerID* SetplayManager::leadPlayer() const {
    assert(currentSetplay);
    return currentSetplay->leadPlayer();
}

const PlayerID* SetplayManager::nextStepLeadPlayer() const {
    assert(currentSetplay);
    return currentSetplay->nextStepLeadPlayer();
}

bool SetplayManager::waitTimeHasElapsed(const Context& world) const {
    assert(currentSetplay);
    return currentSetplay->waitTimeHasElapsed(world);
}

bool SetplayManager::isPassfailed(const Context& world) const {
    assert(currentSetplay);
    return currentSetplay->isPassfailed(world);
}

double SetplayManager::currentStepInitTime() const {
    if (!currentSetplay) throw SetplayException("Trying to access setplay init time, but none is active!");
    return currentSetplay->currentStepInitTime();
}

void SetplayManager::writeCurrentSetplay(std::ostream& os) const {
    assert(currentSetplay);
    currentSetplay->write(os);
}

// Templates

Setplay* SetplayManager::getSetplay(int num) const {
    for (const std::unique_ptr<Setplay>& sp : setplays)
        if (sp->id() == num) return sp.get();
    return nullptr;
}

void SetplayManager::writeSetplayNum(std::ostream& os, unsigned int setplayNumber) const {
    // setplayNumber is a position in load order from 0, with mirrors counted, not an id;
    // writeSetplayById takes the id.
    if (setplayNumber < setplays.size())
        setplays[setplayNumber]->write(os);
    else
        std::cerr << "SP: inexistent Setplay in write number:" << setplayNumber << std::endl;
}

void SetplayManager::writeSetplayById(std::ostream& os, int id) const {
    if (const Setplay* sp = getSetplay(id))
        sp->write(os);
    else
        std::cerr << "SP: inexistent Setplay in write with id:" << id << std::endl;
}

void SetplayManager::substituteNamedRegions(const Context& world) {
    // Reaches the templates alone; the running set play is a separate copy and is not touched.
    for (const std::unique_ptr<Setplay>& sp : setplays) sp->substituteNamedRegions(world);
}

// With the case base

SetplayManagerWithCBR::SetplayManagerWithCBR(const std::string& teamName_, const std::string& conf_file, bool useComm,
                                             bool limitedComm, float messageRepeatTime_, const Context& world,
                                             const std::string& caseBase_file, bool must_retain_newCases)
    : SetplayManager(teamName_, conf_file, useComm, limitedComm, messageRepeatTime_, world),
      cbrManager(new CBRManager(caseBase_file, must_retain_newCases)),
      numOpps_nearBall(0) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

SetplayManagerWithCBR::~SetplayManagerWithCBR() {
    // cbrManager is still alive in the destructor body. A set play still running now is not dealt
    // with as an end, so no revision is made for it.
    if (cbrManager) cbrManager->retainCase();
}

void SetplayManagerWithCBR::describeSituation(const Context& world) {
    // The description is created at the first activation and then updated in place, so a pointer
    // from getProblemContext stays valid as long as the manager lives.
    if (problem_context)
        problem_context->update(world, numOpps_nearBall);
    else
        problem_context.reset(new ProblemContext(world, numOpps_nearBall));
}

// Describes the situation at the start, because dealWithSetplayEnd revises the case base with it
// later. After a received init message the opponent count is the one from the last
// autoActivateSetplay, or 0 before any.
void SetplayManagerWithCBR::activateSetplay(const InitMessage& init, const Context& world) {
    describeSituation(world);
    SetplayManager::activateSetplay(init, world);
}

void SetplayManagerWithCBR::autoActivateSetplay(const Context& world, unsigned int nOpps_nearBall) {
    numOpps_nearBall = nOpps_nearBall;
    describeSituation(world);
    const std::vector<Setplay*> feasible = feasibleSetplays(world);
    if (feasible.empty()) return;
    std::vector<CBRManager::SetplayId> ids;
    // Each candidate is described by its id, its number of steps and the summed distance of the
    // chosen players from their places.
    for (Setplay* sp : feasible)
        ids.push_back({sp->id(), static_cast<unsigned>(sp->getSteps().size()),
                       sp->SumParticipatingPlayersDistanceFromPos(world)});
    const int chosen = selectSetplayByCBR(ids);
    if (chosen == CBRManager::NO_SETPLAY) return;
    Setplay* tpl = getSetplay(chosen);
    if (!tpl) return;
    // Raises the kick-off mark for the time of the set play; dealWithSetplayEnd lowers it again.
    if (isKickOffCondition(tpl->getSteps().front()->condition)) world.setKickOffSetplay(true);
    std::cerr << "Chose: " << chosen << " real: " << tpl->id() << " steps: " << tpl->getSteps().size() << std::endl;
    // The situation is described already.
    SetplayManager::activateSetplay(
        InitMessage(world.time(), tpl->id(), &tpl->participatingPlayersDistanceFromPositions(world)), world);
}

// The case base learns of the end through dealWithSetplayEnd.
void SetplayManagerWithCBR::finish(const Context& world) { SetplayManager::finish(world); }

int SetplayManagerWithCBR::selectSetplayByCBR(const std::vector<CBRManager::SetplayId>& possible) {
    std::cerr << "SP: choosing SP by CBR: caseBase null:" << (cbrManager ? 0 : 1)
              << " number of possible SPs:" << possible.size() << std::endl;
    return cbrManager->selectSetplay(possible, problem_context.get());
}

void SetplayManagerWithCBR::dealWithSetplayEnd(const Context& world) {
    assert(currentSetplay);
    if (cbrManager && problem_context) {
        std::cerr << "Revising Solution " << std::endl;
        Setplay& sp = *currentSetplay;
        // The end is dealt with even when the case cannot be told.
        try {
            // Steps count from 0, so an end in step 2 is passed as 3.
            cbrManager->reviseSolution(problem_context.get(), sp.isSuccessful(), sp.currentStepNumber() + 1,
                                       {sp.id(), static_cast<unsigned>(sp.getSteps().size()),
                                        sp.SumParticipatingPlayersDistanceFromPos(world)});
        } catch (const std::exception& e) {
            std::cerr << "SP: case base not revised: " << e.what() << std::endl;
        }
    }
    world.setKickOffSetplay(false);
    // Comes last, because it destroys the set play that the revision above reads.
    SetplayManager::dealWithSetplayEnd(world);
}

void SetplayManagerWithCBR::abort(const Context& world) {
    assert(currentSetplay);
    // Logged before the base class runs, as name and step are gone with the set play afterwards.
    std::cerr << "SetplayManagerWithCBR:: Setplay Abortado - Name: " << currentSetplay->getName()
              << "current step: " << currentSetplay->currentStepNumber() << std::endl;
    SetplayManager::abort(world);
}

}  // namespace setplay
}  // namespace ostrevanda
