#pragma once

#include <cstdint>

// One place of the sound layer's source pool.  The sound object holding it
// deletes the source and frees the place once the source has stopped.
struct SoundSlot
{
    uint32_t m_source = 0; // OpenAL source name, 0 = free
    uint8_t m_playing = 0;
};

// For the holders of a slot.  Both clear the holder's pointer once the slot
// is free; without the sound layer (gone with its pool) they only do that.

// Stops and deletes the source at once.
void FreeSoundSlot(SoundSlot*& slot);

// Deletes the source once it has stopped playing.  A failing OpenAL call is
// fatal with the holder's own source name and texts.
void ClearSoundSlotIfStopped(SoundSlot*& slot, const char* sourceName, int line, const char* checkFailedText,
                             const char* deleteFailedText);
