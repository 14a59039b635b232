#include "platform/Letterbox.h"

#include <cstdint>

namespace platform
{
LetterboxRect ComputeLetterbox(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight)
{
    LetterboxRect rect = {0, 0, windowWidth, windowHeight};
    if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return rect;
    // Compare the aspect ratios in integers: wider than the picture puts
    // bars left and right, taller puts them above and below.
    if (int64_t(windowWidth) * pictureHeight >= int64_t(windowHeight) * pictureWidth)
    {
        rect.height = windowHeight;
        rect.width = static_cast<int>(int64_t(windowHeight) * pictureWidth / pictureHeight);
    }
    else
    {
        rect.width = windowWidth;
        rect.height = static_cast<int>(int64_t(windowWidth) * pictureHeight / pictureWidth);
    }
    rect.x = (windowWidth - rect.width) / 2;
    rect.y = (windowHeight - rect.height) / 2;
    return rect;
}
} // namespace platform
