#pragma once

#include "engine/graphics/SmallBlueScreenFont.h"
#include "frontend/MenuDialogGeneric.h"

// The credits: the roles right-aligned in orange, the names after them in
// white, and "Ok" (Escape too) back to the parent.
class CCreditsMenu : public CMenuDialogGeneric
{
public:
    void Close() override { PressFirstButton(); }
    void Load() override;
    void Unload() override;
    int GetButtonCount() override { return 1; }
    void Render() override;
    void OnButton(int index) override;

    CSmallBlueScreenFont m_font;
};
