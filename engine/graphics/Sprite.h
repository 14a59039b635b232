#pragma once

namespace platform
{
class SpriteBatch;
}

// The owner of the one sprite batch every frame of the program draws
// through.  Null until the first draw; the graphics layer releases it when
// the device is reset or shut down, and the next draw makes it again.
// Touched only by the main thread.
class CSprite
{
public:
    // Makes the batch when there is none.  False when it can't be made: the
    // trace "Creating Sprite Failed." is written with the given line (each
    // draw operation reports its own).
    static bool Create(int line = 110);
    static void Release();
    // Null while there is none.
    static platform::SpriteBatch* Get();
};
