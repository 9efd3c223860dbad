/*
 * Turns one server message of sensor lists into updates of the shared WorldState, AgentModel and
 * AgentComm singletons. parseMessage wraps the text into a single list, has it parsed into a tree
 * and hands the inner lists to parseSexp, which picks a handler by the head word. Handlers check
 * that the values they need are present before passing them on, so a malformed element is dropped
 * while its neighbours still count. Heard text is decoded during this walk but merged after
 * WorldState::update, and the foot contacts gathered in file-level flags reach the model last.
 */
#include "utils/communication/MessageParser.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "physics/AgentModel.h"
#include "physics/Types.h"
#include "utils/Singleton.h"
#include "utils/communication/AgentComm.h"
#include "world/WorldState.h"

// Set by parseFRP when a foot sensor reports in the current message and cleared at the start of
// the next one that parses. A sensor that is absent from a message therefore counts as not
// touching.
bool receivedLFrp = false;
bool receivedRFrp = false;
bool receivedLFrpToe = false;
bool receivedRFrpToe = false;

namespace {

// Lets a unique_ptr own the parsed tree, so that it is freed on whichever path parseMessage
// returns. Strings taken from the tree point into it and die with it.
struct TreeDeleter {
    void operator()(sexp_t* tree) const { destroy_sexp(tree); }
};

// Accepts null, so callers can pass the end of a list without testing for it first.
bool isValue(const sexp_t* e) { return e != nullptr && e->ty == SEXP_VALUE && e->val != nullptr; }

// The text heading a list, or null when the node is no list or its first
// element is no value.
const char* headOf(const sexp_t* node)
{
    if (node == nullptr || node->ty != SEXP_LIST)
        return nullptr;
    return isValue(node->list) ? node->list->val : nullptr;
}

// The first byte decides most compares without a call.
inline bool is(const char* text, const char* name)
{
    return text[0] == name[0] && std::strcmp(text, name) == 0;
}

// The server writes short decimals ("-58.15"): up to 7 digits with an
// optional point are read directly (an exact quotient of doubles rounds to the
// same float as strtof); anything else goes to strtof.
float toFloat(const char* text)
{
    // Indexed by the number of digits after the point, at most 7 because longer numbers leave the
    // fast path.
    static const double POW10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7};
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    uint32_t mantissa = 0;
    int digits = 0;
    int decimals = -1;
    for (;; ++p) {
        // A character below '0' wraps to a huge unsigned value, so the single test d < 10 covers
        // both ends of the digit range.
        const unsigned d = static_cast<unsigned char>(*p) - '0';
        if (d < 10) {
            // Seven digits keep the mantissa at 9999999 or less, which fits uint32_t. On the
            // eighth the loop stops at a character that is not the terminator, which sends the
            // text to strtof.
            if (++digits > 7)
                break;
            mantissa = mantissa * 10 + d;
            if (decimals >= 0)
                ++decimals;
        } else if (*p == '.' && decimals < 0) {
            // From here on digits count as decimals; a second point ends the loop and leaves the
            // text to strtof.
            decimals = 0;
        } else {
            break;
        }
    }
    // Reaching the terminator proves that the whole text was consumed. For "-58.15" the mantissa
    // is 5815 with 2 decimals, so 5815 / 100 gives 58.15 and the sign makes it -58.15.
    if (*p == '\0' && digits > 0 && digits <= 7) {
        const double v = mantissa / POW10[decimals > 0 ? decimals : 0];
        return static_cast<float>(negative ? -v : v);
    }
    float v = std::strtof(text, nullptr);
    // strtof accepts "nan" and "inf" and overflows to infinity; these become 0 so that no such
    // value gets into the world or body model.
    return std::isfinite(v) ? v : 0.0f;
}

// Text without a leading number gives 0. Values outside the int range are clamped, because long
// may be wider than int and a plain cast would change the number.
int toInt(const char* text)
{
    long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// A goal count, kept within 0 to 9999 so that counting goals on top of it
// cannot overflow.
int toScore(const char* text) { return std::min(std::max(toInt(text), 0), 9999); }

// n values in a row from e on; false when the list ends first or holds a
// list among them.
bool takeValues(const sexp_t* e, const char** out, int n)
{
    // Elements beyond the n wanted are ignored. On failure the first entries of out may already be
    // written, so callers must not use them.
    for (int i = 0; i < n; ++i, e = e->next) {
        if (!isValue(e))
            return false;
        out[i] = e->val;
    }
    return true;
}

// Handles at most three numbers, the size of the local array. Nothing is written to out unless all
// n values are present.
bool takeFloats(const sexp_t* e, float* out, int n)
{
    const char* text[3];
    if (n > 3 || !takeValues(e, text, n))
        return false;
    for (int i = 0; i < n; ++i)
        out[i] = toFloat(text[i]);
    return true;
}

// Leaves out untouched on failure, so a default set by the caller survives.
bool takeVector(const sexp_t* e, Vector3f& out)
{
    float v[3];
    if (!takeFloats(e, v, 3))
        return false;
    out = Vector3f(v[0], v[1], v[2]);
    return true;
}

// The elements after a list's head; null for an empty list.
const sexp_t* body(const sexp_t* list) { return list->list->next; }

// The position in this table is also the index into the parts array that parsePlayer gives to
// setPlayerData, so the order must not change on one side alone.
const char* const PLAYER_PARTS[5] = {"head", "lfoot", "rfoot", "llowerarm", "rlowerarm"};

} // namespace

MessageParser::MessageParser() : currentAgentMessage(nullptr), ispoke(false) {}

// Handles one complete server message. The text must be filtered before it is parsed, the lists
// applied before WorldState::update, and the heard message merged after it.
void MessageParser::parseMessage(const std::string& msg)
{
    line.clear();
    // The server sends several lists side by side; the wrapper makes them elements of one list,
    // with "msg" as its head, so one parse_sexp call takes them all.
    line.append("(msg ");
    line.append(msg);
    line.append(")");
    removeOppMsg(line);

    std::unique_ptr<sexp_t, TreeDeleter> tree(parse_sexp(&line[0], line.size()));
    // Without a tree, or with nothing after "msg", return before any reset: the world, the seen
    // flags and the foot contacts stay as the previous message left them.
    if (!tree || tree->ty != SEXP_LIST || tree->list == nullptr || tree->list->next == nullptr)
        return;

    WorldState& ws = Singleton<WorldState>::getInstance();
    // The flags describe a single message, so they are cleared before the walk; otherwise an
    // object or contact from an earlier cycle would pass for a current one.
    receivedLFrp = receivedRFrp = receivedLFrpToe = receivedRFrpToe = false;
    ws.resetSeenFlags();
    ispoke = false;

    for (const sexp_t* e = tree->list->next; e != nullptr; e = e->next)
        if (e->ty == SEXP_LIST)
            parseSexp(e);

    ws.update();

    // Team-mates' information is merged into the world as updated from my own sensors. Our own
    // echo follows, once the merge has released the decoded message.
    mergeHeardMessage(ws, Singleton<AgentComm>::getInstance());
    if (ispoke)
        Singleton<AgentComm>::getInstance().heardOwnMessage(ownMessage);

    // Done after the walk and for all four sensors, since a missing FRP list has to be reported as
    // no contact.
    AgentModel& model = Singleton<AgentModel>::getInstance();
    model.setFootTouch(Types::pLeft, receivedLFrp);
    model.setFootTouch(Types::pRight, receivedRFrp);
    model.setFootTouch(Types::pLeftToe, receivedLFrpToe);
    model.setFootTouch(Types::pRightToe, receivedRFrpToe);
}

// Cuts the first heard message out of the text when none comes from our team. If one does, the
// text stays whole and parseHear drops the others by team name.
void MessageParser::removeOppMsg(std::string& msg)
{
    // Every "(hear TEAM " is also a "(hear ": one pass over those finds both
    // the first heard message and whether one is our own.
    static const char HEAR[] = "(hear ";
    const size_t hearLength = sizeof HEAR - 1;
    const std::string& team = Singleton<WorldState>::getInstance().team;
    const char* text = msg.data();
    const size_t length = msg.size();
    size_t first = std::string::npos;
    for (size_t at = 0; at < length;) {
        const void* found = memmem(text + at, length - at, HEAR, hearLength);
        if (found == nullptr)
            break;
        const size_t start = static_cast<size_t>(static_cast<const char*>(found) - text);
        const size_t name = start + hearLength;
        // The length test keeps the index of the character after the name within the text. That
        // character must be a space, so for a team "Abc" the text "(hear Abcd 12" does not match.
        if (name + team.size() < length && msg.compare(name, team.size(), team) == 0 &&
            text[name + team.size()] == ' ')
            return;
        if (first == std::string::npos)
            first = start;
        // Moving one past the start is enough not to find the same place again.
        at = start + 1;
    }
    if (first == std::string::npos)
        return;
    std::string::size_type end = msg.find(')', first);
    if (end == std::string::npos)
        return;
    // Removes the list with both parentheses, which keeps the remaining text balanced for
    // parse_sexp.
    msg.erase(first, end - first + 1);
}

// Picks the handler for one top-level list. A non-null head proves that the list has a first
// element, which is what lets the handlers call body on it.
void MessageParser::parseSexp(const sexp_t* exp)
{
    const char* head = headOf(exp);
    if (head == nullptr)
        return;
    if (is(head, "HJ"))
        parseHingeJoint(exp);
    else if (is(head, "FRP"))
        parseFRP(exp);
    else if (is(head, "See"))
        parseVision(exp);
    else if (is(head, "GYR"))
        parseGyro(exp);
    else if (is(head, "ACC"))
        parseAcc(exp);
    else if (is(head, "time"))
        parseTime(exp);
    else if (is(head, "GS"))
        parseGameState(exp);
    else if (is(head, "hear"))
        parseHear(exp);
    else
        std::fprintf(stderr, "EVAL: Unknown = %s\n", head);
}

// If "now" appears without a value, the clock keeps its old reading. Other keys are skipped.
void MessageParser::parseTime(const sexp_t* exp)
{
    if (body(exp) == nullptr)
        return;
    float now = 0;
    for (const sexp_t* s = body(exp); s != nullptr; s = s->next) {
        const char* key = headOf(s);
        if (key != nullptr && is(key, "now") && !takeFloats(body(s), &now, 1))
            return;
    }
    Singleton<WorldState>::getInstance().setClockTime(now);
}

// Applies a game state list as a whole or not at all: one known key without its values rejects the
// entire list, so the world never gets half of it.
void MessageParser::parseGameState(const sexp_t* exp)
{
    if (body(exp) == nullptr)
        return;
    // First every known key must carry its values; then they are applied in
    // message order.
    static const struct {
        const char* key;
        int values;
    } FIELDS[] = {{"t", 1}, {"bp", 3}, {"pm", 1}, {"unum", 1}, {"team", 1}, {"sl", 1}, {"sr", 1}};
    for (const sexp_t* s = body(exp); s != nullptr; s = s->next) {
        const char* key = headOf(s);
        if (key == nullptr)
            continue;
        for (const auto& field : FIELDS) {
            // Three entries match the largest count in FIELDS, that of "bp"; a key with more
            // values needs a larger array here.
            const char* text[3];
            if (is(key, field.key) && !takeValues(body(s), text, field.values))
                return;
        }
    }

    WorldState& ws = Singleton<WorldState>::getInstance();
    for (const sexp_t* s = body(exp); s != nullptr; s = s->next) {
        const char* key = headOf(s);
        if (key == nullptr)
            continue;
        // The first pass has shown that known keys have their values, so args->val below needs no
        // null test. A key handled here must therefore also be listed in FIELDS.
        const sexp_t* args = body(s);
        if (is(key, "t")) {
            ws.setGameTime(toFloat(args->val));
        } else if (is(key, "bp")) {
            Vector3f bp;
            takeVector(args, bp);
            ws.setTrueBallPos(bp.x, bp.y, bp.z);
        } else if (is(key, "pm")) {
            ws.setPlaymode(args->val);
        } else if (is(key, "unum")) {
            ws.setUnum(toInt(args->val));
        } else if (is(key, "team")) {
            ws.setSide(args->val);
        } else if (is(key, "sl")) {
            // "sl" is the left score and "sr" the right one. With side 1, "sl" 2 and "sr" 1 store
            // 2 goals for us and 1 for the opponent; with side 2 the same message stores 1 and 2.
            // The side is read as each score is applied.
            int goals = toScore(args->val);
            if (ws.game->side == 1)
                ws.game->ostrevandaGoals = goals;
            else
                ws.game->opponentGoals = goals;
        } else if (is(key, "sr")) {
            int goals = toScore(args->val);
            if (ws.game->side == 2)
                ws.game->ostrevandaGoals = goals;
            else
                ws.game->opponentGoals = goals;
        }
    }
}

namespace {

// The vector under `key` of a named sensor reading ("n" names the sensor);
// false when the reading is empty or a value is missing.
bool sensorVector(const sexp_t* exp, const char* key, Vector3f& value)
{
    if (body(exp) == nullptr)
        return false;
    // A reading that has other elements but lacks the key yields this zero vector and still counts
    // as valid.
    value = Vector3f(0, 0, 0);
    for (const sexp_t* s = body(exp); s != nullptr; s = s->next) {
        const char* head = headOf(s);
        const char* name;
        if (head == nullptr)
            continue;
        if (is(head, key) && !takeVector(body(s), value))
            return false;
        // The name is checked for presence but not used, so the reading is taken whichever sensor
        // sent it.
        if (is(head, "n") && !takeValues(body(s), &name, 1))
            return false;
    }
    return true;
}

} // namespace

void MessageParser::parseGyro(const sexp_t* exp)
{
    Vector3f rate;
    if (sensorVector(exp, "rt", rate))
        Singleton<AgentModel>::getInstance().setGyroRate(rate);
}

void MessageParser::parseAcc(const sexp_t* exp)
{
    Vector3f acc;
    if (sensorVector(exp, "a", acc))
        Singleton<AgentModel>::getInstance().setAccelerometer(acc);
}

// Name and angle may come in either order; the joint is set after the loop and only when both were
// found, so an incomplete reading leaves the model's old angle.
void MessageParser::parseHingeJoint(const sexp_t* exp)
{
    const char* name = nullptr;
    float angle = 0;
    bool hasAngle = false;
    for (const sexp_t* s = body(exp); s != nullptr; s = s->next) {
        const char* key = headOf(s);
        if (key == nullptr)
            continue;
        if (is(key, "n")) {
            if (!takeValues(body(s), &name, 1))
                return;
        } else if (is(key, "ax")) {
            if (!takeFloats(body(s), &angle, 1))
                return;
            hasAngle = true;
        }
    }
    if (name != nullptr && hasAngle)
        Singleton<AgentModel>::getInstance().setHingeJointAngle(name, angle);
}

// Contact point and force default to zero when their element is absent, but an element with
// missing numbers discards the whole reading, and the foot then counts as not touching.
void MessageParser::parseFRP(const sexp_t* exp)
{
    const char* name = nullptr;
    Vector3f contact(0, 0, 0);
    Vector3f force(0, 0, 0);
    for (const sexp_t* s = body(exp); s != nullptr; s = s->next) {
        const char* key = headOf(s);
        if (key == nullptr)
            continue;
        if (is(key, "n")) {
            if (!takeValues(body(s), &name, 1))
                return;
        } else if (is(key, "c")) {
            if (!takeVector(body(s), contact))
                return;
        } else if (is(key, "f")) {
            if (!takeVector(body(s), force))
                return;
        }
    }
    if (name == nullptr)
        return;

    // The name selects both the model's part and the matching flag, so the two cannot get out of
    // step. An unknown sensor name changes nothing.
    Types::FRPParts part;
    bool* received;
    if (is(name, "lf")) {
        part = Types::pLeft;
        received = &receivedLFrp;
    } else if (is(name, "rf")) {
        part = Types::pRight;
        received = &receivedRFrp;
    } else if (is(name, "lf1")) {
        part = Types::pLeftToe;
        received = &receivedLFrpToe;
    } else if (is(name, "rf1")) {
        part = Types::pRightToe;
        received = &receivedRFrpToe;
    } else {
        return;
    }
    AgentModel& model = Singleton<AgentModel>::getInstance();
    model.setFootForce(part, force);
    model.setFootContact(part, contact);
    *received = true;
}

// Routes each seen object to its handler. Heads not listed here are skipped without a message,
// unlike in parseSexp.
void MessageParser::parseVision(const sexp_t* exp)
{
    WorldState& ws = Singleton<WorldState>::getInstance();
    // Stamped with the clock as it stands when this list is reached, so the place of the time list
    // in the message matters.
    ws.setLastVisionCTime(ws.game->clockTime);
    for (const sexp_t* s = body(exp); s != nullptr; s = s->next) {
        const char* head = headOf(s);
        if (head == nullptr)
            continue;
        // The test of the first letter spares four compares for objects that cannot be a goal
        // post; flags work the same way.
        if (head[0] == 'G' && (is(head, "G1L") || is(head, "G2L") || is(head, "G1R") ||
                               is(head, "G2R")))
            parseGoal(s);
        else if (head[0] == 'F' && (is(head, "F1L") || is(head, "F2L") || is(head, "F1R") ||
                                    is(head, "F2R")))
            parseFlag(s);
        else if (is(head, "B"))
            parseBall(s);
        else if (is(head, "P"))
            parsePlayer(s);
        else if (is(head, "mypos"))
            parseMyPos(s);
        else if (is(head, "ballpos"))
            parseBallPos(s);
    }
}

namespace {

// The reading of a seen landmark or ball: the last "pol" of the object.
// False when there is none or one lacks a number.
bool seenReading(const sexp_t* exp, Vector3f& reading)
{
    bool found = false;
    for (const sexp_t* s = body(exp); s != nullptr; s = s->next) {
        const char* key = headOf(s);
        if (key == nullptr || !is(key, "pol"))
            continue;
        // A broken "pol" rejects the object even if an earlier one was good; with several good
        // ones the last overwrites the others.
        if (!MessageParser::parsePolarCoords(s, reading))
            return false;
        found = true;
    }
    return found;
}

} // namespace

// The head doubles as the landmark's name: parseVision has already matched it against the four
// goal posts, so exp->list->val is a valid string.
void MessageParser::parseGoal(const sexp_t* exp)
{
    Vector3f pol;
    if (seenReading(exp, pol))
        Singleton<WorldState>::getInstance().setGoalRelativePosition(exp->list->val, pol.x, pol.y,
                                                                     pol.z);
}

void MessageParser::parseFlag(const sexp_t* exp)
{
    Vector3f pol;
    if (seenReading(exp, pol))
        Singleton<WorldState>::getInstance().setFlagRelativePosition(exp->list->val, pol.x, pol.y,
                                                                     pol.z);
}

void MessageParser::parseBall(const sexp_t* exp)
{
    Vector3f pol;
    if (seenReading(exp, pol))
        Singleton<WorldState>::getInstance().setBallRelativePosition(pol.x, pol.y, pol.z);
}

// Collects team, number and the seen body parts, then passes them on in one call. A malformed
// element drops the whole player rather than storing part of it.
void MessageParser::parsePlayer(const sexp_t* exp)
{
    std::string teamName;
    int id = 0;
    Vector3f readings[5];
    // A null entry means that the part was not seen. The others point into the local readings
    // array and are valid only until this method returns.
    Vector3f* parts[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};

    for (const sexp_t* s = body(exp); s != nullptr; s = s->next) {
        const char* key = headOf(s);
        if (key == nullptr)
            continue;
        const char* text;
        if (is(key, "team")) {
            if (!takeValues(body(s), &text, 1))
                return;
            teamName = text;
        } else if (is(key, "id")) {
            if (!takeValues(body(s), &text, 1))
                return;
            id = toInt(text);
        } else {
            for (int k = 0; k < 5; ++k) {
                if (!is(key, PLAYER_PARTS[k]))
                    continue;
                // A part wraps its reading, as in (head (pol 3.2 10 -5)), so body(s) is the "pol"
                // list itself and not its numbers.
                if (!parsePolarCoords(body(s), readings[k]))
                    return;
                parts[k] = &readings[k];
            }
        }
    }

    WorldState& ws = Singleton<WorldState>::getInstance();
    // Compared after the loop because the team may come after the parts. A name other than ours is
    // filed as the opponent's.
    if (teamName == ws.team) {
        ws.setPlayerData(id, WorldState::OSTREVANDA_TEAM, parts);
    } else {
        ws.setOpponentName(teamName);
        ws.setPlayerData(id, WorldState::OPPONENT_TEAM, parts);
    }
}

// The three coordinates follow the head directly, with no inner "pol" list, hence parseVector3f on
// the body.
void MessageParser::parseMyPos(const sexp_t* exp)
{
    Vector3f p;
    if (parseVector3f(body(exp), p))
        Singleton<WorldState>::getInstance().setMyPosFromMessage(p.x, p.y, p.z);
}

void MessageParser::parseBallPos(const sexp_t* exp)
{
    Vector3f p;
    if (parseVector3f(body(exp), p))
        Singleton<WorldState>::getInstance().setBallPosFromMessage(p.x, p.y, p.z);
}

// Handles one heard message, our own echo or a team-mate's; fewer than four plain values are
// ignored.
void MessageParser::parseHear(const sexp_t* exp)
{
    // TEAM TIME SENDER MESSAGE
    const char* values[4];
    if (!takeValues(body(exp), values, 4))
        return;
    // Tested before the team, since our own echo must not be decoded as news from a team-mate. It
    // is kept until parseMessage passes it to heardOwnMessage after the merge.
    if (is(values[2], "self")) {
        ispoke = true;
        ownMessage = values[3];
        return;
    }
    // Opponents speak on the same channel: only our own team's messages are
    // decoded.
    if (Singleton<WorldState>::getInstance().team != values[0])
        return;
    // The result needs no check: AgentComm keeps what it decoded, and mergeHeardMessage looks for
    // it there.
    Singleton<AgentComm>::getInstance().decode(values[3]);
}

// Expects the "pol" list itself, not its parent. Null, another head or fewer than three numbers
// give false and leave out unchanged.
bool MessageParser::parsePolarCoords(const sexp_t* node, Vector3f& out)
{
    const char* head = headOf(node);
    if (head == nullptr || !is(head, "pol"))
        return false;
    return takeVector(body(node), out);
}

bool MessageParser::parseCartesianCoords(const sexp_t* node, Vector3f& out)
{
    return parsePolarCoords(node, out);
}

// The node is the first of three bare numbers, not a list around them.
bool MessageParser::parseVector3f(const sexp_t* node, Vector3f& out)
{
    return takeVector(node, out);
}

// Merges one decoded message, looking for a simple, then a role, then a setplay one. It must run
// after the walk, which does the decoding.
void MessageParser::mergeHeardMessage(WorldState& ws, AgentComm& comm)
{
    if (comm.getSimpleMessage() != nullptr)
        ws.updateWithSimpleMsg(comm.getSimpleMessage());
    else if (comm.getRoleMessage() != nullptr)
        ws.updateWithRoleMsg(comm.getRoleMessage());
    else if (comm.getSetplayMessage() != nullptr)
        ws.updateWithSetplayMsg(comm.getSetplayMessage());
    // Runs even if nothing was merged, so that no message lives on into the next cycle and is
    // merged twice. The pointers from the getters must not be used afterwards.
    comm.deletePointers();
}
