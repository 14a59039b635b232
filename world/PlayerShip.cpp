#include "world/PlayerShip.h"

#include "units/Weapon.h"

#include <cmath>

namespace
{
constexpr float Pi = 3.14159265f;
constexpr float MaxTurnRate = 1.5f;

// The primary kinds in their rank order: keys 1-7.
constexpr int32_t PrimaryRanks[] = {1, 2, 3, 6, 4, 5, 7};

float Seconds()
{
    return GameFrameMs() * 0.001f;
}

// The index of the first weapon of the kind, -1 when none.
int32_t IndexOfKind(const std::vector<CWeapon*>& weapons, int32_t kind)
{
    for (size_t i = 0; i < weapons.size(); ++i)
        if (weapons[i]->GetKind() == kind)
            return static_cast<int32_t>(i);
    return -1;
}

// The selection moved by step over the list, wrapping at both ends.
CWeapon* Step(const std::vector<CWeapon*>& weapons, CWeapon* selected, int32_t step)
{
    if (!selected || weapons.empty())
        return selected;
    const int32_t count = static_cast<int32_t>(weapons.size());
    int32_t index = IndexOfKind(weapons, selected->GetKind()) + step;
    if (index >= count)
        index = 0;
    else if (index < 0)
        index = count - 1;
    return weapons[index];
}

void DeleteAll(std::vector<CWeapon*>& weapons)
{
    for (CWeapon* weapon : weapons)
        delete weapon;
    weapons.clear();
}
} // namespace

CPlayerShip::CPlayerShip()
{
    m_x = 200.0f;
    m_y = 200.0f;
    m_angle = Pi;
    m_radius = 25;
    m_radiusSquared = 625;
}

CPlayerShip::~CPlayerShip()
{
    DeleteAll(m_primaries);
    DeleteAll(m_secondaries);
    DeleteAll(m_items);
}

void CPlayerShip::Reset()
{
    CWorldObject::Reset();
    m_hitPoints = 100;
}

void CPlayerShip::TurnLeft()
{
    if (_IsDead())
        return;
    m_turnRate = std::fabs(m_turnRate);
    if (m_turnRate < MaxTurnRate)
        m_turnRate = m_turnRate + Seconds() * 6.0f;
    m_angle = m_angle + Seconds() * m_turnRate * Pi;
}

void CPlayerShip::TurnRight()
{
    if (_IsDead())
        return;
    m_turnRate = -std::fabs(m_turnRate);
    if (m_turnRate > -MaxTurnRate)
        m_turnRate = m_turnRate - Seconds() * 6.0f;
    m_angle = m_angle + Seconds() * m_turnRate * Pi;
}

void CPlayerShip::ThrustForward()
{
    if (!_IsDead())
        m_thrustSpeed = m_thrustSpeed + Seconds() * 0.5f;
}

void CPlayerShip::ThrustBackward()
{
    if (!_IsDead())
        m_thrustSpeed = m_thrustSpeed - Seconds() * 0.5f;
}

void CPlayerShip::Fire()
{
    if (_IsDead())
        return;
    if (m_pSelectedPrimary && m_pSelectedPrimary->Fire())
    {
        m_velocityX = m_velocityX - std::sin(m_angle) * 0.5f;
        m_velocityY = m_velocityY - std::cos(m_angle) * 0.5f;
    }
    if (m_pSelectedSecondary)
        m_pSelectedSecondary->Fire();
}

void CPlayerShip::UseItem()
{
    if (!_IsDead() && m_pSelectedItem)
        m_pSelectedItem->Fire();
}

void CPlayerShip::OnFireReleased()
{
    if (!_IsDead() && m_pSelectedPrimary)
        m_pSelectedPrimary->OnFireReleased();
}

void CPlayerShip::SelectPrimaryByDigit(int32_t digit)
{
    if (_IsDead() || digit < 0 || digit >= static_cast<int32_t>(std::size(PrimaryRanks)))
        return;
    const int32_t index = IndexOfKind(m_primaries, PrimaryRanks[digit]);
    if (index != -1)
        m_pSelectedPrimary = m_primaries[index];
}

void CPlayerShip::NextPrimary()
{
    if (!_IsDead())
        m_pSelectedPrimary = Step(m_primaries, m_pSelectedPrimary, 1);
}

void CPlayerShip::PreviousPrimary()
{
    if (!_IsDead())
        m_pSelectedPrimary = Step(m_primaries, m_pSelectedPrimary, -1);
}

void CPlayerShip::NextItem()
{
    if (!_IsDead())
        m_pSelectedItem = Step(m_items, m_pSelectedItem, 1);
}

void CPlayerShip::OnMouseButtonDown(int32_t button)
{
    if (button == 0)
        Fire();
    else if (button == 1)
        ThrustBackward();
}

void CPlayerShip::OnMouseButtonUp(int32_t button)
{
    if (button == 0)
        OnFireReleased();
    else if (button == 2)
        NextPrimary();
}
