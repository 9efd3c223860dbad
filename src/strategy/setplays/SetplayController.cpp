/*
 * Runs set plays for this player on top of the set-play manager and mirrors their messages in the
 * world state. On an update the manager's state is advanced first, then the first transition whose
 * condition holds is committed. Outgoing messages are turned to text and decoded straight into the
 * world state's set-play fields, from which encodeSetplayMsg later rebuilds the text. Received
 * text can pass through the same two decoders, so both directions share one set of fields. The
 * context answers the manager's questions about the game and also keeps the current pass.
 */
#include "strategy/setplays/SetplayController.h"

#include <sstream>

#include "geometry/Geometry.h"
#include "setplay/SetplayManager.h"
#include "setplay/SetplayMessage.h"
#include "strategy/Pass.h"
#include "strategy/setplays/SetplayCondition.h"
#include "utils/Singleton.h"
#include "world/WorldState.h"

using namespace ostrevanda::setplay;

namespace {

const char* const SETPLAY_FILE = "formations/setplay.conf";
const char* const CASE_BASE_FILE = "formations/cbr.conf";
const float MESSAGE_REPEAT_TIME = 1.6f;

// A whole number of the text, or nothing when it does not read as one.
bool readInt(const std::string& s, int& v) {
    // The eof test refuses trailing characters, so "12" reads as 12 but "12a" fails. The range
    // test keeps the cast to int from overflowing. On failure v is untouched, and callers rely on
    // that for their defaults.
    std::istringstream in(s);
    long n = 0;
    if (!(in >> n) || !in.eof() || n < -1000000 || n > 1000000) return false;
    v = static_cast<int>(n);
    return true;
}

}  // namespace

SetplayController::SetplayController(SetplayCondition* context_)
    : SetplayController(context_, SETPLAY_FILE, CASE_BASE_FILE) {}

SetplayController::SetplayController(SetplayCondition* context_, const std::string& confFile,
                                     const std::string& caseBaseFile)
    : ws(&Singleton<WorldState>::getInstance()), context(context_), mUsecbr(true) {
    // Built in the body because setplayManager is declared before context: in the initialiser list
    // it would read context before it is set. The context must not be null here.
    setplayManager.reset(new SetplayManagerWithCBR(ws->team, confFile, true, true, MESSAGE_REPEAT_TIME, *context,
                                                   caseBaseFile, true));
}

// Defined here, where the manager's full type is known; the header only declares it, which is not
// enough to delete it.
SetplayController::~SetplayController() {}

Pass* SetplayController::getPasser() const { return context ? context->getPasser() : nullptr; }

void SetplayController::setPasser(Pass* pass) {
    // Ownership passes to this call either way: with no context to keep the pass, it is deleted.
    if (context)
        context->setPasser(pass);
    else
        delete pass;
}

void SetplayController::updateSetplay() {
    // Cleared first, so each early return below leaves no stale transitions on offer.
    transitions.clear();
    if (!setplayManager->isSetplayActive()) {
        ws->leadPlayer = -1;
        return;
    }
    setplayManager->updateInternalState(*context);
    // Asked again because the update just made may have ended the set play.
    if (!setplayManager->isSetplayActive() || !setplayManager->thisPlayerParticipates(*context)) return;
    transitions = setplayManager->possibleTransitions(*context);
    // A step already chosen is not chosen twice, but its transitions stay available to callers.
    if (setplayManager->isNextStepAlreadyChosen()) return;
    // List order is the priority. With {null, null, A, B} index 2 is committed and B is not
    // considered; the null entries must stay, since the manager is given the index.
    for (unsigned i = 0; i < transitions.size(); ++i) {
        if (transitions[i]) {
            setplayManager->chosenTransition(i, *context);
            break;
        }
    }
    // The step may have moved on: these transitions are no longer offered.
    if (!setplayManager->isSetplayActive()) transitions.clear();
}

void SetplayController::leadPlayer() {
    if (mUsecbr) cbrExecution();
}

void SetplayController::cbrExecution() { setplayManager->autoActivateSetplay(*context, opponentsNearBall(*ws)); }

unsigned SetplayController::opponentsNearBall(const WorldState& w) {
    const Circle nearBall(w.ballPos, 3.5f);
    unsigned count = 0;
    for (auto it = w.beginOpponents(); it != w.endOpponents(); ++it)
        if (it->second && nearBall.isInside(it->second->position.to2d())) ++count;
    return count;
}

// Type 1 with id 7 and participants 2 and 5 gives "S7 2 5"; type 2 going from step 1 to step 3
// gives "1 3". For other types the earlier message text is left as it was.
bool SetplayController::encodeSetplayMsg() {
    if (ws->typeSetplayMsg == 1) {
        message = "S" + std::to_string(ws->setplayId);
        for (int p : ws->setplayParticipants) message += " " + std::to_string(p);
        return true;
    }
    if (ws->typeSetplayMsg == 2) {
        message = std::to_string(ws->currentSetplayStep) + " " + std::to_string(ws->nextSetplayStep);
        return true;
    }
    return false;
}

void SetplayController::communicationImpl() {
    if (!setplayManager->willCommunicate(*context)) return;
    // Set before the message is fetched, so this player becomes the lead even if no message comes
    // back.
    ws->leadPlayer = ws->unum;
    const std::unique_ptr<SetplayMessage> m = setplayManager->messageToSend(*context);
    if (!m) return;
    if (m->isInit()) {
        decodeInitMsg(m->toString());
        return;
    }
    decodeStepMsg(m->toString());
    // The number last heard may be a newer set play's, which this end would end.
    const Setplay* sp = setplayManager->getCurrentSetplay();
    // Step text carries no id, so it is taken from the manager; once the set play has ended, the
    // last ended one supplies it.
    ws->setplayId = sp ? sp->id() : setplayManager->lastEndedSetplayId();
}

std::vector<std::string> SetplayController::splitString(const std::string& s, char delim) {
    std::vector<std::string> pieces;
    std::istringstream in(s);
    std::string piece;
    while (std::getline(in, piece, delim)) pieces.push_back(piece);
    return pieces;
}

std::string SetplayController::decodeInitMsg(std::string sMsg) {
    const std::vector<std::string> pieces = splitString(sMsg, ' ');
    ws->typeSetplayMsg = 1;
    ws->setplayParticipants.clear();
    // The id follows the "S".
    const std::string first = pieces.empty() ? std::string() : pieces[0];
    int id = 0;
    // The size test must come first, since substr(1) throws on an empty string. An id that does
    // not read as a number becomes 0.
    ws->setplayId = first.size() > 1 && readInt(first.substr(1), id) ? id : 0;
    std::string kept = "S" + std::to_string(ws->setplayId);
    // For "S7 2 x 5" the participants become 2 and 5, and the returned text is "S7 2 5".
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        int n = 0;
        if (!readInt(pieces[i], n)) continue;
        ws->setplayParticipants.push_back(n);
        kept += " " + std::to_string(n);
    }
    return kept;
}

std::string SetplayController::decodeStepMsg(std::string sMsg) {
    const std::vector<std::string> pieces = splitString(sMsg, ' ');
    ws->typeSetplayMsg = 2;
    // A missing or unreadable step stays -1, so "2" is kept as "2 -1".
    int current = -1, next = -1;
    if (pieces.size() > 0) readInt(pieces[0], current);
    if (pieces.size() > 1) readInt(pieces[1], next);
    ws->currentSetplayStep = current;
    ws->nextSetplayStep = next;
    return std::to_string(current) + " " + std::to_string(next);
}
