#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 17, the lightning ball: slow balls that zap the enemies around them.
// Stand-in until its shots are built: it holds its kind, its constructor
// values and its class resources; it shoots nothing, is heard and drawn
// nowhere and has nothing in flight.
class CLightningBall : public CWeapon
{
public:
    CLightningBall();

    int32_t GetKind() override { return WeaponKind::LightningBall; }

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    static CKVSprite s_ballSprite;
    static CKSVAudioBuffer s_sound;
};
