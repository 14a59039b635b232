#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "world/WorldObject.h"

#include <cstdint>

class CKSVAudioSource;

// The heavy crate the player tows to the vortex hole on the ship's rope,
// type id 20: it falls, rests on the ground and on anything not of the
// player's side, bounces off walls, and hangs 83 px below the ship once
// attached.  Neutral and indestructible: shots hit it and do nothing.
//
// Velocities and accelerations are in pixels per 30 ms, the cooldown in ms.
class CVortexHatch : public CWorldObject
{
public:
    // Within this distance of the ship it is picked up; beyond it, on the
    // rope, it is pulled along.
    static constexpr float RopeLength = 83.0f;

    CVortexHatch() = default;
    ~CVortexHatch() override;

    // Off the rope: the ship carries no hatch any more, and the hatch can't
    // be picked up again for 2000 ms.
    void Drop();
    // On the rope, once the cooldown is over; the attach sound plays.
    void Attach();

    void Die() override {}
    void OnInit() override;
    int32_t GetTypeId() override { return 20; }
    int32_t GetListIndex() override { return 0; }
    int32_t GetSide() override { return SIDE_NEUTRAL; }
    int32_t GetFullHitPoints() override { return -1; }
    const char* GetName() override { return "VortexHatch"; }
    void Update() override;
    bool Load(CGameFile& file) override;
    void Render() override;
    // The 74 x 32 box below (x, y); never the ship, which neither collides
    // with its hatch nor is hurt by it.
    bool HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject* other) override;

    // The class-wide resources, each loader skipped when loaded.
    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    // "Hatch": the crate, and the rope the ship draws from the same sheet.
    static CKVSprite s_sprite;
    static CKSVAudioBuffer s_landingSound;
    static CKSVAudioBuffer s_attachSound;

    uint8_t m_attached = 0;
    float m_velocityX = 0.0f;
    float m_velocityY = 0.0f;
    float m_accelerationX = 0.0f;
    float m_accelerationY = 0.0f;
    float m_attachCooldown = 0.0f; // ms
    CKSVAudioSource* m_pLandingSound = nullptr; // owned
    CKSVAudioSource* m_pAttachSound = nullptr;  // owned

private:
    // Solid tile, or a list-0 object not of the player's side other than
    // the hatch, at the truncated point.
    bool _IsBlocked(float x, float y);
};
