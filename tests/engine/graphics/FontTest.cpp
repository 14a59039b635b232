/*
 * Tests the bitmap fonts in two stages. The table tests build each font without loading its
 * picture and compare its glyph rectangles with fixed values, look for overlaps and measure texts.
 * The drawing tests write a small sprite pack with a generated font picture, load it through the
 * manager's pack and draw into a recording device. From the recorded calls they check the
 * position, scale and colour of each glyph.
 */
#include "engine/app/ApplicationManager.h"
#include "engine/graphics/FontImpact.h"
#include "engine/graphics/FullInfoFont.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/MainFont.h"
#include "engine/graphics/MainFontWhite.h"
#include "engine/graphics/SmallBlueScreenFont.h"
#include "engine/graphics/SpriteFrame.h"
#include "tests/support/lib/RecordingGraphicsDevice.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tools/FontPicture.h"
#include "tools/SpritePackWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
bool SameRect(const platform::Rect& a, const platform::Rect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// One font's expected values. The four rectangles are samples for 'A', 'a', '0' and the space, and
// the last four numbers are the extremes of glyph width and height over the whole table.
struct FontCase
{
    const char* spriteName;
    std::unique_ptr<CBitmapFont> (*make)();
    int32_t spacing;
    const char* characters; // every character with a glyph
    platform::Rect a, smallA, zero, space;
    int32_t narrowest, widest, lowest, highest;
};

// Gives every font class a creation function of one type, so that the table below can hold plain
// function pointers.
template <class Font>
std::unique_ptr<CBitmapFont> Make()
{
    return std::make_unique<Font>();
}

// Both ends are included. Counting in int keeps the loop from depending on the range of char.
std::string Range(int from, int to)
{
    std::string text;
    for (int c = from; c <= to; ++c)
        text += static_cast<char>(c);
    return text;
}

// Leaves out code 96, the backquote, and stops before 126, the tilde. These strings must stay
// above the Fonts table, which stores their c_str() pointers: objects in one source file are
// initialised in order, and being const the strings keep those pointers valid.
const std::string Letters = Range(32, 95) + Range(97, 125);
// This font lacks both square brackets, the underscore and the backquote, but has the tilde.
const std::string ImpactLetters = Range(32, 90) + "\\^" + Range(97, 126);

const FontCase Fonts[] = {
    {"MainFontWhite", Make<CMainFontWhite>, -4, Letters.c_str(), {0, 0, 17, 33}, {443, 0, 459, 33},
     {363, 34, 379, 67}, {17, 68, 27, 101}, 8, 25, 33, 33},
    {"MainFont", Make<CMainFont>, -4, Letters.c_str(), {0, 0, 17, 33}, {443, 0, 459, 33}, {363, 34, 379, 67},
     {17, 68, 27, 101}, 8, 25, 33, 33},
    {"SmallBlueScreen", Make<CSmallBlueScreenFont>, 0, Letters.c_str(), {0, 0, 9, 17}, {9, 36, 17, 53},
     {105, 54, 113, 71}, {73, 72, 79, 89}, 3, 16, 17, 17},
    {"FontImpact", Make<CFontImpact>, 1, ImpactLetters.c_str(), {0, 140, 11, 152}, {1, 159, 9, 171},
     {0, 178, 8, 190}, {289, 140, 296, 152}, 2, 20, 12, 19},
    {"FullInfoFont", Make<CFullInfoFont>, 0, Letters.c_str(), {0, 0, 19, 33}, {206, 34, 220, 67},
     {84, 102, 98, 135}, {234, 102, 240, 135}, 4, 26, 33, 33},
};

TEST(FontTables, HoldExactlyTheirCharactersWithTheFixedRectangles)
{
    for (const FontCase& f : Fonts)
    {
        std::unique_ptr<CBitmapFont> font = f.make();
        char name[256] = {};
        font->GetSpriteName(name);
        EXPECT_STREQ(name, f.spriteName);
        EXPECT_EQ(font->m_spacing, f.spacing) << f.spriteName;
        EXPECT_EQ(font->GetSprite() != nullptr, true);
        // GetSprite already returns a sprite at this point, while m_pSprite stays null until Init.
        // The tables can therefore be tested without a device or a pack.
        EXPECT_EQ(font->m_pSprite, nullptr) << "loaded only by Init";
        const std::string wanted = f.characters;
        // The minimums start above any expected size and the maximums at 0, so the first glyph
        // replaces them.
        int32_t narrowest = 1000, widest = 0, lowest = 1000, highest = 0;
        for (int code = 0; code < 256; ++code)
        {
            bool listed = wanted.find(static_cast<char>(code)) != std::string::npos && code != 0;
            // Checked for all 256 codes in both directions, so a surplus glyph fails as well as a
            // missing one.
            EXPECT_EQ(font->HasGlyph(static_cast<unsigned char>(code)), listed) << f.spriteName << " code " << code;
            if (!listed)
                continue;
            const platform::Rect& r = font->m_glyphs[static_cast<size_t>(code)];
            narrowest = std::min(narrowest, r.right - r.left);
            widest = std::max(widest, r.right - r.left);
            lowest = std::min(lowest, r.bottom - r.top);
            highest = std::max(highest, r.bottom - r.top);
        }
        EXPECT_TRUE(SameRect(font->m_glyphs['A'], f.a)) << f.spriteName;
        EXPECT_TRUE(SameRect(font->m_glyphs['a'], f.smallA)) << f.spriteName;
        EXPECT_TRUE(SameRect(font->m_glyphs['0'], f.zero)) << f.spriteName;
        EXPECT_TRUE(SameRect(font->m_glyphs[' '], f.space)) << f.spriteName;
        EXPECT_EQ(narrowest, f.narrowest) << f.spriteName;
        EXPECT_EQ(widest, f.widest) << f.spriteName;
        EXPECT_EQ(lowest, f.lowest) << f.spriteName;
        EXPECT_EQ(highest, f.highest) << f.spriteName;
    }
    // The two main fonts share one layout.
    EXPECT_EQ(&CMainFont::Glyphs(), &CMainFontWhite::Glyphs());
}

TEST(FontTables, NoTwoGlyphsOverlapInThePicture)
{
    for (const FontCase& f : Fonts)
    {
        std::unique_ptr<CBitmapFont> font = f.make();
        // The second index starts one past the first, so each pair is compared once and no glyph
        // is compared with itself.
        for (int a = 0; a < GlyphTableSize; ++a)
            for (int b = a + 1; b < GlyphTableSize; ++b)
            {
                const platform::Rect& p = font->m_glyphs[static_cast<size_t>(a)];
                const platform::Rect& q = font->m_glyphs[static_cast<size_t>(b)];
                // A right edge of zero marks a code without a glyph. Its empty rectangle must not
                // take part in the overlap test.
                if (!p.right || !q.right)
                    continue;
                // Right and bottom lie one past the last pixel, so glyphs that merely share an
                // edge count as apart.
                bool apart = p.right <= q.left || q.right <= p.left || p.bottom <= q.top || q.bottom <= p.top;
                EXPECT_TRUE(apart) << f.spriteName << " codes " << a << " and " << b;
            }
    }
}

TEST(FontMeasuring, WidestLineAndTallestGlyph)
{
    CMainFont main;
    // Taken from the table so that the expected widths below follow the glyph's real size.
    const int32_t b = main.m_glyphs['B'].right - main.m_glyphs['B'].left;
    CFontImpact impact;
    // Every glyph adds its width plus the font's spacing, the last one included: 'A' in the main
    // font is 17 - 4 = 13. The width is that of the widest line, and the height is that of the
    // tallest glyph, not the sum of the lines, so two lines still give 33. In "ag" each letter
    // adds 1 + 8, and the height of 15 comes from 'g', as 'a' is only 12 high.
    struct Case
    {
        CBitmapFont* font;
        const char* text;
        int32_t width;
        int32_t height;
    } cases[] = {
        {&main, "AB", (17 - 4) + (b - 4), 33},
        {&main, "A\nA", 13, 33},
        {&main, "A\nAB\n", 13 + b - 4, 33},
        {&main, "", 0, 0},
        {&main, nullptr, 0, 0},
        // Codes without a glyph add nothing.
        {&main, "A`~\xFF\xE9", 13, 0 + 33},
        {&impact, "[]_`", 0, 0},
        {&impact, "ag", 1 + 8 + 1 + 8, 15},
    };
    for (const Case& c : cases)
    {
        // Starting at -1 shows that the outputs are written even for an empty or null text, where
        // both must become 0.
        int32_t width = -1, height = -1;
        c.font->MeasureText(c.text, width, height);
        EXPECT_EQ(width, c.width) << (c.text ? c.text : "(null)");
        EXPECT_EQ(height, c.height) << (c.text ? c.text : "(null)");
    }
}

// Draws through a recording device from a font picture in a pack.
class FontDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSpritePackWriter writer;
        PackSprite sprite;
        sprite.name = CMainFont::SpriteName;
        PackFrame frame;
        // The picture is generated from the same glyph table the font uses, so the source
        // rectangles fit it and no real artwork is needed.
        frame.texture = MakeTextureRecord("MainFont", MakeGlyphBoxPicture(CMainFont::Glyphs()), PackEncoding::Raw24,
                                          false);
        sprite.frames.push_back(frame);
        writer.Add(sprite);
        std::string path = folder.File("2DArt.kvt");
        ASSERT_TRUE(writer.Write(path));
        // The pack must be open in the manager before Init, which loads the font's sprite from it.
        ASSERT_TRUE(manager.m_spritePack.Open(path.c_str(), "rb"));
        font.Init();
        ASSERT_EQ(font.m_pSprite, &font.m_sprite);
        ASSERT_NE(font.m_sprite.m_pFirstFrame, nullptr);
        // Drops whatever loading may have drawn, so that index 0 is the first glyph of the test.
        device->m_draws.clear();
    }

    // Where each drawn glyph's top-left went, and which glyph it was.
    struct Placed
    {
        float x, y;
        int32_t left;
    };
    std::vector<Placed> Placements()
    {
        std::vector<Placed> placed;
        for (const RecordingGraphicsDevice::DrawCall& call : device->m_draws)
            placed.push_back({call.translation.x, call.translation.y, call.source.left});
        return placed;
    }

    // Members are built in this order and destroyed in reverse. The font goes before the manager,
    // the device and the layer, and the folder outlives the manager that holds a pack open inside
    // it.
    TempFolder folder;
    DebugOutputCapture output;
    CGraphicsLayer layer{nullptr};
    ScopedRecordingDevice device;
    CApplicationManager manager{true};
    CMainFont font;
};

TEST_F(FontDrawing, PlainDrawsBreakLinesByTheGlyphHeightPlusTwo)
{
    // The result counts the characters consumed, line break included: "A", the break and "A" make
    // 3, though only two glyphs are drawn.
    EXPECT_EQ(font.DrawTextColored(0, 0, "A\nA", 0xFF00FF00u, 1.0f), 3);
    std::vector<Placed> placed = Placements();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1].x, 0.0f);
    // The glyph height of 33 plus 2.
    EXPECT_EQ(placed[1].y, 35.0f);
    const RecordingGraphicsDevice::DrawCall& call = device->m_draws[0];
    EXPECT_EQ(call.colour, 0xFF00FF00u);
    EXPECT_EQ(call.scaling.x, 1.0f);
    EXPECT_EQ(call.centre.x, 0.0f);
    EXPECT_EQ(call.angle, 0.0f);
    EXPECT_EQ(call.source.right, 17);
    EXPECT_EQ(call.source.bottom, 33);
}

TEST_F(FontDrawing, AlignedDrawsPlaceEveryLineByTheWidestLine)
{
    // Alignment 2 centres the block on x: its width of 13 is halved in integers to 6, which gives
    // -6. Alignment 1 ends it at x, which gives -13, while 3 and 0 start at x. Lines are 33 apart
    // for 1, 2 and 3, but 35 for 0, the same step as a plain draw.
    struct Case
    {
        int32_t alignment;
        float x;
        float secondY;
    } cases[] = {{2, -6.0f, 33.0f}, {1, -13.0f, 33.0f}, {3, 0.0f, 33.0f}, {0, 0.0f, 35.0f}};
    for (const Case& c : cases)
    {
        device->m_draws.clear();
        EXPECT_EQ(font.DrawTextAligned(0, 0, "A\nA", 0xFFFFFFFFu, c.alignment, 1.0f), 3);
        std::vector<Placed> placed = Placements();
        ASSERT_EQ(placed.size(), 2u);
        EXPECT_EQ(placed[0].x, c.x) << "alignment " << c.alignment;
        EXPECT_EQ(placed[1].x, c.x) << "alignment " << c.alignment;
        EXPECT_EQ(placed[1].y, c.secondY) << "alignment " << c.alignment;
    }
    // Centred on 400: "AB\nA" is as wide as "AB".
    device->m_draws.clear();
    const int32_t b = font.m_glyphs['B'].right - font.m_glyphs['B'].left;
    font.DrawTextAligned(400, 10, "AB\nA", 0xFFFFFFFFu, 2, 1.0f);
    std::vector<Placed> placed = Placements();
    ASSERT_EQ(placed.size(), 3u);
    // The offset is half the width of "AB", spacing included, and the halving is done in integers
    // before the conversion to float.
    const float start = static_cast<float>(400 - (13 + b - 4) / 2);
    EXPECT_EQ(placed[0].x, start);
    // Index 2 is the 'A' of the second line. It starts where the wider first line does, so the
    // shorter line is not centred by its own width.
    EXPECT_EQ(placed[2].x, start);
}

TEST_F(FontDrawing, ThePenMovesByTheScaledAdvanceTruncatedAndSkipsCodesWithoutGlyphs)
{
    font.DrawTextColored(0, 0, "AA", 0xFFFFFFFFu, 0.5f);
    std::vector<Placed> placed = Placements();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1].x, 6.0f); // trunc(0.5 x 13)
    EXPECT_EQ(device->m_draws[1].scaling.y, 0.5f);

    device->m_draws.clear();
    // The literal is split because 'A' is a hex digit and would otherwise be read as part of the
    // escape before it. The result is 6, as codes without a glyph still count as consumed.
    EXPECT_EQ(font.DrawTextAlpha(10, 20, "A`~\xFF\xE9"
                                         "A",
                                 0x80, 1.0f),
              6);
    placed = Placements();
    ASSERT_EQ(placed.size(), 2u);
    // The pen starts at 10 and moves by 17 - 4 = 13 for the first 'A' alone.
    EXPECT_EQ(placed[1].x, 23.0f) << "the skipped codes do not move the pen";
    // The alpha value fills the top byte and the other three stay at full white.
    EXPECT_EQ(device->m_draws[0].colour, 0x80FFFFFFu);

    device->m_draws.clear();
    EXPECT_EQ(font.DrawTextColored(0, 0, "", 0xFFFFFFFFu, 1.0f), 0);
    // A null text is treated like an empty one: nothing is drawn and 0 is returned.
    EXPECT_EQ(font.DrawTextAligned(0, 0, nullptr, 0xFFFFFFFFu, 2, 1.0f), 0);
    EXPECT_TRUE(device->m_draws.empty());
}
} // namespace
