// write_save_slot: the slot and screenshot files an end-to-end set-up asks
// for, read back by the game's own readers; options it cannot take.

#include "engine/io/GameFile.h"
#include "frontend/SaveGameManager.h"
#include "platform/Bmp.h"
#include "tests/support/lib/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace
{
// Goes through the shell, so callers quote paths and dates with spaces. The error output is
// dropped because refusals are expected here. The status of std::system has to be unpacked first;
// -1 stands for a run that did not exit normally.
int RunWriter(const std::string& arguments)
{
    const char* build = std::getenv("CRESTWING_BUILD_DIR");
    const std::string program = std::string(build && *build ? build : "..") + "/tools/write_save_slot";
    const int status = std::system((program + " " + arguments + " 2> /dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(WriteSaveSlot, WritesWhatTheGameReads)
{
    TempFolder folder;
    ASSERT_EQ(RunWriter("'" + folder.Path() + "' 7 --level 22 --score 4321 --difficulty 2 --saves-left 2 --lives 1 "
                  "--date 'Sun Dec 31 23:59:59 2023' --screenshot 20A0F0"),
              0);
    SaveSlot slot;
    CGameFile file;
    ASSERT_TRUE(file.Open(folder.File("slot7.dat").c_str(), "rb"));
    ASSERT_TRUE(CSaveGameManager::ReadSlotFile(file, slot));
    // The name stored inside says game7.dat although the file is slot7.dat.
    EXPECT_STREQ(slot.m_name.CStr(), "game7.dat");
    // The date was passed without a line end, and the writer adds the one the stored form has.
    EXPECT_STREQ(slot.m_date.CStr(), "Sun Dec 31 23:59:59 2023\n");
    EXPECT_EQ(slot.m_progress.m_levelIndex, 22);
    EXPECT_EQ(slot.m_progress.m_totalScore, 4321);
    EXPECT_EQ(slot.m_progress.m_difficulty, 2);
    EXPECT_EQ(slot.m_progress.m_savesLeft, 2);
    EXPECT_EQ(slot.m_progress.m_lives, 1);
    EXPECT_EQ(slot.m_progress.m_hull, 250) << "what is not given keeps its default";

    std::vector<uint32_t> pixels;
    ASSERT_TRUE(platform::ReadBmpFileScaled(folder.File("screenshot7.dat").c_str(), 800, 600, pixels));
    // The picture has one colour, so the first and the last pixel suffice at whatever size it was
    // stored; FF is the alpha over the given 20A0F0.
    EXPECT_EQ(pixels.front(), 0xFF20A0F0u);
    EXPECT_EQ(pixels.back(), 0xFF20A0F0u);

    // Without a date: now, in the form the game writes.
    ASSERT_EQ(RunWriter("'" + folder.Path() + "' 0"), 0);
    CGameFile now;
    ASSERT_TRUE(now.Open(folder.File("slot0.dat").c_str(), "rb"));
    ASSERT_TRUE(CSaveGameManager::ReadSlotFile(now, slot));
    std::time_t when = 0;
    // Only the form of the date is checked, as the time itself depends on the run.
    EXPECT_TRUE(CSaveGameManager::DateToTime(slot.m_date.CStr(), when)) << slot.m_date.CStr();
    EXPECT_FALSE(std::filesystem::exists(folder.File("screenshot0.dat")));
}

TEST(WriteSaveSlot, RefusesWhatItCannotWrite)
{
    TempFolder folder;
    const std::string path = "'" + folder.Path() + "'";
    // The slot is missing, above 7 or below 0, or an option lacks its value, has a bad one or is
    // unknown. All end with 2, before anything is written.
    for (const std::string& arguments : {path, path + " 8", path + " -1", path + " 3 --level", path + " 3 --level x",
                                         path + " 3 --colour 1", path + " 3 --screenshot blue"})
        EXPECT_EQ(RunWriter(arguments), 2) << arguments;
    // These arguments are well formed, but the folder does not exist, so the writing fails with 1.
    EXPECT_EQ(RunWriter("'" + folder.File("missing") + "' 3"), 1);
    // Also shows that the missing folder was not created.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}
