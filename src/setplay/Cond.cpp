/*
 * Reads, prints, copies, mirrors and in part evaluates the conditions of set plays, written as
 * bracketed text. Cond::parse tries one parser after another, and and, or and not call it again
 * for their members, which builds a tree whose nodes own their children. A parser sets out to its
 * input first and moves it on only after a full match, so the next one can start from the same
 * text. deepCopy and inversion build new trees, the latter with mirrored regions; Context::lookup
 * answers several leaf conditions from the current world.
 */
#include "setplay/Cond.h"

#include <iostream>
#include <memory>

#include "setplay/SetplayException.h"
#include "setplay/clang/NullErr.h"
#include "setplay/simpleParsers.h"

namespace ostrevanda {
namespace setplay {

namespace {

// The separator also follows the last player, so the lists end in a blank before their closing
// bracket.
void printPlayers(std::ostream& out, const ConstPlayerList& v, const char* after) {
    for (const PlayerReference* p : v) {
        p->print(out);
        out << after;
    }
}

// Writes team only when it returns true. isRole must be asked before the cast, because only a
// reference that is no role is treated as a PlayerID.
bool wholeTeam(const ConstPlayerList& v, std::string& team) {
    if (v.size() != 1 || v[0]->isRole()) return false;
    const PlayerID* id = static_cast<const PlayerID*>(v[0]);
    if (id->number != 0) return false;
    team = id->team;
    return true;
}

ConstPlayerList teamPlayers(const std::string& team) {
    return PlayerReference::toVectorConstPlayerReference(PlayerReference::allPlayersFrom(team));
}

// A single reference with number 0 stands for a whole team.
ConstPlayerList expandWholeTeam(const ConstPlayerList& v) {
    std::string team;
    if (!wholeTeam(v, team)) return v;
    // The single reference is replaced by the team's players, so it is disposed here and the
    // caller must not use the old list again. The team name was copied out first. A name other
    // than the three below gives an empty list; a list of any other shape came back unchanged
    // above.
    disposeAll(v);
    if (team != "our" && team != "opp" && team != "any") return ConstPlayerList();
    return teamPlayers(team);
}

// The movement condition narrows a whole-team reference to opponents: "any" gives the players of
// "opp", and "our" gives an empty list. Lists that name players singly pass through as they are,
// whatever their team.
ConstPlayerList expandOpponents(const ConstPlayerList& v) {
    std::string team;
    if (!wholeTeam(v, team)) return v;
    disposeAll(v);
    if (team == "opp" || team == "any") return teamPlayers("opp");
    return ConstPlayerList();
}

// parsePlayerList works on strings and not on a Scan, so it gets the rest of the text and the
// scanner is then set to what it left over.
std::vector<PlayerReference*> readList(Scan& sc, const ParamList& params, const PlayerList& players) {
    std::string out;
    std::vector<PlayerReference*> v = PlayerReference::parsePlayerList(sc.rest(), out, params, players);
    sc.reset(out);
    return v;
}

Region* readRegion(Scan& sc, const ParamList& params, const PlayerList& players) {
    return sc.nested([&](const std::string& i, std::string& o) { return Region::parse(i, o, params, players); });
}

// This is the way back into Cond::parse, by which and, or and not read the conditions inside them.
Cond* readCond(Scan& sc, const ParamList& params, const PlayerList& players) {
    return sc.nested([&](const std::string& i, std::string& o) { return Cond::parse(i, o, params, players); });
}

// The shared reading of ppos and pmov.
template <typename C>
C* parsePlayerRegion(const std::string& in, std::string& out, const ParamList& params, const PlayerList& players,
                     const char* keyword) {
    // A failing return must leave the caller's text as it was, since Cond::parse offers the same
    // text to the next parser.
    out = in;
    Scan sc(in);
    if (!sc.kw(keyword) || !sc.kw(":players")) return nullptr;
    RefList list(readList(sc, params, players));
    Owned<Integer> bounds[2];
    const char* const keys[2] = {":min", ":max"};
    for (int i = 0; i < 2; ++i) {
        // Each bound may be missing, but :min must come before :max. With ":max 3 :min 1" the loop
        // is over when :min turns up, and the check for :region fails.
        if (!sc.kw(keys[i])) continue;
        bounds[i].reset(sc.nested([&](const std::string& a, std::string& b) { return Integer::parse(a, b, params); }));
        // A bound keyword without a readable number spoils the whole condition; the default is not
        // used in its place.
        if (!bounds[i]) return nullptr;
    }
    if (!sc.kw(":region")) return nullptr;
    Owned<Region> reg(readRegion(sc, params, players));
    if (!reg || !sc.ch(')')) return nullptr;
    // Without bounds the condition asks for at least 1 and at most 11 of the listed players.
    if (!bounds[0]) bounds[0].reset(new Integer(1));
    if (!bounds[1]) bounds[1].reset(new Integer(11));
    out = sc.rest();
    Integer* min = bounds[0].release();
    Integer* max = bounds[1].release();
    // The new condition takes over the list, the region and both bounds; nothing here may dispose
    // them after the release.
    return new C(list.release(), reg.release(), min, max);
}

template <typename C>
Cond* copyPlayerRegion(const C& c, const ParamList& params, const PlayerList& players, bool mirror) {
    Owned<Integer> min(c.getMinMatch()->deepCopy(params, players));
    Owned<Integer> max(c.getMaxMatch()->deepCopy(params, players));
    // Mirroring touches the region only; the players and the bounds are copied as they are.
    Owned<Region> reg(mirror ? c.getRegion()->inversion(params, players) : c.getRegion()->deepCopy(params, players));
    // The list is a plain vector of pointers without a holder, so it is copied last: no other copy
    // can fail after it and leave its players without an owner.
    ConstPlayerList list = copyPlayers(c.getPlayerSet(), params, players);
    Integer* pmin = min.release();
    Integer* pmax = max.release();
    return new C(list, reg.release(), pmin, pmax);
}

// Reads "(KEYWORD :players LIST )".
bool readPlayersOnly(Scan& sc, const char* keyword, const ParamList& params, const PlayerList& players,
                     RefList& list) {
    // An empty list still counts as read here. Whether it is allowed is up to the caller: bowner
    // refuses it, canShoot and nearOffsideLine accept it.
    if (!sc.kw(keyword) || !sc.kw(":players")) return false;
    list.reset(readList(sc, params, players));
    return sc.ch(')');
}

template <typename C>
C* parseComp(const std::string& in, std::string& out, const char* keyword) {
    out = in;
    Scan sc(in);
    std::string op;
    int value = 0;
    if (!sc.kw(keyword) || !sc.match(*white_p >> comparison_p[sp::assign_a(op)]) || !sc.integer(value) ||
        !sc.ch(')'))
        return nullptr;
    using rcss::util::CompOp;
    const CompOp* comp = nullptr;
    // The operator's text is looked up among the entries from L to G, and the shared instance for
    // it is used. If none fits, comp stays null and the parse fails without moving out.
    for (int i = CompOp::L; i <= CompOp::G; ++i)
        if (op == CompOp::STRINGS[i]) comp = &CompOp::instance(static_cast<CompOp::comp_t>(i));
    if (!comp) return nullptr;
    out = sc.rest();
    return new C(value, *comp);
}

// Writes operator and value in the order parseComp reads them, so a printed comparison can be
// parsed again.
template <typename C>
void printComp(std::ostream& out, const C& c, const char* keyword) {
    out << "(" << keyword << " " << c.getComp() << " " << c.getValue() << ")";
}

}  // namespace

// Cond

namespace {
typedef Cond* (*Parser)(const std::string&, std::string&, const ParamList&, const PlayerList&);

// The parse functions return pointers to their own classes, and function pointers with different
// return types cannot share one table. This wrapper gives each of them the same type.
template <typename C>
Cond* parseAs(const std::string& in, std::string& out, const ParamList& params, const PlayerList& players) {
    return C::parse(in, out, params, players);
}
}  // namespace

Cond* Cond::parse(const std::string& in, std::string& out, const ParamList& parameters, const PlayerList& players) {
    out = in;
    // Nested conditions come back into this function, so the guard is created on each entry and
    // input nested too deeply is refused instead of using up the stack.
    NestingGuard guard;
    if (guard.tooDeep()) return nullptr;
    static const Parser parsers[] = {
        &parseAs<CondPlayerPos>,
        &parseAs<CondBallPos>,
        &parseAs<CondBallOwner>,
        &parseAs<CondClearShotAtGoal>,
        &parseAs<CondClearPassToPlayer>,
        &parseAs<CondClearPassToRegion>,
        &parseAs<CondAnd>,
        &parseAs<CondOr>,
        &parseAs<CondNot>,
        &parseAs<CondPlayMode>,
        &parseAs<CondTime>,
        &parseAs<CondOurGoal>,
        &parseAs<CondOppGoal>,
        &parseAs<CondGoalDiff>,
        &parseAs<CondNearOffsideLine>,
        &parseAs<CondPlayerMov>,
        &parseAs<CondPassFailed>,
    };
    // The first parser that accepts the text wins, and the rest are not tried. A new kind of
    // condition has to be added to the table above to be found at all.
    for (Parser parser : parsers)
        if (Cond* c = parser(in, out, parameters, players)) return c;
    out = in;
    return nullptr;
}

// Library lookups

bool Context::lookup(const CondPlayMode& cond) const { return playMode() == cond.getPlayMode(); }

namespace {
// The where parameter picks the player's position or movement, so ppos and pmov share the count.
// Both bounds are included: with min 2 and max 3, counts of 2 and 3 hold while 1 and 4 do not. A
// player listed twice counts twice.
template <typename C, typename Where>
bool countPlayers(const Context& ctx, const C& cond, Where where) {
    int count = 0;
    for (const PlayerReference* p : cond.getPlayerSet())
        if (cond.getRegion()->includesPoint((ctx.*where)(*p->value()), ctx)) ++count;
    if (count < cond.getMinMatch()->value()) return false;
    return cond.getMaxMatch()->value() >= count;
}
}  // namespace

bool Context::lookup(const CondPlayerPos& cond) const { return countPlayers(*this, cond, &Context::playerPos); }

bool Context::lookup(const CondPlayerMov& cond) const { return countPlayers(*this, cond, &Context::playerMov); }

bool Context::lookup(const CondBallPos& cond) const { return cond.getRegion()->includesPoint(ballPos(), *this); }

// The world's time is passed first and the condition's value second; swapping them would turn a
// "less than" round.
bool Context::lookup(const CondTime& cond) const {
    return cond.getComp().compare(time(), static_cast<double>(cond.getValue()));
}

// CondPlayerRegion, CondPlayerPos, CondPlayerMov

CondPlayerRegion::~CondPlayerRegion() {
    // The bounds belong to this object even when it borrows the players and the region, so a
    // borrowing caller must still hand over Integers that may be disposed here.
    dispose(M_min_match);
    dispose(M_max_match);
    if (m_borrowing) return;
    disposeAll(m_players);
    dispose(m_reg);
}

// Takes over the new bound and disposes the old one. Setting the same pointer again must not
// dispose it, or the object would keep a dead bound.
void CondPlayerRegion::setMinMatch(Integer* m) {
    if (m != M_min_match) dispose(M_min_match);
    M_min_match = m;
}

void CondPlayerRegion::setMaxMatch(Integer* m) {
    if (m != M_max_match) dispose(M_max_match);
    M_max_match = m;
}

// Uses the order the parser expects and prints both bounds each time, so a condition read without
// them comes out with ":min 1 :max 11" and means the same when read again.
void CondPlayerRegion::printAs(std::ostream& out, const char* keyword) const {
    out << "(" << keyword << " :players (list ";
    printPlayers(out, m_players, " ");
    out << ") :min ";
    M_min_match->print(out);
    out << " :max ";
    M_max_match->print(out);
    out << " :region ";
    m_reg->print(out);
    out << ")";
}

void CondPlayerRegion::printPretty(std::ostream& out, const std::string& line_header) const {
    out << line_header << "are ";
    M_min_match->print(out);
    out << "-";
    M_max_match->print(out);
    out << " "
        << " (list ";
    printPlayers(out, m_players, " ");
    out << "in:" << std::endl;
    m_reg->printPretty(out, line_header + " ");
}

// A borrowed list is taken as it is. Expanding it could dispose a reference that belongs to
// someone else.
CondPlayerPos::CondPlayerPos(const ConstPlayerList& players, const Region* reg, Integer* min_match,
                             Integer* max_match, bool borrowing)
    : CondPlayerRegion(borrowing ? players : expandWholeTeam(players), reg, min_match, max_match, borrowing) {}

Cond* CondPlayerPos::deepCopy(const ParamList& a, const PlayerList& p) const {
    return copyPlayerRegion(*this, a, p, false);
}
// The mirrored form asks about the same players and the same counts, only in the inverted region.
Cond* CondPlayerPos::inversion(const ParamList& a, const PlayerList& p) const {
    return copyPlayerRegion(*this, a, p, true);
}
CondPlayerPos* CondPlayerPos::parse(const std::string& in, std::string& out, const ParamList& a,
                                    const PlayerList& p) {
    return parsePlayerRegion<CondPlayerPos>(in, out, a, p, "(ppos");
}

// As in CondPlayerPos, only an owned list is expanded, but here a whole team is reduced to its
// opponents.
CondPlayerMov::CondPlayerMov(const ConstPlayerList& playersOpponent, const Region* reg, Integer* min_match,
                             Integer* max_match, bool borrowing)
    : CondPlayerRegion(borrowing ? playersOpponent : expandOpponents(playersOpponent), reg, min_match, max_match,
                       borrowing) {}

Cond* CondPlayerMov::deepCopy(const ParamList& a, const PlayerList& p) const {
    return copyPlayerRegion(*this, a, p, false);
}
Cond* CondPlayerMov::inversion(const ParamList& a, const PlayerList& p) const {
    return copyPlayerRegion(*this, a, p, true);
}
CondPlayerMov* CondPlayerMov::parse(const std::string& in, std::string& out, const ParamList& a,
                                    const PlayerList& p) {
    return parsePlayerRegion<CondPlayerMov>(in, out, a, p, "(pmov");
}

// CondBallPos

CondBallPos::~CondBallPos() {
    // The region is disposed only if this object owns it; a borrowed one must outlive the
    // condition.
    if (m_owns) dispose(m_reg);
}

void CondBallPos::print(std::ostream& out) const {
    out << "(bpos :region ";
    m_reg->print(out);
    out << ")";
}

void CondBallPos::printPretty(std::ostream& out, const std::string& h) const {
    out << h << "is ball position at: " << std::endl;
    m_reg->printPretty(out, h + " ");
}

Cond* CondBallPos::deepCopy(const ParamList& a, const PlayerList& p) const {
    return new CondBallPos(m_reg->deepCopy(a, p));
}

// The inverted region is a new object, which the new condition then owns, so the original and its
// mirror can be destroyed in any order.
Cond* CondBallPos::inversion(const ParamList& a, const PlayerList& p) const {
    return new CondBallPos(m_reg->inversion(a, p));
}

CondBallPos* CondBallPos::parse(const std::string& in, std::string& out, const ParamList& a, const PlayerList& p) {
    out = in;
    Scan sc(in);
    if (!sc.kw("(bpos") || !sc.kw(":region")) return nullptr;
    Owned<Region> reg(readRegion(sc, a, p));
    // The region and the closing bracket are both required; out has not moved yet, so the text is
    // still whole for the next parser.
    if (!reg || !sc.ch(')')) return nullptr;
    out = sc.rest();
    return new CondBallPos(reg.release());
}

// CondBallOwner

CondBallOwner::CondBallOwner(const ConstPlayerList& players, bool ownsPlayers)
    : m_players(ownsPlayers ? expandWholeTeam(players) : players), m_owns(ownsPlayers) {}

// The same flag decided in the constructor whether the list was expanded: a borrowed list is
// neither expanded nor disposed.
CondBallOwner::~CondBallOwner() {
    if (m_owns) disposeAll(m_players);
}

void CondBallOwner::print(std::ostream& out) const {
    out << "(bowner :players "
        << " (list ";
    printPlayers(out, m_players, " ");
    out << "))";
}

void CondBallOwner::printPretty(std::ostream& out, const std::string& h) const {
    out << h << "is ball controlled by someone in ";
    printPlayers(out, m_players, " ");
    out << std::endl;
}

Cond* CondBallOwner::deepCopy(const ParamList& a, const PlayerList& p) const {
    return new CondBallOwner(copyPlayers(m_players, a, p));
}

// With no region in the condition there is nothing to mirror, so a plain copy will do.
Cond* CondBallOwner::inversion(const ParamList& a, const PlayerList& p) const { return deepCopy(a, p); }

CondBallOwner* CondBallOwner::parse(const std::string& in, std::string& out, const ParamList& a,
                                    const PlayerList& p) {
    out = in;
    Scan sc(in);
    RefList list;
    // An empty player list is refused here, although readPlayersOnly accepts it.
    if (!readPlayersOnly(sc, "(bowner", a, p, list) || list.empty()) return nullptr;
    out = sc.rest();
    return new CondBallOwner(list.release());
}

// CondClearPass and its kinds

CondClearPass::CondClearPass(const ConstPlayerList& players_from) : m_players_from(expandWholeTeam(players_from)) {}

// Disposes only the passing players; the derived classes look after their own targets.
CondClearPass::~CondClearPass() { disposeAll(m_players_from); }

// Prints only the list of passing players. The derived classes put the keyword before it and the
// closing bracket after it, so this text alone is not a condition that can be parsed.
void CondClearPass::print(std::ostream& out) const {
    out << " (list ";
    printPlayers(out, m_players_from, " ");
    out << ")";
}

void CondClearPass::printPretty(std::ostream& out, const std::string& h) const {
    out << h << "does someone in ";
    printPlayers(out, m_players_from, "");
}

void CondClearShotAtGoal::print(std::ostream& out) const {
    out << "(canShoot :players ";
    CondClearPass::print(out);
    out << ")";
}

void CondClearShotAtGoal::printPretty(std::ostream& out, const std::string& h) const {
    out << h << "does someone in ";
    printPlayers(out, m_players_from, " have a clear shot at goal");
    out << std::endl;
}

Cond* CondClearShotAtGoal::deepCopy(const ParamList& a, const PlayerList& p) const {
    return new CondClearShotAtGoal(copyPlayers(m_players_from, a, p));
}

Cond* CondClearShotAtGoal::inversion(const ParamList& a, const PlayerList& p) const { return deepCopy(a, p); }

// Unlike bowner, this parser accepts an empty list; the condition then names no shooter.
CondClearShotAtGoal* CondClearShotAtGoal::parse(const std::string& in, std::string& out, const ParamList& a,
                                                const PlayerList& p) {
    out = in;
    Scan sc(in);
    RefList list;
    if (!readPlayersOnly(sc, "(canShoot", a, p, list)) return nullptr;
    out = sc.rest();
    return new CondClearShotAtGoal(list.release());
}

CondClearPassToPlayer::CondClearPassToPlayer(const ConstPlayerList& players_from, const ConstPlayerList& players_to)
    : CondClearPass(players_from), m_players_to(expandWholeTeam(players_to)) {}

// Only the receivers are disposed here, as the base destructor runs afterwards and disposes the
// passers.
CondClearPassToPlayer::~CondClearPassToPlayer() { disposeAll(m_players_to); }

void CondClearPassToPlayer::print(std::ostream& out) const {
    out << "(canPassPl :from ";
    CondClearPass::print(out);
    out << " :to (list ";
    printPlayers(out, m_players_to, " ");
    out << "))";
}

void CondClearPassToPlayer::printPretty(std::ostream& out, const std::string& h) const {
    CondClearPass::printPretty(out, h);
    out << " have a clear pass line to someone in" << std::endl;
    printPlayers(out, m_players_to, "");
}

Cond* CondClearPassToPlayer::deepCopy(const ParamList& a, const PlayerList& p) const {
    ConstPlayerList from = copyPlayers(m_players_from, a, p);
    ConstPlayerList to;
    // from is a plain vector that frees nothing by itself, so if copying the receivers throws, the
    // passers already copied are disposed before the exception goes on.
    try {
        to = copyPlayers(m_players_to, a, p);
    } catch (...) {
        disposeAll(from);
        throw;
    }
    return new CondClearPassToPlayer(from, to);
}

Cond* CondClearPassToPlayer::inversion(const ParamList& a, const PlayerList& p) const { return deepCopy(a, p); }

CondClearPassToPlayer* CondClearPassToPlayer::parse(const std::string& in, std::string& out, const ParamList& a,
                                                    const PlayerList& p) {
    out = in;
    Scan sc(in);
    if (!sc.kw("(canPassPl") || !sc.kw(":from")) return nullptr;
    RefList from(readList(sc, a, p));
    // Both the passers and the receivers must be non-empty, otherwise the text is no match.
    if (from.empty() || !sc.kw(":to")) return nullptr;
    RefList to(readList(sc, a, p));
    if (to.empty() || !sc.ch(')')) return nullptr;
    out = sc.rest();
    ConstPlayerList f = from.release();
    return new CondClearPassToPlayer(f, to.release());
}

CondClearPassToRegion::~CondClearPassToRegion() { dispose(m_region_to); }

void CondClearPassToRegion::print(std::ostream& out) const {
    out << "(canPassReg :from ";
    CondClearPass::print(out);
    out << " :to ";
    m_region_to->print(out);
    out << ")";
}

void CondClearPassToRegion::printPretty(std::ostream& out, const std::string& h) const {
    CondClearPass::printPretty(out, h);
    out << " have a clear pass line to " << std::endl;
    m_region_to->print(out);
}

Cond* CondClearPassToRegion::deepCopy(const ParamList& a, const PlayerList& p) const {
    // The region is copied first into a holder, so a failing copy of the players needs no catch
    // block as in CondClearPassToPlayer.
    Owned<Region> r(m_region_to->deepCopy(a, p));
    ConstPlayerList from = copyPlayers(m_players_from, a, p);
    return new CondClearPassToRegion(from, r.release());
}

Cond* CondClearPassToRegion::inversion(const ParamList& a, const PlayerList& p) const {
    // Only the target region is mirrored; the same players pass the ball.
    Owned<Region> r(m_region_to->inversion(a, p));
    ConstPlayerList from = copyPlayers(m_players_from, a, p);
    return new CondClearPassToRegion(from, r.release());
}

CondClearPassToRegion* CondClearPassToRegion::parse(const std::string& in, std::string& out, const ParamList& a,
                                                    const PlayerList& p) {
    out = in;
    Scan sc(in);
    if (!sc.kw("(canPassReg") || !sc.kw(":from")) return nullptr;
    RefList from(readList(sc, a, p));
    if (from.empty() || !sc.kw(":to")) return nullptr;
    Owned<Region> reg(readRegion(sc, a, p));
    // By now the holders own the players and perhaps a region, so this return can leave without
    // any clean-up of its own.
    if (!reg || !sc.ch(')')) return nullptr;
    out = sc.rest();
    ConstPlayerList f = from.release();
    return new CondClearPassToRegion(f, reg.release());
}

// CondAnd, CondOr, CondNot

namespace {
typedef std::vector<Cond*> Storage;

// Emptying the vector afterwards keeps deleted conditions out of reach of the caller, who still
// holds it.
void deleteAll(Storage& v) {
    for (Cond* c : v) delete c;
    v.clear();
}

// Copies the members in order, each mirrored if asked. If one copy throws, those already made are
// deleted, because a vector of plain pointers would lose them.
Storage copyAll(const Storage& v, const ParamList& a, const PlayerList& p, bool mirror) {
    Storage r;
    try {
        for (const Cond* c : v) r.push_back(mirror ? c->inversion(a, p) : c->deepCopy(a, p));
    } catch (...) {
        deleteAll(r);
        throw;
    }
    return r;
}

// Reads conditions until one cannot be read and then insists on the closing bracket, so one
// malformed member fails the whole group. A group without members fails too. On true the caller
// owns the members; on false or an exception they are already deleted.
bool readMembers(Scan& sc, const char* keyword, const ParamList& a, const PlayerList& p, Storage& members) {
    if (!sc.kw(keyword)) return false;
    try {
        while (Cond* c = readCond(sc, a, p)) members.push_back(c);
    } catch (...) {
        deleteAll(members);
        throw;
    }
    if (members.empty() || !sc.ch(')')) {
        deleteAll(members);
        return false;
    }
    return true;
}

template <typename C>
C* parseMembers(const std::string& in, std::string& out, const ParamList& a, const PlayerList& p, const char* keyword) {
    out = in;
    Scan sc(in);
    Storage members;
    if (!readMembers(sc, keyword, a, p, members)) return nullptr;
    out = sc.rest();
    // The new junction takes over the conditions; the local vector goes away without deleting
    // them.
    return new C(members);
}

void printMembers(std::ostream& out, const char* keyword, const Storage& v) {
    out << "(" << keyword;
    for (const Cond* c : v) {
        out << " ";
        c->print(out);
    }
    out << ")";
}

// The line header grows by " +" at each level, so a condition two groups deep is printed behind "
// + +".
void printPrettyMembers(std::ostream& out, const std::string& h, const char* keyword, const Storage& v) {
    out << h << keyword << std::endl;
    for (const Cond* c : v) c->printPretty(out, h + " +");
}
}  // namespace

CondJunction::~CondJunction() { deleteAll(m_conds); }

void CondJunction::substituteNamedRegions(const Context& world) const {
    // Each member gets the call and passes it on to its own children, so the whole tree below this
    // group is reached.
    for (const Cond* c : m_conds) c->substituteNamedRegions(world);
}

// Stops at the first member whose result equals answer: false finds a member that fails, true one
// that holds. For results true, false, true, asking for false returns true after the second member
// and never evaluates the third. With no members the answer is false.
bool CondJunction::anyIs(bool answer, const Context& context, const char* nullMessage) const {
    for (const Cond* c : m_conds) {
        // A null member is reported as an exception before it can be used. The check comes as the
        // loop goes, so a null behind the deciding member is not noticed.
        if (!c) {
            const int line = __LINE__;
            throw rcss::util::NullErr(__FILE__, line, nullMessage);
        }
        if (c->eval(context) == answer) return true;
    }
    return false;
}

void CondAnd::print(std::ostream& out) const { printMembers(out, "and", m_conds); }
void CondAnd::printPretty(std::ostream& out, const std::string& h) const { printPrettyMembers(out, h, "and", m_conds); }
Cond* CondAnd::deepCopy(const ParamList& a, const PlayerList& p) const {
    return new CondAnd(copyAll(m_conds, a, p, false));
}
// The members are mirrored one by one and the joining itself stays, so the group means the same on
// the mirrored field.
Cond* CondAnd::inversion(const ParamList& a, const PlayerList& p) const {
    return new CondAnd(copyAll(m_conds, a, p, true));
}
CondAnd* CondAnd::parse(const std::string& in, std::string& out, const ParamList& a, const PlayerList& p) {
    return parseMembers<CondAnd>(in, out, a, p, "(and");
}

void CondOr::print(std::ostream& out) const { printMembers(out, "or", m_conds); }
void CondOr::printPretty(std::ostream& out, const std::string& h) const { printPrettyMembers(out, h, "or", m_conds); }
Cond* CondOr::deepCopy(const ParamList& a, const PlayerList& p) const {
    return new CondOr(copyAll(m_conds, a, p, false));
}
Cond* CondOr::inversion(const ParamList& a, const PlayerList& p) const {
    return new CondOr(copyAll(m_conds, a, p, true));
}
CondOr* CondOr::parse(const std::string& in, std::string& out, const ParamList& a, const PlayerList& p) {
    return parseMembers<CondOr>(in, out, a, p, "(or");
}

void CondNot::print(std::ostream& out) const {
    out << "(not ";
    m_cond->print(out);
    out << ")";
}

void CondNot::printPretty(std::ostream& out, const std::string& h) const {
    out << h << "not " << std::endl;
    m_cond->printPretty(out, h + " +");
}

// Turns the member's result round. A missing member is an error that the caller has to catch, and
// does not count as false.
bool CondNot::eval(const Context& context) const {
    if (!m_cond) {
        const int line = __LINE__;
        throw rcss::util::NullErr(__FILE__, line, "Null condition in CondNot\n");
    }
    return !m_cond->eval(context);
}

Cond* CondNot::deepCopy(const ParamList& a, const PlayerList& p) const { return new CondNot(m_cond->deepCopy(a, p)); }
Cond* CondNot::inversion(const ParamList& a, const PlayerList& p) const {
    return new CondNot(m_cond->inversion(a, p));
}
void CondNot::substituteNamedRegions(const Context& world) const { m_cond->substituteNamedRegions(world); }

CondNot* CondNot::parse(const std::string& in, std::string& out, const ParamList& a, const PlayerList& p) {
    out = in;
    Scan sc(in);
    if (!sc.kw("(not")) return nullptr;
    std::unique_ptr<Cond> c(readCond(sc, a, p));
    // Exactly one condition is allowed: with two, the second stands where the closing bracket must
    // be, and the parse fails.
    if (!c || !sc.ch(')')) return nullptr;
    out = sc.rest();
    return new CondNot(c.release());
}

// CondPlayMode

void CondPlayMode::print(std::ostream& out) const { out << "(playm " << rcss::clang::MODE_STRINGS[M_pm] << ")"; }

void CondPlayMode::printPretty(std::ostream& out, const std::string& h) const {
    out << h << "is play mode '" << rcss::clang::MODE_STRINGS[M_pm] << "'" << std::endl;
}

// Returns a new object that the caller must delete, or null for an unknown name. The pointer lets
// null mean "no mode" without setting aside one of the enum values. Case::parse uses the same
// lookup for its records.
rcss::clang::PlayMode* CondPlayMode::parsePlayMode(const std::string& modeAsString) {
    for (int i = 0; i < rcss::clang::MODE_STRINGS_LENGTH; ++i)
        if (modeAsString == rcss::clang::MODE_STRINGS[i])
            return new rcss::clang::PlayMode(static_cast<rcss::clang::PlayMode>(i));
    std::cerr << "SP: failed parsisng play mode:" << modeAsString << std::endl;
    return nullptr;
}

CondPlayMode* CondPlayMode::parse(const std::string& in, std::string& out, const ParamList&, const PlayerList&) {
    out = in;
    Scan sc(in);
    std::string name;
    // The closing bracket is checked before the name is looked up, so the message about an unknown
    // mode appears only for text that is otherwise well formed.
    if (!sc.kw("(playm") || !sc.identifier(name) || !sc.ch(')')) return nullptr;
    std::unique_ptr<rcss::clang::PlayMode> pm(parsePlayMode(name));
    if (!pm) return nullptr;
    out = sc.rest();
    return new CondPlayMode(*pm);
}

// The comparisons

#define OSTREVANDA_SETPLAY_COMP_BODY(CLASS, KEYWORD)                                                         \
    void CLASS::print(std::ostream& out) const { printComp(out, *this, KEYWORD); }                          \
    void CLASS::printPretty(std::ostream& out, const std::string& h) const {                                \
        out << h;                                                                                           \
        print(out);                                                                                         \
    }                                                                                                       \
    CLASS* CLASS::parse(const std::string& in, std::string& out, const ParamList&, const PlayerList&) {     \
        return parseComp<CLASS>(in, out, "(" KEYWORD);                                                      \
    }

// The macro joins "(" and the keyword at compile time, so "time" is parsed as "(time" and printed
// from the same word. Printing and parsing therefore cannot drift apart.
OSTREVANDA_SETPLAY_COMP_BODY(CondTime, "time")
OSTREVANDA_SETPLAY_COMP_BODY(CondOurGoal, "our_goals")
OSTREVANDA_SETPLAY_COMP_BODY(CondOppGoal, "opp_goals")
OSTREVANDA_SETPLAY_COMP_BODY(CondGoalDiff, "goal_diff")
#undef OSTREVANDA_SETPLAY_COMP_BODY

// CondNearOffsideLine

CondNearOffsideLine::CondNearOffsideLine(const ConstPlayerList& players) : m_players(expandWholeTeam(players)) {}

// The list is always owned here, as this class has no borrowing form; the constructor may already
// have replaced a whole-team reference by its players.
CondNearOffsideLine::~CondNearOffsideLine() { disposeAll(m_players); }

void CondNearOffsideLine::print(std::ostream& out) const {
    out << "(nearOffsideLine :players (list ";
    printPlayers(out, m_players, " ");
    out << "))";
}

void CondNearOffsideLine::printPretty(std::ostream& out, const std::string& h) const {
    out << h << "are (list ";
    printPlayers(out, m_players, " ");
    out << ") near the Offside Line?" << std::endl;
}

Cond* CondNearOffsideLine::deepCopy(const ParamList& a, const PlayerList& p) const {
    return new CondNearOffsideLine(copyPlayers(m_players, a, p));
}

// Nothing here depends on a region, so the mirrored condition is a plain copy.
Cond* CondNearOffsideLine::inversion(const ParamList& a, const PlayerList& p) const { return deepCopy(a, p); }

CondNearOffsideLine* CondNearOffsideLine::parse(const std::string& in, std::string& out, const ParamList& a,
                                                const PlayerList& p) {
    out = in;
    Scan sc(in);
    RefList list;
    // As with canShoot, an empty list is accepted.
    if (!readPlayersOnly(sc, "(nearOffsideLine", a, p, list)) return nullptr;
    out = sc.rest();
    return new CondNearOffsideLine(list.release());
}

// CondPassFailed

void CondPassFailed::printPretty(std::ostream& out, const std::string& h) const {
    out << h << "passfailed" << std::endl;
}

CondPassFailed* CondPassFailed::parse(const std::string& in, std::string& out, const ParamList&, const PlayerList&) {
    out = in;
    Scan sc(in);
    // The keyword carries its own closing bracket, so no separate check for one follows as in the
    // other parsers.
    if (!sc.kw("(passfailed)")) return nullptr;
    sc.skip();
    out = sc.rest();
    return new CondPassFailed();
}

}  // namespace setplay
}  // namespace ostrevanda
