#include "units/FlierFrames.h"

#include "engine/graphics/SpriteFrame.h"
#include "units/EffectParts.h"
#include "units/Flier.h"
#include "units/PreTurnedFrames.h"
#include "units/Weapon.h"
#include "world/PlayerShip.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float TwoPi = 6.28318530f;
constexpr float ThreeHalfPi = 4.71238898f;
// 72 frames over a turn.
constexpr float FramesPerRadian = 11.45916f;
// The glow sits this much further back and out than its flame.
constexpr float GlowOffset = 16.0f;
constexpr int32_t GlowAlphaLimit = 128;

int32_t Truncated(float value)
{
    int32_t out = 0;
    TruncateToInt32(value, out);
    return out;
}
} // namespace

void CFlierFrames::Load()
{
    if (m_loaded)
        return;
    LoadPreTurnedFrames(m_sprite, m_look.spriteName, m_frames);
    m_loaded = true;
}

void CFlierFrames::Release()
{
    m_sprite.Release();
    std::fill(std::begin(m_frames), std::end(m_frames), nullptr);
    m_loaded = false;
}

int32_t CFlierFrames::FrameIndex(float angle)
{
    const float turned = std::fmod(angle + ThreeHalfPi, TwoPi);
    int32_t frame = 0;
    if (!TruncateToInt32(turned * FramesPerRadian, frame))
        return 0;
    // fmod keeps the sign: a heading below -3 pi / 2 counts down from 72.
    frame %= FrameCount;
    return frame < 0 ? frame + FrameCount : frame;
}

float CFlierFrames::LeftoverTurn(float angle, float step)
{
    const float turn = std::fmod(angle + ThreeHalfPi, step);
    return std::isfinite(turn) ? turn : 0.0f;
}

void CFlierFrames::Render(CFlier& flier) const
{
    if (flier.m_pGun)
        flier.m_pGun->Render();
    int32_t sx = 0;
    int32_t sy = 0;
    const bool onScreen = EffectScreenPoint(flier.m_pLevel, flier.m_x, flier.m_y, sx, sy);
    if (onScreen && m_look.flamesUnderHull)
        _RenderFlames(flier, sx, sy);
    CSpriteFrame* frame = m_frames[FrameIndex(flier.m_angle)];
    if (onScreen && frame)
        frame->DrawAnchoredRotated(sx, sy, LeftoverTurn(flier.m_angle, flier.m_rotationStep),
                                   flier.GetHitFlashColour());
    flier.m_splinters.Render();
    if (onScreen && !m_look.flamesUnderHull)
        _RenderFlames(flier, sx, sy);
}

void CFlierFrames::_RenderFlames(const CFlier& flier, int32_t sx, int32_t sy) const
{
    const float a = flier.m_angle;
    const float s = std::sin(a);
    const float c = std::cos(a);
    const float x = static_cast<float>(sx);
    const float y = static_cast<float>(sy);
    const uint32_t flame = static_cast<uint32_t>(std::clamp(flier.m_flameIntensity, 0, 255));
    const uint32_t glow = std::min(flame, uint32_t(GlowAlphaLimit));
    CSpriteFrame* flameFrame = CPlayerShip::s_flameSprite.GetFrame(0);
    CSpriteFrame* glowFrame = CPlayerShip::s_glowSprite.GetFrame(0);
    SetEffectBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::One);
    for (const float* offset : m_look.flames)
    {
        const float ox = offset[0];
        const float oy = offset[1];
        if (flameFrame)
            flameFrame->DrawAnchoredRotated(Truncated(x - s * oy - c * ox), Truncated(y - oy * c + s * ox), a,
                                            flame << 24 | m_look.flameRgb);
        if (glowFrame)
            glowFrame->DrawAnchoredRotatedScaled(Truncated(x - s * (oy + GlowOffset) - c * (ox + GlowOffset)),
                                                 Truncated(y - c * (oy + GlowOffset) + s * (ox + GlowOffset)), a,
                                                 2.0f, 2.0f, glow << 24 | m_look.glowRgb);
    }
    RestoreEffectBlend();
}
