#include "engine/sound/SoundLayer.h"

CSoundLayer* g_pSoundLayer = nullptr;

CSoundLayer::CSoundLayer() { g_pSoundLayer = this; }
CSoundLayer::~CSoundLayer()
{
    if (g_pSoundLayer == this)
        g_pSoundLayer = nullptr;
}
void CSoundLayer::Shutdown() { g_pSoundLayer = nullptr; }
void CSoundLayer::Update() {}
void CSoundLayer::StartFade(int, float) {}
void CSoundLayer::SetEffectsVolume(float) {}
void CSoundLayer::SetMusicVolume(float) {}
