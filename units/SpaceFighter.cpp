/*
 * Sets up a flier from its frame set and tuning numbers, and arms it after the base class has
 * initialised.
 */
#include "units/SpaceFighter.h"

CFlierFrames CSpaceFighter::s_frames({"Sp_Fighter", {{24, 33}, {8, 33}}, 0xFFFFFF, 0xFFFFFF});

CSpaceFighter::CSpaceFighter()
    : CTurnedFlier(24, {400, 100000, 150, ViewHalfAngle, 280, 200, 25, 300, 100, 0.3f, 1.0f})
{
}

void CSpaceFighter::OnInit()
{
    CFlier::OnInit();
    _MakeGun({.kind = 10, .mountY = 42.0f, .cooldownMs = 4000.0f, .level = {}, .ammunition = -1, .damage = 40u});
}
