// Writes a level file from its text form (tools/LevelSourceReader.h):
//   make_level SOURCE OUT.KVL [--pack 2DArt.kvt]
// With the pack the tile names are checked against it and the tiles' masks
// are taken from their pictures' alpha.

#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/io/KSVISpritePack.h"
#include "tools/LevelSourceReader.h"
#include "tools/LevelWriter.h"

#include <cstdio>
#include <string>

namespace
{
// Takes the debug text and drops it, which leaves the tool's own messages on the console.
void Quiet(const char*) {}
} // namespace

// The first plain argument is the source, the second the output, and a third is refused. The level
// passes through memory: ReadFile fills it, then Write puts it into the output file.
int main(int argc, char** argv)
{
    std::string source, output, packPath;
    bool good = true;
    for (int i = 1; i < argc && good; ++i)
    {
        std::string argument = argv[i];
        if (argument == "--pack" && i + 1 < argc)
            packPath = argv[++i];
        else if (argument.rfind("--", 0) == 0)
            good = false;
        else if (source.empty())
            source = argument;
        else if (output.empty())
            output = argument;
        else
            good = false;
    }
    // The source is filled first, so a non-empty output means that both were given.
    if (!good || output.empty())
    {
        std::fprintf(stderr, "usage: make_level SOURCE OUT.KVL [--pack 2DArt.kvt]\n");
        return 2;
    }
    SetDebugOutputHook(Quiet);
    KSVISpritePack pack(false);
    // Without --pack the Open call is skipped, and the reader below gets a null pointer in place
    // of the unopened pack.
    if (!packPath.empty() && !pack.Open(packPath.c_str(), "rb"))
    {
        std::fprintf(stderr, "make_level: cannot open %s\n", packPath.c_str());
        return 1;
    }
    try
    {
        CLevelSourceReader reader(packPath.empty() ? nullptr : &pack);
        LevelFileContents level;
        // The whole source is read before Write is called, so a faulty one leaves an existing
        // output file as it was.
        if (!reader.ReadFile(source, level))
        {
            std::fprintf(stderr, "make_level: %s\n", reader.Error().c_str());
            return 1;
        }
        if (!CLevelWriter::Write(output, level))
        {
            std::fprintf(stderr, "make_level: cannot write %s\n", output.c_str());
            return 1;
        }
    }
    catch (const QRNGameException& error)
    {
        std::fprintf(stderr, "make_level: %s (%s, line %d)\n", error.Description().c_str(), error.SourceFile().c_str(),
                     error.Line());
        return 1;
    }
    return 0;
}
