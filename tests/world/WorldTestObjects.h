#pragma once

#include "world/Level.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <functional>
#include <vector>

// A world object of any type id, list, side, full hit points and score that
// counts the calls the level and other objects make on it.
class TestObject : public CWorldObject
{
public:
    TestObject() = default;
    explicit TestObject(int32_t typeId, int32_t list = 0) : m_typeId(typeId), m_list(list) {}

    bool Activate() override
    {
        ++m_activations;
        if (m_onActivate)
            m_onActivate();
        return true;
    }
    void OnInit() override
    {
        ++m_inits;
        CWorldObject::OnInit();
    }
    int32_t GetTypeId() override { return m_typeId; }
    int32_t GetListIndex() override { return m_list; }
    int32_t GetSide() override { return m_side; }
    int32_t GetFullHitPoints() override { return m_fullHitPoints; }
    const char* GetName() override { return "Test Object"; }
    void Update() override { ++m_updates; }
    int32_t GetScoreValue() override { return m_score; }

    int32_t m_typeId = 12;
    int32_t m_list = 0;
    int32_t m_side = SIDE_ENEMY;
    int32_t m_fullHitPoints = 10;
    int32_t m_score = 0;
    int m_activations = 0;
    int m_inits = 0;
    int m_updates = 0;
    std::function<void()> m_onActivate;
};

// The objects of a level list, head to tail.
inline std::vector<CWorldObject*> ListOf(CLevel& level, int32_t list)
{
    std::vector<CWorldObject*> objects;
    for (CWorldObject* obj = level.m_listHeads[list]; obj; obj = obj->m_pNext)
        objects.push_back(obj);
    return objects;
}
