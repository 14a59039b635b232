#pragma once

#include "engine/graphics/KVSprite.h"
#include "frontend/ControlsMenu.h"
#include "frontend/MenuCheckBox.h"
#include "frontend/MenuDialogGeneric.h"

#include <cstdint>

// The settings: three sliders (gamma, music and effects volume) that act at
// once, and check boxes for the display, gravity, the detail levels, the
// colour depth and the background layers, which OK applies.  Cancel brings
// back everything as it was when the dialog was opened from its parent.
// During play (a parent other than the main menu) the detail, depth and
// layer boxes are disabled.  The application writes the settings to disk.
class CSettingsMenu : public CMenuDialogGeneric
{
public:
    enum Button
    {
        ButtonControls,
        ButtonDefaults,
        ButtonOk,
        ButtonCancel,
        ButtonTotal,
    };
    enum Box
    {
        BoxVSync,
        BoxFullScreen,
        BoxGravity,
        BoxParticlesHigh,
        BoxParticlesMedium,
        BoxParticlesLow,
        BoxParticlesOff,
        BoxGraphicsHigh,
        BoxGraphicsMedium,
        BoxGraphicsLow,
        BoxAnimationHigh,
        BoxAnimationMedium,
        BoxAnimationLow,
        BoxMiddleLayer,
        BoxBackground,
        Box16Bit,
        Box32Bit,
        BoxTotal,
        // From here on the boxes are disabled during play.
        FirstDetailBox = BoxParticlesHigh,
    };
    enum Slider
    {
        SliderGamma,
        SliderMusic,
        SliderEffects,
        SliderTotal,
    };

    // What Cancel brings back.
    struct Snapshot
    {
        int32_t gamma = 0;
        int32_t musicVolume = 0;
        int32_t effectsVolume = 0;
        int32_t particlesDetail = 0;
        int32_t animationDetail = 0;
        uint8_t middleLayer = 0;
        uint8_t background = 0;
        uint8_t vSync = 0;
        uint8_t gravity = 0;
        // Defaults changes these too.
        uint8_t fullScreen = 0;
        int32_t graphicsDetail = 0;
        int32_t colorDepth = 0;
        char lastTypedName[50] = {};
    };

    CSettingsMenu();

    void Close() override { OnButton(ButtonCancel); }
    void Load() override;
    void Unload() override;
    int GetButtonCount() override { return ButtonTotal; }
    void Render() override;
    void OnButton(int index) override;
    void OnActivate() override;
    void OnChildClosed(CMenuDialog* child) override;
    void OnMouseButtonDown(int button) override;
    void OnMouseMove(int dx, int dy) override;
    void OnMouseButtonUp(int button) override;

    // Whether the parent is the application's main menu; otherwise the game
    // is being played.
    bool IsUnderMainMenu() const;

    CKVSprite m_knobSprite;
    CKVSprite m_barSprite;
    CControlsMenu m_controls;
    uint8_t m_dragging[SliderTotal] = {};
    CMenuCheckBox m_checkBoxes[BoxTotal];
    Snapshot m_snapshot;

private:
    // Every box checked as the settings are.
    void _SetBoxesFromSettings();
    // The slider's value for the cursor's x, applied at once.
    void _SetSliderFromCursor(int slider);
    // Gamma, both volumes, v-sync and full screen from the settings.
    void _ApplyImmediateSettings();

    // Set while the controls dialog hands back to this one, whose
    // activation then keeps the snapshot of its opening.
    bool m_backFromControls = false;
};
