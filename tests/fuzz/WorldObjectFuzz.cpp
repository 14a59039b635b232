// An object record of a level file on any bytes: the root record read into
// a plain object, whose hit test, rotated-rectangle test, damage and flash
// then run on what it read and whose record must save and read back alike;
// and, when the first int32 names a class the factory makes, the record read
// into that class, so each class's reader is fuzzed from the day it is
// registered, and what it read hit-tested and saved again.

#include "engine/app/GameTrace.h"
#include "engine/io/GameFile.h"
#include "world/WorldObject.h"
#include "world/WorldObjectFactory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
class PlainObject : public CWorldObject
{
public:
    int32_t GetTypeId() override { return 12; }
    int32_t GetListIndex() override { return 0; }
    int32_t GetSide() override { return SIDE_ENEMY; }
    int32_t GetFullHitPoints() override { return 8; }
    const char* GetName() override { return "Plain"; }
    void Update() override {}
};

void Quiet(const char*) {}

// The record is a file to the game: the bytes go to in-memory files opened
// by their /proc paths.
std::string ScratchPath(const char* name)
{
    const int fd = ::memfd_create(name, 0);
    if (fd < 0)
        std::abort();
    return "/proc/self/fd/" + std::to_string(fd);
}

const std::string& InputPath()
{
    static const std::string path = ScratchPath("crestwing-objectfuzz-in");
    return path;
}

const std::string& OutputPath()
{
    static const std::string path = ScratchPath("crestwing-objectfuzz-out");
    return path;
}

bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameText(const CGameString& a, const CGameString& b)
{
    return a.Equals(b.CStr());
}

void Exercise(PlainObject& obj)
{
    volatile uint32_t sink = 0;
    float contact[2] = {0.0f, 0.0f};
    const float points[][2] = {{obj.m_x, obj.m_y}, {0.0f, 0.0f}, {obj.m_y, -obj.m_x}, {3.0e9f, 1.0f}};
    for (const auto& p : points)
        sink = sink + obj.HitTest(p[0], p[1], obj.m_dropAmount, contact, nullptr);
    const int32_t rect[4] = {obj.m_dropKind, obj.m_hitPoints, obj.m_dropAmount, obj.m_dropKind ^ obj.m_dropAmount};
    sink = sink + obj.TestRotatedRect(rect, obj.m_hitPoints, obj.m_dropAmount, 0.6f, 0.8f, true, false);

    // Saved and read back: the same root record.
    PlainObject copy;
    {
        CGameFile out(OutputPath().c_str(), "wb");
        if (!obj.Save(out))
            std::abort();
    }
    CGameFile in(OutputPath().c_str(), "rb");
    int32_t typeId = 0;
    if (!in.Read(&typeId, 4) || typeId != 12 || !copy.Load(in))
        std::abort();
    if (!SameText(copy.m_name, obj.m_name) || !SameText(copy.m_actionName, obj.m_actionName) ||
        copy.m_hitPoints != obj.m_hitPoints || !SameBits(copy.m_x, obj.m_x) || !SameBits(copy.m_y, obj.m_y) ||
        !SameBits(copy.m_angle, obj.m_angle) || copy.m_dropKind != obj.m_dropKind ||
        copy.m_dropAmount != obj.m_dropAmount)
        std::abort();

    // Damage of any size on any hit points never goes below 0.
    const int32_t before = obj.m_hitPoints;
    obj.TakeDamage(obj.m_dropAmount, contact, 1.0f);
    if (obj.m_hitPoints < 0 && obj.m_hitPoints != before)
        std::abort();
    sink = sink + obj.GetHitFlashColour();
}
} // namespace

int FuzzWorldObject(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return -1;
    {
        CGameFile out(InputPath().c_str(), "wb");
        if (size > 0 && !out.Write(data, size))
            std::abort();
    }
    CGameFile file(InputPath().c_str(), "rb");
    int32_t typeId = -1;
    const bool typed = file.Read(&typeId, 4);

    PlainObject plain;
    if (plain.Load(file))
        Exercise(plain);

    if (!typed)
        return 0;
    // A class not registered yet traces; that is no finding.
    SetDebugOutputHook(Quiet);
    std::unique_ptr<CWorldObject> obj(CreateWorldObject(typeId));
    SetDebugOutputHook(nullptr);
    if (obj && file.SeekSet(4) && obj->Load(file))
    {
        // What it read must hold up to the queries and a save.
        volatile uint32_t sink = 0;
        float contact[2] = {0.0f, 0.0f};
        const float points[][2] = {{obj->m_x, obj->m_y}, {obj->m_x + 30.0f, obj->m_y + 100.0f}, {3.0e9f, -3.0e9f}};
        for (const auto& p : points)
        {
            sink = sink + obj->HitTest(p[0], p[1], 0, nullptr, nullptr);
            sink = sink + obj->HitTest(p[0], p[1], 25, contact, nullptr);
        }
        CGameFile out(OutputPath().c_str(), "wb");
        if (!obj->Save(out))
            std::abort();
    }
    return 0;
}
