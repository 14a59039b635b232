#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteAnimator.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "world/WorldObject.h"

#include <cstdint>

class CKSVAudioSource;
class CSpriteFrame;

// An animated burst drawn additively, with its own positional sound; played
// once and then gone.  Guns spawn it tinted as their hit spark.
class CSmallExplosion : public CWorldObject
{
public:
    CSmallExplosion() = default;
    ~CSmallExplosion() override;

    void OnInit() override;
    int32_t GetTypeId() override { return 52; }
    int32_t GetListIndex() override { return 2; }
    int32_t GetSide() override { return SIDE_NEUTRAL; }
    int32_t GetFullHitPoints() override { return -1; }
    const char* GetName() override { return "Small Explosion"; }
    void Update() override;
    void Render() override;

    // Hidden and silent for ms milliseconds (0: none), then the whole
    // animation with its sound.  Serves the medium explosion too.
    void SetStartDelay(int32_t ms);

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    static CKVSprite s_sprite;
    static CKSVAudioBuffer s_sound;

    CSpriteAnimator m_animator;
    CKSVAudioSource* m_pSound = nullptr; // owned
    int32_t m_startDelay = 0;           // ms
    uint32_t m_tint = 0xFFFFFFFFu;      // ARGB

protected:
    // The current frame at its screen point, inside the additive blend.
    virtual void _DrawFrame(CSpriteFrame& frame, int32_t screenX, int32_t screenY);

private:
    static bool s_spritesLoaded;
    static bool s_soundsLoaded;
};
