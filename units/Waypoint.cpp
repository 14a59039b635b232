#include "units/Waypoint.h"

#include "engine/io/GameFile.h"

void CWaypoint::DeleteChain(CWaypoint* first)
{
    // A loop, not recursion: a planned path may hold a thousand nodes.
    while (first)
    {
        CWaypoint* next = first->m_next;
        delete first;
        first = next;
    }
}

bool CWaypoint::Save(CGameFile& file) const
{
    return file.Write(&m_x, sizeof(m_x)) && file.Write(&m_y, sizeof(m_y));
}

bool CWaypoint::Load(CGameFile& file)
{
    return file.Read(&m_x, sizeof(m_x)) && file.Read(&m_y, sizeof(m_y));
}
