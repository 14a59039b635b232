/*
 * Shows the world map with a dot for each level, an arrow at the current one and a few moving
 * pictures, and starts that level on a click at its dot. Enter loads the sprites, then attaches
 * the tree animators and makes the menu current. Update moves the animators and two phases, from
 * which Render derives the globe's tilt and the arrow's colour. The level comes from the menu's
 * m_levelIndex, read anew on each use.
 */
#include "frontend/WorldMapScreen.h"

#include "engine/app/ApplicationManager.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"
#include "frontend/ScreenParts.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t DotDone = 0xFFFFFFFFu;
constexpr uint32_t DotCurrent = 0xFF0FFFFFu;
constexpr uint32_t DotAhead = 0x80FFFFFFu;
// A click strictly less than this far from the current dot, in x and in y,
// starts its level.
constexpr int32_t DotReach = 8;

// Milliseconds; without an application manager it is 0 and the phases stand still.
double FrameTime()
{
    return g_pApplicationManager ? g_pApplicationManager->m_frameTime : 0.0;
}
} // namespace

// Entry i is the screen position of level index i, so the order must follow the levels. Drawing
// and the click test share this table.
const int32_t CWorldMapScreen::Dots[LevelCount][2] = {
    {80, 209},  {107, 209}, {132, 194}, {159, 186}, {180, 189}, {199, 195}, {219, 203}, {242, 218},
    {263, 235}, {335, 350}, {360, 362}, {386, 380}, {411, 402}, {441, 413}, {472, 409}, {500, 393},
    {481, 108}, {521, 102}, {557, 112}, {588, 136}, {618, 121}, {655, 110}, {697, 124},
};

// Gives -1 for an index outside the table; callers must test for that before they index Dots.
int32_t CWorldMapScreen::_CurrentDot() const
{
    const int32_t index = m_worldMapMenu.m_levelIndex;
    return index >= 0 && index < LevelCount ? index : -1;
}

void CWorldMapScreen::Enter()
{
    m_worldMapMenu.Load();
    m_cursor.Load("MousePointer");
    m_map.Load("WorldMap", 128, 128);
    m_dot.Load("WorldMapDot");
    m_arrow.Load("WorldMapArrow");
    m_globe.Load("World3");
    m_strip.Load("WrlMapStrip");
    m_tree.Load("WrlMapTree");
    // Both animators run over the one m_tree, which therefore has to be loaded before this and
    // stay loaded while they are in use.
    m_firstTree.SetSprite(&m_tree);
    m_secondTree.SetSprite(&m_tree);
    // The second tree runs four frames ahead, or as far as its frames go.
    for (int i = 0; i < 4 && m_secondTree.m_pCurrentFrame && m_secondTree.m_pCurrentFrame->m_pNext; ++i)
    {
        // Frame pointer, index and position describe the same place and have to move together.
        // With a sprite of three frames the loop stops after two steps, on the last frame.
        m_secondTree.m_pCurrentFrame = m_secondTree.m_pCurrentFrame->m_pNext;
        m_secondTree.m_frameIndex += 1;
        m_secondTree.m_position = m_secondTree.m_position + 1.0f;
    }
    UseScreenFont(m_font);
    PlayMenuMusic(m_music);
    CMenuDialog::PutCursorAtStart();
    m_globeX = 602.0f;
    m_globeY = 125.0f;
    m_bobPhase = 0.0f;
    CMenuDialog::SwitchTo(&m_worldMapMenu, false);
    m_blinkPhase = 0.0f;
}

void CWorldMapScreen::StopMusic()
{
    StopScreenMusic(m_music);
}

void CWorldMapScreen::Leave()
{
    m_worldMapMenu.Unload();
    m_cursor.Release();
    StopMusic();
    m_map.Release();
    m_dot.Release();
    m_arrow.Release();
    m_globe.Release();
    m_strip.Release();
    m_tree.Release();
    // The animators pointed into the tree's frames.
    m_firstTree.SetSprite(nullptr);
    m_secondTree.SetSprite(nullptr);
    ReleaseScreenFont(m_font);
}

void CWorldMapScreen::Update()
{
    CMenuDialog::UpdateSwitch();
    m_firstTree.Update();
    m_secondTree.Update();
    // Counts seconds. Render takes the sine of a fifth of it, so the globe needs about 31 seconds
    // for a full swing.
    m_bobPhase = m_bobPhase + static_cast<float>(FrameTime() * 0.001);
    CMenuDialog::SelectFirstButtonWhenNone();
    // Runs at 10 a second; the arrow uses the sine's absolute value, which repeats every pi, so it
    // pulses about every 0.31 seconds.
    m_blinkPhase = m_blinkPhase + static_cast<float>(static_cast<float>(FrameTime() * 0.001) * 10.0f);
}

void CWorldMapScreen::Render()
{
    CGraphicsLayer* graphics = g_pGraphicsLayer;
    // A failed BeginScene leaves the frame undrawn and must not be followed by EndScene.
    if (!graphics || !graphics->BeginScene())
        return;
    // Later pictures cover earlier ones: the map lies at the bottom, the dialog and cursor on top.
    m_map.Draw(0, 0);
    if (CSpriteFrame* globe = m_globe.m_pFirstFrame)
        globe->DrawAnchoredRotated(static_cast<int32_t>(m_globeX), static_cast<int32_t>(m_globeY),
                                   static_cast<float>(std::sin(static_cast<float>(m_bobPhase * 0.2)) * 0.1), White);
    if (CSpriteFrame* strip = m_strip.m_pFirstFrame)
        strip->DrawAnchored(429, 1, White);
    if (m_firstTree.m_pCurrentFrame)
        m_firstTree.m_pCurrentFrame->DrawAnchored(165, 155, White);
    if (m_secondTree.m_pCurrentFrame)
        m_secondTree.m_pCurrentFrame->DrawAnchoredRotatedScaled(210, 170, -0.31415927f, 0.6f, 0.6f, White);

    // A level index naming no dot (from a damaged save) shows every level
    // ahead and no arrow.
    const int32_t current = _CurrentDot();
    if (CSpriteFrame* dot = m_dot.m_pFirstFrame)
        for (int32_t i = 0; i < LevelCount; ++i)
        {
            // With current at 3, dots 0 to 2 are done, 3 is current and 4 to 22 are ahead, drawn
            // at about half opacity.
            const uint32_t colour = current < 0 || i > current ? DotAhead : i == current ? DotCurrent : DotDone;
            dot->DrawAnchored(Dots[i][0], Dots[i][1], colour);
        }
    if (current >= 0 && m_arrow.m_pFirstFrame)
    {
        // Pulses between red and white.
        const uint32_t a = static_cast<uint32_t>(std::fabs(std::sin(m_blinkPhase)) * 255.0f);
        m_arrow.m_pFirstFrame->DrawAnchored(Dots[current][0] + 17, Dots[current][1] - 33,
                                            0xFFFF0000u | a << 8 | a);
    }

    CMenuDialog* dialog = CMenuDialog::s_pCurrentDialog;
    // A current dialog that belongs to another screen is not drawn here.
    if (dialog == &m_worldMapMenu || dialog == &m_worldMapMenu.m_prompt)
        dialog->Render();
    DrawMenuCursor(m_cursor);
    graphics->EndScene();
    graphics->Present();
}

void CWorldMapScreen::OnMouseButtonDown(int button)
{
    const int32_t current = _CurrentDot();
    // Requiring the menu itself to be current keeps the dot from working beneath the exit prompt.
    // For level 0, with its dot at 80, 209, x from 73 to 87 and y from 202 to 216 hit.
    if (CMenuDialog::s_pCurrentDialog == &m_worldMapMenu && button == 0 && !CMenuDialog::s_mouseLatches[0] &&
        current >= 0 && std::abs(CMenuDialog::s_cursorX - Dots[current][0]) < DotReach &&
        std::abs(CMenuDialog::s_cursorY - Dots[current][1]) < DotReach)
    {
        // No click sound and no latch: the level starts at once.
        m_worldMapMenu.OnButton(CWorldMapMenu::ButtonContinue);
        return;
    }
    // Anything but a hit on the dot goes to the dialogs as an ordinary click.
    CMenuDialog::ForwardMouseButtonDown(button);
}
