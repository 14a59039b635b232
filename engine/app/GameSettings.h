#pragma once

#include <cstdint>

class CGameFile;

// One row of a high-score table; also its stored form (24 bytes).
struct HighScoreEntry
{
    char name[20]; // NUL-terminated, at most 19 characters
    int32_t score; // compared as unsigned
};

// Every user setting, the values recommended for this machine, and the
// local and online high-score tables, kept in "GameSettings.dat".
class CGameSettings
{
public:
    static constexpr int ScoreCount = 15;
    static constexpr int KeyCount = 8;
    enum Key
    {
        KeyLeft,
        KeyRight,
        KeyForward,
        KeyBackward,
        KeyFire,
        KeyDropItem,
        KeyDropHatch,
        KeyNextItem,
    };

    CGameSettings();

    bool Write(CGameFile& file) const;
    bool Read(CGameFile& file);

    void AutoDetect();
    void RestoreRecommended();
    void SetDefaultKeys();

    void SetParticlesDetail(int32_t value);
    void SetAnimationDetail(int32_t value);
    void SetGraphicsDetail(int32_t value);
    void SetLayers(bool middle, bool background);
    void SetGravity(bool on);
    void SetColorDepth(int32_t value);

    void SortHighScores();
    bool IsHighScore(int32_t score) const;
    // The comma of a typed name becomes a blank in the caller's buffer.
    int InsertHighScore(char* name, int32_t score);
    static bool CompareHighScores(const HighScoreEntry& a, const HighScoreEntry& b);

    // The measurement AutoDetect uses; tests replace it.
    using MeasureFunction = int64_t (*)();
    static void SetMeasureFunction(MeasureFunction measure);

    int32_t m_gamma = 0;
    int32_t m_musicVolume = 0;
    int32_t m_effectsVolume = 0;
    int32_t m_reserved = 0;
    int32_t m_keys[KeyCount] = {};
    uint8_t m_vSync = 0;
    uint8_t m_middleLayer = 0;
    uint8_t m_background = 0;
    uint8_t m_fullScreen = 0;
    uint8_t m_gravity = 0;
    uint8_t m_recommendedFullScreen = 0;
    uint8_t m_recommendedVSync = 0;
    uint8_t m_recommendedMiddleLayer = 0;
    uint8_t m_recommendedBackground = 0;
    int32_t m_usableVideoMemory = 0;
    HighScoreEntry m_localScores[ScoreCount] = {};
    HighScoreEntry m_onlineScores[ScoreCount] = {};
    char m_lastTypedName[50] = {};
    int32_t m_particlesDetail = 0;
    int32_t m_animationDetail = 0;
    int32_t m_graphicsDetail = 0;
    int32_t m_colorDepth = 0; // 1 = 16-bit textures, anything else 32-bit
    int32_t m_recommendedParticlesDetail = 0;
    int32_t m_recommendedAnimationDetail = 0;
    int32_t m_recommendedGraphicsDetail = 0;
    int32_t m_recommendedColorDepth = 0;

private:
    void _DefaultScores();
    template <class Settings, class Field> static bool _VisitFields(Settings& settings, Field&& field);
};

// Published for the drawing and particle code, written only by the setters.
extern int32_t ParticlesDetail;
extern int32_t AnimationDetail;
extern int32_t GraphicsDetail;
extern uint8_t MiddleLayerOn;
extern uint8_t BackgroundOn;
extern uint8_t GravityOn;
