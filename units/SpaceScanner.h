#pragma once

#include "units/FlierFrames.h"

#include <cstdint>

// The Space scout, type 31: fast, with a sonic pulser.
class CSpaceScanner : public CTurnedFlier<CSpaceScanner>
{
public:
    CSpaceScanner();

    void OnInit() override;
    int32_t GetTypeId() override { return 31; }
    int32_t GetFullHitPoints() override { return 40; }
    const char* GetName() override { return "S_Scanner"; }
    int32_t GetScoreValue() override { return 600; }

    static CFlierFrames s_frames;
};
