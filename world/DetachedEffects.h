#pragma once

#include "world/WorldObject.h"

#include <vector>

class CParticleEmitter;

// Stand-in until the effects holder is built: it adopts the smoke of dying
// objects, switching emission off, and deletes what it holds at its Reset
// or destruction.  Nothing is updated or drawn yet.
class CDetachedEffects : public CWorldObject
{
public:
    CDetachedEffects() = default;
    ~CDetachedEffects() override;

    // The holder owns the emitter from now on; the caller forgets it.
    void AdoptEmitter(CParticleEmitter* emitter);

    void OnInit() override {}
    int32_t GetTypeId() override { return 57; }
    int32_t GetListIndex() override { return 2; }
    int32_t GetSide() override { return SIDE_NEUTRAL; }
    int32_t GetFullHitPoints() override { return 0; }
    const char* GetName() override { return nullptr; }
    void Update() override {}
    // Deletes everything held; not the base Reset.
    void Reset() override;
    bool Save(CGameFile&) override { return true; }
    bool Load(CGameFile&) override { return true; }
    void Render() override {}

    std::vector<CParticleEmitter*> m_emitters; // owned, oldest first
};
