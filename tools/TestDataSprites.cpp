/*
 * Draws in memory the sprites the game needs at its start and hands them to a pack writer. Font
 * pictures come from the glyph tables, the logo is computed pixel by pixel, and the menu and map
 * pictures are plain plates made from a table of sizes, frame counts and anchors. Each builder
 * fills a PackSprite whose frames carry finished texture records. AddStartUpSprites adds them in a
 * fixed order, which becomes the order of the pack's directory, and WriteStartUpSpritePack does
 * this with a writer of its own and saves the result.
 */
#include "tools/TestDataSprites.h"

#include "engine/graphics/FontImpact.h"
#include "engine/graphics/FullInfoFont.h"
#include "engine/graphics/MainFont.h"
#include "engine/graphics/MainFontWhite.h"
#include "engine/graphics/SmallBlueScreenFont.h"
#include "tools/FontPicture.h"

namespace
{
// Makes a single still frame with its anchor left at 0, 0. Raw24 pixels have no room for alpha, so
// the glyph shapes travel in the record's separate alpha map, which the last argument asks for.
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
            // Diagonal stripes, 16 pixels wide along a row: x + y from 0 to 15 gives 0x60, 16 to
            // 31 gives 0x30, then over again. The full colours are 0xFF6030C0 and 0xFF3018C0.
            const uint32_t band = static_cast<uint32_t>((x + y) / 16 % 2 ? 0x30 : 0x60);
            uint32_t colour = 0xFF000000u | band << 16 | (band / 2) << 8 | 0xC0;
            if (x < 4 || y < 4 || x >= width - 4 || y >= height - 4)
                colour = 0xFFF0F0F0u;
            // How deep the pixel lies in a corner zone, counted alike from both sides: x = 15 and
            // x = 240 give 1, x = 0 and x = 255 give 16. Between the zones it is 0.
            const int32_t cx = x < 16 ? 16 - x : (x >= width - 16 ? x - (width - 17) : 0);
            const int32_t cy = y < 16 ? 16 - y : (y >= height - 16 ? y - (height - 17) : 0);
            // Cuts only where both depths are above 0, since one alone reaches at most 16 * 16 =
            // 256. Pixel (4, 4) has 144 + 144 = 288 and goes, (5, 5) has 121 + 121 = 242 and
            // stays. Only the alpha byte is cleared; the JPEG still gets the pixel's colour.
            if (cx * cx + cy * cy > 256)
                colour &= 0x00FFFFFFu;
            picture.At(x, y) = colour;
        }
    PackSprite sprite;
    sprite.name = "kesvlogo";
    PackFrame frame;
    frame.texture = MakeTextureRecord("kesvlogo", picture, PackEncoding::Jpeg, true);
    // -128 and -64 put the middle of the logo on the sprite's reference point.
    frame.anchorX = -width / 2;
    frame.anchorY = -height / 2;
    sprite.frames.push_back(frame);
    return sprite;
}
struct FrontEndPicture
{
    const char* name;
    int32_t width;
    int32_t height;
    // At least 1, or the sprite would have no frame. More than 1 also makes it a looping
    // animation.
    int32_t frames;
    // Shared by all frames of the row. -8, -8 centres a 16 x 16 picture on the reference point,
    // and WrlMapTree's -4, -12 stands an 8 x 12 picture on the middle of its bottom edge.
    int32_t anchorX;
    int32_t anchorY;
};

// The pictures of the main menu and its dialogs, the world map, the
// intro, the ending and the loading screen at their sizes in the game's
// pack, the large ones smaller (a picture's place is what tests look at),
// with the anchors they are drawn by.
const FrontEndPicture FrontEndPictures[] = {
    {"GenericButton", 158, 27, 1, 0, 0},
    {"GenericButton_h", 158, 27, 1, 0, 0},
    {"New", 185, 43, 1, 0, 0},
    {"New_h", 185, 43, 1, 0, 0},
    {"MenuLoadGame", 185, 43, 1, 0, 0},
    {"MenuLoadGame_h", 185, 43, 1, 0, 0},
    {"Options", 185, 43, 1, 0, 0},
    {"Options_h", 185, 43, 1, 0, 0},
    {"Help", 185, 43, 1, 0, 0},
    {"Help_h", 185, 43, 1, 0, 0},
    {"Topscores", 185, 43, 1, 0, 0},
    {"Topscores_h", 185, 43, 1, 0, 0},
    {"Exit", 185, 43, 1, 0, 0},
    {"Exit_h", 185, 43, 1, 0, 0},
    {"Credits", 185, 43, 1, 0, 0},
    {"Credits_h", 185, 43, 1, 0, 0},
    {"MenuDialogGeneric", 64, 64, 1, 0, 0},
    {"PromptBackground", 80, 23, 1, 0, 0},
    {"MenuCheckBox", 32, 16, 1, 0, 0},
    {"MousePointer", 32, 32, 1, 0, 0},
    {"EmptySave", 32, 24, 1, 0, 0},
    {"SBackTileable", 24, 24, 1, 0, 0},
    {"MenuStarGate", 16, 12, 1, 0, 0},
    {"WorldMap", 16, 12, 1, 0, 0},
    {"WorldMapDot", 16, 16, 1, -8, -8},
    {"WorldMapArrow", 24, 24, 1, -29, 0},
    {"World3", 32, 32, 1, -16, -16},
    {"WrlMapStrip", 36, 8, 1, 0, 0},
    {"WrlMapTree", 8, 12, 8, -4, -12},
    {"Shot1", 16, 12, 1, 0, 0},
    {"Shot2", 16, 12, 1, 0, 0},
    {"Shot3", 16, 12, 1, 0, 0},
    {"Shot4", 16, 12, 1, 0, 0},
    {"Shot5", 16, 12, 1, 0, 0},
    {"Shot6", 16, 12, 1, 0, 0},
    {"Shot7", 16, 12, 1, 0, 0},
    {"HowToPlay", 16, 12, 1, 0, 0},
    {"LoadingSplash", 16, 4, 1, 0, 0},
    {"LoadingCD", 16, 16, 1, -8, -8},
    {"Slider", 12, 28, 1, 0, 0},
    {"MenuSliderBar", 176, 10, 1, 0, 0},
    {"ArrowLeft", 19, 19, 1, 0, 0},
    {"ArrowLeft_h", 19, 19, 1, 0, 0},
    {"ArrowRight", 19, 19, 1, 0, 0},
    {"ArrowRight_h", 19, 19, 1, 0, 0},
    {"HelpArrowRotateRight", 20, 20, 1, 0, 0},
    {"HelpArrowUp", 12, 24, 1, 0, 0},
    {"Gun55mmAmmo", 8, 16, 1, 0, 0},
    {"Ship", 24, 24, 72, -12, -12},
    {"Hatch", 88, 48, 1, 0, 0},
    {"Hole", 32, 12, 4, -16, -2},
    // Only as large as the two buttons the help cuts out of it.
    {"EG_GateButton", 244, 144, 1, 0, 0},
    {"ItemPrimGun", 16, 16, 4, -8, -8},
    {"ItemPlasma", 16, 16, 4, -8, -8},
    {"ItemLaserTurret", 16, 16, 4, -8, -8},
    {"ItemLaserCannon", 16, 16, 4, -8, -8},
    {"ItemProtonCannon", 16, 16, 4, -8, -8},
    {"ItemSonicPulser", 16, 16, 4, -8, -8},
    {"ItemGuidedLaserCannon", 16, 16, 4, -8, -8},
    {"ItemRocket", 16, 16, 4, -8, -8},
    {"ItemHeatSeekingRocket", 16, 16, 4, -8, -8},
    {"ItemHeatSeekingNukes", 16, 16, 4, -8, -8},
    {"ItemLaserGuidedMissile", 16, 16, 4, -8, -8},
    {"ItemElectricLightning", 16, 16, 4, -8, -8},
    {"ItemFireBalls", 16, 16, 4, -8, -8},
    {"ItemNukeBomb", 16, 16, 4, -8, -8},
    {"ItemLightningBall", 16, 16, 4, -8, -8},
    {"ItemArmagedon", 16, 16, 4, -8, -8},
    {"ItemMinesPack", 16, 16, 4, -8, -8},
    {"ItemMissilesPack", 16, 16, 4, -8, -8},
    {"ItemPowerUp", 16, 16, 4, -8, -8},
    {"ItemUnBreakShield", 16, 16, 4, -8, -8},
    {"ItemShieldPlus", 16, 16, 4, -8, -8},
    {"ItemOneUp", 16, 16, 4, -8, -8},
    {"ItemScoreUp", 16, 16, 4, -8, -8},
    {"Star", 16, 16, 4, -8, -8},
};

// Each frame a plain plate of its own shade.
PackSprite FrontEndSprite(const FrontEndPicture& p)
{
    PackSprite sprite;
    sprite.name = p.name;
    // Eight frames a second, so the 72 frames of Ship last nine seconds. A single picture gets
    // rate 0 and no loop.
    sprite.frameRate = p.frames > 1 ? 8 : 0;
    sprite.loop = p.frames > 1;
    for (int32_t i = 0; i < p.frames; ++i)
    {
        PackFrame frame;
        // Eight shades over and over: a long chain never runs past white.
        const uint32_t shade = 0xFF204060u + static_cast<uint32_t>(i % 8) * 0x101010u;
        // The brightest shade is 0xFF204060 + 7 * 0x101010 = 0xFF90B0D0, so no channel carries
        // into the next and alpha stays 0xFF: the alpha map made here is opaque throughout.
        frame.texture = MakeTextureRecord(p.name, PackPicture(p.width, p.height, shade), PackEncoding::Raw24, true);
        frame.anchorX = p.anchorX;
        frame.anchorY = p.anchorY;
        sprite.frames.push_back(frame);
    }
    return sprite;
}
} // namespace

// The writer belongs to the caller, who can put other sprites into the same pack before or after
// these. No entry names are passed, so each directory entry takes its sprite's own name.
void AddStartUpSprites(CSpritePackWriter& writer)
{
    writer.Add(LogoSprite());
    writer.Add(FontSprite(CMainFontWhite::SpriteName, CMainFontWhite::Glyphs(), 0xFFFFFF));
    writer.Add(FontSprite(CMainFont::SpriteName, CMainFont::Glyphs(), 0xFFC040));
    writer.Add(FontSprite(CSmallBlueScreenFont::SpriteName, CSmallBlueScreenFont::Glyphs(), 0x80C0FF));
    writer.Add(FontSprite(CFontImpact::SpriteName, CFontImpact::Glyphs(), 0xFFFFA0));
    writer.Add(FontSprite(CFullInfoFont::SpriteName, CFullInfoFont::Glyphs(), 0xA0FFA0));
    for (const FrontEndPicture& picture : FrontEndPictures)
        writer.Add(FrontEndSprite(picture));
}

bool WriteStartUpSpritePack(const std::string& path)
{
    CSpritePackWriter writer;
    AddStartUpSprites(writer);
    return writer.Write(path);
}
