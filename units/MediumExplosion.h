#pragma once

#include "units/SmallExplosion.h"

// The explosion of a death or an impact: a bigger burst, heard farther,
// with one of two sounds.
class CMediumExplosion : public CSmallExplosion
{
public:
    CMediumExplosion() = default;

    void OnInit() override;
    int32_t GetTypeId() override { return 53; }
    const char* GetName() override { return "Medium Explosion"; }

    static void LoadSprites();
    static void LoadSounds();
    static void ReleaseResources();
    static CKVSprite s_sprite;
    // 0 "explosion3.ogg", 1 "SMALLEXP.WAV"; each explosion picks one.
    static CKSVAudioBuffer s_sounds[2];

protected:
    // Enlarged by the graphics detail's scale.
    void _DrawFrame(CSpriteFrame& frame, int32_t screenX, int32_t screenY) override;

private:
    static bool s_spritesLoaded;
    static bool s_soundsLoaded;
};
