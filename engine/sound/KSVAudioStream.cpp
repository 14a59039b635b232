/*
 * Ties one named library track to a stream on the music device and scales its volume by the sound
 * layer's music gain. Load has to succeed before the other calls reach a stream; Play then puts
 * the object in the shared live list, and Stop or Release takes it out. ApplyVolumeAll walks that
 * list to pass on a new music gain.
 */
#include "engine/sound/KSVAudioStream.h"

#include "engine/app/GameTrace.h"
#include "engine/io/LibraryFile.h"
#include "engine/sound/SoundDecoder.h"
#include "engine/sound/MusicDevice.h"
#include "engine/sound/MusicStream.h"
#include "engine/sound/SoundAvailable.h"

constinit CLiveList<CKSVAudioStream> CKSVAudioStream::s_live;

CKSVAudioStream::CKSVAudioStream() = default;

CKSVAudioStream::~CKSVAudioStream()
{
    Release();
}

bool CKSVAudioStream::Load(const char* name, bool repeat)
{
    if (!SoundUsable())
        return true;
    // The old track goes first, so a failed load leaves the object empty with m_loaded at 0.
    Release();
    CLibraryFile* library = g_pSoundLayer->m_pLibrary;
    LibraryBlob* blob = library ? library->GetEntry(name) : nullptr;
    if (!blob)
        GameFatal("KSVAudioStream", __LINE__, "Unable to find audio file '%s' in library!\n", name ? name : "");
    std::shared_ptr<CMusicDevice> device = g_pSoundLayer->GetMusicDevice();
    if (!device)
        return false;
    std::shared_ptr<CMusicStream> stream =
        device->OpenSound(CSoundDecoder::Open(blob->data.data(), blob->data.size(), blob->kind, "KSVAudioStream"));
    if (!stream)
        return false;
    m_pStream = std::move(stream);
    m_loaded = 1;
    // Has to follow m_loaded, or SetVolume would return early. A volume set for an earlier track
    // goes back to 1 here.
    SetVolume(1.0f);
    SetRepeat(repeat);
    GameLog("CKSVAudioStream:: Audio Stream Loaded '%s'.\n", name);
    return true;
}

bool CKSVAudioStream::Play()
{
    if (!SoundUsable())
        return true;
    if (!m_loaded || !m_pStream)
        return false;
    s_live.Add(this);
    m_pStream->Play();
    return true;
}

void CKSVAudioStream::Stop()
{
    if (!m_loaded)
        return;
    // This pauses the stream and keeps it, so a later Play goes on from the same place.
    if (m_pStream)
        m_pStream->Stop();
    GameLogText("CKSVAudioStream:: Releaseing Audio Stream!\n");
    s_live.Remove(this);
}

void CKSVAudioStream::Release()
{
    GameLogText("CKSVAudioStream:: Releaseing Audio Stream!\n");
    // Leaves the list before m_pStream is dropped, so a volume walk does not meet a pointer that
    // is being reset.
    s_live.Remove(this);
    // Dropping the last reference stops the stream and frees it (after a
    // shutdown its OpenAL objects are gone already).
    m_pStream.reset();
    m_loaded = 0;
}

void CKSVAudioStream::SetVolume(float volume)
{
    if (!m_loaded)
        return;
    m_volume = volume;
    ApplyVolume();
}

void CKSVAudioStream::ApplyVolume()
{
    if (!m_loaded || !m_pStream)
        return;
    // A music gain of 0.8 and an m_volume of 0.5 give 0.4.
    float gain = g_pSoundLayer ? g_pSoundLayer->MusicGain() * m_volume : m_volume;
    m_pStream->SetVolume(gain);
}

void CKSVAudioStream::SetRepeat(bool on)
{
    if (m_loaded && m_pStream)
        m_pStream->SetRepeat(on);
}

void CKSVAudioStream::ApplyVolumeAll()
{
    s_live.ForEach([](CKSVAudioStream& stream) { stream.ApplyVolume(); });
}

int CKSVAudioStream::LiveCount()
{
    return s_live.Count();
}
