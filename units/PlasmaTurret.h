#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"
#include "units/WeaponPools.h"

#include <cstddef>

class CKSVAudioSource;

// Kind 2: glowing plasma shots with a sparkling blue trail; at the top
// levels its outer shots leave almost backwards.
class CPlasmaTurret : public CWeapon
{
public:
    static constexpr size_t ShotCount = 40;
    static constexpr size_t ParticleCount = 80;
    static constexpr float Speed = 3.0f;
    static constexpr uint32_t LifeMs = 3000;
    static constexpr int32_t TrailMs = 50;
    static constexpr uint32_t ParticleLifeMs = 500;
    static constexpr uint32_t SparkTint = 0xFF06E0FDu;

    CPlasmaTurret();
    ~CPlasmaTurret() override;

    int32_t GetKind() override { return WeaponKind::PlasmaTurret; }
    // No shot and no trail particle left.
    bool IsFinished() override;
    void Update() override;
    void Render() override;
    void Shoot() override;
    void OnFireReleased() override;
    // From level 4 a cooldown of 200 ms; back below it 400.
    void Upgrade() override;
    void Downgrade() override;

    // A shot at the spawn point (dx, dy) from the muzzle, heading dAngle off
    // the owner's heading; nothing when the pool is full.
    void SpawnShot(float dx, float dy, float dAngle);
    // A particle at the shot, kicked sideways to a random side.
    void SpawnTrailParticle(size_t shot);

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    static CKVSprite s_plasmaSprite;
    static CKVSprite s_particleSprite;
    static CKSVAudioBuffer s_sound;

    PoolShot m_shots[ShotCount];
    TrailParticle m_particles[ParticleCount];
    CKSVAudioSource* m_pSound = nullptr; // owned
};
