// The sound library reader on any bytes: the directory opened with and
// without load on demand, every entry's block asked for (twice, as the
// game's sounds do), and names that are not there.

#include "engine/io/LibraryFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
// The library is a file to the game: the bytes go to one in-memory file
// per process, opened by its /proc path.
int ScratchFile()
{
    static const int descriptor = [] {
        int fd = ::memfd_create("crestwing-libraryfuzz", 0);
        if (fd < 0)
            std::abort();
        return fd;
    }();
    return descriptor;
}

volatile uint32_t g_sink = 0;

void Touch(const LibraryBlob* blob)
{
    if (!blob || blob->data.empty())
        return;
    g_sink = g_sink + blob->data.front() + blob->data.back() + static_cast<uint32_t>(blob->kind);
}
} // namespace

int FuzzLibraryFile(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return -1;
    int fd = ScratchFile();
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    std::string path = "/proc/self/fd/" + std::to_string(fd);

    CLibraryFile lazy(true);
    if (lazy.Open(path.c_str()))
    {
        const int32_t count = lazy.EntryCount() < 256 ? lazy.EntryCount() : 256;
        for (int32_t i = 0; i < count; ++i)
        {
            std::string name = lazy.Directory()[static_cast<size_t>(i)].name;
            LibraryBlob* first = lazy.GetEntry(name.c_str());
            Touch(first);
            if (lazy.GetEntry(name.c_str()) != first && first)
                std::abort(); // a loaded block is handed out again, not read twice
            name += "~";
            Touch(lazy.GetEntry(name.c_str()));
        }
        for (const char* missing : {"", "a", "HatchDropped.WAV", "~~~~"})
            Touch(lazy.GetEntry(missing));
    }
    CLibraryFile eager(false);
    if (eager.Open(path.c_str()))
        for (const LibraryEntry& entry : eager.Directory())
            Touch(entry.blob);
    return 0;
}
