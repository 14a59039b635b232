/*
 * Turns a save slot into the running game. Each activation rereads the slots and captions the
 * buttons, unless a load is waiting. Under the main menu a pressed slot loads at once; elsewhere
 * the prompt asks first, and its answer only sets m_loadPending, which the next activation acts
 * on. LoadSlot copies what it needs from the slot, unloads the whole dialog chain and then changes
 * the game state.
 */
#include "frontend/LoadMenu.h"

#include "engine/app/GameStateRouter.h"
#include "engine/app/VexorApplicationManager.h"
#include "engine/graphics/GraphicsLayer.h"
#include "frontend/MainMenu.h"
#include "frontend/SlotDialogParts.h"

CLoadMenu::CLoadMenu()
{
    // The prompt's Close reports to its parent, so without this link the answer would not reach
    // OnChildClosed.
    m_prompt.m_pParent = this;
}

void CLoadMenu::Load()
{
    CMenuDialogGeneric::Load();
    LayOutSlotDialog(*this, "Load Game", SlotButtons);
    if (m_buttonCount > ButtonAutoSave)
    {
        m_buttons[ButtonAutoSave].SetCaption("AutoSave");
        m_buttons[ButtonAutoSave].m_y += 15;
    }
    m_saveGameManager.m_folder = CSaveGameManager::UserSaveFolder();
    m_font.Init();
    m_prompt.Load();
    m_loadPending = 0;
}

void CLoadMenu::Unload()
{
    CMenuDialogGeneric::Unload();
    m_saveGameManager.Clear();
    m_font.m_sprite.Release();
    m_prompt.Unload();
}

void CLoadMenu::OnActivate()
{
    // The flag stays set through the load; Load or the next closed child clears it.
    if (m_loadPending)
    {
        LoadSlot(m_prompt.m_context);
        return;
    }
    m_saveGameManager.LoadSlots();
    CaptionSlotButtons(*this, m_saveGameManager, ButtonAutoSave);
    if (m_buttonCount > ButtonAutoSave)
        m_buttons[ButtonAutoSave].SetCaption("AutoSave");
}

void CLoadMenu::OnButton(int index)
{
    if (index == ButtonCancel)
    {
        // The qualified call passes over this class's own Close, which would call
        // OnButton(ButtonCancel) again without end.
        CMenuDialog::Close();
        return;
    }
    if (index < 0 || index >= SlotButtons || m_saveGameManager.m_slots[index].m_empty)
        return;
    if (dynamic_cast<CMainMenu*>(m_pParent))
    {
        LoadSlot(index);
        // The auto-save's world map has made its own dialog current.
        if (index != ButtonAutoSave)
            CMenuDialog::Close();
        return;
    }
    m_prompt.SetText("Are you sure you wish to load?", "");
    m_prompt.m_context = index;
    SwitchTo(&m_prompt, true);
}

void CLoadMenu::OnChildClosed(CMenuDialog* child)
{
    m_loadPending = 0;
    if (child == &m_prompt && m_prompt.m_result == CPromptDialog::Ok)
        m_loadPending = 1;
}

void CLoadMenu::LoadSlot(int slot)
{
    CVexorApplicationManager* app = GetGameApp();
    if (!app || slot < 0 || slot >= CSaveGameManager::SlotCount)
        return;
    // Taken first: unloading the dialogs clears the slots.
    const CPlayerSettings progress = m_saveGameManager.m_slots[slot].m_progress;
    const CGameString levelImage = m_saveGameManager.SlotFilePath("game%d.dat", slot);
    CMenuDialog* top = this;
    // Under the main menu the walk ends at CMainMenu, whose Unload also unloads its member
    // dialogs, this one included.
    while (top->m_pParent)
        top = top->m_pParent;
    top->Unload();

    CGameManager& game = app->m_gameManager;
    game.m_level.Clear();
    if (g_pGraphicsLayer)
        g_pGraphicsLayer->ReleaseTextures();
    if (slot == CSaveGameManager::AutoSaveSlot)
    {
        // Set before the change of state here, but after it for the other slots, where LoadLevel
        // follows.
        game.m_playerSettings = progress;
        app->SetState(GameStateRouter::WorldMap);
        return;
    }
    // The game manager's handlers ignore input while its loading loop runs.
    app->SetState(GameStateRouter::InGame);
    game.m_playerSettings = progress;
    game.LoadLevel(levelImage.CStr());
    game.StartLevel();
}

void CLoadMenu::Render()
{
    CMenuDialogGeneric::Render();
    DrawSelectedSlot(*this, m_saveGameManager, m_font, SlotButtons);
}
