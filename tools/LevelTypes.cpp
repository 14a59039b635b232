/*
 * Describes the record of each world-object type and converts the class's own fields between text
 * and bytes. A static table ties a type id to its class name, list, side, hit points and field
 * list; both FindLevelType forms search it. EncodeClassFields and DecodeClassFields walk the same
 * field list in the same order, so the lists are the binary layout and the two functions must
 * change together. The number and waypoint parsers serve the encoder and the level's text reader
 * alike, and write their result only when the text is good, apart from ParseWaypoints, which
 * clears its list first.
 */
#include "tools/LevelTypes.h"

#include "world/WorldObjectFactory.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
using K = LevelFieldKind;

// The order of a list is the order of the bytes in the record, with no names or padding between
// them, so moving a field or changing its kind changes the format. Defaults are held as floats and
// cast for Int32 and Byte. A gate takes six fields of 4 bytes, 24 in all.
const std::vector<LevelFieldSpec> NoFields;
const std::vector<LevelFieldSpec> GateFields = {
    {"opening", K::Float32, 0.0f},   {"state", K::Int32, 0.0f},       {"closeRate", K::Float32, 30.0f},
    {"openRate", K::Float32, 30.0f}, {"openTime", K::Int32, 10000.0f}, {"travel", K::Int32, 100.0f},
};
const std::vector<LevelFieldSpec> CrusherFields = {
    {"stopped", K::Int32, 0.0f},      {"state", K::Int32, 2.0f},      {"extension", K::Float32, 160.0f},
    {"maximum", K::Float32, 160.0f},  {"downRate", K::Float32, 5.0f}, {"upRate", K::Float32, 30.0f},
    {"holdTime", K::Int32, 1500.0f},  {"waitTime", K::Int32, 3000.0f}, {"phaseTimer", K::Int32, 0.0f},
};
// Three fields of 4 bytes and one of a single byte: 13 bytes.
const std::vector<LevelFieldSpec> ItemFields = {
    {"kind", K::Int32, 0.0f},
    {"amount", K::Int32, 10.0f},
    {"age", K::Float32, 0.0f},
    {"permanent", K::Byte, 0.0f},
};
const std::vector<LevelFieldSpec> SwingerFields = {
    {"swingAngle", K::Float32, 0.0f},
    {"period", K::Float32, 1500.0f},
};
// The length varies with the message: 4 bytes of length, the text, then 14 bytes for the rest, so
// "Hi" makes 20.
const std::vector<LevelFieldSpec> TriggerFields = {
    {"message", K::String, 0.0f}, {"modal", K::Byte, 0.0f},     {"radius", K::Int32, 64.0f},
    {"hasPoint", K::Byte, 0.0f},  {"pointX", K::Float32, 0.0f}, {"pointY", K::Float32, 0.0f},
};
const std::vector<LevelFieldSpec> HoleFields = {{"closed", K::Byte, 0.0f}};
// The default is not used for waypoints. A missing patrol encodes as a count of 0, which the
// level's text reader refuses beforehand.
const std::vector<LevelFieldSpec> FlierFields = {{"patrol", K::Waypoints, 0.0f}};

constexpr int32_t S = OwnerSide;

// The rows of the world-object table, their class names the factory's; a
// row whose class fields the tools do not know yet says so (false), and
// later classes fill them in.
const std::vector<LevelTypeInfo>& Table()
{
    // Built once, on the first call, and never changed after that, so pointers to its rows stay
    // valid.
    static const std::vector<LevelTypeInfo> table = [] {
        // The columns are id, class name (filled in below), list, side, full hit points, whether
        // the record is known, and fields. There is no row for 57, so an id is not an index: 58
        // stands at index 57. Look rows up by id.
        std::vector<LevelTypeInfo> rows = {
            {0, nullptr, 0, 0, 250, true, NoFields}, // PlayerShip
            {1, nullptr, 0, 1, 12, true, NoFields}, // EgyptianPhotonTurret
            {2, nullptr, 0, 2, -1, true, GateFields}, // EgyptianGate
            {3, nullptr, 0, 1, -1, true, NoFields}, // EgyptianGateButton
            {4, nullptr, 0, 2, -1, true, CrusherFields}, // EgyptianHummer
            {5, nullptr, 0, 2, -1, true, ItemFields}, // Item
            {6, nullptr, 0, 2, -1, true, SwingerFields}, // EgyptianSwinger
            {7, nullptr, 0, 1, 12, true, NoFields}, // EgyptianRocketLauncher
            {8, nullptr, 0, 1, 12, false, NoFields}, // EgyptianFlamer
            {9, nullptr, 0, 1, 10, true, NoFields}, // StaticMine
            {10, nullptr, 0, 1, 10, true, NoFields}, // FollowerMine
            {11, nullptr, 0, 1, 10, true, NoFields}, // ExploderMine
            {12, nullptr, 0, 1, 8, true, FlierFields}, // EgyptianScanner
            {13, nullptr, 0, 1, 15, true, FlierFields}, // EgyptianOrbiter
            {14, nullptr, 2, 2, -1, true, TriggerFields}, // InfoBarTriggerObject
            {15, nullptr, 0, 1, 22, true, FlierFields}, // EgyptianFighter
            {16, nullptr, 0, 1, 25, false, NoFields}, // EgyptianJumper
            {17, nullptr, 0, 1, 30, false, NoFields}, // Goliath
            {18, nullptr, 0, 1, 22, false, NoFields}, // Archanoid
            {19, nullptr, 0, 2, -1, true, HoleFields}, // VortexHole
            {20, nullptr, 0, 2, -1, true, NoFields}, // VortexHatch
            {21, nullptr, 0, 1, 1500, false, NoFields}, // EgyptianMonster
            {22, nullptr, 0, 2, -1, true, NoFields}, // EgyptianMonsterNet
            {23, nullptr, 0, 1, 100, true, NoFields}, // SpaceRotatingCannon
            {24, nullptr, 0, 1, 100, true, NoFields}, // SpaceRocketLauncher
            {25, nullptr, 0, 1, 100, false, NoFields}, // SpaceFlamer
            {26, nullptr, 0, 2, -1, true, CrusherFields}, // SpaceHummer
            {27, nullptr, 0, 2, -1, true, GateFields}, // SpaceGate
            {28, nullptr, 0, 1, -1, true, NoFields}, // SpaceGateButton
            {29, nullptr, 0, 2, -1, true, SwingerFields}, // SpaceSwinger
            {30, nullptr, 0, 1, 50, true, FlierFields}, // SpaceFighter
            {31, nullptr, 0, 1, 40, true, FlierFields}, // SpaceScanner
            {32, nullptr, 0, 1, 60, true, FlierFields}, // SpaceOrbiter
            {33, nullptr, 0, 1, 104, true, FlierFields}, // SpaceMinesShip
            {34, nullptr, 0, 1, 70, true, NoFields}, // SpaceSecurityLaser
            {35, nullptr, 0, 2, -1, true, CrusherFields}, // UndergroundHummer
            {36, nullptr, 0, 2, -1, true, SwingerFields}, // UndergroundSwinger
            {37, nullptr, 0, 2, -1, true, GateFields}, // UndergroundGate
            {38, nullptr, 0, 1, -1, true, NoFields}, // UndergroundGateButton
            {39, nullptr, 0, 1, 109, false, NoFields}, // UndergroundFlamer
            {40, nullptr, 0, 1, 109, true, NoFields}, // UndergroundRocketLauncher
            {41, nullptr, 0, 1, 33, true, FlierFields}, // UndergroundFighter
            {42, nullptr, 0, 1, 109, true, NoFields}, // UndergroundRotatingCannon
            {43, nullptr, 0, 1, 49, true, NoFields}, // UndergroundFireBallThrower
            {44, nullptr, 0, 1, 73, true, FlierFields}, // UndergroundOrbiter
            {45, nullptr, 0, 1, 22, true, FlierFields}, // UndergroundScanner
            {46, nullptr, 0, 1, 2000, false, NoFields}, // UndergroundMonster
            {47, nullptr, 0, 1, 3000, false, NoFields}, // SpaceMonster
            {48, nullptr, 0, S, -1, true, NoFields}, // Rocket
            {49, nullptr, 0, S, -1, true, NoFields}, // HeatSeekingRocket
            {50, nullptr, 0, S, -1, true, NoFields}, // LaserGuidedRocket
            {51, nullptr, 0, S, -1, true, NoFields}, // HeatSeekingNukes
            {52, nullptr, 2, 2, -1, true, NoFields}, // SmallExplosion
            {53, nullptr, 2, 2, -1, true, NoFields}, // MediumExplosion
            {54, nullptr, 2, 2, -1, true, NoFields}, // HeavyExplosion
            {55, nullptr, 2, 2, -1, true, NoFields}, // NukeExplosion
            {56, nullptr, 2, 2, -1, true, NoFields}, // Debris
            {58, nullptr, 2, 2, -1, true, NoFields}, // ScoreEarnedObject
            {59, nullptr, 0, S, -1, false, NoFields}, // ItemRocketPack
            {60, nullptr, 0, S, -1, true, NoFields}, // ItemNukeBomb
            {61, nullptr, 0, S, -1, false, NoFields}, // ItemMinesPack
            {62, nullptr, 0, S, -1, true, NoFields}, // PersonalMines
        };
        // The pointer leads into the factory's own text, one character on, so "CRocket" is found
        // as "Rocket". A row's id must have a name in the factory, or there is nothing to step
        // into.
        for (LevelTypeInfo& row : rows)
            row.className = WorldObjectClassName(row.id) + 1; // without its C
        return rows;
    }();
    return table;
}

// Copies the value as it lies in memory, so numbers have the byte order of the machine; TakeBytes
// reads them back the same way.
void PutBytes(std::vector<uint8_t>& out, const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Moves at forward only after a full read, so at never passes the end and the subtraction can't
// wrap around. A read that doesn't fit changes nothing.
bool TakeBytes(const std::vector<uint8_t>& in, size_t& at, void* data, size_t size)
{
    if (in.size() - at < size)
        return false;
    std::memcpy(data, in.data() + at, size);
    at += size;
    return true;
}

// The shortest text that reads back as the same float.
std::string FloatText(float value)
{
    char text[32];
    // Nine significant digits are enough for any finite float, so the last try is good even
    // without the break. 0.1f stops at six with "0.1"; 1234567 reads back as 1234570 from six
    // digits and needs seven.
    for (int digits = 6; digits <= 9; ++digits)
    {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value)
            break;
    }
    return text;
}

// Escapes just the two characters that end or alter a quoted part, so the text reader's word
// splitting gives back the original: a"b becomes "a\"b".
std::string QuotedText(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}
} // namespace

const std::vector<LevelTypeInfo>& LevelTypes()
{
    return Table();
}

const LevelTypeInfo* FindLevelType(int32_t id)
{
    for (const LevelTypeInfo& type : Table())
        if (type.id == id)
            return &type;
    return nullptr;
}

// The name is compared exactly, case included, and without the leading C.
const LevelTypeInfo* FindLevelType(const std::string& className)
{
    for (const LevelTypeInfo& type : Table())
        if (className == type.className)
            return &type;
    return nullptr;
}

// Takes a whole decimal number of 32 bits and nothing after it. On failure value is left alone,
// which lets callers put a default there first.
bool ParseLevelInt(const std::string& text, int32_t& value)
{
    // strtoll reads an empty text as 0 with end at the closing zero, which would pass the test
    // below.
    if (text.empty())
        return false;
    // strtoll sets errno on overflow but doesn't clear it, so an older error would spoil a good
    // number.
    errno = 0;
    char* end = nullptr;
    long long number = std::strtoll(text.c_str(), &end, 10);
    // The range test catches what fits a long long but not an int32_t, such as 3000000000; "12x"
    // fails because end stops at the x.
    if (errno != 0 || *end != '\0' || number < INT32_MIN || number > INT32_MAX)
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

// Accepts a plain number or a multiple of pi: "0.5pi" is cut to "0.5" and gives about 1.5708. As
// in ParseLevelInt, value changes only on success.
bool ParseLevelFloat(const std::string& text, float& value)
{
    std::string number = text;
    bool timesPi = number.size() >= 2 && number.compare(number.size() - 2, 2, "pi") == 0;
    if (timesPi)
    {
        number.erase(number.size() - 2);
        // A bare sign or nothing before "pi" stands for one: "pi" becomes "1" and "-pi" becomes
        // "-1".
        if (number.empty() || number == "-" || number == "+")
            number += "1";
    }
    if (number.empty())
        return false;
    char* end = nullptr;
    float parsed = std::strtof(number.c_str(), &end);
    // Text such as "inf" or "nan" is read by strtof without complaint, and "1e39" overflows to
    // infinity; the finite test refuses all three.
    if (*end != '\0' || !std::isfinite(parsed))
        return false;
    value = timesPi ? parsed * 3.14159265358979f : parsed;
    return true;
}

// Reads "x,y;x,y", each number by the rules of ParseLevelFloat. A failure can leave the points
// before the bad one in the list.
bool ParseWaypoints(const std::string& text, std::vector<std::pair<float, float>>& points)
{
    points.clear();
    size_t start = 0;
    // The <= lets a ';' at the end lead to one more, empty point, which has no comma and is
    // refused; the same goes for an empty text.
    while (start <= text.size())
    {
        size_t end = text.find(';', start);
        std::string point = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t comma = point.find(',');
        float x = 0.0f, y = 0.0f;
        if (comma == std::string::npos || !ParseLevelFloat(point.substr(0, comma), x) ||
            !ParseLevelFloat(point.substr(comma + 1), y))
            return false;
        points.emplace_back(x, y);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return !points.empty();
}

// Looks for unknown names first, because the second loop goes by the type's fields and would pass
// over a misspelt one in silence. On failure out may hold part of a record.
bool EncodeClassFields(const LevelTypeInfo& type, const std::map<std::string, std::string>& given,
                       std::vector<uint8_t>& out, std::string& error)
{
    for (const auto& [name, value] : given)
    {
        bool known = false;
        for (const LevelFieldSpec& field : type.fields)
            known = known || name == field.name;
        if (!known)
        {
            error = "unknown field '" + name + "' for " + type.className;
            return false;
        }
    }
    out.clear();
    for (const LevelFieldSpec& field : type.fields)
    {
        auto found = given.find(field.name);
        // Kept apart from the text, since a field given as "state=" is set but empty: it must fail
        // as a bad value and not fall back to the default.
        const bool set = found != given.end();
        const std::string text = set ? found->second : std::string();
        const std::string bad = "bad value '" + text + "' for " + field.name;
        switch (field.kind)
        {
        case K::Int32:
        case K::Byte:
        {
            int32_t number = static_cast<int32_t>(field.defaultValue);
            if (set && !ParseLevelInt(text, number))
                return error = bad, false;
            if (field.kind == K::Byte)
            {
                // Checked before the cast, which would turn 256 into 0.
                if (number < 0 || number > 255)
                    return error = bad, false;
                out.push_back(static_cast<uint8_t>(number));
            }
            else
                PutBytes(out, &number, 4);
            break;
        }
        case K::Float32:
        {
            float number = field.defaultValue;
            if (set && !ParseLevelFloat(text, number))
                return error = bad, false;
            PutBytes(out, &number, 4);
            break;
        }
        case K::String:
        {
            // The length goes first and no closing zero is written: "Hi" takes 4 + 2 bytes. A
            // field not given is a length of 0.
            const int32_t length = static_cast<int32_t>(text.size());
            PutBytes(out, &length, 4);
            PutBytes(out, text.data(), text.size());
            break;
        }
        case K::Waypoints:
        {
            std::vector<std::pair<float, float>> points;
            if (set && !ParseWaypoints(text, points))
                return error = bad, false;
            // A count and then 8 bytes a point, so "10,20;30,40" takes 4 + 2 * 8 = 20 bytes.
            const int32_t count = static_cast<int32_t>(points.size());
            PutBytes(out, &count, 4);
            for (const auto& [x, y] : points)
            {
                PutBytes(out, &x, 4);
                PutBytes(out, &y, 4);
            }
            break;
        }
        }
    }
    return true;
}

// The reverse of EncodeClassFields: gives each field as text that its parser reads back, in list
// order. False means that the bytes don't fit the type's layout; out then holds the fields read so
// far or all of them.
bool DecodeClassFields(const LevelTypeInfo& type, const std::vector<uint8_t>& bytes,
                       std::vector<std::pair<std::string, std::string>>& out)
{
    out.clear();
    size_t at = 0;
    for (const LevelFieldSpec& field : type.fields)
    {
        std::string text;
        switch (field.kind)
        {
        case K::Int32:
        {
            int32_t number = 0;
            if (!TakeBytes(bytes, at, &number, 4))
                return false;
            text = std::to_string(number);
            break;
        }
        case K::Byte:
        {
            uint8_t number = 0;
            if (!TakeBytes(bytes, at, &number, 1))
                return false;
            // to_string takes the byte as an int, so 1 gives "1" and not a character.
            text = std::to_string(number);
            break;
        }
        case K::Float32:
        {
            float number = 0.0f;
            if (!TakeBytes(bytes, at, &number, 4))
                return false;
            text = FloatText(number);
            break;
        }
        case K::String:
        {
            int32_t length = 0;
            if (!TakeBytes(bytes, at, &length, 4))
                return false;
            std::string value;
            if (length > 0)
            {
                // Compares with what is left, so a huge length is refused before memory is taken
                // for it.
                if (bytes.size() - at < static_cast<size_t>(length))
                    return false;
                value.assign(reinterpret_cast<const char*>(bytes.data() + at), static_cast<size_t>(length));
                at += static_cast<size_t>(length);
            }
            text = QuotedText(value);
            break;
        }
        case K::Waypoints:
        {
            int32_t count = 0;
            // Dividing what is left by 8 avoids a product that could overflow: 16 bytes after the
            // count allow two points at most. With this known, the reads in the loop can't fail
            // and their results need no test.
            if (!TakeBytes(bytes, at, &count, 4) || count < 0 || (bytes.size() - at) / 8 < static_cast<size_t>(count))
                return false;
            for (int32_t i = 0; i < count; ++i)
            {
                float x = 0.0f, y = 0.0f;
                TakeBytes(bytes, at, &x, 4);
                TakeBytes(bytes, at, &y, 4);
                text += (i ? ";" : "") + FloatText(x) + "," + FloatText(y);
            }
            break;
        }
        }
        out.emplace_back(field.name, text);
    }
    // Bytes left over mean that the record is longer than the field list says, so the layout
    // doesn't match even though each field could be read.
    return at == bytes.size();
}
