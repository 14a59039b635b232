#include "engine/graphics/JpegMemoryStream.h"

#include "engine/graphics/JpegDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>

CJpegMemoryStream::~CJpegMemoryStream()
{
    _DestroyDecoder();
}

void CJpegMemoryStream::_DestroyDecoder()
{
    delete m_decoder;
    m_decoder = nullptr;
}

int32_t CJpegMemoryStream::Read(uint8_t* buffer, int32_t maximum, bool& endOfStream)
{
    if (!m_data)
        return -1;
    const int32_t left = std::max(0, m_size - m_position);
    const int32_t count = std::clamp(maximum, 0, left);
    if (count > 0)
        std::memcpy(buffer, m_data + m_position, size_t(count));
    endOfStream = maximum > left;
    m_position += count;
    return count;
}

bool CJpegMemoryStream::ReadHeader(const uint8_t* data, int32_t size, int32_t& width, int32_t& height,
                                   int32_t& offset)
{
    _DestroyDecoder();
    m_data = data;
    m_size = std::max(0, size);
    m_position = 0;
    m_headerWidth = 0;
    m_headerHeight = 0;
    m_decoder = new (std::nothrow) CJpegDecoder(this, true);
    if (!m_decoder)
        return false;
    const bool good = m_decoder->GetErrorCode() == 0;
    if (good)
    {
        width = m_headerWidth = m_decoder->GetWidth();
        height = m_headerHeight = m_decoder->GetHeight();
        offset = 0;
    }
    _DestroyDecoder();
    return good;
}

bool CJpegMemoryStream::DecodeToDib(const uint8_t* data, uint8_t* destination)
{
    _DestroyDecoder();
    m_data = data;
    m_position = 0;
    m_decoder = new (std::nothrow) CJpegDecoder(this, true);
    if (!m_decoder)
        return false;
    CJpegDecoder& decoder = *m_decoder;
    // The destination was sized from the last ReadHeader: any other image
    // would be written past its end.
    if (decoder.GetErrorCode() != 0 || decoder.GetWidth() != m_headerWidth || decoder.GetHeight() != m_headerHeight ||
        decoder.BeginDecoding() != 0)
    {
        _DestroyDecoder();
        return false;
    }
    const int32_t width = decoder.GetWidth();
    const int32_t height = decoder.GetHeight();
    const int32_t stride = DibStride(width);
    const bool colour = decoder.GetBytesPerPixel() == 4;

    // Bottom-up: the first line goes to the last row.
    for (int32_t row = height - 1; row >= 0; --row)
    {
        const uint8_t* line = nullptr;
        int32_t length = 0;
        if (decoder.Decode(line, length) != 0)
            break;
        uint8_t* out = destination + size_t(row) * stride;
        if (colour)
        {
            // Red, green, blue, unused to blue, green, red: a byte swap of
            // each pixel. The 4-byte store's spare byte is overwritten by
            // the next pixel; the last one is stored byte by byte, since it
            // may end the row without padding.
            for (int32_t x = 0; x + 1 < width; ++x)
            {
                uint32_t pixel;
                std::memcpy(&pixel, line + 4 * x, 4);
                pixel = __builtin_bswap32(pixel) >> 8;
                std::memcpy(out + 3 * x, &pixel, 4);
            }
            const int32_t last = width - 1;
            out[3 * last] = line[4 * last + 2];
            out[3 * last + 1] = line[4 * last + 1];
            out[3 * last + 2] = line[4 * last];
        }
        else
        {
            // Grey: blue, green and red all take the sample.
            for (int32_t x = 0; x < width; ++x)
                out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = line[x];
        }
    }
    _DestroyDecoder();
    return true;
}
