#pragma once

#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 9, the heat-seeking missiles pod: pairs of heat-seeking rockets.
// Stand-in until its shots are built: it holds its kind and its constructor
// values; it shoots nothing, is heard and drawn nowhere and has nothing in
// flight.
class CHeatSeekingMissilesPod : public CWeapon
{
public:
    CHeatSeekingMissilesPod();

    int32_t GetKind() override { return WeaponKind::HeatSeekingMissilesPod; }
};
