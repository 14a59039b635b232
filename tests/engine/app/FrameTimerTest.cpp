#include "engine/app/ApplicationManager.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// A counter of 1 000 000 ticks a second, far from zero as a real one is.
constexpr uint64_t Frequency = 1000000;
uint64_t g_now = 0;
std::vector<uint32_t> g_sleeps;

uint64_t FakeCounter() { return g_now; }
uint64_t FakeFrequency() { return Frequency; }
void FakeSleep(uint32_t ms)
{
    g_sleeps.push_back(ms);
    g_now += uint64_t(ms) * 1000;
}

class FrameTimer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_now = 5000ull * Frequency;
        g_sleeps.clear();
        platform::SetClockFunctions({FakeCounter, FakeFrequency, nullptr, FakeSleep});
        manager.StartFrameTimer();
    }
    void TearDown() override { platform::SetClockFunctions({}); }

    // One pass of the given length in microseconds.
    double Pass(uint64_t microseconds)
    {
        g_now += microseconds;
        manager.MeasureFrame(Frequency);
        return manager.m_frameTime;
    }

    CApplicationManager manager{false};
};

TEST_F(FrameTimer, LongPassesCountAsTenMilliseconds)
{
    struct Case
    {
        uint64_t microseconds;
        double stored;
    } cases[] = {
        {150000, 10.0},  // not clamped to 100
        {100000, 100.0}, // exactly 100 stays
        {100001, 10.0},
        {16000, 16.0},
        {2000, 2.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Pass(c.microseconds), c.stored) << c.microseconds << " us";
    EXPECT_TRUE(g_sleeps.empty());
}

TEST_F(FrameTimer, ShortPassesSleepTheRestOfTwoMilliseconds)
{
    EXPECT_DOUBLE_EQ(Pass(500), 2.5);
    ASSERT_EQ(g_sleeps.size(), 1u);
    EXPECT_EQ(g_sleeps[0], 2u);
    // A pass measured at nothing at all still gives whole-millisecond timers
    // something to count.
    EXPECT_DOUBLE_EQ(Pass(0), 2.0);
}

TEST_F(FrameTimer, FramesPerSecondWindows)
{
    // The first window starts at counter value 0: the first pass computes
    // trunc(1 frame / 5000 s) = 0.
    manager.m_framesPerSecond = 77;
    Pass(10000);
    EXPECT_EQ(manager.m_framesPerSecond, 0);
    // From then on the figure is the count of passes in each window of just
    // over a second.
    for (int i = 0; i < 100; ++i)
        Pass(10000);
    EXPECT_EQ(manager.m_framesPerSecond, 0) << "one second exactly has not passed the window";
    Pass(10000);
    EXPECT_EQ(manager.m_framesPerSecond, 100);
}

TEST_F(FrameTimer, RestartLeavesAWaitOutOfTheNextFrame)
{
    g_now += 5 * Frequency; // a long load
    manager.RestartFrameTimer();
    EXPECT_DOUBLE_EQ(Pass(20000), 20.0);
}
} // namespace
