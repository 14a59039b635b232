#include "engine/app/GameSettings.h"

#include "engine/app/KSVDiagnosticsAndSystemInfo.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/io/GameFile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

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
// moved on its own, never as a struct.
template <class T> bool Put(CGameFile& file, const T& value)
{
    return file.Write(&value, sizeof value);
}

template <class T> bool Get(CGameFile& file, T& value)
{
    return file.Read(&value, sizeof value);
}

bool PutTable(CGameFile& file, const HighScoreEntry* table)
{
    for (int i = 0; i < CGameSettings::ScoreCount; ++i)
        if (!file.Write(table[i].name, sizeof table[i].name) || !Put(file, table[i].score))
            return false;
    return true;
}

bool GetTable(CGameFile& file, HighScoreEntry* table)
{
    for (int i = 0; i < CGameSettings::ScoreCount; ++i)
    {
        if (!file.Read(table[i].name, sizeof table[i].name))
            return false;
        // A file edited by hand may hold a name without its terminator.
        table[i].name[sizeof table[i].name - 1] = 0;
        if (!Get(file, table[i].score))
            return false;
    }
    return true;
}

void CopyName(char* destination, size_t size, const char* name)
{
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

constexpr MemoryThreshold MemoryThresholds[] = {
    {12461060, 0, 0, 0, 1}, {12592132, 0, 0, 1, 1}, {14607364, 0, 1, 1, 1}, {18686980, 0, 2, 1, 1},
    {21107716, 1, 2, 1, 1}, {26768388, 2, 2, 1, 1}, {51701764, 2, 2, 1, 2},
};
} // namespace

CGameSettings::CGameSettings()
{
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
        m_localScores[i].score = 1000 * (i + 1);
        m_onlineScores[i] = m_localScores[i];
    }
    SortHighScores();
}

bool CGameSettings::Write(CGameFile& file) const
{
    const int32_t version = 5;
    return Put(file, version) && Put(file, m_gamma) && Put(file, m_musicVolume) && Put(file, m_effectsVolume) &&
           Put(file, m_reserved) && Put(file, m_vSync) && Put(file, m_gravity) &&
           file.Write(m_keys, sizeof m_keys) && Put(file, m_particlesDetail) && Put(file, m_animationDetail) &&
           Put(file, m_graphicsDetail) && Put(file, m_middleLayer) && Put(file, m_background) &&
           Put(file, m_fullScreen) && PutTable(file, m_localScores) && PutTable(file, m_onlineScores) &&
           Put(file, m_colorDepth) && Put(file, m_recommendedColorDepth) && Put(file, m_usableVideoMemory) &&
           Put(file, m_recommendedVSync) && Put(file, m_recommendedParticlesDetail) &&
           Put(file, m_recommendedAnimationDetail) && Put(file, m_recommendedGraphicsDetail) &&
           Put(file, m_recommendedMiddleLayer) && Put(file, m_recommendedBackground) &&
           Put(file, m_recommendedFullScreen) && Put(file, m_recommendedColorDepth) &&
           file.Write(m_lastTypedName, sizeof m_lastTypedName);
}

bool CGameSettings::Read(CGameFile& file)
{
    std::memset(m_localScores, 0, sizeof m_localScores);
    std::memset(m_onlineScores, 0, sizeof m_onlineScores);
    int32_t version = 0;
    if (!Get(file, version))
        return false;
    if (version != 5)
    {
        AutoDetect();
        _DefaultScores();
        return true;
    }
    // Fields read before a failure keep their new values.
    bool complete = Get(file, m_gamma) && Get(file, m_musicVolume) && Get(file, m_effectsVolume) &&
                    Get(file, m_reserved) && Get(file, m_vSync) && Get(file, m_gravity) &&
                    file.Read(m_keys, sizeof m_keys) && Get(file, m_particlesDetail) &&
                    Get(file, m_animationDetail) && Get(file, m_graphicsDetail) && Get(file, m_middleLayer) &&
                    Get(file, m_background) && Get(file, m_fullScreen) && GetTable(file, m_localScores) &&
                    GetTable(file, m_onlineScores) && Get(file, m_colorDepth) && Get(file, m_recommendedColorDepth) &&
                    Get(file, m_usableVideoMemory) && Get(file, m_recommendedVSync) &&
                    Get(file, m_recommendedParticlesDetail) && Get(file, m_recommendedAnimationDetail) &&
                    Get(file, m_recommendedGraphicsDetail) && Get(file, m_recommendedMiddleLayer) &&
                    Get(file, m_recommendedBackground) && Get(file, m_recommendedFullScreen) &&
                    Get(file, m_recommendedColorDepth) && file.Read(m_lastTypedName, sizeof m_lastTypedName);
    m_lastTypedName[sizeof m_lastTypedName - 1] = 0;
    if (!complete)
        return false;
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
    if (g_pGraphicsLayer)
        g_pGraphicsLayer->m_textureBitDepth = value == 1 ? 16 : 32;
}

bool CGameSettings::CompareHighScores(const HighScoreEntry& a, const HighScoreEntry& b)
{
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
    return static_cast<uint32_t>(score) > static_cast<uint32_t>(m_localScores[ScoreCount - 1].score);
}

int CGameSettings::InsertHighScore(char* name, int32_t score)
{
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
    g_measure = measure ? measure : DefaultMeasure;
}
