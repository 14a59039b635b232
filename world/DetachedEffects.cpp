/*
 * Adoption re-attaches a weapon or silences an emitter and appends it to a vector of owned raw
 * pointers; Update steps each entry and frees it once it reports finished or empty, and Reset,
 * which the destructor also runs, frees the rest.
 */
#include "world/DetachedEffects.h"

#include "units/Weapon.h"
#include "world/ParticleEmitter.h"

CDetachedEffects::~CDetachedEffects()
{
    Reset();
}

void CDetachedEffects::AdoptWeapon(CWeapon* weapon)
{
    if (!weapon)
        return;
    // The weapon's own mount offset is passed back in, since Attach overwrites both values.
    weapon->Attach(this, weapon->m_mountX, weapon->m_mountY);
    m_weapons.push_back(weapon);
}

void CDetachedEffects::AdoptEmitter(CParticleEmitter* emitter)
{
    if (!emitter)
        return;
    emitter->m_emitting = false;
    m_emitters.push_back(emitter);
}

void CDetachedEffects::Update()
{
    // Walking backward keeps the index valid: erasing entry i shifts just the entries after it,
    // which have had their update.
    for (size_t i = m_weapons.size(); i-- > 0;)
    {
        CWeapon* weapon = m_weapons[i];
        weapon->Update();
        if (weapon->IsFinished())
        {
            delete weapon;
            m_weapons.erase(m_weapons.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (size_t i = m_emitters.size(); i-- > 0;)
    {
        CParticleEmitter* emitter = m_emitters[i];
        emitter->Update(m_x, m_y);
        if (emitter->IsEmpty())
        {
            delete emitter;
            m_emitters.erase(m_emitters.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void CDetachedEffects::Reset()
{
    while (!m_weapons.empty())
    {
        delete m_weapons.back();
        m_weapons.pop_back();
    }
    while (!m_emitters.empty())
    {
        delete m_emitters.back();
        m_emitters.pop_back();
    }
}

void CDetachedEffects::Render()
{
    for (CWeapon* weapon : m_weapons)
        weapon->Render();
    for (CParticleEmitter* emitter : m_emitters)
        emitter->Render();
}
