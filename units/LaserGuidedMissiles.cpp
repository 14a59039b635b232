/*
 * Sets the starting damage, empty ammunition and cooldown, and loads and releases the one target
 * sprite that all instances share.
 */
#include "units/LaserGuidedMissiles.h"

#include "units/WeaponResources.h"

CKVSprite CLaserGuidedMissiles::s_targetSprite;

CLaserGuidedMissiles::CLaserGuidedMissiles()
{
    SetDamage(40);
    m_ammunition = 0;
    m_cooldownTime = 1500.0f;
}

void CLaserGuidedMissiles::LoadSprites()
{
    LoadSpriteSet({{&s_targetSprite, "LaserGuidedRocketTarget"}});
}

void CLaserGuidedMissiles::ReleaseResources()
{
    ReleaseSpriteSet({&s_targetSprite});
}
