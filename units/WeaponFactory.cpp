#include "units/WeaponFactory.h"

#include "units/Weapon.h"

namespace
{
constexpr int32_t FirstKind = 1;
constexpr int32_t LastKind = 22;
} // namespace

// Stand-in until the weapon classes are built: every kind is the plain
// weapon with its kind number.
CWeapon* CreateWeapon(int32_t kind)
{
    if (kind < FirstKind || kind > LastKind)
        return nullptr;
    CWeapon* weapon = new CWeapon();
    weapon->m_kind = kind;
    return weapon;
}
