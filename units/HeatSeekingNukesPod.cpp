/*
 * Starts the pod at 60 damage, without ammunition and with a 1500 ms cooldown.
 */
#include "units/HeatSeekingNukesPod.h"

CHeatSeekingNukesPod::CHeatSeekingNukesPod()
{
    SetDamage(60);
    m_ammunition = 0;
    m_cooldownTime = 1500.0f;
}
