/*
 * Wraps a world object so that tests can watch and steer the calls made on it. Most overrides
 * raise a counter or store the arguments, add a journal entry, and run the test's lambda along
 * with the base behaviour. The order of lambda and base differs by call: damage and death run the
 * lambda first, initialisation runs it last.
 */
#include "tests/support/lib/ScriptedObject.h"

#include "engine/graphics/SpriteFrame.h"
#include "world/Level.h"

int ScriptedObject::s_alive = 0;

ScriptedObject::ScriptedObject(const Spec& spec) : m_spec(spec)
{
    // The base constructor ran the base Reset; this class's is the one the
    // factory would run.
    ScriptedObject::Reset();
    // The square is stored beside the radius (16 gives 256), so a test that changes one must
    // change the other.
    m_radius = spec.radius;
    m_radiusSquared = spec.radius * spec.radius;
    ++s_alive;
}

ScriptedObject::~ScriptedObject()
{
    --s_alive;
}

void ScriptedObject::_Record(const char* call)
{
    // A label of "boss" gives "boss.Die"; without a label the entry reads "object.Die".
    if (m_pJournal)
        m_pJournal->push_back((m_spec.label.empty() ? std::string("object") : m_spec.label) + "." + call);
}

bool ScriptedObject::Activate()
{
    ++m_activations;
    _Record("Activate");
    return CWorldObject::Activate();
}

void ScriptedObject::TakeDamage(int32_t amount, const float contact[2], float force)
{
    // A null contact is recorded as (0, 0), while the base class still receives the null itself.
    Damage damage{amount, {contact ? contact[0] : 0.0f, contact ? contact[1] : 0.0f}, force};
    m_damage.push_back(damage);
    _Record("TakeDamage");
    // The lambda gets the local copy, not the element in m_damage, so a nested TakeDamage that
    // grows the vector cannot invalidate it.
    if (m_onDamage)
        m_onDamage(*this, damage);
    CWorldObject::TakeDamage(amount, contact, force);
}

void ScriptedObject::Die()
{
    ++m_deaths;
    _Record("Die");
    if (m_onDie)
        m_onDie(*this);
    if (m_baseDie)
        CWorldObject::Die();
}

void ScriptedObject::OnInit()
{
    ++m_inits;
    _Record("OnInit");
    CWorldObject::OnInit();
    // Runs after the base, so the lambda can override what the base set up.
    if (m_onInit)
        m_onInit(*this);
}

void ScriptedObject::Update()
{
    ++m_updates;
    _Record("Update");
    // CWorldObject::Update is not called; beyond the effects, a step does just what m_onUpdate
    // does.
    UpdateEffects();
    if (m_onUpdate)
        m_onUpdate(*this);
}

void ScriptedObject::Reset()
{
    CWorldObject::Reset();
    // Set after the base Reset so that the spec's value is the one that stays.
    m_hitPoints = m_spec.hitPoints;
}

bool ScriptedObject::Save(CGameFile& file)
{
    // A forced failure returns before the base runs, so this call leaves the file untouched.
    return !m_failSave && CWorldObject::Save(file);
}

bool ScriptedObject::Load(CGameFile& file)
{
    return !m_failLoad && CWorldObject::Load(file);
}

void ScriptedObject::Render()
{
    // Counted, not journaled: every step's frame draws.
    ++m_renders;
    if (m_pFrame && m_pLevel)
    {
        // World position minus camera gives the screen position: 350 with the camera at 100 draws
        // at 250.
        int32_t x = 0, y = 0;
        TruncateToInt32(m_x, x);
        TruncateToInt32(m_y, y);
        m_pFrame->Draw(x - m_pLevel->m_tileMap.m_cameraX, y - m_pLevel->m_tileMap.m_cameraY);
    }
    if (m_onRender)
        m_onRender(*this);
}

bool ScriptedObject::HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject* other)
{
    // The lambda's answer is final, and hit tests are neither counted nor journaled.
    if (m_hitTest)
        return m_hitTest(*this, x, y, radius, contactOut, other);
    return CWorldObject::HitTest(x, y, radius, contactOut, other);
}
