// The sprite pack reader on any bytes: the directory, every entry's sprite
// record read without textures, and each frame's pixels as the uploads and
// the huge sprites' tiles would take them (JPEG records through the game's
// decoder).

#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/KSVISpritePack.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
// Bounds that keep one input quick; a JPEG stream of a few bytes may claim
// a picture of up to 8192 x 8192.
constexpr int32_t MaxEntries = 64;
constexpr int64_t MaxPixels = int64_t(1) << 20;

void Quiet(const char*) {}

// The pack is a file to the game: the bytes go to one scratch file per
// process.
const std::string& ScratchPath()
{
    static const std::string path = [] {
        char name[] = "/tmp/crestwing-packfuzz-XXXXXX";
        int descriptor = ::mkstemp(name);
        if (descriptor < 0)
            std::abort();
        ::close(descriptor);
        std::atexit([] { ::unlink(ScratchPath().c_str()); });
        return std::string(name);
    }();
    return path;
}

void TouchPixels(CSpriteFrame& frame)
{
    const TextureHeader& h = frame.m_header;
    if (int64_t(h.width) * h.height > MaxPixels)
        return;
    uint8_t* pixels = frame.GetPixels();
    if (!pixels)
        return;
    // The last pixel's three colour bytes and its alpha, as an upload reads
    // them.
    const size_t last = size_t(h.width) * size_t(h.height) - 1;
    volatile uint32_t sum = pixels[last * size_t(h.bitsPerPixel / 8) + 2];
    if (frame.m_pAlpha)
        sum = sum + frame.m_pAlpha[last];
    frame.FreePixels(pixels);
}
} // namespace

int FuzzSpritePack(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return -1;
    SetDebugOutputHook(Quiet);
    std::FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, size, 1, file) != 1)
        std::abort();
    std::fclose(file);

    KSVISpritePack pack(false);
    if (!pack.Open(ScratchPath().c_str(), "rb"))
        std::abort();
    const int32_t count = pack.EntryCount();
    for (int32_t i = 0; i < count && i < MaxEntries; ++i)
    {
        pack.Find(CGameString(pack.Entry(i)->name));
        CKVSprite sprite;
        // A record read in part keeps the frames read so far: those too
        // must be safe to use.
        pack.LoadAt(i, &sprite, -1, -1);
        try
        {
            for (CSpriteFrame* frame = sprite.m_pFirstFrame; frame; frame = frame->m_pNext)
                TouchPixels(*frame);
        }
        catch (const QRNGameException&)
        {
            // A JPEG stream the decoder does not support is the game's fatal
            // error, not a fault.
        }
    }
    SetDebugOutputHook(nullptr);
    return 0;
}
