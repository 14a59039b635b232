/*
 * Brings up the application manager in a temporary folder on a hand-driven clock, and lets tests
 * build levels, place objects, feed input and inspect the result. Setup saves the working folder,
 * XDG_DATA_HOME and the detail and layer globals, and the destructor puts them back. Input calls
 * only change state held in the fixture, which the fake devices copy out when they are read. Time
 * moves when Step advances the shared counter or when something sleeps on it; Step then runs a
 * pass through _Poll. Whether m_device exists decides between recorded draws and pixels read back.
 */
#include "tests/support/lib/WorldFixture.h"

#include "engine/app/GameRand.h"
#include "engine/app/GameSettings.h"
#include "engine/app/GameTrace.h"
#include "engine/app/GameWindow.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/input/InputLayer.h"
#include "engine/sound/SoundLayer.h"
#include "platform/Clock.h"
#include "tools/ScratchGameFile.h"
#include "tools/LevelSourceReader.h"
#include "tools/LevelWriter.h"
#include "world/Level.h"
#include "world/WorldObject.h"
#include "world/WorldObjectFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace
{
// The main loop's clock, in microseconds; sleeping advances it at once.
uint64_t g_now = 0;
uint64_t Counter()
{
    return g_now;
}
uint64_t Frequency()
{
    return 1000000;
}
uint32_t Ticks()
{
    // Derived from the same counter, so both clocks agree: 1,000,000,000 microseconds read as
    // 1,000,000 ticks.
    return static_cast<uint32_t>(g_now / 1000);
}
void Sleep(uint32_t milliseconds)
{
    g_now += uint64_t(milliseconds) * 1000;
}

std::string DemoData()
{
    const char* build = std::getenv("CRESTWING_BUILD_DIR");
    return std::string(build && *build ? build : "..") + "/game/Data";
}
} // namespace

// The devices the input layer polls: what the fixture holds down now.
class FixtureKeyboard : public platform::KeyboardDevice
{
public:
    explicit FixtureKeyboard(WorldFixture& world) : m_world(world) {}
    bool SetStateFormat() override { return true; }
    bool SetCooperativeLevel(bool) override { return true; }
    bool Acquire() override { return true; }
    void Unacquire() override {}
    bool Read(platform::KeyboardState& state) override
    {
        // Copies the held keys without clearing them, so a key stays down over many reads until
        // Release.
        std::copy(std::begin(m_world.m_keys), std::end(m_world.m_keys), state.keys);
        return true;
    }

private:
    WorldFixture& m_world;
};

class FixtureMouse : public platform::MouseDevice
{
public:
    explicit FixtureMouse(WorldFixture& world) : m_world(world) {}
    bool SetStateFormat() override { return true; }
    bool SetCooperativeLevel(bool) override { return true; }
    bool Acquire() override { return true; }
    void Unacquire() override {}
    bool Read(platform::MouseState& state) override
    {
        state = platform::MouseState();
        state.x = m_world.m_motionX;
        state.y = m_world.m_motionY;
        // Motion is relative, so it is handed out once and then zeroed; otherwise one MoveMouse
        // would repeat at each read. Buttons, like keys, keep their state.
        m_world.m_motionX = m_world.m_motionY = 0;
        std::copy(std::begin(m_world.m_buttons), std::end(m_world.m_buttons), state.buttons);
        return true;
    }

private:
    WorldFixture& m_world;
};

namespace
{
class FixtureInput : public platform::InputSystem
{
public:
    explicit FixtureInput(WorldFixture& world) : m_world(world) {}
    std::unique_ptr<platform::KeyboardDevice> CreateKeyboard() override
    {
        return std::make_unique<FixtureKeyboard>(m_world);
    }
    std::unique_ptr<platform::MouseDevice> CreateMouse() override { return std::make_unique<FixtureMouse>(m_world); }
    bool CountJoysticks(int& count) override
    {
        count = 0;
        return true;
    }
    std::unique_ptr<platform::JoystickDevice> CreateJoystick(int) override { return nullptr; }

private:
    WorldFixture& m_world;
};
} // namespace

WorldFixture::WorldFixture()
{
    _SetUp(Options());
}

WorldFixture::WorldFixture(const Options& options)
{
    _SetUp(options);
}

void WorldFixture::_SetUp(const Options& options)
{
    namespace fs = std::filesystem;
    const std::string data = m_folder.File("Data");
    fs::create_directories(data + "/Levels");
    fs::create_directories(m_folder.File("home"));
    for (const char* file : {"2DArt.kvt", "CrestwingSFX.kap", "Ferrul.jpg"})
    {
        std::error_code error;
        // The target must be absolute, because a relative link would be resolved from the link's
        // own folder. DemoData may itself be relative to the working folder, so this has to happen
        // before that folder changes below.
        fs::create_symlink(fs::absolute(DemoData() + "/" + file), data + "/" + file, error);
        if (error)
            ADD_FAILURE() << "no demo data " << DemoData() << "/" << file << " (the build's demo_data target)";
    }
    m_oldFolder = fs::current_path().string();
    fs::current_path(m_folder.Path());
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Remembered apart from the value, so that the destructor can tell an unset variable from an
    // empty one.
    m_hadXdgDataHome = xdg != nullptr;
    // Copied before the setenv below, which may invalidate the pointer that getenv returned.
    m_oldXdgDataHome = xdg ? xdg : "";
    ::setenv("XDG_DATA_HOME", m_folder.File("home").c_str(), 1);

    // What ctest gives every test, for a test run by hand too: no display,
    // no sound hardware.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    // Each fixture starts from the same moment, whatever an earlier one added to the counter. The
    // clock is installed before the application is made.
    g_now = 1000000000;
    platform::SetClockFunctions({&Counter, &Frequency, &Ticks, &Sleep});
    GameSeedRand(1);
    // Taken before the application exists and its settings are applied, so these are the values
    // from outside the fixture.
    m_oldDetails[0] = ParticlesDetail;
    m_oldDetails[1] = AnimationDetail;
    m_oldDetails[2] = GraphicsDetail;
    m_oldLayers[0] = MiddleLayerOn;
    m_oldLayers[1] = BackgroundOn;

    // Later methods test m_device to tell the modes apart: RenderLevel needs it, Picture refuses
    // to work with it, and FrameDraws is empty without it.
    if (!options.gl)
        m_device = std::make_unique<ScopedRecordingDevice>();
    m_app = std::make_unique<CVexorApplicationManager>(true);
    CVexorApplicationManager& app = *m_app;
    app.m_settings.SetParticlesDetail(3);
    app.m_settings.SetAnimationDetail(2);
    app.m_settings.SetGraphicsDetail(2);
    app.m_settings.SetLayers(true, true);
    // A real window and device either way, so that scenes begin and fades
    // run (the dialogs switch on them); without the GL option every texture
    // and draw of the game goes to the recording device instead.
    app.m_pWindow = new CGameWindow();
    app.m_pWindow->Create("WorldFixture", 800, 600);
    app.m_pGraphics = new CGraphicsLayer(app.m_pWindow);
    app.m_pGraphics->InitWindowed(800, 600);
    app.m_pInput = new CInputLayer();
    // The fake devices keep a reference to this fixture and read its arrays directly, so the
    // fixture must outlive the input layer.
    app.m_pInput->Init(std::make_unique<FixtureInput>(*this), &app, app.m_pWindow, false, true, true, false);
    app.m_pSound = new CSoundLayer();
    // These relative paths lead to the links made above, so the working folder must already be
    // changed. The pack is opened twice: the application's own serves level loading, m_pixelPack
    // the level source reader.
    if (!app.m_spritePack.Open("Data\\2DArt.kvt", "rb") || !app.m_soundLibrary.Open("Data\\CrestwingSFX.kap") ||
        !m_pixelPack.Open("Data/2DArt.kvt", "rb"))
        ADD_FAILURE() << "the demo pack or library can't be opened";
    app.m_pSound->m_pLibrary = &app.m_soundLibrary;
    app.StartFrameTimer();
}

WorldFixture::~WorldFixture()
{
    // The application goes first, while the recording device and the fixture's clock are still in
    // place for its teardown.
    m_app.reset();
    m_device.reset();
    m_pixelPack.Close();
    platform::SetClockFunctions({});
    ParticlesDetail = m_oldDetails[0];
    AnimationDetail = m_oldDetails[1];
    GraphicsDetail = m_oldDetails[2];
    MiddleLayerOn = m_oldLayers[0];
    BackgroundOn = m_oldLayers[1];
    if (m_hadXdgDataHome)
        ::setenv("XDG_DATA_HOME", m_oldXdgDataHome.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    // Leaves the temporary folder before m_folder, destroyed after this body, deletes it.
    std::filesystem::current_path(m_oldFolder);
    // Keeps an error still pending here from being raised in a later fixture's first step.
    ClearPendingFatal();
}

bool WorldFixture::_Read(const std::string& source, LevelFileContents& level)
{
    CLevelSourceReader reader(&m_pixelPack);
    if (reader.Read(source, "level", level))
        return true;
    ADD_FAILURE() << "the level writer refuses the source: " << reader.Error();
    return false;
}

// Returns a level even when the source is refused; the test failure added by _Read is then the
// only sign.
LevelFileContents WorldFixture::Contents(const std::string& source)
{
    LevelFileContents level;
    _Read(source, level);
    return level;
}

std::vector<uint8_t> WorldFixture::Compile(const std::string& source)
{
    LevelFileContents level;
    // An empty result stands for a refused source, and Load relies on that to stop before the
    // level's reader.
    return _Read(source, level) ? CLevelWriter::Build(level) : std::vector<uint8_t>();
}

bool WorldFixture::Load(const std::string& source)
{
    std::vector<uint8_t> bytes = Compile(source);
    return !bytes.empty() && LoadBytes(bytes);
}

bool WorldFixture::LoadBytes(const std::vector<uint8_t>& bytes)
{
    ScratchGameFile file(bytes);
    return Level().Load(file, m_app->m_spritePack);
}

std::vector<uint8_t> WorldFixture::Save()
{
    ScratchGameFile file;
    if (!file.OpenEmpty() || !Level().Save(file))
        return {};
    return file.Bytes();
}

std::string WorldFixture::WriteLevel(const std::string& name, const std::string& source)
{
    const std::string path = m_folder.File("Data/Levels/" + name + ".KVL");
    std::vector<uint8_t> bytes = Compile(source);
    // A refused source has no bytes, so an empty file is written; Compile has already failed the
    // test by then.
    if (!WriteWholeFile(path, bytes))
        ADD_FAILURE() << "cannot write " << path;
    return path;
}

CWorldObject* WorldFixture::Place(int32_t typeId, float x, float y)
{
    CWorldObject* obj = Level().CreateObject(typeId);
    if (!obj)
    {
        ADD_FAILURE() << "no class for type id " << typeId;
        return nullptr;
    }
    obj->m_x = x;
    obj->m_y = y;
    Level().AddObject(obj, false);
    return obj;
}

ScriptedObject* WorldFixture::Place(const ScriptedObject::Spec& spec, float x, float y)
{
    // Made directly, not through the level's creator, so descriptions registered with Script play
    // no part here.
    auto* obj = new ScriptedObject(spec);
    // The journal is set before the object joins the level, so calls made from then on can be
    // recorded.
    obj->m_pJournal = &m_journal;
    obj->m_x = x;
    obj->m_y = y;
    Level().AddObject(obj, false);
    return obj;
}

void WorldFixture::Script(int32_t typeId, const ScriptedObject::Spec& spec)
{
    m_scripted[typeId] = spec;
    // The table is searched when an object is made, not when Script is called. A second Script for
    // the same id thus replaces the description for later objects and leaves existing ones alone.
    Level().m_creator = [this](int32_t id) -> CWorldObject* {
        auto found = m_scripted.find(id);
        if (found == m_scripted.end())
            return CreateWorldObject(id);
        auto* obj = new ScriptedObject(found->second);
        obj->m_pJournal = &m_journal;
        return obj;
    };
}

void WorldFixture::Start()
{
    Level().LoadObjectSprites();
    Level().LoadObjectSounds();
    Game().StartLevel();
    m_app->SetState(3);
    // The game font, current in play as the loading thread leaves it (the
    // in-game menu's texts are drawn with it).
    Game().m_font.Init();
    if (g_pGraphicsLayer)
        g_pGraphicsLayer->m_pCurrentFont = &Game().m_font;
}

void WorldFixture::Press(int scan)
{
    // A scan code outside the array is ignored. Nothing reaches the game until the next step reads
    // the keyboard.
    if (scan >= 0 && scan < 256)
        m_keys[scan] = platform::Held;
}

void WorldFixture::Release(int scan)
{
    if (scan >= 0 && scan < 256)
        m_keys[scan] = 0;
}

void WorldFixture::Hold(int scan, float ms)
{
    Press(scan);
    Run(ms);
    Release(scan);
}

void WorldFixture::PressButton(int button)
{
    if (button >= 0 && button < 4)
        m_buttons[button] = platform::Held;
}

void WorldFixture::ReleaseButton(int button)
{
    if (button >= 0 && button < 4)
        m_buttons[button] = 0;
}

void WorldFixture::MoveMouse(int dx, int dy)
{
    // Moves add up until the mouse is next read: two calls of MoveMouse(3, 0) arrive as one motion
    // of 6.
    m_motionX += dx;
    m_motionY += dy;
}

void WorldFixture::_Poll()
{
    CVexorApplicationManager& app = *m_app;
    if (app.m_pWindow)
        app.m_pWindow->PumpMessages();
    if (app.m_pInput)
        app.m_pInput->Update();
    if (app.m_pSound)
        app.m_pSound->Update();
    // A pending fatal error surfaces here, after window, input and sound have had their turn and
    // before the frame runs.
    RaisePendingFatal();
    app.Frame();
}

void WorldFixture::Step(int n, float ms)
{
    for (int i = 0; i < n; ++i)
    {
        // The clock moves before the frame is measured, so this pass sees its own ms. Rounding
        // keeps whole microseconds: 16.667 ms adds 16667.
        g_now += static_cast<uint64_t>(std::llround(static_cast<double>(ms) * 1000.0));
        m_app->MeasureFrame(Frequency());
        // Emptied at each pass, so after Step(3) FrameDraws holds the third frame alone.
        if (m_device)
            (*m_device)->m_draws.clear();
        _Poll();
    }
}

void WorldFixture::Run(float ms)
{
    while (ms > 0.0f)
    {
        // Run(25) makes steps of 10, 10 and 5 ms; zero or a negative time makes none.
        const float step = std::min(ms, 10.0f);
        Step(1, step);
        ms -= step;
    }
}

void WorldFixture::EndFade()
{
    if (g_pGraphicsLayer)
        g_pGraphicsLayer->m_fadeActive = 0;
}

const std::vector<RecordingGraphicsDevice::DrawCall>& WorldFixture::FrameDraws()
{
    // Static because the method returns a reference, which must stay valid after the call.
    static const std::vector<RecordingGraphicsDevice::DrawCall> none;
    return m_device ? (*m_device)->m_draws : none;
}

std::vector<RecordingGraphicsDevice::DrawCall> WorldFixture::RenderLevel()
{
    if (!m_device)
    {
        ADD_FAILURE() << "RenderLevel records draws: the fixture has a GL window";
        return {};
    }
    (*m_device)->m_draws.clear();
    Level().Render();
    // Copied before the list is emptied again. The level's draws thus don't mix with a frame's,
    // but FrameDraws is empty after this until the next step.
    std::vector<RecordingGraphicsDevice::DrawCall> draws = (*m_device)->m_draws;
    (*m_device)->m_draws.clear();
    return draws;
}

std::vector<uint32_t> WorldFixture::Picture()
{
    std::vector<uint32_t> pixels;
    CGraphicsLayer* layer = m_app->m_pGraphics;
    if (m_device || !layer || !layer->GetDevice())
    {
        ADD_FAILURE() << "Picture reads the GL device: the fixture records draws";
        return pixels;
    }
    layer->Clear(true, false, 0xFF000000u, 1.0f);
    // If the scene can't begin, the level isn't drawn, yet the buffer is still read back below.
    if (layer->BeginScene())
    {
        Level().Render();
        layer->EndScene();
    }
    if (!layer->GetDevice()->ReadBackBuffer(pixels))
        ADD_FAILURE() << "the picture can't be read back";
    return pixels;
}

uint64_t WorldFixture::Now()
{
    return g_now;
}
