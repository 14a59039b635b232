/*
 * Keeps the player's settings, key bindings and two high-score tables, moves them to and from a
 * packed file, and picks recommended values from the measured video memory. One field list serves
 * both directions, with a writer or a reader applied to each field in turn. The setters store a
 * value and pass it on to the globals below or to the graphics layer. Measured results land in the
 * recommended members first, and RestoreRecommended then copies them over the current ones.
 * Inserting a score relies on the local table being sorted from highest to lowest.
 */
#include "engine/app/GameSettings.h"

#include "engine/app/KSVDiagnosticsAndSystemInfo.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/io/GameFile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

// Copies of the settings that the setters refresh; assigning a member directly leaves its copy
// here unchanged.
int32_t ParticlesDetail = 0;
int32_t AnimationDetail = 0;
int32_t GraphicsDetail = 0;
uint8_t MiddleLayerOn = 0;
uint8_t BackgroundOn = 0;
uint8_t GravityOn = 0;

namespace
{
int64_t DefaultMeasure()
{
    return MeasureUsableVideoMemory();
}

CGameSettings::MeasureFunction g_measure = DefaultMeasure;

// The stored form is packed little-endian with no filler: every field is
// moved on its own, never as a struct.  The field order of the file is
// written once (VisitFields); these move one field either way.
struct FieldWriter
{
    CGameFile& file;
    template <class T> bool operator()(const T& value) { return file.Write(&value, sizeof value); }
    // On an equal match this plain overload wins over the template, so the tables go out entry by
    // entry and any padding in HighScoreEntry stays out of the file.
    bool operator()(const HighScoreEntry (&table)[CGameSettings::ScoreCount])
    {
        for (const HighScoreEntry& entry : table)
            if (!file.Write(entry.name, sizeof entry.name) || !file.Write(&entry.score, sizeof entry.score))
                return false;
        return true;
    }
};

struct FieldReader
{
    CGameFile& file;
    template <class T> bool operator()(T& value) { return file.Read(&value, sizeof value); }
    bool operator()(HighScoreEntry (&table)[CGameSettings::ScoreCount])
    {
        for (HighScoreEntry& entry : table)
        {
            if (!file.Read(entry.name, sizeof entry.name))
                return false;
            // A file edited by hand may hold a name without its terminator.
            entry.name[sizeof entry.name - 1] = 0;
            if (!file.Read(&entry.score, sizeof entry.score))
                return false;
        }
        return true;
    }
};

void CopyName(char* destination, size_t size, const char* name)
{
    // Clearing first zeroes the unused tail and guarantees a terminator after at most size - 1
    // copied characters. The name must therefore not point into the destination; a null name
    // leaves it empty.
    std::memset(destination, 0, size);
    if (name)
        std::memcpy(destination, name, strnlen(name, size - 1));
}

// Each test overwrites the ones before it when the memory exceeds its bound.
struct MemoryThreshold
{
    int64_t bytes;
    int32_t graphics;
    int32_t animation;
    uint8_t background;
    int32_t colorDepth;
};

// Rows must stay in ascending order of bytes, because the last bound exceeded decides. With
// 20000000 bytes the first four rows match in turn and the fourth stands: graphics 0, animation 2,
// background 1, colour depth 1.
constexpr MemoryThreshold MemoryThresholds[] = {
    {12461060, 0, 0, 0, 1}, {12592132, 0, 0, 1, 1}, {14607364, 0, 1, 1, 1}, {18686980, 0, 2, 1, 1},
    {21107716, 1, 2, 1, 1}, {26768388, 2, 2, 1, 1}, {51701764, 2, 2, 1, 2},
};
} // namespace

CGameSettings::CGameSettings()
{
    // The recommended values must be set before RestoreRecommended copies them. Its setters also
    // write the globals, so constructing another settings object overwrites what an earlier one
    // put there.
    m_recommendedAnimationDetail = 2;
    m_recommendedGraphicsDetail = 2;
    m_recommendedFullScreen = 1;
    m_recommendedMiddleLayer = 1;
    m_recommendedBackground = 1;
    m_recommendedColorDepth = 0;
    m_usableVideoMemory = 0;
    m_recommendedParticlesDetail = 3;
    m_recommendedVSync = 0;
    m_gravity = 0;
    std::memset(m_lastTypedName, 0, sizeof m_lastTypedName);
    RestoreRecommended();
    SetDefaultKeys();
    _DefaultScores();
}

void CGameSettings::_DefaultScores()
{
    for (int i = 0; i < ScoreCount; ++i)
    {
        CopyName(m_localScores[i].name, sizeof m_localScores[i].name, "...................");
        // Scores are generated upwards from 1000, so the sort below is what puts the highest row
        // first and leaves 1000 in the last.
        m_localScores[i].score = 1000 * (i + 1);
        m_onlineScores[i] = m_localScores[i];
    }
    SortHighScores();
}

// Rows 2 to 28 of the version-5 file, in their order.  The recommended
// colour depth is stored twice; the later copy wins on reading.
template <class Settings, class Field> bool CGameSettings::_VisitFields(Settings& s, Field&& field)
{
    // The && chain runs left to right and stops at the first field that fails. Its order and the
    // field sizes are the file format: changing either makes existing version-5 files read wrongly
    // unless the version number changes too.
    return field(s.m_gamma) && field(s.m_musicVolume) && field(s.m_effectsVolume) && field(s.m_reserved) &&
           field(s.m_vSync) && field(s.m_gravity) && field(s.m_keys) && field(s.m_particlesDetail) &&
           field(s.m_animationDetail) && field(s.m_graphicsDetail) && field(s.m_middleLayer) &&
           field(s.m_background) && field(s.m_fullScreen) && field(s.m_localScores) && field(s.m_onlineScores) &&
           field(s.m_colorDepth) && field(s.m_recommendedColorDepth) && field(s.m_usableVideoMemory) &&
           field(s.m_recommendedVSync) && field(s.m_recommendedParticlesDetail) &&
           field(s.m_recommendedAnimationDetail) && field(s.m_recommendedGraphicsDetail) &&
           field(s.m_recommendedMiddleLayer) && field(s.m_recommendedBackground) && field(s.m_recommendedFullScreen) &&
           field(s.m_recommendedColorDepth) && field(s.m_lastTypedName);
}

bool CGameSettings::Write(CGameFile& file) const
{
    const int32_t version = 5;
    FieldWriter writer{file};
    return writer(version) && _VisitFields(*this, writer);
}

bool CGameSettings::Read(CGameFile& file)
{
    // Cleared before anything is read, so a file that fails early leaves empty tables, not the
    // previous scores.
    std::memset(m_localScores, 0, sizeof m_localScores);
    std::memset(m_onlineScores, 0, sizeof m_onlineScores);
    int32_t version = 0;
    if (!file.Read(&version, sizeof version))
        return false;
    if (version != 5)
    {
        // Nothing more is read from a file of another version, yet this counts as success. The key
        // bindings stay as they were, and without a graphics layer AutoDetect leaves the other
        // settings alone too.
        AutoDetect();
        _DefaultScores();
        return true;
    }
    // Fields read before a failure keep their new values.
    bool complete = _VisitFields(*this, FieldReader{file});
    // Done before the completeness check, so the name is terminated even after a partial read.
    m_lastTypedName[sizeof m_lastTypedName - 1] = 0;
    if (!complete)
        return false;
    // The reader filled the members directly, so each value goes through its setter to reach the
    // globals. The flags are also reduced to 0 or 1 on the way: a stored 7 becomes 1.
    SetParticlesDetail(m_particlesDetail);
    SetAnimationDetail(m_animationDetail);
    SetGraphicsDetail(m_graphicsDetail);
    SetLayers(m_middleLayer != 0, m_background != 0);
    SetGravity(m_gravity != 0);
    return true;
}

void CGameSettings::AutoDetect()
{
    if (!g_pGraphicsLayer)
        return;
    m_recommendedParticlesDetail = 3;
    m_recommendedAnimationDetail = 2;
    m_recommendedGraphicsDetail = 2;
    m_recommendedColorDepth = 2;
    m_recommendedVSync = 0;
    m_recommendedFullScreen = 1;
    m_recommendedMiddleLayer = 1;
    m_recommendedBackground = 1;
    int64_t memory = g_measure();
    // Only the stored figure is limited to 32 bits; the thresholds below compare the full
    // measurement. A result of 4294967296 is stored as 2147483647 and still exceeds every bound.
    m_usableVideoMemory = static_cast<int32_t>(std::clamp<int64_t>(memory, 0, INT32_MAX));
    for (const MemoryThreshold& threshold : MemoryThresholds)
    {
        if (memory > threshold.bytes)
        {
            m_recommendedGraphicsDetail = threshold.graphics;
            m_recommendedAnimationDetail = threshold.animation;
            m_recommendedBackground = threshold.background;
            m_recommendedColorDepth = threshold.colorDepth;
        }
    }
    // Makes the new recommendations current, which also resets gamma, both volumes and the last
    // typed name.
    RestoreRecommended();
}

void CGameSettings::RestoreRecommended()
{
    m_gamma = 128;
    m_musicVolume = 81;
    m_effectsVolume = 69;
    m_gravity = 0;
    m_reserved = 0;
    m_fullScreen = m_recommendedFullScreen;
    m_vSync = m_recommendedVSync;
    SetParticlesDetail(m_recommendedParticlesDetail);
    SetAnimationDetail(m_recommendedAnimationDetail);
    SetGraphicsDetail(m_recommendedGraphicsDetail);
    SetColorDepth(m_recommendedColorDepth);
    SetLayers(m_recommendedMiddleLayer != 0, m_recommendedBackground != 0);
    std::memset(m_lastTypedName, 0, sizeof m_lastTypedName);
}

void CGameSettings::SetDefaultKeys()
{
    // Arrow keys, left Control, Space, left Shift and Tab.
    static constexpr int32_t DefaultKeys[KeyCount] = {203, 205, 200, 208, 29, 57, 42, 15};
    std::memcpy(m_keys, DefaultKeys, sizeof m_keys);
}

void CGameSettings::SetParticlesDetail(int32_t value)
{
    m_particlesDetail = value;
    ParticlesDetail = value;
}

void CGameSettings::SetAnimationDetail(int32_t value)
{
    m_animationDetail = value;
    AnimationDetail = value;
}

void CGameSettings::SetGraphicsDetail(int32_t value)
{
    m_graphicsDetail = value;
    // The member keeps the value as given, while the global only takes 0, 1 or 2: a value of 7 or
    // -1 is published as 2.
    GraphicsDetail = (value == 0 || value == 1) ? value : 2;
}

void CGameSettings::SetLayers(bool middle, bool background)
{
    m_middleLayer = middle ? 1 : 0;
    m_background = background ? 1 : 0;
    MiddleLayerOn = m_middleLayer;
    BackgroundOn = m_background;
}

void CGameSettings::SetGravity(bool on)
{
    m_gravity = on ? 1 : 0;
    GravityOn = m_gravity;
}

void CGameSettings::SetColorDepth(int32_t value)
{
    m_colorDepth = value;
    // Depth 1 selects 16-bit textures and any other value 32-bit. Without a graphics layer only
    // the member changes.
    if (g_pGraphicsLayer)
        g_pGraphicsLayer->m_textureBitDepth = value == 1 ? 16 : 32;
}

bool CGameSettings::CompareHighScores(const HighScoreEntry& a, const HighScoreEntry& b)
{
    // Compared as unsigned, so a score of -1 counts as 4294967295 and ranks above every positive
    // one. Equal scores must give false, as std::stable_sort requires of its ordering.
    return static_cast<uint32_t>(a.score) > static_cast<uint32_t>(b.score);
}

void CGameSettings::SortHighScores()
{
    // Stable, so a new score placed in front of its equals keeps that place.
    std::stable_sort(m_localScores, m_localScores + ScoreCount, CompareHighScores);
    std::stable_sort(m_onlineScores, m_onlineScores + ScoreCount, CompareHighScores);
}

bool CGameSettings::IsHighScore(int32_t score) const
{
    // Needs the sorted table, whose last row is the lowest. A tie with that row does not qualify:
    // against the default scores 1000 is refused and 1001 accepted.
    return static_cast<uint32_t>(score) > static_cast<uint32_t>(m_localScores[ScoreCount - 1].score);
}

int CGameSettings::InsertHighScore(char* name, int32_t score)
{
    // Commas are replaced in the caller's own buffer, even when the score then fails to qualify.
    if (name)
        for (char* p = name; *p; ++p)
            if (*p == ',')
                *p = ' ';
    if (!IsHighScore(score))
        return -1;
    // The new score replaces the last row and moves up in front of the
    // older rows of the same score, so the index returned (the first row of
    // that score) is the new entry's row.
    HighScoreEntry* table = m_localScores;
    CopyName(table[ScoreCount - 1].name, sizeof table[ScoreCount - 1].name, name);
    table[ScoreCount - 1].score = score;
    // Climbs until the row above is strictly higher. With 5000, 3000, 3000, 1000 and a new 3000,
    // the 1000 is lost, the entry passes both older 3000 rows, stops below 5000 and index 1 is
    // returned.
    for (int i = ScoreCount - 1; i > 0 && !CompareHighScores(table[i - 1], table[i]); --i)
        std::swap(table[i - 1], table[i]);
    SortHighScores();
    for (int i = 0; i < ScoreCount; ++i)
        if (static_cast<uint32_t>(m_localScores[i].score) == static_cast<uint32_t>(score))
            return i;
    return -1;
}

void CGameSettings::SetMeasureFunction(MeasureFunction measure)
{
    // Null brings back the default measurement, so AutoDetect can call the pointer without a
    // check.
    g_measure = measure ? measure : DefaultMeasure;
}
