#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"
#include "units/WeaponPools.h"

#include <cstddef>

class CKSVAudioSource;

// Kind 1, the gun every ship starts with: fast bullets that leave a trail
// of glowing smoke, up to five a volley at the top levels.  Its bullets
// keep fighting for the side the gun fought for after its owner is gone.
class CBasicGun : public CWeapon
{
public:
    static constexpr size_t ShotCount = 20;
    static constexpr size_t ParticleCount = 40;
    static constexpr float Speed = 4.0f;
    static constexpr uint32_t LifeMs = 1500;
    static constexpr int32_t TrailMs = 100;
    static constexpr uint32_t ParticleLifeMs = 1000;

    CBasicGun();
    ~CBasicGun() override;

    int32_t GetKind() override { return WeaponKind::BasicGun; }
    // No bullet and no trail particle left.
    bool IsFinished() override;
    void Update() override;
    void Render() override;
    void Shoot() override;
    void OnFireReleased() override;
    // From level 4 a cooldown of 300 ms; back below it 400 and no wind-up.
    void Upgrade() override;
    void Downgrade() override;

    // A bullet at the spawn point (dx, dy) from the muzzle, heading dAngle
    // off the owner's heading; nothing when the pool is full.  The exploder
    // mine fires its ring through it too.
    void SpawnShot(float dx, float dy, float dAngle);
    // A smoke particle at the bullet, a fifth of its speed with a random
    // sideways push; nothing when the particles are all alive.
    void SpawnTrailParticle(size_t shot);

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    static CKVSprite s_flameSprite; // loaded and released, never drawn
    static CKVSprite s_ammoSprite;
    static CKVSprite s_particleSprite;
    static CKSVAudioBuffer s_sound;

    PoolShot m_shots[ShotCount];
    TrailParticle m_particles[ParticleCount];
    CKSVAudioSource* m_pSound = nullptr; // owned
};
