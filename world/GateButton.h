#pragma once

#include "world/WorldObject.h"

#include <cstdint>

class CKSVAudioSource;
struct GateTheme;

// A button that opens its gate, its action object: any hit presses it, a
// player's shot or the ship's touch (buttons are of the enemy side, so the
// enemies' shots pass them by).  A pressed button stays pressed until its
// gate has closed again.
class CGateButton : public CWorldObject
{
public:
    explicit CGateButton(const GateTheme& theme);
    ~CGateButton() override;

    // Re-armed by its gate.
    bool Activate() override;
    // Any amount presses an armed button that has an action object.
    void TakeDamage(int32_t amount, const float contact[2], float force) override;
    void OnInit() override;
    int32_t GetTypeId() override;
    int32_t GetListIndex() override { return 0; }
    int32_t GetSide() override { return SIDE_ENEMY; }
    int32_t GetFullHitPoints() override { return -1; }
    const char* GetName() override;
    void Update() override {}
    bool Load(CGameFile& file) override;
    // The pressed or the armed look, turned by the angle about (18, 8).
    void Render() override;

    const GateTheme& m_theme;
    int32_t m_pressed = 0;
    CKSVAudioSource* m_pClickSound = nullptr; // owned
};
