/*
 * Builds a sound library in memory and makes the sounds to put in it. Add checks and collects the
 * items, AddFile reads a file and passes it on to Add, and Build lays out the count, the directory
 * and the blocks, which Write then stores. The remaining functions produce samples and turn them
 * into WAV or Ogg Vorbis bytes that Add accepts with kind 0 or 1.
 */
#include "tools/SoundLibraryWriter.h"

#include "engine/io/LibraryEntry.h"
#include "engine/io/LibraryFile.h"
#include "engine/io/SafeFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
// Shifting an unsigned copy gives little-endian bytes on any host: 0x01020304 becomes 04 03 02 01.
void PutInt32(std::vector<uint8_t>& out, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutInt16(std::vector<uint8_t>& out, int value)
{
    uint16_t v = static_cast<uint16_t>(value);
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutText(std::vector<uint8_t>& out, const char* text)
{
    out.insert(out.end(), text, text + std::strlen(text));
}
} // namespace

bool CSoundLibraryWriter::Add(const std::string& name, int32_t kind, std::vector<uint8_t> bytes)
{
    // A name must be shorter than its field so that a zero byte ends it, and a zero inside it
    // would cut it short for the comparison, which takes C strings.
    if (name.empty() || name.size() >= static_cast<size_t>(LibraryEntry::NameFieldSize) ||
        name.find('\0') != std::string::npos)
        return false;
    if (kind != 0 && kind != 1)
        return false;
    // The block header holds the size as an int32.
    if (bytes.size() > 0x7FFFFFFFu)
        return false;
    for (const Item& item : m_items)
        if (CompareNameNoCase(item.name.c_str(), name.c_str()) == 0)
            return false;
    m_items.push_back({name, kind, std::move(bytes)});
    return true;
}

bool CSoundLibraryWriter::AddFile(const std::string& name, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int32_t kind = KindOf(bytes);
    if (kind < 0)
        return false;
    return Add(name, kind, std::move(bytes));
}

int32_t CSoundLibraryWriter::KindOf(const std::vector<uint8_t>& bytes)
{
    // Bytes 4-7 hold the RIFF size and are not compared.
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return 0;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return 1;
    return -1;
}

std::vector<uint8_t> CSoundLibraryWriter::Build() const
{
    // Pointers are sorted instead of items, which leaves m_items in the order of the Add calls and
    // copies no sound data.
    std::vector<const Item*> order;
    for (const Item& item : m_items)
        order.push_back(&item);
    if (m_sortDirectory)
        std::stable_sort(order.begin(), order.end(), [](const Item* a, const Item* b) {
            return CompareNameNoCase(a->name.c_str(), b->name.c_str()) < 0;
        });

    std::vector<uint8_t> out;
    PutInt32(out, static_cast<int32_t>(order.size()));
    // The first block starts right after the directory. With two entries of 300 bytes that is 4 +
    // 600 = 604; if the first sound has 100 bytes, the second block starts at 604 + 8 + 100 = 712,
    // the 8 being its kind and size.
    size_t offset = 4 + order.size() * LibraryEntry::RecordSize;
    for (const Item* item : order)
    {
        size_t start = out.size();
        // Zero-filling the whole record first provides the name's terminator and padding; the
        // offset then goes in right after the name field.
        out.resize(start + LibraryEntry::RecordSize, 0);
        std::memcpy(out.data() + start, item->name.data(), item->name.size());
        std::vector<uint8_t> field;
        PutInt32(field, static_cast<int32_t>(offset));
        std::copy(field.begin(), field.end(), out.begin() + static_cast<long>(start) + LibraryEntry::NameFieldSize);
        offset += 8 + item->bytes.size();
    }
    // The blocks must follow in the directory's order, since the offsets were summed up that way.
    for (const Item* item : order)
    {
        PutInt32(out, item->kind);
        PutInt32(out, static_cast<int32_t>(item->bytes.size()));
        out.insert(out.end(), item->bytes.begin(), item->bytes.end());
    }
    return out;
}

bool CSoundLibraryWriter::Write(const std::string& path) const
{
    std::vector<uint8_t> bytes = Build();
    CSafeFile file;
    if (!file.OpenForWriting(path.c_str()))
        return false;
    if (!file.Write(bytes.data(), bytes.size()))
        return false;
    return file.Commit();
}

std::vector<uint8_t> MakeWaveImage(const std::vector<int16_t>& samples, int channels, int rate)
{
    std::vector<uint8_t> out;
    int32_t dataSize = static_cast<int32_t>(samples.size() * 2);
    PutText(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36. Ten samples give 20 data bytes, a RIFF size of 56 and
    // an image of 64 bytes.
    PutInt32(out, 36 + dataSize);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutInt32(out, 16);
    PutInt16(out, 1); // PCM
    PutInt16(out, channels);
    PutInt32(out, rate);
    // Bytes per second, then below it bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutInt32(out, rate * channels * 2);
    PutInt16(out, channels * 2);
    PutInt16(out, 16);
    PutText(out, "data");
    PutInt32(out, dataSize);
    for (int16_t sample : samples)
        PutInt16(out, sample);
    return out;
}

bool EncodeOggVorbis(const std::vector<int16_t>& samples, int channels, int rate, std::vector<uint8_t>& out)
{
    // Cleared before the checks, so a refused input leaves no old bytes in out.
    out.clear();
    if (channels < 1 || channels > 2 || samples.size() % static_cast<size_t>(channels) != 0)
        return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0)
    {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4357); // any serial number
    auto putPage = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };

    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces the three headers out even if they don't fill a page, because Vorbis audio
    // has to begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        putPage(page);

    const size_t frames = samples.size() / static_cast<size_t>(channels);
    const size_t step = 1024;
    // The loop makes one more pass after the last frames, with a count of 0, to end the stream.
    // 2500 frames go in as 1024, 1024, 452 and 0; with no samples the first pass is already the
    // ending one.
    for (size_t start = 0;; start += step)
    {
        size_t count = start < frames ? std::min(step, frames - start) : 0;
        if (count > 0)
        {
            // The encoder takes one float array per channel, so interleaved samples are split
            // here: in stereo, frame 3 comes from samples 6 and 7. Dividing by 32768 maps -32768
            // to -1.0.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = static_cast<float>(samples[(start + i) * static_cast<size_t>(channels) +
                                                              static_cast<size_t>(c)]) /
                                   32768.0f;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count)); // 0 marks the end
        // The encoder buffers input, so one write may yield no block or several; each is drained
        // before more samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    putPage(page);
            }
        }
        if (count == 0)
            break;
    }
    // pageout only hands over pages it considers full enough; this writes what remains.
    while (ogg_stream_flush(&stream, &page) != 0)
        putPage(page);

    // Torn down in reverse order of set-up: the block refers to the dsp state and that to info, so
    // info goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

std::vector<int16_t> MakeTone(float frequency, int milliseconds, int channels, int rate, float amplitude)
{
    // Multiplied as long long because a minute at 44100 Hz already exceeds an int. The division
    // rounds down: 1 ms at 22050 Hz gives 22 frames.
    size_t frames = static_cast<size_t>(static_cast<long long>(rate) * milliseconds / 1000);
    std::vector<int16_t> samples;
    samples.reserve(frames * static_cast<size_t>(channels));
    const double twoPi = 6.283185307179586;
    for (size_t i = 0; i < frames; ++i)
    {
        // An amplitude of 1 peaks at 32767, the largest int16.
        double value = std::sin(twoPi * frequency * static_cast<double>(i) / rate) * amplitude * 32767.0;
        for (int c = 0; c < channels; ++c)
            samples.push_back(static_cast<int16_t>(std::lround(value)));
    }
    return samples;
}
