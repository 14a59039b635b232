// The game manager in play on the world fixture: the level bonus, the cheat
// words typed as key releases, and the routing of keys, buttons and the
// joystick through the menu, the pause and the input latch.

#include "engine/input/KeyNames.h"
#include "frontend/MenuDialog.h"
#include "tests/support/lib/WorldFixture.h"
#include "units/Weapon.h"
#include "units/WeaponFactory.h"
#include "world/GameManager.h"
#include "world/PlayerShip.h"
#include "world/VortexHatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Drives the game manager with simulated keys, mouse buttons, joystick calls and game events, and
// checks the bonus arithmetic, the cheat words and the input routing. Play starts a level with a
// ship and offers Tap, Type and ResumeByClick; CheatPlay hands out weapons, and Routing arms the
// ship with a weapon that counts its calls. A key or button set with Press or Release takes effect
// in the next Step, whereas game events and joystick calls act at once. The input latch, set when
// the menu or a message pause is resumed, holds firing back until a release clears it.
constexpr int EscapeKey = 1;
constexpr int PKey = 0x19;
constexpr int PauseKey = 0xC5;
constexpr int LeftKey = 203;
constexpr int FireKey = 29; // the default Fire binding, left Control
constexpr int KKey = 37;

// The level's bonus with the settings and statistics of one row.
struct BonusRow
{
    int32_t total;
    int32_t live;
    float playMs;
    int32_t levelScore;
    int32_t difficulty;
    int32_t bonus;
};

TEST(LevelBonus, FigureInSinglePrecisionSteps)
{
    // The five rows fit (30 * kill - 30 * T + score) * (1 + difficulty / 2), cut to a whole
    // number. kill is the percentage of the total no longer alive; T is the play time as a
    // percentage of 24 minutes, less 100, cut towards zero. First row: kill 70 and T -50 give
    // (2100 + 1500 + 1234) * 1.5 = 7251. Fourth row: one minute gives T -95, so (0 + 2850 + 500) *
    // 1.5 = 5025. Last row: 999 ms counts as 0 seconds, T is -100, and 9010.5 becomes 9010.
    const BonusRow rows[] = {
        {10, 3, 720000.0f, 1234, 1, 7251}, // T = -50 (in double it would be -49)
        {5, 5, 0.0f, 0, 0, 3000},
        {4, 6, 1440000.0f, 200, 2, -2600}, // more live than the total: kill -50
        {0, 2, 60000.0f, 500, 1, 5025},    // no total: kill 0
        {3, 0, 999.0f, 7, 1, 9010},
    };
    for (const BonusRow& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << "total " << row.total << ", live " << row.live << ", " << row.playMs
                                          << " ms");
        // A new manager per row, so the objects of one row are not counted in the next.
        CGameManager manager;
        manager.m_level.m_enemyTotal = row.total;
        for (int32_t i = 0; i < row.live; ++i)
            manager.m_level.AddObject(new ScriptedObject(), false);
        // Indestructible enemies (gate buttons) and neutral objects are no
        // live enemies.
        ScriptedObject::Spec button;
        button.hitPoints = -1;
        manager.m_level.AddObject(new ScriptedObject(button), false);
        ScriptedObject::Spec neutral;
        neutral.side = SIDE_NEUTRAL;
        manager.m_level.AddObject(new ScriptedObject(neutral), false);
        manager.m_level.m_playTime = row.playMs;
        manager.m_level.m_levelScore = row.levelScore;
        manager.m_playerSettings.m_difficulty = row.difficulty;
        EXPECT_EQ(manager.ComputeLevelBonus(), row.bonus);
    }
}

// The scan code whose character (shifted form) is c.
int ScanOf(char c)
{
    // The lowest code wins if several keys give the character. When none does, the failure is
    // added without ending the test and 0 is returned.
    for (int code = 0; code < 256; ++code)
        if (KeyToChar(code, 0) == c)
            return code;
    ADD_FAILURE() << "no key types '" << c << "'";
    return 0;
}

// A level with the ship at (400, 300), started, its fade-in over.
class Play
{
public:
    Play()
    {
        EXPECT_TRUE(world.Load(""));
        ship = dynamic_cast<CPlayerShip*>(world.Place(0, 400.0f, 300.0f));
        if (!ship)
            ADD_FAILURE() << "type id 0 makes no ship";
        // The ship starts without weapons: each test gives it its own.
        world.Game().m_playerSettings.m_primaries.clear();
        world.Start();
        if (ship)
            ship->m_hitPoints = 100;
        world.EndFade();
        world.Step();
    }

    CGameManager& Game() { return world.Game(); }
    bool Paused() { return world.Level().m_paused != 0; }
    bool MenuOpen() { return Game().m_menuState == 1; }

    // A key seen held at one poll and released at the next.
    void Tap(int scan)
    {
        // Two frames: the press acts in the first, and the second carries the release, which is
        // what records a letter.
        world.Press(scan);
        world.Step();
        world.Release(scan);
        world.Step();
    }
    // P pauses: its release while paused is not recorded.  A second P
    // resumes, and its release is.
    void Type(const std::string& text)
    {
        for (char c : text)
        {
            if (c == 'P')
                Tap(PKey);
            Tap(ScanOf(c));
        }
    }
    // A click on the menu's Resume: the menu's result, no key involved.
    void ResumeByClick()
    {
        // 0 is Resume, and the next frame picks it up. The cheat ring gets no extra character this
        // way.
        Game().m_menuHolder.m_result = 0;
        world.Step();
    }

    WorldFixture world;
    CPlayerShip* ship = nullptr;
};

class InPlay : public ::testing::Test, public Play
{
};

// ---------------------------------------------------------------------------
// Cheat words.

class CheatPlay : public Play
{
public:
    bool Activated() { return Game().m_hud.m_message.Equals(" Cheat Code Activated "); }
    static int32_t Level(CWeapon* weapon) { return static_cast<int32_t>(weapon->m_level); }

    std::vector<int32_t> Kinds(const std::vector<CWeapon*>& weapons)
    {
        std::vector<int32_t> kinds;
        for (CWeapon* weapon : weapons)
            kinds.push_back(weapon->GetKind());
        return kinds;
    }
    // Adds a weapon to the end of the given list without selecting it; a test that needs a
    // selection assigns the returned pointer. The upgrade time is reset after the level is
    // written.
    CWeapon* Give(std::vector<CWeapon*>& list, int32_t kind, uint32_t level = 0)
    {
        CWeapon* weapon = CreateWeapon(kind);
        weapon->Attach(ship, 0.0f, 42.0f);
        weapon->m_level = level;
        weapon->ResetUpgradeTime();
        list.push_back(weapon);
        return weapon;
    }
};

class CheatWords : public ::testing::Test, public CheatPlay
{
};

TEST(CheatWord, EachWordHasItsEffectAndShowsTheMessage)
{
    struct Case
    {
        const char* word;
        std::function<void(CheatPlay&)> check;
    };
    const Case cases[] = {
        {"QXREPAIR", [](CheatPlay& t) { EXPECT_EQ(t.ship->m_hitPoints, 250); }},
        {"QXARMOUR", [](CheatPlay& t) { EXPECT_EQ(t.ship->m_shield, 250); }},
        {"QXBOOSTS",
         [](CheatPlay& t) {
             EXPECT_EQ(CheatPlay::Level(t.ship->m_primaries[0]), 0);
             EXPECT_EQ(CheatPlay::Level(t.ship->m_primaries[1]), 3) << "the selected primary only";
         }},
        {"QXMAXLEVELS",
         [](CheatPlay& t) {
             for (CWeapon* weapon : t.ship->m_primaries)
                 EXPECT_EQ(CheatPlay::Level(weapon), 4);
         }},
        {"QXFIREPOWER",
         [](CheatPlay& t) {
             // Kinds 1 and 3 were there already and keep their places; the missing ones are
             // appended in order.
             EXPECT_EQ(t.Kinds(t.ship->m_primaries), (std::vector<int32_t>{1, 3, 2, 4, 5, 6, 7}));
             EXPECT_EQ(t.Kinds(t.ship->m_secondaries), (std::vector<int32_t>{8, 9, 10, 11, 12, 13}));
             for (CWeapon* weapon : t.ship->m_secondaries)
             {
                 EXPECT_EQ(weapon->m_ammunition, 5);
                 EXPECT_EQ(weapon->m_pOwner, t.ship);
                 EXPECT_EQ(weapon->m_mountY, 42.0f);
             }
             EXPECT_EQ(t.ship->m_pSelectedSecondary, t.ship->m_secondaries.back());
         }},
        {"QXSKIPSTAGE", [](CheatPlay& t) { EXPECT_TRUE(t.world.Level().m_finished); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        CheatPlay play;
        // Start values the checks rely on: hull 40, so that the repair to 250 shows, an unselected
        // kind 1 at level 0, and a selected kind 3 at level 2, which the boost takes to 3.
        play.ship->m_hitPoints = 40;
        play.Give(play.ship->m_primaries, 1);
        play.ship->m_pSelectedPrimary = play.Give(play.ship->m_primaries, 3, 2);
        play.Type(c.word);
        EXPECT_TRUE(play.Activated());
        c.check(play);
    }
}

TEST(CheatWord, TheRingKeepsTheLastFifteenCharacters)
{
    struct Case
    {
        const char* name;
        std::function<void(CheatPlay&)> typing;
        bool finished;
    };
    // The first text has 21 characters. Counted from slot 0 of fifteen, QXSKI fills slots 10 to 14
    // and PSTAGE goes on in 0 to 5, over the first letters typed, so the match has to read across
    // the end.
    const Case cases[] = {
        {"a word wrapping round the ring", [](CheatPlay& t) { t.Type("ABCDEFGHIJQXSKIPSTAGE"); }, true},
        {"an arrow key's 0 inside the word",
         [](CheatPlay& t) {
             t.Type("QXSKIP");
             t.Tap(LeftKey);
             t.Type("STAGE");
         },
         false},
        {"letters typed in the menu are not kept; resumed by a click",
         [](CheatPlay& t) {
             t.Type("QXSKIP");
             // Escape's release falls inside the menu and is not recorded either, so QXSKIP and
             // STAGE still meet in the ring.
             t.Tap(EscapeKey);
             ASSERT_TRUE(t.MenuOpen());
             t.Type("ZZZ");
             t.ResumeByClick();
             ASSERT_FALSE(t.MenuOpen());
             t.Type("STAGE");
         },
         true},
        {"letters typed while paused are not kept, the resuming P is",
         [](CheatPlay& t) {
             t.Type("QXSKIP");
             t.Tap(PKey);
             ASSERT_TRUE(t.Paused());
             t.Tap(ScanOf('S'));
             t.Tap(ScanOf('T'));
             t.Tap(ScanOf('A'));
             t.Tap(ScanOf('G'));
             t.Tap(ScanOf('E'));
             t.Tap(PKey);
             ASSERT_FALSE(t.Paused());
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CheatPlay play;
        c.typing(play);
        EXPECT_EQ(play.world.Level().m_finished != 0, c.finished);
        EXPECT_EQ(play.Activated(), c.finished);
    }
}

TEST_F(CheatWords, AfterAPauseTheWordTypedAgainActs)
{
    Type("QXSK");
    // The first P's release is not kept but the second's is: the ring reads QXSKP before STAGE,
    // and the word stays broken until typed whole.
    Tap(PKey);
    Tap(PKey);
    Type("STAGE");
    EXPECT_FALSE(world.Level().m_finished);
    Type("QXSKIPSTAGE");
    EXPECT_TRUE(world.Level().m_finished);
}

TEST_F(CheatWords, FirePowerTwiceAddsThePrimariesOnceAndTwoSetsOfSecondaries)
{
    Type("QXFIREPOWER");
    Type("QXFIREPOWER");
    EXPECT_EQ(Kinds(ship->m_primaries), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    // Secondaries are appended again although the kinds are already carried, and the selection
    // moves to the last of the new set.
    EXPECT_EQ(Kinds(ship->m_secondaries), (std::vector<int32_t>{8, 9, 10, 11, 12, 13, 8, 9, 10, 11, 12, 13}));
    ASSERT_NE(ship->m_pSelectedSecondary, nullptr);
    EXPECT_EQ(ship->m_pSelectedSecondary->GetKind(), 13);
    EXPECT_EQ(ship->m_pSelectedSecondary, ship->m_secondaries.back());
    EXPECT_EQ(ship->m_pSelectedPrimary, nullptr) << "the primary selection stays";
}

TEST_F(CheatWords, StartingALevelEmptiesTheRing)
{
    Type("QXSKIP");
    Game().StartLevel();
    Type("STAGE");
    EXPECT_FALSE(world.Level().m_finished);
}

// ---------------------------------------------------------------------------
// Routing and latches.

// A weapon that counts what the ship asks of it.
class CountingWeapon : public CWeapon
{
public:
    int32_t GetKind() override { return 1; }
    // Asked once a frame while a fire key is held, so the count tells how many frames reached the
    // ship.
    bool Fire() override
    {
        ++fired;
        return false;
    }
    void OnFireReleased() override { ++released; }
    int fired = 0;
    int released = 0;
};

class Routing : public InPlay
{
protected:
    void SetUp() override
    {
        gun = new CountingWeapon();
        gun->Attach(ship, 0.0f, 42.0f);
        ship->m_primaries.push_back(gun);
        ship->m_pSelectedPrimary = gun;
    }
    CountingWeapon* gun = nullptr;
};

TEST_F(Routing, EscapeHeldOpensTheMenuOnceAndItsResumeDoesNotOpenItAgain)
{
    world.Press(EscapeKey);
    // Three frames with the key down: the first opens the menu, and the other two show that
    // holding it neither closes the menu nor picks anything.
    world.Step(3);
    EXPECT_TRUE(MenuOpen());
    EXPECT_TRUE(Paused());
    EXPECT_EQ(Game().m_menuHolder.m_result, 6) << "the opening press does not act in the menu";
    world.Release(EscapeKey);
    world.Step();
    world.Press(EscapeKey);
    world.Step(3);
    EXPECT_FALSE(MenuOpen()) << "a second press resumes; holding it does not open the menu again";
    EXPECT_FALSE(Paused());
    world.Release(EscapeKey);
    world.Step();
    Tap(EscapeKey);
    EXPECT_TRUE(MenuOpen());
}

TEST(MenuInPlay, KeysInTheMenuNeverReachTheWorldMapLeftBeforePlay)
{
    WorldFixture world;
    // Leaves the world map's dialog as the current one before play begins. An Enter that reached
    // it during play would log a level being loaded.
    world.App().SetState(1);
    ASSERT_NE(CMenuDialog::s_pCurrentDialog, nullptr);
    ASSERT_TRUE(world.Load(""));
    world.Start();
    world.Step();
    world.Press(EscapeKey);
    world.Step();
    ASSERT_EQ(world.Game().m_menuState, 1);
    world.Release(EscapeKey);
    world.Step();
    world.Output().Clear();
    world.Press(28); // Enter: the map's Continue
    world.Step(2);
    EXPECT_FALSE(world.Output().Contains("Loading Level"));
    EXPECT_EQ(world.App().m_gameState, GameState::InGame);
}

TEST_F(Routing, PHeldPausesOnceASecondPressResumes)
{
    // Both keys run on the same level, so a round must end resumed for the next to start right.
    for (int key : {PKey, PauseKey})
    {
        SCOPED_TRACE(key);
        world.Press(key);
        world.Step(3);
        EXPECT_TRUE(Paused());
        world.Release(key);
        world.Step();
        EXPECT_TRUE(Paused());
        world.Press(key);
        world.Step(3);
        EXPECT_FALSE(Paused());
        world.Release(key);
        world.Step();
        EXPECT_FALSE(Paused());
    }
}

TEST_F(Routing, EscapeWhilePausedResumesWithoutOpeningTheMenu)
{
    Tap(PKey);
    ASSERT_TRUE(Paused());
    world.Press(EscapeKey);
    // The key stays down after the frame that resumes, and the running game must not take it as a
    // request for the menu.
    world.Step(3);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(MenuOpen());
}

TEST_F(Routing, AfterTheMenuResumesAHeldFireWaitsForARelease)
{
    Tap(EscapeKey);
    ASSERT_TRUE(MenuOpen());
    world.Press(FireKey);
    world.Step();
    // Resuming sets the latch, and Fire is still down from inside the menu.
    ResumeByClick();
    world.Step(3);
    world.PressButton(0);
    world.Step(2);
    EXPECT_EQ(gun->fired, 0) << "neither the held key nor a new press of the button";
    world.ReleaseButton(0);
    // The key is polled before the button's release clears the latch, so this frame adds no shot;
    // the two further frames below make the 2.
    world.Step();
    EXPECT_EQ(Game().m_inputLatch, 0);
    world.Step(2);
    EXPECT_EQ(gun->fired, 2) << "the key still held fires once the latch is clear";
}

TEST_F(Routing, AKeyReleasedWithTheMenuOpenClearsTheLatch)
{
    world.Press(EscapeKey);
    world.Step();
    ASSERT_TRUE(MenuOpen());
    // Event 1 sets the latch directly. With the menu open, the release has to clear it although
    // the ship gets no input.
    world.App().SendGameEvent(1, 0, 0);
    ASSERT_EQ(Game().m_inputLatch, 1);
    world.Release(EscapeKey);
    world.Step();
    EXPECT_EQ(Game().m_inputLatch, 0);
    EXPECT_TRUE(MenuOpen());
}

TEST_F(Routing, TheLatchStopsKeysAndButtonsOnTheShipAndAnyReleaseClearsIt)
{
    world.App().SendGameEvent(1, 0, 0);
    world.Press(FireKey);
    world.PressButton(0);
    world.Step(2);
    EXPECT_EQ(gun->fired, 0);
    world.ReleaseButton(0);
    world.Step();
    EXPECT_EQ(gun->fired, 0) << "the keyboard is polled before the mouse";
    EXPECT_EQ(Game().m_inputLatch, 0);
    world.Step();
    EXPECT_EQ(gun->fired, 1);
    world.Release(FireKey);
    // The button's release that cleared the latch was passed on to the weapon as well, so this one
    // brings the count to 2.
    world.Step();
    EXPECT_EQ(gun->released, 2) << "the button's release, then the key's";
}

TEST_F(Routing, TwoBindingsOnOneKeyBothAct)
{
    world.App().m_settings.m_keys[CGameSettings::KeyLeft] = KKey;
    world.App().m_settings.m_keys[CGameSettings::KeyForward] = KKey;
    world.App().m_settings.m_keys[CGameSettings::KeyFire] = KKey;
    world.Press(KKey);
    world.Step();
    EXPECT_GT(ship->m_turnRate, 0.0f);
    EXPECT_GT(ship->m_thrustSpeed, 0.0f);
    EXPECT_EQ(gun->fired, 1);
}

TEST_F(Routing, TheJoystickActsBeyondFiveHundred)
{
    struct Case
    {
        int32_t x, y;
        int turn, thrust; // signs
    };
    const Case cases[] = {
        {-600, 0, 1, 0}, {600, 0, -1, 0}, {0, -600, 0, 1}, {0, 600, 0, -1},
        {-600, 600, 1, -1}, {-500, 500, 0, 0}, {500, -500, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        ship->m_turnRate = 0.0f;
        ship->m_thrustSpeed = 0.0f;
        // Called without a frame, so the values read are the handler's own. Negative x and y give
        // positive turn and thrust, and exactly 500 either way still counts as rest.
        Game().OnJoystickMove(c.x, c.y);
        EXPECT_EQ((ship->m_turnRate > 0.0f) - (ship->m_turnRate < 0.0f), c.turn);
        EXPECT_EQ((ship->m_thrustSpeed > 0.0f) - (ship->m_thrustSpeed < 0.0f), c.thrust);
    }
    Game().OnJoystickButtonDown(0);
    EXPECT_EQ(gun->fired, 1);
    Tap(PKey);
    // The last row left the turn rate at 0, so a change here would mean that the move got through
    // the pause.
    Game().OnJoystickMove(-600, 0);
    Game().OnJoystickButtonDown(0);
    EXPECT_EQ(ship->m_turnRate, 0.0f) << "nothing while paused";
    EXPECT_EQ(gun->fired, 1);
}

TEST_F(Routing, DropHatchLetsTheCarriedHatchGo)
{
    auto* hatch = new CVortexHatch();
    world.Level().AddObject(hatch, false);
    // The link has two sides, the ship's pointer and the hatch's flag, and the drop must undo
    // both.
    ship->m_pHatch = hatch;
    hatch->m_attached = 1;
    Tap(42); // left Shift, the default Drop Hatch key
    EXPECT_EQ(ship->m_pHatch, nullptr);
    EXPECT_EQ(hatch->m_attached, 0);
    // 2000 ms from the drop, counted down by the hatch since.
    EXPECT_GT(hatch->m_attachCooldown, 1900.0f);
    EXPECT_LE(hatch->m_attachCooldown, 2000.0f);
    Tap(42); // no hatch: nothing
    ship->m_pHatch = hatch;
    Game().OnJoystickButtonDown(2);
    EXPECT_EQ(ship->m_pHatch, nullptr);
}

TEST_F(Routing, ResumingAMessagePauseClosesTheInfoBarAndLatches)
{
    Tap(PKey);
    // Fully out, as a message pause finds it.
    Game().m_hud.m_infoBarState = CHud::InfoBarShown;
    Game().m_hud.m_infoBarSlide = 0.0f;
    // Pressed without a release, since a release would clear the latch checked below.
    world.Press(PKey);
    world.Step();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Game().m_hud.m_infoBarState, CHud::InfoBarClosing);
    EXPECT_EQ(Game().m_inputLatch, 1);
}

TEST_F(Routing, AShiplessLevelTakesEveryInput)
{
    // From here keys, buttons, joystick and cheat words have no ship to act on. Skipping the stage
    // works on the level itself, so it still finishes.
    world.Level().RemoveObject(ship);
    ship = nullptr;
    world.Press(FireKey);
    world.PressButton(0);
    world.Step(2);
    world.Release(FireKey);
    world.ReleaseButton(0);
    world.Step();
    Game().OnJoystickMove(-600, 600);
    Game().OnJoystickButtonDown(2);
    Type("QXFIREPOWER");
    Type("QXSKIPSTAGE");
    EXPECT_TRUE(world.Level().m_finished);
}

TEST_F(Routing, TheGameOverQuestionAndTheFocusLossPause)
{
    world.App().SendGameEvent(2, 0, 0);
    EXPECT_TRUE(MenuOpen());
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Game().m_menuHolder.m_promptText.Equals("Game Over, would you like to restart last level?"));
    EXPECT_EQ(Game().m_menuHolder.m_promptContext, 10);
    // Resumed first, so that the pause from the focus change can be told from the one the question
    // made.
    ResumeByClick();
    EXPECT_FALSE(Paused());
    world.App().OnFocusChanged(true);
    EXPECT_TRUE(Paused());
}
} // namespace
