#pragma once

#include <cstdint>

class CKVSprite;
class CSpriteFrame;

// Plays the frames of one sprite in time with the main loop: owners bind a
// sprite, call Update once a pass and draw m_pCurrentFrame.
class CSpriteAnimator
{
public:
    CSpriteAnimator() = default;

    void SetSprite(CKVSprite* sprite);
    void Restart();
    // Advances by the application manager's frame time.  The current frame
    // steps at most one frame a call, however far the position moved.
    void Update();

    float m_msPerFrame = 0.0f;
    float m_position = 0.0f; // frames since the first
    int32_t m_frameIndex = 0;
    uint8_t m_finished = 1;
    CKVSprite* m_pSprite = nullptr;        // not owned
    CSpriteFrame* m_pCurrentFrame = nullptr; // a frame of the sprite's chain
};
