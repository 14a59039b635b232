#pragma once

#include "units/FlierFrames.h"

#include <cstdint>

// The Underground fighter, type 41: it wakes within 300 px, with a laser
// cannon of the weapon's own damage.
class CUndergroundFighter : public CTurnedFlier<CUndergroundFighter>
{
public:
    CUndergroundFighter();

    void OnInit() override;
    int32_t GetTypeId() override { return 41; }
    int32_t GetFullHitPoints() override { return 33; }
    const char* GetName() override { return "Un_Fighter"; }
    int32_t GetScoreValue() override { return 200; }

    static CFlierFrames s_frames;
};
