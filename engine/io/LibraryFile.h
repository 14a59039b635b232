#pragma once

#include "engine/io/GameFile.h"
#include "engine/io/LibraryEntry.h"

#include <mutex>
#include <vector>

// The directory order of a library: A-Z turned into a-z, then bytes
// compared as unsigned ("_" sorts after the digits and before the letters).
// Negative, 0 or positive as strcmp.
int CompareNameNoCase(const char* a, const char* b);

// The sound library: an int32 entry count, a directory of 300-byte entries
// sorted by CompareNameNoCase, and the entries' data blocks.  Entries are
// found by bisection and, with load on demand, read on first use; loaded
// blocks stay until the library is destroyed or opened again.
class CLibraryFile : public CGameFile
{
public:
    explicit CLibraryFile(bool loadOnDemand);
    ~CLibraryFile() override;

    CLibraryFile(const CLibraryFile&) = delete;
    CLibraryFile& operator=(const CLibraryFile&) = delete;

    // True when the whole directory (and, without load on demand, every
    // block) was read.
    bool Open(const char* path);
    // The mode is always "rb": the library is only ever read.
    bool Open(const char* path, const char* mode) override;

    // The entry with that name, compared without case, or null.
    const LibraryEntry* Find(const char* name) const;

    // The entry's block, read on first use; null when the name is not in
    // the directory or its block cannot be read (a later call tries again).
    // The level-loading thread and the main thread both ask for blocks.
    LibraryBlob* GetEntry(const char* name);

    int32_t EntryCount() const { return static_cast<int32_t>(m_directory.size()); }
    const std::vector<LibraryEntry>& Directory() const { return m_directory; }

    bool m_loadOnDemand;

private:
    void _FreeAll();
    LibraryEntry* _Find(const char* name);
    bool _ReadBlock(LibraryEntry& entry);

    std::vector<LibraryEntry> m_directory;
    long m_fileSize = 0;
    std::mutex m_lock;
};
