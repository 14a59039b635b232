#pragma once

#include "engine/io/GameString.h"
#include "engine/io/Texture.h"
#include "platform/GraphicsDevice.h"

#include <cstdint>

class CGameFile;
struct KeyframeKey;

// One frame of a sprite: a texture record and the offset of the image's
// top-left corner from the sprite's reference point.  Frames are chained;
// the first frame of a sprite owns the chain.  The texture part's width and
// height are the size the frame is drawn at.
//
// Every draw is one call of the shared sprite batch (made on first use),
// inside the graphics layer's scene; a failing draw writes its trace and
// the game goes on.  Integer positions become floats; angles are radians;
// colours ARGB, white leaves the picture unchanged.
class CSpriteFrame : public CTexture
{
public:
    CSpriteFrame() = default;
    ~CSpriteFrame() override = default;

    // Reads a frame record: its texture record (passed over when
    // skipTexture is set), the two texts, the anchor and the three values.
    // Made at a target size, the anchor scales with the picture (truncated
    // toward zero).  False when any read fails.
    bool Read(CGameFile& file, bool createTexture, bool skipTexture, int32_t width, int32_t height);
    // Back to a new frame (the next pointer too; the frames after it are
    // not freed).
    void Reset();
    // Shows the other frame's picture (its texture shared), with its anchor,
    // texts and values.
    void CopyFrom(const CSpriteFrame& other);
    // A frame of one colour (0xRRGGBB), anchor (0, 0).
    void CreateSolid(int32_t width, int32_t height, uint32_t colour);
    // Destroys this frame and every frame after it, the last one first (a
    // frame that shares a picture goes before the frame that owns it).
    void FreeChain();

    // The plain draws: the whole frame or a source rectangle, at (x, y).
    void Draw(int32_t x, int32_t y);
    void DrawTinted(int32_t x, int32_t y, uint32_t colour);
    void DrawRect(int32_t x, int32_t y, const platform::Rect& rectangle);
    void DrawRectTinted(int32_t x, int32_t y, uint32_t colour, const platform::Rect& rectangle);
    void DrawRectRotated(int32_t x, int32_t y, int32_t cx, int32_t cy, float angle, const platform::Rect& rectangle);
    void DrawRectRotatedScaled(int32_t x, int32_t y, int32_t cx, int32_t cy, float angle, float sx, float sy,
                               const platform::Rect& rectangle);
    void DrawRotatedTinted(int32_t x, int32_t y, int32_t cx, int32_t cy, float angle, uint32_t colour);
    void DrawRotatedScaledTinted(int32_t x, int32_t y, float cx, float cy, float angle, float sx, float sy,
                                 uint32_t colour);
    void DrawRectRotatedScaledTinted(int32_t x, int32_t y, int32_t cx, int32_t cy, float angle, float sx, float sy,
                                     uint32_t colour, const platform::Rect& rectangle);

    // The anchored draws: the sprite's reference point lands at (x, y), and
    // turning and scaling act about it.
    void DrawAnchored(int32_t x, int32_t y, uint32_t colour);
    void DrawAnchoredRotated(int32_t x, int32_t y, float angle, uint32_t colour);
    void DrawAnchoredScaled(int32_t x, int32_t y, float sx, float sy, uint32_t colour);
    void DrawAnchoredRotatedScaled(int32_t x, int32_t y, float angle, float sx, float sy, uint32_t colour);
    // Offset, scale, angle and colour from a keyframe track's key.
    void DrawKeyframe(int32_t x, int32_t y, const KeyframeKey& key);

    int32_t m_anchorX = 0;
    int32_t m_anchorY = 0;
    // Read and kept, not used.
    CGameString m_firstText;
    CGameString m_secondText;
    int32_t m_values[3] = {0, 0, 0};
    CSpriteFrame* m_pNext = nullptr;

private:
    // One call of the batch; batchLine and drawLine are the trace lines of
    // the operation, and a named failure trace carries the texture's name.
    void _Blit(int batchLine, int drawLine, bool namedTrace, const platform::Rect* source,
               const platform::Vec2* scaling, const platform::Vec2* centre, float angle, int32_t x, int32_t y,
               uint32_t colour);
};
