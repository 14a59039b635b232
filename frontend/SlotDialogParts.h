#pragma once

#include <cstdint>

class CBitmapFont;
class CMenuDialogGeneric;
class CSaveGameManager;

// What the save and the load dialog share: one frame, a column of slot
// buttons with "Cancel" after them, and the selected slot's screenshot,
// date, level and difficulty beside them.

// The frame and its title; slot buttons 0 .. slotButtons - 1 down the left,
// Cancel (the next button) at the bottom right.
void LayOutSlotDialog(CMenuDialogGeneric& dialog, const char* title, int32_t slotButtons);
// Each slot button captioned "Empty Slot" or with its slot's number
// counted from 1.
void CaptionSlotButtons(CMenuDialogGeneric& dialog, const CSaveGameManager& saves, int32_t slotButtons);
// While a slot button is selected: that slot's screenshot and, for a used
// slot, its date and "Level %d, Difficulty: %s" in the font.
void DrawSelectedSlot(const CMenuDialogGeneric& dialog, const CSaveGameManager& saves, CBitmapFont& font,
                      int32_t slotButtons);
