/*
 * Serialises level contents into one growing byte buffer. Every field passes through _Put, which
 * appends to m_bytes, so the order of the calls is the file's layout: version, theme, tile map,
 * object count, object records, then four closing numbers. The static functions that return bytes
 * each run a fresh local writer, so no state carries over between calls.
 */
#include "tools/LevelWriter.h"

#include <algorithm>
#include <cstdio>

void CLevelWriter::_Put(const void* data, size_t size)
{
    // x86-64 and the file are both little-endian.
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
}

void CLevelWriter::String(const std::string& text)
{
    Int32(static_cast<int32_t>(text.size()));
    _Put(text.data(), text.size());
}

void CLevelWriter::_Layer(int32_t width, int32_t height, const std::vector<uint8_t>& cells)
{
    // The cells get no count of their own: a reader has only width x height to tell where they
    // end, so other sizes shift everything that follows.
    Int32(width);
    Int32(height);
    Bytes(cells);
}

void CLevelWriter::_TileMap(const LevelFileContents& level)
{
    Int32(static_cast<int32_t>(level.definitions.size()));
    for (const LevelTileDefinition& definition : level.definitions)
    {
        // The name field takes 255 bytes whatever the name's length: a shorter one leaves zeros
        // behind it, a longer one is cut.
        char name[255] = {};
        std::copy_n(definition.spriteName.data(), std::min<size_t>(definition.spriteName.size(), sizeof name), name);
        _Put(name, sizeof name);
        Int32(definition.reserved);
        _Put(definition.mask.data(), definition.mask.size());
    }
    _Layer(level.width, level.height, level.tiles);
    Int32(level.cameraX);
    Int32(level.cameraY);
    _Layer(level.farWidth, level.farHeight, level.farTiles);
    String(level.picture);
}

void CLevelWriter::_Object(const LevelObjectRecord& object)
{
    Int32(object.typeId);
    String(object.name);
    String(object.action);
    Int32(object.hitPoints);
    Float32(object.x);
    Float32(object.y);
    Float32(object.angle);
    Int32(object.dropKind);
    Int32(object.dropAmount);
    // No length precedes these bytes; where the next record starts follows from the type's own
    // field list.
    Bytes(object.classFields);
}

std::vector<uint8_t> CLevelWriter::Build(const LevelFileContents& level)
{
    CLevelWriter writer;
    writer.Int32(level.version);
    writer.Int32(level.theme);
    writer._TileMap(level);
    writer.Int32(static_cast<int32_t>(level.objects.size()));
    for (const LevelObjectRecord& object : level.objects)
        writer._Object(object);
    writer.Float32(level.playTime);
    writer.Int32(level.levelScore);
    writer.Int32(level.enemyTotal);
    writer.Int32(level.reserved);
    return writer.m_bytes;
}

bool CLevelWriter::Write(const std::string& path, const LevelFileContents& level)
{
    std::vector<uint8_t> bytes = Build(level);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool good = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes what is still buffered and can fail too. It is called before good is tested,
    // so the file is closed even after a short write.
    return std::fclose(file) == 0 && good;
}

std::vector<uint8_t> CLevelWriter::TileMapSection(const LevelFileContents& level)
{
    CLevelWriter writer;
    writer._TileMap(level);
    return writer.m_bytes;
}

std::vector<uint8_t> CLevelWriter::ObjectRecord(const LevelObjectRecord& object)
{
    CLevelWriter writer;
    writer._Object(object);
    return writer.m_bytes;
}
