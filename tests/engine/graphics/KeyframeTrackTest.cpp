/*
 * Checks how CKeyframeTrack turns a list of timed keys into one key for a given time. Keys are
 * added, sorted, and then read through Evaluate, which copies an end key whole at or beyond the
 * ends and blends the two neighbours in between. The output key is preset with marker values
 * before each call, so a test can see which fields were written and which were left alone.
 */
#include "engine/graphics/KeyframeTrack.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// scaleY is always twice scaleX, so a mix-up of the two shows in a comparison.
KeyframeKey Key(int32_t time, float x, float y, float scale, float angle, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    KeyframeKey key;
    key.time = time;
    key.x = x;
    key.y = y;
    key.scaleX = scale;
    key.scaleY = scale * 2.0f;
    key.angle = angle;
    key.red = r;
    key.green = g;
    key.blue = b;
    key.alpha = a;
    return key;
}

// Compares bit patterns, so a float that was calculated and came out slightly different would not
// pass for a copied one.
bool SameBytes(const KeyframeKey& a, const KeyframeKey& b)
{
    return std::memcmp(&a, &b, sizeof(KeyframeKey)) == 0;
}

// A key full of values that no evaluation produces, to see what was written.
KeyframeKey Marker()
{
    return Key(-77, 9.0f, 9.0f, 9.0f, 9.0f, 9, 9, 9, 9);
}

// The player ship's death burst: scale, rotation and colour over 3750 ms.
class DeathBurst : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Added out of order: the owner sorts before use.
        m_track.AddKey(Key(3000, 0, 0, 2.0f, 6.2831855f, 255, 255, 255, 255));
        // In order of time the angles are zero, a quarter, a half, one and one and a half turns,
        // while alpha goes 0, 0, 255, 255, 0.
        m_track.AddKey(Key(0, 0, 0, 1.0f, 0.0f, 255, 255, 255, 0));
        m_track.AddKey(Key(3750, 0, 0, 12.0f, 9.424778f, 255, 255, 255, 0));
        m_track.AddKey(Key(1500, 0, 0, 2.0f, 1.5707964f, 255, 255, 255, 0));
        m_track.AddKey(Key(2000, 10.0f, -4.0f, 2.0f, 3.1415927f, 255, 255, 255, 255));
        m_track.SortKeys();
    }
    CKeyframeTrack m_track;
};
} // namespace

TEST(KeyframeTrack, StartsEmptyWithEveryChannel)
{
    CKeyframeTrack track;
    EXPECT_TRUE(track.m_keys.empty());
    // 31 is 1 + 2 + 4 + 8 + 16, the bits for position, scale, angle, colour and alpha.
    EXPECT_EQ(track.m_channelFlags, 31);
    KeyframeKey out = Marker();
    track.Evaluate(100, out); // nothing to give: out untouched
    EXPECT_TRUE(SameBytes(out, Marker()));
}

TEST(KeyframeTrack, OneKeyIsReturnedWholeAtEveryTime)
{
    CKeyframeTrack track;
    const KeyframeKey only = Key(500, 1.5f, -2.5f, 3.0f, 0.25f, 10, 20, 30, 40);
    track.AddKey(only);
    // Times before, at and after the key: with no neighbour to blend with, even the time 500 is
    // copied.
    for (int32_t t : {-1000, 0, 499, 500, 501, 100000})
    {
        KeyframeKey out = Marker();
        track.Evaluate(t, out);
        EXPECT_TRUE(SameBytes(out, only)) << "t = " << t;
    }
}

TEST_F(DeathBurst, KeysAreSortedByTime)
{
    ASSERT_EQ(m_track.m_keys.size(), 5u);
    // Strictly less, which also shows that no two keys share a time.
    for (size_t i = 1; i < m_track.m_keys.size(); ++i)
        EXPECT_LT(m_track.m_keys[i - 1].time, m_track.m_keys[i].time);
}

TEST_F(DeathBurst, EndKeysAreCopiedWholeTimeIncluded)
{
    KeyframeKey out = Marker();
    m_track.Evaluate(-5, out);
    EXPECT_TRUE(SameBytes(out, m_track.m_keys.front()));
    out = Marker();
    // The ends are inclusive: exactly 0 and exactly 3750 still take the copying path, as the
    // copied time shows.
    m_track.Evaluate(0, out);
    EXPECT_TRUE(SameBytes(out, m_track.m_keys.front()));
    out = Marker();
    m_track.Evaluate(3750, out);
    EXPECT_TRUE(SameBytes(out, m_track.m_keys.back()));
    out = Marker();
    m_track.Evaluate(9999, out);
    EXPECT_TRUE(SameBytes(out, m_track.m_keys.back()));
}

TEST_F(DeathBurst, InnerKeyTimeGivesThatKeyButLeavesTheTime)
{
    KeyframeKey out = Marker();
    m_track.Evaluate(2000, out);
    // After sorting the times are 0, 1500, 2000, 3000 and 3750, so index 2 is the key at 2000.
    const KeyframeKey& inner = m_track.m_keys[2];
    EXPECT_EQ(out.time, -77); // the interpolation never writes the time
    EXPECT_EQ(out.x, inner.x);
    EXPECT_EQ(out.y, inner.y);
    EXPECT_EQ(out.scaleX, inner.scaleX);
    EXPECT_EQ(out.scaleY, inner.scaleY);
    EXPECT_EQ(out.angle, inner.angle);
    EXPECT_EQ(out.red, inner.red);
    EXPECT_EQ(out.alpha, inner.alpha);
}

TEST_F(DeathBurst, BetweenKeysBlendsFloatsAndTruncatesColours)
{
    struct Case
    {
        int32_t time;
        float scale;
        float angle;
        uint8_t alpha;
    };
    // At 3375 the scale is halfway from 2 to 12, which is 7, and alpha falls from 255 to 127.5,
    // cut to 127.
    const Case cases[] = {
        {750, 1.5f, 0.7853982f, 0},        // e = 0.5 between 0 and 1500
        {1750, 2.0f, 2.3561945f, 127},     // 0 -> 255 at e = 0.5 truncates 127.5
        {1501, 2.0f, 1.5739380f, 0},       // e = 0.002: 0.51 truncates to 0
        {3375, 7.0f, 7.8539815f, 127},     // e = 0.5 between 3000 and 3750
    };
    for (const Case& c : cases)
    {
        KeyframeKey out = Marker();
        m_track.Evaluate(c.time, out);
        SCOPED_TRACE(c.time);
        EXPECT_FLOAT_EQ(out.scaleX, c.scale);
        EXPECT_FLOAT_EQ(out.scaleY, c.scale * 2.0f);
        EXPECT_NEAR(out.angle, c.angle, 1e-6f);
        EXPECT_EQ(out.alpha, c.alpha);
        // Both neighbours hold 255, so truncation must not bring the blend down to 254.
        EXPECT_EQ(out.red, 255);
    }
    // Exact single-precision steps: 0.25 of the way from 10 to 0 is 7.5.
    KeyframeKey out = Marker();
    m_track.Evaluate(2250, out); // e = 0.25 between 2000 and 3000
    EXPECT_EQ(out.x, 7.5f);
    // A quarter of the way from -4 to 0. The values are exact in binary, so plain equality is
    // right.
    EXPECT_EQ(out.y, -3.0f);
}

TEST_F(DeathBurst, DisabledChannelsKeepWhatOutHeld)
{
    struct Case
    {
        int32_t flags;
        bool position, scale, angle, colour, alpha;
    };
    const Case cases[] = {
        {31 & ~8, true, true, true, false, true},
        {31 & ~1, false, true, true, true, true},
        {31 & ~2, true, false, true, true, true},
        {31 & ~4, true, true, false, true, true},
        {31 & ~16, true, true, true, true, false},
        {0, false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        m_track.m_channelFlags = c.flags;
        KeyframeKey out = Marker();
        // Halfway between 2000 and 3000 the blend gives x = 5, scale 2, red 255 and alpha 255.
        // None of these is 9, so a 9 in the output means that the channel was not written.
        m_track.Evaluate(2500, out);
        EXPECT_EQ(out.time, -77);
        EXPECT_EQ(out.x == 9.0f, !c.position);
        EXPECT_EQ(out.scaleX == 9.0f, !c.scale);
        EXPECT_EQ(out.angle == 9.0f, !c.angle);
        EXPECT_EQ(out.red == 9 && out.green == 9 && out.blue == 9, !c.colour);
        EXPECT_EQ(out.alpha == 9, !c.alpha);
    }
    // The end keys are copied whole whatever the flags say.
    m_track.m_channelFlags = 0;
    KeyframeKey out = Marker();
    // 4000 lies past the last key at 3750, so the copying path runs.
    m_track.Evaluate(4000, out);
    EXPECT_TRUE(SameBytes(out, m_track.m_keys.back()));
}
