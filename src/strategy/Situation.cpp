/*
 * Turns the play mode of the shared world state into a situation code and remembers it.
 * generateSituation works the code out through situationFromPlaymode and stores it;
 * getCurrentSituation hands back the stored value without recomputing, so it stays 0 until the
 * first generateSituation call. The world state's game object must exist by then, because it is
 * dereferenced unchecked.
 */
#include "strategy/Situation.h"

#include "utils/Singleton.h"
#include "world/WorldState.h"

namespace {

// Game seconds of the first half.
constexpr float HALF_TIME = 300;

} // namespace

Situation::Situation() : ws(&Singleton<WorldState>::getInstance()), currentSituation(0) {}

Situation::~Situation() {}

int Situation::generateSituation()
{
    currentSituation = situationFromPlaymode();
    return currentSituation;
}

int Situation::situationFromPlaymode()
{
    const GameState& game = *ws->game;
    switch (game.playmode) {
    // With side 1, a clock of 0 gives OKO and a clock of 300 gives TKO; any other side value gets
    // the reverse.
    case BEFORE_KICKOFF:
        // The left team kicks off the first half and the right team the
        // second, whose clock stands at the half time before it.
        return (game.side == 1) == (game.gameTime < HALF_TIME) ? OKO : TKO;
    case QUORVEL_KICKOFF:
    case OPPONENT_GOAL:
        return OKO;
    case OPPONENT_KICKOFF:
    case QUORVEL_GOAL:
        return TKO;
    case QUORVEL_KICKIN:
        return OKI;
    case OPPONENT_KICKIN:
        return TKI;
    case QUORVEL_CORNER_KICK:
        return OPE;
    case OPPONENT_CORNER_KICK:
        return TPE;
    case QUORVEL_FREE_KICK:
        switch (game.getPreviousMode()) {
        case OPPONENT_KICKIN:
            return OKI;
        case OPPONENT_KICKOFF:
            return TKO;
        case OPPONENT_CORNER_KICK:
            return OPE;
        case OPPONENT_GOAL_KICK:
            return ATT;
        default:
            return KCK;
        }
    case OPPONENT_FREE_KICK:
        switch (game.getPreviousMode()) {
        case QUORVEL_KICKIN:
            return TKI;
        case QUORVEL_CORNER_KICK:
            return TPE;
        case QUORVEL_KICKOFF:
            return TKO;
        default:
            return DEF;
        }
    case QUORVEL_GOAL_KICK:
        return OGK;
    case OPPONENT_GOAL_KICK:
        return TFK;
    // Play modes without a case above count as ATT, so a newly added mode lands here silently.
    default:
        return ATT;
    }
}

int Situation::getCurrentSituation() { return currentSituation; }

int Situation::situationFromGamestate() { return GM_NULL; }
