/*
 * Checks sprites from the pack file to the draw call without a real graphics device. The loading
 * tests build a pack with the writer, open it and load sprites from it, then look at the frame
 * chain, the anchors and the textures the recording device made. The draw tests skip the pack:
 * they fill a frame with CreateSolid and read back the arguments that reached the device's
 * m_draws. AnimationDetail, the clock functions and the shared sprite batch are global state, so a
 * test that depends on one has to set, restore or release it.
 */
#include "engine/app/ApplicationManager.h"
#include "engine/app/GameException.h"
#include "engine/app/GameSettings.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/KVHugeSprite.h"
#include "engine/graphics/KVSprite.h"
#include "engine/graphics/KeyframeTrack.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/KSVISpritePack.h"
#include "platform/Clock.h"
#include "tests/support/lib/RecordingGraphicsDevice.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tools/SpritePackWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using DrawCall = RecordingGraphicsDevice::DrawCall;
using MemoryTexture = RecordingGraphicsDevice::MemoryTexture;

// A picture of one colour, so a frame's texture shows which frame it is.
PackFrame ColourFrame(int32_t index, int32_t width = 2, int32_t height = 2)
{
    // The index goes into the low byte of an opaque colour: frame 3 gives 3 x 20 + 10 = 70, or
    // 0xFF000046. Tests compute the same value to recognise a picture, so both sides must change
    // together. Up to index 12 the number stays within the blue byte.
    PackFrame frame;
    uint32_t colour = 0xFF000000u | static_cast<uint32_t>(index * 20 + 10);
    frame.texture = MakeTextureRecord("f" + std::to_string(index), PackPicture(width, height, colour),
                                      PackEncoding::Raw24, false);
    // x and y get opposite signs, so a swapped or shared anchor shows up for any index but 0.
    frame.anchorX = -index;
    frame.anchorY = index;
    return frame;
}

// A record the game would refuse to decode: a "JPEG" stream of junk.
PackFrame UndecodableFrame(int32_t index)
{
    PackFrame frame = ColourFrame(index);
    // Only the encoding mark changes; the record still holds the raw bytes of the coloured
    // picture, which are no JPEG stream.
    frame.texture.encoding = 1;
    return frame;
}

// Fixture with a layer that has no window and a recording device, so textures and draws can be
// inspected in memory. AnimationDetail is a global the tests overwrite; it is saved and restored
// around each test so that one test's setting does not reach the next.
class Sprites : public ::testing::Test
{
protected:
    void SetUp() override { m_savedDetail = AnimationDetail; }
    void TearDown() override { AnimationDetail = m_savedDetail; }

    // Writes the pack and opens it as the application manager does.
    KSVISpritePack& OpenPack(const CSpritePackWriter& writer)
    {
        // Every call writes to the same path and opens the same m_spritePack, so a test that calls
        // this in a loop closes the pack at the end of each round.
        std::string path = folder.File("2DArt.kvt");
        EXPECT_TRUE(writer.Write(path));
        EXPECT_TRUE(manager.m_spritePack.Open(path.c_str(), "rb"));
        return manager.m_spritePack;
    }

    uint32_t Word(const CSpriteFrame* frame, int32_t x = 0, int32_t y = 0)
    {
        // The cast holds because the recording device makes these textures; the frame must have
        // one, as the pointer is not checked.
        return static_cast<MemoryTexture*>(frame->m_pTexture)->Word(x, y);
    }

    TempFolder folder;
    DebugOutputCapture output;
    CGraphicsLayer layer{nullptr};
    ScopedRecordingDevice device;
    CApplicationManager manager{true};
    int32_t m_savedDetail = 2;
};

TEST_F(Sprites, AnimationDetailDecidesWhichFramesKeepTheirOwnPicture)
{
    // Detail 0 keeps a picture at frames 0 and 4, detail 1 at the even frames, detail 2 at all
    // six. A skipped frame shows the nearest kept one before it: frame 3 shows 0, 2 or 3 as the
    // detail rises.
    struct Case
    {
        int32_t detail;
        int32_t shows[6]; // the frame whose picture each frame shows
    } cases[] = {
        {0, {0, 0, 0, 0, 4, 4}},
        {1, {0, 0, 2, 2, 4, 4}},
        {2, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases)
    {
        PackSprite sprite;
        sprite.name = "Spin";
        sprite.frameRate = 12;
        sprite.loop = true;
        for (int32_t i = 0; i < 6; ++i)
            // The frames a detail skips are never decoded: undecodable ones
            // there would be fatal.
            sprite.frames.push_back(c.shows[i] == i ? ColourFrame(i) : UndecodableFrame(i));
        CSpritePackWriter writer;
        writer.Add(sprite);
        KSVISpritePack& pack = OpenPack(writer);

        AnimationDetail = c.detail;
        // The counter runs on through all cases, so the textures of one load are the difference:
        // 2, 3 and 6.
        const int before = device->m_texturesCreated;
        CKVSprite loaded;
        ASSERT_TRUE(pack.LoadSprite(&loaded, CGameString("Spin"), -1, -1)) << "detail " << c.detail;
        EXPECT_EQ(loaded.m_frameCount, 6);
        EXPECT_EQ(loaded.m_frameRate, 12);
        EXPECT_EQ(loaded.m_loop, 1);
        int kept = 0;
        for (int32_t i = 0; i < 6; ++i)
        {
            CSpriteFrame* frame = loaded.GetFrame(i);
            ASSERT_NE(frame, nullptr) << "detail " << c.detail << " frame " << i;
            // Pointers are compared as well as pixels: a skipped frame must use the very same
            // texture, not an equal copy, and m_shared marks it as borrowed.
            EXPECT_EQ(frame->m_pTexture, loaded.GetFrame(c.shows[i])->m_pTexture);
            EXPECT_EQ(Word(frame), 0xFF000000u | static_cast<uint32_t>(c.shows[i] * 20 + 10));
            EXPECT_EQ(frame->m_shared, c.shows[i] == i ? 0 : 1);
            // A frame showing another's picture keeps its own anchor.
            EXPECT_EQ(frame->m_anchorX, -i);
            EXPECT_EQ(frame->m_anchorY, i);
            kept += c.shows[i] == i;
        }
        EXPECT_EQ(loaded.GetFrame(6), nullptr);
        EXPECT_EQ(device->m_texturesCreated - before, kept);
        pack.Close();
    }
}

TEST_F(Sprites, WithoutTexturesEveryFrameKeepsItsPixelsAtAnyDetail)
{
    PackSprite sprite;
    sprite.name = "Spin";
    for (int32_t i = 0; i < 4; ++i)
        sprite.frames.push_back(ColourFrame(i));
    sprite.frames[2].texture = MakeTextureRecord("a", DistinctPicture(2, 2), PackEncoding::Raw24, true);
    CSpritePackWriter writer;
    writer.Add(sprite);
    std::string path = folder.File("plain.kvt");
    ASSERT_TRUE(writer.Write(path));
    // Passing false opens the pack without textures: frames then keep decoded pixels in memory.
    // With textures, detail 0 would make frames 1 to 3 borrow from frame 0, but here each has its
    // own.
    KSVISpritePack pack(false);
    ASSERT_TRUE(pack.Open(path.c_str(), "rb"));
    AnimationDetail = 0;
    CKVSprite loaded;
    ASSERT_TRUE(pack.LoadSprite(&loaded, CGameString("Spin"), -1, -1));
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_NE(loaded.GetFrame(i)->m_pPixels, nullptr);
        // Just frame 2 was written with an alpha channel, so it alone has alpha data.
        EXPECT_EQ(loaded.GetFrame(i)->m_pAlpha != nullptr, i == 2);
        EXPECT_EQ(loaded.GetFrame(i)->m_pTexture, nullptr);
        EXPECT_EQ(loaded.GetFrame(i)->m_shared, 0);
    }
    EXPECT_EQ(device->m_texturesCreated, 0);
}

TEST_F(Sprites, AnchorsScaleWithTheTargetSizeTruncatedTowardZero)
{
    // An anchor is scaled by target size over picture size: 64 to 32 halves -32 to -16. At 4 from
    // 10, -7 becomes -2.8 and must give -2, where rounding down would give -3. A target of -1
    // keeps the picture's size.
    struct Case
    {
        int32_t width, height, anchorX, anchorY, targetWidth, targetHeight, expectX, expectY;
    } cases[] = {
        {64, 32, -32, -16, 32, 16, -16, -8},
        {10, 10, -7, 7, 4, 4, -2, 2},   // 0.4 x -7 = -2.8
        {10, 10, -7, -7, -1, -1, -7, -7}, // native size: unchanged
    };
    for (const Case& c : cases)
    {
        PackSprite sprite;
        sprite.name = "Big";
        sprite.frames.push_back(ColourFrame(0, c.width, c.height));
        sprite.frames[0].anchorX = c.anchorX;
        sprite.frames[0].anchorY = c.anchorY;
        CSpritePackWriter writer;
        writer.Add(sprite);
        OpenPack(writer);
        CKVSprite loaded;
        ASSERT_TRUE(loaded.Load("Big", c.targetWidth, c.targetHeight));
        CSpriteFrame* frame = loaded.m_pFirstFrame;
        EXPECT_EQ(frame->m_anchorX, c.expectX);
        EXPECT_EQ(frame->m_anchorY, c.expectY);
        const int32_t drawnWidth = c.targetWidth == -1 ? c.width : c.targetWidth;
        EXPECT_EQ(frame->m_header.width, drawnWidth);
        EXPECT_EQ(frame->m_pTexture->Width(), drawnWidth);
        manager.m_spritePack.Close();
    }

    // The first case drawn anchored at (100, 100): its top-left at (84, 92).
    PackSprite sprite;
    sprite.name = "Big";
    sprite.frames.push_back(ColourFrame(0, 64, 32));
    sprite.frames[0].anchorX = -32;
    sprite.frames[0].anchorY = -16;
    CSpritePackWriter writer;
    writer.Add(sprite);
    OpenPack(writer);
    CKVSprite loaded;
    loaded.Load("Big", 32, 16);
    device->m_draws.clear();
    loaded.m_pFirstFrame->DrawAnchored(100, 100, 0xFFFFFFFFu);
    ASSERT_EQ(device->m_draws.size(), 1u);
    // 100 + -16 = 84 and 100 + -8 = 92: the scaled anchor is added to the point, and the source
    // covers the whole scaled picture.
    EXPECT_EQ(device->m_draws[0].translation.x, 84.0f);
    EXPECT_EQ(device->m_draws[0].translation.y, 92.0f);
    EXPECT_EQ(device->m_draws[0].source.right, 32);
    EXPECT_EQ(device->m_draws[0].source.bottom, 16);
}

TEST_F(Sprites, AHugeSpriteIsCutIntoTilesRowByRow)
{
    PackSprite sprite;
    sprite.name = "Backdrop";
    PackFrame frame;
    frame.texture = MakeTextureRecord("Backdrop", DistinctPicture(300, 200), PackEncoding::Raw24, true);
    sprite.frames.push_back(frame);
    CSpritePackWriter writer;
    writer.Add(sprite);
    OpenPack(writer);

    CKVHugeSprite huge;
    // Tiles are at most 128 by 128: 300 needs three columns, the last 300 - 256 = 44 wide, and 200
    // needs two rows, the last 200 - 128 = 72 high.
    ASSERT_TRUE(huge.Load("Backdrop", 128, 128));
    EXPECT_EQ(huge.m_columns, 3);
    EXPECT_EQ(huge.m_rows, 2);
    struct Tile
    {
        int32_t x, y, width, height;
    } tiles[] = {{0, 0, 128, 128},   {128, 0, 128, 128},   {256, 0, 44, 128},
                 {0, 128, 128, 72}, {128, 128, 128, 72}, {256, 128, 44, 72}};
    const PackPicture source = DistinctPicture(300, 200);
    // The tiles form one chain, left to right and then down. Here the anchor is the tile's
    // positive offset within the picture, not a reference point as in a plain frame.
    CSpriteFrame* tile = huge.m_pFirstTile;
    for (const Tile& t : tiles)
    {
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->m_anchorX, t.x);
        EXPECT_EQ(tile->m_anchorY, t.y);
        EXPECT_EQ(tile->m_header.width, t.width);
        EXPECT_EQ(tile->m_header.height, t.height);
        // The tile's far corner is the source pixel there, alpha included.
        EXPECT_EQ(Word(tile, t.width - 1, t.height - 1), source.At(t.x + t.width - 1, t.y + t.height - 1));
        EXPECT_EQ(Word(tile, 0, 0), source.At(t.x, t.y));
        tile = tile->m_pNext;
    }
    EXPECT_EQ(tile, nullptr);

    device->m_draws.clear();
    huge.DrawTinted(10, 20, 0x80FFFFFFu);
    ASSERT_EQ(device->m_draws.size(), 6u);
    // The last tile sits at (256, 128), and drawing at (10, 20) adds to that: (266, 148).
    EXPECT_EQ(device->m_draws[5].translation.x, 266.0f);
    EXPECT_EQ(device->m_draws[5].translation.y, 148.0f);
    EXPECT_EQ(device->m_draws[5].colour, 0x80FFFFFFu);

    output.Clear();
    huge.Release();
    EXPECT_TRUE(output.Contains("CKVHugeSprite:: Released KVHugeSprite 'Backdrop'. Tracked VideoMemory 0 MB ("));
}

TEST_F(Sprites, AHugeSpriteOfMoreThanOneFrameIsFatal)
{
    PackSprite sprite;
    sprite.name = "Backdrop";
    sprite.frames = {ColourFrame(0), ColourFrame(1)};
    CSpritePackWriter writer;
    writer.Add(sprite);
    OpenPack(writer);
    CKVHugeSprite huge;
    try
    {
        huge.Load("Backdrop", 128, 128);
        ADD_FAILURE() << "not fatal";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.SourceFile(), "KVSprite");
        EXPECT_EQ(error.Line(), 533);
        EXPECT_EQ(error.Description(), "CKVHugeSprite::Read Trying to load a HugeSprite with more than 1 frame!");
    }
}

TEST_F(Sprites, LoadingByNameIsFatalForAMissingOrUnreadableSpriteAndRestartsTheFrameTimer)
{
    CSpritePackWriter writer;
    writer.Add(OneFrameSprite("Ship", DistinctPicture(2, 2)));
    PackSprite broken = OneFrameSprite("Broken", DistinctPicture(2, 2));
    // The name can be found but the picture cannot be decoded, so the search succeeds and the read
    // fails, which gives the second kind of message.
    broken.frames[0].texture.encoding = 7;
    writer.Add(broken);
    OpenPack(writer);

    struct Case
    {
        const char* name;
        bool huge;
        int line;
        const char* text;
    } cases[] = {
        {"Nowhere", false, 460, "CKVSprite:: Unable to find Sprite: 'Nowhere'"},
        {"Broken", false, 460, "CKVSprite:: Unable to read Sprite: 'Broken'"},
        {"Nowhere", true, 512, "CKVHugeSprite:: Unable to find Sprite: 'Nowhere'"},
        {"Broken", true, 512, "CKVHugeSprite:: Unable to read Sprite: 'Broken'"},
    };
    for (const Case& c : cases)
    {
        try
        {
            CKVSprite sprite;
            CKVHugeSprite huge;
            c.huge ? huge.Load(c.name, 128, 128) : sprite.Load(c.name);
            ADD_FAILURE() << c.text;
        }
        catch (const QRNGameException& error)
        {
            EXPECT_EQ(error.SourceFile(), "KVSprite");
            // Finding and reading share one line number per class, 460 or 512, so the text is what
            // tells the two failures apart.
            EXPECT_EQ(error.Line(), c.line);
            EXPECT_EQ(error.Description(), c.text);
        }
    }

    // A fixed counter value makes the timer restart visible: a load must put the clock's reading
    // into m_lastFrameCounter, which is set to 0 beforehand.
    platform::SetClockFunctions({[]() -> uint64_t { return 123456789; }, nullptr, nullptr, nullptr});
    manager.m_lastFrameCounter = 0;
    CKVSprite ship;
    // The pack holds 'Ship'; finding it as 'ship' shows that the search ignores case.
    EXPECT_TRUE(ship.Load("ship"));
    EXPECT_EQ(manager.m_lastFrameCounter, 123456789u);
    // The clock functions are global, so this test's counter must not outlive it.
    platform::SetClockFunctions({});
}

TEST_F(Sprites, ReleaseLogsOnlyASpriteThatHasFrames)
{
    CKVSprite never;
    never.Release();
    EXPECT_EQ(output.Text(), "");

    CSpritePackWriter writer;
    writer.Add(OneFrameSprite("Ship", DistinctPicture(2, 2)));
    OpenPack(writer);
    CKVSprite ship;
    ship.Load("Ship");
    // 2 x 2 pixels at 4 bytes each. The exact total also requires that no earlier test left video
    // memory tracked.
    EXPECT_EQ(TrackedVideoMemory, 16);
    output.Clear();
    ship.Release();
    EXPECT_EQ(output.Text(), "CKVSprite:: Released KVSprite 'Ship'. Tracked VideoMemory 0 MB (0 Bytes)\n");
    EXPECT_EQ(ship.m_pFirstFrame, nullptr);
    EXPECT_EQ(ship.m_frameCount, 1) << "count, rate and loop stay";
    // The first Release set m_pFirstFrame to null, so this one has nothing to let go and writes
    // nothing, though m_frameCount is still 1.
    ship.Release();
    EXPECT_EQ(output.Count("Released"), 1);
}

// Every draw of a frame: what reaches the batch.
TEST_F(Sprites, DrawOperationsPassTheirArgumentsToTheBatch)
{
    CSpriteFrame frame;
    frame.CreateSolid(8, 4, 0xFFFFFF);
    frame.m_anchorX = -3;
    frame.m_anchorY = -2;
    const platform::Rect r{1, 1, 5, 3};
    KeyframeKey key;
    key.x = 0.5f;
    key.y = 1.5f;
    key.scaleX = 2.0f;
    key.scaleY = 0.5f;
    key.angle = 0.25f;
    key.alpha = 0x11;
    key.red = 0x22;
    key.green = 0x33;
    key.blue = 0x44;

    // One row per draw method, with the arguments the batch should get. In the anchored draws the
    // turning centre is the negated anchor times the scale: (3 x 1.5, 2 x 2.5) = (4.5, 5). The
    // position is the anchor times the scale added to the point, then truncated toward zero: -100
    // - 4.5 = -104.5 gives -104. For the keyframe the bytes alpha, red, green, blue pack into
    // 0x11223344.
    struct Case
    {
        const char* what;
        std::function<void()> draw;
        platform::Rect source;
        bool scaled;
        platform::Vec2 scaling;
        bool centred;
        platform::Vec2 centre;
        float angle;
        platform::Vec2 at;
        uint32_t colour;
    } cases[] = {
        {"Draw", [&] { frame.Draw(5, 6); }, {0, 0, 8, 4}, false, {}, false, {}, 0.0f, {5, 6}, 0xFFFFFFFFu},
        {"DrawTinted", [&] { frame.DrawTinted(5, 6, 0x80FF0000u); }, {0, 0, 8, 4}, false, {}, false, {}, 0.0f,
         {5, 6}, 0x80FF0000u},
        {"DrawRect", [&] { frame.DrawRect(5, 6, r); }, r, false, {}, false, {}, 0.0f, {5, 6}, 0xFFFFFFFFu},
        {"DrawRectTinted", [&] { frame.DrawRectTinted(5, 6, 0x12345678u, r); }, r, false, {}, false, {}, 0.0f,
         {5, 6}, 0x12345678u},
        {"DrawRectRotated", [&] { frame.DrawRectRotated(5, 6, 2, 1, 0.5f, r); }, r, false, {}, true, {2, 1}, 0.5f,
         {5, 6}, 0xFFFFFFFFu},
        {"DrawRectRotatedScaled", [&] { frame.DrawRectRotatedScaled(5, 6, 2, 1, 0.5f, 3.0f, 4.0f, r); }, r, true,
         {3, 4}, true, {2, 1}, 0.5f, {5, 6}, 0xFFFFFFFFu},
        {"DrawRotatedTinted", [&] { frame.DrawRotatedTinted(5, 6, 2, 1, 0.5f, 0x01020304u); }, {0, 0, 8, 4}, false,
         {}, true, {2, 1}, 0.5f, {5, 6}, 0x01020304u},
        {"DrawRotatedScaledTinted", [&] { frame.DrawRotatedScaledTinted(5, 6, 2.5f, 1.5f, 0.5f, 3.0f, 4.0f, 7u); },
         {0, 0, 8, 4}, true, {3, 4}, true, {2.5f, 1.5f}, 0.5f, {5, 6}, 7u},
        {"DrawRectRotatedScaledTinted",
         [&] { frame.DrawRectRotatedScaledTinted(5, 6, 2, 1, 0.5f, 3.0f, 4.0f, 9u, r); }, r, true, {3, 4}, true,
         {2, 1}, 0.5f, {5, 6}, 9u},
        {"DrawAnchored", [&] { frame.DrawAnchored(100, 100, 5u); }, {0, 0, 8, 4}, false, {}, false, {}, 0.0f,
         {97, 98}, 5u},
        {"DrawAnchoredRotated", [&] { frame.DrawAnchoredRotated(100, 100, 1.0f, 5u); }, {0, 0, 8, 4}, false, {},
         true, {3, 2}, 1.0f, {97, 98}, 5u},
        // 100 + -3 x 1.5 = 95.5 and 100 + -2 x 2.5 = 95, truncated.
        {"DrawAnchoredScaled", [&] { frame.DrawAnchoredScaled(100, 100, 1.5f, 2.5f, 5u); }, {0, 0, 8, 4}, true,
         {1.5f, 2.5f}, true, {4.5f, 5.0f}, 0.0f, {95, 95}, 5u},
        {"DrawAnchoredRotatedScaled", [&] { frame.DrawAnchoredRotatedScaled(-100, 100, 2.0f, 1.5f, 2.5f, 5u); },
         {0, 0, 8, 4}, true, {1.5f, 2.5f}, true, {4.5f, 5.0f}, 2.0f, {-104, 95}, 5u},
        // 10 + 0.5 + -3 x 2 = 4.5 and 10 + 1.5 + -2 x 0.5 = 10.5, truncated.
        {"DrawKeyframe", [&] { frame.DrawKeyframe(10, 10, key); }, {0, 0, 8, 4}, true, {2.0f, 0.5f}, true,
         {6.0f, 1.0f}, 0.25f, {4, 10}, 0x11223344u},
    };
    for (const Case& c : cases)
    {
        // The lambdas hold frame, key and r by reference, so those must stay unchanged while the
        // cases run; clearing the list leaves just this case's draw in slot 0.
        device->m_draws.clear();
        c.draw();
        ASSERT_EQ(device->m_draws.size(), 1u) << c.what;
        const DrawCall& call = device->m_draws[0];
        EXPECT_EQ(call.texture, frame.m_pTexture) << c.what;
        EXPECT_TRUE(call.hasSource) << c.what;
        EXPECT_EQ(call.source.left, c.source.left) << c.what;
        EXPECT_EQ(call.source.top, c.source.top) << c.what;
        EXPECT_EQ(call.source.right, c.source.right) << c.what;
        EXPECT_EQ(call.source.bottom, c.source.bottom) << c.what;
        EXPECT_EQ(call.hasScaling, c.scaled) << c.what;
        EXPECT_EQ(call.scaling.x, c.scaling.x) << c.what;
        EXPECT_EQ(call.scaling.y, c.scaling.y) << c.what;
        EXPECT_EQ(call.hasCentre, c.centred) << c.what;
        EXPECT_EQ(call.centre.x, c.centre.x) << c.what;
        EXPECT_EQ(call.centre.y, c.centre.y) << c.what;
        EXPECT_EQ(call.angle, c.angle) << c.what;
        ASSERT_TRUE(call.hasTranslation) << c.what;
        EXPECT_EQ(call.translation.x, c.at.x) << c.what;
        EXPECT_EQ(call.translation.y, c.at.y) << c.what;
        EXPECT_EQ(call.colour, c.colour) << c.what;
    }
}

TEST_F(Sprites, FailingDrawsAndBatchCreationOnlyWriteTheirTraces)
{
    CSpriteFrame frame;
    frame.CreateSolid(1, 1, 0xFFFFFF);
    // The name is set because the two rectangle draws without turning or scaling put it into their
    // trace.
    frame.m_name.Assign("Glow");
    const platform::Rect r{0, 0, 1, 1};
    struct Case
    {
        std::function<void()> draw;
        int batchLine;
        int drawLine;
        const char* text;
    } cases[] = {
        {[&] { frame.Draw(0, 0); }, 110, 133, "Failed To Blit surface!"},
        {[&] { frame.DrawTinted(0, 0, 1u); }, 141, 158, "Failed To Blit surface!"},
        {[&] { frame.DrawRect(0, 0, r); }, 166, 179, "Failed To Blit surface[Glow]!"},
        {[&] { frame.DrawRectTinted(0, 0, 1u, r); }, 188, 201, "Failed To Blit surface[Glow]!"},
        {[&] { frame.DrawRectRotated(0, 0, 0, 0, 1.0f, r); }, 211, 223, "Failed To Blit surface!"},
        {[&] { frame.DrawRectRotatedScaled(0, 0, 0, 0, 1.0f, 1.0f, 1.0f, r); }, 232, 246, "Failed To Blit surface!"},
        {[&] { frame.DrawRotatedTinted(0, 0, 0, 0, 1.0f, 1u); }, 255, 274, "Failed To Blit surface!"},
        {[&] { frame.DrawRotatedScaledTinted(0, 0, 0, 0, 1.0f, 1.0f, 1.0f, 1u); }, 282, 303,
         "Failed To Blit surface!"},
        {[&] { frame.DrawRectRotatedScaledTinted(0, 0, 0, 0, 1.0f, 1.0f, 1.0f, 1u, r); }, 311, 325,
         "Failed To Blit surface!"},
    };
    for (const Case& c : cases)
    {
        // Without this the batch of an earlier round would be reused and its creation could not
        // fail. The failed creation must leave one trace and no draw.
        CSprite::Release();
        device->m_failBatch = true;
        device->m_draws.clear();
        output.Clear();
        c.draw();
        EXPECT_EQ(output.Text(), "GAME_TRACE -- FILE:'KVSprite' LINE:" + std::to_string(c.batchLine) +
                                     " -- Creating Sprite Failed.\n");
        EXPECT_TRUE(device->m_draws.empty());

        device->m_failBatch = false;
        // The same call now makes the batch, since the failed try left none, and fails one step
        // later; its trace carries the second line number.
        device->m_failDraws = true;
        output.Clear();
        c.draw();
        EXPECT_EQ(output.Text(), "CSprite:: D3DX8Sprite Created!\r\nGAME_TRACE -- FILE:'KVSprite' LINE:" +
                                     std::to_string(c.drawLine) + " -- " + c.text + "\n");
        device->m_failDraws = false;
    }
}

TEST_F(Sprites, TheBatchIsMadeOnceAndAgainAfterItWasReleased)
{
    CSpriteFrame frame;
    frame.CreateSolid(1, 1, 0xFFFFFF);
    output.Clear();
    // The first draw makes the batch and the second reuses it, so two draws give one message.
    frame.Draw(0, 0);
    frame.Draw(1, 1);
    EXPECT_EQ(output.Count("CSprite:: D3DX8Sprite Created!\r\n"), 1);
    EXPECT_EQ(device->m_batchesCreated, 1);
    // The batch belongs to the class, not to a frame, and is let go through a static call; the
    // next draw must notice that it is gone.
    CSprite::Release();
    EXPECT_EQ(device->m_batchesAlive, 0);
    frame.Draw(0, 0);
    EXPECT_EQ(output.Count("CSprite:: D3DX8Sprite Created!\r\n"), 2);
    EXPECT_EQ(device->m_batchesCreated, 2);
}
} // namespace
