#pragma once

#include <cstdint>
#include <vector>

// One key of a track: where the track is at a moment of its timeline.
struct KeyframeKey
{
    int32_t time = 0; // ms
    float x = 0.0f;   // position offset
    float y = 0.0f;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    float angle = 0.0f; // radians
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;
};
static_assert(sizeof(KeyframeKey) == 28, "a key is stored and copied as 28 bytes");

// A time-ordered list of keys, evaluated at a time in milliseconds by
// linear interpolation between the two keys around it.
class CKeyframeTrack
{
public:
    // Channel flags: which parts of a key an evaluation between two keys writes.
    static constexpr int32_t ChannelPosition = 1;
    static constexpr int32_t ChannelScale = 2;
    static constexpr int32_t ChannelAngle = 4;
    static constexpr int32_t ChannelColour = 8; // red, green and blue
    static constexpr int32_t ChannelAlpha = 16;
    static constexpr int32_t ChannelAll = 31;

    CKeyframeTrack() = default;

    void AddKey(const KeyframeKey& key);
    void SortKeys();

    // Before the first key and after the last the whole end key is copied,
    // time included; between two keys only the enabled channels of out are
    // written, so out keeps what it held for the others.
    void Evaluate(int32_t time, KeyframeKey& out) const;

    std::vector<KeyframeKey> m_keys;
    int32_t m_channelFlags = ChannelAll;
};
