/*
 * Checks the game's string class: its stored form in files, file-name matching, comparison and
 * editing. The stored form is a 4-byte length, low byte first, followed by the characters without
 * a terminator. An empty string may hold a null pointer, so several tests look at CStr() itself,
 * which Equals cannot tell from "".
 */
#include "engine/io/GameFile.h"
#include "engine/io/GameString.h"
#include "tests/support/lib/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

struct StreamCase
{
    const char* text;
    Bytes stored;
};

class GameStringStream : public ::testing::TestWithParam<StreamCase>
{
};

TEST_P(GameStringStream, WritesTheStoredFormAndReadsItBack)
{
    const StreamCase& c = GetParam();
    TempFolder folder;
    std::string path = folder.File("s.bin");
    {
        // The block ends the writer's life, so the file is closed before its bytes are read back.
        CGameFile file(path.c_str(), "wb");
        ASSERT_TRUE(CGameString(c.text).Write(file));
    }
    EXPECT_EQ(ReadWholeFile(path), c.stored);

    CGameFile file(path.c_str(), "rb");
    // Starts with other text, to show that Read replaces it even when the stored length is 0.
    CGameString read("previous");
    ASSERT_TRUE(read.Read(file));
    EXPECT_TRUE(read.Equals(c.text));
    EXPECT_EQ(read.GetLength(), static_cast<int32_t>(std::string(c.text).size()));
}

INSTANTIATE_TEST_SUITE_P(Forms, GameStringStream,
                         ::testing::Values(StreamCase{"", {0, 0, 0, 0}},
                                           StreamCase{"abc", {3, 0, 0, 0, 'a', 'b', 'c'}}));

TEST(GameStringRead, NegativeLengthIsEmptyAndReadsNoCharacters)
{
    TempFolder folder;
    std::string path = folder.File("s.bin");
    // The length bytes FE FF FF FF, low byte first, are -2. Read reports success, drops the old
    // text and stops at position 4, leaving 'x' and 'y' for the next reader.
    ASSERT_TRUE(WriteWholeFile(path, {0xFE, 0xFF, 0xFF, 0xFF, 'x', 'y'}));
    CGameFile file(path.c_str(), "rb");
    CGameString read("old");
    EXPECT_TRUE(read.Read(file));
    EXPECT_EQ(read.CStr(), nullptr);
    EXPECT_EQ(file.Tell(), 4);
}

TEST(GameStringRead, LengthBeyondTheFileFailsWithoutReading)
{
    struct Case
    {
        Bytes stored;
    } cases[] = {
        {{5, 0, 0, 0, 'a', 'b'}},             // cut short
        {{0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'}}, // a corrupt, huge length
        {{1, 0}},                              // no whole length
    };
    // The length is held against the bytes left: 5 is more than the 2 that follow, and so is
    // 0x7FFFFFFF. The last case ends inside the length field itself.
    for (const Case& c : cases)
    {
        TempFolder folder;
        std::string path = folder.File("s.bin");
        ASSERT_TRUE(WriteWholeFile(path, c.stored));
        CGameFile file(path.c_str(), "rb");
        CGameString read;
        EXPECT_FALSE(read.Read(file));
        // Refused on its length alone: nothing allocated for it, no
        // character read.
        EXPECT_EQ(read.CStr(), nullptr);
        // The two-byte file has no whole length, so no position is expected for it.
        if (c.stored.size() >= 4)
        {
            EXPECT_EQ(file.Tell(), 4);
        }
    }
}

TEST(GameStringNames, FileNamePart)
{
    struct Case
    {
        const char* path;
        const char* name;
    } cases[] = {
        {"Data\\Levels\\Level0.KVL", "Level0.KVL"},
        {"a/b\\c.x", "c.x"},
        {"a\\b/c.x", "c.x"},
        {"plain", "plain"},
        {"Data\\", ""},
    };
    // The name starts after the last separator of either kind. A path that ends in one has an
    // empty name.
    for (const Case& c : cases)
        EXPECT_TRUE(CGameString(c.path).GetFileName().Equals(c.name)) << c.path;
    EXPECT_EQ(CGameString().GetFileName().CStr(), nullptr);
    EXPECT_TRUE(CGameString("level0.kvl").EqualsFileNameNoCase("Data\\Levels\\Level0.KVL"));
    // The folder part is dropped on both sides before comparing, so different folders still match.
    EXPECT_TRUE(CGameString("Data/Other/LEVEL0.kvl").EqualsFileNameNoCase("Data\\Levels\\Level0.KVL"));
    EXPECT_FALSE(CGameString("Level0.KV").EqualsFileNameNoCase("Level0.KVL"));
}

TEST(GameStringCompare, EmptyEqualsNullAndCaseRules)
{
    CGameString empty;
    EXPECT_TRUE(empty.Equals(nullptr));
    EXPECT_TRUE(empty.Equals(""));
    EXPECT_TRUE(empty.EqualsNoCase(nullptr));
    EXPECT_TRUE(CGameString("HatchDropped.WAV").EqualsNoCase("hatchdropped.wav"));
    EXPECT_FALSE(CGameString("Hatch").EqualsNoCase("Hatch2"));
    EXPECT_FALSE(CGameString("Hatch").Equals("hatch"));
    EXPECT_TRUE(CGameString("a").NotEquals("b"));
}

TEST(GameStringEdit, SubstringAndConcat)
{
    struct Case
    {
        int start;
        // One past the last character taken; -1 means to the end, and an end beyond the text is
        // cut to it. For example 0 and 3 give "abc", and 1 and 99 give "bcdef". An end before the
        // start gives an empty string.
        int end;
        const char* result;
    } cases[] = {{2, -1, "cdef"}, {4, 2, ""}, {0, 3, "abc"}, {1, 99, "bcdef"}, {10, -1, ""}};
    for (const Case& c : cases)
    {
        CGameString s("abcdef");
        // Substring changes the string in place, unlike Concat below.
        s.Substring(c.start, c.end);
        EXPECT_TRUE(s.Equals(c.result)) << c.start << ".." << c.end;
        EXPECT_EQ(s.GetLength(), static_cast<int32_t>(std::string(c.result).size()));
    }
    CGameString empty;
    empty.Substring(0, 2);
    EXPECT_EQ(empty.CStr(), nullptr);

    CGameString base("Data");
    EXPECT_TRUE(base.Concat("\\").Concat(CGameString("x")).Concat('y').Equals("Data\\xy"));
    EXPECT_TRUE(base.Equals("Data")) << "Concat makes a new string";
    EXPECT_TRUE(CGameString().Concat("").Equals(""));

    CGameString self("same");
    // The argument points into the string's own buffer. Assign has to keep those characters until
    // they are copied, or release nothing here.
    self.Assign(self.CStr());
    EXPECT_TRUE(self.Equals("same"));
}
} // namespace
