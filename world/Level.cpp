#include "world/Level.h"

#include "world/WorldObject.h"
#include "world/WorldObjectFactory.h"

CLevel::CLevel()
{
    m_effects.m_pLevel = this;
}

CLevel::~CLevel()
{
    _DeleteAll();
}

int32_t CLevel::_ListOf(CWorldObject* obj)
{
    const int32_t list = obj->GetListIndex();
    return list >= 0 && list <= 2 ? list : 0;
}

void CLevel::AddObject(CWorldObject* obj, bool atFront)
{
    if (!obj)
        return;
    CWorldObject*& head = m_listHeads[_ListOf(obj)];
    if (atFront || !head)
    {
        obj->m_pNext = head;
        head = obj;
    }
    else
    {
        CWorldObject* last = head;
        while (last->m_pNext)
            last = last->m_pNext;
        obj->m_pNext = nullptr;
        last->m_pNext = obj;
    }
    obj->m_pLevel = this;
}

CWorldObject* CLevel::CreateObject(int32_t typeId)
{
    return m_creator ? m_creator(typeId) : CreateWorldObject(typeId);
}

CWorldObject* CLevel::Spawn(int32_t typeId, float x, float y)
{
    CWorldObject* obj = CreateObject(typeId);
    if (!obj)
        return nullptr;
    obj->m_x = x;
    obj->m_y = y;
    AddObject(obj, true);
    obj->OnInit();
    return obj;
}

void CLevel::RemoveObject(CWorldObject* obj)
{
    if (!obj)
        return;
    for (CWorldObject** link = &m_listHeads[_ListOf(obj)]; *link; link = &(*link)->m_pNext)
    {
        if (*link == obj)
        {
            *link = obj->m_pNext;
            break;
        }
    }
    delete obj;
}

CWorldObject* CLevel::FindObjectByName(const char* name)
{
    for (CWorldObject* head : m_listHeads)
        for (CWorldObject* obj = head; obj; obj = obj->m_pNext)
            if (obj->m_name.Equals(name))
                return obj;
    return nullptr;
}

int32_t CLevel::CountObjects(int32_t list)
{
    if (list < 0 || list > 2)
        return 0;
    int32_t count = 0;
    for (CWorldObject* obj = m_listHeads[list]; obj; obj = obj->m_pNext)
        ++count;
    return count;
}

void CLevel::_DeleteAll()
{
    for (CWorldObject*& head : m_listHeads)
    {
        while (head)
        {
            CWorldObject* obj = head;
            head = obj->m_pNext;
            delete obj;
        }
    }
}

void CLevel::Clear()
{
    _DeleteAll();
    m_effects.Reset();
    m_tileMap = CTileMap();
}
