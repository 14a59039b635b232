/*
 * Sets only the damage, leaving the base class's timing in place until an upgrade reaches
 * TopLevel; the ray sprite is shared by all instances.
 */
#include "units/LaserGun.h"

#include "units/WeaponResources.h"

CKVSprite CLaserGun::s_raySprite;

CLaserGun::CLaserGun()
{
    SetDamage(10);
}

void CLaserGun::Upgrade()
{
    CWeapon::Upgrade();
    if (m_level >= TopLevel)
    {
        _SetCooldown(250.0f);
        _SetWindUp(50.0f);
    }
}

void CLaserGun::LoadSprites()
{
    LoadSpriteSet({{&s_raySprite, "LaserGun"}});
}

void CLaserGun::ReleaseResources()
{
    ReleaseSpriteSet({&s_raySprite});
}
