/*
 * Makes small known pictures and one-frame sprites, and collects debug output for tests to search.
 * The collected text lives in one string at file scope, not in the capture object: the constructor
 * empties it and installs the hook, the destructor removes the hook. Two captures alive at once
 * would therefore share, and clear, the same text.
 */
#include "tests/support/lib/SpriteFixtures.h"

#include "engine/app/GameTrace.h"

namespace
{
std::string g_captured;
void Capture(const char* text)
{
    g_captured += text;
}
} // namespace

PackPicture DistinctPicture(int32_t width, int32_t height)
{
    PackPicture picture(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            // The mask keeps each value inside its byte, so the shifts below can't spill into the
            // next channel: x = 16 gives 257, stored as 1.
            uint32_t blue = static_cast<uint32_t>(x * 16 + 1) & 0xFF;
            uint32_t green = static_cast<uint32_t>(y * 16 + 2) & 0xFF;
            uint32_t red = static_cast<uint32_t>((x + y) * 8 + 3) & 0xFF;
            uint32_t alpha = static_cast<uint32_t>(255 - x - y) & 0xFF;
            picture.At(x, y) = alpha << 24 | red << 16 | green << 8 | blue;
        }
    return picture;
}

PackSprite OneFrameSprite(const std::string& name, const PackPicture& picture, int32_t anchorX, int32_t anchorY)
{
    PackSprite sprite;
    sprite.name = name;
    sprite.frameRate = 10;
    PackFrame frame;
    frame.texture = MakeTextureRecord(name, picture, PackEncoding::Raw24, true);
    frame.anchorX = anchorX;
    frame.anchorY = anchorY;
    sprite.frames.push_back(frame);
    return sprite;
}

DebugOutputCapture::DebugOutputCapture()
{
    g_captured.clear();
    SetDebugOutputHook(Capture);
}

DebugOutputCapture::~DebugOutputCapture()
{
    SetDebugOutputHook(nullptr);
}

const std::string& DebugOutputCapture::Text() const
{
    return g_captured;
}

void DebugOutputCapture::Clear()
{
    g_captured.clear();
}

int DebugOutputCapture::Count(const std::string& text) const
{
    int count = 0;
    // The search resumes behind each hit, so hits don't overlap: "aa" occurs twice in "aaaa".
    for (size_t at = g_captured.find(text); at != std::string::npos; at = g_captured.find(text, at + text.size()))
        ++count;
    return count;
}
