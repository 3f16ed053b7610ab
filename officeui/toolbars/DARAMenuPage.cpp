/*
 * Lets the user pick a frame menu or a context menu to customise, reset either to its resource,
 * and set the popups' animation and shadows. The application's real menu bar serves as the preview
 * of frame menus: each choice stores the bar's buttons under the menu being left and builds the
 * chosen one in their place. m_hmenuSelected is the menu now on the bar, m_hmenuCurr the one put
 * back when the page is destroyed, and both must follow whenever a menu is replaced. Context menus
 * are shown in a popup instead, whose buttons and position are kept when it closes. The animation
 * and shadow settings are applied only as the page goes away.
 */
#include "officeui/toolbars/DARAMenuPage.h"

#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/toolbars/DARAContextMenuManager.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAMenuStateStore.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"

#include "classlib/DataExchange.h"

IMPLEMENT_DYNCREATE(CDARAMenuPage, CDARAPropertyPage)

namespace {

// The animation list: its index is the popups' animation type, and the
// last item follows the system's settings.
const wchar_t* const kAnimationNames[] = {L"(None)", L"Unfold", L"Slide", L"Fade", L"(System default)"};
// Must stay the index of the last name above. OnInitDialog and OnDestroy translate between it and
// DARA_ANIMATION_SYSTEM; the other items are used as the type unchanged.
constexpr int kSystemAnimationItem = 4;

// A list's chosen item by its name. Shown, the name is chosen only when the
// chosen item has another: two menus may carry the same name.
void ExchangeChosenName(CDataExchange* pDX, int id, CString& name)
{
    if (!pDX->m_bSaveAndValidate) {
        auto* list = static_cast<CComboBox*>(pDX->m_pDlgWnd->GetDlgItem(id));
        CString chosen;
        if (list && list->GetCurSel() >= 0)
            list->GetLBText(list->GetCurSel(), chosen);
        // Selecting by name finds the first match. With two menus both called "Report" and the
        // second one chosen, a plain exchange would jump back to the first, so an already matching
        // choice is left alone.
        if (!list || chosen == name)
            return;
    }
    DDX_CBStringExact(pDX, id, name);
}

UINT RegisteredMessage(LPCWSTR name)
{
    return ::RegisterWindowMessageW(name);
}

}  // namespace

// Where the next context menu preview opens, in screen coordinates. Being static, it outlives the
// page, so a later page opens its preview where the last one was closed.
CPoint CDARAMenuPage::s_ptMenuPreview(100, 100);

BEGIN_MESSAGE_MAP(CDARAMenuPage, CDARAPropertyPage)
    ON_CBN_SELCHANGE(CDARAMenuPage::kMenuSelector, OnSelchangeMenuSelector)
    ON_CBN_SELCHANGE(CDARAMenuPage::kContextMenus, OnSelchangeContextMenus)
    ON_BN_CLICKED(CDARAMenuPage::kResetContextMenu, OnResetContextMenu)
    ON_BN_CLICKED(CDARAMenuPage::kResetFrameMenu, OnResetFrameMenu)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDARAMenuPage::CDARAMenuPage() : CDARAMenuPage(nullptr, FALSE)
{
}

// The settings start from the values in force, so that OnDestroy, which always writes them back,
// changes nothing the user did not touch.
CDARAMenuPage::CDARAMenuPage(CFrameWnd* pParentFrame, BOOL bAutoSet)
    : CDARAPropertyPage(kTemplate), m_bAutoSet(bAutoSet), m_pParentFrame(pParentFrame)
{
    m_iMenuAnimationType = CDARAPopupMenu::GetAnimationType();
    m_bMenuShadows = CDARAMenuBar::IsMenuShadows();
}

void CDARAMenuPage::DoDataExchange(CDataExchange* pDX)
{
    CDARAPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, kMenuDescription, m_strMenuDescription);
    ExchangeChosenName(pDX, kContextMenus, m_strContextMenuName);
    ExchangeChosenName(pDX, kMenuSelector, m_strMenuName);
    DDX_CBIndex(pDX, kMenuAnimations, m_iMenuAnimationType);
    DDX_Check(pDX, kMenuShadows, m_bMenuShadows);
}

// The frame that is told about resets: the one given to the page, else the top-level frame of the
// bar. It is null when there is neither, so callers check it.
CFrameWnd* CDARAMenuPage::ResetTarget() const
{
    if (m_pParentFrame)
        return m_pParentFrame;
    return m_pMenuBar ? m_pMenuBar->GetTopLevelFrame() : nullptr;
}

void CDARAMenuPage::StoreBarState(HMENU hMenu)
{
    // A null menu means there is nothing to store. Callers rely on this: clearing m_hmenuSelected
    // makes the next store do nothing.
    if (!m_pMenuBar || !hMenu)
        return;
    // The highlight is dropped first so that it does not go into the stored set.
    m_pMenuBar->SetHotButton(nullptr);
    DARAGetMenuStateStore().StoreMenuState(hMenu, *m_pMenuBar);
}

BOOL CDARAMenuPage::OnInitDialog()
{
    CDARAPropertyPage::OnInitDialog();
    CComboBox* animations = static_cast<CComboBox*>(GetDlgItem(kMenuAnimations));
    if (animations && animations->GetCount() == 0) {
        for (const wchar_t* name : kAnimationNames)
            animations->AddString(name);
    }
    // The setting's system value is not a list index, so it becomes item 4 before the list is
    // shown.
    if (m_iMenuAnimationType == DARA_ANIMATION_SYSTEM)
        m_iMenuAnimationType = kSystemAnimationItem;
    // Shown before the menu choice below takes the dialog's data.
    UpdateData(FALSE);

    CObList& bars = CDARAToolBar::GetAllToolbars();
    // Takes the first menu bar that has a window; bars can be in the list without one.
    for (POSITION pos = bars.GetHeadPosition(); pos && !m_pMenuBar;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARAMenuBar, bars.GetNext(pos));
        if (bar && ::IsWindow(bar->GetSafeHwnd()))
            m_pMenuBar = bar;
    }

    CComboBox* selector = MenuSelector();
    if (m_pMenuBar && selector) {
        // Lets the bar tell the page when RestoreOriginalState has replaced the menus. OnDestroy
        // clears the pointer again, or the bar would call a page that is gone.
        m_pMenuBar->m_pMenuPage = this;
        m_hmenuCurr = m_pMenuBar->GetHMenu();
        StoreBarState(m_hmenuCurr);
        int current = -1;
        CWinApp* app = AfxGetApp();
        if (m_bAutoSet && app && app->m_pDocManager) {
            CList<UINT, UINT> listed;
            for (POSITION pos = app->m_pDocManager->GetFirstDocTemplatePosition(); pos;) {
                auto* multi = DYNAMIC_DOWNCAST(CMultiDocTemplate, app->m_pDocManager->GetNextDocTemplate(pos));
                // Templates that share a resource ID share one entry: IDs 129, 129 and 130 give
                // two items.
                if (!multi || !multi->m_hMenuShared || listed.Find(multi->m_nIDResource))
                    continue;
                listed.AddTail(multi->m_nIDResource);
                CString name;
                multi->GetDocString(name, CDocTemplate::fileNewName);
                const int index = selector->AddString(name);
                selector->SetItemData(index, reinterpret_cast<DWORD_PTR>(multi));
                if (multi->m_hMenuShared == m_hmenuCurr)
                    current = index;
            }
        }
        const int defaultIndex = selector->AddString(CDARAToolbarCustomize::LoadLibraryString(kDefaultMenuName));
        // Item data 0 marks the default menu, while the other items carry their template. The
        // handlers and SelectTemplate tell them apart by this null pointer.
        selector->SetItemData(defaultIndex, 0);
        // No listed template owns the bar's menu, so it is treated as the default one. The flag
        // makes a later reset of the default menu replace m_hmenuCurr as well.
        if (current < 0) {
            current = defaultIndex;
            m_bIsDefaultMDIMenu = TRUE;
        }
        selector->SetCurSel(current);
        // Setting the selection from code sends no notification, so the handler is called directly
        // to fill in the description and icon and build the bar.
        OnSelchangeMenuSelector();
    } else {
        if (selector)
            selector->EnableWindow(FALSE);
        if (CWnd* reset = GetDlgItem(kResetFrameMenu))
            reset->EnableWindow(FALSE);
        m_strMenuDescription = CDARAToolbarCustomize::LoadLibraryString(kDefaultMenuText);
    }

    if (CComboBox* contextMenus = ContextMenus()) {
        // Item 0 stands for no context menu, so real names start at 1 and the handlers treat an
        // index of 0 or less as nothing chosen.
        contextMenus->AddString(CDARAToolbarCustomize::LoadLibraryString(kNoContextMenu));
        contextMenus->SetCurSel(0);
        if (CDARAContextMenuManager* manager = DARAGetContextMenuManager()) {
            CStringList names;
            manager->GetMenuNames(names);
            for (POSITION pos = names.GetHeadPosition(); pos;)
                contextMenus->AddString(names.GetNext(pos));
            // Item 0 alone gives a count of 1 and disables the list; three named menus give 4 and
            // enable it.
            const BOOL any = contextMenus->GetCount() > 1;
            contextMenus->EnableWindow(any);
            if (CWnd* group = GetDlgItem(kContextGroup))
                group->EnableWindow(any);
        } else {
            for (int id : {kContextGroup, kContextMenus, kContextLabel, kContextHint, kResetContextMenu}) {
                if (CWnd* control = GetDlgItem(id))
                    control->ShowWindow(SW_HIDE);
            }
        }
    }
    // Resetting needs an open preview, so the button is enabled only when OnSelchangeContextMenus
    // has created one.
    if (CWnd* reset = GetDlgItem(kResetContextMenu))
        reset->EnableWindow(FALSE);

    auto* sheet = dynamic_cast<CDARAToolbarCustomize*>(GetParent());
    // In any other kind of sheet the flags are 0, which hides both the shadow and the animation
    // controls.
    const UINT flags = sheet ? sheet->GetFlags() : 0;
    if ((flags & CDARAToolbarCustomize::kMenuShadows) == 0) {
        if (CWnd* shadows = GetDlgItem(kMenuShadows))
            shadows->ShowWindow(SW_HIDE);
    }
    if ((flags & CDARAToolbarCustomize::kMenuAnimations) == 0) {
        for (int id : {kAnimationsLabel, kMenuAnimations}) {
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(SW_HIDE);
        }
    }
    UpdateData(FALSE);
    return TRUE;
}

void CDARAMenuPage::OnSelchangeMenuSelector()
{
    // Reads the animation and shadow controls into the members first; otherwise the
    // UpdateData(FALSE) at the end would undo what the user has just set there.
    UpdateData(TRUE);
    CComboBox* selector = MenuSelector();
    if (!m_pMenuBar || !selector)
        return;
    // Has to come before the bar is rebuilt: the buttons on it still belong to the menu being
    // left.
    StoreBarState(m_hmenuSelected);
    auto* icon = static_cast<CStatic*>(GetDlgItem(kMenuIcon));
    const int selected = selector->GetCurSel();
    if (selected < 0) {
        m_strMenuDescription.Empty();
        if (icon)
            icon->SetIcon(nullptr);
        // The bar no longer stands for a chosen menu, so its buttons must not be stored under the
        // old one at the next change.
        m_hmenuSelected = nullptr;
        UpdateData(FALSE);
        return;
    }
    selector->GetLBText(selected, m_strMenuName);
    auto* pTemplate = reinterpret_cast<CMultiDocTemplate*>(selector->GetItemData(selected));
    // The page never destroys this icon: LoadIcon returns shared ones, and the class icon belongs
    // to the window class.
    HICON hIcon = nullptr;
    HMENU hMenu = nullptr;
    if (pTemplate) {
        pTemplate->GetDocString(m_strMenuDescription, CDocTemplate::regFileTypeName);
        hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(pTemplate->m_nIDResource));
        if (!hIcon)
            hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
        hMenu = pTemplate->m_hMenuShared;
    } else {
        m_strMenuDescription = CDARAToolbarCustomize::LoadLibraryString(kDefaultMenuText);
        CWnd* main = AfxGetMainWnd();
        if (main && main->GetSafeHwnd())
            hIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(main->GetSafeHwnd(), GCLP_HICON));
        hMenu = m_pMenuBar->GetDefaultMenu();
    }
    m_pMenuBar->CreateFromMenu(hMenu, FALSE, FALSE);
    if (icon)
        icon->SetIcon(hIcon);
    m_hmenuSelected = hMenu;
    UpdateData(FALSE);
}

// Loads the chosen menu from its resource again and moves every holder of the old handle to the
// new one before destroying the old menu. Nothing is changed if the user declines.
void CDARAMenuPage::OnResetFrameMenu()
{
    UpdateData(TRUE);
    CComboBox* selector = MenuSelector();
    if (!m_pMenuBar || !selector)
        return;
    const int selected = selector->GetCurSel();
    if (selected < 0)
        return;
    CString name;
    selector->GetLBText(selected, name);
    auto* pTemplate = reinterpret_cast<CMultiDocTemplate*>(selector->GetItemData(selected));
    if (!CDARAToolbarCustomize::AskUser(this, kConfirmReset, name))
        return;
    // The default menu comes back only from its resource: without one it
    // stays as it is, not destroyed.
    if (!pTemplate && m_pMenuBar->GetDefaultMenuResId() == 0)
        return;

    static const UINT s_resetMenu = RegisteredMessage(L"VIVOVADODE_RESETMENU");
    CDARAMenuStateStore& store = DARAGetMenuStateStore();
    CFrameWnd* target = ResetTarget();
    const HMENU hOld = m_hmenuSelected;
    HMENU hNew = nullptr;
    const HINSTANCE resources = AfxGetResourceHandle();
    if (pTemplate) {
        hNew = ::LoadMenuW(resources, MAKEINTRESOURCEW(pTemplate->m_nIDResource));
        pTemplate->m_hMenuShared = hNew;
        // A resource that cannot be loaded leaves the template no menu to show.
        if (!hNew)
            m_pMenuBar->RemoveAllButtons();
        m_pMenuBar->CreateFromMenu(hNew, FALSE, FALSE);
        CDARAMenuBar::UpdateMDIChildMenus(pTemplate);
        // The frame gets the resource ID and may change the fresh buttons; a nonzero answer asks
        // for a new layout. The set is stored only after this, so that it includes the frame's
        // changes.
        if (target && target->SendMessage(s_resetMenu, pTemplate->m_nIDResource))
            m_pMenuBar->AdjustLayout();
        store.StoreMenuState(hNew, *m_pMenuBar);
        // If the replaced menu was the one to put back on closing, this handle must follow, or
        // OnDestroy would build the bar from a destroyed menu.
        if (hOld == m_hmenuCurr)
            m_hmenuCurr = hNew;
    } else {
        const UINT resId = m_pMenuBar->GetDefaultMenuResId();
        hNew = ::LoadMenuW(resources, MAKEINTRESOURCEW(resId));
        m_pMenuBar->OnDefaultMenuLoaded(hNew);
        m_pMenuBar->CreateFromMenu(hNew, TRUE, FALSE);
        if (target && target->SendMessage(s_resetMenu, resId))
            m_pMenuBar->AdjustLayout();
        if (target)
            target->m_hMenuDefault = hNew;
        store.StoreMenuState(hNew, *m_pMenuBar);
        if (m_bIsDefaultMDIMenu || hOld == m_hmenuCurr)
            m_hmenuCurr = hNew;
    }
    // The frame is given the menu that stays after the page closes, which need not be the one
    // selected for customising.
    if (target)
        target->OnUpdateFrameMenu(m_hmenuCurr);
    // Safe to let go only here, when the template or frame, the bar and m_hmenuCurr have all
    // stopped using the old menu.
    if (hOld && hOld != hNew) {
        store.DiscardMenuState(hOld);
        if (::IsMenu(hOld))
            ::DestroyMenu(hOld);
    }
    // Without this the next selection would store the bar's buttons under the destroyed handle.
    m_hmenuSelected = hNew;
    m_pMenuBar->RedrawWindow();
}

// Both ways of closing the preview come through here, and it must run while the window still
// exists: the position is read from it.
void CDARAMenuPage::SaveMenuPreviewState()
{
    if (!m_pContextMenu || !m_pContextMenu->GetSafeHwnd())
        return;
    CRect rect;
    m_pContextMenu->GetWindowRect(&rect);
    s_ptMenuPreview = rect.TopLeft();
    if (m_pContextMenu->GetHMenu())
        DARAGetMenuStateStore().StoreMenuState(m_pContextMenu->GetHMenu(), *m_pContextMenu->GetMenuBar());
}

void CDARAMenuPage::CloseMenuPreview()
{
    SaveMenuPreviewState();
    CDARAPopupMenu* preview = m_pContextMenu;
    // Forgotten first: the preview's own closing then finds nothing to tell.
    m_pContextMenu = nullptr;
    // With the pointer already null, OnContextMenuClosed returns at once. Otherwise it would set
    // the list back to item 0 and lose the choice that caused the preview to close.
    m_uiContextMenuResId = 0;
    if (preview && preview->GetSafeHwnd())
        preview->SendMessage(WM_CLOSE);
}

// Closes the open preview, which stores its buttons, then opens one for the chosen menu.
// OnResetContextMenu also calls it to reopen the same menu.
void CDARAMenuPage::OnSelchangeContextMenus()
{
    if (CWnd* reset = GetDlgItem(kResetContextMenu))
        reset->EnableWindow(FALSE);
    CDARAContextMenuManager* manager = DARAGetContextMenuManager();
    CComboBox* contextMenus = ContextMenus();
    if (!manager || !contextMenus)
        return;
    if (m_pContextMenu)
        CloseMenuPreview();
    m_uiContextMenuResId = 0;
    const int selected = contextMenus->GetCurSel();
    if (selected <= 0)
        return;
    UpdateData(TRUE);
    contextMenus->GetLBText(selected, m_strContextMenuName);
    UINT resId = 0;
    const HMENU hMenu = manager->GetMenuByName(m_strContextMenuName, &resId);
    if (!hMenu) {
        ::MessageBeep(0xFFFFFFFF);
        return;
    }
    // The manager's menu is only a holder; the popup to show is its first sub-menu.
    const HMENU popupMenu = ::GetSubMenu(hMenu, 0);
    if (!popupMenu)
        return;
    auto* preview = new CDARAPopupMenu(this, m_strContextMenuName);
    // The menu stays the manager's.
    preview->m_bAutoDestroyMenu = FALSE;
    if (!preview->Create(GetTopLevelFrame(), s_ptMenuPreview.x, s_ptMenuPreview.y, popupMenu, FALSE, TRUE)) {
        ::MessageBoxW(GetSafeHwnd(), L"Can't create context menu!", L"", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Set only once the window exists, so a non-null pointer stands for a preview that was really
    // created.
    m_pContextMenu = preview;
    m_uiContextMenuResId = resId;
    if (CWnd* reset = GetDlgItem(kResetContextMenu))
        reset->EnableWindow(TRUE);
}

void CDARAMenuPage::OnResetContextMenu()
{
    CDARAContextMenuManager* manager = DARAGetContextMenuManager();
    CComboBox* contextMenus = ContextMenus();
    if (!manager || !contextMenus || contextMenus->GetCurSel() <= 0)
        return;
    CString name;
    contextMenus->GetLBText(contextMenus->GetCurSel(), name);
    if (!CDARAToolbarCustomize::AskUser(this, kConfirmReset, name))
        return;
    UINT resId = 0;
    const HMENU hMenu = manager->GetMenuByName(name, &resId);
    if (!hMenu) {
        ::MessageBeep(0xFFFFFFFF);
        return;
    }
    if (m_pContextMenu) {
        // The original buttons go into the open preview first, then the frame receives the
        // resource ID and the popup itself and can adjust them before they are stored.
        m_pContextMenu->GetMenuBar()->ImportFromMenu(::GetSubMenu(hMenu, 0), TRUE);
        static const UINT s_resetContextMenu = RegisteredMessage(L"VIVOVADODE_RESETCONTEXTMENU");
        if (CFrameWnd* target = ResetTarget())
            target->SendMessage(s_resetContextMenu, resId, reinterpret_cast<LPARAM>(m_pContextMenu));
    }
    // Closing stores the fresh buttons, and the preview opens with them.
    OnSelchangeContextMenus();
    // This is a new popup, not the one changed above, and it is null if reopening failed.
    if (m_pContextMenu) {
        m_pContextMenu->RefreshLayout();
        m_pContextMenu->GetMenuBar()->RedrawWindow();
    }
}

// Handles a preview that closes by itself rather than through CloseMenuPreview: its buttons and
// position are kept and the page returns to having no context menu chosen.
void CDARAMenuPage::OnContextMenuClosed()
{
    if (!m_pContextMenu)
        return;
    SaveMenuPreviewState();
    m_pContextMenu = nullptr;
    m_uiContextMenuResId = 0;
    // SetCurSel sends no change notification, so OnSelchangeContextMenus does not run from here.
    if (CComboBox* contextMenus = ContextMenus())
        contextMenus->SetCurSel(0);
    if (CWnd* reset = GetDlgItem(kResetContextMenu))
        reset->EnableWindow(FALSE);
}

// Moves the page to a template's menu, or to the default menu for null, which matches item data 0.
// Returns FALSE when the page has no window or bar, or when the template is not in the list.
BOOL CDARAMenuPage::SelectTemplate(CMultiDocTemplate* pTemplate, BOOL bSavePrev)
{
    CComboBox* selector = GetSafeHwnd() ? MenuSelector() : nullptr;
    if (!selector || !m_pMenuBar)
        return FALSE;
    for (int i = 0; i < selector->GetCount(); ++i) {
        if (selector->GetItemData(i) != reinterpret_cast<DWORD_PTR>(pTemplate))
            continue;
        // The buttons on the bar are not to be kept, so the handler below is left no menu to store
        // them under.
        if (!bSavePrev)
            m_hmenuSelected = nullptr;
        // The earlier handle may belong to a menu since destroyed, so the one to put back is taken
        // from the bar again.
        m_hmenuCurr = m_pMenuBar->GetHMenu();
        selector->SetCurSel(i);
        OnSelchangeMenuSelector();
        return TRUE;
    }
    return FALSE;
}

void CDARAMenuPage::OnDestroy()
{
    // The controls still exist while WM_DESTROY is handled, so this is the last chance to read
    // them.
    UpdateData(TRUE);
    // Item 4 becomes the system setting again; any other index is the type itself, so "Slide"
    // gives 2.
    CDARAPopupMenu::SetAnimationType(m_iMenuAnimationType == kSystemAnimationItem ? DARA_ANIMATION_SYSTEM
                                                                                   : m_iMenuAnimationType);
    if (m_pMenuBar && ::IsWindow(m_pMenuBar->GetSafeHwnd())) {
        m_pMenuBar->m_pMenuPage = nullptr;
        // The last edits are stored under the selected menu before the next call replaces them
        // with the menu the bar is to keep.
        StoreBarState(m_hmenuSelected);
        m_pMenuBar->CreateFromMenu(m_hmenuCurr, m_hmenuCurr == m_pMenuBar->GetDefaultMenu(), FALSE);
    }
    if (m_pContextMenu && m_pContextMenu->GetSafeHwnd()) {
        // Ends any mode the preview's bar is in, such as a mouse capture, before its window is
        // closed.
        m_pContextMenu->GetMenuBar()->SendMessage(WM_CANCELMODE);
        CloseMenuPreview();
    }
    m_pContextMenu = nullptr;
    m_pMenuBar = nullptr;
    m_hmenuSelected = nullptr;
    CDARAMenuBar::EnableMenuShadows(m_bMenuShadows);
    CDARAPropertyPage::OnDestroy();
}
