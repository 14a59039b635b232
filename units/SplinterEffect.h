#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"

#include <cstdint>

class CKSVAudioSource;
class CLevel;

// Splinters, a smoke puff and a tearing sound where a hull scrapes a wall.
// Not a world object: the player ship and every flier hold one, set its
// level, start it from their wall probes and update and draw it from their
// own Update and Render.
class CSplinterEffect
{
public:
    static constexpr int32_t SplinterCount = 20;
    static constexpr int32_t PuffCount = 5;

    struct Splinter
    {
        float x = 0.0f; // world pixels
        float y = 0.0f;
        float velocityX = 0.0f; // pixels per 5 ms
        float velocityY = 0.0f;
        uint32_t age = 0; // ms
        bool alive = false;
    };

    struct Puff
    {
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f; // radians
        uint32_t age = 0;   // ms
        bool alive = false;
        CKSVAudioSource* pSound = nullptr; // owned while alive
    };

    CSplinterEffect() = default;
    // Stops and deletes the sounds of the puffs still alive.
    ~CSplinterEffect();
    CSplinterEffect(const CSplinterEffect&) = delete;
    CSplinterEffect& operator=(const CSplinterEffect&) = delete;

    // A burst at (x, y): count splinters over the next updates (replacing
    // what was left to release) and, when a puff is free, a puff with its
    // tearing sound.
    void Start(int32_t x, int32_t y, int32_t count);
    void Update();
    void Render();

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    static CKVSprite s_splinterSprite;
    static CKVSprite s_smokeSprite;
    static CKSVAudioBuffer s_tearSound;

    Splinter m_splinters[SplinterCount];
    Puff m_puffs[PuffCount];
    CLevel* m_pLevel = nullptr; // for the camera; set by the owner
    int32_t m_splintersLeft = 0; // to release, one an update
    float m_burstX = 0.0f;
    float m_burstY = 0.0f;

private:
    static bool s_spritesLoaded;
    static bool s_soundsLoaded;
};
