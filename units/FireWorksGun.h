#pragma once

#include "engine/graphics/KVSprite.h"
#include "units/Weapon.h"
#include "units/WeaponKind.h"

// Kind 22, the fireworks gun, an enemy's: balls that burst into falling
// stars.  Its pictures are a set of their own that the weapons' sprite
// loader loads for every level.  Stand-in until its shots are built: it
// holds its kind, its constructor values, its level rule and its class
// resources; it shoots nothing, is heard and drawn nowhere and has nothing
// in flight.
class CFireWorksGun : public CWeapon
{
public:
    CFireWorksGun();

    int32_t GetKind() override { return WeaponKind::FireWorksGun; }
    // From level 4 a cooldown of 400 ms, kept after falling below it.
    void Upgrade() override;

    static CKVSprite s_ballSprite;
    static CKVSprite s_particleSprite;
    static CKVSprite s_starSprite;
};
