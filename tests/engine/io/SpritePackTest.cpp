/*
 * Checks how sprites are found in a pack and loaded, and that damaged packs are refused.
 * CSpritePackWriter builds the bytes, the fixture writes them to a file and opens it, and Find or
 * LoadSprite does the work under test. Opening a pack does not judge its content: even an empty
 * file opens, and the damage surfaces as a failed lookup or load. DotPack gives the offsets of
 * single fields, so that each test can spoil one of them and leave the rest intact.
 */
#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameString.h"
#include "engine/io/KSVISpritePack.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tools/SpritePackWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
void PatchInt32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    std::memcpy(&bytes[at], &value, 4);
}

// A pack of one sprite "Dot" (2 x 2, raw 24-bit with alpha) and where the
// fields of its record lie.
struct DotPack
{
    std::vector<uint8_t> bytes;
    size_t record = 0;       // the sprite record
    size_t frameCount = 0;   // its frame count
    size_t textureName = 0;  // the texture record's name length
    size_t header = 0;       // the texture header

    DotPack()
    {
        CSpritePackWriter writer;
        writer.Add(OneFrameSprite("Dot", DistinctPicture(2, 2), -1, -1));
        bytes = writer.Build();
        // Offsets count from the start of the pack, so they serve as indexes into the bytes.
        record = static_cast<size_t>(writer.RecordOffsets()[0]);
        // name "Dot", empty second text, rate, count, loop.
        frameCount = record + 7 + 4 + 4;
        // Strings are stored as a 4-byte length and their characters, so "Dot" takes 7 bytes and
        // the empty text 4. With the 4-byte rate the frame count is at record + 15; the 4-byte
        // count and 1-byte loop flag put the texture name at record + 20.
        textureName = frameCount + 4 + 1;
        // From here the tests patch width at +0, height at +4, bits a pixel at +8, data size at
        // +16, alpha size at +20 and encoding at +24.
        header = textureName + 7;
    }
};

class SpritePack : public ::testing::Test
{
protected:
    // Opens the bytes as the game opens its pack, with textures off.
    KSVISpritePack& Open(const std::vector<uint8_t>& bytes)
    {
        // The same path is used each time, so tests that loop close the pack before they come back
        // here to overwrite the file.
        std::string path = folder.File("2DArt.kvt");
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        EXPECT_TRUE(pack.Open(path.c_str(), "rb"));
        return pack;
    }

    // Members are destroyed in reverse order, so the pack goes before the folder that holds its
    // file.
    TempFolder folder;
    KSVISpritePack pack{false};
    DebugOutputCapture output;
};

TEST_F(SpritePack, FindsByWholeNameOrFileNamePartFirstEntryInFileOrderWinsCaseIgnored)
{
    CSpritePackWriter writer;
    const char* entries[] = {"Ships\\Ship", "Menu/Button", "Explosion", "B\\Twin", "Twin", "CaseName"};
    for (const char* entry : entries)
        writer.Add(OneFrameSprite("x", DistinctPicture(1, 1)), entry);
    Open(writer.Build());

    struct Case
    {
        const char* name;
        int32_t index;
    } cases[] = {
        {"Ships\\Ship", 0}, {"Ship", 0},         {"A/Ship", 0},    {"Other\\Ship", 0}, {"SHIPS\\SHIP", 0},
        {"Button", 1},      {"x\\button", 1},    {"Menu/Button", 1}, {"explosion", 2},
        // Entry 3 matches by its file-name part before entry 4 matches whole.
        {"Twin", 3},        {"casename", 5},     {"Missing", -1},  {"Ships\\Shi", -1}, {"", -1},
    };
    // A name matches an entry whole or by the part after its last separator, and the first match
    // in file order is taken. "Other\Ship" thus finds "Ships\Ship" at 0, while "Ships\Shi" is only
    // a beginning and finds nothing.
    for (const Case& c : cases)
        EXPECT_EQ(pack.Find(CGameString(c.name)), c.index) << c.name;
}

TEST_F(SpritePack, LoadsAFoundSpriteAndRereadsTheDirectoryAfterClose)
{
    DotPack dot;
    Open(dot.bytes);
    CKVSprite sprite;
    ASSERT_TRUE(pack.LoadSprite(&sprite, CGameString("dot"), -1, -1));
    // The message has 'Dot' although "dot" was asked for: the name comes from the pack, not from
    // the caller.
    EXPECT_TRUE(output.Contains("KSVISpritePack:: Loading Texture from Pack: 'Dot'\n"));
    EXPECT_STREQ(sprite.m_name.CStr(), "Dot");
    EXPECT_EQ(sprite.m_frameRate, 10);
    ASSERT_EQ(sprite.m_frameCount, 1);
    ASSERT_NE(sprite.m_pFirstFrame, nullptr);
    EXPECT_EQ(sprite.m_pFirstFrame->m_anchorX, -1);
    EXPECT_EQ(sprite.m_pFirstFrame->m_values[1], 5);
    EXPECT_EQ(sprite.m_pFirstFrame->m_values[2], 7);
    // Without textures the frame keeps its pixels and alpha map.
    EXPECT_NE(sprite.m_pFirstFrame->m_pPixels, nullptr);
    EXPECT_NE(sprite.m_pFirstFrame->m_pAlpha, nullptr);
    EXPECT_EQ(sprite.m_pFirstFrame->m_pTexture, nullptr);

    EXPECT_FALSE(pack.LoadSprite(&sprite, CGameString("Missing"), -1, -1));

    // Close drops the directory, so the Find after reopening has to read it from the file again. A
    // directory kept from the old file would give wrong indexes for a new one.
    pack.Close();
    EXPECT_EQ(pack.m_pDirectory, nullptr);
    ASSERT_TRUE(pack.Open(folder.File("2DArt.kvt").c_str(), "rb"));
    EXPECT_EQ(pack.Find(CGameString("Dot")), 0);
}

// Every cut of a pack short of its end fails the load: inside the
// directory the name is not found, inside the record the read is incomplete.
TEST_F(SpritePack, EveryTruncationFailsTheLoad)
{
    DotPack dot;
    // Starts at 0, where even the entry count is missing, and stops one byte short of the whole
    // pack.
    for (size_t length = 0; length < dot.bytes.size(); ++length)
    {
        std::vector<uint8_t> cut(dot.bytes.begin(), dot.bytes.begin() + static_cast<ptrdiff_t>(length));
        Open(cut);
        CKVSprite sprite;
        EXPECT_FALSE(pack.LoadSprite(&sprite, CGameString("Dot"), -1, -1)) << "cut at " << length;
        pack.Close();
    }
    // The uncut pack loads through the same object, so the failures above come from the cuts and
    // not from the pack's state.
    Open(dot.bytes);
    CKVSprite sprite;
    EXPECT_TRUE(pack.LoadSprite(&sprite, CGameString("Dot"), -1, -1));
}

TEST_F(SpritePack, CorruptFieldsFailTheLoadInsteadOfOverrunning)
{
    struct Case
    {
        const char* what;
        std::function<void(DotPack&)> damage;
    } cases[] = {
        {"count larger than the file holds", [](DotPack& p) { PatchInt32(p.bytes, 0, 0x7FFFFFFF); }},
        {"negative count", [](DotPack& p) { PatchInt32(p.bytes, 0, -3); }},
        {"record offset past the end", [](DotPack& p) { PatchInt32(p.bytes, 4 + 276, 1 << 30); }},
        {"negative record offset", [](DotPack& p) { PatchInt32(p.bytes, 4 + 276, -8); }},
        {"sprite name longer than the file", [](DotPack& p) { PatchInt32(p.bytes, p.record, 1 << 28); }},
        {"negative frame count", [](DotPack& p) { PatchInt32(p.bytes, p.frameCount, -1); }},
        {"more frames than stored", [](DotPack& p) { PatchInt32(p.bytes, p.frameCount, 1000000); }},
        {"texture name longer than the file", [](DotPack& p) { PatchInt32(p.bytes, p.textureName, 0x7FFFFFF0); }},
        {"width 0", [](DotPack& p) { PatchInt32(p.bytes, p.header + 0, 0); }},
        {"negative height", [](DotPack& p) { PatchInt32(p.bytes, p.header + 4, -2); }},
        {"width beyond the pixel data", [](DotPack& p) { PatchInt32(p.bytes, p.header + 0, 3000); }},
        {"16 bits a pixel", [](DotPack& p) { PatchInt32(p.bytes, p.header + 8, 16); }},
        {"data size short of the picture", [](DotPack& p) { PatchInt32(p.bytes, p.header + 16, 11); }},
        {"data size past the end", [](DotPack& p) { PatchInt32(p.bytes, p.header + 16, 1 << 30); }},
        {"negative data size", [](DotPack& p) { PatchInt32(p.bytes, p.header + 16, -12); }},
        {"alpha map short of the picture", [](DotPack& p) { PatchInt32(p.bytes, p.header + 20, 3); }},
        {"negative alpha size", [](DotPack& p) { PatchInt32(p.bytes, p.header + 20, -4); }},
        {"encoding 2", [](DotPack& p) { PatchInt32(p.bytes, p.header + 24, 2); }},
        {"encoding -1", [](DotPack& p) { PatchInt32(p.bytes, p.header + 24, -1); }},
    };
    // The 2 x 2 picture needs 2 * 2 * 3 = 12 bytes of pixels and 4 of alpha, so the sizes 11 and 3
    // are each one byte short. A width of 3000 would need 18000 bytes. In the directory, 4 + 276
    // is the offset field of the first entry, after the count and the name field.
    for (const Case& c : cases)
    {
        // A fresh pack for each case, so that the damage does not add up.
        DotPack dot;
        c.damage(dot);
        Open(dot.bytes);
        CKVSprite sprite;
        EXPECT_FALSE(pack.LoadSprite(&sprite, CGameString("Dot"), -1, -1)) << c.what;
        pack.Close();
    }
}

TEST_F(SpritePack, JpegRecordsOfAnotherSizeOrDepthAreRefused)
{
    struct Case
    {
        const char* what;
        int32_t width;
        int32_t height;
        int32_t bitsPerPixel;
    } cases[] = {
        {"wider than its stream", 9, 8, 24},
        {"taller than its stream", 8, 9, 24},
        {"32 bits a pixel", 8, 8, 32},
    };
    for (const Case& c : cases)
    {
        PackSprite sprite;
        sprite.name = "Shot";
        PackFrame frame;
        frame.texture = MakeTextureRecord("Shot", DistinctPicture(8, 8), PackEncoding::Jpeg, false);
        // The record is changed after encoding, so the JPEG stream still describes 8 x 8 pixels. A
        // 9 x 8 record would have the loader expect more pixels than decoding gives.
        frame.texture.width = c.width;
        frame.texture.height = c.height;
        frame.texture.bitsPerPixel = c.bitsPerPixel;
        sprite.frames.push_back(frame);
        CSpritePackWriter writer;
        writer.Add(sprite);
        Open(writer.Build());
        CKVSprite loaded;
        EXPECT_FALSE(pack.LoadSprite(&loaded, CGameString("Shot"), -1, -1)) << c.what;
        pack.Close();
    }
}

TEST_F(SpritePack, AnEntryNameFillingItsWholeFieldIsCutAtTheField)
{
    DotPack dot;
    // Fills the first entry's name field completely, with no terminator, and leaves the record
    // offset behind it as it was.
    std::memset(&dot.bytes[4], 'n', 276);
    Open(dot.bytes);
    // One byte of the 276 goes to the terminator, so 275 characters remain. The sound library
    // differs here: it matches on all the bytes of its name field.
    EXPECT_EQ(pack.Find(CGameString(std::string(275, 'N').c_str())), 0);
    CKVSprite sprite;
    // LoadAt goes by index and needs no name. The pack has one entry, so 1 is just past the end
    // and is refused like -1.
    EXPECT_TRUE(pack.LoadAt(0, &sprite, -1, -1));
    EXPECT_FALSE(pack.LoadAt(1, &sprite, -1, -1));
    EXPECT_FALSE(pack.LoadAt(-1, &sprite, -1, -1));
}
} // namespace
