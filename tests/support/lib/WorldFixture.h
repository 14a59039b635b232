#pragma once

#include "engine/app/VexorApplicationManager.h"
#include "engine/io/KSVISpritePack.h"
#include "tests/support/lib/RecordingGraphicsDevice.h"
#include "tests/support/lib/ScriptedObject.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tools/LevelWriter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CLevel;
class CWorldObject;

// The game as a level test meets it: a CVexorApplicationManager in a
// temporary working folder whose Data holds the demo sprite pack, sound
// library and logo (and Levels/ for WriteLevel), its window and device an
// offscreen GL window whose textures and draws go to the recording device
// (or, with the GL option, the real picture), sound on the null OpenAL
// device, the main loop's clock under the fixture's hand, the game's rand()
// seeded 1, every detail and layer on.  Input reaches the game as the input
// layer's events: held keys and buttons are polled, and repeated, at every
// step.
//
//   WorldFixture world;
//   world.Load("tile B Eg_TileBlock\nmap\n...\nend\n");
//   CWorldObject* ship = world.Place(0, 400, 300); // the real ship
//   ScriptedObject* enemy = world.Place({.side = SIDE_ENEMY}, 500, 300);
//   world.Start();
//   world.Step(10);
//
// Only one can live at a time (the application manager is a singleton).
class WorldFixture
{
public:
    struct Options
    {
        // The window's own device draws instead of the recording device;
        // the picture can then be read back.
        bool gl = false;
    };

    WorldFixture();
    explicit WorldFixture(const Options& options);
    ~WorldFixture();
    WorldFixture(const WorldFixture&) = delete;
    WorldFixture& operator=(const WorldFixture&) = delete;

    // --- levels -------------------------------------------------------------
    // A level source through the writer, masks from the demo pack; a source
    // it refuses fails the test.
    std::vector<uint8_t> Compile(const std::string& source);
    // The same, field by field, for a test to change before writing it.
    LevelFileContents Contents(const std::string& source);
    // Into the game manager's level with the application's pack (as the
    // game loads levels); false when the level's reader refuses it.
    bool Load(const std::string& source);
    bool LoadBytes(const std::vector<uint8_t>& bytes);
    // The level as CLevel::Save writes it (empty when it fails).
    std::vector<uint8_t> Save();
    // Data/Levels/<name>.KVL, for the game's own loading; its path.
    std::string WriteLevel(const std::string& name, const std::string& source);

    // --- objects -------------------------------------------------------------
    // Appended at the tail of its list as the level file's objects are (its
    // OnInit comes with Start).  A real object of the type id (the level's
    // creator), or null with a test failure when there is no class for it.
    CWorldObject* Place(int32_t typeId, float x, float y);
    // A scripted object writing to the fixture's journal; the label of its
    // description names it there, else "object".
    ScriptedObject* Place(const ScriptedObject::Spec& spec, float x, float y);
    // From now on the level makes a scripted object of this description
    // for the type id (loading a level or a saved image, Spawn); other ids
    // as the game does.
    void Script(int32_t typeId, const ScriptedObject::Spec& spec);

    // The class resources, then the game manager's StartLevel, state 3, and
    // the game font current, as the loading thread leaves it.
    void Start();

    // --- input and time ------------------------------------------------------
    // The key down for ms (in steps of 10 ms), then up: the key-up reaches
    // the game at the next step.
    void Hold(int scan, float ms);
    void Press(int scan);
    void Release(int scan);
    void PressButton(int button);
    void ReleaseButton(int button);
    // Relative motion for the next poll.
    void MoveMouse(int dx, int dy);
    // n passes of the main loop, each of ms: the clock advances, the frame
    // time is measured as the loop does (a pass over 100 ms counts 10), the
    // input layer is polled, the sound layer updated, the state's Update and
    // Render run.
    void Step(int n = 1, float ms = 10.0f);
    // Steps of 10 ms (the last one shorter) for ms in all.
    void Run(float ms);
    // The fade in or out stops at once.
    void EndFade();

    // --- what there is to see --------------------------------------------------
    CVexorApplicationManager& App() { return *m_app; }
    CGameManager& Game() { return m_app->m_gameManager; }
    CLevel& Level() { return m_app->m_gameManager.m_level; }
    // Null with the GL option.
    RecordingGraphicsDevice* Device() { return m_device ? &**m_device : nullptr; }
    // The draws of the last step's frame (recorded; empty with the GL
    // option).
    const std::vector<RecordingGraphicsDevice::DrawCall>& FrameDraws();
    // The level's drawing alone (CLevel::Render): its recorded draws.
    std::vector<RecordingGraphicsDevice::DrawCall> RenderLevel();
    // With the GL option: a frame of the level on black, read back (800 x
    // 600 ARGB words, row by row).
    std::vector<uint32_t> Picture();
    // The scripted objects' calls in order ("label.Update"), drawing not
    // among them (each object counts its renders).
    std::vector<std::string>& Journal() { return m_journal; }
    // Log and trace lines since the fixture was made.
    DebugOutputCapture& Output() { return m_output; }
    const std::string& Folder() const { return m_folder.Path(); }
    // The demo pack read without textures (pixels and alpha in memory).
    KSVISpritePack& PixelPack() { return m_pixelPack; }
    // Microseconds on the fixture's clock.
    static uint64_t Now();

private:
    void _SetUp(const Options& options);
    bool _Read(const std::string& source, LevelFileContents& level);
    void _Poll();

    TempFolder m_folder;
    DebugOutputCapture m_output;
    std::string m_oldFolder;
    std::string m_oldXdgDataHome;
    bool m_hadXdgDataHome = false;
    int32_t m_oldDetails[3] = {};
    uint8_t m_oldLayers[2] = {};
    std::unique_ptr<ScopedRecordingDevice> m_device;
    std::unique_ptr<CVexorApplicationManager> m_app;
    KSVISpritePack m_pixelPack{false};
    std::vector<std::string> m_journal;
    std::map<int32_t, ScriptedObject::Spec> m_scripted;
    uint8_t m_keys[256] = {};
    uint8_t m_buttons[4] = {};
    int32_t m_motionX = 0;
    int32_t m_motionY = 0;

    friend class FixtureKeyboard;
    friend class FixtureMouse;
};
