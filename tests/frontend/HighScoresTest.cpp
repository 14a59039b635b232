/*
 * Drives the local high-score flow from the end of a game to the table. A total handed over either
 * brings back the plain main menu or opens the name prompt; accepting the prompt writes name and
 * score into the settings' table and shows the scores dialog with the new row marked. The tests
 * feed keys, clicks and frame times through the harness, then compare the current dialog, the
 * settings and the recorded draws. Within one test the table and the last typed name carry over
 * from one finished game to the next, so the order of the calls matters.
 */
#include "frontend/MenuScreen.h"
#include "tests/frontend/MenuHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
class HighScores : public ::testing::Test
{
protected:
    CMainMenu& MainMenu() { return harness.App().m_menuScreen.m_mainMenu; }
    CHighScoresMenu& Scores() { return MainMenu().m_highScores; }
    CInputPromptDialog& Prompt() { return Scores().m_namePrompt; }
    CGameSettings& Settings() { return harness.App().m_settings; }
    // One static pointer serves all dialogs, so comparing addresses with it tells which one is
    // shown.
    static CMenuDialog* Current() { return CMenuDialog::s_pCurrentDialog; }

    // A finished game with this total, as every end of a game hands it over.
    void EndGame(int32_t total)
    {
        // Leaves the main menu first, so that finding the app back in it shows that the hand-over
        // did it.
        harness.App().SetState(1);
        CHighScoresMenu::HandOverScore(total);
        harness.Settle();
    }
    void Type(const std::string& keys)
    {
        // Capitals name keys, not letters: no shift is held, so "A,B" arrives as a, comma, b. A
        // character outside these three taps key 0.
        for (char c : keys)
            harness.Tap(c == ',' ? 51 : c == 'A' ? KeyA : c == 'B' ? KeyB : 0);
    }

    // gtest builds the fixture anew for each test, so each starts with its own harness.
    MenuHarness harness;
};

TEST_F(HighScores, ATotalNotBeatingTheLastRowGoesStraightToTheMainMenu)
{
    // The last of the fifteen rows holds 1000, and an equal total does not qualify; 1001 below is
    // the smallest that does.
    EndGame(1000);
    EXPECT_EQ(harness.App().m_gameState, GameState::MainMenu);
    EXPECT_EQ(Current(), &MainMenu());
    EXPECT_EQ(Scores().m_enterName, 0);
    EXPECT_EQ(Settings().m_localScores[14].score, 1000);

    EndGame(1001);
    EXPECT_EQ(Current(), &Prompt());
    EXPECT_EQ(Scores().m_pendingScore, 1001);
    EXPECT_EQ(Scores().m_enterName, 0) << "taken by the dialog's activation";
    EXPECT_STREQ(Prompt().m_title.CStr(), "Congratulations you achieved a top score, please type in your name!");
    EXPECT_EQ(Prompt().m_text.GetLength(), 0) << "no name typed before";
}

TEST_F(HighScores, OkEntersTheNameAndTheNextEntryOffersItAgain)
{
    // Set before the game ends, because the prompt takes its text from here when it opens.
    std::snprintf(Settings().m_lastTypedName, sizeof Settings().m_lastTypedName, "%s", "BAB");
    EndGame(12000);
    ASSERT_EQ(Current(), &Prompt());
    EXPECT_STREQ(Prompt().m_text.CStr(), "BAB");
    harness.Tap(Enter);
    harness.Settle();
    EXPECT_EQ(Current(), &Scores()) << "the prompt returns to the table";
    // Its first row of the score is the new one, in front of the older 12000.
    EXPECT_EQ(Scores().m_highlight, 3);
    EXPECT_STREQ(Settings().m_localScores[3].name, "BAB");
    EXPECT_EQ(Settings().m_localScores[3].score, 12000);
    // The older 12000 moved down one row and kept its dotted name.
    EXPECT_STREQ(Settings().m_localScores[4].name, "...................");
    EXPECT_EQ(Settings().m_localScores[4].score, 12000);
    EXPECT_STREQ(Settings().m_lastTypedName, "BAB");

    // The blinking row: white at |sin| of a phase going on 0.01 a
    // millisecond; every other row opaque.
    CMainFont& font = harness.App().m_menuScreen.m_font;
    // Draws pile up until cleared; only those of the next frame may count.
    harness.ClearDraws();
    const float before = Scores().m_blinkPhase;
    harness.Step(1, 100.0);
    EXPECT_FLOAT_EQ(Scores().m_blinkPhase - before, 1.0f);
    // Alpha is cut to a whole number and put in the top byte over white. A phase of 1.0 gives
    // |sin| 0.841, so 214 and the colour 0xD6FFFFFF. The phase is read after the step, as the row
    // is drawn with the phase already moved on.
    const uint32_t blink = (static_cast<uint32_t>(std::fabs(std::sin(Scores().m_blinkPhase)) * 255.0f) << 24) |
                           0xFFFFFFu;
    // The glyphs of a row share one y, so the set's size is the number of rows.
    std::set<float> rows;
    for (const auto& glyph : harness.DrawsOf(font.m_sprite))
    {
        const float y = glyph.translation.y;
        // The font also draws text outside the table. The rows lie from 93 up to, but not
        // including, 468; row 3 is at 168.
        if (y < 93.0f || y >= 93.0f + 15 * 25)
            continue;
        rows.insert(y);
        EXPECT_EQ(glyph.colour, y == 93.0f + 3 * 25 ? blink : 0xFFFFFFFFu) << y;
    }
    EXPECT_EQ(rows.size(), 15u) << "rows from top + 33, 25 apart";

    // The next entry offers the name again; OK with it unchanged enters it
    // again.
    EndGame(12000);
    ASSERT_EQ(Current(), &Prompt());
    EXPECT_STREQ(Prompt().m_text.CStr(), "BAB");
    harness.Tap(Enter);
    harness.Settle();
    EXPECT_EQ(Scores().m_highlight, 3);
    // The row entered before has made way for the new one, which again goes in front of equals.
    EXPECT_STREQ(Settings().m_localScores[4].name, "BAB");
    EXPECT_EQ(Scores().m_pendingScore, 12000);
}

TEST_F(HighScores, ACommaBecomesABlankInTheTableAndTheLastName)
{
    EndGame(20000);
    Type("A,B");
    harness.Tap(Enter);
    // Read without a Settle: the name is stored by the time the tap returns, not after the fade.
    EXPECT_STREQ(Settings().m_localScores[0].name, "a b");
    EXPECT_STREQ(Settings().m_lastTypedName, "a b");
    EXPECT_EQ(Scores().m_highlight, 0);
}

TEST_F(HighScores, CancelOrNothingTypedEntersNothingAndEscapeEntersTheText)
{
    struct Case
    {
        const char* what;
        std::string typed;
        int key; // else the CANCEL button clicked
        bool closes;
        bool entered;
    } cases[] = {
        {"CANCEL", "AB", 0, true, false},
        {"OK on nothing typed", "", Enter, false, false},
        {"Escape", "AB", Escape, true, true},
    };
    // The cases share one table, so the only one that enters 30000 comes last; earlier it would
    // leave its score and name for the others to find.
    for (const Case& c : cases)
    {
        EndGame(30000);
        ASSERT_EQ(Current(), &Prompt()) << c.what;
        Prompt().m_text.Clear();
        Type(c.typed);
        if (c.key)
            harness.Tap(c.key);
        else
            harness.Click(640, 394);
        harness.Settle();
        // The cast gives both branches a common type, since the two dialogs are of different
        // classes.
        EXPECT_EQ(Current(), c.closes ? &Scores() : static_cast<CMenuDialog*>(&Prompt())) << c.what;
        EXPECT_EQ(Settings().m_localScores[0].score == 30000, c.entered) << c.what;
        EXPECT_STREQ(Settings().m_lastTypedName, c.entered ? "ab" : "") << c.what;
        // A refused OK leaves the prompt open; it is cancelled here so that the next case starts
        // with it closed.
        if (Current() == &Prompt())
            Prompt().OnButton(CPromptDialog::Cancel);
        harness.Settle();
    }
}

TEST_F(HighScores, ANameStopsAtNineteenCharacters)
{
    EndGame(20000);
    // Even turns type b, odd ones a. The 19 kept therefore start and end with b, and the last 11
    // taps are dropped.
    for (int i = 0; i < 30; ++i)
        harness.Tap(i % 2 ? KeyA : KeyB);
    EXPECT_EQ(Prompt().m_text.GetLength(), 19);
    harness.Tap(Enter);
    EXPECT_STREQ(Settings().m_localScores[0].name, "bababababababababab");
    EXPECT_STREQ(Settings().m_lastTypedName, "bababababababababab");
}

TEST_F(HighScores, TopScoresOpensTheTableWhoseOnlineAndOkLeadOn)
{
    MainMenu().m_selection = CMainMenu::ButtonTopScores;
    harness.Tap(Enter);
    EXPECT_EQ(Current(), &MainMenu()) << "the fade-out first";
    harness.Settle();
    ASSERT_EQ(Current(), &Scores());
    EXPECT_EQ(Scores().m_pParent, &MainMenu());
    EXPECT_EQ(Scores().m_left, 200);
    EXPECT_EQ(Scores().m_top, 60);
    EXPECT_EQ(Scores().m_right, 660);
    EXPECT_EQ(Scores().m_bottom, 570);
    ASSERT_EQ(Scores().m_buttonCount, 2);
    EXPECT_STREQ(Scores().m_title.CStr(), "Local High Scores");
    EXPECT_STREQ(Scores().m_buttons[0].m_caption.CStr(), "Online");
    // Button positions are on the screen, not in the dialog: 20 right of its left edge at 200, and
    // 445 below its top at 60.
    EXPECT_EQ(Scores().m_buttons[0].m_x, 220);
    EXPECT_EQ(Scores().m_buttons[0].m_y, 505);
    EXPECT_STREQ(Scores().m_buttons[1].m_caption.CStr(), "Ok");
    EXPECT_EQ(Scores().m_buttons[1].m_x, 465);
    EXPECT_EQ(Scores().m_buttons[1].m_y, 505);

    Scores().m_selection = CHighScoresMenu::ButtonOnline;
    harness.Tap(Enter);
    harness.Settle();
    EXPECT_EQ(Current(), &Scores().m_online);
    EXPECT_STREQ(Scores().m_online.m_title.CStr(), "Online High Scores");

    // Goes back to the table directly, without a fade and without using the online dialog's own
    // buttons.
    CMenuDialog::SwitchTo(&Scores(), false);
    harness.Tap(Escape);
    harness.Settle();
    EXPECT_EQ(Current(), &MainMenu()) << "Escape is Ok";
}
} // namespace
