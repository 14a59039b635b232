#pragma once

#include "engine/io/GameFile.h"

#include <string>

// A file the game writes whole (settings, saves).  The bytes go to a
// temporary file beside the target; Commit flushes it and renames it over
// the target, so a failed or interrupted write leaves the previous file
// whole.  Without Commit the temporary file is removed.
class CSafeFile : public CGameFile
{
public:
    CSafeFile();
    ~CSafeFile() override;

    // Opens the temporary file for writing ("wb").
    bool OpenForWriting(const char* path);
    bool Commit();
    void Discard();

private:
    std::string m_target;
    std::string m_temporary;
};
