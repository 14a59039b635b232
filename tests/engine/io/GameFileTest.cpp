/*
 * Checks file access on real files in a temporary folder: plain reads, seeks and reopening first,
 * then replacing a file through a temporary one. CSafeFile writes to path + ".tmp" and puts it in
 * place of the target on Commit. If it is destroyed without a Commit, the old content stays and
 * the temporary file goes.
 */
#include "engine/io/GameFile.h"
#include "engine/io/SafeFile.h"
#include "tests/support/lib/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace
{
TEST(GameFile, WholeFieldsOnly)
{
    TempFolder folder;
    std::string path = folder.File("f.bin");
    ASSERT_TRUE(WriteWholeFile(path, {1, 2, 3, 4, 5, 6}));
    CGameFile file;
    ASSERT_TRUE(file.Open(path.c_str(), "rb"));
    unsigned char buffer[8] = {};
    EXPECT_FALSE(file.Read(buffer, 0)) << "a transfer of 0 bytes reports false";
    ASSERT_TRUE(file.Read(buffer, 4));
    EXPECT_EQ(buffer[3], 4);
    // The earlier read took 4 of the 6 bytes. A read that cannot be filled whole counts as failed,
    // so a caller needs no byte count.
    EXPECT_FALSE(file.Read(buffer, 4)) << "only 2 bytes are left";
}

TEST(GameFile, SizeKeepsThePosition)
{
    TempFolder folder;
    std::string path = folder.File("f.bin");
    ASSERT_TRUE(WriteWholeFile(path, {1, 2, 3, 4, 5, 6, 7}));
    CGameFile file(path.c_str(), "rb");
    ASSERT_TRUE(file.SeekSet(3));
    EXPECT_EQ(file.Size(), 7);
    EXPECT_EQ(file.Tell(), 3);
    // Offsets from the end are negative: 7 - 1 gives 6, and two back from there gives 4.
    ASSERT_TRUE(file.SeekEnd(-1));
    EXPECT_EQ(file.Tell(), 6);
    ASSERT_TRUE(file.SeekCur(-2));
    EXPECT_EQ(file.Tell(), 4);
}

TEST(GameFile, GamePathsUseBackslashes)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.File("Data/Levels"));
    ASSERT_TRUE(WriteWholeFile(folder.File("Data/Levels/Level0.KVL"), {42}));
    std::string gamePath = folder.Path() + "\\Data\\Levels\\Level0.KVL";
    CGameFile file;
    ASSERT_TRUE(file.Open(gamePath.c_str(), "rb"));
    EXPECT_EQ(file.Size(), 1);
    // The object still has the first file open here. A failed Open has already closed it, so
    // IsOpen must report false afterwards.
    EXPECT_FALSE(file.Open(folder.File("missing").c_str(), "rb"));
    EXPECT_FALSE(file.IsOpen());
}

// Reopening goes through the virtual Close, so a derived file can drop what
// it read from the old one.
class CountingFile : public CGameFile
{
public:
    void Close() override
    {
        ++closes;
        CGameFile::Close();
    }
    int closes = 0;
};

TEST(GameFile, OpenClosesThroughTheVirtualClose)
{
    TempFolder folder;
    ASSERT_TRUE(WriteWholeFile(folder.File("a"), {1}));
    CountingFile file;
    ASSERT_TRUE(file.Open(folder.File("a").c_str(), "rb"));
    // Taken after the first Open, which may call Close as well; the difference of 1 then belongs
    // to the reopening alone.
    int before = file.closes;
    ASSERT_TRUE(file.Open(folder.File("a").c_str(), "rb"));
    EXPECT_EQ(file.closes, before + 1);
}

TEST(SafeFile, ReplacesOnlyOnCommit)
{
    TempFolder folder;
    std::string path = folder.File("GameSettings.dat");
    ASSERT_TRUE(WriteWholeFile(path, {1, 2, 3}));
    {
        CSafeFile file;
        ASSERT_TRUE(file.OpenForWriting(path.c_str()));
        int32_t value = 7;
        ASSERT_TRUE(file.Write(&value, 4));
        // Not committed: a write that failed half-way.
    }
    // Checked outside the block, once the destructor has run.
    EXPECT_EQ(ReadWholeFile(path), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    {
        CSafeFile file;
        ASSERT_TRUE(file.OpenForWriting(path.c_str()));
        int32_t value = 7;
        ASSERT_TRUE(file.Write(&value, 4));
        ASSERT_TRUE(file.Commit());
    }
    // The int32 7 lies in the file with its low byte first, and the three old bytes are gone
    // completely.
    EXPECT_EQ(ReadWholeFile(path), (std::vector<unsigned char>{7, 0, 0, 0}));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}
} // namespace
