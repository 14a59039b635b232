#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "platform/GraphicsDevice.h"
#include "world/WorldObject.h"

#include <cstdint>

class CKSVAudioSource;

// What a world's swinger draws with and answers.
struct SwingerTheme
{
    int32_t typeId;
    const char* name;
    const char* sheetName;
    CKVSprite* sheet;
    platform::Rect rod;
    platform::Rect body;
};

// A heavy platform hanging from two rods that swings 45 degrees either
// way forever.  Its body is solid for the ship; its leading 23 px kill it.
// The position is the midpoint between the two pivots; the body hangs at
// (x + offset x, y + offset y).
//
// Angles in radians (0 hanging straight down), times in ms, the period in
// ms per radian of the driving sine's phase.
class CSwinger : public CWorldObject
{
public:
    explicit CSwinger(const SwingerTheme& theme);
    ~CSwinger() override;

    // Toggles the swing: nothing, a swinger never stops.
    bool Activate() override;
    void OnInit() override;
    int32_t GetTypeId() override { return m_theme.typeId; }
    int32_t GetListIndex() override { return 0; }
    int32_t GetSide() override { return SIDE_NEUTRAL; }
    int32_t GetFullHitPoints() override { return -1; }
    const char* GetName() override { return m_theme.name; }
    void Update() override;
    // The root record, then the swing angle and the period (8 bytes); the
    // phase is not stored.  A period of 0 or a float that is not finite
    // fails.
    bool Save(CGameFile& file) override;
    bool Load(CGameFile& file) override;
    // The two rods, then the body.
    void Render() override;
    bool HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject* other) override;
    // The switch a linked trigger reaches through Activate.
    virtual void Toggle();

    // The sounds, loaded once for any world; a theme's sheet; the release
    // frees both.
    static void LoadThemeSprites(const SwingerTheme& theme);
    static void LoadSounds();
    static void ReleaseThemeResources(const SwingerTheme& theme);
    static CKSVAudioBuffer s_swingSound;
    static CKSVAudioBuffer s_creakSound;

    // The body's box, and the blade's: its leading 23 px.
    bool BodyBox(int32_t box[4]) const;
    bool BladeBox(int32_t box[4]) const;

    const SwingerTheme& m_theme;
    CKSVAudioSource* m_pSwingSound = nullptr; // owned
    CKSVAudioSource* m_pCreakSound = nullptr; // owned
    float m_phase = 0.0f;
    float m_period = 1500.0f;
    float m_length = 251.0f; // rod length, pixels
    float m_creakTimer = 0.0f;
    float m_swingAngle = 0.0f;
    // The angle decreased (or stayed) in the last update: the blade is the
    // left end.
    uint8_t m_movingBack = 0;
    float m_offsetX = 0.0f;
    float m_offsetY = 251.0f;
};
