/*
 * Runs a turret on two fixed pools, one of shots and one of trail particles. Shoot turns each
 * entry of the volley pattern into a shot; Update moves the shots, which drop particles and strike
 * targets through callbacks, and then ages the particles. Render draws both pools with additive
 * blending. A spawn that finds its pool full is dropped.
 */
#include "units/PlasmaTurret.h"

#include "engine/graphics/SpriteFrame.h"
#include "engine/sound/KSVAudioSource.h"
#include "units/EffectParts.h"
#include "units/WeaponPatterns.h"
#include "units/WeaponResources.h"
#include "world/PlayerShip.h"
#include "world/WorldObject.h"

#include <cmath>

CKVSprite CPlasmaTurret::s_plasmaSprite;
CKVSprite CPlasmaTurret::s_particleSprite;
CKSVAudioBuffer CPlasmaTurret::s_sound;

namespace
{
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t ParticleColour = 0x5BBCFFu;
constexpr platform::Rect HeadRect = {9, 2, 14, 15};
constexpr platform::Rect TailRect = {2, 2, 7, 32};
} // namespace

CPlasmaTurret::CPlasmaTurret()
{
    SetDamage(5);
    m_cooldownTime = 400.0f;
}

CPlasmaTurret::~CPlasmaTurret()
{
    delete m_pSound;
}

bool CPlasmaTurret::IsFinished()
{
    return !AnyAlive(m_shots) && !AnyAlive(m_particles);
}

void CPlasmaTurret::Update()
{
    CWeapon::Update();
    // Without an owner there is no side to strike, so both pools stand still.
    if (!m_pOwner)
        return;
    _FollowOwner(m_pSound);
    const float dt = GameFrameMs();
    // The current owner's: an orphaned turret's shots hit only neutrals.
    const int32_t target = m_pOwner->GetOpposingSide();
    // The helper knows just the pool; the callbacks tie it to this turret. The first adds a
    // particle for shot i, the second tests a position for a hit and reports the result.
    UpdateTrailShots(
        m_shots, dt, TrailMs, LifeMs, [this](size_t i) { SpawnTrailParticle(i); },
        [this, target](float x, float y) { return _Strike(target, x, y, SparkTint, m_damage); });
    // Runs after the shots, so particles born this frame are already updated once.
    UpdateParticles(m_particles, ParticleCount, dt, ParticleLifeMs);
}

void CPlasmaTurret::Render()
{
    SetEffectBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::One);
    CSpriteFrame* plasma = s_plasmaSprite.GetFrame(0);
    CSpriteFrame* glow = CPlayerShip::s_glowSprite.GetFrame(0);
    for (const PoolShot& shot : m_shots)
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t left = 0;
        int32_t top = 0;
        if (!shot.alive || !_ScreenPoint(shot.x, shot.y, 0.0f, 0.0f, x, y) ||
            !_ScreenPoint(shot.x, shot.y, -3.0f, -7.0f, left, top))
            continue;
        if (plasma)
        {
            // The corner was shifted by (-3, -7) to match the pivot (3, 7), which keeps the
            // turning point on the shot.
            plasma->DrawRectRotated(left, top, 3, 7, shot.angle, HeadRect);
            // The negative scale flips the tail to the other side of the shot's point and
            // stretches it to three times its length.
            plasma->DrawRectRotatedScaled(left, y, 3, 0, shot.angle, 1.0f, -3.0f, TailRect);
        }
        if (glow)
            glow->DrawAnchoredScaled(x, y, 1.0f, 1.0f, White);
    }
    if (CSpriteFrame* frame = s_particleSprite.GetFrame(0))
        for (const TrailParticle& particle : m_particles)
        {
            int32_t x = 0;
            int32_t y = 0;
            if (!particle.alive || !_ScreenPoint(particle.x, particle.y, -6.0f, -6.0f, x, y))
                continue;
            // Fades in a straight line over ParticleLifeMs, which the 500 here must match: age 250
            // gives 250 * 0.51 = 127.
            const auto alpha = static_cast<uint32_t>((500.0f - static_cast<float>(particle.age)) * 0.51f);
            frame->DrawRotatedScaledTinted(x, y, 6.0f, 6.0f, 0.0f, 0.75f, 0.75f, alpha << 24 | ParticleColour);
        }
    RestoreEffectBlend();
}

void CPlasmaTurret::Shoot()
{
    for (const PatternShot& shot : _StartVolley(m_pSound, s_sound))
        SpawnShot(shot.dx, shot.dy, shot.dAngle);
}

void CPlasmaTurret::OnFireReleased()
{
    _ShortenCooldown();
}

void CPlasmaTurret::Upgrade()
{
    CWeapon::Upgrade();
    // The base call has already changed m_level, so this tests the new level.
    if (m_level >= TopLevel)
        _SetCooldown(200.0f);
}

void CPlasmaTurret::Downgrade()
{
    CWeapon::Downgrade();
    if (m_level < TopLevel)
        _SetCooldown(400.0f);
}

void CPlasmaTurret::SpawnShot(float dx, float dy, float dAngle)
{
    if (!m_pOwner)
        return;
    if (PoolShot* shot = _NewShot(m_shots, dx, dy, dAngle, Speed))
        shot->trailTimer = 0;
}

void CPlasmaTurret::SpawnTrailParticle(size_t shot)
{
    TrailParticle* particle = FirstFree(m_particles);
    // Leaving before GameRand means a full pool uses up no random number.
    if (!particle || shot >= ShotCount || !m_pOwner)
        return;
    const PoolShot& from = m_shots[shot];
    // A kick of length 1 to the left or the right of the owner's heading.
    const float side = GameRand() % 2 != 0 ? 1.57079f : -1.57079f;
    // At heading 0 and side +pi/2 the kick is 3 pi/2: its sine is -1, so vx gains 1 and vy stays
    // as it was. The other side takes 1 off vx.
    const float kick = m_pOwner->m_angle + 3.1415925f + side;
    particle->x = from.x;
    particle->y = from.y;
    particle->vx = from.vx - std::sin(kick);
    particle->vy = from.vy - std::cos(kick);
    particle->age = 0;
    particle->alive = true;
}

void CPlasmaTurret::LoadSprites()
{
    LoadSpriteSet({{&s_plasmaSprite, "Plasma"}, {&s_particleSprite, "BasicGunParticles"}});
}

void CPlasmaTurret::LoadSounds()
{
    LoadSoundOnce(s_sound, "LASER12.WAV");
}

void CPlasmaTurret::ReleaseResources()
{
    // The glow sprite that Render borrows belongs to CPlayerShip, so it stays loaded.
    ReleaseSpriteSet({&s_plasmaSprite, &s_particleSprite});
    s_sound.Release();
}
