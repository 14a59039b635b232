/*
 * Draws a flier as a mirrored or unmirrored picture instead of rotating it, switching between a
 * still and a turning animation. Update compares the side of the heading with the side now shown
 * and starts a turn when they differ; the shown side changes only in the second half of that turn.
 * This depends on LoadSprites having doubled the turn's frames.
 */
#include "units/UndergroundOrbiter.h"

#include "engine/graphics/SpriteFrame.h"
#include "units/EffectParts.h"
#include "units/Weapon.h"

#include <vector>

CKVSprite CUndergroundOrbiter::s_stillSprite;
CKVSprite CUndergroundOrbiter::s_turnSprite;
bool CUndergroundOrbiter::s_loaded = false;

namespace
{
constexpr float Pi = 3.14159265f;
} // namespace

CUndergroundOrbiter::CUndergroundOrbiter()
    : CFlier(21, {150, 10000, 300, ViewHalfAngle, 200, 50, 18, 150, 50, 0.05f, 0.05f})
{
}

void CUndergroundOrbiter::OnInit()
{
    CFlier::OnInit();
    _MakeGun({.kind = 13, .mountY = 14.0f, .cooldownMs = 2500.0f, .level = {}, .ammunition = {}, .damage = 109u});
    m_animator.SetSprite(&s_stillSprite);
}

void CUndergroundOrbiter::Update()
{
    m_animator.Update();
    // Heading left, or straight up or down.
    const uint8_t left = !(m_angle > 0.0f && m_angle < Pi);
    if (m_animator.m_pSprite == &s_turnSprite)
    {
        // With 8 loaded frames the doubled count is 16, so the mirror may flip only past position
        // 8. If the heading swings back before then, the turn plays out without flipping.
        if (left != m_facingLeft && m_animator.m_position > static_cast<float>(s_turnSprite.m_frameCount / 2))
            m_facingLeft = left;
        if (m_animator.m_finished)
            m_animator.SetSprite(&s_stillSprite);
    }
    // Tested after the block above, so a turn that has just ended can be followed by another in
    // the same update.
    if (m_animator.m_pSprite == &s_stillSprite && left != m_facingLeft)
        m_animator.SetSprite(&s_turnSprite);
    CFlier::Update();
}

void CUndergroundOrbiter::Render()
{
    if (m_pGun)
        m_pGun->Render();
    int32_t sx = 0;
    int32_t sy = 0;
    if (m_animator.m_pCurrentFrame && EffectScreenPoint(m_pLevel, m_x, m_y, sx, sy))
        m_animator.m_pCurrentFrame->DrawAnchoredScaled(sx, sy, m_facingLeft ? -1.0f : 1.0f, 1.0f,
                                                       GetHitFlashColour());
    m_splinters.Render();
}

void CUndergroundOrbiter::LoadSprites()
{
    if (s_loaded)
        return;
    s_stillSprite.Load("Un_OrbiterStill");
    s_turnSprite.Load("Un_OrbiterTurn");
    std::vector<CSpriteFrame*> frames;
    CSpriteFrame* last = nullptr;
    // The frames are collected before any copy is linked, because appending to the chain while
    // walking it would never reach an end. With no frames, last stays null and is never used.
    for (CSpriteFrame* frame = s_turnSprite.m_pFirstFrame; frame; frame = frame->m_pNext)
    {
        frames.push_back(frame);
        last = frame;
    }
    for (CSpriteFrame* frame : frames)
    {
        auto* copy = new CSpriteFrame();
        copy->CopyFrom(*frame);
        last->m_pNext = copy;
        last = copy;
    }
    // The copies are linked in by hand, so the count must be raised by hand too.
    s_turnSprite.m_frameCount = s_turnSprite.m_frameCount * 2;
    s_loaded = true;
}

void CUndergroundOrbiter::ReleaseResources()
{
    s_stillSprite.Release();
    s_turnSprite.Release();
    s_loaded = false;
}
