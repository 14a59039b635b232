#pragma once

#include "engine/io/GameString.h"
#include "engine/io/KSVISpritePack.h"

#include <cstdint>

class CGameFile;
class CSpriteFrame;

// A named, animated picture from the sprite pack: a chain of frames with a
// frame rate and a loop flag.  How many distinct pictures the chain holds
// depends on the animation detail; its length never does.
class CKVSprite
{
public:
    CKVSprite() = default;
    ~CKVSprite();
    CKVSprite(const CKVSprite&) = delete;
    CKVSprite& operator=(const CKVSprite&) = delete;

    // From the application manager's sprite pack, at width x height (-1, -1:
    // native size).  A name the pack doesn't hold, or a record it can't read
    // whole, is fatal.  The time spent loading does not count as frame time.
    bool Load(const char* name, int32_t width = -1, int32_t height = -1);
    // The sprite record at the file's position.  False when it can't be read
    // whole (the frames read so far stay in the chain).
    bool Read(CGameFile& file, bool createTextures, int32_t width, int32_t height);
    // Frees the chain; rate, count and loop stay as they were.
    void Release();

    // Frame index of the chain, or null past its end.
    CSpriteFrame* GetFrame(int32_t index) const;

    CGameString m_secondText; // read and kept, not used
    CGameString m_name;
    CSpriteFrame* m_pFirstFrame = nullptr; // owns the chain
    int32_t m_frameRate = 0;               // frames per second
    int32_t m_frameCount = 0;
    uint8_t m_loop = 0;
};

// The end of a load by name of either kind of sprite: a name the pack
// lacks and a record it can't read whole are fatal with the class's own
// texts ("CKVSprite:: Unable to find Sprite: '%s'", "... Unable to read
// Sprite: ..."), reported at the class's line; a load restarts the frame
// timer, so the time it took is no frame time.
void EndSpriteLoad(SpritePackLoad result, const char* className, int line, const char* name);

// Whether frame i keeps its own picture at an animation detail: every
// frame at 2, every second at 1, every fourth at 0.
bool KeepsOwnPicture(int32_t detail, int32_t index);
