/*
 * Names a player on the field, either directly by team and number or through a role that gets such
 * a player later. Code that needs the real player asks value(): a fixed player answers with
 * itself, while an unbound role has none to give. The static parse functions return raw pointers,
 * and RefList can hold a list of them until release() passes it on, disposing of what is left
 * otherwise. A role owns the player bound to it, so binding another one or unbinding the role ends
 * the life of the previous player.
 */
#ifndef OSTREVANDA_SETPLAY_PLAYERREFERENCE_H
#define OSTREVANDA_SETPLAY_PLAYERREFERENCE_H

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "setplay/Object.h"
#include "setplay/Shareable.h"

namespace ostrevanda {
namespace setplay {

class Context;
class PlayerID;

// A concrete player or a role bound to one when the set play starts.
class PlayerReference : public MobileObject, public Shareable {
public:
    void print(std::ostream& os) const override = 0;
    PlayerReference* deepCopy(const std::vector<SetplayParameter*>& params,
                              const std::vector<PlayerReference*>& players) const override = 0;
    PlayerReference* inversion(const std::vector<SetplayParameter*>& params,
                               const std::vector<PlayerReference*>& players) const override = 0;
    // PointVar answers 'p' as well, so this letter alone does not tell a player from a point
    // variable.
    char type() const override { return 'p'; }
    virtual bool isRole() const = 0;
    virtual bool equals(const PlayerReference& other) const = 0;
    // A PlayerID returns itself, so the pointer is borrowed and lives no longer than the
    // reference. Where a role may still be unbound, test the result for null first, as placeOf in
    // Point.cpp does.
    virtual const PlayerID* value() const = 0;
    virtual std::string instantiationText(const Context& world, bool shortForm) const = 0;
    virtual PlayerReference* deepCopy() const = 0;

    static PlayerReference* parse(const std::string& in, std::string& out,
                                  const std::vector<SetplayParameter*>& params,
                                  const std::vector<PlayerReference*>& players);
    static PlayerReference* parseOpp(const std::string& in, std::string& out,
                                     const std::vector<SetplayParameter*>& params,
                                     const std::vector<PlayerReference*>& playersOpponent);
    static std::vector<PlayerReference*> parsePlayerList(const std::string& in, std::string& out,
                                                         const std::vector<SetplayParameter*>& params,
                                                         const std::vector<PlayerReference*>& players);
    static std::vector<PlayerReference*> parsePlayerListOpp(const std::string& in, std::string& out,
                                                            const std::vector<SetplayParameter*>& params,
                                                            const std::vector<PlayerReference*>& playersOpponent);
    // The same references, in order, as the const list that conditions,
    // directives and actions keep.
    static std::vector<const PlayerReference*> toVectorConstPlayerReference(const std::vector<PlayerReference*>& vec) {
        // A vector of T* does not convert to a vector of const T*, so the range constructor
        // converts pointer by pointer. Only pointers are copied: both lists then name the same
        // objects, and just one of them may dispose of them.
        return std::vector<const PlayerReference*>(vec.begin(), vec.end());
    }
    // New references to the eleven players of "our" or "opp", or of both for "any".
    static std::vector<PlayerReference*> allPlayersFrom(const std::string& team);
};

// A fixed player with nothing to look up, which is why the copy and inversion methods ignore their
// lists and return a new object for the caller to own. PointPlayer recognises the side by
// comparing team with the exact strings "our" and "opp".
class PlayerID : public PlayerReference {
public:
    PlayerID(const std::string& team_, unsigned int number_) : team(team_), number(number_) {}

    void print(std::ostream& os) const override;
    PlayerID* deepCopy(const std::vector<SetplayParameter*>&, const std::vector<PlayerReference*>&) const override {
        return new PlayerID(team, number);
    }
    // Inversion leaves the side alone: number 7 of "our" comes back as number 7 of "our", not of
    // "opp".
    PlayerID* inversion(const std::vector<SetplayParameter*>&, const std::vector<PlayerReference*>&) const override {
        return new PlayerID(team, number);
    }
    bool isRole() const override { return false; }
    bool equals(const PlayerReference& other) const override;
    const PlayerID* value() const override { return this; }
    std::string instantiationText(const Context& world, bool shortForm) const override;
    PlayerID* deepCopy() const override { return new PlayerID(team, number); }
    virtual PlayerID* inversion() const { return new PlayerID(team, number); }

    static PlayerID* parse(const std::string& in, std::string& out, const std::vector<SetplayParameter*>& params,
                           const std::vector<PlayerReference*>& players);
    static PlayerID* parseOpp(const std::string& in, std::string& out, const std::vector<SetplayParameter*>& params,
                              const std::vector<PlayerReference*>& players);

    // Being const, both fields rule out assignment, so a role changes its player by replacing the
    // whole object in PlayerRole::set.
    const std::string team;
    const unsigned int number;
};

// A name that stands for a player until set() supplies one. It holds at most one PlayerID and owns
// it; after uninstantiate() the same role can be bound again.
class PlayerRole : public PlayerReference {
public:
    explicit PlayerRole(const std::string& roleName) : name(roleName), value_(nullptr) {}
    ~PlayerRole() override { delete value_; }
    // A member-wise copy would leave two roles deleting the same value_, so copies have to go
    // through deepCopy.
    PlayerRole(const PlayerRole&) = delete;
    PlayerRole& operator=(const PlayerRole&) = delete;

    void print(std::ostream& os) const override;
    // The return type is wider than in PlayerID, so callers may not count on getting a PlayerRole
    // back.
    PlayerReference* deepCopy(const std::vector<SetplayParameter*>& params,
                              const std::vector<PlayerReference*>& players) const override;
    PlayerReference* inversion(const std::vector<SetplayParameter*>& params,
                               const std::vector<PlayerReference*>& players) const override;
    bool isRole() const override { return true; }
    bool equals(const PlayerReference& other) const override;
    const PlayerID* value() const override;
    std::string instantiationText(const Context& world, bool shortForm) const override;
    PlayerRole* deepCopy() const override;

    std::string roleName() const { return name; }
    // Takes the player over.
    void set(PlayerID* player) {
        // Binding the player already held must not delete it, hence the comparison. Passing null
        // has the same effect as uninstantiate().
        if (player != value_) delete value_;
        value_ = player;
    }
    // Works on an unbound role too, since deleting null does nothing. Resetting the pointer
    // matters because the destructor deletes value_ again.
    void uninstantiate() {
        delete value_;
        value_ = nullptr;
    }
    // boundPlayer in Point.cpp checks this before it asks a role for its value.
    bool instantiated() const { return value_ != nullptr; }

    static PlayerRole* parse(const std::string& in, std::string& out, const std::vector<SetplayParameter*>& params,
                             const std::vector<PlayerReference*>& players);
    static PlayerRole* parseOpp(const std::string& in, std::string& out, const std::vector<SetplayParameter*>& params,
                                const std::vector<PlayerReference*>& players);

private:
    std::string name;
    // Owned; null as long as the role is unbound.
    PlayerID* value_;
};

// Disposes of each reference of the list.
void disposeAll(const std::vector<const PlayerReference*>& refs);

// New copies of the references, or none if one copy throws.
std::vector<const PlayerReference*> copyPlayers(const std::vector<const PlayerReference*>& refs,
                                                const std::vector<SetplayParameter*>& params,
                                                const std::vector<PlayerReference*>& players);

// Player references read from text, disposed of unless handed over.
class RefList {
public:
    RefList() {}
    // From here on the list is responsible for the references; moving the vector leaves no second
    // holder behind.
    explicit RefList(std::vector<PlayerReference*> v) : v_(std::move(v)) {}
    ~RefList() { clear(); }
    RefList(const RefList&) = delete;
    RefList& operator=(const RefList&) = delete;
    bool empty() const { return v_.empty(); }
    // Disposes of the old references before it takes over the new ones.
    void reset(std::vector<PlayerReference*> v) {
        clear();
        v_ = std::move(v);
    }
    std::vector<const PlayerReference*> release() {
        // The const list is built before v_ is emptied: if the allocation throws, the references
        // are still held here and the destructor disposes of them. After v_.clear() the caller is
        // responsible for them.
        std::vector<const PlayerReference*> r = PlayerReference::toVectorConstPlayerReference(v_);
        v_.clear();
        return r;
    }

private:
    // Leaves the disposed pointers in v_, so a caller must replace the vector at once or be the
    // destructor.
    void clear() {
        for (PlayerReference* p : v_) dispose(p);
    }
    std::vector<PlayerReference*> v_;
};

}  // namespace setplay
}  // namespace ostrevanda

#endif
