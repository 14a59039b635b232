#pragma once

// The game's rand(): the recurrence of the C runtime the game was made
// with (15-bit results, 0 to 32767), so random sequences match it.  Each
// thread has its own seed, starting at 1.
int GameRand();
void GameSeedRand(unsigned int seed);
