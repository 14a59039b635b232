/*
 * Linear congruential generator with unsigned wraparound; from seed 1 it first yields 41.
 */
#include "engine/app/GameRand.h"

#include <cstdint>

namespace
{
thread_local uint32_t g_seed = 1;
}

int GameRand()
{
    g_seed = g_seed * 214013u + 2531011u;
    return static_cast<int>((g_seed >> 16) & 0x7FFF);
}

void GameSeedRand(unsigned int seed)
{
    g_seed = seed;
}
