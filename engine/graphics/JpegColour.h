#pragma once

#include <cstdint>

// SIMD forms of the decoder's colour conversion. Each converts the first
// pixels of one line in whole groups of 16 and returns how many it did (0
// on a machine without SIMD); the decoder finishes the line with its
// tables, whose numbers these give exactly:
//   red   = Y + ((91 882 Cr + 32 768) >> 16)
//   green = Y + ((-22 554 Cb - 46 802 Cr + 32 768) >> 16)
//   blue  = Y + ((116 130 Cb + 32 768) >> 16)
// with Cb and Cr taken as value - 128, each clamped to 0..255. With pairs
// one chroma sample serves two neighbouring pixels, else one pixel.

// Red, green, blue and a zero byte a pixel.
int32_t JpegYccToRgbxSimd(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int32_t width, bool pairs,
                          uint8_t* out);

// Blue, green, red: 3 bytes a pixel, nothing written past the last pixel.
int32_t JpegYccToBgrSimd(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int32_t width, bool pairs,
                         uint8_t* out);

// Grey samples to blue, green and red alike, 3 bytes a pixel.
int32_t JpegGreyToBgrSimd(const uint8_t* y, int32_t width, uint8_t* out);
