/*
 * Reads a sound library's directory into memory and hands out its data blocks by name. Open either
 * loads the blocks at once and closes the file, or leaves it open for GetEntry to fetch them on
 * request. Lookups bisect, so they depend on the records being stored in CompareNameNoCase order.
 * The directory owns the blocks, and pointers from GetEntry end with the next Open or the
 * destructor. Open and GetEntry hold the mutex because they share the file position and the block
 * pointers.
 */
#include "engine/io/LibraryFile.h"

#include <cstring>

namespace
{
// Builds the value from little-endian bytes whatever the machine's own order: 2C 01 00 00 gives
// 300. The shifts are done unsigned so that the top byte can't overflow a signed int.
int32_t ReadInt32(const uint8_t* bytes)
{
    return static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                uint32_t(bytes[3]) << 24);
}

bool ReadInt32(CGameFile& file, int32_t& value)
{
    uint8_t bytes[4];
    if (!file.Read(bytes, sizeof bytes))
        return false;
    value = ReadInt32(bytes);
    return true;
}

// Folds only A-Z and ignores the locale, because the order must match the one the directory is
// sorted by.
unsigned char Lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}
} // namespace

int CompareNameNoCase(const char* a, const char* b)
{
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y)
    {
        int difference = int(Lower(*x)) - int(Lower(*y));
        // A shorter name ends the loop through its terminator: "ab" against "abc" gives 0 - 99, so
        // it sorts first.
        if (difference != 0 || *x == 0)
            return difference;
    }
}

bool LibraryBlob::Read(CGameFile& file)
{
    data.clear();
    size = 0;
    int32_t storedKind = 0;
    int32_t storedSize = 0;
    if (!ReadInt32(file, storedKind) || !ReadInt32(file, storedSize))
        return false;
    long position = file.Tell();
    long fileSize = file.Size();
    // Checked before anything is allocated: a corrupt size must not ask for
    // gigabytes that the file does not hold.
    if (storedSize < 0 || position < 0 || fileSize < position || storedSize > fileSize - position)
        return false;
    if (storedKind != WaveImage && storedKind != OggVorbis)
        return false;
    data.resize(static_cast<size_t>(storedSize));
    if (!file.Read(data.data(), data.size()))
    {
        data.clear();
        return false;
    }
    // Kind and size are set only once the bytes are in, so a failed read leaves size at 0.
    kind = storedKind;
    size = storedSize;
    return true;
}

CLibraryFile::CLibraryFile(bool loadOnDemand) : m_loadOnDemand(loadOnDemand) {}

CLibraryFile::~CLibraryFile()
{
    _FreeAll();
}

void CLibraryFile::_FreeAll()
{
    // LibraryEntry does not delete its block itself, so clearing the vector alone would leak them.
    for (LibraryEntry& entry : m_directory)
    {
        delete entry.blob;
        entry.blob = nullptr;
    }
    m_directory.clear();
}

bool CLibraryFile::Open(const char* path)
{
    return Open(path, "rb");
}

bool CLibraryFile::Open(const char* path, const char*)
{
    std::lock_guard<std::mutex> guard(m_lock);
    _FreeAll();
    if (!CGameFile::Open(path, "rb"))
        return false;
    m_fileSize = Size();
    int32_t count = 0;
    if (!ReadInt32(*this, count))
        return false;
    // The product is taken in 64 bits so a huge count can't wrap. A file of 604 bytes holds at
    // most two records (2 * 300 = 604 - 4); a count of 3 is refused.
    if (count < 0 || static_cast<long long>(count) * LibraryEntry::RecordSize > m_fileSize - 4)
        return false;
    if (count > 0)
    {
        std::vector<uint8_t> records(static_cast<size_t>(count) * LibraryEntry::RecordSize);
        if (!Read(records.data(), records.size()))
            return false;
        // The vector takes its final size here and does not grow afterwards, so pointers to its
        // entries hold until the next Open.
        m_directory.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            const uint8_t* record = records.data() + static_cast<size_t>(i) * LibraryEntry::RecordSize;
            LibraryEntry& entry = m_directory[static_cast<size_t>(i)];
            std::memcpy(entry.name, record, LibraryEntry::NameFieldSize);
            entry.name[LibraryEntry::NameFieldSize] = '\0';
            entry.offset = ReadInt32(record + LibraryEntry::NameFieldSize);
            // The stored block field is never trusted.
            entry.blob = nullptr;
        }
    }
    if (!m_loadOnDemand)
    {
        for (LibraryEntry& entry : m_directory)
            if (!_ReadBlock(entry))
                return false;
        // With the blocks in memory the file is no longer needed; GetEntry answers from entry.blob
        // before it looks at IsOpen.
        CGameFile::Close();
    }
    return true;
}

const LibraryEntry* CLibraryFile::Find(const char* name) const
{
    if (!name)
        return nullptr;
    // The search key is a name field: at most its size in characters.
    char key[LibraryEntry::NameFieldSize + 1] = {};
    // The key has one zeroed byte more than strncpy may fill, so it stays terminated; longer names
    // are cut just as the stored ones are.
    std::strncpy(key, name, LibraryEntry::NameFieldSize);
    size_t low = 0;
    size_t high = m_directory.size();
    // The range still to search is [low, high). With five entries the first middle is 2: a smaller
    // key leaves [0, 2), a larger one [3, 5).
    while (low < high)
    {
        size_t middle = low + (high - low) / 2;
        int order = CompareNameNoCase(key, m_directory[middle].name);
        if (order == 0)
            return &m_directory[middle];
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return nullptr;
}

LibraryEntry* CLibraryFile::_Find(const char* name)
{
    // The cast is sound because this method is not const, so the entries are modifiable.
    return const_cast<LibraryEntry*>(Find(name));
}

bool CLibraryFile::_ReadBlock(LibraryEntry& entry)
{
    // The kind and size fields must lie inside the file.
    if (entry.offset < 0 || static_cast<long>(entry.offset) > m_fileSize - 8)
        return false;
    if (!SeekSet(entry.offset))
        return false;
    auto* blob = new LibraryBlob();
    if (!blob->Read(*this))
    {
        delete blob;
        return false;
    }
    // Attached only after a complete read, so a non-null blob is a whole block.
    entry.blob = blob;
    return true;
}

LibraryBlob* CLibraryFile::GetEntry(const char* name)
{
    // Held over the lookup and the read: two threads asking for one block load it once, and
    // neither moves the file position under the other.
    std::lock_guard<std::mutex> guard(m_lock);
    LibraryEntry* entry = _Find(name);
    if (!entry)
        return nullptr;
    if (entry->blob)
        return entry->blob;
    if (!IsOpen())
        return nullptr;
    return _ReadBlock(*entry) ? entry->blob : nullptr;
}
