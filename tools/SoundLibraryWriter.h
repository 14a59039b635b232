#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes sound libraries in the game's format: an int32 entry count, the
// directory of 300-byte entries sorted as the reader searches it
// (CompareNameNoCase), then one block per entry (int32 kind, int32 size,
// the sound file's bytes unchanged).
class CSoundLibraryWriter
{
public:
    // False for an empty name, one longer than 291 characters, one already
    // added in any letter case (a lookup could find either), or a kind that
    // is neither 0 (WAV image) nor 1 (Ogg Vorbis stream).
    bool Add(const std::string& name, int32_t kind, std::vector<uint8_t> bytes);
    // A WAV or Ogg Vorbis file as it is; the kind comes from its signature.
    bool AddFile(const std::string& name, const std::string& path);

    // 0 for "RIFF....WAVE", 1 for "OggS", -1 for anything else.
    static int32_t KindOf(const std::vector<uint8_t>& bytes);

    std::vector<uint8_t> Build() const;
    bool Write(const std::string& path) const;

    size_t Count() const { return m_items.size(); }

    // Off, the directory keeps the order of the Add calls (a library the
    // reader cannot search; tests use it).
    bool m_sortDirectory = true;

private:
    struct Item
    {
        std::string name;
        int32_t kind;
        std::vector<uint8_t> bytes;
    };
    std::vector<Item> m_items;
};

// Sound files to put in a library: a RIFF/WAVE image of 16-bit PCM, and an
// Ogg Vorbis stream encoded from the same samples (interleaved when there
// are two channels).
std::vector<uint8_t> MakeWaveImage(const std::vector<int16_t>& samples, int channels, int rate);
bool EncodeOggVorbis(const std::vector<int16_t>& samples, int channels, int rate, std::vector<uint8_t>& out);
// A sine tone of the given length, the same on every channel.
std::vector<int16_t> MakeTone(float frequency, int milliseconds, int channels, int rate, float amplitude);
