/*
 * Moves a gate's two leaves apart and together and stops what touches them. Activate or SetOpen
 * starts the motion, Update carries it from Closed through Opening, Open and Closing back to
 * Closed, and there triggers the linked objects. m_opening is the distance each leaf has moved;
 * Render and LeafBoxes both work from it, so picture and hit boxes move together. The sounds are
 * shared by the gates of every theme, while each gate owns its two voices.
 */
#include "world/Gate.h"

#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameFile.h"
#include "engine/sound/KSVAudioSource.h"
#include "world/FixtureParts.h"
#include "world/Hud.h"
#include "world/PlayerShip.h"
#include "world/PointInRect.h"

CKSVAudioBuffer CGate::s_movingSound;
CKSVAudioBuffer CGate::s_closedSound;
CKSVAudioBuffer CGate::s_clickSound;

namespace
{
constexpr int32_t LeafWidth = 46;
// Both cut-outs are 59 by 230 pixels, larger than the 46 by 200 boxes that are hit.
constexpr platform::Rect UpperLeafRect = {103, 13, 162, 243};
constexpr platform::Rect LowerLeafRect = {6, 8, 65, 238};

bool s_soundsLoaded = false;

void ShowMessage(const char* text)
{
    if (g_pHud)
        g_pHud->ShowMessage(text);
}

// One update's travel at a rate in ms per pixel; a rate of 0 means no time
// at all: the whole way at once.
float Step(float remaining, float ms, float rate)
{
    // At 4 ms per pixel a frame of 16 ms moves 4 pixels. The zero test also keeps the division
    // from giving infinity.
    return rate == 0.0f ? remaining : ms / rate;
}
} // namespace

CGate::CGate(const GateTheme& theme) : m_theme(theme) {}

CGate::~CGate()
{
    delete m_pMovingSound;
    delete m_pClosedSound;
}

// Only a gate at rest obeys: opening needs Closed and closing needs Open. A request during a move
// is ignored, so the looping sound is started once for each move.
void CGate::SetOpen(bool open)
{
    if (open && m_state == Closed)
    {
        m_state = Opening;
        PlayFixtureSound(m_pMovingSound, m_x, m_y);
        ShowMessage(" Gate is opening ");
    }
    else if (!open && m_state == Open)
    {
        m_state = Closing;
        PlayFixtureSound(m_pMovingSound, m_x, m_y);
        ShowMessage(" Gate is closing ");
    }
}

// The result tells the caller whether this call set the gate moving.
bool CGate::Activate()
{
    if (m_state != Closed)
        return false;
    SetOpen(true);
    return true;
}

void CGate::OnInit()
{
    CWorldObject::OnInit();
    m_hitPoints = -1;
    // The old voices are deleted first, so a second OnInit does not leak them.
    NewFixtureSource(m_pMovingSound, s_movingSound, m_x, m_y);
    m_pMovingSound->SetLooping(true);
    m_pMovingSound->SetDistances(0.0f, 1500.0f);
    m_pMovingSound->m_volume = 0.25f;
    NewFixtureSource(m_pClosedSound, s_closedSound, m_x, m_y);
}

void CGate::Update()
{
    const float ms = GameFrameMs();
    const float travel = static_cast<float>(m_travel);
    switch (m_state)
    {
    case Opening:
        // Tested before the step, so a leaf may pass the end for one update: with a travel of 100,
        // 98 plus a step of 4 gives 102, and the next update sets 100 and opens the gate.
        if (m_opening >= travel)
        {
            if (m_pMovingSound)
                m_pMovingSound->Stop();
            m_state = Open;
            m_opening = travel;
            m_openTimer = m_openTime;
        }
        else
            m_opening = m_opening + Step(travel - m_opening, ms, m_openRate);
        break;
    case Closing:
        if (m_opening <= 0.0f)
        {
            if (m_pMovingSound)
                m_pMovingSound->Stop();
            PlayFixtureSound(m_pClosedSound, m_x, m_y);
            m_state = Closed;
            m_opening = 0.0f;
            // Re-arms the buttons.
            TriggerLinked();
        }
        else
            m_opening = m_opening - Step(m_opening, ms, m_closeRate);
        break;
    case Open:
        // An open time of 50 with 16 ms frames runs 34, 18, 2, -14, and the fifth update starts
        // the closing.
        if (m_openTimer > 0)
            m_openTimer -= static_cast<int32_t>(ms);
        else
        {
            m_openTimer = 0;
            SetOpen(false);
        }
        break;
    default: break;
    }
}

bool CGate::Save(CGameFile& file)
{
    return CWorldObject::Save(file) && file.Write(&m_opening, 4) && file.Write(&m_state, 4) &&
           file.Write(&m_closeRate, 4) && file.Write(&m_openRate, 4) && file.Write(&m_openTime, 4) &&
           file.Write(&m_travel, 4);
}

bool CGate::Load(CGameFile& file)
{
    // The order and sizes must match Save field for field. On false the gate may be partly
    // overwritten.
    if (!CWorldObject::Load(file) || !file.Read(&m_opening, 4) || !file.Read(&m_state, 4) ||
        !file.Read(&m_closeRate, 4) || !file.Read(&m_openRate, 4) || !file.Read(&m_openTime, 4) ||
        !file.Read(&m_travel, 4))
        return false;
    // The open timer is not stored: a gate restored open starts closing.
    m_openTimer = 0;
    // A negative rate would move the leaves away from their goal, so the gate would never arrive.
    // Zero is allowed, as Step then goes the whole way.
    return RootIsFinite(*this) && AllFinite({m_opening, m_closeRate, m_openRate}) && m_closeRate >= 0.0f &&
           m_openRate >= 0.0f;
}

// Gives left, top, right and bottom in world pixels. For a gate at (100, 300) opened by 20, the
// upper box is 100, 87, 146, 287 and the lower 100, 320, 146, 520. Closed, the two overlap by 7
// pixels, leaving no gap. On false the arrays must not be used.
bool CGate::LeafBoxes(int32_t upper[4], int32_t lower[4]) const
{
    int32_t gx = 0;
    int32_t gy = 0;
    int32_t op = 0;
    if (!TruncatePoint(m_x, m_y, gx, gy) || !TruncateToInt32(m_opening, op))
        return false;
    // In 64 bits, then kept only when every edge has an int32.
    const int64_t edges[2][4] = {{gx, int64_t(gy) - 193 - op, int64_t(gx) + LeafWidth, int64_t(gy) + 7 - op},
                                 {gx, int64_t(gy) + op, int64_t(gx) + LeafWidth, int64_t(gy) + 200 + op}};
    int32_t* boxes[2] = {upper, lower};
    for (int32_t leaf = 0; leaf < 2; ++leaf)
        for (int32_t i = 0; i < 4; ++i)
        {
            if (edges[leaf][i] < INT32_MIN || edges[leaf][i] > INT32_MAX)
                return false;
            boxes[leaf][i] = static_cast<int32_t>(edges[leaf][i]);
        }
    return true;
}

void CGate::Render()
{
    CSpriteFrame* sheet = m_theme.sheet->GetFrame(0);
    int32_t sx = 0;
    int32_t sy = 0;
    int32_t op = 0;
    if (!sheet || !FixtureScreenPoint(m_pLevel, m_x, m_y, sx, sy) || !TruncateToInt32(m_opening, op))
        return;
    // The leaves part by the same distance, up and down, each from its theme's own offset.
    sheet->DrawRect(sx, sy - op - m_theme.upperOffset, UpperLeafRect);
    sheet->DrawRect(sx, sy + op + m_theme.lowerOffset, LowerLeafRect);
}

bool CGate::HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject* other)
{
    int32_t upper[4];
    int32_t lower[4];
    if (!LeafBoxes(upper, lower))
        return false;
    auto inside = [&](int32_t px, int32_t py) { return PointInRect(lower, px, py) || PointInRect(upper, px, py); };
    // Without a place for the contact or without a radius, only the point itself is tested and no
    // ship is moved.
    if (!contactOut || radius == 0)
    {
        int32_t px = 0;
        int32_t py = 0;
        return TruncatePoint(x, y, px, py) && inside(px, py);
    }
    const int32_t hit = FirstContactPoint(x, y, radius, false, contactOut, inside);
    if (hit < 0)
        return false;
    // The ship moving into a leaf stops at its face.
    if (CPlayerShip* ship = dynamic_cast<CPlayerShip*>(other))
    {
        // With the gate at x 100 and a radius of 20, a ship moving right is set to 80 and one
        // moving left to 166. Other contacts report the hit but leave its position alone.
        if (hit == 0 && ship->m_velocityX > 0.0f)
            ship->m_x = m_x - static_cast<float>(radius);
        else if (hit == 1 && ship->m_velocityX < 0.0f)
            ship->m_x = m_x + static_cast<float>(LeafWidth) + static_cast<float>(radius);
    }
    return true;
}

void CGate::LoadThemeSprites(const GateTheme& theme)
{
    LoadFixtureSprite(*theme.sheet, theme.sheetName);
}

void CGate::LoadSounds()
{
    // One flag serves the gates of every theme, so the files are loaded once however many themes
    // ask.
    if (s_soundsLoaded)
        return;
    s_movingSound.Load("GatesOpen.ogg");
    s_closedSound.Load("DoorClose.wav");
    s_clickSound.Load("BACKSPAC.WAV");
    s_soundsLoaded = true;
}

void CGate::ReleaseThemeResources(const GateTheme& theme)
{
    theme.sheet->Release();
    s_movingSound.Release();
    s_closedSound.Release();
    s_clickSound.Release();
    // The shared sounds went with this theme's sheet, so the flag must drop for the next
    // LoadSounds to load them again.
    s_soundsLoaded = false;
}
