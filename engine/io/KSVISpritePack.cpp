/*
 * Finds sprites by name in a pack file and lets the sprite objects read themselves from their
 * records. Lookups go through EntryCount, which loads the directory when its pointer is null. A
 * load by name runs from Find to LoadAt or LoadHugeAt and on to _ReadRecordAt, which moves the
 * shared file position before the sprite's Read takes over.
 */
#include "engine/io/KSVISpritePack.h"

#include "engine/app/GameTrace.h"
#include "engine/graphics/KVHugeSprite.h"
#include "engine/graphics/KVSprite.h"
#include "engine/io/GameString.h"

KSVISpritePack::KSVISpritePack(bool createTextures) : m_createTextures(createTextures ? 1 : 0) {}

KSVISpritePack::~KSVISpritePack()
{
    _FreeDirectory();
}

void KSVISpritePack::_FreeDirectory()
{
    // The null pointer is what makes the next EntryCount read the directory again.
    delete[] m_pDirectory;
    m_pDirectory = nullptr;
    m_entryCount = 0;
}

void KSVISpritePack::Close()
{
    CGameFile::Close();
    _FreeDirectory();
}

int32_t KSVISpritePack::ReadCount()
{
    int32_t count = 0;
    if (!SeekSet(0) || !Read(&count, sizeof count))
        return 0;
    return count;
}

void KSVISpritePack::LoadDirectory()
{
    _FreeDirectory();
    int32_t count = ReadCount();
    long size = Size();
    // Checked against the file before anything is allocated for it.
    if (count < 0 || size < 4 || int64_t(count) * int64_t(sizeof(SpritePackEntry)) > int64_t(size) - 4)
        count = 0;
    // Even an empty directory gets one zeroed entry: the non-null pointer marks it as loaded, so a
    // pack with a bad count is not read again at each lookup.
    m_pDirectory = new SpritePackEntry[count > 0 ? count : 1]();
    if (count > 0 && !Read(m_pDirectory, sizeof(SpritePackEntry) * static_cast<size_t>(count)))
        count = 0;
    // A name that fills its whole field would have no terminator, and the comparisons in Find run
    // up to one.
    for (int32_t i = 0; i < count; ++i)
        m_pDirectory[i].name[sizeof m_pDirectory[i].name - 1] = 0;
    m_entryCount = count;
}

int32_t KSVISpritePack::EntryCount()
{
    if (!m_pDirectory)
        LoadDirectory();
    return m_entryCount;
}

const SpritePackEntry* KSVISpritePack::Entry(int32_t index)
{
    // The EntryCount call also loads the directory, so it must come before m_pDirectory is used.
    if (index < 0 || index >= EntryCount())
        return nullptr;
    return &m_pDirectory[index];
}

int32_t KSVISpritePack::Find(const CGameString& name)
{
    const int32_t count = EntryCount();
    // Both tests on an entry before the next is tried: the first entry in
    // file order that passes either wins.
    for (int32_t i = 0; i < count; ++i)
    {
        const char* entry = m_pDirectory[i].name;
        // The file-name test ignores folders on both sides, so a search for "b\tree" stops at an
        // earlier "a\tree" even if "b\tree" follows.
        if (name.EqualsNoCase(entry) || name.EqualsFileNameNoCase(entry))
            return i;
    }
    return -1;
}

template <class Reader> bool KSVISpritePack::_ReadRecordAt(int32_t index, Reader read)
{
    if (index < 0 || index >= EntryCount())
        return false;
    const int32_t offset = m_pDirectory[index].offset;
    const long size = Size();
    // An offset equal to the file size is refused too, as no byte of a record could follow it.
    if (offset < 0 || offset >= size || !SeekSet(offset))
        return false;
    GameLog("KSVISpritePack:: Loading Texture from Pack: '%s'\n", m_pDirectory[index].name);
    return read();
}

bool KSVISpritePack::LoadAt(int32_t index, CKVSprite* sprite, int32_t width, int32_t height)
{
    // A null sprite fails before anything is sought or logged. The lambda captures by reference,
    // which holds because it runs before this call returns.
    return sprite && _ReadRecordAt(index, [&] { return sprite->Read(*this, m_createTextures != 0, width, height); });
}

bool KSVISpritePack::LoadHugeAt(int32_t index, CKVHugeSprite* sprite)
{
    return sprite && _ReadRecordAt(index, [&] { return sprite->Read(*this); });
}

SpritePackLoad KSVISpritePack::LoadSpriteNamed(CKVSprite* sprite, const CGameString& name, int32_t width,
                                               int32_t height)
{
    int32_t index = Find(name);
    if (index == -1)
        return SpritePackLoad::NotFound;
    // A record that can't be read whole is a failed load, not a success.
    return LoadAt(index, sprite, width, height) ? SpritePackLoad::Loaded : SpritePackLoad::Unreadable;
}

SpritePackLoad KSVISpritePack::LoadHugeSpriteNamed(CKVHugeSprite* sprite, const CGameString& name)
{
    int32_t index = Find(name);
    if (index == -1)
        return SpritePackLoad::NotFound;
    // A null sprite also ends up as Unreadable when the name exists, because LoadHugeAt refuses
    // it.
    return LoadHugeAt(index, sprite) ? SpritePackLoad::Loaded : SpritePackLoad::Unreadable;
}

bool KSVISpritePack::LoadSprite(CKVSprite* sprite, const CGameString& name, int32_t width, int32_t height)
{
    return LoadSpriteNamed(sprite, name, width, height) == SpritePackLoad::Loaded;
}

bool KSVISpritePack::LoadHugeSprite(CKVHugeSprite* sprite, const CGameString& name)
{
    return LoadHugeSpriteNamed(sprite, name) == SpritePackLoad::Loaded;
}
