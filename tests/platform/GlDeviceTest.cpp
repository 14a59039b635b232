// Pixel tests of the OpenGL device on a real context (Mesa's offscreen
// driver under ctest): what the sprite draw, the blend factors, the texture
// formats, the gamma look-up and the letterbox put on the screen.

#include "platform/GraphicsDevice.h"
#include "platform/SystemFont.h"
#include "platform/Window.h"
#include "tests/support/lib/TestNames.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <thread>

namespace
{
using platform::BlendFactor;
using platform::GraphicsDevice;
using platform::Rect;
using platform::Texture;
using platform::TextureFormat;
using platform::Vec2;

constexpr float HalfTurn = 3.14159265358979f;
// As a float this is not exactly a quarter turn, so its cosine is tiny rather than 0. The unscaled
// test draws put pixel centres half a texel from the texel edges, far more than that error can
// move them.
constexpr float QuarterTurn = 1.57079632679490f;
constexpr uint32_t Black = 0xFF000000u;

// Shift 24 gives alpha, 16 red, 8 green and 0 blue. The result is an int so that the tests can
// multiply and subtract channels without wrapping.
int Channel(uint32_t argb, int shift)
{
    return static_cast<int>((argb >> shift) & 0xFF);
}

// Gives each test its own window, device and sprite batch over an 800 x 600 picture cleared to
// black. Tests draw between BeginScene and EndScene, then read the back buffer through Picture and
// index it as y * 800 + x.
class GlDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::Window::Initialize()) << SDL_GetError();
        ASSERT_TRUE(m_window.Create("GlDeviceTest", 800, 600));
        std::string error;
        m_device = platform::CreateGraphicsDevice(m_window, platform::PresentParameters(), error);
        ASSERT_NE(m_device, nullptr) << error;
        m_batch = m_device->CreateSpriteBatch();
        ASSERT_NE(m_batch, nullptr);
        ASSERT_TRUE(m_device->Clear(Black));
    }

    // The batch goes before the device that made it. A test may have reset both already, in which
    // case these calls do nothing.
    void TearDown() override
    {
        m_batch.reset();
        m_device.reset();
    }

    // A texture holding the words, row by row.
    std::unique_ptr<Texture> MakeTexture(int width, int height, TextureFormat format,
                                         const std::vector<uint32_t>& words)
    {
        std::unique_ptr<Texture> texture = m_device->CreateTexture(width, height, format);
        EXPECT_NE(texture, nullptr);
        // The EXPECT above does not stop the function, and an ASSERT cannot be used in one that
        // returns a value, so a failed creation has to leave here before the lock.
        if (!texture)
            return nullptr;
        platform::LockedRect locked;
        EXPECT_TRUE(texture->Lock(locked));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // The pitch counts bytes, so the row is found through a byte pointer before it is
                // cast to the texel's size.
                unsigned char* row = static_cast<unsigned char*>(locked.bits) + ptrdiff_t(y) * locked.pitch;
                uint32_t word = words[size_t(y) * width + x];
                // For the 16-bit format the texel is the low half of the word; the upper half is
                // dropped.
                if (format == TextureFormat::A4R4G4B4)
                    reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(word);
                else
                    reinterpret_cast<uint32_t*>(row)[x] = word;
            }
        EXPECT_TRUE(texture->Unlock());
        return texture;
    }

    // 5 x 3 opaque texels, each of its own colour.
    std::unique_ptr<Texture> MarkedTexture()
    {
        std::vector<uint32_t> words;
        for (uint32_t i = 0; i < MarkedWidth * MarkedHeight; ++i)
            words.push_back(MarkedTexel(i % MarkedWidth, i / MarkedWidth));
        return MakeTexture(MarkedWidth, MarkedHeight, TextureFormat::A8R8G8B8, words);
    }
    // Red alone tells the column and green alone the row, so a wrong texel can't pass for the
    // right one. Column 4, row 2 gives red 190, green 140 and blue 154. No texel is black, which
    // is left to mean that nothing was drawn.
    static uint32_t MarkedTexel(uint32_t x, uint32_t y)
    {
        return 0xFF000000u | ((40 * x + 30) << 16) | ((60 * y + 20) << 8) | (10 * x + 7 * y + 100);
    }
    static constexpr uint32_t MarkedWidth = 5;
    static constexpr uint32_t MarkedHeight = 3;

    // Reads the back buffer, the picture before the gamma ramp and the letterbox;
    // ReadPresentedPicture gives the one after them.
    std::vector<uint32_t> Picture()
    {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(m_device->ReadBackBuffer(pixels));
        EXPECT_EQ(pixels.size(), size_t(800) * 600);
        return pixels;
    }

    // A null source, scaling or centre stands for the whole texture, a scale of 1 and the origin.
    // The default colour is white, which leaves the texels as they are.
    bool Draw(const Texture* texture, const Rect* source, const Vec2* scaling, const Vec2* centre, float angle,
              const Vec2* translation, uint32_t colour = 0xFFFFFFFFu)
    {
        return m_batch->Draw(texture, source, scaling, centre, angle, translation, colour);
    }

    // Members are destroyed in reverse order, so the window declared first outlives the device and
    // the batch.
    platform::Window m_window;
    std::unique_ptr<GraphicsDevice> m_device;
    std::unique_ptr<platform::SpriteBatch> m_batch;
};

// The texel a screen pixel shows under the sprite transform, computed the
// other way round from the pixel's centre; none when it shows no texel.
struct Transform
{
    const char* name;
    // An empty optional reaches the draw as a null pointer, so the cases cover the defaults as
    // well as given values.
    std::optional<Rect> source;
    std::optional<Vec2> scaling;
    // Taken off after scaling and put back after the turn, so it counts scaled pixels, not texels.
    std::optional<Vec2> centre;
    float angle;
    Vec2 translation;
};

// The draw scales a point of the source rectangle, turns it about the centre and then translates
// it; this undoes those steps from last to first. Mirrored left to right at x = 60, pixel 59 gives
// -0.5 / -1 = 0.5, so texel column 0; pixel 55 gives column 4, and pixel 60 gives -0.5 and no
// texel.
std::optional<std::pair<int, int>> ExpectedTexel(const Transform& t, int width, int height, int x, int y)
{
    Rect rect = t.source.value_or(Rect{0, 0, width, height});
    double sx = t.scaling ? t.scaling->x : 1.0;
    double sy = t.scaling ? t.scaling->y : 1.0;
    double cx = t.centre ? t.centre->x : 0.0;
    double cy = t.centre ? t.centre->y : 0.0;
    // The half samples the pixel at its centre, which keeps the result away from texel edges where
    // rounding would decide.
    double qx = x + 0.5 - t.translation.x - cx;
    double qy = y + 0.5 - t.translation.y - cy;
    double c = std::cos(double(t.angle));
    double s = std::sin(double(t.angle));
    // The inverse of x' = x cos a + y sin a, y' = -x sin a + y cos a.
    double px = (qx * c - qy * s + cx) / sx;
    double py = (qx * s + qy * c + cy) / sy;
    // Tested before rounding down, and with the far edges left out, so that a point exactly on the
    // right or bottom edge belongs to no texel.
    if (px < 0 || py < 0 || px >= rect.right - rect.left || py >= rect.bottom - rect.top)
        return std::nullopt;
    return std::make_pair(rect.left + int(std::floor(px)), rect.top + int(std::floor(py)));
}

class SpriteTransform : public GlDevice, public ::testing::WithParamInterface<Transform>
{
};

TEST_P(SpriteTransform, EveryPixelShowsTheTexelTheTransformPutsThere)
{
    const Transform& t = GetParam();
    std::unique_ptr<Texture> texture = MarkedTexture();
    ASSERT_TRUE(m_device->BeginScene());
    // Each &* turns a filled optional into the pointer that Draw takes.
    ASSERT_TRUE(Draw(texture.get(), t.source ? &*t.source : nullptr, t.scaling ? &*t.scaling : nullptr,
                     t.centre ? &*t.centre : nullptr, t.angle, &t.translation));
    ASSERT_TRUE(m_device->EndScene());
    std::vector<uint32_t> pixels = Picture();
    int covered = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            auto texel = ExpectedTexel(t, MarkedWidth, MarkedHeight, x, y);
            uint32_t expected = texel ? MarkedTexel(texel->first, texel->second) : Black;
            covered += texel ? 1 : 0;
            // ASSERT stops at the first wrong pixel; a misplaced sprite would otherwise report
            // many of the 480,000.
            ASSERT_EQ(pixels[size_t(y) * 800 + x], expected) << t.name << " at " << x << ", " << y;
        }
    // Checks the expectation itself. Had a case put the sprite off the screen, an all-black
    // picture would have matched it. The scalings are 1 or -1, so the pixels covered equal the
    // source's texels: 15 for the whole texture, 6 for either rectangle.
    int width = t.source ? t.source->right - t.source->left : MarkedWidth;
    int height = t.source ? t.source->bottom - t.source->top : MarkedHeight;
    EXPECT_EQ(covered, width * height) << t.name;
}

INSTANTIATE_TEST_SUITE_P(
    Draws, SpriteTransform,
    ::testing::Values(Transform{"plain", {}, {}, {}, 0.0f, {10, 20}},
                      Transform{"source rectangle", Rect{1, 1, 4, 3}, {}, {}, 0.0f, {30, 40}},
                      Transform{"mirrored left to right", {}, Vec2{-1, 1}, {}, 0.0f, {60, 10}},
                      Transform{"mirrored top to bottom", {}, Vec2{1, -1}, {}, 0.0f, {60, 50}},
                      Transform{"quarter turn", {}, {}, {}, QuarterTurn, {100, 100}},
                      Transform{"quarter turn about a centre", {}, {}, Vec2{2, 1}, QuarterTurn, {150, 100}},
                      Transform{"half turn", {}, {}, {}, HalfTurn, {200, 100}},
                      Transform{"mirrored rectangle turned back", Rect{0, 1, 3, 3}, Vec2{-1, 1}, Vec2{1, 1},
                                -QuarterTurn, {300, 300}}),
    [](const ::testing::TestParamInfo<Transform>& info) {
        std::string name = info.param.name;
        // GoogleTest takes just letters, digits and underscores in a parameter's name, so the
        // spaces are replaced.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(GlDevice, APositiveAngleTurnsThePictureCounterClockwise)
{
    // Red on the left, green on the right: a quarter turn puts green above
    // red, in the column of the translation, ending one row above it.
    std::unique_ptr<Texture> texture = MakeTexture(2, 1, TextureFormat::A8R8G8B8, {0xFFFF0000u, 0xFF00FF00u});
    Vec2 at{50, 50};
    ASSERT_TRUE(m_device->BeginScene());
    Draw(texture.get(), nullptr, nullptr, nullptr, QuarterTurn, &at);
    m_device->EndScene();
    std::vector<uint32_t> pixels = Picture();
    // Checked with literal pixels, apart from ExpectedTexel, so that a sign mistake shared by the
    // draw and that function would still show. Screen rows count downwards, so the green texel on
    // the row above means a counter-clockwise turn.
    EXPECT_EQ(pixels[49 * 800 + 50], 0xFFFF0000u);
    EXPECT_EQ(pixels[48 * 800 + 50], 0xFF00FF00u);
    EXPECT_EQ(pixels[50 * 800 + 50], Black);
    EXPECT_EQ(pixels[49 * 800 + 51], Black);
}

TEST_F(GlDevice, ColourMultipliesEachTexelAndZeroAlphaDrawsNothing)
{
    // Replace the picture outright, so that only the alpha test keeps a
    // texel off it.
    m_device->SetBlend(BlendFactor::One, BlendFactor::Zero);
    std::unique_ptr<Texture> texture =
        MakeTexture(3, 1, TextureFormat::A8R8G8B8, {0xFFFFFFFFu, 0xFF8040C0u, 0x00FF0000u});
    Vec2 tinted{10, 10};
    Vec2 faded{10, 20};
    ASSERT_TRUE(m_device->BeginScene());
    Draw(texture.get(), nullptr, nullptr, nullptr, 0.0f, &tinted, 0xFF808040u);
    // Colour alpha 0: every texel's alpha product is 0.
    Draw(texture.get(), nullptr, nullptr, nullptr, 0.0f, &faded, 0x00FFFFFFu);
    m_device->EndScene();
    std::vector<uint32_t> pixels = Picture();
    // Channels multiply as fractions of 255, rounded: 0x80 by 0x80 is 16384 / 255, which gives 64,
    // and 0xC0 by 0x40 gives 48.
    auto product = [](int a, int b) { return static_cast<int>(std::lround(a * b / 255.0)); };
    uint32_t white = pixels[10 * 800 + 10];
    EXPECT_EQ(Channel(white, 16), 128);
    EXPECT_EQ(Channel(white, 8), 128);
    EXPECT_EQ(Channel(white, 0), 64);
    uint32_t coloured = pixels[10 * 800 + 11];
    EXPECT_EQ(Channel(coloured, 16), product(0x80, 0x80));
    EXPECT_EQ(Channel(coloured, 8), product(0x40, 0x80));
    EXPECT_EQ(Channel(coloured, 0), product(0xC0, 0x40));
    EXPECT_EQ(pixels[10 * 800 + 12], Black) << "a texel of alpha 0 was drawn";
    for (int x = 10; x < 13; ++x)
        EXPECT_EQ(pixels[20 * 800 + x], Black) << "a draw of colour alpha 0 reached the picture";
}

TEST_F(GlDevice, ScaledDrawsCoverTheScaledRectangleAndAreFiltered)
{
    std::unique_ptr<Texture> texture = MakeTexture(2, 1, TextureFormat::A8R8G8B8, {0xFFFF0000u, 0xFF0000FFu});
    Vec2 scaling{4, 3};
    Vec2 at{100, 200};
    ASSERT_TRUE(m_device->BeginScene());
    Draw(texture.get(), nullptr, &scaling, nullptr, 0.0f, &at);
    m_device->EndScene();
    std::vector<uint32_t> pixels = Picture();
    // The loop goes one pixel beyond the scaled 8 x 3 rectangle on each side, so a draw that
    // spills over shows as well as one that falls short. The blends of red and blue inside are
    // never black.
    for (int y = 199; y <= 203; ++y)
        for (int x = 99; x <= 108; ++x)
        {
            bool inside = x >= 100 && x < 108 && y >= 200 && y < 203;
            EXPECT_EQ(pixels[size_t(y) * 800 + x] != Black, inside) << x << ", " << y;
        }
    // The outer texel halves are the texels themselves; between the texel
    // centres the colours are blended.
    EXPECT_EQ(pixels[201 * 800 + 100], 0xFFFF0000u);
    EXPECT_EQ(pixels[201 * 800 + 101], 0xFFFF0000u);
    EXPECT_EQ(pixels[201 * 800 + 107], 0xFF0000FFu);
    // Pixel 103 has its centre at 3.5 / 4 = 0.875 of the texture's two texels, between the texel
    // centres at 0.5 and 1.5, so it mixes about 5 parts red with 3 parts blue. Unfiltered sampling
    // would leave the blue at 0.
    uint32_t between = pixels[201 * 800 + 103];
    EXPECT_GT(Channel(between, 16), 0);
    EXPECT_GT(Channel(between, 0), 0);
}

struct BlendCase
{
    const char* name;
    BlendFactor source;
    BlendFactor destination;
    // expected channel from the source s, its alpha a and the picture d
    int (*expected)(int s, int a, int d);
};

class BlendFactors : public GlDevice, public ::testing::WithParamInterface<BlendCase>
{
};

// Draws one half-transparent texel twice over a known background and compares each channel with
// the case's formula applied twice. For normal blending, red goes from 64 to 128 and then to 160.
TEST_P(BlendFactors, CombineTheTexelWithThePicture)
{
    const BlendCase& blend = GetParam();
    const uint32_t background = 0xFF406080u;
    const uint32_t texel = 0x80C02010u;
    ASSERT_TRUE(m_device->Clear(background));
    std::unique_ptr<Texture> texture = MakeTexture(1, 1, TextureFormat::A8R8G8B8, {texel});
    m_device->SetBlend(blend.source, blend.destination);
    Vec2 at{5, 5};
    ASSERT_TRUE(m_device->BeginScene());
    Draw(texture.get(), nullptr, nullptr, nullptr, 0.0f, &at);
    Draw(texture.get(), nullptr, nullptr, nullptr, 0.0f, &at); // twice: the state stays set
    m_device->EndScene();
    uint32_t pixel = Picture()[5 * 800 + 5];
    for (int shift : {16, 8, 0})
    {
        int d = Channel(background, shift);
        // The second round starts from the first one's rounded result, much as the second draw
        // starts from the 8-bit picture. The tolerance of 1 below allows for a driver that rounds
        // differently.
        for (int i = 0; i < 2; ++i)
            d = blend.expected(Channel(texel, shift), Channel(texel, 24), d);
        EXPECT_NEAR(Channel(pixel, shift), d, 1) << blend.name << " channel " << shift;
    }
    EXPECT_EQ(m_device->SourceBlend(), blend.source);
    EXPECT_EQ(m_device->DestinationBlend(), blend.destination);
}

// The picture's channels saturate: in the additive case red goes from 64 to 160, and the second
// draw's 256 is held at 255. The formulas here can't go below 0, so there is no lower bound.
int Clamp255(double v)
{
    return static_cast<int>(std::lround(std::min(255.0, v)));
}

// The formulas work on 0 to 255 values, so each product is divided by 255 once. The lambdas
// capture nothing, which lets them convert to the plain function pointer in BlendCase.
INSTANTIATE_TEST_SUITE_P(
    Modes, BlendFactors,
    ::testing::Values(
        BlendCase{"normal", BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha,
                  [](int s, int a, int d) { return Clamp255(s * a / 255.0 + d * (255 - a) / 255.0); }},
        BlendCase{"additive", BlendFactor::SourceAlpha, BlendFactor::One,
                  [](int s, int a, int d) { return Clamp255(s * a / 255.0 + d); }},
        BlendCase{"colour", BlendFactor::SourceColour, BlendFactor::InverseSourceColour,
                  [](int s, int, int d) { return Clamp255(s * s / 255.0 + d * (255 - s) / 255.0); }},
        BlendCase{"darken", BlendFactor::Zero, BlendFactor::InverseSourceColour,
                  [](int s, int, int d) { return Clamp255(d * (255 - s) / 255.0); }},
        BlendCase{"colour added", BlendFactor::SourceColour, BlendFactor::One,
                  [](int s, int, int d) { return Clamp255(s * s / 255.0 + d); }},
        BlendCase{"replace", BlendFactor::One, BlendFactor::Zero, [](int s, int, int) { return s; }}),
    [](const ::testing::TestParamInfo<BlendCase>& info) { return TestName(info.param.name); });

TEST_F(GlDevice, SixteenBitTexturesHoldTheirFourBitChannels)
{
    m_device->SetBlend(BlendFactor::One, BlendFactor::Zero);
    // alpha 7, red 5, green 3, blue 1: each nibble reads back doubled up.
    std::unique_ptr<Texture> texture = MakeTexture(2, 1, TextureFormat::A4R4G4B4, {0x7531u, 0xF0F0u});
    // Two texels of 2 bytes each.
    EXPECT_EQ(texture->ByteSize(), 4);
    Vec2 at{0, 0};
    ASSERT_TRUE(m_device->BeginScene());
    Draw(texture.get(), nullptr, nullptr, nullptr, 0.0f, &at);
    m_device->EndScene();
    std::vector<uint32_t> pixels = Picture();
    // A nibble n widens to n * 17, so 5 becomes 0x55. The mask leaves the picture's alpha out of
    // the comparison.
    EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0x553311u);
    EXPECT_EQ(pixels[1] & 0xFFFFFFu, 0x00FF00u);
    // The alpha nibble takes part: 7 of 15 of the texel over black.
    m_device->SetBlend(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
    // The row below the first draw is still black from SetUp, which the expected value relies on.
    Vec2 below{0, 1};
    ASSERT_TRUE(m_device->BeginScene());
    Draw(texture.get(), nullptr, nullptr, nullptr, 0.0f, &below);
    m_device->EndScene();
    // Alpha 7 widens to 0x77, so red is 85 * 119 / 255, about 40. Index 800 is the first pixel of
    // row 1.
    EXPECT_NEAR(Channel(Picture()[800], 16), std::lround(0x55 * 0x77 / 255.0), 1);
}

TEST_F(GlDevice, OpaqueFormatIgnoresTheTopByte)
{
    // With a top byte of 0, this texel would be dropped as transparent if the byte were taken for
    // alpha.
    std::unique_ptr<Texture> texture = MakeTexture(1, 1, TextureFormat::X8R8G8B8, {0x00123456u});
    Vec2 at{3, 3};
    ASSERT_TRUE(m_device->BeginScene());
    Draw(texture.get(), nullptr, nullptr, nullptr, 0.0f, &at);
    m_device->EndScene();
    EXPECT_EQ(Picture()[3 * 800 + 3], 0xFF123456u);
}

TEST_F(GlDevice, BatchedDrawsGiveThePictureOfOneDrawAtATime)
{
    std::unique_ptr<Texture> first = MarkedTexture();
    std::unique_ptr<Texture> second = MakeTexture(2, 2, TextureFormat::A8R8G8B8,
                                                  {0x80FF8000u, 0xC000FF80u, 0x408000FFu, 0xFFFFFFFFu});
    // Overlapping draws alternating textures and blend modes, drawn in one
    // scene and then each in a scene of its own.
    auto scene = [&](bool flushEach) {
        m_device->Clear(0xFF203040u);
        m_device->BeginScene();
        // The texture changes every 3 draws and the blend every 5, so the state changes fall at
        // different places and the runs that can be joined vary in length, down to a single draw.
        for (int i = 0; i < 60; ++i)
        {
            Texture* texture = (i / 3) % 2 ? second.get() : first.get();
            m_device->SetBlend(BlendFactor::SourceAlpha,
                               (i / 5) % 2 ? BlendFactor::One : BlendFactor::InverseSourceAlpha);
            // Positions stay within 23 columns and 17 rows, so the sprites overlap. The blended
            // result then depends on the drawing order, and a batch that regrouped draws by
            // texture would give another picture.
            Vec2 at{static_cast<float>(20 + (i * 7) % 23), static_cast<float>(30 + (i * 5) % 17)};
            Vec2 scaling{1.0f + float(i % 3), 1.0f};
            // Takes i off the colour's green channel, from 255 down to 196 at i = 59, so each draw
            // has its own tint and a colour carried over from a neighbouring draw can show.
            Draw(texture, nullptr, &scaling, nullptr, i % 4 == 0 ? QuarterTurn : 0.0f, &at, 0xFFFFFFFFu - (i << 8));
            if (flushEach)
            {
                // Ending the scene forces this draw out by itself. The blend is set again before
                // the next draw, so nothing depends on it surviving the break.
                m_device->EndScene();
                m_device->BeginScene();
            }
        }
        m_device->EndScene();
        return Picture();
    };
    std::vector<uint32_t> batched = scene(false);
    std::vector<uint32_t> oneByOne = scene(true);
    EXPECT_TRUE(batched == oneByOne);
}

TEST_F(GlDevice, ATextureChangedOrReleasedMidSceneKeepsTheDrawsBeforeIt)
{
    std::unique_ptr<Texture> texture = MakeTexture(1, 1, TextureFormat::A8R8G8B8, {0xFFFF0000u});
    Vec2 first{1, 1};
    Vec2 second{2, 1};
    ASSERT_TRUE(m_device->BeginScene());
    Draw(texture.get(), nullptr, nullptr, nullptr, 0.0f, &first);
    platform::LockedRect locked;
    // The first draw may still be waiting in the batch. If the new texel reached it, both pixels
    // would come out green.
    ASSERT_TRUE(texture->Lock(locked));
    *static_cast<uint32_t*>(locked.bits) = 0xFF00FF00u;
    ASSERT_TRUE(texture->Unlock());
    Draw(texture.get(), nullptr, nullptr, nullptr, 0.0f, &second);
    // Released before the scene ends, so the second draw must not need the texture any more when
    // EndScene runs.
    texture.reset();
    m_device->EndScene();
    std::vector<uint32_t> pixels = Picture();
    EXPECT_EQ(pixels[801], 0xFFFF0000u);
    EXPECT_EQ(pixels[802], 0xFF00FF00u);
}

TEST_F(GlDevice, DrawsOutsideASceneHaveNoEffect)
{
    std::unique_ptr<Texture> texture = MakeTexture(1, 1, TextureFormat::A8R8G8B8, {0xFFFFFFFFu});
    Vec2 at{0, 0};
    // Outside a scene a valid draw still reports success and just leaves the picture alone; false
    // is kept for bad arguments, such as the null texture and the source of zero width below.
    EXPECT_TRUE(Draw(texture.get(), nullptr, nullptr, nullptr, 0.0f, &at));
    EXPECT_TRUE(m_device->DrawSystemText(0, 0, 0xFFFFFFFFu, "X"));
    EXPECT_FALSE(Draw(nullptr, nullptr, nullptr, nullptr, 0.0f, &at));
    Rect empty{2, 0, 2, 1};
    EXPECT_FALSE(Draw(texture.get(), &empty, nullptr, nullptr, 0.0f, &at));
    std::vector<uint32_t> pixels = Picture();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(pixels[i], Black);
}

TEST_F(GlDevice, TheViewportClipsDrawingAndClearing)
{
    // Covers columns 100 to 299 and rows 50 to 149, so the pixels checked below are two opposite
    // corners and neighbours just outside.
    ASSERT_TRUE(m_device->SetViewport({100, 50, 200, 100, 0.0f, 1.0f}));
    ASSERT_TRUE(m_device->Clear(0xFF0000FFu));
    std::unique_ptr<Texture> texture = MakeTexture(1, 1, TextureFormat::A8R8G8B8, {0xFFFFFFFFu});
    Vec2 scaling{800, 600};
    Vec2 at{0, 0};
    m_device->BeginScene();
    // Stretched over the whole picture and tinted green over the blue clear. Black outside the
    // viewport therefore shows that both the clear and the draw were clipped.
    Draw(texture.get(), nullptr, &scaling, nullptr, 0.0f, &at, 0xFF00FF00u);
    m_device->EndScene();
    std::vector<uint32_t> pixels = Picture();
    EXPECT_EQ(pixels[50 * 800 + 100], 0xFF00FF00u);
    EXPECT_EQ(pixels[149 * 800 + 299], 0xFF00FF00u);
    EXPECT_EQ(pixels[49 * 800 + 100], Black);
    EXPECT_EQ(pixels[50 * 800 + 300], Black);
    // 700 + 200 runs past the picture's 800 columns. The refused viewport must leave the earlier
    // one in force.
    EXPECT_FALSE(m_device->SetViewport({700, 0, 200, 100, 0.0f, 1.0f}));
    EXPECT_EQ(m_device->GetViewport().x, 100);
}

TEST_F(GlDevice, SystemTextDrawsGlyphsInItsColourWithinItsExtent)
{
    int32_t width = 0;
    int32_t height = 0;
    m_device->MeasureSystemText(" 60 F/s", width, height);
    EXPECT_EQ(width, 7 * platform::SystemFont::Advance);
    EXPECT_EQ(height, platform::SystemFont::LineHeight);
    // The width is that of the longest line, six characters, and each line adds one line height.
    m_device->MeasureSystemText("ab\nlonger", width, height);
    EXPECT_EQ(width, 6 * platform::SystemFont::Advance);
    EXPECT_EQ(height, 2 * platform::SystemFont::LineHeight);

    ASSERT_TRUE(m_device->BeginScene());
    ASSERT_TRUE(m_device->DrawSystemText(10, 20, 0xFF00FF00u, "|"));
    m_device->EndScene();
    std::vector<uint32_t> pixels = Picture();
    // '|' is the middle column of its glyph, rows 0 to 6.
    int lit = 0;
    // Searches a margin around the glyph as well, so stray pixels count against it. The stroke is
    // at x = 10 + 2 and takes the 7 rows from y = 20.
    for (int y = 15; y < 35; ++y)
        for (int x = 5; x < 25; ++x)
        {
            uint32_t pixel = pixels[size_t(y) * 800 + x];
            bool stroke = x == 12 && y >= 20 && y < 27;
            EXPECT_EQ(pixel, stroke ? 0xFF00FF00u : Black) << x << ", " << y;
            lit += pixel != Black;
        }
    EXPECT_EQ(lit, 7);
}

TEST_F(GlDevice, TheGammaRampActsOnThePresentedPictureOnly)
{
    ASSERT_TRUE(m_device->Clear(0xFF102030u));
    uint16_t ramp[256];
    // An inverting ramp: 257 spreads 0 to 255 over the full 16 bits, since 255 * 257 = 65535.
    // Input 0x10 gives 65535 - 4112 = 0xEFEF, which is shown as 0xEF.
    for (int i = 0; i < 256; ++i)
        ramp[i] = static_cast<uint16_t>(65535 - i * 257);
    m_device->SetGammaRamp(ramp);
    std::vector<uint32_t> shown;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(m_device->ReadPresentedPicture(shown, width, height));
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    EXPECT_EQ(shown[300 * 800 + 400], 0xFFEFDFCFu);
    // The back buffer keeps the colour it was cleared to, so the ramp is applied on the way to the
    // window and can't build up from one frame to the next.
    EXPECT_EQ(Picture()[300 * 800 + 400], 0xFF102030u);
    EXPECT_EQ(m_device->Present(), platform::PresentResult::Ok);
}

TEST_F(GlDevice, PresentLetterboxesIntoASquareWindow)
{
    // Narrower than 4:3: bars above and below.  (The offscreen driver does
    // not grow its surface with the window, so the window only shrinks
    // here; the end-to-end test checks a real full screen.)
    ASSERT_TRUE(m_device->Clear(0xFFFFFFFFu));
    SDL_SetWindowSize(static_cast<SDL_Window*>(m_window.NativeHandle()), 600, 600);
    std::vector<uint32_t> shown;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(m_device->ReadPresentedPicture(shown, width, height));
    // Some video drivers ignore the resize, and the bars below would then be computed for the
    // wrong size, so the test is skipped rather than failed.
    if (width != 600)
        GTEST_SKIP() << "this video driver keeps the drawable at " << width << " x " << height;
    ASSERT_EQ(height, 600);
    // At 600 wide a 4:3 picture is 450 high, which leaves (600 - 450) / 2 = 75 rows for each bar.
    // The picture takes rows 75 to 524, and the rows checked lie on both sides of each edge.
    for (int y : {0, 74, 525, 599})
        EXPECT_EQ(shown[size_t(y) * 600 + 300], Black) << y;
    for (int y : {75, 300, 524})
        for (int x : {0, 599})
            EXPECT_EQ(shown[size_t(y) * 600 + x], 0xFFFFFFFFu) << x << ", " << y;
}

TEST_F(GlDevice, ALostDeviceDrawsNothingUntilAResetWorks)
{
    m_device->SetBlend(BlendFactor::SourceAlpha, BlendFactor::One);
    // Arms a loss that shows at the next Present, not at once. As the checks below trace it, the
    // device then answers Lost twice before NotReset, and refuses one Reset before the next works.
    m_device->SimulateLoss(2, 1);
    EXPECT_EQ(m_device->TestCooperativeLevel(), platform::DeviceStatus::Ok);
    EXPECT_EQ(m_device->Present(), platform::PresentResult::Lost);
    EXPECT_FALSE(m_device->BeginScene());
    // Clear reports success on a lost device but must not touch the picture, which stays black
    // from SetUp.
    EXPECT_TRUE(m_device->Clear(0xFFFFFFFFu));
    EXPECT_EQ(Picture()[0], Black);
    EXPECT_EQ(m_device->TestCooperativeLevel(), platform::DeviceStatus::Lost);
    EXPECT_EQ(m_device->TestCooperativeLevel(), platform::DeviceStatus::Lost);
    EXPECT_EQ(m_device->TestCooperativeLevel(), platform::DeviceStatus::NotReset);
    uint32_t code = 0;
    EXPECT_FALSE(m_device->Reset(m_device->Parameters(), code));
    EXPECT_NE(code, 0u);
    // A failed reset leaves the device waiting for another, so a caller can go on trying.
    EXPECT_EQ(m_device->TestCooperativeLevel(), platform::DeviceStatus::NotReset);
    EXPECT_TRUE(m_device->Reset(m_device->Parameters(), code));
    EXPECT_EQ(m_device->TestCooperativeLevel(), platform::DeviceStatus::Ok);
    // A reset device starts from the initial blend state.
    EXPECT_EQ(m_device->DestinationBlend(), BlendFactor::InverseSourceAlpha);
    EXPECT_TRUE(m_device->BeginScene());
    EXPECT_TRUE(m_device->EndScene());
    EXPECT_EQ(m_device->Present(), platform::PresentResult::Ok);
}

TEST_F(GlDevice, TexturesOutliveTheirDevice)
{
    std::unique_ptr<Texture> texture = MakeTexture(4, 4, TextureFormat::A8R8G8B8, std::vector<uint32_t>(16, 1u));
    // Releases the device while the texture is still held, the reverse of the usual order.
    m_batch.reset();
    m_device.reset();
    platform::LockedRect locked;
    EXPECT_TRUE(texture->Lock(locked));
    // The lock still gives memory to write to, but with the device gone the unlock has to report
    // failure. Destroying the texture afterwards must also work without it.
    EXPECT_FALSE(texture->Unlock());
    texture.reset();
}

TEST_F(GlDevice, TexturesMadeOnAnotherThreadDrawOnTheMainOne)
{
    // Created here on the main thread, then made current on the loader thread, which needs a
    // context of its own before it can make textures.
    std::unique_ptr<platform::UploadContext> upload = m_device->CreateUploadContext();
    if (!upload)
        GTEST_SKIP() << "no shared context on this video driver: " << SDL_GetError();
    std::unique_ptr<Texture> texture;
    bool current = false;
    std::thread loader([&] {
        // The outcome is kept for the main thread, since an ASSERT in the lambda would leave just
        // the lambda and not the test.
        current = upload->MakeCurrent();
        if (!current)
            return;
        texture = m_device->CreateTexture(2, 1, TextureFormat::A8R8G8B8);
        platform::LockedRect locked;
        if (texture && texture->Lock(locked))
        {
            static_cast<uint32_t*>(locked.bits)[0] = 0xFF336699u;
            static_cast<uint32_t*>(locked.bits)[1] = 0xFF996633u;
            texture->Unlock();
        }
        // Let go on the thread that made it current, before that thread ends.
        upload->Release();
    });
    // After the join the loader no longer runs, so current and texture can be read here without a
    // lock.
    loader.join();
    ASSERT_TRUE(current);
    ASSERT_NE(texture, nullptr);
    Vec2 at{7, 8};
    ASSERT_TRUE(m_device->BeginScene());
    Draw(texture.get(), nullptr, nullptr, nullptr, 0.0f, &at);
    m_device->EndScene();
    std::vector<uint32_t> pixels = Picture();
    EXPECT_EQ(pixels[8 * 800 + 7], 0xFF336699u);
    EXPECT_EQ(pixels[8 * 800 + 8], 0xFF996633u);
}

TEST_F(GlDevice, TextureCreationRefusesImpossibleSizes)
{
    uint32_t code = 0;
    // A refusal returns null and sets a nonzero code. The same variable is passed again below, so
    // the later check for 0 shows that a success clears an old code.
    EXPECT_EQ(m_device->CreateTexture(0, 16, TextureFormat::A8R8G8B8, &code), nullptr);
    EXPECT_NE(code, 0u);
    EXPECT_EQ(m_device->CreateTexture(1 << 20, 1, TextureFormat::A8R8G8B8, &code), nullptr);
    std::unique_ptr<Texture> texture = m_device->CreateTexture(3, 5, TextureFormat::A8R8G8B8, &code);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(texture->ByteSize(), 60);
    platform::LockedRect locked;
    ASSERT_TRUE(texture->Lock(locked));
    // Three texels of 4 bytes: rows are packed without padding, even at an odd width, and 5 of
    // them make the 60 bytes above.
    EXPECT_EQ(locked.pitch, 12);
    // Locks don't nest: a second one is refused and leaves the first in force, so one Unlock ends
    // it and another has nothing to release.
    EXPECT_FALSE(texture->Lock(locked));
    EXPECT_TRUE(texture->Unlock());
    EXPECT_FALSE(texture->Unlock());
}
} // namespace
