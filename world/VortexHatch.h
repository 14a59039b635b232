#pragma once

#include "world/WorldObject.h"

#include <cstdint>

// Stand-in until the hatch and the hole are built: type id 20, a neutral,
// indestructible object with its position that the ship lets go of.
class CVortexHatch : public CWorldObject
{
public:
    int32_t GetTypeId() override { return 20; }
    int32_t GetListIndex() override { return 0; }
    int32_t GetSide() override { return SIDE_NEUTRAL; }
    int32_t GetFullHitPoints() override { return -1; }
    const char* GetName() override { return "VortexHatch"; }
    void Update() override {}

    // Off the rope: the ship carries no hatch any more, and the hatch can't
    // be picked up again for 2000 ms.
    void Drop();

    uint8_t m_attached = 0;
    float m_attachCooldown = 0.0f; // ms
};
