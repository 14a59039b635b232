#pragma once

#include "engine/graphics/KVHugeSprite.h"
#include "engine/graphics/MainFontWhite.h"
#include "engine/sound/KSVAudioStream.h"

#include <cstdint>

// The story a new game opens with, game state 6: seven pictures with their
// story lines shown one at a time under them, eight seconds a line, then
// the world map.  A key moves on to the next line; Escape or the left
// mouse button ends the story.
class CIntroScreen
{
public:
    static constexpr int32_t ShotCount = 7;
    static constexpr float LineMilliseconds = 8000.0f;

    virtual void LoadShots();

    void Enter();
    void Leave();
    void Update();
    void Render();
    void OnKeyDown(int scanCode);
    void OnKeyUp(int scanCode);
    void OnMouseButtonDown(int button);

    // The lines under a picture; none for any other index.
    static int32_t LineCount(int32_t shot);
    static const char* StoryLine(int32_t shot, int32_t line);
    // "Shot1" to "Shot7" in 128 x 128 tiles; the ending shows them too.
    static void LoadShotPictures(CKVHugeSprite (&shots)[ShotCount]);
    // The line's alpha at a line timer: in over the first second, out over
    // the last.
    static int32_t LineAlpha(float timer);

    CMainFontWhite m_font;
    int32_t m_lastKey = 0; // scan code of the key acted on, 0 = none
    CKVHugeSprite m_shots[ShotCount];
    int32_t m_shotIndex = 0; // 7 = the story has ended
    int32_t m_lineIndex = 0; // within the shot
    float m_lineTimer = 0.0f; // ms
    uint8_t m_ending = 0;
    CKSVAudioStream m_music;

private:
    void _ReleaseShots();
};
