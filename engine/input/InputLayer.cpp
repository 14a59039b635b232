#include "engine/input/InputLayer.h"

CInputLayer* g_pInputLayer = nullptr;

CInputLayer::CInputLayer() { g_pInputLayer = this; }
CInputLayer::~CInputLayer()
{
    if (g_pInputLayer == this)
        g_pInputLayer = nullptr;
}
void CInputLayer::Init(CApplicationManager*, CGameWindow*, bool, bool, bool, bool) {}
void CInputLayer::Update() {}
void CInputLayer::AcquireAll() {}
void CInputLayer::UnacquireAll() {}
void CInputLayer::SetMouseExclusive(bool) {}
