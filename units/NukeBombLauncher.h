#pragma once

#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 16, the nuke bomb: one bomb dropped.  Stand-in until its shots are
// built: it holds its kind and its constructor values; it shoots nothing, is
// heard and drawn nowhere and has nothing in flight.
class CNukeBombLauncher : public CWeapon
{
public:
    CNukeBombLauncher();

    int32_t GetKind() override { return WeaponKind::NukeBombLauncher; }
};
