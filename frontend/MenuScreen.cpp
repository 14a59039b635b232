/*
 * Runs the main menu's screen as a thin shell round the dialog framework: input goes straight to
 * the forwarders, and the current dialog, which may be the main menu or one it has handed control
 * to, is what gets drawn. Enter loads what Leave releases, Update completes dialog switches and
 * advances the turning background, and Render paints background, dialog and cursor in that order.
 */
#include "frontend/MenuScreen.h"

#include "engine/app/ApplicationManager.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"
#include "frontend/ScreenParts.h"

#include <cstdio>

namespace
{
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr int KeyF11 = 87;
constexpr int Tile = 768;

// The background tile's copies: one whose centre is the screen's, and one
// a tile below, above, right and left of it; all turn about the screen's
// centre.
constexpr int TileCopies[5][2] = {{16, -84}, {16, -84 + Tile}, {16, -84 - Tile}, {16 + Tile, -84}, {16 - Tile, -84}};
} // namespace

CMenuScreen::CMenuScreen()
{
    CMenuDialog::SwitchTo(&m_mainMenu, true);
}

void CMenuScreen::Enter()
{
    m_mainMenu.Load();
    m_cursor.Load("MousePointer");
    UseScreenFont(m_font);
    PlayMenuMusic(m_music);
    m_background.Load("SBackTileable");
    m_backgroundPhase = 0.0;
    CMenuDialog::PutCursorAtStart();
}

void CMenuScreen::StopMusic()
{
    StopScreenMusic(m_music);
}

void CMenuScreen::Leave()
{
    m_mainMenu.Unload();
    m_cursor.Release();
    StopMusic();
    m_background.Release();
    ReleaseScreenFont(m_font);
}

void CMenuScreen::Update()
{
    // The switch is completed first, so a dialog that becomes current here gets its first button
    // selected in the same update.
    CMenuDialog::UpdateSwitch();
    CMenuDialog::SelectFirstButtonWhenNone();
    const double frameTime = g_pApplicationManager ? g_pApplicationManager->m_frameTime : 0.0;
    // 0.02 radians a second.
    m_backgroundPhase = static_cast<float>(m_backgroundPhase) + static_cast<float>(frameTime * 0.001 * 0.02);
}

void CMenuScreen::Render()
{
    CGraphicsLayer* graphics = g_pGraphicsLayer;
    // A scene that did not begin is neither ended nor presented.
    if (!graphics || !graphics->BeginScene())
        return;
    // The pivot is given relative to each copy's corner: 400 - 16 and 300 + 84 give 384, half a
    // tile, while the copy below gets 300 - 684 = -384, a point outside it. One shared pivot keeps
    // the copies joined as they turn.
    if (CSpriteFrame* tile = m_background.m_pFirstFrame)
        for (const auto& copy : TileCopies)
            tile->DrawRotatedTinted(copy[0], copy[1], 400 - copy[0], 300 - copy[1],
                                    static_cast<float>(m_backgroundPhase), White);
    if (CMenuDialog::s_pCurrentDialog)
        CMenuDialog::s_pCurrentDialog->Render();
    DrawMenuCursor(m_cursor);
    if (CMenuDialog::IsKeyHeld(KeyF11) && g_pApplicationManager)
    {
        char text[32];
        std::snprintf(text, sizeof text, "Frame Rate: %d", g_pApplicationManager->m_framesPerSecond);
        graphics->DrawText(20, 20, text, 255);
    }
    graphics->EndScene();
    graphics->Present();
}

void CMenuScreen::OnKeyDown(int scanCode)
{
    CMenuDialog::ForwardKeyDown(scanCode);
}

void CMenuScreen::OnKeyUp(int scanCode)
{
    CMenuDialog::ForwardKeyUp(scanCode);
}

void CMenuScreen::OnMouseMove(int dx, int dy)
{
    CMenuDialog::ForwardMouseMove(dx, dy);
}

void CMenuScreen::OnMouseButtonDown(int button)
{
    CMenuDialog::ForwardMouseButtonDown(button);
}

void CMenuScreen::OnMouseButtonUp(int button)
{
    CMenuDialog::ForwardMouseButtonUp(button);
}
