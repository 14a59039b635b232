#pragma once

#include "engine/io/GameString.h"

#include <cstdint>
#include <vector>

class CGameFile;
class CLevel;
class CParticleEmitter;
class CWaypointList;

// Who an object fights for: a shot hits objects of the opposing side and
// every neutral one.
constexpr int32_t SIDE_PLAYER = 0;
constexpr int32_t SIDE_ENEMY = 1;
constexpr int32_t SIDE_NEUTRAL = 2;

// 0 and 1 swap; anything else (neutral) opposes only neutral.
int32_t OpposingSide(int32_t side);

// Everything that lives in a level: the state all objects share and the
// operations through which the level drives them.  The virtual operations
// are declared in the order the game's classes rely on; classes may add
// their own after the last.
class CWorldObject
{
public:
    CWorldObject();
    CWorldObject(const CWorldObject&) = delete;
    CWorldObject& operator=(const CWorldObject&) = delete;

    // Reaction to a linked trigger (TriggerLinked).
    virtual bool Activate();
    // Leaves every attached list it was put in and clears the action link of
    // every object attached to it, so no list ever holds a deleted object.
    virtual ~CWorldObject();
    virtual CWaypointList* GetWaypointList();
    // The base ignores contact and force; hit points never go below 0.
    virtual void TakeDamage(int32_t amount, const float contact[2], float force);
    // The death burst.  Neither changes the hit points nor removes the
    // object: the level removes it right after.
    virtual void Die();
    virtual void GetPosition(float out[2]);
    // Resolves the action link.  Each call appends this object to its
    // action object's attached list once more.
    virtual void OnInit();
    virtual int32_t GetTypeId() = 0;
    virtual int32_t GetListIndex() = 0;
    virtual int32_t GetSide() = 0;
    virtual int32_t GetFullHitPoints() = 0;
    // The display name of the class (not the object's name in the level).
    virtual const char* GetName() = 0;
    virtual void Update() = 0;
    virtual void Reset();
    // The root record: type id, name, action name, hit points, x, y, angle,
    // drop kind, drop amount.
    virtual bool Save(CGameFile& file);
    // Resets, then reads the root record from the name on (the level has
    // read the type id); stops at the first field that can't be read.
    virtual bool Load(CGameFile& file);
    // The damage smoke only.  The level also calls this non-virtually for
    // every list-0 object, before the object's own drawing.
    virtual void Render();
    // Circle against circle; the contact point is the object's own centre.
    virtual bool HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject* other);
    virtual int32_t GetScoreValue();

    // The tint a class draws its sprite with: red fading back to white while
    // the hit flash runs.
    uint32_t GetHitFlashColour();
    // The per-frame part every class's Update calls: the flash runs down and
    // the smoke follows the object.
    void UpdateEffects();
    // A point against a rectangle (left, top, right, bottom) of the object's
    // frame turned by the cosine c and sine s.
    bool TestRotatedRect(const int32_t rect[4], int32_t px, int32_t py, float c, float s, bool negateU,
                         bool negateV);
    // Activate on every attached object, in the order they were attached.
    void TriggerLinked();
    int32_t GetOpposingSide();

    // The objects whose action object is this one, in OnInit order (not
    // owned).
    std::vector<CWorldObject*> m_attached;
    // -1 indestructible, 0 dead (dies at the level's next update), else alive.
    int32_t m_hitPoints = -1;
    CGameString m_name;
    float m_x = 0.0f; // world pixels, y down
    float m_y = 0.0f;
    float m_angle = 0.0f; // radians; heading a points along (sin a, cos a)
    int32_t m_radius = 0; // pixels
    // Item kind dropped on death (-1 none) and the amount it gives.
    int32_t m_dropKind = -1;
    int32_t m_dropAmount = 0;
    CGameString m_actionName; // empty: none
    CWorldObject* m_pActionObject = nullptr;
    CWorldObject* m_pNext = nullptr; // next of the same level list
    CLevel* m_pLevel = nullptr;
    int32_t m_radiusSquared = 0;
    float m_flash = 0.0f; // hit flash left, ms
    CParticleEmitter* m_pSmoke = nullptr; // owned; damage smoke

private:
    // The objects whose attached list holds this one, once per append
    // (OnInit may run more than once, and Reset forgets the link but not
    // the entries).
    std::vector<CWorldObject*> m_attachedTo;
};

// The frame time of the main loop in milliseconds, in single precision (0
// without an application manager).
float GameFrameMs();
// A random value in [0, 1] in steps of 0.001: (rand() % 1001) * 0.001.
float GameRandUnit();
// Truncation toward zero; false (out untouched) when the value is not
// finite or lies outside int32, as a position from a level file may.
bool TruncateToInt32(float value, int32_t& out);
