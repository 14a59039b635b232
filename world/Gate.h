#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "world/WorldObject.h"

#include <cstdint>

class CKSVAudioSource;

// What a world's gate and buttons draw with and answer: one sprite sheet
// holds both leaves and the button's two looks.
struct GateTheme
{
    int32_t gateTypeId;
    const char* gateName;
    int32_t buttonTypeId;
    const char* buttonName;
    const char* sheetName;
    CKVSprite* sheet;
    // How far above and below the leaves' hit boxes their pictures sit.
    int32_t upperOffset;
    int32_t lowerOffset;
};

// A pair of vertical leaves that block a passage until one of the gate's
// buttons is pressed: it slides open, stays open for a while and closes
// again, re-arming its buttons.  Its buttons are the objects attached to it
// (their action name is the gate's name).  Closed leaves are walls for the
// ship; shots that hit them hit an indestructible object.
//
// Rates are in ms per pixel of travel, times in ms, the opening in pixels.
class CGate : public CWorldObject
{
public:
    enum State
    {
        Closed = 0,
        Open = 1,
        Opening = 2,
        Closing = 3,
    };

    explicit CGate(const GateTheme& theme);
    ~CGate() override;

    // Opening from closed, closing from open, each with the moving sound
    // and the HUD's message; anything else does nothing.
    void SetOpen(bool open);

    // Opens a closed gate (true); false while it is not closed.
    bool Activate() override;
    void OnInit() override;
    int32_t GetTypeId() override { return m_theme.gateTypeId; }
    int32_t GetListIndex() override { return 0; }
    int32_t GetSide() override { return SIDE_NEUTRAL; }
    int32_t GetFullHitPoints() override { return -1; }
    const char* GetName() override { return m_theme.gateName; }
    void Update() override;
    // The root record, then opening, state, close rate, open rate, open
    // time, travel (24 bytes).  A negative or non-finite rate, or another
    // float that is not finite, fails.
    bool Save(CGameFile& file) override;
    bool Load(CGameFile& file) override;
    // The upper leaf, then the lower one.
    void Render() override;
    // Both leaves; pushes the ship out of a leaf it moves into.
    bool HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject* other) override;

    // The gates' and buttons' sounds, loaded once for any world; the sheet
    // of a theme; the release frees the sheet and the sounds.
    static void LoadThemeSprites(const GateTheme& theme);
    static void LoadSounds();
    static void ReleaseThemeResources(const GateTheme& theme);
    static CKSVAudioBuffer s_movingSound; // looped while the leaves move
    static CKSVAudioBuffer s_closedSound;
    static CKSVAudioBuffer s_clickSound;  // a button's

    // The two leaves' boxes at the present opening; false when a gate far
    // outside any map has none.
    bool LeafBoxes(int32_t upper[4], int32_t lower[4]) const;

    const GateTheme& m_theme;
    float m_opening = 0.0f;
    int32_t m_state = Closed;
    float m_closeRate = 30.0f;
    float m_openRate = 30.0f;
    int32_t m_openTime = 10000;
    int32_t m_travel = 100;
    int32_t m_openTimer = 0; // ms left open; not stored
    CKSVAudioSource* m_pMovingSound = nullptr; // owned
    CKSVAudioSource* m_pClosedSound = nullptr; // owned
};
