#include "tools/LevelTypes.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
using K = LevelFieldKind;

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
const std::vector<LevelFieldSpec> TriggerFields = {
    {"message", K::String, 0.0f}, {"modal", K::Byte, 0.0f},     {"radius", K::Int32, 64.0f},
    {"hasPoint", K::Byte, 0.0f},  {"pointX", K::Float32, 0.0f}, {"pointY", K::Float32, 0.0f},
};
const std::vector<LevelFieldSpec> HoleFields = {{"closed", K::Byte, 0.0f}};
const std::vector<LevelFieldSpec> FlierFields = {{"patrol", K::Waypoints, 0.0f}};

constexpr int32_t S = OwnerSide;

// The rows of the world-object table; a row whose class fields the tools
// do not know yet says so (false), and later classes fill them in.
const std::vector<LevelTypeInfo>& Table()
{
    static const std::vector<LevelTypeInfo> table = {
        {0, "PlayerShip", 0, 0, 250, true, NoFields},
        {1, "EgyptianPhotonTurret", 0, 1, 12, true, NoFields},
        {2, "EgyptianGate", 0, 2, -1, true, GateFields},
        {3, "EgyptianGateButton", 0, 1, -1, true, NoFields},
        {4, "EgyptianHummer", 0, 2, -1, true, CrusherFields},
        {5, "Item", 0, 2, -1, true, ItemFields},
        {6, "EgyptianSwinger", 0, 2, -1, true, SwingerFields},
        {7, "EgyptianRocketLauncher", 0, 1, 12, true, NoFields},
        {8, "EgyptianFlamer", 0, 1, 12, false, NoFields},
        {9, "StaticMine", 0, 1, 10, true, NoFields},
        {10, "FollowerMine", 0, 1, 10, true, NoFields},
        {11, "ExploderMine", 0, 1, 10, true, NoFields},
        {12, "EgyptianScanner", 0, 1, 8, true, FlierFields},
        {13, "EgyptianOrbiter", 0, 1, 15, true, FlierFields},
        {14, "InfoBarTriggerObject", 2, 2, -1, true, TriggerFields},
        {15, "EgyptianFighter", 0, 1, 22, true, FlierFields},
        {16, "EgyptianJumper", 0, 1, 25, false, NoFields},
        {17, "Goliath", 0, 1, 30, false, NoFields},
        {18, "Archanoid", 0, 1, 22, false, NoFields},
        {19, "VortexHole", 0, 2, -1, true, HoleFields},
        {20, "VortexHatch", 0, 2, -1, true, NoFields},
        {21, "EgyptianMonster", 0, 1, 1500, false, NoFields},
        {22, "EgyptianMonsterNet", 0, 2, -1, true, NoFields},
        {23, "SpaceRotatingCannon", 0, 1, 100, true, NoFields},
        {24, "SpaceRocketLauncher", 0, 1, 100, true, NoFields},
        {25, "SpaceFlamer", 0, 1, 100, false, NoFields},
        {26, "SpaceHummer", 0, 2, -1, true, CrusherFields},
        {27, "SpaceGate", 0, 2, -1, true, GateFields},
        {28, "SpaceGateButton", 0, 1, -1, true, NoFields},
        {29, "SpaceSwinger", 0, 2, -1, true, SwingerFields},
        {30, "SpaceFighter", 0, 1, 50, true, FlierFields},
        {31, "SpaceScanner", 0, 1, 40, true, FlierFields},
        {32, "SpaceOrbiter", 0, 1, 60, true, FlierFields},
        {33, "SpaceMinesShip", 0, 1, 104, true, FlierFields},
        {34, "SpaceSecurityLaser", 0, 1, 70, true, NoFields},
        {35, "UndergroundHummer", 0, 2, -1, true, CrusherFields},
        {36, "UndergroundSwinger", 0, 2, -1, true, SwingerFields},
        {37, "UndergroundGate", 0, 2, -1, true, GateFields},
        {38, "UndergroundGateButton", 0, 1, -1, true, NoFields},
        {39, "UndergroundFlamer", 0, 1, 109, false, NoFields},
        {40, "UndergroundRocketLauncher", 0, 1, 109, true, NoFields},
        {41, "UndergroundFighter", 0, 1, 33, true, FlierFields},
        {42, "UndergroundRotatingCannon", 0, 1, 109, true, NoFields},
        {43, "UndergroundFireBallThrower", 0, 1, 49, true, NoFields},
        {44, "UndergroundOrbiter", 0, 1, 73, true, FlierFields},
        {45, "UndergroundScanner", 0, 1, 22, true, FlierFields},
        {46, "UndergroundMonster", 0, 1, 2000, false, NoFields},
        {47, "SpaceMonster", 0, 1, 3000, false, NoFields},
        {48, "Rocket", 0, S, -1, true, NoFields},
        {49, "HeatSeekingRocket", 0, S, -1, true, NoFields},
        {50, "LaserGuidedRocket", 0, S, -1, true, NoFields},
        {51, "HeatSeekingNukes", 0, S, -1, true, NoFields},
        {52, "SmallExplosion", 2, 2, -1, true, NoFields},
        {53, "MediumExplosion", 2, 2, -1, true, NoFields},
        {54, "HeavyExplosion", 2, 2, -1, true, NoFields},
        {55, "NukeExplosion", 2, 2, -1, true, NoFields},
        {56, "Debris", 2, 2, -1, true, NoFields},
        {58, "ScoreEarnedObject", 2, 2, -1, true, NoFields},
        {59, "ItemRocketPack", 0, S, -1, false, NoFields},
        {60, "ItemNukeBomb", 0, S, -1, true, NoFields},
        {61, "ItemMinesPack", 0, S, -1, false, NoFields},
        {62, "PersonalMines", 0, S, -1, true, NoFields},
    };
    return table;
}

void PutBytes(std::vector<uint8_t>& out, const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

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
    for (int digits = 6; digits <= 9; ++digits)
    {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value)
            break;
    }
    return text;
}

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

const LevelTypeInfo* FindLevelType(const std::string& className)
{
    for (const LevelTypeInfo& type : Table())
        if (className == type.className)
            return &type;
    return nullptr;
}

bool ParseLevelInt(const std::string& text, int32_t& value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    long long number = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || number < INT32_MIN || number > INT32_MAX)
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

bool ParseLevelFloat(const std::string& text, float& value)
{
    std::string number = text;
    bool timesPi = number.size() >= 2 && number.compare(number.size() - 2, 2, "pi") == 0;
    if (timesPi)
    {
        number.erase(number.size() - 2);
        if (number.empty() || number == "-" || number == "+")
            number += "1";
    }
    if (number.empty())
        return false;
    char* end = nullptr;
    float parsed = std::strtof(number.c_str(), &end);
    if (*end != '\0' || !std::isfinite(parsed))
        return false;
    value = timesPi ? parsed * 3.14159265358979f : parsed;
    return true;
}

bool ParseWaypoints(const std::string& text, std::vector<std::pair<float, float>>& points)
{
    points.clear();
    size_t start = 0;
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
    return at == bytes.size();
}
