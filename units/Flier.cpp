#include "units/Flier.h"

#include "engine/app/GameRand.h"
#include "engine/app/GameSettings.h"
#include "engine/io/GameFile.h"
#include "engine/app/Vector2.h"
#include "units/WallBounce.h"
#include "units/Waypoint.h"
#include "units/Weapon.h"
#include "units/WeaponFactory.h"
#include "world/Level.h"
#include "world/PlayerShip.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float Pi = 3.14159265f;
constexpr float TwoPi = 6.28318530f;
// Values this close to 0 count as 0: drag leaves them alone.
constexpr float Tiny = 1.192093e-7f;
// Bearings within this are not steered at.
constexpr float DeadZone = 0.01f;
// rad per ms per rad of bearing.
constexpr float TurnRate = 0.004f;
// The probe points' distance from the centre, inside the hit circle.
constexpr float ProbeReach = 22.0f;
constexpr float ReplanMs = 250.0f;
// A waypoint this near counts as reached.
constexpr float WaypointReach = 64.0f;
// The route's first waypoint this near ends a return.
constexpr float RouteReach = 128.0f;

// Into [-pi, pi] for any bearing of two headings in [-2 pi, 2 pi]: one
// correction each way.
float WrapBearing(float bearing)
{
    if (bearing > Pi)
        bearing = bearing - TwoPi;
    if (bearing < -Pi)
        bearing = bearing + TwoPi;
    return bearing;
}

float Distance(float dx, float dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

float CellCentre(int32_t cell)
{
    return (static_cast<float>(cell) + 0.5f) * 64.0f;
}
} // namespace

CFlier::CFlier()
{
    m_radius = 24;
    m_radiusSquared = 576;
    if (GraphicsDetail == 1)
        m_rotationStep = 0.1745329f;
    else if (GraphicsDetail == 0)
        m_rotationStep = 0.3490658f;
    else
        m_rotationStep = 0.0872665f;
}

CFlier::CFlier(int32_t radius, const Tuning& tuning) : CFlier()
{
    m_radius = radius;
    m_radiusSquared = radius * radius;
    m_tuning = tuning;
}

CFlier::~CFlier()
{
    delete m_pGun;
}

CWaypointList* CFlier::GetWaypointList()
{
    return &m_patrolList;
}

void CFlier::TakeDamage(int32_t amount, const float contact[2], float force)
{
    CWorldObject::TakeDamage(amount, contact, force);
    // Knocked back from the contact: only a component running into it
    // turns.  A contact at the flier's own centre (as the circle hit test
    // gives) has no direction and pushes nothing.
    CVector2 n(m_x - contact[0], m_y - contact[1]);
    if (n.x != 0.0f || n.y != 0.0f)
        n.Normalize();
    if (m_velocityX * n.x < 0.0f)
        m_velocityX = -m_velocityX;
    if (m_velocityY * n.y < 0.0f)
        m_velocityY = -m_velocityY;
    m_velocityX = m_velocityX + n.x * force;
    m_velocityY = m_velocityY + n.y * force;
    m_damageTaken += static_cast<uint32_t>(amount);
}

void CFlier::Die()
{
    CWorldObject::Die();
    if (m_pGun && m_pLevel)
    {
        m_pLevel->m_effects.AdoptWeapon(m_pGun);
        m_pGun = nullptr;
    }
}

void CFlier::OnInit()
{
    CWorldObject::OnInit();
    m_thrustSpeed = 0.0f;
    m_velocityX = 0.0f;
    m_velocityY = 0.0f;
    m_splinters.m_pLevel = m_pLevel;
    m_flameIntensity = 0;
    m_aiState = Patrol;
    m_damageTaken = 0;
    m_evadeTimer = 0;
    m_replanTimer = 0.0f;
    m_pCurrentWaypoint = m_patrolList.GetHead();
    if (m_pLevel)
    {
        const CTileMap& map = m_pLevel->m_tileMap;
        const size_t cells = size_t(std::max(map.m_width, 0)) * size_t(std::max(map.m_height, 0));
        if (map.m_solidGrid.size() >= cells)
            m_pathFinder.SetGrid(map.m_solidGrid.data(), map.m_width, map.m_height);
    }
}

void CFlier::Update()
{
    UpdateEffects();
    if (m_angle <= 0.0f)
        m_angle = m_angle + TwoPi;
    m_angle = std::fmod(m_angle, TwoPi);
    UpdateAI();

    const float f = GameFrameMs() * 0.001f * 200.0f;
    if (std::fabs(m_velocityX) > Tiny)
        m_velocityX = m_velocityX - m_velocityX * 0.04f * f * 0.85f;
    if (std::fabs(m_velocityY) > Tiny)
        m_velocityY = m_velocityY - m_velocityY * 0.04f * f * 0.85f;
    if (std::fabs(m_thrustSpeed) > Tiny)
        m_thrustSpeed = m_thrustSpeed - m_thrustSpeed * 0.04f * f;

    const bool calm = m_aiState == Patrol || m_aiState == Return;
    const float k = calm ? m_tuning.calmThrustFactor : m_tuning.engagedThrustFactor;
    m_velocityX = m_velocityX + f * k * std::sin(m_angle) * m_thrustSpeed;
    m_velocityY = m_velocityY + f * k * m_thrustSpeed * std::cos(m_angle);

    if (m_thrustSpeed < 0.001f)
    {
        const float faded = static_cast<float>(m_flameIntensity) -
                            f * static_cast<float>(m_flameIntensity) * 0.008f;
        m_flameIntensity = std::max(static_cast<int32_t>(faded), 0);
    }
    // Without thrust a flier sinks, in levels without gravity too.
    if (m_thrustSpeed > -0.001f && m_thrustSpeed < 0.001f)
        m_velocityY = m_velocityY + f / 70.0f;
    if (m_flameIntensity >= 256)
        m_flameIntensity = 255;
    if (std::fabs(m_thrustSpeed) <= Tiny)
        m_thrustSpeed = 0.0f;

    // The probes look one frame's displacement ahead; the move is three
    // quarters of it.
    const float dx = f * m_velocityX;
    const float dy = f * m_velocityY;
    const float probes[4][2] = {
        {m_x - ProbeReach, m_y}, {m_x, m_y - ProbeReach}, {m_x + ProbeReach, m_y}, {m_x, m_y + ProbeReach}};
    for (const float* probe : probes)
        if (_BounceOffWall(probe[0], probe[1], dx, dy))
            break;
    if (m_pLevel)
        m_pLevel->PushApartSameSide(this);
    m_x = m_x + f * m_velocityX * 0.75f;
    m_y = m_y + f * m_velocityY * 0.75f;

    if (m_pGun)
        m_pGun->Update();
    m_splinters.Update();
}

void CFlier::UpdateAI()
{
    if (!m_pLevel)
        return;
    const float ms = GameFrameMs();
    const bool engaged = m_aiState == Chase || m_aiState == Evade || m_aiState == Close;

    const float position[2] = {m_x, m_y};
    const float radius =
        static_cast<float>(engaged ? m_tuning.engagedSearchRadius : m_tuning.calmSearchRadius);
    float distanceSq = 0.0f;
    CWorldObject* target =
        m_pLevel->FindNearestObject(OpposingSide(GetSide()), position, radius, this, &distanceSq, 0.0f, true);
    float d = 0.0f;
    float b = 0.0f;
    if (target)
    {
        d = std::max(std::sqrt(distanceSq), 1.0f);
        b = WrapBearing(std::atan2(target->m_x - m_x, target->m_y - m_y) - m_angle);
    }

    // Waking.
    if (m_aiState == Patrol || m_aiState == Return)
    {
        if (m_damageTaken > 0)
            m_aiState = Chase;
        else if (target && (std::fabs(b) < m_tuning.viewHalfAngle || static_cast<float>(m_tuning.provokeRadius) > d))
            m_aiState = Chase;
    }
    // Close contact.
    if (m_aiState == Chase && static_cast<float>(m_tuning.closeRadius) > d)
        m_aiState = Close;
    if (m_aiState == Close && static_cast<float>(m_tuning.closeRadius) < d)
        m_aiState = Chase;
    // Lost target.
    if (!target && (m_aiState == Chase || m_aiState == Evade || m_aiState == Close))
    {
        m_aiState = Return;
        m_damageTaken = 0;
        m_pCurrentWaypoint = nullptr;
    }
    // Break-away.
    if ((m_aiState == Close || m_aiState == Chase) && m_damageTaken > m_tuning.evadeDamage)
    {
        m_aiState = Evade;
        m_damageTaken = 0;
        m_evadeTimer = static_cast<int32_t>(static_cast<uint32_t>(GameRand()) % m_tuning.evadeSpan +
                                            m_tuning.evadeMinimum);
    }
    // Evade timing.
    if (m_aiState == Evade)
    {
        if (m_evadeTimer > 0)
            m_evadeTimer = static_cast<int32_t>(static_cast<float>(m_evadeTimer) - ms);
        else
            m_aiState = Chase;
    }
    // Back on the route.  Without a route there is nothing to return to.
    if (m_aiState == Return && (!m_patrolList.GetHead() || _IsNearRoute()))
    {
        m_aiState = Patrol;
        m_pCurrentWaypoint = m_patrolList.GetHead();
        m_damageTaken = 0;
    }
    // Chase planning, toward the level's player whatever the target.
    if (m_aiState == Chase)
    {
        if (m_replanTimer <= 0.0f)
        {
            m_replanTimer = ReplanMs;
            if (m_pLevel->m_pPlayer)
                _PlanPath(m_pLevel->m_pPlayer->m_x, m_pLevel->m_pPlayer->m_y);
        }
        else
            m_replanTimer = m_replanTimer - ms;
    }
    // Return planning.
    if (m_aiState == Return && !m_pCurrentWaypoint)
    {
        const CWaypoint* first = m_patrolList.GetHead();
        _PlanPath(first->m_x, first->m_y);
    }

    if (m_aiState == Close)
    {
        _Steer(b, ms);
        if (d < static_cast<float>(m_tuning.closeRadius) * 0.75f)
            _Brake();
    }
    if (m_aiState == Close || (m_aiState == Chase && static_cast<float>(m_tuning.fireRange) > d))
        _FireGun();
    if (m_aiState == Evade)
    {
        _Steer(-b, ms);
        _Thrust();
    }
    if ((m_aiState == Patrol || m_aiState == Return || m_aiState == Chase) && m_pCurrentWaypoint)
    {
        const float wx = m_pCurrentWaypoint->m_x;
        const float wy = m_pCurrentWaypoint->m_y;
        _Steer(WrapBearing(std::atan2(wx - m_x, wy - m_y) - m_angle), ms);
        if (Distance(wx - m_x, wy - m_y) > WaypointReach)
            _Thrust();
        else
        {
            m_pCurrentWaypoint = m_pCurrentWaypoint->m_next;
            // The route loops; a planned path ends.
            if (!m_pCurrentWaypoint && m_aiState == Patrol)
                m_pCurrentWaypoint = m_patrolList.GetHead();
        }
    }
}

void CFlier::Reset()
{
    CWorldObject::Reset();
    m_pCurrentWaypoint = nullptr;
    m_plannedList.Clear();
    m_flameIntensity = 0;
    m_replanTimer = 0.0f;
    m_hitPoints = GetFullHitPoints();
}

bool CFlier::Save(CGameFile& file)
{
    return CWorldObject::Save(file) && m_patrolList.Save(file);
}

bool CFlier::Load(CGameFile& file)
{
    return CWorldObject::Load(file) && m_patrolList.Load(file);
}

void CFlier::_MakeGun(const GunSettings& settings)
{
    delete m_pGun;
    m_pGun = CreateWeapon(settings.kind);
    if (!m_pGun)
        return;
    m_pGun->Attach(this, 0.0f, settings.mountY);
    if (settings.cooldownMs)
    {
        m_pGun->m_cooldownTime = *settings.cooldownMs;
        m_pGun->m_cooldownTimer = *settings.cooldownMs;
    }
    if (settings.level)
        m_pGun->m_level = *settings.level;
    if (settings.ammunition)
        m_pGun->m_ammunition = *settings.ammunition;
    // Before the gun's first update, which scales it by the difficulty.
    if (settings.damage)
        m_pGun->SetDamage(*settings.damage);
}

void CFlier::_Thrust()
{
    const float seconds = GameFrameMs() * 0.001f;
    m_thrustSpeed = m_thrustSpeed + seconds * 0.4f;
    if (m_flameIntensity < 255)
        m_flameIntensity = static_cast<int32_t>(static_cast<float>(m_flameIntensity) + seconds * 255.0f);
}

void CFlier::_Brake()
{
    m_thrustSpeed = m_thrustSpeed - GameFrameMs() * 0.001f * 0.4f;
}

void CFlier::_FireGun()
{
    if (m_pGun)
        m_pGun->Fire();
}

bool CFlier::_BounceOffWall(float px, float py, float dx, float dy)
{
    return m_pLevel && BounceOffWall(m_pLevel->m_tileMap, px, py, dx, dy, m_velocityX, m_velocityY, m_splinters);
}

void CFlier::_Steer(float bearing, float ms)
{
    if (bearing < -DeadZone || bearing > DeadZone)
        m_angle = m_angle + bearing * ms * TurnRate;
}

void CFlier::_PlanPath(float goalX, float goalY)
{
    m_plannedList.Clear();
    m_pathFinder.m_startX = CGridPathFinder::CellOf(m_x);
    m_pathFinder.m_startY = CGridPathFinder::CellOf(m_y);
    m_pathFinder.m_goalX = CGridPathFinder::CellOf(goalX);
    m_pathFinder.m_goalY = CGridPathFinder::CellOf(goalY);
    m_pathFinder.FindPath();
    for (int32_t i = 0; i < m_pathFinder.GetCount(); ++i)
    {
        const CGridPathFinder::Cell& cell = m_pathFinder.GetCell(i);
        CWaypoint* waypoint = m_plannedList.InsertAfter(m_plannedList.GetTail());
        waypoint->m_x = CellCentre(cell.x);
        waypoint->m_y = CellCentre(cell.y);
    }
    m_pCurrentWaypoint = m_plannedList.GetHead();
}

bool CFlier::_IsNearRoute() const
{
    const CWaypoint* first = m_patrolList.GetHead();
    return first && Distance(first->m_x - m_x, first->m_y - m_y) < RouteReach;
}
