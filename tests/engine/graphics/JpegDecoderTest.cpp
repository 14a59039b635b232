/*
 * Feeds CJpegDecoder sound, damaged and truncated JPEG streams and checks the status, error code
 * and lines that come back, then compares the SIMD inverse DCT with the scalar one. Streams are
 * built by hand or made with cjpeg and convert, and faults are put in by patching bytes at an
 * offset from a marker. Decoding goes through construction, which reads the headers, then
 * BeginDecoding, then Decode until it returns something other than 0. Decode gives 0 with a line,
 * 1 after the last line, -227 when it fails and -1 when it cannot run, while GetErrorCode holds
 * the particular reason.
 */
#include "engine/graphics/JpegDecoder.h"
#include "engine/graphics/JpegIdct.h"
#include "tests/engine/graphics/JpegTestStreams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

namespace
{
// Grey 8 x 8 streams of one block: DC and AC tables of one 1-bit code each.
HuffmanSpec OneCode(uint8_t symbol)
{
    // counts[0] is the number of codes one bit long. The single code is the bit 0, so a 1 bit
    // matches nothing, which the CodeMatchesNothing case uses with 0x80.
    HuffmanSpec spec;
    spec.counts.assign(16, 0);
    spec.counts[0] = 1;
    spec.symbols = {symbol};
    return spec;
}

// Bits "0" (DC size 0) and "0" (end of block), then 1-bit padding: a flat
// mid-grey block.
const Bytes FlatEntropy = {0x3F};

Bytes FlatGrey()
{
    return BuildGreyStream(OneCode(0x00), OneCode(0x00), FlatEntropy);
}

// A colour 4:2:0 stream made by cjpeg (cached: the table below uses it often).
const Bytes& Colour420()
{
    // Made on the first call and then kept, so the encoder does not run when the program starts.
    // Neither 37 nor 21 is a multiple of 16, so the last column and row of blocks are only partly
    // shown.
    static const Bytes stream = RunEncoder("cjpeg", "-quality 75", MakePicture(PictureKind::Photo, 37, 21));
    return stream;
}

const Bytes& Progressive()
{
    // Kept at one address, which StreamsCutAnywhereEndSafely relies on to tell this stream from
    // the others.
    static const Bytes stream =
        RunEncoder("cjpeg", "-progressive -quality 75", MakePicture(PictureKind::Photo, 37, 21));
    return stream;
}

const Bytes& WithRestarts()
{
    // cjpeg counts this restart interval in rows of blocks. At 4:2:0 such a row is 16 lines high,
    // so 48 lines give three rows with two restart markers between them, FF D0 and FF D1.
    static const Bytes stream =
        RunEncoder("cjpeg", "-restart 1 -quality 75", MakePicture(PictureKind::Edges, 40, 48));
    return stream;
}

// Works on its own copy and overwrites in place, so the length stays the same and the cached
// streams are untouched. at() throws if the offset lies outside the stream.
Bytes Patched(Bytes stream, int32_t offset, std::initializer_list<uint8_t> bytes)
{
    for (uint8_t b : bytes)
        stream.at(size_t(offset++)) = b;
    return stream;
}

// The field counts from the 0xFF of the frame marker: 1 is the marker code, 2 the length, 4 the
// precision, 5 the height, 7 the width and 9 the component count. Each component then takes three
// bytes, so 11 is the luma sampling and 14 that of the first chroma component.
Bytes PatchFrame(int32_t field, std::initializer_list<uint8_t> bytes)
{
    const Bytes& stream = Colour420();
    return Patched(stream, FindMarker(stream, 0xC0) + field, bytes);
}

// In front of the frame the segment is met while the constructor is still reading headers, so its
// faults show at construction unless the segment passes there.
Bytes InsertBeforeFrame(const Bytes& stream, const Bytes& segment)
{
    Bytes out = stream;
    const int32_t frame = FindMarker(out, 0xC0);
    out.insert(out.begin() + frame, segment.begin(), segment.end());
    return out;
}

// The junk length is the offset at which the image start lies: 511 is still found, 512 is refused
// with -217.
Bytes WithJunkInFront(size_t junk)
{
    Bytes out(junk, 0x00);
    out.insert(out.end(), Colour420().begin(), Colour420().end());
    return out;
}

// The n-th scan header of a stream.
int32_t ScanHeader(const Bytes& stream, int32_t n)
{
    // Counts from 0. Starting at -1 makes the first search begin at offset 0, and each later one
    // begins a byte past the previous hit, so the same header is not found twice.
    int32_t at = -1;
    for (int32_t i = 0; i <= n; ++i)
        at = FindMarker(stream, 0xDA, size_t(at + 1));
    return at;
}

// The step at which the error must appear; the steps before it have to succeed.
enum class Stage
{
    Construction,
    Begin,
    Decode,
};

struct RefusalCase
{
    const char* name;
    // A function and not the bytes themselves, so that building the table runs no encoder; the
    // stream is made only when its case runs.
    std::function<Bytes()> stream;
    Stage stage;
    int32_t code;
};

// The decode cases use tables of one code and zero bits. Symbol 0xF0 skips 16 coefficients: from 1
// the position goes to 17, 33, 49 and then 65, past 63. Symbol 0xE1 skips 14 and stores one, at
// 15, 30, 45, 60 and then 75. In a scan header of three components, offsets 11 and 12 from the
// marker hold the first and last coefficient and 13 the approximation; with one component the last
// coefficient is at 8.
const RefusalCase RefusalCases[] = {
    {"StartAfter512Bytes", [] { return WithJunkInFront(512); }, Stage::Construction, -217},
    {"SearchedStartNotFollowedByMarker",
     [] {
         // The stream does not open with FF D8, so the start has to be searched for. It is found
         // at offset 2, but 0x00 follows where the 0xFF of a marker is needed.
         Bytes out = {0x00, 0x01, 0xFF, 0xD8, 0x00};
         out.insert(out.end(), Colour420().begin() + 2, Colour420().end());
         return out;
     },
     Stage::Construction, -217},
    {"EmptyStream", [] { return Bytes(); }, Stage::Construction, -217},
    {"LosslessFrame", [] { return PatchFrame(1, {0xC3}); }, Stage::Construction, -218},
    {"ScanBeforeFrame",
     [] {
         return Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0xFF, 0xD9};
     },
     Stage::Construction, -218},
    {"ArithmeticFrame", [] { return RunEncoder("cjpeg", "-arithmetic", MakePicture(PictureKind::Edges, 16, 16)); },
     Stage::Construction, -215},
    {"ArithmeticConditioning", [] { return InsertBeforeFrame(Colour420(), {0xFF, 0xCC, 0x00, 0x04, 0x00, 0x11}); },
     Stage::Construction, -215},
    {"Precision12", [] { return PatchFrame(4, {12}); }, Stage::Construction, -205},
    {"Height8193", [] { return PatchFrame(5, {0x20, 0x01}); }, Stage::Construction, -206},
    {"Height0", [] { return PatchFrame(5, {0x00, 0x00}); }, Stage::Construction, -206},
    {"Width8193", [] { return PatchFrame(7, {0x20, 0x01}); }, Stage::Construction, -207},
    {"FiveComponents", [] { return PatchFrame(9, {5}); }, Stage::Construction, -208},
    {"FrameLength", [] { return PatchFrame(3, {18}); }, Stage::Construction, -209},
    {"MarkerLengthBelow2", [] { return InsertBeforeFrame(Colour420(), {0xFF, 0xE3, 0x00, 0x01}); },
     Stage::Construction, -210},
    {"RestartIntervalLength", [] { return InsertBeforeFrame(Colour420(), {0xFF, 0xDD, 0x00, 0x05, 0, 1, 0}); },
     Stage::Construction, -211},
    {"RestartMarkerBeforeFrame", [] { return InsertBeforeFrame(Colour420(), {0xFF, 0xD3}); }, Stage::Construction,
     -216},
    {"TemMarker", [] { return InsertBeforeFrame(Colour420(), {0xFF, 0x01}); }, Stage::Construction, -216},
    {"HuffmanCountsAbove255",
     [] {
         // The length 0x0113 is 275: 2 for itself, 1 for the table byte, 16 counts and 256
         // symbols. It is consistent, so only the total of 256 codes can be refused.
         Bytes segment = {0xFF, 0xC4, 0x01, 0x13, 0x00};
         segment.insert(segment.end(), 16, 16); // 256 codes
         segment.insert(segment.end(), 256, 0);
         return InsertBeforeFrame(Colour420(), segment);
     },
     Stage::Construction, -200},
    {"HuffmanOverSubscribed",
     [] {
         // One bit allows only two codes. The segment is well formed otherwise and passes
         // construction; the fault comes out in BeginDecoding.
         HuffmanSpec dc = OneCode(0);
         dc.counts[0] = 3; // three codes of one bit
         dc.symbols = {0, 1, 2};
         return BuildGreyStream(dc, OneCode(0), FlatEntropy);
     },
     Stage::Begin, -200},
    {"HuffmanSlot",
     [] {
         // Offset 4 is the byte after the marker and length, with the class in its high half and
         // the number in its low half. 0x21 names class 2, where only 0 (DC) and 1 (AC) exist.
         HuffmanSpec dc = OneCode(0);
         Bytes stream = BuildGreyStream(dc, OneCode(0), FlatEntropy);
         return Patched(stream, FindMarker(stream, 0xC4) + 4, {0x21});
     },
     Stage::Begin, -201},
    {"HuffmanTooShort", [] { return InsertBeforeFrame(Colour420(), {0xFF, 0xC4, 0x00, 0x05, 0x00, 0x01, 0x00}); },
     Stage::Construction, -202},
    {"QuantLengthBelow2", [] { return InsertBeforeFrame(Colour420(), {0xFF, 0xDB, 0x00, 0x01}); },
     Stage::Construction, -203},
    {"QuantTableNumber4",
     [] {
         // 0x43 is 67: 2 for the length, 1 for the table byte and 64 entries of 8 bits. Only the
         // number 4 is wrong, since tables run from 0 to 3.
         Bytes segment = {0xFF, 0xDB, 0x00, 0x43, 0x04};
         segment.insert(segment.end(), 64, 1);
         return InsertBeforeFrame(Colour420(), segment);
     },
     Stage::Construction, -204},
    {"QuantTableShort",
     [] {
         Bytes segment = {0xFF, 0xDB, 0x00, 0x43, 0x10}; // 16-bit entries need 129 bytes
         segment.insert(segment.end(), 64, 1);
         return InsertBeforeFrame(Colour420(), segment);
     },
     Stage::Construction, -219},
    {"FourComponents",
     [] { return RunEncoder("convert", "-colorspace CMYK", MakePicture(PictureKind::Photo, 16, 16)); },
     Stage::Begin, -225},
    {"LumaSampling0", [] { return PatchFrame(11, {0x02}); }, Stage::Begin, -226},
    {"ChromaSampling0", [] { return PatchFrame(14, {0x10}); }, Stage::Begin, -226},
    {"ChromaSampled2x1", [] { return PatchFrame(14, {0x21}); }, Stage::Begin, -226},
    {"LumaSampling3x1", [] { return PatchFrame(11, {0x31}); }, Stage::Begin, -226},
    {"GreySampling0", [] { return Patched(FlatGrey(), FindMarker(FlatGrey(), 0xC0) + 11, {0x10}); }, Stage::Begin,
     -226},
    {"NoScan",
     [] {
         // Everything from the scan header on is replaced by an end marker. The frame is complete,
         // so construction succeeds and BeginDecoding finds no scan.
         Bytes stream = FlatGrey();
         stream.resize(size_t(FindMarker(stream, 0xDA)));
         stream.insert(stream.end(), {0xFF, 0xD9});
         return stream;
     },
     Stage::Begin, -216},
    {"ScanLength", [] { return Patched(FlatGrey(), FindMarker(FlatGrey(), 0xDA) + 3, {0x09}); }, Stage::Begin, -212},
    {"ScanWithoutComponents", [] { return Patched(FlatGrey(), FindMarker(FlatGrey(), 0xDA) + 3, {0x06, 0x00}); },
     Stage::Begin, -212},
    {"ScanComponentNotInFrame", [] { return Patched(FlatGrey(), FindMarker(FlatGrey(), 0xDA) + 5, {0x07}); },
     Stage::Begin, -213},
    {"QuantTableNotDefined", [] { return Patched(FlatGrey(), FindMarker(FlatGrey(), 0xC0) + 12, {0x02}); },
     Stage::Begin, -222},
    {"HuffmanTableNotDefined", [] { return Patched(FlatGrey(), FindMarker(FlatGrey(), 0xDA) + 6, {0x01}); },
     Stage::Begin, -223},
    {"ProgressiveEndBeyond63",
     [] { return Patched(Progressive(), ScanHeader(Progressive(), 1) + 8, {70}); }, Stage::Begin, -230},
    {"ProgressiveAcScanOfThreeComponents",
     [] { return Patched(Progressive(), ScanHeader(Progressive(), 0) + 11, {1, 5}); }, Stage::Begin, -230},
    {"ProgressiveDcScanWithAc",
     [] { return Patched(Progressive(), ScanHeader(Progressive(), 0) + 12, {5}); }, Stage::Begin, -230},
    {"ProgressiveApproximation",
     [] { return Patched(Progressive(), ScanHeader(Progressive(), 0) + 13, {0x31}); }, Stage::Begin, -231},
    {"CodeMatchesNothing", [] { return BuildGreyStream(OneCode(0x00), OneCode(0x00), {0x80}); }, Stage::Decode,
     -227},
    {"DcSize12", [] { return BuildGreyStream(OneCode(12), OneCode(0x00), {0x00, 0x00}); }, Stage::Decode, -227},
    {"AcSize11", [] { return BuildGreyStream(OneCode(0x00), OneCode(0x0B), {0x00, 0x00}); }, Stage::Decode, -227},
    {"ZeroRunPast63", [] { return BuildGreyStream(OneCode(0x00), OneCode(0xF0), {0x00, 0x00}); }, Stage::Decode,
     -227},
    {"RunPast63", [] { return BuildGreyStream(OneCode(0x00), OneCode(0xE1), {0x00, 0x00}); }, Stage::Decode,
     -227},
    {"WrongRestartNumber",
     [] {
         // The search starts at the scan header, so the hit lies in the entropy data. The first
         // restart marker must be FF D0; FF D3 is out of turn.
         const Bytes& stream = WithRestarts();
         return Patched(stream, FindMarker(stream, 0xD0, size_t(ScanHeader(stream, 0))) + 1, {0xD3});
     },
     Stage::Decode, -228},
    {"RestartMarkerMissing",
     [] {
         // Takes out the two marker bytes and puts 1600 bytes of 0x55 in their place. None of them
         // is 0xFF, so no marker turns up where the restart is due.
         const Bytes& stream = WithRestarts();
         Bytes out = stream;
         const int32_t restart = FindMarker(out, 0xD0, size_t(ScanHeader(out, 0)));
         out.erase(out.begin() + restart, out.begin() + restart + 2);
         out.insert(out.begin() + restart, 1600, 0x55);
         return out;
     },
     Stage::Decode, -228},
};

class JpegRefusal : public ::testing::TestWithParam<RefusalCase>
{
};
} // namespace

TEST_P(JpegRefusal, EndsWithItsErrorCodeAtItsStage)
{
    // Skips the whole table, hand-built streams included, if either program is absent.
    if (!HaveProgram("cjpeg") || !HaveProgram("convert"))
        GTEST_SKIP() << "cjpeg or convert is not installed";
    const RefusalCase& c = GetParam();
    const Bytes stream = c.stream();
    // Outlives the decoder's block, so the detach count can be read again after the destructor:
    // the error has already let the stream go, and destruction must not do it a second time.
    JpegTestStream input(stream);
    {
        CJpegDecoder decoder(&input, true);
        const uint8_t* line = nullptr;
        int32_t length = 0;
        if (c.stage == Stage::Construction)
        {
            // A constructor returns no status, so the code is the only sign of failure here.
            EXPECT_EQ(decoder.GetErrorCode(), c.code);
            EXPECT_EQ(decoder.BeginDecoding(), -1);
        }
        else
        {
            ASSERT_EQ(decoder.GetErrorCode(), 0);
            if (c.stage == Stage::Begin)
            {
                EXPECT_EQ(decoder.BeginDecoding(), -1);
                EXPECT_EQ(decoder.GetErrorCode(), c.code);
            }
            else
            {
                ASSERT_EQ(decoder.BeginDecoding(), 0);
                int32_t status = 0;
                while ((status = decoder.Decode(line, length)) == 0)
                {
                }
                // The failing call gives the general -227 whatever the reason; a restart fault,
                // for example, shows as -228 only through GetErrorCode. Later calls give -1.
                EXPECT_EQ(status, -227);
                EXPECT_EQ(decoder.GetErrorCode(), c.code);
            }
        }
        // After an error every call gives -1, and the memory is gone with
        // the stream let go.
        EXPECT_EQ(decoder.Decode(line, length), -1);
        EXPECT_EQ(decoder.BeginDecoding(), -1);
        EXPECT_EQ(input.m_detaches, 1);
    }
    EXPECT_EQ(input.m_attaches, 1);
    EXPECT_EQ(input.m_detaches, 1);
}

// GoogleTest uses these names as part of the test names, so they must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Streams, JpegRefusal, ::testing::ValuesIn(RefusalCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(JpegDecoder, StartAfter511BytesIsFound)
{
    if (!HaveProgram("cjpeg"))
        GTEST_SKIP();
    // The picture decoded without junk is the reference, so finding the start late must not change
    // a single pixel.
    const OurDecodeResult plain = OurDecode(Colour420());
    const OurDecodeResult late = OurDecode(WithJunkInFront(511));
    ASSERT_EQ(late.constructionError, 0);
    EXPECT_EQ(late.lastStatus, 1);
    EXPECT_EQ(late.picture.pixels, plain.picture.pixels);
}

TEST(JpegDecoder, HandBuiltFlatBlockIsMidGrey)
{
    // Also proves the hand-built streams above are good up to their fault.
    const OurDecodeResult result = OurDecode(FlatGrey());
    // A DC difference of 0 leaves all coefficients 0, and the level shift of 128 gives 64 samples
    // of 128.
    ASSERT_EQ(result.lastStatus, 1);
    EXPECT_EQ(result.lines, 8);
    EXPECT_EQ(result.lineLength, 8);
    EXPECT_EQ(result.picture.pixels, Bytes(64, 128));
}

TEST(JpegDecoder, CallingOrder)
{
    JpegTestStream input(FlatGrey());
    CJpegDecoder decoder(&input, true);
    EXPECT_EQ(decoder.GetWidth(), 8);
    EXPECT_EQ(decoder.GetHeight(), 8);
    EXPECT_EQ(decoder.GetComponentCount(), 1);
    EXPECT_EQ(decoder.GetBytesPerPixel(), 1);
    const uint8_t* line = nullptr;
    int32_t length = 0;
    // Calling too early is refused without becoming an error: the code is still 0 at the end and
    // decoding can start normally.
    EXPECT_EQ(decoder.Decode(line, length), -1); // not started
    EXPECT_EQ(decoder.BeginDecoding(), 0);
    EXPECT_EQ(decoder.BeginDecoding(), 0); // already ready
    for (int32_t i = 0; i < 8; ++i)
        ASSERT_EQ(decoder.Decode(line, length), 0);
    EXPECT_EQ(decoder.Decode(line, length), 1);
    EXPECT_EQ(decoder.Decode(line, length), 1);
    EXPECT_EQ(decoder.GetErrorCode(), 0);
}

TEST(JpegDecoder, ReadErrorIsReported)
{
    if (!HaveProgram("cjpeg"))
        GTEST_SKIP();
    JpegTestStream first(Colour420(), 16);
    // m_failAfterReads is the number of reads that succeed, so 0 makes the first one fail.
    first.m_failAfterReads = 0;
    EXPECT_EQ(CJpegDecoder(&first, true).GetErrorCode(), -232);
    // A failure in the entropy data shows when the row that needs it is decoded.
    JpegTestStream later(Colour420(), 4096);
    later.m_failAfterReads = 0;
    Bytes big = RunEncoder("cjpeg", "-quality 95 -sample 1x1", MakePicture(PictureKind::Noise, 200, 200));
    // Stream and limit are both replaced before the decoder is built. The one good read has to
    // cover the headers, since construction and BeginDecoding succeed; the large noisy picture
    // makes the entropy data run on beyond it.
    later.m_bytes = big;
    later.m_failAfterReads = 1;
    CJpegDecoder decoder(&later, true);
    ASSERT_EQ(decoder.GetErrorCode(), 0);
    ASSERT_EQ(decoder.BeginDecoding(), 0);
    const uint8_t* line = nullptr;
    int32_t length = 0;
    int32_t status = 0;
    while ((status = decoder.Decode(line, length)) == 0)
    {
    }
    EXPECT_EQ(status, -227);
    // The read error must survive and not be replaced by the general decoding failure.
    EXPECT_EQ(decoder.GetErrorCode(), -232);
}

TEST(JpegDecoder, Width17At420GivesLinesOf68Bytes)
{
    if (!HaveProgram("cjpeg"))
        GTEST_SKIP();
    // At 4:2:0 the blocks cover 32 x 32 pixels, but only the picture itself is handed out: 19
    // lines of 17 pixels at 4 bytes, which is 68.
    const Bytes stream = RunEncoder("cjpeg", "-quality 80", MakePicture(PictureKind::Photo, 17, 19));
    const OurDecodeResult result = OurDecode(stream);
    ASSERT_EQ(result.lastStatus, 1);
    EXPECT_EQ(result.lines, 19);
    EXPECT_EQ(result.lineLength, 68);
}

// Every prefix of a stream: no read outside the buffers (the sanitiser build
// watches), no endless loop, and once the first scan has begun the lines
// keep coming or stop with -227.
TEST(JpegDecoder, StreamsCutAnywhereEndSafely)
{
    if (!HaveProgram("cjpeg"))
        GTEST_SKIP();
    for (const Bytes* full : {&Colour420(), &Progressive(), &WithRestarts()})
    {
        const int32_t scan = ScanHeader(*full, 0);
        // Compares addresses, not contents. Progressive streams have further scan headers that a
        // cut may fall into, so for them only a normal end of the decode is asked.
        const bool sequential = full != &Progressive();
        for (size_t cut = 0; cut < full->size(); ++cut)
        {
            const Bytes prefix(full->begin(), full->begin() + cut);
            const OurDecodeResult result = OurDecode(prefix, true, 61);
            SCOPED_TRACE(cut);
            // The marker takes 2 bytes and the header of a scan with three components 12. From
            // this cut on the header is whole, so BeginDecoding must succeed.
            if (sequential && int32_t(cut) >= scan + 2 + 12)
            {
                ASSERT_EQ(result.beginResult, 0);
                EXPECT_TRUE(result.lastStatus == 1 || result.lastStatus == -227) << result.lastStatus;
                // Status 1 means finished, which is only right if the full height was delivered.
                if (result.lastStatus == 1)
                {
                    EXPECT_EQ(result.lines, result.picture.height);
                }
            }
        }
    }
}

TEST(JpegIdct, SimdAndScalarFormsGiveTheSameSamples)
{
    // The fixed seed gives the same trials in each run, so a trial number in a failure message can
    // be reproduced.
    std::mt19937 random(99);
    alignas(16) int16_t quant[64];
    alignas(16) int16_t block[64];
    for (int32_t trial = 0; trial < 20000; ++trial)
    {
        // Small tables and coefficients as images have them, then wild
        // ones whose 16-bit steps wrap. Every fourth block holds a DC term
        // alone, and every fourth but one AC terms whose 16-bit products
        // are 0 (as good as none).
        const int32_t range = trial < 10000 ? 64 : 32767;
        for (int32_t i = 0; i < 64; ++i)
        {
            // Adding 2048, half of 4096, makes the shift by 12 round to nearest; the 64-bit
            // product cannot overflow on the way.
            quant[i] = int16_t((int64_t(1 + random() % (trial < 10000 ? 40 : 4000)) * JpegAanScales[i] + 2048) >> 12);
            // About one coefficient in three is set, from -range to range: with 64 the remainder
            // runs from 0 to 128 and the result from -64 to 64.
            block[i] = (random() % 3 == 0) ? int16_t(int32_t(random() % (2 * range + 1)) - range) : 0;
            if (i > 0 && trial % 4 == 0)
                block[i] = 0;
            if (i > 0 && trial % 4 == 1 && block[i] != 0)
            {
                // 256 x 256 is 65536 and 256 x -512 is -131072; the low 16 bits of both are 0.
                // Both forms must treat such a block alike, although its AC coefficients are not
                // zero.
                quant[i] = 256;
                block[i] = int16_t(block[i] > 0 ? 256 : -512);
            }
        }
        uint8_t simd[64], scalar[64];
        // With a stride of 8 the rows lie end to end, so the comparison of 64 bytes covers the
        // whole block.
        JpegIdctFast(block, quant, simd, 8);
        JpegIdctFastScalar(block, quant, scalar, 8);
        ASSERT_EQ(0, std::memcmp(simd, scalar, 64)) << "trial " << trial;
    }
}
