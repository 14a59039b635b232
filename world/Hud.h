#pragma once

#include "engine/io/GameString.h"

#include <cstdint>

class CLevel;

// Stand-in until the HUD is built: the texts of the two message lines, the
// info bar's state, the values the ship steers by (cursor angle, cursor
// distance, mouse-activity timer: all 0 for now, so the mouse steers
// nothing), and the loading and release of the four fonts the HUD draws
// with.  Nothing is drawn.
class CHud
{
public:
    enum InfoBarState
    {
        InfoBarHidden = 0,
        InfoBarOpening = 1,
        InfoBarShown = 2,
        InfoBarClosing = 3,
    };

    // Sets the global pointer.
    CHud();
    ~CHud();
    CHud(const CHud&) = delete;
    CHud& operator=(const CHud&) = delete;

    void Reset();
    void Update() {}
    void Render() {}
    // The bottom line and the large centre line.
    void ShowMessage(const char* text);
    void ShowCentreMessage(const char* text);
    // A message pause ends: the bar starts closing, unless it is hidden.
    void CloseInfoBar();
    void OnMouseMove(int32_t, int32_t) {}
    void OnMouseButtonDown(int32_t) {}

    // The class-wide resources: the fonts g_fontImpact, g_mainFontWhite,
    // g_smallBlueScreenFont and g_fullInfoFont, each loaded only when it is
    // not loaded already.
    static void LoadSprites();
    static void LoadSounds() {}
    static void ReleaseResources();

    CLevel* m_pLevel = nullptr; // set by the level loader
    float m_mouseTimer = 0.0f; // ms
    float m_cursorDistance = 0.0f; // pixels, from the ship
    float m_cursorAngle = 0.0f;    // radians, seen from the ship
    int32_t m_infoBarState = InfoBarHidden;
    CGameString m_message;
    CGameString m_centreMessage;
};

// The one HUD, the game manager's; reached by the ship, the items, the
// triggers and the bosses.  Null while there is none.
extern CHud* g_pHud;
