#pragma once

#include "engine/graphics/KVSprite.h"
#include "world/WorldObject.h"

#include <cstdint>

// Stand-in until the hatch and the hole are built: type id 20, a neutral,
// indestructible object with its position that the ship lets go of, and
// the class-wide "Hatch" picture, part of which the ship draws its rope
// with.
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

    // Loading is skipped when the picture is loaded.
    static void LoadSprites();
    static void ReleaseResources();
    static CKVSprite s_sprite;

    uint8_t m_attached = 0;
    float m_attachCooldown = 0.0f; // ms
};
