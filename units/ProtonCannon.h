#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"

#include <cstddef>

class CKSVAudioSource;

// Kind 4: slow green protons that home in on the nearest enemy on the
// screen, trailing a tail of glowing points; a proton that hits stays where
// it hit and fades out.
class CProtonCannon : public CWeapon
{
public:
    static constexpr size_t ShotCount = 40;
    static constexpr size_t TrailLength = 30;
    static constexpr float Speed = 2.5f;
    static constexpr uint32_t LifeMs = 15000;
    static constexpr int32_t FadeMs = 1000;
    static constexpr float SeekRadius = 800.0f;
    static constexpr uint32_t SparkTint = 0xFF01DD1Bu;

    struct TrailPoint
    {
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;
        bool active = false; // drawn
    };

    // Free, then flying, then dying (fading in place), then free again.
    struct Proton
    {
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f; // radians, kept within (-2 pi, 2 pi) at launch
        float speed = Speed;
        uint32_t age = 0; // ms
        bool alive = false;
        bool dying = false;
        int32_t fade = FadeMs; // ms left of the fade
        TrailPoint trail[TrailLength];
    };

    CProtonCannon();
    ~CProtonCannon() override;

    int32_t GetKind() override { return WeaponKind::ProtonCannon; }
    // No proton left, fading ones included.
    bool IsFinished() override;
    void Update() override;
    void Render() override;
    void Shoot() override;

    // A proton at the spawn point (dx, dy) from the muzzle, heading dAngle
    // off the owner's heading, its trail gathered there; nothing when the
    // pool is full.
    void SpawnShot(float dx, float dy, float dAngle);

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    static CKVSprite s_protonSprite;
    static CKSVAudioBuffer s_sound;

    Proton m_shots[ShotCount];
    CKSVAudioSource* m_pSound = nullptr; // owned

private:
    void _Fly(Proton& proton, float dt, int32_t target);
};
