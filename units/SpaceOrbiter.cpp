/*
 * Supplies the frames and tuning numbers of a flier, then gives it a level 1 gun once base
 * initialisation is done.
 */
#include "units/SpaceOrbiter.h"

CFlierFrames CSpaceOrbiter::s_frames({"Sp_Orbiter", {{25, 36}, {7, 36}}, 0xF7FE32, 0xFFFFFF});

CSpaceOrbiter::CSpaceOrbiter()
    : CTurnedFlier(21, {300, 100000, 300, ViewHalfAngle, 300, 220, 15, 150, 50, 0.2f, 1.1f})
{
}

void CSpaceOrbiter::OnInit()
{
    CFlier::OnInit();
    _MakeGun({.kind = 4, .mountY = 14.0f, .cooldownMs = 1300.0f, .level = 1u, .ammunition = {}, .damage = 15u});
}
