/*
 * Drives the application manager without a player: the key and mouse methods call its handlers
 * directly, Step runs polls and frames of a chosen length, and the draw and sound queries read
 * back what was recorded. The sound hook is a plain function, so its records sit in file-level
 * arrays shared by all harnesses. The constructor therefore resets that count along with the
 * dialogs' static state, and the destructor takes the hook away again.
 */
#include "tests/frontend/MenuHarness.h"

#include "engine/graphics/SpriteFrame.h"
#include "frontend/MenuDialog.h"
#include "tools/TestDataSprites.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
const CMenuDialog* g_soundDialog[64];
bool g_soundPress[64];
size_t g_soundCount = 0;

// The press sound is known by its address within the dialog; another sound is recorded as the
// hover sound. Once 64 are held, further sounds are dropped until TakeSounds empties the record.
void RecordSound(const CMenuDialog* dialog, const CKSVAudioBuffer* sound, float volume)
{
    EXPECT_EQ(volume, 0.5f);
    if (g_soundCount < std::size(g_soundDialog))
    {
        g_soundDialog[g_soundCount] = dialog;
        g_soundPress[g_soundCount] = sound == &dialog->m_pressSound;
        ++g_soundCount;
    }
}
} // namespace

MenuHarness::MenuHarness(bool graphics, bool enterMenu)
{
    if (const char* home = std::getenv("XDG_DATA_HOME"))
    {
        // Kept apart from the value, so that the destructor can tell a variable that was empty
        // from one that was unset.
        m_hadDataHome = true;
        m_previousDataHome = home;
    }
    ::setenv("XDG_DATA_HOME", m_folder.File("home").c_str(), 1);

    const std::string pack = m_folder.File("2DArt.kvt");
    EXPECT_TRUE(WriteStartUpSpritePack(pack));

    // The framework's shared state as the game starts it.
    CMenuDialog::s_keyGuard = 0;
    CMenuDialog::s_closeHandled = 0;
    CMenuDialog::s_pulsePhase = 0.0;
    CMenuDialog::SetSoundHook(RecordSound);
    g_soundCount = 0;

    // Made before the graphics layer, as in the game: the main menu becomes
    // current at once.
    m_app = std::make_unique<CVexorApplicationManager>(true);
    EXPECT_TRUE(m_app->m_spritePack.Open(pack.c_str(), "rb"));
    if (graphics)
    {
        EXPECT_TRUE(m_window.Create("MenuHarness", 800, 600));
        m_graphics = std::make_unique<CGraphicsLayer>(&m_window);
        m_graphics->InitWindowed(800, 600);
    }
    if (enterMenu)
        m_app->SetState(0);
    m_device->m_draws.clear();
}

MenuHarness::~MenuHarness()
{
    // Released by hand because the members' own order would destroy the graphics layer before the
    // application.
    m_app.reset();
    m_graphics.reset();
    CMenuDialog::SetSoundHook(nullptr);
    if (m_hadDataHome)
        ::setenv("XDG_DATA_HOME", m_previousDataHome.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

void MenuHarness::Press(int scanCode)
{
    m_held.insert(scanCode);
    m_input.m_keyboard.m_keyState[scanCode] = platform::Held;
    m_app->OnKeyDown(scanCode);
}

void MenuHarness::Release(int scanCode)
{
    m_held.erase(scanCode);
    m_input.m_keyboard.m_keyState[scanCode] = 0;
    m_app->OnKeyUp(scanCode);
}

void MenuHarness::Tap(int scanCode)
{
    Press(scanCode);
    Release(scanCode);
}

void MenuHarness::Poll()
{
    // Walks a copy, so that a change to m_held inside a handler cannot break the loop; the count
    // check skips a key let go meanwhile.
    for (int code : std::set<int>(m_held))
        if (m_held.count(code))
            m_app->OnKeyDown(code);
}

void MenuHarness::MoveTo(int x, int y)
{
    m_app->m_fullScreen = 1;
    // The handler is given a motion, not a position: with the cursor at 100, a target of 130 is
    // passed as 30.
    m_app->OnMouseMove(x - CMenuDialog::s_cursorX, y - CMenuDialog::s_cursorY);
}

void MenuHarness::Click(int x, int y)
{
    MoveTo(x, y);
    m_app->OnMouseButtonDown(0);
    m_app->OnMouseButtonUp(0);
}

void MenuHarness::Step(int frames, double milliseconds)
{
    for (int i = 0; i < frames; ++i)
    {
        Poll();
        m_app->m_frameTime = milliseconds;
        m_app->Frame();
    }
}

void MenuHarness::Settle()
{
    // At most 100 frames of 20 ms, so a fade that never ends cannot hang the test.
    for (int i = 0; i < 100 && ((g_pGraphicsLayer && g_pGraphicsLayer->m_fadeActive) || CMenuDialog::s_switchPending);
         ++i)
        Step(1, 20.0);
}

std::vector<RecordingGraphicsDevice::DrawCall> MenuHarness::DrawsOf(const CKVSprite& sprite) const
{
    return DrawsOf(sprite.m_pFirstFrame);
}

std::vector<RecordingGraphicsDevice::DrawCall> MenuHarness::DrawsOf(const CSpriteFrame* frame) const
{
    std::vector<RecordingGraphicsDevice::DrawCall> found;
    if (!frame)
        return found;
    // Matching is by texture, so draws of other frames on the same texture are returned too.
    for (const RecordingGraphicsDevice::DrawCall& call : m_device->m_draws)
        if (call.texture == frame->m_pTexture)
            found.push_back(call);
    return found;
}

int MenuHarness::LiveTextures() const
{
    int live = 0;
    for (const RecordingGraphicsDevice::MemoryTexture* texture : m_device->m_textures)
        live += texture ? 1 : 0;
    return live;
}

std::vector<MenuHarness::Sound> MenuHarness::TakeSounds()
{
    std::vector<Sound> sounds;
    for (size_t i = 0; i < g_soundCount; ++i)
        sounds.push_back({g_soundDialog[i], g_soundPress[i]});
    g_soundCount = 0;
    return sounds;
}
