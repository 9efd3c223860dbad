#ifndef STRATEGY_SETPLAYS_SETPLAYCONTROLLER_H
#define STRATEGY_SETPLAYS_SETPLAYCONTROLLER_H

#include <memory>
#include <string>
#include <vector>

#include "setplay/Step.h"

namespace ostrevanda {
namespace setplay {
class SetplayManagerWithCBR;
}
}  // namespace ostrevanda

class Pass;
class SetplayCondition;
class WorldState;

// Owns the set-play manager: starts set plays when this player is nearest the
// ball, lets it commit transitions, and carries the manager's messages to and
// from the world state's set-play fields.
class SetplayController {
public:
    explicit SetplayController(SetplayCondition* context);
    // The same with other definition and case-base files.
    SetplayController(SetplayCondition* context, const std::string& confFile, const std::string& caseBaseFile);
    virtual ~SetplayController();
    SetplayController(const SetplayController&) = delete;
    SetplayController& operator=(const SetplayController&) = delete;

    ostrevanda::setplay::SetplayManagerWithCBR* getSetplayManager() const { return setplayManager.get(); }

    void updateSetplay();
    // Tries to start a set play, chosen by the case base.
    void leadPlayer();
    // Starts the set play the case base chooses among the feasible ones.
    void cbrExecution();
    // Rebuilds the message text from the world state's set-play fields; false
    // when they hold no message.
    bool encodeSetplayMsg();
    std::string getMessage() const { return message; }
    void communicationImpl();
    // Keep an init or step message text in the world state's set-play fields
    // and return what was kept; init arguments that are not whole numbers are
    // left out.
    std::string decodeInitMsg(std::string sMsg);
    std::string decodeStepMsg(std::string sMsg);
    // The pieces between the delimiters, empty ones included; a trailing
    // delimiter adds none.
    static std::vector<std::string> splitString(const std::string& s, char delim);

    // The current step's transitions as last fetched (null where the condition
    // did not hold); empty without a running set play.
    const std::vector<const ostrevanda::setplay::Transition*>& getAtualTransitions() const { return transitions; }
    Pass* getPasser() const;
    // Hands the pass to the context, which keeps it.
    void setPasser(Pass* pass);

    // Opponents strictly within 3.5 m of the ball, seen or not.
    static unsigned opponentsNearBall(const WorldState& ws);

private:
    WorldState* ws;
    // The set-play message last rebuilt from the world state.
    std::string message;
    std::vector<const ostrevanda::setplay::Transition*> transitions;
    std::unique_ptr<ostrevanda::setplay::SetplayManagerWithCBR> setplayManager;
    SetplayCondition* context;
    bool mUsecbr;
};

#endif
