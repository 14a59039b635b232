// The decoder against libjpeg-turbo in the same mode (fast integer
// transform, chroma by repetition) over streams that cjpeg and ImageMagick
// make at test time, with the SIMD forms of the transform and the colour
// conversion and with the scalar ones.

#include "tests/engine/graphics/JpegTestStreams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

namespace
{
// One stream to encode and compare. The picture is generated from kind, size and grey, so a case
// needs no stored image.
struct PeerCase
{
    const char* name;
    // Both looked up before the test and used by RunEncoder to choose the order of the command's
    // arguments.
    const char* program;
    // Goes into a shell command as it stands, so several options are separated by plain spaces.
    const char* options;
    PictureKind kind;
    int32_t width;
    int32_t height;
    bool grey; // a grey source picture
};

// Sizes such as 37 x 21 leave the last blocks of a row and of a column partly outside the picture.
// A restart count with B means MCUs, one without it means MCU rows. At quality 10 cjpeg scales its
// tables by 5000 / 10 = 500 percent, so the standard entry 121 becomes 605 and needs a 16-bit
// table, while -baseline limits entries to 255.
const PeerCase PeerCases[] = {
    {"Baseline420Photo", "cjpeg", "-quality 75", PictureKind::Photo, 37, 21, false},
    {"Baseline444Noise", "cjpeg", "-sample 1x1 -quality 90", PictureKind::Noise, 17, 5, false},
    {"Baseline422Edges", "cjpeg", "-sample 2x1 -quality 80", PictureKind::Edges, 37, 21, false},
    {"Baseline440Gradient", "cjpeg", "-sample 1x2 -quality 70", PictureKind::Gradient, 33, 19, false},
    {"Baseline420Edges", "cjpeg", "-quality 95", PictureKind::Edges, 17, 5, false},
    {"GreyFromColour", "cjpeg", "-grayscale -quality 85", PictureKind::Photo, 17, 5, false},
    {"GreySource", "cjpeg", "-quality 60", PictureKind::Edges, 45, 29, true},
    {"OnePixelColour", "cjpeg", "-quality 75", PictureKind::Noise, 1, 1, false},
    {"OnePixelGrey", "cjpeg", "-quality 75", PictureKind::Noise, 1, 1, true},
    {"OnePixelProgressive", "cjpeg", "-progressive", PictureKind::Noise, 1, 1, false},
    {"Progressive420Photo", "cjpeg", "-progressive -quality 85", PictureKind::Photo, 1024, 768, false},
    {"Progressive444Noise", "cjpeg", "-progressive -sample 1x1 -quality 92", PictureKind::Noise, 61, 43, false},
    {"Progressive422Edges", "cjpeg", "-progressive -sample 2x1", PictureKind::Edges, 50, 31, false},
    {"Progressive440Edges", "cjpeg", "-progressive -sample 1x2", PictureKind::Edges, 50, 31, false},
    {"ProgressiveGrey", "cjpeg", "-progressive -quality 90", PictureKind::Photo, 77, 41, true},
    {"RestartEveryRow420", "cjpeg", "-restart 1 -quality 75", PictureKind::Edges, 100, 60, false},
    {"RestartEveryBlockGrey", "cjpeg", "-restart 1B -quality 75", PictureKind::Photo, 30, 20, true},
    {"RestartEveryThreeMcus444", "cjpeg", "-restart 3B -sample 1x1", PictureKind::Noise, 41, 23, false},
    {"ProgressiveWithRestarts", "cjpeg", "-progressive -restart 2B -quality 80", PictureKind::Photo, 70, 50, false},
    {"OptimisedTables", "cjpeg", "-optimize -quality 88", PictureKind::Noise, 64, 40, false},
    {"OptimisedGrey", "cjpeg", "-optimize -quality 70", PictureKind::Gradient, 64, 40, true},
    {"Quality10WideTables", "cjpeg", "-quality 10", PictureKind::Photo, 90, 70, false},
    {"Quality10Baseline", "cjpeg", "-quality 10 -baseline", PictureKind::Edges, 90, 70, false},
    {"Quality25", "cjpeg", "-quality 25 -sample 1x1", PictureKind::Noise, 40, 40, false},
    {"Quality50", "cjpeg", "-quality 50 -sample 2x1", PictureKind::Photo, 40, 40, false},
    {"Quality100", "cjpeg", "-quality 100", PictureKind::Noise, 48, 32, false},
    {"Quality100Edges444", "cjpeg", "-quality 100 -sample 1x1", PictureKind::Edges, 48, 32, false},
    {"Large420Photo", "cjpeg", "-quality 85", PictureKind::Photo, 1024, 768, false},
    {"Large444Noise", "cjpeg", "-quality 90 -sample 1x1", PictureKind::Noise, 1024, 768, false},
    {"MagickSubsampled422", "convert", "-sampling-factor 4:2:2 -quality 82", PictureKind::Photo, 53, 27, false},
    {"MagickInterlaced", "convert", "-interlace JPEG -quality 77", PictureKind::Edges, 53, 27, false},
    {"MagickGrey", "convert", "-colorspace Gray -quality 66", PictureKind::Gradient, 19, 9, false},
};

// Figures for each channel in the order red, green, blue; a grey picture uses index 0 only.
// Keeping the channels apart lets a failure point at one colour's conversion.
struct Difference
{
    int32_t worst[3] = {};
    int64_t count[3] = {};
};

// Walks the peer's samples and indexes ours with the same i, so ours must hold at least as many;
// the caller asserts equal sizes first.
Difference Compare(const JpegPicture& ours, const JpegPicture& peer)
{
    Difference difference;
    const int32_t channels = peer.components;
    for (size_t i = 0; i < peer.pixels.size(); ++i)
    {
        // Colour samples are interleaved, so index 7 is 7 % 3 = 1, the green of the third pixel.
        const int32_t channel = channels == 1 ? 0 : int32_t(i % 3);
        const int32_t d = std::abs(int32_t(ours.pixels[i]) - int32_t(peer.pixels[i]));
        difference.worst[channel] = std::max(difference.worst[channel], d);
        // Adds 1 for a differing sample and 0 for an equal one.
        difference.count[channel] += d != 0;
    }
    return difference;
}

// The bool of the parameter chooses the SIMD forms or the scalar ones.
class JpegPeer : public ::testing::TestWithParam<std::tuple<PeerCase, bool>>
{
protected:
    void SetUp() override
    {
        const PeerCase& c = std::get<0>(GetParam());
        if (!HaveProgram(c.program))
            GTEST_SKIP() << c.program << " is not installed";
        // MakePicture seeds its generator from size and kind, so each run of a case encodes the
        // same picture.
        m_stream = RunEncoder(c.program, c.options, MakePicture(c.kind, c.width, c.height, c.grey));
        ASSERT_FALSE(m_stream.empty()) << "the encoder failed";
    }

    // Every sample equal. The decoder's Cr-to-red factor is 91 882 / 65 536
    // where libjpeg's is 91 881, but for Cr - 128 in -128..127 the rounded
    // terms never differ (checked over all 256 values), so red is exact too.
    void ExpectSameAsPeer(bool fastTransform)
    {
        // Decoded once for both chunk sizes, as neither the chunk nor the SIMD switch concerns
        // libjpeg.
        const JpegPicture peer = PeerDecode(m_stream, fastTransform);
        // PeerDecode gives an empty picture on error, and Compare would find no difference in one.
        ASSERT_FALSE(peer.pixels.empty());
        // Small reads make the decoder refill its buffer in odd places.
        for (int32_t chunk : {1 << 30, 7})
        {
            SCOPED_TRACE(chunk);
            // Must precede OurDecode, since the switch acts on decoders made while it lives.
            const ScopedJpegSimd simd(std::get<1>(GetParam()));
            const OurDecodeResult ours = OurDecode(m_stream, fastTransform, chunk);
            // The stages are checked in the order they ran, so the first failure names the one
            // that broke.
            ASSERT_EQ(ours.constructionError, 0);
            ASSERT_EQ(ours.beginResult, 0);
            // OurDecode stops at the first status other than 0. Here that has to be 1, the end of
            // a complete picture.
            ASSERT_EQ(ours.lastStatus, 1) << "error " << ours.errorCode;
            ASSERT_EQ(ours.picture.width, peer.width);
            ASSERT_EQ(ours.picture.height, peer.height);
            ASSERT_EQ(ours.picture.components, peer.components);
            // Compare relies on this equality to stay inside our pixels.
            ASSERT_EQ(ours.picture.pixels.size(), peer.pixels.size());
            const Difference d = Compare(ours.picture, peer);
            if (peer.components == 1)
                EXPECT_EQ(d.worst[0], 0) << d.count[0] << " grey samples differ";
            else
            {
                EXPECT_EQ(d.worst[0], 0) << d.count[0] << " red samples differ";
                EXPECT_EQ(d.worst[1], 0) << d.count[1] << " green samples differ";
                EXPECT_EQ(d.worst[2], 0) << d.count[2] << " blue samples differ";
            }
            if (chunk == 7 && m_stream.size() > 100000)
                break;
        }
    }

    Bytes m_stream;
};
} // namespace

// The flag goes to both sides: it selects JDCT_IFAST in libjpeg and the fast path in the decoder,
// so the two must agree bit for bit.
TEST_P(JpegPeer, FastTransformMatchesLibjpegIfast)
{
    ExpectSameAsPeer(true);
}

// With false the peer uses JDCT_ISLOW and the decoder is built without its fast path; the match
// must be just as exact.
TEST_P(JpegPeer, IntegerTransformMatchesLibjpegIslow)
{
    ExpectSameAsPeer(false);
}

// 32 cases with SIMD on and off make 64 parameters, and each of them runs both transform tests.
INSTANTIATE_TEST_SUITE_P(Corpus, JpegPeer, ::testing::Combine(::testing::ValuesIn(PeerCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<PeerCase, bool>>& info) {
                             // Test names must be unique, so the suffix separates the two runs
                             // that share a case name.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Simd" : "Scalar");
                         });
