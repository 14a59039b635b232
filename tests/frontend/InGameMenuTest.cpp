// The menus of play: the in-game menu's results and its game-over question,
// the save dialog with its files and saves left, and the load dialog from
// play, from the main menu and from the auto-save.

#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameFile.h"
#include "frontend/InGameMenu.h"
#include "frontend/InGameMenuHolder.h"
#include "frontend/MainMenu.h"
#include "platform/Bmp.h"
#include "tests/frontend/PlayFixture.h"
#include "tools/SaveSlotWriter.h"
#include "world/PlayerShip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{
CInGameMenuHolder& Holder(PlayFixture& play)
{
    return play.world.Game().m_menuHolder;
}

CInGameMenu& Menu(PlayFixture& play)
{
    return Holder(play).m_menu;
}

CMenuDialog* Current()
{
    return CMenuDialog::s_pCurrentDialog;
}

// Escape tapped in play: the menu open, its opening press released.
void OpenMenu(PlayFixture& play)
{
    play.Tap(PlayKey::Escape);
    ASSERT_EQ(play.world.Game().m_menuState, 1);
    ASSERT_EQ(Current(), &Menu(play));
}

// From the open menu: button i chosen with the keyboard, its dialog shown.
void Choose(PlayFixture& play, int button)
{
    Menu(play).m_selection = button;
    play.Tap(PlayKey::Enter);
    play.Settle();
}

void SaveInSlot(PlayFixture& play, int slot)
{
    OpenMenu(play);
    Choose(play, CInGameMenu::ButtonSave);
    ASSERT_EQ(Current(), &Menu(play).m_save);
    Menu(play).m_save.m_selection = slot;
    play.Tap(PlayKey::Enter);
}

bool Exists(const char* name)
{
    return std::filesystem::exists(PlayFixture::SaveFile(name));
}

void ReadSlot(const char* name, SaveSlot& slot)
{
    CGameFile file;
    ASSERT_TRUE(file.Open(PlayFixture::SaveFile(name).c_str(), "rb")) << name;
    EXPECT_TRUE(CSaveGameManager::ReadSlotFile(file, slot)) << name;
}
} // namespace

TEST(InGameMenu, EscapeResumesOnlyAfterTheOpeningPressIsReleased)
{
    PlayFixture play;
    play.world.Press(PlayKey::Escape);
    play.world.Step(3);
    CInGameMenu& menu = Menu(play);
    EXPECT_EQ(Current(), &menu);
    EXPECT_EQ(menu.m_result, CInGameMenu::ResultOpen);
    EXPECT_EQ(play.world.Level().m_paused, 1);
    EXPECT_EQ(menu.m_left, 291);
    EXPECT_EQ(menu.m_top, 175);
    EXPECT_STREQ(menu.m_title.CStr(), "Menu");
    for (int i = 0; i < CInGameMenu::ButtonTotal; ++i)
    {
        EXPECT_EQ(menu.m_buttons[i].m_x, 321);
        EXPECT_EQ(menu.m_buttons[i].m_y, 195 + 35 * i);
    }
    EXPECT_STREQ(menu.m_buttons[CInGameMenu::ButtonHelp].m_caption.CStr(), "Help");

    play.world.Release(PlayKey::Escape);
    play.world.Step();
    EXPECT_EQ(play.world.Game().m_menuState, 1);
    play.Tap(PlayKey::Escape);
    EXPECT_EQ(play.world.Game().m_menuState, 0) << "the second Escape resumes";
    EXPECT_EQ(play.world.Level().m_paused, 0);
}

TEST(InGameMenu, NoSaveLeftFadesSave)
{
    PlayFixture play;
    play.Progress().m_savesLeft = 0;
    OpenMenu(play);
    const CMenuButton& save = Menu(play).m_buttons[CInGameMenu::ButtonSave];
    EXPECT_EQ(save.m_enabled, 0);
    EXPECT_STREQ(save.m_caption.CStr(), "0 Saves Left");
    Choose(play, CInGameMenu::ButtonSave);
    EXPECT_EQ(Current(), &Menu(play)) << "Enter on it does nothing";
    play.world.Game().m_menuHolder.Close();
    play.Progress().m_savesLeft = 1;
    Holder(play).Open();
    EXPECT_EQ(Menu(play).m_buttons[CInGameMenu::ButtonSave].m_enabled, 1);
    EXPECT_STREQ(Menu(play).m_buttons[CInGameMenu::ButtonSave].m_caption.CStr(), "Save");
}

TEST(InGameMenu, ExitAsksAndLeavesTheGame)
{
    PlayFixture play;
    OpenMenu(play);
    Choose(play, CInGameMenu::ButtonExit);
    CPromptDialog& prompt = Menu(play).m_prompt;
    ASSERT_EQ(Current(), &prompt);
    EXPECT_STREQ(prompt.m_title.CStr(), "Are you sure you wish to exit?");
    play.Tap(PlayKey::Escape);
    play.Settle();
    EXPECT_EQ(Current(), &Menu(play)) << "CANCEL returns to the menu";
    EXPECT_EQ(Menu(play).m_result, CInGameMenu::ResultOpen);

    Choose(play, CInGameMenu::ButtonExit);
    prompt.m_selection = CPromptDialog::Ok;
    play.world.Press(PlayKey::Enter);
    play.world.Step();
    EXPECT_EQ(Menu(play).m_result, CInGameMenu::ResultLeave);
    play.world.Release(PlayKey::Enter);
    play.world.Step();
    EXPECT_EQ(play.State(), 0) << "the game manager ends the game";
}

// Leaving by Exit banks the level's bonus: a total above the table's lowest
// (1000) asks for the name, one equal to it goes to the main menu.
TEST(InGameMenu, ExitWithAQualifyingTotalAsksForTheName)
{
    for (int32_t total : {1000, 1001})
    {
        SCOPED_TRACE(total);
        PlayFixture play;
        const int32_t bonus = play.world.Game().ComputeLevelBonus();
        ASSERT_GT(bonus, 0);
        play.Progress().m_totalScore = total - bonus;
        OpenMenu(play);
        Choose(play, CInGameMenu::ButtonExit);
        Menu(play).m_prompt.m_selection = CPromptDialog::Ok;
        play.Tap(PlayKey::Enter);
        play.world.Step();
        ASSERT_EQ(play.State(), 0);
        CMainMenu& mainMenu = play.world.App().m_menuScreen.m_mainMenu;
        if (total == 1001)
        {
            EXPECT_EQ(mainMenu.m_highScores.m_pendingScore, 1001);
            EXPECT_EQ(Current(), &mainMenu.m_highScores.m_namePrompt);
        }
        else
            EXPECT_EQ(Current(), &mainMenu);
    }
}

// The last ship's death asks the game-over question once its fade is over.
TEST(InGameMenu, GameOverAnswers)
{
    for (bool restart : {true, false})
    {
        SCOPED_TRACE(restart ? "OK" : "CANCEL");
        PlayFixture play;
        CPlayerSettings& progress = play.Progress();
        progress.m_lives = 0;
        progress.m_difficulty = 2;
        play.ship->m_hitPoints = 0;
        play.world.Step();
        play.world.EndFade();
        play.world.Step();
        CPromptDialog& prompt = Menu(play).m_prompt;
        ASSERT_EQ(Current(), &prompt);
        EXPECT_STREQ(prompt.m_title.CStr(), "Game Over, would you like to restart last level?");
        EXPECT_EQ(prompt.m_context, CInGameMenu::GameOverQuestion);
        // The death stored the ship's state; what the restart must change
        // and what it must keep.
        progress.m_totalScore = 4321;
        progress.m_hull = -1;
        progress.m_shield = 40;
        progress.m_secondaries = {WeaponRecord{9, 3, 0.0f}};
        const CPlayerSettings before = progress;
        prompt.m_selection = restart ? CPromptDialog::Ok : CPromptDialog::Cancel;
        play.Tap(PlayKey::Enter);
        if (restart)
        {
            EXPECT_EQ(play.State(), 1);
            EXPECT_EQ(play.world.App().m_worldMapScreen.m_currentLevelIndex, 4);
            EXPECT_EQ(progress.m_totalScore, 0);
            EXPECT_EQ(progress.m_lives, 3);
            EXPECT_EQ(progress.m_hull, 250) << "the ship's full hit points";
            EXPECT_EQ(progress.m_shield, 0);
            EXPECT_EQ(progress.m_levelIndex, 4);
            EXPECT_EQ(progress.m_difficulty, 2);
            EXPECT_EQ(progress.m_primaries, before.m_primaries);
            EXPECT_EQ(progress.m_secondaries, before.m_secondaries);
            EXPECT_EQ(progress.m_items, before.m_items);
            EXPECT_EQ(play.world.Level().CountObjects(0), 0);
            EXPECT_EQ(Current(), &play.world.App().m_worldMapScreen.m_worldMapMenu) << "the map's own dialog";
        }
        else
        {
            EXPECT_EQ(play.world.Level().m_paused, 0);
            EXPECT_EQ(play.world.Game().m_endOfGame, 1);
            EXPECT_EQ(Menu(play).m_result, CInGameMenu::ResultResume);
            play.world.Step();
            EXPECT_EQ(play.State(), 0);
        }
    }
}

TEST(SaveMenu, SavesTheLevelImageTheScreenshotAndTheSlot)
{
    struct Case
    {
        int32_t savesLeft;
        int32_t after;
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{-1, -1}})
    {
        SCOPED_TRACE(c.savesLeft);
        PlayFixture play;
        play.Progress().m_savesLeft = c.savesLeft;
        play.ship->m_hitPoints = 123;
        SaveInSlot(play, 2);
        EXPECT_TRUE(Exists("game2.dat"));
        const std::vector<uint8_t> picture = ReadWholeFile(PlayFixture::SaveFile("screenshot2.dat"));
        ASSERT_EQ(picture.size(), 1440054u);
        // This device cannot read its picture back: the capture stays black.
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(platform::DecodeBmpScaled(picture.data(), picture.size(), 800, 600, pixels));
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFF000000u), 800 * 600);
        SaveSlot slot;
        ReadSlot("slot2.dat", slot);
        EXPECT_STREQ(slot.m_name.CStr(), "game2.dat");
        EXPECT_EQ(slot.m_progress.m_savesLeft, c.after) << "lowered before it is stored";
        EXPECT_EQ(slot.m_progress.m_hull, 123) << "the ship's state stored first";
        EXPECT_EQ(play.Progress().m_savesLeft, c.after);
        EXPECT_FALSE(Exists("slot0.dat"));
        play.world.Step();
        EXPECT_EQ(play.world.Game().m_menuState, 0) << "play resumes";
    }
}

// The slot file is written last: a screenshot that cannot be written is
// fatal after the level image and before the record.
TEST(SaveMenu, AScreenshotThatCannotBeWrittenIsFatalBeforeTheSlot)
{
    PlayFixture play;
    play.Progress().m_savesLeft = -1;
    std::filesystem::create_directories(PlayFixture::SaveFile("screenshot3.dat.tmp"));
    SetFatalShutdownHook([] {});
    try
    {
        SaveInSlot(play, 3);
        ADD_FAILURE() << "no fatal error";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.SourceFile(), "SaveMenu");
        EXPECT_EQ(error.Line(), 233);
        EXPECT_EQ(error.Description(), "Unable to save screen shot texture!\n");
    }
    SetFatalShutdownHook(nullptr);
    EXPECT_TRUE(Exists("game3.dat"));
    EXPECT_FALSE(Exists("slot3.dat"));
}

// Slot 0 saved in the middle of the level and loaded again in play: the
// level comes back as it was saved.
TEST(LoadMenu, ALoadInPlayAsksAndRestoresTheSavedLevel)
{
    PlayFixture play;
    play.Progress().m_levelIndex = 6; // no key waited for after loading
    play.Progress().m_savesLeft = -1;
    play.enemies[0]->m_hitPoints = 7;
    play.enemies[1]->m_x = 333.0f;
    play.ship->m_hitPoints = 140;
    play.world.Level().m_playTime = 61000.0f;
    play.world.Level().m_levelScore = 2222;
    SaveInSlot(play, 0);
    play.world.Step();
    ASSERT_EQ(play.world.Game().m_menuState, 0);

    // Play goes on and changes everything.
    play.KillThree();
    play.ship->m_hitPoints = 20;
    play.world.Level().m_levelScore = 9999;

    OpenMenu(play);
    Choose(play, CInGameMenu::ButtonLoad);
    CLoadMenu& load = Menu(play).m_load;
    ASSERT_EQ(Current(), &load);
    EXPECT_STREQ(load.m_buttons[0].m_caption.CStr(), "1");
    EXPECT_STREQ(load.m_buttons[1].m_caption.CStr(), "Empty Slot");
    EXPECT_STREQ(load.m_buttons[CLoadMenu::ButtonAutoSave].m_caption.CStr(), "AutoSave");
    EXPECT_EQ(load.m_buttons[CLoadMenu::ButtonAutoSave].m_y, 175 + 20 + 30 * 7 + 15);
    // The selected slot's screenshot beside the buttons; none while Cancel
    // is selected.
    auto screenshotDrawn = [&](int slot) {
        const CSpriteFrame* picture = load.m_saveGameManager.m_slots[slot].m_screenshot.GetFrame(0);
        for (const RecordingGraphicsDevice::DrawCall& draw : play.world.FrameDraws())
            if (picture && draw.texture == picture->m_pTexture && draw.translation.x == 380.0f &&
                draw.translation.y == 209.0f)
                return true;
        return false;
    };
    load.m_selection = 0;
    play.world.Step();
    EXPECT_TRUE(screenshotDrawn(0));
    load.m_selection = CLoadMenu::ButtonCancel;
    play.world.Step();
    EXPECT_FALSE(screenshotDrawn(0));

    load.m_selection = 1;
    play.Tap(PlayKey::Enter);
    EXPECT_EQ(Current(), &load) << "an empty slot does nothing";

    load.m_selection = 0;
    play.Tap(PlayKey::Enter);
    play.Settle();
    ASSERT_EQ(Current(), &load.m_prompt);
    EXPECT_STREQ(load.m_prompt.m_title.CStr(), "Are you sure you wish to load?");
    play.Tap(PlayKey::Escape);
    play.Settle();
    EXPECT_EQ(Current(), &load) << "CANCEL loads nothing";
    EXPECT_EQ(play.world.Level().m_levelScore, 9999);

    play.Tap(PlayKey::Enter);
    play.Settle();
    load.m_prompt.m_selection = CPromptDialog::Ok;
    play.world.Press(PlayKey::Enter);
    play.world.Step();
    EXPECT_EQ(play.world.Level().m_levelScore, 9999) << "not before the fade back to the dialog";
    play.world.Release(PlayKey::Enter);
    // Checked in the frame that loads, before the level plays on.
    for (int i = 0; i < 20 && play.world.Level().m_levelScore != 2222; ++i)
    {
        play.world.EndFade();
        play.world.Step();
    }

    EXPECT_EQ(play.State(), 3);
    EXPECT_EQ(play.world.Game().m_menuState, 0);
    CLevel& level = play.world.Level();
    EXPECT_EQ(level.m_playTime, 61000.0f);
    EXPECT_EQ(level.m_levelScore, 2222);
    EXPECT_EQ(level.m_enemyTotal, 4);
    ASSERT_NE(level.m_pPlayer, nullptr);
    EXPECT_EQ(level.m_pPlayer->m_hitPoints, 140);
    EXPECT_EQ(play.Progress().m_hull, 140);
    std::vector<std::pair<float, int32_t>> enemies;
    for (CWorldObject* obj = level.m_listHeads[0]; obj; obj = obj->m_pNext)
        if (obj->GetSide() == SIDE_ENEMY)
            enemies.emplace_back(obj->m_x, obj->m_hitPoints);
    EXPECT_EQ(enemies, (std::vector<std::pair<float, int32_t>>{{100.0f, 7}, {333.0f, 10}, {200.0f, 10}, {250.0f, 10}}));
}

TEST(LoadMenu, TheAutoSaveLeadsToTheWorldMap)
{
    PlayFixture play;
    SaveSlotFile autoSave;
    autoSave.slot = 7;
    autoSave.progress.m_levelIndex = 11;
    autoSave.progress.m_totalScore = 8800;
    ASSERT_TRUE(WriteSaveSlot(PlayFixture::SaveFolder(), autoSave));
    OpenMenu(play);
    Choose(play, CInGameMenu::ButtonLoad);
    CLoadMenu& load = Menu(play).m_load;
    load.m_selection = CLoadMenu::ButtonAutoSave;
    play.Tap(PlayKey::Enter);
    play.Settle();
    load.m_prompt.m_selection = CPromptDialog::Ok;
    play.Tap(PlayKey::Enter);
    play.Settle();
    EXPECT_EQ(play.State(), 1);
    EXPECT_EQ(play.world.App().m_worldMapScreen.m_currentLevelIndex, 11);
    EXPECT_EQ(play.Progress().m_totalScore, 8800);
    EXPECT_EQ(play.world.Level().CountObjects(0), 0);
}

// From the main menu a slot loads at once, and no mouse event reaches the
// game manager while the level loads behind the loading screen.
TEST(LoadMenu, FromTheMainMenuASlotLoadsAtOnce)
{
    PlayFixture play;
    play.Progress().m_levelIndex = 6;
    play.Progress().m_savesLeft = -1;
    play.ship->m_hitPoints = 160;
    SaveInSlot(play, 4);
    play.world.Step();
    // The game ended, as the main menu takes over from it.
    play.world.App().SetState(0);
    CMainMenu& main = play.world.App().m_menuScreen.m_mainMenu;
    CMenuDialog::SwitchTo(&main, false);
    main.m_selection = CMainMenu::ButtonLoad;
    play.Tap(PlayKey::Enter);
    play.Settle();
    ASSERT_EQ(Current(), &main.m_load);
    main.m_load.m_selection = 4;
    // The second button held through the load would thrust the new ship
    // backward.
    play.world.PressButton(1);
    play.world.Press(PlayKey::Enter);
    play.world.Step();
    EXPECT_EQ(play.State(), 3);
    auto* ship = dynamic_cast<CPlayerShip*>(play.world.Level().m_pPlayer);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->m_hitPoints, 160);
    // Each press thrusts by 0.005 at 10 ms frames: the loading loop polled
    // the held button at every pass, and only the poll that started the
    // load hands it on once the level is there.
    EXPECT_GE(ship->m_thrustSpeed, -0.0051f);
    EXPECT_TRUE(play.world.Output().Contains("Loading Loop Broke"));
    play.world.ReleaseButton(1);
    play.world.Release(PlayKey::Enter);
    play.world.Step();
}
