/*
 * Plays the controls dialog through simulated keys and clicks, and checks the bindings, captions
 * and positions that result. The fixture goes through the settings dialog to the controls dialog,
 * and each test then chooses an action, presses a key and reads the live settings array. An
 * action's number is also its button's number, 0 to 7, with Defaults, OK and Cancel after them as
 * 8 to 10. Opening the dialog fixes the bindings that Cancel later restores, so the tests reopen
 * it whenever they need a new starting point.
 */
#include "frontend/MenuScreen.h"
#include "tests/frontend/DrawnText.h"
#include "tests/frontend/MenuHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int LeftControl = 29;
constexpr int Tab = 15;

// The main menu's controls dialog, opened from its settings dialog.
class Controls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMenuDialog::SwitchTo(&Settings(), false);
        CMenuDialog::SwitchTo(&Dialog(), false);
    }
    void TearDown() override { CMenuDialog::SwitchTo(&harness.App().m_menuScreen.m_mainMenu, false); }

    CSettingsMenu& Settings() { return harness.App().m_menuScreen.m_mainMenu.m_settings; }
    CControlsMenu& Dialog() { return Settings().m_controls; }
    // Points into the application's settings, so a test can change a binding behind the dialog's
    // back. Bindings() below copies them and keeps its values when they change.
    int32_t* Keys() { return harness.App().m_settings.m_keys; }
    std::vector<int32_t> Bindings() { return {Keys(), Keys() + CGameSettings::KeyCount}; }
    std::string Caption(int button) { return Dialog().m_buttons[button].m_caption.CStr(); }
    static CMenuDialog* Current() { return CMenuDialog::s_pCurrentDialog; }

    // An action's button pressed by the keyboard: it waits for a key.
    void Choose(int action)
    {
        // The selection is set directly, so Enter reaches the wanted button without moving through
        // the others. A failed ASSERT here leaves only this helper, not the test.
        Dialog().m_selection = action;
        harness.Tap(Enter);
        ASSERT_TRUE(Dialog().m_waitingForKey);
        ASSERT_EQ(Dialog().m_selectedAction, action);
    }
    // Held for a few polls, then let go.
    void Hold(int key)
    {
        // The extra polls with the key still down would show a key that is taken more than once.
        harness.Press(key);
        harness.Poll();
        harness.Poll();
        harness.Release(key);
    }
    void Bind(int action, int key)
    {
        Choose(action);
        Hold(key);
    }
    void PressButton(int button)
    {
        Dialog().m_selection = button;
        harness.Tap(Enter);
    }
    // The settings dialog is current again once the fade has run.
    void ExpectClosed()
    {
        harness.Settle();
        EXPECT_EQ(Current(), &Settings());
        // Reopens the dialog without a fade, so the next part of a test starts from a fresh
        // opening.
        CMenuDialog::SwitchTo(&Dialog(), false);
    }

    MenuHarness harness;
    // Indexed by action, in the order left, right, forward, backward, fire, drop item, drop hatch,
    // next item.
    const std::vector<int32_t> defaults{203, 205, 200, 208, 29, 57, 42, 15};
};

TEST_F(Controls, TheButtonsShowTheKeysAndTheActionsStandBesideThem)
{
    ASSERT_EQ(Bindings(), defaults);
    ASSERT_EQ(Dialog().m_buttonCount, 11);
    const char* names[] = {"LEFT", "RIGHT", "UP", "DOWN", "LCONTROL", "SPACE", "LSHIFT", "TAB"};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(Caption(i), names[i]);
        EXPECT_EQ(Dialog().m_buttons[i].m_x, 370);
        EXPECT_EQ(Dialog().m_buttons[i].m_y, 161 + 30 * i);
    }
    const struct
    {
        int button;
        const char* caption;
        int x, y;
    } others[] = {{8, "Defaults", 220, 438}, {9, "OK", 414, 408}, {10, "Cancel", 414, 438}};
    for (const auto& other : others)
    {
        EXPECT_EQ(Caption(other.button), other.caption);
        EXPECT_EQ(Dialog().m_buttons[other.button].m_x, other.x);
        EXPECT_EQ(Dialog().m_buttons[other.button].m_y, other.y);
    }

    harness.Step();
    CBitmapFont& font = *g_pGraphicsLayer->m_pCurrentFont;
    auto texts = ReadTexts(harness.Draws(), font);
    const char* actions[] = {"Left", "Right", "Forward", "Backward", "Fire", "Drop Item", "Drop Hatch", "Next Item"};
    for (int i = 0; i < 8; ++i)
    {
        int32_t width = 0, height = 0;
        font.MeasureText(actions[i], width, height);
        // The measured width is taken off the right edge: a label 40 wide starts at 309 and ends
        // at 349, 21 short of the buttons at 370.
        auto found = TextsAt(texts, 349 - width, 161 + 30 * i);
        ASSERT_EQ(found.size(), 1u) << actions[i] << ", right-aligned at 349";
        EXPECT_EQ(found[0].text, Drawable(font, actions[i]));
        EXPECT_EQ(found[0].colour, 0xFFFFFFFFu);
    }
}

TEST_F(Controls, AKeyAnotherActionHasSwapsTheTwoAndIsTakenOnceHoweverLongItIsHeld)
{
    Choose(CGameSettings::KeyFire);
    EXPECT_EQ(Caption(CGameSettings::KeyFire), "Press a Key...");
    // The key Left (203) belongs to the action Left and Fire has 29, so binding it exchanges the
    // two and no action is without a key.
    Hold(Left);
    EXPECT_FALSE(Dialog().m_waitingForKey);
    EXPECT_EQ(Keys()[CGameSettings::KeyFire], 203);
    EXPECT_EQ(Keys()[CGameSettings::KeyLeft], 29);
    EXPECT_EQ(Caption(CGameSettings::KeyFire), "LEFT");
    EXPECT_EQ(Caption(CGameSettings::KeyLeft), "LCONTROL");
    // A changed caption is centred again at its next draw.
    EXPECT_EQ(Dialog().m_buttons[CGameSettings::KeyFire].m_captionOffsetX, CMenuButton::CentreCaption);

    // Choosing another action while one waits (by the mouse: a key would be
    // bound) gives the first its name back.
    Choose(CGameSettings::KeyDropItem);
    const CMenuButton& next = Dialog().m_buttons[CGameSettings::KeyNextItem];
    harness.Click(next.m_x + 20, next.m_y + 10);
    EXPECT_EQ(Dialog().m_selectedAction, CGameSettings::KeyNextItem);
    EXPECT_EQ(Caption(CGameSettings::KeyDropItem), "SPACE");
    // No action has this key, so it is bound without a swap.
    Hold(KeyA);
    EXPECT_EQ(Keys()[CGameSettings::KeyNextItem], KeyA);
    Hold(Tab);
    EXPECT_EQ(Keys()[CGameSettings::KeyNextItem], KeyA) << "nothing waits any more";
    EXPECT_EQ(Current(), &Dialog());
}

TEST_F(Controls, CancelAndEscapeBringBackTheOpeningsBindingsAndDefaultsTheGamesOwn)
{
    // Makes the opening's bindings differ from the defaults; otherwise Cancel and Defaults would
    // give the same result and the test could not tell them apart.
    Keys()[CGameSettings::KeyFire] = KeyA;
    CMenuDialog::SwitchTo(&Settings(), false);
    CMenuDialog::SwitchTo(&Dialog(), false);
    std::vector<int32_t> opened = Bindings();

    PressButton(CControlsMenu::ButtonDefaults);
    EXPECT_EQ(Bindings(), defaults);
    EXPECT_EQ(Caption(CGameSettings::KeyFire), "LCONTROL");
    // Cancel has two changes to undo, the reset to defaults and this binding, which also moves 203
    // to the next-item action that had Tab.
    Bind(CGameSettings::KeyLeft, Tab);
    PressButton(CControlsMenu::ButtonCancel);
    EXPECT_EQ(Bindings(), opened);
    ExpectClosed();

    // Escape while a key is awaited: it is bound for a moment, and then
    // everything is cancelled.
    Bind(CGameSettings::KeyRight, Tab);
    Choose(CGameSettings::KeyDropHatch);
    harness.Tap(Escape);
    // The bindings are back at once, before the closing fade has run.
    EXPECT_EQ(Bindings(), opened);
    ExpectClosed();

    // OK keeps what was bound.
    Bind(CGameSettings::KeyRight, Tab);
    PressButton(CControlsMenu::ButtonOk);
    EXPECT_EQ(Keys()[CGameSettings::KeyRight], Tab);
    // Right had 205 and the next-item action had Tab, so the swap is kept as a whole, not just the
    // key that was chosen.
    EXPECT_EQ(Keys()[CGameSettings::KeyNextItem], 205);
}

TEST_F(Controls, EnterWhileAKeyIsAwaitedIsBoundAndPressesTheSelectedButtonAgain)
{
    Choose(CGameSettings::KeyDropHatch);
    // One press does two things: the dialog takes Enter as the awaited key, then handles it as a
    // press of the selected button, which waits again.
    harness.Press(Enter);
    harness.Poll();
    EXPECT_EQ(Keys()[CGameSettings::KeyDropHatch], Enter);
    EXPECT_TRUE(Dialog().m_waitingForKey) << "its button, selected, was pressed again";
    EXPECT_EQ(Caption(CGameSettings::KeyDropHatch), "Press a Key...");
    harness.Release(Enter);
    // Binding Enter freed Left Shift, this action's default, so taking it back swaps with no other
    // action.
    Hold(LeftShift);
    EXPECT_EQ(Keys()[CGameSettings::KeyDropHatch], LeftShift);
    EXPECT_FALSE(Dialog().m_waitingForKey);
}
} // namespace
