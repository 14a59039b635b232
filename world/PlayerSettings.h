#pragma once

#include <cstdint>

// Stand-in until the player-progress record is built: the level index.
class CPlayerSettings
{
public:
    int32_t m_levelIndex = 0;
};
