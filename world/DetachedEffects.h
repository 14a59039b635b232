#pragma once

#include "world/WorldObject.h"

#include <vector>

class CParticleEmitter;
class CWeapon;

// The level's one holder of what dead owners leave behind: their weapons,
// whose shots fly on, and their smoke, which fades out.  It updates and
// draws them until each has nothing left to show and then deletes it.  It
// is a member of the level, never in its lists, never made by the factory
// and never saved; its own position stays (0, 0).
class CDetachedEffects : public CWorldObject
{
public:
    CDetachedEffects() = default;
    ~CDetachedEffects() override;

    // The holder owns what it adopts from now on; the caller forgets it.
    // The weapon is attached to the holder, which leaves its side as it
    // was; the emitter stops emitting.
    void AdoptWeapon(CWeapon* weapon);
    void AdoptEmitter(CParticleEmitter* emitter);

    void OnInit() override {}
    int32_t GetTypeId() override { return 57; }
    int32_t GetListIndex() override { return 2; }
    int32_t GetSide() override { return SIDE_NEUTRAL; }
    int32_t GetFullHitPoints() override { return 0; }
    const char* GetName() override { return nullptr; }
    // Newest first: each weapon's update, then the finished ones deleted;
    // then the emitters alike.  The others keep their order.
    void Update() override;
    // Deletes everything held; not the base Reset.
    void Reset() override;
    bool Save(CGameFile&) override { return true; }
    bool Load(CGameFile&) override { return true; }
    // The weapons, oldest first, then the emitters.
    void Render() override;

    std::vector<CWeapon*> m_weapons;          // owned, oldest first
    std::vector<CParticleEmitter*> m_emitters; // owned, oldest first
};
