#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/KeyframeTrack.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "world/WorldObject.h"

#include <cstdint>

class CKSVAudioSource;

// The nuke's blast: a glow that swells for 2400 ms while it turns yellow and
// fades, and a green shock ring that flattens and fades within the first
// second.
class CNukeExplosion : public CWorldObject
{
public:
    static constexpr float LifeMs = 2400.0f;

    CNukeExplosion();
    ~CNukeExplosion() override;

    void OnInit() override;
    int32_t GetTypeId() override { return 55; }
    int32_t GetListIndex() override { return 2; }
    int32_t GetSide() override { return SIDE_NEUTRAL; }
    int32_t GetFullHitPoints() override { return -1; }
    const char* GetName() override { return "Nuke Explosion"; }
    void Update() override;
    void Render() override;

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    // The ring is drawn with the Armageddon wave's picture, which the
    // weapons load for every level.
    static CKVSprite s_glowSprite;
    static CKSVAudioBuffer s_sound;

    CKSVAudioSource* m_pSound = nullptr; // owned
    CKeyframeTrack m_glowTrack;
    CKeyframeTrack m_ringTrack;
    float m_lifeLeft = 0.0f; // ms

private:
    static bool s_spritesLoaded;
    static bool s_soundsLoaded;
};
