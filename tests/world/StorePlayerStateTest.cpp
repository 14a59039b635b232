/*
 * Checks what a level writes into the player's settings when StorePlayerState runs: hull, shield,
 * three weapon lists and the selected indexes. The fixture puts a settings object and a new ship
 * into one level; its tests fill both by hand, store, and compare the settings. Weapon records are
 * compared as plain copies with the time held as bits. An empty list on the ship and a level
 * without a player are the cases where the old settings have to survive.
 */
#include "tests/world/WorldTestObjects.h"
#include "units/Weapon.h"
#include "units/WeaponFactory.h"
#include "world/Level.h"
#include "world/PlayerSettings.h"
#include "world/PlayerShip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
float FromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t BitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The defaults suit a primary, which is recorded by its level; secondaries and items pass an
// ammunition count, which is recorded instead.
CWeapon* Weapon(int32_t kind, int32_t ammunition = -1, uint32_t level = 0, float timeLeft = 0.0f)
{
    CWeapon* weapon = CreateWeapon(kind);
    weapon->m_ammunition = ammunition;
    weapon->m_level = level;
    weapon->m_upgradeTimeLeft = timeLeft;
    return weapon;
}

// Holds the time as bits because a NaN never compares equal to itself as a float.
struct Record
{
    int32_t kind;
    int32_t levelOrAmmo;
    uint32_t timeBits;
};

std::vector<Record> Records(const std::vector<WeaponRecord>& records)
{
    std::vector<Record> out;
    for (const WeaponRecord& record : records)
        out.push_back({record.kind, record.levelOrAmmo, BitsOf(record.timeLeft)});
    return out;
}

void ExpectRecords(const std::vector<WeaponRecord>& actual, const std::vector<Record>& expected)
{
    const std::vector<Record> got = Records(actual);
    // Stops before the loop can read past the end of the shorter vector; it leaves this helper,
    // not the calling test.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_EQ(got[i].kind, expected[i].kind) << "record " << i;
        EXPECT_EQ(got[i].levelOrAmmo, expected[i].levelOrAmmo) << "record " << i;
        EXPECT_EQ(got[i].timeBits, expected[i].timeBits) << "record " << i;
    }
}

class StorePlayerState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        level.m_pSettings = &settings;
        ship = new CPlayerShip();
        level.AddObject(ship, false);
    }

    // Declared before the level that points at it, so it is destroyed after the level.
    CPlayerSettings settings;
    CLevel level;
    CPlayerShip* ship = nullptr;
};

// A quiet NaN with a payload: only a copy of the bytes keeps it whole.
constexpr uint32_t OddTimeBits = 0x7FC12345u;

TEST_F(StorePlayerState, CopiesTheHullShieldAndEveryListInTheShipsOrder)
{
    ship->m_hitPoints = 123;
    ship->m_shield = 45;
    ship->m_primaries = {Weapon(1), Weapon(3, -1, 2, FromBits(OddTimeBits)), Weapon(6, -1, 4, 29999.5f)};
    ship->m_pSelectedPrimary = ship->m_primaries[1];
    ship->m_secondaries = {Weapon(9, 4), Weapon(8, 2)};
    ship->m_pSelectedSecondary = ship->m_secondaries[1];
    ship->m_items = {Weapon(14, 1), Weapon(16, 3)};
    ship->m_pSelectedItem = ship->m_items[1];

    level.StorePlayerState();

    EXPECT_EQ(settings.m_hull, 123);
    EXPECT_EQ(settings.m_shield, 45);
    // Weapon 3 has ammunition -1 and level 2 and is stored with 2; weapon 9 below has level 0 and
    // ammunition 4 and is stored with 4.
    ExpectRecords(settings.m_primaries, {{1, 0, 0}, {3, 2, OddTimeBits}, {6, 4, BitsOf(29999.5f)}});
    EXPECT_EQ(settings.m_selectedPrimary, 1);
    ExpectRecords(settings.m_secondaries, {{9, 4, 0}, {8, 2, 0}});
    ExpectRecords(settings.m_items, {{14, 1, 0}, {16, 3, 0}});
    EXPECT_EQ(settings.m_selectedItem, 1);
}

TEST_F(StorePlayerState, AListTheShipHoldsNothingOfStaysAsItWas)
{
    settings.m_primaries = {{2, 3, 1000.0f}, {1, 0, 0.0f}};
    settings.m_selectedPrimary = 1;
    settings.m_secondaries = {{10, 7, 0.0f}};
    settings.m_items = {{17, 2, 0.0f}, {15, 1, 0.0f}};
    settings.m_selectedItem = 1;
    ship->m_hitPoints = -1; // dead: the weapons have gone to the effects holder
    ship->m_shield = 0;

    level.StorePlayerState();

    EXPECT_EQ(settings.m_hull, -1);
    EXPECT_EQ(settings.m_shield, 0);
    ExpectRecords(settings.m_primaries, {{2, 3, BitsOf(1000.0f)}, {1, 0, 0}});
    EXPECT_EQ(settings.m_selectedPrimary, 1);
    ExpectRecords(settings.m_secondaries, {{10, 7, 0}});
    ExpectRecords(settings.m_items, {{17, 2, 0}, {15, 1, 0}});
    EXPECT_EQ(settings.m_selectedItem, 1);

    // The last secondary used up: the record keeps the earlier ones.
    ship->m_primaries = {Weapon(1)};
    ship->m_pSelectedPrimary = ship->m_primaries[0];
    // The lists are judged one by one: the two old primaries give way to the one now held, while
    // the empty secondaries and items leave their records alone.
    level.StorePlayerState();
    ExpectRecords(settings.m_primaries, {{1, 0, 0}});
    ExpectRecords(settings.m_secondaries, {{10, 7, 0}});
    ExpectRecords(settings.m_items, {{17, 2, 0}, {15, 1, 0}});
}

TEST_F(StorePlayerState, ASelectionMissingFromItsListStoresIndexZero)
{
    // Preset to 2 so that the expected 0 must have been written by the store.
    settings.m_selectedPrimary = 2;
    settings.m_selectedItem = 2;
    ship->m_primaries = {Weapon(1), Weapon(2), Weapon(3)};
    ship->m_pSelectedPrimary = nullptr;
    ship->m_items = {Weapon(14, 1), Weapon(15, 1), Weapon(16, 1)};
    // Same kind as the item at index 1 but another object: a search by kind would store 1, a
    // search by pointer finds nothing and stores 0.
    std::unique_ptr<CWeapon> stray(CreateWeapon(15));
    ship->m_pSelectedItem = stray.get();

    level.StorePlayerState();

    EXPECT_EQ(settings.m_selectedPrimary, 0);
    EXPECT_EQ(settings.m_selectedItem, 0);
}

TEST(StorePlayerStateWithoutShip, ChangesNothing)
{
    CPlayerSettings settings;
    settings.m_hull = 77;
    CLevel level;
    level.m_pSettings = &settings;
    level.StorePlayerState(); // no player at all

    // An object of another class under type id 0 is no ship, so no player.
    auto* other = new TestObject(0);
    level.AddObject(other, false);
    EXPECT_EQ(level.m_pPlayer, nullptr);
    other->m_hitPoints = 5;
    level.StorePlayerState();
    EXPECT_EQ(settings.m_hull, 77);
    ASSERT_EQ(settings.m_primaries.size(), 1u);
    EXPECT_EQ(settings.m_primaries[0].kind, 1);
}
} // namespace
