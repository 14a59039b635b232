/*
 * Drives the settings dialog through simulated mouse and keyboard input, then compares three
 * places a setting can live: the settings record, the values published to the graphics layer,
 * sound layer, application and detail globals, and what the next frame draws. Slider presses reach
 * the record and the layers at once, while a clicked box takes effect when OK applies it. Defaults
 * applies its values with the dialog still open, and Escape puts back what the opening found. The
 * record feeds the boxes when the dialog loads, so a test that edits the record reloads and
 * reopens before it clicks. The same dialog is also run under a parent other than the main menu,
 * where the detail boxes must not react.
 */
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/LibraryFile.h"
#include "engine/sound/SoundLayer.h"
#include "frontend/InGameMenu.h"
#include "frontend/MenuScreen.h"
#include "frontend/SettingsMenu.h"
#include "tests/frontend/DrawnText.h"
#include "tests/frontend/JournalDialog.h"
#include "tests/frontend/MenuHarness.h"
#include "tests/frontend/PlayFixture.h"
#include "tools/TestDataSounds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace
{
// A sound layer with the test Data folder's library, made before the
// menus load their sounds and removed after them.  Without a device it is
// as a start without a sound card leaves it: there, but silent.
class MenuSound
{
public:
    // The library is written and opened before the layer exists, because the layer is handed a
    // plain pointer to it at the end. A failed step is reported but does not stop the constructor.
    explicit MenuSound(bool device)
    {
        const std::string path = m_folder.File("CrestwingSFX.kap");
        EXPECT_TRUE(WriteTestSoundLibrary(path));
        EXPECT_TRUE(m_library.Open(path.c_str()));
        m_layer = std::make_unique<CSoundLayer>();
        // The silent case shuts the layer down and then sets the global to it, so code under test
        // finds a layer object whose IsSoundAvailable is false rather than no layer at all.
        if (!device)
        {
            m_layer->Shutdown();
            g_pSoundLayer = m_layer.get();
        }
        EXPECT_EQ(m_layer->IsSoundAvailable(), device) << "ctest runs with ALSOFT_DRIVERS=null";
        // The layer does not own the library. Members are destroyed in reverse order, so the layer
        // goes first, then the library, then the folder holding its file; reordering the members
        // would break that.
        m_layer->m_pLibrary = &m_library;
    }
    CSoundLayer& Layer() { return *m_layer; }

private:
    TempFolder m_folder;
    CLibraryFile m_library{true};
    std::unique_ptr<CSoundLayer> m_layer;
};

// The main menu's settings dialog, opened, on a sound layer with or without
// a device.
template <bool SoundDevice> class SettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override { Open(); }
    // The current dialog is a static pointer that outlives the test, so it is moved off the
    // settings dialog while the harness that holds both menus still exists.
    void TearDown() override { CMenuDialog::SwitchTo(&MainMenu(), false); }

    CMainMenu& MainMenu() { return harness.App().m_menuScreen.m_mainMenu; }
    CSettingsMenu& Dialog() { return MainMenu().m_settings; }
    CGameSettings& Record() { return harness.App().m_settings; }
    static CMenuDialog* Current() { return CMenuDialog::s_pCurrentDialog; }

    // As a menu visit does: set up from the settings as they now are.
    void Reload()
    {
        // Load fills the boxes from the record, so changes a test makes directly to the record
        // show in the boxes only after this. It does not open the dialog; tests that need both
        // call Open afterwards.
        Dialog().Unload();
        Dialog().Load();
    }
    void Open()
    {
        // Going through the main menu first makes the second switch a real opening even when the
        // settings dialog is already current. That matters because Cancel goes back to the values
        // found at the opening.
        CMenuDialog::SwitchTo(&MainMenu(), false);
        CMenuDialog::SwitchTo(&Dialog(), false);
        harness.ClearDraws();
    }
    // The left button pressed at (x, y) relative to the frame, held.
    void PressAt(int x, int y)
    {
        // The coordinates are relative to the dialog, so the frame's corner is added here. The
        // move has to come before the press, since the press carries only a button number and acts
        // where the cursor is.
        harness.MoveTo(Dialog().m_left + x, Dialog().m_top + y);
        harness.App().OnMouseButtonDown(0);
    }
    void ReleaseMouse() { harness.App().OnMouseButtonUp(0); }
    void ClickAt(int x, int y)
    {
        PressAt(x, y);
        ReleaseMouse();
    }
    // The middle of a box's cell.
    void ClickBox(int index)
    {
        CMenuCheckBox& box = Dialog().m_checkBoxes[index];
        int32_t cellX = box.m_x;
        // When the label stands before the cell, the cell starts after the measured text and a gap
        // of 10. A label 60 wide at x 100 puts the cell at 170 and the click at 178.
        if (!box.m_boxFirst)
        {
            int32_t width = 0, height = 0;
            g_pGraphicsLayer->m_pCurrentFont->MeasureText(box.m_label.CStr(), width, height);
            cellX += width + 10;
        }
        harness.Click(cellX + 8, box.m_y + 12);
    }
    // By the keyboard, which leaves the full-screen flag alone.
    void Press(int button)
    {
        // Setting the selection directly spares the tests from tabbing to a button, so they do not
        // depend on the order in which keys walk through the dialog.
        Dialog().m_selection = button;
        harness.Tap(Enter);
    }
    // The next frame's three sliders: bars and knobs in their rows, each
    // knob at its x, each slider in its colour.
    void ExpectSliders(const float (&knobX)[3], const uint32_t (&colour)[3])
    {
        // Earlier draws are dropped so that exactly one frame is counted. The size checks guard
        // the indexing below; when one fails, only this helper returns and the calling test goes
        // on.
        harness.ClearDraws();
        harness.Step();
        auto bars = harness.DrawsOf(Dialog().m_barSprite);
        auto knobs = harness.DrawsOf(Dialog().m_knobSprite);
        ASSERT_EQ(bars.size(), 3u);
        ASSERT_EQ(knobs.size(), 3u);
        // Draws are matched by position: index 0 is gamma, 1 music, 2 effects. Bars are 34 apart
        // and knobs 33, so the two need separate formulas.
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(bars[i].translation.x, 418.0f);
            EXPECT_EQ(bars[i].translation.y, static_cast<float>(104 + 34 * i));
            EXPECT_EQ(bars[i].colour, colour[i]) << i;
            EXPECT_EQ(knobs[i].translation.x, knobX[i]) << i;
            EXPECT_EQ(knobs[i].translation.y, static_cast<float>(94 + 33 * i)) << i;
            EXPECT_EQ(knobs[i].colour, colour[i]) << i;
        }
    }
    // What the last frame wrote there with the current font.
    std::string TextAt(int x, int y)
    {
        CBitmapFont& font = *g_pGraphicsLayer->m_pCurrentFont;
        auto found = TextsAt(ReadTexts(harness.Draws(), font), x, y);
        // With no text or several at the place, the count comes back in brackets, so a failed
        // comparison shows what was found instead of reading past an empty list.
        return found.size() == 1 ? found[0].text : "(" + std::to_string(found.size()) + " texts)";
    }
    std::string Drawn(const char* text) { return Drawable(*g_pGraphicsLayer->m_pCurrentFont, text); }
    std::vector<bool> Checks()
    {
        std::vector<bool> checks;
        for (const CMenuCheckBox& box : Dialog().m_checkBoxes)
            checks.push_back(box.IsChecked());
        return checks;
    }

    // Declared before the harness, so the sound layer is there when the harness builds its menus
    // and is destroyed after them. Swapping these two members would reverse both.
    MenuSound sound{SoundDevice};
    MenuHarness harness;
};

// TEST_F builds identifiers from the fixture's name, so each variant of the template needs a plain
// class name of its own.
class Settings : public SettingsFixture<true>
{
};
class SettingsWithoutSound : public SettingsFixture<false>
{
};

TEST_F(Settings, APressOnASliderSetsAndAppliesItsValue)
{
    // Values follow (x - 214) / 164 of the range, 250 for gamma and 100 for the volumes. At x 296
    // that is 82 / 164, one half: gamma 125 or volume 50. The area that takes a press is a little
    // wider than the scale, so 211 and 386 still count and are held to the ends, while 210 and 387
    // miss.
    struct Case
    {
        int x, y;
        int32_t gamma, music, effects; // the settings afterwards
    } cases[] = {
        {296, 39, 125, 81, 69}, {296, 72, 128, 50, 69}, {296, 105, 128, 81, 50},
        {211, 39, 0, 81, 69},   {386, 39, 250, 81, 69}, {386, 72, 128, 100, 69},
        {211, 105, 128, 81, 0}, // the ends
        {296, 23, 128, 81, 69}, {296, 55, 128, 81, 69}, {210, 39, 128, 81, 69},
        {387, 39, 128, 81, 69}, {296, 88, 128, 81, 69}, {296, 121, 128, 81, 69}, // the edges take nothing
    };
    for (const Case& c : cases)
    {
        // Record and layers are both set back for each case, so a value left by the previous press
        // cannot pass for the result of this one, and the two sliders not pressed can be checked
        // as well.
        Record().m_gamma = 128;
        Record().m_musicVolume = 81;
        Record().m_effectsVolume = 69;
        g_pGraphicsLayer->SetGamma(128);
        sound.Layer().SetMusicVolume(0.81f);
        sound.Layer().SetEffectsVolume(0.69f);
        ClickAt(c.x, c.y);
        const std::string at = std::to_string(c.x) + ", " + std::to_string(c.y);
        EXPECT_EQ(Record().m_gamma, c.gamma) << at;
        EXPECT_EQ(Record().m_musicVolume, c.music) << at;
        EXPECT_EQ(Record().m_effectsVolume, c.effects) << at;
        EXPECT_EQ(g_pGraphicsLayer->m_gamma, c.gamma) << at;
        EXPECT_EQ(sound.Layer().m_musicVolume, c.music == 81 ? 0.81f : static_cast<float>(c.music) / 100.0f) << at;
        EXPECT_EQ(sound.Layer().m_effectsVolume, c.effects == 69 ? 0.69f : static_cast<float>(c.effects) / 100.0f)
            << at;
    }
    // The last cases all miss, so the volume is still the one set by hand. The press after it
    // shows the layer changing with the slider, before any OK.
    EXPECT_EQ(sound.Layer().m_musicVolume, 0.81f);
    ClickAt(296, 72);
    EXPECT_EQ(sound.Layer().m_musicVolume, 0.5f);
    EXPECT_EQ(Current(), &Dialog()) << "a slider's press presses no button";
}

TEST_F(Settings, ADragFollowsTheCursorHoldsAtTheEndsAndEndsWithTheRelease)
{
    // Once a press has caught a slider, only x counts: y 300 is far from its row and the value
    // still follows. Positions beyond the scale are held at 0 and 250. At x 255 the share is 41 /
    // 164, a quarter of 250, and 62.5 is cut to 62.
    PressAt(296, 39);
    EXPECT_EQ(Record().m_gamma, 125);
    harness.MoveTo(Dialog().m_left + 100, Dialog().m_top + 300); // far off the bar
    EXPECT_EQ(Record().m_gamma, 0);
    EXPECT_EQ(g_pGraphicsLayer->m_gamma, 0);
    harness.MoveTo(Dialog().m_left + 500, Dialog().m_top + 39);
    EXPECT_EQ(Record().m_gamma, 250);
    harness.MoveTo(Dialog().m_left + 255, Dialog().m_top + 39);
    EXPECT_EQ(Record().m_gamma, 62);
    ReleaseMouse();
    harness.MoveTo(Dialog().m_left + 296, Dialog().m_top + 39);
    EXPECT_EQ(Record().m_gamma, 62) << "the release ended the drag";

    // The cursor is then moved to gamma's row, at y 39, with the effects slider still held, so a
    // slider chosen by the cursor's row instead of by the press would change gamma here.
    PressAt(300, 105);
    harness.MoveTo(Dialog().m_left + 10, Dialog().m_top + 39);
    EXPECT_EQ(Record().m_effectsVolume, 0);
    EXPECT_EQ(sound.Layer().m_effectsVolume, 0.0f);
    EXPECT_EQ(Record().m_gamma, 62) << "only the dragged slider follows";
    ReleaseMouse();
}

TEST_F(Settings, KnobsBarsAndLabelsStandAtTheirPlaces)
{
    // 128, 81 and 69 at left + 214 + v x 164 / m.
    ExpectSliders({497, 546, 527}, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu});
    // Places are screen coordinates, not relative to the frame like those of ClickAt.
    const struct
    {
        int x, y;
        const char* text;
    } labels[] = {
        {224, 99, "Gamma"},           {224, 133, "Music Volume"},      {224, 167, "SFX Volume"},
        {224, 201, "Color Depth:"},   {416, 296, "Particles System:"}, {224, 356, "Graphics Details:"},
        {224, 466, "Animation Details:"}, {224, 270, "Layers:"},
    };
    for (const auto& label : labels)
        EXPECT_EQ(TextAt(label.x, label.y), Drawn(label.text));
}

TEST_F(SettingsWithoutSound, TheVolumeSlidersAreFadedAtZeroAndDoNotReact)
{
    // Gamma as ever.
    ExpectSliders({497, 414, 414}, {0xFFFFFFFFu, 0x80FFFFFFu, 0x80FFFFFFu});
    // Without a device the labels gain a mark and the knobs stand at the zero end, x 414, but the
    // record keeps its 81 and 69. Showing zero must not write zero, or the saved volumes would be
    // lost on a start without sound.
    EXPECT_EQ(TextAt(224, 133), Drawn("Music Volume (X)"));
    EXPECT_EQ(TextAt(224, 167), Drawn("SFX Volume (X)"));

    ClickAt(296, 72);
    ClickAt(296, 105);
    EXPECT_EQ(Record().m_musicVolume, 81);
    EXPECT_EQ(Record().m_effectsVolume, 69);
    ClickAt(296, 39);
    EXPECT_EQ(Record().m_gamma, 125);
}

TEST_F(Settings, OkClosesAndThenAppliesTheBoxes)
{
    using B = CSettingsMenu;
    // Each case first sets a value other than the one expected, so the result can only come from
    // the clicked box. The layer cases start with both layers on, which makes the click clear one
    // of them.
    struct Case
    {
        int box;
        std::function<void(CGameSettings&)> before;
        std::function<int()> applied; // the published value afterwards
        int expected;
    } cases[] = {
        {B::BoxParticlesHigh, [](CGameSettings& s) { s.SetParticlesDetail(0); }, [] { return ParticlesDetail; }, 3},
        {B::BoxParticlesMedium, [](CGameSettings& s) { s.SetParticlesDetail(0); }, [] { return ParticlesDetail; }, 2},
        {B::BoxParticlesLow, [](CGameSettings& s) { s.SetParticlesDetail(0); }, [] { return ParticlesDetail; }, 1},
        {B::BoxParticlesOff, [](CGameSettings& s) { s.SetParticlesDetail(3); }, [] { return ParticlesDetail; }, 0},
        {B::BoxGraphicsHigh, [](CGameSettings& s) { s.SetGraphicsDetail(0); }, [] { return GraphicsDetail; }, 2},
        {B::BoxGraphicsMedium, [](CGameSettings& s) { s.SetGraphicsDetail(0); }, [] { return GraphicsDetail; }, 1},
        {B::BoxGraphicsLow, [](CGameSettings& s) { s.SetGraphicsDetail(2); }, [] { return GraphicsDetail; }, 0},
        {B::BoxAnimationHigh, [](CGameSettings& s) { s.SetAnimationDetail(0); }, [] { return AnimationDetail; }, 2},
        {B::BoxAnimationMedium, [](CGameSettings& s) { s.SetAnimationDetail(0); }, [] { return AnimationDetail; }, 1},
        {B::BoxAnimationLow, [](CGameSettings& s) { s.SetAnimationDetail(2); }, [] { return AnimationDetail; }, 0},
        {B::Box16Bit, [](CGameSettings& s) { s.SetColorDepth(2); }, [] { return g_pGraphicsLayer->m_textureBitDepth; },
         16},
        {B::Box32Bit, [](CGameSettings& s) { s.SetColorDepth(1); }, [] { return g_pGraphicsLayer->m_textureBitDepth; },
         32},
        {B::BoxMiddleLayer, [](CGameSettings& s) { s.SetLayers(true, true); }, [] { return int{MiddleLayerOn}; }, 0},
        {B::BoxBackground, [](CGameSettings& s) { s.SetLayers(true, true); }, [] { return int{BackgroundOn}; }, 0},
        {B::BoxGravity, [](CGameSettings& s) { s.SetGravity(false); }, [] { return int{GravityOn}; }, 1},
        {B::BoxVSync, [](CGameSettings& s) { s.m_vSync = 0; }, [] { return int{g_pGraphicsLayer->m_vSync}; }, 1},
        {B::BoxFullScreen, [](CGameSettings& s) { s.m_fullScreen = 1; },
         [this] { return int{harness.App().m_fullScreen}; }, 0},
    };
    // The order matters: the record is changed, Reload brings the boxes in line, Open starts a
    // visit, and only then does the click differ from what the boxes held. OK closes the dialog,
    // so each round has to open it again.
    for (const Case& c : cases)
    {
        c.before(Record());
        Reload();
        Open();
        ClickBox(c.box);
        Press(CSettingsMenu::ButtonOk);
        EXPECT_EQ(c.applied(), c.expected) << Dialog().m_checkBoxes[c.box].m_label.CStr() << " (box " << c.box << ")";
    }
    // The record carries over between cases, and every OK applies all the boxes. Particles are
    // still 0 from their last case, so the later rounds did not disturb a group they never
    // clicked.
    EXPECT_EQ(Record().m_particlesDetail, 0);
    EXPECT_EQ(Record().m_colorDepth, 2);
    EXPECT_EQ(Record().m_gravity, 1);
    EXPECT_EQ(Record().m_fullScreen, 0);
    harness.Settle();
    EXPECT_EQ(Current(), &MainMenu());
}

// Hears the settings close, and what they were at that moment.
class SpyParent : public JournalDialog
{
public:
    using JournalDialog::JournalDialog;
    // The base class writes its journal entry first. GravityOn is then read during the call, which
    // is what lets a test tell whether the boxes were applied before or after the parent was told.
    void OnChildClosed(CMenuDialog* child) override
    {
        JournalDialog::OnChildClosed(child);
        gravityWhenClosed = GravityOn;
    }
    // Starts at a value gravity never takes here, so a parent that was not told at all is not
    // mistaken for one that saw 0 or 1.
    uint8_t gravityWhenClosed = 9;
};

TEST_F(Settings, DuringPlayTheDetailBoxesAreFadedAndInertAndDefaultsKeepsThem)
{
    // The order of these locals matters: the dialog points at its parent and the parent writes to
    // the journal, so each is declared after what it uses and destroyed before it.
    Journal journal;
    SpyParent game("game", journal);
    CSettingsMenu play;
    play.m_pParent = &game;
    // The values are chosen to differ from what Defaults would set, such as particles 1 against
    // the usual 3. If they matched, an unwanted change by Defaults would go unseen.
    Record().SetParticlesDetail(1);
    Record().SetAnimationDetail(0);
    Record().SetGraphicsDetail(1);
    Record().SetColorDepth(1);
    Record().SetLayers(false, true);
    Record().SetGravity(false);
    play.Load();
    EXPECT_FALSE(play.IsUnderMainMenu());
    EXPECT_TRUE(Dialog().IsUnderMainMenu());
    for (int i = 0; i < CSettingsMenu::BoxTotal; ++i)
        EXPECT_EQ(play.m_checkBoxes[i].m_enabled, i < CSettingsMenu::FirstDetailBox ? 1 : 0) << i;

    CMenuDialog::SwitchTo(&play, false);
    harness.ClearDraws();
    harness.Step();
    // Draws are picked out by texture, because boxes may share one. The break counts a draw once
    // even when several boxes match its texture, and boxes without a first frame are passed over.
    std::vector<uint32_t> cells;
    for (const auto& draw : harness.Draws())
        for (const CMenuCheckBox& box : play.m_checkBoxes)
            if (box.m_sprite.m_pFirstFrame && draw.texture == box.m_sprite.m_pFirstFrame->m_pTexture)
            {
                cells.push_back(draw.colour);
                break;
            }
    ASSERT_EQ(cells.size(), 17u);
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i], i < CSettingsMenu::FirstDetailBox ? 0xFFFFFFFFu : 0x80FFFFFFu) << i;

    // The checks are copied before the clicks, because the boxes themselves are what the clicks
    // might change. Checks() cannot serve here, since it reads the main menu's dialog and not this
    // one.
    const std::vector<bool> before = [&] {
        std::vector<bool> checks;
        for (const CMenuCheckBox& box : play.m_checkBoxes)
            checks.push_back(box.IsChecked());
        return checks;
    }();
    for (int i = CSettingsMenu::FirstDetailBox; i < CSettingsMenu::BoxTotal; ++i)
    {
        const CMenuCheckBox& box = play.m_checkBoxes[i];
        harness.Click(box.m_x + 8, box.m_y + 12);
        EXPECT_EQ(box.IsChecked(), before[i]) << i;
    }

    // The recommendations are raised above the current detail and depth, which gives Defaults
    // something to change; the level's own values must survive all the same.
    Record().m_recommendedGraphicsDetail = 2;
    Record().m_recommendedColorDepth = 2;
    play.m_selection = CSettingsMenu::ButtonDefaults;
    harness.Tap(Enter);
    EXPECT_EQ(Record().m_gamma, 128);
    EXPECT_EQ(ParticlesDetail, 1);
    EXPECT_EQ(AnimationDetail, 0);
    EXPECT_EQ(GraphicsDetail, 1);
    EXPECT_EQ(Record().m_colorDepth, 1);
    // Depth 1 in the record stands for 16-bit textures and 2 for 32-bit, so the recommended 2 was
    // not applied.
    EXPECT_EQ(g_pGraphicsLayer->m_textureBitDepth, 16);
    EXPECT_EQ(MiddleLayerOn, 0);
    EXPECT_EQ(BackgroundOn, 1);

    // Gravity's box still works; OK tells the parent before it applies it.
    const CMenuCheckBox& gravity = play.m_checkBoxes[CSettingsMenu::BoxGravity];
    int32_t width = 0, height = 0;
    g_pGraphicsLayer->m_pCurrentFont->MeasureText(gravity.m_label.CStr(), width, height);
    // Gravity's label stands before its cell, so 18 is the gap of 10 plus 8 to the cell's middle,
    // as in ClickBox.
    harness.Click(gravity.m_x + width + 18, gravity.m_y + 12);
    EXPECT_TRUE(gravity.IsChecked());
    // Emptied so that the comparison below sees only what OK causes, not entries from the opening
    // or from Defaults.
    journal.clear();
    play.m_selection = CSettingsMenu::ButtonOk;
    harness.Tap(Enter);
    EXPECT_EQ(journal, Journal{"game child closed"});
    EXPECT_EQ(game.gravityWhenClosed, 0);
    EXPECT_EQ(GravityOn, 1);
    // The dialog is a local of this test. It must stop being the current one before it is unloaded
    // and destroyed, or the static pointer would be left on a dead object.
    CMenuDialog::SwitchTo(&MainMenu(), false);
    play.Unload();
}

TEST_F(Settings, ARadioBoxStaysCheckedAndAnotherTakesTheCheck)
{
    using B = CSettingsMenu;
    ASSERT_EQ(Record().m_particlesDetail, 3);
    ClickBox(B::BoxParticlesHigh);
    EXPECT_TRUE(Dialog().m_checkBoxes[B::BoxParticlesHigh].IsChecked()) << "clicked while checked";
    ClickBox(B::BoxParticlesLow);
    // Relies on the four particle boxes having consecutive indices from High to Off. Exactly one
    // of them may be checked after the click.
    for (int i = B::BoxParticlesHigh; i <= B::BoxParticlesOff; ++i)
        EXPECT_EQ(Dialog().m_checkBoxes[i].IsChecked(), i == B::BoxParticlesLow) << i;
    EXPECT_TRUE(Dialog().m_checkBoxes[B::BoxGraphicsHigh].IsChecked()) << "another group keeps its check";

    // Colour depth 0 (a fresh record's) checks neither depth box; OK then
    // leaves it as it is.
    ASSERT_EQ(Record().m_colorDepth, 0);
    EXPECT_FALSE(Dialog().m_checkBoxes[B::Box16Bit].IsChecked());
    EXPECT_FALSE(Dialog().m_checkBoxes[B::Box32Bit].IsChecked());
    Press(B::ButtonOk);
    // With neither box of the pair checked there is no choice to apply. OK must not turn that into
    // depth 1 or 2, while the particles choice made in the same visit is still stored.
    EXPECT_EQ(Record().m_colorDepth, 0);
    EXPECT_EQ(Record().m_particlesDetail, 1);
}

TEST_F(Settings, DefaultsRestoresTheRecommendedValuesAndAppliesThem)
{
    // Every value set here is unlike its default, and the application starts in full screen
    // against a recommendation of windowed, so each expectation below needs Defaults to have
    // acted.
    Record().m_gamma = 50;
    Record().m_musicVolume = 10;
    Record().m_effectsVolume = 20;
    Record().SetGravity(true);
    Record().SetParticlesDetail(0);
    Record().m_recommendedFullScreen = 0;
    Record().m_recommendedVSync = 1;
    harness.App().m_fullScreen = 1;
    Reload();
    Open();
    Press(CSettingsMenu::ButtonDefaults);
    // Defaults applies without closing, so the globals and layers checked below have changed
    // before any OK.
    EXPECT_EQ(Current(), &Dialog());
    EXPECT_EQ(Record().m_gamma, 128);
    EXPECT_EQ(Record().m_musicVolume, 81);
    EXPECT_EQ(Record().m_effectsVolume, 69);
    EXPECT_EQ(Record().m_gravity, 0);
    EXPECT_EQ(GravityOn, 0);
    EXPECT_EQ(ParticlesDetail, 3);
    EXPECT_EQ(g_pGraphicsLayer->m_gamma, 128);
    EXPECT_EQ(g_pGraphicsLayer->m_vSync, 1);
    EXPECT_EQ(sound.Layer().m_musicVolume, 0.81f);
    EXPECT_EQ(sound.Layer().m_effectsVolume, 0.69f);
    EXPECT_EQ(harness.App().m_fullScreen, 0);
    // The boxes show the new values, as a fresh visit would.
    const std::vector<bool> shown = Checks();
    // The shown boxes had to be copied first, since Reload refills them from the record. Equal
    // lists mean that Defaults updated the boxes along with the record.
    Reload();
    EXPECT_EQ(shown, Checks());
    EXPECT_FALSE(Dialog().m_checkBoxes[CSettingsMenu::BoxGravity].IsChecked());
    EXPECT_TRUE(Dialog().m_checkBoxes[CSettingsMenu::BoxVSync].IsChecked());
}

TEST_F(Settings, CancelRestoresAndAppliesWhatTheOpeningFound)
{
    // The recommendation is the opposite of the current window mode, which makes Defaults switch
    // to full screen and gives Cancel a switch to undo.
    Record().m_recommendedFullScreen = 1;
    Record().m_fullScreen = 0;
    Record().SetGraphicsDetail(1);
    Record().SetColorDepth(1);
    std::strcpy(Record().m_lastTypedName, "Ace");
    harness.App().m_fullScreen = 0;
    Reload();
    Open();
    // Taken right after the opening, the state Cancel has to return to, and compared again once
    // the dialog has been reopened.
    const std::vector<bool> opened = Checks();

    ClickAt(296, 39);  // gamma 125
    ClickAt(211, 72);  // music 0
    ClickAt(386, 105); // effects 100
    ClickBox(CSettingsMenu::BoxParticlesOff);
    Press(CSettingsMenu::ButtonDefaults);
    harness.App().m_fullScreen = 1; // as Defaults left it; the test's clicks move the cursor in full screen
    // These show that Defaults really changed the window mode, the detail and the name. Without
    // them the checks after Escape could pass with nothing restored.
    ASSERT_EQ(Record().m_fullScreen, 1);
    ASSERT_EQ(Record().m_graphicsDetail, 2);
    ASSERT_EQ(Record().m_lastTypedName[0], '\0');
    harness.Tap(Escape);

    EXPECT_EQ(Record().m_gamma, 128);
    EXPECT_EQ(Record().m_musicVolume, 81);
    EXPECT_EQ(Record().m_effectsVolume, 69);
    EXPECT_EQ(g_pGraphicsLayer->m_gamma, 128);
    EXPECT_EQ(sound.Layer().m_musicVolume, 0.81f);
    EXPECT_EQ(sound.Layer().m_effectsVolume, 0.69f);
    // Also what Defaults changes besides: windowed again, the detail, the
    // depth and the name as they were.
    EXPECT_EQ(Record().m_fullScreen, 0);
    EXPECT_EQ(harness.App().m_fullScreen, 0);
    EXPECT_EQ(GraphicsDetail, 1);
    EXPECT_EQ(g_pGraphicsLayer->m_textureBitDepth, 16);
    EXPECT_STREQ(Record().m_lastTypedName, "Ace");
    harness.Settle();
    EXPECT_EQ(Current(), &MainMenu());

    // Reopened, the boxes show the settings, and OK applies them unchanged.
    Open();
    // There is no Reload before this opening, so the boxes must match again without the test's
    // help, after a click on particles "Off" and after Defaults.
    EXPECT_EQ(Checks(), opened);
    Press(CSettingsMenu::ButtonOk);
    EXPECT_EQ(ParticlesDetail, 3);
    EXPECT_EQ(Record().m_fullScreen, 0);
}

TEST_F(Settings, CancelAfterAVisitToTheControlsRestoresTheOpeningsGamma)
{
    ClickAt(296, 39);
    ASSERT_EQ(Record().m_gamma, 125);
    // Coming back from the controls makes the settings current a second time. If that counted as a
    // new opening, Cancel would restore the 125 set before the visit instead of the first
    // opening's 128.
    Press(CSettingsMenu::ButtonControls);
    harness.Settle();
    ASSERT_EQ(Current(), &Dialog().m_controls);
    Dialog().m_controls.m_selection = CControlsMenu::ButtonOk;
    harness.Tap(Enter);
    harness.Settle();
    ASSERT_EQ(Current(), &Dialog());
    harness.Tap(Escape);
    EXPECT_EQ(Record().m_gamma, 128);
    EXPECT_EQ(g_pGraphicsLayer->m_gamma, 128);
}
} // namespace

// The in-game menu's own settings, during a level: the boxes the level
// was loaded with stay as they are, whatever is clicked or restored.
TEST(SettingsInPlay, TheDetailBoxesOfTheInGameMenusSettingsKeepTheLevelsDetail)
{
    PlayFixture play;
    CGameSettings& record = play.world.App().m_settings;
    // Particles 1 is set before the menu is opened and differs from the default 3, and gamma 60
    // differs from 128. One must stay and the other must change when Defaults is pressed.
    record.SetParticlesDetail(1);
    record.m_gamma = 60;
    play.Tap(PlayKey::Escape);
    CInGameMenu& menu = play.world.Game().m_menuHolder.m_menu;
    ASSERT_EQ(CMenuDialog::s_pCurrentDialog, &menu);
    menu.m_selection = CInGameMenu::ButtonSettings;
    play.Tap(PlayKey::Enter);
    play.Settle();
    CSettingsMenu& dialog = menu.m_settings;
    ASSERT_EQ(CMenuDialog::s_pCurrentDialog, &dialog);
    EXPECT_FALSE(dialog.IsUnderMainMenu());
    for (int i = 0; i < CSettingsMenu::BoxTotal; ++i)
        EXPECT_EQ(dialog.m_checkBoxes[i].m_enabled, i < CSettingsMenu::FirstDetailBox ? 1 : 0) << i;

    // The pointer moved onto particles "Low" and clicked there.
    const CMenuCheckBox& low = dialog.m_checkBoxes[CSettingsMenu::BoxParticlesLow];
    // High is the box that gets clicked, and Low the one that must keep its check.
    const CMenuCheckBox& high = dialog.m_checkBoxes[CSettingsMenu::BoxParticlesHigh];
    ASSERT_TRUE(low.IsChecked());
    play.world.App().m_fullScreen = 1; // the pointer follows the relative motion
    // Mouse motion is relative here, so the distance from the cursor to the middle of the cell is
    // passed, not the place itself. A frame must run before the cursor's position can be checked.
    play.world.MoveMouse(high.m_x + 8 - CMenuDialog::s_cursorX, high.m_y + 12 - CMenuDialog::s_cursorY);
    play.world.Step();
    ASSERT_EQ(CMenuDialog::s_cursorX, high.m_x + 8);
    // Press and release each get a frame of their own, so the dialog sees the button held and then
    // let go.
    play.world.PressButton(0);
    play.world.Step();
    play.world.ReleaseButton(0);
    play.world.Step();
    EXPECT_TRUE(low.IsChecked());
    EXPECT_FALSE(high.IsChecked());

    dialog.m_selection = CSettingsMenu::ButtonDefaults;
    play.Tap(PlayKey::Enter);
    // Gamma going from 60 to 128 proves that the button worked, so the unchanged particles detail
    // below is a refusal and not a missed key press.
    EXPECT_EQ(record.m_gamma, 128);
    EXPECT_EQ(ParticlesDetail, 1);
    dialog.m_selection = CSettingsMenu::ButtonOk;
    play.Tap(PlayKey::Enter);
    play.Settle();
    EXPECT_EQ(CMenuDialog::s_pCurrentDialog, &menu) << "back to the in-game menu";
    EXPECT_EQ(ParticlesDetail, 1);
    EXPECT_EQ(record.m_particlesDetail, 1);
}
