#include "engine/app/DeviceLock.h"
#include "tests/support/lib/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;

// The main thread draws loading frames (the scene flag up between its
// BeginScene and EndScene) while the loading thread uploads: the two never
// overlap, whichever comes first.
class DeviceHandshake : public ::testing::Test
{
protected:
    void SetUp() override { CTextureCreationLock::SetSceneFlag(&inScene); }
    void TearDown() override { CTextureCreationLock::SetSceneFlag(nullptr); }

    void Frame(std::chrono::milliseconds length)
    {
        CLoadingFrameLock frame;
        inScene = 1;
        busy += 1;
        if (busy.load() != 1)
            overlaps += 1;
        Note("frame");
        HoldTurn(length);
        busy -= 1;
        inScene = 0;
        Note("present");
    }

    void Upload(std::chrono::milliseconds length)
    {
        CTextureCreationLock upload;
        busy += 1;
        if (busy.load() != 1 || inScene.load() != 0)
            overlaps += 1;
        Note("upload");
        HoldTurn(length);
        busy -= 1;
        Note("uploaded");
    }

    void Note(const char* what)
    {
        std::lock_guard<std::mutex> guard(orderLock);
        order.push_back(what);
    }

    // The first side keeps its turn for the given time after the second
    // side's thread is running and about to ask for its own, however late
    // a busy machine starts that thread: a handshake that let the second
    // side in at once would overlap the two.
    void HoldTurn(std::chrono::milliseconds length)
    {
        if (holdUntilSecondStarts)
            while (!secondStarted.load())
                std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(length);
    }
    void StartSecond(std::thread& second, std::function<void()> turn)
    {
        second = std::thread([this, turn] {
            secondStarted = true;
            turn();
        });
    }

    // Until the other side is inside its turn, however slowly its thread
    // starts on a busy machine.
    void WaitUntilNoted(const char* what)
    {
        for (;;)
        {
            {
                std::lock_guard<std::mutex> guard(orderLock);
                if (!order.empty() && order.front() == what)
                    return;
            }
            std::this_thread::sleep_for(1ms);
        }
    }

    bool holdUntilSecondStarts = false;
    std::atomic<bool> secondStarted{false};
    std::atomic<uint8_t> inScene{0};
    std::atomic<int> busy{0};
    std::atomic<int> overlaps{0};
    std::mutex orderLock;
    std::vector<std::string> order;
};

TEST_F(DeviceHandshake, AnUploadWaitsForTheFramesPresent)
{
    holdUntilSecondStarts = true;
    std::thread main([&] { Frame(150ms); });
    WaitUntilNoted("frame");
    std::thread loader;
    StartSecond(loader, [&] { Upload(10ms); });
    main.join();
    loader.join();
    EXPECT_EQ(order, (std::vector<std::string>{"frame", "present", "upload", "uploaded"}));
    EXPECT_EQ(overlaps.load(), 0);
}

TEST_F(DeviceHandshake, AFrameWaitsForTheUploadsEnd)
{
    holdUntilSecondStarts = true;
    std::thread loader([&] { Upload(150ms); });
    WaitUntilNoted("upload");
    std::thread main;
    StartSecond(main, [&] { Frame(10ms); });
    loader.join();
    main.join();
    EXPECT_EQ(order, (std::vector<std::string>{"upload", "uploaded", "frame", "present"}));
    EXPECT_EQ(overlaps.load(), 0);
}

TEST_F(DeviceHandshake, ManyTurnsNeverOverlap)
{
    std::thread main([&] {
        for (int i = 0; i < 20; ++i)
        {
            Frame(2ms);
            std::this_thread::sleep_for(1ms);
        }
    });
    std::thread loader([&] {
        for (int i = 0; i < 20; ++i)
            Upload(1ms);
    });
    main.join();
    loader.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(order.size(), 80u);
}
// The main thread's own uploads: inside its scene (the scene flag is its
// own) and inside its loading frame (which holds the lock already) they go
// ahead at once instead of waiting for themselves.
TEST_F(DeviceHandshake, TheMainThreadsUploadsNeverWaitForItsOwnFrame)
{
    Watchdog watchdog(std::chrono::seconds(10), "a main-thread upload waited for its own frame");
    inScene = 1;
    {
        CTextureCreationLock upload;
        EXPECT_EQ(TextureUploadFlag.load(), 1);
    }
    EXPECT_EQ(TextureUploadFlag.load(), 0);
    {
        CLoadingFrameLock frame;
        {
            CTextureCreationLock upload;
            EXPECT_EQ(TextureUploadFlag.load(), 1);
        }
        EXPECT_EQ(TextureUploadFlag.load(), 0);
        EXPECT_FALSE(DeviceLock.try_lock()) << "the frame still holds the device";
    }
    inScene = 0;
    EXPECT_TRUE(DeviceLock.try_lock()) << "the frame let go of the device";
    DeviceLock.unlock();
}
} // namespace
