#pragma once

#include "units/GridPathFinder.h"
#include "units/SplinterEffect.h"
#include "units/WaypointList.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <optional>

class CWaypoint;
class CWeapon;

// The common base of the flying enemies: it patrols the route of waypoints
// its level record holds, notices the player, chases it along paths planned
// over the tile grid, closes in to fire, breaks away when hurt and returns
// to its route when the player is gone.  It flies as the player ship does
// (thrust along the heading, drag, walls that bounce it back with
// splinters) and carries the one gun its unit's OnInit makes.
//
// Units: world pixels, radians (heading a points along (sin a, cos a), 0
// down the screen), ms; velocities and the thrust speed in pixels per 5 ms.
class CFlier : public CWorldObject
{
public:
    // The AI states.
    static constexpr int32_t Patrol = 0;
    static constexpr int32_t Return = 1;
    static constexpr int32_t Chase = 2;
    static constexpr int32_t Evade = 3;
    static constexpr int32_t Close = 4;

    // Every unit keeps it.
    static constexpr float ViewHalfAngle = 1.256637f; // 0.4 pi

    // What each unit's constructor sets, in this order; these are the
    // values of the base.
    struct Tuning
    {
        uint32_t calmSearchRadius = 300;      // px, the target search in states 0 and 1
        uint32_t engagedSearchRadius = 100000; // px, in states 2-4
        uint32_t provokeRadius = 150;          // px: a target this close starts a chase
        float viewHalfAngle = ViewHalfAngle;   // rad: so does one within this bearing
        uint32_t fireRange = 300;              // px, state 2 fires inside it
        uint32_t closeRadius = 220;            // px, the boundary of states 2 and 4
        uint32_t evadeDamage = 10;             // damage above it breaks a chase off
        uint32_t evadeSpan = 300;              // ms, an evasion lasts rand() % span + minimum
        uint32_t evadeMinimum = 100;           // ms
        float calmThrustFactor = 0.3333f;      // thrust multiplier in states 0 and 1
        float engagedThrustFactor = 1.3333f;   // in states 2-4
    };

    // Radius 24, the base tuning, no gun, empty routes.
    CFlier();
    // Deletes the gun it still holds.
    ~CFlier() override;

    // The patrol route.
    CWaypointList* GetWaypointList() override;
    // The base damage, then the knock-back away from the contact point;
    // every amount, the 0 of a push too, counts toward a break-away.
    void TakeDamage(int32_t amount, const float contact[2], float force) override;
    // The death burst; the gun goes to the effects holder, so the shots in
    // flight fly on.
    void Die() override;
    // The base OnInit, then the flight and the AI from the start, patrolling
    // toward the first waypoint, the path finder given the level's grid.
    // Each unit's OnInit makes its gun after this.
    void OnInit() override;
    int32_t GetListIndex() override { return 0; }
    int32_t GetSide() override { return SIDE_ENEMY; }
    // Heading into [0, 2 pi), the AI, drag and thrust, sinking without
    // thrust (whatever the gravity setting), wall probes, the push off
    // fliers of its side, the move, the gun and the splinters.
    void Update() override;
    // The base Reset; the planned path and the waypoint being flown to are
    // forgotten, the flame is out, and the hit points are the unit's full
    // hit points.
    void Reset() override;
    // The root record, then the patrol route.
    bool Save(CGameFile& file) override;
    bool Load(CGameFile& file) override;

    // One frame of the AI: target, state changes, planning, steering,
    // thrust and fire.  The state may change more than once in a frame.
    void UpdateAI();

    CWeapon* m_pGun = nullptr; // owned
    CWaypointList m_patrolList;
    float m_thrustSpeed = 0.0f; // along the heading
    float m_velocityX = 0.0f;
    float m_velocityY = 0.0f;
    CSplinterEffect m_splinters;
    int32_t m_flameIntensity = 0; // 0-255, the engine flames' brightness
    int32_t m_aiState = Patrol;
    // Damage summed since the last calm moment.
    uint32_t m_damageTaken = 0;
    // ms left in state 3.  Signed: the step that runs it out may take it
    // below 0.
    int32_t m_evadeTimer = 0;
    float m_replanTimer = 0.0f; // ms to the next chase path
    // The waypoint being flown to, of the patrol route or the planned path;
    // null when none.
    CWaypoint* m_pCurrentWaypoint = nullptr;
    CGridPathFinder m_pathFinder;
    CWaypointList m_plannedList; // the current chase or return path
    Tuning m_tuning;
    // The turn one pre-turned frame covers at the graphics detail of the
    // flier's making: 5, 10 or 20 degrees.
    float m_rotationStep = 0.0f;

protected:
    // A unit's radius and tuning in place of the base's.
    CFlier(int32_t radius, const Tuning& tuning);

    // How a unit's gun is set up; what is not given keeps the weapon's own
    // value.
    struct GunSettings
    {
        int32_t kind = 0;
        float mountY = 0.0f; // along the heading, on the centre line
        // Both the cooldown time and its running timer.
        std::optional<float> cooldownMs;
        // Written as it is: enemy weapons never decay.
        std::optional<uint32_t> level;
        std::optional<int32_t> ammunition; // -1 unlimited
        std::optional<uint32_t> damage;
    };

    // Makes the unit's gun, attached to this flier, in place of any earlier
    // one.
    void _MakeGun(const GunSettings& settings);
    void _Thrust();
    void _Brake();
    void _FireGun();
    // The player ship's wall probe on the flier's velocity: a wall one
    // frame's displacement (dx, dy) ahead of the probe point reverses the
    // velocity component running into it, doubled for a slow touch, and
    // scrapes splinters off at the probe point.
    bool _BounceOffWall(float px, float py, float dx, float dy);

private:
    // Turns the heading toward a bearing (the sign reversed turns away).
    void _Steer(float bearing, float ms);
    // The planned path from the flier's cell to the cell of the world point;
    // the waypoint being flown to becomes its first.
    void _PlanPath(float goalX, float goalY);
    // The first waypoint of the patrol route is less than 128 px away.
    bool _IsNearRoute() const;
};
