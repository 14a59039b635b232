/*
 * Finds and creates folders and renames files through POSIX calls. Paths given to CreateFolder and
 * ReplaceFile go through NativePath first, so callers may pass either separator; UserDataFolder
 * builds its path from the environment and hands it to MakeFolders unconverted.
 */
#include "platform/Paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform
{
namespace
{
bool MakeFolders(const std::string& path)
{
    // mkdir -p: every missing parent too.
    for (size_t i = 1; i <= path.size(); ++i)
    {
        // Starting at 1 skips a leading slash, so no empty name reaches mkdir: "/a/b" makes "/a",
        // then "/a/b".
        if (i == path.size() || path[i] == '/')
        {
            std::string part = path.substr(0, i);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}
} // namespace

std::string UserDataFolder()
{
    std::string folder;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/')
        folder = xdg;
    else
    {
        const char* home = std::getenv("HOME");
        folder = std::string(home && *home ? home : ".") + "/.local/share";
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    MakeFolders(folder);
    return folder;
}

bool CreateFolder(const std::string& path)
{
    std::string native = NativePath(path.c_str());
    if (::mkdir(native.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    // EEXIST also comes back for a plain file of that name, so stat has to confirm a folder.
    struct stat info;
    return ::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string NativePath(const char* path)
{
    std::string native(path ? path : "");
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return native;
}

bool ReplaceFile(const std::string& temporaryPath, const std::string& path)
{
    return std::rename(NativePath(temporaryPath.c_str()).c_str(), NativePath(path.c_str()).c_str()) == 0;
}
} // namespace platform
