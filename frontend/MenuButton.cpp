/*
 * Draws a button in one of three looks, faded when disabled, glowing when selected and plain
 * otherwise, with its caption on top. The glow runs on a phase shared through CMenuDialog, and a
 * caption's centred place is worked out at its first draw and then kept.
 */
#include "frontend/MenuButton.h"

#include "engine/app/ApplicationManager.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"
#include "frontend/MenuDialog.h"

#include <cmath>

namespace
{
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t Faded = 0x80FFFFFFu;
} // namespace

void CMenuButton::SetCaption(const char* caption)
{
    m_caption.Assign(caption);
    m_captionOffsetX = CentreCaption;
    m_captionOffsetY = CentreCaption;
}

void CMenuButton::Draw(bool selected)
{
    if (!m_enabled)
    {
        if (m_normalSprite.m_pFirstFrame)
            m_normalSprite.m_pFirstFrame->DrawTinted(m_x, m_y, Faded);
    }
    else if (selected)
    {
        // One phase for every button, so the glow goes on where it was when
        // the selection moves.
        const double frameTime = g_pApplicationManager ? g_pApplicationManager->m_frameTime : 0.0;
        const float phase = static_cast<float>(CMenuDialog::s_pulsePhase) + static_cast<float>(frameTime * 0.001);
        CMenuDialog::s_pulsePhase = phase;
        // The cosine's size runs from 0 to 1, so alpha runs from 55 to 255: the glow never
        // vanishes and the value fits the top byte.
        const uint32_t alpha = static_cast<uint32_t>(std::fabs(std::cos(phase)) * 200.0f + 55.0f);
        if (m_highlightSprite.m_pFirstFrame)
            m_highlightSprite.m_pFirstFrame->DrawTinted(m_x, m_y, alpha << 24 | 0xFFFFFFu);
    }
    else if (m_normalSprite.m_pFirstFrame)
        m_normalSprite.m_pFirstFrame->DrawTinted(m_x, m_y, White);

    if (m_caption.GetLength() == 0 || !g_pGraphicsLayer)
        return;
    // Both offsets must hold the marker. A button 185 wide with a text 60 wide gets 92 - 30 = 62,
    // and later draws reuse it until SetCaption restores the marker.
    if (m_captionOffsetX == CentreCaption && m_captionOffsetY == CentreCaption)
    {
        int width = 0;
        int height = 0;
        g_pGraphicsLayer->GetTextExtents(m_caption.CStr(), width, height);
        m_captionOffsetX = m_width / 2 - width / 2;
        m_captionOffsetY = m_height / 2 - height / 2;
    }
    g_pGraphicsLayer->DrawText(m_x + m_captionOffsetX, m_y + m_captionOffsetY, m_caption.CStr(), m_enabled ? 255 : 128);
}
