// A level file on any bytes, read by the level as the game reads it: the
// tile-map section against a small tile pack (without textures, the
// background option off, so no picture is asked of the game's own pack),
// the objects the factory makes, the trailer.  The wrong version's fatal
// error is the reader's answer, not a fault.  A level that loads saves, and
// its map answers solidity queries at its edges.

#include "engine/app/GameException.h"
#include "engine/app/GameSettings.h"
#include "engine/app/GameTrace.h"
#include "engine/io/KSVISpritePack.h"
#include "tools/ScratchGameFile.h"
#include "tools/SpritePackWriter.h"
#include "world/Level.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
void Quiet(const char*) {}

PackSprite TileSprite(const std::string& name, int frames)
{
    PackSprite sprite;
    sprite.name = name;
    sprite.frameRate = 8;
    sprite.loop = true;
    for (int i = 0; i < frames; ++i)
    {
        PackFrame frame;
        frame.texture = MakeTextureRecord(name, PackPicture(8, 8, 0xFF406080u + static_cast<uint32_t>(i)),
                                          PackEncoding::Raw24, false);
        sprite.frames.push_back(frame);
    }
    return sprite;
}

// The tiles the seeds name: "Wall" (one frame) and "Torch" (three).
KSVISpritePack& TilePack()
{
    static KSVISpritePack* pack = [] {
        char name[] = "/tmp/crestwing-levelfuzz-XXXXXX";
        const int descriptor = ::mkstemp(name);
        if (descriptor < 0)
            std::abort();
        ::close(descriptor);
        CSpritePackWriter writer;
        writer.Add(TileSprite("Wall", 1));
        writer.Add(TileSprite("Torch", 3));
        auto* opened = new KSVISpritePack(false);
        if (!writer.Write(name) || !opened->Open(name, "rb"))
            std::abort();
        // Open, the file may go: the pack keeps reading it.
        ::unlink(name);
        return opened;
    }();
    return *pack;
}
} // namespace

int FuzzLevelFile(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return -1;
    SetDebugOutputHook(Quiet);
    KSVISpritePack& pack = TilePack();
    const uint8_t background = BackgroundOn;
    BackgroundOn = 0;
    {
        ScratchGameFile file(std::vector<uint8_t>(data, data + size));
        CLevel level;
        try
        {
            if (level.Load(file, pack))
            {
                ScratchGameFile saved;
                if (!saved.OpenEmpty() || !level.Save(saved))
                    std::abort();
                const CTileMap& map = level.m_tileMap;
                volatile bool solid = map.IsSolidAt(0, 0) || map.IsSolidAt(map.m_width * 64 - 1, map.m_height * 64 - 1) ||
                                      map.IsSolidAt(map.m_width * 32, map.m_height * 32);
                (void)solid;
            }
        }
        catch (const QRNGameException&)
        {
            // The wrong version: the game ends there, as it should.
        }
        level.Clear();
    }
    BackgroundOn = background;
    ClearPendingFatal();
    SetDebugOutputHook(nullptr);
    return 0;
}
