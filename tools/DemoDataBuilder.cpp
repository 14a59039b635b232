#include "tools/DemoDataBuilder.h"

#include "engine/app/GameTrace.h"
#include "engine/app/VexorApplicationManager.h"
#include "engine/io/KSVISpritePack.h"
#include "tools/LevelSourceReader.h"
#include "tools/LevelWriter.h"

#include "tools/DemoManifest.h"
#include "tools/DemoPictures.h"
#include "tools/DemoSounds.h"
#include "tools/DemoTextRenderer.h"
#include "tools/SoundLibraryWriter.h"
#include "tools/SpritePackWriter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace
{
// Large pictures keep their detail; small sprites are raw anyway.
constexpr int JpegQuality = 90;

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool good = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    return std::fclose(file) == 0 && good;
}

bool MakeFolder(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    return ::mkdir(path.c_str(), 0755) == 0;
}

// work(i, text) for i = 0 to count - 1 on every core, each core with a text
// renderer of its own (FreeType faces are not shared between threads).
void ParallelFor(size_t count, const std::function<void(size_t, CDemoTextRenderer&)>& work)
{
    std::atomic<size_t> next{0};
    auto worker = [&] {
        CDemoTextRenderer text;
        for (size_t i = next++; i < count; i = next++)
            work(i, text);
    };
    size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16);
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& thread : pool)
        thread.join();
}

std::string FrameName(const std::string& sprite, size_t frame, size_t frames)
{
    if (frames == 1)
        return sprite;
    std::string number = std::to_string(frame);
    return sprite + (number.size() < 2 ? "0" : "") + number;
}
} // namespace

std::string DemoDataFolder(const std::string& gameFolder)
{
    return gameFolder + "/Data";
}

bool CDemoDataBuilder::_Fail(const std::string& message)
{
    m_error = message;
    return false;
}

bool CDemoDataBuilder::Build(const CDemoManifest& manifest, const std::string& folder)
{
    m_sprites = m_frames = m_sounds = m_packBytes = m_libraryBytes = m_levels = 0;
    std::string data = DemoDataFolder(folder);
    if (!MakeFolder(folder) || !MakeFolder(data))
        return _Fail("cannot make the folder " + data);

    // Every row is drawn (or synthesised) and encoded on its own, on all the
    // machine's cores; the files are put together in manifest order, so the
    // bytes do not depend on which core did what.
    struct Picture
    {
        std::vector<PackTextureRecord> records;
        std::vector<uint8_t> file; // a picture file of its own
        std::string error;
    };
    const std::vector<DemoPictureEntry>& rows = manifest.m_pictures;
    std::vector<Picture> pictures(rows.size());
    ParallelFor(rows.size(), [&](size_t i, CDemoTextRenderer& text) {
        const DemoPictureEntry& entry = rows[i];
        std::vector<PackPicture> frames;
        if (!DrawDemoPicture(entry, text, frames, pictures[i].error))
            return;
        if (entry.kind == DemoKind::JpegFile)
        {
            // The publisher's picture is read by the game's own JPEG decoder.
            const PackPicture& picture = frames.front();
            std::vector<uint8_t> rgb;
            rgb.reserve(picture.pixels.size() * 3);
            for (uint32_t p : picture.pixels)
            {
                rgb.push_back(static_cast<uint8_t>(p >> 16));
                rgb.push_back(static_cast<uint8_t>(p >> 8));
                rgb.push_back(static_cast<uint8_t>(p));
            }
            pictures[i].file = EncodeJpeg(picture.width, picture.height, rgb, JpegQuality);
            return;
        }
        for (size_t f = 0; f < frames.size(); ++f)
            pictures[i].records.push_back(MakeTextureRecord(FrameName(entry.name, f, frames.size()), frames[f],
                                                            entry.encoding, entry.alpha, JpegQuality));
    });
    struct Sound
    {
        std::vector<uint8_t> bytes;
        std::string error;
    };
    std::vector<Sound> sounds(manifest.m_sounds.size());
    ParallelFor(sounds.size(), [&](size_t i, CDemoTextRenderer&) {
        const DemoSoundEntry& entry = manifest.m_sounds[i];
        std::vector<int16_t> samples;
        int channels = 1;
        if (!SynthesizeDemoSound(entry, samples, channels, sounds[i].error))
            return;
        if (!entry.ogg)
            sounds[i].bytes = MakeWaveImage(samples, channels, DemoSoundRate);
        else if (!EncodeOggVorbis(samples, channels, DemoSoundRate, sounds[i].bytes))
            sounds[i].error = "Ogg Vorbis encoding of '" + entry.name + "' failed";
    });

    CSpritePackWriter pack;
    bool publisherWritten = false;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const DemoPictureEntry& entry = rows[i];
        if (!pictures[i].error.empty())
            return _Fail(pictures[i].error);
        if (entry.kind == DemoKind::JpegFile)
        {
            if (!WriteFile(data + "/" + entry.name, pictures[i].file))
                return _Fail("cannot write " + data + "/" + entry.name);
            publisherWritten = publisherWritten || entry.name == "Ferrul.jpg";
            continue;
        }
        PackSprite sprite;
        sprite.name = entry.name;
        sprite.frameRate = entry.frameRate;
        sprite.loop = entry.loop;
        for (PackTextureRecord& record : pictures[i].records)
        {
            PackFrame frame;
            frame.texture = std::move(record);
            frame.anchorX = entry.anchorX;
            frame.anchorY = entry.anchorY;
            sprite.frames.push_back(std::move(frame));
        }
        if (!pack.Add(sprite))
            return _Fail("the sprite name '" + entry.name + "' does not fit a directory entry");
        ++m_sprites;
        m_frames += sprite.frames.size();
    }
    if (!publisherWritten)
        return _Fail("the manifest has no row for Ferrul.jpg, which the game cannot start without");
    std::vector<uint8_t> packBytes = pack.Build();
    if (!WriteFile(data + "/2DArt.kvt", packBytes))
        return _Fail("cannot write " + data + "/2DArt.kvt");
    m_packBytes = packBytes.size();

    CSoundLibraryWriter library;
    for (size_t i = 0; i < sounds.size(); ++i)
    {
        const DemoSoundEntry& entry = manifest.m_sounds[i];
        if (!sounds[i].error.empty())
            return _Fail(sounds[i].error);
        if (!library.Add(entry.name, entry.ogg ? 1 : 0, std::move(sounds[i].bytes)))
            return _Fail("the sound library refuses the name '" + entry.name + "'");
        ++m_sounds;
    }
    std::vector<uint8_t> libraryBytes = library.Build();
    if (!WriteFile(data + "/CrestwingSFX.kap", libraryBytes))
        return _Fail("cannot write " + data + "/CrestwingSFX.kap");
    m_libraryBytes = libraryBytes.size();

    return m_levelSources.empty() || _BuildLevels(data);
}

bool CDemoDataBuilder::_BuildLevels(const std::string& data)
{
    std::set<std::string> wanted;
    for (int i = 0; CVexorApplicationManager::LevelFileName(i); ++i)
    {
        std::string path = CVexorApplicationManager::LevelFileName(i);
        std::string name = path.substr(path.find_last_of('\\') + 1);
        wanted.insert(name.substr(0, name.rfind('.')));
    }
    std::set<std::string> found;
    if (DIR* folder = ::opendir(m_levelSources.c_str()))
    {
        while (const dirent* entry = ::readdir(folder))
        {
            std::string file = entry->d_name;
            if (file.size() > 4 && file.compare(file.size() - 4, 4, ".txt") == 0)
                found.insert(file.substr(0, file.size() - 4));
        }
        ::closedir(folder);
    }
    for (const std::string& name : wanted)
        if (!found.count(name))
            return _Fail("no level source " + m_levelSources + "/" + name + ".txt");
    for (const std::string& name : found)
        if (!wanted.count(name))
            return _Fail("the level source " + m_levelSources + "/" + name + ".txt names no level of the game");
    if (!MakeFolder(data + "/Levels"))
        return _Fail("cannot make " + data + "/Levels");
    KSVISpritePack pack(false);
    if (!pack.Open((data + "/2DArt.kvt").c_str(), "rb"))
        return _Fail("cannot read back " + data + "/2DArt.kvt");
    // The pack reader logs every sprite it reads: not for the build's output.
    SetDebugOutputHook([](const char*) {});
    CLevelSourceReader reader(&pack);
    std::string error;
    for (const std::string& name : wanted)
    {
        LevelFileContents level;
        if (!reader.ReadFile(m_levelSources + "/" + name + ".txt", level))
            error = reader.Error();
        else if (!CLevelWriter::Write(data + "/Levels/" + name + ".KVL", level))
            error = "cannot write " + data + "/Levels/" + name + ".KVL";
        if (!error.empty())
            break;
        ++m_levels;
    }
    SetDebugOutputHook(nullptr);
    return error.empty() || _Fail(error);
}
