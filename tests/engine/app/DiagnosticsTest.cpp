// The machine description of the start-up log and the usable video memory.

#include "engine/app/GameException.h"
#include "engine/app/GameMain.h"
#include "engine/app/GameTrace.h"
#include "engine/app/KSVDiagnosticsAndSystemInfo.h"
#include "engine/app/LogFile.h"
#include "tests/support/lib/TempFolder.h"
#include "tests/support/lib/TestNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace
{
// Feeds hand-built machine descriptions, video memory figures and meminfo text to the diagnostics
// functions, then compares the logged text or the returned numbers with exact expectations. The
// Diagnostics fixture routes debug output through Capture into g_output, the buffer that the
// report tests read back. Query lambdas hand their figures over through globals, which a test sets
// before it measures. Cases that change the environment or end the game run in child processes,
// which report their verdict through the exit code.
std::string g_output;
void Capture(const char* text)
{
    // Appends, so a report written in several pieces is still compared as one text.
    g_output += text;
}

// The output hook and the memory query outlive a single test, so TearDown takes both out again.
// Clearing g_output in SetUp matters because the tests compare the whole text, and a leftover from
// the test before would fail them.
class Diagnostics : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_output.clear();
        SetDebugOutputHook(Capture);
    }
    void TearDown() override
    {
        SetDebugOutputHook(nullptr);
        SetVideoMemoryQuery(nullptr);
    }
};

TEST_F(Diagnostics, TheReportKeepsItsHeadingsWithThisMachinesFiguresInSixtyFourBits)
{
    SystemDescription machine;
    machine.gpu.haveWindowSystem = true;
    machine.gpu.haveContext = true;
    // The version line of the report is built from these two numbers, giving "4.6"; the longer
    // version string below appears only in the driver line.
    machine.gpu.versionMajor = 4;
    machine.gpu.versionMinor = 6;
    machine.gpu.renderer = "Example GPU 9000";
    machine.gpu.vendor = "Example Inc.";
    machine.gpu.version = "4.6.0 Example 1.2";
    machine.gpu.totalVideoMemory = 8589934592; // 8 GiB: past 32 bits
    // An unknown figure is -1 in the description but is printed as 0 MB (0 Bytes), never as a
    // negative number.
    machine.gpu.freeVideoMemory = -1;          // the driver does not say
    machine.system = {"Linux", "6.1.0-18-amd64"};
    // The report's virtual memory is physical memory plus swap: 16000000000 + 1000000000 gives
    // 17000000000 in total, and 9000000000 + 500000000 gives 9500000000 free.
    machine.memory.totalPhysical = 16000000000;
    machine.memory.freePhysical = 9000000000;
    machine.memory.totalSwap = 1000000000;
    machine.memory.freeSwap = 500000000;
    LogSystemDiagnostics(machine);
    // An MB here is a million bytes with the rest cut off, not rounded: 8589934592 bytes print as
    // 8589 MB.
    EXPECT_EQ(g_output, "DirectX Information:\n"
                        "-----------------------\n"
                        "- DirectX Version: 4.6\n"
                        "\n"
                        "Video Card Information:\n"
                        "-----------------------\n"
                        "- Adapter: Example GPU 9000\n"
                        "- Adapter Driver: Example Inc., OpenGL 4.6.0 Example 1.2\n"
                        "- Total Video Memory: 8589 MB (8589934592 Bytes)\n"
                        "- Free  Video Memory: 0 MB (0 Bytes)\n"
                        "\n"
                        "System Information:\n"
                        "-------------------\n"
                        "- Windows Version: Linux (6.1.0-18-amd64)\n"
                        "- Total Physical Memory: 16000 MB (16000000000 Bytes)\n"
                        "- Free  Physical Memory: 9000 MB (9000000000 Bytes)\n"
                        "- Total Virtual Memory: 17000 MB (17000000000 Bytes)\n"
                        "- Free  Virtual Memory: 9500 MB (9500000000 Bytes)\n"
                        "\n");
}

TEST_F(Diagnostics, WithoutAContextTheReportEndsInTheFatalErrorAndWithoutAWindowSystemNothingIsWritten)
{
    // haveContext keeps its default here, which counts as no context. The renderer is filled in to
    // show that the report stops before it gets to the adapter.
    SystemDescription machine;
    machine.gpu.haveWindowSystem = true;
    machine.gpu.renderer = "never asked";
    machine.system = {"Linux", "6.1.0"};
    machine.memory.totalPhysical = 2048;
    try
    {
        LogSystemDiagnostics(machine);
        ADD_FAILURE() << "no fatal error";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.SourceFile(), "KSVDiagnosticsAndSystemInfo");
        EXPECT_EQ(error.Description(), "Could not create IDirect3D8");
    }
    // The heading and the version line are written before the throw, so they stay in the log ahead
    // of the error, with 0.0 as the version.
    EXPECT_EQ(g_output, "DirectX Information:\n-----------------------\n- DirectX Version: 0.0\n");

    g_output.clear();
    // The window system is asked about before the context: the same description, still without a
    // context, now returns normally instead of throwing.
    machine.gpu.haveWindowSystem = false;
    LogSystemDiagnostics(machine);
    EXPECT_EQ(g_output, "");
}

TEST_F(Diagnostics, ThisMachineIsDescribedThroughAThrowAwayContext)
{
    SystemDescription machine = DescribeSystem();
    // ctest runs with Mesa's offscreen driver: a context exists.
    ASSERT_TRUE(machine.gpu.haveContext);
    // Major and minor are folded into one number so that one comparison orders them: 3.3 gives 33
    // and 4.6 gives 46. The floor is the 3.3 core context that the game's window asks for.
    EXPECT_GE(machine.gpu.versionMajor * 10 + machine.gpu.versionMinor, 33);
    EXPECT_FALSE(machine.gpu.renderer.empty());
    EXPECT_EQ(machine.system.name, "Linux");
    // A memory figure that could not be read would be -1, so these checks also show that the
    // system's figures were found.
    EXPECT_GT(machine.memory.totalPhysical, 0);
    EXPECT_GT(machine.memory.freePhysical, 0);
    LogSystemDiagnostics();
    EXPECT_EQ(g_output.find("- DirectX Version: 0.0"), std::string::npos);
}

// On this machine, as the game meets it: no display at all writes nothing
// and is not fatal here; a display without an OpenGL library, or whose
// driver cannot make the context the game draws with, ends the game before
// any window exists.
TEST(DiagnosticsOfThisMachine, WithoutADisplayWriteNothing)
{
    // The threadsafe style starts the test program afresh for the child, so SDL has not already
    // picked a video driver there, and the changed environment stays out of the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            SetDebugOutputHook(Capture);
            LogSystemDiagnostics();
            std::exit(g_output.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Counted inside the child process, where the test demands exactly one box for the fatal error.
int g_boxes = 0;
void CountBox(const char*, const char*, int) { ++g_boxes; }

// One environment variable and the value that spoils the context; the name becomes the last part
// of the test's name.
struct NoContextCase
{
    const char* name;
    const char* variable;
    const char* value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NoContextCase. Without it the parameter would be printed as raw bytes.
void PrintTo(const NoContextCase& c, std::ostream* out)
{
    *out << c.name;
}

class DiagnosticsWithoutContext : public ::testing::TestWithParam<NoContextCase>
{
};

TEST_P(DiagnosticsWithoutContext, EndTheGameBeforeAnyWindow)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child works in a temporary folder, so the log and any settings land there. The inner
    // block destroys the log object before its file is read back. Exit code 0 needs every
    // condition at once: status 1, one message box, the expected log text and no trace of later
    // start-up steps. The description must also reach stderr, which the last argument matches.
    EXPECT_EXIT(
        {
            setenv(GetParam().variable, GetParam().value, 1);
            TempFolder folder;
            std::filesystem::current_path(folder.Path());
            setenv("XDG_DATA_HOME", folder.File("xdg").c_str(), 1);
            QRNGameException::SetMessageBoxHook(CountBox);
            int status;
            {
                CLogFile log("GameLog.txt");
                status = RunGame();
            }
            std::vector<unsigned char> bytes = ReadWholeFile(folder.File("GameLog.txt"));
            std::string text(bytes.begin(), bytes.end());
            bool whole = text.find("v1.5\n\nDirectX Information:\n-----------------------\n"
                                   "- DirectX Version: 0.0\nException Occured!\n"
                                   "File: KSVDiagnosticsAndSystemInfo\n") != std::string::npos &&
                         text.find("Description: 'Could not create IDirect3D8'\n") != std::string::npos;
            // No manager yet: no shutdown, no settings.
            bool nothingElse = text.find("Maximum VideoMemory") == std::string::npos &&
                               text.find("Video Card Information") == std::string::npos &&
                               !std::filesystem::exists(folder.File("xdg/Kestrova Studios Crestwing"));
            std::exit(status == 1 && g_boxes == 1 && whole && nothingElse ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Could not create IDirect3D8");
}

INSTANTIATE_TEST_SUITE_P(OnThisMachine, DiagnosticsWithoutContext,
                         ::testing::Values(NoContextCase{"NoOpenGLLibrary", "SDL_VIDEO_EGL_DRIVER", "/no/such/libEGL.so"},
                                           NoContextCase{"NoCoreContext", "MESA_GL_VERSION_OVERRIDE", "2.1"}),
                         [](const ::testing::TestParamInfo<NoContextCase>& info) { return info.param.name; });

struct MemoryCase
{
    const char* name;
    int64_t reported;
    int64_t usable;
    const char* line;
};

// Takes WithParamInterface rather than TestWithParam, because Diagnostics already derives from the
// GoogleTest base class and a second copy of it would make the fixture ambiguous.
class UsableVideoMemory : public Diagnostics, public ::testing::WithParamInterface<MemoryCase>
{
};

// The query lambda captures nothing, so the figure for the current case reaches it through this
// global.
int64_t g_reported = 0;

TEST_P(UsableVideoMemory, IsTheDriversFigureUpToAGigabyte)
{
    g_reported = GetParam().reported;
    SetVideoMemoryQuery([] { return VideoMemoryFigures{g_reported, -1}; });
    EXPECT_EQ(MeasureUsableVideoMemory(), GetParam().usable);
    EXPECT_EQ(g_output, std::string("\nUsable AGP Mem Size:\n--------------------\n") + GetParam().line);
}

// The cap is 1073741824 bytes, printed as 1073 MB. The figure past 32 bits is 2 to the power 34,
// whose low 32 bits are all zero, so a narrowed value would show up as 0 instead of the cap. A
// reported 0 stays 0, while -1 means not told and yields the cap.
INSTANTIATE_TEST_SUITE_P(
    Figures, UsableVideoMemory,
    ::testing::Values(
        MemoryCase{"small", 20000000, 20000000, "- Usable AGP Video Memory: 20 MB (20000000 Bytes) (20,20)\n\n"},
        MemoryCase{"at the cap", 1073741824, 1073741824,
                   "- Usable AGP Video Memory: 1073 MB (1073741824 Bytes) (1073,1073)\n\n"},
        MemoryCase{"past 32 bits", 17179869184, 1073741824,
                   "- Usable AGP Video Memory: 1073 MB (1073741824 Bytes) (1073,1073)\n\n"},
        MemoryCase{"none", 0, 0, "- Usable AGP Video Memory: 0 MB (0 Bytes) (0,0)\n\n"},
        MemoryCase{"not told", -1, 1073741824,
                   "- Usable AGP Video Memory: 1073 MB (1073741824 Bytes) (1073,1073)\n\n"}),
    [](const ::testing::TestParamInfo<MemoryCase>& info) { return TestName(info.param.name); });

VideoMemoryFigures g_answer;

TEST_F(Diagnostics, TheDriversFigureIsAskedOfTheDriver)
{
    // The total decides whenever it is not -1, even when it is 0: {0, 300000000} gives 0 and the
    // free figure is ignored. The free figure serves only when the total is missing, and the cap
    // when both are.
    struct Case
    {
        VideoMemoryFigures answer;
        int64_t usable;
    } cases[] = {
        {{500000000, 300000000}, 500000000}, // its total
        {{-1, 300000000}, 300000000},        // its free memory, when it gives no total
        {{0, 300000000}, 0},
        {{-1, -1}, UsableVideoMemoryCap},
    };
    for (const Case& c : cases)
    {
        g_answer = c.answer;
        SetVideoMemoryQuery([] { return g_answer; });
        EXPECT_EQ(MeasureUsableVideoMemory(), c.usable) << c.answer.total << " " << c.answer.free;
    }
    // The real driver answers something the rule can use.
    SetVideoMemoryQuery(nullptr);
    int64_t usable = MeasureUsableVideoMemory();
    // The driver's figure differs between machines, so only the range that the rule guarantees is
    // checked.
    EXPECT_GE(usable, 0);
    EXPECT_LE(usable, UsableVideoMemoryCap);
}

TEST(MemoryStatus, IsReadFromTheMeminfoLines)
{
    platform::MemoryStatus status = platform::ParseMemoryStatus("MemTotal:       16318712 kB\n"
                                                                "MemFree:         1000000 kB\n"
                                                                "MemAvailable:    9000000 kB\n"
                                                                "Buffers:          300000 kB\n"
                                                                "SwapTotal:       2097148 kB\n"
                                                                "SwapFree:        2097000 kB\n");
    EXPECT_EQ(status.totalPhysical, int64_t(16318712) * 1024);
    // MemAvailable is preferred to MemFree when both are present, hence 9000000 and not 1000000.
    // The cast keeps the product in 64 bits, since it would overflow a 32-bit int.
    EXPECT_EQ(status.freePhysical, int64_t(9000000) * 1024);
    EXPECT_EQ(status.totalSwap, int64_t(2097148) * 1024);
    EXPECT_EQ(status.freeSwap, int64_t(2097000) * 1024);

    // An old kernel without MemAvailable; lines that are no figures.
    status = platform::ParseMemoryStatus("MemTotal: 1000 kB\nMemFree: 400 kB\nSwapTotal: lots\nnonsense\n"
                                         "SwapFree: 99999999999999999999999 kB\nMemTotalX 5 kB\n");
    // 1000 kB times 1024; the MemTotalX line must not be taken for MemTotal.
    EXPECT_EQ(status.totalPhysical, 1024000);
    EXPECT_EQ(status.freePhysical, 409600);
    // A value without digits and one too large for 64 bits both count as unknown, so each gives -1
    // and leaves the other figures intact.
    EXPECT_EQ(status.totalSwap, -1);
    EXPECT_EQ(status.freeSwap, -1);

    status = platform::ParseMemoryStatus("");
    EXPECT_EQ(status.totalPhysical, -1);
    EXPECT_EQ(status.freePhysical, -1);
}
} // namespace
