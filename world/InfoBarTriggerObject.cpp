/*
 * Waits for the ship to come within the radius, then either changes the music or shows a message
 * on the HUD. Update handles the approach, the fade and the removal. For a modal message it pauses
 * the level and control passes to Render, which watches the keyboard and the bar, lifts the pause
 * and leaves m_state at Done. The next Update then removes the trigger.
 */
#include "world/InfoBarTriggerObject.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/Vector2.h"
#include "engine/input/InputLayer.h"
#include "engine/io/GameFile.h"
#include "engine/sound/SoundLayer.h"
#include "world/FixtureParts.h"
#include "world/Hud.h"
#include "world/Level.h"

namespace
{
constexpr const char* BossMusic = "Crestwing Boss.ogg";
constexpr float MessageBrightness = 0.8f;
constexpr float ResumeBrightness = 0.5f;
constexpr float MusicFadeMs = 2000.0f;
constexpr int32_t SpaceKey = 0x39;
// The largest radius whose square an int32 holds.
constexpr int32_t MaxRadius = 46340;
// The game manager's input latch: the key that ends the message does not
// act on the ship as well.
constexpr int DismissEvent = 1;

// Null when there is no manager or input. Render then skips the wait for released keys and cannot
// see Space, so only the bar's going ends the pause.
const CKeyboard* Keyboard()
{
    return g_pApplicationManager && g_pApplicationManager->m_pInput ? &g_pApplicationManager->m_pInput->m_keyboard
                                                                     : nullptr;
}
} // namespace

CInfoBarTriggerObject::CInfoBarTriggerObject()
{
    m_radius = 64;
    // Must change together with m_radius, as Load does, because Update compares squared distances
    // only.
    m_radiusSquared = 64 * 64;
}

void CInfoBarTriggerObject::Update()
{
    if (!m_pLevel)
        return;
    if (m_musicFading)
    {
        // m_bossMusicStarted makes the switch happen once. The trigger stays in the level, and
        // later updates end in this block.
        if (g_pSoundLayer && g_pSoundLayer->IsFadeOver() && !m_bossMusicStarted)
        {
            // The fade ran down to 0, so the volume is restored before the new track plays.
            g_pSoundLayer->ResetMasterVolume();
            m_pLevel->m_music.Release();
            m_pLevel->m_music.Load(BossMusic, true);
            m_pLevel->m_music.SetRepeat(true);
            m_pLevel->m_music.Play();
            m_bossMusicStarted = 1;
        }
        return;
    }
    // The comparison is strict: at radius 64 a squared distance of 4096 does not trigger yet, and
    // a radius of 0 never does.
    if (m_state == Waiting && m_pLevel->DistanceSqToPlayer(this) < static_cast<float>(m_radiusSquared))
    {
        if (m_message.GetLength() > 0 && m_message.CStr()[0] == '^')
        {
            m_musicFading = 1;
            if (g_pSoundLayer)
                g_pSoundLayer->StartFade(0, MusicFadeMs);
            return;
        }
        const CVector2 point(m_pointX, m_pointY);
        if (g_pHud)
            g_pHud->ShowInfoBar(m_message.CStr(), m_hasPoint ? &point : nullptr);
        if (!m_modal)
        {
            // This deletes the trigger, so no member may be touched afterwards.
            m_pLevel->RemoveObject(this);
            return;
        }
        m_pLevel->SetPause(true, MessageBrightness);
        m_state = ShownPaused;
    }
    if (m_state == Done)
        m_pLevel->RemoveObject(this);
}

void CInfoBarTriggerObject::_Resume()
{
    m_pLevel->SetPause(false, ResumeBrightness);
}

void CInfoBarTriggerObject::Render()
{
    if (!m_modal || m_state == Waiting || !m_pLevel)
        return;
    // A missing HUD counts as a closed bar, otherwise the pause would have nothing to end it. The
    // branches below can therefore use g_pHud without a check.
    const bool barGone =
        !g_pHud || g_pHud->m_infoBarState == CHud::InfoBarHidden || g_pHud->m_infoBarState == CHud::InfoBarClosing;
    const CKeyboard* keyboard = Keyboard();
    if (barGone)
    {
        // Resumed by P, Pause or Escape, or the bar's own time-out.
        _Resume();
        m_state = Done;
    }
    else if (m_state == ShownPaused)
    {
        // The key held when the message came must be let go first.
        if (!keyboard || !keyboard->IsAnyKeyDown())
            m_state = Done;
    }
    else if (keyboard && (keyboard->m_keyState[SpaceKey] & 0x80))
    {
        // Reached only once m_state is Done, so a Space already held when the message appeared
        // does not dismiss it.
        _Resume();
        g_pHud->CloseInfoBar();
        if (g_pApplicationManager)
            g_pApplicationManager->SendGameEvent(DismissEvent, 0, 0);
    }
}

bool CInfoBarTriggerObject::Save(CGameFile& file)
{
    // Only the radius is stored; Load works out the square again.
    const int32_t radius = m_radius;
    return CWorldObject::Save(file) && m_message.Write(file) && file.Write(&m_modal, 1) && file.Write(&radius, 4) &&
           file.Write(&m_hasPoint, 1) && file.Write(&m_pointX, 4) && file.Write(&m_pointY, 4);
}

bool CInfoBarTriggerObject::Load(CGameFile& file)
{
    int32_t radius = 0;
    if (!CWorldObject::Load(file) || !m_message.Read(file) || !file.Read(&m_modal, 1) || !file.Read(&radius, 4) ||
        !file.Read(&m_hasPoint, 1) || !file.Read(&m_pointX, 4) || !file.Read(&m_pointY, 4))
        return false;
    // 46340 squared is 2147395600 and fits, 46341 squared does not. A negative radius passes and
    // acts like its positive value, since only the square is compared.
    if (radius < -MaxRadius || radius > MaxRadius || !AllFinite({m_pointX, m_pointY}) || !RootIsFinite(*this))
        return false;
    m_radius = radius;
    m_radiusSquared = radius * radius;
    return true;
}
