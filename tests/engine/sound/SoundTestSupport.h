#pragma once

#include "engine/app/ApplicationManager.h"
#include "engine/io/LibraryFile.h"
#include "engine/sound/SoundLayer.h"
#include "tests/support/lib/TempFolder.h"
#include "tests/support/lib/WaitUntil.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The game's debugger output, kept while a test runs.
class CapturedOutput
{
public:
    CapturedOutput();
    ~CapturedOutput();
    std::string Text() const;
    bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }
    int Count(const std::string& text) const;
    void Clear();
};

// Runs a shell command; its exit status.
int RunCommand(const std::string& command);

// Sound files made at test time by sox (and oggenc for Ogg Vorbis):
// "<seconds> <channels> <rate> [bits]" of a sine tone.
struct ToneFile
{
    double seconds;
    int channels;
    int rate;
    int bits;
    bool ogg;
    float frequency = 440.0f;
};
std::string MakeToneFile(const TempFolder& folder, const std::string& name, const ToneFile& tone);

// A library written by the game's writer from files in the folder.
std::string MakeLibrary(const TempFolder& folder, const std::vector<std::pair<std::string, std::string>>& files);

// The OpenAL state a test looks at, read under the OpenAL lock.
ALint SourceInt(ALuint source, ALenum what);
float SourceFloat(ALuint source, ALenum what);
ALint BufferInt(ALuint buffer, ALenum what);
int BusySlots(const CSoundLayer& layer);

// A sound layer on the device the environment gives (OpenAL Soft's null
// output under ctest), with the library opened and the frame time of a bare
// application manager under the test's control.
class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void OpenLibrary(const std::vector<std::pair<std::string, std::string>>& files);
    // One main-loop pass of the given length for the sound layer.
    void Pass(double milliseconds);

    CapturedOutput m_output;
    TempFolder m_folder;
    std::unique_ptr<CApplicationManager> m_manager;
    std::unique_ptr<CSoundLayer> m_layer;
    CLibraryFile m_library{true};
};

// Tests that need OpenAL Soft started in another way (another driver, the
// wave writer) run their body again in a child process of this binary:
// OpenAL reads its configuration once per process.  In the parent this
// returns false after checking the child's result; in the child, true.
bool RunInChildWith(const std::vector<std::pair<std::string, std::string>>& environment,
                    const std::vector<std::string>& unset = {});
