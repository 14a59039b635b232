#pragma once

#include "engine/graphics/KVSprite.h"
#include "world/ParticleEmitter.h"
#include "world/WorldObject.h"

#include <cstdint>

// A tumbling piece of a wreck: falls under gravity, bounces off the tile
// map, comes to rest after a soft landing, trails smoke and fades out over
// its last second.
class CDebris : public CWorldObject
{
public:
    static constexpr int32_t LifeMs = 10000;

    CDebris();

    void OnInit() override;
    int32_t GetTypeId() override { return 56; }
    int32_t GetListIndex() override { return 2; }
    int32_t GetSide() override { return SIDE_NEUTRAL; }
    int32_t GetFullHitPoints() override { return -1; }
    const char* GetName() override { return "Debris"; }
    void Update() override;
    void Render() override;

    static void LoadSprites();
    static void ReleaseResources();
    // "Debris1" and "Debris2", by the sprite choice.
    static CKVSprite s_sprites[2];

    // Pixels per 5 ms of frame time; spawners set them.
    float m_velocityX = 0.0f;
    float m_velocityY = 0.0f;
    float m_spin = 0.0f; // radians per 5 ms
    int32_t m_lifeLeft = 0; // ms
    CParticleEmitter m_smokeTrail;
    int32_t m_spriteChoice = 0;
    // Drawn in place of the sprite choice when set (not owned).
    CKVSprite* m_pCustomSprite = nullptr;
    // Cleared, a falling piece passes through floors.
    bool m_floorBounce = true;

private:
    // One probe point; true when it bounced the piece.
    bool _Probe(float px, float py, float dx, float dy);
    bool _SolidAt(float x, float y) const;

    static bool s_spritesLoaded;
};
