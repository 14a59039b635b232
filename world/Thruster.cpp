/*
 * Runs one flame of the ship and the smoke it leaves. Setup fixes its place on the ship; Update
 * then releases and ages the puffs, and Render draws flame, smoke and glow. Flame and glow follow
 * the ship's screen point and heading at drawing time, while puffs keep their own world positions,
 * so the trail stays behind as the ship moves. The intensity sets the opacity of flame and glow,
 * and for the smoke only whether new puffs appear.
 */
#include "world/Thruster.h"

#include "engine/app/GameRand.h"
#include "engine/app/GameSettings.h"
#include "engine/graphics/SpriteFrame.h"
#include "units/EffectParts.h"
#include "world/Level.h"
#include "world/PlayerShip.h"

#include <cmath>

namespace
{
constexpr float TwoPi = 6.28318530f;
constexpr int32_t ParticleLifeMs = 250;
constexpr uint32_t LightBlue = 0x1757CFu;
constexpr uint32_t DarkBlue = 0x0E316Au;

uint32_t WhiteWithAlpha(float intensity)
{
    // Clamped before the cast, since a float outside the target's range has no defined result: 300
    // gives alpha 255, -5 gives 0.
    const float clamped = std::fmin(std::fmax(intensity, 0.0f), 255.0f);
    return static_cast<uint32_t>(clamped) << 24 | 0xFFFFFFu;
}

int32_t Truncated(float value)
{
    int32_t out = 0;
    TruncateToInt32(value, out);
    return out;
}
} // namespace

void CThruster::Setup(CPlayerShip* owner, float offsetX, float offsetY, float angleOffset)
{
    m_pOwner = owner;
    m_offsetX = offsetX;
    m_offsetY = offsetY;
    m_angleOffset = angleOffset;
    // The detail is read here only, so a later change alters the interval at the next Setup. At 16
    // ms a frame, 80 ms means a puff every fifth update.
    if (ParticlesDetail == 2)
        m_emissionInterval = 80.0f;
    else if (ParticlesDetail == 1)
        m_emissionInterval = 160.0f;
    else
        m_emissionInterval = 20.0f;
}

void CThruster::ClearParticles()
{
    for (Particle& particle : m_particles)
        particle.alive = 0;
}

void CThruster::Update()
{
    // Done before the detail check, because Render uses the intensity even with particles off.
    if (m_intensity < 0.0f)
        m_intensity = 0.0f;
    if (ParticlesDetail == 0)
        return;
    const float ms = GameFrameMs();
    if (m_intensity > 0.0f && m_emissionTimer <= 0.0f && m_pOwner)
    {
        // Restarted before a slot is sought, so when all are taken this puff is skipped and the
        // next try waits a full interval.
        m_emissionTimer = m_emissionInterval;
        Particle* slot = nullptr;
        for (Particle& particle : m_particles)
            if (!particle.alive)
            {
                slot = &particle;
                break;
            }
        if (slot)
        {
            const float a = m_pOwner->m_angle + m_angleOffset;
            const float s = std::sin(a);
            const float c = std::cos(a);
            // Behind the flame's own drawing point, 20 px back along the
            // heading and 16 px across.
            slot->x = m_pOwner->m_x - (m_offsetY - 20.0f) * s - (m_offsetX - 16.0f) * c;
            // With heading and angle offset 0, offset x 16 and offset y 50, the puff starts 30 px
            // above the ship's position; heading 0 faces down, so that is behind it.
            slot->y = m_pOwner->m_y - (m_offsetY - 20.0f) * c + (m_offsetX - 16.0f) * s;
            slot->age = 0;
            slot->alive = 1;
            // Every random value is its own statement, in this order.
            const float scale = (GameRandUnit() + 1.0f) * 0.2f;
            slot->scaleX = scale;
            slot->scaleY = scale;
            const float spread = GameRandUnit() - 0.5f;
            // The backward direction (-s, -c) plus spread times the sideways direction (-c, s). At
            // angle 0 with spread 0 this is (0, -1), straight up the screen.
            slot->velocityX = -s - spread * c;
            slot->velocityY = spread * s - c;
            slot->colour = GameRand() % 2 ? LightBlue : DarkBlue;
            slot->spin = GameRandUnit() * TwoPi;
        }
    }
    // Age counts whole milliseconds, so a 16.7 ms frame adds 16, while growth and movement use the
    // full float.
    const int32_t wholeMs = static_cast<int32_t>(ms);
    // A puff released above takes its first step in this same update.
    for (Particle& particle : m_particles)
    {
        if (!particle.alive)
            continue;
        particle.age += wholeMs;
        // Three units of scale a second, so about 0.75 is added over a puff's 250 ms.
        const float growth = ms * 0.001f * 3.0f;
        particle.scaleX = particle.scaleX + growth;
        particle.scaleY = particle.scaleY + growth;
        particle.x = particle.x + particle.velocityX * ms * 0.001f * 75.0f;
        particle.y = particle.y + particle.velocityY * ms * 0.001f * 75.0f;
        if (particle.age > ParticleLifeMs)
            particle.alive = 0;
    }
    // Counted down after the release, so the frame that releases a puff already counts towards the
    // next interval.
    if (m_emissionTimer > 0.0f)
        m_emissionTimer = m_emissionTimer - ms;
}

void CThruster::Render(int32_t sx, int32_t sy, float shipAngle)
{
    const float a = shipAngle + m_angleOffset;
    const float s = std::sin(a);
    const float c = std::cos(a);
    const float x = static_cast<float>(sx);
    const float y = static_cast<float>(sy);
    const uint32_t colour = WhiteWithAlpha(m_intensity);
    // Additive blending: each drawing adds its colour times its alpha to the screen, so an
    // intensity of 0 adds nothing.
    SetEffectBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::One);
    if (CSpriteFrame* flame = CPlayerShip::s_flameSprite.GetFrame(0))
        flame->DrawAnchoredRotatedScaled(Truncated(x - s * m_offsetY - c * m_offsetX),
                                         Truncated(y - m_offsetY * c + s * m_offsetX), a, 1.0f, 1.0f, colour);
    CSpriteFrame* smoke = CPlayerShip::s_smokeSprite.GetFrame(0);
    const CLevel* level = m_pOwner ? m_pOwner->m_pLevel : nullptr;
    if (ParticlesDetail > 0 && smoke && level)
        for (const Particle& particle : m_particles)
        {
            if (!particle.alive)
                continue;
            int32_t px = 0;
            int32_t py = 0;
            if (!TruncateToInt32(particle.x, px) || !TruncateToInt32(particle.y, py))
                continue;
            // Puffs are in world pixels and need the camera taken off; sx and sy are used as
            // screen pixels already.
            px -= level->m_tileMap.m_cameraX;
            py -= level->m_tileMap.m_cameraY;
            const int32_t left = particle.age < ParticleLifeMs ? ParticleLifeMs - particle.age : 0;
            // Opacity falls with age in whole numbers: at age 100, 150 * 255 / 250 gives alpha
            // 153. The puff's colour leaves the top byte free for it.
            const uint32_t tint = static_cast<uint32_t>(left * 255 / ParticleLifeMs) << 24 | particle.colour;
            // Under additive blending the second copy doubles the light a puff adds.
            for (int copy = 0; copy < 2; ++copy)
                smoke->DrawAnchoredRotatedScaled(px, py, particle.spin, particle.scaleX, particle.scaleY, tint);
        }
    if (CSpriteFrame* glow = CPlayerShip::s_glowSprite.GetFrame(0))
        glow->DrawAnchoredRotatedScaled(Truncated(x - s * (m_offsetY + 16.0f) - c * (m_offsetX + 16.0f)),
                                        Truncated(y - c * (m_offsetY + 16.0f) + s * (m_offsetX + 16.0f)), a, 2.0f,
                                        2.0f, colour);
    // Must follow every path through the drawing above, or whatever is drawn next would be blended
    // additively too.
    RestoreEffectBlend();
}
