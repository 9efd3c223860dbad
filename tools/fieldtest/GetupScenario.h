// The get-up scenarios: the robot is tipped onto its front, its back or over
// sideways by a posture, and the action library's fall supervision takes
// over: the stop motion, the get-up of the robot type, then the walk stepping
// on the spot.
// The run measures how long after the stop motion's end the robot stands
// again, by its own fall test and by the server's account. The command (0 to
// 1) varies the tip by the run's seed; 0 tips every run alike.
#pragma once

#include <functional>
#include <memory>

#include "Scenario.h"

namespace fieldtest {

// How the robot is tipped: onto its front, onto its back, over sideways, or
// onto its back or its front from the walk's stance (knees bent, arms down),
// or in a dive forward with straight legs and the arms down.
enum class GetupTip { Front, Back, Side, BackFromStance, FrontFromStance, Dive };
std::function<std::unique_ptr<Scenario>(double)> getupScenario(GetupTip kind);

}  // namespace fieldtest
