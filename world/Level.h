#pragma once

#include "world/DetachedEffects.h"

#include <cstdint>
#include <functional>

class CWorldObject;

// Stand-in until the tile map is built: the camera.
class CTileMap
{
public:
    // Top-left corner of the 800 x 600 view, world pixels.
    int32_t m_cameraX = 0;
    int32_t m_cameraY = 0;
};

// Makes a new object of a type id (null when there is no such class).
using WorldObjectCreator = std::function<CWorldObject*(int32_t typeId)>;

// Stand-in until the level is built: the object lists and what world
// objects call on their level.
class CLevel
{
public:
    CLevel();
    ~CLevel();
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;

    // Links the object at the head or the tail of the list it names and
    // makes this its level.
    void AddObject(CWorldObject* obj, bool atFront);
    // A new object at (x, y), at the head of its list, its OnInit run.
    // Null, and nothing added, when the type id makes no object.
    CWorldObject* Spawn(int32_t typeId, float x, float y);
    // Unlinks the object and deletes it (deleted even when not found).
    void RemoveObject(CWorldObject* obj);
    // The first object of lists 0, 1, 2 whose name is the text exactly.
    CWorldObject* FindObjectByName(const char* name);
    int32_t CountObjects(int32_t list);
    // Deletes every object and empties the effects holder.
    void Clear();

    // Every object the level makes comes from here: CreateWorldObject, or
    // the creator when one is set (tests).
    CWorldObject* CreateObject(int32_t typeId);
    WorldObjectCreator m_creator;

    CTileMap m_tileMap;
    // Heads of lists 0, 1 and 2; the lists own their objects.
    CWorldObject* m_listHeads[3] = {nullptr, nullptr, nullptr};
    CDetachedEffects m_effects;

private:
    static int32_t _ListOf(CWorldObject* obj);
    void _DeleteAll();
};
