#include "units/FireBallsCannon.h"

#include "units/WeaponResources.h"

CKVSprite CFireBallsCannon::s_ballSprite;
CKVSprite CFireBallsCannon::s_particleSprite;
CKSVAudioBuffer CFireBallsCannon::s_sound;

CFireBallsCannon::CFireBallsCannon()
{
    SetDamage(80);
    m_cooldownTime = 800.0f;
}

void CFireBallsCannon::Upgrade()
{
    CWeapon::Upgrade();
    if (m_level >= TopLevel)
        _SetCooldown(400.0f);
}

void CFireBallsCannon::LoadSprites()
{
    LoadSpriteSet({{&s_ballSprite, "FireBallsAmmo"}, {&s_particleSprite, "BasicGunParticles"}});
}

void CFireBallsCannon::LoadSounds()
{
    LoadSoundOnce(s_sound, "Gun3.wav");
}

void CFireBallsCannon::ReleaseResources()
{
    ReleaseSpriteSet({&s_ballSprite, &s_particleSprite});
    s_sound.Release();
}
