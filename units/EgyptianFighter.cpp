/*
 * Supplies the fighter's flight numbers and shared frames; its one gun is mounted after the base
 * OnInit, with level and ammunition left unset.
 */
#include "units/EgyptianFighter.h"

CFlierFrames CEgyptianFighter::s_frames({"Eg_Fighter", {{19, 30}, {13, 30}}, 0x15FF09, 0x15FF09});

CEgyptianFighter::CEgyptianFighter()
    : CTurnedFlier(24, {400, 100000, 150, ViewHalfAngle, 280, 200, 11, 300, 100, 0.3f, 1.0f})
{
}

void CEgyptianFighter::OnInit()
{
    CFlier::OnInit();
    _MakeGun({.kind = 3, .mountY = 42.0f, .cooldownMs = 1500.0f, .level = {}, .ammunition = {}, .damage = 15u});
}
