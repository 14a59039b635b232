#pragma once

#include "tools/SpritePackWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One row of the demo-data manifest (tools/demo/manifest.tsv; its columns
// are described at its top).
enum class DemoKind
{
    Sprite,   // a sprite of the pack, loaded with CKVSprite::Load
    Huge,     // a one-frame sprite loaded with CKVHugeSprite::Load in 128 x 128 tiles
    JpegFile, // a picture file of its own in Data/
    Effect,   // a sound effect of the library (CKSVAudioBuffer)
    Music,    // a music stream of the library (CKSVAudioStream)
};

struct DemoParams
{
    std::map<std::string, std::string> values;

    bool Has(const std::string& key) const { return values.count(key) != 0; }
    std::string Text(const std::string& key, const std::string& fallback = std::string()) const;
    float Number(const std::string& key, float fallback) const;
    int32_t Integer(const std::string& key, int32_t fallback) const;
    // 0xRRGGBB or RRGGBB.
    uint32_t Colour(const std::string& key, uint32_t fallback) const;
};

struct DemoPictureEntry
{
    DemoKind kind = DemoKind::Sprite;
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    int32_t frames = 1;
    int32_t frameRate = 0;
    bool loop = false;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    PackEncoding encoding = PackEncoding::Raw24;
    bool alpha = false;
    std::string draw;
    DemoParams params;
    int line = 0;
};

struct DemoSoundEntry
{
    DemoKind kind = DemoKind::Effect;
    std::string name;
    bool ogg = false;
    int32_t milliseconds = 0;
    bool loop = false;
    std::string synth;
    DemoParams params;
    int line = 0;
};

// The table of every picture and sound the demo Data folder holds.
class CDemoManifest
{
public:
    bool Load(const std::string& path);
    // Rows of tab-separated columns; '#' starts a comment line.  False with
    // the first fault in Error(): an unknown kind, a column that is not a
    // number, a size or frame count out of range, a huge sprite of more
    // than one frame, a sound whose extension is not its format, or a name
    // given twice (the game finds names ignoring case).
    bool Parse(const std::string& text);
    const std::string& Error() const { return m_error; }

    const DemoPictureEntry* FindPicture(const std::string& name) const;

    std::vector<DemoPictureEntry> m_pictures;
    std::vector<DemoSoundEntry> m_sounds;

private:
    bool _Fail(int line, const std::string& message);
    std::string m_error;
};

// Lower-cases A-Z only, as the game's name comparisons do.
std::string DemoLowerName(const std::string& name);
