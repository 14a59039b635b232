#include "world/GameManager.h"

bool CGameManager::LoadLevel(const char*)
{
    return false;
}
