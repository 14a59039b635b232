/*
 * Exercises the nine-page help dialog, mostly as the main menu opens it and once from the in-game
 * menu: its paging, texts, pictures and animations, and its hold on the item sprites. The Help
 * fixture makes the main menu's own help current; most tests then set a page, step one frame and
 * read the recorded draws. The item sprites are static and shared by the help and a running level,
 * so the last tests load and unload in a chosen order and watch whether the sprites still have
 * frames.
 */
#include "engine/graphics/SpriteFrame.h"
#include "frontend/InGameMenu.h"
#include "frontend/MenuScreen.h"
#include "tests/frontend/DrawnText.h"
#include "tests/frontend/JournalDialog.h"
#include "tests/frontend/MenuHarness.h"
#include "tests/frontend/PlayFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The main menu's help, opened.
class Help : public ::testing::Test
{
protected:
    void SetUp() override { CMenuDialog::SwitchTo(&Dialog(), false); }
    // The main menu is made current again before the harness is destroyed, even after a test that
    // left the help open or unloaded.
    void TearDown() override { CMenuDialog::SwitchTo(&MainMenu(), false); }

    CMainMenu& MainMenu() { return harness.App().m_menuScreen.m_mainMenu; }
    CHelpMenu& Dialog() { return MainMenu().m_help; }
    CMenuButton& Button(int i) { return Dialog().m_buttons[i]; }
    static CMenuDialog* Current() { return CMenuDialog::s_pCurrentDialog; }
    // Nine pixels in from the corner is the middle of a 19 by 19 arrow.
    void ClickButton(int i) { harness.Click(Button(i).m_x + 9, Button(i).m_y + 9); }
    // One frame, only its draws kept.
    void Frame(double milliseconds = 10.0)
    {
        harness.ClearDraws();
        harness.Step(1, milliseconds);
    }
    std::vector<DrawnText> Texts() { return ReadTexts(harness.Draws(), Dialog().m_font); }
    // Where the help's font starts a text it aligns at x.
    int StartOf(const char* text, int x, int alignment)
    {
        int32_t width = 0, height = 0;
        Dialog().m_font.MeasureText(text, width, height);
        // Alignment 1 ends the text at x, 2 centres it there, and other values start it there.
        // With x = 300 and a width of 51 the starts are 249, 275 and 300.
        return alignment == 1 ? x - width : alignment == 2 ? x - width / 2 : x;
    }
    // The number stands 40 to the right of the next arrow's x, on the same line. No text there, or
    // more than one, gives "none", which matches no page number.
    std::string PageNumber()
    {
        auto found = TextsAt(Texts(), Button(CHelpMenu::ButtonNext).m_x + 40, Button(CHelpMenu::ButtonNext).m_y);
        if (found.size() != 1)
            return "none";
        EXPECT_EQ(found[0].colour, 0xFFA0A0A0u);
        return found[0].text;
    }
    // An arrow may be drawn with its normal or its highlighted picture, so the second is tried
    // when the first was not drawn. A result of 0 means there was not exactly one draw, and equals
    // none of the colours expected.
    uint32_t ArrowColour(int i)
    {
        auto draws = harness.DrawsOf(Button(i).m_normalSprite);
        if (draws.empty())
            draws = harness.DrawsOf(Button(i).m_highlightSprite);
        return draws.size() == 1 ? draws[0].colour : 0;
    }

    MenuHarness harness;
};

TEST_F(Help, TheArrowsPageThroughTheNinePagesAndAreFadedAtTheEnds)
{
    EXPECT_EQ(Button(0).m_x, 110);
    EXPECT_EQ(Button(1).m_x, 150);
    EXPECT_EQ(Button(2).m_x, 550);
    EXPECT_EQ(Button(0).m_y, 540);
    EXPECT_EQ(Button(1).m_width, 19);
    EXPECT_EQ(Button(1).m_height, 19);
    EXPECT_EQ(Button(2).m_width, 158);
    EXPECT_STREQ(Button(2).m_caption.CStr(), "Ok");

    Frame();
    EXPECT_EQ(PageNumber(), Drawable(Dialog().m_font, "Page 1/9"));
    // The top byte is the alpha: 0x80 is an arrow at about half strength, 0xFF one at full
    // strength.
    EXPECT_EQ(ArrowColour(CHelpMenu::ButtonPrevious), 0x80FFFFFFu);
    ClickButton(CHelpMenu::ButtonPrevious);
    // Selected by hand, so that Enter is aimed at this arrow whatever the refused click did to the
    // selection.
    Dialog().m_selection = CHelpMenu::ButtonPrevious;
    harness.Tap(Enter);
    EXPECT_EQ(Dialog().m_page, 0) << "the previous arrow takes neither a click nor Enter";

    // m_page counts from 0, so eight clicks from the first page reach 8, shown as "Page 9/9".
    for (int i = 0; i < 8; ++i)
        ClickButton(CHelpMenu::ButtonNext);
    EXPECT_EQ(Dialog().m_page, 8);
    Frame();
    EXPECT_EQ(PageNumber(), Drawable(Dialog().m_font, "Page 9/9"));
    EXPECT_EQ(ArrowColour(CHelpMenu::ButtonNext), 0x80FFFFFFu) << "faded, though the pointer is on it";
    EXPECT_EQ(ArrowColour(CHelpMenu::ButtonPrevious), 0xFFFFFFFFu);
    // A ninth click and then Enter must leave the last page in place.
    ClickButton(CHelpMenu::ButtonNext);
    Dialog().m_selection = CHelpMenu::ButtonNext;
    harness.Tap(Enter);
    EXPECT_EQ(Dialog().m_page, 8);

    ClickButton(CHelpMenu::ButtonPrevious);
    EXPECT_EQ(Dialog().m_page, 7);
    // Leaving the last page has to enable the next arrow again, or the reader could go back but
    // not forward.
    EXPECT_TRUE(Button(CHelpMenu::ButtonNext).m_enabled);
    for (int i = 0; i < 7; ++i)
        ClickButton(CHelpMenu::ButtonPrevious);
    EXPECT_EQ(Dialog().m_page, 0);
    EXPECT_FALSE(Button(CHelpMenu::ButtonPrevious).m_enabled);

    harness.Tap(Escape);
    harness.Settle();
    EXPECT_EQ(Current(), &MainMenu()) << "Escape is Ok";
}

TEST_F(Help, ThePagesShowTheirTextsAtTheirPlaces)
{
    const uint32_t orange = 0xFFFF942Bu, white = 0xFFFFFFFFu, grey = 0xFFA0A0A0u;
    struct Case
    {
        int page;
        int x, y; // relative to the frame, where the text is aligned
        int alignment;
        uint32_t colour;
        const char* text;
    } cases[] = {
        {0, 45, 26, 0, orange, "Game Overview:"},
        {0, 45, 56, 0, white, "Crestwing is a new generation of scrolling space shooter game."},
        {0, 45, 251, 0, orange, "How to play: Spaceship Controls"},
        {1, 45, 26, 0, orange, "How to play: Weapon Categories and Upgrades"},
        {2, 268, 91, 0, orange, "Secondary Weapons"},
        {2, 73, 116, 0, white, "Basic Guns"},
        {2, 296, 291, 0, white, "Fire Balls"},
        {2, 45, 386, 0, orange, "Miscellaneous Items"},
        {2, 499, 411, 0, white, "Undistructable Shield"},
        {2, 296, 446, 0, white, "Score Up"},
        {3, 73, 386, 0, orange, "Proton Cannons"},
        {4, 73, 256, 0, orange, "Missiles Pods"},
        {4, 73, 271, 0, white, "Missile Pods fires two black powder-headed missiles at air and ground targets."},
        {5, 73, 271, 0, orange, "Electric Tesla Charger"},
        {6, 73, 96, 0, white, "strategy. When used, the ship releases three mines, which will float in space. It"},
        {6, 73, 221, 0, white, "group of five explosive head missiles that will clean a small area of enemy units."},
        {7, 45, 171, 0, orange, "How to play: World Objects (Page 1)"},
        {7, 226, 410, 2, grey, "Hatch"},
        {7, 450, 410, 2, grey, "Vortex Hole"},
        {8, 45, 240, 0, orange, "Default Keys:"},
        {8, 206, 210, 2, grey, "Button OFF"},
        {8, 480, 210, 2, grey, "Button ON"},
        {8, 192, 270, 1, white, "Rotate Left:"},
        {8, 222, 270, 0, grey, "Left Arrow"},
        {8, 192, 390, 1, white, "Select Weapon:"},
        {8, 222, 390, 0, grey, "1, 2, 3 ,4 ,5 ,6 ,7 Keys"},
    };
    for (const Case& c : cases)
    {
        // The page is set directly, so a fault in the arrows does not disturb this test.
        Dialog().m_page = c.page;
        Frame();
        // The frame's corner is at (50, 50). "Rotate Left:" on page 8 is aligned to end at 50 +
        // 192 = 242, on the line y = 50 + 270 = 320.
        auto found = TextsAt(Texts(), StartOf(c.text, 50 + c.x, c.alignment), 50 + c.y);
        // An assertion that stops the test, as found[0] below must exist.
        ASSERT_EQ(found.size(), 1u) << "page " << c.page << ": " << c.text;
        EXPECT_EQ(found[0].text, Drawable(Dialog().m_font, c.text));
        EXPECT_EQ(found[0].colour, c.colour) << c.text;
    }
}

TEST_F(Help, EveryTextFitsInsideTheFrame)
{
    // Uses the page data and the font's measuring alone, so it covers every text without drawing a
    // frame.
    for (int page = 0; page < HelpPageCount; ++page)
        for (const HelpText& text : GetHelpPage(page).texts)
        {
            const int start = StartOf(text.text, Dialog().m_left + text.x, text.alignment);
            int32_t width = 0, height = 0;
            Dialog().m_font.MeasureText(text.text, width, height);
            // A margin of 20 is kept on both sides. With the frame's left at 50 a text may start
            // at 70 at the earliest; one placed at x = 45 starts at 95.
            EXPECT_GE(start, Dialog().m_left + 20) << text.text;
            EXPECT_LE(start + width, Dialog().m_right - 20) << text.text;
        }
}

TEST_F(Help, TheUpgradesPageFansFiveShotsOutAdditively)
{
    Dialog().m_page = 1;
    Frame();
    const CSpriteFrame* shot = Dialog().m_sprites[static_cast<int>(HelpSprite::Shot)].m_pFirstFrame;
    // The first row is a single shot. The other five fan out around (588, 218): 40 and 70 pixels
    // up and down, with the angle 0.3 and 0.6 to either side of 1.57079. The order is that of
    // drawing.
    const struct
    {
        float x, y, angle;
    } shots[] = {{241, 218, 1.57079f}, {588, 218, 1.57079f}, {568, 258, 1.27079f},
                 {568, 178, 1.87079f}, {548, 288, 0.97079f}, {548, 148, 2.17079f}};
    size_t next = 0;
    bool afterShots = false;
    for (const auto& draw : harness.Draws())
    {
        if (draw.texture != shot->m_pTexture)
        {
            // The first draw of another texture after the sixth shot must use the normal blend
            // again; other draws are passed over.
            if (next == std::size(shots) && !afterShots)
            {
                afterShots = true;
                EXPECT_EQ(draw.destinationBlend, platform::BlendFactor::InverseSourceAlpha) << "the blend set back";
            }
            continue;
        }
        // Stops the test at a seventh shot, before the table is read past its end.
        ASSERT_LT(next, std::size(shots));
        EXPECT_EQ(draw.translation.x, 50 + shots[next].x) << next;
        EXPECT_EQ(draw.translation.y, 50 + shots[next].y) << next;
        EXPECT_EQ(draw.angle, shots[next].angle) << next;
        EXPECT_EQ(draw.scaling.x, 0.45f);
        EXPECT_EQ(draw.scaling.y, 1.0f);
        // The centre fits the point (16, 16) under the scaling: 16 * 0.45 = 7.2 across and 16 * 1
        // = 16 down.
        EXPECT_EQ(draw.centre.x, 7.2f);
        EXPECT_EQ(draw.centre.y, 16.0f);
        EXPECT_EQ(draw.colour, 0xFFFFFFFFu);
        EXPECT_EQ(draw.sourceBlend, platform::BlendFactor::SourceAlpha);
        EXPECT_EQ(draw.destinationBlend, platform::BlendFactor::One);
        ++next;
    }
    EXPECT_EQ(next, std::size(shots));
    // Proves that something was drawn after the shots, without which the blend check in the loop
    // would not have run.
    EXPECT_TRUE(afterShots);
    // The blend is a state of the device that later draws inherit, so it is checked there as well
    // as in the draws.
    EXPECT_EQ(CTexture::Device()->DestinationBlend(), platform::BlendFactor::InverseSourceAlpha);

    // Six gun icons under the two ships, drawn by the item's anchor.
    const CSpriteFrame* gun = CItem::s_itemSprites[0].m_pFirstFrame;
    auto icons = harness.DrawsOf(gun);
    ASSERT_EQ(icons.size(), 6u);
    // Each place is the frame's corner at 50, plus the place on the page, plus the anchor of the
    // sprite frame.
    EXPECT_EQ(icons[0].translation.x, static_cast<float>(50 + 141 + gun->m_anchorX));
    EXPECT_EQ(icons[5].translation.x, static_cast<float>(50 + 408 + 160 + gun->m_anchorX));
    EXPECT_EQ(icons[5].translation.y, static_cast<float>(50 + 341 + gun->m_anchorY));
}

TEST_F(Help, TheAnimationsAdvanceAfterThePageIsDrawn)
{
    Dialog().m_page = 3;
    CKVSprite& gun = CItem::s_itemSprites[0];
    // With fewer than two frames the checks on GetFrame(1) below would mean nothing.
    ASSERT_GE(gun.m_frameCount, 2);
    // One millisecond longer than a frame lasts, so that a step moves the animation on: at 10
    // frames a second it is 1000 / 10 + 1 = 101.
    const float step = 1000.0f / static_cast<float>(gun.m_frameRate) + 1.0f;
    Frame(step);
    auto icon = harness.DrawsOf(gun.m_pFirstFrame);
    ASSERT_EQ(icon.size(), 1u) << "the first frame, though the frame's time has moved the animation on";
    EXPECT_EQ(icon[0].translation.x, static_cast<float>(50 + 45 + gun.m_pFirstFrame->m_anchorX));
    EXPECT_EQ(icon[0].translation.y, static_cast<float>(50 + 66 + 10 + gun.m_pFirstFrame->m_anchorY));
    // The animator already stands on the second frame, which the next step then draws.
    EXPECT_EQ(Dialog().m_itemAnimators[0].m_pCurrentFrame, gun.GetFrame(1));
    Frame(step);
    EXPECT_EQ(harness.DrawsOf(gun.GetFrame(1)).size(), 1u);

    Dialog().m_page = 7;
    // Taken before the step, since the page must draw this frame although the animator has left it
    // by the time the step ends.
    CSpriteFrame* hole = Dialog().m_holeAnimator.m_pCurrentFrame;
    Frame(step);
    auto drawn = harness.DrawsOf(hole);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].translation.x, static_cast<float>(50 + 456 + hole->m_anchorX));
    // The step was worked out from the gun's frame rate, so the hole is only asked to have moved,
    // not to which frame.
    EXPECT_NE(Dialog().m_holeAnimator.m_pCurrentFrame, hole);
}

TEST_F(Help, OnlyTheMainMenusHelpReleasesTheItemPictures)
{
    ASSERT_NE(CItem::s_itemSprites[22].m_pFirstFrame, nullptr) << "the main menu's help loaded them";
    Journal journal;
    // Any parent other than the main menu will do to make the second help count as opened during
    // play.
    JournalDialog game("game", journal);
    CHelpMenu playing;
    playing.m_pParent = &game;
    playing.Load();
    EXPECT_FALSE(playing.IsUnderMainMenu());
    // Must leave the item sprites alone, as this help is not under the main menu.
    playing.Unload();
    EXPECT_NE(CItem::s_itemSprites[0].m_pFirstFrame, nullptr) << "the running level draws its items with them";

    const int live = harness.LiveTextures();
    Dialog().Unload();
    EXPECT_EQ(CItem::s_itemSprites[0].m_pFirstFrame, nullptr);
    EXPECT_EQ(CItem::s_itemSprites[22].m_pFirstFrame, nullptr);
    // Sprites 0 to 22 are 23 in number, so more than 69 textures have to go, over three for each
    // on average.
    EXPECT_LT(harness.LiveTextures(), live - 23 * 3);
    // A release is not final: loading the help again brings the sprites back.
    Dialog().Load();
    EXPECT_NE(CItem::s_itemSprites[0].m_pFirstFrame, nullptr);
}
} // namespace

TEST_F(Help, AHelpUnloadedTwiceLetsGoOfTheItemPicturesOnceAndALevelsHoldStands)
{
    // A level's resources loaded while the main menu's help still holds the
    // pictures; the main menu is then unloaded twice as play begins.
    CItem::LoadSprites();
    // Two holds exist here, the help's and the level's. The first call gives up the help's; a
    // second that gave up another would take the level's, and the sprites would be gone at the
    // next check.
    Dialog().Unload();
    Dialog().Unload();
    EXPECT_NE(CItem::s_itemSprites[0].m_pFirstFrame, nullptr) << "the level still draws its items with them";
    // Gives up the hold that LoadSprites took above, the only one left.
    CItem::ReleaseResources();
    EXPECT_EQ(CItem::s_itemSprites[0].m_pFirstFrame, nullptr) << "the last holder let go";
}

// The in-game menu's help, visited twice, Escape back to the menu and
// Escape again to the level: the item pictures stay for the level's items,
// and the level's end lets go of them.
TEST(HelpInPlay, TheInGameMenusHelpLeavesTheItemPicturesToTheLevel)
{
    PlayFixture play;
    play.Tap(PlayKey::Escape);
    // The reference is used after the menu has closed. The menu is a member of the game's holder,
    // and closing unloads it without destroying it.
    CInGameMenu& menu = play.world.Game().m_menuHolder.m_menu;
    ASSERT_EQ(CMenuDialog::s_pCurrentDialog, &menu);
    // Two visits show whether each opening gives back what it takes; a hold left over by either
    // would keep the sprites loaded when the level ends.
    for (int visit = 0; visit < 2; ++visit)
    {
        menu.m_selection = CInGameMenu::ButtonHelp;
        play.Tap(PlayKey::Enter);
        // The change of dialog is given time to finish before the current one is looked at.
        play.Settle();
        ASSERT_EQ(CMenuDialog::s_pCurrentDialog, &menu.m_help) << visit;
        EXPECT_FALSE(menu.m_help.IsUnderMainMenu());
        ASSERT_NE(CItem::s_itemSprites[0].m_pFirstFrame, nullptr);
        play.Tap(PlayKey::Escape);
        play.Settle();
        ASSERT_EQ(CMenuDialog::s_pCurrentDialog, &menu) << visit;
    }
    play.Tap(PlayKey::Escape);
    ASSERT_EQ(play.world.Game().m_menuState, 0) << "play resumed";
    EXPECT_EQ(menu.m_help.m_buttonCount, 0) << "the help unloaded with its menu";
    // Closing the help and its menu must not empty the sprites, since the level goes on drawing
    // its items. The first and last of the 23 stand for the rest.
    EXPECT_NE(CItem::s_itemSprites[0].m_pFirstFrame, nullptr);
    EXPECT_NE(CItem::s_itemSprites[22].m_pFirstFrame, nullptr);

    // The level's own hold ends here, so the sprites lose their frames if no visit to the help has
    // left another behind.
    play.FinishLevel();
    EXPECT_EQ(CItem::s_itemSprites[0].m_pFirstFrame, nullptr) << "the help's hold outlived the level";
    EXPECT_EQ(CItem::s_itemSprites[22].m_pFirstFrame, nullptr);
}
