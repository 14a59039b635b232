#pragma once

#include "tests/support/lib/WorldFixture.h"
#include "world/Level.h"
#include "world/PlayerShip.h"

#include <functional>
#include <string>
#include <vector>

// The level's player for tests of the level itself: a real ship (so the
// level takes it as its player) whose update, death and damage are
// journalled as "Ship.Update" and so on and replaced: the update runs the
// test's lambda, the death does nothing, damage is recorded and taken off
// the hull by the base rule (no shield, no invulnerability, no knock-back).
class ScriptedShip : public CPlayerShip
{
public:
    struct Damage
    {
        int32_t amount;
        float contact[2];
        float force;
    };

    void Update() override
    {
        _Record("Update");
        if (m_onUpdate)
            m_onUpdate(*this);
    }
    void Die() override { _Record("Die"); }
    void TakeDamage(int32_t amount, const float contact[2], float force) override
    {
        m_damage.push_back({amount, {contact[0], contact[1]}, force});
        CWorldObject::TakeDamage(amount, contact, force);
    }
    int32_t GetScoreValue() override { return m_score; }

    std::vector<std::string>* m_pJournal = nullptr;
    std::function<void(ScriptedShip&)> m_onUpdate;
    std::vector<Damage> m_damage;
    int32_t m_score = 0;

private:
    void _Record(const char* call)
    {
        if (m_pJournal)
            m_pJournal->push_back(std::string("Ship.") + call);
    }
};

// Appended to list 0 as a level file's ship is, writing to the fixture's
// journal.
inline ScriptedShip* PlaceScriptedShip(WorldFixture& world, float x, float y)
{
    auto* ship = new ScriptedShip();
    ship->m_pJournal = &world.Journal();
    ship->m_x = x;
    ship->m_y = y;
    world.Level().AddObject(ship, false);
    return ship;
}
