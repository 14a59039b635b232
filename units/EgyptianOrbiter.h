#pragma once

#include "units/FlierFrames.h"

#include <cstdint>

// The Egyptian orbiter, type 13: it wakes within 300 px, circles in close
// and breaks away for at least half a second, with a plasma turret of
// level 1.
class CEgyptianOrbiter : public CTurnedFlier<CEgyptianOrbiter>
{
public:
    CEgyptianOrbiter();

    void OnInit() override;
    int32_t GetTypeId() override { return 13; }
    int32_t GetFullHitPoints() override { return 15; }
    const char* GetName() override { return "E_Orbiter"; }
    int32_t GetScoreValue() override { return 300; }

    static CFlierFrames s_frames;
};
