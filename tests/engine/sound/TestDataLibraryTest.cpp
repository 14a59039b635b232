#include "engine/sound/KSVAudioBuffer.h"
#include "engine/sound/KSVAudioStream.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tools/TestDataSounds.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using TestDataLibrary = SoundTest;

// The end-to-end runs' library holds what the game's loaders accept: every
// entry loads as an effect and as music.
TEST_F(TestDataLibrary, EveryEntryLoads)
{
    std::string path = m_folder.File("CrestwingSFX.kap");
    ASSERT_TRUE(WriteTestSoundLibrary(path));
    ASSERT_TRUE(m_library.Open(path.c_str()));
    m_layer->m_pLibrary = &m_library;
    ASSERT_GT(m_library.EntryCount(), 50);
    EXPECT_NE(m_library.Find("HatchDropped.WAV"), nullptr);
    EXPECT_NE(m_library.Find("Crestwing Menu.ogg"), nullptr);
    for (const LibraryEntry& entry : m_library.Directory())
    {
        CKSVAudioBuffer buffer;
        buffer.Load(entry.name);
        EXPECT_GT(BufferInt(buffer.m_bufferName, AL_SIZE), 0) << entry.name;
        CKSVAudioStream music;
        EXPECT_TRUE(music.Load(entry.name, true)) << entry.name;
    }
}
} // namespace
