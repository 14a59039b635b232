/*
 * Flies an animated picture that rotates with the heading and carries a gun with unlimited
 * ammunition. The base update runs before the animation steps, and drawing goes from gun to hull
 * to splinters, so later layers cover earlier ones.
 */
#include "units/UndergroundScanner.h"

#include "engine/graphics/SpriteFrame.h"
#include "units/EffectParts.h"
#include "units/Weapon.h"

CKVSprite CUndergroundScanner::s_sprite;
bool CUndergroundScanner::s_loaded = false;

namespace
{
// The picture faces right; heading 0 points down the screen.
constexpr float HalfPi = 1.57079633f;
} // namespace

CUndergroundScanner::CUndergroundScanner()
    : CFlier(21, {300, 100000, 300, ViewHalfAngle, 300, 60, 5, 150, 50, 0.2f, 0.3f})
{
}

void CUndergroundScanner::OnInit()
{
    CFlier::OnInit();
    _MakeGun({.kind = 8, .mountY = 42.0f, .cooldownMs = {}, .level = {}, .ammunition = -1, .damage = 33u});
    m_animator.SetSprite(&s_sprite);
}

void CUndergroundScanner::Update()
{
    CFlier::Update();
    m_animator.Update();
}

void CUndergroundScanner::Render()
{
    if (m_pGun)
        m_pGun->Render();
    int32_t sx = 0;
    int32_t sy = 0;
    // A heading of half pi, to the right, needs no rotation because the picture already faces that
    // way; heading 0 gives a turn of minus half pi.
    if (m_animator.m_pCurrentFrame && EffectScreenPoint(m_pLevel, m_x, m_y, sx, sy))
        m_animator.m_pCurrentFrame->DrawAnchoredRotated(sx, sy, m_angle - HalfPi, GetHitFlashColour());
    m_splinters.Render();
}

void CUndergroundScanner::LoadSprites()
{
    if (s_loaded)
        return;
    s_sprite.Load("Un_Scanner");
    s_loaded = true;
}

void CUndergroundScanner::ReleaseResources()
{
    s_sprite.Release();
    s_loaded = false;
}
