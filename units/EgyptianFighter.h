#pragma once

#include "units/FlierFrames.h"

#include <cstdint>

// The Egyptian fighter, type 15: it looks out 400 px and carries a laser
// turret.
class CEgyptianFighter : public CTurnedFlier<CEgyptianFighter>
{
public:
    CEgyptianFighter();

    void OnInit() override;
    int32_t GetTypeId() override { return 15; }
    int32_t GetFullHitPoints() override { return 22; }
    const char* GetName() override { return "Egyptian Scout Fighter"; }
    int32_t GetScoreValue() override { return 400; }

    static CFlierFrames s_frames;
};
