/*
 * Checks CJpegMemoryStream by letting it write pictures into buffers the test owns and comparing
 * them with the lines that OurDecode takes from the decoder directly. ReadHeader comes first,
 * because its width and height size the destination; DecodeToDib or DecodeTopDown then runs over
 * the same bytes. Buffers whose contents are compared are filled with 0xA5 beforehand, so padding,
 * guard bytes and rows that no line reached show up as untouched. The encoders run at test time,
 * and tests that need them are skipped where they are not installed.
 */
#include "engine/graphics/JpegMemoryStream.h"

#include "engine/graphics/JpegDecoder.h"
#include "tests/engine/graphics/JpegTestStreams.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{
class JpegFrontEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the CMYK test uses convert, yet its absence skips the whole fixture. A skip in
        // SetUp also keeps the test body from running.
        if (!HaveProgram("cjpeg") || !HaveProgram("convert"))
            GTEST_SKIP() << "cjpeg or convert is not installed";
    }

    // ReadHeader, a destination of the size it gives (with guard bytes
    // behind, which must stay untouched), then DecodeToDib.
    bool Decode(const Bytes& stream, int32_t& width, int32_t& height)
    {
        // Starts at -1, so the check for 0 below proves that ReadHeader wrote it.
        int32_t offset = -1;
        if (!m_front.ReadHeader(stream.data(), int32_t(stream.size()), width, height, offset))
            return false;
        EXPECT_EQ(offset, 0);
        // For 17 x 19 pixels the stride is 52, which makes 52 x 19 + 16 = 1004 bytes.
        m_dib.assign(size_t(CJpegMemoryStream::DibStride(width)) * height + Guard, 0xA5);
        // Kept in a variable rather than returned at once, so that the guard bytes are checked
        // after a failed decode too.
        const bool decoded = m_front.DecodeToDib(stream.data(), m_dib.data());
        for (size_t i = m_dib.size() - Guard; i < m_dib.size(); ++i)
            EXPECT_EQ(m_dib[i], 0xA5) << "written past the rows";
        return decoded;
    }

    // The bitmap is stored bottom-up, so the bytes just before the guard belong to the top line of
    // the picture.
    static constexpr size_t Guard = 16;
    CJpegMemoryStream m_front;
    Bytes m_dib;
};
} // namespace

TEST(JpegMemoryStream, ReadCopiesWhatIsLeftAndFlagsTheEnd)
{
    CJpegMemoryStream stream;
    uint8_t buffer[8] = {};
    bool end = false;
    EXPECT_EQ(stream.Read(buffer, 8, end), -1); // no data yet

    // A stream of 4 100 bytes: the header read takes the first 4 096 (one
    // buffer), which leaves 4 for Read to hand out.
    Bytes data = BuildGreyStream(HuffmanSpec{std::vector<uint8_t>(16, 0), {}}, HuffmanSpec{std::vector<uint8_t>(16, 0), {}}, {});
    // With empty tables and no entropy bytes the stream has 138 bytes, its end marker included.
    // Every byte after them gets the low 8 bits of its own index, so a byte handed out by Read
    // tells where it was taken from.
    const size_t headerBytes = data.size();
    data.resize(4100, 0);
    for (size_t i = headerBytes; i < data.size(); ++i)
        data[i] = uint8_t(i);
    int32_t width = 0, height = 0, offset = 0;
    ASSERT_TRUE(stream.ReadHeader(data.data(), int32_t(data.size()), width, height, offset));
    // Takes indices 4096 to 4098, whose low bytes are 0, 1 and 2.
    EXPECT_EQ(stream.Read(buffer, 3, end), 3);
    EXPECT_FALSE(end); // exactly what is left is not past the end
    EXPECT_EQ(buffer[0], uint8_t(4096));
    EXPECT_EQ(buffer[2], uint8_t(4098));
    // Only index 4099 is left for a request of 8: the short count and the end flag come from the
    // same call.
    EXPECT_EQ(stream.Read(buffer, 8, end), 1);
    EXPECT_TRUE(end);
    EXPECT_EQ(buffer[0], uint8_t(4099));
    // A used-up stream gives 0, unlike the -1 of a stream that has no data yet.
    EXPECT_EQ(stream.Read(buffer, 8, end), 0);
    EXPECT_TRUE(end);
}

TEST(JpegMemoryStream, DibStrideRoundsUpTo4)
{
    EXPECT_EQ(CJpegMemoryStream::DibStride(1), 4);
    EXPECT_EQ(CJpegMemoryStream::DibStride(4), 12);
    // 17 pixels take 51 bytes and one of padding; 4 pixels take 12 bytes and need none.
    EXPECT_EQ(CJpegMemoryStream::DibStride(17), 52);
    EXPECT_EQ(CJpegMemoryStream::DibStride(8192), 24576);
}

TEST_F(JpegFrontEnd, Width17At420GivesBottomUpBgrRowsOf52Bytes)
{
    const Bytes stream = RunEncoder("cjpeg", "-quality 80", MakePicture(PictureKind::Photo, 17, 19));
    int32_t width = 0, height = 0;
    ASSERT_TRUE(Decode(stream, width, height));
    EXPECT_EQ(width, 17);
    EXPECT_EQ(height, 19);
    const OurDecodeResult lines = OurDecode(stream);
    // The decoder's own lines have 4 bytes a pixel, 17 x 4 = 68; OurDecode keeps the first three
    // of each.
    ASSERT_EQ(lines.lineLength, 68);
    for (int32_t y = 0; y < height; ++y)
    {
        const uint8_t* row = &m_dib[size_t(height - 1 - y) * 52];
        for (int32_t x = 0; x < width; ++x)
        {
            const uint8_t* rgb = &lines.picture.pixels[(size_t(y) * width + x) * 3];
            ASSERT_EQ(row[3 * x], rgb[2]) << x << "," << y;
            ASSERT_EQ(row[3 * x + 1], rgb[1]);
            ASSERT_EQ(row[3 * x + 2], rgb[0]);
        }
        EXPECT_EQ(row[51], 0xA5) << "the padding byte is not written";
    }
}

TEST_F(JpegFrontEnd, GreyFillsBlueGreenAndRedWithTheSample)
{
    const Bytes stream = RunEncoder("cjpeg", "-quality 90", MakePicture(PictureKind::Edges, 13, 7, true));
    int32_t width = 0, height = 0;
    ASSERT_TRUE(Decode(stream, width, height));
    const OurDecodeResult lines = OurDecode(stream);
    // The loop below reads one sample a pixel, which is right only if the encoder kept the PGM as
    // a single component.
    ASSERT_EQ(lines.picture.components, 1);
    const int32_t stride = CJpegMemoryStream::DibStride(width);
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            const uint8_t grey = lines.picture.pixels[size_t(y) * width + x];
            const uint8_t* pixel = &m_dib[size_t(height - 1 - y) * stride + 3 * x];
            ASSERT_EQ(pixel[0], grey);
            ASSERT_EQ(pixel[1], grey);
            ASSERT_EQ(pixel[2], grey);
        }
    }
}

TEST_F(JpegFrontEnd, HeaderOnlyChecksUpToTheFrame)
{
    // Four components pass the header and fail when decoding begins.
    const Bytes cmyk = RunEncoder("convert", "-colorspace CMYK", MakePicture(PictureKind::Photo, 16, 16));
    int32_t width = 0, height = 0;
    EXPECT_FALSE(Decode(cmyk, width, height));
    int32_t offset = 0;
    // Decode gives false for either of its steps, so the header is read alone to show that it was
    // not the one refusing.
    EXPECT_TRUE(m_front.ReadHeader(cmyk.data(), int32_t(cmyk.size()), width, height, offset));

    // A frame refused at the header.
    Bytes lossless = RunEncoder("cjpeg", "", MakePicture(PictureKind::Photo, 16, 16));
    // FindMarker gives the offset of the 0xFF, so the code is one byte further. 0xC0 is a baseline
    // frame and 0xC3 a lossless one; the rest of the stream stays as encoded.
    lossless.at(size_t(FindMarker(lossless, 0xC0) + 1)) = 0xC3;
    EXPECT_FALSE(m_front.ReadHeader(lossless.data(), int32_t(lossless.size()), width, height, offset));
}

TEST_F(JpegFrontEnd, BrokenEntropyDataStillReportsTrue)
{
    Bytes stream = RunEncoder("cjpeg", "-restart 1 -quality 75", MakePicture(PictureKind::Edges, 40, 48));
    // The search starts at the scan marker, so that bytes in an earlier table cannot pass for a
    // restart. In entropy data a literal 0xFF is followed by 0x00, which makes a match there a
    // real marker.
    const int32_t restart = FindMarker(stream, 0xD0, size_t(FindMarker(stream, 0xDA)));
    stream.at(size_t(restart + 1)) = 0xD5; // the first restart has the wrong number
    int32_t width = 0, height = 0;
    EXPECT_TRUE(Decode(stream, width, height));

    // Cut in the middle of its entropy data.
    Bytes cut = RunEncoder("cjpeg", "-quality 75", MakePicture(PictureKind::Noise, 40, 48));
    // Noise compresses badly, so the entropy data outweighs the headers and two thirds of the file
    // ends inside it.
    cut.resize(cut.size() * 2 / 3);
    EXPECT_TRUE(Decode(cut, width, height));
}

TEST_F(JpegFrontEnd, RefusesAnImageOfAnotherSizeThanTheHeaderGave)
{
    // The destination was sized from ReadHeader: a bigger image must not
    // be written into it.
    const Bytes small = RunEncoder("cjpeg", "", MakePicture(PictureKind::Photo, 8, 8));
    const Bytes big = RunEncoder("cjpeg", "", MakePicture(PictureKind::Photo, 64, 64));
    int32_t width = 0, height = 0, offset = 0;
    ASSERT_TRUE(m_front.ReadHeader(small.data(), int32_t(small.size()), width, height, offset));
    // Exactly 24 x 8 = 192 bytes, where the 64 x 64 picture would need 192 x 64 = 12288.
    Bytes dib(size_t(CJpegMemoryStream::DibStride(width)) * height);
    EXPECT_FALSE(m_front.DecodeToDib(big.data(), dib.data()));
    // The refusal leaves the front end usable: the small stream decodes with no new header read in
    // between.
    EXPECT_TRUE(m_front.DecodeToDib(small.data(), dib.data()));
}

namespace
{
struct RowCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* options;
    // 47 is two groups of 16 with 15 pixels left over, 16 is exactly one group and 1 is less than
    // a group. The height is 21 for each case.
    int32_t width;
    bool grey;
    bool damaged; // the first restart marker has the wrong number
};

// Widths on both sides of the 16-pixel groups the SIMD conversion takes.
const RowCase RowCases[] = {
    {"Sampled420Width47", "-quality 80", 47, false, false},
    {"Sampled420Width16", "-quality 80", 16, false, false},
    {"Sampled422Width33", "-sample 2x1 -quality 80", 33, false, false},
    {"Sampled440Width31", "-sample 1x2 -quality 80", 31, false, false},
    {"Sampled444Width48", "-sample 1x1 -quality 90", 48, false, false},
    {"Sampled444Width1", "-sample 1x1", 1, false, false},
    {"GreyWidth35", "-quality 85", 35, true, false},
    {"ProgressiveWidth64", "-progressive", 64, false, false},
    {"Damaged420Width40", "-restart 1 -quality 75", 40, false, true},
};

class JpegFrontEndRows : public ::testing::TestWithParam<std::tuple<RowCase, bool>>
{
};
} // namespace

// Both forms of the bitmap hold the lines that Decode gives, blue, green and
// red; what no line reached (the padding, the rows after a failing one) stays
// as it was.
TEST_P(JpegFrontEndRows, HoldTheDecodersLines)
{
    if (!HaveProgram("cjpeg"))
        GTEST_SKIP() << "cjpeg is not installed";
    const RowCase& c = std::get<0>(GetParam());
    // Has to exist before OurDecode and the front end make their decoders. Its destructor turns
    // SIMD on again even when an ASSERT leaves the test early.
    const ScopedJpegSimd simd(std::get<1>(GetParam()));
    Bytes stream = RunEncoder("cjpeg", c.options, MakePicture(PictureKind::Photo, c.width, 21, c.grey));
    ASSERT_FALSE(stream.empty());
    if (c.damaged)
        stream.at(size_t(FindMarker(stream, 0xD0, size_t(FindMarker(stream, 0xDA))) + 1)) = 0xD5;
    const OurDecodeResult lines = OurDecode(stream);
    ASSERT_GT(lines.lines, 0);
    // A damaged stream must give some lines but not all 21; otherwise the branch below that
    // expects untouched rows would never be tried.
    EXPECT_EQ(lines.lines < lines.picture.height, c.damaged);
    const int32_t channels = lines.picture.components;

    CJpegMemoryStream front;
    int32_t width = 0, height = 0, offset = 0;
    constexpr size_t Guard = 16;
    ASSERT_TRUE(front.ReadHeader(stream.data(), int32_t(stream.size()), width, height, offset));
    const size_t stride = size_t(CJpegMemoryStream::DibStride(width));
    Bytes dib(stride * height + Guard, 0xA5);
    ASSERT_TRUE(front.DecodeToDib(stream.data(), dib.data()));
    // The same front end serves both forms, with a header read before each.
    ASSERT_TRUE(front.ReadHeader(stream.data(), int32_t(stream.size()), width, height, offset));
    // Top-down rows are packed: at width 47 a row has 141 bytes here and 144 in the bitmap.
    Bytes topDown(size_t(width) * 3 * height + Guard, 0xA5);
    ASSERT_TRUE(front.DecodeTopDown(stream.data(), topDown.data()));

    for (int32_t y = 0; y < height; ++y)
    {
        const uint8_t* row = &dib[size_t(height - 1 - y) * stride];
        const uint8_t* topRow = &topDown[size_t(y) * width * 3];
        for (int32_t x = 0; x < width; ++x)
        {
            for (int32_t b = 0; b < 3; ++b)
            {
                // Blue, green, red from red, green, blue (or grey alike).
                const int32_t source = channels == 1 ? 0 : 2 - b;
                const uint8_t expected =
                    y < lines.lines ? lines.picture.pixels[(size_t(y) * width + x) * channels + source] : 0xA5;
                ASSERT_EQ(row[3 * x + b], expected) << x << "," << y << " byte " << b;
                ASSERT_EQ(topRow[3 * x + b], expected) << x << "," << y << " byte " << b << " top-down";
            }
        }
        // At width 47 this checks bytes 141 to 143; at widths 16, 48 and 64 a row is already a
        // multiple of 4 and the loop has nothing to do.
        for (size_t padding = size_t(width) * 3; padding < stride; ++padding)
            ASSERT_EQ(row[padding], 0xA5) << "padding of row " << y;
    }
    for (size_t i = 0; i < Guard; ++i)
    {
        EXPECT_EQ(dib[stride * height + i], 0xA5) << "written past the bitmap";
        EXPECT_EQ(topDown[size_t(width) * 3 * height + i], 0xA5) << "written past the rows";
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, JpegFrontEndRows,
                         ::testing::Combine(::testing::ValuesIn(RowCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<RowCase, bool>>& info) {
                             // The suffix keeps the two runs of a case apart, as in
                             // GreyWidth35Simd and GreyWidth35Scalar.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Simd" : "Scalar");
                         });
