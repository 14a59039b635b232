#pragma once

#include "engine/io/GameString.h"
#include "world/WorldObject.h"

#include <cstdint>

// A message the level designer placed, type id 14: when the ship comes
// within its radius the HUD's info bar shows the message, with an arrow to
// a world point when it has one; a modal message pauses the game until
// the player lets go of every key and presses Space.  A message beginning
// with '^' shows nothing: it fades the music out and then plays the boss
// track.
class CInfoBarTriggerObject : public CWorldObject
{
public:
    enum State
    {
        Waiting = 0,
        ShownPaused = 1, // modal only
        Done = 2,        // removed at the next level update
    };

    // A trigger with no record is 64 px wide in radius.
    CInfoBarTriggerObject();

    int32_t GetTypeId() override { return 14; }
    int32_t GetListIndex() override { return 2; }
    int32_t GetSide() override { return SIDE_NEUTRAL; }
    int32_t GetFullHitPoints() override { return -1; }
    const char* GetName() override { return "InfoBarTriggerObject"; }
    void Update() override;
    // The root record, then message, modal (1 byte), radius (int32), has
    // point (1 byte), point x, point y.  A radius whose square has no int32
    // or a point that is not finite fails.
    bool Save(CGameFile& file) override;
    bool Load(CGameFile& file) override;
    // Draws nothing: the modal wait runs here, since no object is updated
    // while the level is paused.
    void Render() override;

    CGameString m_message;
    uint8_t m_modal = 0;
    float m_pointX = 0.0f; // world pixels
    float m_pointY = 0.0f;
    uint8_t m_hasPoint = 0;
    int32_t m_state = Waiting;
    uint8_t m_musicFading = 0;
    uint8_t m_bossMusicStarted = 0;

private:
    void _Resume();
};
