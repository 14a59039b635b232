/*
 * Lists the save slots and writes the running game into the one picked. Load sets the save folder
 * and takes the screen picture, so it has to run before SaveSlot uses either. Activation reads the
 * records and captions the buttons from them, and deactivation drops them. Picking a slot saves,
 * closes the dialog and has the parent in-game menu resume play.
 */
#include "frontend/SaveMenu.h"

#include "engine/app/GameTrace.h"
#include "engine/app/VexorApplicationManager.h"
#include "engine/io/SafeFile.h"
#include "frontend/InGameMenu.h"
#include "frontend/SlotDialogParts.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr const char* Source = "SaveMenu";
} // namespace

void CSaveMenu::Load()
{
    CMenuDialogGeneric::Load();
    LayOutSlotDialog(*this, "Save Game", SlotButtons);
    m_saveGameManager.m_folder = CSaveGameManager::UserSaveFolder();
    m_capture.Take(Source, 249);
    m_font.Init();
}

void CSaveMenu::Unload()
{
    CMenuDialogGeneric::Unload();
    m_capture.Release();
    m_saveGameManager.Clear();
    m_font.m_sprite.Release();
}

void CSaveMenu::OnActivate()
{
    m_saveGameManager.LoadSlots();
    CaptionSlotButtons(*this, m_saveGameManager, SlotButtons);
}

void CSaveMenu::OnDeactivate()
{
    m_saveGameManager.Clear();
}

void CSaveMenu::OnButton(int index)
{
    if (index >= 0 && index < SlotButtons)
    {
        SaveSlot(index);
        CInGameMenu* menu = dynamic_cast<CInGameMenu*>(m_pParent);
        // Close comes back through OnButton(ButtonCancel), whose branch names CMenuDialog::Close;
        // an unqualified call there would recurse without end.
        Close();
        if (menu)
            menu->m_result = CInGameMenu::ResultResume;
    }
    else if (index == ButtonCancel)
        CMenuDialog::Close();
}

void CSaveMenu::SaveSlot(int slot)
{
    CVexorApplicationManager* app = GetGameApp();
    if (!app || slot < 0 || slot >= SlotButtons)
        return;
    CGameManager& game = app->m_gameManager;
    ::SaveSlot& saved = m_saveGameManager.m_slots[slot];
    char name[16];
    std::snprintf(name, sizeof name, "game%d.dat", slot);
    saved.m_empty = 0;
    saved.m_name.Assign(name);
    saved.m_date = CSaveGameManager::CurrentDate();
    game.m_level.StorePlayerState();
    CPlayerSettings& progress = game.m_playerSettings;
    // -1 means no limit: it is not lowered, and Render then draws no count. A count of 3 is saved
    // as 2.
    if (progress.m_savesLeft != -1)
        progress.m_savesLeft -= 1;
    saved.m_progress = progress;

    // Each file replaces its old one only once written whole, the slot file
    // last, so a failed save never pairs a new record with an old level.
    CSafeFile level;
    if (!level.OpenForWriting(m_saveGameManager.SlotFilePath("game%d.dat", slot).CStr()) ||
        !game.m_level.Save(level) || !level.Commit())
        GameFatal(Source, 210, "Unable to save gamefile");
    m_capture.Save(m_saveGameManager.SlotFilePath("screenshot%d.dat", slot).CStr(), Source, 233);
    // This writes the other used slots too, with the records read at activation.
    m_saveGameManager.SaveSlots();
}

void CSaveMenu::Render()
{
    CMenuDialogGeneric::Render();
    DrawSelectedSlot(*this, m_saveGameManager, m_font, SlotButtons);
    CVexorApplicationManager* app = GetGameApp();
    if (!app || app->m_gameManager.m_playerSettings.m_savesLeft == -1)
        return;
    const int32_t left = app->m_gameManager.m_playerSettings.m_savesLeft;
    m_phase = m_phase + static_cast<float>(static_cast<float>(app->m_frameTime) * 0.001f);
    // The sine's size sets the opacity: phase 0 gives 0 and pi / 2 gives 255. A full pulse takes
    // pi, about 3142 units of m_frameTime.
    const uint32_t alpha = static_cast<uint32_t>(std::fabs(std::sin(m_phase)) * 255.0f);
    char line[48];
    std::snprintf(line, sizeof line, "%d save game(s) left", left);
    m_font.DrawTextAligned(m_left + 250, m_top + 245, line, alpha << 24 | 0xFFFFFFu, 2, 1.0f);
}
