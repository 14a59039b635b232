/*
 * Runs the game's whole start-up once in a temporary folder and checks how it ends. The test
 * points the data home and the working folder there, swaps the message box and the debug output
 * for hooks, and calls RunGame. It puts these process-wide settings back before it judges the
 * status, the number of boxes, the log text and the saved settings file.
 */
#include "engine/app/GameException.h"
#include "engine/app/GameMain.h"
#include "engine/app/GameTrace.h"
#include "engine/app/LogFile.h"
#include "tests/support/lib/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
int g_boxes = 0;
void CountBox(const char*, const char*, int) { ++g_boxes; }
void Silent(const char*) {}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The whole start-up in a folder without the game's data: the missing
// sprite pack ends it through the fatal path.
TEST(FatalStart, MissingSpritePack)
{
    TempFolder folder;
    // getenv gives null for an unset variable, so an empty string stands for unset here and the
    // restore below then unsets it.
    std::string oldHome = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    ::setenv("XDG_DATA_HOME", folder.File("xdg").c_str(), 1);
    std::filesystem::path oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    QRNGameException::SetMessageBoxHook(CountBox);
    SetDebugOutputHook(Silent);
    g_boxes = 0;

    int status;
    {
        // The relative name lands in the temporary folder because the working folder was changed
        // first. The inner scope destroys the log object before its text is read.
        CLogFile log("GameLog.txt");
        status = RunGame();
    }

    SetDebugOutputHook(nullptr);
    QRNGameException::SetMessageBoxHook(nullptr);
    std::filesystem::current_path(oldCwd);
    if (oldHome.empty())
        ::unsetenv("XDG_DATA_HOME");
    else
        ::setenv("XDG_DATA_HOME", oldHome.c_str(), 1);

    EXPECT_EQ(status, 1);
    EXPECT_EQ(g_boxes, 1);
    std::vector<unsigned char> bytes = ReadWholeFile(folder.File("GameLog.txt"));
    std::string log(bytes.begin(), bytes.end());
    EXPECT_EQ(log.rfind("Crestwing Started!\n==================\nKestrova Studios: Crestwing\nv1.5\n\n", 0), 0u);
    EXPECT_NE(log.find("- Usable AGP Video Memory: "), std::string::npos);
    // The thrower, main's handler and the destructor each shut down.
    EXPECT_EQ(Count(log, "\n-Maximum VideoMemory Usage "), 3u);
    EXPECT_EQ(Count(log, "Saving Settings File!\n"), 3u);
    EXPECT_NE(log.find("Exception Occured!\nFile: VexorApplicationManager\nLine: "), std::string::npos);
    EXPECT_NE(log.find("Description: 'File 2DArt.kvt Not Found!'\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder.File("xdg/Kestrova Studios Crestwing/GameSettings.dat")));
}
} // namespace
