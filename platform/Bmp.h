#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform
{
class Texture;

// The Windows BMP pictures of the save slots' screenshots.  Written 24 bits
// a pixel, rows bottom-up, each padded to 4 bytes, after the 14-byte file
// header and the 40-byte information header: an 800 x 600 picture takes
// 54 + 2400 x 600 = 1 440 054 bytes.
//
// Read: uncompressed 24- and 32-bit pictures (the fourth byte ignored),
// rows bottom-up or top-down, at most MaxBmpSide pixels a side.  The
// header's sizes are checked against the file before any pixel is read,
// and the picture is scaled a row at a time, so a damaged or hostile file
// fails cleanly without a large allocation.
constexpr int32_t MaxBmpSide = 8192;

// pixels: width x height ARGB words, rows top-down.
std::vector<uint8_t> EncodeBmp(const uint32_t* pixels, int32_t width, int32_t height);

// The picture scaled to targetWidth x targetHeight by area average (at its
// own size it comes out unchanged), as ARGB words with alpha 255, rows
// top-down.  False, and pixels untouched, when it cannot be read whole.
bool DecodeBmpScaled(const uint8_t* data, size_t size, int32_t targetWidth, int32_t targetHeight,
                     std::vector<uint32_t>& pixels);
bool ReadBmpFileScaled(const char* path, int32_t targetWidth, int32_t targetHeight, std::vector<uint32_t>& pixels);

// The picture of the file scaled into the whole of a 32-bit texture.  False,
// and the texture untouched, when the file is missing or unreadable, or the
// texture is not 32-bit or cannot be locked.
bool LoadTextureFromBmpFile(Texture& texture, const char* path);
} // namespace platform
