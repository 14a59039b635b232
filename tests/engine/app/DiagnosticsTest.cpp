// The machine description of the start-up log and the usable video memory.

#include "engine/app/GameTrace.h"
#include "engine/app/KSVDiagnosticsAndSystemInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
std::string g_output;
void Capture(const char* text)
{
    g_output += text;
}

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
    machine.gpu.haveContext = true;
    machine.gpu.versionMajor = 4;
    machine.gpu.versionMinor = 6;
    machine.gpu.renderer = "Example GPU 9000";
    machine.gpu.vendor = "Example Inc.";
    machine.gpu.version = "4.6.0 Example 1.2";
    machine.gpu.totalVideoMemory = 8589934592; // 8 GiB: past 32 bits
    machine.gpu.freeVideoMemory = -1;          // the driver does not say
    machine.system = {"Linux", "6.1.0-18-amd64"};
    machine.memory.totalPhysical = 16000000000;
    machine.memory.freePhysical = 9000000000;
    machine.memory.totalSwap = 1000000000;
    machine.memory.freeSwap = 500000000;
    LogSystemDiagnostics(machine);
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

TEST_F(Diagnostics, WithoutAContextTheReportSaysWhatCanBeKnown)
{
    SystemDescription machine;
    machine.memory.totalPhysical = 2048;
    LogSystemDiagnostics(machine);
    EXPECT_NE(g_output.find("- DirectX Version: 0.0\n"), std::string::npos);
    EXPECT_NE(g_output.find("- Adapter: Unknown\n- Adapter Driver: Unknown\n"), std::string::npos);
    EXPECT_NE(g_output.find("- Windows Version: Unknown Version ()\n"), std::string::npos);
    EXPECT_NE(g_output.find("- Total Physical Memory: 0 MB (2048 Bytes)\n"), std::string::npos);
    EXPECT_NE(g_output.find("- Free  Virtual Memory: 0 MB (0 Bytes)\n"), std::string::npos);
}

TEST_F(Diagnostics, ThisMachineIsDescribedThroughAThrowAwayContext)
{
    SystemDescription machine = DescribeSystem();
    // ctest runs with Mesa's offscreen driver: a context exists.
    ASSERT_TRUE(machine.gpu.haveContext);
    EXPECT_GE(machine.gpu.versionMajor * 10 + machine.gpu.versionMinor, 33);
    EXPECT_FALSE(machine.gpu.renderer.empty());
    EXPECT_EQ(machine.system.name, "Linux");
    EXPECT_GT(machine.memory.totalPhysical, 0);
    EXPECT_GT(machine.memory.freePhysical, 0);
    LogSystemDiagnostics();
    EXPECT_EQ(g_output.find("- DirectX Version: 0.0"), std::string::npos);
}

TEST(DiagnosticsWithoutDisplay, AreNeverFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            SystemDescription machine = DescribeSystem();
            LogSystemDiagnostics(machine);
            std::exit(machine.gpu.haveContext ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "- DirectX Version: 0\\.0");
}

struct MemoryCase
{
    const char* name;
    int64_t reported;
    int64_t usable;
    const char* line;
};

class UsableVideoMemory : public Diagnostics, public ::testing::WithParamInterface<MemoryCase>
{
};

int64_t g_reported = 0;

TEST_P(UsableVideoMemory, IsTheDriversFigureUpToAGigabyte)
{
    g_reported = GetParam().reported;
    SetVideoMemoryQuery([] { return g_reported; });
    EXPECT_EQ(MeasureUsableVideoMemory(), GetParam().usable);
    EXPECT_EQ(g_output, std::string("\nUsable AGP Mem Size:\n--------------------\n") + GetParam().line);
}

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
    [](const ::testing::TestParamInfo<MemoryCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST_F(Diagnostics, TheDriversFigureIsAskedOfTheDriver)
{
    int64_t usable = MeasureUsableVideoMemory();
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
    EXPECT_EQ(status.freePhysical, int64_t(9000000) * 1024);
    EXPECT_EQ(status.totalSwap, int64_t(2097148) * 1024);
    EXPECT_EQ(status.freeSwap, int64_t(2097000) * 1024);

    // An old kernel without MemAvailable; lines that are no figures.
    status = platform::ParseMemoryStatus("MemTotal: 1000 kB\nMemFree: 400 kB\nSwapTotal: lots\nnonsense\n"
                                         "SwapFree: 99999999999999999999999 kB\nMemTotalX 5 kB\n");
    EXPECT_EQ(status.totalPhysical, 1024000);
    EXPECT_EQ(status.freePhysical, 409600);
    EXPECT_EQ(status.totalSwap, -1);
    EXPECT_EQ(status.freeSwap, -1);

    status = platform::ParseMemoryStatus("");
    EXPECT_EQ(status.totalPhysical, -1);
    EXPECT_EQ(status.freePhysical, -1);
}
} // namespace
