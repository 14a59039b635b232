/*
 * Swings a platform on a sine: Update advances the phase, turns it into an angle and derives the
 * body's offset from that. The collision boxes, the drawing and the sound positions all reuse this
 * offset, so they agree within a frame. The sounds are shared by all themes, while the sheet and
 * its rectangles come from the theme given at construction.
 */
#include "world/Swinger.h"

#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameFile.h"
#include "engine/sound/KSVAudioSource.h"
#include "world/FixtureParts.h"
#include "world/PlayerShip.h"
#include "world/PointInRect.h"

#include <cmath>

CKSVAudioBuffer CSwinger::s_swingSound;
CKSVAudioBuffer CSwinger::s_creakSound;

namespace
{
constexpr float Pi = 3.14159265f;
constexpr float CreakDelayMs = 1000.0f;
// The body's box about its hanging point, and the blade's width.
constexpr float BodyLeft = 119.0f;
constexpr float BodyRight = 131.0f;
constexpr float BodyHeight = 56.0f;
constexpr float BladeWidth = 23.0f;
// The rods hang 86 px either side of the position; each turns about (2, 8)
// of its rectangle.
constexpr int32_t RodSpacing = 86;
constexpr int32_t RodPivotX = 2;
constexpr int32_t RodPivotY = 8;

bool s_soundsLoaded = false;
} // namespace

CSwinger::CSwinger(const SwingerTheme& theme) : m_theme(theme) {}

CSwinger::~CSwinger()
{
    delete m_pSwingSound;
    delete m_pCreakSound;
}

bool CSwinger::Activate()
{
    Toggle();
    return true;
}

void CSwinger::Toggle() {}

void CSwinger::OnInit()
{
    CWorldObject::OnInit();
    // Set after the base OnInit, so that this value is the one that stands.
    m_hitPoints = -1;
    NewFixtureSource(m_pSwingSound, s_swingSound, m_x + m_offsetX, m_y + m_offsetY);
    NewFixtureSource(m_pCreakSound, s_creakSound, m_x + m_offsetX, m_y + m_offsetY);
}

void CSwinger::Update()
{
    const float ms = GameFrameMs();
    // The default period of 1500 makes a full swing there and back last 2 pi * 1500, about 9425
    // ms.
    m_phase = m_phase + ms / m_period;
    const float a = std::sin(m_phase) * Pi / 4.0f;
    const float previous = m_swingAngle;
    // Compared before the stored angle is overwritten below. A falling angle moves the body left,
    // which selects the left end in BladeBox.
    m_movingBack = a - previous <= 0.0f ? 1 : 0;
    if (m_creakTimer > 0.0f)
    {
        m_creakTimer = m_creakTimer - ms;
        if (m_creakTimer <= 0.0f && m_pCreakSound)
            m_pCreakSound->Play();
    }
    // Through the vertical.
    if (a * previous < 0.0f)
    {
        if (m_pSwingSound)
            m_pSwingSound->Play();
        // Set after the countdown above, so this frame does not shorten the delay. With the
        // default period the vertical comes round about every 4712 ms, so a creak is due well
        // before the next swing sound.
        m_creakTimer = CreakDelayMs;
    }
    m_swingAngle = a;
    // At 45 degrees a 251 px rod puts the body about 177 px to the side and 177 px down; at 0 it
    // hangs 251 px straight down.
    m_offsetX = std::sin(a) * m_length;
    m_offsetY = std::cos(a) * m_length;
    for (CKSVAudioSource* sound : {m_pSwingSound, m_pCreakSound})
        if (sound)
            sound->SetPosition(m_x + m_offsetX, m_y + m_offsetY, 0.0f);
}

bool CSwinger::Save(CGameFile& file)
{
    return CWorldObject::Save(file) && file.Write(&m_swingAngle, 4) && file.Write(&m_period, 4);
}

bool CSwinger::Load(CGameFile& file)
{
    // The values are read straight into the members before they are checked, so a failed load can
    // leave them changed. A period of 0 is refused because Update divides by it.
    return CWorldObject::Load(file) && file.Read(&m_swingAngle, 4) && file.Read(&m_period, 4) &&
           RootIsFinite(*this) && AllFinite({m_swingAngle, m_period}) && m_period != 0.0f;
}

bool CSwinger::BodyBox(int32_t box[4]) const
{
    const float bx = m_x + m_offsetX;
    const float by = m_y + m_offsetY;
    // At rest at (1000, 500) the box is 881, 751, 1131, 807. The box stays level however far the
    // rods lean.
    return TruncateBox(bx - BodyLeft, by, bx + BodyRight, by + BodyHeight, box);
}

bool CSwinger::BladeBox(int32_t box[4]) const
{
    const float bx = m_x + m_offsetX;
    const float by = m_y + m_offsetY;
    // Moving left the blade spans bx - 119 to bx - 96, moving right bx + 108 to bx + 131, so it
    // lies inside the body's box in both cases.
    if (m_movingBack)
        return TruncateBox(bx - BodyLeft, by, bx - (BodyLeft - BladeWidth), by + BodyHeight, box);
    return TruncateBox(bx + (BodyRight - BladeWidth), by, bx + BodyRight, by + BodyHeight, box);
}

bool CSwinger::HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject* other)
{
    int32_t body[4];
    if (!BodyBox(body))
        return false;
    // A plain point query ends here and never harms the ship.
    if (!contactOut || radius == 0)
        return PointInBox(body, x, y);
    int32_t blade[4];
    // Null for a null other or for anything but the ship; those go straight to the body test.
    CPlayerShip* ship = dynamic_cast<CPlayerShip*>(other);
    // The blade is tried before the body that contains it, else the body would answer first and
    // the ship would take no damage.
    if (ship && BladeBox(blade) &&
        FirstContactPoint(x, y, radius, false, contactOut,
                          [&blade](int32_t px, int32_t py) { return PointInRect(blade, px, py); }) >= 0)
    {
        // Lethal, but for the share its shield takes.
        ship->TakeDamage(ship->m_hitPoints, contactOut, 0.0f);
        return true;
    }
    // Contact with the rest of the body is reported without damage. The points are tried afresh
    // and overwrite what the blade test left in contactOut.
    return FirstContactPoint(x, y, radius, false, contactOut,
                             [&body](int32_t px, int32_t py) { return PointInRect(body, px, py); }) >= 0;
}

void CSwinger::Render()
{
    CSpriteFrame* sheet = m_theme.sheet->GetFrame(0);
    int32_t sx = 0;
    int32_t sy = 0;
    if (!sheet || !FixtureScreenPoint(m_pLevel, m_x, m_y, sx, sy))
        return;
    // The sheet shows the rod lying on its side, so a quarter turn is taken off to make angle 0
    // hang straight down.
    const float rodAngle = m_swingAngle - Pi / 2.0f;
    sheet->DrawRectRotated(sx - RodSpacing, sy, RodPivotX, RodPivotY, rodAngle, m_theme.rod);
    sheet->DrawRectRotated(sx + RodSpacing, sy, RodPivotX, RodPivotY, rodAngle, m_theme.rod);
    int32_t bodyX = 0;
    int32_t bodyY = 0;
    // The same 119 px to the left as in BodyBox keeps the picture over the solid area.
    if (TruncatePoint(static_cast<float>(sx) - BodyLeft + m_offsetX, static_cast<float>(sy) + m_offsetY, bodyX, bodyY))
        sheet->DrawRect(bodyX, bodyY, m_theme.body);
}

void CSwinger::LoadThemeSprites(const SwingerTheme& theme)
{
    LoadFixtureSprite(*theme.sheet, theme.sheetName);
}

void CSwinger::LoadSounds()
{
    if (s_soundsLoaded)
        return;
    s_swingSound.Load("Swinger.wav");
    s_creakSound.Load("CreakySwing.wav");
    s_soundsLoaded = true;
}

void CSwinger::ReleaseThemeResources(const SwingerTheme& theme)
{
    theme.sheet->Release();
    s_swingSound.Release();
    s_creakSound.Release();
    // Cleared so that the next LoadSounds loads both buffers again.
    s_soundsLoaded = false;
}
