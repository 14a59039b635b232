// Looks into a sprite pack with the game's own reader:
//   pack_inspect <pack>                                 lists every sprite
//   pack_inspect <pack> export <sprite> <frame> <png>   writes a frame's pixels
// The listing gives each entry's name and record offset, the sprite's frame
// rate, loop flag and frames (size, bits per pixel, encoding, alpha map,
// anchor).  An export decodes the frame exactly as the game does (JPEG
// records through the game's decoder) and writes it as an RGBA PNG.

#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameString.h"
#include "engine/io/KSVISpritePack.h"
#include "tools/SpritePackWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// The reader's log lines are for the game's log, not for this listing.
void Quiet(const char*) {}

// An encoding value outside the two known ones still gets a name, so one odd frame doesn't stop
// the listing.
const char* EncodingName(int32_t encoding)
{
    switch (encoding)
    {
    case CTexture::EncodingRaw: return "raw";
    case CTexture::EncodingJpeg: return "jpeg";
    default: return "unknown";
    }
}

// A record that can't be loaded is noted under its entry and skipped, and the result is still 0,
// so a caller must read the listing to notice it.
int List(KSVISpritePack& pack)
{
    const int32_t count = pack.EntryCount();
    std::printf("%d sprites\n", count);
    for (int32_t i = 0; i < count; ++i)
    {
        const SpritePackEntry* entry = pack.Entry(i);
        std::printf("%d '%s' at %d\n", i, entry->name, entry->offset);
        // Declared inside the loop so each entry loads into an empty sprite and its frames are
        // released before the next record is read.
        CKVSprite sprite;
        if (!pack.LoadAt(i, &sprite, -1, -1))
        {
            std::printf("  record can't be read whole\n");
            continue;
        }
        // CStr() can give null, which %s must not receive, so an unnamed sprite or frame prints as
        // ''.
        std::printf("  sprite '%s': %d frames, %d fps, %s\n", sprite.m_name.CStr() ? sprite.m_name.CStr() : "",
                    sprite.m_frameCount, sprite.m_frameRate, sprite.m_loop ? "loops" : "plays once");
        int32_t index = 0;
        for (CSpriteFrame* frame = sprite.m_pFirstFrame; frame; frame = frame->m_pNext, ++index)
        {
            const TextureHeader& h = frame->m_header;
            std::printf("  frame %d '%s': %d x %d, %d bpp, %s, %s, anchor (%d, %d)\n", index,
                        frame->m_name.CStr() ? frame->m_name.CStr() : "", h.width, h.height, h.bitsPerPixel,
                        EncodingName(h.encoding), h.alphaSize ? "alpha map" : "opaque", frame->m_anchorX,
                        frame->m_anchorY);
        }
    }
    return 0;
}

int Export(KSVISpritePack& pack, const char* name, int32_t frameIndex, const char* path)
{
    const int32_t index = pack.Find(CGameString(name));
    if (index < 0)
    {
        std::fprintf(stderr, "pack_inspect: no sprite '%s'\n", name);
        return 1;
    }
    CKVSprite sprite;
    if (!pack.LoadAt(index, &sprite, -1, -1))
    {
        std::fprintf(stderr, "pack_inspect: the record of '%s' can't be read whole\n", name);
        return 1;
    }
    CSpriteFrame* frame = sprite.GetFrame(frameIndex);
    if (!frame)
    {
        std::fprintf(stderr, "pack_inspect: '%s' has no frame %d (%d frames)\n", name, frameIndex,
                     sprite.m_frameCount);
        return 1;
    }
    // The buffer has to go back through FreePixels on the same frame. The null branch has nothing
    // to return, and no later exit comes before that call.
    uint8_t* pixels = frame->GetPixels();
    if (!pixels)
    {
        std::fprintf(stderr, "pack_inspect: frame %d of '%s' has no pixels\n", frameIndex, name);
        return 1;
    }
    const TextureHeader& h = frame->m_header;
    // Bytes from one pixel to the next: 24 bits per pixel gives 3, 32 gives 4.
    const size_t step = static_cast<size_t>(h.bitsPerPixel / 8);
    PackPicture picture(h.width, h.height);
    for (int32_t y = 0; y < h.height; ++y)
        for (int32_t x = 0; x < h.width; ++x)
        {
            // Rows follow each other without padding, so in a frame 10 wide the pixel (3, 2) has
            // index 23 and, at 3 bytes a pixel, starts at byte 69. The alpha map is indexed by
            // pixel, not by byte, so it uses the index without the step.
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(h.width) + static_cast<size_t>(x);
            const uint8_t* p = pixels + at * step;
            const uint32_t alpha = frame->m_pAlpha ? frame->m_pAlpha[at] : 255;
            // The bytes lie blue, green, red and are packed as 0xAARRGGBB: 10 20 30 (hex) without
            // an alpha map becomes 0xFF302010. Alpha comes from the separate map alone; a fourth
            // pixel byte is stepped over.
            picture.At(x, y) = alpha << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
    // The picture holds its own copy by now, so the buffer can go before the write, whether that
    // succeeds or not.
    frame->FreePixels(pixels);
    if (!WritePng(path, picture))
    {
        std::fprintf(stderr, "pack_inspect: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
} // namespace

// Exit codes: 0 for success, 1 when the pack, sprite, frame or output fails, 2 for a wrong command
// line.
int main(int argc, char** argv)
{
    const bool list = argc == 2;
    const bool exporting = argc == 6 && std::strcmp(argv[2], "export") == 0;
    if (!list && !exporting)
    {
        std::fprintf(stderr, "usage: pack_inspect <pack>\n"
                             "       pack_inspect <pack> export <sprite> <frame> <png>\n");
        return 2;
    }
    // Set before the pack is opened, so that lines logged while opening it are dropped as well.
    SetDebugOutputHook(Quiet);
    KSVISpritePack pack(false);
    if (!pack.Open(argv[1], "rb"))
    {
        std::fprintf(stderr, "pack_inspect: cannot open %s\n", argv[1]);
        return 1;
    }
    // The game's reader and decoder report some failures by throwing; here they end as a message
    // and exit code 1.
    try
    {
        if (list)
            return List(pack);
        return Export(pack, argv[3], std::atoi(argv[4]), argv[5]);
    }
    catch (const QRNGameException& error)
    {
        std::fprintf(stderr, "pack_inspect: %s (%s, line %d)\n", error.Description().c_str(),
                     error.SourceFile().c_str(), error.Line());
        return 1;
    }
}
