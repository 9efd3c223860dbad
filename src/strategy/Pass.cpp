/*
 * Decides whether the ball holder shoots or passes, and keeps a chosen pass for a number of
 * cycles. isActivePass is the main entry; when a kick is allowed, doPasse lays a fan of
 * trajectories from the ball, weighs interceptions, and takes a shot or else looks for a receiver.
 * clearShotAtGoal and clearPassToPlayer run similar stages on request. Each stage reads what the
 * one before wrote into trajectories and the index ranges, so their order is fixed. The outcome is
 * left in passTarget, with receiver, mode and activePass where a stage sets them, and
 * trajectoryDecided in the world state holds back a second decision.
 */
#include "strategy/Pass.h"

#include <algorithm>
#include <cmath>

#include "utils/Singleton.h"
#include "world/GameConditions.h"
#include "world/GameState.h"
#include "world/Player.h"
#include "world/WorldState.h"

namespace {

const float KICKOFF_TIME = 25.0f;
const float SHOT_FREE_DIST = 10.0f;   // farther from their goal to kick
const float NEAR_OPP_START = 10.0f;
const float MIN_CONF = 0.3f;
const float SAFE_TIME = 3.0f;         // seconds of opponent running
const float DYNAMIC_PASS_DIST = 7.0f;
const float LINE_TOLERANCE = 0.0872665f;  // 5 degrees
const float TINY = 1e-6f;

// Rounding can push a cosine just past 1, where acos gives NaN. Comparisons with NaN are false, so
// a player exactly on the line would be missed.
float clampCos(float c) { return std::max(-1.0f, std::min(1.0f, c)); }

} // namespace

// minIndice and maxIndice start as an inverted range, 1000 and 0, so that the first index found
// can lower one and raise the other. By default every own player with a shirt number may receive.
Pass::Pass()
    : StrategicBehavior(&Singleton<WorldState>::getInstance(), nullptr),
      activePass(false),
      Lx(15.0f),
      Ly(10.0f),
      goalWidth(4.2f),
      minIndice(1000.0f),
      maxIndice(0.0f),
      goalCenter(15.0f, 0),
      passTarget(20, 0),
      numTrajGoal(0),
      numTrajPass(0),
      numOppRTOBall(0),
      MO2G(0),
      mO2G(0),
      catcher(1),
      bestTraj(0),
      receiver(0),
      deadLine(0),
      mode(0),
      trajectoryDecided(false)
{
    for (const auto& entry : ws->ostrevanda)
        if (entry.second != nullptr && WorldState::isShirtNumber(entry.first))
            possibleReceiver[entry.first] = entry.second;
}

// The preset list replaces the default candidates, because the conversion clears the map first.
Pass::Pass(std::vector<int> presetPlayersUnum) : Pass()
{
    convertPlayersIdToPlayers(presetPlayersUnum);
}

// Numbers without a known player are dropped, and a repeated number gives one entry.
void Pass::convertPlayersIdToPlayers(std::vector<int> ids)
{
    possibleReceiver.clear();
    for (int id : ids) {
        for (const auto& entry : ws->ostrevanda) {
            if (entry.second == nullptr)
                continue;
            if (entry.second->unum == id) {
                possibleReceiver[id] = entry.second;
                break;
            }
        }
    }
}

Vector Pass::ballNow() const { return ws->ball != nullptr ? ws->ball->position.to2d() : ws->ballPos; }

// A passer named by a set play takes precedence over the player recorded as holding the ball.
int Pass::passerNumber() const
{
    return ws->setplayPasser != nullptr ? ws->setplayPasser->unum : ws->playWB;
}

bool Pass::isAvailable() { return isActivePass(0, Vector(0, 0), true); }

bool Pass::isActivePassFromSetplay() { return isActivePass(0, Vector(0, 0), false); }

// Tries three paths in order: adopt a set play, continue a pass already chosen, or make a new
// decision. A playerSetplay of 0 means there is no set play.
bool Pass::isActivePass(int playerSetplay, Vector targetSetplay, bool tryKickToGoal)
{
    int pm = ws->game->playmode;
    if (pm == QUORVEL_KICKIN && ws->ballPos.x >= 4)
        tryKickToGoal = false;

    bool afterKickOff = ws->gTime - ws->getLastQuorvelKickoff() < KICKOFF_TIME;
    if (playerSetplay != 0 && (afterKickOff || pm == PLAY_ON)) {
        if (ws->playerWithBall() == WorldState::ALLY && ws->playWB == ws->unum && isActiveKick() &&
            !ws->trajectoryDecided) {
            doPasse(true);
            return true;
        }
        // The set play's target and receiver are taken over without being checked against
        // opponents, and are held for PASS_CYCLES.
        passTarget = targetSetplay;
        ws->trajectoryDecided = true;
        deadLine = PASS_CYCLES;
        mode = 2;
        activePass = true;
        receiver = playerSetplay;
        return true;
    }

    WorldState::WithBall side = ws->playerWithBall();
    // Returning before the countdown leaves deadLine and activePass untouched in these modes.
    if (pm == QUORVEL_KICKOFF || pm == OPPONENT_KICKOFF || pm == QUORVEL_CORNER_KICK ||
        (pm == QUORVEL_FREE_KICK && !ws->game->getLastPlayon()))
        return false;
    // A chosen pass is held without a new look at the field: with deadLine at 2 the next two calls
    // return true, and the third goes on to the checks below. Possession is therefore tested only
    // after the countdown.
    if (deadLine >= 1) {
        --deadLine;
        activePass = true;
        return true;
    }
    if (side != WorldState::ALLY) {
        deadLine = 0;
        activePass = false;
        return false;
    }
    // Only the holder decides, and only while no trajectory has been decided; in other cases the
    // earlier activePass is returned unchanged.
    if (ws->playWB == ws->unum && isActiveKick() && !ws->trajectoryDecided)
        doPasse(tryKickToGoal);
    return activePass;
}

bool Pass::isActiveKick()
{
    int pm = ws->game->playmode;
    if (pm == QUORVEL_GOAL_KICK || pm == QUORVEL_FREE_KICK)
        return true;
    Vector ball = ballNow();
    // Starting at 10 m means that with no opponent seen clearly enough the nearest counts as 10 m
    // away, not as infinitely far.
    float nearest = NEAR_OPP_START;
    for (const auto& entry : ws->opponentTeam) {
        Player* opp = entry.second;
        if (opp == nullptr || opp->conf < MIN_CONF)
            continue;
        nearest = std::min(nearest, opp->position.to2d().getDistanceTo(ball));
    }
    // The distance an opponent runs in 3 s. At 1 m/s it must be more than 3 m from the ball, or
    // more than 1 m in our pass mode.
    float safe = SAFE_TIME * passMethods.getVelOponente();
    if (pm == PASS_QUORVEL)
        safe /= 3;
    return nearest > safe && ws->myPos.getDistanceTo(ws->theirGoalPos) > SHOT_FREE_DIST;
}

void Pass::doPasse(bool tryKickToGoal)
{
    activePass = false;
    definingTrajectories();
    if (numTrajGoal + numTrajPass < 1)
        return;
    calculaIndiceIntercepcao();
    // A shot goes before any pass. Its deadLine is 0, so it is not held over further cycles as a
    // pass is.
    if (numTrajGoal > 0 && tryKickToGoal && kickToGoal()) {
        passTarget = trajectories[bestTraj].getPontoPasse();
        mode = 1;
        activePass = true;
        receiver = 0;
        deadLine = 0;
        ws->trajectoryDecided = true;
        return;
    }
    if (mode == 1 || numTrajPass < 1)
        return;
    // Has to follow the interception step, whose index range it uses, and precede passTheBall,
    // which multiplies the features it stores.
    getFeatures();
    if (passTheBall()) {
        ws->trajectoryDecided = true;
        deadLine = PASS_CYCLES;
        passTarget = trajectories[bestTraj].getPontoPasse();
        mode = 2;
        activePass = true;
        // The kick is picked by the distance from the passer to the target: a dynamic kick below 7
        // m, a super kick from there on.
        if (receiver != 0) {
            Player* passer = ws->getOstrevandaPlayer(passerNumber());
            if (passer != nullptr)
                passMethods.setKickType(passer->position.to2d().getDistanceTo(passTarget) <
                                                DYNAMIC_PASS_DIST
                                            ? passMethods.DYNAMICKICK
                                            : passMethods.SUPERKICK);
        }
    } else if (ws->game->playmode == QUORVEL_FREE_KICK) {
        // A free kick has to be played somehow, so without a receiver the ball goes toward their
        // goal; receiver 0 means nobody.
        passTarget = ws->theirGoalPos;
        receiver = 0;
        deadLine = 0;
        mode = 2;
        activePass = true;
    }
}

void Pass::definingTrajectories()
{
    // Has to run before the fan is built, because each end point lies one kick reach from the
    // ball. With the ball at (2, 1), direction (1, 0) and a reach of 8 the pass point is (10, 1).
    passMethods.calculaTamanhoTrajetoria();
    trajectories.clear();
    Vector b = ballNow();
    std::vector<Vector> zone = passMethods.getBallZone();
    for (Vector dir : PassMethods::fanDirections(zone, passMethods.getSpacingAngle(0.5f))) {
        Trajectory t;
        t.setDirection(dir);
        t.setPontoPasse(b + dir * passMethods.alcanceChute);
        trajectories.push_back(classification(t));
    }
}

Trajectory Pass::classification(Trajectory t)
{
    Vector b = ballNow();
    Vector p = t.getPontoPasse();
    Vector dir = t.getDirection();
    float halfLength = ws->conditions->fieldLength / 2;
    float yInt = p.y;
    int cls;
    if (!passMethods.isOfftheField(p)) {
        cls = PassMethods::PASSE;
        ++numTrajPass;
    } else if (p.x > halfLength) {
        // Finds y where the line crosses the goal line. From (10, 1) with slope 0.25 and half a
        // length of 15 it is 0.25 * 5 + 1 = 2.25, which misses a goal 4.2 m wide, as half of that
        // is 2.1. The zero test avoids dividing for a direction straight across the field.
        yInt = dir.x != 0 ? dir.y / dir.x * (halfLength - b.x) + b.y : ws->conditions->fieldWidth / 2;
        if (std::fabs(yInt) < ws->conditions->goalsWidth / 2) {
            cls = PassMethods::GOAL;
            ++numTrajGoal;
        } else {
            cls = PassMethods::OUT;
        }
    } else {
        cls = PassMethods::OUT;
    }
    // Players of either team in the way turn a pass or shot into OFF. The count raised above is
    // taken back, so the totals stand for open trajectories.
    if ((cls == PassMethods::PASSE || cls == PassMethods::GOAL) &&
        (getNumObstacles(dir, 1) > 0 || getNumObstacles(dir, 0) > 0)) {
        if (cls == PassMethods::PASSE)
            --numTrajPass;
        else
            --numTrajGoal;
        cls = PassMethods::OFF;
    }
    t.setClassification(cls);
    t.setYint(yInt);
    return t;
}

// Returns 1 at the first player in the way and 0 otherwise, not a true count; classification only
// asks whether it is above 0.
int Pass::getNumObstacles(Vector dir, int team)
{
    Vector b = ballNow();
    for (int n = 1; n <= WorldState::MAX_UNUM; ++n) {
        // The holder stands at the ball and would otherwise block its own kick.
        if (team == 0 && n == ws->playWB)
            continue;
        Player* p = ws->getPlayer(team, n);
        if (p == nullptr)
            continue;
        Vector pos = p->position.to2d();
        float d = pos.getDistanceTo(b);
        // For a super kick, players between 1 and 8 m from the ball are left out; closer and
        // farther ones still block.
        if (passMethods.getKickType() == passMethods.SUPERKICK && d > 1 && d < 8)
            continue;
        if (d > passMethods.alcanceChute)
            continue;
        // A player on the ball covers every direction.
        if (d < TINY)
            return 1;
        // dir must have length 1, since only the distance d is divided out.
        float theta = std::acos(clampCos((pos - b).innerProduct(dir) / d));
        // The angle a body takes up as seen from the ball, wider for a fallen player. A standing
        // one at 2 m covers atan(0.1), about 5.7 degrees, and with the 5 degree tolerance blocks
        // lines up to about 10.7 degrees off.
        float obstacleAngle = std::atan((p->isStanding() ? 0.2f : 0.3f) / d);
        if (theta < LINE_TOLERANCE || theta - obstacleAngle < LINE_TOLERANCE)
            return 1;
    }
    return 0;
}

// Gives the distance rolled at each cycle, nearing the full reach as q shrinks the remainder. With
// a reach of 8 and q = 0.5 the entries begin -8, 0, 4, 6, and the reach itself is appended last.
std::vector<float> Pass::ballSimulation() const
{
    float q = std::pow(passMethods.atrito, passMethods.timeStep);
    std::vector<float> r;
    for (int i = 0; i < passMethods.nCycle; ++i)
        r.push_back(passMethods.alcanceChute * (1 - std::pow(q, (float)(i - 1))));
    r.push_back(passMethods.alcanceChute);
    return r;
}

void Pass::calculaIndiceIntercepcao()
{
    std::vector<float> r = ballSimulation();
    Vector b = ballNow();
    for (Trajectory& t : trajectories) {
        float I = 0;
        int cls = t.getClassification();
        if (cls == PassMethods::PASSE || cls == PassMethods::GOAL) {
            // Starts at 2 because the first two entries are not positive distances, and r[c] is a
            // divisor below.
            for (size_t c = 2; c < r.size(); ++c) {
                Vector at = b + t.getDirection() * r[c];
                // Later points on the same line lie farther out still, so the walk along it can
                // stop.
                if (at.x > Lx || std::fabs(at.y) > Ly)
                    break;
                // How far an opponent can have run by cycle c. At 1 m/s and 0.02 s a cycle, cycle
                // 50 gives 1 m; an opponent within that of the ball's point could reach it.
                float radius = passMethods.getVelOponente() * c * passMethods.timeStep;
                for (const auto& entry : ws->opponentTeam) {
                    Player* opp = entry.second;
                    if (opp == nullptr || !opp->isStanding() ||
                        opp->position.to2d().getDistanceTo(at) > radius)
                        continue;
                    // Early interceptions weigh more: with a reach of 8, one at 2 m adds 4 and one
                    // at 8 m adds 1.
                    I += passMethods.alcanceChute / r[c];
                    t.setIndiceContribuicao(I);
                    maxIndice = std::max(maxIndice, I);
                    minIndice = std::min(minIndice, I);
                }
            }
        }
        if (cls == PassMethods::PASSE && maxIndice - minIndice > 0)
            t.setIndiceContribuicao((maxIndice - I) / (maxIndice - minIndice));
    }
    // The untouched start values mean that no opponent reaches any line. This and the next test
    // keep the range above zero for the divisions that follow.
    if (minIndice == 1000.0f && maxIndice == 0.0f) {
        minIndice = 0;
        maxIndice = 1;
    }
    if (minIndice == maxIndice)
        minIndice = 0;
}

bool Pass::kickToGoal()
{
    bool found = false;
    float best = 0;
    for (size_t i = 0; i < trajectories.size(); ++i) {
        const Trajectory& t = trajectories[i];
        if (t.getClassification() != PassMethods::GOAL)
            continue;
        // Fewer chances to intercept give a higher value: index 0 gives 1, index 3 gives 0.25.
        // Ties go to the line crossing nearest the goal's centre.
        float v = 1 / (t.getIndiceContribuicao() + 1);
        // found is tested first because bestTraj may still hold an index from an earlier set of
        // trajectories.
        if (!found || v > best ||
            (v == best && std::fabs(t.getYint()) < std::fabs(trajectories[bestTraj].getYint()))) {
            found = true;
            best = v;
            bestTraj = (int)i;
        }
    }
    return found;
}

// Counts opponents strictly inside the wedge from p to the points (Lx, -Ly / 2) and (Lx, Ly / 2),
// using the signs of two cross products. From (0, 0), with these at (15, -5) and (15, 5), an
// opponent at (5, 1) gives -40 and 10 and is counted; one at (5, 2) gives -5 for the second and is
// not.
int Pass::getNumOppOnRTO(Vector p)
{
    Vector a = Vector(Lx, -Ly / 2) - p;
    Vector b = Vector(Lx, Ly / 2) - p;
    int count = 0;
    for (const auto& entry : ws->opponentTeam) {
        if (entry.second == nullptr)
            continue;
        Vector r = entry.second->position.to2d() - p;
        if (r.x * a.y - r.y * a.x < 0 && r.x * b.y - r.y * b.x > 0)
            ++count;
    }
    return count;
}

// Works in two passes, because scaling needs the extremes over all passes first.
void Pass::getFeatures()
{
    const float FAR = 1000;
    numOppRTOBall = getNumOppOnRTO(ballNow());
    MO2G = mO2G = numOppRTOBall;
    float MDG = 0, mDG = 1000, MDA = 0, mDA = 1000;
    std::vector<int> counts(trajectories.size(), 0);
    std::vector<float> goalDist(trajectories.size(), 0);
    for (size_t i = 0; i < trajectories.size(); ++i) {
        Trajectory& t = trajectories[i];
        std::vector<float> allies;
        if (t.getClassification() == PassMethods::PASSE) {
            Vector pp = t.getPontoPasse();
            counts[i] = getNumOppOnRTO(pp);
            t.setNumOppOnRTOPP(counts[i]);
            MO2G = std::max(MO2G, counts[i]);
            mO2G = std::min(mO2G, counts[i]);
            goalDist[i] = pp.getDistanceTo(goalCenter);
            t.setDistGoalToPP(goalDist[i]);
            MDG = std::max(MDG, goalDist[i]);
            mDG = std::min(mDG, goalDist[i]);
            for (const auto& entry : possibleReceiver) {
                // The holder gets no entry here. The second pass and scoreTrajectories(true) skip
                // it too, so position k means the same candidate in each.
                if (entry.first == ws->playWB)
                    continue;
                if (entry.second->isStanding()) {
                    float d = entry.second->position.to2d().getDistanceTo(pp);
                    allies.push_back(d);
                    MDA = std::max(MDA, d);
                    mDA = std::min(mDA, d);
                } else {
                    // A fallen player still takes a slot, which keeps the entries lined up with
                    // possibleReceiver.
                    allies.push_back(FAR);
                }
            }
        }
        t.setVectorDistAllyToPP(allies);
    }
    if (MO2G - mO2G > 0)
        numOppRTOBall = (MO2G - numOppRTOBall) / (MO2G - mO2G);
    // A single pass gives equal extremes and a zero range. With 1000 as the upper end, a lone pass
    // point 6 m from goal scales to 994 / 994 = 1.
    if (MDG == mDG)
        MDG = 1000;
    if (MDA == mDA)
        MDA = 1000;
    for (size_t i = 0; i < trajectories.size(); ++i) {
        Trajectory& t = trajectories[i];
        if (t.getClassification() != PassMethods::PASSE)
            continue;
        if (maxIndice - minIndice > 0)
            t.setIndiceContribuicao((maxIndice - t.getIndiceContribuicao()) / (maxIndice - minIndice));
        if (MO2G - mO2G > 0)
            t.setNumOppOnRTOPP((MO2G - counts[i]) / (MO2G - mO2G));
        // The nearest pass point to goal scales to 1 and the farthest to 0: between 4 and 12 m, a
        // distance of 6 gives 6 / 8 = 0.75.
        if (MDG - mDG > 0)
            t.setDistGoalToPP((MDG - goalDist[i]) / (MDG - mDG));
        if (MDA - mDA > 0) {
            std::vector<float> allies = t.getVectorDistAllyToPP();
            size_t k = 0;
            for (const auto& entry : possibleReceiver) {
                if (entry.first == ws->playWB)
                    continue;
                if (entry.second->isStanding() && k < allies.size())
                    allies[k] = (MDA - allies[k]) / (MDA - mDA);
                ++k;
            }
            t.setVectorDistAllyToPP(allies);
        }
    }
}

// skipHolder has to match how the distance entries were filled: true after getFeatures, false
// after calculateDistAllyIndex. A mismatch would shift k and pair candidates with another player's
// distance.
void Pass::scoreTrajectories(bool skipHolder)
{
    // The score is the product with the last standing candidate's entry; it
    // carries over to the next pass when that one has none.
    float quality = 0;
    for (Trajectory& t : trajectories) {
        if (t.getClassification() != PassMethods::PASSE)
            continue;
        if (t.getNumOppRTOPP() < numOppRTOBall) {
            // Places this trajectory behind those with a score of zero or more when they are
            // sorted.
            t.setBestQuality(-1);
            continue;
        }
        std::vector<float> allies = t.getVectorDistAllyToPP();
        size_t k = 0;
        for (const auto& entry : possibleReceiver) {
            if (skipHolder && entry.first == ws->playWB)
                continue;
            if (entry.second->isStanding() && k < allies.size())
                quality = t.getIndiceAcessoPP() * t.getNumOppRTOPP() * t.getIndiceContribuicao() *
                          t.getDistGoalToPP() * allies[k];
            ++k;
        }
        t.setBestQuality((int)quality);
    }
}

bool Pass::passTheBall()
{
    scoreTrajectories(true);
    return choseTheBestTrajectory();
}

// Sorts by falling quality in place, so an index taken earlier, bestTraj included, may point to
// another trajectory afterwards. Both choosers set bestTraj only after the sort.
void Pass::ordenaTrajetorias()
{
    for (size_t i = 0; i < trajectories.size(); ++i)
        for (size_t j = i + 1; j < trajectories.size(); ++j)
            if (trajectories[j].getBestQuality() > trajectories[i].getBestQuality())
                std::swap(trajectories[i], trajectories[j]);
}

// Takes the best-scored trajectory for which some standing candidate wins the race to the pass
// point; the receiver is the first such candidate by number, not the fastest.
bool Pass::choseTheBestTrajectory()
{
    ordenaTrajetorias();
    for (size_t i = 0; i < trajectories.size(); ++i) {
        if (trajectories[i].getClassification() != PassMethods::PASSE)
            continue;
        for (const auto& entry : possibleReceiver) {
            int unum = entry.first;
            if (unum == ws->playWB || unum == 1)
                continue;
            if (ws->isStanding(unum, false) && chooseBestReceiver((int)i, unum)) {
                bestTraj = (int)i;
                receiver = unum;
                return true;
            }
        }
    }
    return false;
}

// Compares running times to the pass point. The receiver is credited with what it runs while the
// kick is carried out: 5 m away with a 2 m head start leaves 3 m, or 3 s at 1 m/s.
bool Pass::chooseBestReceiver(int i, int unum)
{
    auto it = possibleReceiver.find(unum);
    if (it == possibleReceiver.end())
        return false;
    Vector R = it->second->position.to2d();
    Vector P = trajectories.at(i).getPontoPasse();
    float headStart = (passMethods.duracaoChute + passMethods.getKickDuration()) *
                      passMethods.velocidadeAliado;
    // Capped so that the assumed start does not overshoot the pass point.
    headStart = std::min(headStart, P.getDistanceTo(R));
    Vector start = R + (P - R).normalize() * headStart;
    float tr = P.getDistanceTo(start) / passMethods.velocidadeAliado;
    bool accepted = false;
    for (const auto& entry : ws->opponentTeam) {
        Player* opp = entry.second;
        if (opp == nullptr || !opp->isStanding())
            continue;
        float to = P.getDistanceTo(opp->position.to2d()) / passMethods.getVelOponente();
        // A tie goes to the opponent. At our own kick-off the race is not held against the
        // receiver.
        if (to <= tr && ws->game->playmode != QUORVEL_KICKOFF)
            return false;
        catcher = unum;
        accepted = true;
    }
    return accepted;
}

// Answers the question and leaves the line in bestTraj and passTarget, without setting mode,
// activePass or trajectoryDecided as doPasse does.
bool Pass::clearShotAtGoal()
{
    definingTrajectories();
    if (numTrajPass + numTrajGoal <= 0)
        return false;
    calculaIndiceIntercepcao();
    if (numTrajGoal <= 0 || !kickToGoal())
        return false;
    passTarget = trajectories[bestTraj].getPontoPasse();
    return true;
}

// Uses the same deadLine as isActivePass, so calling both in one cycle takes two steps off the
// countdown.
bool Pass::isPassing(int teamWithBall)
{
    if (deadLine >= 1) {
        --deadLine;
        return true;
    }
    if (teamWithBall != WorldState::ALLY)
        deadLine = 0;
    return false;
}

bool Pass::clearPassToPlayer(std::vector<int>)
{
    definingTrajectories();
    if (numTrajPass <= 0)
        return false;
    // This order is needed: interception sets the index range, the features are scaled by it, the
    // quality step multiplies them and sorts, and the chooser then relies on that sorting.
    calculaIndiceIntercepcao();
    calculateFeatures();
    calculateTrajQuality();
    if (!chooseBestTrajectory())
        return false;
    passTarget = trajectories[bestTraj].getPontoPasse();
    return true;
}

void Pass::calculateFeatures()
{
    numOppRTOBall = getNumOppOnRTO(ballNow());
    MO2G = mO2G = numOppRTOBall;
    for (Trajectory& t : trajectories) {
        if (t.getClassification() != PassMethods::PASSE)
            continue;
        calculateRTOIndex(t);
        calculateDistGoalIndex(t);
        calculateDistAllyIndex(t);
    }
    if (maxIndice - minIndice > 0)
        for (Trajectory& t : trajectories)
            if (t.getClassification() == PassMethods::PASSE)
                t.setIndiceContribuicao((maxIndice - t.getIndiceContribuicao()) / (maxIndice - minIndice));
}

void Pass::calculateRTOIndex(Trajectory& t)
{
    int n = getNumOppOnRTO(t.getPontoPasse());
    MO2G = std::max(MO2G, n);
    mO2G = std::min(mO2G, n);
    if (MO2G != mO2G) {
        numOppRTOBall = (MO2G - numOppRTOBall) / (MO2G - mO2G);
        n = (MO2G - n) / (MO2G - mO2G);
    }
    t.setNumOppOnRTOPP(n);
}

void Pass::calculateDistGoalIndex(Trajectory& t) { t.setDistGoalToPP(t.getPontoPasse().getDistanceTo(goalCenter)); }

// Scales distances within one trajectory, where getFeatures scales over all of them. Standing
// players 2, 5 and 8 m from the pass point get 1, 0.5 and 0.
void Pass::calculateDistAllyIndex(Trajectory& t)
{
    const float FAR = 1000;
    Vector pp = t.getPontoPasse();
    std::vector<float> allies;
    float most = 0, least = FAR;
    for (const auto& entry : possibleReceiver) {
        if (!entry.second->isStanding()) {
            allies.push_back(FAR);
            continue;
        }
        float d = entry.second->position.to2d().getDistanceTo(pp);
        allies.push_back(d);
        most = std::max(most, d);
        least = std::min(least, d);
    }
    // With nobody standing the start values differ as well, but the loop then changes no entry,
    // since it skips fallen players.
    if (most != least) {
        size_t k = 0;
        for (const auto& entry : possibleReceiver) {
            if (entry.second->isStanding())
                allies[k] = (most - allies[k]) / (most - least);
            ++k;
        }
    }
    t.setVectorDistAllyToPP(allies);
}

void Pass::calculateTrajQuality()
{
    // Here the holder has an entry of its own.
    scoreTrajectories(false);
    ordenaTrajetorias();
}

bool Pass::chooseBestTrajectory()
{
    for (size_t i = 0; i < trajectories.size(); ++i) {
        if (trajectories[i].getClassification() != PassMethods::PASSE)
            continue;
        for (const auto& entry : possibleReceiver) {
            int unum = entry.first;
            // Never the goalkeeper, never the ball holder itself.
            if (unum == 1 || unum == ws->playWB)
                continue;
            if (entry.second->isStanding() && chooseBestReceiver((int)i, unum)) {
                bestTraj = (int)i;
                receiver = unum;
                return true;
            }
        }
    }
    return false;
}

// Adds up, over the candidates, the players standing in each one's path to the pass point, so one
// player can be counted several times.
int Pass::numObstacles(int i)
{
    const float HALF_WIDTH = 0.45f;
    if (i < 0 || i >= (int)trajectories.size())
        return 0;
    Vector P = trajectories[i].getPontoPasse();
    int count = 0;
    for (const auto& entry : possibleReceiver) {
        if (entry.first == ws->playWB)
            continue;
        Vector R = entry.second->position.to2d();
        float d = R.getDistanceTo(P);
        // A candidate already on the point has no path to block and no bearing to measure.
        if (d < TINY)
            continue;
        // Within half a corridor 0.9 m wide; a point closer than that, any
        // bearing toward it.
        float limit = d > HALF_WIDTH ? std::atan(HALF_WIDTH / std::sqrt(d * d - HALF_WIDTH * HALF_WIDTH))
                                     : (float)M_PI / 2;
        // The limit narrows with distance: 30 degrees when the point is 0.9 m away, about 5.7
        // degrees at 4.5 m.
        for (int team = 0; team <= 1; ++team) {
            const std::map<int, Player*>& players = team == 0 ? ws->ostrevanda : ws->opponentTeam;
            for (const auto& other : players) {
                if (other.second == nullptr || other.second == entry.second ||
                    !WorldState::isShirtNumber(other.first))
                    continue;
                Vector q = other.second->position.to2d() - R;
                float dq = q.length();
                // Players at least as far from the candidate as the pass point is are not in
                // between, and one at the candidate's own position has no bearing.
                if (dq >= d || dq < TINY)
                    continue;
                float bearing = std::acos(clampCos(q.innerProduct(P - R) / (dq * d)));
                if (bearing <= limit)
                    ++count;
            }
        }
    }
    return count;
}
