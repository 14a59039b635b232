// The screenshot reader on any bytes: the picture scaled to the slots'
// 256 x 192 and to a small odd size.

#include "platform/Bmp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
volatile uint32_t g_sink = 0;
} // namespace

int FuzzBmp(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return -1;
    std::vector<uint32_t> pixels;
    if (platform::DecodeBmpScaled(data, size, 256, 192, pixels))
    {
        if (pixels.size() != 256u * 192u)
            std::abort();
        g_sink = g_sink + pixels.front() + pixels.back();
    }
    if (platform::DecodeBmpScaled(data, size, 7, 3, pixels))
        g_sink = g_sink + pixels[20];
    return 0;
}
