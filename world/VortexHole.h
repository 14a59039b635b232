#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteAnimator.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "world/WorldObject.h"

#include <cstdint>

class CKSVAudioSource;

// The level's exit, type id 19: a turning vortex that swallows the
// level's hatch when it comes within 40 px, closes, and finishes the level
// 3000 ms later.  Neutral and indestructible; the ship is pushed off its
// 128 x 20 box without damage.
class CVortexHole : public CWorldObject
{
public:
    static constexpr float FinishMs = 3000.0f;

    CVortexHole() = default;
    ~CVortexHole() override;

    void OnInit() override;
    int32_t GetTypeId() override { return 19; }
    int32_t GetListIndex() override { return 0; }
    int32_t GetSide() override { return SIDE_NEUTRAL; }
    int32_t GetFullHitPoints() override { return -1; }
    const char* GetName() override { return "VortexHole"; }
    void Update() override;
    void Reset() override;
    // The root record, then closed (1 byte).
    bool Save(CGameFile& file) override;
    bool Load(CGameFile& file) override;
    void Render() override;
    bool HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject* other) override;

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    static CKVSprite s_holeSprite;   // "Hole", animated
    static CKVSprite s_vortexSprite; // "Vortex", the glow
    static CKVSprite s_closedSprite; // "HoleClosed"
    static CKSVAudioBuffer s_closingSound;

    CSpriteAnimator m_animator;
    CKSVAudioSource* m_pClosingSound = nullptr; // owned
    float m_vortexAngle = 0.0f; // radians
    uint8_t m_closed = 0;
    float m_finishTimer = FinishMs; // ms, running once closed
};
