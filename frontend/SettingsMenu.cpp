/*
 * Shows the game settings as sliders, check boxes and buttons, with the sliders and boxes
 * described by tables. A slider changes its setting, and the picture or sound, while it moves; a
 * box changes only itself until OK copies the boxes into the settings. OnActivate takes a snapshot
 * of the settings, which Cancel puts back and Defaults draws on while a level runs. A visit to the
 * controls dialog does not renew that snapshot.
 */
#include "frontend/SettingsMenu.h"

#include "engine/app/VexorApplicationManager.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/sound/SoundLayer.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t White = 0xFFFFFFFFu;
// The same white at about half opacity (alpha 0x80), for sliders that have no effect without
// sound.
constexpr uint32_t Faded = 0x80FFFFFFu;

// The groups whose boxes act as radio buttons; the single boxes each stand
// for a switch of their own.
enum Group
{
    Alone,
    Particles,
    Graphics,
    Animation,
    Depth,
};

// One check box: its caption, its place and, for a radio box, the setting it stands for. Nothing
// reads the value of an Alone row.
struct BoxPlace
{
    const char* label;
    int32_t x, y; // relative to the frame
    bool boxFirst;
    Group group;
    int32_t value; // the group's setting when this box is checked
};

// In the order of CSettingsMenu::Box.
const BoxPlace Boxes[CSettingsMenu::BoxTotal] = {
    {"Enable V-Sync", 216, 163, false, Alone, 0},
    {"FullScreen", 24, 163, false, Alone, 0},
    {"Enable Gravity", 216, 196, false, Alone, 0},
    {"High", 265, 247, true, Particles, 3},
    {"Medium", 265, 270, true, Particles, 2},
    {"Low", 265, 293, true, Particles, 1},
    {"Off", 265, 316, true, Particles, 0},
    {"High", 109, 307, true, Graphics, 2},
    {"Medium", 109, 330, true, Graphics, 1},
    {"Low", 109, 353, true, Graphics, 0},
    {"High", 109, 417, true, Animation, 2},
    {"Medium", 109, 440, true, Animation, 1},
    {"Low", 109, 463, true, Animation, 0},
    {"Middle Layer", 44, 222, true, Alone, 0},
    {"Background", 44, 245, true, Alone, 0},
    {"16 Bit", 217, 129, true, Depth, 1},
    {"32 Bit", 316, 129, true, Depth, 2},
};

struct GroupCaption
{
    const char* text;
    int32_t x, y;
};
const GroupCaption GroupCaptions[] = {
    {"Color Depth:", 24, 129},       {"Particles System:", 216, 224}, {"Graphics Details:", 24, 284},
    {"Animation Details:", 24, 394}, {"Layers:", 24, 198},
};

// One slider, with its heights relative to the frame. The member pointer lets the same loops read
// and write whichever setting the row belongs to.
struct SliderPlace
{
    const char* label;
    const char* mutedLabel; // while the game has no sound
    int32_t labelY;
    int32_t barY;
    int32_t knobY;
    // The setting runs from 0 to this. It is a divisor in Render, so it must not be 0.
    int32_t maximum;
    // The band that takes a press, exclusive at both edges.
    int32_t bandTop;
    int32_t bandBottom;
    bool needsSound;
    int32_t CGameSettings::*value;
};
// The bands must not overlap: with both edges excluded they take 24 to 54, 57 to 87 and 90 to 120,
// so a press moves one slider at most.
const SliderPlace Sliders[CSettingsMenu::SliderTotal] = {
    {"Gamma", "Gamma", 27, 32, 22, 250, 23, 55, false, &CGameSettings::m_gamma},
    {"Music Volume", "Music Volume (X)", 61, 66, 55, 100, 56, 88, true, &CGameSettings::m_musicVolume},
    {"SFX Volume", "SFX Volume (X)", 95, 100, 88, 100, 89, 121, true, &CGameSettings::m_effectsVolume},
};
constexpr int32_t SliderLabelX = 24;
constexpr int32_t BarX = 218;
// A knob at value 0 stands here; the whole range is this wide.
constexpr int32_t KnobStartX = 214;
// The knob therefore stands between 214 and 214 + 164 = 378.
constexpr int32_t KnobTravel = 164;
// The presses the sliders take lie strictly between these.
constexpr int32_t SliderLeft = 210;
// Presses count from 211 to 386, a little beyond the knob's range at both ends, so the lowest and
// highest values are easy to hit; _SetSliderFromCursor clamps the excess.
constexpr int32_t SliderRight = 387;

// Null when there is no game application, so callers test the result before using it.
CGameSettings* Settings()
{
    CVexorApplicationManager* app = GetGameApp();
    return app ? &app->m_settings : nullptr;
}

bool SoundOn()
{
    return g_pSoundLayer && g_pSoundLayer->IsSoundAvailable();
}

// Tells which radio box is on: with m_colorDepth at 2, the row holding 2 ("32 Bit") is checked and
// the row holding 1 is not. The callers leave out Alone.
int32_t GroupValue(const CGameSettings& settings, Group group)
{
    switch (group)
    {
    case Particles: return settings.m_particlesDetail;
    case Graphics: return settings.m_graphicsDetail;
    case Animation: return settings.m_animationDetail;
    case Depth: return settings.m_colorDepth;
    default: return 0;
    }
}

// The counterpart of GroupValue. A new group needs a case in both: without one its boxes would be
// compared with 0, and OK would drop the choice.
void SetGroupValue(CGameSettings& settings, Group group, int32_t value)
{
    switch (group)
    {
    case Particles: settings.SetParticlesDetail(value); break;
    case Graphics: settings.SetGraphicsDetail(value); break;
    case Animation: settings.SetAnimationDetail(value); break;
    case Depth: settings.SetColorDepth(value); break;
    default: break;
    }
}

// Passes a value on to the picture or the sound without storing it; the caller has already put it
// in the settings.
void ApplySlider(int slider, int32_t value)
{
    switch (slider)
    {
    case CSettingsMenu::SliderGamma:
        if (g_pGraphicsLayer)
            g_pGraphicsLayer->SetGamma(value);
        break;
    case CSettingsMenu::SliderMusic:
        // The sound layer is given a fraction: 75 becomes 0.75. Gamma above goes through unscaled.
        if (g_pSoundLayer)
            g_pSoundLayer->SetMusicVolume(static_cast<float>(value) / 100.0f);
        break;
    case CSettingsMenu::SliderEffects:
        if (g_pSoundLayer)
            g_pSoundLayer->SetEffectsVolume(static_cast<float>(value) / 100.0f);
        break;
    default: break;
    }
}
} // namespace

CSettingsMenu::CSettingsMenu()
{
    // The controls dialog is a member of this one, and with this parent its closing is reported to
    // OnChildClosed.
    m_controls.m_pParent = this;
}

bool CSettingsMenu::IsUnderMainMenu() const
{
    CVexorApplicationManager* app = GetGameApp();
    // Without an application this is false, which Load and Defaults treat as a running level.
    return app && m_pParent == &app->m_menuScreen.m_mainMenu;
}

void CSettingsMenu::Load()
{
    CMenuDialogGeneric::Load();
    // The rectangle has to be set first, because the buttons and boxes below are placed from
    // m_left and m_top.
    SetRect(200, 72, 440, 516);
    m_title.Assign("Settings");
    m_knobSprite.Load("Slider");
    m_barSprite.Load("MenuSliderBar");
    // The order must match the button indexes that OnButton switches on.
    const char* const captions[ButtonTotal] = {"Controls", "Defaults", "OK", "Cancel"};
    const int32_t rows[ButtonTotal] = {364, 393, 423, 453};
    // The smaller count is the bound, so neither the buttons nor the two tables are read past
    // their end.
    for (int i = 0; i < std::min<int>(m_buttonCount, ButtonTotal); ++i)
    {
        m_buttons[i].SetCaption(captions[i]);
        m_buttons[i].m_x = m_left + 229;
        m_buttons[i].m_y = m_top + rows[i];
    }
    for (int i = 0; i < BoxTotal; ++i)
        m_checkBoxes[i].Setup(m_left + Boxes[i].x, m_top + Boxes[i].y, Boxes[i].label, Boxes[i].boxFirst);
    _SetBoxesFromSettings();
    const bool playing = !IsUnderMainMenu();
    // While a level runs, the boxes from FirstDetailBox on are disabled and those before it stay
    // usable. This rests on the order of Box, so a new box has to go on the right side of that
    // mark.
    for (int i = 0; i < BoxTotal; ++i)
        m_checkBoxes[i].m_enabled = playing && i >= FirstDetailBox ? 0 : 1;
    m_controls.Load();
    for (CMenuCheckBox& box : m_checkBoxes)
        box.Load();
}

void CSettingsMenu::Unload()
{
    CMenuDialogGeneric::Unload();
    m_knobSprite.Release();
    m_barSprite.Release();
    m_controls.Unload();
    for (CMenuCheckBox& box : m_checkBoxes)
        box.Release();
}

void CSettingsMenu::_SetBoxesFromSettings()
{
    const CGameSettings* settings = Settings();
    if (!settings)
        return;
    // A detail of 2 checks "Medium" and unchecks the rest of its group. A value that no row holds
    // leaves the whole group unchecked, which OK takes as no choice.
    for (int i = 0; i < BoxTotal; ++i)
        if (Boxes[i].group != Alone)
            m_checkBoxes[i].SetChecked(GroupValue(*settings, Boxes[i].group) == Boxes[i].value);
    m_checkBoxes[BoxVSync].SetChecked(settings->m_vSync != 0);
    m_checkBoxes[BoxFullScreen].SetChecked(settings->m_fullScreen != 0);
    m_checkBoxes[BoxGravity].SetChecked(settings->m_gravity != 0);
    m_checkBoxes[BoxMiddleLayer].SetChecked(settings->m_middleLayer != 0);
    m_checkBoxes[BoxBackground].SetChecked(settings->m_background != 0);
}

void CSettingsMenu::OnActivate()
{
    // Back from the controls dialog the snapshot of the opening stays, so
    // Cancel still undoes what was changed before that visit.
    const bool backFromControls = m_backFromControls;
    // The flag counts for one activation only; left set, it would keep the next real opening from
    // taking its snapshot.
    m_backFromControls = false;
    // A drag cut short by leaving the dialog must not go on when it is shown again.
    std::fill(std::begin(m_dragging), std::end(m_dragging), uint8_t{0});
    const CGameSettings* settings = Settings();
    if (backFromControls || !settings)
        return;
    // Whatever Cancel restores has to be copied here: a new setting needs a line in both places.
    m_snapshot.gamma = settings->m_gamma;
    m_snapshot.musicVolume = settings->m_musicVolume;
    m_snapshot.effectsVolume = settings->m_effectsVolume;
    m_snapshot.particlesDetail = settings->m_particlesDetail;
    m_snapshot.animationDetail = settings->m_animationDetail;
    m_snapshot.middleLayer = settings->m_middleLayer;
    m_snapshot.background = settings->m_background;
    m_snapshot.vSync = settings->m_vSync;
    m_snapshot.gravity = settings->m_gravity;
    m_snapshot.fullScreen = settings->m_fullScreen;
    m_snapshot.graphicsDetail = settings->m_graphicsDetail;
    m_snapshot.colorDepth = settings->m_colorDepth;
    // This copy and the one in Cancel each use the size of their destination, so the two arrays
    // must be equally long.
    std::memcpy(m_snapshot.lastTypedName, settings->m_lastTypedName, sizeof m_snapshot.lastTypedName);
}

void CSettingsMenu::OnChildClosed(CMenuDialog* child)
{
    // OnActivate reads this and clears it.
    if (child == &m_controls)
        m_backFromControls = true;
}

void CSettingsMenu::Render()
{
    CMenuDialogGeneric::Render();
    const CGameSettings* settings = Settings();
    const bool soundOn = SoundOn();
    // A muted slider is drawn faded, with its "(X)" label and its knob at 0, while the stored
    // volume stays as it was.
    auto muted = [soundOn](int slider) { return Sliders[slider].needsSound && !soundOn; };
    if (CSpriteFrame* bar = m_barSprite.m_pFirstFrame)
        for (int i = 0; i < SliderTotal; ++i)
            bar->DrawTinted(m_left + BarX, m_top + Sliders[i].barY, muted(i) ? Faded : White);
    if (g_pGraphicsLayer && g_pGraphicsLayer->m_pCurrentFont)
        for (int i = 0; i < SliderTotal; ++i)
            g_pGraphicsLayer->DrawText(m_left + SliderLabelX, m_top + Sliders[i].labelY,
                                       muted(i) ? Sliders[i].mutedLabel : Sliders[i].label, 255);
    if (CSpriteFrame* knob = m_knobSprite.m_pFirstFrame)
        for (int i = 0; i < SliderTotal; ++i)
        {
            const int32_t value = muted(i) || !settings ? 0 : settings->*Sliders[i].value;
            // The product comes before the division, since 125 / 250 alone would give 0. Gamma 125
            // of 250 stands at 214 + 125 * 164 / 250 = 296.
            knob->DrawTinted(m_left + KnobStartX + value * KnobTravel / Sliders[i].maximum, m_top + Sliders[i].knobY,
                             muted(i) ? Faded : White);
        }
    for (CMenuCheckBox& box : m_checkBoxes)
        box.Draw();
    if (g_pGraphicsLayer && g_pGraphicsLayer->m_pCurrentFont)
        for (const GroupCaption& caption : GroupCaptions)
            g_pGraphicsLayer->DrawText(m_left + caption.x, m_top + caption.y, caption.text, 255);
}

void CSettingsMenu::_SetSliderFromCursor(int slider)
{
    CGameSettings* settings = Settings();
    if (!settings)
        return;
    // The reverse of the knob's place in Render. For a volume, x = 296 gives 82 * 100 / 164 = 50;
    // x = 211 gives -1, clamped to 0; and x = 386 gives 104, clamped to 100.
    const SliderPlace& place = Sliders[slider];
    // Integer arithmetic, truncating toward zero, before the clamp.
    const int32_t value = std::clamp((s_cursorX - m_left - KnobStartX) * place.maximum / KnobTravel, 0, place.maximum);
    // Stored at once, not on OK, so only the snapshot can bring the old value back.
    settings->*place.value = value;
    ApplySlider(slider, value);
}

void CSettingsMenu::OnMouseButtonDown(int button)
{
    // The tables are relative to the frame, so the cursor is made so too. The boxes below were set
    // up with screen positions and get the cursor as it is.
    const int32_t x = s_cursorX - m_left;
    const int32_t y = s_cursorY - m_top;
    if (button == 0 && !s_mouseLatches[0] && x > SliderLeft && x < SliderRight)
        for (int i = 0; i < SliderTotal; ++i)
        {
            const SliderPlace& place = Sliders[i];
            // Without sound the two volume sliders take no press, so their stored values cannot be
            // changed unseen.
            if (y <= place.bandTop || y >= place.bandBottom || (place.needsSound && !SoundOn()))
                continue;
            _SetSliderFromCursor(i);
            m_dragging[i] = 1;
            // The buttons below ignore this press.
            s_mouseLatches[0] = 1;
        }
    for (int i = 0; i < BoxTotal; ++i)
    {
        // An Alone box needs nothing more. For a group, the loop below clears its fellows: a click
        // on the "Low" of Graphics, box 9, unchecks boxes 7 and 8. The group decides, as the same
        // labels occur in several.
        if (!m_checkBoxes[i].OnMouseButtonDown(button, s_cursorX, s_cursorY) || Boxes[i].group == Alone)
            continue;
        // A radio box clicked is checked, whatever it was; the others of its
        // group are not.
        for (int j = 0; j < BoxTotal; ++j)
            if (Boxes[j].group == Boxes[i].group)
                m_checkBoxes[j].SetChecked(j == i);
    }
    // This has to stay last: ahead of the slider loop it would run before the latch is set.
    CMenuDialogGeneric::OnMouseButtonDown(button);
}

void CSettingsMenu::OnMouseMove(int dx, int dy)
{
    CMenuDialogGeneric::OnMouseMove(dx, dy);
    // A drag follows s_cursorX itself, not dx, so the knob is right again when the cursor returns
    // from beyond the bar. The height no longer matters once the drag has begun.
    for (int i = 0; i < SliderTotal; ++i)
        if (m_dragging[i])
        {
            _SetSliderFromCursor(i);
            break;
        }
}

void CSettingsMenu::OnMouseButtonUp(int button)
{
    // The drag ends wherever the cursor is when the left button comes up.
    if (button == 0)
        std::fill(std::begin(m_dragging), std::end(m_dragging), uint8_t{0});
    for (CMenuCheckBox& box : m_checkBoxes)
        box.OnMouseButtonUp(button);
    CMenuDialogGeneric::OnMouseButtonUp(button);
}

// Sends the stored settings on to the graphics layer, the sound layer and the application.
// Defaults and Cancel need it because they overwrite several settings at once, without going
// through the sliders.
void CSettingsMenu::_ApplyImmediateSettings()
{
    const CGameSettings* settings = Settings();
    if (!settings)
        return;
    if (g_pGraphicsLayer)
    {
        g_pGraphicsLayer->SetGamma(settings->m_gamma);
        g_pGraphicsLayer->SetVSync(settings->m_vSync != 0);
    }
    ApplySlider(SliderEffects, settings->m_effectsVolume);
    ApplySlider(SliderMusic, settings->m_musicVolume);
    if (g_pApplicationManager)
        g_pApplicationManager->SetFullScreen(settings->m_fullScreen != 0);
}

void CSettingsMenu::OnButton(int index)
{
    CGameSettings* settings = Settings();
    switch (index)
    {
    case ButtonControls: SwitchTo(&m_controls, true); break;
    case ButtonDefaults:
        if (!settings)
            break;
        // The recommended values come first and the snapshot's are laid over them; the other way
        // round they would replace what the running level has to keep.
        settings->RestoreRecommended();
        if (!IsUnderMainMenu())
        {
            // The running level keeps what its disabled boxes show.
            settings->SetLayers(m_snapshot.middleLayer != 0, m_snapshot.background != 0);
            settings->SetParticlesDetail(m_snapshot.particlesDetail);
            settings->SetAnimationDetail(m_snapshot.animationDetail);
            settings->SetGraphicsDetail(m_snapshot.graphicsDetail);
            settings->SetColorDepth(m_snapshot.colorDepth);
        }
        // Defaults take effect at once, before OK. The snapshot is untouched, so Cancel can still
        // undo them.
        _ApplyImmediateSettings();
        _SetBoxesFromSettings();
        settings->SetGravity(settings->m_gravity != 0);
        break;
    case ButtonOk:
        // Closed first: the parent hears of it before anything changes.
        CMenuDialog::Close();
        if (!settings)
            break;
        // The boxes are read after the closing, so Close must leave their checks alone. Gamma and
        // the volumes are missing here because the sliders have stored them already.
        settings->m_vSync = m_checkBoxes[BoxVSync].IsChecked() ? 1 : 0;
        settings->m_fullScreen = m_checkBoxes[BoxFullScreen].IsChecked() ? 1 : 0;
        settings->SetGravity(m_checkBoxes[BoxGravity].IsChecked());
        // A group with no box checked (a value the group does not offer)
        // keeps its setting.
        for (int i = 0; i < BoxTotal; ++i)
            if (Boxes[i].group != Alone && m_checkBoxes[i].IsChecked())
                SetGroupValue(*settings, Boxes[i].group, Boxes[i].value);
        settings->SetLayers(m_checkBoxes[BoxMiddleLayer].IsChecked(), m_checkBoxes[BoxBackground].IsChecked());
        // Only these two need passing on; the sliders applied their values while they moved.
        if (g_pGraphicsLayer)
            g_pGraphicsLayer->SetVSync(settings->m_vSync != 0);
        if (g_pApplicationManager)
            g_pApplicationManager->SetFullScreen(settings->m_fullScreen != 0);
        break;
    case ButtonCancel:
        if (settings)
        {
            settings->m_vSync = m_snapshot.vSync;
            settings->m_gamma = m_snapshot.gamma;
            settings->m_musicVolume = m_snapshot.musicVolume;
            settings->m_effectsVolume = m_snapshot.effectsVolume;
            settings->SetParticlesDetail(m_snapshot.particlesDetail);
            settings->SetAnimationDetail(m_snapshot.animationDetail);
            settings->SetLayers(m_snapshot.middleLayer != 0, m_snapshot.background != 0);
            settings->SetGravity(m_snapshot.gravity != 0);
            settings->m_fullScreen = m_snapshot.fullScreen;
            settings->SetGraphicsDetail(m_snapshot.graphicsDetail);
            settings->SetColorDepth(m_snapshot.colorDepth);
            std::memcpy(settings->m_lastTypedName, m_snapshot.lastTypedName, sizeof settings->m_lastTypedName);
            // This has to follow the whole restoring, as it reads the settings and not the
            // snapshot.
            _ApplyImmediateSettings();
            // The next opening shows the settings, not the cancelled choices.
            _SetBoxesFromSettings();
        }
        // Unlike OK, Cancel closes last, so the parent hears of it with the old settings back in
        // place.
        CMenuDialog::Close();
        break;
    default: break;
    }
}
