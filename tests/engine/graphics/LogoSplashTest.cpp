#include "engine/graphics/KeyframeTrack.h"
#include "engine/graphics/LogoSplash.h"

#include <gtest/gtest.h>

namespace
{
TEST(LogoSplashTimeline, WorkedValues)
{
    CKeyframeTrack logo, background;
    MakeSplashTracks(0xff000000, 0xff000000, logo, background);
    struct Case
    {
        int time;
        int logoAlpha;
        int backgroundGrey;
    } cases[] = {
        {0, 0, 0},       {500, 0, 0},       {1250, 0, 127},    {2000, 0, 255}, {2750, 127, 255},
        {3500, 255, 255}, {5500, 255, 255}, {6000, 127, 255}, {6500, 0, 127}, {7000, 0, 0},
    };
    for (const Case& c : cases)
    {
        KeyframeKey l = logo.m_keys.front(), b = background.m_keys.front();
        logo.Evaluate(c.time, l);
        background.Evaluate(c.time, b);
        EXPECT_EQ(l.alpha, c.logoAlpha) << c.time << " ms";
        EXPECT_EQ(l.red, 255);
        EXPECT_FLOAT_EQ(l.scaleX, 1.0f);
        EXPECT_EQ(b.red, c.backgroundGrey) << c.time << " ms";
        EXPECT_EQ(b.green, c.backgroundGrey);
        EXPECT_EQ(b.blue, c.backgroundGrey);
        EXPECT_EQ(b.alpha, 255);
    }
}

TEST(LogoSplashTimeline, BackgroundEndsAtTheGivenColours)
{
    CKeyframeTrack logo, background;
    MakeSplashTracks(0xff102030, 0xff405060, logo, background);
    KeyframeKey b = background.m_keys.front();
    background.Evaluate(500, b);
    EXPECT_EQ(b.red, 0x10);
    EXPECT_EQ(b.blue, 0x30);
    background.Evaluate(7000, b);
    EXPECT_EQ(b.red, 0x40);
    EXPECT_EQ(b.green, 0x50);
}
} // namespace
