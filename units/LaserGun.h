#pragma once

#include "engine/graphics/KVSprite.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 21, the laser gun, an enemy's: one long ray.  Stand-in until its
// shots are built: it holds its kind, its constructor values, its level rule
// and its class resources; it shoots nothing, is heard and drawn nowhere and
// has nothing in flight.
class CLaserGun : public CWeapon
{
public:
    CLaserGun();

    int32_t GetKind() override { return WeaponKind::LaserGun; }
    // From level 4 a cooldown of 250 ms and a wind-up of 50, kept after
    // falling below it.
    void Upgrade() override;

    static void LoadSprites();
    static void ReleaseResources();
    static CKVSprite s_raySprite;
};
