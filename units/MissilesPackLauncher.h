#pragma once

#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 14, the missiles pack: a fan of seven small rockets.  Stand-in until
// its shots are built: it holds its kind and its constructor values; it
// shoots nothing, is heard and drawn nowhere and has nothing in flight.
class CMissilesPackLauncher : public CWeapon
{
public:
    CMissilesPackLauncher();

    int32_t GetKind() override { return WeaponKind::MissilesPackLauncher; }
};
