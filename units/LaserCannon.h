#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 6, the laser cannon: rays that hit at once along their length.
// Stand-in until its shots are built: it holds its kind, its constructor
// values, its level rule and its class resources; it shoots nothing, is
// heard and drawn nowhere and has nothing in flight.
class CLaserCannon : public CWeapon
{
public:
    CLaserCannon();

    int32_t GetKind() override { return WeaponKind::LaserCannon; }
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
