// Counts the pixels of a region of a PNG picture (a screenshot) whose colour
// lies near a given one, and prints how many there are and where their
// centre is:
//   count_colour FILE X Y WIDTH HEIGHT RRGGBB [TOLERANCE]
// A pixel counts when each of its red, green and blue differs from the
// colour's by at most TOLERANCE (default 0).  The region is cut to the
// picture.  Prints "COUNT CX CY", the centre being the mean position of the
// counted pixels, or "0 - -" when none counts; status 2 for bad arguments or
// an unreadable file.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
bool ParseInt(const char* text, long& out)
{
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

int Usage()
{
    std::fprintf(stderr, "usage: count_colour FILE X Y WIDTH HEIGHT RRGGBB [TOLERANCE]\n");
    return 2;
}

long Difference(long a, long b)
{
    return a > b ? a - b : b - a;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 7 && argc != 8)
        return Usage();
    long x = 0, y = 0, width = 0, height = 0, tolerance = 0;
    if (!ParseInt(argv[2], x) || !ParseInt(argv[3], y) || !ParseInt(argv[4], width) || !ParseInt(argv[5], height) ||
        (argc == 8 && !ParseInt(argv[7], tolerance)) || width < 0 || height < 0 || tolerance < 0)
        return Usage();
    char* end = nullptr;
    const unsigned long colour = std::strtoul(argv[6], &end, 16);
    if (std::strlen(argv[6]) != 6 || *end != '\0')
        return Usage();
    const long red = static_cast<long>(colour >> 16 & 0xFF);
    const long green = static_cast<long>(colour >> 8 & 0xFF);
    const long blue = static_cast<long>(colour & 0xFF);

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1]))
    {
        std::fprintf(stderr, "count_colour: cannot read %s: %s\n", argv[1], image.message);
        return 2;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    {
        std::fprintf(stderr, "count_colour: cannot decode %s: %s\n", argv[1], image.message);
        return 2;
    }

    const long left = x < 0 ? 0 : x;
    const long top = y < 0 ? 0 : y;
    const long right = x + width < static_cast<long>(image.width) ? x + width : static_cast<long>(image.width);
    const long bottom = y + height < static_cast<long>(image.height) ? y + height : static_cast<long>(image.height);
    long count = 0;
    double sumX = 0.0, sumY = 0.0;
    for (long py = top; py < bottom; ++py)
        for (long px = left; px < right; ++px)
        {
            const png_byte* p = &pixels[(static_cast<size_t>(py) * image.width + static_cast<size_t>(px)) * 3];
            if (Difference(p[0], red) <= tolerance && Difference(p[1], green) <= tolerance &&
                Difference(p[2], blue) <= tolerance)
            {
                ++count;
                sumX += static_cast<double>(px);
                sumY += static_cast<double>(py);
            }
        }
    if (count == 0)
        std::printf("0 - -\n");
    else
        std::printf("%ld %.1f %.1f\n", count, sumX / static_cast<double>(count), sumY / static_cast<double>(count));
    return 0;
}
