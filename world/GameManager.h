#pragma once

#include "world/PlayerSettings.h"

// Stand-in until the game manager is built: the calls the application
// manager makes.
class CGameManager
{
public:
    void Update() {}
    void Render() {}
    void OnKeyDown(int) {}
    void OnKeyUp(int) {}
    void OnMouseMove(int, int) {}
    void OnMouseButtonDown(int) {}
    void OnMouseButtonUp(int) {}
    void OnJoystickMove(int, int) {}
    void OnJoystickButtonDown(int) {}
    void OnJoystickButtonUp(int) {}

    // No level can be loaded yet.
    bool LoadLevel(const char* fileName);
    void StartLevel() {}
    void NewGame() { m_playerSettings = CPlayerSettings(); }
    void EndGame() {}
    void Shutdown() {}
    void ShowGameOverPrompt() {}
    void SetLevelPaused() {}

    CPlayerSettings m_playerSettings;
    unsigned char m_inputLatch = 0;
    unsigned char m_endOfGame = 0;
};
