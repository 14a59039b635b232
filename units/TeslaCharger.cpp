/*
 * Gives a weapon its starting damage, ammunition, cooldown and wind-up, and shortens the cooldown
 * at the top level.
 */
#include "units/TeslaCharger.h"

#include "units/WeaponResources.h"

CKVSprite CTeslaCharger::s_boltSprite;
CKSVAudioBuffer CTeslaCharger::s_sound;

CTeslaCharger::CTeslaCharger()
{
    SetDamage(10);
    m_ammunition = 0;
    m_cooldownTime = 1500.0f;
    m_windUpTime = 200.0f;
}

void CTeslaCharger::Upgrade()
{
    // The base runs first, so the test below sees the level it leaves.
    CWeapon::Upgrade();
    if (m_level >= TopLevel)
        _SetCooldown(400.0f);
}

void CTeslaCharger::LoadSprites()
{
    LoadSpriteSet({{&s_boltSprite, "ElectricLightningBullet"}});
}

void CTeslaCharger::LoadSounds()
{
    LoadSoundOnce(s_sound, "ELECT2.WAV");
}

void CTeslaCharger::ReleaseResources()
{
    ReleaseSpriteSet({&s_boltSprite});
    s_sound.Release();
}
