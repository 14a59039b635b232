#include "world/DetachedEffects.h"

#include "world/ParticleEmitter.h"

CDetachedEffects::~CDetachedEffects()
{
    Reset();
}

void CDetachedEffects::AdoptEmitter(CParticleEmitter* emitter)
{
    if (!emitter)
        return;
    emitter->m_emitting = false;
    m_emitters.push_back(emitter);
}

void CDetachedEffects::Reset()
{
    while (!m_emitters.empty())
    {
        delete m_emitters.back();
        m_emitters.pop_back();
    }
}
