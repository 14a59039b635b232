/*
 * Loads a sprite while the graphics detail replaces the global animation detail, then copies the
 * start of its linked frame list into a fixed table.
 */
#include "units/PreTurnedFrames.h"

#include "engine/app/GameSettings.h"
#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteFrame.h"

void LoadPreTurnedFrames(CKVSprite& sprite, const char* name, CSpriteFrame* (&frames)[PreTurnedFrameCount])
{
    // Saved so that later sprite loads see the old setting.
    const int32_t animationDetail = AnimationDetail;
    AnimationDetail = GraphicsDetail;
    sprite.Load(name);
    AnimationDetail = animationDetail;
    CSpriteFrame* frame = sprite.m_pFirstFrame;
    for (CSpriteFrame*& entry : frames)
    {
        entry = frame;
        frame = frame ? frame->m_pNext : nullptr;
    }
}
