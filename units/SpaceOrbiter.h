#pragma once

#include "units/FlierFrames.h"

#include <cstdint>

// The Space orbiter, type 32: it wakes within 300 px and circles in close,
// with a proton cannon of level 1.
class CSpaceOrbiter : public CTurnedFlier<CSpaceOrbiter>
{
public:
    CSpaceOrbiter();

    void OnInit() override;
    int32_t GetTypeId() override { return 32; }
    int32_t GetFullHitPoints() override { return 60; }
    const char* GetName() override { return "S_Orbiter"; }
    int32_t GetScoreValue() override { return 500; }

    static CFlierFrames s_frames;
};
