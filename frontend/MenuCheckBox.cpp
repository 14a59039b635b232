/*
 * Draws a labelled box and toggles it on a press. Drawing and hit testing both take the cell's
 * place from _CellX, so the clickable area follows the picture even when the label's width decides
 * it. The owner must pass on releases as well as presses, because a toggle sets a latch that only
 * the release of button 0 clears.
 */
#include "frontend/MenuCheckBox.h"

#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"

namespace
{
constexpr platform::Rect Unchecked{0, 0, 16, 16};
constexpr platform::Rect Checked{16, 0, 32, 16};
} // namespace

void CMenuCheckBox::Setup(int x, int y, const char* label, bool boxFirst)
{
    m_x = x;
    m_y = y;
    m_label.Assign(label);
    // Zero makes _CellX measure the new label instead of using the old one's width.
    m_labelWidth = 0;
    m_boxFirst = boxFirst ? 1 : 0;
}

void CMenuCheckBox::Load()
{
    m_sprite.Load("MenuCheckBox");
}

void CMenuCheckBox::Release()
{
    m_sprite.Release();
}

int32_t CMenuCheckBox::_CellX()
{
    if (m_boxFirst)
        return m_x;
    if (m_labelWidth == 0 && g_pGraphicsLayer && m_label.GetLength() != 0)
    {
        int width = 0;
        int height = 0;
        g_pGraphicsLayer->GetTextExtents(m_label.CStr(), width, height);
        m_labelWidth = width;
    }
    // With the label at 100 and 60 wide, the cell starts at 170.
    return m_x + m_labelWidth + 10;
}

void CMenuCheckBox::Draw()
{
    const int alpha = m_enabled ? 255 : 128;
    const uint32_t colour = static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu;
    const platform::Rect& cell = m_checked ? Checked : Unchecked;
    const int32_t cellX = _CellX();
    auto drawCell = [&] {
        if (m_sprite.m_pFirstFrame)
            m_sprite.m_pFirstFrame->DrawRectTinted(cellX, m_y + 4, colour, cell);
    };
    auto drawLabel = [&](int32_t x) {
        if (m_label.GetLength() != 0 && g_pGraphicsLayer)
            g_pGraphicsLayer->DrawText(x, m_y, m_label.CStr(), alpha);
    };
    if (m_boxFirst)
    {
        drawCell();
        // The 16-pixel cell and a 2-pixel gap.
        drawLabel(m_x + 18);
    }
    else
    {
        drawLabel(m_x);
        drawCell();
    }
}

bool CMenuCheckBox::OnMouseButtonDown(int button, int x, int y)
{
    if (m_pressLatch || !m_enabled || button != 0)
        return false;
    const int32_t cellX = _CellX();
    // The edges do not count: a cell at 170 takes x from 171 to 185. The 4 added to y matches the
    // offset used in drawing.
    if (!(x > cellX && x < cellX + 16 && y > m_y + 4 && y < m_y + 20))
        return false;
    m_pressLatch = 1;
    m_checked = m_checked ? 0 : 1;
    return true;
}

void CMenuCheckBox::OnMouseButtonUp(int button)
{
    if (button == 0)
        m_pressLatch = 0;
}
