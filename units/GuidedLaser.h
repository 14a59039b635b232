#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 7, the guided laser: rays that lock on to the nearest enemy.
// Stand-in until its shots are built: it holds its kind, its constructor
// values, its level rule and its class resources; it shoots nothing, is
// heard and drawn nowhere and has nothing in flight.
class CGuidedLaser : public CWeapon
{
public:
    CGuidedLaser();

    int32_t GetKind() override { return WeaponKind::GuidedLaser; }
    // From level 4 a cooldown of 250 ms and a wind-up of 50; back below it
    // 500 and 100.
    void Upgrade() override;
    void Downgrade() override;

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    static CKVSprite s_raySprite;
    static CKSVAudioBuffer s_sound;
};
