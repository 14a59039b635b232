#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/MainFont.h"
#include "engine/sound/KSVAudioStream.h"
#include "frontend/MainMenu.h"

// The main menu's screen, game state 0: a slowly turning tiled background,
// the menu music, and the main menu with every dialog it leads to.
class CMenuScreen
{
public:
    // The main menu becomes the current dialog at once: there is no
    // graphics layer to fade with yet.
    CMenuScreen();

    void Enter();
    void StopMusic();
    // Also on a screen never entered (the first change of state leaves state
    // 0 before entering it), and any number of times.
    void Leave();
    void Update();
    void Render();
    void OnKeyDown(int scanCode);
    void OnKeyUp(int scanCode);
    void OnMouseMove(int dx, int dy);
    void OnMouseButtonDown(int button);
    void OnMouseButtonUp(int button);

    CMainMenu m_mainMenu;
    CMainFont m_font;
    CKVSprite m_cursor;
    double m_backgroundPhase = 0.0; // radians
    CKVSprite m_background;
    CKSVAudioStream m_music;
};
