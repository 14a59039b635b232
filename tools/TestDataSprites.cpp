#include "tools/TestDataSprites.h"

#include "engine/graphics/FontImpact.h"
#include "engine/graphics/FullInfoFont.h"
#include "engine/graphics/MainFont.h"
#include "engine/graphics/MainFontWhite.h"
#include "engine/graphics/SmallBlueScreenFont.h"
#include "tools/FontPicture.h"

namespace
{
PackSprite FontSprite(const char* name, const GlyphTable& glyphs, uint32_t colour)
{
    PackSprite sprite;
    sprite.name = name;
    PackFrame frame;
    frame.texture = MakeTextureRecord(name, RenderFontPicture(glyphs, colour, DefaultFontPath), PackEncoding::Raw24,
                                      true);
    sprite.frames.push_back(frame);
    return sprite;
}

// A banded plate with a bright frame, as a JPEG with an alpha map that
// rounds its corners off.
PackSprite LogoSprite()
{
    const int32_t width = 256;
    const int32_t height = 128;
    PackPicture picture(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const uint32_t band = static_cast<uint32_t>((x + y) / 16 % 2 ? 0x30 : 0x60);
            uint32_t colour = 0xFF000000u | band << 16 | (band / 2) << 8 | 0xC0;
            if (x < 4 || y < 4 || x >= width - 4 || y >= height - 4)
                colour = 0xFFF0F0F0u;
            const int32_t cx = x < 16 ? 16 - x : (x >= width - 16 ? x - (width - 17) : 0);
            const int32_t cy = y < 16 ? 16 - y : (y >= height - 16 ? y - (height - 17) : 0);
            if (cx * cx + cy * cy > 256)
                colour &= 0x00FFFFFFu;
            picture.At(x, y) = colour;
        }
    PackSprite sprite;
    sprite.name = "kesvlogo";
    PackFrame frame;
    frame.texture = MakeTextureRecord("kesvlogo", picture, PackEncoding::Jpeg, true);
    frame.anchorX = -width / 2;
    frame.anchorY = -height / 2;
    sprite.frames.push_back(frame);
    return sprite;
}
} // namespace

void AddStartUpSprites(CSpritePackWriter& writer)
{
    writer.Add(LogoSprite());
    writer.Add(FontSprite(CMainFontWhite::SpriteName, CMainFontWhite::Glyphs(), 0xFFFFFF));
    writer.Add(FontSprite(CMainFont::SpriteName, CMainFont::Glyphs(), 0xFFC040));
    writer.Add(FontSprite(CSmallBlueScreenFont::SpriteName, CSmallBlueScreenFont::Glyphs(), 0x80C0FF));
    writer.Add(FontSprite(CFontImpact::SpriteName, CFontImpact::Glyphs(), 0xFFFFA0));
    writer.Add(FontSprite(CFullInfoFont::SpriteName, CFullInfoFont::Glyphs(), 0xA0FFA0));
}

bool WriteStartUpSpritePack(const std::string& path)
{
    CSpritePackWriter writer;
    AddStartUpSprites(writer);
    return writer.Write(path);
}
