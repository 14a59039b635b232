// The placement of small textures on shared pages: regions never overlap,
// freed room is used again, and a texture on a page looks exactly like a
// texture of its own (its neighbours never show through).

#include "platform/GlTexture.h"
#include "platform/GraphicsDevice.h"
#include "platform/TextureAtlas.h"
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <random>

namespace
{
using platform::TextureAtlas;

// The size is kept beside the region because a region holds no size of its own here, and both
// Overlap and Free need it.
struct Placed
{
    TextureAtlas::Region region;
    int width;
    int height;
};

// Two regions overlap when they share a page and their half-open spans cross on both axes.
// Touching edges do not count: with one region at x 0, 16 wide, and another at x 16, the test 16 <
// 0 + 16 is false.
bool Overlap(const Placed& a, const Placed& b)
{
    return a.region.page == b.region.page && a.region.x < b.region.x + b.width && b.region.x < a.region.x + a.width &&
           a.region.y < b.region.y + b.height && b.region.y < a.region.y + a.height;
}

// Random allocations and releases; returns the textures still placed.
std::vector<Placed> Churn(TextureAtlas& atlas, unsigned seed)
{
    // The generator's output is fixed by the standard and reduced with plain modulo, so one seed
    // gives the same draws on every platform. The page count comparison after the second churn
    // relies on that.
    std::mt19937 random(seed);
    std::vector<Placed> placed;
    for (int step = 0; step < 3000; ++step)
    {
        // About one step in three releases something, so placements outrun releases and the atlas
        // keeps filling while holes open in it.
        if (!placed.empty() && random() % 3 == 0)
        {
            size_t victim = random() % placed.size();
            atlas.Free(placed[victim].region, placed[victim].width, placed[victim].height);
            // The entry goes as soon as its region is freed; otherwise it could be freed twice,
            // and a new texture in the reused room would count as an overlap.
            placed.erase(placed.begin() + ptrdiff_t(victim));
            continue;
        }
        // Sides run from 1 to 64. The braces also fix the order of the two draws, width before
        // height, which a function call's arguments would not.
        Placed item{{}, 1 + int(random() % 64), 1 + int(random() % 64)};
        EXPECT_TRUE(atlas.Allocate(item.width, item.height, item.region));
        EXPECT_GE(item.region.x, 0);
        EXPECT_GE(item.region.y, 0);
        // 512 is the page side the caller gave the atlas; the two must change together.
        EXPECT_LE(item.region.x + item.width, 512);
        EXPECT_LE(item.region.y + item.height, 512);
        for (const Placed& other : placed)
            if (Overlap(item, other))
            {
                ADD_FAILURE() << "overlap at step " << step;
                return placed;
            }
        placed.push_back(item);
    }
    return placed;
}

TEST(TextureAtlas, RegionsStayInsideTheirPageAndNeverOverlapThroughChurn)
{
    TextureAtlas atlas(512);
    std::vector<Placed> placed = Churn(atlas, 7);
    // The atlas's own count is held against the list Churn kept, so a lost or doubled release
    // shows here.
    EXPECT_EQ(atlas.LiveCount(), static_cast<int>(placed.size()));
    int pages = atlas.PageCount();
    // Everything given back, the same churn again fits in the same pages.
    for (const Placed& item : placed)
        atlas.Free(item.region, item.width, item.height);
    // The pages must be empty before the replay, or the second run would need room beside the
    // first one's regions.
    EXPECT_EQ(atlas.LiveCount(), 0);
    // The same seed repeats the same sizes and releases in the same order. A page count that grows
    // now means freed room was not fully joined up again.
    Churn(atlas, 7);
    EXPECT_EQ(atlas.PageCount(), pages);
}

TEST(TextureAtlas, FreedRoomIsUsedAgainAndLargeTexturesStayOut)
{
    TextureAtlas atlas(256);
    // The limit is an eighth of the page side: 256 / 8 = 32.
    EXPECT_EQ(atlas.LargestSide(), 32);
    TextureAtlas::Region region;
    // One texel over the limit on a single side is enough to be refused, even though the height of
    // 8 would fit. A side of zero is refused too.
    EXPECT_FALSE(atlas.Allocate(33, 8, region));
    EXPECT_FALSE(atlas.Allocate(0, 8, region));

    // Fill one page with 16 x 16 squares; the next goes to a second page.
    std::vector<TextureAtlas::Region> squares(256);
    // A 256 page holds 256 / 16 = 16 squares across and 16 down, 256 in all. They fit only if the
    // atlas adds no border of its own around a region.
    for (TextureAtlas::Region& square : squares)
    {
        ASSERT_TRUE(atlas.Allocate(16, 16, square));
        EXPECT_EQ(square.page, 0);
    }
    ASSERT_TRUE(atlas.Allocate(16, 16, region));
    EXPECT_EQ(region.page, 1);
    atlas.Free(region, 16, 16);

    // Two neighbours freed make room for one twice as wide.
    atlas.Free(squares[17], 16, 16);
    atlas.Free(squares[18], 16, 16);
    // Page 0 is full but for the two freed squares, so a 32 wide region fits there only across
    // both, starting at the left one. Its height of 14 also shows that room 16 high accepts a
    // slightly lower texture.
    ASSERT_TRUE(atlas.Allocate(32, 14, region));
    EXPECT_EQ(region.page, 0);
    EXPECT_EQ(region.x, squares[17].x);
    EXPECT_EQ(region.y, squares[17].y);

    // An emptied page takes any shape again.
    for (size_t i = 0; i < squares.size(); ++i)
        if (i != 17 && i != 18)
            atlas.Free(squares[i], 16, 16);
    // This region now covers the room of squares 17 and 18, which is why the loop above leaves
    // them out: their own regions were already given back.
    atlas.Free(region, 32, 14);
    EXPECT_EQ(atlas.LiveCount(), 0);
    // A 5 x 3 texture landing at the origin of page 0 shows that the page no longer keeps the 16
    // high rows it was cut into.
    ASSERT_TRUE(atlas.Allocate(5, 3, region));
    EXPECT_EQ(region.page, 0);
    EXPECT_EQ(region.x, 0);
    EXPECT_EQ(region.y, 0);
}

// Gives each test a real window, a graphics device on it and a sprite batch, with the back buffer
// cleared to opaque black as the ground for the pixel checks.
class GlTexturePages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::Window::Initialize()) << SDL_GetError();
        ASSERT_TRUE(m_window.Create("GlTextureAtlasTest", 800, 600));
        std::string error;
        m_device = platform::CreateGraphicsDevice(m_window, platform::PresentParameters(), error);
        ASSERT_NE(m_device, nullptr) << error;
        m_batch = m_device->CreateSpriteBatch();
        m_device->Clear(0xFF000000u);
    }
    // The batch goes before the device that made it. The window is a member and is destroyed
    // later, so it outlives both.
    void TearDown() override
    {
        m_batch.reset();
        m_device.reset();
    }
    // Makes a texture of one colour by writing its texels through a lock, as A8R8G8B8 values.
    std::unique_ptr<platform::Texture> Solid(int width, int height, uint32_t colour)
    {
        std::unique_ptr<platform::Texture> texture =
            m_device->CreateTexture(width, height, platform::TextureFormat::A8R8G8B8);
        platform::LockedRect locked;
        EXPECT_TRUE(texture && texture->Lock(locked));
        // Rows are stepped by the pitch in bytes, not by width * 4, since a locked row may be
        // longer than its visible texels.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(locked.bits) + y * locked.pitch)[x] = colour;
        EXPECT_TRUE(texture->Unlock());
        return texture;
    }
    // Reads the back buffer as one run of 800 pixel rows; pixel (x, y) is at y * 800 + x.
    std::vector<uint32_t> Picture()
    {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(m_device->ReadBackBuffer(pixels));
        return pixels;
    }

    platform::Window m_window;
    std::unique_ptr<platform::GraphicsDevice> m_device;
    std::unique_ptr<platform::SpriteBatch> m_batch;
};

TEST_F(GlTexturePages, NeighboursOnAPageNeverShowThroughScaledOrTurnedDraws)
{
    // Made one after another, so they sit side by side on one page.
    std::unique_ptr<platform::Texture> left = Solid(3, 3, 0xFF0000FFu);
    std::unique_ptr<platform::Texture> middle = Solid(3, 3, 0xFFFF0000u);
    std::unique_ptr<platform::Texture> right = Solid(3, 3, 0xFF00FF00u);
    // Uneven scales and fractional positions make the samples fall between texel centres, where
    // filtering would pull in a neighbour's colour. Three texels become 16.5 by 12.75 pixels.
    platform::Vec2 scaling{5.5f, 4.25f};
    platform::Vec2 at{100.3f, 100.6f};
    platform::Vec2 turned{300, 300};
    platform::Rect beyond{-2, -2, 5, 5}; // a source rectangle past the texture clamps to its edge
    m_device->BeginScene();
    m_batch->Draw(middle.get(), nullptr, &scaling, nullptr, 0.3f, &at, 0xFFFFFFFFu);
    m_batch->Draw(middle.get(), &beyond, nullptr, nullptr, 0.7f, &turned, 0xFFFFFFFFu);
    m_device->EndScene();
    std::vector<uint32_t> pixels = Picture();
    int red = 0;
    for (uint32_t pixel : pixels)
    {
        uint32_t rgb = pixel & 0xFFFFFFu;
        // Red, or red's edge blended with black where coverage is partial:
        // never a trace of green or blue.
        ASSERT_EQ(rgb & 0x00FFFFu, 0u) << std::hex << pixel;
        red += rgb == 0xFF0000u;
    }
    // An empty picture would pass the loop above, so some full red must be there. The scaled draw
    // alone covers about 210 pixels.
    EXPECT_GT(red, 100);
}

TEST_F(GlTexturePages, ARegionIsUsedAgainOnlyOnceTheDrawsSentBeforeAreDone)
{
    // The place of a texture on its page. The cast to a reference throws if the device made
    // another kind of texture.
    auto offset = [](const platform::Texture& texture) {
        const auto& gl = dynamic_cast<const platform::GlTexture&>(texture);
        return std::make_pair(gl.OffsetX(), gl.OffsetY());
    };
    std::unique_ptr<platform::Texture> drawn = Solid(8, 8, 0xFFFFFFFFu);
    auto where = offset(*drawn);
    platform::Vec2 at{0, 0};
    m_device->BeginScene();
    m_batch->Draw(drawn.get(), nullptr, nullptr, nullptr, 0.0f, &at, 0xFFFFFFFFu);
    m_device->EndScene();
    // Released right after its draw and before any Present, so the region's room must be held back
    // for now.
    drawn.reset();
    std::unique_ptr<platform::Texture> soon = m_device->CreateTexture(8, 8, platform::TextureFormat::A8R8G8B8);
    EXPECT_NE(offset(*soon), where) << "the region was given out while the GPU might still read it";
    soon.reset();
    for (int frame = 0; frame < 3; ++frame)
        m_device->Present();
    std::unique_ptr<platform::Texture> later = m_device->CreateTexture(8, 8, platform::TextureFormat::A8R8G8B8);
    EXPECT_EQ(offset(*later), where);
}

TEST_F(GlTexturePages, ANewTextureIsTransparentWhereAnOldOneWas)
{
    std::unique_ptr<platform::Texture> old = Solid(8, 8, 0xFFFFFFFFu);
    old.reset();
    for (int frame = 0; frame < 3; ++frame)
        m_device->Present();
    // This texture is never locked or filled, so what it draws is whatever its creation left in
    // the region.
    std::unique_ptr<platform::Texture> fresh = m_device->CreateTexture(8, 8, platform::TextureFormat::A8R8G8B8);
    ASSERT_NE(fresh, nullptr);
    // One and Zero make the texture's colour replace the back buffer's instead of mixing with it,
    // so leftover texels would reach the picture unchanged.
    m_device->SetBlend(platform::BlendFactor::One, platform::BlendFactor::Zero);
    platform::Vec2 at{0, 0};
    m_device->BeginScene();
    m_batch->Draw(fresh.get(), nullptr, nullptr, nullptr, 0.0f, &at, 0xFFFFFFFFu);
    m_device->EndScene();
    EXPECT_EQ(Picture()[3 * 800 + 3], 0xFF000000u) << "the old texture's texels were drawn";
}

TEST_F(GlTexturePages, LargeTexturesAndBothFormatsDrawAlike)
{
    std::unique_ptr<platform::Texture> large = Solid(700, 20, 0xFF123456u);
    std::unique_ptr<platform::Texture> small16 = m_device->CreateTexture(2, 2, platform::TextureFormat::A4R4G4B4);
    platform::LockedRect locked;
    ASSERT_TRUE(small16->Lock(locked));
    for (int i = 0; i < 4; ++i)
        reinterpret_cast<uint16_t*>(locked.bits)[i] = 0xF9A5;
    ASSERT_TRUE(small16->Unlock());
    platform::Vec2 first{10, 10};
    platform::Vec2 second{10, 40};
    m_device->BeginScene();
    m_batch->Draw(large.get(), nullptr, nullptr, nullptr, 0.0f, &first, 0xFFFFFFFFu);
    m_batch->Draw(small16.get(), nullptr, nullptr, nullptr, 0.0f, &second, 0xFFFFFFFFu);
    m_device->EndScene();
    std::vector<uint32_t> pixels = Picture();
    // The large texture covers x 10 to 709 and y 10 to 29. Its first and last pixels are checked,
    // then the row just below it, which must still be black.
    EXPECT_EQ(pixels[10 * 800 + 10], 0xFF123456u);
    EXPECT_EQ(pixels[29 * 800 + 709], 0xFF123456u);
    EXPECT_EQ(pixels[30 * 800 + 709], 0xFF000000u);
    // Each four-bit channel widens by repeating its digit: 0xF9A5 becomes FF, 99, AA, 55. The
    // pixel is the last of the 2 x 2 texels, at (10 + 1, 40 + 1).
    EXPECT_EQ(pixels[41 * 800 + 11], 0xFF99AA55u);
}
} // namespace
