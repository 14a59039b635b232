/*
 * Keeps a frame rectangle and paints the dialog in three layers: the frame picture, the title
 * above it, then the base dialog's own drawing, which must come last to lie over the frame.
 */
#include "frontend/MenuDialogGeneric.h"

#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"

namespace
{
// Corner size in the picture and on the screen alike; the source rectangles in Render are written
// out for 32, so the two must change together.
constexpr int32_t Corner = 32;
} // namespace

void CMenuDialogGeneric::SetRect(int x, int y, int width, int height)
{
    m_left = x;
    m_top = y;
    m_right = x + width;
    m_bottom = y + height;
}

void CMenuDialogGeneric::Load()
{
    CMenuDialog::Load();
    m_frameSprite.Load("MenuDialogGeneric");
}

void CMenuDialogGeneric::Unload()
{
    CMenuDialog::Unload();
    m_frameSprite.Release();
}

void CMenuDialogGeneric::Render()
{
    if (CSpriteFrame* frame = m_frameSprite.m_pFirstFrame)
    {
        // A one-pixel strip scaled by n covers n pixels.
        const float across = static_cast<float>(m_right - m_left - 2 * Corner);
        // For a frame 460 wide and 510 high the strips stretch to 396 by 446. The frame must be at
        // least 64 each way, or these lengths go negative.
        const float down = static_cast<float>(m_bottom - m_top - 2 * Corner);
        frame->DrawRect(m_left, m_top, {0, 0, 32, 32});
        frame->DrawRect(m_right - Corner, m_top, {32, 0, 64, 32});
        frame->DrawRect(m_left, m_bottom - Corner, {0, 32, 32, 64});
        frame->DrawRect(m_right - Corner, m_bottom - Corner, {32, 32, 64, 64});
        frame->DrawRectRotatedScaled(m_left + Corner, m_top, 0, 0, 0.0f, across, 1.0f, {32, 0, 33, 32});
        frame->DrawRectRotatedScaled(m_left + Corner, m_bottom - Corner, 0, 0, 0.0f, across, 1.0f, {32, 32, 33, 64});
        frame->DrawRectRotatedScaled(m_left, m_top + Corner, 0, 0, 0.0f, 1.0f, down, {0, 31, 32, 32});
        frame->DrawRectRotatedScaled(m_right - Corner, m_top + Corner, 0, 0, 0.0f, 1.0f, down, {32, 31, 64, 32});
        frame->DrawRectRotatedScaled(m_left + Corner, m_top + Corner, 0, 0, 0.0f, across, down, {32, 31, 33, 32});
    }
    if (m_title.GetLength() != 0 && g_pGraphicsLayer)
        g_pGraphicsLayer->DrawText(m_left + 10, m_top - 24, m_title.CStr(), 255);
    CMenuDialog::Render();
}
