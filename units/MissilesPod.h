#pragma once

#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 8, the missiles pod: pairs of rockets.  Stand-in until its shots are
// built: it holds its kind and its constructor values; it shoots nothing, is
// heard and drawn nowhere and has nothing in flight.
class CMissilesPod : public CWeapon
{
public:
    CMissilesPod();

    int32_t GetKind() override { return WeaponKind::MissilesPod; }
};
