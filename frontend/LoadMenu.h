#pragma once

#include "engine/graphics/SmallBlueScreenFont.h"
#include "frontend/MenuDialogGeneric.h"
#include "frontend/PromptDialog.h"
#include "frontend/SaveGameManager.h"

#include <cstdint>

// The load dialog, under the main menu and under the in-game menu: the
// seven slots, the auto-save and Cancel.  From the main menu a slot loads
// at once; in play only after "Are you sure you wish to load?" and the fade
// back to this dialog.  The main menu also asks its save-game manager
// whether a game can be continued.
class CLoadMenu : public CMenuDialogGeneric
{
public:
    static constexpr int32_t SlotButtons = 8;
    static constexpr int32_t ButtonAutoSave = 7;
    static constexpr int32_t ButtonCancel = 8;

    CLoadMenu();

    void Close() override { OnButton(ButtonCancel); }
    void Load() override;
    void Unload() override;
    int GetButtonCount() override { return SlotButtons + 1; }
    void Render() override;
    void OnButton(int index) override;
    // Performs a load the question accepted, once the screen is dark.
    void OnActivate() override;
    void OnChildClosed(CMenuDialog* child) override;

    // The slot's progress record becomes the game's: the auto-save's on the
    // world map at its level, any other's in its saved level image.  Every
    // dialog up to the top one is unloaded first.
    void LoadSlot(int slot);

    CSaveGameManager m_saveGameManager;
    CSmallBlueScreenFont m_font;
    CPromptDialog m_prompt; // its context is the slot to load
    uint8_t m_loadPending = 0;
};
