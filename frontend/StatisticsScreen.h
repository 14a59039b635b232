#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/MainFont.h"
#include "engine/sound/KSVAudioStream.h"
#include "frontend/MenuDialog.h"
#include "frontend/StatisticsMenu.h"

// Game state 4, after every completed level but the last: the statistics
// dialog over a black screen, with the menu music.  The application fills
// the dialog's level-result record right after Enter.
class CStatisticsScreen
{
public:
    void Enter();
    void StopMusic();
    void Leave();
    void Update();
    void Render();
    void OnKeyDown(int scanCode) { CMenuDialog::ForwardKeyDown(scanCode); }
    void OnKeyUp(int scanCode) { CMenuDialog::ForwardKeyUp(scanCode); }
    void OnMouseMove(int dx, int dy) { CMenuDialog::ForwardMouseMove(dx, dy); }
    void OnMouseButtonDown(int button) { CMenuDialog::ForwardMouseButtonDown(button); }
    void OnMouseButtonUp(int button) { CMenuDialog::ForwardMouseButtonUp(button); }

    CMainFont m_font;
    CKVSprite m_cursor;
    CKSVAudioStream m_music;
    CStatisticsMenu m_statisticsMenu;
};
