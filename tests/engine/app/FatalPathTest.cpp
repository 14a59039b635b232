// The fatal path of the whole run: whatever the failing code holds (the
// device handshake, a live list's lock) and whatever it throws, the program
// ends through the shutdown, one report and status 1, and never hangs.

#include "engine/app/ApplicationManager.h"
#include "engine/app/DeviceLock.h"
#include "engine/app/GameException.h"
#include "engine/app/GameMain.h"
#include "engine/app/GameTrace.h"
#include "engine/app/LoadingThread.h"
#include "engine/app/LogFile.h"
#include "engine/app/VexorApplicationManager.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/sound/LiveList.h"
#include "tests/support/lib/TempFolder.h"
#include "tests/support/lib/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <new>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace
{
using namespace std::chrono_literals;

int g_boxes = 0;
std::string g_boxText;
void CountBox(const char*, const char* text, int)
{
    ++g_boxes;
    g_boxText = text;
}
void Silent(const char*) {}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class FatalPath : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_boxes = 0;
        g_boxText.clear();
        QRNGameException::SetMessageBoxHook(CountBox);
        SetDebugOutputHook(Silent);
        ClearPendingFatal();
        m_oldHome = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        ::setenv("XDG_DATA_HOME", folder.File("xdg").c_str(), 1);
    }
    void TearDown() override
    {
        CLoadingThread::Join();
        CTextureCreationLock::SetSceneFlag(nullptr);
        ClearPendingFatal();
        SetDebugOutputHook(nullptr);
        QRNGameException::SetMessageBoxHook(nullptr);
        if (m_oldHome.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", m_oldHome.c_str(), 1);
    }
    std::string LogText()
    {
        std::vector<unsigned char> bytes = ReadWholeFile(folder.File("GameLog.txt"));
        return std::string(bytes.begin(), bytes.end());
    }

    TempFolder folder;
    std::string m_oldHome;
};

// The loading thread waits inside the texture side of the handshake, or
// for a live list, while the main thread holds what it waits for and meets
// a fatal error there.
struct HeldCase
{
    const char* name;
    // The loading thread's work: it says when it is about to wait.
    void (*worker)(void* arrived);
    // The main thread, once the worker waits: holds the thing and fails.
    std::function<void(CApplicationManager& manager)> failWhileHolding;
};

void PrintTo(const HeldCase& c, std::ostream* out)
{
    *out << c.name;
}

struct ListItem : CLiveListLink<ListItem>
{
};
constinit CLiveList<ListItem> g_list;
ListItem g_listed;
ListItem g_joining;

std::atomic<bool> g_arrived{false};
// When the main thread met its fatal error.
std::chrono::steady_clock::time_point g_failedAt;

void Upload(void*)
{
    g_arrived = true;
    CTextureCreationLock upload;
}

void JoinList(void*)
{
    g_arrived = true;
    g_list.Add(&g_joining);
}

// Gives the worker time to be inside its wait.
void WaitForWorker()
{
    while (!g_arrived.load())
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(100ms);
    g_failedAt = std::chrono::steady_clock::now();
}

const HeldCase HeldCases[] = {
    {"LoadingFrame", Upload,
     [](CApplicationManager&) {
         CLoadingFrameLock frame;
         WaitForWorker();
         GameFatal("GraphicsLayer", 1, "Trying to draw a text without setting a font!");
     }},
    {"InScene", Upload,
     [](CApplicationManager& manager) {
         // A scene that only its EndScene would close.
         manager.m_pGraphics = new CGraphicsLayer(nullptr);
         manager.m_pGraphics->m_inScene = 1;
         WaitForWorker();
         GameFatal("Texture", 481, " This type of JPEG format is not supported!");
     }},
    {"LiveListWalk", JoinList,
     [](CApplicationManager&) {
         g_list.Add(&g_listed);
         g_list.ForEach([](ListItem&) {
             WaitForWorker();
             GameFatal("SoundLayer", 2, "CKSVOggStream:: OpenAL error was raised.");
         });
     }},
};

class FatalWithLocksHeld : public FatalPath, public ::testing::WithParamInterface<HeldCase>
{
};

TEST_P(FatalWithLocksHeld, EndsThroughTheReportWithinASecond)
{
    g_arrived = false;
    const HeldCase& c = GetParam();
    CLogFile log(folder.File("GameLog.txt").c_str());
    int status = -1;
    {
        Watchdog watchdog(10s, "the fatal path");
        status = RunWithFatalPath([&](CApplicationManager*& manager) {
            manager = new CVexorApplicationManager(false);
            CLoadingThread loader;
            loader.Start(c.worker, nullptr);
            c.failWhileHolding(*manager);
        });
    }
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_failedAt).count();
    EXPECT_EQ(status, 1);
    EXPECT_LT(seconds, 1.0);
    EXPECT_EQ(g_boxes, 1) << "one report, nothing from the worker after it";
    EXPECT_EQ(g_boxText.rfind("Exception Occured!\n", 0), 0u) << g_boxText;
    EXPECT_TRUE(CLoadingThread::IsFinished());
    EXPECT_NE(LogText().find("Exception Occured!"), std::string::npos);
    // The thrower, the handler and the destructor each shut down.
    EXPECT_EQ(Count(LogText(), "\n-Maximum VideoMemory Usage "), 3u);
    EXPECT_TRUE(DeviceLock.try_lock()) << "the handshake is free again";
    DeviceLock.unlock();
}

INSTANTIATE_TEST_SUITE_P(Probes, FatalWithLocksHeld, ::testing::ValuesIn(HeldCases),
                         [](const ::testing::TestParamInfo<HeldCase>& info) { return info.param.name; });

// Exceptions that are no fatal error of the game, thrown on the main
// thread: the same path, with what the exception says.
TEST_F(FatalPath, ForeignExceptionsOnTheMainThreadAreFatalErrors)
{
    struct Case
    {
        const char* what;
        std::function<void()> raise;
        const char* description;
    };
    const Case cases[] = {
        {"a thread that cannot start",
         [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); },
         "Resource temporarily unavailable"},
        {"memory that runs out", [] { throw std::bad_alloc(); }, "std::bad_alloc"},
        {"something else", [] { throw 42; }, "Unspecified Error!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        g_boxes = 0;
        std::filesystem::remove_all(folder.File("xdg"));
        int status = -1;
        {
            CLogFile log(folder.File("GameLog.txt").c_str());
            status = RunWithFatalPath([&](CApplicationManager*& manager) {
                manager = new CVexorApplicationManager(false);
                c.raise();
            });
        }
        EXPECT_EQ(status, 1);
        EXPECT_EQ(g_boxes, 1);
        EXPECT_EQ(g_boxText.rfind("Exception Occured!\nFile: GameMain\nLine: ", 0), 0u) << g_boxText;
        EXPECT_NE(g_boxText.find(std::string("Description: '") + c.description + "'\n"), std::string::npos)
            << g_boxText;
        std::string text = LogText();
        EXPECT_NE(text.find("Exception Occured!\nFile: GameMain\n"), std::string::npos);
        EXPECT_EQ(Count(text, "Saving Settings File!\n"), 3u) << text;
        EXPECT_TRUE(std::filesystem::exists(folder.File("xdg/Kestrova Studios Crestwing/GameSettings.dat")));
    }
}

// Two fatal errors do not nest: what another thread recorded once the main
// thread had failed (a worker that went on after its wait gave up) is not
// reported after the main thread's error.
TEST_F(FatalPath, OneFatalErrorIsReported)
{
    int status = RunWithFatalPath([](CApplicationManager*& manager) {
        manager = new CVexorApplicationManager(false);
        RecordFatal("KSVAudioBuffer", 3, "CKSVAudioBuffer:: Failed copying audio data to AudioLibrary Buffer");
        GameFatal("GraphicsLayer", 1, "Trying to draw a text without setting a font!");
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(g_boxes, 1);
    EXPECT_NE(g_boxText.find("'Trying to draw a text without setting a font!'"), std::string::npos) << g_boxText;
    EXPECT_FALSE(HasPendingFatal());
}

// A fatal error raised by one of the shutdown's releases comes back into
// the shutdown through the fatal path: that inner shutdown only logs and
// saves again, and does not run the releases inside themselves.
std::string g_shutdownOutput;
bool g_reentered = false;
void ShutDownAgainInsideTheRelease(const char* text)
{
    g_shutdownOutput += text;
    if (!g_reentered && std::string(text).find("GraphicsLayer Destroyed") != std::string::npos)
    {
        g_reentered = true;
        g_pApplicationManager->Shutdown();
    }
}

TEST_F(FatalPath, AShutdownInsideTheShutdownsReleasesDoesNotReleaseAgain)
{
    g_shutdownOutput.clear();
    g_reentered = false;
    CApplicationManager manager(false);
    manager.m_pGraphics = new CGraphicsLayer(nullptr);
    SetDebugOutputHook(ShutDownAgainInsideTheRelease);
    manager.Shutdown();
    SetDebugOutputHook(Silent);
    EXPECT_TRUE(g_reentered);
    EXPECT_EQ(manager.m_pGraphics, nullptr);
    EXPECT_EQ(Count(g_shutdownOutput, "[CGraphicsLayer] GraphicsLayer Destroyed!\r\n"), 1u) << g_shutdownOutput;
    EXPECT_EQ(Count(g_shutdownOutput, "\n-Maximum VideoMemory Usage "), 2u);
}
// The whole start-up in a folder without the game's data: the missing
// sprite pack ends it through the fatal path.
TEST(FatalStart, MissingSpritePack)
{
    TempFolder folder;
    std::string oldHome = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    ::setenv("XDG_DATA_HOME", folder.File("xdg").c_str(), 1);
    std::filesystem::path oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    QRNGameException::SetMessageBoxHook(CountBox);
    SetDebugOutputHook(Silent);
    g_boxes = 0;

    int status;
    {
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
