#pragma once

#include "engine/graphics/KVSprite.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 10, the laser-guided missiles: pairs of rockets that fly to its
// sight.  Stand-in until its shots are built: it holds its kind, its
// constructor values and its class resources; it shoots nothing, is heard
// and drawn nowhere and has nothing in flight.
class CLaserGuidedMissiles : public CWeapon
{
public:
    CLaserGuidedMissiles();

    int32_t GetKind() override { return WeaponKind::LaserGuidedMissiles; }

    static void LoadSprites();
    static void ReleaseResources();
    static CKVSprite s_targetSprite;
};
