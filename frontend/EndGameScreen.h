#pragma once

#include "engine/graphics/KVHugeSprite.h"
#include "engine/graphics/KVSprite.h"
#include "engine/graphics/MainFont.h"
#include "engine/graphics/SmallBlueScreenFont.h"
#include "engine/sound/KSVAudioStream.h"
#include "frontend/EndGameMenu.h"
#include "frontend/IntroScreen.h"

#include <cstdint>

// The ending, game state 7: the story's seven pictures cross-fade in turn
// while the credits roll up the screen, and "End Game" ends the game.
class CEndGameScreen
{
public:
    static constexpr int32_t ShotCount = CIntroScreen::ShotCount;
    static constexpr float ShotMilliseconds = 15000.0f;
    static constexpr float RollStart = 45000.0f;
    static constexpr int32_t RollRowCount = 29;
    static constexpr uint32_t HeadingColour = 0xFFFF942Bu;

    struct RollRow
    {
        const char* text; // empty: a gap
        bool heading;
    };
    static const RollRow Roll[RollRowCount];

    void Enter();
    void StopMusic();
    void Leave();
    void Update();
    void Render();
    // Input goes to the current dialog.
    void OnKeyDown(int scanCode) { CMenuDialog::ForwardKeyDown(scanCode); }
    void OnKeyUp(int scanCode) { CMenuDialog::ForwardKeyUp(scanCode); }
    void OnMouseMove(int dx, int dy) { CMenuDialog::ForwardMouseMove(dx, dy); }
    void OnMouseButtonDown(int button) { CMenuDialog::ForwardMouseButtonDown(button); }
    void OnMouseButtonUp(int button) { CMenuDialog::ForwardMouseButtonUp(button); }

    // Where a row of the roll stands at a roll position.
    static int32_t RollRowY(float rollPosition, int32_t row);
    // The current picture's alpha at a shot timer: in over the first three
    // seconds, out over the last three.
    static int32_t ShotAlpha(float shotTimer);

    CMainFont m_dialogFont;
    CSmallBlueScreenFont m_rollFont;
    CKVSprite m_cursor;
    int32_t m_shotIndex = 0;
    float m_shotTimer = 0.0f;            // ms
    float m_rollPosition = RollStart;    // ms of roll still to come, in 75 ms a pixel
    CKVHugeSprite m_shots[ShotCount];
    CKSVAudioStream m_music;
    CEndGameMenu m_menu;
};
