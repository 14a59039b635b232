/*
 * Supplies the frames and tuning numbers of a flier, then adds its gun after base initialisation,
 * with the damage field left empty.
 */
#include "units/UndergroundFighter.h"

CFlierFrames CUndergroundFighter::s_frames({"Un_Fighter", {{22, 40}, {10, 40}}, 0xF7FE32, 0xFFFFFF});

CUndergroundFighter::CUndergroundFighter()
    : CTurnedFlier(21, {300, 100000, 300, ViewHalfAngle, 300, 220, 8, 150, 50, 0.2f, 1.1f})
{
}

void CUndergroundFighter::OnInit()
{
    CFlier::OnInit();
    _MakeGun({.kind = 6, .mountY = 14.0f, .cooldownMs = 1300.0f, .level = {}, .ammunition = {}, .damage = {}});
}
