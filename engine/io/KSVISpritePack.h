#pragma once

#include "engine/io/GameFile.h"

#include <cstdint>

class CGameString;
class CKVSprite;
class CKVHugeSprite;

// One directory entry of the sprite pack.
struct SpritePackEntry
{
    // NUL-terminated; may hold folder parts separated by '\' or '/'.
    char name[276];
    // Where the sprite record starts, from the start of the file.
    int32_t offset;
};
static_assert(sizeof(SpritePackEntry) == 280, "directory entries are 280 bytes in the file");

// What a load by name found.
enum class SpritePackLoad
{
    Loaded,
    NotFound,   // no entry of that name
    Unreadable, // found, but its record can't be read whole
};

// The sprite pack "Data\2DArt.kvt": an int32 count, the directory, and the
// sprite records it points to.  The directory is read at the first lookup
// after opening and kept until Close.  Not for use from two threads at once.
class KSVISpritePack : public CGameFile
{
public:
    // createTextures off: sprites are read without making device textures.
    explicit KSVISpritePack(bool createTextures);
    ~KSVISpritePack() override;
    KSVISpritePack(const KSVISpritePack&) = delete;
    KSVISpritePack& operator=(const KSVISpritePack&) = delete;

    // Closes the file and frees the directory (the next lookup reads it
    // again).
    void Close() override;

    // The entry count at byte 0; 0 when it can't be read.
    int32_t ReadCount();
    // Reads the directory anew.  A count that is negative or that the file
    // can't hold gives an empty directory.
    void LoadDirectory();
    // The first entry in file order whose name, or whose file-name part,
    // equals the name's (or its file-name part) ignoring case; -1 for none.
    int32_t Find(const CGameString& name);

    // Read the record of an entry into the sprite; width and height -1 ask
    // for the native size.  False when the record can't be read whole.
    bool LoadAt(int32_t index, CKVSprite* sprite, int32_t width, int32_t height);
    bool LoadHugeAt(int32_t index, CKVHugeSprite* sprite);
    // By name: false when the name is not in the directory or its record
    // can't be read whole.
    bool LoadSprite(CKVSprite* sprite, const CGameString& name, int32_t width, int32_t height);
    bool LoadHugeSprite(CKVHugeSprite* sprite, const CGameString& name);
    // The same, telling the two failures apart with one look-up.
    SpritePackLoad LoadSpriteNamed(CKVSprite* sprite, const CGameString& name, int32_t width, int32_t height);
    SpritePackLoad LoadHugeSpriteNamed(CKVHugeSprite* sprite, const CGameString& name);

    // The directory, read when missing (for tools that list the pack).
    int32_t EntryCount();
    const SpritePackEntry* Entry(int32_t index);

    uint8_t m_createTextures;
    SpritePackEntry* m_pDirectory = nullptr;
    int32_t m_entryCount = 0;

private:
    void _FreeDirectory();
    // Seeks to an entry's record, logs its load and reads it with `read`;
    // false for an index or offset outside the directory or the file, or
    // when `read` fails.
    template <class Reader> bool _ReadRecordAt(int32_t index, Reader read);
};
