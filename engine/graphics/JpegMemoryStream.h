#pragma once

#include "engine/graphics/JpegInputStream.h"

#include <cstdint>

class CJpegDecoder;

// A JPEG stream held in memory, and the front end that turns it into a
// 24-bit bottom-up bitmap (blue, green, red; rows padded to 4 bytes).
//
// Calling order: ReadHeader for the size, allocate height rows of
// (width * 3 + 3) & ~3 bytes, then DecodeToDib on the same data.
class CJpegMemoryStream : public CJpegInputStream
{
public:
    CJpegMemoryStream() = default;
    ~CJpegMemoryStream() override;
    CJpegMemoryStream(const CJpegMemoryStream&) = delete;
    CJpegMemoryStream& operator=(const CJpegMemoryStream&) = delete;

    int32_t Read(uint8_t* buffer, int32_t maximum, bool& endOfStream) override;

    // Checks the stream up to its frame header only. The decoder that read
    // it is kept for a DecodeToDib of the same data, which goes on from
    // there instead of reading the header again.
    bool ReadHeader(const uint8_t* data, int32_t size, int32_t& width, int32_t& height, int32_t& offset);

    // Decodes data, whose size is the one given to the last ReadHeader, into
    // destination. False when decoding cannot start (or the image is not the
    // size that ReadHeader reported, for which destination was sized); true
    // once it has started, even when a later line fails. The data must not
    // change between the two calls.
    bool DecodeToDib(const uint8_t* data, uint8_t* destination);
    // The same into height rows of width * 3 bytes, top row first.
    bool DecodeTopDown(const uint8_t* data, uint8_t* destination);

    static int32_t DibStride(int32_t width) { return (width * 3 + 3) & ~3; }

private:
    bool _Decode(const uint8_t* data, uint8_t* destination, bool bottomUp);
    void _DestroyDecoder();

    CJpegDecoder* m_decoder = nullptr;
    const uint8_t* m_data = nullptr;
    int32_t m_size = 0;
    int32_t m_position = 0;
    // What the last ReadHeader reported: the caller's destination has this size.
    int32_t m_headerWidth = 0;
    int32_t m_headerHeight = 0;
};
