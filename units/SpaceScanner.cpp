/*
 * Supplies the frames and tuning numbers of a flier whose gun, added after base initialisation,
 * has a short 600 ms cooldown.
 */
#include "units/SpaceScanner.h"

CFlierFrames CSpaceScanner::s_frames({"Sp_Scanner", {{19, 30}, {13, 30}}, 0x15FF09, 0x15FF09});

CSpaceScanner::CSpaceScanner()
    : CTurnedFlier(24, {300, 100000, 150, ViewHalfAngle, 280, 180, 10, 300, 100, 0.5f, 2.2f})
{
}

void CSpaceScanner::OnInit()
{
    CFlier::OnInit();
    _MakeGun({.kind = 5, .mountY = 42.0f, .cooldownMs = 600.0f, .level = {}, .ammunition = {}, .damage = 10u});
}
