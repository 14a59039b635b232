/*
 * Keeps a chain of owned waypoints with pointers to both ends, so appending needs no walk. Head
 * and tail are both null when the list is empty, and InsertAfter and Clear maintain that. Load
 * rebuilds the chain by appending, which preserves the order Save wrote.
 */
#include "units/WaypointList.h"

#include "engine/io/GameFile.h"

CWaypointList::~CWaypointList()
{
    Clear();
}

CWaypoint* CWaypointList::InsertAfter(CWaypoint* node)
{
    CWaypoint* added = new CWaypoint;
    if (!m_head)
    {
        m_head = added;
        m_tail = added;
    }
    else if (node && node != m_tail)
    {
        // The new node takes over the rest of the chain before node points to it; the other order
        // would lose that rest. The tail is unaffected here.
        added->m_next = node->m_next;
        node->m_next = added;
    }
    else
    {
        m_tail->m_next = added;
        m_tail = added;
    }
    return added;
}

int32_t CWaypointList::GetCount() const
{
    int32_t count = 0;
    for (const CWaypoint* node = m_head; node; node = node->m_next)
        ++count;
    return count;
}

void CWaypointList::Clear()
{
    if (m_head)
    {
        // Whatever a caller linked after the tail is not ours to delete.
        if (m_tail && m_tail->m_next)
            m_tail->m_next = nullptr;
        CWaypoint::DeleteChain(m_head);
    }
    m_head = nullptr;
    m_tail = nullptr;
}

bool CWaypointList::Save(CGameFile& file) const
{
    // Counted by the same walk as the loop below, so the stored count matches the points written.
    const int32_t count = GetCount();
    if (!file.Write(&count, sizeof(count)))
        return false;
    for (const CWaypoint* node = m_head; node; node = node->m_next)
        if (!node->Save(file))
            return false;
    return true;
}

bool CWaypointList::Load(CGameFile& file)
{
    Clear();
    int32_t count = 0;
    if (!file.Read(&count, sizeof(count)) || count < 0)
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        // A point cut short by the end of the file is not kept.
        CWaypoint point;
        if (!point.Load(file))
            return false;
        CWaypoint* added = InsertAfter(m_tail);
        added->m_x = point.m_x;
        added->m_y = point.m_y;
    }
    return true;
}
