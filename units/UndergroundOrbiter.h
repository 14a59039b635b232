#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteAnimator.h"
#include "units/Flier.h"

#include <cstdint>

// The Underground orbiter, type 44: slow, waking within 150 px, with a
// fire-ball cannon.  It is drawn unturned, facing left or right: a still
// animation, and a turn animation whose picture mirrors half-way through
// when the heading has changed sides.
class CUndergroundOrbiter : public CFlier
{
public:
    CUndergroundOrbiter();

    void OnInit() override;
    int32_t GetTypeId() override { return 44; }
    int32_t GetFullHitPoints() override { return 73; }
    const char* GetName() override { return "Un_Orbiter"; }
    // The animation and the facing first (from the heading as the last
    // update left it), then the flier's update.
    void Update() override;
    void Render() override;
    int32_t GetScoreValue() override { return 450; }

    // "Un_OrbiterTurn" plays its frames and then a copy of them, so the
    // picture mirrors at half the doubled length.
    static void LoadSprites();
    static void ReleaseResources();
    static CKVSprite s_stillSprite;
    static CKVSprite s_turnSprite;

    CSpriteAnimator m_animator;
    uint8_t m_facingLeft = 1;

private:
    static bool s_loaded;
};
