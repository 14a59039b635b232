#pragma once

#include "engine/sound/KSVAudioBuffer.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 15, the mines pack: three homing mines dropped one after another.
// Stand-in until its shots are built: it holds its kind, its constructor
// values and its class resources; it shoots nothing, is heard and drawn
// nowhere and has nothing in flight.
class CMinesPackLauncher : public CWeapon
{
public:
    CMinesPackLauncher();

    int32_t GetKind() override { return WeaponKind::MinesPackLauncher; }

    static void LoadSounds();
    static void ReleaseResources();
    static CKSVAudioBuffer s_sound;
};
