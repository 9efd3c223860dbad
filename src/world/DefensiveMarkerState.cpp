/*
 * Remembers whom and where the agent marks; the setters are independent, so a caller that sets a
 * flag must also set target and point.
 */
#include "world/DefensiveMarkerState.h"

void DefensiveMarkerState::setPassiveMarker() { passiveMarker = true; }

void DefensiveMarkerState::setActiveMarker() { activeMarker = true; }

void DefensiveMarkerState::setTarget(Player* p) { target = p; }

void DefensiveMarkerState::setMarkingPoint(Vector v) { markingPoint = v; }

Vector DefensiveMarkerState::getMarkingPoint() const { return markingPoint; }

bool DefensiveMarkerState::isActiveMarker() const { return activeMarker; }

bool DefensiveMarkerState::isDefensiveMarker() const { return passiveMarker || activeMarker; }

Player* DefensiveMarkerState::getTarget() const { return target; }

void DefensiveMarkerState::resetDefensiveMarker()
{
    activeMarker = false;
    passiveMarker = false;
    // Only the pointer is dropped; the player itself is not deleted.
    target = nullptr;
    markingPoint = Vector(0, 0);
}
