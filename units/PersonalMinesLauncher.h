#pragma once

#include "engine/sound/KSVAudioBuffer.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 20, the personal-mines launcher, an enemy's: homing mines.  Stand-in
// until its shots are built: it holds its kind, its constructor values and
// its class resources; it shoots nothing, is heard and drawn nowhere and has
// nothing in flight.
class CPersonalMinesLauncher : public CWeapon
{
public:
    CPersonalMinesLauncher();

    int32_t GetKind() override { return WeaponKind::PersonalMinesLauncher; }

    static void LoadSounds();
    static void ReleaseResources();
    static CKSVAudioBuffer s_sound;
};
