/*
 * Draws and measures text with FreeType faces that are opened on first use and kept by file name
 * until the renderer is destroyed. Every public call except Error goes through _Face, which opens
 * the face if needed and sets it to the asked size. Drawing then ends in _DrawChar, which renders
 * one character and blends its coverage into the canvas. A face holds one size, one transform and
 * one loaded glyph at a time, so each method sets what it needs before loading and reads the
 * result before the next load.
 */
#include "tools/DemoTextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

// One cached font file. It is defined here and only declared in the header, which therefore needs
// no FreeType types.
struct CDemoTextRenderer::Face
{
    // Null marks a file that could not be opened; the entry stays in the map all the same.
    FT_Face face = nullptr;
    // The size last set on the face; 0 until the first one, so the first real size always differs
    // and gets set.
    float size = 0.0f;
};

CDemoTextRenderer::CDemoTextRenderer(std::string fontFolder) : m_folder(std::move(fontFolder))
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        m_error = "FreeType cannot start";
    m_library = library;
}

// Faces go before the library, because FT_Done_FreeType destroys whatever faces the library still
// has.
CDemoTextRenderer::~CDemoTextRenderer()
{
    for (auto& [name, face] : m_faces)
    {
        if (face->face)
            FT_Done_Face(face->face);
        delete face;
    }
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

bool CDemoTextRenderer::Ready(const std::string& face)
{
    // The size hardly matters: _Face returns null only for a missing library or face. A success
    // leaves the face open for the drawing that follows.
    return _Face(face, 12.0f) != nullptr;
}

CDemoTextRenderer::Face* CDemoTextRenderer::_Face(const std::string& name, float size)
{
    if (!m_library)
        return nullptr;
    auto found = m_faces.find(name);
    Face* face = nullptr;
    if (found == m_faces.end())
    {
        face = new Face;
        std::string path = m_folder + "/" + name;
        if (FT_New_Face(static_cast<FT_Library>(m_library), path.c_str(), 0, &face->face) != 0)
        {
            face->face = nullptr;
            m_error = "cannot open the font " + path;
        }
        // Failures are stored as well, so a missing font is tried on disk once and later calls
        // return null from the cache.
        m_faces[name] = face;
    }
    else
        face = found->second;
    if (!face->face)
        return nullptr;
    if (face->size != size)
    {
        // FreeType takes 26.6 fixed point, so 12.5 becomes 800. At 72 dpi a point is exactly one
        // pixel, and the width of 0 means the same as the height.
        FT_Set_Char_Size(face->face, 0, static_cast<FT_F26Dot6>(size * 64.0f), 72, 72);
        face->size = size;
    }
    return face;
}

float CDemoTextRenderer::Ascender(const std::string& name, float size)
{
    Face* face = _Face(name, size);
    return face ? static_cast<float>(face->face->size->metrics.ascender) / 64.0f : 0.0f;
}

float CDemoTextRenderer::Descender(const std::string& name, float size)
{
    Face* face = _Face(name, size);
    // FreeType counts upwards from the baseline, so its descender is normally negative; the sign
    // is turned to give a distance downwards.
    return face ? -static_cast<float>(face->face->size->metrics.descender) / 64.0f : 0.0f;
}

float CDemoTextRenderer::InkAbove(const std::string& name, float size, unsigned char character)
{
    const void* metrics = _Metrics(name, size, character);
    return metrics ? static_cast<float>(static_cast<const FT_Glyph_Metrics*>(metrics)->horiBearingY) / 64.0f : 0.0f;
}

float CDemoTextRenderer::InkBelow(const std::string& name, float size, unsigned char character)
{
    const auto* m = static_cast<const FT_Glyph_Metrics*>(_Metrics(name, size, character));
    // Ink 10 px high that rises 7 px above the baseline reaches 3 px below it. A mark that floats
    // clear of the baseline gives a negative result.
    return m ? static_cast<float>(m->height - m->horiBearingY) / 64.0f : 0.0f;
}

// The pointer leads into the face's glyph slot, so it holds only until the next glyph is loaded
// from that face; callers read it at once.
const void* CDemoTextRenderer::_Metrics(const std::string& name, float size, unsigned char character)
{
    Face* face = _Face(name, size);
    if (!face)
        return nullptr;
    FT_Set_Transform(face->face, nullptr, nullptr);
    if (FT_Load_Char(face->face, character, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0)
        return nullptr;
    return &face->face->glyph->metrics;
}

float CDemoTextRenderer::Measure(const std::string& name, float size, const std::string& text)
{
    Face* face = _Face(name, size);
    if (!face)
        return 0.0f;
    // The cached face may still carry the squeeze of an earlier DrawInBox, and FreeType applies
    // that matrix to the advance too.
    FT_Set_Transform(face->face, nullptr, nullptr);
    float width = 0.0f;
    for (unsigned char c : text)
        if (FT_Load_Char(face->face, c, FT_LOAD_DEFAULT) == 0)
            width += static_cast<float>(face->face->glyph->advance.x) / 64.0f;
    return width;
}

float CDemoTextRenderer::_DrawChar(CDemoCanvas& canvas, Face* face, unsigned char character, float penX, float baseline,
                                   float squeeze, const Paint& paint, const DemoColour& outline, int32_t clipLeft,
                                   int32_t clipTop, int32_t clipRight, int32_t clipBottom)
{
    // The matrix is 16.16 fixed point: a squeeze of 0.5 is 32768, and 0x10000 leaves the height
    // unchanged.
    FT_Matrix matrix{static_cast<FT_Fixed>(squeeze * 65536.0f), 0, 0, 0x10000};
    // The fractional part of the pen goes into the outline's own offset.
    float whole = std::floor(penX);
    // A pen at 10.25 gives whole 10 and an offset of 16 sixty-fourths. Since floor rounds down, a
    // pen at -0.25 gives -1 and 48, so the offset is never negative.
    FT_Vector delta{static_cast<FT_Pos>((penX - whole) * 64.0f), 0};
    FT_Set_Transform(face->face, &matrix, &delta);
    if (FT_Load_Char(face->face, character, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
        return 0.0f;
    FT_GlyphSlot slot = face->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    int32_t originX = static_cast<int32_t>(whole) + slot->bitmap_left;
    // bitmap_top counts upwards from the baseline while canvas rows count downwards: baseline 20
    // with bitmap_top 9 puts the first row at 11.
    int32_t originY = static_cast<int32_t>(std::lround(baseline)) - slot->bitmap_top;
    int32_t w = static_cast<int32_t>(bitmap.width);
    int32_t h = static_cast<int32_t>(bitmap.rows);
    // Points outside the bitmap read as 0, which lets the outline pass probe past its edges. Rows
    // are stepped by pitch, as they may be padded beyond the width.
    auto coverage = [&](int32_t x, int32_t y) -> float {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return 0.0f;
        return static_cast<float>(bitmap.buffer[y * bitmap.pitch + x]) / 255.0f;
    };
    auto inClip = [&](int32_t x, int32_t y) { return x >= clipLeft && x < clipRight && y >= clipTop && y < clipBottom; };
    // The outline is the glyph grown by one pixel: each pixel takes the strongest coverage among
    // itself and its eight neighbours. The loops therefore start at -1 and run to w and h
    // inclusive. It must come before the fill, which is blended over it.
    if (outline.a > 0.0f)
        for (int32_t y = -1; y <= h; ++y)
            for (int32_t x = -1; x <= w; ++x)
            {
                float c = 0.0f;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx)
                        c = std::max(c, coverage(x + dx, y + dy));
                if (c > 0.0f && inClip(originX + x, originY + y))
                    canvas.Blend(originX + x, originY + y, outline, c);
            }
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
        {
            float c = coverage(x, y);
            int32_t px = originX + x;
            int32_t py = originY + y;
            // The paint is asked for the colour at the pixel's centre, in canvas coordinates, so a
            // gradient runs on across characters.
            if (c > 0.0f && inClip(px, py))
                canvas.Blend(px, py, paint({static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f}), c);
        }
    return static_cast<float>(slot->advance.x) / 64.0f;
}

float CDemoTextRenderer::Draw(CDemoCanvas& canvas, const std::string& name, float size, float x, float baseline,
                              const std::string& text, const Paint& paint, const DemoColour& outline)
{
    Face* face = _Face(name, size);
    if (!face)
        return 0.0f;
    float pen = x;
    // Each byte is one character code; unsigned char keeps codes above 127 from turning negative.
    for (unsigned char c : text)
        pen += _DrawChar(canvas, face, c, pen, baseline, 1.0f, paint, outline, 0, 0, canvas.Width(), canvas.Height());
    return pen - x;
}

float CDemoTextRenderer::DrawCentred(CDemoCanvas& canvas, const std::string& name, float size, float x, float baseline,
                                     const std::string& text, const Paint& paint, const DemoColour& outline)
{
    float width = Measure(name, size, text);
    // The start is rounded down to a whole pixel, so the first character is rendered without a
    // fractional offset.
    return Draw(canvas, name, size, std::floor(x - width * 0.5f), baseline, text, paint, outline);
}

void CDemoTextRenderer::DrawInBox(CDemoCanvas& canvas, const std::string& name, float size, unsigned char character,
                                  int32_t left, int32_t top, int32_t right, int32_t bottom, float baseline,
                                  const Paint& paint, const DemoColour& outline)
{
    Face* face = _Face(name, size);
    if (!face)
        return;
    FT_Set_Transform(face->face, nullptr, nullptr);
    if (FT_Load_Char(face->face, character, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0)
        return;
    // The ink's own width decides, so that narrow marks keep their shape and
    // wide letters are squeezed into the glyph's cell with a pixel to spare
    // each side (two with an outline); cells too narrow to spare any are
    // filled whole.
    float inkLeft = static_cast<float>(face->face->glyph->metrics.horiBearingX) / 64.0f;
    float inkWidth = static_cast<float>(face->face->glyph->metrics.width) / 64.0f;
    float spare = right - left >= 8 ? (outline.a > 0.0f ? 4.0f : 2.0f) : 0.0f;
    float room = static_cast<float>(right - left) - spare;
    // Glyphs are only ever narrowed, never widened. In a box 16 wide without an outline, room is
    // 14, so ink 20 wide gets 0.7; the lower bound of 1 keeps the factor positive.
    float squeeze = inkWidth > room && inkWidth > 0.0f ? std::max(room, 1.0f) / inkWidth : 1.0f;
    // Centres the ink rather than the advance. In the same example the ink starts at left + 1, and
    // the squeezed left bearing is taken off because _DrawChar adds it back through bitmap_left.
    float pen = static_cast<float>(left) + (static_cast<float>(right - left) - inkWidth * squeeze) * 0.5f - inkLeft * squeeze;
    _DrawChar(canvas, face, character, pen, baseline, squeeze, paint, outline, left, top, right, bottom);
}
