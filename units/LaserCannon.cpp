/*
 * Sets the cannon's damage and timing, switches between the normal and the halved cooldown and
 * wind-up as the level crosses TopLevel, and manages the sprite and sound its instances share.
 */
#include "units/LaserCannon.h"

#include "units/WeaponResources.h"

CKVSprite CLaserCannon::s_raySprite;
CKSVAudioBuffer CLaserCannon::s_sound;

CLaserCannon::CLaserCannon()
{
    SetDamage(20);
    m_cooldownTime = 500.0f;
    m_windUpTime = 100.0f;
}

void CLaserCannon::Upgrade()
{
    CWeapon::Upgrade();
    if (m_level >= TopLevel)
    {
        _SetCooldown(250.0f);
        _SetWindUp(50.0f);
    }
}

void CLaserCannon::Downgrade()
{
    // Tested after the base call, so a drop that stays at TopLevel or above keeps the short times.
    CWeapon::Downgrade();
    if (m_level < TopLevel)
    {
        _SetCooldown(500.0f);
        _SetWindUp(100.0f);
    }
}

void CLaserCannon::LoadSprites()
{
    LoadSpriteSet({{&s_raySprite, "LaserGun"}});
}

void CLaserCannon::LoadSounds()
{
    LoadSoundOnce(s_sound, "Laser13.wav");
}

void CLaserCannon::ReleaseResources()
{
    ReleaseSpriteSet({&s_raySprite});
    s_sound.Release();
}
