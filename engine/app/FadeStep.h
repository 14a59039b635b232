#pragma once

#include <cstdint>

// One frame of a timed fade (the screen's and the sound's master fade):
// elapsed grows by the frame time (ms); once it reaches the duration it
// stays there and the fade ends (active := 0) after this frame, so a
// 500 ms fade over 100 ms frames is over after its fifth.  A fade of no
// length is at its end at once.  Returns the progress, elapsed / duration.
float StepFade(float& elapsed, float duration, float frameTime, uint8_t& active);
