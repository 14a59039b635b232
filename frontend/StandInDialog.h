#pragma once

#include "frontend/MenuDialogGeneric.h"

// The least framed dialog: its frame, its title and one "Ok" button that
// closes it, Escape too.  It stands in for the dialogs that are built
// later, so the menus that open them work already.
class CStandInDialog : public CMenuDialogGeneric
{
public:
    // The frame's rectangle, and the button's place inside it.
    CStandInDialog(const char* title, int x, int y, int width, int height, int okX, int okY);

    void Load() override;
    int GetButtonCount() override { return 1; }
    void Close() override { PressFirstButton(); }
    void OnButton(int index) override;

private:
    const char* m_standInTitle;
    int m_rect[4];
    int m_okX;
    int m_okY;
};
