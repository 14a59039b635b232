#pragma once

#include "world/Level.h"
#include "world/PlayerSettings.h"

// Stand-in until the game manager is built: the calls the application
// manager makes, loading the level on the main thread and driving it.
class CGameManager
{
public:
    CGameManager();

    void Update();
    void Render();
    void OnKeyDown(int) {}
    void OnKeyUp(int) {}
    void OnMouseMove(int, int) {}
    void OnMouseButtonDown(int) {}
    void OnMouseButtonUp(int) {}
    void OnJoystickMove(int, int) {}
    void OnJoystickButtonDown(int) {}
    void OnJoystickButtonUp(int) {}

    // Reads the level and its classes' resources with the application's
    // sprite pack; a file that can't be opened or read is fatal.
    bool LoadLevel(const char* fileName);
    void StartLevel();
    void NewGame() { m_playerSettings = CPlayerSettings(); }
    void EndGame() {}
    void Shutdown();
    void ShowGameOverPrompt() {}
    void SetLevelPaused() {}

    unsigned char m_inputLatch = 0;
    unsigned char m_endOfGame = 0;
    CPlayerSettings m_playerSettings;
    CLevel m_level;
};
