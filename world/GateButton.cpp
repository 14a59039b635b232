/*
 * A hit in TakeDamage latches m_pressed and activates the gate, and further hits are ignored until
 * Activate clears the latch; Render picks the picture from the same flag.
 */
#include "world/GateButton.h"

#include "engine/graphics/SpriteFrame.h"
#include "engine/sound/KSVAudioSource.h"
#include "world/FixtureParts.h"
#include "world/Gate.h"

namespace
{
constexpr platform::Rect PressedRect = {193, 112, 242, 143};
constexpr platform::Rect ArmedRect = {193, 48, 242, 81};
constexpr int32_t TurnX = 18;
constexpr int32_t TurnY = 8;
} // namespace

CGateButton::CGateButton(const GateTheme& theme) : m_theme(theme)
{
    m_radius = 13;
}

CGateButton::~CGateButton()
{
    delete m_pClickSound;
}

bool CGateButton::Activate()
{
    m_pressed = 0;
    return true;
}

void CGateButton::TakeDamage(int32_t, const float[2], float)
{
    // A button without an action object stays armed and silent when hit, as there is no gate to
    // open.
    if (m_pressed || !m_pActionObject)
        return;
    PlayFixtureSound(m_pClickSound, m_x, m_y);
    m_pressed = 1;
    m_pActionObject->Activate();
}

void CGateButton::OnInit()
{
    // The base attaches the button to its gate.
    CWorldObject::OnInit();
    m_pressed = 0;
    m_hitPoints = -1;
    NewFixtureSource(m_pClickSound, CGate::s_clickSound, m_x, m_y);
}

int32_t CGateButton::GetTypeId()
{
    return m_theme.buttonTypeId;
}

const char* CGateButton::GetName()
{
    return m_theme.buttonName;
}

bool CGateButton::Load(CGameFile& file)
{
    return CWorldObject::Load(file) && RootIsFinite(*this);
}

void CGateButton::Render()
{
    CSpriteFrame* sheet = m_theme.sheet->GetFrame(0);
    int32_t sx = 0;
    int32_t sy = 0;
    // Drawing from the pivot's offset up and left puts the pivot on the button's own point, so it
    // turns in place about (m_x, m_y).
    if (sheet && FixtureScreenPoint(m_pLevel, m_x, m_y, sx, sy))
        sheet->DrawRectRotated(sx - TurnX, sy - TurnY, TurnX, TurnY, m_angle, m_pressed ? PressedRect : ArmedRect);
}
