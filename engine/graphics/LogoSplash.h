#pragma once

#include <cstdint>

// The two logo splashes of the start-up.
void PublisherLogoSplash(const char* picturePath, int x, uint32_t backgroundStart, uint32_t backgroundEnd);
void MakerLogoSplash();
