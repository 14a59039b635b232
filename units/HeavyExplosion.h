#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteAnimator.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "world/WorldObject.h"

#include <cstdint>

class CKSVAudioSource;

// The big burst of a boss's death: turned by the object's angle, fully
// opaque while it animates, then fading out on its last frame.
class CHeavyExplosion : public CWorldObject
{
public:
    static constexpr float FadeMs = 1500.0f;

    CHeavyExplosion() = default;
    ~CHeavyExplosion() override;

    void OnInit() override;
    int32_t GetTypeId() override { return 54; }
    int32_t GetListIndex() override { return 2; }
    int32_t GetSide() override { return SIDE_NEUTRAL; }
    int32_t GetFullHitPoints() override { return -1; }
    const char* GetName() override { return "Heavy Explosion"; }
    void Update() override;
    void Render() override;

    // Hidden and silent for ms milliseconds (0: none), then the whole
    // animation with its sound.
    void SetStartDelay(int32_t ms);

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    static CKVSprite s_sprite;
    static CKSVAudioBuffer s_sound;

    CSpriteAnimator m_animator;
    CKSVAudioSource* m_pSound = nullptr; // owned
    uint32_t m_tint = 0xFFFFFFFFu;      // ARGB; its alpha is the fade's
    float m_fadeTimeLeft = FadeMs;      // ms
    int32_t m_startDelay = 0;           // ms

private:
    static bool s_spritesLoaded;
    static bool s_soundsLoaded;
};
