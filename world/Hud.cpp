#include "world/Hud.h"

#include "engine/graphics/FontImpact.h"
#include "engine/graphics/FullInfoFont.h"
#include "engine/graphics/MainFontWhite.h"
#include "engine/graphics/SmallBlueScreenFont.h"

CHud* g_pHud = nullptr;

namespace
{
CBitmapFont* const Fonts[] = {&g_fontImpact, &g_mainFontWhite, &g_smallBlueScreenFont, &g_fullInfoFont};
} // namespace

CHud::CHud()
{
    g_pHud = this;
}

CHud::~CHud()
{
    if (g_pHud == this)
        g_pHud = nullptr;
}

void CHud::Reset()
{
    m_infoBarState = InfoBarHidden;
    m_mouseTimer = 0.0f;
    g_pHud = this;
}

void CHud::ShowMessage(const char* text)
{
    m_message.Assign(text);
}

void CHud::ShowCentreMessage(const char* text)
{
    m_centreMessage.Assign(text);
}

void CHud::CloseInfoBar()
{
    if (m_infoBarState != InfoBarHidden)
        m_infoBarState = InfoBarClosing;
}

void CHud::LoadSprites()
{
    for (CBitmapFont* font : Fonts)
        if (!font->GetSprite()->m_pFirstFrame)
            font->Init();
}

void CHud::ReleaseResources()
{
    for (CBitmapFont* font : Fonts)
        font->GetSprite()->Release();
}
