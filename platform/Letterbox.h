#pragma once

namespace platform
{
// Where the 800 x 600 picture lands in a window of any size: the largest
// 4:3 rectangle that fits, centred, with black bars on the other sides.
struct LetterboxRect
{
    int x;
    int y;
    int width;
    int height;
};

LetterboxRect ComputeLetterbox(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);
} // namespace platform
