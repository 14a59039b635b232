/*
 * Loads the statistics dialog with its cursor, font and music on entry, runs it through
 * CMenuDialog's shared state, and releases everything on leaving. The dialog must be loaded before
 * it is made current.
 */
#include "frontend/StatisticsScreen.h"

#include "engine/graphics/GraphicsLayer.h"
#include "frontend/ScreenParts.h"

#include <algorithm>

void CStatisticsScreen::Enter()
{
    m_statisticsMenu.Load();
    m_cursor.Load("MousePointer");
    UseScreenFont(m_font);
    PlayMenuMusic(m_music);
    CMenuDialog::PutCursorAtStart();
    CMenuDialog::SwitchTo(&m_statisticsMenu, false);
    // No latch set before this screen carries over into it.
    std::fill(std::begin(CMenuDialog::s_mouseLatches), std::end(CMenuDialog::s_mouseLatches), uint8_t{0});
}

void CStatisticsScreen::StopMusic()
{
    StopScreenMusic(m_music);
}

void CStatisticsScreen::Leave()
{
    m_statisticsMenu.Unload();
    m_cursor.Release();
    StopMusic();
    ReleaseScreenFont(m_font);
}

void CStatisticsScreen::Update()
{
    CMenuDialog::UpdateSwitch();
    CMenuDialog::SelectFirstButtonWhenNone();
}

void CStatisticsScreen::Render()
{
    CGraphicsLayer* graphics = g_pGraphicsLayer;
    if (!graphics)
        return;
    graphics->Clear(true, false, 0xFF000000u, 1.0f);
    // When the scene can't begin, EndScene and Present are skipped too.
    if (!graphics->BeginScene())
        return;
    if (CMenuDialog::s_pCurrentDialog == &m_statisticsMenu)
        m_statisticsMenu.Render();
    DrawMenuCursor(m_cursor);
    graphics->EndScene();
    graphics->Present();
}
