/*
 * Loads, copies, chains and draws single pictures of a sprite. Read fills a frame from a file and
 * can rescale it, and it, CopyFrom and CreateSolid all start from Reset, so each leaves the frame
 * outside any chain and links must be set afterwards. The plain draws only choose arguments for
 * _Blit, which makes the batch if needed and submits one draw. The anchored draws turn the anchor
 * into a corner position and a turning centre, then go through the plain tinted draws.
 */
#include "engine/graphics/SpriteFrame.h"

#include "engine/app/GameTrace.h"
#include "engine/graphics/KeyframeTrack.h"
#include "engine/graphics/Sprite.h"
#include "engine/io/GameFile.h"

#include <vector>

namespace
{
constexpr const char* Source = "KVSprite";
constexpr uint32_t White = 0xFFFFFFFFu;

float ToFloat(int32_t value)
{
    return static_cast<float>(value);
}

// The anchored forms place by the anchor scaled in float and hand the batch
// whole pixels, truncated toward zero.
int32_t Truncate(float value)
{
    return static_cast<int32_t>(value);
}
} // namespace

// The chain of && follows the record's order in the file and stops at the first failure, so fields
// after that point keep their reset values. A caller that gets false has a partly filled frame.
bool CSpriteFrame::Read(CGameFile& file, bool createTexture, bool skipTexture, int32_t width, int32_t height)
{
    Reset();
    // With skipTexture set, createTexture has no say in how the texture record is passed, but it
    // still decides below whether the anchor and size are rescaled.
    bool good = skipTexture ? Skip(file) : CTexture::Read(file, createTexture, width, height);
    good = good && m_firstText.Read(file) && m_secondText.Read(file) && file.Read(&m_anchorX, 4) &&
           file.Read(&m_anchorY, 4) && file.Read(m_values, sizeof m_values);
    if (!good)
        return false;
    // Width and height both -1 mean the record's own size, so nothing is scaled.
    if (createTexture && !(width == -1 && height == -1))
    {
        // A skipped record's size was not checked by a read: a damaged one
        // must not divide by zero.
        if (m_header.width <= 0 || m_header.height <= 0)
            return false;
        // Both scales must be taken before the header's size is replaced below. A 64-pixel-wide
        // record made at 32 gives 0.5, so an anchor of -15 becomes -7.5 and is stored as -7.
        const float scaleX = ToFloat(width) / ToFloat(m_header.width);
        const float scaleY = ToFloat(height) / ToFloat(m_header.height);
        m_anchorX = Truncate(scaleX * ToFloat(m_anchorX));
        m_anchorY = Truncate(scaleY * ToFloat(m_anchorY));
        m_header.width = width;
        m_header.height = height;
    }
    return true;
}

void CSpriteFrame::Reset()
{
    CTexture::Release();
    m_anchorX = 0;
    m_anchorY = 0;
    m_firstText.Clear();
    m_secondText.Clear();
    m_values[0] = m_values[1] = m_values[2] = 0;
    // The link is dropped without freeing what it pointed to. Whoever resets a frame inside a
    // chain must keep the link first, or the frames behind it can't be reached.
    m_pNext = nullptr;
}

// The link is not copied: two frames leading to the same followers would make FreeChain delete
// those twice. The other frame must not be this one, since Reset empties this frame before
// anything is read.
void CSpriteFrame::CopyFrom(const CSpriteFrame& other)
{
    Reset();
    CopyShared(other);
    m_anchorX = other.m_anchorX;
    m_anchorY = other.m_anchorY;
    m_firstText = other.m_firstText;
    m_secondText = other.m_secondText;
    for (int i = 0; i < 3; ++i)
        m_values[i] = other.m_values[i];
}

void CSpriteFrame::CreateSolid(int32_t width, int32_t height, uint32_t colour)
{
    Reset();
    CTexture::CreateSolid(width, height, colour);
}

// Deletes this object too, so the frames must come from new and the caller must not touch its
// pointer afterwards. Call it on the first frame; called on a later one, it leaves the frame
// before with a dangling link.
void CSpriteFrame::FreeChain()
{
    // The links live inside the frames, so the whole chain is gathered before the first delete.
    std::vector<CSpriteFrame*> chain;
    for (CSpriteFrame* frame = this; frame; frame = frame->m_pNext)
        chain.push_back(frame);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        delete *it;
}

void CSpriteFrame::_Blit(int batchLine, int drawLine, bool namedTrace, const platform::Rect* source,
                         const platform::Vec2* scaling, const platform::Vec2* centre, float angle, int32_t x,
                         int32_t y, uint32_t colour)
{
    // Without the batch the draw can't be made; its trace is written.
    if (!CSprite::Create(batchLine))
        return;
    const platform::Vec2 translation{ToFloat(x), ToFloat(y)};
    if (CSprite::Get()->Draw(m_pTexture, source, scaling, centre, angle, &translation, colour))
        return;
    // The name is tested for null because %s must not be given a null pointer.
    if (namedTrace)
        GameTrace(Source, drawLine, "Failed To Blit surface[%s]!", m_name.CStr() ? m_name.CStr() : "");
    else
        GameTrace(Source, drawLine, "Failed To Blit surface!");
}

void CSpriteFrame::Draw(int32_t x, int32_t y)
{
    // The source rectangle uses the header's present size, which is the target size once Read has
    // rescaled the frame.
    const platform::Rect whole{0, 0, m_header.width, m_header.height};
    _Blit(110, 133, false, &whole, nullptr, nullptr, 0.0f, x, y, White);
}

void CSpriteFrame::DrawTinted(int32_t x, int32_t y, uint32_t colour)
{
    const platform::Rect whole{0, 0, m_header.width, m_header.height};
    _Blit(141, 158, false, &whole, nullptr, nullptr, 0.0f, x, y, colour);
}

void CSpriteFrame::DrawRect(int32_t x, int32_t y, const platform::Rect& rectangle)
{
    _Blit(166, 179, true, &rectangle, nullptr, nullptr, 0.0f, x, y, White);
}

void CSpriteFrame::DrawRectTinted(int32_t x, int32_t y, uint32_t colour, const platform::Rect& rectangle)
{
    _Blit(188, 201, true, &rectangle, nullptr, nullptr, 0.0f, x, y, colour);
}

void CSpriteFrame::DrawRectRotated(int32_t x, int32_t y, int32_t cx, int32_t cy, float angle,
                                   const platform::Rect& rectangle)
{
    const platform::Vec2 centre{ToFloat(cx), ToFloat(cy)};
    _Blit(211, 223, false, &rectangle, nullptr, &centre, angle, x, y, White);
}

void CSpriteFrame::DrawRectRotatedScaled(int32_t x, int32_t y, int32_t cx, int32_t cy, float angle, float sx, float sy,
                                         const platform::Rect& rectangle)
{
    const platform::Vec2 centre{ToFloat(cx), ToFloat(cy)};
    const platform::Vec2 scaling{sx, sy};
    _Blit(232, 246, false, &rectangle, &scaling, &centre, angle, x, y, White);
}

void CSpriteFrame::DrawRotatedTinted(int32_t x, int32_t y, int32_t cx, int32_t cy, float angle, uint32_t colour)
{
    const platform::Rect whole{0, 0, m_header.width, m_header.height};
    const platform::Vec2 centre{ToFloat(cx), ToFloat(cy)};
    _Blit(255, 274, false, &whole, nullptr, &centre, angle, x, y, colour);
}

// The centre is float here, unlike in the other rotated forms, so that a scaled anchor keeps its
// fraction.
void CSpriteFrame::DrawRotatedScaledTinted(int32_t x, int32_t y, float cx, float cy, float angle, float sx, float sy,
                                           uint32_t colour)
{
    const platform::Rect whole{0, 0, m_header.width, m_header.height};
    const platform::Vec2 centre{cx, cy};
    const platform::Vec2 scaling{sx, sy};
    _Blit(282, 303, false, &whole, &scaling, &centre, angle, x, y, colour);
}

void CSpriteFrame::DrawRectRotatedScaledTinted(int32_t x, int32_t y, int32_t cx, int32_t cy, float angle, float sx,
                                               float sy, uint32_t colour, const platform::Rect& rectangle)
{
    const platform::Vec2 centre{ToFloat(cx), ToFloat(cy)};
    const platform::Vec2 scaling{sx, sy};
    _Blit(311, 325, false, &rectangle, &scaling, &centre, angle, x, y, colour);
}

// With an anchor of (-10, -20) and a position of (100, 100), the picture's corner goes to (90,
// 80).
void CSpriteFrame::DrawAnchored(int32_t x, int32_t y, uint32_t colour)
{
    DrawTinted(x + m_anchorX, y + m_anchorY, colour);
}

void CSpriteFrame::DrawAnchoredRotated(int32_t x, int32_t y, float angle, uint32_t colour)
{
    // The centre is measured from the picture's corner, so it is the anchor negated. An anchor of
    // (-10, -20) puts the corner at (90, 80) and the centre at (10, 20), which is (100, 100)
    // again.
    DrawRotatedTinted(x + m_anchorX, y + m_anchorY, -m_anchorX, -m_anchorY, angle, colour);
}

void CSpriteFrame::DrawAnchoredScaled(int32_t x, int32_t y, float sx, float sy, uint32_t colour)
{
    DrawAnchoredRotatedScaled(x, y, 0.0f, sx, sy, colour);
}

void CSpriteFrame::DrawAnchoredRotatedScaled(int32_t x, int32_t y, float angle, float sx, float sy, uint32_t colour)
{
    // The anchor must grow with the picture, or the reference point would drift as the scale
    // changes. For x 100, anchor -5 and scale 1.5, ax is -7.5: the corner is 92.5, cut to 92, and
    // the centre stays 7.5.
    const float ax = ToFloat(m_anchorX) * sx;
    const float ay = ToFloat(m_anchorY) * sy;
    DrawRotatedScaledTinted(Truncate(ToFloat(x) + ax), Truncate(ToFloat(y) + ay), -ax, -ay, angle, sx, sy, colour);
}

void CSpriteFrame::DrawKeyframe(int32_t x, int32_t y, const KeyframeKey& key)
{
    const float ax = ToFloat(m_anchorX) * key.scaleX;
    const float ay = ToFloat(m_anchorY) * key.scaleY;
    // Alpha 255, red 255, green 128 and blue 0 pack to 0xFFFF8000. Widening before the shift keeps
    // a high alpha out of an int's sign bit.
    const uint32_t colour = uint32_t(key.alpha) << 24 | uint32_t(key.red) << 16 | uint32_t(key.green) << 8 | key.blue;
    // The key's offset is added unscaled, and the sum is truncated once. With x 10, offset 0.6 and
    // ax 0.6 the result is 11, where cutting each part would give 10.
    DrawRotatedScaledTinted(Truncate(ToFloat(x) + key.x + ax), Truncate(ToFloat(y) + key.y + ay), -ax, -ay, key.angle,
                            key.scaleX, key.scaleY, colour);
}
