#pragma once

#include <cfloat>

class CLibraryFile;

// Stand-in until the sound layer is built: the calls the application
// manager and the window make.
class CSoundLayer
{
public:
    CSoundLayer();
    ~CSoundLayer();

    void Shutdown();
    void Update();
    void StartFade(int direction, float duration);
    void SetEffectsVolume(float volume);
    void SetMusicVolume(float volume);

    float m_defaultReferenceDistance = 100.0f;
    float m_defaultMaxDistance = FLT_MAX;
    CLibraryFile* m_pLibrary = nullptr;
};

extern CSoundLayer* g_pSoundLayer;
