#pragma once

#include "world/WorldObject.h"

#include <cstdint>
#include <vector>

class CVortexHatch;
class CWeapon;

// Stand-in until the player ship is built: type id 0 with its position,
// angle, hit points (the hull) and shield, its three weapon lists and their
// selections, the hatch it carries, and the controls the game manager
// calls.  The controls change the turn rate, the angle, the thrust speed and
// the weapon selections and reach the selected weapons as the ship's will;
// the ship neither flies, collides, draws nor dies yet.
class CPlayerShip : public CWorldObject
{
public:
    CPlayerShip();
    // Deletes the weapons it still holds.
    ~CPlayerShip() override;

    int32_t GetTypeId() override { return 0; }
    int32_t GetListIndex() override { return 0; }
    int32_t GetSide() override { return SIDE_PLAYER; }
    int32_t GetFullHitPoints() override { return 250; }
    const char* GetName() override { return "Player"; }
    void Update() override {}
    void Reset() override;

    // Every control does nothing while the ship is dead (hit points -1).
    void TurnLeft();
    void TurnRight();
    void ThrustForward();
    void ThrustBackward();
    // The selected primary, recoiling when it fires, then the selected
    // secondary.
    void Fire();
    void UseItem();
    void OnFireReleased();
    // Keys 1-7: the primary of the kind of that rank, when the ship has one.
    void SelectPrimaryByDigit(int32_t digit);
    void NextPrimary();
    void PreviousPrimary();
    void NextItem();
    // 0 fire, 1 thrust backward.
    void OnMouseButtonDown(int32_t button);
    // 0 fire released, 2 next primary.
    void OnMouseButtonUp(int32_t button);

    CVortexHatch* m_pHatch = nullptr; // not owned; the hatch on the rope
    int32_t m_shield = 0;
    float m_thrustSpeed = 0.0f; // pixels per 5 ms along the heading
    float m_velocityX = 0.0f;   // pixels per 5 ms
    float m_velocityY = 0.0f;
    float m_turnRate = 0.0f; // units of pi a second, signed
    // Owned, in the order they were taken.
    std::vector<CWeapon*> m_primaries;
    std::vector<CWeapon*> m_secondaries; // the last is the selected one
    std::vector<CWeapon*> m_items;
    CWeapon* m_pSelectedPrimary = nullptr;
    CWeapon* m_pSelectedSecondary = nullptr;
    CWeapon* m_pSelectedItem = nullptr;

private:
    bool _IsDead() const { return m_hitPoints == -1; }
};
