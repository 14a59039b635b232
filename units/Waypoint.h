#pragma once

class CGameFile;

// One point of a flier's route or planned path, in world pixels.
class CWaypoint
{
public:
    // Deletes the node and every node after it.
    static void DeleteChain(CWaypoint* first);

    // x, then y, as float32 fields.
    bool Save(CGameFile& file) const;
    bool Load(CGameFile& file);

    float m_x = 0.0f;
    float m_y = 0.0f;
    CWaypoint* m_next = nullptr;
};
