// The menu bar's saved state: one customised button set per menu (the
// frame's default menu and each document template's shared menu), saved
// under "VAVMenuBar" and rebuilt from the resources when missing or reset.
#include "officeui/toolbars/DARAMenuBar.h"

#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARAMenuPage.h"
#include "officeui/toolbars/DARAMenuStateStore.h"
#include "officeui/toolbars/DARATearOffMenuManager.h"
#include "officeui/toolbars/DARATemplateFrames.h"

namespace {

constexpr LPCWSTR kMenuBarStateSection = L"VAVMenuBar";

// Windows gives one number per registered name, so the message is the same as the one the menu
// page registers under this text. The static registers it once, on first use.
UINT ResetMenuMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"VIVOVADODE_RESETMENU");
    return message;
}

// Every multi-document template with a shared menu.
template <typename Fn>
void ForEachMenuTemplate(Fn fn)
{
    // Templates whose shared menu did not load are passed over, so fn can use m_hMenuShared as it
    // comes. Without an application or a document manager fn is not called at all.
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pDocManager)
        return;
    for (POSITION pos = app->m_pDocManager->GetFirstDocTemplatePosition(); pos;) {
        // GetNextDocTemplate moves pos on before fn runs, so fn may replace the template's menu
        // without disturbing the walk.
        auto* multi = DYNAMIC_DOWNCAST(CMultiDocTemplate, app->m_pDocManager->GetNextDocTemplate(pos));
        if (multi && multi->m_hMenuShared)
            fn(multi);
    }
}

}  // namespace

// The bar itself is the workbench: each menu in turn is loaded into it and copied to the state
// store, and at the end the menu that was showing comes back. The result is TRUE even when no
// saved state was found, since such menus are rebuilt from their menu handle.
BOOL CDARAMenuBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT /*uiID*/)
{
    const BOOL maximized = m_bMaximizeMode;
    // A maximised child's buttons must not end up in the sets stored below; RestoreCurrentMenu
    // puts them back.
    SetMaximizedChildMode(FALSE, nullptr, FALSE);
    CDARAMenuStateStore& store = DARAGetMenuStateStore();
    const HMENU current = m_hMenu;
    // The key is the template's resource ID, or 0 for the default menu whatever its own resource
    // is. A template with resource 130 is read under 130, matching what SaveState writes.
    auto loadOne = [&](HMENU menu, UINT resourceId, UINT keyId, BOOL isDefault) {
        BuildOriginalItems(resourceId);
        m_hMenu = menu;
        // A saved set counts only while the resource it came from is unchanged; otherwise it is
        // dropped and the menu is built afresh below.
        if (CDARAToolBar::LoadState(lpszProfileName, nIndex, keyId) && !HasResourceChangedSinceSave()) {
            store.StoreMenuState(menu, *this);
            return;
        }
        if (!GetOwner() && !GetParent())
            return;
        m_hMenu = nullptr;
        BuildFromMenu(menu, isDefault, TRUE);
        if (CWnd* owner = GetOwner() ? GetOwner() : GetParent()) {
            if (isDefault && resourceId == 0)
                owner->SendMessage(WM_HELPHITTEST);
            // The owner hears of the rebuilt menu before it is stored, so buttons it replaces in
            // its handler become part of the stored set.
            owner->SendMessage(ResetMenuMessage(), resourceId);
        }
        store.StoreMenuState(menu, *this);
    };
    if (m_bAutoDocMenus)
        ForEachMenuTemplate([&](CMultiDocTemplate* t) { loadOne(t->m_hMenuShared, t->m_nIDResource, t->m_nIDResource, FALSE); });
    if (m_hDefaultMenu)
        loadOne(m_hDefaultMenu, m_uiDefMenuResId, 0, TRUE);
    // loadOne left the last loaded menu in m_hMenu; RestoreCurrentMenu goes by this field, so it
    // has to name the shown menu again first.
    m_hMenu = current;
    RestoreCurrentMenu(maximized);
    RebuildMnemonicMap();
    return TRUE;
}

// Saves by putting each menu's stored set on the bar and letting the toolbar layer write it. A
// menu with no stored set is skipped and does not count as a failure.
BOOL CDARAMenuBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT /*uiID*/)
{
    CDARAMenuStateStore& store = DARAGetMenuStateStore();
    const BOOL maximized = m_bMaximizeMode;
    // The caption buttons of a maximised child are not the menu's.
    SetMaximizedChildMode(FALSE, nullptr, FALSE);
    // The buttons on the bar may be newer than their stored set, and the loops below overwrite the
    // bar from the store. Without this step the latest changes to the current menu would be lost.
    if (m_hMenu)
        store.StoreMenuState(m_hMenu, *this);
    BOOL saved = TRUE;
    if (m_bAutoDocMenus) {
        ForEachMenuTemplate([&](CMultiDocTemplate* t) {
            if (!store.RestoreMenuState(t->m_hMenuShared, *this))
                return;
            BuildOriginalItems(t->m_nIDResource);
            // The save stands left of && so that it still runs after an earlier menu has failed;
            // one failure is enough to make the result FALSE.
            saved = CDARAToolBar::SaveState(lpszProfileName, nIndex, t->m_nIDResource) && saved;
        });
    }
    if (m_hDefaultMenu && store.RestoreMenuState(m_hDefaultMenu, *this)) {
        BuildOriginalItems(m_uiDefMenuResId);
        saved = CDARAToolBar::SaveState(lpszProfileName, nIndex, 0) && saved;
    }
    RestoreCurrentMenu(maximized, TRUE);
    return saved;
}

// Runs each stored set through the bar: restore, reset the images, store again. Unlike loading and
// saving, it goes through the templates even when m_bAutoDocMenus is off.
void CDARAMenuBar::ResetImagesOfAllMenus()
{
    CDARAMenuStateStore& store = DARAGetMenuStateStore();
    const BOOL maximized = m_bMaximizeMode;
    SetMaximizedChildMode(FALSE, nullptr, FALSE);
    if (m_hMenu)
        store.StoreMenuState(m_hMenu, *this);
    auto reset = [&](HMENU menu) {
        if (!menu || !store.RestoreMenuState(menu, *this))
            return;
        // The class name is needed: this class's own RestoreDefaultImages calls
        // ResetImagesOfAllMenus, and an unqualified call would recurse without end.
        CDARAToolBar::RestoreDefaultImages();
        store.StoreMenuState(menu, *this);
    };
    ForEachMenuTemplate([&](CMultiDocTemplate* t) { reset(t->m_hMenuShared); });
    reset(m_hDefaultMenu);
    RestoreCurrentMenu(maximized);
}

void CDARAMenuBar::RestoreCurrentMenu(BOOL bMaximized, BOOL bResize)
{
    const BOOL restored = m_hMenu && DARAGetMenuStateStore().RestoreMenuState(m_hMenu, *this);
    // A restored menu is followed by the frame's layout below, so the child's buttons ask for
    // their own redraw only when nothing was restored.
    if (bMaximized)
        ReturnToMaximizedChildMode(!restored);
    // Comes before the frame's layout, which then works with the bar's new size.
    if (bResize && GetSafeHwnd())
        RecalcFixedSize(TRUE);
    if (restored && GetParentFrame())
        GetParentFrame()->RecalcLayout();
    if (GetSafeHwnd())
        AdjustLayout();
}

// An MDI child keeps its own copy of the template's menu and accelerator handles. Whoever replaces
// a template's shared menu must call this before destroying the old one, or open children would be
// left with a dead handle.
void CDARAMenuBar::UpdateMDIChildMenus(CMultiDocTemplate* pTemplate)
{
    if (!pTemplate)
        return;
    DARAForEachViewFrame(pTemplate, [&](CFrameWnd* frame) {
        if (auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, frame))
            child->SetHandles(pTemplate->m_hMenuShared, pTemplate->m_hAccelTable);
    });
}

// Reloads each template's menu and the default menu from the resources, builds and stores their
// buttons, then shows the menu that suits the active document. Customised sets are discarded
// together with the old menus.
BOOL CDARAMenuBar::RestoreOriginalState()
{
    CDARAMenuStateStore& store = DARAGetMenuStateStore();
    if (m_hMenu)
        store.StoreMenuState(m_hMenu, *this);
    // The bar's customize button outlives the rebuilt menus.
    CDARACustomizeButton* chevron = nullptr;
    if (m_pChevron) {
        // A copy of the same runtime class is made, because rebuilding may delete the original
        // with the other buttons. It belongs to this method until the end, where it is either
        // deleted or handed to m_buttons.
        chevron = static_cast<CDARACustomizeButton*>(m_pChevron->GetRuntimeClass()->CreateObject());
        chevron->CopyFrom(*m_pChevron);
    }
    if (CDARATearOffMenuManager* tearOff = DARAGetTearOffMenuManager())
        tearOff->ReleaseIds(nullptr);
    const BOOL maximized = m_bMaximizeMode;
    SetMaximizedChildMode(FALSE, nullptr, TRUE);
    // The template of the document the user works in, if any: its menu is
    // the one to show afterwards.
    auto* mdiFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pParentWnd);
    CMultiDocTemplate* active = nullptr;
    if (CMDIChildWnd* child = mdiFrame ? mdiFrame->MDIGetActive() : nullptr) {
        if (CDocument* document = child->GetActiveDocument())
            active = DYNAMIC_DOWNCAST(CMultiDocTemplate, document->GetDocTemplate());
    }
    HMENU show = nullptr;
    const HINSTANCE resources = AfxGetResourceHandle();
    ForEachMenuTemplate([&](CMultiDocTemplate* t) {
        // The old handle is kept until the template, the bar, the store and the open children have
        // all moved to the new menu; only then are its state and the menu itself released.
        const HMENU old = t->m_hMenuShared;
        t->m_hMenuShared = ::LoadMenuW(resources, MAKEINTRESOURCEW(t->m_nIDResource));
        m_hMenu = nullptr;
        // A resource that cannot be loaded leaves the template no menu: the bar has nothing for it.
        if (!t->m_hMenuShared)
            RemoveAllButtons();
        BuildFromMenu(t->m_hMenuShared, FALSE, TRUE);
        store.StoreMenuState(t->m_hMenuShared, *this);
        if (t == active)
            show = t->m_hMenuShared;
        UpdateMDIChildMenus(t);
        store.DiscardMenuState(old);
        // The handle may already have been destroyed elsewhere, so it is checked first.
        if (old && ::IsMenu(old))
            ::DestroyMenu(old);
    });
    // With resource ID 0 there is nothing to reload, so the default menu and its handle stay as
    // they are.
    if (m_uiDefMenuResId != 0) {
        const HMENU old = m_hDefaultMenu;
        HMENU fresh = ::LoadMenuW(resources, MAKEINTRESOURCEW(m_uiDefMenuResId));
        m_hDefaultMenu = fresh;
        // The hook runs before the bar reads the menu, so items an override adds or removes show
        // up in the buttons.
        OnDefaultMenuLoaded(fresh);
        m_hMenu = nullptr;
        BuildFromMenu(fresh, TRUE, TRUE);
        store.StoreMenuState(fresh, *this);
        // The frame and its implementation hold the default menu's handle too; both must have the
        // new one before the old menu is destroyed below.
        if (CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, m_pParentWnd))
            frame->m_hMenuDefault = fresh;
        if (CDARAFrameImpl* impl = FrameImpl())
            impl->m_hDefaultMenu = fresh;
        store.DiscardMenuState(old);
        if (old && ::IsMenu(old) && old != fresh)
            ::DestroyMenu(old);
    }
    // Without a document the default menu shows (the one kept when it has
    // no resource to come back from).
    if (!active)
        show = m_hDefaultMenu;
    if (show && store.RestoreMenuState(show, *this)) {
        m_hMenu = show;
        // With a maximised child the layout waits for ReturnToMaximizedChildMode below, which adds
        // the child's buttons first.
        if (!maximized && GetParentFrame()) {
            GetParentFrame()->RecalcLayout();
            Invalidate();
        }
        if (mdiFrame)
            mdiFrame->OnUpdateFrameMenu(m_hMenu);
    }
    if (maximized)
        ReturnToMaximizedChildMode(TRUE);
    // An open menu page held the menus just destroyed: it takes the new ones.
    if (m_pMenuPage)
        m_pMenuPage->SelectTemplate(active);
    if (chevron) {
        if (m_pChevron) {
            delete chevron;  // the restored state kept one
        } else {
            m_buttons.AddTail(chevron);
            chevron->OnChangeParentWnd(this);
            m_pChevron = chevron;
        }
    }
    if (GetSafeHwnd()) {
        AdjustLayout();
        RecalcFixedSize(TRUE);
    }
    return TRUE;
}
