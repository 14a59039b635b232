/*
 * Steps through a sprite's frame chain as time passes. The position counts frames as a fraction,
 * and the current frame pointer follows it link by link. SetSprite or Restart puts both at the
 * start; Update advances them, then wraps or stops at the end. The animator points into the
 * sprite's chain without owning it.
 */
#include "engine/graphics/SpriteAnimator.h"

#include "engine/app/ApplicationManager.h"
#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteFrame.h"

namespace
{
// A rate of 0 gives an infinite frame time: the position never moves.
float MsPerFrame(int32_t frameRate)
{
    return static_cast<float>(1000.0 / static_cast<double>(frameRate));
}

CSpriteFrame* LastFrame(CSpriteFrame* frame)
{
    while (frame && frame->m_pNext)
        frame = frame->m_pNext;
    return frame;
}
} // namespace

void CSpriteAnimator::SetSprite(CKVSprite* sprite)
{
    m_pSprite = sprite;
    m_position = 0.0f;
    m_frameIndex = 0;
    if (!sprite)
    {
        m_pCurrentFrame = nullptr;
        m_finished = 0;
        return;
    }
    m_pCurrentFrame = sprite->m_pFirstFrame;
    // A sprite of one frame or none counts as finished at once, so Update leaves it alone.
    if (sprite->m_frameCount > 1)
    {
        m_finished = 0;
        m_msPerFrame = MsPerFrame(sprite->m_frameRate);
    }
    else
        m_finished = 1;
}

void CSpriteAnimator::Restart()
{
    if (!m_pSprite)
        return;
    m_finished = 0;
    m_position = 0.0f;
    m_frameIndex = 0;
    m_pCurrentFrame = m_pSprite->m_pFirstFrame;
    m_msPerFrame = MsPerFrame(m_pSprite->m_frameRate);
}

void CSpriteAnimator::Update()
{
    if (!m_pSprite || m_finished)
        return;
    // At 25 frames per second a frame lasts 40 ms, so a frame time of 20 adds 0.5 to the position.
    const double frameTime = g_pApplicationManager ? g_pApplicationManager->m_frameTime : 0.0;
    // A damaged pack's negative rate would run the position backwards.
    if (m_msPerFrame > 0.0f)
        m_position = m_position + static_cast<float>(frameTime / static_cast<double>(m_msPerFrame));
    const int32_t whole = static_cast<int32_t>(m_position);
    // The pointer moves one link for a change of the whole part, however large the change is.
    if (whole != m_frameIndex)
    {
        if (m_pCurrentFrame)
            m_pCurrentFrame = m_pCurrentFrame->m_pNext;
        m_frameIndex = whole;
    }
    // With 4 frames, reaching position 4.0 steps past the last link to null, which ends the run
    // even though 4 is not above the count.
    if (static_cast<float>(m_pSprite->m_frameCount) < m_position || !m_pCurrentFrame)
    {
        if (m_pSprite->m_loop)
        {
            // A loop starts again from exactly 0; the part of the position beyond the end is
            // dropped.
            m_position = 0.0f;
            m_pCurrentFrame = m_pSprite->m_pFirstFrame;
            m_frameIndex = 0;
        }
        else
        {
            m_position = static_cast<float>(m_pSprite->m_frameCount);
            m_finished = 1;
            // The pointer may be null by now, so the last frame is found again from the start and
            // stays on show.
            m_pCurrentFrame = LastFrame(m_pSprite->m_pFirstFrame);
        }
    }
}
