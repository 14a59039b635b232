#pragma once

#include "world/WorldObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CSpriteFrame;

// What a scripted object answers for (its Reset sets the hit points).
struct ScriptedSpec
{
    int32_t typeId = 12;
    int32_t list = 0;
    int32_t side = SIDE_ENEMY;
    int32_t hitPoints = 10;
    int32_t fullHitPoints = 10;
    int32_t score = 0;
    int32_t radius = 16;
    std::string label;
};

// A world object for tests: any type id, list, side, hit points, score and
// radius; it records the calls the level and other objects make on it (in
// its counters and, but for Render, as "label.Call" in a journal it may
// share with others) and runs a test's lambda in each.  The base class's behaviour runs too
// unless a lambda replaces it (hit test) or a switch turns it off (death
// burst).
class ScriptedObject : public CWorldObject
{
public:
    using Spec = ScriptedSpec;

    struct Damage
    {
        int32_t amount;
        float contact[2];
        float force;
    };

    explicit ScriptedObject(const Spec& spec = Spec());
    ~ScriptedObject() override;

    bool Activate() override;
    void TakeDamage(int32_t amount, const float contact[2], float force) override;
    void Die() override;
    void OnInit() override;
    int32_t GetTypeId() override { return m_spec.typeId; }
    int32_t GetListIndex() override { return m_spec.list; }
    int32_t GetSide() override { return m_spec.side; }
    int32_t GetFullHitPoints() override { return m_spec.fullHitPoints; }
    const char* GetName() override { return "Scripted Object"; }
    void Update() override;
    void Reset() override;
    bool Save(CGameFile& file) override;
    bool Load(CGameFile& file) override;
    void Render() override;
    bool HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject* other) override;
    int32_t GetScoreValue() override { return m_spec.score; }

    Spec m_spec;
    // Shared by the objects of a fixture; null: no journal.
    std::vector<std::string>* m_pJournal = nullptr;
    int m_updates = 0;
    int m_deaths = 0;
    int m_inits = 0;
    int m_renders = 0;
    int m_activations = 0;
    std::vector<Damage> m_damage;

    // Run inside the call they are named after, after it is recorded.
    std::function<void(ScriptedObject&)> m_onUpdate;
    std::function<void(ScriptedObject&)> m_onDie;
    std::function<void(ScriptedObject&)> m_onInit;
    std::function<void(ScriptedObject&)> m_onRender;
    std::function<void(ScriptedObject&, const Damage&)> m_onDamage;
    // Replaces the base circle test when set.
    std::function<bool(ScriptedObject&, float x, float y, int32_t radius, float contactOut[2], CWorldObject* other)>
        m_hitTest;
    // The base death burst (explosions, pop-up, dropped item) after the
    // record.
    bool m_baseDie = true;
    // Drawn at the object's position on the screen, when set (not owned).
    CSpriteFrame* m_pFrame = nullptr;
    // Writing or reading the record fails.
    bool m_failSave = false;
    bool m_failLoad = false;

    // Objects alive now, over every test (a deleted object is counted out).
    static int s_alive;

private:
    void _Record(const char* call);
};
