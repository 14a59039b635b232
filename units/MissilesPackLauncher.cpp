/*
 * Starts the missiles pack with five ammunition and a 1000 ms cooldown.
 */
#include "units/MissilesPackLauncher.h"

CMissilesPackLauncher::CMissilesPackLauncher()
{
    SetDamage(0);
    m_ammunition = 5;
    m_cooldownTime = 1000.0f;
}
