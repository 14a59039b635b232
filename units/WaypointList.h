#pragma once

#include "units/Waypoint.h"

#include <cstdint>

// A singly linked list of waypoints that owns its nodes: a flier's patrol
// route (stored in its level record) or its planned path.  Stored as an
// int32 count followed by that many (x, y) pairs.
class CWaypointList
{
public:
    CWaypointList() = default;
    ~CWaypointList();

    CWaypointList(const CWaypointList&) = delete;
    CWaypointList& operator=(const CWaypointList&) = delete;

    // A new node at (0, 0): the only node of an empty list; after `node`
    // when that is neither null nor the tail; otherwise appended.
    CWaypoint* InsertAfter(CWaypoint* node);

    int32_t GetCount() const;
    void Clear();

    bool Save(CGameFile& file) const;
    // Clears first.  False at the first field that cannot be read, with the
    // points read whole so far kept; a negative count is false, empty.
    bool Load(CGameFile& file);

    // Null for an empty list; the tail means nothing then.
    CWaypoint* GetHead() const { return m_head; }
    CWaypoint* GetTail() const { return m_tail; }

private:
    CWaypoint* m_head = nullptr;
    CWaypoint* m_tail = nullptr;
};
