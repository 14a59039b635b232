#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/io/GameString.h"

#include <cstdint>

// A labelled on/off box; not a dialog: its owner draws it and passes it the
// mouse presses.  The box is a 16 x 16 cell of a 32 x 16 picture, the
// unchecked cell left, the checked one right; only the cell is clickable.
class CMenuCheckBox
{
public:
    void Setup(int x, int y, const char* label, bool boxFirst);
    void SetChecked(bool checked) { m_checked = checked ? 1 : 0; }
    bool IsChecked() const { return m_checked != 0; }
    void Load();
    void Release();
    void Draw();
    // True when the press toggled the box: button 0 inside the cell, once a
    // press however long it is held.
    bool OnMouseButtonDown(int button, int x, int y);
    void OnMouseButtonUp(int button);

    CKVSprite m_sprite;
    uint8_t m_checked = 0;
    int32_t m_x = 0; // the label's place, or the box's when the box comes first
    int32_t m_y = 0;
    CGameString m_label;
    int32_t m_labelWidth = 0; // 0 = not measured yet
    uint8_t m_pressLatch = 0;
    uint8_t m_boxFirst = 0;
    uint8_t m_enabled = 1;

private:
    // The left edge of the cell; a label coming first is measured once, with
    // the current font, by whichever of Draw and a press comes first.
    int32_t _CellX();
};
