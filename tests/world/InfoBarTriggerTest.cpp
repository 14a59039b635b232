// Message triggers: the radius, the modal wait with its keys, the boss
// music's swap; and the score pop-ups.

#include "engine/input/InputLayer.h"
#include "engine/sound/SoundLayer.h"
#include "tests/world/FixtureTestSupport.h"
#include "tests/world/ShipTestSupport.h"
#include "world/GameManager.h"
#include "world/Hud.h"
#include "world/InfoBarTriggerObject.h"
#include "world/Item.h"
#include "world/ScoreEarnedObject.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace
{
// Key codes as the keyboard's state table is indexed by them; one test below writes to that table
// directly.
constexpr int SpaceKey = 0x39;
constexpr int PKey = 25;
constexpr int EscapeKey = 1;

// Places a trigger with its text and mode set, before the caller runs Start(). It keeps the
// default radius of 64, which a test may change afterwards. If placing fails, the null is passed
// back untouched.
CInfoBarTriggerObject* PlaceTrigger(FixtureWorld& play, float x, float y, const char* message, bool modal)
{
    auto* trigger = play.Place<CInfoBarTriggerObject>(14, x, y);
    if (trigger)
    {
        trigger->m_message.Assign(message);
        trigger->m_modal = modal ? 1 : 0;
    }
    return trigger;
}

// The squared distance must be less than the squared radius, so a ship exactly on the circle does
// not fire the trigger. The offsets run from the ship to the trigger.
TEST(InfoBarTrigger, FiresStrictlyInsideItsRadius)
{
    struct Case
    {
        int32_t radius;
        float dx, dy;
        bool fires;
    } cases[] = {
        {33, 32.0f, 8.0f, true},   // 1088 = 33 * 33 - 1
        {33, 33.0f, 0.0f, false},  // on the radius
        {3, 2.0f, 2.0f, true},     // 8 = 3 * 3 - 1
        {3, 0.0f, 3.0f, false},
        {64, 63.0f, 0.0f, true},   // the radius of a trigger without a record
        {64, 0.0f, -64.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.radius << " at " << c.dx << "," << c.dy);
        // A new world for each case, since a fired trigger is gone and its message stays on the
        // HUD.
        FixtureWorld play;
        play.PlaceShip(1000.0f, 600.0f);
        CInfoBarTriggerObject* trigger = PlaceTrigger(play, 1000.0f + c.dx, 600.0f + c.dy, "Hello", false);
        // The 64 rows leave the trigger alone, so they check the default radius itself and not a
        // value written here.
        if (c.radius != 64)
        {
            trigger->m_radius = c.radius;
            // The square is stored in a field of its own, so both must change together.
            trigger->m_radiusSquared = c.radius * c.radius;
        }
        play.Start();
        play.Frame(trigger, 10.0f);
        EXPECT_EQ(g_pHud->m_infoBarState != CHud::InfoBarHidden, c.fires);
        EXPECT_EQ(!play.Contains(trigger), c.fires) << "a non-modal trigger goes once shown";
    }
}

TEST(InfoBarTrigger, ANonModalMessageShowsOnceWithItsArrow)
{
    FixtureWorld play;
    play.PlaceShip(1000.0f, 600.0f);
    CInfoBarTriggerObject* trigger = PlaceTrigger(play, 1010.0f, 600.0f, "Find the hatch", false);
    // The point is where the arrow aims, and it must reach the HUD unchanged along with the text.
    trigger->m_hasPoint = 1;
    trigger->m_pointX = 160.0f;
    trigger->m_pointY = 683.0f;
    play.Start();
    play.Step();
    EXPECT_FALSE(play.Contains(trigger));
    // A message that is not modal leaves the level running.
    EXPECT_FALSE(play.Level().m_paused);
    EXPECT_STREQ(g_pHud->m_infoBarText.CStr(), "Find the hatch");
    EXPECT_TRUE(g_pHud->m_infoBarHasPoint);
    EXPECT_EQ(g_pHud->m_infoBarPointX, 160.0f);
    EXPECT_EQ(g_pHud->m_infoBarPointY, 683.0f);
    EXPECT_EQ(play.Level().CountObjects(2), 0);
}

// The trigger sits 20 px from the ship, well inside its radius, so the first step shows the
// message and pauses the level. The fake item counts its uses, which tells whether a key press
// meant for the message also reached the ship.
class ModalTrigger : public ::testing::Test
{
protected:
    void SetUp() override
    {
        play.PlaceShip(1000.0f, 600.0f);
        trigger = PlaceTrigger(play, 1000.0f, 620.0f, "Press Space", true);
        play.Start();
        // The ship's item, to see whether a Space press reaches it.
        item = new FakeWeapon(14, 3);
        item->Attach(play.ship, 0.0f, 42.0f);
        play.ship->m_items.push_back(item);
        play.ship->m_pSelectedItem = item;
    }

    FixtureWorld play;
    CInfoBarTriggerObject* trigger = nullptr;
    FakeWeapon* item = nullptr;
};

// Follows the wait through its stages: ShownPaused until Space is seen up, Done while it waits for
// a new press, then the end of the pause. Without the first stage, a player already firing would
// dismiss the message unread.
TEST_F(ModalTrigger, ASpaceHeldAtTheMessageMustBeLetGoAndPressedAgain)
{
    play.world.Press(SpaceKey);
    play.Step();
    ASSERT_TRUE(play.Level().m_paused);
    // That first press came before the message and used the item.
    const int fires = item->m_fires;
    EXPECT_EQ(play.Level().m_pauseBrightness, 0.8f);
    EXPECT_EQ(trigger->m_state, CInfoBarTriggerObject::ShownPaused);
    // The key stays down through these 50 steps, so the trigger sees no release and cannot move
    // on.
    play.Step(50);
    EXPECT_TRUE(play.Level().m_paused) << "the held Space does not count";
    EXPECT_EQ(trigger->m_state, CInfoBarTriggerObject::ShownPaused);

    // Letting go changes the trigger's state but does not end the pause.
    play.world.Release(SpaceKey);
    play.Step();
    EXPECT_EQ(trigger->m_state, CInfoBarTriggerObject::Done);
    EXPECT_TRUE(play.Level().m_paused) << "waiting for Space";
    play.Step(20);
    EXPECT_TRUE(play.Level().m_paused);

    play.world.Press(SpaceKey);
    play.Step();
    EXPECT_FALSE(play.Level().m_paused);
    // The pause brightness was raised to 0.8 for the message and goes back to 0.5 when the wait
    // ends.
    EXPECT_EQ(play.Level().m_pauseBrightness, 0.5f);
    EXPECT_EQ(g_pHud->m_infoBarState, CHud::InfoBarClosing);
    EXPECT_TRUE(play.world.Game().m_inputLatch) << "game event 1";
    // Held on: the trigger goes at the next update and the press never
    // uses the ship's item.
    play.Step(30);
    EXPECT_FALSE(play.Contains(trigger));
    // Compared with the count taken once the message was up, so the first press is left out.
    EXPECT_EQ(item->m_fires, fires);
    EXPECT_FALSE(play.Level().m_paused);
}

// Calls Render() directly, because the trigger watches the keys there while the level is paused.
// No level update comes between the calls, so the trigger is still present for the later ones.
TEST_F(ModalTrigger, TheWaitSendsItsEventOnce)
{
    play.Step();
    ASSERT_TRUE(play.Level().m_paused);
    CKeyboard& keyboard = play.world.App().m_pInput->m_keyboard;
    trigger->Render(); // no key: the release is seen
    // Sets the key's down bit by hand. Nothing reads the input again here, so Space stays down for
    // the remaining renders.
    keyboard.m_keyState[SpaceKey] = 0x80;
    trigger->Render();
    ASSERT_TRUE(play.world.Game().m_inputLatch);
    // Cleared by hand so that a second event would show by setting it again.
    play.world.Game().m_inputLatch = 0;
    trigger->Render();
    trigger->Render();
    EXPECT_FALSE(play.world.Game().m_inputLatch);
    EXPECT_EQ(g_pHud->m_infoBarState, CHud::InfoBarClosing);
}

// Ends the wait in three ways without Space. Each must resume the level, restore the brightness
// and remove the trigger, just as the key press does.
TEST(InfoBarTrigger, PEscapeOrTheBarsTimeOutAlsoEndAModalWait)
{
    enum How
    {
        P,
        Escape,
        TimeOut,
    };
    for (How how : {P, Escape, TimeOut})
    {
        SCOPED_TRACE(how);
        FixtureWorld fresh;
        fresh.PlaceShip(1000.0f, 600.0f);
        CInfoBarTriggerObject* modal = PlaceTrigger(fresh, 1000.0f, 620.0f, "Wait", true);
        fresh.Start();
        fresh.Step();
        ASSERT_TRUE(fresh.Level().m_paused);
        if (how == P)
            fresh.world.Hold(PKey, 100.0f);
        else if (how == Escape)
            fresh.world.Hold(EscapeKey, 100.0f);
        else
            fresh.world.Run(10900.0f); // opening, 10 s out
        // The trigger goes in an update after the pause has ended, so a little more time is needed
        // before checking.
        fresh.Step(2);
        EXPECT_FALSE(fresh.Level().m_paused);
        EXPECT_EQ(fresh.Level().m_pauseBrightness, 0.5f);
        EXPECT_FALSE(fresh.Contains(modal));
    }
}

// A lone caret is a command and not text: the bar stays hidden and the trigger starts a 2000 ms
// music fade. When the fade is over, the trigger changes the track once and then stays in the
// level without acting again.
TEST(InfoBarTrigger, ACaretMessageFadesTheMusicOutAndSwapsInTheBossTrackOnce)
{
    FixtureWorld play;
    play.PlaceShip(1000.0f, 600.0f);
    CInfoBarTriggerObject* trigger = PlaceTrigger(play, 1000.0f, 600.0f, "^", false);
    play.Start();
    ASSERT_NE(g_pSoundLayer, nullptr);
    // The swap is seen through the log, so this text must match the logged line exactly.
    const char* loaded = "CKSVAudioStream:: Audio Stream Loaded 'Crestwing Boss.ogg'.";
    play.Step();
    EXPECT_EQ(g_pHud->m_infoBarState, CHud::InfoBarHidden) << "nothing shown";
    EXPECT_TRUE(trigger->m_musicFading);
    EXPECT_FALSE(g_pSoundLayer->IsFadeOver());
    EXPECT_EQ(g_pSoundLayer->m_fadeDuration, 2000.0f);
    // Together with the step before, this stays just short of the 2000 ms fade; the 100 ms run
    // below goes past its end.
    play.world.Run(1980.0f);
    EXPECT_EQ(play.world.Output().Count(loaded), 0) << "still fading";
    const char* released = "CKSVAudioStream:: Releaseing Audio Stream!";
    // Counted after the fade has begun, so a higher number later means that the swap itself
    // released a stream.
    const int releases = play.world.Output().Count(released);
    play.world.Run(100.0f);
    EXPECT_EQ(play.world.Output().Count(loaded), 1);
    EXPECT_GT(play.world.Output().Count(released), releases) << "the theme's stream";
    EXPECT_TRUE(trigger->m_bossMusicStarted);
    // The fade takes the master volume down, so without the reset the boss track would start
    // unheard.
    EXPECT_EQ(g_pSoundLayer->m_masterVolume, 1.0f) << "reset";
    // Inert from now on, the ship still inside its radius, and kept.
    play.world.Run(5000.0f);
    EXPECT_EQ(play.world.Output().Count(loaded), 1);
    EXPECT_TRUE(play.Contains(trigger));
    EXPECT_EQ(g_pHud->m_infoBarState, CHud::InfoBarHidden);
}

// --- score pop-ups ------------------------------------------------------------

TEST(ScorePopUp, RisesFortyPixelsASecondAndGoesAfterTwoSeconds)
{
    FixtureWorld play;
    play.PlaceShip(1000.0f, 600.0f);
    play.Start();
    // Spawn() hands back a general object, and the cast gives null if type 58 is not a score
    // pop-up.
    auto* popUp = dynamic_cast<CScoreEarnedObject*>(play.Level().Spawn(58, 500.0f, 700.0f));
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->m_life, 2000);
    // One second in 10 ms frames: y falls from 700 to 660, which is upward on screen, and half of
    // the life is used. The tolerance below allows for rounding over 100 small moves.
    for (int i = 0; i < 100; ++i)
        play.Frame(popUp, 10.0f);
    EXPECT_NEAR(popUp->m_y, 660.0f, 0.01f);
    EXPECT_EQ(popUp->m_life, 1000);
    // Stops one frame early, with 10 ms left, to show that the pop-up lasts until its life reaches
    // 0.
    for (int i = 0; i < 99; ++i)
        play.Frame(popUp, 10.0f);
    ASSERT_TRUE(play.Contains(popUp));
    EXPECT_EQ(popUp->m_life, 10);
    play.Frame(popUp, 10.0f);
    EXPECT_FALSE(play.Contains(popUp)) << "at life 0";
}

// The two extremes give the longest texts a 32-bit score can have, 11 characters with the minus
// sign, so a text cut short would show here. A score of 0 makes no pop-up.
TEST(ScorePopUp, AKillWithAScoreShowsItWholeAndOneWithoutShowsNone)
{
    struct Case
    {
        int32_t score;
        const char* text; // null: no pop-up
    } cases[] = {{0, nullptr}, {150, "150"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.score);
        FixtureWorld play;
        play.PlaceShip(2000.0f, 600.0f);
        ScriptedObject::Spec spec;
        spec.score = c.score;
        ScriptedObject* enemy = play.world.Place(spec, 500.0f, 700.0f);
        play.Start();
        // At 0 hit points the enemy counts as killed in the next update, which is where the pop-up
        // is made.
        enemy->m_hitPoints = 0;
        play.Level().Update();
        CScoreEarnedObject* popUp = nullptr;
        // List 2 can hold other objects too, so the whole list is walked and each object's type is
        // tested.
        for (CWorldObject* obj = play.Level().m_listHeads[2]; obj; obj = obj->m_pNext)
            if (auto* found = dynamic_cast<CScoreEarnedObject*>(obj))
                popUp = found;
        if (!c.text)
        {
            EXPECT_EQ(popUp, nullptr);
            continue;
        }
        ASSERT_NE(popUp, nullptr);
        EXPECT_STREQ(popUp->m_text, c.text);
        EXPECT_EQ(popUp->m_x, 500.0f);
    }
}
// The same extremes by another route: here the amount comes from a collected item and not from a
// kill.
TEST(ScorePopUp, AScoreItemShowsItsAmountWholeWhateverTheFileGaveIt)
{
    for (int32_t amount : {500, INT_MAX, INT_MIN})
    {
        SCOPED_TRACE(amount);
        FixtureWorld play;
        play.PlaceShip(2000.0f, 600.0f);
        auto* item = play.Place<CItem>(5, 500.0f, 700.0f);
        // The kind and amount are written straight into the item, in place of values from a level
        // file.
        item->m_kind = 22;
        item->m_amount = amount;
        play.Start();
        item->Collect(*play.ship);
        // No update runs after Collect(), and just the head of list 2 is looked at, so the pop-up
        // must be there at once and in first place.
        auto* popUp = dynamic_cast<CScoreEarnedObject*>(play.Level().m_listHeads[2]);
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(std::to_string(amount), popUp->m_text);
        EXPECT_EQ(popUp->m_x, 500.0f);
    }
}
} // namespace
