#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

// The device handshake.  During a level load the loading thread creates
// textures while the main thread draws the loading screen; the two take
// turns on the device under this one lock.  Each side raises its flag (the
// graphics layer's in-scene flag, the texture-upload flag below) only while
// it holds the lock, so testing the other side's flag after taking the lock
// is one atomic step.
extern std::timed_mutex DeviceLock;
// Set while a texture is being created and filled.
extern std::atomic<uint8_t> TextureUploadFlag;

// The texture-creation side, held for the whole of one upload (from the
// creation of the texture to its unlock): waits, sleeping 25 ms at a time,
// until the graphics layer is not inside a scene, takes DeviceLock and
// raises the upload flag; the destructor lowers the flag and releases the
// lock.  On the main thread it never waits for the main thread's own scene
// or loading frame.  On any other thread the wait gives up once the
// application manager's shutdown has begun (WaitAbandoned is thrown): a
// fatal error in the main thread's frame must not wait for that frame to
// end.
class CTextureCreationLock
{
public:
    CTextureCreationLock();
    ~CTextureCreationLock();
    CTextureCreationLock(const CTextureCreationLock&) = delete;
    CTextureCreationLock& operator=(const CTextureCreationLock&) = delete;

    // The in-scene flag the wait watches: the graphics layer's (none while
    // there is no graphics layer: no wait).  Tests point it at their own;
    // null restores the graphics layer's.
    static void SetSceneFlag(const std::atomic<uint8_t>* flag);
    static const std::atomic<uint8_t>* SceneFlag();

private:
    // The main thread's upload inside its own loading frame: the frame
    // holds DeviceLock already.
    bool m_insideOwnFrame = false;
};

// The loading screen's side, held by the main thread for one loading frame
// from its Clear to its Present: waits, sleeping 25 ms at a time, while a
// texture upload is in progress, then takes DeviceLock.  The loop sleeps
// another 25 ms after each frame, so the loading thread gets its turn.
class CLoadingFrameLock
{
public:
    CLoadingFrameLock();
    ~CLoadingFrameLock();
    CLoadingFrameLock(const CLoadingFrameLock&) = delete;
    CLoadingFrameLock& operator=(const CLoadingFrameLock&) = delete;
};
