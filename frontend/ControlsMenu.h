#pragma once

#include "engine/app/GameSettings.h"
#include "frontend/MenuDialogGeneric.h"

#include <cstdint>

// The eight key bindings: each action's button shows its key's name; a
// click on it waits for a key, which the action takes (an action that had
// that key takes the old one instead).  Cancel and Escape bring back the
// bindings of the moment the dialog was opened.
class CControlsMenu : public CMenuDialogGeneric
{
public:
    enum Button
    {
        // Buttons 0-7 are the actions, in the settings' order of the keys.
        ButtonDefaults = CGameSettings::KeyCount,
        ButtonOk,
        ButtonCancel,
        ButtonTotal,
    };

    void Close() override { OnButton(ButtonCancel); }
    void Load() override;
    int GetButtonCount() override { return ButtonTotal; }
    void Render() override;
    void OnButton(int index) override;
    void OnActivate() override;
    // A key acts as a binding first (while an action waits for one), then as
    // in every dialog: Escape also cancels, Enter also presses the selected
    // button.
    void OnKeyDown(int scanCode) override;

    int32_t m_selectedAction = 0; // 0-7
    uint8_t m_waitingForKey = 0;
    int32_t m_keySnapshot[CGameSettings::KeyCount] = {};

private:
    // Every action's button captioned with its key's name again.
    void _RefreshCaptions();
};
