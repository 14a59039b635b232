#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteAnimator.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "world/WorldObject.h"

#include <cstdint>

class CPlayerShip;

// A collectible lying in the level or dropped by a destroyed object, type
// id 5: it bobs over a spinning star, drifts towards the living player
// within 150 px and is taken when the player's centre comes within half
// the player's radius.  Its kind decides the reward: kinds 0-6 a primary
// weapon (new, or the held one upgraded), 7-12 a secondary, 13-17 an item
// weapon (new, or ammunition for the held one), 18 hull, 19 shield, 20
// invulnerability, 21 a life, 22 score; any other kind gives nothing and
// shows only the star.  Unless permanent it blinks from 12 s and is gone
// at 16 s.
//
// Indestructible (hit points -1), but Load takes the file's hit points and
// nothing sets them back: a record with 0 is blown up at the level's first
// update.  Units: world pixels, milliseconds.
class CItem : public CWorldObject
{
public:
    static constexpr int32_t KindCount = 23;
    static constexpr int32_t SoundCount = 4;
    static constexpr float LifeMs = 16000.0f;

    // Amount 10, vanish time 1000.
    CItem();

    // Binds the animator to the kind's sprite and draws the bob's phase.
    void OnInit() override;
    int32_t GetTypeId() override { return 5; }
    int32_t GetListIndex() override { return 0; }
    int32_t GetSide() override { return SIDE_NEUTRAL; }
    int32_t GetFullHitPoints() override { return -1; }
    const char* GetName() override { return "Item Object"; }
    void Update() override;
    // The root's, then hit points -1, age 0, not permanent.
    void Reset() override;
    // The root record, then kind, amount, age, permanent.
    bool Save(CGameFile& file) override;
    bool Load(CGameFile& file) override;
    void Render() override;
    // Never a collision, so nothing bumps into an item; the contact pass
    // offering the living player within half its radius is the pick-up.
    bool HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject* other) override;

    // The reward of the kind given to the ship, with its message on the HUD.
    void Collect(CPlayerShip& ship);

    // The 23 kinds' sprites and "Star", and the four pick-up sounds.  The
    // help and a running level share the sprites, and either may let go
    // first (the main menu's help is unloaded when play begins, a level's
    // resources may be loaded before that): each LoadSprites holds them, the
    // first loads them, and they are released when the last holder lets go,
    // by ReleaseSprites or, for the level, ReleaseResources.  The sounds are
    // the level's alone; their loader does nothing when they are loaded.
    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseSprites();
    static void ReleaseResources();

    // The sprite of kind k is the k-th.
    static CKVSprite s_itemSprites[KindCount];
    static const char* const SpriteNames[KindCount];
    static CKVSprite s_starSprite;
    // "LOAD1.WAV" (weapons and score), "SND214.WAV" (hull), "SND197.WAV"
    // (shield and invulnerability), "SND242.WAV" (a life).
    static CKSVAudioBuffer s_pickupSounds[SoundCount];
    // The index of the kind's pick-up sound, -1 for a kind outside 0-22.
    static int32_t SoundOf(int32_t kind);

    CSpriteAnimator m_animator;
    int32_t m_kind = 0;
    int32_t m_amount = 10; // ammunition, hull, shield or score given
    uint8_t m_permanent = 0; // never expires
    uint8_t m_taken = 0;     // collected, or expired
    int32_t m_vanishTime = 1000; // ms the star shrinks after the pick-up
    float m_age = 0.0f;          // ms lying in the level, at most 16000
    float m_bobPhase = 0.0f;     // radians of the bob, 2 a second
};
