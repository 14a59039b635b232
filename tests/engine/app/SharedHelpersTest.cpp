/*
 * Pins down small helpers with fixed expected values: the random sequence and its state per
 * thread, vector and Bezier arithmetic, the mapping of cursor positions to the back buffer, and
 * the table of level file names. The tests are independent of each other.
 */
#include "engine/app/ApplicationManager.h"
#include "engine/app/GameRand.h"
#include "engine/app/Vector2.h"
#include "engine/app/VexorApplicationManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace
{
TEST(GameRand, SequenceOfTheOriginalRuntime)
{
    GameSeedRand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724};
    for (int value : expected)
        EXPECT_EQ(GameRand(), value);
    GameSeedRand(1);
    EXPECT_EQ(GameRand(), 41);
    int other = 0;
    // The main thread has already drawn 41, so a shared state would give 18467 here. The join
    // makes it safe to read the result.
    std::thread([&] { other = GameRand(); }).join();
    EXPECT_EQ(other, 41) << "each thread starts at seed 1";
}

TEST(Vector2, ArithmeticAndBezier)
{
    CVector2 v(3.0f, 4.0f);
    // The length of (3, 4) is 5, which gives 3/5 and 4/5.
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    CVector2 d = CVector2(5.0f, 1.0f) - CVector2(2.0f, 3.0f);
    EXPECT_FLOAT_EQ(d.x, 3.0f);
    EXPECT_FLOAT_EQ(d.y, -2.0f);
    EXPECT_FLOAT_EQ((d * 0.5f).x, 1.5f);

    CVector2 start(0, 0), end(100, 0), c1(0, 50), c2(100, 50), p;
    CubicBezierPoint(p, start, end, c1, c2, 0.0f);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    CubicBezierPoint(p, start, end, c1, c2, 1.0f);
    EXPECT_FLOAT_EQ(p.x, 100.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    // At 0.5 the end points weigh 0.125 each and the control points 0.375 each. So x is 0.375 x
    // 100 + 0.125 x 100 = 50, and y is 0.375 x 50 twice, 37.5.
    CubicBezierPoint(p, start, end, c1, c2, 0.5f);
    EXPECT_FLOAT_EQ(p.x, 50.0f);
    EXPECT_FLOAT_EQ(p.y, 37.5f);
}

TEST(CursorMapping, ThroughTheLetterbox)
{
    struct Case
    {
        int clientX, clientY, clientWidth, clientHeight;
        int x, y;
    } cases[] = {
        {800, 600, 1600, 1200, 400, 300}, // a maximised 4:3 window
        {0, 0, 800, 600, 0, 0},
        {799, 599, 800, 600, 799, 599},
        {640, 360, 1280, 720, 400, 300},  // desktop full screen: 960 x 720 between bars
        {160, 0, 1280, 720, 0, 0},
        {1119, 719, 1280, 720, 799, 599},
    };
    // In a 1280 x 720 client the picture is 960 wide with bars of 160 at each side, at a scale of
    // 1.2. So 640 maps to (640 - 160) / 1.2 = 400, and 1119 to 959 / 1.2 = 799.17, cut to 799.
    for (const Case& c : cases)
    {
        int32_t x = -1, y = -1;
        MapCursorToBackBuffer(c.clientX, c.clientY, c.clientWidth, c.clientHeight, 800, 600, x, y);
        EXPECT_EQ(x, c.x) << c.clientX << "," << c.clientY << " in " << c.clientWidth << "x" << c.clientHeight;
        EXPECT_EQ(y, c.y) << c.clientX << "," << c.clientY << " in " << c.clientWidth << "x" << c.clientHeight;
    }
    int32_t x = 5, y = 6;
    // A client area of zero size leaves both outputs untouched, so the caller keeps its earlier
    // position.
    MapCursorToBackBuffer(10, 10, 0, 0, 800, 600, x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
}

TEST(LevelTable, TwentyThreeLevels)
{
    // Level 1 has two files, 1a and 1b, so from index 3 on the number in the name is one less than
    // the index: 12 gives Level11.
    struct Case
    {
        int index;
        const char* file;
    } cases[] = {
        {0, "Data\\Levels\\Level0.KVL"},  {1, "Data\\Levels\\Level1a.KVL"}, {2, "Data\\Levels\\Level1b.KVL"},
        {3, "Data\\Levels\\Level2.KVL"},  {12, "Data\\Levels\\Level11.KVL"}, {22, "Data\\Levels\\Level21.KVL"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CVexorApplicationManager::LevelFileName(c.index), c.file);
    // Indexes run from 0 to 22. One past the end and a negative one both give null.
    EXPECT_EQ(CVexorApplicationManager::LevelFileName(23), nullptr);
    EXPECT_EQ(CVexorApplicationManager::LevelFileName(-1), nullptr);
}
} // namespace
