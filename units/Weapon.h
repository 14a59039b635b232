#pragma once

#include <cstdint>

class CWorldObject;

// Stand-in until the weapons are built: what the player ship, the player's
// progress and the weapon cheat keep of a weapon.  It never fires and has
// no shot in flight.  The virtual operations stand in the order the
// weapon classes will rely on.
class CWeapon
{
public:
    CWeapon() = default;
    CWeapon(const CWeapon&) = delete;
    CWeapon& operator=(const CWeapon&) = delete;

    // The owner and the mount offset (in the owner's frame); the side is the
    // owner's unless the owner is the effects holder (type 57).
    virtual void Attach(CWorldObject* owner, float mountX, float mountY);
    virtual ~CWeapon() = default;
    virtual int32_t GetKind() { return m_kind; }
    virtual bool Fire() { return false; }
    virtual bool IsFinished() { return true; }
    virtual void Update() {}
    virtual void Render() {}
    virtual void Shoot() {}
    virtual void OnFireReleased() {}
    // One level up, at most 4.
    virtual void Upgrade();
    virtual void Downgrade() {}

    int32_t m_side = 0;
    uint32_t m_level = 0;     // upgrade level 0..4
    float m_upgradeTimeLeft = 0.0f; // ms before the level drops by one
    CWorldObject* m_pOwner = nullptr; // not owned
    float m_mountX = 0.0f;
    float m_mountY = 0.0f;
    int32_t m_ammunition = -1; // -1 = unlimited
    // The fire cycle: 0 ready, 1 wind-up, 2 shoot, 3 cooldown; the cooldown
    // timer counts the cooldown time down in state 3.
    float m_cooldownTime = 0.0f; // ms
    float m_cooldownTimer = 0.0f; // ms
    int32_t m_fireState = 0;
    int32_t m_kind = 0;        // weapon kind 1-22
};
