#include "world/VortexHatch.h"

#include "world/Level.h"
#include "world/PlayerShip.h"

CKVSprite CVortexHatch::s_sprite;

void CVortexHatch::Drop()
{
    m_attached = 0;
    if (m_pLevel && m_pLevel->m_pPlayer && m_pLevel->m_pPlayer->m_pHatch == this)
        m_pLevel->m_pPlayer->m_pHatch = nullptr;
    m_attachCooldown = 2000.0f;
}

void CVortexHatch::LoadSprites()
{
    if (!s_sprite.m_pFirstFrame)
        s_sprite.Load("Hatch");
}

void CVortexHatch::ReleaseResources()
{
    s_sprite.Release();
}
