#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/MainFont.h"
#include "engine/io/GameString.h"
#include "frontend/InGameMenuHolder.h"
#include "world/Hud.h"
#include "world/Level.h"
#include "world/PlayerSettings.h"

#include <cstdint>

class CPlayerShip;

// The game while a level is played (game states 2 and 3): the level loaded
// on the loading thread behind the loading screen, started, updated and
// drawn once a frame; the keyboard, mouse and joystick routed to the
// in-game menu or the player ship through three latches; pause, the level's
// end, game over, the level bonus and the cheat words.  Keys are
// DirectInput scan codes; the eight bindings of the settings record are
// used in their order (Left, Right, Forward, Backward, Fire, Drop Item,
// Drop Hatch, Next Item).
class CGameManager
{
public:
    static constexpr int32_t CheatRingSize = 15;

    CGameManager();
    CGameManager(const CGameManager&) = delete;
    CGameManager& operator=(const CGameManager&) = delete;

    // The loading screen until the loading thread has read the level and
    // loaded its resources, and for the first two levels until a key or the
    // left button is down.  Always true: a level that can't be read is
    // fatal.
    bool LoadLevel(const char* fileName);
    // The loading thread's work; the argument is the game manager.
    static void LoadingThreadProc(void* argument);
    void StartLevel();
    void NewGame();
    int32_t ComputeLevelBonus();
    // The game's end (game over or quit): the high-score entry when the
    // score qualifies, else the main menu.
    void EndGame();
    void Update();
    void Render();
    // The player's last ship is gone: the game-over question.
    void ShowGameOverPrompt();
    void UnloadLevel();
    void Shutdown();
    // The application lost the focus during play.
    void SetLevelPaused();

    // Key and button downs come on every poll while held.  None does
    // anything while the loading screen runs.
    void OnKeyDown(int32_t scan);
    void OnKeyUp(int32_t scan);
    void OnMouseMove(int32_t dx, int32_t dy);
    void OnMouseButtonDown(int32_t button);
    void OnMouseButtonUp(int32_t button);
    void OnJoystickMove(int32_t x, int32_t y);
    void OnJoystickButtonDown(int32_t button);
    void OnJoystickButtonUp(int32_t) {}
    // A released key's character into the ring, then the cheat words.
    void CheckCheatCodes(int32_t scan);

    CMainFont m_font;
    CHud m_hud;
    // Set when P or Pause toggles the pause, cleared by their release, so a
    // held key toggles once.
    uint8_t m_pauseLatch = 0;
    // The last key down handled, 0 once it is released (a held Escape opens
    // the menu once).
    int32_t m_lastKey = 0;
    CInGameMenuHolder m_menuHolder;
    // The last characters typed in play, oldest at m_ringIndex.
    char m_cheatRing[CheatRingSize] = {};
    int32_t m_ringIndex = 0;
    // Set by the application's game-over request: the next frame ends the
    // game.
    uint8_t m_endOfGame = 0;
    // Only while loading.
    CKVSprite m_loadingPicture;
    CKVSprite m_loadingIndicator;
    CGameString m_levelFileName;
    // While set, key and button downs do nothing to the ship; any key or
    // button release clears it.
    uint8_t m_inputLatch = 0;
    CPlayerSettings m_playerSettings;
    CLevel m_level;
    int32_t m_menuState = 0; // 1 while the in-game menu or a question is open

    // The live enemies counted when the level ended; the bonus banked after
    // the level is cleared uses them.  -1 while the level runs.
    int32_t m_liveEnemiesAtEnd = -1;
    // Set while the loading screen runs.
    uint8_t m_loading = 0;

private:
    // The level's ship, null when it has none.
    CPlayerShip* _Ship();
    // The level has ended and its fade is over: to the statistics or the
    // ending.
    void _LeaveFinishedLevel();
    void _DropHatch();
    void _AddAllWeapons(CPlayerShip& ship);
};
