// Counts the pixels of a region of a picture whose colour lies near a given
// one, and prints how many there are and where their centre is:
//   count_colour [--at-least | --scaled] SOURCE X Y WIDTH HEIGHT RRGGBB [TOLERANCE]
//                [-- [--at-least | --scaled] X Y WIDTH HEIGHT RRGGBB [TOLERANCE]]...
// Each further region after "--" is counted in the same reading of the
// picture (one moment of a window), on a line of its own.
// SOURCE is a PNG file (a screenshot), or window:ID for the pixels of an X
// window on $DISPLAY read at once, much faster than taking a screenshot
// (for effects that show only a moment).  A pixel counts when each of its
// red, green and blue differs from the colour's by at most TOLERANCE
// (default 0); with --at-least, when each is at least the colour's; with
// --scaled, when it is the colour dimmed, as a picture drawn additively on
// black shows it where it fades: each channel within TOLERANCE of the
// colour's times one factor from 1/4 to 1.  The region is cut to the
// picture.  Prints "COUNT CX CY", the centre being the mean position of the
// counted pixels, or "0 - -" when none counts; status 2 for bad arguments
// or a picture that can't be read.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct Area
{
    long x = 0;
    long y = 0;
    long width = 0;
    long height = 0;
};

// The region's pixels as red, green, blue bytes, row by row, with the part
// of the region that lies in the picture.
struct Pixels
{
    Area area;
    std::vector<unsigned char> rgb;
};

bool ParseInt(const char* text, long& out)
{
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

int Usage()
{
    std::fprintf(stderr, "usage: count_colour [--at-least | --scaled] FILE.png|window:ID X Y WIDTH HEIGHT RRGGBB"
                         " [TOLERANCE] [-- [--at-least | --scaled] X Y WIDTH HEIGHT RRGGBB [TOLERANCE]]...\n");
    return 2;
}

// The region cut to a picture of this size.
Area Clip(const Area& region, long width, long height)
{
    Area area;
    area.x = region.x < 0 ? 0 : region.x;
    area.y = region.y < 0 ? 0 : region.y;
    const long right = region.x + region.width < width ? region.x + region.width : width;
    const long bottom = region.y + region.height < height ? region.y + region.height : height;
    area.width = right > area.x ? right - area.x : 0;
    area.height = bottom > area.y ? bottom - area.y : 0;
    return area;
}

bool ReadPng(const char* path, const Area& region, Pixels& out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
    {
        std::fprintf(stderr, "count_colour: cannot read %s: %s\n", path, image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> all(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, all.data(), 0, nullptr))
    {
        std::fprintf(stderr, "count_colour: cannot decode %s: %s\n", path, image.message);
        return false;
    }
    out.area = Clip(region, static_cast<long>(image.width), static_cast<long>(image.height));
    for (long y = out.area.y; y < out.area.y + out.area.height; ++y)
    {
        const png_byte* row = &all[(static_cast<size_t>(y) * image.width + static_cast<size_t>(out.area.x)) * 3];
        out.rgb.insert(out.rgb.end(), row, row + out.area.width * 3);
    }
    return true;
}

// A channel of an X pixel by its mask, scaled to 0-255.
unsigned char Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask >> shift & 1))
        ++shift;
    const unsigned long top = mask >> shift;
    return static_cast<unsigned char>((pixel >> shift & top) * 255 / top);
}

bool ReadWindow(const char* id, const Area& region, Pixels& out)
{
    char* end = nullptr;
    const Window window = static_cast<Window>(std::strtoul(id, &end, 0));
    if (end == id || *end != '\0')
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "count_colour: cannot open the display\n");
        return false;
    }
    XWindowAttributes attributes;
    bool good = XGetWindowAttributes(display, window, &attributes) != 0;
    if (good)
    {
        out.area = Clip(region, attributes.width, attributes.height);
        if (out.area.width > 0 && out.area.height > 0)
        {
            XImage* image = XGetImage(display, window, static_cast<int>(out.area.x), static_cast<int>(out.area.y),
                                      static_cast<unsigned>(out.area.width), static_cast<unsigned>(out.area.height),
                                      AllPlanes, ZPixmap);
            good = image != nullptr;
            for (long y = 0; good && y < out.area.height; ++y)
                for (long x = 0; x < out.area.width; ++x)
                {
                    const unsigned long pixel = XGetPixel(image, static_cast<int>(x), static_cast<int>(y));
                    out.rgb.push_back(Channel(pixel, image->red_mask));
                    out.rgb.push_back(Channel(pixel, image->green_mask));
                    out.rgb.push_back(Channel(pixel, image->blue_mask));
                }
            if (image)
                XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    if (!good)
        std::fprintf(stderr, "count_colour: cannot read window %s\n", id);
    return good;
}
bool Matches(const unsigned char* pixel, const long wanted[3], long tolerance, bool atLeast)
{
    for (int c = 0; c < 3; ++c)
    {
        const long difference = static_cast<long>(pixel[c]) - wanted[c];
        if (atLeast ? difference < 0 : difference > tolerance || -difference > tolerance)
            return false;
    }
    return true;
}

// The pixel is the colour times a factor from 1/4 to 1, within the
// tolerance: the factor that fits it best, by least squares.
bool IsDimmed(const unsigned char* pixel, const long wanted[3], long tolerance)
{
    double dot = 0.0;
    double norm = 0.0;
    for (int c = 0; c < 3; ++c)
    {
        dot += static_cast<double>(pixel[c]) * static_cast<double>(wanted[c]);
        norm += static_cast<double>(wanted[c]) * static_cast<double>(wanted[c]);
    }
    if (norm == 0.0 || dot / norm < 0.25)
        return false;
    const double factor = std::min(dot / norm, 1.0);
    for (int c = 0; c < 3; ++c)
        if (std::fabs(static_cast<double>(pixel[c]) - factor * static_cast<double>(wanted[c])) >
            static_cast<double>(tolerance))
            return false;
    return true;
}
} // namespace

namespace
{
struct Query
{
    Area region;
    bool atLeast = false;
    bool scaled = false;
    long wanted[3] = {0, 0, 0};
    long tolerance = 0;
};

// One region's arguments, "X Y WIDTH HEIGHT RRGGBB [TOLERANCE]".
bool ParseQuery(char** arg, int given, Query& query)
{
    if (given != 5 && given != 6)
        return false;
    Area& region = query.region;
    if (!ParseInt(arg[0], region.x) || !ParseInt(arg[1], region.y) || !ParseInt(arg[2], region.width) ||
        !ParseInt(arg[3], region.height) || (given == 6 && !ParseInt(arg[5], query.tolerance)) || region.width < 0 ||
        region.height < 0 || query.tolerance < 0)
        return false;
    char* end = nullptr;
    const unsigned long colour = std::strtoul(arg[4], &end, 16);
    if (std::strlen(arg[4]) != 6 || *end != '\0')
        return false;
    query.wanted[0] = static_cast<long>(colour >> 16 & 0xFF);
    query.wanted[1] = static_cast<long>(colour >> 8 & 0xFF);
    query.wanted[2] = static_cast<long>(colour & 0xFF);
    return true;
}

// The smallest region holding every query's.
Area Bounds(const std::vector<Query>& queries)
{
    Area all = queries.front().region;
    for (const Query& query : queries)
    {
        const Area& r = query.region;
        const long right = std::max(all.x + all.width, r.x + r.width);
        const long bottom = std::max(all.y + all.height, r.y + r.height);
        all.x = std::min(all.x, r.x);
        all.y = std::min(all.y, r.y);
        all.width = right - all.x;
        all.height = bottom - all.y;
    }
    return all;
}

void Count(const Pixels& pixels, const Query& query)
{
    long count = 0;
    double sumX = 0.0;
    double sumY = 0.0;
    const Area& read = pixels.area;
    for (long y = query.region.y; y < query.region.y + query.region.height; ++y)
        for (long x = query.region.x; x < query.region.x + query.region.width; ++x)
        {
            // The region is cut to the picture, of which the part read holds
            // every region.
            if (x < read.x || y < read.y || x >= read.x + read.width || y >= read.y + read.height)
                continue;
            const unsigned char* p = &pixels.rgb[(static_cast<size_t>((y - read.y) * read.width + (x - read.x))) * 3];
            const bool counts = query.scaled ? IsDimmed(p, query.wanted, query.tolerance)
                                             : Matches(p, query.wanted, query.tolerance, query.atLeast);
            if (!counts)
                continue;
            ++count;
            sumX += static_cast<double>(x);
            sumY += static_cast<double>(y);
        }
    if (count == 0)
        std::printf("0 - -\n");
    else
        std::printf("%ld %.1f %.1f\n", count, sumX / static_cast<double>(count), sumY / static_cast<double>(count));
}
} // namespace

int main(int argc, char** argv)
{
    // A region's mode, "--at-least" or "--scaled", before it; the first
    // region's before the source.
    auto takeMode = [&](int& at, Query& query) {
        if (at < argc && std::strcmp(argv[at], "--at-least") == 0)
            query.atLeast = true;
        else if (at < argc && std::strcmp(argv[at], "--scaled") == 0)
            query.scaled = true;
        else
            return;
        ++at;
    };
    int first = 1;
    Query next;
    takeMode(first, next);
    if (argc - first < 1)
        return Usage();
    const std::string source = argv[first];
    std::vector<Query> queries;
    int start = first + 1;
    for (int i = start; i <= argc; ++i)
    {
        if (i < argc && std::strcmp(argv[i], "--") != 0)
            continue;
        if (!ParseQuery(argv + start, i - start, next))
            return Usage();
        queries.push_back(next);
        start = i + 1;
        next = Query();
        takeMode(start, next);
        i = start - 1;
    }

    Pixels pixels;
    const Area bounds = Bounds(queries);
    const std::string windowPrefix = "window:";
    const bool read = source.compare(0, windowPrefix.size(), windowPrefix) == 0
                          ? ReadWindow(source.c_str() + windowPrefix.size(), bounds, pixels)
                          : ReadPng(source.c_str(), bounds, pixels);
    if (!read)
        return 2;
    for (const Query& query : queries)
        Count(pixels, query);
    return 0;
}
