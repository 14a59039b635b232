#pragma once

#include "engine/sound/SoundLayer.h"

// The sound objects call OpenAL only while the sound layer exists and has a
// device: class-wide sounds are released after main returns, and screens
// release their music after a fatal shutdown removed the layer.
inline bool SoundUsable()
{
    return g_pSoundLayer && g_pSoundLayer->IsSoundAvailable();
}
