#pragma once

#include "units/FlierFrames.h"

#include <cstdint>

// The Space mines ship, type 33: its search radii of 1 px find no target,
// so it only patrols, laying a mine whenever its launcher is ready; its
// flames lie under its hull.
class CSpaceMinesShip : public CTurnedFlier<CSpaceMinesShip>
{
public:
    CSpaceMinesShip();

    void OnInit() override;
    int32_t GetTypeId() override { return 33; }
    int32_t GetFullHitPoints() override { return 104; }
    const char* GetName() override { return "S_MinesShip"; }
    // The flier's update, then the launcher's Fire every frame.
    void Update() override;
    int32_t GetScoreValue() override { return 500; }

    static CFlierFrames s_frames;
};
