#include "units/Debris.h"

#include "engine/app/GameRand.h"
#include "engine/graphics/SpriteFrame.h"
#include "units/EffectParts.h"
#include "world/Level.h"

#include <algorithm>
#include <cmath>

CKVSprite CDebris::s_sprites[2];
bool CDebris::s_spritesLoaded = false;

namespace
{
// The last second fades the piece out.
constexpr int32_t FadeMs = 1000;
// Below this a landing is too soft to bounce: the piece comes to rest.
constexpr float RestSpeed = 0.1f;
} // namespace

CDebris::CDebris() : m_spriteChoice(GameRand() % 2) {}

void CDebris::OnInit()
{
    CWorldObject::OnInit();
    m_lifeLeft = LifeMs;
    // The trail draws at the level's camera.
    m_smokeTrail.m_pLevel = m_pLevel;
}

bool CDebris::_SolidAt(float x, float y) const
{
    int32_t ix = 0;
    int32_t iy = 0;
    // A point no int32 holds lies outside the map, which counts as wall.
    if (!TruncateToInt32(x, ix) || !TruncateToInt32(y, iy))
        return true;
    return m_pLevel && m_pLevel->m_tileMap.IsSolidAt(ix, iy);
}

bool CDebris::_Probe(float px, float py, float dx, float dy)
{
    if (_SolidAt(px + dx, py))
    {
        m_velocityX = m_velocityX * -0.5f;
        return true;
    }
    if ((dy <= 0.0f || m_floorBounce) && _SolidAt(px, py + dy))
    {
        if (std::fabs(m_velocityY) < RestSpeed)
        {
            m_velocityX = 0.0f;
            m_velocityY = 0.0f;
            m_spin = 0.0f;
            m_smokeTrail.m_emitting = false;
        }
        else
            m_velocityY = m_velocityY * -0.5f;
        return true;
    }
    return false;
}

void CDebris::Update()
{
    const float ms = GameFrameMs();
    const float k = ms * 0.001f * 200.0f; // frame time in units of 5 ms
    m_angle = m_angle + k * m_spin;
    m_velocityX = std::clamp(m_velocityX, -5.0f, 5.0f);
    m_velocityY = std::clamp(m_velocityY, -5.0f, 5.0f);
    m_velocityY = m_velocityY + ms * 0.001f; // 1 px per 5 ms, per second
    const float dx = k * m_velocityX;
    const float dy = k * m_velocityY;
    // Left, above, right, below; the first that bounces ends the probing.
    const float probes[4][2] = {{m_x - 5.0f, m_y}, {m_x, m_y - 5.0f}, {m_x + 5.0f, m_y}, {m_x, m_y + 5.0f}};
    for (const auto& probe : probes)
        if (_Probe(probe[0], probe[1], dx, dy))
            break;
    // The velocity after the bounce.
    m_x = m_x + k * m_velocityX;
    m_y = m_y + k * m_velocityY;
    m_lifeLeft = static_cast<int32_t>(static_cast<float>(m_lifeLeft) - ms);
    m_smokeTrail.Update(m_x, m_y);
    if (m_lifeLeft <= 0 && m_pLevel)
        m_pLevel->RemoveObject(this);
}

void CDebris::Render()
{
    m_smokeTrail.Render();
    uint32_t colour = 0xFFFFFFFFu;
    if (m_lifeLeft <= FadeMs)
    {
        m_smokeTrail.m_emitting = false;
        colour = static_cast<uint32_t>(std::max(m_lifeLeft, 0) * 255 / FadeMs) << 24 | 0xFFFFFFu;
    }
    CKVSprite& sprite = m_pCustomSprite ? *m_pCustomSprite : s_sprites[m_spriteChoice];
    CSpriteFrame* frame = sprite.GetFrame(0);
    int32_t screenX = 0;
    int32_t screenY = 0;
    if (!frame || !EffectScreenPoint(m_pLevel, m_x, m_y, screenX, screenY))
        return;
    frame->DrawAnchoredRotated(screenX, screenY, m_angle, colour);
}

void CDebris::LoadSprites()
{
    if (s_spritesLoaded)
        return;
    s_sprites[0].Load("Debris1");
    s_sprites[1].Load("Debris2");
    s_spritesLoaded = true;
}

void CDebris::ReleaseResources()
{
    for (CKVSprite& sprite : s_sprites)
        sprite.Release();
    s_spritesLoaded = false;
}
