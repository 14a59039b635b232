/*
 * Starts the nuke bomb without ammunition, on a 1500 ms cooldown.
 */
#include "units/NukeBombLauncher.h"

CNukeBombLauncher::CNukeBombLauncher()
{
    SetDamage(0);
    m_ammunition = 0;
    m_cooldownTime = 1500.0f;
}
