#include "tests/frontend/MenuHarness.h"

#include "engine/graphics/SpriteFrame.h"
#include "frontend/MenuDialog.h"
#include "tools/SpritePackWriter.h"
#include "tools/TestDataSprites.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
struct Picture
{
    const char* name;
    int width;
    int height;
    int frames;
    int anchorX;
    int anchorY;
};

// Every picture the main menu, its dialogs and the world map load, at the
// sizes the game's pack has them (the large ones smaller: only where they
// are drawn matters here), with the anchors the map's sprites are drawn by.
const Picture Pictures[] = {
    {"GenericButton", 158, 27, 1, 0, 0},  {"GenericButton_h", 158, 27, 1, 0, 0},
    {"New", 185, 43, 1, 0, 0},            {"New_h", 185, 43, 1, 0, 0},
    {"MenuLoadGame", 185, 43, 1, 0, 0},   {"MenuLoadGame_h", 185, 43, 1, 0, 0},
    {"Options", 185, 43, 1, 0, 0},        {"Options_h", 185, 43, 1, 0, 0},
    {"Help", 185, 43, 1, 0, 0},           {"Help_h", 185, 43, 1, 0, 0},
    {"Topscores", 185, 43, 1, 0, 0},      {"Topscores_h", 185, 43, 1, 0, 0},
    {"Exit", 185, 43, 1, 0, 0},           {"Exit_h", 185, 43, 1, 0, 0},
    {"Credits", 185, 43, 1, 0, 0},        {"Credits_h", 185, 43, 1, 0, 0},
    {"MenuDialogGeneric", 64, 64, 1, 0, 0}, {"PromptBackground", 80, 23, 1, 0, 0},
    {"MenuCheckBox", 32, 16, 1, 0, 0},    {"MousePointer", 32, 32, 1, 0, 0},
    {"SBackTileable", 24, 24, 1, 0, 0},   {"MenuStarGate", 16, 12, 1, 0, 0},
    {"WorldMap", 16, 12, 1, 0, 0},        {"WorldMapDot", 16, 16, 1, -8, -8},
    {"WorldMapArrow", 24, 24, 1, -29, 0}, {"World3", 32, 32, 1, -16, -16},
    {"WrlMapStrip", 36, 8, 1, 0, 0},      {"WrlMapTree", 8, 12, 8, -4, -12},
};

PackSprite MakeSprite(const Picture& p)
{
    PackSprite sprite;
    sprite.name = p.name;
    sprite.frameRate = p.frames > 1 ? 8 : 0;
    sprite.loop = p.frames > 1;
    for (int i = 0; i < p.frames; ++i)
    {
        PackFrame frame;
        frame.texture = MakeTextureRecord(p.name, PackPicture(p.width, p.height, 0xFF204060u + i), PackEncoding::Raw24,
                                          true);
        frame.anchorX = p.anchorX;
        frame.anchorY = p.anchorY;
        sprite.frames.push_back(frame);
    }
    return sprite;
}

const CMenuDialog* g_soundDialog[64];
bool g_soundPress[64];
size_t g_soundCount = 0;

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
        m_hadDataHome = true;
        m_previousDataHome = home;
    }
    ::setenv("XDG_DATA_HOME", m_folder.File("home").c_str(), 1);

    CSpritePackWriter writer;
    AddStartUpSprites(writer);
    for (const Picture& p : Pictures)
        writer.Add(MakeSprite(p));
    const std::string pack = m_folder.File("2DArt.kvt");
    EXPECT_TRUE(writer.Write(pack));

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
    for (int code : std::set<int>(m_held))
        if (m_held.count(code))
            m_app->OnKeyDown(code);
}

void MenuHarness::MoveTo(int x, int y)
{
    m_app->m_fullScreen = 1;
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
