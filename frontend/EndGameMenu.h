#pragma once

#include "frontend/MenuDialog.h"

#include <cstdint>

// The ending's one button, "End Game", which ends the game once the credits
// have run five seconds: to the name entry when the total score qualifies,
// else to the main menu.
class CEndGameMenu : public CMenuDialog
{
public:
    static constexpr float EnableAfterMs = 5000.0f;

    // Escape presses the button once it works.
    void Close() override;
    void Load() override;
    int GetButtonCount() override { return 1; }
    // Also counts the delay: the button works from the frame after it has
    // passed five seconds.
    void Render() override;
    void OnButton(int index) override;

    float m_delay = 0.0f; // ms since Load
};
