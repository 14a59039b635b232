#pragma once

#include "world/WorldObject.h"

#include <cstdint>

// The number a kill or a score item earns, type id 58: it rises 40 px a
// second and fades out over its 2000 ms, then removes itself.  Its record
// is the root record alone, so a restored one shows no number.
class CScoreEarnedObject : public CWorldObject
{
public:
    static constexpr int32_t LifeMs = 2000;

    void OnInit() override;
    int32_t GetTypeId() override { return 58; }
    int32_t GetListIndex() override { return 2; }
    int32_t GetSide() override { return SIDE_NEUTRAL; }
    int32_t GetFullHitPoints() override { return -1; }
    const char* GetName() override { return "ScoreEarnedObject"; }
    void Update() override;
    void Render() override;

    // The amount in decimal, whole for any int32.
    void SetValue(int32_t value);

    float m_velocityY = 0.0f; // pixels per 5 ms, up is negative
    int32_t m_life = 0;       // ms
    // Room for "-2147483648" and its terminator.
    char m_text[12] = {};
};
