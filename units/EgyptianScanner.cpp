#include "units/EgyptianScanner.h"

CFlierFrames CEgyptianScanner::s_frames({"EG_Scanner", {{24, 38}, {8, 38}}, 0xFFFFFF, 0xFFFFFF});

CEgyptianScanner::CEgyptianScanner()
    : CTurnedFlier(24, {300, 100000, 150, ViewHalfAngle, 280, 180, 2, 300, 100, 0.5f, 2.2f})
{
}

void CEgyptianScanner::OnInit()
{
    CFlier::OnInit();
    _MakeGun({.kind = 2, .mountY = 42.0f, .cooldownMs = 1500.0f, .level = {}, .ammunition = {}, .damage = 7u});
}
