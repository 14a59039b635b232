#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SmallBlueScreenFont.h"
#include "engine/graphics/SpriteAnimator.h"
#include "frontend/HelpMenuPages.h"
#include "frontend/MenuDialogGeneric.h"
#include "world/Item.h"

#include <cstdint>

// Nine pages of instructions with animated item pictures, paged with two
// arrow buttons.  The item pictures belong to the item class: under the
// main menu the help releases them again, during play the running level
// keeps them.
class CHelpMenu : public CMenuDialogGeneric
{
public:
    enum Button
    {
        ButtonPrevious,
        ButtonNext,
        ButtonOk,
        ButtonTotal,
    };

    void Close() override { OnButton(ButtonOk); }
    void Load() override;
    void Unload() override;
    const char* const* GetButtonSprites() override;
    const char* const* GetButtonHighlightSprites() override;
    int GetButtonCount() override { return ButtonTotal; }
    void Render() override;
    void OnButton(int index) override;

    // Whether the parent is the application's main menu.
    bool IsUnderMainMenu() const;

    CSmallBlueScreenFont m_font;
    int32_t m_page = 0; // 0-8
    CKVSprite m_sprites[static_cast<int>(HelpSprite::Total)];
    CSpriteAnimator m_itemAnimators[CItem::KindCount];
    CSpriteAnimator m_holeAnimator;
    bool m_holdsItemSprites = false;

private:
    void _DrawPage(const HelpPage& page);
};
