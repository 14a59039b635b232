#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

class CKSVAudioBuffer;
class CKSVAudioSource;
class CLevel;
class CWorldObject;
struct ShotPattern;

// The difficulty the weapons scale their damage by (0 easiest, 2 hardest),
// published by the level at its start from the player's record and read by
// each weapon at its first attached Update.
extern int32_t PublishedDifficulty;

// Every gun, launcher and item.  A weapon is not a world object: it belongs
// to one (its owner, not owned; the effects holder once the owner has died),
// follows the owner's position, heading and level and puts its effects into
// that level.  The virtual operations stand in the order the game relies on.
//
// The fire cycle runs one step per Update: Fire moves state 0 (ready) to 1
// (wind-up); once the wind-up has run down the next Update moves to 2, the
// one after that shoots and moves to 3 (cooldown), and when the cooldown
// has run down the cycle is ready again.  Times are milliseconds.
class CWeapon
{
public:
    static constexpr uint32_t TopLevel = 4;

    // Ready, level 0, unlimited ammunition, no damage, no owner.
    CWeapon();
    CWeapon(const CWeapon&) = delete;
    CWeapon& operator=(const CWeapon&) = delete;

    // The owner and the mount offset (dx across, dy along the owner's
    // heading); the side becomes the owner's unless the owner is the effects
    // holder, which keeps the side the weapon fought for.
    virtual void Attach(CWorldObject* owner, float mountX, float mountY);
    virtual ~CWeapon();
    virtual int32_t GetKind() = 0;
    // Starts the fire cycle: false, nothing changed, when the ammunition is
    // spent or the cycle is not ready.
    virtual bool Fire();
    // Whether nothing of the weapon's is left in the level (no shot in
    // flight), so a weapon without an owner may go.
    virtual bool IsFinished();
    // The difficulty once, the muzzle, one step of the fire cycle, and the
    // upgrade decay of the player's weapons.  Nothing before Attach.
    virtual void Update();
    virtual void Render();
    // One unit of ammunition; every kind's Shoot starts here.
    virtual void Shoot();
    virtual void OnFireReleased();
    // One level up (at most 4) or down (at least 0); either reloads the time
    // the new level lasts.
    virtual void Upgrade();
    virtual void Downgrade();

    // Both timers reloaded from their times, then the fire state.
    void SetState(int32_t state);
    void SetDamage(uint32_t damage);
    // Scales the damage once by the published difficulty: the player's side
    // hits harder on the easiest setting, everyone else softer.
    void ApplyDifficulty();
    // The time the current level lasts before it drops by one.
    void ResetUpgradeTime();

    float m_muzzleX = 0.0f; // offset from the owner's position, by every Update
    float m_muzzleY = 0.0f;
    int32_t m_side = 0;
    uint32_t m_level = 0; // upgrade level 0..4
    float m_cooldownTime = 0.0f;
    float m_windUpTime = 0.0f;
    uint32_t m_damage = 0;            // per hit
    float m_upgradeTimeLeft = 0.0f;   // player weapons only
    CWorldObject* m_pOwner = nullptr; // not owned
    float m_mountX = 0.0f;
    float m_mountY = 0.0f;
    float m_cooldownTimer = 0.0f; // runs down in state 3
    float m_windUpTimer = 0.0f;   // runs down in state 1
    int32_t m_ammunition = -1;    // -1 unlimited
    int32_t m_fireState = 0;      // 0 ready, 1 wind-up, 2 shoot, 3 cooldown
    bool m_difficultyApplied = false;

protected:
    // What the kinds share.  The owner is set wherever these are called.

    // Whether the owner is the effects holder: a dead owner's weapon.
    bool _IsAdopted();
    CLevel* _Level();
    // The world point at the offset (dx, dy) from the muzzle, turned by the
    // owner's heading.
    void _SpawnPoint(float dx, float dy, float& x, float& y);
    float _OwnerAngle();
    // A new shot in the first free slot of the pool (none: null): from the
    // spawn point (dx, dy), heading dAngle off the owner's heading at the
    // speed, age 0 and alive; the rest of it is the kind's.
    template <class Shot, size_t N>
    Shot* _NewShot(Shot (&pool)[N], float dx, float dy, float dAngle, float speed);
    // How every bullet-pool primary's Shoot begins: the ammunition, the
    // shot sound; then it fires the volley of its level (the laser turret's
    // by its toggle), returned.
    const ShotPattern& _StartVolley(CKSVAudioSource*& source, CKSVAudioBuffer& buffer, bool toggle = false);
    // The shot sound at the owner's position; its source is made on first
    // use and owned by the kind.
    void _PlayShotSound(CKSVAudioSource*& source, CKSVAudioBuffer& buffer);
    // The source follows the owner, but not to the effects holder's corner.
    void _FollowOwner(CKSVAudioSource* source);
    // Whether the level's tile map is solid at the point (outside it is).
    bool _IsSolidAt(float x, float y);
    // A hit spark (a small explosion) at the point, in the tint's colour.
    void _Spark(float x, float y, uint32_t tint);
    // The object a shot at the point strikes, the owner never among them.
    CWorldObject* _FindHit(int32_t side, float x, float y);
    // A shot at the point meets a wall (a spark) and an object of the side
    // (a spark, and the damage with force 0.5), both tested: whether it met
    // either.
    bool _Strike(int32_t side, float x, float y, uint32_t tint, uint32_t damage);
    // Kinds 1-3 at levels 0 and 1: letting go of fire leaves at most 50 ms
    // of the cooldown, so tapping fires faster than holding.
    void _ShortenCooldown();
    // A level rule's new time, and its timer with it.
    void _SetCooldown(float ms);
    void _SetWindUp(float ms);
    // The screen pixel of a world point, moved by (dx, dy) on the screen
    // and truncated; false without a level or off the range of any screen.
    bool _ScreenPoint(float x, float y, float dx, float dy, int32_t& screenX, int32_t& screenY);
};

template <class Shot, size_t N>
Shot* CWeapon::_NewShot(Shot (&pool)[N], float dx, float dy, float dAngle, float speed)
{
    for (Shot& shot : pool)
        if (!shot.alive)
        {
            _SpawnPoint(dx, dy, shot.x, shot.y);
            shot.angle = _OwnerAngle() + dAngle;
            shot.vx = std::sin(shot.angle) * speed;
            shot.vy = std::cos(shot.angle) * speed;
            shot.age = 0;
            shot.alive = true;
            return &shot;
        }
    return nullptr;
}
