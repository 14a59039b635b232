#pragma once

class CBitmapFont;
class CGraphicsLayer;
class CKSVAudioStream;
class CKVSprite;

// What the screens that show dialogs share.

// The font loaded and made the graphics layer's current font, which the
// dialogs' captions and texts are drawn with.
void UseScreenFont(CBitmapFont& font);
// The current font cleared and the font's picture released.
void ReleaseScreenFont(CBitmapFont& font);
// The menu music, looping.
void PlayMenuMusic(CKSVAudioStream& music);
void StopScreenMusic(CKSVAudioStream& music);
// The pointer sprite at the menu cursor, in full screen only (a window shows
// the system's own cursor).
void DrawMenuCursor(CKVSprite& cursor);
// The picture cleared to black and a scene begun: null when there is no
// graphics layer or the device refused the scene (nothing is drawn then).
CGraphicsLayer* BeginBlackScene();
