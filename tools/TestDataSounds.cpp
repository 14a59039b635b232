/*
 * Synthesizes one tone for each listed sound name and gathers them in a sound library file. Two
 * name tables drive two loops that share one rising frequency, so each sound gets a pitch of its
 * own. AddTone chooses the container from the name's extension, and the first sound that fails
 * ends the work before Write is reached.
 */
#include "tools/TestDataSounds.h"

#include "tools/SoundLibraryWriter.h"

#include <cctype>
#include <cstdint>
#include <vector>

namespace
{
const char* const MusicTracks[] = {
    "Crestwing Menu.ogg", "Crestwing EgyptianTheme.ogg", "Crestwing SpaceTheme.ogg",
    "Crestwing UGTheme.ogg", "Crestwing Boss.ogg",
};

const char* const Effects[] = {
    "BACKSPAC.WAV",     "BombDrop.ogg",     "Button43.wav",     "CLICK18C.wav",    "CreakySwing.wav",
    "DoorClose.wav",    "DrillSound.ogg",   "ELECT2.WAV",       "ERUPT.WAV",       "EXPLO4.WAV",
    "Fire01.WAV",       "GatesOpen.ogg",    "Gun3.wav",         "HatchAttached.wav", "HatchDropped.WAV",
    "HummerImpact.ogg", "LASER12.WAV",      "LOAD1.WAV",        "Laser13.wav",     "Laser19.wav",
    "Laser20.wav",      "Laser21.wav",      "MECH1SEL.WAV",     "MECH2SEL.WAV",    "MECHACK.WAV",
    "MEDEXPL.WAV",      "MineEngaged.WAV",  "NukeBomb.ogg",     "RICO3.wav",       "RICO5.wav",
    "RICO6.wav",        "RICO7.wav",        "ROCKET1.ogg",      "ROTATINGCANNON.WAV", "SMALLEXP.WAV",
    "SND197.WAV",       "SND214.WAV",       "SND242.WAV",       "STAPLER.WAV",     "Swinger.wav",
    "Tear.wav",         "TribuchetThrow.wav", "UGMnstrMove.wav", "ZR2072.WAV",     "Zap6.wav",
    "click_x.wav",      "explosion3.ogg",   "insects.wav",      "playerthrust.ogg", "s77.wav",
};

// Compares the last four characters in lower case, so "X.OGG" counts too. The name must hold at
// least four characters: for a shorter one the subtraction wraps round and substr throws.
bool IsOgg(const std::string& name)
{
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".ogg";
}

// Positional effects are mono (OpenAL places only mono sounds).
bool AddTone(CSoundLibraryWriter& writer, const std::string& name, float frequency, int milliseconds, int channels)
{
    const int rate = 22050;
    std::vector<int16_t> samples = MakeTone(frequency, milliseconds, channels, rate, 0.3f);
    if (!IsOgg(name))
        return writer.Add(name, 0, MakeWaveImage(samples, channels, rate));
    std::vector<uint8_t> ogg;
    // A failed encoding stops at the &&, so no empty entry is added.
    return EncodeOggVorbis(samples, channels, rate, ogg) && writer.Add(name, 1, std::move(ogg));
}
} // namespace

bool WriteTestSoundLibrary(const std::string& path)
{
    CSoundLibraryWriter writer;
    float frequency = 220.0f;
    for (const char* name : MusicTracks)
    {
        if (!AddTone(writer, name, frequency, 2000, 2))
            return false;
        // The music takes 220 to 440 Hz, which leaves 495 for the first effect.
        frequency += 55.0f;
    }
    for (const char* name : Effects)
    {
        if (!AddTone(writer, name, frequency, 150, 1))
            return false;
        // The fiftieth effect gets 495 + 49 * 20 = 1475 Hz, far below the 11025 Hz a rate of 22050
        // can carry.
        frequency += 20.0f;
    }
    return writer.Write(path);
}
