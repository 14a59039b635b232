#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/KeyframeTrack.h"
#include "engine/graphics/SpriteAnimator.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "units/SplinterEffect.h"
#include "world/Thruster.h"
#include "world/WeaponRecord.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <vector>

class CKSVAudioSource;
class CSpriteFrame;
class CVortexHatch;
class CWeapon;

// The player's spaceship, type id 0: it turns, thrusts, drifts or hovers
// and bounces off walls with its three flames; carries the hatch on its
// rope; fires its primaries, secondaries and items; takes damage through
// its shield; dies, and comes back where it died while the player has lives
// left.  Its weapons and hull travel between levels in the player settings,
// which OnInit builds them from at every start and every respawn.
//
// Units: world pixels, radians (a heading a points along (sin a, cos a), 0
// down the screen, pi up), timers in ms, velocities and the thrust speed in
// pixels per 5 ms.
class CPlayerShip : public CWorldObject
{
public:
    static constexpr int32_t FrameCount = 72;
    static constexpr int32_t RicochetCount = 4;
    static constexpr int32_t DeathMs = 3750;

    CPlayerShip();
    // Deletes the weapons and sound sources it still holds.
    ~CPlayerShip() override;

    void TakeDamage(int32_t amount, const float contact[2], float force) override;
    void Die() override;
    void OnInit() override;
    int32_t GetTypeId() override { return 0; }
    int32_t GetListIndex() override { return 0; }
    int32_t GetSide() override { return SIDE_PLAYER; }
    int32_t GetFullHitPoints() override { return 250; }
    const char* GetName() override { return "Player"; }
    void Update() override;
    // The base Reset, then hit points 100 (OnInit gives the real hull).
    void Reset() override;
    void Render() override;
    // Nothing hits a dead ship.
    bool HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject* other) override;

    // The controls, called on every poll while their input is held; each
    // does nothing while the ship is dead (hit points -1).
    void TurnLeft();
    void TurnRight();
    void ThrustForward();
    void ThrustBackward();
    // The selected primary, recoiling when it fires, then the selected
    // secondary whether or not the primary fired.
    void Fire();
    void UseItem();
    void OnFireReleased();
    // Keys 1-7 (0-6): the first primary of the kind of that rank.
    void SelectPrimaryByDigit(int32_t digit);
    // The selection steps from the first weapon of the selected one's kind,
    // wrapping at both ends.
    void NextPrimary();
    void PreviousPrimary();
    void NextItem();
    // 0 fire, 1 thrust backward.
    void OnMouseButtonDown(int32_t button);
    // 0 fire released, 2 next primary.
    void OnMouseButtonUp(int32_t button);
    // The first step of every update: the cursor's bearing turns the ship
    // at once while the mouse is active; its distance is kept, at most 245.
    void ApplyMouseSteering(float angle, float distance);
    // The class-wide pictures and sounds, each skipped when loaded.
    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    static CKVSprite s_shipSprite;
    // Frame i of "ship" shows the ship turned 5 i degrees from facing
    // right; entries past a shorter sprite's end stay null.
    static CSpriteFrame* s_shipFrames[FrameCount];
    static CKVSprite s_shieldSprite;
    static CKVSprite s_deathSprite;
    static CKVSprite s_glowSprite;
    static CKVSprite s_smokeSprite;
    static CKVSprite s_flameSprite;
    static CKSVAudioBuffer s_thrustSound;
    static CKSVAudioBuffer s_ricochetSounds[RicochetCount];
    // Every shield drawn turns it further.
    static float s_shieldAngle;

    CKSVAudioSource* m_pRicochetSources[RicochetCount] = {}; // owned
    CKSVAudioSource* m_pThrustSource = nullptr;              // owned; looping, listener-relative
    CKeyframeTrack m_deathTrack; // the burst's scale, turn and colour over 3750 ms
    CSpriteAnimator m_deathAnimator;
    CVortexHatch* m_pHatch = nullptr; // not owned; the hatch on the rope
    float m_hoverPhase = 0.0f;        // seconds
    float m_mouseDistance = 0.0f;     // pixels, from the ship to the cursor
    int32_t m_invulnerability = 0;    // ms; damage is ignored and the shield shown while above 0
    int32_t m_deathTimer = 0;         // ms, from 3750 at the death
    int32_t m_shield = 0;             // points taken before the hull, 0-250
    float m_thrustSpeed = 0.0f;       // along the heading, + forward
    float m_velocityX = 0.0f;
    float m_velocityY = 0.0f;
    float m_turnRate = 0.0f; // units of pi a second, + left
    // Owned, in the order they were taken.
    std::vector<CWeapon*> m_primaries;
    std::vector<CWeapon*> m_secondaries; // the last is the selected one
    std::vector<CWeapon*> m_items;
    CWeapon* m_pSelectedPrimary = nullptr;
    CWeapon* m_pSelectedSecondary = nullptr;
    CWeapon* m_pSelectedItem = nullptr;
    CThruster m_mainThruster;
    CThruster m_reverseThrusters[2];
    CSplinterEffect m_splinters;
    // The turn one pre-turned frame covers at the graphics detail of the
    // ship's making: 5, 10 or 20 degrees.
    float m_rotationStep = 0.0f;

    // The frame of "ship" for a heading and the turn left over beyond it.
    static int32_t FrameIndex(float angle);
    float LeftoverTurn(float angle) const;

private:
    bool _IsDead() const { return m_hitPoints == -1; }
    // Deletes every weapon and clears the selections.
    void _DeleteWeapons();
    bool _HasLivesLeft() const;
    void _UpdateDead();
    void _Respawn();
    void _FlyAndCollide(float ms);
    // The tile map one frame's displacement (dx, dy) ahead of the probe
    // point: a wall reverses the velocity component running into it.
    bool _ProbeWall(float px, float py, float dx, float dy);
    void _HandOverSpentWeapons();
    // The weapon built from each record of a list, null for a kind the
    // factory does not know; appended to the ship's list when built.
    std::vector<CWeapon*> _BuildWeapons(const std::vector<WeaponRecord>& records, bool primary,
                                        std::vector<CWeapon*>& list);
    void _DrawShipFrame(int32_t sx, int32_t sy, float scale, uint32_t colour);
    void _RenderRope(int32_t sx, int32_t sy);
};
