#pragma once

#include "engine/graphics/KVSprite.h"
#include "platform/GraphicsDevice.h"

#include <cstdint>
#include <vector>

class CLevel;

// A small pool of smoke or spark particles: emitted one at a time where the
// emitter is updated, each grows, rises, spins and fades, and all are drawn
// with the shared "smoke" sprite in one of three blend kinds.  The particle
// detail thins emission out (2, 1) or switches every emitter off (0).
class CParticleEmitter
{
public:
    struct Particle
    {
        float x = 0.0f; // world pixels
        float y = 0.0f;
        int32_t colour = 0; // set at emission, not used afterwards
        uint32_t age = 0;   // ms since emission
        float size = 0.0f;  // sprite scale; the two copies stay equal
        float size2 = 0.0f;
        uint8_t alive = 0;
        float rotation = 0.0f; // radians
    };

    CParticleEmitter();
    CParticleEmitter(const CParticleEmitter&) = delete;
    CParticleEmitter& operator=(const CParticleEmitter&) = delete;

    // A new pool of count free slots.  Blend kind 0, 1, 2 chooses the factor
    // ZERO, INVSRCCOLOR, ONE; any other kind is stored and keeps the
    // previous factor.
    void Setup(int32_t count, int32_t lifeMs, float interval, int32_t blendKind, bool spin, bool rise);
    void SetSizes(float randomSize, float baseSize, float growth, uint8_t alpha);
    void SetColour(uint32_t argb, int32_t colourMs);
    // One frame, new particles appearing at (x, y).
    void Update(float x, float y);
    // At the level's camera; nothing without a level or a "smoke" frame.
    void Render();
    bool IsEmpty() const;

    // The class-wide "smoke" sprite, at native size; loading does nothing
    // when it is loaded already.
    static void LoadSprites();
    static void ReleaseResources();
    static CKVSprite s_smokeSprite;

    std::vector<Particle> m_particles;
    // For the camera; set by the creator before the first Render.
    CLevel* m_pLevel = nullptr;
    platform::BlendFactor m_blendFactor = platform::BlendFactor::Zero;
    int32_t m_blendKind = 0;
    // What the colour blends towards, and the scale of the fade-out.
    uint8_t m_alpha = 255;
    bool m_rise = false; // 100 px a second
    bool m_spin = false; // 0.15 rad a second
    // Start size = random(0..1) * random size + base size.
    float m_randomSize = 0.0f;
    float m_baseSize = 0.0f;
    float m_growth = 0.0f; // size added a second
    float m_timer = 0.0f;  // emission countdown
    float m_interval = 0.0f;
    // New particles are made only while set; the effects holder clears it.
    bool m_emitting = true;
    int32_t m_count = 0;
    uint32_t m_life = 0; // ms
    uint8_t m_colourRed = 0;
    uint8_t m_colourGreen = 0;
    uint8_t m_colourBlue = 0;
    // ms during which a particle's colour moves from the start colour to
    // the alpha value.
    int32_t m_colourMs = 0;
    uint32_t m_colour = 0; // ARGB as given to SetColour

private:
    static bool s_spritesLoaded;
};
