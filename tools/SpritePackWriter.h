#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture to put into a texture record: width x height ARGB words
// (alpha << 24 | red << 16 | green << 8 | blue), rows top-down.
struct PackPicture
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    PackPicture() = default;
    PackPicture(int32_t w, int32_t h, uint32_t fill = 0xFF000000u)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill)
    {
    }
    uint32_t& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    uint32_t At(int32_t x, int32_t y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour);
};

// How a texture record stores its pixels.
enum class PackEncoding
{
    Raw24, // encoding 0, 3 bytes a pixel (blue, green, red)
    Raw32, // encoding 0, 4 bytes a pixel (blue, green, red, a fourth byte the game ignores)
    Jpeg,  // encoding 1, a baseline JPEG stream of 24 bits a pixel
};

// One texture record exactly as it is stored: the fields are written as
// they are, so tests can make records the game must refuse.
struct PackTextureRecord
{
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 24;
    int32_t reserved = 0;
    int32_t encoding = 0;
    std::vector<uint8_t> data;
    // Empty: no alpha map (every pixel opaque).
    std::vector<uint8_t> alpha;
};

// A texture record made from a picture: raw or JPEG pixels; with an alpha
// map from the picture's alpha bytes when withAlpha is set.
PackTextureRecord MakeTextureRecord(const std::string& name, const PackPicture& picture, PackEncoding encoding,
                                    bool withAlpha, int jpegQuality = 90);

// A baseline JPEG stream (4:4:4 sampling, so small pictures keep their
// colours) of width x height pixels given as red, green, blue bytes.
std::vector<uint8_t> EncodeJpeg(int32_t width, int32_t height, const std::vector<uint8_t>& rgb, int quality);

struct PackFrame
{
    PackTextureRecord texture;
    std::string firstText;
    std::string secondText;
    // The image's top-left corner relative to the sprite's reference point.
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    // Unused by the game; a new frame holds 0, 5 and 7.
    int32_t values[3] = {0, 5, 7};
};

struct PackSprite
{
    std::string name;
    std::string secondText;
    int32_t frameRate = 0; // frames per second
    bool loop = false;
    std::vector<PackFrame> frames;
};

// Writes sprite packs in the game's format: an int32 entry count, the
// directory of 280-byte entries (NUL-terminated name, int32 offset of the
// record) in the order of the Add calls, then the sprite records.
class CSpritePackWriter
{
public:
    // The directory entry's name may differ from the record's (folder
    // parts); empty takes the sprite's own name.  False for a name that
    // does not fit an entry (275 characters at most).
    bool Add(const PackSprite& sprite, const std::string& entryName = std::string());

    std::vector<uint8_t> Build() const;
    bool Write(const std::string& path) const;

    // Where each entry's record starts in what Build returns.
    std::vector<int32_t> RecordOffsets() const;

    size_t Count() const { return m_items.size(); }

private:
    struct Item
    {
        std::string entryName;
        std::vector<uint8_t> record;
    };
    std::vector<Item> m_items;
};

// The bytes of one sprite record and of one texture record, for tests that
// place records themselves.
std::vector<uint8_t> SerializeSpriteRecord(const PackSprite& sprite);
std::vector<uint8_t> SerializeTextureRecord(const PackTextureRecord& texture);

// A PNG file of the picture (8-bit RGBA).
bool WritePng(const std::string& path, const PackPicture& picture);
