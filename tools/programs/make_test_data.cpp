// Writes the small Data folder the end-to-end tests start the game on:
//   make_test_data <folder>   ->   <folder>/Data/...
// Every file holds what the game's loaders accept, made by the same writers
// the demo data uses.

#include "tools/SpritePackWriter.h"
#include "tools/TestDataSounds.h"
#include "tools/TestDataSprites.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
bool WriteBytes(const std::string& path, const void* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool good = size == 0 || std::fwrite(data, size, 1, file) == 1;
    return std::fclose(file) == 0 && good;
}

// The publisher's picture: a small gradient, a baseline JPEG.
bool WritePublisherPicture(const std::string& path)
{
    const int32_t width = 64;
    const int32_t height = 48;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            uint8_t* pixel = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            pixel[0] = static_cast<uint8_t>(x * 4);
            pixel[1] = static_cast<uint8_t>(y * 5);
            pixel[2] = 160;
        }
    std::vector<uint8_t> jpeg = EncodeJpeg(width, height, rgb, 90);
    return !jpeg.empty() && WriteBytes(path, jpeg.data(), jpeg.size());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_test_data <folder>\n");
        return 2;
    }
    std::string data = std::string(argv[1]) + "/Data";
    ::mkdir(argv[1], 0755);
    ::mkdir(data.c_str(), 0755);
    ::mkdir((data + "/Levels").c_str(), 0755);

    bool good = WriteStartUpSpritePack(data + "/2DArt.kvt") &&
                WriteTestSoundLibrary(data + "/CrestwingSFX.kap") &&
                WritePublisherPicture(data + "/Ferrul.jpg");
    if (!good)
    {
        std::fprintf(stderr, "make_test_data: cannot write %s\n", data.c_str());
        return 1;
    }
    return 0;
}
