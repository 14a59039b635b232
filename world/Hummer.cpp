/*
 * Runs a four-state cycle in which Update moves m_extension between 0 and m_maximum, and HeadBox
 * and Render both work out the head's place from that value. The two waits share m_phaseTimer,
 * which is loaded on entry to each: _Impact sets the hold time, the end of the rise sets the wait
 * time. HitTest reads the state to decide whether a contact also kills. The impact sound buffer is
 * static and shared, while each crusher owns its own source for it.
 */
#include "world/Hummer.h"

#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameFile.h"
#include "engine/sound/KSVAudioSource.h"
#include "world/FixtureParts.h"
#include "world/Level.h"
#include "world/PlayerShip.h"
#include "world/PointInRect.h"

CKSVAudioBuffer CHummer::s_impactSound;

namespace
{
constexpr float ShakeY = 20.0f;

// One flag for all themes, since they share the one static buffer.
bool s_soundsLoaded = false;
} // namespace

CHummer::CHummer(const HummerTheme& theme) : m_theme(theme) {}

CHummer::~CHummer()
{
    delete m_pImpactSound;
}

bool CHummer::Activate()
{
    Toggle();
    return true;
}

void CHummer::Toggle()
{
    // Only the flag flips. State, extension and timer stay as they are, so Update can pick up
    // where it left off.
    m_stopped = m_stopped ? 0 : 1;
}

int32_t CHummer::GetHeadWidth()
{
    return 80;
}

int32_t CHummer::GetHeadHeight()
{
    return 256;
}

void CHummer::OnInit()
{
    CWorldObject::OnInit();
    m_hitPoints = -1;
    NewFixtureSource(m_pImpactSound, s_impactSound, m_x, m_y);
}

void CHummer::_Impact()
{
    // Off screen there is no shake or dust, but the sound and the change of state below still
    // happen.
    if (m_pLevel && m_pLevel->IsOnScreen(this))
    {
        m_pLevel->SetShake(0.0f, ShakeY);
        const float width = static_cast<float>(GetHeadWidth());
        for (float(&puff)[2] : m_dust)
        {
            // Spreads the puffs about the centre of the head: at width 80 a draw of 0.75 gives m_x
            // + 20.
            puff[0] = m_x + (GameRandUnit() - 0.5f) * width;
            puff[1] = m_y;
        }
        m_dustTimer = DustMs;
    }
    if (m_pImpactSound)
        m_pImpactSound->Play();
    m_state = HoldingDown;
    m_phaseTimer = m_holdTime;
}

void CHummer::Update()
{
    const float ms = GameFrameMs();
    // Runs before the stopped check, so dust goes on fading on a crusher that is switched off. The
    // cast drops fractions: a 16.7 ms frame takes off 16.
    if (m_dustTimer > 0)
        m_dustTimer -= static_cast<int32_t>(ms);
    // Only the two waits freeze, and m_phaseTimer keeps what was left of it.
    if (m_stopped && (m_state == WaitingUp || m_state == HoldingDown))
        return;
    switch (m_state)
    {
    case WaitingUp:
    case HoldingDown:
        if (m_phaseTimer > 0)
            m_phaseTimer = CountDown(m_phaseTimer, ms);
        else
            m_state = m_state == WaitingUp ? MovingDown : MovingUp;
        break;
    case MovingDown:
        // The step is not clamped: at 5 ms per pixel a 16 ms frame adds 3.2 px. The impact comes
        // on the next update that finds the extension at or past the maximum.
        if (m_extension < m_maximum)
            // A rate of 0 is no time at all: down at once.
            m_extension = m_downRate == 0.0f ? m_maximum : m_extension + ms / m_downRate;
        else
            _Impact();
        break;
    case MovingUp:
        // A rate of 0 goes straight to the top, which also avoids dividing by zero.
        if (m_extension > 0.0f)
            m_extension = m_upRate == 0.0f ? 0.0f : m_extension - ms / m_upRate;
        else
        {
            m_state = WaitingUp;
            m_phaseTimer = m_waitTime;
        }
        break;
    default: break;
    }
}

bool CHummer::Save(CGameFile& file)
{
    // The order must match Load field for field. The dust and its timer are not saved.
    return CWorldObject::Save(file) && file.Write(&m_stopped, 4) && file.Write(&m_state, 4) &&
           file.Write(&m_extension, 4) && file.Write(&m_maximum, 4) && file.Write(&m_downRate, 4) &&
           file.Write(&m_upRate, 4) && file.Write(&m_holdTime, 4) && file.Write(&m_waitTime, 4) &&
           file.Write(&m_phaseTimer, 4);
}

bool CHummer::Load(CGameFile& file)
{
    if (!CWorldObject::Load(file) || !file.Read(&m_stopped, 4) || !file.Read(&m_state, 4) ||
        !file.Read(&m_extension, 4) || !file.Read(&m_maximum, 4) || !file.Read(&m_downRate, 4) ||
        !file.Read(&m_upRate, 4) || !file.Read(&m_holdTime, 4) || !file.Read(&m_waitTime, 4) ||
        !file.Read(&m_phaseTimer, 4))
        return false;
    // A negative rate would drive the head away from its end point, so the movement would never
    // finish. The fields are already overwritten when this check fails.
    return RootIsFinite(*this) && AllFinite({m_extension, m_maximum, m_downRate, m_upRate}) && m_downRate >= 0.0f &&
           m_upRate >= 0.0f;
}

bool CHummer::HeadBox(int32_t box[4])
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t extension = 0;
    int32_t headY = 0;
    if (!TruncatePoint(m_x, m_y, x, y) || !TruncateToInt32(m_extension, extension) ||
        !TruncateToInt32(static_cast<float>(extension) + static_cast<float>(y) - m_maximum, headY))
        return false;
    const int64_t halfWidth = GetHeadWidth() / 2;
    // Worked in 64 bits so the subtractions cannot overflow before the range check. With x 300, y
    // 500, extension 100 and maximum 140, headY is 460 and the box is 260, 204, 340, 460.
    const int64_t edges[4] = {x - halfWidth, int64_t(headY) - GetHeadHeight(), x + halfWidth, headY};
    for (int32_t i = 0; i < 4; ++i)
    {
        if (edges[i] < INT32_MIN || edges[i] > INT32_MAX)
            return false;
        box[i] = static_cast<int32_t>(edges[i]);
    }
    return true;
}

bool CHummer::HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject* other)
{
    int32_t head[4];
    if (!HeadBox(head))
        return false;
    // A plain point query ends here, so it never reaches the damage below.
    if (!contactOut || radius == 0)
        return PointInBox(head, x, y);
    if (FirstContactPoint(x, y, radius, false, contactOut,
                          [&head](int32_t px, int32_t py) { return PointInRect(head, px, py); }) < 0)
        return false;
    // Crushed, but for the share its shield takes.
    CPlayerShip* ship = dynamic_cast<CPlayerShip*>(other);
    // A null or non-ship object leaves ship null and only reports the contact.
    if (ship && m_state == MovingDown)
        ship->TakeDamage(ship->m_hitPoints, contactOut, 0.0f);
    return true;
}

void CHummer::Render()
{
    int32_t sx = 0;
    int32_t sy = 0;
    int32_t extension = 0;
    int32_t headY = 0;
    if (!FixtureScreenPoint(m_pLevel, m_x, m_y, sx, sy) || !TruncateToInt32(m_extension, extension))
        return;
    CSpriteFrame* head = m_theme.head->GetFrame(0);
    // The same sum as in HeadBox with the screen y for the world y, so the picture follows the
    // box. If it does not fit an int32 the head is skipped, but the dust is still drawn.
    if (head && TruncateToInt32(static_cast<float>(int64_t(extension) + sy) - m_maximum, headY))
        head->DrawAnchored(sx, headY, 0xFFFFFFFFu);
    CSpriteFrame* smoke = CPlayerShip::s_smokeSprite.GetFrame(0);
    if (m_dustTimer <= 0 || !smoke)
        return;
    // Fades from 255 at 2000 ms; 1000 ms left gives 127. The timer never starts above DustMs, so v
    // fits one colour byte.
    const uint32_t v = static_cast<uint32_t>(m_dustTimer * 255 / DustMs);
    // With this blend a darker source covers less and black leaves the background as it was, so
    // the fade goes into the colour channels.
    SetFixtureBlend(platform::BlendFactor::SourceColour, platform::BlendFactor::InverseSourceColour);
    for (const float(&puff)[2] : m_dust)
    {
        int32_t px = 0;
        int32_t py = 0;
        if (FixtureScreenPoint(m_pLevel, puff[0], puff[1], px, py))
            smoke->DrawAnchored(px, py, 0x01000000u | v << 16 | v << 8 | v);
    }
    RestoreFixtureBlend();
}

void CHummer::LoadThemeSprites(const HummerTheme& theme)
{
    LoadFixtureSprite(*theme.head, theme.spriteName);
}

void CHummer::LoadSounds()
{
    if (s_soundsLoaded)
        return;
    s_impactSound.Load("HummerImpact.ogg");
    s_soundsLoaded = true;
}

void CHummer::ReleaseThemeResources(const HummerTheme& theme)
{
    theme.head->Release();
    s_impactSound.Release();
    // Without this, the next LoadSounds would return early and leave the buffer released.
    s_soundsLoaded = false;
}
