/*
 * Draws the in-game overlay and turns the cursor into a bearing and a distance from the ship.
 * Update advances the slides, message ages, mouse timer and info bar by the frame's milliseconds,
 * then refreshes the cursor; Render only reads these values, so Update has to run first in a
 * frame. Calls such as ShowMessage, ShowInfoBar and SetBossHitPoints just store what later frames
 * draw. Pictures, fonts and the sound are shared by the whole class and have to be loaded before a
 * HUD is drawn. The details on a sliding panel wait until its slide is exactly 0.
 */
#include "world/Hud.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/Vector2.h"
#include "engine/graphics/FontImpact.h"
#include "engine/graphics/FullInfoFont.h"
#include "engine/graphics/MainFontWhite.h"
#include "engine/graphics/SmallBlueScreenFont.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/input/InputLayer.h"
#include "units/Weapon.h"
#include "world/Level.h"
#include "world/PlayerSettings.h"
#include "world/PlayerShip.h"
#include "world/WorldObject.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

CHud* g_pHud = nullptr;

CKVSprite CHud::s_mainPanel;
CKVSprite CHud::s_scorePanel;
CKVSprite CHud::s_weaponsPanel;
CKVSprite CHud::s_infoBar[CHud::InfoBarPieces];
CKVSprite CHud::s_infoBarArrow;
CKVSprite CHud::s_crossHair;
CKVSprite CHud::s_weaponIcons[CHud::IconCount];
CSpriteFrame* CHud::s_pSolidFrame = nullptr;
CKSVAudioBuffer CHud::s_infoBarSound;

// The order is the order of the weapon kinds, as IconOf indexes by kind - 1: kind 1 draws "HUDGun"
// and kind 18 "HudArmagedon". Moving an entry gives weapons the wrong icon.
const char* const CHud::IconNames[CHud::IconCount] = {
    "HUDGun",           "HUDPlasma",       "HudLaserTuret",          "HUDProtonCannon",
    "HUDSonicPulser",   "HUDLaserCannon",  "HUDGuidedLaser",         "HUDRockets",
    "HUDHeatSeekingMissiles", "HUDLaserGuidedMissiles", "HUDHeatSeekingNukes", "HudElectricLightning",
    "HudFireBalls",     "HudMissilesPack", "HudMinesPack",           "HudNukeBomb",
    "HudLightningBall", "HudArmagedon",
};

namespace
{
constexpr float Pi = 3.14159265f;
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t WeaponTextColour = 0xFF43B5FDu;
constexpr uint32_t InfoBarTextColour = 0xFF0092EEu;
constexpr uint32_t LivesColour = 0x8032F0F0u;
constexpr uint32_t UpgradeBoxColour = 0x90000000u;
constexpr uint32_t BossBarColour = 0xE0FF0000u;
constexpr uint32_t BossBarRestColour = 0x50000000u;
constexpr uint32_t CrossHairLineColour = 0x00FF00u;

constexpr int32_t AlignRight = 1;
constexpr int32_t AlignCentre = 2;

constexpr float MessageMs = 3000.0f;
constexpr float MouseActiveMs = 3000.0f;
// The bar's top is drawn at 472 plus the slide, so 128 puts it at 600, just below the screen.
constexpr float InfoBarHiddenSlide = 128.0f;
constexpr float InfoBarOutMs = 10000.0f;
// Out for less than this, a click leaves the bar alone: the click that
// brought up what it explains should not dismiss it.
constexpr float InfoBarClickMs = 500.0f;
constexpr int32_t ScreenWidth = 800;
constexpr int32_t ScreenHeight = 600;

constexpr int32_t TopLevel = 4;
// The pips of upgrade levels 1-4 in "HUDWeapons", and where each goes.
const platform::Rect PipRects[TopLevel] = {
    {49, 177, 56, 190}, {42, 159, 56, 177}, {23, 154, 42, 163}, {2, 155, 22, 163}};
// Each place is the panel's resting corner (620, 480) plus an offset within the panel, so the pips
// fit only once the panel has stopped sliding.
const int32_t PipPositions[TopLevel][2] = {
    {620 + 43, 480 + 65}, {620 + 36, 480 + 52}, {620 + 20, 480 + 52}, {620 + 4, 480 + 53}};

CBitmapFont* const Fonts[] = {&g_fontImpact, &g_mainFontWhite, &g_smallBlueScreenFont, &g_fullInfoFont};

bool s_spritesLoaded = false;
bool s_soundsLoaded = false;

int32_t Truncate(float value)
{
    int32_t out = 0;
    TruncateToInt32(value, out);
    return out;
}

// A slide of v pixels moves in by (v x rate + base) px a millisecond, so it
// comes in fast and settles gently; it stops at 0.
void SlideIn(float& v, float rate, float base, float ms)
{
    // The main panel at 256 with rate 0.001 and base 0.005 moves 0.261 px a millisecond, about 4.2
    // px in a 16 ms frame. Without the base the slide would only creep towards 0, and the clamp
    // below makes it exactly 0, which the panels test for with ==.
    if (v > 0.0f)
        v = v - (v * rate + base) * ms;
    if (v < 0.0f)
        v = 0.0f;
}

uint32_t WithAlpha(uint32_t rgb, int32_t alpha)
{
    // Any alpha already in the colour is replaced. The given alpha must be 0 to 255: higher bits
    // are shifted out, so 256 would come out as 0.
    return static_cast<uint32_t>(alpha) << 24 | (rgb & 0xFFFFFFu);
}

CSpriteFrame* FirstFrame(const CKVSprite& sprite)
{
    return sprite.GetFrame(0);
}

void DrawNumber(CBitmapFont& font, int32_t x, int32_t y, int32_t value, uint32_t colour)
{
    // Twelve characters hold the longest value, "-2147483648", and its terminator.
    char text[12];
    std::snprintf(text, sizeof text, "%d", value);
    font.DrawTextColored(x, y, text, colour, 1.0f);
}

// Whole milliseconds of a time left.  A damaged save may hold any float:
// NaN counts as 0 and the rest is held to the int range.
int32_t WholeMs(float ms)
{
    if (std::isnan(ms))
        return 0;
    // The limits are the nearest floats outside the int range, 2^31 and the next float below
    // -2^31. Converting such a value directly would be undefined, while -2^31 itself still
    // converts.
    if (ms >= 2147483648.0f)
        return INT32_MAX;
    if (ms <= -2147483904.0f)
        return INT32_MIN;
    return static_cast<int32_t>(ms);
}
} // namespace

CHud::CHud()
{
    g_pHud = this;
}

CHud::~CHud()
{
    // Only the HUD that is still the current one clears the pointer, so destroying an older one
    // leaves a newer one reachable.
    if (g_pHud == this)
        g_pHud = nullptr;
}

void CHud::Reset()
{
    m_mainSlide = 256.0f;
    m_scoreSlide = 33.0f;
    m_weaponsSlide = 120.0f;
    m_infoBarSlide = InfoBarHiddenSlide;
    m_infoBarState = InfoBarHidden;
    m_clock = 0.0f;
    // An age of 3000 counts as over, so no old text shows at the start.
    m_messageAge = MessageMs;
    m_mouseTimer = 0.0f;
    m_bossBarShown = 0;
    m_crossHairSpin = 0.0f;
    g_pHud = this;
}

CPlayerShip* CHud::_Ship() const
{
    // Null without a level, without a player, or when the player object is not a CPlayerShip;
    // callers have to check.
    return m_pLevel ? dynamic_cast<CPlayerShip*>(m_pLevel->m_pPlayer) : nullptr;
}

// ---------------------------------------------------------------------------
// Messages, the info bar and the boss bar.

void CHud::ShowMessage(const char* text)
{
    m_message.Assign(text);
    m_messageAge = 0.0f;
}

void CHud::ShowCentreMessage(const char* text)
{
    m_centreMessage.Assign(text);
    m_centreMessageAge = 0.0f;
}

void CHud::ShowInfoBar(const char* text, const CVector2* point)
{
    // A bar that is already visible keeps its slide and rises from where it is instead of jumping
    // back down. If it was fully out, the next update returns it to the shown state with a fresh
    // 10000 ms.
    if (m_infoBarState == InfoBarHidden)
        m_infoBarSlide = InfoBarHiddenSlide;
    else
        m_infoBarShownTime = 0.0f;
    m_infoBarState = InfoBarOpening;
    m_infoBarText.Assign(text);
    s_infoBarSound.Play(1.0f);
    if (point)
    {
        m_infoBarPointX = point->x;
        m_infoBarPointY = point->y;
        m_infoBarHasPoint = 1;
    }
    else
        m_infoBarHasPoint = 0;
}

void CHud::CloseInfoBar()
{
    // A bar still on its way up turns round from its present height.
    if (m_infoBarState != InfoBarHidden)
        m_infoBarState = InfoBarClosing;
}

void CHud::ShowBossBar(bool shown)
{
    m_bossBarShown = shown ? 1 : 0;
}

void CHud::SetBossHitPoints(int32_t current, int32_t maximum)
{
    m_bossHitPoints = current;
    m_bossMaximum = maximum;
}

// ---------------------------------------------------------------------------
// The mouse.

void CHud::OnMouseMove(int32_t, int32_t)
{
    // The timer is restarted before the ship is looked up, so the cross-hair wakes even when there
    // is no ship to switch weapons on.
    m_mouseTimer = MouseActiveMs;
    const int32_t wheel = g_pInputLayer ? g_pInputLayer->m_mouse.m_lastWheel : 0;
    CPlayerShip* ship = _Ship();
    if (!ship || wheel == 0)
        return;
    if (wheel > 0)
        ship->NextPrimary();
    else
        ship->PreviousPrimary();
}

void CHud::OnMouseButtonDown(int32_t button)
{
    // The shown time counts from the moment the bar is fully out, so clicks while it is sliding do
    // nothing here.
    if (button != 0 || m_infoBarState != InfoBarShown || !(m_infoBarShownTime > InfoBarClickMs))
        return;
    m_infoBarState = InfoBarClosing;
    if (g_pApplicationManager)
        g_pApplicationManager->SendGameEvent(1, 0, 0);
}

// ---------------------------------------------------------------------------
// A frame.

void CHud::Update()
{
    const float ms = GameFrameMs();
    SlideIn(m_mainSlide, 0.001f, 0.005f, ms);
    SlideIn(m_scoreSlide, 0.0005f, 0.02f, ms);
    SlideIn(m_weaponsSlide, 0.0005f, 0.02f, ms);

    m_clock = m_clock + ms * 0.001f;
    // The age stops growing once it passes the limit; it may overshoot by part of a frame, which
    // MessageAlpha also treats as over.
    if (m_messageAge < MessageMs)
        m_messageAge = m_messageAge + ms;
    if (m_centreMessageAge < MessageMs)
        m_centreMessageAge = m_centreMessageAge + ms;
    m_mouseTimer = m_mouseTimer - ms;
    if (m_mouseTimer < 0.0f)
        m_mouseTimer = 0.0f;

    // Each state's end is seen on the update after the one that reached it.
    switch (m_infoBarState)
    {
    case InfoBarOpening:
        // The last step may take the slide below 0; the next update sets it to 0 and starts the
        // shown time. The full 128 px take about 700 ms.
        if (m_infoBarSlide > 0.0f)
            m_infoBarSlide = m_infoBarSlide - (m_infoBarSlide * 0.005f + 0.02f) * ms;
        else
        {
            m_infoBarState = InfoBarShown;
            m_infoBarSlide = 0.0f;
            m_infoBarShownTime = 0.0f;
        }
        break;
    case InfoBarShown:
        if (m_infoBarShownTime < InfoBarOutMs)
            m_infoBarShownTime = m_infoBarShownTime + ms;
        else
            m_infoBarState = InfoBarClosing;
        break;
    case InfoBarClosing:
        // The same formula run backwards starts slowly and speeds up as the bar drops. The
        // constant 0.02 gets it moving, since the other term is 0 when the bar is fully out.
        if (m_infoBarSlide < InfoBarHiddenSlide)
            m_infoBarSlide = m_infoBarSlide + (m_infoBarSlide * 0.005f + 0.02f) * ms;
        else
        {
            m_infoBarState = InfoBarHidden;
            m_infoBarSlide = InfoBarHiddenSlide;
        }
        break;
    default: break;
    }

    // Comes after the mouse timer has been lowered, so the bearing falls back to the ship's own
    // angle in the same update in which the mouse goes idle.
    _UpdateCursor();
    m_crossHairSpin = m_crossHairSpin + ms * 0.001f;
}

void CHud::_UpdateCursor()
{
    if (g_pApplicationManager)
    {
        m_cursorX = std::clamp(g_pApplicationManager->m_cursorX, 0, ScreenWidth);
        m_cursorY = std::clamp(g_pApplicationManager->m_cursorY, 0, ScreenHeight);
    }
    CWorldObject* player = m_pLevel ? m_pLevel->m_pPlayer : nullptr;
    if (!player)
        return;
    int32_t screenX = 0;
    int32_t screenY = 0;
    // If either coordinate does not fit an integer, the distance and bearing of the previous
    // update are kept.
    if (TruncateToInt32(player->m_x - static_cast<float>(m_pLevel->m_tileMap.m_cameraX), screenX) &&
        TruncateToInt32(player->m_y - static_cast<float>(m_pLevel->m_tileMap.m_cameraY), screenY))
    {
        // In 64 bits: a ship far off the screen must not overflow.
        const float dx = static_cast<float>(int64_t(m_cursorX) - screenX);
        const float dy = static_cast<float>(int64_t(m_cursorY) - screenY);
        m_cursorDistance = std::sqrt(dx * dx + dy * dy);
        // The arguments are x first, to match the ship's headings: a cursor straight below the
        // ship gives 0, one straight to its right gives Pi / 2.
        m_cursorAngle = std::atan2(dx, dy);
    }
    // With the mouse idle, the ship's own angle replaces the bearing, so a cursor left lying on
    // the screen gives no direction; the distance is still measured.
    if (m_mouseTimer <= 0.0f)
        m_cursorAngle = player->m_angle;
}

int32_t CHud::MessageAlpha(float age)
{
    // Written as a negation so that a NaN age also counts as over. The -1 differs from 0, which is
    // a message just starting to fade in.
    if (!(age < MessageMs))
        return -1;
    // At 2500 ms this gives 127, half faded; the fade in below reaches the same 127 at 250 ms.
    if (age > 2000.0f)
        return static_cast<int32_t>((MessageMs - age) * 0.255f);
    if (age < 500.0f)
        return static_cast<int32_t>(age * 0.51f);
    return 255;
}

CSpriteFrame* CHud::IconOf(int32_t kind)
{
    // Kinds run from 1 to 18; anything else would index outside the icon array.
    if (kind < 1 || kind > IconCount)
        return nullptr;
    return FirstFrame(s_weaponIcons[kind - 1]);
}

void CHud::Render()
{
    CPlayerShip* ship = _Ship();
    // Later calls draw over earlier ones, so the pause text covers a centre message at the same
    // place and the cross-hair lies on top of everything.
    _RenderMainPanel(ship);
    _RenderScorePanel();
    _RenderWeaponsPanel(ship);

    const int32_t messageAlpha = MessageAlpha(m_messageAge);
    if (messageAlpha >= 0)
        g_fullInfoFont.DrawTextAligned(400, 560, m_message.CStr(), WithAlpha(White, messageAlpha), AlignCentre, 1.0f);
    _RenderInfoBar();
    const int32_t centreAlpha = MessageAlpha(m_centreMessageAge);
    if (centreAlpha >= 0)
        g_fullInfoFont.DrawTextAligned(400, 210, m_centreMessage.CStr(), WithAlpha(White, centreAlpha), AlignCentre,
                                       1.0f);
    _RenderBossBar();
    const bool paused = m_pLevel && m_pLevel->m_paused;
    if (paused)
        g_fullInfoFont.DrawTextAligned(400, 210, "  PAUSE  ", White, AlignCentre, 1.0f);
    if (m_mouseTimer > 0.0f || paused)
        _RenderCrossHair();
}

void CHud::_RenderMainPanel(CPlayerShip* ship)
{
    if (CSpriteFrame* panel = FirstFrame(s_mainPanel))
    {
        panel->DrawRect(Truncate(-2.0f - m_mainSlide), 0, {0, 0, 256, 193});
        // The bars have fixed screen places, so they wait for the panel to arrive. Their length
        // comes from cutting the source picture: 250 hit points show 126 px of hull, 250 of shield
        // 128 px. At 0 or below no bar is drawn.
        if (m_mainSlide == 0.0f && ship)
        {
            const int32_t hull = Truncate(static_cast<float>(ship->m_hitPoints) * 0.504f);
            if (hull > 0)
                panel->DrawRect(42, 97, {3, 196, 3 + hull, 210});
            const int32_t shield = Truncate(static_cast<float>(ship->m_shield) * 0.512f);
            if (shield > 0)
                panel->DrawRect(34, 62, {3, 216, 3 + shield, 230});
        }
    }
    if (m_mainSlide == 0.0f && m_pLevel && m_pLevel->m_pSettings)
        DrawNumber(g_mainFontWhite, 215, 78, m_pLevel->m_pSettings->m_lives, LivesColour);
}

void CHud::_RenderScorePanel()
{
    if (CSpriteFrame* panel = FirstFrame(s_scorePanel))
        panel->DrawRect(625, Truncate(-m_scoreSlide), {2, 3, 156, 37});
    // The figure stands at a fixed place too and appears only when the panel has settled.
    if (m_scoreSlide != 0.0f || !m_pLevel || !m_pLevel->m_pSettings)
        return;
    // Added as the stored 32-bit figures add, wrapping: the sum of two
    // large scores must not be undefined.
    const int32_t score = static_cast<int32_t>(static_cast<uint32_t>(m_pLevel->m_pSettings->m_totalScore) +
                                               static_cast<uint32_t>(m_pLevel->m_levelScore));
    char text[12];
    std::snprintf(text, sizeof text, "%d", score);
    g_fontImpact.DrawTextAligned(720, 13, text, White, AlignRight, 1.0f);
}

void CHud::_RenderWeaponsPanel(CPlayerShip* ship)
{
    CSpriteFrame* panel = FirstFrame(s_weaponsPanel);
    if (panel)
        panel->DrawRect(620, Truncate(m_weaponsSlide + 480.0f), {0, 1, 180, 120});
    if (m_weaponsSlide != 0.0f || !ship)
        return;
    if (CWeapon* primary = ship->m_pSelectedPrimary)
    {
        // The pip tables have four entries, so a higher level is held to 4: level 6 lights the
        // same four pips.
        const int32_t level = static_cast<int32_t>(std::min<uint32_t>(primary->m_level, TopLevel));
        if (panel)
            for (int32_t pip = 1; pip <= level; ++pip)
            {
                int32_t alpha = 255;
                // Only the highest lit pip pulses, its alpha swinging between 100 and 255 about
                // every 3.1 seconds; the lower ones stay solid.
                if (pip == level)
                    alpha = static_cast<int32_t>(std::fabs(std::sin(m_clock)) * 155.0f + 100.0f);
                const int32_t* at = PipPositions[pip - 1];
                panel->DrawRectTinted(at[0], at[1], WithAlpha(White, alpha), PipRects[pip - 1]);
            }
        if (CSpriteFrame* icon = IconOf(primary->GetKind()))
            icon->DrawAnchored(642, 557, White);
        if (primary->m_level > 0)
        {
            if (s_pSolidFrame)
                s_pSolidFrame->DrawAnchoredScaled(625, 519, 37.0f, 14.0f, UpgradeBoxColour);
            // The time left is shown as minutes and seconds: 75000 ms gives "1:15".
            const int32_t t = WholeMs(primary->m_upgradeTimeLeft);
            char text[24];
            std::snprintf(text, sizeof text, "%d:%02d", t / 60000, t / 1000 % 60);
            g_smallBlueScreenFont.DrawTextAligned(643, 518, text, WeaponTextColour, AlignCentre, 1.0f);
        }
    }
    if (CWeapon* secondary = ship->m_pSelectedSecondary)
    {
        if (CSpriteFrame* icon = IconOf(secondary->GetKind()))
            icon->DrawAnchored(693, 552, White);
        DrawNumber(g_smallBlueScreenFont, 675, 555, secondary->m_ammunition, WeaponTextColour);
    }
    if (CWeapon* item = ship->m_pSelectedItem)
    {
        if (CSpriteFrame* icon = IconOf(item->GetKind()))
            icon->DrawAnchored(745, 546, White);
        DrawNumber(g_smallBlueScreenFont, 727, 549, item->m_ammunition, WeaponTextColour);
    }
}

void CHud::_RenderInfoBar()
{
    if (m_infoBarState == InfoBarHidden)
        return;
    // The pieces and the text share the one slide, so they move together, with the text 50 px
    // below the bar's top.
    const int32_t top = Truncate(m_infoBarSlide + 472.0f);
    for (int32_t piece = 0; piece < InfoBarPieces; ++piece)
        if (CSpriteFrame* frame = FirstFrame(s_infoBar[piece]))
            frame->DrawAnchored(piece * 128, top, White);
    g_smallBlueScreenFont.DrawTextColored(40, Truncate(m_infoBarSlide + 522.0f), m_infoBarText.CStr(),
                                          InfoBarTextColour, 1.0f);
    CSpriteFrame* arrow = FirstFrame(s_infoBarArrow);
    if (!m_infoBarHasPoint || m_infoBarState != InfoBarShown || !arrow)
        return;
    // The point is in world pixels and is converted again at each draw, so the arrow stays on it
    // while the camera moves.
    const float cameraX = m_pLevel ? static_cast<float>(m_pLevel->m_tileMap.m_cameraX) : 0.0f;
    const float cameraY = m_pLevel ? static_cast<float>(m_pLevel->m_tileMap.m_cameraY) : 0.0f;
    int32_t px = 0;
    int32_t py = 0;
    if (!TruncateToInt32(m_infoBarPointX - cameraX, px) || !TruncateToInt32(m_infoBarPointY - cameraY, py))
        return;
    // From the point towards the bar's text: the arrow turned so, and a
    // line from 18 px along that way, half the distance long.
    const float u = static_cast<float>(px) - 310.0f;
    const float v = static_cast<float>(py) - (m_infoBarSlide + 515.0f);
    // atan2 gives the way from the bar to the point, and adding Pi reverses it. For a point at
    // (310, 115) with the bar out, u is 0 and v is -400, so r is 2 Pi, straight down; the line
    // starts at y 133 and is 200 px long.
    const float r = std::atan2(u, v) + Pi;
    arrow->DrawAnchoredRotated(px, py, r, White);
    const float length = std::sqrt(u * u + v * v) * 0.5f;
    // One row of the arrow's picture, 28 px wide, is stretched to the length; the 14 centres it on
    // the line.
    arrow->DrawRectRotatedScaled(Truncate(std::sin(r) * 18.0f + static_cast<float>(px) - 14.0f),
                                 Truncate(18.0f * std::cos(r) + static_cast<float>(py)), 14, 0, r, 1.0f, length,
                                 {2, 18, 30, 19});
}

void CHud::_RenderBossBar()
{
    // The check on the maximum also protects the division below.
    if (!m_bossBarShown || m_bossMaximum <= 0)
        return;
    // Held to the bar: a boss above its maximum, or below 0, would draw a
    // mirrored or an overlong bar.
    const int32_t w = m_bossHitPoints <= 0
                          ? 0
                          : static_cast<int32_t>(std::min<int64_t>(int64_t(m_bossHitPoints) * 400 / m_bossMaximum, 400));
    // Two boxes fill the 400 px between them: 150 of 600 hit points give 100 px of red and 300 px
    // of dark rest. The product is taken in 64 bits because large hit points times 400 would
    // overflow an int.
    if (s_pSolidFrame)
    {
        s_pSolidFrame->DrawAnchoredScaled(200, 30, static_cast<float>(w), 20.0f, BossBarColour);
        s_pSolidFrame->DrawAnchoredScaled(200 + w, 30, static_cast<float>(400 - w), 20.0f, BossBarRestColour);
    }
    g_smallBlueScreenFont.DrawTextAligned(400, 31, "Boss", White, AlignCentre, 1.0f);
}

void CHud::_RenderCrossHair()
{
    // Over the mouse's last active second the cross-hair fades: 500 ms left gives alpha 127. The
    // line to the ship has half of that.
    const int32_t alpha = m_mouseTimer < 1000.0f ? static_cast<int32_t>(m_mouseTimer * 0.255f) : 255;
    if (CSpriteFrame* crossHair = FirstFrame(s_crossHair))
        crossHair->DrawAnchoredRotated(m_cursorX, m_cursorY, -m_crossHairSpin, WithAlpha(White, alpha));
    if (!s_pSolidFrame)
        return;
    // Turned by the bearing, the frame's negative y runs back towards the
    // ship: the line ends 40 px short of it.
    const float length = m_cursorDistance > 40.0f ? 40.0f - m_cursorDistance : 0.0f;
    // A negative length makes the line run from the cursor back to the ship: at a distance of 240
    // it is -200. Within 40 px it is 0.
    s_pSolidFrame->DrawRotatedScaledTinted(m_cursorX, m_cursorY, 0.0f, 0.0f, m_cursorAngle, 1.0f, length,
                                           WithAlpha(CrossHairLineColour, alpha / 2));
}

// ---------------------------------------------------------------------------
// Class resources.

void CHud::LoadSprites()
{
    // The fonts are shared, so each is checked by its own first frame, apart from the flag for the
    // HUD's sprites, and one loaded elsewhere is not initialised twice.
    for (CBitmapFont* font : Fonts)
        if (!font->GetSprite()->m_pFirstFrame)
            font->Init();
    if (s_spritesLoaded)
        return;
    s_mainPanel.Load("HUDMain");
    s_scorePanel.Load("HUDScore");
    s_weaponsPanel.Load("HUDWeapons");
    s_infoBar[0].Load("HUDInfo1");
    s_infoBar[1].Load("HUDInfo2");
    s_infoBar[2].Load("HUDInfo3");
    s_infoBarArrow.Load("HUDInfoBarArrow");
    s_crossHair.Load("CrossHair");
    for (int32_t i = 0; i < IconCount; ++i)
        s_weaponIcons[i].Load(IconNames[i]);
    if (!s_pSolidFrame)
        s_pSolidFrame = new CSpriteFrame();
    // A single pixel is enough, as each use scales it to a box or line and tints it.
    s_pSolidFrame->CreateSolid(1, 1, 0xFFFFFFu);
    s_spritesLoaded = true;
}

void CHud::LoadSounds()
{
    if (s_soundsLoaded)
        return;
    s_infoBarSound.Load("Button43.wav");
    s_soundsLoaded = true;
}

void CHud::ReleaseResources()
{
    // This takes the shared fonts from their other users as well.
    for (CBitmapFont* font : Fonts)
        font->GetSprite()->Release();
    for (CKVSprite* sprite : {&s_mainPanel, &s_scorePanel, &s_weaponsPanel, &s_infoBar[0], &s_infoBar[1],
                              &s_infoBar[2], &s_infoBarArrow, &s_crossHair})
        sprite->Release();
    for (CKVSprite& icon : s_weaponIcons)
        icon.Release();
    delete s_pSolidFrame;
    // The null lets the drawing code skip its boxes and lines and makes the next LoadSprites
    // create a new frame; clearing the two flags lets both loaders run again.
    s_pSolidFrame = nullptr;
    s_infoBarSound.Release();
    s_spritesLoaded = false;
    s_soundsLoaded = false;
}
