#pragma once

#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 11, the heat-seeking nukes pod: pairs of heat-seeking nukes.
// Stand-in until its shots are built: it holds its kind and its constructor
// values; it shoots nothing, is heard and drawn nowhere and has nothing in
// flight.
class CHeatSeekingNukesPod : public CWeapon
{
public:
    CHeatSeekingNukesPod();

    int32_t GetKind() override { return WeaponKind::HeatSeekingNukesPod; }
};
