#pragma once

#include "units/FlierFrames.h"

#include <cstdint>

// The Egyptian world's scout, type 12: fast, quick to break away from a
// fight, with a plasma turret.
class CEgyptianScanner : public CTurnedFlier<CEgyptianScanner>
{
public:
    CEgyptianScanner();

    void OnInit() override;
    int32_t GetTypeId() override { return 12; }
    int32_t GetFullHitPoints() override { return 8; }
    const char* GetName() override { return "Egyptian Scout Fighter"; }
    int32_t GetScoreValue() override { return 150; }

    static CFlierFrames s_frames;
};
