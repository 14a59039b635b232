#pragma once

#include "engine/sound/KSVAudioBuffer.h"
#include "frontend/MenuButton.h"

#include <cstdint>
#include <memory>

// The base of every menu: a list of image buttons with keyboard and mouse
// navigation, a parent to return to and two click sounds.  One dialog at a
// time is current: the screens pass it every input event and draw it, and
// dialogs hand control on with SwitchTo.  Dialogs are long-lived members of
// their screens, loaded when shown.
//
// OnButton and Close may change the game state and so unload the dialog
// that runs them: nothing touches a dialog's buttons after either returns.
class CMenuDialog
{
public:
    static constexpr int32_t GenericButtonWidth = 158;
    static constexpr int32_t GenericButtonHeight = 27;
    // The name tables of dialogs whose buttons are all generic ones; long
    // enough for the largest of them.
    static constexpr int32_t GenericTableSize = 16;
    static const char* const GenericButtonSprites[GenericTableSize];
    static const char* const GenericButtonHighlightSprites[GenericTableSize];
    // The menu cursor is kept this far from the right and bottom edges.
    static constexpr int32_t CursorMaxX = 800 - 32;
    static constexpr int32_t CursorMaxY = 600 - 32;
    // Where every screen's Enter puts the menu cursor, clear of every button.
    static constexpr int32_t CursorStartX = 507;
    static constexpr int32_t CursorStartY = 390;

    CMenuDialog();
    virtual ~CMenuDialog();
    CMenuDialog(const CMenuDialog&) = delete;
    CMenuDialog& operator=(const CMenuDialog&) = delete;

    // The operations every dialog may override, in the order the game's
    // dialogs rely on.
    virtual void OnMouseButtonDown(int button);
    virtual void OnMouseButtonUp(int button);
    virtual void OnMouseMove(int dx, int dy);
    virtual void OnKeyUp(int scanCode);
    virtual void OnKeyDown(int scanCode);
    // The Escape action: back to the parent.
    virtual void Close();
    virtual void Load();
    // Harmless on a dialog that is not loaded.
    virtual void Unload();
    // Unless a dialog says otherwise, its buttons are generic ones
    // ("GenericButton", 158 x 27).
    virtual const char* const* GetButtonSprites() { return GenericButtonSprites; }
    virtual const char* const* GetButtonHighlightSprites() { return GenericButtonHighlightSprites; }
    virtual int GetButtonCount() = 0;
    virtual void GetButtonSize(int& width, int& height) { GetGenericButtonSize(width, height); }
    virtual void Render();
    virtual void OnButton(int index) = 0;
    virtual void OnActivate() {}
    virtual void OnChildClosed(CMenuDialog*) {}
    virtual void OnDeactivate() {}

    // For an Escape that presses a button.
    void PressFirstButton() { OnButton(0); }
    void PressSecondButton() { OnButton(1); }
    static void GetGenericButtonSize(int& width, int& height);

    // n fresh buttons in place of the old ones.
    void CreateButtons(int n);
    // The first enabled button whose rectangle holds the point strictly
    // inside its edges, else -1.
    int HitTest(int x, int y) const;

    // A dialog current now or after a fade.
    static void SwitchTo(CMenuDialog* dialog, bool fade);
    // Completes a pending faded switch once its fade-out has ended.
    static void UpdateSwitch();
    // At every change of game state: the mouse latches and the key guard
    // cleared, except that a key still held keeps its guard, so one press
    // never acts on two screens.  Its key-up clears it as usual.
    static void ResetInputLatches();
    static void ForwardKeyDown(int scanCode);
    static void ForwardKeyUp(int scanCode);
    static void ForwardMouseMove(int dx, int dy);
    static void ForwardMouseButtonDown(int button);
    static void ForwardMouseButtonUp(int button);

    // The keyboard's state of a key (DirectInput scan code); false without
    // an input layer.
    static bool IsKeyHeld(int scanCode);
    // The current dialog's first button is selected when it has none, so
    // the keyboard always has a button to start from (the screens' Update).
    static void SelectFirstButtonWhenNone();
    // Every screen's Enter puts the menu cursor clear of every button.
    static void PutCursorAtStart();

    // The two click sounds, at the volume the framework plays them.
    void PlayPressSound();
    void PlayHoverSound();
    // Tests see every click sound played through this.
    using SoundHook = void (*)(const CMenuDialog* dialog, const CKSVAudioBuffer* sound, float volume);
    static void SetSoundHook(SoundHook hook);

    std::unique_ptr<CMenuButton[]> m_buttons;
    int32_t m_buttonCount = 0;
    CMenuDialog* m_pParent = nullptr; // not owned; where Close returns to
    CKSVAudioBuffer m_pressSound;
    CKSVAudioBuffer m_hoverSound;
    int32_t m_selection = 0; // -1 = none

    // The framework's state, shared by every dialog.
    static CMenuDialog* s_pCurrentDialog;
    static CMenuDialog* s_pNextDialog;
    static uint8_t s_switchPending;
    static uint8_t s_mouseLatches[3];
    static int32_t s_cursorX;
    static int32_t s_cursorY;
    static int32_t s_keyGuard; // scan code of the last key acted on, 0 = none
    static uint8_t s_closeHandled;
    static double s_pulsePhase; // radians

private:
    void _PlaySound(CKSVAudioBuffer& sound);

    bool m_soundsLoaded = false;
};
