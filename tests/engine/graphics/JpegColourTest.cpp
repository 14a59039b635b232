#include "engine/graphics/JpegColour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
struct Rgb
{
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// The conversion's integer arithmetic, 16 fractional bits.
Rgb Expected(int32_t y, int32_t cb, int32_t cr)
{
    cb -= 128;
    cr -= 128;
    auto clamp = [](int32_t v) { return uint8_t(std::clamp(v, 0, 255)); };
    return Rgb{clamp(y + ((91882 * cr + 32768) >> 16)), clamp(y + ((-22554 * cb - 46802 * cr + 32768) >> 16)),
               clamp(y + ((116130 * cb + 32768) >> 16))};
}
} // namespace

// Every (Y, Cb, Cr) once: in line L pixel i has Y = i and its chroma sample
// j (j = i, or i / 2 with pairs) Cb = L + j, Cr = L / 256 + 7j (mod 256), so
// that for each Y the 65 536 lines give every chroma pair.
TEST(JpegColour, SimdFormsGiveTheConversionsNumbersForEverySample)
{
#if !defined(__SSE2__)
    GTEST_SKIP() << "no SIMD forms on this machine";
#endif
    constexpr int32_t Width = 256;
    constexpr size_t Guard = 16;
    uint8_t y[Width];
    for (int32_t i = 0; i < Width; ++i)
        y[i] = uint8_t(i);
    uint8_t cb[Width];
    uint8_t cr[Width];
    std::vector<uint8_t> rgbx(Width * 4);
    std::vector<uint8_t> bgr(Width * 3 + Guard);
    for (bool pairs : {false, true})
    {
        for (int32_t line = 0; line < 65536; ++line)
        {
            for (int32_t j = 0; j < Width; ++j)
            {
                cb[j] = uint8_t(line + j);
                cr[j] = uint8_t((line >> 8) + 7 * j);
            }
            std::fill(bgr.begin(), bgr.end(), 0xA5);
            ASSERT_EQ(JpegYccToRgbxSimd(y, cb, cr, Width, pairs, rgbx.data()), Width);
            ASSERT_EQ(JpegYccToBgrSimd(y, cb, cr, Width, pairs, bgr.data()), Width);
            for (int32_t i = 0; i < Width; ++i)
            {
                const int32_t j = pairs ? i / 2 : i;
                const Rgb e = Expected(y[i], cb[j], cr[j]);
                const uint8_t* four = &rgbx[size_t(i) * 4];
                const uint8_t* three = &bgr[size_t(i) * 3];
                if (four[0] != e.red || four[1] != e.green || four[2] != e.blue || four[3] != 0 ||
                    three[0] != e.blue || three[1] != e.green || three[2] != e.red)
                    FAIL() << "Y " << i << " Cb " << int(cb[j]) << " Cr " << int(cr[j]) << (pairs ? " in pairs" : "");
            }
            for (size_t g = 0; g < Guard; ++g)
                ASSERT_EQ(bgr[Width * 3 + g], 0xA5) << "written past the line";
        }
    }
}

// Whole groups of 16 only; the rest is the decoder's. Grey is copied to all
// three bytes.
TEST(JpegColour, SimdFormsTakeWholeGroupsAndLeaveTheRest)
{
#if !defined(__SSE2__)
    GTEST_SKIP() << "no SIMD forms on this machine";
#endif
    uint8_t samples[40];
    for (int32_t i = 0; i < 40; ++i)
        samples[i] = uint8_t(i * 6);
    for (int32_t width : {0, 15, 16, 39})
    {
        SCOPED_TRACE(width);
        std::vector<uint8_t> out(40 * 4, 0xA5);
        const int32_t done = JpegGreyToBgrSimd(samples, width, out.data());
        EXPECT_EQ(done, width / 16 * 16);
        for (int32_t i = 0; i < done * 3; ++i)
            ASSERT_EQ(out[size_t(i)], samples[i / 3]) << i;
        for (size_t i = size_t(done) * 3; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xA5) << i;
        std::fill(out.begin(), out.end(), 0xA5);
        EXPECT_EQ(JpegYccToBgrSimd(samples, samples, samples, width, true, out.data()), done);
        for (size_t i = size_t(done) * 3; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xA5) << i;
    }
}
