// Writes the small Data folder the end-to-end tests start the game on:
//   make_test_data <folder>   ->   <folder>/Data/...
// Every file holds what the game's loaders accept, made by the same writers
// the demo data uses.

#include "tools/TestDataSprites.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>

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

    const int32_t noEntries = 0;
    bool good = WriteStartUpSpritePack(data + "/2DArt.kvt") &&
                WriteBytes(data + "/CrestwingSFX.kap", &noEntries, sizeof noEntries) &&
                WriteBytes(data + "/Ferrul.jpg", nullptr, 0);
    if (!good)
    {
        std::fprintf(stderr, "make_test_data: cannot write %s\n", data.c_str());
        return 1;
    }
    return 0;
}
