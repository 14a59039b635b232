/*
 * Plays seven pictures with captions, then passes to application state 1. Enter loads everything
 * and fades in; Update drives the story by m_lineTimer, stepping through the lines of a shot and
 * then to the next shot with a fade; Render draws what the two indices point at. Input does not
 * move the indices itself: a key runs the timer out, while Escape or a click sets m_ending and
 * starts the last fade, after which Update leaves.
 */
#include "frontend/IntroScreen.h"

#include "engine/app/VexorApplicationManager.h"
#include "engine/graphics/GraphicsLayer.h"
#include "frontend/MenuDialog.h"
#include "frontend/ScreenParts.h"

#include <cstdio>

namespace
{
constexpr int KeyEscape = 1;
constexpr uint32_t Black = 0xFF000000u;
constexpr int32_t ShotX = 0;
constexpr int32_t ShotY = 134;
constexpr int32_t LineX = 20;
constexpr int32_t LineY = 533;
constexpr float StartFadeMs = 1500.0f;
constexpr float ShotFadeMs = 500.0f;
constexpr float EndFadeMs = 1500.0f;
constexpr float SkipFadeMs = 500.0f;

// Each count matches the filled entries of its row in Story; the rest of the row is null, and
// StoryLine uses the counts to stop before it.
constexpr int32_t LinesPerShot[CIntroScreen::ShotCount] = {4, 2, 2, 1, 2, 2, 2};
constexpr const char* const Story[CIntroScreen::ShotCount][4] = {
    {"Earth 3059 AD...", "After the end of World War III, peace reigned for many years",
     "Everyone thought it would be the last conflict", "But a greater threat was to come from Outer Space"},
    {"They came to change the face of our planet forever", "in their savage journey of universal domination"},
    {"ORION leader: \"Not a single human must survive.\"", "Soldier: \"Yes, Sir!\""},
    {"They took us by surprise and the slaughter was horrific..."},
    {"But humans do not surrender without a fight.",
     "The Global War Council gathered its forces for a counter attack"},
    {"The aliens did not expect such resistance", "We beat the odds and drove them from our planet!"},
    {"But the threat must be removed at its source.", "Our bravest warriors are going to finish the job..."},
};

// Without a graphics layer no fade counts as running, so the story still moves on and ends.
bool FadeRunning()
{
    return g_pGraphicsLayer && g_pGraphicsLayer->m_fadeActive;
}

void StartFade(int direction, float duration)
{
    if (g_pGraphicsLayer)
        g_pGraphicsLayer->StartFade(direction, duration, Black);
}
} // namespace

int32_t CIntroScreen::LineCount(int32_t shot)
{
    return shot >= 0 && shot < ShotCount ? LinesPerShot[shot] : 0;
}

const char* CIntroScreen::StoryLine(int32_t shot, int32_t line)
{
    return line >= 0 && line < LineCount(shot) ? Story[shot][line] : nullptr;
}

// 1000 ms times 0.255 is 255, so a line fades in over its first second: 500 ms gives 127. Past
// 7000 it falls towards 0 at LineMilliseconds, and the clamp covers a timer beyond that.
int32_t CIntroScreen::LineAlpha(float timer)
{
    float alpha = 255.0f;
    if (timer < 1000.0f)
        alpha = static_cast<float>(timer * 0.255);
    else if (timer > 7000.0f)
        alpha = static_cast<float>((LineMilliseconds - timer) * 0.255);
    const int32_t value = static_cast<int32_t>(alpha);
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

void CIntroScreen::LoadShotPictures(CKVHugeSprite (&shots)[ShotCount])
{
    for (int32_t i = 0; i < ShotCount; ++i)
    {
        char name[8];
        std::snprintf(name, sizeof name, "Shot%d", static_cast<int>(i + 1));
        shots[i].Load(name, 128, 128);
    }
}

void CIntroScreen::LoadShots()
{
    m_shotIndex = 0;
    m_lineIndex = 0;
    m_font.Init();
    LoadShotPictures(m_shots);
    m_lineTimer = 0.0f;
    // A second showing would otherwise end as soon as its opening fade did.
    m_ending = 0;
}

void CIntroScreen::Enter()
{
    // A key whose release went to another screen would otherwise be
    // ignored at its next press here.
    if (!CMenuDialog::IsKeyHeld(m_lastKey))
        m_lastKey = 0;
    m_music.Load("Crestwing Intro.ogg", true);
    m_music.SetRepeat(true);
    m_music.Play();
    if (g_pApplicationManager)
        g_pApplicationManager->RestartFrameTimer();
    LoadShots();
    StartFade(1, StartFadeMs);
}

// Called at the story's end and again from Leave, so Release has to cope with a picture already
// released.
void CIntroScreen::_ReleaseShots()
{
    for (CKVHugeSprite& shot : m_shots)
        shot.Release();
}

void CIntroScreen::Leave()
{
    _ReleaseShots();
    m_music.Stop();
    m_music.Release();
    m_font.m_sprite.Release();
}

void CIntroScreen::Update()
{
    const double frameTime = g_pApplicationManager ? g_pApplicationManager->m_frameTime : 0.0;
    m_lineTimer = m_lineTimer + static_cast<float>(frameTime);
    // OnKeyDown sets the timer to exactly LineMilliseconds, and the frame time added above carries
    // it past this test.
    if (m_lineTimer > LineMilliseconds && m_shotIndex < ShotCount)
    {
        ++m_lineIndex;
        m_lineTimer = 0.0f;
        // "At least": while a fade holds the picture the line index goes on
        // rising, and the picture changes at the next line end after it.
        if (m_lineIndex >= LineCount(m_shotIndex) && !FadeRunning())
        {
            ++m_shotIndex;
            m_lineIndex = 0;
            if (m_shotIndex < ShotCount)
                StartFade(1, ShotFadeMs);
            else
            {
                // After shot 6 the index is 7; Render goes on drawing the last picture while this
                // fade runs.
                StartFade(0, EndFadeMs);
                m_ending = 1;
            }
        }
    }
    if (m_ending && !FadeRunning())
    {
        // A skip can come in mid-story, so the index moves past the last shot before the pictures
        // go, and Render no longer draws them.
        m_shotIndex = ShotCount;
        _ReleaseShots();
        // The key that ended the story stays acted on while it is held, so
        // the map's menu does not take it too (Escape there starts the
        // level).
        CMenuDialog::s_keyGuard = m_lastKey;
        if (CVexorApplicationManager* app = GetGameApp())
            app->SetState(1);
    }
}

void CIntroScreen::Render()
{
    CGraphicsLayer* graphics = BeginBlackScene();
    if (!graphics)
        return;
    if (m_shotIndex < ShotCount)
    {
        m_shots[m_shotIndex].Draw(ShotX, ShotY);
        if (const char* line = StoryLine(m_shotIndex, m_lineIndex))
            m_font.DrawTextAlpha(LineX, LineY, line, static_cast<uint8_t>(LineAlpha(m_lineTimer)), 1.0f);
    }
    else if (FadeRunning())
        m_shots[ShotCount - 1].Draw(ShotX, ShotY);
    graphics->EndScene();
    graphics->Present();
}

void CIntroScreen::OnKeyDown(int scanCode)
{
    // A held key that repeats is acted on once.
    if (scanCode == m_lastKey)
        return;
    if (scanCode == KeyEscape)
    {
        m_ending = 1;
        StartFade(0, SkipFadeMs);
        m_lastKey = KeyEscape;
        return;
    }
    m_lastKey = scanCode;
    // The next Update moves on to the next line.
    if (!FadeRunning())
        m_lineTimer = LineMilliseconds;
}

void CIntroScreen::OnKeyUp(int scanCode)
{
    if (scanCode == m_lastKey)
        m_lastKey = 0;
}

void CIntroScreen::OnMouseButtonDown(int button)
{
    // Only button 0 skips, the same way as Escape but leaving m_lastKey alone.
    if (button != 0)
        return;
    m_ending = 1;
    StartFade(0, SkipFadeMs);
}
