#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 19, the photon gun, an enemy's: three slow shots aimed at the player
// after a long wind-up.  Stand-in until its shots are built: it holds its
// kind, its constructor values and its class resources; it shoots nothing,
// is heard and drawn nowhere and has nothing in flight.
class CPhotonGun : public CWeapon
{
public:
    CPhotonGun();

    int32_t GetKind() override { return WeaponKind::PhotonGun; }

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    static CKVSprite s_flameSprite;
    static CKVSprite s_particleSprite;
    static CKSVAudioBuffer s_sound;
};
