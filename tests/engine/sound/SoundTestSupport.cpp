/*
 * Gives the sound tests captured debug output, generated tone files, guarded OpenAL reads and a
 * sound layer stepped by hand. A test makes tones with MakeToneFile, hands them to OpenLibrary,
 * which packs them into a library and opens it for the layer, and then calls Pass to run one
 * update with a chosen frame time. The captured text is a single string for the whole process,
 * guarded by a mutex, so every CapturedOutput object reads and clears the same text.
 * RunInChildWith starts the current test again in a new process with a changed environment.
 */
#include "tests/engine/sound/SoundTestSupport.h"

#include "engine/app/GameTrace.h"
#include "engine/sound/OpenALLock.h"
#include "tools/SoundLibraryWriter.h"

#include <cstdlib>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
std::mutex g_outputLock;
std::string g_output;

void Capture(const char* text)
{
    std::lock_guard<std::mutex> guard(g_outputLock);
    g_output += text;
}

const char* const ChildMarker = "CRESTWING_SOUND_TEST_CHILD";
} // namespace

CapturedOutput::CapturedOutput()
{
    // Clearing comes before the hook is set, so text left by an earlier test cannot appear in this
    // one.
    Clear();
    SetDebugOutputHook(Capture);
}

CapturedOutput::~CapturedOutput()
{
    SetDebugOutputHook(nullptr);
}

std::string CapturedOutput::Text() const
{
    std::lock_guard<std::mutex> guard(g_outputLock);
    return g_output;
}

// Counts matches that do not overlap: "aa" is found twice in "aaaa". The search moves on by the
// length of the text, so the text must not be empty.
int CapturedOutput::Count(const std::string& text) const
{
    std::string all = Text();
    int count = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size()))
        ++count;
    return count;
}

void CapturedOutput::Clear()
{
    std::lock_guard<std::mutex> guard(g_outputLock);
    g_output.clear();
}

int RunCommand(const std::string& command)
{
    int status = std::system(command.c_str());
    // A command ended by a signal has no exit status and gives -1, which no exit status (0 to 255)
    // can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// For Ogg, sox first writes "<name>.source.wav" and oggenc encodes that into the name asked for. A
// failed command fails the test but the path is still returned.
std::string MakeToneFile(const TempFolder& folder, const std::string& name, const ToneFile& tone)
{
    std::string wav = folder.File(name + (tone.ogg ? ".source.wav" : ""));
    std::string command = "sox -q -n -r " + std::to_string(tone.rate) + " -c " + std::to_string(tone.channels) +
                          " -b " + std::to_string(tone.bits) + " '" + wav + "' synth " +
                          std::to_string(tone.seconds) + " sine " + std::to_string(tone.frequency) + " vol 0.5";
    EXPECT_EQ(RunCommand(command), 0) << command;
    if (!tone.ogg)
        return wav;
    std::string ogg = folder.File(name);
    command = "oggenc -Q -o '" + ogg + "' '" + wav + "'";
    EXPECT_EQ(RunCommand(command), 0) << command;
    return ogg;
}

// Each pair is the entry's name in the library, then the file on disk. The output name is fixed,
// so a second call with the same folder writes to the same path.
std::string MakeLibrary(const TempFolder& folder, const std::vector<std::pair<std::string, std::string>>& files)
{
    CSoundLibraryWriter writer;
    for (const auto& [name, path] : files)
        EXPECT_TRUE(writer.AddFile(name, path)) << path;
    std::string path = folder.File("CrestwingSFX.kap");
    EXPECT_TRUE(writer.Write(path));
    return path;
}

namespace
{
template <class T, class Read>
T ReadALState(Read read)
{
    COpenALLock lock;
    // Starts at -1 so that a read OpenAL refuses does not return an indeterminate value. The error
    // check shares the lock with the read, and would also report an error left by an earlier call.
    T value = T(-1);
    read(&value);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    return value;
}
} // namespace

ALint SourceInt(ALuint source, ALenum what)
{
    return ReadALState<ALint>([=](ALint* value) { alGetSourcei(source, what, value); });
}

float SourceFloat(ALuint source, ALenum what)
{
    return ReadALState<ALfloat>([=](ALfloat* value) { alGetSourcef(source, what, value); });
}

ALint BufferInt(ALuint buffer, ALenum what)
{
    return ReadALState<ALint>([=](ALint* value) { alGetBufferi(buffer, what, value); });
}

int BusySlots(const CSoundLayer& layer)
{
    int busy = 0;
    for (const SoundSlot& slot : layer.m_slots)
        busy += slot.m_source != 0 ? 1 : 0;
    return busy;
}

void SoundTest::SetUp()
{
    m_manager = std::make_unique<CApplicationManager>(false);
    m_layer = std::make_unique<CSoundLayer>();
    m_layer->m_defaultReferenceDistance = 0.0f;
    m_layer->m_defaultMaxDistance = 500.0f;
}

void SoundTest::TearDown()
{
    // A test may have destroyed the layer itself. Otherwise it goes before the manager and while
    // m_library, which it may point to, still exists.
    if (m_layer)
        m_layer->Shutdown();
    m_layer.reset();
    m_manager.reset();
    ClearPendingFatal();
}

void SoundTest::OpenLibrary(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::string path = MakeLibrary(m_folder, files);
    // A failed ASSERT leaves only this function, so the test body goes on with the layer's library
    // not set here.
    ASSERT_TRUE(m_library.Open(path.c_str()));
    m_layer->m_pLibrary = &m_library;
}

void SoundTest::Pass(double milliseconds)
{
    m_manager->m_frameTime = milliseconds;
    m_layer->Update();
}

bool RunInChildWith(const std::vector<std::pair<std::string, std::string>>& environment,
                    const std::vector<std::string>& unset)
{
    // The marker is set only for the child, which therefore runs the test body instead of starting
    // another process.
    if (std::getenv(ChildMarker))
        return true;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();

    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
    {
        std::string entry = *variable;
        // An entry without "=" gives npos here, so the whole entry is taken as its key.
        std::string key = entry.substr(0, entry.find('='));
        bool replaced = key == ChildMarker;
        for (const auto& [name, value] : environment)
            replaced = replaced || key == name;
        for (const std::string& name : unset)
            replaced = replaced || key == name;
        if (!replaced)
            variables.push_back(entry);
    }
    for (const auto& [name, value] : environment)
        variables.push_back(name + "=" + value);
    variables.push_back(std::string(ChildMarker) + "=1");
    // These pointers lead into the strings of variables, which must not change or go away before
    // the spawn.
    std::vector<char*> envp;
    for (std::string& entry : variables)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::string self = "/proc/self/exe";
    std::vector<char*> argv = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    int spawned = posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data());
    EXPECT_EQ(spawned, 0);
    if (spawned != 0)
        return false;
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child run of " << filter << " failed";
    return false;
}
