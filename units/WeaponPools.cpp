/*
 * Advances ages, shots and trail particles by one frame for the weapons that keep them in pools.
 */
#include "units/WeaponPools.h"

uint32_t AddFrame(uint32_t ms, float dt)
{
    return static_cast<uint32_t>(static_cast<float>(ms) + dt);
}

int32_t AddFrame(int32_t ms, float dt)
{
    return static_cast<int32_t>(static_cast<float>(ms) + dt);
}

void MoveShot(float& x, float& y, float vx, float vy, float dt)
{
    x = x + vx * dt * ShotStep;
    y = y + vy * dt * ShotStep;
}

void UpdateParticles(TrailParticle* particles, size_t count, float dt, uint32_t lifeMs)
{
    for (size_t i = 0; i < count; ++i)
    {
        TrailParticle& p = particles[i];
        if (!p.alive)
            continue;
        MoveShot(p.x, p.y, p.vx, p.vy, dt);
        // Drag follows the move, so this frame still travels at the old speed: 4 at 10 ms drops to
        // 3.92.
        p.vx = p.vx - p.vx * 2.0f * dt * 0.001f;
        p.vy = p.vy - p.vy * 2.0f * dt * 0.001f;
        p.age = AddFrame(p.age, dt);
        if (p.age > lifeMs)
            p.alive = false;
    }
}
