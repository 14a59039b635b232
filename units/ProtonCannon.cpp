/*
 * Runs a pool of homing shots, each with its own tail of points. Shoot fills free slots from the
 * volley pattern; Update passes flying protons to _Fly and counts down the fade of dying ones.
 * _Fly turns, moves, drags the tail and then tests for a hit, in that order, so the hit is tested
 * at the new position. Both a hit and old age lead to the same fade, after which the slot can be
 * used again.
 */
#include "units/ProtonCannon.h"

#include "engine/graphics/SpriteFrame.h"
#include "engine/sound/KSVAudioSource.h"
#include "units/EffectParts.h"
#include "units/WeaponPatterns.h"
#include "units/WeaponPools.h"
#include "units/WeaponResources.h"
#include "world/Level.h"
#include "world/PlayerShip.h"
#include "world/WorldObject.h"

#include <algorithm>
#include <cmath>

CKVSprite CProtonCannon::s_protonSprite;
CKSVAudioBuffer CProtonCannon::s_sound;

namespace
{
// The game's own values of pi and 2 pi.
constexpr float Pi = 3.1415925f;
constexpr float TwoPi = 6.283185f;
constexpr uint32_t TrailColour = 0x11A522u;
constexpr uint32_t White = 0xFFFFFFu;
constexpr platform::Rect HeadRect = {11, 5, 24, 22};
constexpr platform::Rect TailRect = {2, 2, 7, 32};
} // namespace

CProtonCannon::CProtonCannon()
{
    SetDamage(8);
    m_cooldownTime = 600.0f;
}

CProtonCannon::~CProtonCannon()
{
    delete m_pSound;
}

bool CProtonCannon::IsFinished()
{
    return !AnyAlive(m_shots);
}

void CProtonCannon::Update()
{
    CWeapon::Update();
    if (!m_pOwner)
        return;
    _FollowOwner(m_pSound);
    const float dt = GameFrameMs();
    const int32_t target = m_pOwner->GetOpposingSide();
    for (Proton& proton : m_shots)
    {
        if (!proton.alive)
            continue;
        // A dying proton skips _Fly, so it neither moves nor strikes a second time.
        if (!proton.dying)
        {
            _Fly(proton, dt, target);
            continue;
        }
        // It fades where it stopped; the slot frees the frame after the fade
        // reaches 0.
        if (proton.fade == 0)
            proton.alive = false;
        else
            proton.fade = std::max(proton.fade - static_cast<int32_t>(dt), 0);
    }
}

void CProtonCannon::_Fly(Proton& proton, float dt, int32_t target)
{
    // With no level or no target in range the proton keeps its heading.
    CLevel* level = _Level();
    const float position[2] = {proton.x, proton.y};
    float distanceSq = 0.0f;
    CWorldObject* nearest =
        level ? level->FindNearestObject(target, position, SeekRadius, m_pOwner, &distanceSq, 0.0f, true) : nullptr;
    if (nearest)
    {
        // Turns 0.002 rad/ms at the edge of the search, twice that up close.
        const float d = std::max(std::sqrt(distanceSq), 10.0f);
        // x comes first in atan2 because angle 0 points along +y, which matches the sine for vx
        // and cosine for vy below.
        float diff = std::atan2(nearest->m_x - proton.x, nearest->m_y - proton.y) - proton.angle;
        // Wrapping picks the short way round: from angle 3 to a target at -3 the difference is -6,
        // which becomes about 0.28.
        if (diff > Pi)
            diff = diff - TwoPi;
        if (diff < -Pi)
            diff = diff + TwoPi;
        // At 400 px and a 16 ms frame this is 1.5 * 16 * 0.002 = 0.048 rad.
        const float turn = (2.0f - 0.00125f * d) * dt * 0.002f;
        // Within 0.01 rad of the target it flies straight on.
        if (diff < -0.01f)
            proton.angle = proton.angle - turn;
        if (diff > 0.01f)
            proton.angle = proton.angle + turn;
    }
    const float vx = std::sin(proton.angle) * proton.speed;
    const float vy = std::cos(proton.angle) * proton.speed;
    MoveShot(proton.x, proton.y, vx, vy, dt);
    proton.age = AddFrame(proton.age, dt);

    // Each point closes two thirds of its gap to the one before, once the
    // gap is over 10 px; the points ahead have moved already.
    for (size_t k = 1; k < TrailLength; ++k)
    {
        TrailPoint& point = proton.trail[k];
        const float dx = point.x - proton.trail[k - 1].x;
        const float dy = point.y - proton.trail[k - 1].y;
        if (dx * dx + dy * dy > 100.0f)
        {
            // A gap of 12 px moves the point by 8 and leaves 4.
            point.x = point.x - dx / 1.5f;
            point.y = point.y - dy / 1.5f;
            // A point is drawn once it has first moved, so the points gathered at the launch spot
            // do not glow on top of each other.
            point.active = true;
        }
    }
    // Set after the loop, so point 1 has followed the head's position of the frame before. Point 0
    // never becomes active; the head is drawn there instead.
    proton.trail[0].x = proton.x;
    proton.trail[0].y = proton.y;

    // There is no return here: a proton that has just run out of time can still strike in this
    // frame.
    if (proton.age > LifeMs)
        proton.dying = true;
    if (_Strike(target, proton.x, proton.y, SparkTint, m_damage))
        proton.dying = true;
}

void CProtonCannon::Render()
{
    CSpriteFrame* head = s_protonSprite.GetFrame(0);
    CSpriteFrame* glow = CPlayerShip::s_glowSprite.GetFrame(0);
    SetEffectBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::One);
    for (const Proton& proton : m_shots)
    {
        if (!proton.alive)
            continue;
        // Halfway through the fade, 500 * 255 / 1000 gives 127.
        const int32_t a = proton.dying ? proton.fade * 255 / FadeMs : 255;
        for (size_t k = 0; k < TrailLength && glow; ++k)
        {
            const TrailPoint& point = proton.trail[k];
            int32_t x = 0;
            int32_t y = 0;
            if (!point.active || !_ScreenPoint(point.x, point.y, 0.0f, 0.0f, x, y))
                continue;
            // Fainter towards the end of the tail.
            int32_t alpha = (7395 - 255 * static_cast<int32_t>(k)) / 30;
            // The tail runs from 238 at point 1 down to 0 at point 29. Point 15 has 119, and with
            // a at 127 it is drawn at 59.
            if (a < 255)
                alpha = alpha * a / 256;
            glow->DrawAnchoredScaled(x, y, 0.75f, 0.75f, static_cast<uint32_t>(alpha) << 24 | TrailColour);
        }
        const uint32_t colour = static_cast<uint32_t>(a) << 24 | White;
        int32_t x = 0;
        int32_t y = 0;
        if (head && _ScreenPoint(proton.x, proton.y, -6.0f, -6.0f, x, y))
            head->DrawRectRotatedScaledTinted(x, y, 6, 6, proton.angle, 1.0f, 1.0f, colour, HeadRect);
        // The height scale of -1 flips the tail away from the head, about the proton's own point.
        if (head && _ScreenPoint(proton.x, proton.y, -3.0f, 0.0f, x, y))
            head->DrawRectRotatedScaledTinted(x, y, 3, 0, proton.angle, 1.0f, -1.0f, colour, TailRect);
        if (glow && _ScreenPoint(proton.x, proton.y, 0.0f, 0.0f, x, y))
            glow->DrawAnchoredScaled(x, y, 1.0f, 1.0f, colour);
    }
    RestoreEffectBlend();
}

void CProtonCannon::Shoot()
{
    for (const PatternShot& shot : _StartVolley(m_pSound, s_sound))
        SpawnShot(shot.dx, shot.dy, shot.dAngle);
}

void CProtonCannon::SpawnShot(float dx, float dy, float dAngle)
{
    Proton* proton = FirstFree(m_shots);
    if (!proton || !m_pOwner)
        return;
    *proton = Proton();
    // The slot was reset just before, which clears the last proton's dying state, fade and active
    // tail points.
    _SpawnPoint(dx, dy, proton->x, proton->y);
    // fmod keeps the sign and drops whole turns: 6.2 + 0.5 becomes about 0.42.
    proton->angle = std::fmod(m_pOwner->m_angle + dAngle, TwoPi);
    for (TrailPoint& point : proton->trail)
    {
        point.x = proton->x;
        point.y = proton->y;
        point.angle = proton->angle;
    }
    proton->alive = true;
}

void CProtonCannon::LoadSprites()
{
    LoadSpriteSet({{&s_protonSprite, "ProtonCannon"}});
}

void CProtonCannon::LoadSounds()
{
    LoadSoundOnce(s_sound, "Laser19.wav");
}

void CProtonCannon::ReleaseResources()
{
    ReleaseSpriteSet({&s_protonSprite});
    s_sound.Release();
}
