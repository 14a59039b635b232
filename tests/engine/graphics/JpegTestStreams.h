#pragma once

// Helpers of the JPEG decoder's tests: pictures to encode, streams made by
// cjpeg and ImageMagick, hand-built streams, and decodes by the decoder and
// by libjpeg-turbo (the peer).

#include "engine/graphics/JpegDecoder.h"
#include "engine/graphics/JpegInputStream.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Pixels as decoded: 3 bytes (red, green, blue) or 1 byte (grey) a pixel.
struct JpegPicture
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t components = 0;
    Bytes pixels;
};

enum class PictureKind
{
    Gradient,
    Noise,
    Edges,
    Photo,
};

// A generated source picture (always 3 components, or 1 when grey).
JpegPicture MakePicture(PictureKind kind, int32_t width, int32_t height, bool grey = false);

// A PPM or PGM image of the picture.
Bytes ToNetpbm(const JpegPicture& picture);

// Runs "program options -outfile out in" (options are the test's own words)
// in a temporary folder and gives the output file; empty when it failed.
Bytes RunEncoder(const std::string& program, const std::string& options, const JpegPicture& picture);

bool HaveProgram(const char* name);

// libjpeg-turbo with the fast integer transform (or the accurate one) and
// plain replication of chroma: the decoder's own arithmetic. Empty on error.
JpegPicture PeerDecode(const Bytes& jpeg, bool fastTransform);

// Decoders made while it lives use the SIMD forms (where the machine has
// them) or the scalar ones; afterwards the SIMD forms again.
class ScopedJpegSimd
{
public:
    explicit ScopedJpegSimd(bool simd) { CJpegDecoder::SetSimdEnabled(simd); }
    ~ScopedJpegSimd() { CJpegDecoder::SetSimdEnabled(true); }
    ScopedJpegSimd(const ScopedJpegSimd&) = delete;
    ScopedJpegSimd& operator=(const ScopedJpegSimd&) = delete;
};

// Serves bytes in pieces of at most chunk bytes; can fail its reads.
class JpegTestStream : public CJpegInputStream
{
public:
    explicit JpegTestStream(const Bytes& bytes, int32_t chunk = 1 << 30) : m_bytes(bytes), m_chunk(chunk) {}
    int32_t Read(uint8_t* buffer, int32_t maximum, bool& endOfStream) override;
    void Attach() override { ++m_attaches; }
    void Detach() override { ++m_detaches; }

    Bytes m_bytes;
    int32_t m_chunk;
    size_t m_position = 0;
    int32_t m_failAfterReads = -1; // reads that succeed before one returns -1
    int32_t m_reads = 0;
    int32_t m_attaches = 0;
    int32_t m_detaches = 0;
};

struct OurDecodeResult
{
    int32_t constructionError = 0;
    int32_t beginResult = 0;
    int32_t lastStatus = 0;   // what the last Decode returned
    int32_t errorCode = 0;    // the decoder's error code at the end
    int32_t lines = 0;        // lines delivered
    int32_t lineLength = 0;   // length of the first line
    JpegPicture picture;      // red, green, blue (or grey) as delivered
};

OurDecodeResult OurDecode(const Bytes& jpeg, bool fastPath = true, int32_t chunk = 1 << 30);

// Offset of the first marker 0xFF code at or after from, or -1.
int32_t FindMarker(const Bytes& bytes, uint8_t code, size_t from = 0);

// A grey 8 x 8 baseline stream with the given Huffman tables and entropy
// bytes; the quantisation table is all ones.
struct HuffmanSpec
{
    std::vector<uint8_t> counts; // 16 entries
    std::vector<uint8_t> symbols;
};
Bytes BuildGreyStream(const HuffmanSpec& dc, const HuffmanSpec& ac, const Bytes& entropy, int32_t width = 8,
                      int32_t height = 8);
