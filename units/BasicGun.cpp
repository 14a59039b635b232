/*
 * Runs a gun on two fixed pools, bullets and smoke particles. Shoot asks for a volley and puts
 * each of its bullets into a free slot; Update then moves the bullets, has them shed particles and
 * strike the opposing side, and ages the particles. Render draws what is alive in both pools. The
 * sprites and the sound buffer are shared by all guns, while the sound source belongs to one.
 */
#include "units/BasicGun.h"

#include "engine/graphics/SpriteFrame.h"
#include "engine/sound/KSVAudioSource.h"
#include "units/EffectParts.h"
#include "units/WeaponPatterns.h"
#include "units/WeaponResources.h"
#include "world/WorldObject.h"

#include <cmath>

CKVSprite CBasicGun::s_flameSprite;
CKVSprite CBasicGun::s_ammoSprite;
CKVSprite CBasicGun::s_particleSprite;
CKSVAudioBuffer CBasicGun::s_sound;

namespace
{
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t ParticleColour = 0xFEAC22u;
} // namespace

CBasicGun::CBasicGun()
{
    SetDamage(4);
    m_cooldownTime = 400.0f;
}

CBasicGun::~CBasicGun()
{
    delete m_pSound;
}

// Waits for the particles too, so the smoke of the last bullet can fade out before the gun counts
// as finished.
bool CBasicGun::IsFinished()
{
    return !AnyAlive(m_shots) && !AnyAlive(m_particles);
}

void CBasicGun::Update()
{
    CWeapon::Update();
    if (!m_pOwner)
        return;
    _FollowOwner(m_pSound);
    const float dt = GameFrameMs();
    // The side the gun fought for, kept after its owner is gone.
    const int32_t target = OpposingSide(m_side);
    // The first callback gets the bullet's index in m_shots, which SpawnTrailParticle uses to read
    // its position and velocity; the second tries a hit at a point.
    UpdateTrailShots(
        m_shots, dt, TrailMs, LifeMs, [this](size_t i) { SpawnTrailParticle(i); },
        [this, target](float x, float y) { return _Strike(target, x, y, White, m_damage); });
    UpdateParticles(m_particles, ParticleCount, dt, ParticleLifeMs);
}

void CBasicGun::Render()
{
    // Adds the drawn colour to the background, so overlapping smoke gets brighter. The blend is
    // device state, so every path from here must reach RestoreEffectBlend.
    SetEffectBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::One);
    if (CSpriteFrame* frame = s_ammoSprite.GetFrame(0))
        for (const PoolShot& shot : m_shots)
        {
            int32_t x = 0;
            int32_t y = 0;
            // The offset is the pivot negated, which centres the bullet on its position. 7.2 is 16
            // times the 0.45 width scale, so these numbers change together.
            if (shot.alive && _ScreenPoint(shot.x, shot.y, -7.2f, -16.0f, x, y))
                frame->DrawRotatedScaledTinted(x, y, 7.2f, 16.0f, shot.angle, 0.45f, 1.0f, White);
        }
    if (CSpriteFrame* frame = s_particleSprite.GetFrame(0))
        for (const TrailParticle& particle : m_particles)
        {
            int32_t x = 0;
            int32_t y = 0;
            if (!particle.alive || !_ScreenPoint(particle.x, particle.y, -8.0f, -8.0f, x, y))
                continue;
            // Fades linearly: age 0 gives 255, 500 gives 127, 1000 gives 0. The 1000 must match
            // ParticleLifeMs, since a greater age would turn negative before the unsigned
            // conversion.
            const auto alpha = static_cast<uint32_t>((1000.0f - static_cast<float>(particle.age)) * 0.255f);
            frame->DrawTinted(x, y, alpha << 24 | ParticleColour);
        }
    RestoreEffectBlend();
}

void CBasicGun::Shoot()
{
    for (const PatternShot& shot : _StartVolley(m_pSound, s_sound))
        SpawnShot(shot.dx, shot.dy, shot.dAngle);
}

void CBasicGun::OnFireReleased()
{
    _ShortenCooldown();
}

void CBasicGun::Upgrade()
{
    // The base call changes m_level, so the test below sees the new level.
    CWeapon::Upgrade();
    if (m_level >= TopLevel)
        _SetCooldown(300.0f);
}

void CBasicGun::Downgrade()
{
    CWeapon::Downgrade();
    if (m_level < TopLevel)
    {
        _SetCooldown(400.0f);
        _SetWindUp(0.0f);
    }
}

void CBasicGun::SpawnShot(float dx, float dy, float dAngle)
{
    if (!m_pOwner)
        return;
    // A reused slot may still hold the timer of its former bullet.
    if (PoolShot* shot = _NewShot(m_shots, dx, dy, dAngle, Speed))
        shot->trailTimer = 0;
}

void CBasicGun::SpawnTrailParticle(size_t shot)
{
    TrailParticle* particle = FirstFree(m_particles);
    if (!particle || shot >= ShotCount || !m_pOwner)
        return;
    const PoolShot& from = m_shots[shot];
    const float a = m_pOwner->m_angle;
    particle->x = from.x;
    particle->y = from.y;
    particle->vx = from.vx / 5.0f;
    particle->vy = from.vy / 5.0f;
    // The push is up to 0.5 either way per axis, weighted by the owner's heading rather than the
    // bullet's: at angle 0 it is all in x.
    particle->vx = particle->vx + (GameRandUnit() - 0.5f) * std::cos(a);
    particle->vy = particle->vy + (GameRandUnit() - 0.5f) * std::sin(a);
    particle->x = particle->x + (GameRandUnit() - 0.5f) * 5.0f;
    particle->y = particle->y + (GameRandUnit() - 0.5f) * 5.0f;
    particle->age = 0;
    particle->alive = true;
}

void CBasicGun::LoadSprites()
{
    LoadSpriteSet(
        {{&s_flameSprite, "YellowGunFlame"}, {&s_ammoSprite, "Gun55mmAmmo"}, {&s_particleSprite, "BasicGunParticles"}});
}

void CBasicGun::LoadSounds()
{
    LoadSoundOnce(s_sound, "Zap6.wav");
}

void CBasicGun::ReleaseResources()
{
    ReleaseSpriteSet({&s_flameSprite, &s_ammoSprite, &s_particleSprite});
    s_sound.Release();
}
