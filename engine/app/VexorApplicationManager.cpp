/*
 * Connects the base application manager to the game's screens, level and settings. Input events
 * and frames each wrap the manager in a short-lived VexorStateTargets and pass it to
 * GameStateRouter, which reaches the screens and the current state through it; focus changes, game
 * events and game-over calls go straight to the game manager. Create has to run first: it reads
 * and applies the settings, opens the sprite pack and the sound library, shows the splashes and
 * only then enters state 0. OnShutdown writes the settings record that the next Create reads.
 */
#include "engine/app/VexorApplicationManager.h"

#include "engine/app/GameStateRouter.h"
#include "engine/app/GameTrace.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/LogoSplash.h"
#include "engine/io/SafeFile.h"
#include "engine/sound/SoundLayer.h"
#include "frontend/MenuDialog.h"
#include "platform/Paths.h"

namespace
{
// A level index is a position in this table, not the number in the file name: Level1 has two
// files, so index 2 is Level1b, index 3 is Level2 and index 22 is Level21. Inserting an entry
// shifts the meaning of every index after it.
constexpr const char* LevelFiles[] = {
    "Data\\Levels\\Level0.KVL",  "Data\\Levels\\Level1a.KVL", "Data\\Levels\\Level1b.KVL",
    "Data\\Levels\\Level2.KVL",  "Data\\Levels\\Level3.KVL",  "Data\\Levels\\Level4.KVL",
    "Data\\Levels\\Level5.KVL",  "Data\\Levels\\Level6.KVL",  "Data\\Levels\\Level7.KVL",
    "Data\\Levels\\Level8.KVL",  "Data\\Levels\\Level9.KVL",  "Data\\Levels\\Level10.KVL",
    "Data\\Levels\\Level11.KVL", "Data\\Levels\\Level12.KVL", "Data\\Levels\\Level13.KVL",
    "Data\\Levels\\Level14.KVL", "Data\\Levels\\Level15.KVL", "Data\\Levels\\Level16.KVL",
    "Data\\Levels\\Level17.KVL", "Data\\Levels\\Level18.KVL", "Data\\Levels\\Level19.KVL",
    "Data\\Levels\\Level20.KVL", "Data\\Levels\\Level21.KVL",
};
constexpr int LevelCount = sizeof LevelFiles / sizeof LevelFiles[0];

// Both the settings path and the user data folder are built from this name, so changing it makes
// the game look elsewhere for files it has already saved.
constexpr const char* CompanyFolder = "Kestrova Studios Crestwing";
} // namespace

// The state objects of the game as the state machine sees them.
struct VexorStateTargets
{
    // Holds nothing but this reference, so building one for each event is cheap and what the
    // router changes through it is changed in the manager itself.
    CVexorApplicationManager& app;

    GameState& State() { return app.m_gameState; }
    CMenuScreen& MenuScreen() { return app.m_menuScreen; }
    CWorldMapScreen& WorldMapScreen() { return app.m_worldMapScreen; }
    CStatisticsScreen& StatisticsScreen() { return app.m_statisticsScreen; }
    CIntroScreen& IntroScreen() { return app.m_introScreen; }
    CEndGameScreen& EndGameScreen() { return app.m_endGameScreen; }
    CGameManager& GameManager() { return app.m_gameManager; }
    void ResetInputLatches() { CMenuDialog::ResetInputLatches(); }
    void ForwardKeyDown(int code) { CMenuDialog::ForwardKeyDown(code); }
    void ForwardKeyUp(int code) { CMenuDialog::ForwardKeyUp(code); }
    void ForwardMouseMove(int dx, int dy) { CMenuDialog::ForwardMouseMove(dx, dy); }
    void ForwardMouseButtonDown(int button) { CMenuDialog::ForwardMouseButtonDown(button); }
    void ForwardMouseButtonUp(int button) { CMenuDialog::ForwardMouseButtonUp(button); }
    // The level has ended and is not cleared yet: its live enemies are the ones it ended with.
    void FillLevelResult() { app.m_statisticsScreen.m_statisticsMenu.FillLevelResult(app.m_gameManager); }
    void CopyProgressLevelToWorldMap()
    {
        // The map screen keeps its own copy of the index, which goes stale when the player's
        // progress changes until this copies it again.
        app.m_worldMapScreen.m_currentLevelIndex = app.m_gameManager.m_playerSettings.m_levelIndex;
    }
    void SaveSettings() { app.SaveSettings(); }
    void ReleaseTextures()
    {
        if (app.m_pGraphics)
            app.m_pGraphics->ReleaseTextures();
    }
    int ProgressLevelIndex() { return app.m_gameManager.m_playerSettings.m_levelIndex; }
    const char* LevelFileName(int index) { return CVexorApplicationManager::LevelFileName(index); }
};

CVexorApplicationManager::CVexorApplicationManager(bool createTextures)
    : CApplicationManager(createTextures), m_soundLibrary(true)
{
}

CVexorApplicationManager::~CVexorApplicationManager()
{
    // The game and the screens are let go before the base Shutdown. Calling that from this body
    // matters too: the members are still alive here and virtual calls still reach this class's
    // overrides, which is no longer so in the base destructor.
    m_gameManager.Shutdown();
    m_worldMapScreen.Leave();
    m_statisticsScreen.Leave();
    m_endGameScreen.Leave();
    m_menuScreen.Leave();
    Shutdown();
}

const char* CVexorApplicationManager::LevelFileName(int index)
{
    // Index -1 and index 23 both give null, so a caller has to test the result before using it as
    // a path.
    if (index < 0 || index >= LevelCount)
        return nullptr;
    return LevelFiles[index];
}

void CVexorApplicationManager::Create(int width, int height, int bitsPerPixel, const char* title, bool fullScreen)
{
    CApplicationManager::Create(width, height, bitsPerPixel, title, fullScreen);
    LoadSettings();
    GameLogText("\nUsable AGP Mem Size:\n");
    GameLogText("--------------------\n");
    // A megabyte is 1 000 000 bytes here, and the division drops the rest: 1 073 741 824 bytes are
    // logged as 1073 MB.
    GameLog("- Usable AGP Video Memory: %d MB (%d Bytes)\n\n", m_settings.m_usableVideoMemory / 1000000,
            m_settings.m_usableVideoMemory);
    ApplySettings();
    if (!m_spritePack.Open("Data\\2DArt.kvt", "rb"))
        GameFatal("VexorApplicationManager", __LINE__, "File 2DArt.kvt Not Found!");
    if (!m_soundLibrary.Open("Data\\CrestwingSFX.kap"))
        GameFatal("VexorApplicationManager", __LINE__, "File CrestwingSFX.kap Not Found!");
    // The sound layer gets the address of a member of this object, not a library of its own, so it
    // must not use the pointer once the manager is gone.
    if (m_pSound)
        m_pSound->m_pLibrary = &m_soundLibrary;
    PublisherLogoSplash("Data\\Ferrul.jpg", 0, 0xff000000, 0xff000000);
    MakerLogoSplash();
    // Entered last, when the settings are applied and both archives are open.
    SetState(0);
}

void CVexorApplicationManager::ApplySettings()
{
    if (m_pGraphics)
    {
        m_pGraphics->SetGamma(m_settings.m_gamma);
        m_pGraphics->SetVSync(m_settings.m_vSync != 0);
        // Only the value 1 selects 16-bit textures; any other value gives 32.
        m_pGraphics->m_textureBitDepth = m_settings.m_colorDepth == 1 ? 16 : 32;
    }
    SetFullScreen(m_settings.m_fullScreen != 0);
    if (m_pSound)
    {
        // The percent times the double 0.01, rounded once to single
        // precision (30 gives 0.3f; times the float 0.01f it would be one
        // unit below).
        m_pSound->SetEffectsVolume(static_cast<float>(m_settings.m_effectsVolume * 0.01));
        m_pSound->SetMusicVolume(static_cast<float>(m_settings.m_musicVolume * 0.01));
        m_pSound->m_defaultReferenceDistance = 0.0f;
        m_pSound->m_defaultMaxDistance = 500.0f;
    }
}

void CVexorApplicationManager::CreateDefaultLights() {}

void CVexorApplicationManager::OnShutdown()
{
    SaveSettings();
}

void CVexorApplicationManager::OnGameOver()
{
    m_gameManager.EndGame();
}

void CVexorApplicationManager::RequestGameOver()
{
    // Only raises a flag, whereas OnGameOver calls EndGame on the spot.
    m_gameManager.m_endOfGame = 1;
}

void CVexorApplicationManager::OnFocusChanged(bool lost)
{
    // Only losing the focus during a level acts; getting it back does nothing here, so this
    // handler never resumes a paused level.
    if (m_gameState == GameState::InGame && lost)
        m_gameManager.SetLevelPaused();
}

void CVexorApplicationManager::OnGameEvent(int event, int, int)
{
    // Event numbers other than these two are ignored, and the two further arguments are not used.
    switch (static_cast<GameEvent>(event))
    {
    case GameEvent::InputLatch: m_gameManager.m_inputLatch = 1; break;
    case GameEvent::OutOfLives: m_gameManager.ShowGameOverPrompt(); break;
    }
}

void CVexorApplicationManager::OnKeyDown(int code)
{
    VexorStateTargets targets{*this};
    GameStateRouter::KeyDown(targets, code);
}

void CVexorApplicationManager::OnKeyUp(int code)
{
    VexorStateTargets targets{*this};
    GameStateRouter::KeyUp(targets, code);
}

void CVexorApplicationManager::OnMouseMove(int dx, int dy)
{
    // The base class sees the movement before the router does; the other input handlers here go to
    // the router alone.
    CApplicationManager::OnMouseMove(dx, dy);
    VexorStateTargets targets{*this};
    GameStateRouter::MouseMove(targets, dx, dy);
}

void CVexorApplicationManager::OnMouseButtonUp(int button)
{
    VexorStateTargets targets{*this};
    GameStateRouter::MouseButtonUp(targets, button);
}

void CVexorApplicationManager::OnMouseButtonDown(int button)
{
    VexorStateTargets targets{*this};
    GameStateRouter::MouseButtonDown(targets, button);
}

void CVexorApplicationManager::OnJoystickMove(int x, int y)
{
    VexorStateTargets targets{*this};
    GameStateRouter::JoystickMove(targets, x, y);
}

void CVexorApplicationManager::OnJoystickButtonUp(int button)
{
    VexorStateTargets targets{*this};
    GameStateRouter::JoystickButtonUp(targets, button);
}

void CVexorApplicationManager::OnJoystickButtonDown(int button)
{
    VexorStateTargets targets{*this};
    GameStateRouter::JoystickButtonDown(targets, button);
}

void CVexorApplicationManager::Frame()
{
    VexorStateTargets targets{*this};
    GameStateRouter::Frame(targets);
}

void CVexorApplicationManager::SetState(int state)
{
    VexorStateTargets targets{*this};
    GameStateRouter::SetState(targets, state);
}

void CVexorApplicationManager::StartNewGame()
{
    GameLogText("\r\nStarting a new Game\r\n-------------------\r\n\r\n");
    // The game manager is reset before the state changes, so the intro is entered with the new
    // game already set up.
    m_gameManager.NewGame();
    SetState(GameState::Intro);
}

void CVexorApplicationManager::LoadLevel()
{
    VexorStateTargets targets{*this};
    // An index from a damaged save file names no level: the load fails.
    if (!GameStateRouter::LoadLevel(targets))
        GameFatal("VexorApplicationManager", __LINE__, "Game was unable to load level!");
}

CGameString CVexorApplicationManager::GetUserDataFolder()
{
    CGameString folder(platform::UserDataFolder().c_str());
    // The result ends in a backslash, ready for a file name. Unlike GetSettingsPath, this does not
    // create the folder.
    return folder.Concat("\\").Concat(CompanyFolder).Concat("\\");
}

CGameString CVexorApplicationManager::GetSettingsPath()
{
    CGameString folder = CGameString(platform::UserDataFolder().c_str()).Concat("\\").Concat(CompanyFolder);
    // Created on every call, for reading as well as saving, so the folder is asked for before any
    // file in it is opened.
    platform::CreateFolder(folder.CStr());
    return folder.Concat("\\").Concat("GameSettings.dat");
}

void CVexorApplicationManager::SaveSettings()
{
    CGameString path = GetSettingsPath();
    CSafeFile file;
    // Settings that cannot be opened for writing are skipped without a log line or a fatal error.
    if (!file.OpenForWriting(path.CStr()))
        return;
    GameLogText("Saving Settings File!\n");
    // Commit follows only a record that was written successfully; after a failed Write the file
    // object goes out of scope uncommitted.
    if (m_settings.Write(file))
        file.Commit();
}

void CVexorApplicationManager::LoadSettings()
{
    CGameString path = GetSettingsPath();
    CGameFile file;
    // Without a settings file, as on a first start, the values are detected instead.
    if (file.Open(path.CStr(), "rb"))
    {
        GameLogText("Loading Settings File!\n");
        m_settings.Read(file);
    }
    else
        m_settings.AutoDetect();
}
