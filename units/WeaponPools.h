#pragma once

#include "engine/app/GameRand.h"

#include <cstddef>
#include <cstdint>

// The records and steps the weapons with shot pools share.  Pools are fixed
// arrays inside the weapon: a new shot takes the first free slot, and is
// dropped when there is none.

// A shot moves by its velocity x dt x ShotStep pixels a frame: speed 4 is
// 0.6 px/ms.
constexpr float ShotStep = 0.15f;

// A shot of the basic gun or the plasma turret.
struct PoolShot
{
    float x = 0.0f; // world position
    float y = 0.0f;
    float angle = 0.0f; // the owner's heading + the pattern's offset
    float vx = 0.0f;
    float vy = 0.0f;
    uint32_t age = 0;       // ms
    int32_t trailTimer = 0; // ms since the last trail particle
    bool alive = false;
};

// A spark of smoke a shot leaves behind; it slows down and fades.
struct TrailParticle
{
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    uint32_t age = 0; // ms
    bool alive = false;
};

template <class Record, size_t N>
Record* FirstFree(Record (&pool)[N])
{
    for (Record& record : pool)
        if (!record.alive)
            return &record;
    return nullptr;
}

template <class Record, size_t N>
bool AnyAlive(const Record (&pool)[N])
{
    for (const Record& record : pool)
        if (record.alive)
            return true;
    return false;
}

// A millisecond count after a frame, truncated to whole milliseconds.
uint32_t AddFrame(uint32_t ms, float dt);
int32_t AddFrame(int32_t ms, float dt);

// A frame of trail particles: they drift, slow down by 0.2 % a millisecond
// and go once older than lifeMs.
void UpdateParticles(TrailParticle* particles, size_t count, float dt, uint32_t lifeMs);

// A frame of a shot's flight: it moves by its velocity.
void MoveShot(float& x, float& y, float vx, float vy, float dt);

// A frame of shots that leave trails: each moves and ages, leaves a trail
// particle (trail(index)) once more than trailMs have passed since the last
// one, and then, all in the same frame, ends when older than lifeMs and
// when strike(x, y) finds it meeting something.
template <size_t N, class Trail, class Strike>
void UpdateTrailShots(PoolShot (&shots)[N], float dt, int32_t trailMs, uint32_t lifeMs, Trail trail, Strike strike)
{
    for (size_t i = 0; i < N; ++i)
    {
        PoolShot& shot = shots[i];
        if (!shot.alive)
            continue;
        MoveShot(shot.x, shot.y, shot.vx, shot.vy, dt);
        shot.age = AddFrame(shot.age, dt);
        shot.trailTimer = AddFrame(shot.trailTimer, dt);
        if (shot.trailTimer > trailMs)
        {
            trail(i);
            shot.trailTimer = GameRand() % trailMs;
        }
        if (shot.age > lifeMs)
            shot.alive = false;
        if (strike(shot.x, shot.y))
            shot.alive = false;
    }
}
