/*
 * Checks the behaviour all menu dialogs share: selection and presses, hit testing, switching with
 * and without a fade, closing to a parent, the button glow, captions and the stretched frame.
 * Three JournalDialogs write the calls they receive into one journal, so the order of calls across
 * dialogs can be compared as a list. The current dialog, key guard, mouse latches, pending switch,
 * cursor and glow phase are static in CMenuDialog and outlive a single dialog, so tests set those
 * they depend on and give the current place back at the end. Reading the sounds empties them,
 * while the journal grows until a test clears it.
 */
#include "engine/graphics/SpriteFrame.h"
#include "frontend/MenuDialog.h"
#include "frontend/MenuDialogGeneric.h"
#include "tests/frontend/JournalDialog.h"
#include "tests/frontend/MenuHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

class DialogFramework : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.Load();
        b.Load();
        c.Load();
        CMenuDialog::SwitchTo(&a, false);
        // Making a current has already written to the journal, so it is cleared after the switch
        // and each test starts with an empty one.
        journal.clear();
        harness.TakeSounds();
    }
    void TearDown() override
    {
        // The menus own the current place again before the dialogs go.
        CMenuDialog::SwitchTo(&harness.App().m_menuScreen.m_mainMenu, false);
    }

    // Hover and press sounds, as "h" and "p", in order.
    std::string Sounds()
    {
        std::string text;
        // Taking the sounds removes them, so each call reports only what was played since the last
        // one. Some tests call this just to discard sounds.
        for (const MenuHarness::Sound& s : harness.TakeSounds())
            text += s.press ? "p" : "h";
        return text;
    }

    MenuHarness harness;
    // Declared before the dialogs that write to it, so it is built before them and destroyed after
    // them.
    Journal journal;
    JournalDialog a{"a", journal};
    JournalDialog b{"b", journal};
    JournalDialog c{"c", journal};
};

TEST_F(DialogFramework, KeysMoveAndPressOnceAPress)
{
    // A held Down moves once; a new press once more; no move at the last
    // button, and no sound either.
    harness.Press(Down);
    harness.Poll();
    harness.Poll();
    EXPECT_EQ(a.m_selection, 1);
    EXPECT_EQ(Sounds(), "h");
    harness.Release(Down);
    // The guard holds the code of the key being held, which stops later polls from acting on it
    // again. Back at 0, it lets the next press through.
    EXPECT_EQ(CMenuDialog::s_keyGuard, 0);
    harness.Tap(Down);
    EXPECT_EQ(a.m_selection, 2);
    harness.Tap(Down);
    EXPECT_EQ(a.m_selection, 2);
    EXPECT_EQ(Sounds(), "h");

    // Up at 0 does nothing and leaves the guard alone.
    a.m_selection = 0;
    harness.Press(Up);
    EXPECT_EQ(a.m_selection, 0);
    EXPECT_EQ(CMenuDialog::s_keyGuard, 0);
    harness.Release(Up);
    EXPECT_EQ(Sounds(), "");

    // Down from none selects the first.
    a.m_selection = -1;
    harness.Tap(Down);
    EXPECT_EQ(a.m_selection, 0);
    EXPECT_EQ(Sounds(), "h");
    EXPECT_TRUE(journal.empty());
}

TEST_F(DialogFramework, EnterAndKeypadEnterPressTheSelectedEnabledButton)
{
    struct Case
    {
        int key;
        int selection;
        bool enabled;
        Journal calls;
        const char* sounds;
    } cases[] = {
        {Enter, 1, true, {"a button 1"}, "p"},
        {PadEnter, 2, true, {"a button 2"}, "p"},
        {Enter, 1, false, {}, ""},
        // A selection outside the buttons presses nothing.
        {Enter, 3, true, {}, ""},
        {PadEnter, -1, true, {}, ""},
    };
    for (const Case& k : cases)
    {
        journal.clear();
        a.m_selection = k.selection;
        // Only button 1 is ever switched off, so the flag matters just in the cases that select
        // it.
        a.m_buttons[1].m_enabled = k.enabled ? 1 : 0;
        harness.Press(k.key);
        // A second look at the held key must add neither a journal entry nor a sound.
        harness.Poll();
        // The guard is set even when the press found no button to act on.
        EXPECT_EQ(CMenuDialog::s_keyGuard, k.key);
        harness.Release(k.key);
        EXPECT_EQ(journal, k.calls) << k.key << " on " << k.selection;
        EXPECT_EQ(Sounds(), k.sounds) << k.key << " on " << k.selection;
    }
    // The keyboard may select a disabled button.
    a.m_buttons[1].m_enabled = 0;
    a.m_selection = 0;
    harness.Tap(Down);
    EXPECT_EQ(a.m_selection, 1);
}

TEST_F(DialogFramework, EscapeWithoutParentOnlySetsTheGuard)
{
    harness.Press(Escape);
    EXPECT_EQ(CMenuDialog::s_keyGuard, Escape);
    EXPECT_EQ(CMenuDialog::s_pCurrentDialog, &a);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Sounds(), "");
    // Other keys leave the guard as it is.
    harness.Press(Space);
    EXPECT_EQ(CMenuDialog::s_keyGuard, Escape);
    harness.Release(Space);
    harness.Release(Escape);
    EXPECT_EQ(CMenuDialog::s_keyGuard, 0);
}

TEST_F(DialogFramework, HitTestIsStrictlyInsideAndTakesTheFirstEnabledButton)
{
    // Button 0 covers (100, 50) to (258, 77).
    struct Case
    {
        int x, y, hit;
    } cases[] = {
        {100, 60, -1}, {101, 60, 0}, {150, 50, -1}, {150, 51, 0},
        {258, 60, -1}, {257, 60, 0}, {150, 77, -1}, {150, 76, 0},
        {150, 95, 1},  {10, 10, -1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(a.HitTest(k.x, k.y), k.hit) << k.x << ", " << k.y;
    // Overlapping buttons: the first enabled one.
    a.m_buttons[1].m_y = 50;
    EXPECT_EQ(a.HitTest(150, 60), 0);
    // A disabled button does not block the one beneath it; the search goes on to the next.
    a.m_buttons[0].m_enabled = 0;
    EXPECT_EQ(a.HitTest(150, 60), 1);
}

TEST_F(DialogFramework, APressActsOnceAndOnlyOnAButton)
{
    harness.MoveTo(150, 100);
    // Discards the hover sound of the move, so that only the press is heard below.
    Sounds();
    // Three downs with no up between them count as one press, because the button stays latched
    // until its up arrives.
    harness.App().OnMouseButtonDown(0);
    harness.App().OnMouseButtonDown(0);
    harness.App().OnMouseButtonDown(0);
    EXPECT_EQ(journal, Journal{"a button 1"});
    EXPECT_EQ(Sounds(), "p");
    harness.App().OnMouseButtonUp(0);
    harness.App().OnMouseButtonDown(0);
    // The journal was not cleared, so this is the first press plus the one after the release.
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(Sounds(), "p");
    harness.App().OnMouseButtonUp(0);
    // The right button presses nothing.
    harness.App().OnMouseButtonDown(1);
    EXPECT_EQ(journal.size(), 2u);

    journal.clear();
    harness.Click(400, 400);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Sounds(), "");
}

TEST_F(DialogFramework, HoverSoundsOnlyWhenTheSelectionChanges)
{
    a.m_selection = 0;
    harness.MoveTo(150, 60);
    EXPECT_EQ(Sounds(), "") << "already selected";
    harness.MoveTo(150, 100);
    EXPECT_EQ(a.m_selection, 1);
    EXPECT_EQ(Sounds(), "h");
    // Still over button 1, so the selection does not change and nothing sounds.
    harness.MoveTo(160, 101);
    EXPECT_EQ(Sounds(), "");
    // Off every button the selection stays.
    harness.MoveTo(500, 400);
    EXPECT_EQ(a.m_selection, 1);
    EXPECT_EQ(Sounds(), "");
}

TEST_F(DialogFramework, TheMenuCursorStaysOnTheScreen)
{
    // Full screen: the motion moves it, within 0-768 and 0-568.
    harness.App().m_fullScreen = 1;
    CMenuDialog::s_cursorX = 100;
    CMenuDialog::s_cursorY = 100;
    harness.App().OnMouseMove(-2000, -2000);
    EXPECT_EQ(CMenuDialog::s_cursorX, 0);
    EXPECT_EQ(CMenuDialog::s_cursorY, 0);
    harness.App().OnMouseMove(5000, 5000);
    EXPECT_EQ(CMenuDialog::s_cursorX, 768);
    EXPECT_EQ(CMenuDialog::s_cursorY, 568);
    // The motion is applied to the limited position, not to where the overshoot would have ended:
    // 768 - 10 = 758 and 568 - 3 = 565.
    harness.App().OnMouseMove(-10, -3);
    EXPECT_EQ(CMenuDialog::s_cursorX, 758);
    EXPECT_EQ(CMenuDialog::s_cursorY, 565);
}

TEST_F(DialogFramework, AFadedSwitchKeepsTheOldDialogUntilItsFadeEnds)
{
    // A faded switch only notes the next dialog and starts the fade-out (direction 0).
    // UpdateSwitch makes the change once that fade is no longer active.
    CMenuDialog::SwitchTo(&b, true);
    EXPECT_EQ(CMenuDialog::s_pCurrentDialog, &a);
    ASSERT_TRUE(g_pGraphicsLayer->m_fadeActive);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDirection, 0);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDuration, 150.0f);
    // Still fed: the keys go to the old dialog.
    harness.Tap(Down);
    EXPECT_EQ(a.m_selection, 1);
    CMenuDialog::UpdateSwitch();
    EXPECT_EQ(CMenuDialog::s_pCurrentDialog, &a) << "the fade-out runs";

    // A second faded switch takes the place of the first and starts the
    // fade again.
    g_pGraphicsLayer->m_fadeElapsed = 100.0f;
    CMenuDialog::SwitchTo(&c, true);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeElapsed, 0.0f);
    // Stands for the end of the fade-out, without running frames for it.
    g_pGraphicsLayer->m_fadeActive = 0;
    CMenuDialog::UpdateSwitch();
    EXPECT_EQ(CMenuDialog::s_pCurrentDialog, &c);
    // b was replaced while it waited, so it is neither activated nor deactivated. The old dialog
    // hears of the change before the new one.
    EXPECT_EQ(journal, (Journal{"a deactivate", "c activate"}));
    EXPECT_TRUE(g_pGraphicsLayer->m_fadeActive);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDirection, 1);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDuration, 150.0f);
    EXPECT_EQ(CMenuDialog::s_switchPending, 0);

    // To the current dialog: nothing, no fade.
    journal.clear();
    // Stops the fade-in of the last switch, so an active fade after the next call could only come
    // from that call.
    g_pGraphicsLayer->m_fadeActive = 0;
    CMenuDialog::SwitchTo(&c, true);
    EXPECT_FALSE(g_pGraphicsLayer->m_fadeActive);
    EXPECT_EQ(CMenuDialog::s_switchPending, 0);

    // Without a fade: at once, and the old dialog hears nothing.
    CMenuDialog::SwitchTo(&b, false);
    EXPECT_EQ(CMenuDialog::s_pCurrentDialog, &b);
    EXPECT_EQ(journal, Journal{"b activate"});
}

TEST(DialogSwitchWithoutGraphics, IsAtOnce)
{
    MenuHarness harness(false);
    Journal journal;
    JournalDialog a{"a", journal}, b{"b", journal};
    // A fade is asked for, but with no graphics layer to run it the switch happens inside the
    // call. As with an unfaded switch, the old dialog gets no deactivate.
    CMenuDialog::SwitchTo(&a, true);
    CMenuDialog::SwitchTo(&b, true);
    EXPECT_EQ(CMenuDialog::s_pCurrentDialog, &b);
    EXPECT_EQ(CMenuDialog::s_switchPending, 0);
    EXPECT_EQ(journal, (Journal{"a activate", "b activate"}));
    // a and b are locals and are destroyed before the harness, so the static current pointer must
    // be moved off them first.
    CMenuDialog::SwitchTo(&harness.App().m_menuScreen.m_mainMenu, false);
}

TEST_F(DialogFramework, CloseReturnsToTheParentUnlessItMovedOnItself)
{
    // b is a's child.
    b.m_pParent = &a;
    CMenuDialog::SwitchTo(&b, false);
    journal.clear();
    b.Close();
    // The parent is told first, and the return to it is then a faded switch: a is only the next
    // dialog until Settle has run the fade.
    EXPECT_EQ(journal, Journal{"a child closed"});
    EXPECT_EQ(CMenuDialog::s_pNextDialog, &a);
    harness.Settle();
    EXPECT_EQ(CMenuDialog::s_pCurrentDialog, &a);

    // Close handled: no return.
    CMenuDialog::SwitchTo(&b, false);
    // The parent now reports the close as handled, so Close starts no switch and b stays current.
    a.handleClose = true;
    b.Close();
    EXPECT_FALSE(CMenuDialog::s_switchPending);
    EXPECT_EQ(CMenuDialog::s_pCurrentDialog, &b);

    // The parent points the child at another dialog: Close goes there.
    a.handleClose = false;
    // The parent changes b's m_pParent while it is being told of the close. Close must therefore
    // read the parent after that call, or it would return to a.
    a.repointTo = &c;
    b.Close();
    harness.Settle();
    EXPECT_EQ(CMenuDialog::s_pCurrentDialog, &c);
    EXPECT_EQ(b.m_pParent, &c);
}

TEST_F(DialogFramework, TheLatchesGoAtAChangeOfStateButAHeldKeyKeepsItsGuard)
{
    CMenuDialog::s_mouseLatches[0] = CMenuDialog::s_mouseLatches[2] = 1;
    harness.Press(Enter); // presses a's button 0 and sets the guard
    // Drops the entry of button 0, so anything found after the poll below is a second press.
    journal.clear();
    CMenuDialog::ResetInputLatches();
    EXPECT_EQ(CMenuDialog::s_mouseLatches[0], 0);
    EXPECT_EQ(CMenuDialog::s_mouseLatches[2], 0);
    // Were the guard cleared with the latches, the next poll would see Enter down as a new press
    // and act on it in the new state.
    EXPECT_EQ(CMenuDialog::s_keyGuard, Enter) << "Enter is still held";
    harness.Poll();
    EXPECT_TRUE(journal.empty());
    harness.Release(Enter);
    EXPECT_EQ(CMenuDialog::s_keyGuard, 0);

    // A guard whose key is up again goes.
    CMenuDialog::s_keyGuard = Down;
    CMenuDialog::ResetInputLatches();
    EXPECT_EQ(CMenuDialog::s_keyGuard, 0);
}

// The button's glow: one phase for every button, advanced by the frame time
// while a selected, enabled button is drawn.
TEST_F(DialogFramework, TheSelectedButtonPulsesAndDisabledOnesFade)
{
    CMenuButton& first = a.m_buttons[0];
    // The phase is static and may have been moved by earlier drawing, so it is set to a known
    // start.
    CMenuDialog::s_pulsePhase = 0.0;
    // The phase advances by one radian per 1000 ms, so this single frame takes it from 0 to 1.
    harness.App().m_frameTime = 1000.0;
    a.m_selection = 0;
    harness.ClearDraws();
    a.Render();
    auto highlight = harness.DrawsOf(first.m_highlightSprite);
    ASSERT_EQ(highlight.size(), 1u);
    EXPECT_EQ(highlight[0].colour, 163u << 24 | 0xFFFFFFu); // |cos 1| x 200 + 55 = 163.06
    EXPECT_EQ(highlight[0].translation.x, 100.0f);
    EXPECT_EQ(highlight[0].translation.y, 50.0f);
    EXPECT_EQ(harness.DrawsOf(a.m_buttons[1].m_normalSprite)[0].colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(static_cast<float>(CMenuDialog::s_pulsePhase), 1.0f);

    // The glow goes on from where it was on the next button.
    a.m_selection = 1;
    harness.App().m_frameTime = 500.0;
    harness.ClearDraws();
    a.Render();
    // The phase is now 1 + 0.5 = 1.5. |cos 1.5| is about 0.0707, which gives 0.0707 x 200 + 55 =
    // 69.1, cut to an alpha of 69.
    const uint32_t alpha = static_cast<uint32_t>(std::fabs(std::cos(1.5f)) * 200.0f + 55.0f);
    EXPECT_EQ(harness.DrawsOf(a.m_buttons[1].m_highlightSprite)[0].colour, alpha << 24 | 0xFFFFFFu);

    // Disabled, or nothing selected: faded or plain, and the phase stands.
    a.m_buttons[1].m_enabled = 0;
    harness.ClearDraws();
    a.Render();
    EXPECT_TRUE(harness.DrawsOf(a.m_buttons[1].m_highlightSprite).empty());
    // Button 1 is still the selected one, but being disabled it shows its normal sprite at about
    // half alpha instead of the glow.
    EXPECT_EQ(harness.DrawsOf(a.m_buttons[1].m_normalSprite)[0].colour, 0x80FFFFFFu);
    a.m_selection = -1;
    a.Render();
    // Two renders with a frame time of 500 have passed since, and neither moved the phase.
    EXPECT_FLOAT_EQ(static_cast<float>(CMenuDialog::s_pulsePhase), 1.5f);
}

TEST_F(DialogFramework, CaptionsAreCentredWithTheCurrentFontAndAgainWhenChanged)
{
    CBitmapFont* font = g_pGraphicsLayer->m_pCurrentFont;
    ASSERT_NE(font, nullptr) << "the menu screen's font";
    CMenuButton& button = a.m_buttons[2];
    button.SetCaption("OK");
    a.m_selection = -1;
    harness.ClearDraws();
    a.Render();
    int32_t width = 0, height = 0;
    font->MeasureText("OK", width, height);
    // Both halves are rounded down separately, so an odd width matters: for 21 this is 79 - 10 =
    // 69, while (158 - 21) / 2 would be 68.
    EXPECT_EQ(button.m_captionOffsetX, 158 / 2 - width / 2);
    EXPECT_EQ(button.m_captionOffsetY, 27 / 2 - height / 2);
    auto glyphs = harness.DrawsOf(*font->GetSprite());
    // One draw for each letter of "OK"; the dialog's other buttons add no glyphs of their own.
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].translation.x, static_cast<float>(100 + button.m_captionOffsetX));
    EXPECT_EQ(glyphs[0].colour, 0xFFFFFFFFu);

    button.SetCaption("CANCEL");
    a.Render();
    font->MeasureText("CANCEL", width, height);
    // The new offset is worked out during the render, since the text is measured with the font
    // current at that time.
    EXPECT_EQ(button.m_captionOffsetX, 158 / 2 - width / 2);

    // A disabled button's caption at half alpha.
    button.m_enabled = 0;
    harness.ClearDraws();
    a.Render();
    for (const auto& glyph : harness.DrawsOf(*font->GetSprite()))
        EXPECT_EQ(glyph.colour, 0x80FFFFFFu);
}

// The least a framed dialog needs: with no buttons, a render leaves just the frame and the title
// to examine.
class FramedDialog : public CMenuDialogGeneric
{
public:
    int GetButtonCount() override { return 0; }
    void OnButton(int) override {}
};

TEST_F(DialogFramework, TheFrameIsCutIntoNinePiecesStretchedToItsSize)
{
    FramedDialog framed;
    framed.Load();
    framed.SetRect(200, 72, 440, 516);
    framed.m_title.Assign("Settings");
    harness.ClearDraws();
    framed.Render();
    auto pieces = harness.DrawsOf(framed.m_frameSprite);
    struct Piece
    {
        platform::Rect source;
        // Position and scale of each piece. With a rectangle of 440 by 516 at (200, 72) and
        // corners of 32, the right column is at 200 + 440 - 32 = 608 and the bottom row at 72 +
        // 516 - 32 = 556. The gaps between corners are 440 - 64 = 376 and 516 - 64 = 452, and
        // one-pixel strips are stretched to fill them. The corners come first, then top and
        // bottom, the two sides, and the centre from a single pixel.
        float x, y, sx, sy;
    } wanted[] = {
        {{0, 0, 32, 32}, 200, 72, 1, 1},      {{32, 0, 64, 32}, 608, 72, 1, 1},
        {{0, 32, 32, 64}, 200, 556, 1, 1},    {{32, 32, 64, 64}, 608, 556, 1, 1},
        {{32, 0, 33, 32}, 232, 72, 376, 1},   {{32, 32, 33, 64}, 232, 556, 376, 1},
        {{0, 31, 32, 32}, 200, 104, 1, 452},  {{32, 31, 64, 32}, 608, 104, 1, 452},
        {{32, 31, 33, 32}, 232, 104, 376, 452},
    };
    ASSERT_EQ(pieces.size(), std::size(wanted));
    // Pieces are compared by position in the list, so the order of drawing is checked too.
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const auto& got = pieces[i];
        const Piece& w = wanted[i];
        EXPECT_EQ(got.source.left, w.source.left) << i;
        EXPECT_EQ(got.source.top, w.source.top) << i;
        EXPECT_EQ(got.source.right, w.source.right) << i;
        EXPECT_EQ(got.source.bottom, w.source.bottom) << i;
        EXPECT_EQ(got.translation.x, w.x) << i;
        EXPECT_EQ(got.translation.y, w.y) << i;
        // A piece may be drawn without any scaling, which counts as a scale of 1.
        EXPECT_EQ(got.hasScaling ? got.scaling.x : 1.0f, w.sx) << i;
        EXPECT_EQ(got.hasScaling ? got.scaling.y : 1.0f, w.sy) << i;
        EXPECT_EQ(got.colour, 0xFFFFFFFFu) << i;
    }
    // The title above the frame's left corner.
    auto glyphs = harness.DrawsOf(*g_pGraphicsLayer->m_pCurrentFont->GetSprite());
    ASSERT_FALSE(glyphs.empty());
    // The title starts 10 to the right of the frame's left edge at 200.
    EXPECT_EQ(glyphs[0].translation.x, 210.0f);
    framed.Unload();
}
} // namespace
