#pragma once

#include "engine/sound/LiveList.h"

#include <cstdint>
#include <memory>

class CMusicStream;

// A music track of the library streamed through the music device.  Screens
// keep one each; the level loads its music on the loading thread.  Without
// a sound device every call reports success and nothing plays, so screens
// go on.
class CKSVAudioStream : public CLiveListLink<CKSVAudioStream>
{
public:
    CKSVAudioStream();
    ~CKSVAudioStream();

    CKSVAudioStream(const CKSVAudioStream&) = delete;
    CKSVAudioStream& operator=(const CKSVAudioStream&) = delete;

    // A name missing from the library is fatal; data that cannot be
    // streamed gives false without a message.
    bool Load(const char* name, bool repeat);
    bool Play();
    void Stop();
    void Release();
    void SetVolume(float volume);
    void ApplyVolume();
    void SetRepeat(bool on);

    // The streams between Play and Stop or Release.
    static void ApplyVolumeAll();
    static int LiveCount();
    bool IsLive() const { return m_inLiveList; }

    uint8_t m_loaded = 0;
    std::shared_ptr<CMusicStream> m_pStream;
    float m_volume = 1.0f;

private:
    static constinit CLiveList<CKSVAudioStream> s_live;
};
