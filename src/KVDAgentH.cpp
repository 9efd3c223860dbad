/*
 * Runs the player's decision cycle: think() refreshes the set-piece taker and the strategy, picks
 * a routine from the play mode, sends the team communication, directs the gaze and finally
 * executes the chosen motion. The routines do not move the body themselves; they leave a behaviour
 * in agentActions->currBehavior, which think() executes at its end. Around goals and kick-offs
 * they beam the player to its strategic position, and otherwise they hand over to the normal or
 * the training decision. State is shared through the world state, the strategy and the agent
 * state, so the order of steps within a cycle matters.
 */
#include "KVDAgentH.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "logger/LoggerBuffer.h"
#include "physics/AgentModel.h"
#include "setplay/SetplayManager.h"
#include "skills/AgentActions.h"
#include "skills/Behavior.h"
#include "skills/SlotBehavior.h"
#include "skills/omniMidLevelSkill/omniMidLevelSkill.h"
#include "strategy/DefenseMarker.h"
#include "strategy/Pass.h"
#include "strategy/Receiver.h"
#include "strategy/Strategy.h"
#include "strategy/setplays/SetplayAction.h"
#include "strategy/setplays/SetplayController.h"
#include "utils/RobovizLogger.h"
#include "utils/communication/AgentComm.h"
#include "world/Ball.h"
#include "world/GameState.h"
#include "world/Player.h"
#include "world/Vision.h"
#include "utils/Logger.h"
#include "utils/LoggerMatlab.h"
#include "utils/Singleton.h"
#include "utils/communication/TrainingComm.h"
#include "world/AgentState.h"
#include "world/WorldState.h"

namespace {

// Matches the text exactly, case included. Any other text gives -1, which the constructor and
// decide() read as no training.
int trainingModeOf(const std::string& text)
{
    if (text == "kick")
        return KVDAgentH::KICK_TRAINING;
    if (text == "decisionKick")
        return KVDAgentH::DECISION_KICK_TRAINING;
    if (text == "decisionActive")
        return KVDAgentH::ACTIVE_TRAINING;
    if (text == "demo")
        return KVDAgentH::DEMO_TRAINING;
    return -1;
}

}  // namespace

// The base constructor runs first and has already filled the world state and the strategy. The
// helpers take the world state from its singleton because the member ws is still null while the
// initialiser list runs. They also copy agentActions, so that member must stay declared before
// them in the class.
KVDAgentH::KVDAgentH(const std::string& robotfile, const std::string& team, unsigned int& unum,
                     const std::string& host, int port, Vector3f* beam, bool opt,
                     const std::string& optS, const std::string& prepare, bool kicker,
                     bool goalie, const std::string& trainingMode, int trainingPort)
    : HumanoidAgent(robotfile, team, unum, host, port, beam), cont{false, 0, 0, 0},
      optimize(opt), optServer(optS), prepareFunction(prepare),
      trainingModeInt(trainingModeOf(trainingMode)), trainingPort(trainingPort),
      trcomm(nullptr),
      bGetupFrontTurningLeft(false), bGetupFrontTurningRight(false), ws(nullptr), mod(nullptr),
      log(nullptr), aState(nullptr), penaltyKicker(false), penaltyGoalie(false),
      ballPrediction(0), MsgBahavior(), mCollect(), theirKickoffPos(0, 0), setKVDKickoff(true),
      secondKickoffPhase(false), situation(), setplayEstatico(), currentBehavior(0), bOmniMidLevelSkill(),
      agentActions(&Singleton<AgentActions>::getInstance()), mVision(),
      goalieSubstitute(&Singleton<WorldState>::getInstance(), agentActions),
      catchBall(&Singleton<WorldState>::getInstance(), agentActions), carryBall(),
      offensiveMarker(&Singleton<WorldState>::getInstance(), agentActions), receiveBall(),
      passBall(), defenseMarker(&Singleton<WorldState>::getInstance(), agentActions), deciseKickAction(0), lastAction(0), actions(agentActions),
      passBlock(&Singleton<WorldState>::getInstance(), agentActions),
      goalKickMarking(&Singleton<WorldState>::getInstance(), agentActions)
{
    // the link is made by the first training cycle
    if (trainingModeInt >= 0)
        trcomm = &Singleton<TrainingComm>::getInstance();
    std::cerr << "TRAINING MODE INT " << trainingModeInt << "\n";
    std::cerr << "TRAINING MODE " << trainingMode << "\n";

    ws = &Singleton<WorldState>::getInstance();
    mod = &Singleton<AgentModel>::getInstance();
    log = &Singleton<Logger>::getInstance();
    aState = &Singleton<AgentState>::getInstance();
    penaltyKicker = kicker;
    penaltyGoalie = goalie;
    // think() uses this pointer without a null check, so it has to exist before the first cycle.
    setplayControl.reset(new SetplayAction());
}

KVDAgentH::~KVDAgentH()
{
    if (loggerM != nullptr) {
        // The instance is the class's own: forget it there too, so that a
        // later getInstance() builds a new one instead of returning freed memory.
        if (LoggerMatlab::uniqueInstance == loggerM)
            LoggerMatlab::uniqueInstance = nullptr;
        delete loggerM;
        loggerM = nullptr;
    }
}

// Modes not listed, including our own kick-off and set pieces, go to the play-on routine:
// QUORVEL_KICKOFF gives PLAY_ON_ROUTINE, while OPPONENT_KICKOFF gives PLAY_OFF_ROUTINE.
KVDAgentH::Routine KVDAgentH::routineFor(int playmode)
{
    switch (playmode) {
    case BEFORE_KICKOFF:
    case QUORVEL_GOAL:
    case OPPONENT_GOAL:
        return KICK_OFF_ROUTINE;
    case OPPONENT_KICKOFF:
    case OPPONENT_KICKIN:
    case OPPONENT_CORNER_KICK:
    case OPPONENT_GOAL_KICK:
        return PLAY_OFF_ROUTINE;
    default:
        return PLAY_ON_ROUTINE;
    }
}

void KVDAgentH::think()
{
    // One player per team flushes the drawings of the cycle.
    if (unum == 1) {
        const std::string all;
        RobovizLogger::Instance().swapBuffers(&all);
    }
    ws->setIsSetplayActive(setplayControl->getManager()->getSetplayManager()->isSetplayActive());
    strategy->StDec.DM_ActionPlayer = 0;
    agentActions->checkGettingUp();
    // Comes before strategyPosition() and the routine, so that both run with this cycle's
    // set-piece taker already in the world state.
    updateHandOver();
    strategyPosition();
    if (agentActions->fallCheckDue())
        aState->calculateFall();
    ws->isKick = false;

    const int pm = ws->game->playmode;
    const float t = ws->gTime;
    // Kick-off times are recorded here only within two one-second windows, ends included. At 300.4
    // in QUORVEL_KICKOFF the stored time becomes 300.4, and later cycles in the window overwrite
    // it; at 302 nothing is stored. Kick-offs after goals are timed in BehaveKickOff().
    if ((t >= 300 && t <= 301) || (t >= 180 && t <= 181)) {
        if (pm == QUORVEL_KICKOFF)
            ws->setLastQuorvelKickoff(t);
        else if (pm == OPPONENT_KICKOFF)
            ws->setLastOponentKickoff(t);
    }

    switch (routineFor(pm)) {
    case KICK_OFF_ROUTINE:
        BehaveKickOff();
        break;
    case PLAY_OFF_ROUTINE:
        BehavePlayOff();
        break;
    default:
        BehavePlayOn();
        break;
    }
    // Published after the routine, which is what sets currentBehavior for this cycle.
    ws->setCurrentBehavior(currentBehavior);
    if (LoggerBuffer::tracing()) {
        const Vector s = strategy->GetStrategicPos(static_cast<int>(unum));
        char line[160];
        std::snprintf(line, sizeof line,
                      "decision t %.2f active %d winner %d strategic %.3f %.3f behaviour %d blocking %d", ws->gTime, ws->me->getRole().getIdAlternativeRole() == ATT ? 1 : 0, ws->getCurrentActivePlayer(),
                      s.x, s.y, currentBehavior, ws->shouldPassBlock() ? 1 : 0);
        LoggerBuffer::getInstance().trace(line);
    }

    // Runs after the decision, so the receiver and target handed over are those the routine has
    // left in passBall.
    Singleton<AgentComm>::getInstance().communicationStep(passBall.getReceiver(), passBall.getPassTarget(),
                                                          static_cast<int>(unum));
    mVision.decideLookingDirection2();
    mVision.commitPanTilt();

    LoggerBuffer& lines = LoggerBuffer::getInstance();
    // Stamped between decision and motion, so that the time spent on either side of it can be told
    // apart.
    motionStart = std::chrono::steady_clock::now();
    // The one place in the cycle where the chosen behaviour is executed. With none chosen, the
    // body gets no motion from here.
    if (agentActions->currBehavior != nullptr) {
        lines.trace("Now executing: " + agentActions->currBehavior->getName() + "\n");
        agentActions->currBehavior->execute();
    }
    lines.imprimirLogger();
}

// Our set piece's taker, as every player of the team counts it, until it has
// handed the ball over; from the world state's two team-mates and opponent
// nearest the ball.
void KVDAgentH::updateHandOver()
{
    // No team-mate within 20 m leaves the world state's defaults.
    const int nearest = ws->closeTeamDist < 20 ? ws->closeTeam : 0;
    // The goal kick goes on until the ball leaves the penalty area: its taker
    // is the one nearest while the ball lay on its spot.
    // In the hold after our set play the referee already plays on: the
    // taker's touch has taken the set piece.
    const int pm = ws->modeHeld() ? PLAY_ON : ws->game->playmode;
    // Only our goal kick can make this false; in other modes, and during the hold, it is true. The
    // spot lies 1 m in front of our goal centre: with the goal at x = -15 it is (-14, 0), so a
    // ball at (-13.5, 0) is 0.5 m away and still on it, while one at (-13, 0) is not.
    const bool still =
        pm != QUORVEL_GOAL_KICK || ws->ballPos.getDistanceTo(Vector(ws->myGoalPos.x + 1, 0)) < 0.7f;
    // Gives the taker's distance to the ball and that of the nearest other player of either team.
    // If the taker is itself the closest team-mate, the second closest stands in for it: with the
    // taker at 0.4 m, the next team-mate at 2.5 m and an opponent at 1.8 m, the pair is 0.4 and
    // 1.8. A taker without a player record counts as 20 m away.
    handOver.update(pm, ws->gTime, nearest, still, ws->ballPos, [&](int taker) {
        const Player* t = ws->getOstrevandaPlayer(taker);
        return SetPieceHandOver::Near{
            t ? t->distToBall : 20,
            std::min(ws->closeOppDist, taker == ws->closeTeam ? ws->closeTeamDist2 : ws->closeTeamDist)};
    });
    ws->setPieceTaker = handOver.taker();
}

// Only prepares the beam and selects the behaviour; the execute() at the end of think() carries it
// out in the same cycle.
void KVDAgentH::beamTo(const Vector3f& pose)
{
    SlotBehavior* zero = agentActions->bZero;
    zero->init();
    zero->enableBeam(true);
    zero->setBeamPos(pose);
    agentActions->currBehavior = zero;
}

// think() has already positioned the team for the ball as seen. This moves the ball in the world
// state first and then recomputes, so the position returned belongs to a ball at the centre. The
// moved ball stays in the world state for the later steps of the cycle.
Vector KVDAgentH::positionsForKickOff()
{
    ws->ball->position = Vector3f(0, 0, 0);
    ws->ball->finalPos = Vector3f(0, 0, 0);
    strategy->ResetPositioning();
    strategy->CallStrategy();
    return strategy->GetStrategicPos(static_cast<int>(unum));
}

// True tells the caller to skip its decision for this cycle. With the last goal mode seen at clock
// 42.00, a clock of 42.06 is inside the window and 42.12 is outside.
bool KVDAgentH::postGoalWindow(bool playOff)
{
    if (!(ws->game->clockTime - ws->lastClockTimeInGoalPM < 0.1f))
        return false;
    const Vector s = positionsForKickOff();
    if (playOff)
        aState->setAgentState(AS_STANDING);
    SlotBehavior* zero = agentActions->bZero;
    // A beam already under way is left alone; calling beamTo() each cycle would initialise the
    // posture again before it could finish.
    if (!(agentActions->currBehavior == zero && !zero->finished())) {
        beamTo(Vector3f(s.x, s.y, 0));
        if (playOff)
            aState->mRising = false;
    }
    return true;
}

// Both routines outside the kick-off end here, so a training mode replaces the normal decision in
// each of them.
void KVDAgentH::decide()
{
    if (trainingModeInt < 0)
        BehaveNormalPlayer();
    else
        BehaveTraining(trainingModeInt);
}

// Decides again each cycle, even while the current behaviour is unfinished, unlike
// BehavePlayOff().
void KVDAgentH::BehavePlayOn()
{
    if (!postGoalWindow(false))
        decide();
}

void KVDAgentH::BehavePlayOff()
{
    if (postGoalWindow(true))
        return;
    // A motion in progress runs to its end before a new decision is made; think() keeps executing
    // it meanwhile.
    if (agentActions->currBehavior != nullptr && !agentActions->currBehavior->finished())
        return;
    decide();
}

void KVDAgentH::BehaveKickOff()
{
    const int pm = ws->game->playmode;
    // Stamped again in each cycle of a goal mode, so the window in postGoalWindow() counts from
    // the last such cycle, not from the goal itself.
    if (pm == QUORVEL_GOAL || pm == OPPONENT_GOAL)
        ws->lastClockTimeInGoalPM = ws->game->clockTime;
    // The sides cross over: a goal by one side is stored as the kick-off time of the other.
    if (pm == OPPONENT_GOAL)
        ws->setLastQuorvelKickoff(ws->gTime);
    else if (pm == QUORVEL_GOAL)
        ws->setLastOponentKickoff(ws->gTime);
    // Done before the early returns below, so the positions follow the centred ball in each
    // kick-off cycle, whether or not a beam is started.
    const Vector s = positionsForKickOff();
    aState->setAgentState(AS_STANDING);

    SlotBehavior* zero = agentActions->bZero;
    if (agentActions->currBehavior == zero && !zero->finished())
        return;
    // Close enough needs no beam: at (-3.2, 1.1) with a strategic position of (-3, 1) the distance
    // is about 0.22 m. The current behaviour stays selected and goes on running.
    if (s.getDistanceTo(ws->myPos) < 0.5f) {
        zero->enableBeam(false);
        return;
    }
    beamTo(kickOffBeamPose());
    aState->mRising = false;
}

// Reads the position last computed by the strategy, so BehaveKickOff() calls positionsForKickOff()
// first. Number 11 as penalty kicker gets a fixed pose instead.
Vector3f KVDAgentH::kickOffBeamPose() const
{
    if (unum == 11 && penaltyKicker)
        return Vector3f(4, 0, 0);
    const Vector s = strategy->GetStrategicPos(static_cast<int>(unum));
    return Vector3f(s.x, s.y, 0);
}
