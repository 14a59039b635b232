/*
 * Gives the weapon its damage, cooldown and wind-up, halves both times once an upgrade reaches
 * TopLevel, and loads and releases the ray sprite and sound that its instances share.
 */
#include "units/GuidedLaser.h"

#include "units/WeaponResources.h"

CKVSprite CGuidedLaser::s_raySprite;
CKSVAudioBuffer CGuidedLaser::s_sound;

CGuidedLaser::CGuidedLaser()
{
    SetDamage(20);
    m_cooldownTime = 500.0f;
    m_windUpTime = 100.0f;
}

void CGuidedLaser::Upgrade()
{
    // The base call comes first, so the test below reads the level it leaves.
    CWeapon::Upgrade();
    if (m_level >= TopLevel)
    {
        _SetCooldown(250.0f);
        _SetWindUp(50.0f);
    }
}

void CGuidedLaser::Downgrade()
{
    CWeapon::Downgrade();
    if (m_level < TopLevel)
    {
        _SetCooldown(500.0f);
        _SetWindUp(100.0f);
    }
}

void CGuidedLaser::LoadSprites()
{
    LoadSpriteSet({{&s_raySprite, "GuidedLaser"}});
}

void CGuidedLaser::LoadSounds()
{
    LoadSoundOnce(s_sound, "Laser13.wav");
}

void CGuidedLaser::ReleaseResources()
{
    ReleaseSpriteSet({&s_raySprite});
    s_sound.Release();
}
