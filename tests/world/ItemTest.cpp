/*
 * Tests what a collectable item does, from lying in the level through pick-up or expiry to
 * removal, along with its rewards, drawing, sounds and file record. The Items fixture puts a ship,
 * a level and a message display together by hand and moves an item on with direct Update, HitTest
 * and Collect calls, 10 ms an update. The ItemsInPlay tests compile a small room from text and let
 * the level's own contact pass and time steps drive the items. The last test loads the game's
 * level files and checks how items are spread over them. Sprites, sounds and resources are static
 * in CItem, so the fixture loads them before a test and releases them after it.
 */
#include "engine/app/ApplicationManager.h"
#include "engine/app/VexorApplicationManager.h"
#include "engine/app/GameRand.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"
#include "tests/support/lib/RecordingGraphicsDevice.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tests/support/lib/WorldFixture.h"
#include "tests/world/WorldTestObjects.h"
#include "tools/ScratchGameFile.h"
#include "tools/SpritePackWriter.h"
#include "units/Weapon.h"
#include "units/WeaponFactory.h"
#include "world/Hud.h"
#include "world/Item.h"
#include "world/Level.h"
#include "world/ParticleEmitter.h"
#include "world/PlayerSettings.h"
#include "world/PlayerShip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using DrawCall = RecordingGraphicsDevice::DrawCall;
using platform::BlendFactor;

// Members are destroyed in reverse order of declaration: the level goes before the settings it
// points to, and the manager with its open sprite pack before the temporary folder that holds the
// pack's file. Keep that order when adding members.
class Items : public ::testing::Test
{
protected:
    // A failed ASSERT here ends SetUp with ship still null; gtest then skips the test body but
    // still runs TearDown.
    void SetUp() override
    {
        CSpritePackWriter writer;
        // A 32 x 32 picture offset by -16 on both axes has its middle on the item's position. One
        // sprite is written for each name CItem lists.
        for (const char* name : CItem::SpriteNames)
            writer.Add(OneFrameSprite(name, PackPicture(32, 32, 0xFF808080u), -16, -16));
        writer.Add(OneFrameSprite("Star", PackPicture(32, 32, 0xFFFFF0C0u), -16, -16));
        const std::string path = folder.File("2DArt.kvt");
        ASSERT_TRUE(writer.Write(path));
        ASSERT_TRUE(manager.m_spritePack.Open(path.c_str(), "rb"));
        // Comes after the pack has been written and opened, so that the names just added can be
        // found in it.
        CItem::LoadSprites();
        // The time unit of the hand-driven tests: one Update is 10 ms, so 100 calls make a second.
        // The update counts and drift distances below depend on it.
        manager.m_frameTime = 10.0;
        // A fixed seed makes runs repeatable.
        GameSeedRand(1);
        // Three lives, no score, hull 100 and no shield are the baseline. Describe leaves these
        // values out and Clear restores them, so a change here must be made in those two as well.
        settings.m_lives = 3;
        settings.m_totalScore = 0;
        level.m_pSettings = &settings;
        ship = new CPlayerShip();
        ship->Reset();
        // Set after Reset, so that the baseline stands whatever Reset puts in these fields.
        ship->m_hitPoints = 100;
        ship->m_shield = 0;
        ship->m_x = 400.0f;
        ship->m_y = 300.0f;
        level.AddObject(ship, false);
        hud.m_pLevel = &level;
    }
    // Runs before the fixture's members are destroyed, so the graphics device and the manager
    // still exist when the static resources go.
    void TearDown() override { CItem::ReleaseResources(); }

    // The kind must be set before OnInit, which chooses the sprite from it. Reset goes first
    // because it clears fields such as the age and the permanent flag; a test that wants a
    // permanent item sets the flag on the returned one. The level holds the item from AddObject
    // on.
    CItem* AddItem(int32_t kind, float x, float y, int32_t amount = 10)
    {
        auto* item = new CItem();
        item->Reset();
        item->m_kind = kind;
        item->m_amount = amount;
        item->m_x = x;
        item->m_y = y;
        level.AddObject(item, false);
        item->OnInit();
        return item;
    }
    // Compares addresses without reading through obj, so it can be asked about an item the level
    // has already removed.
    bool InLevel(CWorldObject* obj)
    {
        for (CWorldObject* each : ListOf(level, 0))
            if (each == obj)
                return true;
        return false;
    }
    std::vector<DrawCall> Render(CItem* item)
    {
        // Earlier draws are dropped first, so the count returned is this item's alone: two for
        // star and item, one for the star by itself. The result is a copy and outlives the next
        // Render.
        device->m_draws.clear();
        item->Render();
        return device->m_draws;
    }

    // The ship's state in a short form, one word a part, the parts at their
    // fixture's values left out:
    //   p2.3*  a primary of weapon kind 2 at level 3 ("*" selected; ".0" left out)
    //   s8x10  a secondary of weapon kind 8 with 10 rounds; i16x3 an item weapon
    //   h130 hull, sh40 shield, l4 lives, t500 total score, smoke, inv20000
    std::string Describe()
    {
        // The parts come out in a fixed order: primaries, secondaries, item weapons, hull, shield,
        // lives, score, smoke, invulnerability. Expected strings must follow it, since they are
        // compared as text.
        std::ostringstream out;
        auto list = [&](const char* prefix, const std::vector<CWeapon*>& weapons, CWeapon* selected, bool primary) {
            for (CWeapon* weapon : weapons)
            {
                // Weapons are listed in the order held. The star goes by pointer, not by kind, so
                // "s8x10 s9x5 s8x10*" tells two weapons of the same kind apart.
                out << prefix << weapon->GetKind();
                if (primary && weapon->m_level > 0)
                    out << '.' << weapon->m_level;
                // Rounds are written even at zero, giving "s8x0*", whereas a primary's level 0 is
                // left out.
                if (!primary)
                    out << 'x' << weapon->m_ammunition;
                if (weapon == selected)
                    out << '*';
                out << ' ';
            }
        };
        list("p", ship->m_primaries, ship->m_pSelectedPrimary, true);
        list("s", ship->m_secondaries, ship->m_pSelectedSecondary, false);
        list("i", ship->m_items, ship->m_pSelectedItem, false);
        if (ship->m_hitPoints != 100)
            out << 'h' << ship->m_hitPoints << ' ';
        if (ship->m_shield != 0)
            out << "sh" << ship->m_shield << ' ';
        if (settings.m_lives != 3)
            out << 'l' << settings.m_lives << ' ';
        if (settings.m_totalScore != 0)
            out << 't' << settings.m_totalScore << ' ';
        if (ship->m_pSmoke)
            out << "smoke ";
        if (ship->m_invulnerability != 0)
            out << "inv" << ship->m_invulnerability << ' ';
        std::string text = out.str();
        // Each part ends in a space and the last one is dropped. With the ship at its baseline
        // there is nothing to drop, and pop_back on an empty string is undefined.
        if (!text.empty())
            text.pop_back();
        return text;
    }
    // The same words make the ship's state (a weapon's level or rounds
    // after its kind).
    void Build(const std::string& state)
    {
        // Only adds to what is there, so the ship must be at its baseline, as after Clear. Unlike
        // Describe's output, the words may come in any order, except that weapons enter their
        // lists in the order written.
        std::istringstream in(state);
        std::string word;
        while (in >> word)
        {
            // The star is cut off before the numbers are read. The stream gives no empty words, so
            // back() has a character to look at.
            const bool selected = word.back() == '*';
            if (selected)
                word.pop_back();
            // Longer prefixes are tested before the weapon letters they share: "inv150" would
            // otherwise count as an item weapon, and "smoke" or "sh40" as a secondary, where stoi
            // throws on the letters.
            if (word.rfind("inv", 0) == 0)
                ship->m_invulnerability = std::stoi(word.substr(3));
            else if (word == "smoke")
                ship->m_pSmoke = new CParticleEmitter();
            else if (word.rfind("sh", 0) == 0)
                ship->m_shield = std::stoi(word.substr(2));
            else if (word[0] == 'h')
                ship->m_hitPoints = std::stoi(word.substr(1));
            else if (word[0] == 'l')
                settings.m_lives = std::stoi(word.substr(1));
            else if (word[0] == 't')
                settings.m_totalScore = std::stoi(word.substr(1));
            else
            {
                // In "s8x10" the mark is at 2, so the kind is the one character "8" and the value
                // 10. In "p1" there is no mark: the length becomes huge, substr stops at the
                // word's end, and the value is 0.
                const size_t mark = word.find_first_of(".x");
                CWeapon* weapon = CreateWeapon(std::stoi(word.substr(1, mark - 1)));
                // A kind that makes no weapon ends Build here, leaving the rest of the words
                // unapplied.
                ASSERT_NE(weapon, nullptr) << word;
                // The same mount, 0 and 42, that the collect test requires of every weapon held
                // afterwards, whether built here or given by an item.
                weapon->Attach(ship, 0.0f, 42.0f);
                const int32_t value = mark == std::string::npos ? 0 : std::stoi(word.substr(mark + 1));
                std::vector<CWeapon*>& list =
                    word[0] == 'p' ? ship->m_primaries : word[0] == 's' ? ship->m_secondaries : ship->m_items;
                // A reference to the ship's own pointer, so assigning to it below changes the
                // selection. Without a starred word the selection stays null, which is a case the
                // table needs.
                CWeapon*& chosen = word[0] == 'p'   ? ship->m_pSelectedPrimary
                                   : word[0] == 's' ? ship->m_pSelectedSecondary
                                                    : ship->m_pSelectedItem;
                if (word[0] == 'p')
                    weapon->m_level = static_cast<uint32_t>(value);
                else
                    weapon->m_ammunition = value;
                list.push_back(weapon);
                if (selected)
                    chosen = weapon;
            }
        }
    }
    // Puts the ship back to the baseline between table cases. The selections must be nulled along
    // with the deletes, or they would point at freed weapons.
    void Clear()
    {
        for (std::vector<CWeapon*>* list : {&ship->m_primaries, &ship->m_secondaries, &ship->m_items})
        {
            for (CWeapon* weapon : *list)
                delete weapon;
            list->clear();
        }
        ship->m_pSelectedPrimary = ship->m_pSelectedSecondary = ship->m_pSelectedItem = nullptr;
        // Null when the smoke has been handed to the effects holder, and deleting null does
        // nothing, so the emitter is not freed twice.
        delete ship->m_pSmoke;
        ship->m_pSmoke = nullptr;
        ship->m_hitPoints = 100;
        ship->m_shield = 0;
        ship->m_invulnerability = 0;
        settings.m_lives = 3;
        settings.m_totalScore = 0;
        // Otherwise a case that expects no message would see the one left by the case before.
        hud.m_message.Clear();
    }

    TempFolder folder;
    DebugOutputCapture output;
    CGraphicsLayer layer{nullptr};
    ScopedRecordingDevice device;
    CApplicationManager manager{true};
    CPlayerSettings settings;
    CLevel level;
    CPlayerShip* ship = nullptr; // the level's
    CHud hud;
};

// Calls Collect directly, so neither distance nor the contact pass plays a part. An item's kind is
// not the kind of the weapon it gives: item kind 3 gives weapon kind 6, and item kind 9 gives
// weapon kind 11. The table fixes this mapping, the selection rule, the caps and the message for
// each kind.
TEST_F(Items, CollectGivesEachKindItsRewardAndMessage)
{
    struct Case
    {
        // The state for Build. An empty string is the baseline ship without weapons.
        const char* before;
        int32_t kind;
        // Rounds, hull, shield or score to add. Primaries, the extra life and the invulnerability
        // ignore it: -7 still gives the full 20000. Sums are held to a range without wrapping: 20
        // missiles plus 2147483647 end at 25, and 5 minus 50 at 0.
        int32_t amount;
        // Compared with Describe's text, so a side effect on any other part of the state fails the
        // case too.
        const char* after;
        const char* message;
    } cases[] = {
        // Primaries: a better one selected, a weaker one only added; the
        // rank decides, not the kind (proton 4 ranks above laser cannon 6).
        {"p1*", 1, 10, "p1 p2*", " Plasma Cannon installed. "},
        {"p2*", 0, 10, "p2* p1", " Basic Gun installed. "},
        {"p6*", 4, 10, "p6 p4*", " Proton Cannon installed. "},
        {"p4*", 3, 10, "p4* p6", " Laser Cannon installed. "},
        {"p1 p2.1*", 1, 10, "p1 p2.2*", " Plasma Cannon Upgraded. "},
        {"p1* p3", 2, 10, "p1 p3.1*", " Laser Turrets Upgraded. "},
        {"p5* p7", 6, 10, "p5 p7.1*", " Guided Lasers Upgraded. "},
        {"p4*", 4, 10, "p4.1*", " Proton Cannon installed. "},
        {"p1*", 5, 10, "p1 p5*", " Sonic Pulser installed. "},
        // None selected (a ship revived after handing its weapons over).
        {"p2 p1", 0, 10, "p2 p1.1*", " Basic Gun Upgraded. "},
        {"", 1, 10, "p2*", " Plasma Cannon installed. "},
        // Secondaries: only the top of the list takes more.
        {"s8x10*", 7, 10, "s8x20*", " Missiles x10 added. "},
        {"s8x20*", 7, 10, "s8x25*", " Missiles x10 added. "},
        {"s8x10 s9x5*", 7, 10, "s8x10 s9x5 s8x10*", " Missiles installed! "},
        {"", 7, 40, "s8x25*", " Missiles installed! "},
        {"s9x5*", 8, 7, "s9x12*", " HeatSeeking Missiles x7 added. "},
        {"", 9, 3, "s11x3*", " HeatSeeking Nukes installed! "},
        {"s10x1*", 10, 3, "s10x4*", " Laser-Guided Missiles x3 added. "},
        {"", 11, 3, "s12x3*", " Tesla Coil installed! "},
        {"s13x2*", 12, 3, "s13x5*", " Fire-Balls x3 added. "},
        // Item weapons: the first held one of the kind becomes selected.
        {"i16x3 i14x2*", 13, 9, "i16x10* i14x2", " NukeBombs x9 added. "},
        {"i16x3*", 17, 12, "i16x3 i14x10*", " Missiles Pack installed! "},
        {"", 14, 2, "i17x2*", " TeslaBalls installed! "},
        {"i18x1*", 15, 2, "i18x3*", " Armageddon Device x2 added. "},
        {"", 16, 2, "i15x2*", " Mines Pack installed! "},
        // Hull and shield, capped; the smoke stops above 125.
        {"h100 smoke", 18, 30, "h130", " Plane Repaired! "},
        {"h100 smoke", 18, 20, "h120 smoke", " Plane Repaired! "},
        {"h240", 18, 30, "h250", " Plane Repaired! "},
        {"sh100", 19, 200, "sh250", " Shields Repaired! "},
        {"", 20, 10, "inv20000", " Undistructable Shield Activated! "},
        {"inv150", 20, -7, "inv20000", " Undistructable Shield Activated! "},
        {"l3", 21, 10, "l4", " One Life Up "},
        {"t1000", 22, 500, "t1500", " More Score Points Earned "},
        // Amounts a file may hold: never below 0.
        {"h20", 18, -50, "h0", " Plane Repaired! "},
        {"sh10", 19, -50, "", " Shields Repaired! "},
        {"s8x5*", 7, -50, "s8x0*", " Missiles x-50 added. "},
        {"", 7, -5, "s8x0*", " Missiles installed! "},
        {"i16x3*", 13, -50, "i16x0*", " NukeBombs x-50 added. "},
        {"s8x20*", 7, 2147483647, "s8x25*", " Missiles x2147483647 added. "},
        // Kinds outside the table give nothing.
        {"p1*", 23, 10, "p1*", ""},
        {"p1*", -1, 10, "p1*", ""},
        {"p1*", 2147483647, 10, "p1*", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "\"" << c.before << "\" + kind " << c.kind << " x" << c.amount);
        Clear();
        Build(c.before);
        CItem* item = AddItem(c.kind, 0.0f, 0.0f, c.amount);
        // Taken before Collect, as is the smoke pointer, because a repair can null the ship's
        // pointer and move the emitter to the effects holder.
        const size_t adopted = level.m_effects.m_emitters.size();
        CParticleEmitter* smoke = ship->m_pSmoke;
        item->Collect(*ship);
        EXPECT_EQ(Describe(), c.after);
        // The text pointer may be null when there is no message, and a std::string must not be
        // made from null.
        EXPECT_EQ(std::string(hud.m_message.CStr() ? hud.m_message.CStr() : ""), c.message);
        // Entered when the ship had smoke and lost it: hull 100 plus 30 is 130, above the limit of
        // 125. With plus 20 the smoke stays and the block is skipped.
        if (smoke && !ship->m_pSmoke)
        {
            ASSERT_EQ(level.m_effects.m_emitters.size(), adopted + 1);
            EXPECT_EQ(level.m_effects.m_emitters.back(), smoke) << "the smoke fades out in the effects holder";
        }
        for (std::vector<CWeapon*>* list : {&ship->m_primaries, &ship->m_secondaries, &ship->m_items})
            for (CWeapon* weapon : *list)
            {
                EXPECT_EQ(weapon->m_pOwner, ship);
                EXPECT_EQ(weapon->m_mountX, 0.0f);
                EXPECT_EQ(weapon->m_mountY, 42.0f);
            }
        level.RemoveObject(item);
    }
}

// The limit is half of 25 in whole pixels, 12. A difference of 11.9 truncates to 11 and is in
// reach, while 411.9 - 399.9 gives 12 and is not.
TEST_F(Items, PickedUpOnlyByTheLevelsPlayerWithinHalfItsRadius)
{
    CItem* item = AddItem(21, 411.9f, 300.0f);
    float contact[2] = {};
    // A stranger touching it, or the ship just out of reach: nothing.
    TestObject stranger(0);
    // Uses the very position at which the ship succeeds below, so the object passed in is the sole
    // difference.
    EXPECT_FALSE(item->HitTest(400.0f, 300.0f, 25, contact, &stranger));
    EXPECT_FALSE(item->HitTest(400.0f, 300.0f, 25, contact, nullptr));
    EXPECT_FALSE(item->HitTest(399.9f, 300.0f, 25, contact, ship)) << "12 px on truncated differences";
    EXPECT_EQ(settings.m_lives, 3);
    EXPECT_FALSE(item->m_taken);
    // Within 12 px: taken, yet never a collision.
    EXPECT_FALSE(item->HitTest(400.0f, 300.0f, 25, contact, ship));
    EXPECT_TRUE(item->m_taken);
    EXPECT_EQ(settings.m_lives, 4);
    EXPECT_FALSE(item->HitTest(400.0f, 300.0f, 25, contact, ship));
    EXPECT_EQ(settings.m_lives, 4) << "taken once";
}

// At 1000 the item is 600 px from the ship, too far to be drawn in, so its x must stay put while
// it ages.
TEST_F(Items, ALyingItemBlinksInItsLastFourSecondsAndExpiresWithoutAShrink)
{
    CItem* item = AddItem(21, 1000.0f, 300.0f);
    ASSERT_EQ(item->m_animator.m_pSprite, &CItem::s_itemSprites[21]);
    const float y = item->m_y;
    struct Case
    {
        // The counts add up over the cases: the checks fall at ages 12000, 12500 and 13000 ms, and
        // the item is still opaque at the first.
        int updates; // of 10 ms, from age 0
        uint32_t alpha;
    } cases[] = {{1200, 255}, {50, 49}, {50, 235}};
    for (const Case& c : cases)
    {
        for (int i = 0; i < c.updates; ++i)
            item->Update();
        const std::vector<DrawCall> draws = Render(item);
        ASSERT_EQ(draws.size(), 2u) << "age " << item->m_age;
        EXPECT_EQ(draws[0].colour >> 24, c.alpha) << "the star, age " << item->m_age;
        EXPECT_EQ(draws[1].colour >> 24, c.alpha) << "the item, age " << item->m_age;
    }
    EXPECT_NE(item->m_y, y) << "far from the ship it bobs";
    EXPECT_EQ(item->m_x, 1000.0f);
    // 1300 updates are behind it, so 300 more bring the age to exactly 16000. Whole steps of 10
    // add without rounding, hence the exact comparison.
    for (int i = 0; i < 300; ++i)
        item->Update();
    ASSERT_EQ(item->m_age, 16000.0f);
    EXPECT_FALSE(item->m_taken);
    // Age 16000 itself is still alive; the update beyond it marks the item taken. The vanish time
    // goes straight to 0 instead of counting down from 1000, so there is no shrink and the
    // following update removes it.
    item->Update();
    EXPECT_TRUE(item->m_taken);
    EXPECT_EQ(item->m_vanishTime, 0);
    EXPECT_EQ(settings.m_lives, 3);
    ASSERT_TRUE(InLevel(item));
    item->Update();
    // From here on the pointer may be compared but not read through.
    EXPECT_FALSE(InLevel(item));

    // A permanent one stays as it is.
    CItem* kept = AddItem(19, 1000.0f, 300.0f);
    kept->m_permanent = 1;
    // 20 seconds, well past the 16 an ordinary item lasts.
    for (int i = 0; i < 2000; ++i)
        kept->Update();
    EXPECT_TRUE(InLevel(kept));
    EXPECT_EQ(kept->m_age, 0.0f);
    EXPECT_EQ(Render(kept).back().colour, 0xFFFFFFFFu);
}

// Five pixels from the ship, so within reach. The star is drawn first and the item over it.
TEST_F(Items, AfterThePickUpTheStarShrinksAwayAndTheItemGoes)
{
    CItem* item = AddItem(18, 405.0f, 300.0f);
    std::vector<DrawCall> draws = Render(item);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(draws[0].scaling.x, 2.0f);
    EXPECT_EQ(draws[0].scaling.y, 2.0f);
    EXPECT_EQ(draws[0].destinationBlend, BlendFactor::One) << "the star is additive";
    EXPECT_EQ(draws[1].destinationBlend, BlendFactor::InverseSourceAlpha);
    EXPECT_FLOAT_EQ(draws[0].angle, item->m_angle);
    float contact[2] = {};
    item->HitTest(ship->m_x, ship->m_y, ship->m_radius, contact, ship);
    ASSERT_TRUE(item->m_taken);
    // 500 of the 1000 ms are gone, so the star is at half: alpha 255 / 2 truncates to 127, which
    // is 0x7F, and the scale drops from 2 to 1.
    for (int i = 0; i < 50; ++i)
        item->Update();
    ASSERT_EQ(item->m_vanishTime, 500);
    draws = Render(item);
    ASSERT_EQ(draws.size(), 1u) << "the star alone";
    EXPECT_EQ(draws[0].colour, 0x7FFFFFFFu);
    EXPECT_EQ(draws[0].scaling.x, 1.0f);
    // The star is now the last thing drawn, yet its additive blend must not stay set for whatever
    // is drawn next.
    EXPECT_EQ(device->DestinationBlend(), BlendFactor::InverseSourceAlpha);
    // 49 updates take the vanish time from 500 to 10. The next one reaches 0 and removes the item
    // within that same call.
    for (int i = 0; i < 49; ++i)
        item->Update();
    ASSERT_TRUE(InLevel(item));
    EXPECT_EQ(item->m_vanishTime, 10);
    item->Update();
    EXPECT_FALSE(InLevel(item));
}

// Update moves an item but does not pick it up; that is left to HitTest. An item can therefore sit
// on the ship's centre here without being taken.
TEST_F(Items, NearTheShipAnItemDriftsInFasterAndOnTheShipsCentreItStays)
{
    CItem* item = AddItem(21, 500.0f, 300.0f);
    item->Update();
    // At 100 px the pull is 50 px a second, which is half a pixel in 10 ms.
    EXPECT_FLOAT_EQ(item->m_x, 500.0f - 50.0f * 10.0f * 0.001f);
    EXPECT_EQ(item->m_y, 300.0f);
    // Starts at the first step's length, and each later step must be strictly longer than the one
    // before.
    float step = 0.5f;
    for (int i = 0; i < 20; ++i)
    {
        const float x = item->m_x;
        item->Update();
        EXPECT_GT(x - item->m_x, step) << "faster as it gets closer";
        step = x - item->m_x;
    }
    // A dead ship draws nothing in: it bobs.
    ship->m_hitPoints = -1;
    const float x = item->m_x;
    item->Update();
    EXPECT_EQ(item->m_x, x);

    ship->m_hitPoints = 100;
    // The distance is zero, so there is no direction to move in. Dividing by it would give NaN,
    // which equals nothing and would fail these checks.
    CItem* onCentre = AddItem(21, 400.0f, 300.0f);
    for (int i = 0; i < 10; ++i)
        onCentre->Update();
    EXPECT_EQ(onCentre->m_x, 400.0f);
    EXPECT_EQ(onCentre->m_y, 300.0f);
}

TEST_F(Items, AKindOutsideTheTableShowsOnlyTheStarAndHasNoSound)
{
    // The table runs from 0 to 22, so -1 and 23 are the values just outside its two ends; the
    // others lie far out.
    for (int32_t kind : {-1, 23, 1000, INT32_MIN})
    {
        CItem* item = AddItem(kind, 600.0f, 300.0f);
        EXPECT_EQ(item->m_animator.m_pSprite, nullptr) << kind;
        EXPECT_EQ(CItem::SoundOf(kind), -1);
        const std::vector<DrawCall> draws = Render(item);
        ASSERT_EQ(draws.size(), 1u) << kind;
        // The texture tells that the one remaining draw is the star and not the item.
        EXPECT_EQ(draws[0].texture, CItem::s_starSprite.m_pFirstFrame->m_pTexture);
        level.RemoveObject(item);
    }
    // The sounds of the kinds: weapons and score, hull, shield and
    // invulnerability, a life.
    const int32_t sounds[CItem::KindCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 3, 0};
    for (int32_t kind = 0; kind < CItem::KindCount; ++kind)
        EXPECT_EQ(CItem::SoundOf(kind), sounds[kind]) << kind;
}

TEST_F(Items, ResetAndConstructionGiveTheirOwnDefaults)
{
    CItem item;
    EXPECT_EQ(item.m_amount, 10);
    EXPECT_EQ(item.m_vanishTime, 1000);
    EXPECT_EQ(item.GetTypeId(), 5);
    EXPECT_EQ(item.GetListIndex(), 0);
    EXPECT_EQ(item.GetSide(), SIDE_NEUTRAL);
    EXPECT_EQ(item.GetFullHitPoints(), -1);
    EXPECT_EQ(item.m_radius, 0);
    EXPECT_STREQ(item.GetName(), "Item Object");
    // Values that differ from the defaults, so that what Reset restores can be told from what it
    // leaves alone.
    item.m_hitPoints = 0;
    item.m_age = 500.0f;
    item.m_permanent = 1;
    item.m_amount = 3;
    item.m_vanishTime = 20;
    item.Reset();
    EXPECT_EQ(item.m_hitPoints, -1);
    EXPECT_EQ(item.m_age, 0.0f);
    EXPECT_EQ(item.m_permanent, 0);
    EXPECT_EQ(item.m_amount, 3) << "the constructor's alone";
    EXPECT_EQ(item.m_vanishTime, 20);
    // Indestructible: damage leaves it as it was.
    const float contact[2] = {0.0f, 0.0f};
    item.TakeDamage(50, contact, 1.0f);
    EXPECT_EQ(item.m_hitPoints, -1);
}

// The item is created inside Die, at the dead object's position.
TEST_F(Items, ADeadObjectsDropIsAnItemOfItsKindAndAmountMadeBeforeItsStart)
{
    struct Case
    {
        int32_t kind;
        int32_t amount;
        // Null for a kind outside the table: the drop is still made, but without a picture of its
        // own.
        CKVSprite* sprite;
    } cases[] = {{21, 3, &CItem::s_itemSprites[21]}, {0, 1, &CItem::s_itemSprites[0]}, {99, 7, nullptr}};
    for (const Case& c : cases)
    {
        auto* dead = new TestObject();
        dead->m_x = 700.0f;
        dead->m_y = 250.0f;
        dead->m_dropKind = c.kind;
        dead->m_dropAmount = c.amount;
        level.AddObject(dead, false);
        dead->Die();
        // New objects join at the tail, so the last one in the list is the drop; the cast gives
        // null if something else is there.
        auto* item = dynamic_cast<CItem*>(ListOf(level, 0).back());
        ASSERT_NE(item, nullptr) << "the tail of list 0";
        EXPECT_EQ(item->m_kind, c.kind);
        EXPECT_EQ(item->m_amount, c.amount);
        EXPECT_EQ(item->m_animator.m_pSprite, c.sprite) << "OnInit saw the kind";
        EXPECT_EQ(item->m_x, 700.0f);
        EXPECT_EQ(item->m_y, 250.0f);
        EXPECT_EQ(item->m_hitPoints, -1);
        level.RemoveObject(item);
        level.RemoveObject(dead);
    }
}

// A walled room with the ship at (368, 356) and the items the test adds.
std::string Room(const std::string& items)
{
    // The item lines follow the ship's and must each end in a line break. Their order is the order
    // in which NthItem counts them.
    return "theme egyptian\n"
           "tile B Eg_TileBlock\n"
           "map\nBBBBBBBBBBBB\nB..........B\nB..........B\nB..........B\nB..........B\n"
           "B..........B\nB..........B\nB..........B\nBBBBBBBBBBBB\nend\n"
           "object PlayerShip x=368 y=356 angle=3.1415927 dropKind=-1\n" +
           items;
}

CItem* NthItem(CLevel& level, int n)
{
    // Counts from 0. The && lets n drop for items alone: with n = 1 the first item compares 1 with
    // 0 and the second compares 0 with 0 and is returned. Null means there are fewer items.
    for (CWorldObject* obj : ListOf(level, 0))
        if (auto* item = dynamic_cast<CItem*>(obj); item && n-- == 0)
            return item;
    return nullptr;
}

// Through the level's own contact pass: the item's hit test is the pick-up.
TEST(ItemsInPlay, TheContactPassGivesItemsWithinHalfTheShipsRadiusToTheLivingShipAlone)
{
    WorldFixture world;
    // One item on each side of the ship: 379.9 - 368 is 11.9 px to the right, and 368 - 356 is 12
    // px to the left.
    ASSERT_TRUE(world.Load(Room("object Item x=379.9 y=356 kind=21\n"
                                "object Item x=356 y=356 kind=19 amount=50\n")));
    world.Start();
    CLevel& level = world.Level();
    auto* ship = dynamic_cast<CPlayerShip*>(level.m_pPlayer);
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->m_radius, 25);
    CItem* near = NthItem(level, 0);
    CItem* atTwelve = NthItem(level, 1);
    ASSERT_TRUE(near && atTwelve);
    // Put back on the exact spot after Start, as the two distances differ by a tenth of a pixel.
    ship->m_x = 368.0f;
    ship->m_y = 356.0f;
    const int32_t lives = level.m_pSettings->m_lives;
    const int32_t shield = ship->m_shield;

    level.ApplyContactDamage();
    EXPECT_TRUE(near->m_taken) << "11.9 px";
    EXPECT_FALSE(atTwelve->m_taken) << "12 px";
    EXPECT_EQ(level.m_pSettings->m_lives, lives + 1);
    EXPECT_EQ(ship->m_shield, shield);
    EXPECT_STREQ(world.Game().m_hud.m_message.CStr(), " One Life Up ");

    // A dead ship takes nothing, however close.
    atTwelve->m_x = 368.0f;
    ship->m_hitPoints = -1;
    level.ApplyContactDamage();
    EXPECT_FALSE(atTwelve->m_taken);
    ship->m_hitPoints = 100;

    // A shot's hit query passes through the item lying there.
    EXPECT_EQ(level.FindObjectHitAt(SIDE_PLAYER, 368.0f, 356.0f, ship), nullptr);
    EXPECT_EQ(level.FindObjectHitAtOtherSide(SIDE_ENEMY, 368.0f, 356.0f, nullptr), ship);
    EXPECT_FALSE(atTwelve->m_taken);
    level.ApplyContactDamage();
    EXPECT_TRUE(atTwelve->m_taken);
    // The item's 50 is added to the shield, which is capped at 250.
    EXPECT_EQ(ship->m_shield, std::min(shield + 50, 250));
}

// The first item starts 100 px away and must close in at every step. The second is about 342 px
// away, beyond the ship's pull.
TEST(ItemsInPlay, AnItemAHundredPixelsAwayDriftsInAndIsTakenWithItsSoundOneOutOfReachExpiresSilently)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(Room("object Item x=468 y=356 kind=21\n"
                                "object Item x=120 y=120 kind=19\n")));
    world.Start();
    world.EndFade();
    CLevel& level = world.Level();
    CItem* item = NthItem(level, 0);
    CItem* farAway = NthItem(level, 1);
    ASSERT_TRUE(item && farAway);
    const int32_t lives = level.m_pSettings->m_lives;
    const int32_t shield = dynamic_cast<CPlayerShip*>(level.m_pPlayer)->m_shield;
    float distance = level.DistanceToPlayer(item);
    ASSERT_LT(distance, 150.0f);
    // The bound of 300 steps makes the test fail instead of hanging if the item does not arrive.
    for (int step = 0; step < 300 && !item->m_taken; ++step)
    {
        world.Step();
        // The distance is not compared for the step in which the item is taken.
        if (item->m_taken)
            break;
        const float now = level.DistanceToPlayer(item);
        EXPECT_LT(now, distance) << "step " << step;
        distance = now;
    }
    ASSERT_TRUE(item->m_taken);
    EXPECT_EQ(level.m_pSettings->m_lives, lives + 1);
    // Index 3 is what SoundOf gives for kind 21; index 2, checked at the end, belongs to the
    // shield.
    EXPECT_NE(CItem::s_pickupSounds[3].m_pSource, nullptr) << "the life's sound plays";
    // The star's shrink, then it is gone.
    world.Run(1100);
    EXPECT_EQ(NthItem(level, 1), nullptr);
    ASSERT_EQ(NthItem(level, 0), farAway);

    // The one out of reach: gone at 16 s, without its sound or its shield.
    world.Run(16000.0f - farAway->m_age);
    ASSERT_EQ(NthItem(level, 0), farAway);
    // Past 16000 ms it is done, and the next update removes it.
    world.Step();
    ASSERT_TRUE(farAway->m_taken);
    world.Step();
    EXPECT_EQ(NthItem(level, 0), nullptr);
    EXPECT_EQ(CItem::s_pickupSounds[2].m_pSource, nullptr);
    EXPECT_EQ(dynamic_cast<CPlayerShip*>(level.m_pPlayer)->m_shield, shield);
}

// Both items lie over 150 px from the ship, so neither drifts or is taken during the second of
// play. Ages such as 1234.5 are exact in a float, which permits exact comparison.
TEST(ItemsInPlay, AnItemRecordRoundTripsThroughTheLevelFileAndTheSavedImageWithItsAge)
{
    WorldFixture world;
    const std::string source = Room("object Item x=700 y=200 kind=9 amount=7 age=1234.5 permanent=1\n"
                                    "object Item x=600 y=420 kind=22 amount=-3 age=250\n");
    const std::vector<uint8_t> bytes = world.Compile(source);
    ASSERT_TRUE(world.LoadBytes(bytes));
    CItem* kept = NthItem(world.Level(), 0);
    CItem* ageing = NthItem(world.Level(), 1);
    ASSERT_TRUE(kept && ageing);
    EXPECT_EQ(kept->m_kind, 9);
    EXPECT_EQ(kept->m_amount, 7);
    EXPECT_EQ(kept->m_age, 1234.5f);
    EXPECT_EQ(kept->m_permanent, 1);
    EXPECT_EQ(kept->m_hitPoints, -1);
    EXPECT_EQ(ageing->m_amount, -3);
    // Saved before Start, so nothing has moved yet and the bytes must match the compiled file in
    // full.
    EXPECT_EQ(world.Save(), bytes);

    world.Start();
    world.EndFade();
    world.Run(1000);
    const float age = ageing->m_age;
    // 250 from the record plus 1000 ms of play. The permanent item's age stands still at 1234.5.
    EXPECT_EQ(age, 1250.0f);
    const std::vector<uint8_t> image = world.Save();
    // After this load the items are looked up again, not reached through the earlier pointers; the
    // age was copied out beforehand.
    ASSERT_TRUE(world.LoadBytes(image));
    ASSERT_NE(NthItem(world.Level(), 1), nullptr);
    EXPECT_EQ(NthItem(world.Level(), 1)->m_age, age) << "a restored item keeps its age";
    EXPECT_EQ(NthItem(world.Level(), 0)->m_age, 1234.5f);
    EXPECT_EQ(world.Save(), image);
}

TEST(ItemsInDemoLevels, EveryKindLiesSomewhereInTheOpenAndTheFirstLevelHasRepairsALifeThePlasmaAndScore)
{
    WorldFixture world;
    world.App().m_settings.SetLayers(true, false);
    const char* build = std::getenv("CRESTWING_BUILD_DIR");
    // An unset or empty variable falls back to the parent of the working directory.
    const std::string folder = std::string(build && *build ? build : "..") + "/game/Data/Levels/";
    std::set<int32_t> kinds;
    std::set<int32_t> themes;
    int permanent = 0;
    // The list of names ends with null. If it were empty the loop would not run, and the checks on
    // the sets below would fail.
    for (int index = 0; CVexorApplicationManager::LevelFileName(index); ++index)
    {
        std::string path = CVexorApplicationManager::LevelFileName(index);
        // Keeps the bare file name. Without a backslash the search gives npos, and npos + 1 wraps
        // to 0, which keeps the whole name.
        path = folder + path.substr(path.find_last_of('\\') + 1);
        SCOPED_TRACE(path);
        CLevel level;
        ScratchGameFile file(ReadWholeFile(path));
        ASSERT_TRUE(level.Load(file, world.PixelPack()));
        // A multiset, because the first level is checked for how many of a kind it has, not just
        // for which kinds.
        std::multiset<int32_t> here;
        // The level is loaded but not started, so the items still hold their values from the file,
        // including age 0.
        for (CWorldObject* obj = level.m_listHeads[0]; obj; obj = obj->m_pNext)
            if (auto* item = dynamic_cast<CItem*>(obj))
            {
                EXPECT_EQ(item->m_hitPoints, -1) << "else the level blows it up at once";
                EXPECT_EQ(item->m_dropKind, -1);
                EXPECT_EQ(item->m_age, 0.0f);
                EXPECT_GT(item->m_amount, 0);
                EXPECT_FALSE(level.m_tileMap.IsSolidAt(static_cast<int32_t>(item->m_x), static_cast<int32_t>(item->m_y)));
                here.insert(item->m_kind);
                kinds.insert(item->m_kind);
                permanent += item->m_permanent;
                themes.insert(level.m_theme);
            }
        EXPECT_FALSE(here.empty());
        if (index == 0)
        {
            for (int32_t kind : {18, 19, 21, 1, 22})
                EXPECT_EQ(here.count(kind), kind == 22 ? 2u : 1u) << kind;
        }
    }
    // 23 different whole numbers with 0 as the smallest and 22 as the largest can only be the full
    // range of kinds.
    EXPECT_EQ(kinds.size(), 23u);
    EXPECT_EQ(*kinds.begin(), 0);
    EXPECT_EQ(*kinds.rbegin(), 22);
    // Themes are noted where an item is found. Since each level must hold at least one, no level's
    // theme is missed.
    EXPECT_EQ(themes.size(), 3u);
    EXPECT_GE(permanent, 3);
}
} // namespace

