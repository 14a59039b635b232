#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "world/WorldObject.h"

#include <cstdint>

class CKSVAudioSource;

// What a world's crusher draws with and answers.
struct HummerTheme
{
    int32_t typeId;
    const char* name;
    const char* spriteName;
    CKVSprite* head;
};

// A heavy head on a column that waits up, slams down, holds and rises
// again.  It kills the ship while moving down and is a solid obstacle
// otherwise; an impact on screen shakes the view and throws up dust.  A
// linked trigger switches it off and on.  The position is where the
// head's anchor sits when fully down; the head is drawn at (x, y +
// extension - maximum).
//
// Rates in ms per pixel, times in ms, the extension in pixels (0 up).
class CHummer : public CWorldObject
{
public:
    enum State
    {
        WaitingUp = 0,
        MovingDown = 1,
        HoldingDown = 2,
        MovingUp = 3,
    };
    static constexpr int32_t DustCount = 15;
    static constexpr int32_t DustMs = 2000;

    explicit CHummer(const HummerTheme& theme);
    ~CHummer() override;

    // Toggles the crusher.
    bool Activate() override;
    void OnInit() override;
    int32_t GetTypeId() override { return m_theme.typeId; }
    int32_t GetListIndex() override { return 0; }
    int32_t GetSide() override { return SIDE_NEUTRAL; }
    int32_t GetFullHitPoints() override { return -1; }
    const char* GetName() override { return m_theme.name; }
    void Update() override;
    // The root record, then stopped, state, extension, maximum, down rate,
    // up rate, hold time, wait time, phase timer (36 bytes).  A negative or
    // non-finite rate, or another float that is not finite, fails.
    bool Save(CGameFile& file) override;
    bool Load(CGameFile& file) override;
    // The head, then the dust of the last impact.
    void Render() override;
    bool HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject* other) override;
    // Switched off, a crusher finishes the movement under way and starts no
    // new one; switched on, it goes on from there.
    virtual void Toggle();
    virtual int32_t GetHeadWidth();
    virtual int32_t GetHeadHeight();

    // The impact sound, loaded once for any world; a theme's head; the
    // release frees both.  The dust is the ship's smoke sprite.
    static void LoadThemeSprites(const HummerTheme& theme);
    static void LoadSounds();
    static void ReleaseThemeResources(const HummerTheme& theme);
    static CKSVAudioBuffer s_impactSound;

    // The head's box at the present extension.
    bool HeadBox(int32_t box[4]);

    const HummerTheme& m_theme;
    int32_t m_stopped = 0;
    int32_t m_state = HoldingDown;
    float m_extension = 160.0f;
    float m_maximum = 140.0f;
    float m_downRate = 5.0f;
    float m_upRate = 30.0f;
    int32_t m_holdTime = 1500;
    int32_t m_waitTime = 3000;
    float m_dust[DustCount][2] = {};
    int32_t m_dustTimer = 0;
    int32_t m_phaseTimer = 0;
    CKSVAudioSource* m_pImpactSound = nullptr; // owned

private:
    void _Impact();
};
