/*
 * Drives the difficulty and credits dialogs through a harness that taps keys, clicks and steps
 * frames, then checks the dialogs' fields and the texts read back from the recorded draws. The
 * difficulty dialog runs both under the main menu, where a choice starts a game, and under a
 * parent that writes what it hears into a journal. The current dialog is a static pointer shared
 * by everything here, so tests switch to a dialog before sending it input, and move off dialogs
 * that are about to go.
 */
#include "frontend/MenuScreen.h"
#include "tests/frontend/DrawnText.h"
#include "tests/frontend/JournalDialog.h"
#include "tests/frontend/MenuHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class Difficulty : public ::testing::Test
{
protected:
    // gtest calls this before the fixture's members are destroyed, so the static pointer is moved
    // off `parent` while it and the main menu still exist.
    void TearDown() override { CMenuDialog::SwitchTo(&MainMenu(), false); }

    CMainMenu& MainMenu() { return harness.App().m_menuScreen.m_mainMenu; }
    static CMenuDialog* Current() { return CMenuDialog::s_pCurrentDialog; }
    // The description at the bottom of the screen, as the next frame draws
    // it.
    std::string Description(CDifficultyMenu& dialog)
    {
        // Without this, glyphs of an earlier frame could be read and the previous description
        // returned.
        harness.ClearDraws();
        harness.Step();
        for (const DrawnText& text : ReadTexts(harness.Draws(), dialog.m_font))
            if (text.y == 570)
            {
                // The halving is in whole numbers: a text 301 wide starts at 400 - 150 = 250.
                int32_t width = 0, height = 0;
                dialog.m_font.MeasureText(text.text.c_str(), width, height);
                EXPECT_EQ(text.x, 400 - width / 2) << "centred on 400";
                return text.text;
            }
        return "";
    }
    // Expected texts are reduced the way ReadTexts reads them back; a raw literal would differ
    // wherever the font lacks a character or shares its glyph.
    std::string Drawn(CDifficultyMenu& dialog, const char* text) { return Drawable(dialog.m_font, text); }

    // Members are destroyed in reverse order, so `parent` goes first, while the journal it was
    // given and the harness still exist.
    MenuHarness harness;
    Journal journal;
    JournalDialog parent{"parent", journal};
};

TEST_F(Difficulty, TheDescriptionFollowsTheSelectedButtonAtOnce)
{
    CDifficultyMenu& dialog = MainMenu().m_difficulty;
    CMenuDialog::SwitchTo(&dialog, false);
    EXPECT_EQ(dialog.m_selection, 1) << "Load selects Normal";
    const char* captions[] = {"Newbie", "Normal", "Brutal"};
    // The buttons stand 40 apart, at y = 235, 275 and 315.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(dialog.m_buttons[i].m_caption.CStr(), captions[i]);
        EXPECT_EQ(dialog.m_buttons[i].m_x, 305);
        EXPECT_EQ(dialog.m_buttons[i].m_y, 235 + 40 * i) << "below the frame";
    }
    EXPECT_EQ(Description(dialog),
              Drawn(dialog, "This is where you should start. Powerful enemy units. No save game Limits"));
    // Reads the frame that Description has just stepped, so no further step is needed.
    auto question = TextsAt(ReadTexts(harness.Draws(), dialog.m_font), 271, 176);
    ASSERT_EQ(question.size(), 1u);
    EXPECT_EQ(question[0].text, Drawn(dialog, "Please select the level of difficulty"));
    EXPECT_EQ(question[0].colour, 0xFFFFFFFFu);

    harness.Tap(Down);
    EXPECT_EQ(Description(dialog), Drawn(dialog, "Do you think you can handle it? Lethal enemy units. You are allowed "
                                                 "to save the game twice during each level."));
    // The selection is on 2 here, so two taps bring it to 0, the first button.
    harness.Tap(Up);
    harness.Tap(Up);
    EXPECT_EQ(Description(dialog), Drawn(dialog, "A walk in the park. Easy enemy units. No save game Limits"));
    EXPECT_EQ(dialog.m_choice, 1) << "moving the selection chooses nothing";

    // Beside the buttons and in the frame: nothing.
    harness.Click(300, 250);
    // y = 200 is 35 above the first button's 235, and the click before it is 5 left of the
    // buttons' x of 305.
    harness.Click(400, 200);
    EXPECT_EQ(Current(), &dialog);
    EXPECT_EQ(harness.App().m_gameState, GameState::MainMenu);
}

TEST_F(Difficulty, EitherWayTheParentHearsOnceAndIsCurrentAtOnce)
{
    CDifficultyMenu dialog;
    dialog.m_pParent = &parent;
    dialog.Load();
    // The selection is the one in place when the key arrives. Escape gives 1 even with 2 selected,
    // while Enter gives the selection itself.
    struct Case
    {
        int key;
        int selection;
        int choice;
    } cases[] = {{Escape, 2, 1}, {Enter, 0, 0}, {Enter, 2, 2}, {Enter, 1, 1}};
    for (const Case& c : cases)
    {
        // No case expects -1, so a key that stores nothing fails here instead of passing on a
        // value left from before.
        dialog.m_choice = -1;
        CMenuDialog::SwitchTo(&dialog, false);
        dialog.m_selection = c.selection;
        // Cleared after the switch, so that the journal holds what the key causes and not the
        // entries of the case before.
        journal.clear();
        harness.Tap(c.key);
        EXPECT_EQ(dialog.m_choice, c.choice);
        EXPECT_EQ(journal, (Journal{"parent child closed", "parent activate"})) << "no fade";
        EXPECT_EQ(Current(), &parent);
        EXPECT_FALSE(g_pGraphicsLayer->m_fadeActive);
    }
    // Had a case failed to hand over to the parent, the local dialog could still be current; the
    // pointer has to leave it before it unloads and goes out of scope.
    CMenuDialog::SwitchTo(&MainMenu(), false);
    dialog.Unload();
}

TEST_F(Difficulty, EscapeInTheMainMenusStartsANormalGame)
{
    // The main menu unloads itself, this dialog's buttons with it, while it
    // hears of the choice.
    CDifficultyMenu& dialog = MainMenu().m_difficulty;
    CMenuDialog::SwitchTo(&dialog, false);
    // Set away from 1, so that the difficulty of 1 below must come from Escape and not from the
    // selection.
    dialog.m_selection = 2;
    harness.Tap(Escape);
    // The reference still holds after the unloading, as the dialog is a member of the main menu
    // and not freed with its buttons.
    EXPECT_EQ(dialog.m_buttonCount, 0);
    EXPECT_EQ(harness.App().m_gameState, GameState::Intro);
    EXPECT_EQ(harness.App().m_gameManager.m_playerSettings.m_difficulty, 1);
}

TEST_F(Difficulty, TheCreditsNameTheirPeopleAndOkOrEscapeClose)
{
    CCreditsMenu& credits = MainMenu().m_credits;
    CMenuDialog::SwitchTo(&credits, false);
    harness.Step();
    auto texts = ReadTexts(harness.Draws(), credits.m_font);
    const struct
    {
        const char* role;
        int y;
        size_t entries;
    } roles[] = {{"Project Leader:", 183, 1}, {"Lead Artist:", 213, 1},         {"Programming:", 243, 2},
                 {"3D Modeling & Graphics:", 288, 3}, {"Level Design:", 348, 4}, {"Music & SFX:", 423, 1}};
    for (const auto& role : roles)
    {
        int32_t width = 0, height = 0;
        credits.m_font.MeasureText(role.role, width, height);
        // Headings end at x = 380, so each starts its own width to the left of that.
        auto heading = TextsAt(texts, 380 - width, role.y);
        ASSERT_EQ(heading.size(), 1u) << role.role;
        EXPECT_EQ(heading[0].text, Drawable(credits.m_font, role.role));
        EXPECT_EQ(heading[0].colour, 0xFFFF942Bu);
        // Runs one row past the last entry, which must be empty: "Programming:" has entries at y =
        // 243 and 258, and nothing may stand at 273.
        for (size_t k = 0; k <= role.entries; ++k)
        {
            auto entry = TextsAt(texts, 403, role.y + 15 * static_cast<int>(k));
            EXPECT_EQ(entry.size(), k < role.entries ? 1u : 0u) << role.role << " " << k;
            for (const DrawnText& name : entry)
                EXPECT_EQ(name.colour, 0xFFFFFFFFu);
        }
    }
    EXPECT_STREQ(credits.m_buttons[0].m_caption.CStr(), "Ok");
    EXPECT_EQ(credits.m_buttons[0].m_x, 465);
    EXPECT_EQ(credits.m_buttons[0].m_y, 483);
    harness.Tap(Enter);
    // Closing the credits is checked after settling, where the difficulty tests look right after
    // the key.
    harness.Settle();
    EXPECT_EQ(Current(), &MainMenu());
    CMenuDialog::SwitchTo(&credits, false);
    harness.Tap(Escape);
    harness.Settle();
    EXPECT_EQ(Current(), &MainMenu());
}
} // namespace
