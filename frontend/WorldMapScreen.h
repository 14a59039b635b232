#pragma once

#include "engine/graphics/KVHugeSprite.h"
#include "engine/graphics/KVSprite.h"
#include "engine/graphics/MainFont.h"
#include "engine/graphics/SpriteAnimator.h"
#include "engine/sound/KSVAudioStream.h"
#include "frontend/WorldMapMenu.h"

#include <cstdint>

// The world map, game state 1: the 23 levels with those done, the current
// one and those ahead, a rocking globe, two trees, a blinking arrow over
// the current level, and the menu of Continue and Exit.  A click on the
// current level's dot starts it too.
class CWorldMapScreen
{
public:
    static constexpr int32_t LevelCount = 23;
    // The dots' places, by level index.
    static const int32_t Dots[LevelCount][2];

    void Enter();
    void StopMusic();
    void Leave();
    void Update();
    void Render();
    void OnKeyDown(int scanCode) { CMenuDialog::ForwardKeyDown(scanCode); }
    void OnKeyUp(int scanCode) { CMenuDialog::ForwardKeyUp(scanCode); }
    void OnMouseMove(int dx, int dy) { CMenuDialog::ForwardMouseMove(dx, dy); }
    void OnMouseButtonDown(int button);
    void OnMouseButtonUp(int button) { CMenuDialog::ForwardMouseButtonUp(button); }

    CMainFont m_font;
    CKVSprite m_cursor;
    CKVHugeSprite m_map;
    CKVSprite m_dot;
    CKVSprite m_arrow;
    CKVSprite m_globe;
    CKVSprite m_strip;
    CKVSprite m_tree;
    CSpriteAnimator m_firstTree;
    CSpriteAnimator m_secondTree;
    float m_globeX = 602.0f;
    float m_globeY = 125.0f;
    float m_bobPhase = 0.0f;   // advances 0.001 a ms
    float m_blinkPhase = 0.0f; // advances 0.01 a ms
    CKSVAudioStream m_music;
    CWorldMapMenu m_worldMapMenu;
    // The application copies the progress record's level index here on
    // entering the map: it is the menu's own.
    int32_t& m_currentLevelIndex = m_worldMapMenu.m_levelIndex;

private:
    // The current level's index when it names one of the dots, else -1.
    int32_t _CurrentDot() const;
};
