/*
 * Starts the missiles pod at 40 damage with a 1500 ms cooldown.
 */
#include "units/MissilesPod.h"

CMissilesPod::CMissilesPod()
{
    SetDamage(40);
    m_ammunition = 0;
    m_cooldownTime = 1500.0f;
}
