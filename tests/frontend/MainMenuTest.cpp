/*
 * Checks the main menu from its first frame to the new game, through what it draws and where its
 * input leads. The fixture's harness runs frames of a chosen length, feeds keys and records sprite
 * draws; the tests then read the current dialog, the app's state and those records. Opening most
 * dialogs takes a fade, so a tap alone leaves the menu current until Settle has run, while the
 * exit question appears at once. The lifetime test at the end builds its own harness, because it
 * needs a menu screen that has not been entered yet.
 */
#include "engine/graphics/SpriteFrame.h"
#include "frontend/MenuScreen.h"
#include "tests/frontend/MenuHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class MainMenu : public ::testing::Test
{
protected:
    CMenuScreen& Screen() { return harness.App().m_menuScreen; }
    CMainMenu& Menu() { return Screen().m_mainMenu; }
    static CMenuDialog* Current() { return CMenuDialog::s_pCurrentDialog; }

    MenuHarness harness;
};

TEST_F(MainMenu, ButtonsStandDownTheMiddleAndCreditsInTheCorner)
{
    EXPECT_EQ(Current(), &Menu());
    harness.Step();
    ASSERT_EQ(Menu().m_buttonCount, 7);
    const char* names[] = {"New", "MenuLoadGame", "Options", "Help", "Topscores", "Exit", "Credits"};
    // The first six form a column 45 apart, from New at y 200 to Exit at 425. Credits, index 6,
    // leaves it for the corner at (0, 550).
    for (int i = 0; i < 7; ++i)
    {
        CMenuButton& button = Menu().m_buttons[i];
        EXPECT_EQ(button.m_width, 185);
        EXPECT_EQ(button.m_height, 43);
        EXPECT_STREQ(button.m_normalSprite.m_name.CStr(), names[i]);
        EXPECT_STREQ(button.m_highlightSprite.m_name.CStr(), (std::string(names[i]) + "_h").c_str());
        // The first is selected: its highlight is drawn, the others plain.
        auto draws = harness.DrawsOf(i == 0 ? button.m_highlightSprite : button.m_normalSprite);
        ASSERT_EQ(draws.size(), 1u) << names[i];
        EXPECT_EQ(draws[0].translation.x, i == 6 ? 0.0f : 300.0f) << names[i];
        EXPECT_EQ(draws[0].translation.y, i == 6 ? 550.0f : static_cast<float>(200 + 45 * i)) << names[i];
    }
    auto gate = harness.DrawsOf(Menu().m_starGate.m_pFirstTile);
    ASSERT_EQ(gate.size(), 1u);
    EXPECT_EQ(gate[0].translation.x, 0.0f);
    EXPECT_EQ(gate[0].colour, 0xFFFFFFFFu);
}

TEST_F(MainMenu, TheVersionStandsRightAlignedInTheCorner)
{
    harness.Step();
    CSmallBlueScreenFont& font = Menu().m_versionFont;
    auto glyphs = harness.DrawsOf(font.m_sprite);
    ASSERT_EQ(glyphs.size(), 4u) << "v1.5";
    // Measured with the menu's own font, so the check needs no fixed glyph widths: a text 30 wide
    // would start at 750 and end at 780.
    int32_t width = 0, height = 0;
    font.MeasureText("v1.5", width, height);
    EXPECT_EQ(glyphs[0].translation.x, static_cast<float>(780 - width));
    EXPECT_EQ(glyphs[0].translation.y, 586.0f);
    for (const auto& glyph : glyphs)
    {
        EXPECT_EQ(glyph.colour, 0xFF3484C9u);
        EXPECT_EQ(glyph.scaling.x, 1.0f);
    }
}

TEST_F(MainMenu, TheBackgroundTurnsFiveTilesAboutTheScreensCentre)
{
    // 0.02 radians a second.
    harness.Step(1, 1000.0);
    auto tiles = harness.DrawsOf(Screen().m_background);
    // One tile centred on (400, 300) with its neighbours below, above, right and left, 768 apart.
    // The missing diagonal ones would begin 384 out both ways, 543 from the centre. The screen's
    // corners are only 500 away, so no angle shows a gap.
    const float corners[5][2] = {{16, -84}, {16, 684}, {16, -852}, {784, -84}, {-752, -84}};
    ASSERT_EQ(tiles.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(tiles[i].translation.x, corners[i][0]) << i;
        EXPECT_EQ(tiles[i].translation.y, corners[i][1]) << i;
        // The centre of rotation is given from the tile's own corner, so it differs for each tile
        // while all turn about one point. The right-hand tile at 784 has -384.
        EXPECT_EQ(tiles[i].centre.x, 400.0f - corners[i][0]) << i;
        EXPECT_EQ(tiles[i].centre.y, 300.0f - corners[i][1]) << i;
        EXPECT_FLOAT_EQ(tiles[i].angle, 0.02f) << i;
        EXPECT_EQ(tiles[i].colour, 0xFFFFFFFFu);
    }
    harness.ClearDraws();
    // The angle adds up over frames: another 500 ms brings 0.01 more, 0.03 in all.
    harness.Step(1, 500.0);
    EXPECT_FLOAT_EQ(harness.DrawsOf(Screen().m_background)[0].angle, 0.03f);
}

TEST_F(MainMenu, TheFrameRateShowsOnlyWhileF11IsHeldAndThePointerOnlyInFullScreen)
{
    harness.App().m_framesPerSecond = 57;
    CBitmapFont& font = Screen().m_font;
    // The same font may draw other text, so only a glyph at exactly (20, 20) counts, which is the
    // first letter of the frame rate.
    auto atFrameRate = [&] {
        int found = 0;
        for (const auto& glyph : harness.DrawsOf(*font.GetSprite()))
            found += glyph.translation.x == 20.0f && glyph.translation.y == 20.0f ? 1 : 0;
        return found;
    };
    harness.Step();
    EXPECT_EQ(atFrameRate(), 0);
    EXPECT_TRUE(harness.DrawsOf(Screen().m_cursor).empty()) << "a window shows the system's cursor";

    harness.Press(F11);
    // Setting the flag is enough for the menu to draw its own pointer.
    harness.App().m_fullScreen = 1;
    harness.ClearDraws();
    harness.Step();
    EXPECT_EQ(atFrameRate(), 1) << "\"Frame Rate: 57\" starts at (20, 20)";
    auto pointer = harness.DrawsOf(Screen().m_cursor);
    ASSERT_EQ(pointer.size(), 1u);
    EXPECT_EQ(pointer[0].translation.x, 507.0f);
    EXPECT_EQ(pointer[0].translation.y, 390.0f);

    harness.Release(F11);
    // Without this the glyph drawn while the key was held would still be counted.
    harness.ClearDraws();
    harness.Step();
    EXPECT_EQ(atFrameRate(), 0);
}

TEST_F(MainMenu, EscapeAsksBeforeQuitting)
{
    harness.Tap(Escape);
    ASSERT_EQ(Current(), &Menu().m_prompt) << "at once, without a fade";
    EXPECT_STREQ(Menu().m_prompt.m_title.CStr(), "Are you sure you wish to Exit to Windows?");
    EXPECT_EQ(Menu().m_prompt.m_message.GetLength(), 0);
    // The menu uses one prompt for several questions; the context tells it which one an answer
    // belongs to.
    EXPECT_EQ(Menu().m_prompt.m_context, CMainMenu::ExitQuestion);

    // CANCEL: back to the menu, with a fade, the game goes on.
    Menu().m_prompt.m_selection = 1;
    harness.Tap(Enter);
    EXPECT_EQ(harness.App().m_quitFlag, 0);
    // During the fade the target waits here, and the current dialog changes only when the fade is
    // done.
    EXPECT_EQ(CMenuDialog::s_pNextDialog, &Menu());
    harness.Settle();
    EXPECT_EQ(Current(), &Menu());

    // The Exit button asks the same; OK ends the main loop.
    Menu().m_selection = CMainMenu::ButtonExit;
    harness.Tap(Enter);
    // No Settle before this check: the button opens the question as directly as Escape does.
    ASSERT_EQ(Current(), &Menu().m_prompt);
    Menu().m_prompt.m_selection = 0;
    harness.Tap(Enter);
    EXPECT_EQ(harness.App().m_quitFlag, 1);
}

TEST_F(MainMenu, TheOtherButtonsOpenTheirDialogsWithAFadeAndOkComesBack)
{
    struct Case
    {
        int button;
        CMenuDialog* dialog;
        const char* title;
        int ok; // the index of the dialog's button that closes it
        const char* okCaption;
    } cases[] = {
        {CMainMenu::ButtonOptions, &Menu().m_settings, "Settings", 2, "OK"},
        {CMainMenu::ButtonHelp, &Menu().m_help, "Help", 2, "Ok"},
        {CMainMenu::ButtonCredits, &Menu().m_credits, "Credits", 0, "Ok"},
    };
    for (const Case& c : cases)
    {
        Menu().m_selection = c.button;
        harness.Tap(Enter);
        EXPECT_EQ(Current(), &Menu()) << c.title << ": the fade-out first";
        harness.Settle();
        ASSERT_EQ(Current(), c.dialog) << c.title;
        // The title belongs to the generic dialog class, not to the base pointer held in the case,
        // and all three dialogs are of that class.
        EXPECT_STREQ(static_cast<CMenuDialogGeneric*>(c.dialog)->m_title.CStr(), c.title);
        EXPECT_EQ(c.dialog->m_pParent, &Menu());
        // Its closing button, which Enter presses; Escape closes too.
        EXPECT_STREQ(c.dialog->m_buttons[c.ok].m_caption.CStr(), c.okCaption);
        // Selected even when Escape follows, so that Enter finds the right button in the other
        // case. Counted in the order they stand, Help (3) closes with Enter, Options (2) and
        // Credits (6) with Escape.
        c.dialog->m_selection = c.ok;
        harness.Tap(c.button % 2 ? Enter : Escape);
        harness.Settle();
        EXPECT_EQ(Current(), &Menu()) << c.title;
    }
}

TEST_F(MainMenu, ANewGameWithoutASaveChoosesTheDifficultyAndReachesTheMap)
{
    CPlayerSettings& progress = harness.App().m_gameManager.m_playerSettings;
    // Leftovers of an earlier game, which the new one must clear: the score is checked directly,
    // the level through the map's index 0.
    progress.m_levelIndex = 9;
    progress.m_totalScore = 777;
    harness.Tap(Enter); // New
    harness.Settle();
    ASSERT_EQ(Current(), &Menu().m_difficulty);
    harness.Tap(Enter);
    EXPECT_EQ(harness.App().m_gameState, GameState::Intro) << "the intro";
    EXPECT_EQ(Menu().m_buttonCount, 0) << "the menu unloaded itself";
    EXPECT_TRUE(harness.m_output.Contains("\r\nStarting a new Game\r\n-------------------\r\n\r\n"));
    EXPECT_EQ(progress.m_difficulty, 1);
    // A save in play lowers a positive count but leaves -1 as it is, so this game's saves do not
    // run out.
    EXPECT_EQ(progress.m_savesLeft, -1);
    EXPECT_EQ(progress.m_totalScore, 0);
    // Escape skips the story: its fade-out, then the map.
    harness.Tap(Escape);
    harness.Settle();
    // Settle ends the fade; the change to the map needs one more frame.
    harness.Step();
    EXPECT_EQ(harness.App().m_gameState, GameState::WorldMap);
    EXPECT_EQ(harness.App().m_worldMapScreen.m_worldMapMenu.m_levelIndex, 0);
    EXPECT_EQ(Current(), &harness.App().m_worldMapScreen.m_worldMapMenu);
}

// With no used slot the continue question is never asked; were it answered
// after the slots had gone, both answers lead to the difficulty at once.
TEST_F(MainMenu, TheContinueAnswerWithoutAUsedSlotChoosesTheDifficulty)
{
    for (int answer : {CPromptDialog::Ok, CPromptDialog::Cancel})
    {
        CPromptDialog& prompt = Menu().m_prompt;
        // Text, context and switch are set by hand, since the menu would not ask this question
        // here.
        prompt.SetText("Do you wish to continue last saved game?", "");
        prompt.m_context = CMainMenu::ContinueQuestion;
        CMenuDialog::SwitchTo(&prompt, false);
        prompt.m_selection = answer;
        harness.Tap(Enter);
        // The menu has chosen the next dialog itself, so the closing prompt must not also return
        // to its parent.
        EXPECT_EQ(CMenuDialog::s_closeHandled, 1) << answer;
        EXPECT_EQ(Current(), &Menu().m_difficulty) << answer;
        EXPECT_EQ(CMenuDialog::s_switchPending, 0) << answer;
        EXPECT_EQ(harness.App().m_gameState, GameState::MainMenu);
        // Puts the menu back for the second answer, which would otherwise start from the
        // difficulty dialog.
        CMenuDialog::SwitchTo(&Menu(), false);
    }
}

TEST(MainMenuLifetime, LeavingANeverEnteredScreenAndUnloadingTwiceAreHarmless)
{
    MenuHarness harness(true, false);
    CVexorApplicationManager& app = harness.App();
    // The baseline for the whole test: leaving an unentered screen must not change it, and leaving
    // an entered one must come back to it.
    const int before = harness.LiveTextures();
    app.m_menuScreen.Leave();
    app.m_menuScreen.m_mainMenu.Unload();
    EXPECT_EQ(harness.LiveTextures(), before);

    // The start's change of state leaves state 0 before entering it.
    app.SetState(0);
    EXPECT_GT(harness.LiveTextures(), before);
    // The graphics layer only points at the menu's font, so leaving has to clear the pointer along
    // with the font's textures.
    EXPECT_EQ(g_pGraphicsLayer->m_pCurrentFont, &app.m_menuScreen.m_font);
    // Each release is repeated, and Leave follows a menu already unloaded and music already
    // stopped, so every step must cope with having nothing left to do.
    app.m_menuScreen.m_mainMenu.Unload();
    app.m_menuScreen.m_mainMenu.Unload();
    app.m_menuScreen.StopMusic();
    app.m_menuScreen.Leave();
    app.m_menuScreen.Leave();
    EXPECT_EQ(harness.LiveTextures(), before) << "everything Enter loaded is released";
    EXPECT_EQ(g_pGraphicsLayer->m_pCurrentFont, nullptr);
}
} // namespace
