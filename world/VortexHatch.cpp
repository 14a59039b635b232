#include "world/VortexHatch.h"

#include "world/Level.h"
#include "world/PlayerShip.h"

void CVortexHatch::Drop()
{
    m_attached = 0;
    CPlayerShip* ship = m_pLevel ? dynamic_cast<CPlayerShip*>(m_pLevel->m_pPlayer) : nullptr;
    if (ship)
        ship->m_pHatch = nullptr;
    m_attachCooldown = 2000.0f;
}
