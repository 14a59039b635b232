/*
 * Decodes a JPEG held in the caller's memory, acting as the input stream of a decoder it owns.
 * ReadHeader starts that decoder and records the image size. A decode call on the same address
 * carries on with it, while another address gets a new one, and the decoder is destroyed when the
 * call ends. The bytes are not copied, so they must stay in place and unchanged between the calls.
 */
#include "engine/graphics/JpegMemoryStream.h"

#include "engine/graphics/JpegDecoder.h"

#include <algorithm>
#include <cstddef>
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
    // With 100 bytes left, a request for 100 leaves this false; the next request gets 0 bytes and
    // sets it.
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
    // Forgets the earlier size, so that a failed header leaves none for _Decode to match.
    m_headerWidth = 0;
    m_headerHeight = 0;
    m_decoder = new (std::nothrow) CJpegDecoder(this, true);
    if (!m_decoder)
        return false;
    if (m_decoder->GetErrorCode() != 0)
    {
        _DestroyDecoder();
        return false;
    }
    width = m_headerWidth = m_decoder->GetWidth();
    height = m_headerHeight = m_decoder->GetHeight();
    offset = 0;
    // Kept, standing after the frame header, for DecodeToDib on this data.
    return true;
}

bool CJpegMemoryStream::DecodeToDib(const uint8_t* data, uint8_t* destination)
{
    return _Decode(data, destination, true);
}

bool CJpegMemoryStream::DecodeTopDown(const uint8_t* data, uint8_t* destination)
{
    return _Decode(data, destination, false);
}

bool CJpegMemoryStream::_Decode(const uint8_t* data, uint8_t* destination, bool bottomUp)
{
    if (!m_decoder || data != m_data)
    {
        _DestroyDecoder();
        // m_size stays as ReadHeader set it, so this buffer must hold at least that many bytes.
        m_data = data;
        m_position = 0;
        m_decoder = new (std::nothrow) CJpegDecoder(this, true);
        if (!m_decoder)
            return false;
    }
    CJpegDecoder& decoder = *m_decoder;
    // The destination was sized from the last ReadHeader: any other image
    // would be written past its end.
    if (decoder.GetErrorCode() != 0 || decoder.GetWidth() != m_headerWidth || decoder.GetHeight() != m_headerHeight ||
        decoder.BeginDecoding() != 0)
    {
        _DestroyDecoder();
        return false;
    }
    const int32_t height = decoder.GetHeight();
    const ptrdiff_t stride = bottomUp ? DibStride(decoder.GetWidth()) : ptrdiff_t(decoder.GetWidth()) * 3;
    // Bottom-up, the first line goes to the last row. The padding bytes at
    // the rows' ends are not written.
    uint8_t* row = bottomUp ? destination + (height - 1) * stride : destination;
    // With 3 lines and a stride of 16, the rows start at offsets 32, 16 and 0.
    const ptrdiff_t step = bottomUp ? -stride : stride;
    for (int32_t line = 0; line < height; ++line, row += step)
    {
        if (decoder.DecodeBgr(row) != 0)
            break;
    }
    _DestroyDecoder();
    // True says that decoding began: after a failed line, the rows that would have followed are
    // left as they were.
    return true;
}
