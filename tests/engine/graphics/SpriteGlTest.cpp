// Sprites and text on the real device of a real (offscreen) window: where
// anchored, turned and scaled frames and the pen rules of a font put their
// pixels, and the shared batch made again after a reset.

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameWindow.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/KVSprite.h"
#include "engine/graphics/MainFont.h"
#include "engine/graphics/SpriteFrame.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tools/FontPicture.h"
#include "tools/SpritePackWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr uint32_t Black = 0xFF000000u;
constexpr uint32_t Red = 0xFFFF0000u;
constexpr uint32_t Green = 0xFF00FF00u;
constexpr float QuarterTurn = 1.57079632679490f;

class SpritesOnDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A 4 x 2 frame, red on the left half and green on the right, whose
        // reference point is 2 pixels in and 1 down.
        PackSprite arrow = OneFrameSprite("Arrow", PackPicture(4, 2, Red), -2, -1);
        PackPicture picture(4, 2, Red);
        picture.FillRect(2, 0, 4, 2, Green);
        arrow.frames[0].texture = MakeTextureRecord("Arrow", picture, PackEncoding::Raw24, false);
        PackSprite font;
        font.name = CMainFont::SpriteName;
        font.frames.push_back(PackFrame());
        font.frames[0].texture = MakeTextureRecord("MainFont", MakeGlyphBoxPicture(CMainFont::Glyphs()),
                                                   PackEncoding::Raw24, false);
        CSpritePackWriter writer;
        writer.Add(arrow);
        writer.Add(font);
        const std::string path = folder.File("2DArt.kvt");
        ASSERT_TRUE(writer.Write(path));
        ASSERT_TRUE(manager.m_spritePack.Open(path.c_str(), "rb"));

        ASSERT_TRUE(window.Create("SpriteGlTest", 800, 600));
        layer = std::make_unique<CGraphicsLayer>(&window);
        layer->InitWindowed(800, 600);
        ASSERT_NE(layer->GetDevice(), nullptr);
    }
    void TearDown() override { layer.reset(); }

    // One frame: cleared black, the drawing, read back.
    template <class Draw>
    std::vector<uint32_t> Frame(Draw draw)
    {
        layer->Clear(true, false, Black, 1.0f);
        EXPECT_TRUE(layer->BeginScene());
        draw();
        layer->EndScene();
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(layer->GetDevice()->ReadBackBuffer(pixels));
        return pixels;
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y)
    {
        return pixels[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)];
    }

    TempFolder folder;
    DebugOutputCapture output;
    CApplicationManager manager{true};
    CGameWindow window;
    std::unique_ptr<CGraphicsLayer> layer;
};

TEST_F(SpritesOnDevice, AnchoredTurnedAndScaledFramesLandOnTheirPixels)
{
    CKVSprite arrow;
    arrow.Load("Arrow");
    CSpriteFrame* frame = arrow.m_pFirstFrame;

    // The reference point at (100, 100): the picture covers x 98-101, y 99-100.
    std::vector<uint32_t> pixels = Frame([&] { frame->DrawAnchored(100, 100, 0xFFFFFFFFu); });
    for (int y = 99; y <= 100; ++y)
    {
        EXPECT_EQ(At(pixels, 98, y), Red);
        EXPECT_EQ(At(pixels, 99, y), Red);
        EXPECT_EQ(At(pixels, 100, y), Green);
        EXPECT_EQ(At(pixels, 101, y), Green);
        EXPECT_EQ(At(pixels, 97, y), Black);
        EXPECT_EQ(At(pixels, 102, y), Black);
    }
    EXPECT_EQ(At(pixels, 98, 98), Black);
    EXPECT_EQ(At(pixels, 98, 101), Black);

    // A quarter turn about the reference point (400, 300) turns the picture
    // counter-clockwise: its right half, the green, points up.
    pixels = Frame([&] { frame->DrawAnchoredRotated(400, 300, QuarterTurn, 0xFFFFFFFFu); });
    for (int x = 399; x <= 400; ++x)
    {
        EXPECT_EQ(At(pixels, x, 301), Red) << x;
        EXPECT_EQ(At(pixels, x, 300), Red) << x;
        EXPECT_EQ(At(pixels, x, 299), Green) << x;
        EXPECT_EQ(At(pixels, x, 298), Green) << x;
        EXPECT_EQ(At(pixels, x, 297), Black) << x;
        EXPECT_EQ(At(pixels, x, 302), Black) << x;
    }
    EXPECT_EQ(At(pixels, 398, 300), Black);
    EXPECT_EQ(At(pixels, 401, 300), Black);

    // Twice the size about the reference point (200, 200): x 196-203, y 198-201.
    pixels = Frame([&] { frame->DrawAnchoredScaled(200, 200, 2.0f, 2.0f, 0xFFFFFFFFu); });
    EXPECT_EQ(At(pixels, 196, 198), Red);
    EXPECT_EQ(At(pixels, 197, 200), Red);
    EXPECT_EQ(At(pixels, 202, 199), Green);
    EXPECT_EQ(At(pixels, 203, 201), Green);
    EXPECT_EQ(At(pixels, 195, 199), Black);
    EXPECT_EQ(At(pixels, 204, 199), Black);
    EXPECT_EQ(At(pixels, 199, 197), Black);
    EXPECT_EQ(At(pixels, 199, 202), Black);

    // The tint multiplies: half green, nothing of red.
    pixels = Frame([&] { frame->DrawAnchored(100, 100, 0xFF00FF00u); });
    EXPECT_EQ(At(pixels, 98, 99), Black);
    EXPECT_EQ(At(pixels, 100, 99), Green);
}

TEST_F(SpritesOnDevice, TextShowsItsGlyphsWhereThePenPutsThem)
{
    CMainFont font;
    font.Init();
    const platform::Rect& b = font.m_glyphs['B'];
    std::vector<uint32_t> pixels = Frame([&] { font.DrawTextColored(10, 300, "AB\nA", 0xFFFFFFFFu, 1.0f); });
    // 'A' from x 10, 'B' drawn over its last 4 pixels from x 23 (17 - 4).
    EXPECT_EQ(At(pixels, 10, 300), GlyphColour('A'));
    EXPECT_EQ(At(pixels, 22, 332), GlyphColour('A'));
    EXPECT_EQ(At(pixels, 23, 300), GlyphColour('B'));
    EXPECT_EQ(At(pixels, 23 + (b.right - b.left) - 1, 332), GlyphColour('B'));
    EXPECT_EQ(At(pixels, 23 + (b.right - b.left), 310), Black);
    EXPECT_EQ(At(pixels, 9, 310), Black);
    // The second line 35 pixels down: the gap between is empty.
    EXPECT_EQ(At(pixels, 12, 333), Black);
    EXPECT_EQ(At(pixels, 12, 334), Black);
    EXPECT_EQ(At(pixels, 10, 335), GlyphColour('A'));
    EXPECT_EQ(At(pixels, 26, 367), GlyphColour('A'));
    EXPECT_EQ(At(pixels, 27, 350), Black);

    // Centred on 400 at half size: 'A' advances trunc(0.5 x 13) = 6.
    pixels = Frame([&] { font.DrawTextAligned(400, 100, "AA", 0xFFFFFFFFu, 2, 0.5f); });
    int32_t width = 0;
    int32_t height = 0;
    font.MeasureText("AA", width, height);
    const int start = static_cast<int>(400.0f - 0.5f * static_cast<float>(width / 2));
    EXPECT_EQ(At(pixels, start + 1, 101), GlyphColour('A'));
    EXPECT_EQ(At(pixels, start - 1, 101), Black);
    EXPECT_EQ(At(pixels, start + 6 + 7, 110), GlyphColour('A'));
    EXPECT_EQ(At(pixels, start + 6 + 10, 110), Black);
}

TEST_F(SpritesOnDevice, AfterAResetTheNextDrawMakesTheBatchAgain)
{
    CKVSprite arrow;
    arrow.Load("Arrow");
    Frame([&] { arrow.m_pFirstFrame->Draw(0, 0); });
    EXPECT_EQ(output.Count("CSprite:: D3DX8Sprite Created!\r\n"), 1);
    Frame([&] { arrow.m_pFirstFrame->Draw(0, 0); });
    EXPECT_EQ(output.Count("CSprite:: D3DX8Sprite Created!\r\n"), 1);

    ASSERT_TRUE(layer->Reset());
    std::vector<uint32_t> pixels = Frame([&] { arrow.m_pFirstFrame->Draw(0, 0); });
    EXPECT_EQ(output.Count("CSprite:: D3DX8Sprite Created!\r\n"), 2);
    EXPECT_EQ(At(pixels, 0, 0), Red);
    EXPECT_EQ(At(pixels, 3, 1), Green);
}
} // namespace
