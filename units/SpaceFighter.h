#pragma once

#include "units/FlierFrames.h"

#include <cstdint>

// The Space fighter, type 30: a volley of laser-guided missiles at most
// every 4000 ms, which never run out.
class CSpaceFighter : public CTurnedFlier<CSpaceFighter>
{
public:
    CSpaceFighter();

    void OnInit() override;
    int32_t GetTypeId() override { return 30; }
    int32_t GetFullHitPoints() override { return 50; }
    const char* GetName() override { return "Egyptian Scout Fighter"; }
    int32_t GetScoreValue() override { return 450; }

    static CFlierFrames s_frames;
};
