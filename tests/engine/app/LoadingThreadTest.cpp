/*
 * Runs jobs on CLoadingThread and watches them from the test's own thread through its static
 * functions. A test starts a job, polls IsFinished with a time limit, then joins or polls for the
 * outcome. The cases cover the log lines around a job, a fatal error carried from the worker to
 * the main thread, and reuse of one object for two jobs.
 */
#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/app/LoadingThread.h"
#include "engine/app/LogFile.h"
#include "tests/support/lib/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

namespace
{
void Silent(const char*) {}

void WaitFinished()
{
    // Gives up after 1000 sleeps of 5 ms, about five seconds, so a stuck worker cannot hang the
    // run. It reports nothing on a timeout, so a caller that depends on the end must check
    // IsFinished itself.
    for (int i = 0; i < 1000 && !CLoadingThread::IsFinished(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

class LoadingThread : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetDebugOutputHook(Silent);
        ClearPendingFatal();
    }
    void TearDown() override
    {
        // Joined first, because a worker still running could set a pending fatal after it was
        // cleared or print once the hook is gone.
        CLoadingThread::Join();
        ClearPendingFatal();
        SetDebugOutputHook(nullptr);
    }
    std::string LogText()
    {
        std::vector<unsigned char> bytes = ReadWholeFile(folder.File("GameLog.txt"));
        return std::string(bytes.begin(), bytes.end());
    }
    TempFolder folder;
};

TEST_F(LoadingThread, TwoLinesWithOneThreadIdFrameTheLoad)
{
    CLogFile log(folder.File("GameLog.txt").c_str());
    static int calls;
    // The static keeps its value between runs in one process, so it is reset for repeated runs.
    calls = 0;
    CLoadingThread thread;
    EXPECT_FALSE(CLoadingThread::IsFinished());
    thread.Start([](void* argument) { *static_cast<int*>(argument) += 1; }, &calls);
    WaitFinished();
    ASSERT_TRUE(CLoadingThread::IsFinished());
    CLoadingThread::Join();
    EXPECT_EQ(calls, 1);
    std::smatch match;
    std::string text = LogText();
    // regex_match must cover the whole text, so an extra line, a missing one or the wrong order
    // fails too.
    ASSERT_TRUE(std::regex_match(text, match, std::regex("Loading Thread Started\\((\\d+)\\)\nLoading Thread Finished\\((\\d+)\\)\n")))
        << text;
    EXPECT_EQ(match[1], match[2]);
}

TEST_F(LoadingThread, FatalOnTheWorkerIsRaisedByTheMainThread)
{
    static int shutdowns;
    shutdowns = 0;
    SetFatalShutdownHook([] { ++shutdowns; });
    CLoadingThread thread;
    thread.Start([](void*) { GameFatal("GameManager", 77, "Game was unable to load level!"); }, nullptr);
    WaitFinished();
    ASSERT_TRUE(CLoadingThread::IsFinished()) << "the flag is set even when the worker fails";
    EXPECT_EQ(shutdowns, 0) << "the worker never shuts the devices down";
    ASSERT_TRUE(HasPendingFatal());
    // Polling on the main thread rethrows the worker's error, and the shutdown hook runs only now:
    // the count goes from 0 to 1.
    EXPECT_THROW(CLoadingThread::PollFinished(), QRNGameException);
    EXPECT_EQ(shutdowns, 1);
    SetFatalShutdownHook(nullptr);
}

TEST_F(LoadingThread, ASecondLoadRunsAfterTheFirst)
{
    static std::thread::id first, second;
    CLoadingThread thread;
    thread.Start([](void*) { first = std::this_thread::get_id(); }, nullptr);
    WaitFinished();
    // The same object is started again with no explicit Join in between.
    thread.Start([](void*) { second = std::this_thread::get_id(); }, nullptr);
    WaitFinished();
    CLoadingThread::Join();
    // A default id stands for no thread, so a differing value proves that the job ran. The two ids
    // are not compared with each other, as the system may reuse an id once its thread has ended.
    EXPECT_NE(first, std::thread::id());
    EXPECT_NE(second, std::thread::id());
    EXPECT_NE(first, std::this_thread::get_id());
}
} // namespace
