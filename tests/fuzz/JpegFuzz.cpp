// The JPEG decoder on any bytes: the sprite pack's front end, then the line
// interface with the accurate transform.

#include "engine/graphics/JpegDecoder.h"
#include "engine/graphics/JpegInputStream.h"
#include "engine/graphics/JpegMemoryStream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Images are bounded so that one input stays quick; the sizes up to 8192
// are still reached with the other side small.
constexpr int64_t MaxPixels = int64_t(1) << 20;

class BytesStream : public CJpegInputStream
{
public:
    BytesStream(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int32_t Read(uint8_t* buffer, int32_t maximum, bool& endOfStream) override
    {
        // Odd piece sizes move the decoder's refills around.
        const size_t count = std::min({size_t(maximum), m_size - m_position, size_t(1000)});
        if (count > 0)
            std::memcpy(buffer, m_data + m_position, count);
        m_position += count;
        endOfStream = m_position == m_size;
        return int32_t(count);
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};
} // namespace

int FuzzJpeg(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return -1;
    CJpegMemoryStream front;
    int32_t width = 0, height = 0, offset = 0;
    if (!front.ReadHeader(data, int32_t(size), width, height, offset))
        return 0;
    if (width < 1 || height < 1 || int64_t(width) * height > MaxPixels)
        return 0;
    std::vector<uint8_t> dib(size_t(CJpegMemoryStream::DibStride(width)) * height);
    front.DecodeToDib(data, dib.data());

    BytesStream stream(data, size);
    CJpegDecoder decoder(&stream, false);
    if (decoder.GetErrorCode() != 0 || decoder.BeginDecoding() != 0)
        return 0;
    const uint8_t* line = nullptr;
    int32_t length = 0;
    uint32_t sum = 0;
    while (decoder.Decode(line, length) == 0)
    {
        if (length != width * decoder.GetBytesPerPixel())
            std::abort();
        // Every byte of the line is read, so a short line shows.
        for (int32_t i = 0; i < length; ++i)
            sum += line[i];
    }
    volatile uint32_t keep = sum;
    (void)keep;
    return 0;
}
