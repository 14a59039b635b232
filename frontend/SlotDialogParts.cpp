/*
 * Places, captions and draws the parts common to dialogs that list save slots, working on the
 * dialog passed in and keeping no state. Layout and captions write into the dialog's button array,
 * so the buttons must exist first. Drawing reads the current selection on each call and takes it
 * as an index into the save manager's slots, so button i has to stand for slot i.
 */
#include "frontend/SlotDialogParts.h"

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/SpriteFrame.h"
#include "frontend/MenuDialogGeneric.h"
#include "frontend/SaveGameManager.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr uint32_t White = 0xFFFFFFFFu;
const char* const DifficultyNames[3] = {"Easy", "Normal", "Hard"};
} // namespace

void LayOutSlotDialog(CMenuDialogGeneric& dialog, const char* title, int32_t slotButtons)
{
    dialog.SetRect(150, 175, 520, 320);
    dialog.m_title.Assign(title);
    for (int32_t i = 0; i < slotButtons && i < dialog.m_buttonCount; ++i)
    {
        dialog.m_buttons[i].m_x = dialog.m_left + 20;
        // Rows are 30 apart: button 3 lies at m_top + 110.
        dialog.m_buttons[i].m_y = dialog.m_top + 20 + 30 * i;
    }
    // The first index after the slots is Cancel: with 7 slot buttons it is m_buttons[7], and a
    // dialog that has only those 7 gets none.
    if (slotButtons < dialog.m_buttonCount)
    {
        CMenuButton& cancel = dialog.m_buttons[slotButtons];
        cancel.SetCaption("Cancel");
        cancel.m_x = dialog.m_left + 331;
        cancel.m_y = dialog.m_top + 267;
    }
}

void CaptionSlotButtons(CMenuDialogGeneric& dialog, const CSaveGameManager& saves, int32_t slotButtons)
{
    for (int32_t i = 0; i < slotButtons && i < dialog.m_buttonCount && i < CSaveGameManager::SlotCount; ++i)
    {
        char number[16];
        std::snprintf(number, sizeof number, "%d", i + 1);
        dialog.m_buttons[i].SetCaption(saves.m_slots[i].m_empty ? "Empty Slot" : number);
    }
}

void DrawSelectedSlot(const CMenuDialogGeneric& dialog, const CSaveGameManager& saves, CBitmapFont& font,
                      int32_t slotButtons)
{
    // Cancel's index equals slotButtons, so selecting it draws nothing.
    const int32_t selected = dialog.m_selection;
    if (selected < 0 || selected >= slotButtons || selected >= CSaveGameManager::SlotCount)
        return;
    const SaveSlot& slot = saves.m_slots[selected];
    // A slot holds no picture between Clear and the next read.
    if (CSpriteFrame* picture = slot.m_screenshot.GetFrame(0))
        picture->DrawAnchored(dialog.m_left + 230, dialog.m_top + 34, White);
    if (slot.m_empty)
        return;
    if (slot.m_date.CStr())
        font.DrawTextAlpha(dialog.m_left + 230, dialog.m_top + 14, slot.m_date.CStr(), 255, 1.0f);
    char line[64];
    // Keeps the index inside the three names: a stored difficulty of 5 shows as "Hard".
    const int32_t difficulty = std::clamp(slot.m_progress.m_difficulty, 0, 2);
    std::snprintf(line, sizeof line, "Level %d, Difficulty: %s", slot.m_progress.m_levelIndex + 1,
                  DifficultyNames[difficulty]);
    font.DrawTextAlpha(dialog.m_left + 230, dialog.m_top + 225, line, 255, 1.0f);
}
