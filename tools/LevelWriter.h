#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The contents of a level file (version 5) field by field.  The writer puts
// down every field as it stands here, so tests can make files the game
// must refuse; the source reader (LevelSource.h) fills it from a text.

struct LevelTileDefinition
{
    // 255 bytes at most, zero-filled; a name of all 255 leaves no
    // terminator.
    std::string spriteName;
    int32_t reserved = 0;
    // 32 x 32 cells of 2 x 2 pixels column by column: tile pixel (x, y) is
    // mask[(x / 2) * 32 + y / 2]; nonzero is solid.
    std::array<uint8_t, 1024> mask{};
};

struct LevelObjectRecord
{
    int32_t typeId = 0;
    std::string name;
    std::string action;
    int32_t hitPoints = -1;
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    int32_t dropKind = -1;
    int32_t dropAmount = 0;
    // The bytes after the root record (the class's own fields).
    std::vector<uint8_t> classFields;
};

struct LevelFileContents
{
    int32_t version = 5;
    int32_t theme = 0; // 0 Egyptian, 1 Space, 2 Underground
    std::vector<LevelTileDefinition> definitions;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> tiles; // row by row, 255 = empty
    int32_t cameraX = 0;
    int32_t cameraY = 0;
    int32_t farWidth = 0;
    int32_t farHeight = 0;
    std::vector<uint8_t> farTiles;
    std::string picture;
    std::vector<LevelObjectRecord> objects; // in file order
    float playTime = 0.0f;
    int32_t levelScore = 0;
    int32_t enemyTotal = 0;
    int32_t reserved = 0;
};

// Puts level files together: little-endian fields without gaps, strings
// as an int32 length and their bytes.
class CLevelWriter
{
public:
    // The whole file; the cells of each layer as they stand, whatever its
    // sizes say.
    static std::vector<uint8_t> Build(const LevelFileContents& level);
    static bool Write(const std::string& path, const LevelFileContents& level);
    // The parts, for tests that place them themselves.
    static std::vector<uint8_t> TileMapSection(const LevelFileContents& level);
    static std::vector<uint8_t> ObjectRecord(const LevelObjectRecord& object);

    void Int32(int32_t value) { _Put(&value, 4); }
    void Float32(float value) { _Put(&value, 4); }
    void Byte(uint8_t value) { _Put(&value, 1); }
    void String(const std::string& text);
    void Bytes(const std::vector<uint8_t>& bytes) { _Put(bytes.data(), bytes.size()); }
    const std::vector<uint8_t>& Result() const { return m_bytes; }

private:
    void _Put(const void* data, size_t size);
    void _TileMap(const LevelFileContents& level);
    void _Layer(int32_t width, int32_t height, const std::vector<uint8_t>& cells);
    void _Object(const LevelObjectRecord& object);

    std::vector<uint8_t> m_bytes;
};
