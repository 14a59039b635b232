// Gates: the cycle of opening, staying open and closing, the leaves as
// walls; their buttons and what presses them.

#include "tests/world/FixtureTestSupport.h"
#include "world/EgyptianGate.h"
#include "world/EgyptianGateButton.h"
#include "units/Weapon.h"
#include "world/Hud.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A gate called G1 stands with two buttons that name it as their action object, and the ship waits
// far to the right, touching none of them. Names are given before Start, since the tests expect
// the links between buttons and gate to exist once it returns.
class GateWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        play.PlaceShip(2200.0f, 300.0f);
        gate = play.Place<CEgyptianGate>(2, 1000.0f, 400.0f);
        gate->m_name.Assign("G1");
        for (float x : {900.0f, 1100.0f})
        {
            CEgyptianGateButton* button = play.Place<CEgyptianGateButton>(3, x, 700.0f);
            button->m_actionName.Assign("G1");
            buttons.push_back(button);
        }
        play.Start();
    }

    FixtureWorld play;
    CEgyptianGate* gate = nullptr;
    std::vector<CEgyptianGateButton*> buttons;
};

TEST_F(GateWorld, OpensStaysOpenAndClosesWithItsDefaultsReArmingItsButtonsOnlyAtTheEnd)
{
    ASSERT_EQ(gate->m_attached.size(), 2u) << "the buttons' links";
    EXPECT_EQ(buttons[0]->m_radius, 13);
    float contact[2] = {};
    buttons[0]->TakeDamage(5, contact, 2.0f);
    EXPECT_EQ(gate->m_state, CGate::Opening);
    EXPECT_STREQ(g_pHud->m_message.CStr(), " Gate is opening ");

    // Runs the given number of updates of 16 each: all but the last must leave the gate in
    // stateBefore with the first button still pressed, and the last must leave it in stateAfter. A
    // failed ASSERT in here leaves the lambda, not the test.
    auto run = [&](int updates, int32_t stateBefore, int32_t stateAfter) {
        for (int i = 1; i < updates; ++i)
        {
            play.Frame(gate, 16.0f);
            ASSERT_EQ(gate->m_state, stateBefore) << "update " << i << " of " << updates;
            ASSERT_EQ(buttons[0]->m_pressed, 1);
        }
        play.Frame(gate, 16.0f);
        EXPECT_EQ(gate->m_state, stateAfter);
    };
    run(100, CGate::Opening, CGate::Opening);
    // A hit during the opening, even one of 0 damage, marks the second button but does not restart
    // the movement: 100 + 89 updates open the gate, the same 189 that close it later.
    buttons[1]->TakeDamage(0, contact, 0.0f);
    EXPECT_EQ(buttons[1]->m_pressed, 1) << "marked";
    EXPECT_EQ(gate->m_state, CGate::Opening) << "nothing else";
    run(89, CGate::Opening, CGate::Open);
    EXPECT_EQ(gate->m_opening, 100.0f);
    // 625 updates of 16 make 10000 and the gate is still open; the 626th takes it past that and
    // starts the closing.
    run(626, CGate::Open, CGate::Closing);
    EXPECT_STREQ(g_pHud->m_message.CStr(), " Gate is closing ");
    EXPECT_EQ(buttons[1]->m_pressed, 1);
    run(189, CGate::Closing, CGate::Closed);
    EXPECT_EQ(gate->m_opening, 0.0f);
    // Both buttons were held pressed up to the previous update, so they are released in the one
    // that closes the gate.
    EXPECT_EQ(buttons[0]->m_pressed, 0);
    EXPECT_EQ(buttons[1]->m_pressed, 0);

    // Armed again: the next press opens it again.
    buttons[1]->TakeDamage(5, contact, 2.0f);
    EXPECT_EQ(gate->m_state, CGate::Opening);
}

TEST_F(GateWorld, TheLeavesBoxesFollowTheOpening)
{
    // Upper leaf: y 207 to 407 less the opening; lower leaf: y 400 to 600 plus the opening. At 50
    // the upper one ends at 357 and the lower starts at 450, so the points at 358 and 449 miss
    // both; closed, the leaves cover each other's edge and the same points hit.
    for (float opening : {0.0f, 50.0f, 100.0f})
    {
        SCOPED_TRACE(opening);
        gate->m_opening = opening;
        const int op = static_cast<int>(opening);
        struct Point
        {
            float x, y;
            bool hit;
        } points[] = {
            {1000.0f, 207.0f - op, true},  {1000.0f, 206.0f - op, false}, // the upper leaf's top
            {1046.0f, 407.0f - op, true},  {1047.0f, 407.0f - op, false}, // its bottom right
            {1023.0f, 408.0f - op, op == 0}, // between the leaves (they overlap when closed)
            {1023.0f, 399.0f + op, op == 0},
            {1000.0f, 400.0f + op, true},  {999.0f, 400.0f + op, false},  // the lower leaf's top left
            {1023.0f, 600.0f + op, true},  {1023.0f, 601.0f + op, false}, // its bottom
        };
        for (const Point& p : points)
        {
            EXPECT_EQ(gate->HitTest(p.x, p.y, 0, nullptr, nullptr), p.hit) << p.x << "," << p.y;
            float contact[2] = {};
            EXPECT_EQ(gate->HitTest(p.x, p.y, 0, contact, play.ship), p.hit) << "radius 0: the point alone";
        }
    }
}

TEST_F(GateWorld, PushesTheShipOutOfALeafOnlyWhenItMovesIntoIt)
{
    struct Case
    {
        float x;
        float velocityX;
        float after;
    } cases[] = {
        {985.0f, 1.0f, 980.0f},    // (x + r, y) in the leaf, moving right: to gate x - r
        {985.0f, -1.0f, 985.0f},   // moving away
        {1060.0f, -1.0f, 1066.0f}, // (x - r, y) in the leaf, moving left: to gate x + 46 + r
        {1060.0f, 1.0f, 1060.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.velocityX);
        play.ship->m_x = c.x;
        // A y of 500 lies within the closed lower leaf, 400 to 600, so the x values alone decide.
        // From 985 the right probe is at 1005, and the ship goes back to 1000 - 20 = 980. Every
        // case counts as a hit, pushed or not.
        play.ship->m_y = 500.0f;
        play.ship->m_velocityX = c.velocityX;
        float contact[2] = {};
        EXPECT_TRUE(gate->HitTest(c.x, 500.0f, 20, contact, play.ship));
        EXPECT_EQ(play.ship->m_x, c.after);
    }
    // An open gate lets it through.
    gate->m_opening = 100.0f;
    // Fully open, the leaves end at y 307 and start again at 500, so a ship of radius 20 at 450
    // passes between them, even when moving right.
    play.ship->m_velocityX = 1.0f;
    float contact[2] = {};
    EXPECT_FALSE(gate->HitTest(985.0f, 450.0f, 20, contact, play.ship));
}

TEST_F(GateWorld, AnyHitOfTheShipOrAPlayersShotPressesAButtonAnEnemysShotNever)
{
    CEgyptianGateButton* button = buttons[0];
    // The side passed is the one searched for a target, not the shooter's: an enemy's shot looks
    // for SIDE_PLAYER and finds nothing, a player's looks for SIDE_ENEMY and finds the button.
    EXPECT_EQ(play.Level().FindObjectHitAt(SIDE_PLAYER, 900.0f, 700.0f, nullptr), nullptr) << "an enemy's shot";
    EXPECT_EQ(play.Level().FindObjectHitAt(SIDE_ENEMY, 900.0f, 700.0f, nullptr), button) << "a player's shot";

    // The ship's touch: the contact pass deals it 5.
    play.ship->m_x = 905.0f;
    play.ship->m_y = 700.0f;
    play.Level().ApplyContactDamage();
    EXPECT_EQ(button->m_pressed, 1);
    EXPECT_EQ(gate->m_state, CGate::Opening);
}

TEST(GateButton, WithoutAnActionObjectNothingPressesIt)
{
    FixtureWorld play;
    play.PlaceShip(2200.0f, 300.0f);
    auto* lone = play.Place<CEgyptianGateButton>(3, 500.0f, 700.0f);
    ScriptedObject::Spec spec;
    spec.label = "E1";
    ScriptedObject* enemy = play.world.Place(spec, 800.0f, 700.0f);
    enemy->m_name.Assign("E1");
    auto* linked = play.Place<CEgyptianGateButton>(3, 600.0f, 700.0f);
    linked->m_actionName.Assign("E1");
    play.Start();
    float contact[2] = {};
    for (int32_t amount : {0, 5, 50})
        lone->TakeDamage(amount, contact, 1.0f);
    EXPECT_EQ(lone->m_pressed, 0);

    // A button linked to an enemy that is gone holds no link to it.
    ASSERT_EQ(linked->m_pActionObject, enemy);
    // Removing the object has to clear the button's pointer as well; otherwise the next hit would
    // act on an object the level no longer holds. After that the linked button behaves like the
    // lone one.
    play.Level().RemoveObject(enemy);
    EXPECT_EQ(linked->m_pActionObject, nullptr);
    linked->TakeDamage(5, contact, 2.0f);
    EXPECT_EQ(linked->m_pressed, 0);
    EXPECT_EQ(linked->m_hitPoints, -1);
}

TEST(GateButton, APlayersBasicGunShotPressesIt)
{
    FixtureWorld play;
    play.PlaceShip(800.0f, 700.0f);
    auto* gate = play.Place<CEgyptianGate>(2, 1400.0f, 400.0f);
    gate->m_name.Assign("G1");
    auto* button = play.Place<CEgyptianGateButton>(3, 1000.0f, 700.0f);
    button->m_actionName.Assign("G1");
    play.Start();
    CPlayerShip* ship = play.ship;
    ASSERT_NE(ship->m_pSelectedPrimary, nullptr);
    ASSERT_EQ(ship->m_pSelectedPrimary->GetKind(), 1) << "the basic gun";
    // Held still, facing the button 200 px to its right.
    for (int i = 0; i < 100 && !button->m_pressed; ++i)
    {
        // Place and heading are set again before each step, so the single shot fired in the first
        // pass starts from a known line. The loop ends at the press, or after 100 steps if the
        // shot misses.
        ship->m_x = 800.0f;
        ship->m_y = 700.0f;
        ship->m_angle = 0.5f * 3.14159265f;
        if (i == 0)
            ship->Fire();
        play.Step();
    }
    EXPECT_EQ(button->m_pressed, 1);
    EXPECT_EQ(gate->m_state, CGate::Opening);
}
} // namespace
