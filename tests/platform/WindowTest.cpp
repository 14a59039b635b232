/*
 * Exercises three parts of the platform layer: the letterbox arithmetic on plain numbers, the data
 * folder and path rules under altered environment variables, and the window's message pump fed
 * with hand-made SDL events. The folder test changes process-wide state and a directory on disk,
 * so its saving and restoring steps must stay around the checks. The pump test depends on queue
 * order: it empties the queue, installs a handler, pushes its events, then reads the results call
 * by call.
 */
#include "platform/Letterbox.h"
#include "platform/Paths.h"
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{
TEST(Letterbox, LargestFourToThreeRectangleCentred)
{
    struct Case
    {
        int width, height;
        platform::LetterboxRect expected;
    } cases[] = {
        {800, 600, {0, 0, 800, 600}},
        {1280, 720, {160, 0, 960, 720}},
        {1600, 1200, {0, 0, 1600, 1200}},
        {800, 800, {0, 100, 800, 600}},
        {1920, 1080, {240, 0, 1440, 1080}},
    };
    // At 1280x720 the height limits the picture: 720 * 4 / 3 = 960 wide, leaving (1280 - 960) / 2
    // = 160 at each side. At 800x800 the width limits it: 600 high, with bars of 100 above and
    // below.
    for (const Case& c : cases)
    {
        platform::LetterboxRect r = platform::ComputeLetterbox(c.width, c.height, 800, 600);
        EXPECT_EQ(r.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(r.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(r.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(r.height, c.expected.height) << c.width << "x" << c.height;
    }
}

TEST(Paths, UserDataFolderFollowsXdgThenHome)
{
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into strings at once, because setenv and unsetenv may invalidate the pointers that
    // getenv returned.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    std::filesystem::path base = std::filesystem::temp_directory_path() / "crestwing-paths-test";
    // Clears what an interrupted run may have left, so the is_directory checks below show that
    // UserDataFolder itself created the folders.
    std::filesystem::remove_all(base);

    ::setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
    // EXPECT rather than ASSERT, so that a mismatch still lets the test reach the lines that
    // restore the environment.
    EXPECT_EQ(platform::UserDataFolder(), (base / "xdg").string());
    EXPECT_TRUE(std::filesystem::is_directory(base / "xdg"));

    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", (base / "home").c_str(), 1);
    EXPECT_EQ(platform::UserDataFolder(), (base / "home/.local/share").string());
    EXPECT_TRUE(std::filesystem::is_directory(base / "home/.local/share"));

    // A relative XDG_DATA_HOME is invalid and ignored.
    ::setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(platform::UserDataFolder(), (base / "home/.local/share").string());

    EXPECT_EQ(platform::NativePath("Data\\Levels\\Level0.KVL"), "Data/Levels/Level0.KVL");

    // An empty saved value stands for a variable that was not set, so it is removed again rather
    // than set to nothing.
    if (savedXdg.empty())
        ::unsetenv("XDG_DATA_HOME");
    else
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    ::setenv("HOME", savedHome.c_str(), 1);
    std::filesystem::remove_all(base);
}

void PushWindowEvent(uint32_t windowId, uint8_t which)
{
    // A local is enough, since SDL_PushEvent copies the event into the queue.
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = which;
    SDL_PushEvent(&event);
}

std::vector<int> g_rawTypes;
void RecordRaw(const void* event, void*) { g_rawTypes.push_back(static_cast<const SDL_Event*>(event)->type); }

// One window message a call; every input event is drained at once, even
// when it stands behind window messages.
TEST(Window, OneMessageACallAndInputNeverWaits)
{
    ASSERT_TRUE(platform::Window::Initialize());
    platform::Window window;
    ASSERT_TRUE(window.Create("pump test", 800, 600));
    int width = 0, height = 0;
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    // Creating a window can queue messages of its own; they are used up here so that the calls
    // below return just what this test pushes.
    while (window.PumpMessage() != platform::WindowMessage::None)
    {
    }

    g_rawTypes.clear();
    platform::SetRawInputHandler(RecordRaw, nullptr);
    PushWindowEvent(window.NativeId(), SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(window.NativeId() + 1000, SDL_WINDOWEVENT_CLOSE); // another window: ignored
    PushWindowEvent(window.NativeId(), SDL_WINDOWEVENT_CLOSE);
    SDL_Event key = {};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    SDL_PushEvent(&key);

    // One call reports the focus change and also hands the key to RecordRaw, though the key was
    // pushed last. The next call skips the close of the foreign window and reports this window's
    // own.
    EXPECT_EQ(window.PumpMessage(), platform::WindowMessage::SetFocus);
    EXPECT_EQ(g_rawTypes, (std::vector<int>{SDL_KEYDOWN})) << "the key behind two window events came at once";
    EXPECT_EQ(window.PumpMessage(), platform::WindowMessage::Destroy);
    window.PostQuit();
    // The quit request is reported once; the call after it finds nothing left.
    EXPECT_EQ(window.PumpMessage(), platform::WindowMessage::Quit);
    EXPECT_EQ(window.PumpMessage(), platform::WindowMessage::None);
    platform::SetRawInputHandler(nullptr, nullptr);
}
} // namespace
