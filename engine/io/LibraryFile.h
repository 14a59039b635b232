#pragma once

#include "engine/io/GameFile.h"

// Stand-in until the sound library is built: a file the manager opens.
class CLibraryFile : public CGameFile
{
public:
    explicit CLibraryFile(bool loadOnDemand) : m_loadOnDemand(loadOnDemand) {}

    using CGameFile::Open;
    bool Open(const char* path) { return CGameFile::Open(path, "rb"); }

    bool m_loadOnDemand;
};
