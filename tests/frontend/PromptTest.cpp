/*
 * Drives the OK and CANCEL prompt, the name prompt and the menu check box with simulated input,
 * and checks what they answer and draw. The prompt tests switch from a journal-keeping dialog to
 * the prompt, press keys or click, and then read the journal, the result and the recorded draws.
 * The dialogs share static state such as the key guard, so each opening goes through the same
 * dialog and empties the records. The check box tests call the box directly and work out positions
 * from the label width in the current font.
 */
#include "frontend/InputPromptDialog.h"
#include "frontend/MenuCheckBox.h"
#include "frontend/PromptDialog.h"
#include "tests/frontend/JournalDialog.h"
#include "tests/frontend/MenuHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace
{
// A prompt opened by a dialog that notes its closing, on the menu screen.
class Prompts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        opener.Load();
        prompt.Load();
        input.Load();
        prompt.m_pParent = &opener;
        input.m_pParent = &opener;
    }
    void TearDown() override
    {
        // The menu goes back to the main menu first, so that neither prompt is the current dialog
        // while it is unloaded.
        CMenuDialog::SwitchTo(&harness.App().m_menuScreen.m_mainMenu, false);
        prompt.Unload();
        input.Unload();
    }
    // Goes through the opener each time, so a prompt left open by the last case is entered afresh.
    // The journal and the sounds are emptied last, because the switches themselves may add to
    // them.
    void Open(CMenuDialog& dialog)
    {
        CMenuDialog::SwitchTo(&opener, false);
        CMenuDialog::SwitchTo(&dialog, false);
        journal.clear();
        harness.TakeSounds();
    }
    // The whole journal is compared, so a second closing or any other entry also makes this false.
    bool Closed() const { return journal == Journal{"opener child closed"}; }

    // Declared first, so the harness is built before the dialogs and destroyed after them. The
    // journal likewise comes before the opener, which is given it on construction.
    MenuHarness harness;
    Journal journal;
    JournalDialog opener{"opener", journal};
    CPromptDialog prompt;
    CInputPromptDialog input;
};

TEST_F(Prompts, EscapeCancelsAndEnterAnswersWithTheSelection)
{
    struct Case
    {
        int key;
        int selection;
        int result;
    } cases[] = {{Escape, 0, CPromptDialog::Cancel}, {Enter, 0, CPromptDialog::Ok}, {Enter, 1, CPromptDialog::Cancel},
                 {PadEnter, 0, CPromptDialog::Ok}};
    for (const Case& c : cases)
    {
        prompt.SetText("Are you sure you wish to exit?", "");
        Open(prompt);
        // The third case follows one that ended in Ok, so this also shows that the old answer does
        // not survive a new opening.
        EXPECT_EQ(prompt.m_result, CPromptDialog::Cancel) << "until answered";
        prompt.m_selection = c.selection;
        harness.Tap(c.key);
        EXPECT_TRUE(Closed()) << c.key;
        EXPECT_EQ(prompt.m_result, c.result) << c.key << " on " << c.selection;
    }
}

TEST_F(Prompts, LeftAndRightStepOnceAPressWithoutSound)
{
    Open(prompt);
    prompt.m_selection = 0;
    harness.Press(Right);
    harness.Poll();
    EXPECT_EQ(prompt.m_selection, 1);
    // The guard holds the scan code of the key that is down.
    EXPECT_EQ(CMenuDialog::s_keyGuard, Right);
    // Left while Right is held: a press of its own.
    harness.Press(Left);
    EXPECT_EQ(prompt.m_selection, 0);
    harness.Release(Left);
    harness.Release(Right);
    // The selection stops at both ends and does not wrap: Left at 0 stays at 0, and two taps of
    // Right give 1 and 1 again.
    harness.Tap(Left);
    EXPECT_EQ(prompt.m_selection, 0) << "already the first";
    harness.Tap(Right);
    harness.Tap(Right);
    EXPECT_EQ(prompt.m_selection, 1) << "already the last";
    EXPECT_TRUE(harness.TakeSounds().empty());
    EXPECT_TRUE(journal.empty());
}

TEST_F(Prompts, TheBandShowsTheTitleCentredAndTheMessageSmaller)
{
    prompt.SetText("Are you sure you wish to exit?", "Tip");
    Open(prompt);
    CBitmapFont* font = g_pGraphicsLayer->m_pCurrentFont;
    int32_t width = 0, height = 0;
    font->MeasureText("Are you sure you wish to exit?", width, height);
    // The title is centred on x = 400. A title 300 pixels wide would start at 400 - 150 = 250; an
    // odd width is halved downwards.
    EXPECT_EQ(prompt.m_titleX, 400 - width / 2);
    harness.ClearDraws();
    prompt.Render();
    auto band = harness.DrawsOf(prompt.m_background);
    ASSERT_EQ(band.size(), 1u);
    EXPECT_EQ(band[0].translation.x, 0.0f);
    EXPECT_EQ(band[0].translation.y, 184.0f);
    auto glyphs = harness.DrawsOf(*font->GetSprite());
    ASSERT_FALSE(glyphs.empty());
    // The first glyph recorded is the title's, so the title has to be drawn before the message in
    // this font.
    EXPECT_EQ(glyphs.front().translation.x, static_cast<float>(prompt.m_titleX));
    // The message at (22, 329), scaled 0.8.
    auto small = std::find_if(glyphs.begin(), glyphs.end(), [](const auto& g) { return g.scaling.x == 0.8f; });
    ASSERT_NE(small, glyphs.end());
    EXPECT_EQ(small->translation.x, 22.0f);
    // One glyph for each letter of "Tip". The title must not use the scale 0.8, or its glyphs
    // would be counted too.
    EXPECT_EQ(std::count_if(glyphs.begin(), glyphs.end(), [](const auto& g) { return g.scaling.x == 0.8f; }), 3);
    EXPECT_EQ(prompt.m_buttons[0].m_x, 460);
    EXPECT_EQ(prompt.m_buttons[0].m_y, 384);
    EXPECT_EQ(prompt.m_buttons[1].m_x, 630);
    EXPECT_EQ(prompt.m_buttons[1].m_y, 384);
    EXPECT_STREQ(prompt.m_buttons[0].m_caption.CStr(), "OK");
    EXPECT_STREQ(prompt.m_buttons[1].m_caption.CStr(), "CANCEL");
}

// Typing into the name prompt: what each sequence of presses leaves.
TEST_F(Prompts, TheInputPromptTakesOneKeyAtATime)
{
    // Each row starts from a preset text and a maximum length, plays its keys, and gives the text,
    // whether the prompt closed and its result. A maximum of 0 sets no limit here: the rows that
    // have it still accept letters.
    struct Case
    {
        const char* name;
        const char* preset;
        int maximum;
        std::function<void(MenuHarness&)> keys;
        const char* text;
        bool closed;
        int result;
    } cases[] = {
        {"a letter", "", 0, [](MenuHarness& h) { h.Tap(KeyA); }, "a", false, 0},
        {"Shift and a letter", "", 0,
         [](MenuHarness& h) {
             // Shift is held like any other key but does not block the letter typed with it. Both
             // Shift keys are tried, one with a frame between and one without, and the two letters
             // come out as "AB".
             h.Press(LeftShift);
             h.Poll();
             h.Tap(KeyA);
             h.Release(LeftShift);
             h.Press(RightShift);
             h.Tap(KeyB);
             h.Release(RightShift);
         },
         "AB", false, 0},
        {"a held letter", "", 0,
         [](MenuHarness& h) {
             // The press and two further polls see the same key down, yet only one letter is
             // added: there is no repeat.
             h.Press(KeyA);
             h.Poll();
             h.Poll();
             h.Release(KeyA);
         },
         "a", false, 0},
        {"a key while another is held", "", 0,
         [](MenuHarness& h) {
             // B goes down while A still holds the guard, so it is dropped and the text stays "a".
             // The arrows of the plain prompt differ: there a second key counts at once.
             h.Press(KeyA);
             h.Press(KeyB);
             h.Release(KeyB);
             h.Release(KeyA);
         },
         "a", false, 0},
        {"Backspace", "ab", 0, [](MenuHarness& h) { h.Tap(Backspace); }, "a", false, 0},
        {"Backspace on nothing", "", 0, [](MenuHarness& h) { h.Tap(Backspace); }, "", false, 0},
        {"Up, Down and keypad Enter", "ab", 0,
         [](MenuHarness& h) {
             // None of these three changes the text or closes the prompt. Keypad Enter answers the
             // plain prompt but not this one.
             h.Tap(Up);
             h.Tap(Down);
             h.Tap(PadEnter);
         },
         "ab", false, 0},
        {"Enter on nothing", "", 0, [](MenuHarness& h) { h.Tap(Enter); }, "", false, 0},
        {"Enter", "ab", 0, [](MenuHarness& h) { h.Tap(Enter); }, "ab", true, 0},
        {"Escape", "ab", 0, [](MenuHarness& h) { h.Tap(Escape); }, "ab", true, 0},
        {"the maximum length", "ab", 3,
         [](MenuHarness& h) {
             // With "ab" preset and a maximum of 3, the A makes "aba" and the B is refused.
             h.Tap(KeyA);
             h.Tap(KeyB);
         },
         "aba", false, 0},
    };
    for (const Case& c : cases)
    {
        // The same dialog serves all the rows, so the limit and the text are set anew before each
        // opening.
        input.m_maximumLength = c.maximum;
        input.m_text.Assign(c.preset);
        Open(input);
        c.keys(harness);
        // An empty text is compared as "" by its length, without relying on what CStr() gives for
        // it.
        EXPECT_STREQ(input.m_text.GetLength() ? input.m_text.CStr() : "", c.text) << c.name;
        EXPECT_EQ(Closed(), c.closed) << c.name;
        EXPECT_EQ(input.m_result, c.result) << c.name;
        EXPECT_EQ(input.m_selection, 0) << c.name;
        // The guard is static and would carry over to the next row; 0 means that no key is still
        // held.
        EXPECT_EQ(CMenuDialog::s_keyGuard, 0) << c.name;
    }
}

TEST_F(Prompts, TheInputPromptsButtons)
{
    // OK on an empty text is ignored; CANCEL closes whatever was typed.
    input.m_text.Assign("");
    Open(input);
    // The point (470, 390) lies on OK and (640, 390) on CANCEL. The empty journal shows that the
    // first click did not close the prompt.
    harness.Click(470, 390);
    EXPECT_TRUE(journal.empty());
    input.m_text.Assign("Zed");
    harness.Click(640, 390);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(input.m_result, CPromptDialog::Cancel);
    // Cancelling keeps the typed text, so a caller has to look at m_result before using it.
    EXPECT_STREQ(input.m_text.CStr(), "Zed");
}

TEST_F(Prompts, TheInputPromptDrawsTheTextAndABlinkingCaretAfterIt)
{
    input.m_text.Assign("Ab");
    input.m_caretPhase = 0.0f;
    Open(input);
    harness.App().m_frameTime = 100.0; // caret phase 1.0
    harness.ClearDraws();
    input.Render();
    auto text = harness.DrawsOf(input.m_entryFont.m_sprite);
    // The typed text has a font of its own, so its sprite's draws are just the two letters,
    // without title or caret.
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[0].translation.x, 20.0f);
    EXPECT_EQ(text[0].colour, 0xFFFFFFFFu);
    int32_t width = 0, height = 0;
    input.m_entryFont.MeasureText("Ab", width, height);
    // The caret in the screen's font, after the title's glyphs.
    CBitmapFont* font = g_pGraphicsLayer->m_pCurrentFont;
    ASSERT_NE(font, &input.m_entryFont) << "the screen's font is restored";
    auto screen = harness.DrawsOf(*font->GetSprite());
    ASSERT_FALSE(screen.empty());
    bool caret = false;
    // The caret is found by its place, right after the text that starts at x = 20. Its alpha runs
    // from 55 to 255 with the cosine of the phase: at 1.0 it is 0.54 * 200 + 55, cut to 163. The
    // flag makes the test fail if no glyph stands there.
    for (const auto& glyph : screen)
        if (glyph.translation.x == static_cast<float>(20 + width))
        {
            caret = true;
            EXPECT_EQ(glyph.colour >> 24, static_cast<uint32_t>(std::fabs(std::cos(1.0f)) * 200.0f + 55.0f));
        }
    EXPECT_TRUE(caret);
}

class CheckBoxes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last argument chooses the layout: true puts the cell to the left of the label, false
        // to the right of it.
        boxFirst.Setup(100, 50, "V-Sync", true);
        labelFirst.Setup(100, 150, "Full Screen", false);
        boxFirst.Load();
        labelFirst.Load();
        int32_t height = 0;
        g_pGraphicsLayer->m_pCurrentFont->MeasureText("Full Screen", labelWidth, height);
    }

    MenuHarness harness;
    CMenuCheckBox boxFirst;
    CMenuCheckBox labelFirst;
    int32_t labelWidth = 0;
};

TEST_F(CheckBoxes, OnlyTheCellInsideItsEdgesToggles)
{
    const int cell = 110 + labelWidth; // label, 10 pixels, then the cell
    // The cell is 16 pixels square and starts 4 below the given y, and a click must fall strictly
    // inside it. For the first box that is x 101 to 115 and y 55 to 69; 100, 116, 54 and 70 miss.
    // A click on the label misses too.
    struct Case
    {
        CMenuCheckBox* box;
        int x, y;
        bool toggles;
    } cases[] = {
        {&boxFirst, 100, 60, false},       {&boxFirst, 101, 60, true},        {&boxFirst, 115, 60, true},
        {&boxFirst, 116, 60, false},       {&boxFirst, 105, 54, false},       {&boxFirst, 105, 55, true},
        {&boxFirst, 105, 69, true},        {&boxFirst, 105, 70, false},       {&boxFirst, 130, 60, false},
        {&labelFirst, cell, 160, false},   {&labelFirst, cell + 1, 160, true}, {&labelFirst, cell + 15, 160, true},
        {&labelFirst, cell + 16, 160, false}, {&labelFirst, cell + 5, 154, false}, {&labelFirst, cell + 5, 170, false},
        {&labelFirst, 105, 160, false},
    };
    for (const Case& c : cases)
    {
        // The boxes keep their state from case to case, so the test compares with the state just
        // before the click.
        const bool before = c.box->IsChecked();
        EXPECT_EQ(c.box->OnMouseButtonDown(0, c.x, c.y), c.toggles) << c.x << ", " << c.y;
        EXPECT_EQ(c.box->IsChecked() != before, c.toggles) << c.x << ", " << c.y;
        // Without the release the box would take the next case's click as still held and ignore
        // it.
        c.box->OnMouseButtonUp(0);
    }
}

TEST_F(CheckBoxes, OneToggleAPressAndNoneWhileDisabled)
{
    EXPECT_TRUE(boxFirst.OnMouseButtonDown(0, 105, 60));
    EXPECT_FALSE(boxFirst.OnMouseButtonDown(0, 105, 60)) << "held";
    EXPECT_TRUE(boxFirst.IsChecked());
    // Only the release of button 0 ends the press, so after this one the box still counts as held.
    boxFirst.OnMouseButtonUp(1);
    EXPECT_FALSE(boxFirst.OnMouseButtonDown(0, 105, 60)) << "another button's release";
    boxFirst.OnMouseButtonUp(0);
    EXPECT_FALSE(boxFirst.OnMouseButtonDown(1, 105, 60)) << "the right button";
    EXPECT_TRUE(boxFirst.OnMouseButtonDown(0, 105, 60));
    EXPECT_FALSE(boxFirst.IsChecked());
    boxFirst.OnMouseButtonUp(0);

    boxFirst.m_enabled = 0;
    EXPECT_FALSE(boxFirst.OnMouseButtonDown(0, 105, 60));
    EXPECT_FALSE(boxFirst.IsChecked());
}

TEST_F(CheckBoxes, DrawnByTheirLayoutAndFadedWhenDisabled)
{
    CBitmapFont* font = g_pGraphicsLayer->m_pCurrentFont;
    // The cell picture is the left 16 pixels of the sprite when unchecked and the next 16 when
    // checked. With the cell first, the label starts at 100 + 16 + 2 = 118. A disabled box draws
    // cell and label with alpha 0x80, about half.
    struct Case
    {
        CMenuCheckBox* box;
        bool checked, enabled;
        int cellX, cellY, labelX;
        platform::Rect cell;
        uint32_t colour;
    } cases[] = {
        {&boxFirst, false, true, 100, 54, 118, {0, 0, 16, 16}, 0xFFFFFFFFu},
        {&boxFirst, true, false, 100, 54, 118, {16, 0, 32, 16}, 0x80FFFFFFu},
        {&labelFirst, true, true, 110 + labelWidth, 154, 100, {16, 0, 32, 16}, 0xFFFFFFFFu},
        {&labelFirst, false, false, 110 + labelWidth, 154, 100, {0, 0, 16, 16}, 0x80FFFFFFu},
    };
    for (const Case& c : cases)
    {
        c.box->SetChecked(c.checked);
        c.box->m_enabled = c.enabled ? 1 : 0;
        harness.ClearDraws();
        c.box->Draw();
        // The cell comes from the box's own sprite and the label from the font's, so the two can
        // be checked apart.
        auto cells = harness.DrawsOf(c.box->m_sprite);
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(cells[0].translation.x, static_cast<float>(c.cellX));
        EXPECT_EQ(cells[0].translation.y, static_cast<float>(c.cellY));
        EXPECT_EQ(cells[0].source.left, c.cell.left);
        EXPECT_EQ(cells[0].source.right, c.cell.right);
        EXPECT_EQ(cells[0].colour, c.colour);
        auto label = harness.DrawsOf(*font->GetSprite());
        ASSERT_FALSE(label.empty());
        EXPECT_EQ(label[0].translation.x, static_cast<float>(c.labelX));
        EXPECT_EQ(label[0].colour, c.colour);
    }
}
} // namespace
