#pragma once

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameSettings.h"
#include "engine/app/GameState.h"
#include "engine/io/GameString.h"
#include "engine/io/LibraryFile.h"
#include "frontend/EndGameScreen.h"
#include "frontend/IntroScreen.h"
#include "frontend/MenuScreen.h"
#include "frontend/StatisticsScreen.h"
#include "frontend/WorldMapScreen.h"
#include "world/GameManager.h"

#include <cstdint>

// The game's application manager: one object per game state, the sound
// library, the settings record and the game manager; routes every input
// event to the object of the current state.
class CVexorApplicationManager : public CApplicationManager
{
public:
    explicit CVexorApplicationManager(bool createTextures);
    ~CVexorApplicationManager() override;

    void Create(int width, int height, int bitsPerPixel, const char* title, bool fullScreen) override;
    void CreateDefaultLights() override;
    void OnShutdown() override;
    void OnGameOver() override;
    void RequestGameOver() override;
    void OnFocusChanged(bool lost) override;
    void OnGameEvent(int event, int a, int b) override;
    void OnKeyDown(int code) override;
    void OnKeyUp(int code) override;
    void OnMouseMove(int dx, int dy) override;
    void OnMouseButtonUp(int button) override;
    void OnMouseButtonDown(int button) override;
    void OnJoystickMove(int x, int y) override;
    void OnJoystickButtonUp(int button) override;
    void OnJoystickButtonDown(int button) override;
    void Frame() override;

    // Any number is stored; one without a state freezes the game on its
    // last picture.
    void SetState(int state);
    void SetState(GameState state) { SetState(static_cast<int>(state)); }
    void StartNewGame();
    void LoadLevel();
    void SaveSettings();
    void LoadSettings();
    CGameString GetSettingsPath();
    CGameString GetUserDataFolder();

    // The level file of a level index, or null outside the 23 levels.
    static const char* LevelFileName(int index);

    // Members in their order of construction.
    CMenuScreen m_menuScreen;
    CLibraryFile m_soundLibrary;
    CStatisticsScreen m_statisticsScreen;
    CWorldMapScreen m_worldMapScreen;
    CIntroScreen m_introScreen;
    CEndGameScreen m_endGameScreen;
    GameState m_gameState = GameState::MainMenu;
    CGameSettings m_settings;
    CGameManager m_gameManager;

    // The settings record applied to the layers, in the order the start-up
    // applies them (Create's step after the settings are read).
    void ApplySettings();

private:
    friend struct VexorStateTargets;
};

inline CVexorApplicationManager* GetGameApp()
{
    return static_cast<CVexorApplicationManager*>(g_pApplicationManager);
}
