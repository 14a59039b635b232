/*
 * A floating number that lives on one countdown: OnInit starts it, Update lowers it and finally
 * removes the object, and Render turns what is left into opacity.
 */
#include "world/ScoreEarnedObject.h"

#include "engine/graphics/MainFontWhite.h"
#include "world/FixtureParts.h"
#include "world/Level.h"

#include <cstdio>

void CScoreEarnedObject::OnInit()
{
    CWorldObject::OnInit();
    m_life = LifeMs;
    m_velocityY = -0.2f;
}

void CScoreEarnedObject::Update()
{
    const float ms = GameFrameMs();
    // At 16 ms this is 16 * 0.001 * -0.2 * 200 = -0.64 px, upward.
    m_y = m_y + ms * 0.001f * m_velocityY * 200.0f;
    m_life = CountDown(m_life, ms);
    if (m_life <= 0 && m_pLevel)
        m_pLevel->RemoveObject(this);
}

void CScoreEarnedObject::Render()
{
    int32_t sx = 0;
    int32_t sy = 0;
    if (!FixtureScreenPoint(m_pLevel, m_x, m_y, sx, sy) || m_life <= 0)
        return;
    // Whole numbers: life 1000 gives 127.
    const uint32_t alpha = static_cast<uint32_t>(m_life * 255 / LifeMs);
    const uint32_t colour = alpha << 24 | 0x00FFFFFFu;
    g_mainFontWhite.DrawTextColored(sx, sy, m_text, colour, 1.0f);
}

void CScoreEarnedObject::SetValue(int32_t value)
{
    std::snprintf(m_text, sizeof m_text, "%d", value);
}
