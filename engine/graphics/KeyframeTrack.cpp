/*
 * Keeps a list of timed keys and blends between neighbours to give the state at a moment. Evaluate
 * relies on ascending times, but AddKey only appends, so SortKeys has to run after keys were added
 * out of order and before the first evaluation.
 */
#include "engine/graphics/KeyframeTrack.h"

#include <algorithm>

void CKeyframeTrack::AddKey(const KeyframeKey& key)
{
    m_keys.push_back(key);
}

void CKeyframeTrack::SortKeys()
{
    // std::sort does not keep the order of equal elements, so two keys with the same time may end
    // up either way round.
    std::sort(m_keys.begin(), m_keys.end(),
              [](const KeyframeKey& a, const KeyframeKey& b) { return a.time < b.time; });
}

namespace
{
// Every step is rounded to a float on its own, as the game's timelines
// were tuned on.
float Blend(float from, float to, float e)
{
    const float keep = 1.0f - e;
    const float a = keep * from;
    const float b = e * to;
    return a + b;
}

uint8_t BlendByte(uint8_t from, uint8_t to, float e)
{
    // The cast drops the fraction: halfway from 0 to 255 is 127.5 and gives 127.
    return static_cast<uint8_t>(static_cast<int32_t>(Blend(static_cast<float>(from), static_cast<float>(to), e)));
}
} // namespace

void CKeyframeTrack::Evaluate(int32_t time, KeyframeKey& out) const
{
    // An empty track has nothing to give: out stays as it was.
    if (m_keys.empty())
        return;
    // The two end tests also take care of a track with a single key, so the loop below starts with
    // at least two.
    if (time <= m_keys.front().time)
    {
        out = m_keys.front();
        return;
    }
    if (time >= m_keys.back().time)
    {
        out = m_keys.back();
        return;
    }
    for (size_t i = 0; i + 1 < m_keys.size(); ++i)
    {
        const KeyframeKey& k0 = m_keys[i];
        const KeyframeKey& k1 = m_keys[i + 1];
        // The span includes its start but not its end. Two keys with equal times can therefore
        // never match, which keeps the division below from being by zero.
        if (!(k0.time <= time && time < k1.time))
            continue;
        // For keys at 2000 and 3500, time 2750 gives 750 / 1500 = 0.5.
        const float e = static_cast<float>(time - k0.time) / static_cast<float>(k1.time - k0.time);
        if (m_channelFlags & ChannelPosition)
        {
            out.x = Blend(k0.x, k1.x, e);
            out.y = Blend(k0.y, k1.y, e);
        }
        if (m_channelFlags & ChannelScale)
        {
            out.scaleX = Blend(k0.scaleX, k1.scaleX, e);
            out.scaleY = Blend(k0.scaleY, k1.scaleY, e);
        }
        if (m_channelFlags & ChannelAngle)
            out.angle = Blend(k0.angle, k1.angle, e);
        if (m_channelFlags & ChannelColour)
        {
            out.red = BlendByte(k0.red, k1.red, e);
            out.green = BlendByte(k0.green, k1.green, e);
            out.blue = BlendByte(k0.blue, k1.blue, e);
        }
        if (m_channelFlags & ChannelAlpha)
            out.alpha = BlendByte(k0.alpha, k1.alpha, e);
        return;
    }
}
