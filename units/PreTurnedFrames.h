#pragma once

#include <cstdint>

class CKVSprite;
class CSpriteFrame;

// Craft drawn from pre-turned pictures (the player ship and most fliers)
// keep 72 frames over a turn.
constexpr int32_t PreTurnedFrameCount = 72;

// The sprite with its frames keeping their own pictures every 1, 2 or 4
// frames as the graphics detail asks (the step a leftover turn covers; the
// animation detail is restored after), and its first 72 frames into the
// table.  Entries past a shorter sprite's end stay null.
void LoadPreTurnedFrames(CKVSprite& sprite, const char* name, CSpriteFrame* (&frames)[PreTurnedFrameCount]);
