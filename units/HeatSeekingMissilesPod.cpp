/*
 * Starts the pod with no damage, no ammunition and a 1500 ms cooldown.
 */
#include "units/HeatSeekingMissilesPod.h"

CHeatSeekingMissilesPod::CHeatSeekingMissilesPod()
{
    SetDamage(0);
    m_ammunition = 0;
    m_cooldownTime = 1500.0f;
}
