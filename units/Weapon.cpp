#include "units/Weapon.h"

#include "world/WorldObject.h"

namespace
{
constexpr int32_t EffectsHolderType = 57;
constexpr uint32_t TopLevel = 4;
} // namespace

void CWeapon::Attach(CWorldObject* owner, float mountX, float mountY)
{
    m_pOwner = owner;
    m_mountX = mountX;
    m_mountY = mountY;
    if (owner && owner->GetTypeId() != EffectsHolderType)
        m_side = owner->GetSide();
}

void CWeapon::Upgrade()
{
    if (m_level < TopLevel)
        ++m_level;
}
