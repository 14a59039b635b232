#include "units/FireWorksGun.h"

CKVSprite CFireWorksGun::s_ballSprite;
CKVSprite CFireWorksGun::s_particleSprite;
CKVSprite CFireWorksGun::s_starSprite;

CFireWorksGun::CFireWorksGun()
{
    SetDamage(40);
    m_cooldownTime = 800.0f;
}

void CFireWorksGun::Upgrade()
{
    CWeapon::Upgrade();
    if (m_level >= TopLevel)
        _SetCooldown(400.0f);
}
