/*
 * Runs the ending on two independent clocks fed by the same frame time: one fades and changes the
 * pictures, the other moves the credits. Enter loads the resources, resets both clocks and makes
 * the dialog current; Update advances them, and Render turns them into an alpha and row positions,
 * then draws picture, roll, dialog and cursor in that order. Leave releases what Enter loaded.
 */
#include "frontend/EndGameScreen.h"

#include "engine/app/ApplicationManager.h"
#include "engine/graphics/GraphicsLayer.h"
#include "frontend/IntroScreen.h"
#include "frontend/ScreenParts.h"


namespace
{
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr int32_t ShotX = 0;
constexpr int32_t ShotY = 134;
constexpr float FadeMs = 3000.0f;
// One pixel every 75 ms.
constexpr float RollScale = 0.013333334f;
// The roll starts again from below once its last row has left the top.
constexpr float RollEnd = -900.0f;
constexpr int32_t RollX = 400;
constexpr int32_t RollTop = 50;
constexpr int32_t RollSpacing = 30;
} // namespace

// A row's index is its place in the roll, so the empty rows take up space like the others. The
// count must match RollRowCount: missing rows would have a null text, which Render reads without a
// test.
const CEndGameScreen::RollRow CEndGameScreen::Roll[RollRowCount] = {
    {"Credits", true},
    {"", false},
    {"Project Leader", true},
    {"Mara Velden", false},
    {"", false},
    {"Lead Artist", true},
    {"Tobias Renk", false},
    {"", false},
    {"Programers", true},
    {"Ilka Sorensen", false},
    {"Dario Menk", false},
    {"", false},
    {"3D Modeling & Graphics", true},
    {"Lena Hartwig", false},
    {"Jonas Feld", false},
    {"", false},
    {"Level Design", true},
    {"Petra Alm", false},
    {"Viktor Sallas", false},
    {"Nele Brandt", false},
    {"Oskar Lind", false},
    {"", false},
    {"Music & SFX", true},
    {"Kestrova Sound Lab", false},
    {"", false},
    {"Special Thanks for the Beta testing Team", true},
    {"Arno Bell", false},
    {"Suvi Kallio", false},
    {"Ruben Ortega", false},
};

int32_t CEndGameScreen::RollRowY(float rollPosition, int32_t row)
{
    // At the start, 45000 ms make 600 pixels, so row 0 stands at 650 and row 1 at 680.
    return static_cast<int32_t>(rollPosition * RollScale + static_cast<float>(RollTop) +
                                static_cast<float>(RollSpacing * row));
}

int32_t CEndGameScreen::ShotAlpha(float shotTimer)
{
    float alpha = 255.0f;
    if (shotTimer < FadeMs)
        alpha = shotTimer / FadeMs * 255.0f;
    else if (shotTimer > ShotMilliseconds - FadeMs)
        alpha = (1.0f - (shotTimer - (ShotMilliseconds - FadeMs)) / FadeMs) * 255.0f;
    // A timer of 1500 gives 127, and so does 13500; from 3000 to 12000 the picture is opaque. The
    // clamp keeps a timer beyond the end from giving a negative alpha, as 15100 would with -8,
    // which would spoil the shifted tint in Render.
    const int32_t value = static_cast<int32_t>(alpha);
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

void CEndGameScreen::Enter()
{
    m_menu.Load();
    m_cursor.Load("MousePointer");
    CIntroScreen::LoadShotPictures(m_shots);
    m_rollFont.Init();
    UseScreenFont(m_dialogFont);
    PlayMenuMusic(m_music);
    m_shotIndex = 0;
    m_shotTimer = 0.0f;
    m_rollPosition = RollStart;
    CMenuDialog::PutCursorAtStart();
    // Comes after the dialog's Load, since input goes to the current dialog and its button has to
    // exist by then.
    CMenuDialog::SwitchTo(&m_menu, false);
}

void CEndGameScreen::StopMusic()
{
    StopScreenMusic(m_music);
}

// The counterpart of Enter: a resource added there needs its release here.
void CEndGameScreen::Leave()
{
    m_menu.Unload();
    m_cursor.Release();
    for (CKVHugeSprite& shot : m_shots)
        shot.Release();
    ReleaseScreenFont(m_dialogFont);
    m_rollFont.m_sprite.Release();
    StopMusic();
}

void CEndGameScreen::Update()
{
    CMenuDialog::UpdateSwitch();
    CMenuDialog::SelectFirstButtonWhenNone();
    // Without an application manager both clocks stand still.
    const float frameTime = g_pApplicationManager ? static_cast<float>(g_pApplicationManager->m_frameTime) : 0.0f;
    m_shotTimer = m_shotTimer + frameTime;
    m_rollPosition = m_rollPosition - frameTime;
    // Reached at about -67500 ms, when the last row, number 28, stands at -900 + 50 + 840 = -10.
    if (m_rollPosition * RollScale < RollEnd)
        m_rollPosition = RollStart;
    // By now the alpha has fallen to 0 and the next picture starts from 0, so the change itself is
    // not seen.
    if (m_shotTimer > ShotMilliseconds)
    {
        m_shotIndex = (m_shotIndex + 1) % ShotCount;
        m_shotTimer = 0.0f;
    }
}

void CEndGameScreen::Render()
{
    CGraphicsLayer* graphics = BeginBlackScene();
    if (!graphics)
        return;
    // Alpha goes into the top byte over white: 127 becomes 0x7FFFFFFF.
    const uint32_t tint = (static_cast<uint32_t>(ShotAlpha(m_shotTimer)) << 24) | 0xFFFFFFu;
    m_shots[m_shotIndex].DrawTinted(ShotX, ShotY, tint);
    for (int32_t i = 0; i < RollRowCount; ++i)
        if (Roll[i].text[0] != '\0')
            m_rollFont.DrawTextAligned(RollX, RollRowY(m_rollPosition, i), Roll[i].text,
                                       Roll[i].heading ? HeadingColour : White, 2, 1.0f);
    if (CMenuDialog::s_pCurrentDialog == &m_menu)
        m_menu.Render();
    DrawMenuCursor(m_cursor);
    graphics->EndScene();
    graphics->Present();
}
