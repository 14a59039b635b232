#pragma once

#include "tools/DemoCanvas.h"

#include <functional>
#include <map>
#include <string>

// Text for the demo pictures, drawn from the outline fonts of the build
// machine (DejaVu) through FreeType.  Only the data builder uses it: the
// game draws all its text from the font pictures this makes.
class CDemoTextRenderer
{
public:
    // The colour at a point of the picture, for gradients across the text.
    using Paint = std::function<DemoColour(DemoVec)>;

    // Faces are looked up in this folder by file name ("DejaVuSans-Bold.ttf").
    explicit CDemoTextRenderer(std::string fontFolder = "/usr/share/fonts/truetype/dejavu");
    ~CDemoTextRenderer();
    CDemoTextRenderer(const CDemoTextRenderer&) = delete;
    CDemoTextRenderer& operator=(const CDemoTextRenderer&) = delete;

    // False (with the reason in Error) when FreeType or a face is missing.
    bool Ready(const std::string& face);
    const std::string& Error() const { return m_error; }

    // Pixels above and below the baseline at a pixel size.
    float Ascender(const std::string& face, float size);
    float Descender(const std::string& face, float size);
    // How far one character's ink reaches above and below the baseline.
    float InkAbove(const std::string& face, float size, unsigned char character);
    float InkBelow(const std::string& face, float size, unsigned char character);
    // The advance of a text in pixels.
    float Measure(const std::string& face, float size, const std::string& text);

    // Text with its baseline at y, starting at x; an outline colour with
    // alpha 0 draws none.  Returns the advance.
    float Draw(CDemoCanvas& canvas, const std::string& face, float size, float x, float baseline,
               const std::string& text, const Paint& paint, const DemoColour& outline = {0, 0, 0, 0});
    // Centred on x.
    float DrawCentred(CDemoCanvas& canvas, const std::string& face, float size, float x, float baseline,
                      const std::string& text, const Paint& paint, const DemoColour& outline = {0, 0, 0, 0});

    // One character inside a box (left, top, right, bottom; right and bottom
    // exclusive), its baseline at the given y: squeezed across when its
    // advance is wider than the box allows, centred, and clipped to the box
    // so that no glyph reaches into its neighbour.
    void DrawInBox(CDemoCanvas& canvas, const std::string& face, float size, unsigned char character, int32_t left,
                   int32_t top, int32_t right, int32_t bottom, float baseline, const Paint& paint,
                   const DemoColour& outline);

private:
    struct Face;
    Face* _Face(const std::string& name, float size);
    // The loaded glyph's FT_Glyph_Metrics, null when it can't be loaded.
    const void* _Metrics(const std::string& name, float size, unsigned char character);
    // Renders one character at the pen; clipped to the clip box.
    float _DrawChar(CDemoCanvas& canvas, Face* face, unsigned char character, float penX, float baseline, float squeeze,
                    const Paint& paint, const DemoColour& outline, int32_t clipLeft, int32_t clipTop, int32_t clipRight,
                    int32_t clipBottom);

    std::string m_folder;
    std::string m_error;
    void* m_library = nullptr; // FT_Library
    std::map<std::string, Face*> m_faces;
};
