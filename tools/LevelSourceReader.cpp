/*
 * Turns the text form of a level into a LevelFileContents, stopping at the first error with a
 * message that names the file and line. Parse walks the text by line: rows between "map" or "far"
 * and "end" are stored raw, while other lines are split into words and handed to the handler of
 * their statement. Tiles fill the level at once; objects and rows wait in the parser until
 * _Finish, which turns rows into cell indices, checks names against actions, orders the objects
 * and counts enemies. That delay lets a map use tiles, and an action name objects, that stand
 * further down in the text.
 */
#include "tools/LevelSourceReader.h"

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameString.h"
#include "engine/io/KSVISpritePack.h"
#include "tools/LevelTypes.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace
{
constexpr int32_t MaxDefinitions = 255; // indices are bytes, 255 is the empty cell

// A word of a statement after splitting: the text no longer holds its enclosing quotes or the
// backslashes that escaped a character.
struct Token
{
    std::string text;
    bool quoted = false;
};

// Drops the spaces, tabs and carriage return at the end of a map row, so that a file with CRLF
// line ends gives the same cell counts as one with LF.
std::string TrimRight(const std::string& text)
{
    size_t end = text.find_last_not_of(" \t\r");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Splits a statement into words; a '#' outside quotes ends it, a quoted
// part ("a b", with \" and \\) belongs to the word it stands in.
bool SplitWords(const std::string& line, std::vector<Token>& words, std::string& error)
{
    words.clear();
    Token word;
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i)
    {
        char c = line[i];
        if (c == '#')
            break;
        if (c == ' ' || c == '\t' || c == '\r')
        {
            if (inWord)
                words.push_back(word);
            // Reset after a run of blanks too; inWord keeps such a run from adding empty words,
            // yet lets "" through as a word with no text.
            word = Token{};
            inWord = false;
            continue;
        }
        inWord = true;
        if (c != '"')
        {
            word.text += c;
            continue;
        }
        word.quoted = true;
        // Runs up to the closing quote, where the outer loop goes on with the same word:
        // name="Main gate" becomes the single word name=Main gate. Blanks and '#' lose their
        // meaning in here.
        for (++i;; ++i)
        {
            // The comma operator sets the error first and then returns false.
            if (i >= line.size())
                return error = "a quote is not closed", false;
            if (line[i] == '"')
                break;
            // The character after a backslash is taken as it stands, so an escaped quote doesn't
            // end the part.
            if (line[i] == '\\' && i + 1 < line.size())
                ++i;
            word.text += line[i];
        }
    }
    if (inWord)
        words.push_back(word);
    return true;
}

// A map row kept as text, with its source line for errors that _Layer finds after the whole text
// is read.
struct Row
{
    std::string cells;
    int line = 0;
};

// An object waiting for _Finish. The type points into the static table of LevelTypes.cpp, so it
// stays valid for the life of the program; the line serves the name and action checks.
struct SourceObject
{
    const LevelTypeInfo* type = nullptr;
    LevelObjectRecord record;
    int line = 0;
};

// Parses one text only: Parse resets the level it fills but not these members, so a second run
// would meet the first one's statements, tiles and objects. Read makes a new parser for each call.
class SourceParser
{
public:
    SourceParser(KSVISpritePack* pack, const std::string& fileName) : m_pack(pack), m_fileName(fileName) {}

    bool Parse(const std::string& text, LevelFileContents& level);
    std::string m_error;

private:
    // Returns false so that a caller can report and leave in one statement; the message reads like
    // "file:12: reason".
    bool _Fail(int line, const std::string& reason)
    {
        m_error = m_fileName + ":" + std::to_string(line) + ": " + reason;
        return false;
    }
    // Guards the statements that may stand only once. insert tells whether the name was new, so
    // the check and the note are one step.
    bool _Once(int line, const std::string& statement)
    {
        if (m_seen.insert(statement).second)
            return true;
        return _Fail(line, "'" + statement + "' given twice");
    }
    bool _Statement(int line, const std::vector<Token>& words, LevelFileContents& level);
    bool _Tile(int line, const std::vector<Token>& words, LevelFileContents& level);
    bool _Mask(int line, const std::string& sprite, const std::string& kind, LevelTileDefinition& definition);
    bool _Object(int line, const std::vector<Token>& words);
    bool _Trailer(int line, const std::vector<Token>& words, LevelFileContents& level);
    bool _Layer(const std::vector<Row>& rows, int32_t& width, int32_t& height, std::vector<uint8_t>& cells);
    bool _Finish(LevelFileContents& level);

    KSVISpritePack* m_pack;
    std::string m_fileName;
    std::set<std::string> m_seen;
    // From a tile's character to its index in level.definitions, the byte stored in the cells.
    std::map<char, uint8_t> m_tileIndex;
    std::vector<Row> m_map;
    std::vector<Row> m_far;
    std::vector<SourceObject> m_objects;
    // Starts as true, so a level without a trailer, or with one that leaves out enemies, gets its
    // enemies counted.
    bool m_autoEnemies = true;
};

// Splits at the first '=', so the value may hold more of them: message="a=b" gives message and
// a=b. An empty key is refused, an empty value is passed on for the field's own parser to judge.
bool SplitField(const Token& word, std::string& key, std::string& value)
{
    size_t equals = word.text.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    key = word.text.substr(0, equals);
    value = word.text.substr(equals + 1);
    return true;
}

bool SourceParser::Parse(const std::string& text, LevelFileContents& level)
{
    level = LevelFileContents{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // The layer whose rows are being read, or null between blocks. While it is set, lines bypass
    // SplitWords, so neither comments nor quotes exist there.
    std::vector<Row>* block = nullptr;
    int blockLine = 0;
    while (std::getline(lines, line))
    {
        ++number;
        if (block)
        {
            // Map rows are taken as they stand: '#' may be a cell there.
            std::string row = TrimRight(line);
            // Tested after trimming, so blanks behind "end" do no harm, but blanks before it make
            // the line a row. An empty line is a row of no cells, which _Layer refuses if the
            // first row has some.
            if (row == "end")
                block = nullptr;
            else
                block->push_back({row, number});
            continue;
        }
        std::vector<Token> words;
        std::string error;
        if (!SplitWords(line, words, error))
            return _Fail(number, error);
        if (words.empty())
            continue;
        const std::string& statement = words[0].text;
        if (statement == "map" || statement == "far")
        {
            if (words.size() != 1)
                return _Fail(number, "'" + statement + "' takes no values");
            if (!_Once(number, statement))
                return false;
            block = statement == "map" ? &m_map : &m_far;
            blockLine = number;
            continue;
        }
        if (!_Statement(number, words, level))
            return false;
    }
    // The text ran out inside a block; the error names the line that opened it, since the last
    // line would say little.
    if (block)
        return _Fail(blockLine, "no 'end' after the rows");
    return _Finish(level);
}

// Handles a statement that fits on one line. words holds at least the statement itself, as Parse
// skips empty lines.
bool SourceParser::_Statement(int line, const std::vector<Token>& words, LevelFileContents& level)
{
    const std::string& statement = words[0].text;
    if (statement == "theme")
    {
        if (words.size() != 2)
            return _Fail(line, "'theme' takes one value");
        if (!_Once(line, statement))
            return false;
        const std::string& name = words[1].text;
        if (name == "egyptian")
            level.theme = 0;
        else if (name == "space")
            level.theme = 1;
        else if (name == "underground")
            level.theme = 2;
        else if (!ParseLevelInt(name, level.theme))
            return _Fail(line, "unknown theme '" + name + "'");
        return true;
    }
    if (statement == "picture")
    {
        if (words.size() != 2)
            return _Fail(line, "'picture' takes one name");
        if (!_Once(line, statement))
            return false;
        level.picture = words[1].text;
        return true;
    }
    if (statement == "camera")
    {
        if (words.size() != 3 || !ParseLevelInt(words[1].text, level.cameraX) ||
            !ParseLevelInt(words[2].text, level.cameraY))
            return _Fail(line, "'camera' takes two whole numbers");
        return _Once(line, statement);
    }
    if (statement == "tile")
        return _Tile(line, words, level);
    if (statement == "object")
        return _Object(line, words);
    // The && keeps a second trailer from overwriting the values of the first before it is refused.
    if (statement == "trailer")
        return _Once(line, statement) && _Trailer(line, words, level);
    return _Fail(line, "unknown statement '" + statement + "'");
}

// Checks everything before it touches the level, so a refused tile leaves no definition behind. A
// '#' can name a tile only in quotes here, as it would start a comment otherwise; in the map it
// stands bare.
bool SourceParser::_Tile(int line, const std::vector<Token>& words, LevelFileContents& level)
{
    if (words.size() < 3 || words.size() > 4)
        return _Fail(line, "'tile' takes a character, a sprite name and a mask");
    const std::string& character = words[1].text;
    // '.' is taken: _Layer reads it as the empty cell, 255.
    if (character.size() != 1 || character == ".")
        return _Fail(line, "a tile is named by one character other than '.'");
    if (m_tileIndex.count(character[0]))
        return _Fail(line, "tile '" + character + "' given twice");
    // Tested before the push: with 254 definitions the new one gets index 254, the highest
    // allowed, and with 255 it would get the index of the empty cell.
    if (static_cast<int32_t>(level.definitions.size()) >= MaxDefinitions)
        return _Fail(line, "more than 255 tile definitions");
    LevelTileDefinition definition;
    definition.spriteName = words[2].text;
    if (definition.spriteName.size() > 255)
        return _Fail(line, "a sprite name is 255 characters at most");
    std::string mask = "alpha";
    if (words.size() == 4)
    {
        std::string key;
        if (!SplitField(words[3], key, mask) || key != "mask")
            return _Fail(line, "unknown word '" + words[3].text + "'");
    }
    if (m_pack && m_pack->Find(CGameString(definition.spriteName.c_str())) < 0)
        return _Fail(line, "the sprite pack has no tile '" + definition.spriteName + "'");
    if (!_Mask(line, definition.spriteName, mask, definition))
        return false;
    // The index is the size before the push below; the two lines must keep this order for the
    // character to find its own definition.
    m_tileIndex[character[0]] = static_cast<uint8_t>(level.definitions.size());
    level.definitions.push_back(definition);
    return true;
}

// Fills the 32 x 32 collision mask of a tile. Only alpha needs the sprite pack; solid and none
// work without one.
bool SourceParser::_Mask(int line, const std::string& sprite, const std::string& kind, LevelTileDefinition& definition)
{
    if (kind == "none")
        return true;
    if (kind == "solid")
    {
        definition.mask.fill(1);
        return true;
    }
    if (kind != "alpha")
        return _Fail(line, "unknown mask '" + kind + "' (alpha, solid or none)");
    if (!m_pack)
        return _Fail(line, "mask=alpha reads the tile's picture: give the sprite pack");
    CKVSprite picture;
    if (!m_pack->LoadSprite(&picture, CGameString(sprite.c_str()), -1, -1) || !picture.m_pFirstFrame)
        return _Fail(line, "the tile '" + sprite + "' can't be read from the sprite pack");
    const CSpriteFrame& frame = *picture.m_pFirstFrame;
    const int32_t width = frame.m_header.width;
    const int32_t height = frame.m_header.height;
    // The size check keeps the lookups below inside the alpha data. A frame without enough alpha
    // counts as opaque, so its whole width x height area is solid.
    const bool hasAlpha = frame.m_pAlpha && frame.m_header.alphaSize >= width * height;
    for (int32_t cx = 0; cx < 32; ++cx)
        for (int32_t cy = 0; cy < 32; ++cy)
        {
            // One opaque pixel of the four makes the cell solid. Pixels beyond the frame add
            // nothing, so a picture smaller than 64 x 64 leaves the cells it doesn't reach empty.
            bool solid = false;
            for (int32_t px = 2 * cx; px < 2 * cx + 2; ++px)
                for (int32_t py = 2 * cy; py < 2 * cy + 2; ++py)
                    if (px < width && py < height)
                        solid = solid || !hasAlpha || frame.m_pAlpha[py * width + px] >= 128;
            // The mask is stored column by column while the alpha is row by row. Cell cx=1, cy=2
            // covers pixels x 2 to 3 and y 4 to 5 and goes to index 1 * 32 + 2 = 34.
            definition.mask[static_cast<size_t>(cx * 32 + cy)] = solid ? 1 : 0;
        }
    return true;
}

// Builds a record from the type's defaults and the fields given. Keys that aren't root fields are
// gathered by name, and EncodeClassFields turns them into bytes once the whole line is read.
bool SourceParser::_Object(int line, const std::vector<Token>& words)
{
    if (words.size() < 2)
        return _Fail(line, "'object' needs a type");
    SourceObject object;
    object.line = line;
    const std::string& typeName = words[1].text;
    int32_t id = -1;
    // A word that is a whole number is an id, anything else a class name: "1" and
    // "EgyptianPhotonTurret" find the same type.
    const bool byId = ParseLevelInt(typeName, id);
    object.type = byId ? FindLevelType(id) : FindLevelType(typeName);
    if (!object.type)
        return _Fail(line, byId ? "no world object has type id " + typeName : "unknown type '" + typeName + "'");
    // Without the field list of the class the record's bytes can't be laid out, so such a type is
    // refused and not written short.
    if (!object.type->recordKnown)
        return _Fail(line, std::string("the record of ") + object.type->className + " is not known to the writer");
    LevelObjectRecord& record = object.record;
    record.typeId = object.type->id;
    // The default for an object without hp=; a given hp replaces it below.
    record.hitPoints = object.type->fullHitPoints;
    std::map<std::string, std::string> classFields;
    bool hasPatrol = false;
    for (size_t i = 2; i < words.size(); ++i)
    {
        std::string key, value;
        if (!SplitField(words[i], key, value))
            return _Fail(line, "unknown word '" + words[i].text + "'");
        bool good = true;
        if (key == "name")
            record.name = value;
        else if (key == "action")
            record.action = value;
        else if (key == "hp")
            good = ParseLevelInt(value, record.hitPoints);
        else if (key == "x")
            good = ParseLevelFloat(value, record.x);
        else if (key == "y")
            good = ParseLevelFloat(value, record.y);
        else if (key == "angle")
            good = ParseLevelFloat(value, record.angle);
        else if (key == "dropKind")
            good = ParseLevelInt(value, record.dropKind);
        else if (key == "dropAmount")
            good = ParseLevelInt(value, record.dropAmount);
        else if (!classFields.emplace(key, value).second)
            return _Fail(line, "field '" + key + "' given twice");
        if (!good)
            return _Fail(line, "bad value '" + value + "' for " + key);
        hasPatrol = hasPatrol || key == "patrol";
    }
    // Checked here because EncodeClassFields takes a missing patrol as a list of no points and
    // would not complain.
    for (const LevelFieldSpec& field : object.type->fields)
        if (field.kind == LevelFieldKind::Waypoints && !hasPatrol)
            return _Fail(line, std::string(object.type->className) + " needs patrol=x,y;...");
    std::string error;
    if (!EncodeClassFields(*object.type, classFields, record.classFields, error))
        return _Fail(line, error);
    m_objects.push_back(object);
    return true;
}

// Reads the fields in the order given; those left out keep the values the level already has.
bool SourceParser::_Trailer(int line, const std::vector<Token>& words, LevelFileContents& level)
{
    for (size_t i = 1; i < words.size(); ++i)
    {
        std::string key, value;
        if (!SplitField(words[i], key, value))
            return _Fail(line, "unknown word '" + words[i].text + "'");
        bool good = true;
        if (key == "playtime")
            good = ParseLevelFloat(value, level.playTime);
        else if (key == "score")
            good = ParseLevelInt(value, level.levelScore);
        else if (key == "enemies")
        {
            // A number switches the count in _Finish off and is kept as it is.
            m_autoEnemies = value == "auto";
            good = m_autoEnemies || ParseLevelInt(value, level.enemyTotal);
        }
        else if (key == "reserved")
            good = ParseLevelInt(value, level.reserved);
        else
            return _Fail(line, "unknown field '" + key + "' of the trailer");
        if (!good)
            return _Fail(line, "bad value '" + value + "' for " + key);
    }
    return true;
}

// Turns rows into cell indices, row after row, so the cell at x, y is cells[y * width + x]. The
// first row sets the width and the others must match it; no rows at all give a 0 x 0 layer, which
// is no error.
bool SourceParser::_Layer(const std::vector<Row>& rows, int32_t& width, int32_t& height, std::vector<uint8_t>& cells)
{
    width = rows.empty() ? 0 : static_cast<int32_t>(rows[0].cells.size());
    height = static_cast<int32_t>(rows.size());
    cells.clear();
    for (const Row& row : rows)
    {
        if (static_cast<int32_t>(row.cells.size()) != width)
            return _Fail(row.line, "this row has " + std::to_string(row.cells.size()) + " cells, the first " +
                                       std::to_string(width));
        for (char c : row.cells)
        {
            if (c == '.')
            {
                cells.push_back(255);
                continue;
            }
            auto found = m_tileIndex.find(c);
            if (found == m_tileIndex.end())
                return _Fail(row.line, std::string("unknown character '") + c + "' (no tile of that name)");
            cells.push_back(found->second);
        }
    }
    return true;
}

// Does the work that needs the whole text. The objects are still in source order for the checks,
// so errors come up in the order of the lines.
bool SourceParser::_Finish(LevelFileContents& level)
{
    if (!_Layer(m_map, level.width, level.height, level.tiles) ||
        !_Layer(m_far, level.farWidth, level.farHeight, level.farTiles))
        return false;
    // Maps a name to the line that gave it first, for the message about a second use. Unnamed
    // objects are left out, so there may be many.
    std::map<std::string, int> names;
    for (const SourceObject& object : m_objects)
    {
        const std::string& name = object.record.name;
        if (name.empty())
            continue;
        auto [at, added] = names.emplace(name, object.line);
        if (!added)
            return _Fail(object.line, "the name '" + name + "' is taken (line " + std::to_string(at->second) + ")");
    }
    // A second loop, after all names are known, so an action may point to an object further down.
    for (const SourceObject& object : m_objects)
        if (!object.record.action.empty() && !names.count(object.record.action))
            return _Fail(object.line, "the action '" + object.record.action + "' names no object");
    // The reader appends each object to its class's list, and the level
    // saves list 0 before list 2: written in that order, a file loads and
    // saves back byte for byte.
    for (int32_t list : {0, 1, 2})
        for (const SourceObject& object : m_objects)
            if (object.type->list == list)
                level.objects.push_back(object.record);
    // Uses the final hit points, not the type's default: an EgyptianGateButton (side 1, -1) isn't
    // counted as it stands, but with hp=5 it is. An EgyptianGate has side 2 and never counts.
    if (m_autoEnemies)
    {
        level.enemyTotal = 0;
        for (const SourceObject& object : m_objects)
            if (object.type->list == 0 && object.type->side == 1 && object.record.hitPoints != -1)
                ++level.enemyTotal;
    }
    return true;
}
} // namespace

// Copies the parser's error even on success, which clears the message of an earlier failed call.
// After a failure the level may be partly filled.
bool CLevelSourceReader::Read(const std::string& text, const std::string& fileName, LevelFileContents& level)
{
    SourceParser parser(m_pPack, fileName);
    bool good = parser.Parse(text, level);
    m_error = parser.m_error;
    return good;
}

bool CLevelSourceReader::ReadFile(const std::string& path, LevelFileContents& level)
{
    // Opened as binary, so carriage returns reach the parser on each platform alike; TrimRight and
    // SplitWords drop them.
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        m_error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Read(text.str(), path, level);
}
