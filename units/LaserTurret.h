#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"

#include <cstddef>

class CKSVAudioSource;

// Kind 3: straight laser bolts, a wide one in the middle from level 2; at
// levels 3 and 4 the volleys alternate between two patterns, and the more
// bolts a volley has, the less each one hurts.
class CLaserTurret : public CWeapon
{
public:
    static constexpr size_t ShotCount = 40;
    static constexpr uint32_t LifeMs = 3000;
    static constexpr uint32_t SparkTint = 0xFFD40C02u;

    struct Bolt
    {
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;
        float vx = 0.0f;
        float vy = 0.0f;
        uint32_t age = 0; // ms
        bool alive = false;
        float width = 1.0f; // 1 narrow, 3 wide
    };

    CLaserTurret();
    ~CLaserTurret() override;

    int32_t GetKind() override { return WeaponKind::LaserTurret; }
    // No bolt left.
    bool IsFinished() override;
    void Update() override;
    void Render() override;
    // At levels 3 and 4 the toggle turns first and picks the volley.
    void Shoot() override;
    void OnFireReleased() override;
    // Cooldown 400 ms up to level 2, 350 at 3, 300 at 4, after either.
    void Upgrade() override;
    void Downgrade() override;

    // A bolt at the spawn point (dx, dy) from the muzzle, heading dAngle off
    // the owner's heading, width times as wide; its speed is fixed now: 9 at
    // level 4, else 6.  Nothing when the pool is full.
    void SpawnShot(float dx, float dy, float dAngle, float width);
    // What a bolt takes off what it hits at the current level.
    uint32_t DamagePerHit() const;

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    static CKVSprite s_boltSprite;
    static CKSVAudioBuffer s_sound;

    Bolt m_shots[ShotCount];
    CKSVAudioSource* m_pSound = nullptr; // owned
    bool m_patternToggle = false;

private:
    void _ApplyLevelRule();
};
