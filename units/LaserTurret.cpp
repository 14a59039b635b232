/*
 * Fires volleys of bolts that the weapon keeps in its own m_shots. Shoot turns each entry of a
 * volley pattern into a bolt through SpawnShot, Update moves, ages and strikes with the live ones,
 * and Render draws them. The level decides the cooldown, the damage of a hit and whether the
 * pattern alternates.
 */
#include "units/LaserTurret.h"

#include "engine/graphics/SpriteFrame.h"
#include "engine/sound/KSVAudioSource.h"
#include "units/EffectParts.h"
#include "units/WeaponPatterns.h"
#include "units/WeaponPools.h"
#include "units/WeaponResources.h"
#include "world/WorldObject.h"

CKVSprite CLaserTurret::s_boltSprite;
CKSVAudioBuffer CLaserTurret::s_sound;

namespace
{
constexpr platform::Rect BoltRect = {8, 0, 22, 32};
} // namespace

CLaserTurret::CLaserTurret()
{
    SetDamage(10);
    m_cooldownTime = 400.0f;
}

CLaserTurret::~CLaserTurret()
{
    delete m_pSound;
}

bool CLaserTurret::IsFinished()
{
    // The bolts live inside the weapon, so it is not finished while one is still in flight.
    return !AnyAlive(m_shots);
}

uint32_t CLaserTurret::DamagePerHit() const
{
    // Levels 0 and 1 skip the division: level 0 would divide by zero, and level 1 would raise a
    // damage of 10 to about 15.
    if (m_level <= 1)
        return m_damage;
    // Damage 10 gives 10, 10, 7, 5, 3 at levels 0-4.
    const float share = static_cast<float>(m_level) * 0.6666666666666666f;
    return static_cast<uint32_t>(static_cast<float>(m_damage) / share);
}

void CLaserTurret::Update()
{
    CWeapon::Update();
    if (!m_pOwner)
        return;
    _FollowOwner(m_pSound);
    const float dt = GameFrameMs();
    const int32_t target = m_pOwner->GetOpposingSide();
    // Worked out from the present level, so a level change also alters bolts already in flight.
    const uint32_t damage = DamagePerHit();
    for (Bolt& bolt : m_shots)
    {
        if (!bolt.alive)
            continue;
        MoveShot(bolt.x, bolt.y, bolt.vx, bolt.vy, dt);
        bolt.age = AddFrame(bolt.age, dt);
        // A bolt that outlives LifeMs here still gets the strike test below, its last.
        if (bolt.age > LifeMs)
            bolt.alive = false;
        if (_Strike(target, bolt.x, bolt.y, SparkTint, damage))
            bolt.alive = false;
    }
}

void CLaserTurret::Render()
{
    CSpriteFrame* frame = s_boltSprite.GetFrame(0);
    if (!frame)
        return;
    SetEffectBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::One);
    for (const Bolt& bolt : m_shots)
    {
        // The screen offset and the draw pivot come from this one number, so they grow together:
        // at width 2 both are 14.
        const float pivotX = 7.0f * bolt.width;
        int32_t x = 0;
        int32_t y = 0;
        if (bolt.alive && _ScreenPoint(bolt.x, bolt.y, -pivotX, -3.0f, x, y))
            frame->DrawRectRotatedScaled(x, y, static_cast<int32_t>(pivotX), 3, bolt.angle, bolt.width, 1.0f, BoltRect);
    }
    RestoreEffectBlend();
}

void CLaserTurret::Shoot()
{
    // Flipped before the volley starts, so from level 3 successive volleys alternate; below that
    // the toggle keeps its last value.
    if (m_level >= 3)
        m_patternToggle = !m_patternToggle;
    for (const PatternShot& shot : _StartVolley(m_pSound, s_sound, m_patternToggle))
        SpawnShot(shot.dx, shot.dy, shot.dAngle, shot.extra);
}

void CLaserTurret::OnFireReleased()
{
    _ShortenCooldown();
}

void CLaserTurret::Upgrade()
{
    CWeapon::Upgrade();
    _ApplyLevelRule();
}

void CLaserTurret::Downgrade()
{
    CWeapon::Downgrade();
    _ApplyLevelRule();
}

// Depends on the current level alone, so it serves both directions: falling from TopLevel to 3
// gives 350, and to 2 gives 400.
void CLaserTurret::_ApplyLevelRule()
{
    if (m_level >= TopLevel)
        _SetCooldown(300.0f);
    else if (m_level == 3)
        _SetCooldown(350.0f);
    else
        _SetCooldown(400.0f);
}

void CLaserTurret::SpawnShot(float dx, float dy, float dAngle, float width)
{
    if (!m_pOwner)
        return;
    // When no bolt is returned, this shot is dropped and the rest of the volley goes on.
    if (Bolt* bolt = _NewShot(m_shots, dx, dy, dAngle, m_level >= TopLevel ? 9.0f : 6.0f))
        bolt->width = width;
}

void CLaserTurret::LoadSprites()
{
    LoadSpriteSet({{&s_boltSprite, "LaserGun"}});
}

void CLaserTurret::LoadSounds()
{
    LoadSoundOnce(s_sound, "Laser21.wav");
}

void CLaserTurret::ReleaseResources()
{
    ReleaseSpriteSet({&s_boltSprite});
    s_sound.Release();
}
