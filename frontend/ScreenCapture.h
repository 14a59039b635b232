#pragma once

#include <cstdint>
#include <vector>

// A copy of the game's 800 x 600 picture as it was last drawn, taken before
// anything else is drawn over it (the in-game menu, "Auto-Saving..."), and
// kept until it is saved as a slot's screenshot.
class CScreenCapture
{
public:
    // A picture that cannot be read back leaves the copy black; a copy that
    // cannot be made at all is fatal, with the caller's source and line.
    void Take(const char* source, int line);
    // As a BMP file, replacing the old one only once it is written whole;
    // a file that cannot be written is fatal, with the caller's source and
    // line.
    void Save(const char* path, const char* source, int line) const;
    void Release();

    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint32_t> m_pixels; // ARGB, rows top-down
};
