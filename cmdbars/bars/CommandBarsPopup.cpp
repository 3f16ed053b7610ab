// Popup menus of the collection: context menus shown as popup bars with a
// modal loop of their own, the menus of the toolkit's edit fields, and the
// hidden and customize controls of a toolbar's expand menu.
#include "cmdbars/bars/CommandBars.h"

#include "classlib/WinThread.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/common/Edit.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/MouseTracker.h"

namespace {

// Runs messages until the popup stops tracking; the message that finds it
// closed goes back to its window.
void RunPopupLoop(CTKPCommandBar* popup)
{
    // The test is repeated for each message, because dispatching one can run a command or a click
    // that ends the tracking.
    while (popup->IsTracking()) {
        MSG msg;
        // GetMessage returns 0 for WM_QUIT and removes it from the queue, so it is posted again
        // with its exit code; otherwise the loops further out would never see the quit.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Waiting in GetMessage also delivers sent messages, and one of those can close the popup.
        // The message just fetched then no longer belongs to this loop.
        if (!popup->IsTracking()) {
            ::PostMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
            break;
        }
        if (msg.message == WM_KICKIDLE)
            continue;
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

}  // namespace

// Blocks until the menu closes. With TPM_RETURNCMD the result is the chosen control's id, or 0
// when nothing was chosen; without it, 1 says that the popup was shown. Choosing a control with id
// 120 makes CTKPControl::OnExecute write 120 into `chosen` and send no command to the site.
UINT CTKPCommandBars::TrackPopupMenu(CTKPCommandBar* popup, UINT flags, int x, int y, CWnd* owner,
                                     LPCRECT exclude, CWnd* notify)
{
    auto* bar = DYNAMIC_DOWNCAST(CTKPPopupBar, popup);
    if (!bar)
        return 0;
    bar->InternalAddRef();  // the bar lives through its loop
    int chosen = 0;
    bar->m_pSite = owner;
    bar->m_pOwner = notify;
    // Points into this stack frame, so it has to be cleared again before the function returns.
    bar->m_pReturnCmd = (flags & TPM_RETURNCMD) ? &chosen : nullptr;
    bar->m_bRightButtonSelect = (flags & TPM_RIGHTBUTTON) != 0;
    bar->m_bNoNotify = (flags & TPM_NONOTIFY) != 0;
    bar->m_bRecurse = (flags & TPM_RECURSE) != 0;
    bar->m_dwPopupFlags = (flags & TPM_RIGHTALIGN) ? (TKPPOPUP_LEFT | TKPPOPUP_BELOW) : TKPPOPUP_BELOW;
    CTKPMouseTracker* tracker = CTKPMouseTracker::Get();
    // An ordinary menu replaces whatever is tracking and takes the mouse from its holder. A
    // recursive one opens above menus that must stay open, so the tracker is locked for the length
    // of the loop instead.
    if (!bar->m_bRecurse) {
        tracker->CloseAllTracking();
        if (::GetCapture())
            ::ReleaseCapture();
    } else {
        tracker->LockAll(TRUE);
    }
    UINT result = 0;
    if (bar->PopupAt(x, y, exclude)) {
        RunPopupLoop(bar);
        result = (flags & TPM_RETURNCMD) ? static_cast<UINT>(chosen) : 1;
    }
    // Must come before m_bRecurse is reset below, or the lock taken above would stay in place.
    if (bar->m_bRecurse)
        tracker->LockAll(FALSE);
    bar->m_pReturnCmd = nullptr;
    bar->m_bRecurse = FALSE;
    bar->InternalRelease();
    return result;
}

// Builds a temporary popup bar from a Windows menu and runs it through the overload above. An
// invalid menu or a failed load gives 0, the same as a menu closed without a choice.
UINT CTKPCommandBars::TrackPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner, LPCRECT exclude,
                                     CWnd* notify, CTKPCommandBars* commandBars)
{
    if (!menu || !::IsMenu(menu->GetSafeHmenu()))
        return 0;
    CTKPPopupBar* popup = CTKPPopupBar::CreatePopupBar(commandBars);
    UINT result = 0;
    if (popup->LoadMenu(menu->GetSafeHmenu(), TRUE))
        result = TrackPopupMenu(popup, flags, x, y, owner, exclude, notify);
    // Gives up the creation reference; the tracking call held one of its own only while it ran.
    popup->InternalRelease();
    return result;
}

namespace {

// The edit fields' menus as popup bars, with the images of a toolbar in a manager of the
// popup's own: the edit commands' images must not replace those the program's bars show for the
// same ids.
UINT TrackEditMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner, UINT imageId)
{
    // Without a toolbar to take images from, the popup needs no manager of its own and the general
    // overload does.
    if (!imageId)
        return CTKPCommandBars::TrackPopupMenu(menu, flags, x, y, owner, nullptr, owner, nullptr);
    if (!menu || !::IsMenu(menu->GetSafeHmenu()))
        return 0;
    CTKPPopupBar* popup = CTKPPopupBar::CreatePopupBar(nullptr);
    auto* images = new CTKPImageManager;
    images->SetIconsFromToolBar(imageId);
    popup->SetImageManager(images);
    UINT result = 0;
    if (popup->LoadMenu(menu->GetSafeHmenu(), TRUE))
        result = CTKPCommandBars::TrackPopupMenu(popup, flags, x, y, owner, nullptr, owner);
    popup->InternalRelease();
    return result;
}

}  // namespace

void CTKPCommandBars::UsePopupBarsForEditMenus()
{
    TKPSetPopupMenuTracker(&TrackEditMenu);
}

// A docked bar yields the visible bars of its row, an undocked one only itself, and null an empty
// list, so callers can loop over the result unchecked.
std::vector<CTKPToolBar*> CTKPCommandBars::GetRowBars(CTKPToolBar* bar) const
{
    std::vector<CTKPToolBar*> row;
    CTKPDockBar* dockBar = bar ? bar->GetDockBar() : nullptr;
    if (!dockBar) {
        if (bar)
            row.push_back(bar);
        return row;
    }
    dockBar->GetVisibleRow(dockBar->Find(bar), row);
    return row;
}

void CTKPCommandBars::AddHiddenControls(CTKPToolBar* bar, CTKPCommandBar* popup)
{
    if (!bar || !popup || !bar->GetDockBar())
        return;
    for (CTKPToolBar* rowBar : GetRowBars(bar)) {
        CTKPControls* controls = rowBar->GetControls();
        for (int i = 0; i < controls->GetCount(); ++i) {
            CTKPControl* control = controls->GetAt(i);
            // An exact comparison, not a bit test: a control that did not fit but is also hidden
            // for another reason, such as 0x2 | 0x10 = 0x12, stays out of the menu.
            if (control->HideFlags != TKPHIDE_WRAP)
                continue;
            CTKPControl* copy = popup->GetControls()->AddClone(control, -1, FALSE);
            if (copy) {
                // The clone took over the wrap flag 0x2 from its source, although in the popup it
                // has room.
                copy->HideFlags = 0;
                copy->BeginGroup = FALSE;
            }
        }
    }
}

void CTKPCommandBars::AddCustomizeControls(CTKPToolBar* bar, CTKPCommandBar* popup)
{
    if (!bar || !popup)
        return;
    for (CTKPToolBar* rowBar : GetRowBars(bar)) {
        CTKPControl* control = popup->GetControls()->Add(TKPCONTROL_POPUP, 0);
        if (!control)
            continue;
        control->Flags |= 0x8;
        control->SetCaption(rowBar->Title);
        // A bar that cannot be customized is still listed by its title, but disabled and without
        // the list of its controls.
        control->m_bEnabled = customizable && rowBar->BuiltIn && rowBar->IsCustomizable();
        auto* list = DYNAMIC_DOWNCAST(CTKPPopupBar, control->GetCommandBar());
        if (control->m_bEnabled && list) {
            rowBar->FillAddRemoveList(list);
            list->DoubleGripper = TRUE;
        }
    }
    if (customizable)
        AddCustomizeEntry(popup->GetControls());
}

namespace {

// A toolbar's entry in the toolbar list: shows or hides the bar whose index
// is its tag.
class CTKPControlToolbarToggle : public CTKPControlButton {
public:
    // Replaces the base behaviour entirely, so the site gets neither TKPM_EXECUTE nor WM_COMMAND
    // for these entries.
    void OnExecute() override
    {
        CTKPCommandBars* commandBars = m_pControls ? m_pControls->GetCommandBars() : nullptr;
        if (!commandBars)
            return;
        commandBars->CloseTracking();
        commandBars->ToggleBarVisible(Tag);
    }
};

}  // namespace

void CTKPCommandBars::FillToolbarList(CTKPCommandBar* popup, int position, int commandId, BOOL withCustomize)
{
    if (!popup)
        return;
    CTKPControls* controls = popup->GetControls();
    for (int i = 0; i < GetCount(); ++i) {
        CTKPToolBar* bar = GetAt(i);
        if (bar->GetType() != TKPBARTYPE_NORMAL || !bar->ContextMenuPresent || !bar->Closeable)
            continue;
        auto* toggle = new CTKPControlToolbarToggle;
        controls->AddControl(toggle, commandId, L"CTKPControlToolbar", position, TRUE);
        // Moves on so that the entries keep the collection's order: starting at 0, three bars land
        // at 0, 1 and 2. Inserting each at 0 would reverse them.
        if (position >= 0)
            ++position;
        // The index in the collection, not the place in the menu: if bar 1 is skipped, bar 2 is
        // the second entry but has tag 2. Adding or removing bars while the list exists would make
        // the tags point at other bars.
        toggle->Tag = i;
        toggle->SetCaption(bar->Title);
        toggle->Flags = 0x8;
        toggle->m_bChecked = bar->IsVisible();
    }
    if (withCustomize && customizable)
        AddCustomizeEntry(controls);
}

void CTKPCommandBars::AddCustomizeEntry(CTKPControls* controls)
{
    CTKPControl* customize = controls->Add(TKPCONTROL_BUTTON, TKP_ID_CUSTOMIZE);
    if (!customize)
        return;
    customize->BeginGroup = TRUE;
}

// The caller owns the returned reference and must release it.
CTKPPopupBar* CTKPCommandBars::CreateToolbarsPopup()
{
    CTKPPopupBar* popup = CTKPPopupBar::CreatePopupBar(this);
    FillToolbarList(popup, 0, TKP_ID_VIEW_TOOLBAR, TRUE);
    return popup;
}

void CTKPCommandBars::ShowToolbarsMenu(CTKPCommandBar* bar, int x, int y)
{
    if (customizeMode)
        return;
    CTKPPopupBar* popup = CreateToolbarsPopup();
    // SendMessage returns only when the site is done, so its changes to the popup are in place
    // before the controls are counted. A popup left empty is not shown.
    if (site && site->GetSafeHwnd())
        site->SendMessage(TKPM_TOOLBARSMENU, reinterpret_cast<WPARAM>(bar), reinterpret_cast<LPARAM>(popup));
    if (popup->GetControls()->GetCount() > 0)
        TrackPopupMenu(popup, IsLayoutRTL() ? TPM_RIGHTALIGN : 0, x, y, site, nullptr, site);
    popup->InternalRelease();
}
