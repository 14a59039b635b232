// Looks into a level file (or a saved level image) with the game's own
// reader, textures off:
//   level_inspect LEVEL.KVL [--pack 2DArt.kvt]
// lists the header, each layer's size and cells (two hex digits a cell, ".."
// empty), the tile definitions, every object record (type id, class, root
// fields and the class's own fields by name) and the trailer.  The pack
// defaults to the 2DArt.kvt of the Data folder the level lies in.  A file
// the game's reader refuses ends with status 1 and the reader's message.

#include "engine/app/GameException.h"
#include "engine/app/GameSettings.h"
#include "engine/io/GameFile.h"
#include "engine/io/KSVISpritePack.h"
#include "tools/LevelToolSupport.h"
#include "tools/LevelTypes.h"
#include "tools/ScratchGameFile.h"
#include "world/Level.h"
#include "world/WorldObject.h"
#include "world/WorldObjectFactory.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Serves the printed header only: a number outside 0 to 2 is shown as "no theme" and the listing
// goes on.
const char* ThemeName(int32_t theme)
{
    switch (theme)
    {
    case 0: return "Egyptian";
    case 1: return "Space";
    case 2: return "Underground";
    default: return "no theme";
    }
}

// The cells lie row after row, so the vector must hold at least width * height bytes. A cell takes
// two characters whether empty or not, which keeps the columns aligned: column n starts at
// character 2 + 2 * n.
void PrintLayer(const char* what, const std::vector<uint8_t>& cells, int32_t width, int32_t height)
{
    std::printf("%s: %d x %d\n", what, width, height);
    for (int32_t row = 0; row < height; ++row)
    {
        std::string line = "  ";
        for (int32_t column = 0; column < width; ++column)
        {
            // Two hex digits and the terminating NUL fill the three bytes exactly.
            char cell[3] = "..";
            // Row 2, column 3 of a layer 10 wide is cell 2 * 10 + 3 = 23. The product is taken in
            // size_t so that a large layer can't overflow int32_t.
            const uint8_t index = cells[static_cast<size_t>(row) * static_cast<size_t>(width) + column];
            if (index != CTileMap::EmptyCell)
                std::snprintf(cell, sizeof cell, "%02x", index);
            line += cell;
        }
        std::printf("%s\n", line.c_str());
    }
}

// Prints the root fields straight from the object, then gets the class's own fields by saving the
// object into a scratch file and cutting off the root part. An object that can't be saved loses
// only this second part; the caller goes on with the next one.
void PrintObject(uint32_t index, CWorldObject& obj)
{
    const int32_t type = obj.GetTypeId();
    const char* className = WorldObjectClassName(type);
    std::printf("object %u: type %d %s\n", index, type, className ? className : "?");
    // %s needs a real string, so a null CStr is shown as an empty one. Nine significant digits are
    // enough to give a float back exactly.
    std::printf("  name '%s' action '%s' hp %d x %.9g y %.9g angle %.9g dropKind %d dropAmount %d\n",
                obj.m_name.CStr() ? obj.m_name.CStr() : "", obj.m_actionName.CStr() ? obj.m_actionName.CStr() : "",
                obj.m_hitPoints, static_cast<double>(obj.m_x), static_cast<double>(obj.m_y),
                static_cast<double>(obj.m_angle), obj.m_dropKind, obj.m_dropAmount);
    // The class's own fields are what its Save writes after the root record.
    ScratchGameFile file;
    if (!file.OpenEmpty() || !obj.Save(file))
    {
        std::printf("  (its record can't be written)\n");
        return;
    }
    std::vector<uint8_t> bytes = file.Bytes();
    // The root record takes 36 bytes plus the text of both names: with a name of 5 characters and
    // an action of 3, the class's own fields start at byte 44.
    const size_t root = 36 + static_cast<size_t>(obj.m_name.GetLength()) + static_cast<size_t>(obj.m_actionName.GetLength());
    // A class that saves nothing of its own ends here, so the vector cut out below holds at least
    // one byte.
    if (bytes.size() <= root)
        return;
    std::vector<uint8_t> own(bytes.begin() + static_cast<long>(root), bytes.end());
    const LevelTypeInfo* info = FindLevelType(type);
    std::vector<std::pair<std::string, std::string>> fields;
    // Named fields need a type that is found, a known layout and bytes that decode. If one of
    // these fails, control falls through to the hex dump.
    if (info && info->recordKnown && DecodeClassFields(*info, own, fields))
    {
        std::string line = " ";
        for (const auto& [name, value] : fields)
            line += " " + name + " " + value;
        std::printf("%s\n", line.c_str());
        return;
    }
    std::string hex = "  class fields:";
    for (uint8_t byte : own)
    {
        char text[4];
        std::snprintf(text, sizeof text, " %02x", byte);
        hex += text;
    }
    std::printf("%s\n", hex.c_str());
}

// Returns the exit status. A level can be refused in two ways: a false from Load is reported here
// with the kept traces, while an exception passes through to main.
int Inspect(const std::string& path, KSVISpritePack& pack)
{
    CGameFile file;
    if (!file.Open(path.c_str(), "rb"))
    {
        std::fprintf(stderr, "level_inspect: cannot open %s\n", path.c_str());
        return 1;
    }
    CLevel level;
    if (!level.Load(file, pack))
    {
        std::fprintf(stderr, "level_inspect: the game's reader refuses %s\n%s", path.c_str(), TakeReaderTraces().c_str());
        return 1;
    }
    const CTileMap& map = level.m_tileMap;
    std::printf("%s: version 5, theme %d (%s)\n", path.c_str(), level.m_theme, ThemeName(level.m_theme));
    std::printf("tile definitions: %d\n", map.GetDefinitionCount());
    for (int32_t i = 0; i < map.GetDefinitionCount(); ++i)
    {
        const TileDefinition& definition = map.m_definitions[static_cast<size_t>(i)];
        int solid = 0;
        // Adds 1 for a non-zero byte, whatever its value.
        for (uint8_t byte : definition.m_mask)
            solid += byte != 0;
        // The number is in hex like the cells of the layers, so the two can be matched. A
        // definition without a sprite shows 0 frames.
        std::printf("  %02x '%s' reserved %d, %d of 1024 mask cells solid, %d frames\n", i,
                    definition.SpriteName().CStr() ? definition.SpriteName().CStr() : "", definition.m_reserved,
                    solid, definition.m_pSprite ? definition.m_pSprite->m_frameCount : 0);
    }
    PrintLayer("main layer", map.m_map, map.m_width, map.m_height);
    std::printf("camera %d %d\n", map.m_cameraX, map.m_cameraY);
    PrintLayer("far layer", map.m_farLayer, map.m_farWidth, map.m_farHeight);
    std::printf("picture '%s'\n", map.m_pictureName.CStr() ? map.m_pictureName.CStr() : "");
    // Runs on from one list to the next, so it is a place in this listing.
    uint32_t index = 0;
    std::printf("objects: %d\n", level.CountObjects(0) + level.CountObjects(1) + level.CountObjects(2));
    for (CWorldObject* head : level.m_listHeads)
        for (CWorldObject* obj = head; obj; obj = obj->m_pNext)
            PrintObject(index++, *obj);
    std::printf("play time %.9g, level score %d, enemy total %d, reserved %d\n", static_cast<double>(level.m_playTime),
                level.m_levelScore, level.m_enemyTotal, level.m_reserved);
    // Comes last, since the loops above follow the level's own object chains.
    level.Clear();
    return 0;
}
} // namespace

// Takes one level path and an optional pack, in either order. Status 2 means a wrong command line,
// 1 a pack or level that can't be read.
int main(int argc, char** argv)
{
    std::string path, packPath;
    bool good = true;
    for (int i = 1; i < argc && good; ++i)
    {
        std::string argument = argv[i];
        // A --pack at the very end has no value to take, so it falls to the next test and is
        // refused like an unknown option.
        if (argument == "--pack" && i + 1 < argc)
            packPath = argv[++i];
        else if (argument.rfind("--", 0) == 0 || !path.empty())
            good = false;
        else
            path = argument;
    }
    if (!good || path.empty())
    {
        std::fprintf(stderr, "usage: level_inspect LEVEL.KVL [--pack 2DArt.kvt]\n");
        return 2;
    }
    // Has to wait for the end of the loop, as the default is worked out from the level's path.
    if (packPath.empty())
        packPath = DefaultLevelPack(path);
    // Switched on before the pack and the level are read, so that Inspect can print what the
    // reader said.
    KeepReaderTraces();
    KSVISpritePack pack(false);
    if (!pack.Open(packPath.c_str(), "rb"))
    {
        std::fprintf(stderr, "level_inspect: cannot open the sprite pack %s\n", packPath.c_str());
        return 1;
    }
    // The background picture is loaded from the game's own pack, which a
    // tool has not: it is listed by name only.
    BackgroundOn = 0;
    try
    {
        return Inspect(path, pack);
    }
    catch (const QRNGameException& error)
    {
        std::fprintf(stderr, "level_inspect: the game's reader refuses %s: %s (%s, line %d)\n", path.c_str(),
                     error.Description().c_str(), error.SourceFile().c_str(), error.Line());
        return 1;
    }
}
