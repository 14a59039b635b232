#pragma once

#include "frontend/MenuDialogGeneric.h"

#include <cstdint>

class CGameManager;

// The results of a completed level, revealed a line at a time while a total
// counts up beneath them, with "Next Level" (the bonus banked, the next
// level, the auto-save, the world map) and "Restart Level" (the world map
// at the same level, no bonus).  The reveal and the count run in Render.
class CStatisticsMenu : public CMenuDialogGeneric
{
public:
    enum Button
    {
        ButtonNextLevel,
        ButtonRestartLevel,
    };
    static constexpr int32_t LineCount = 7;
    static const char* const Ranks[6];
    static const char* const EfficiencyWords[9];
    static const char* const DifficultyNames[3];
    static const float DifficultyMultipliers[3];

    void Close() override { PressFirstButton(); }
    void Load() override;
    int GetButtonCount() override { return 2; }
    void Render() override;
    void OnButton(int index) override;

    // The level-result record from the progress record and the level as it
    // ended, in single precision.  A damaged play time or difficulty is
    // held inside the tables.
    void FillLevelResult(int32_t levelIndex, int32_t difficulty, float playTime, int32_t levelScore,
                         int32_t enemyTotal, int32_t liveEnemies);
    // The same from the progress record and the level as it ended, before
    // it is cleared.
    void FillLevelResult(CGameManager& game);
    // Slot 7: the progress record (already advanced) and the statistics
    // screen as last shown, no level image.
    void AutoSave();

    // The text of line i (0-6).
    void FormatLine(int32_t line, char* text, size_t size) const;
    // One frame of the reveal and the count (ms), as Render runs it.
    void AdvanceReveal(float frameTime);
    void AdvanceCount(float frameTime);

    // The level-result record.
    int32_t m_levelNumber = 0;
    int32_t m_rankIndex = 0;
    int32_t m_efficiency = 0;
    int32_t m_killPercent = 0;
    int32_t m_kills = 0;
    int32_t m_seconds = 0;
    int32_t m_levelScore = 0;
    float m_runningTotal = 0.0f;
    int32_t m_difficulty = 0;
    // The reveal.
    float m_revealTimer = 0.0f; // ms of the line fading in
    int32_t m_linesShown = 0;
    uint8_t m_pausing = 0;
    float m_pauseTimer = 0.0f; // ms
    int32_t m_snapshot = 0;    // the total when the kills line finished
};
