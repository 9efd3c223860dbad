/*
 * Stores what the agent knows of the match and turns server messages into it: players, ball,
 * landmarks, play mode and set-piece spots. The constructor allocates the records and the
 * destructor frees them. setSide turns the field so that our goal is at negative x, whichever side
 * we play, and the set-piece spots rely on that. For each message resetSeenFlags has to run before
 * the sighting setters, which store relative positions and mark objects as seen. setPlaymode
 * translates the referee's text and places the ball where a restart puts it.
 */
#include "world/WorldState.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>

#include "physics/AgentModel.h"
#include "utils/Singleton.h"
#include "world/LocalizerGeometry.h"
#include "world/highlevel/HighLevelPlayerInfo.h"
#include "world/highlevel/HighLevelWorldState.h"

namespace {

// The index of a name is the index of its landmark in flags or goals, which setSide and
// landmarkKey both rely on.
const char* const FLAG_NAMES[4] = {"F1R", "F2R", "F1L", "F2L"};
const char* const GOAL_NAMES[4] = {"G1R", "G2R", "G1L", "G2L"};

int landmarkKey(const std::string& id, const char* const names[4])
{
    for (int k = 0; k < 4; ++k)
        if (id == names[k])
            return k;
    return -1;
}

// One row of the play-mode table: the texts of both sides, the codes for us
// and for the other side, whether the previous mode is kept, and whether our
// own mode starts a set play.
struct ModeRow {
    const char* left;
    const char* right;
    int own;
    int other;
    bool keepPrevious;
    bool setPlay;
};

const ModeRow MODE_TABLE[] = {
    {"KickOff_Left", "KickOff_Right", QUORVEL_KICKOFF, OPPONENT_KICKOFF, true, false},
    {"KickIn_Left", "KickIn_Right", QUORVEL_KICKIN, OPPONENT_KICKIN, true, true},
    {"corner_kick_left", "corner_kick_right", QUORVEL_CORNER_KICK, OPPONENT_CORNER_KICK, true, true},
    {"free_kick_left", "free_kick_right", QUORVEL_FREE_KICK, OPPONENT_FREE_KICK, false, true},
    {"goal_kick_left", "goal_kick_right", QUORVEL_GOAL_KICK, OPPONENT_GOAL_KICK, true, false},
    {"Goal_Left", "Goal_Right", QUORVEL_GOAL, OPPONENT_GOAL, false, false},
    {"pass_left", "pass_right", PASS_QUORVEL, PASS_OPPONENT, true, false},
};

} // namespace

WorldState::WorldState()
{
    defState = new DefensiveMarkerState();
    ball = new Ball();
    game = new GameState();
    conditions = new GameConditions();

    for (int k = 0; k < 4; ++k) {
        flags[k] = new LandMark(k + 1);
        goals[k] = new LandMark(k + 1);
        // landmarks shares these pointers, flags at 0 to 3 and goals at 4 to 7, and does not own
        // them.
        landmarks[k] = flags[k];
        landmarks[k + 4] = goals[k];
    }

    me = new Player(0);
    // Key 0 holds the agent until setUnum gives it a number.
    ostrevanda[0] = me;
    team = "Ostrevanda";

    HighLevelWorldState& summary = Singleton<HighLevelWorldState>::getInstance();
    // This extra entry makes activeVoters[n] belong to shirt number n; activeElection has none, so
    // number n sits at n - 1.
    activeVoters.push_back(false);
    for (int n = 1; n <= MAX_UNUM; ++n) {
        ostrevanda[n] = new Player(n);
        Player* opp = new Player(n);
        opp->position = Vector3f(5, -5, 0);
        opponentTeam[n] = opp;
        summary.setPlayer(OSTREVANDA_TEAM, new HighLevelPlayerInfo(n));
        summary.setPlayer(OPPONENT_TEAM, new HighLevelPlayerInfo(n));
        activeElection.push_back(std::make_pair(n, 0));
        activeVoters.push_back(false);
    }

    cycle = 0;
    game->simCycle = 0;
    gTime = cTime = 0;
    commPassPosition = Vector(11.5f, 0);
    strategy = nullptr;

    localizers = {&locXXBall, &loc2FlBall, &locXXYY, &locYYBall,
                  &locYYOther, &locHeight, &locXXHeight};

    // The body model places its parts on the field, stamps its sensor
    // samples and foot strikes through the process's world state.
    static bool bodyModelConnected = false;
    // Registered once per process. The callbacks look the singleton up when they run instead of
    // capturing this, so they do not depend on the object that registered them.
    if (!bodyModelConnected) {
        bodyModelConnected = true;
        AgentModel& body = Singleton<AgentModel>::getInstance();
        body.setRelativeToAbsolute([](const Vector3f& v) {
            return Singleton<WorldState>::getInstance().relativeToAbsoluteCoordinates(v);
        });
        body.setCycleSource(
            []() { return static_cast<double>(Singleton<WorldState>::getInstance().cycle); });
        body.setClockSource([]() { return Singleton<WorldState>::getInstance().cTime; });
    }

    closeTeam = closeOpp = 2;
    closeTeamDist = closeOppDist = 20;
    closeTeam2 = closeOpp2 = 3;
    closeTeamDist2 = closeOppDist2 = 30;
    teamWithBall = 3;
    lastTeamWithBall = 1;

    fieldLenght = 30;
    fieldWidth = 20;
    fieldHeight = 40;
    goalWidth = 2.1f;
    goalDepth = 0.6f;
    goalHeight = 0.8f;
    goalKickDist = 1;
    penaltyLength = 1.8f;
    penaltyWidth = 3.9f;
    freeKickDistance = 2;
    freeKickMoveDist = 2.2f;
    maxPlayersInsideOwnArea = 3;
    beamNoiseXY = 0.05f;
    beamNoiseAngle = 10;

    setplayId = -1;
    typeSetplayMsg = 0;
    currentSetplayStep = -1;
    nextSetplayStep = -1;
    setplayParticipants.clear();
    leadPlayer = -1;
    setplayPasser = nullptr;
}

WorldState::~WorldState()
{
    // me is one of these entries and landmarks only repeats flags and goals, so neither is deleted
    // separately.
    for (auto& entry : ostrevanda)
        delete entry.second;
    for (auto& entry : opponentTeam)
        delete entry.second;
    for (auto& entry : flags)
        delete entry.second;
    for (auto& entry : goals)
        delete entry.second;
    delete ball;
    delete game;
    delete conditions;
    delete defState;
}

void WorldState::setStrategy(Strategy* s) { strategy = s; }

void WorldState::setTeam(const std::string& name) { team = name; }

void WorldState::setOpponentName(const std::string& name) { opponentName = name; }

// Changing the number deletes the agent's record and makes a new one, so pointers to the old me
// become invalid. A number that is refused changes nothing.
void WorldState::setUnum(int number)
{
    // 0, "the server picks", only stands for a number not yet known: it
    // never replaces one.
    if (!isShirtNumber(number) && (number != 0 || me->unum != 0)) {
        std::cerr << "WorldState::setUnum: shirt number " << number << " is not 1 to "
                  << MAX_UNUM << "; ignored" << std::endl;
        return;
    }
    // Start-up sets the number before the server confirms it: keep the
    // agent's record and its history.
    if (me->unum == number) {
        unum = number;
        return;
    }

    // Going from 3 to 7 leaves a fresh Player 3, deletes the old Player 7 and makes me the new
    // one. Going from 0 to 7 adds no team-mate for key 0, so keys 1 to 11 remain.
    int previous = me->unum;
    ostrevanda.erase(previous);
    delete me;
    // The number we leave goes back to a team-mate.
    if (isShirtNumber(previous))
        ostrevanda[previous] = new Player(previous);

    std::map<int, Player*>::iterator it = ostrevanda.find(number);
    if (it != ostrevanda.end()) {
        delete it->second;
        ostrevanda.erase(it);
    }
    me = new Player(number);
    ostrevanda[number] = me;
    unum = number;
}

// Names are set on every call, but positions only once the field sizes are known, so an earlier
// call has to be repeated after they arrive.
void WorldState::setSide(const std::string& side)
{
    for (int k = 0; k < 4; ++k) {
        flags[k]->name = FLAG_NAMES[k];
        goals[k]->name = GOAL_NAMES[k];
    }

    if (side == "left") {
        game->side = 1;
        front_left = 1;
        front_right = 0;
        back_left = 3;
        back_right = 2;
    } else {
        // Any text but left counts as right. The indices swap ends, so the landmarks named R, in
        // front for the left side, are now behind.
        game->side = 2;
        front_left = 2;
        front_right = 3;
        back_left = 0;
        back_right = 1;
    }

    if (conditions->fieldLength == 0 || conditions->fieldWidth == 0 ||
        conditions->goalsWidth == 0)
        return;

    float L = conditions->fieldLength;
    float W = conditions->fieldWidth;
    float g = conditions->goalsWidth;
    float h = conditions->goalsHeight;

    // With L = 30 and W = 20 this flag goes to (-15, -10); for the left side it is index 3, F2L.
    flags[back_left]->position.set2dCoordinates(-L / 2, -W / 2);
    flags[back_right]->position.set2dCoordinates(-L / 2, W / 2);
    flags[front_left]->position.set2dCoordinates(L / 2, -W / 2);
    flags[front_right]->position.set2dCoordinates(L / 2, W / 2);

    goals[back_left]->position = Vector3f(-L / 2, -g / 2, h);
    goals[back_right]->position = Vector3f(-L / 2, g / 2, h);
    goals[front_left]->position = Vector3f(L / 2, -g / 2, h);
    goals[front_right]->position = Vector3f(L / 2, g / 2, h);

    theirGoalPos = Vector(L / 2, 0);
    myGoalPos = Vector(-L / 2, 0);
}

void WorldState::setPlaymode(const std::string& mode)
{
    int previous = game->playmode;

    // True only after the call in which the hold ends.
    holdEnded = false;
    // During the hold the text is not read, not even in the call that ends it; the next call
    // applies the mode.
    if (keepFormation) {
        // The hold after our own set play: the mode stays as it is for 3 s
        // of the clock, or until a trainer sets the clock back.
        if (gTime - timer >= 3 || gTime < timer) {
            keepFormation = false;
            holdEnded = true;
        }
    } else if (mode == "BeforeKickOff") {
        game->playmode = BEFORE_KICKOFF;
    } else if (mode == "PlayOn") {
        // PlayOn after our own set play starts the hold instead of changing the mode. With a
        // kick-in and PlayOn at gTime 40, QUORVEL_KICKIN stays; a call at 43 ends the hold and the
        // next PlayOn sets PLAY_ON.
        if (wasSetPlay) {
            wasSetPlay = false;
            keepFormation = true;
            timer = gTime;
        } else {
            game->playmode = PLAY_ON;
            game->setLastPlayon(true);
        }
    } else {
        const ModeRow* row = nullptr;
        bool own = false;
        for (const ModeRow& r : MODE_TABLE) {
            if (mode == r.left || mode == r.right) {
                row = &r;
                // KickIn_Right with side 2 is ours and gives QUORVEL_KICKIN; with side 1 it gives
                // OPPONENT_KICKIN.
                own = (mode == r.left) ? game->side == 1 : game->side == 2;
                break;
            }
        }
        if (row == nullptr) {
            game->playmode = OTHER_PLAYMODE;
        } else {
            if (row->keepPrevious)
                game->setPreviousMode(game->playmode);
            game->playmode = own ? row->own : row->other;
            if (own && row->setPlay)
                wasSetPlay = true;
            if (row->own == QUORVEL_GOAL) {
                if (own)
                    ++game->ostrevandaGoals;
                else
                    ++game->opponentGoals;
            }
        }
    }

    if (previous != BEFORE_KICKOFF && game->playmode == BEFORE_KICKOFF)
        game->half = 1;
    if (game->playmode != previous) {
        playmodeChangeCTime = cTime;
        // Until I see it there, the ball lies where the referee puts it: a
        // robot that did not see it go out (or the referee carry it to a
        // corner) walked for seconds to where it had been.
        Vector spot;
        if (setPieceSpot(spot) != SpotKnown::No) {
            // setPieceSpot has read the old ballPos by now, so it can be replaced.
            ballPos = spot;
            ball->position = Vector3f(spot.x, spot.y, static_cast<float>(locgeom::BALL_HEIGHT));
        }
    }
}

// True while the mode has changed, the ball has not been seen since and its place is not exactly
// known. A sighting at the very time of the change does not count as later.
bool WorldState::ballPlaceUnseen() const
{
    Vector spot;
    return playmodeChangeCTime >= 0 && ballSeenCTime <= playmodeChangeCTime &&
           setPieceSpot(spot) != SpotKnown::Exactly;
}

// Writes spot only when the answer is not No. Kick-ins and corners take their side from ballPos,
// and kick-ins also their x, so it must still hold the last known place when a restart begins.
WorldState::SpotKnown WorldState::setPieceSpot(Vector& spot) const
{
    // The ball's centre is as high above the ground as the ball's radius.
    const float r = static_cast<float>(locgeom::BALL_HEIGHT);
    const float side = ballPos.y < 0 ? -1 : 1;
    switch (game->playmode) {
    case QUORVEL_KICKOFF:
    case OPPONENT_KICKOFF:
        spot = Vector(0, 0);
        return SpotKnown::Exactly;
    // Ball last at (16, -10.3) on a 30 by 20 field: x is limited to 15 and y becomes -(10 - r).
    case QUORVEL_KICKIN:
    case OPPONENT_KICKIN:
        // Where it went out along the line.
        spot = Vector(std::clamp(ballPos.x, -fieldLenght / 2, fieldLenght / 2), side * (fieldWidth / 2 - r));
        return SpotKnown::AlongTheLine;
    case QUORVEL_CORNER_KICK:
    case OPPONENT_CORNER_KICK: {
        // The server's corner spot lies on the goal line halfway between
        // the goal post and the corner.
        const float x = fieldLenght / 2 - r;
        // With width 20 and goal width 2.1, post and corner are at 1.05 and 10; halfway is 5.525,
        // which is 22.1 / 4, less r. Our own corner kicks are at positive x.
        spot = Vector(game->playmode == QUORVEL_CORNER_KICK ? x : -x,
                      side * ((fieldWidth + goalWidth) / 4 - r));
        return SpotKnown::Exactly;
    }
    case QUORVEL_GOAL_KICK:
    case OPPONENT_GOAL_KICK: {
        const float x = fieldLenght / 2 - goalKickDist;
        // With length 30 and goalKickDist 1, ours is at (-14, 0) and theirs at (14, 0).
        spot = Vector(game->playmode == QUORVEL_GOAL_KICK ? -x : x, 0);
        return SpotKnown::Exactly;
    }
    default:
        return SpotKnown::No;
    }
}

// Fills game->gameTime only; the hold in setPlaymode runs on gTime.
void WorldState::setGameTime(float t) { game->gameTime = t; }

void WorldState::setClockTime(float t) { game->clockTime = t; }

void WorldState::setLastVisionCTime(float t) { lastVisionCTime = t; }

void WorldState::setIsSetplayActive(bool active) { isSetplayActive = active; }

bool WorldState::getIsSetplayActive() const { return isSetplayActive; }

void WorldState::resetSeenFlags()
{
    // Only the flags are cleared: relative positions stay from the last sighting, so readers must
    // check seen first.
    ball->seen = false;
    for (std::map<int, Player*>* players : {&ostrevanda, &opponentTeam}) {
        for (auto& entry : *players) {
            Player* p = entry.second;
            p->seen = false;
            for (MobileObject* part : p->bodyParts())
                part->seen = false;
        }
    }
    for (int k = 0; k < 4; ++k) {
        goals[k]->seen = false;
        flags[k]->seen = false;
    }
}

void WorldState::setBallRelativePosition(float distance, float horizontalAngle,
                                         float verticalAngle)
{
    if (ball == nullptr)
        ball = new Ball();
    ball->prevRelPosition = ball->relPosition;
    ball->relPosition = Vector3f(distance, horizontalAngle, verticalAngle).toCartesian();
    ball->setPosition(ball->position);
    ball->seen = true;
}

void WorldState::setFlagRelativePosition(std::string id, float distance,
                                         float horizontalAngle, float verticalAngle)
{
    int k = landmarkKey(id, FLAG_NAMES);
    if (k < 0)
        return;
    // Stays polar, so it cannot be mixed directly with the relative positions of ball and players,
    // which are Cartesian.
    flags[k]->relPosition = Vector3f(distance, horizontalAngle, verticalAngle);
    flags[k]->seen = true;
}

void WorldState::setGoalRelativePosition(std::string id, float distance,
                                         float horizontalAngle, float verticalAngle)
{
    int k = landmarkKey(id, GOAL_NAMES);
    if (k < 0)
        return;
    goals[k]->relPosition = Vector3f(distance, horizontalAngle, verticalAngle);
    goals[k]->seen = true;
}

// A null pointer means not sighted and leaves the object untouched. Only the relative position
// changes here; obj.position, which goes into the history, is still the earlier field position.
void WorldState::setObjectPosition(MobileObject& obj, Vector3f* relativePolarCoords, bool track)
{
    if (relativePolarCoords == nullptr)
        return;
    obj.prevRelPosition = obj.relPosition;
    if (track)
        obj.updatePrevPosition(obj.position);
    else
        obj.rememberPosition(obj.position);
    obj.relPosition = relativePolarCoords->toCartesian();
    obj.seen = true;
}

// parts must hold five entries in the order of Player::bodyParts, with null for a part not
// sighted.
void WorldState::setPlayerData(int number, int teamCode, Vector3f** parts)
{
    if (teamCode != OSTREVANDA_TEAM && teamCode != OPPONENT_TEAM) {
        std::cout << "WARNING (in WorldState::setPlayerData): team is neither "
                     "OSTREVANDA_TEAM nor OPPONENT_TEAM. Aborting method.";
        return;
    }
    // Only shirt numbers 1 to 11 are players.
    if (!isShirtNumber(number))
        return;

    std::map<int, Player*>& players = teamCode == OSTREVANDA_TEAM ? ostrevanda : opponentTeam;
    Player*& slot = players[number];
    if (slot == nullptr)
        slot = new Player(number);
    Player* p = slot;

    std::array<MobileObject*, 5> bodyParts = p->bodyParts();
    for (size_t i = 0; i < bodyParts.size(); ++i)
        setObjectPosition(*bodyParts[i], parts[i], false);

    // Our own sighted limbs update the parts but not the agent's own relative position.
    if (teamCode == OSTREVANDA_TEAM && number == me->unum)
        return;

    // The first sighted part stands for the whole player: head, then feet, then arms. If none was
    // sighted the player is left as it was.
    for (int i = 0; i < 5; ++i) {
        if (parts[i] != nullptr) {
            setObjectPosition(*p, parts[i]);
            break;
        }
    }
}
