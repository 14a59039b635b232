/*
 * Fires volleys of waves from a fixed pool and carries each wave until it times out, meets a wall
 * or strikes something on the opposing side. Shoot turns the volley's pattern into SpawnShot
 * calls, which claim pool slots; Update then moves, ages, widens and tests the waves, and Render
 * draws those still alive. The scale set in Update drives both the hit probes and the drawn width,
 * so the two must change together. The sprite and sound are static, one set for all pulsers.
 */
#include "units/SonicPulser.h"

#include "engine/graphics/SpriteFrame.h"
#include "engine/sound/KSVAudioSource.h"
#include "units/EffectParts.h"
#include "units/WeaponPatterns.h"
#include "units/WeaponPools.h"
#include "units/WeaponResources.h"
#include "world/WorldObject.h"

#include <cmath>

CKVSprite CSonicPulser::s_waveSprite;
CKSVAudioBuffer CSonicPulser::s_sound;

namespace
{
constexpr platform::Rect WaveRect = {3, 3, 57, 44};
// Half the picture's width at scale 1, px.
constexpr float HalfWidth = 26.0f;
} // namespace

CSonicPulser::CSonicPulser()
{
    SetDamage(15);
    m_cooldownTime = 400.0f;
}

CSonicPulser::~CSonicPulser()
{
    delete m_pSound;
}

bool CSonicPulser::IsFinished()
{
    return !AnyAlive(m_shots);
}

void CSonicPulser::Update()
{
    CWeapon::Update();
    if (!m_pOwner)
        return;
    _FollowOwner(m_pSound);
    const float dt = GameFrameMs();
    const int32_t target = m_pOwner->GetOpposingSide();
    for (Wave& wave : m_shots)
    {
        if (!wave.alive)
            continue;
        MoveShot(wave.x, wave.y, wave.vx, wave.vy, dt);
        wave.age = AddFrame(wave.age, dt);
        if (wave.age > LifeMs)
            wave.alive = false;
        // Width follows age in a straight line: at 1500 ms the scale is 1500 * 0.000333333 * 5 +
        // 1, about 3.5, and at 3000 ms about 6.
        if (wave.grows)
            wave.scale = static_cast<float>(wave.age) * 0.000333333f * 5.0f + 1.0f;
        if (_IsSolidAt(wave.x, wave.y))
        {
            wave.alive = false;
            _Spark(wave.x, wave.y, SparkTint);
        }
        // The centre, then the two ends of the wave; the first object found
        // takes the hit, at the centre.
        const float h = wave.scale * HalfWidth;
        // The ends lie at right angles to the flight. At angle 0 the cosine is 1 and the sine 0,
        // so the probes sit h to either side in x: 91 px at scale 3.5.
        const float across = h * std::cos(wave.angle);
        const float along = h * std::sin(wave.angle);
        const float probes[3][2] = {
            {wave.x, wave.y}, {wave.x + across, wave.y + along}, {wave.x - across, wave.y - along}};
        for (const float* probe : probes)
            if (CWorldObject* hit = _FindHit(target, probe[0], probe[1]))
            {
                wave.alive = false;
                _Spark(wave.x, wave.y, SparkTint);
                const float contact[2] = {wave.x, wave.y};
                hit->TakeDamage(static_cast<int32_t>(m_damage), contact, 0.5f);
                // Without this, one wave could deal its damage up to three times, once for each
                // probe.
                break;
            }
    }
}

void CSonicPulser::Render()
{
    CSpriteFrame* frame = s_waveSprite.GetFrame(0);
    if (!frame)
        return;
    SetEffectBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::One);
    for (const Wave& wave : m_shots)
    {
        // Only the width is scaled, so the pivot's x grows with it, keeping the same point of the
        // picture on the wave's position, while its y stays at 38.
        const float pivotX = 28.0f * wave.scale;
        int32_t x = 0;
        int32_t y = 0;
        if (wave.alive && _ScreenPoint(wave.x, wave.y, -pivotX, -38.0f, x, y))
            frame->DrawRectRotatedScaled(x, y, static_cast<int32_t>(pivotX), 38, wave.angle, wave.scale, 1.0f,
                                         WaveRect);
    }
    RestoreEffectBlend();
}

void CSonicPulser::Shoot()
{
    for (const PatternShot& shot : _StartVolley(m_pSound, s_sound))
        SpawnShot(shot.dx, shot.dy, shot.dAngle, shot.extra != 0.0f);
}

void CSonicPulser::SpawnShot(float dx, float dy, float dAngle, bool grows)
{
    if (!m_pOwner)
        return;
    if (Wave* wave = _NewShot(m_shots, dx, dy, dAngle, Speed))
    {
        wave->scale = 1.0f;
        wave->grows = grows;
    }
}

void CSonicPulser::LoadSprites()
{
    LoadSpriteSet({{&s_waveSprite, "SonicPulser"}});
}

void CSonicPulser::LoadSounds()
{
    LoadSoundOnce(s_sound, "Laser20.wav");
}

void CSonicPulser::ReleaseResources()
{
    ReleaseSpriteSet({&s_waveSprite});
    s_sound.Release();
}
