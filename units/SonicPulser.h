#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"

#include <cstddef>

class CKSVAudioSource;

// Kind 5: sound waves that widen as they travel, from 1 to 6 times their
// width over their 3 seconds, and hit across all of it; the side waves of
// levels 2 and 4 keep their size.
class CSonicPulser : public CWeapon
{
public:
    static constexpr size_t ShotCount = 40;
    static constexpr float Speed = 3.5f;
    static constexpr uint32_t LifeMs = 3000;
    static constexpr uint32_t SparkTint = 0xFF21C8FFu;

    struct Wave
    {
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;
        float vx = 0.0f;
        float vy = 0.0f;
        uint32_t age = 0; // ms
        bool alive = false;
        float scale = 1.0f; // its width, 1 at launch
        bool grows = false;
    };

    CSonicPulser();
    ~CSonicPulser() override;

    int32_t GetKind() override { return WeaponKind::SonicPulser; }
    // No wave left.
    bool IsFinished() override;
    void Update() override;
    void Render() override;
    void Shoot() override;

    // A wave at the spawn point (dx, dy) from the muzzle, heading dAngle off
    // the owner's heading, growing or not; nothing when the pool is full.
    void SpawnShot(float dx, float dy, float dAngle, bool grows);

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    static CKVSprite s_waveSprite;
    static CKSVAudioBuffer s_sound;

    Wave m_shots[ShotCount];
    CKSVAudioSource* m_pSound = nullptr; // owned
};
