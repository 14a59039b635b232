/*
 * Shows a paged manual whose contents come ready-made from GetHelpPage; this code places them
 * relative to the frame and draws them. Load starts at the first page, loads the sprites and ties
 * the animators to them, and Unload gives them back, with m_holdsItemSprites pairing the calls to
 * CItem. OnButton moves m_page and keeps the arrows' enabled state in step with it. Render draws
 * the page first and advances the animations afterwards.
 */
#include "frontend/HelpMenu.h"

#include "engine/app/VexorApplicationManager.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/Texture.h"

#include <cstdio>

namespace
{
// In the order of the Button enum, as is the table of highlighted sprites below.
const char* const ButtonSprites[CHelpMenu::ButtonTotal] = {"ArrowLeft", "ArrowRight", "GenericButton"};
const char* const ButtonHighlightSprites[CHelpMenu::ButtonTotal] = {"ArrowLeft_h", "ArrowRight_h", "GenericButton_h"};

// In the order of HelpSprite.
const char* const SpriteNames[static_cast<int>(HelpSprite::Total)] = {
    "Ship", "HelpArrowRotateRight", "HelpArrowUp", "Gun55mmAmmo", "Hatch", "Hole", "EG_GateButton",
};

constexpr int32_t LastPage = HelpPageCount - 1;
constexpr int32_t ArrowSize = 19;

// The shot's own centre and its narrow scale, the same for every shot.
constexpr float ShotCentreX = 7.2f;
constexpr float ShotCentreY = 16.0f;
constexpr float ShotScaleX = 0.45f;
constexpr float ShotScaleY = 1.0f;
} // namespace

bool CHelpMenu::IsUnderMainMenu() const
{
    // Compares addresses, so it holds only for the main menu inside the application's own menu
    // screen; without an application it is false.
    CVexorApplicationManager* app = GetGameApp();
    return app && m_pParent == &app->m_menuScreen.m_mainMenu;
}

const char* const* CHelpMenu::GetButtonSprites()
{
    return ButtonSprites;
}

const char* const* CHelpMenu::GetButtonHighlightSprites()
{
    return ButtonHighlightSprites;
}

void CHelpMenu::Load()
{
    CMenuDialogGeneric::Load();
    SetRect(50, 50, 700, 550);
    m_title.Assign("Help");
    m_page = 0;
    // OnButton and Render make the same test, so a dialog with another number of buttons shows its
    // page but has no paging.
    if (m_buttonCount == ButtonTotal)
    {
        const struct
        {
            int32_t x, y, width, height;
        } places[ButtonTotal] = {
            {60, 490, ArrowSize, ArrowSize},
            {100, 490, ArrowSize, ArrowSize},
            {500, 490, GenericButtonWidth, GenericButtonHeight},
        };
        for (int i = 0; i < ButtonTotal; ++i)
        {
            m_buttons[i].m_x = m_left + places[i].x;
            m_buttons[i].m_y = m_top + places[i].y;
            // The arrows are smaller than the generic button, so each button gets a size of its
            // own as well as a place.
            m_buttons[i].m_width = places[i].width;
            m_buttons[i].m_height = places[i].height;
        }
        m_buttons[ButtonPrevious].m_enabled = 0;
        m_buttons[ButtonOk].SetCaption("Ok");
    }
    m_font.Init();
    for (int i = 0; i < static_cast<int>(HelpSprite::Total); ++i)
        m_sprites[i].Load(SpriteNames[i]);
    // Load and Unload may each come twice in a row (the main menu is
    // unloaded when it closes and again by the change of state): the item
    // pictures are held once.
    if (!m_holdsItemSprites)
        CItem::LoadSprites();
    m_holdsItemSprites = true;
    // The animators get the addresses of sprites held elsewhere, here the item class's shared
    // array, so this follows the loading above.
    for (int32_t kind = 0; kind < CItem::KindCount; ++kind)
        m_itemAnimators[kind].SetSprite(&CItem::s_itemSprites[kind]);
    m_holeAnimator.SetSprite(&m_sprites[static_cast<int>(HelpSprite::Hole)]);
}

void CHelpMenu::Unload()
{
    CMenuDialogGeneric::Unload();
    for (CKVSprite& sprite : m_sprites)
        sprite.Release();
    m_font.m_sprite.Release();
    // During play the running level still holds them for its items.
    if (m_holdsItemSprites)
        CItem::ReleaseSprites();
    // A second Unload in a row then releases nothing, and the next Load takes the item pictures
    // again.
    m_holdsItemSprites = false;
}

void CHelpMenu::OnButton(int index)
{
    if (m_buttonCount != ButtonTotal)
        return;
    switch (index)
    {
    case ButtonPrevious:
        if (m_page <= 0)
            break;
        --m_page;
        if (m_page == 0)
            m_buttons[ButtonPrevious].m_enabled = 0;
        // True only when stepping back from the last page: with nine pages, from 8 to 7. The other
        // steps leave the right arrow alone.
        if (m_page == LastPage - 1)
            m_buttons[ButtonNext].m_enabled = 1;
        break;
    case ButtonNext:
        if (m_page >= LastPage)
            break;
        ++m_page;
        if (m_page == LastPage)
            m_buttons[ButtonNext].m_enabled = 0;
        // Likewise true only when leaving page 0 forwards.
        if (m_page == 1)
            m_buttons[ButtonPrevious].m_enabled = 1;
        break;
    // The base version is needed, as this class's Close calls OnButton with this same index and
    // would never end.
    case ButtonOk: CMenuDialog::Close(); break;
    default: break;
    }
}

void CHelpMenu::Render()
{
    CMenuDialogGeneric::Render();
    if (m_page >= 0 && m_page < HelpPageCount)
        _DrawPage(GetHelpPage(m_page));
    if (m_buttonCount == ButtonTotal)
    {
        char text[32];
        // m_page counts from 0 and the reader from 1, so the first page reads "Page 1/9".
        std::snprintf(text, sizeof text, "Page %d/%d", m_page + 1, HelpPageCount);
        const CMenuButton& next = m_buttons[ButtonNext];
        m_font.DrawTextColored(next.m_x + 40, next.m_y, text, HelpGrey, 1.0f);
    }
    // After the page: what was drawn this frame is the frame shown so far.
    for (CSpriteAnimator& animator : m_itemAnimators)
        animator.Update();
    m_holeAnimator.Update();
}

void CHelpMenu::_DrawPage(const HelpPage& page)
{
    for (const HelpText& text : page.texts)
        m_font.DrawTextAligned(m_left + text.x, m_top + text.y, text.text, text.colour, text.alignment, 1.0f);
    // An item number out of range, or an animator that has no current frame, leaves its place
    // empty.
    for (const HelpIcon& icon : page.icons)
        if (icon.item >= 0 && icon.item < CItem::KindCount)
            if (CSpriteFrame* frame = m_itemAnimators[icon.item].m_pCurrentFrame)
                frame->DrawAnchored(m_left + icon.x, m_top + icon.y, HelpWhite);
    platform::GraphicsDevice* device = CTexture::Device();
    for (const HelpPicture& picture : page.pictures)
    {
        const int32_t x = m_left + picture.x;
        const int32_t y = m_top + picture.y;
        // The hole is animated, so the frame number in its page entry is not used; the other
        // pictures keep the frame the page names.
        CSpriteFrame* frame = picture.sprite == HelpSprite::Hole
                                  ? m_holeAnimator.m_pCurrentFrame
                                  : m_sprites[static_cast<int>(picture.sprite)].GetFrame(picture.frame);
        if (!frame)
            continue;
        switch (picture.sprite)
        {
        // Added onto the background for a glowing look. The usual alpha blending has to be set
        // again afterwards, or what is drawn next would be added on as well.
        case HelpSprite::Shot:
            if (device)
                device->SetBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::One);
            frame->DrawRotatedScaledTinted(x, y, ShotCentreX, ShotCentreY, picture.angle, ShotScaleX, ShotScaleY,
                                           HelpWhite);
            if (device)
                device->SetBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::InverseSourceAlpha);
            break;
        // Only a part of the frame is shown, the rectangle given by the page; scale and angle play
        // no role here.
        case HelpSprite::Hatch:
        case HelpSprite::GateButton: frame->DrawRect(x, y, picture.source); break;
        // A negative scale mirrors the picture, which lets a page use one arrow for two
        // directions.
        default: frame->DrawAnchoredScaled(x, y, picture.scaleX, picture.scaleY, HelpWhite); break;
        }
    }
}
