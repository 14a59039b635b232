#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// What the level tools know of each world-object type id: the class, the
// list and side it lives in, its full hit points and the fields its record
// carries after the root record, by name, in file order, with the values a
// fresh object of the class holds.

enum class LevelFieldKind
{
    Int32,
    Float32,
    Byte,
    String,    // int32 length, then the bytes
    Waypoints, // int32 count, then count x (float32 x, float32 y)
};

struct LevelFieldSpec
{
    const char* name;
    LevelFieldKind kind;
    float defaultValue; // numbers only; strings and waypoint lists start empty
};

// Sides a record can't know: launched objects fight for their launcher.
constexpr int32_t OwnerSide = -1;

struct LevelTypeInfo
{
    int32_t id;
    const char* className; // without its C
    int32_t list;
    int32_t side;
    int32_t fullHitPoints;
    // False for the classes whose class fields the tools do not know yet:
    // they can be neither written nor decoded.
    bool recordKnown;
    std::vector<LevelFieldSpec> fields;
};

// Null for an id no class has (57, the level's own effects holder, and
// everything outside 0-62).
const LevelTypeInfo* FindLevelType(int32_t id);
// By class name without its C ("EgyptianGate"), exactly.
const LevelTypeInfo* FindLevelType(const std::string& className);
// Every id 0-62 but 57, in id order.
const std::vector<LevelTypeInfo>& LevelTypes();

// A number as the sources write it: an integer or a decimal, for angles
// also a multiple of pi ("pi", "0.5pi", "-1.5pi").
bool ParseLevelFloat(const std::string& text, float& value);
bool ParseLevelInt(const std::string& text, int32_t& value);
// "x,y;x,y;..." (at least one point).
bool ParseWaypoints(const std::string& text, std::vector<std::pair<float, float>>& points);

// The class fields of a record: every field of the type in order, the
// given value where the map holds one (as text), else the class's own.
// False with the reason for a field the type doesn't have or a value that
// doesn't fit its field.
bool EncodeClassFields(const LevelTypeInfo& type, const std::map<std::string, std::string>& given,
                       std::vector<uint8_t>& out, std::string& error);
// The other way: each field's name and value as text.  False when the
// bytes end inside a field or more bytes follow than the fields hold.
bool DecodeClassFields(const LevelTypeInfo& type, const std::vector<uint8_t>& bytes,
                       std::vector<std::pair<std::string, std::string>>& out);
