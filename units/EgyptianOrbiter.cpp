/*
 * Supplies the orbiter's flight numbers and shared frames; its one gun, added after the base
 * OnInit, has its level set explicitly.
 */
#include "units/EgyptianOrbiter.h"

CFlierFrames CEgyptianOrbiter::s_frames({"EG_Orbiter", {{22, 40}, {10, 40}}, 0xF7FE32, 0xFFFFFF});

CEgyptianOrbiter::CEgyptianOrbiter()
    : CTurnedFlier(21, {300, 100000, 300, ViewHalfAngle, 300, 220, 3, 150, 500, 0.2f, 1.1f})
{
}

void CEgyptianOrbiter::OnInit()
{
    CFlier::OnInit();
    _MakeGun({.kind = 2, .mountY = 14.0f, .cooldownMs = 1300.0f, .level = 1u, .ammunition = {}, .damage = 10u});
}
