#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 13, the fire-balls cannon: falling fire balls.  Stand-in until its
// shots are built: it holds its kind, its constructor values, its level rule
// and its class resources; it shoots nothing, is heard and drawn nowhere and
// has nothing in flight.
class CFireBallsCannon : public CWeapon
{
public:
    CFireBallsCannon();

    int32_t GetKind() override { return WeaponKind::FireBallsCannon; }
    // From level 4 a cooldown of 400 ms, kept after falling below it.
    void Upgrade() override;

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    static CKVSprite s_ballSprite;
    static CKVSprite s_particleSprite;
    static CKSVAudioBuffer s_sound;
};
