/*
 * Runs the fire cycle, the upgrade levels and the damage scaling that the weapon kinds build on,
 * and gives them helpers for spawning, sound and hit tests. Attach comes first, because Update
 * does nothing without an owner. Fire merely starts the cycle; later Updates refresh the muzzle
 * offset, run the timers down and call the virtual Shoot, for which _StartVolley supplies the
 * pattern of shots. The helpers read the owner's position, heading and level at the moment of the
 * call, so a change of owner takes effect at once.
 */
#include "units/Weapon.h"

#include "engine/sound/KSVAudioBuffer.h"
#include "engine/sound/KSVAudioSource.h"
#include "units/SmallExplosion.h"
#include "units/WeaponPatterns.h"
#include "world/Level.h"
#include "world/PlayerShip.h"
#include "world/WorldObject.h"

#include <cmath>

int32_t PublishedDifficulty = 1;

namespace
{
// Must equal what CDetachedEffects::GetTypeId returns, since Attach and _IsAdopted know the holder
// by this number alone.
constexpr int32_t EffectsHolderType = 57;
constexpr int32_t SparkType = 52;

// How long each level lasts before it drops by one, ms (level 0 never
// drops).
constexpr float UpgradeTimes[CWeapon::TopLevel + 1] = {0.0f, 480000.0f, 240000.0f, 120000.0f, 30000.0f};
} // namespace

CWeapon::CWeapon()
{
    SetDamage(0);
    SetState(0);
}

CWeapon::~CWeapon() = default;

void CWeapon::Attach(CWorldObject* owner, float mountX, float mountY)
{
    m_pOwner = owner;
    m_mountX = mountX;
    m_mountY = mountY;
    if (owner && owner->GetTypeId() != EffectsHolderType)
        m_side = owner->GetSide();
}

bool CWeapon::Fire()
{
    // Refusing while the cycle runs keeps a held trigger from restarting the wind-up, because
    // SetState reloads its timer.
    if (m_ammunition == 0 || m_fireState != 0)
        return false;
    SetState(1);
    return true;
}

// A kind whose shots outlive its owner has to override this: on true the effects holder deletes
// the weapon right after its next Update.
bool CWeapon::IsFinished()
{
    return true;
}

void CWeapon::Update()
{
    if (!m_pOwner)
        return;
    if (!m_difficultyApplied)
        ApplyDifficulty();

    // The muzzle is worked out before the fire step because _SpawnPoint adds it to the owner's
    // position. At heading 0 a mount of (10, 20) gives (-10, 20): along runs to +y and a positive
    // across to -x.
    const float a = m_pOwner->m_angle;
    const float s = std::sin(a);
    const float c = std::cos(a);
    m_muzzleX = s * m_mountY - c * m_mountX;
    m_muzzleY = s * m_mountX + c * m_mountY;

    const float dt = GameFrameMs();
    switch (m_fireState)
    {
    case 1:
        // The timer is tested before it is lowered, so a 20 ms wind-up at 10 ms a frame takes two
        // Updates to run down, and the third moves on.
        if (m_windUpTimer <= 0.0f)
            SetState(2);
        else
            m_windUpTimer = m_windUpTimer - dt;
        break;
    case 2:
        // The effects holder sits at the level's corner: a weapon handed to
        // it between Fire and its shot must not fire from there.
        if (!_IsAdopted())
            Shoot();
        // Entering state 3 after Shoot loads the cooldown with whatever time Shoot left set.
        SetState(3);
        break;
    case 3:
        if (m_cooldownTimer <= 0.0f)
            SetState(0);
        else
            m_cooldownTimer = m_cooldownTimer - dt;
        break;
    default: break;
    }

    const CLevel* level = m_pOwner->m_pLevel;
    if (m_level > 0 && level && static_cast<CWorldObject*>(level->m_pPlayer) == m_pOwner)
    {
        m_upgradeTimeLeft = m_upgradeTimeLeft - dt;
        if (m_upgradeTimeLeft < 0.0f)
            Downgrade();
    }
}

void CWeapon::Render()
{
}

void CWeapon::Shoot()
{
    if (m_ammunition != -1)
        --m_ammunition;
}

void CWeapon::OnFireReleased()
{
}

void CWeapon::Upgrade()
{
    if (m_level < TopLevel)
        ++m_level;
    // Runs at the top level too, so another upgrade there restarts its 30 seconds.
    ResetUpgradeTime();
}

void CWeapon::Downgrade()
{
    if (m_level > 0)
        --m_level;
    ResetUpgradeTime();
}

void CWeapon::SetState(int32_t state)
{
    m_cooldownTimer = m_cooldownTime;
    m_windUpTimer = m_windUpTime;
    m_fireState = state;
}

void CWeapon::SetDamage(uint32_t damage)
{
    m_damage = damage;
}

// Scales whatever SetDamage stored, so a second call would scale it again; the flag test in Update
// prevents that, and damage set later stays as given. On the hardest setting an enemy's 18 becomes
// 21.6, cut to 21.
void CWeapon::ApplyDifficulty()
{
    if (!m_pOwner)
        return;
    float f = 1.0f;
    if (PublishedDifficulty == 0)
        f = 0.8f;
    else if (PublishedDifficulty == 2)
        f = 1.2f;
    // In single precision, so that 4 / 0.8 gives 5 and 18 / 1.2 gives 14.
    const float damage = static_cast<float>(m_damage);
    m_damage = static_cast<uint32_t>(m_pOwner->GetSide() == SIDE_PLAYER ? damage / f : damage * f);
    m_difficultyApplied = true;
}

void CWeapon::ResetUpgradeTime()
{
    m_upgradeTimeLeft = UpgradeTimes[m_level < TopLevel ? m_level : TopLevel];
}

void CWeapon::_SetCooldown(float ms)
{
    m_cooldownTime = ms;
    m_cooldownTimer = ms;
}

void CWeapon::_SetWindUp(float ms)
{
    m_windUpTime = ms;
    m_windUpTimer = ms;
}

bool CWeapon::_IsAdopted()
{
    return m_pOwner->GetTypeId() == EffectsHolderType;
}

CLevel* CWeapon::_Level()
{
    return m_pOwner ? m_pOwner->m_pLevel : nullptr;
}

float CWeapon::_OwnerAngle()
{
    return m_pOwner->m_angle;
}

void CWeapon::_SpawnPoint(float dx, float dy, float& x, float& y)
{
    const float a = m_pOwner->m_angle;
    const float s = std::sin(a);
    const float c = std::cos(a);
    x = m_pOwner->m_x + m_muzzleX + (s * dy - c * dx);
    y = m_pOwner->m_y + m_muzzleY + (s * dx + c * dy);
}

const ShotPattern& CWeapon::_StartVolley(CKSVAudioSource*& source, CKSVAudioBuffer& buffer, bool toggle)
{
    // The qualified call spends the ammunition without virtual dispatch; a plain Shoot() would
    // re-enter the kind's override that called this.
    CWeapon::Shoot();
    _PlayShotSound(source, buffer);
    static constexpr ShotPattern None = {0, {}};
    const ShotPattern* pattern = ShotPatternOf(GetKind(), m_level, toggle);
    return pattern ? *pattern : None;
}

void CWeapon::_PlayShotSound(CKSVAudioSource*& source, CKSVAudioBuffer& buffer)
{
    if (!source)
        source = buffer.CreateSource();
    source->SetPosition(m_pOwner->m_x, m_pOwner->m_y, 0.0f);
    source->Play();
}

void CWeapon::_FollowOwner(CKSVAudioSource* source)
{
    if (source && m_pOwner && !_IsAdopted())
        source->SetPosition(m_pOwner->m_x, m_pOwner->m_y, 0.0f);
}

bool CWeapon::_IsSolidAt(float x, float y)
{
    CLevel* level = _Level();
    int32_t ix = 0;
    int32_t iy = 0;
    // A point no pixel can hold lies outside the map, which is wall.
    if (!level || !TruncateToInt32(x, ix) || !TruncateToInt32(y, iy))
        return true;
    return level->m_tileMap.IsSolidAt(ix, iy);
}

void CWeapon::_Spark(float x, float y, uint32_t tint)
{
    CLevel* level = _Level();
    if (!level)
        return;
    if (auto* spark = dynamic_cast<CSmallExplosion*>(level->Spawn(SparkType, x, y)))
        spark->m_tint = tint;
}

CWorldObject* CWeapon::_FindHit(int32_t side, float x, float y)
{
    CLevel* level = _Level();
    return level ? level->FindObjectHitAt(side, x, y, m_pOwner) : nullptr;
}

bool CWeapon::_Strike(int32_t side, float x, float y, uint32_t tint, uint32_t damage)
{
    bool met = false;
    if (_IsSolidAt(x, y))
    {
        _Spark(x, y, tint);
        met = true;
    }
    if (CWorldObject* hit = _FindHit(side, x, y))
    {
        _Spark(x, y, tint);
        const float contact[2] = {x, y};
        hit->TakeDamage(static_cast<int32_t>(damage), contact, 0.5f);
        met = true;
    }
    return met;
}

void CWeapon::_ShortenCooldown()
{
    // The running timer alone is cut, so the next cycle has its full time again: 300 ms left
    // becomes 50, while 30 stays 30.
    if (m_level <= 1 && m_cooldownTimer > 50.0f)
        m_cooldownTimer = 50.0f;
}

bool CWeapon::_ScreenPoint(float x, float y, float dx, float dy, int32_t& screenX, int32_t& screenY)
{
    const CLevel* level = _Level();
    if (!level)
        return false;
    const float cameraX = static_cast<float>(level->m_tileMap.m_cameraX);
    const float cameraY = static_cast<float>(level->m_tileMap.m_cameraY);
    // When x does not fit, the second conversion is skipped, so the outputs count only if the
    // result is true.
    return TruncateToInt32(x - cameraX + dx, screenX) && TruncateToInt32(y - cameraY + dy, screenY);
}
