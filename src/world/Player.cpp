/*
 * Holds a player's record and answers planar questions about its body from the positions of its
 * head, feet and lower arms. Posture comes from the head height, and confidence filters which
 * parts count when the player lies down. Beaming is recognised from the history that MobileObject
 * keeps.
 */
#include "world/Player.h"

#include <limits>

Player::Player() : Player(0) {}

// distToBall starts at infinity so that a real distance compares smaller; number 1 starts as GOA.
Player::Player(const int& number)
    : unum(number), headAbsXYDir(0), orientation(0), vertInclinFront(0), vertInclinSide(0),
      isPlaying(false), onGround(false), relDir(0), globalDir(0),
      distToBall(std::numeric_limits<float>::infinity()), risk(0), availability(0), Vel(0, 0),
      role(number == 1 ? Role(GOA) : Role()), markedOppNum(0), oppMarkedByTeammate(0)
{
}

std::array<MobileObject*, 5> Player::bodyParts()
{
    return {&head, &lFoot, &rFoot, &lLowerArm, &rLowerArm};
}

std::array<const MobileObject*, 5> Player::bodyParts() const
{
    return {&head, &lFoot, &rFoot, &lLowerArm, &rLowerArm};
}

bool Player::isStanding() const { return head.position.z > 0.27f; }

Vector Player::bodyMiddle(float minConf) const
{
    if (isStanding())
        return position.to2d();
    const bool left = lFoot.conf >= minConf, right = rFoot.conf >= minConf;
    if (!left && !right)
        return position.to2d();
    // One usable foot stands in for both.
    const Vector feet = left && right ? (lFoot.position.to2d() + rFoot.position.to2d()) / 2
                                      : (left ? lFoot : rFoot).position.to2d();
    // Head at (2, 0) and feet at (0, 0) give (1, 0).
    return head.conf >= minConf ? (head.position.to2d() + feet) / 2 : feet;
}

bool Player::wasBeamed() const
{
    // front() on an empty deque is undefined, and without history there is no jump to measure.
    if (prevPosition.empty())
        return false;
    return position.to2d().getDistanceTo(prevPosition.front().to2d()) > 2.0f;
}

Vector Player::closestBodyPartPosition(Player* p) const
{
    const MobileObject* mine[] = {&head, &rLowerArm, &lLowerArm, &lFoot, &rFoot};
    const MobileObject* theirs[] = {&p->head, &p->lLowerArm, &p->rLowerArm, &p->lFoot, &p->rFoot};
    float best = 100;
    Vector result(0, 0);
    for (const MobileObject* a : mine) {
        for (const MobileObject* b : theirs) {
            Vector pa = a->position.to2d();
            Vector pb = b->position.to2d();
            float d = pa.getDistanceTo(pb);
            // Strict comparison keeps the first of equal pairs; if no pair is nearer than 100, the
            // result stays (0, 0).
            if (d < best) {
                best = d;
                result = pb;
            }
        }
    }
    return result;
}

void Player::setRole(Role r) { role = r; }

Role Player::getRole() const { return role; }

void Player::setMarkedOppNum(int n) { markedOppNum = n; }

int Player::getMarkedOppNum() const { return markedOppNum; }

void Player::setOppMarkedByTeammate(int n) { oppMarkedByTeammate = n; }

int Player::getOppMarkedByTeammate() const { return oppMarkedByTeammate; }
