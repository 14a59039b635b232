/*
 * Runs the level's exit as an object that is open until the hatch comes close and closed from then
 * on. Update measures the distance to the hatch each frame; on closing it marks the hatch dead,
 * plays the sound and lets m_finishTimer run down to the level's Finish call. Render reads the
 * same two fields to choose the sprite and fade the glow. Sprites and the sound buffer are static
 * and shared, while each hole owns its sound source.
 */
#include "world/VortexHole.h"

#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameFile.h"
#include "engine/sound/KSVAudioSource.h"
#include "world/FixtureParts.h"
#include "world/Hud.h"
#include "world/Level.h"
#include "world/PlayerShip.h"
#include "world/PointInRect.h"
#include "world/VortexHatch.h"

#include <cmath>

CKVSprite CVortexHole::s_holeSprite;
CKVSprite CVortexHole::s_vortexSprite;
CKVSprite CVortexHole::s_closedSprite;
CKSVAudioBuffer CVortexHole::s_closingSound;

namespace
{
constexpr float SwallowDistance = 40.0f;
constexpr float TurnPerMs = 0.002f; // radians
constexpr float HalfWidth = 64.0f;
constexpr float BoxHeight = 20.0f;
constexpr int32_t GlowRise = 35; // px above the hole
constexpr float GlowAlpha = 240.0f;

bool s_soundsLoaded = false;
} // namespace

CVortexHole::~CVortexHole()
{
    delete m_pClosingSound;
}

void CVortexHole::OnInit()
{
    CWorldObject::OnInit();
    m_hitPoints = -1;
    m_animator.SetSprite(&s_holeSprite);
    m_vortexAngle = 0.0f;
    // Refilled here and not in Reset, and not part of the saved record, so a hole loaded as closed
    // waits the full 3000 ms again once OnInit runs.
    m_finishTimer = FinishMs;
    NewFixtureSource(m_pClosingSound, s_closingSound, m_x, m_y);
}

void CVortexHole::Reset()
{
    CWorldObject::Reset();
    m_closed = 0;
}

void CVortexHole::Update()
{
    const float ms = GameFrameMs();
    m_animator.Update();
    // A full turn takes about 3.14 s; a 16 ms frame adds 0.032 radians.
    m_vortexAngle = m_vortexAngle + ms * TurnPerMs;

    // The timer stops at 0, so the level is finished once.
    if (m_closed && m_finishTimer > 0.0f)
    {
        m_finishTimer = m_finishTimer - ms;
        if (m_finishTimer <= 0.0f)
        {
            m_finishTimer = 0.0f;
            if (m_pLevel)
                m_pLevel->Finish();
        }
    }

    CVortexHatch* hatch = m_pLevel ? dynamic_cast<CVortexHatch*>(m_pLevel->m_pHatch) : nullptr;
    // A closed hole stops here, so the sound and the message come once.
    if (!hatch || m_closed)
        return;
    const float dx = hatch->m_x - m_x;
    const float dy = hatch->m_y - m_y;
    // The comparison is strict, so a hatch 24 px across and 32 px down, exactly 40 px away, stays
    // out. Written as a negation, it also returns when the distance is NaN.
    if (!(std::sqrt(dx * dx + dy * dy) < SwallowDistance))
        return;
    // The countdown block above has already run this frame, so the timer starts losing time at the
    // next Update.
    m_closed = 1;
    CPlayerShip* ship = LevelShip(m_pLevel);
    if (ship && ship->m_pHatch)
        ship->m_pHatch->Drop();
    // The level removes it at its next update; its Die makes no explosion.
    hatch->m_hitPoints = 0;
    PlayFixtureSound(m_pClosingSound, m_x, m_y);
    if (g_pHud)
        g_pHud->ShowCentreMessage(" Level Completed! ");
}

bool CVortexHole::Save(CGameFile& file)
{
    return CWorldObject::Save(file) && file.Write(&m_closed, 1);
}

bool CVortexHole::Load(CGameFile& file)
{
    // The base Load calls the virtual Reset, which sets m_closed to 0, so the stored byte has to
    // be read after it. The finite check comes last because it needs the fields already read.
    return CWorldObject::Load(file) && file.Read(&m_closed, 1) && RootIsFinite(*this);
}

void CVortexHole::Render()
{
    int32_t sx = 0;
    int32_t sy = 0;
    if (!FixtureScreenPoint(m_pLevel, m_x, m_y, sx, sy))
        return;
    CSpriteFrame* frame = m_closed ? s_closedSprite.GetFrame(0) : m_animator.m_pCurrentFrame;
    if (frame)
        frame->DrawAnchored(sx, sy, 0xFFFFFFFFu);
    CSpriteFrame* glow = s_vortexSprite.GetFrame(0);
    if (m_finishTimer > 0.0f && glow)
    {
        // The timer stays at 3000 while the hole is open, giving alpha 240; halfway through the
        // countdown, 1500 * 240 / 3000 gives 120. The result stays within one byte, so the shift
        // below puts it into the top byte intact.
        const uint32_t alpha = static_cast<uint32_t>(static_cast<int32_t>(m_finishTimer * GlowAlpha / FinishMs));
        // Source alpha with One adds the glow to what is already drawn, so a falling alpha dims it
        // to nothing. The blend is restored afterwards so later sprites are not drawn additively.
        SetFixtureBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::One);
        glow->DrawAnchoredRotated(sx, sy - GlowRise, m_vortexAngle, alpha << 24 | 0x00FFFFFFu);
        RestoreFixtureBlend();
    }
}

bool CVortexHole::HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject*)
{
    // m_y is the top edge of the box, not its middle: a hole at (500, 300) gives 436, 300, 564,
    // 320.
    int32_t box[4];
    return TruncateBox(m_x - HalfWidth, m_y, m_x + HalfWidth, m_y + BoxHeight, box) &&
           BoxContactTest(box, x, y, radius, contactOut);
}

void CVortexHole::LoadSprites()
{
    LoadFixtureSprite(s_holeSprite, "Hole");
    LoadFixtureSprite(s_vortexSprite, "Vortex");
    LoadFixtureSprite(s_closedSprite, "HoleClosed");
}

void CVortexHole::LoadSounds()
{
    if (s_soundsLoaded)
        return;
    s_closingSound.Load("STAPLER.WAV");
    s_soundsLoaded = true;
}

void CVortexHole::ReleaseResources()
{
    s_holeSprite.Release();
    s_vortexSprite.Release();
    s_closedSprite.Release();
    s_closingSound.Release();
    // Cleared with the buffer, otherwise the next LoadSounds would return early and leave the
    // sound unloaded.
    s_soundsLoaded = false;
}
