#ifndef TESTS_SKILLS_WALKCOMMAND_H
#define TESTS_SKILLS_WALKCOMMAND_H

#include "skills/OmniWalkZMP.h"

// Runs `command` with the walk's limits on the change of step lifted, so that
// the step it asks for shows whole in stepSizeX and stepSizeY; the limits come
// back afterwards.
template <typename Command>
void withStepLimitsLifted(OmniWalkZMP& walk, Command command)
{
    const double limitX = walk.params.minDx, limitY = walk.params.minDy;
    walk.lastDX = walk.lastDY = 0;
    walk.minDx = walk.params.minDx = -1;
    walk.minDy = walk.params.minDy = -1;
    command();
    walk.minDx = walk.params.minDx = limitX;
    walk.minDy = walk.params.minDy = limitY;
}

#endif
