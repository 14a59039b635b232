/*
 * Loads a sprite record into a linked chain of frames, sharing pictures between frames when the
 * animation detail is low. Load goes through the application manager's sprite pack and ends in
 * EndSpriteLoad, while Read parses a record from an open file. The chain belongs to the sprite:
 * Read frees the old one before it builds a new one, and the destructor frees what is left.
 */
#include "engine/graphics/KVSprite.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameSettings.h"
#include "engine/app/GameTrace.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameFile.h"

namespace
{
constexpr const char* Source = "KVSprite";
}

bool KeepsOwnPicture(int32_t detail, int32_t index)
{
    // At detail 1 frames 0, 2, 4 keep their picture, at detail 0 frames 0, 4, 8; any other value
    // keeps them all.
    if (detail == 1)
        return index % 2 == 0;
    if (detail == 0)
        return index % 4 == 0;
    return true;
}

CKVSprite::~CKVSprite()
{
    Release();
}

void EndSpriteLoad(SpritePackLoad result, const char* className, int line, const char* name)
{
    if (result == SpritePackLoad::NotFound)
        GameFatal(Source, line, "%s:: Unable to find Sprite: '%s'", className, name ? name : "");
    if (result == SpritePackLoad::Unreadable)
        GameFatal(Source, line, "%s:: Unable to read Sprite: '%s'", className, name ? name : "");
    g_pApplicationManager->RestartFrameTimer();
}

bool CKVSprite::Load(const char* name, int32_t width, int32_t height)
{
    SpritePackLoad result = g_pApplicationManager
                                ? g_pApplicationManager->m_spritePack.LoadSpriteNamed(this, CGameString(name), width, height)
                                : SpritePackLoad::NotFound;
    EndSpriteLoad(result, "CKVSprite", 460, name);
    return true;
}

bool CKVSprite::Read(CGameFile& file, bool createTextures, int32_t width, int32_t height)
{
    Release();
    if (!m_name.Read(file) || !m_secondText.Read(file) || !file.Read(&m_frameRate, 4) ||
        !file.Read(&m_frameCount, 4) || !file.Read(&m_loop, 1) || m_frameCount < 0)
        return false;
    // Taken once, so the whole chain is built at the same detail.
    const int32_t detail = AnimationDetail;
    CSpriteFrame* last = nullptr;
    for (int32_t i = 0; i < m_frameCount; ++i)
    {
        CSpriteFrame* frame = new CSpriteFrame();
        bool good;
        if (!createTextures)
            good = frame->Read(file, false, false, -1, -1);
        else if (KeepsOwnPicture(detail, i) || !last)
            good = frame->Read(file, true, false, width, height);
        else
        {
            // Passed over in the file; shows the last kept picture.
            good = frame->Read(file, true, true, width, height);
            // The source is the frame just before, which may itself be a copy. At detail 0 frames
            // 1, 2 and 3 hand on the picture of frame 0 in turn, until frame 4 reads its own.
            if (good)
                frame->CopyShared(*last);
        }
        if (!good)
        {
            // This frame is not linked yet, so nothing else would free it. m_frameCount keeps the
            // record's count even though the chain is now shorter.
            delete frame;
            return false;
        }
        if (last)
            last->m_pNext = frame;
        else
            m_pFirstFrame = frame;
        last = frame;
    }
    return true;
}

void CKVSprite::Release()
{
    if (!m_pFirstFrame)
        return;
    m_pFirstFrame->FreeChain();
    m_pFirstFrame = nullptr;
    GameLog("CKVSprite:: Released KVSprite '%s'. Tracked VideoMemory %d MB (%d Bytes)\n",
            m_name.CStr() ? m_name.CStr() : "", TrackedVideoMemory / 1000000, TrackedVideoMemory);
}

CSpriteFrame* CKVSprite::GetFrame(int32_t index) const
{
    // Walks the links from the start, so the cost grows with the index: index 3 follows three
    // links.
    CSpriteFrame* frame = m_pFirstFrame;
    for (int32_t i = 0; frame && i < index; ++i)
        frame = frame->m_pNext;
    return index < 0 ? nullptr : frame;
}
