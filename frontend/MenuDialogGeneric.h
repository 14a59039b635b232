#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/io/GameString.h"
#include "frontend/MenuDialog.h"

#include <cstdint>

// A dialog drawn inside a stretchable frame with a title above it.  The
// frame is one 64 x 64 picture cut into corners, one-pixel edges and a
// one-pixel centre, the edges and centre stretched to the frame's size.
class CMenuDialogGeneric : public CMenuDialog
{
public:
    void SetRect(int x, int y, int width, int height);
    void Load() override;
    void Unload() override;
    void Render() override;

    CKVSprite m_frameSprite;
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_right = 0;
    int32_t m_bottom = 0;
    CGameString m_title; // empty = none
};
