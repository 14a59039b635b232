#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 18, the Armageddon wave: a ring blown outward that destroys every
// enemy it reaches.  Stand-in until its shots are built: it holds its kind,
// its constructor values and its class resources; it shoots nothing, is
// heard and drawn nowhere and has nothing in flight.
class CArmageddonWave : public CWeapon
{
public:
    CArmageddonWave();

    int32_t GetKind() override { return WeaponKind::ArmageddonWave; }

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    // The nuke explosion and the nuke bomb draw their rings with it too.
    static CKVSprite s_waveSprite;
    static CKSVAudioBuffer s_sound;
};
