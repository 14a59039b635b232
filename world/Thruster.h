#pragma once

#include <cstdint>

class CPlayerShip;

// One flame of the player ship: its brightness, driven by the controls,
// and a trail of smoke particles blown back from it.  The offsets place the
// flame in the ship's frame; the angle offset turns it (0 for the main
// engine, pi for the braking flames).
class CThruster
{
public:
    static constexpr int32_t ParticleCount = 40;

    struct Particle
    {
        float x = 0.0f; // world pixels
        float y = 0.0f;
        // A direction, not a speed: a particle moves 75 px a second along it.
        float velocityX = 0.0f;
        float velocityY = 0.0f;
        float spin = 0.0f;   // radians
        uint32_t colour = 0; // RGB
        int32_t age = 0;     // ms
        float scaleX = 0.0f;
        float scaleY = 0.0f;
        uint8_t alive = 0;
    };

    CThruster() = default;
    CThruster(const CThruster&) = delete;
    CThruster& operator=(const CThruster&) = delete;

    // The emission interval follows the particle detail of the moment.
    void Setup(CPlayerShip* owner, float offsetX, float offsetY, float angleOffset);
    void ClearParticles();
    void Update();
    // Additive; (sx, sy) is the owner on the screen.
    void Render(int32_t sx, int32_t sy, float shipAngle);

    Particle m_particles[ParticleCount];
    float m_emissionTimer = 0.0f; // ms; the next particle comes at 0 or less
    float m_emissionInterval = 20.0f; // ms
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    float m_angleOffset = 0.0f;
    CPlayerShip* m_pOwner = nullptr; // not owned
    float m_intensity = 0.0f; // 0-255, the flame's alpha
};
