/*
 * Runs a fixed pool of particles: Update emits into dead slots, ages what is alive and retires it,
 * and Render draws the survivors with one class-wide sprite. Setup sizes the pool and fixes life
 * and interval, while SetSizes and SetColour supply the values that emission and drawing read
 * later. Dead slots stay in the vector for reuse, so nothing is allocated between two calls of
 * Setup.
 */
#include "world/ParticleEmitter.h"

#include "engine/app/GameSettings.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/Texture.h"
#include "world/Level.h"
#include "world/WorldObject.h"

namespace
{
constexpr float TwoPi = 6.28318530f;
} // namespace

CKVSprite CParticleEmitter::s_smokeSprite;
bool CParticleEmitter::s_spritesLoaded = false;

CParticleEmitter::CParticleEmitter()
{
    Setup(15, 500, 2.0f, 1, false, false);
    SetSizes(0.4f, 0.3f, 2.0f, 255);
    SetColour(0xFFFFE983u, 0);
    m_timer = 0.0f;
}

void CParticleEmitter::Setup(int32_t count, int32_t lifeMs, float interval, int32_t blendKind, bool spin, bool rise)
{
    // Clamped before the cast below, where a negative count would turn into a huge size.
    m_count = count > 0 ? count : 0;
    // Overwrites every slot with a dead particle, so a second Setup drops whatever was still
    // alive.
    m_particles.assign(static_cast<size_t>(m_count), Particle());
    m_life = static_cast<uint32_t>(lifeMs);
    m_spin = spin;
    m_rise = rise;
    // Detail 0 is handled where particles are made and drawn: nothing is.
    if (ParticlesDetail == 2)
        interval = interval * 4.0f;
    else if (ParticlesDetail == 1)
        interval = interval * 8.0f;
    // The detail factor is baked in here, so a changed detail reaches the interval at the next
    // Setup. An interval of 2 is stored as 8 at detail 2 and 16 at detail 1.
    m_interval = interval;
    if (blendKind == 0)
        m_blendFactor = platform::BlendFactor::Zero;
    else if (blendKind == 1)
        m_blendFactor = platform::BlendFactor::InverseSourceColour;
    else if (blendKind == 2)
        m_blendFactor = platform::BlendFactor::One;
    m_blendKind = blendKind;
}

void CParticleEmitter::SetSizes(float randomSize, float baseSize, float growth, uint8_t alpha)
{
    m_randomSize = randomSize;
    m_baseSize = baseSize;
    m_growth = growth;
    m_alpha = alpha;
}

void CParticleEmitter::SetColour(uint32_t argb, int32_t colourMs)
{
    m_colour = argb;
    // Split once because Render blends each channel on its own. 0xFFFFE983 gives 255, 233 and 131;
    // the top byte goes unused here, since opacity comes from m_alpha.
    m_colourRed = static_cast<uint8_t>(argb >> 16);
    m_colourGreen = static_cast<uint8_t>(argb >> 8);
    m_colourBlue = static_cast<uint8_t>(argb);
    m_colourMs = colourMs;
}

void CParticleEmitter::Update(float x, float y)
{
    // Detail 0: what is alive freezes and nothing new appears.
    if (ParticlesDetail == 0)
        return;
    const float ms = GameFrameMs();
    // The timer starts at 0, so the first call emits at once. With m_emitting cleared the timer
    // stands still, but living particles still age and die until IsEmpty holds.
    if (m_timer <= 0.0f && m_emitting)
    {
        // Reset even when the pool is full: the next try is a whole
        // interval later.
        m_timer = m_interval;
        for (Particle& particle : m_particles)
        {
            // The first dead slot is taken and the loop ends there, so a call makes at most one
            // particle. It is aged and grown below in the same call.
            if (particle.alive)
                continue;
            particle.x = x;
            particle.y = y;
            particle.age = 0;
            particle.alive = 1;
            // Size first, then rotation: the order of the draws matters.
            const float size = GameRandUnit() * m_randomSize + m_baseSize;
            particle.size = size;
            particle.size2 = size;
            particle.colour = 0x00FFFFFF;
            particle.rotation = GameRandUnit() * TwoPi;
            break;
        }
    }
    for (Particle& particle : m_particles)
    {
        if (!particle.alive)
            continue;
        // Whole milliseconds, truncated; the main loop's shortest pass of
        // 2 ms keeps ages moving.
        particle.age = static_cast<uint32_t>(static_cast<float>(particle.age) + ms);
        // Growth is linear: size 0.5 with growth 2 reaches 1.5 after 500 ms.
        particle.size = particle.size + ms * 0.001f * m_growth;
        particle.size2 = particle.size;
        if (m_spin)
            particle.rotation = particle.rotation + ms * 0.001f * 0.15f;
        if (m_rise)
            particle.y = particle.y - ms * 0.001f * 100.0f;
        // A particle whose age equals its life is still alive.
        if (particle.age > m_life)
            particle.alive = 0;
    }
    // Drains 50 units a second. At 16 ms a frame takes 0.8, so an interval of 2 runs 1.2, 0.4,
    // -0.4 and the next particle comes on the third frame after the last; the overshoot is
    // dropped, not carried over.
    if (m_timer > 0.0f && m_emitting)
        m_timer = m_timer - ms * 0.001f * 50.0f;
}

void CParticleEmitter::Render()
{
    if (ParticlesDetail == 0 || !m_pLevel)
        return;
    // A pack may hold a sprite without frames.
    CSpriteFrame* frame = s_smokeSprite.GetFrame(0);
    if (!frame)
        return;
    platform::GraphicsDevice* device = CTexture::Device();
    if (device)
    {
        // Kind 0 puts the factor on the source side, where Zero lets the sprite only darken what
        // lies behind it. The other kinds put it on the destination side.
        if (m_blendKind == 0)
            device->SetBlend(m_blendFactor, platform::BlendFactor::InverseSourceColour);
        else
            device->SetBlend(platform::BlendFactor::SourceColour, m_blendFactor);
    }
    const float cameraX = static_cast<float>(m_pLevel->m_tileMap.m_cameraX);
    const float cameraY = static_cast<float>(m_pLevel->m_tileMap.m_cameraY);
    for (const Particle& particle : m_particles)
    {
        if (!particle.alive)
            continue;
        uint32_t colour;
        // A colour time of 0 or less fails this signed comparison for every age, which also keeps
        // the division below away from 0.
        if (static_cast<int64_t>(particle.age) < m_colourMs)
        {
            const float t = static_cast<float>(particle.age) / static_cast<float>(m_colourMs);
            const float alpha = static_cast<float>(m_alpha);
            // Start, alpha and the result all lie in 0-255 because t stays in 0-1, so no channel
            // spills into its neighbour. Start 255, alpha 100 and t 0.5 give 177.
            auto channel = [&](uint8_t start) {
                return static_cast<uint32_t>(static_cast<float>(start) * (1.0f - t) + alpha * t);
            };
            colour = uint32_t(m_alpha) << 24 | channel(m_colourRed) << 16 | channel(m_colourGreen) << 8 |
                     channel(m_colourBlue);
        }
        else
        {
            // Grey fading to black over the rest of the life.
            const uint32_t v = m_life ? (m_life - particle.age) * m_alpha / m_life : 0;
            // Update retires particles older than m_life, so the unsigned subtraction above does
            // not wrap. Life 500, age 250 and alpha 255 give v 127.
            colour = 0x01000000u | v << 16 | v << 8 | v;
        }
        int32_t screenX = 0;
        int32_t screenY = 0;
        // A position that does not fit an integer skips the drawing only; the particle lives on.
        if (!TruncateToInt32(particle.x - cameraX, screenX) || !TruncateToInt32(particle.y - cameraY, screenY))
            continue;
        frame->DrawAnchoredRotatedScaled(screenX, screenY, particle.rotation, particle.size, particle.size2, colour);
    }
    // The blend is device state, so alpha blending is put back for whatever is drawn next.
    if (device)
        device->SetBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::InverseSourceAlpha);
}

bool CParticleEmitter::IsEmpty() const
{
    for (const Particle& particle : m_particles)
        if (particle.alive)
            return false;
    return true;
}

void CParticleEmitter::LoadSprites()
{
    if (s_spritesLoaded)
        return;
    s_smokeSprite.Load("smoke");
    s_spritesLoaded = true;
}

void CParticleEmitter::ReleaseResources()
{
    s_smokeSprite.Release();
    s_spritesLoaded = false;
}
