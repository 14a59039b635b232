#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 12, the Tesla charger: chain lightning.  Stand-in until its shots are
// built: it holds its kind, its constructor values, its level rule and its
// class resources; it shoots nothing, is heard and drawn nowhere and has
// nothing in flight.
class CTeslaCharger : public CWeapon
{
public:
    CTeslaCharger();

    int32_t GetKind() override { return WeaponKind::TeslaCharger; }
    // From level 4 a cooldown of 400 ms, kept after falling below it.
    void Upgrade() override;

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    // The lightning ball draws its zaps with it too.
    static CKVSprite s_boltSprite;
    static CKSVAudioBuffer s_sound;
};
