#pragma once

#include "engine/app/GameWindow.h"
#include "engine/app/VexorApplicationManager.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/input/InputLayer.h"
#include "tests/support/lib/RecordingGraphicsDevice.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// The keys the menus know, by DirectInput scan code.
enum ScanCode
{
    Escape = 1,
    Backspace = 14,
    KeyA = 30,
    KeyB = 48,
    Enter = 28,
    LeftShift = 42,
    RightShift = 54,
    Space = 57,
    F11 = 87,
    PadEnter = 156,
    Up = 200,
    Left = 203,
    Right = 205,
    Down = 208,
};

class CKVSprite;
class CSpriteFrame;
class CMenuDialog;
class CKSVAudioBuffer;

// The game's application manager on the test Data folder's sprite pack
// (every picture the menus load, tools/TestDataSprites), its screens drawing through a recording device
// (the scene itself on an offscreen window, so that drawing begins), a
// bare keyboard whose held keys the test sets, the frame time in the test's
// hands and every click sound recorded.  Settings go to a temporary folder.
class MenuHarness
{
public:
    // Without graphics there is no graphics layer: no drawing, no fades.
    // Unless told not to, the main menu's state is entered at once, as the
    // game's start does after its splashes.
    explicit MenuHarness(bool graphics = true, bool enterMenu = true);
    ~MenuHarness();
    MenuHarness(const MenuHarness&) = delete;
    MenuHarness& operator=(const MenuHarness&) = delete;

    CVexorApplicationManager& App() { return *m_app; }

    // Input as the main loop raises it: a held key's key-down repeats on
    // every poll; a key-up once on release.
    void Press(int scanCode);
    void Release(int scanCode);
    // Pressed for one poll and let go.
    void Tap(int scanCode);
    void Poll();
    // The menu cursor moved there (full-screen motion), then the left
    // button pressed and let go.
    void MoveTo(int x, int y);
    void Click(int x, int y);

    // Poll, then one frame (Update and Render) of the given length.
    void Step(int frames = 1, double milliseconds = 10.0);
    // Frames until no fade runs and no switch waits.
    void Settle();

    // What was drawn with a sprite's first frame, or a font's picture,
    // since the last ClearDraws.
    std::vector<RecordingGraphicsDevice::DrawCall> DrawsOf(const CKVSprite& sprite) const;
    std::vector<RecordingGraphicsDevice::DrawCall> DrawsOf(const CSpriteFrame* frame) const;
    const std::vector<RecordingGraphicsDevice::DrawCall>& Draws() const { return m_device->m_draws; }
    void ClearDraws() { m_device->m_draws.clear(); }
    // Textures alive on the recording device.
    int LiveTextures() const;

    struct Sound
    {
        const CMenuDialog* dialog;
        bool press; // else the hover sound
    };
    std::vector<Sound> TakeSounds();

    DebugOutputCapture m_output;

private:
    std::string m_previousDataHome;
    bool m_hadDataHome = false;
    TempFolder m_folder;
    mutable ScopedRecordingDevice m_device;
    std::unique_ptr<CVexorApplicationManager> m_app;
    CGameWindow m_window;
    std::unique_ptr<CGraphicsLayer> m_graphics;
    CInputLayer m_input;
    std::set<int> m_held;
};
