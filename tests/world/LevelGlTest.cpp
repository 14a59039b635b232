// The level on a real (offscreen) GL window: a tile's pixels in its cell.

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteFrame.h"
#include "tests/support/lib/WorldFixture.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

TEST(LevelOnGl, ATileShowsItsPictureInItsCell)
{
    // The option asks for the real window, because the pixels are read back from it.
    WorldFixture world(WorldFixture::Options{true});
    world.App().m_settings.SetLayers(false, false);
    // One block at cell (2, 1) of a 13 x 10 map, the camera at (16, 8).
    std::string source = "tile B Eg_TileBlock\ncamera 16 8\nmap\n";
    // Only row 1 has a block, at column 2, so every cell around it is empty.
    for (int row = 0; row < 10; ++row)
        source += row == 1 ? "..B..........\n" : ".............\n";
    ASSERT_TRUE(world.Load(source + "end\n"));
    world.Start();
    world.Step();
    // Start begins a fade in from black. It is ended here, as a half faded picture would not match
    // the sprite's own colours.
    world.EndFade();
    EXPECT_EQ(world.Level().m_tileMap.m_cameraX, 16);
    EXPECT_EQ(world.Level().m_tileMap.m_cameraY, 8);
    std::vector<uint32_t> picture = world.Picture();
    ASSERT_EQ(picture.size(), 800u * 600u);

    CKVSprite block;
    ASSERT_TRUE(world.PixelPack().LoadSprite(&block, CGameString("Eg_TileBlock"), -1, -1));
    CSpriteFrame* frame = block.m_pFirstFrame;
    // These pixels have to be given back with FreePixels, which is done before the result is
    // checked.
    uint8_t* pixels = frame->GetPixels();
    ASSERT_NE(pixels, nullptr);
    const int32_t camX = world.Level().m_tileMap.m_cameraX;
    const int32_t camY = world.Level().m_tileMap.m_cameraY;
    int differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const uint8_t* p = pixels + (static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 3;
            // Three bytes a pixel in rows of 64 without padding. The third byte goes to bits 16 to
            // 23, the first to the lowest eight, and alpha is full.
            const uint32_t want = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            // The cell covers x 112 to 175 and y 56 to 119 on the screen, since 2 x 64 - 16 = 112
            // and 64 - 8 = 56.
            const int sx = 2 * 64 + x - camX;
            const int sy = 64 + y - camY;
            // Counted rather than checked one by one, so a wrong picture gives one failure and not
            // 4096.
            differing += picture[static_cast<size_t>(sy) * 800 + static_cast<size_t>(sx)] != want;
        }
    frame->FreePixels(pixels);
    EXPECT_EQ(differing, 0);
    // Around the cell: nothing drawn.
    EXPECT_EQ(picture[static_cast<size_t>(64 - camY + 32) * 800 + static_cast<size_t>(2 * 64 - camX - 1)], 0xFF000000u);
    // Row 120, the first below the cell, at x 144.
    EXPECT_EQ(picture[static_cast<size_t>(128 - camY) * 800 + static_cast<size_t>(2 * 64 - camX + 32)], 0xFF000000u);
}
