#pragma once

#include "engine/graphics/SmallBlueScreenFont.h"
#include "frontend/MenuDialogGeneric.h"
#include "frontend/SaveGameManager.h"
#include "frontend/ScreenCapture.h"

#include <cstdint>

// The save dialog of the in-game menu: seven slots (0-6; slot 7 is the
// auto-save's) and Cancel.  It is loaded when the in-game menu opens, so
// its capture holds the game as it was just before the menu appeared.
class CSaveMenu : public CMenuDialogGeneric
{
public:
    static constexpr int32_t SlotButtons = 7;
    static constexpr int32_t ButtonCancel = 7;

    void Close() override { OnButton(ButtonCancel); }
    void Load() override;
    void Unload() override;
    int GetButtonCount() override { return SlotButtons + 1; }
    void Render() override;
    // A slot: saved there, and play resumes.
    void OnButton(int index) override;
    void OnActivate() override;
    void OnDeactivate() override;

    // The level image, the screenshot, then the slot file; no question
    // before a used slot is replaced.  A limited saves-left count is
    // lowered first, so the saved record holds the lowered count.
    void SaveSlot(int slot);

    CSaveGameManager m_saveGameManager;
    CSmallBlueScreenFont m_font;
    CScreenCapture m_capture;
    float m_phase = 0.0f; // radians; the saves-left line pulses with it
};
