/*
 * Reads the demo manifest text row by row into two lists, one of pictures and one of sounds, and
 * stops at the first row that breaks a rule. Load slurps the file and hands it to Parse, which
 * splits each row at its tabs, checks the columns in order and appends the entry only once the
 * whole row has passed. Entries keep their last column as key=value strings; the DemoParams
 * getters convert them when asked and give the caller's fallback if the text does not convert.
 * Parse starts by emptying both lists, so an object can be loaded again.
 */
#include "tools/DemoManifest.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace
{
// Carriage returns are dropped, so files with Windows line ends read the same. As empty columns
// vanish, a row cannot leave a value blank: the gap would shift the later columns and make the
// count short.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> columns;
    std::string column;
    for (char c : line)
    {
        if (c == '\t')
        {
            columns.push_back(column);
            column.clear();
        }
        else if (c != '\r')
            column += c;
    }
    columns.push_back(column);
    // Several tabs in a row line the table up; they part one column.
    std::vector<std::string> kept;
    for (const std::string& c : columns)
        if (!c.empty())
            kept.push_back(c);
    return kept;
}

// Accepts a whole decimal number from -1000000 to 1000000 and nothing after it, so "12px" and
// "2.5" fail. On failure out keeps its old value.
bool ToInteger(const std::string& text, int32_t& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol reports overflow only through errno and never resets it, so an older error would
    // otherwise reject a good number.
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != 0 || value < -1000000 || value > 1000000)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Only text is lower-cased, so tail must already be lower case.
bool EndsWithNoCase(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && DemoLowerName(text.substr(text.size() - tail.size())) == tail;
}

// "key=value key=value"; in captions and texts '_' stands for a space.
bool ParseParams(const std::string& text, DemoParams& params)
{
    std::istringstream words(text);
    std::string word;
    while (words >> word)
    {
        // A lone "-" stands for no parameters, since an empty column would be lost in SplitTabs.
        if (word == "-")
            continue;
        // The split is at the first '=', so a value may hold more of them: "a=b=c" gives key "a"
        // and value "b=c". A word with no '=' or no key fails the whole row.
        size_t equals = word.find('=');
        if (equals == std::string::npos || equals == 0)
            return false;
        std::string key = word.substr(0, equals);
        std::string value = word.substr(equals + 1);
        if (key == "caption" || key == "text" || key == "title")
            for (char& c : value)
                if (c == '_')
                    c = ' ';
        // A key given twice keeps its last value.
        params.values[key] = value;
    }
    return true;
}
} // namespace

// Works on plain bytes and ignores the locale, so the bytes of accented letters pass through
// unchanged and compare exactly.
std::string DemoLowerName(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The fallback is for a missing key only; a key present with an empty value gives the empty
// string.
std::string DemoParams::Text(const std::string& key, const std::string& fallback) const
{
    auto found = values.find(key);
    return found == values.end() ? fallback : found->second;
}

float DemoParams::Number(const std::string& key, float fallback) const
{
    auto found = values.find(key);
    if (found == values.end())
        return fallback;
    char* end = nullptr;
    float value = std::strtof(found->second.c_str(), &end);
    return end && *end == 0 ? value : fallback;
}

// ToInteger's limits apply here too, so a value beyond a million either way gives the fallback.
int32_t DemoParams::Integer(const std::string& key, int32_t fallback) const
{
    int32_t value = 0;
    auto found = values.find(key);
    return found != values.end() && ToInteger(found->second, value) ? value : fallback;
}

// "0xFF8000" and "FF8000" both give 16744448. A digit that is not hexadecimal anywhere in the text
// gives the fallback.
uint32_t DemoParams::Colour(const std::string& key, uint32_t fallback) const
{
    auto found = values.find(key);
    if (found == values.end())
        return fallback;
    std::string text = found->second;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = text.substr(2);
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 16);
    return end && *end == 0 && !text.empty() ? static_cast<uint32_t>(value) : fallback;
}

// If the file does not open, Parse is not reached and the lists keep what they held before. An
// empty file is a valid manifest with no entries.
bool CDemoManifest::Load(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        m_error = "cannot read the manifest " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str());
}

// Returns false in every case, so that Parse can record the message and leave in one statement.
bool CDemoManifest::_Fail(int line, const std::string& message)
{
    m_error = "manifest line " + std::to_string(line) + ": " + message;
    return false;
}

// After a failure the lists still hold the rows accepted before the faulty one, so callers must go
// by the result and not by the lists.
bool CDemoManifest::Parse(const std::string& text)
{
    m_pictures.clear();
    m_sounds.clear();
    m_error.clear();
    std::set<std::string> pictureNames;
    std::set<std::string> soundNames;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in an editor.
        ++number;
        // Skipping lines of nothing but blanks also ensures that SplitTabs returns at least one
        // column, which c[0] below relies on. A '#' counts only as the very first character.
        if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::vector<std::string> c = SplitTabs(line);
        const std::string& kind = c[0];
        if (kind == "sprite" || kind == "huge" || kind == "jpegfile")
        {
            // The count is checked before any column is read, so the fixed indexes up to c[11] are
            // in range.
            if (c.size() != 12)
                return _Fail(number, "a picture row has 12 columns, this one " + std::to_string(c.size()));
            DemoPictureEntry e;
            e.kind = kind == "sprite" ? DemoKind::Sprite : kind == "huge" ? DemoKind::Huge : DemoKind::JpegFile;
            e.name = c[1];
            e.line = number;
            // Read as a number first, so that a value such as 2 can be refused instead of silently
            // becoming true.
            int32_t loop = 0;
            if (!ToInteger(c[2], e.width) || !ToInteger(c[3], e.height) || !ToInteger(c[4], e.frames) ||
                !ToInteger(c[5], e.frameRate) || !ToInteger(c[6], loop) || !ToInteger(c[7], e.anchorX) ||
                !ToInteger(c[8], e.anchorY))
                return _Fail(number, "size, frames, rate, loop and anchor are whole numbers");
            e.loop = loop != 0;
            if (e.width < 1 || e.height < 1 || e.width > 4096 || e.height > 4096)
                return _Fail(number, "a picture is 1 to 4096 pixels each way");
            if (e.frames < 1 || e.frames > 256 || e.frameRate < 0 || (loop != 0 && loop != 1))
                return _Fail(number, "1 to 256 frames, a rate of 0 or more, loop 0 or 1");
            if (e.kind != DemoKind::Sprite && e.frames != 1)
                return _Fail(number, "a huge sprite or a picture file has exactly one frame");
            const std::string& storage = c[9];
            if (storage == "raw24" || storage == "raw24+alpha")
                e.encoding = PackEncoding::Raw24;
            else if (storage == "raw32" || storage == "raw32+alpha")
                e.encoding = PackEncoding::Raw32;
            else if (storage == "jpeg" || storage == "jpeg+alpha")
                e.encoding = PackEncoding::Jpeg;
            else
                return _Fail(number, "unknown storage '" + storage + "'");
            // Only the six spellings matched above get this far, so finding "+alpha" is enough to
            // tell the two forms apart.
            e.alpha = storage.find("+alpha") != std::string::npos;
            if (e.kind == DemoKind::JpegFile && (e.encoding != PackEncoding::Jpeg || e.alpha))
                return _Fail(number, "a picture file is a plain JPEG");
            e.draw = c[10];
            if (!ParseParams(c[11], e.params))
                return _Fail(number, "parameters are key=value");
            // The set holds lower-cased names, so "Tree" and "TREE" clash. Sounds have a set of
            // their own, and a picture may share a name with a sound.
            if (!pictureNames.insert(DemoLowerName(e.name)).second)
                return _Fail(number, "the sprite '" + e.name + "' is listed twice (names are found ignoring case)");
            m_pictures.push_back(e);
        }
        else if (kind == "effect" || kind == "music")
        {
            if (c.size() != 7)
                return _Fail(number, "a sound row has 7 columns, this one " + std::to_string(c.size()));
            DemoSoundEntry e;
            e.kind = kind == "effect" ? DemoKind::Effect : DemoKind::Music;
            e.name = c[1];
            e.line = number;
            if (c[2] != "wav" && c[2] != "ogg")
                return _Fail(number, "a sound is wav or ogg");
            e.ogg = c[2] == "ogg";
            // The format column is already known to be wav or ogg, so it picks the one extension
            // allowed; "Boom.WAV" passes for wav.
            if (!EndsWithNoCase(e.name, e.ogg ? ".ogg" : ".wav"))
                return _Fail(number, "the name's extension is not its format");
            int32_t loop = 0;
            if (!ToInteger(c[3], e.milliseconds) || !ToInteger(c[4], loop) || (loop != 0 && loop != 1))
                return _Fail(number, "length and loop are whole numbers");
            if (e.milliseconds < 10 || e.milliseconds > 60000)
                return _Fail(number, "a sound lasts 10 ms to 60 s");
            e.loop = loop != 0;
            e.synth = c[5];
            if (!ParseParams(c[6], e.params))
                return _Fail(number, "parameters are key=value");
            if (!soundNames.insert(DemoLowerName(e.name)).second)
                return _Fail(number, "the sound '" + e.name + "' is listed twice (names are found ignoring case)");
            m_sounds.push_back(e);
        }
        else
            return _Fail(number, "unknown kind '" + kind + "'");
    }
    return true;
}

// Searches the list from the start and gives null if no name matches. The pointer is into
// m_pictures, so it is good only until the list is changed or parsed again.
const DemoPictureEntry* CDemoManifest::FindPicture(const std::string& name) const
{
    std::string lower = DemoLowerName(name);
    for (const DemoPictureEntry& e : m_pictures)
        if (DemoLowerName(e.name) == lower)
            return &e;
    return nullptr;
}
