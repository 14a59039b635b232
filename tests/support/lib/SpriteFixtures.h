#pragma once

#include "tools/SpritePackWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// A picture whose every pixel differs: blue x * 16 + 1, green y * 16 + 2,
// red (x + y) * 8 + 3, alpha 255 - x - y.
PackPicture DistinctPicture(int32_t width, int32_t height);

// A one-frame sprite of a picture, raw 24-bit with its alpha map.
PackSprite OneFrameSprite(const std::string& name, const PackPicture& picture, int32_t anchorX = 0,
                          int32_t anchorY = 0);

// Captures the debugger output (log and trace lines) while it lives.
class DebugOutputCapture
{
public:
    DebugOutputCapture();
    ~DebugOutputCapture();
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    const std::string& Text() const;
    void Clear();
    bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }
    // How often the text occurs.
    int Count(const std::string& text) const;
};
