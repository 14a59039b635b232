#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteAnimator.h"
#include "units/Flier.h"

#include <cstdint>

// The Underground scout, type 45: it closes in to 60 px and fires a pod of
// missiles that never runs out; an animated picture turned with its
// heading, without flames.
class CUndergroundScanner : public CFlier
{
public:
    CUndergroundScanner();

    void OnInit() override;
    int32_t GetTypeId() override { return 45; }
    int32_t GetFullHitPoints() override { return 22; }
    const char* GetName() override { return "Un_Scanner"; }
    // The flier's update, then the animation.
    void Update() override;
    void Render() override;
    int32_t GetScoreValue() override { return 300; }

    static void LoadSprites();
    static void ReleaseResources();
    static CKVSprite s_sprite;

    CSpriteAnimator m_animator;

private:
    static bool s_loaded;
};
