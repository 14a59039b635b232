/*
 * Gives pool slots back by deleting their OpenAL source and resetting them to the free state that
 * AllocateSource looks for.
 */
#include "engine/sound/SoundSlot.h"

#include "engine/app/GameTrace.h"
#include "engine/sound/OpenALLock.h"
#include "engine/sound/SoundAvailable.h"

void FreeSoundSlot(SoundSlot*& slot)
{
    if (!slot)
        return;
    SoundSlot* held = slot;
    // Cleared before the check, so the holder lets go even when the layer is gone; the slot itself
    // lies inside the layer and must not be touched then.
    slot = nullptr;
    if (!SoundUsable())
        return;
    ALuint source = held->m_source;
    *held = SoundSlot();
    g_pSoundLayer->CheckALError(LockedALCall([source] {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }));
}

void ClearSoundSlotIfStopped(SoundSlot*& slot, const char* sourceName, int line, const char* checkFailedText,
                             const char* deleteFailedText)
{
    if (!slot || !SoundUsable())
        return;
    ALuint source = slot->m_source;
    ALint state = 0;
    if (LockedALCall([&] { alGetSourcei(source, AL_SOURCE_STATE, &state); }) != AL_NO_ERROR)
        GameFatal(sourceName, line, "%s", checkFailedText);
    // Only a playing source keeps its slot; a paused or never started one is deleted too.
    if (state == AL_PLAYING)
        return;
    slot->m_playing = 0;
    if (LockedALCall([source] { alDeleteSources(1, &source); }) != AL_NO_ERROR)
        GameFatal(sourceName, line, "%s", deleteFailedText);
    *slot = SoundSlot();
    slot = nullptr;
}
