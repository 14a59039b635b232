#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/io/GameString.h"
#include "engine/sound/KSVAudioBuffer.h"

#include <cstdint>

class CLevel;
class CPlayerShip;
class CSpriteFrame;
class CVector2;

// The in-game overlay over the 800 x 600 screen: the hull, shield and lives
// panel (top left), the score panel (top right) and the weapons panel
// (bottom right), each sliding in at a level's start; the message line at
// the bottom and the large centre message, each showing for 3000 ms with a
// fade in and out; the info bar sliding up from the bottom with its text
// and an optional arrow to a point in the world; the boss's hit-point bar;
// the pause text; the mouse's cross-hair.  It also turns the mouse into the
// values the ship steers by.
//
// Units: screen pixels, milliseconds (the clock and the cross-hair's spin in
// seconds), radians with the ship's heading convention (a bearing a points
// along (sin a, cos a)).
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

    static constexpr int32_t IconCount = 18;
    static constexpr int32_t InfoBarPieces = 3;

    // Sets the global pointer.
    CHud();
    ~CHud();
    CHud(const CHud&) = delete;
    CHud& operator=(const CHud&) = delete;

    // At a level's start: the panels out of sight, the info bar hidden, the
    // message line and the boss bar off, the clocks at 0; the global pointer
    // set again.  The centre message is left to the level's banner.
    void Reset();
    // Every frame after the level's, paused or not.
    void Update();
    void Render();

    // The bottom line and the large centre line, each from age 0.
    void ShowMessage(const char* text);
    void ShowCentreMessage(const char* text);
    // The bar opens (again) with the text and plays its sound; with a world
    // point it shows an arrow there once it is fully out.
    void ShowInfoBar(const char* text, const CVector2* point);
    // A message pause ends: the bar starts closing, unless it is hidden.
    void CloseInfoBar();
    void ShowBossBar(bool shown);
    // Stored every frame by an active boss.
    void SetBossHitPoints(int32_t current, int32_t maximum);

    // Any motion or wheel turn: the mouse counts as active for 3000 ms; the
    // wheel forward selects the ship's next primary, backward its previous.
    void OnMouseMove(int32_t dx, int32_t dy);
    // The left button on an info bar out for more than 500 ms closes it and
    // raises game event 1, so the click does not fire as well.
    void OnMouseButtonDown(int32_t button);

    // The class-wide resources, each loader skipped when its part is loaded
    // already: the panels, the info bar, the cross-hair, the weapon icons,
    // the 1 x 1 white frame the bars and lines are drawn with, and the four
    // shared fonts g_fontImpact, g_mainFontWhite, g_smallBlueScreenFont and
    // g_fullInfoFont; the info bar's sound.
    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();

    static CKVSprite s_mainPanel;
    static CKVSprite s_scorePanel;
    static CKVSprite s_weaponsPanel;
    static CKVSprite s_infoBar[InfoBarPieces];
    static CKVSprite s_infoBarArrow;
    static CKVSprite s_crossHair;
    // The icon of weapon kind k is entry k - 1.
    static CKVSprite s_weaponIcons[IconCount];
    static const char* const IconNames[IconCount];
    static CSpriteFrame* s_pSolidFrame; // owned; white
    static CKSVAudioBuffer s_infoBarSound;

    CLevel* m_pLevel = nullptr; // set by the level loader
    float m_mainSlide = 256.0f;   // pixels still off the screen
    float m_scoreSlide = 33.0f;
    float m_weaponsSlide = 120.0f;
    float m_clock = 0.0f;      // seconds; the top pip blinks by it
    float m_mouseTimer = 0.0f; // ms the mouse stays active after a move
    int32_t m_cursorX = 0;     // the cursor, clamped to the screen
    int32_t m_cursorY = 0;
    float m_cursorDistance = 0.0f; // pixels, from the ship on the screen
    float m_cursorAngle = 0.0f;    // seen from the ship; the ship's own angle while the mouse is idle
    float m_crossHairSpin = 0.0f;  // seconds
    float m_infoBarSlide = 128.0f; // pixels below its place: 128 hidden, 0 out
    float m_infoBarShownTime = 0.0f; // ms fully out
    int32_t m_infoBarState = InfoBarHidden;
    float m_infoBarPointX = 0.0f; // world pixels
    float m_infoBarPointY = 0.0f;
    uint8_t m_infoBarHasPoint = 0;
    float m_messageAge = 3000.0f; // ms; shown below 3000
    CGameString m_message;
    CGameString m_infoBarText;
    CGameString m_centreMessage;
    float m_centreMessageAge = 3000.0f;
    uint8_t m_bossBarShown = 0;
    int32_t m_bossHitPoints = 0;
    int32_t m_bossMaximum = 0;

    // The alpha of a message of the age: fading in over its first 500 ms
    // and out over its last 1000; -1 once it is over.
    static int32_t MessageAlpha(float age);
    // The weapon's icon, null for a kind without one.
    static CSpriteFrame* IconOf(int32_t kind);

private:
    CPlayerShip* _Ship() const;
    void _UpdateCursor();
    void _RenderMainPanel(CPlayerShip* ship);
    void _RenderScorePanel();
    void _RenderWeaponsPanel(CPlayerShip* ship);
    void _RenderInfoBar();
    void _RenderBossBar();
    void _RenderCrossHair();
};

// The one HUD, the game manager's; reached by the ship, the items, the
// triggers and the bosses.  Null while there is none.
extern CHud* g_pHud;
