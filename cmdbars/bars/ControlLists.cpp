/*
 * Fills menus with rows for open MDI windows, toolbars, OLE verbs and recent files. A placeholder
 * control marks the place of each list, and its OnCalcDynamicSize removes the rows left from the
 * last call before it adds new ones right behind itself. The placeholder hides while its rows
 * stand in for it and shows itself during customization. Old rows are recognised by id or
 * Parameter, and removal stops at the first row that does not match, so a list's rows must stay
 * together directly after their placeholder.
 */
#include "cmdbars/bars/ControlLists.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/ControlLabel.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/ToolBar.h"
#include "classlib/MdiFrameWnd.h"
#include "classlib/OleDocument.h"
#include "classlib/View.h"
#include "cmdbars/bars/PopupBar.h"
#include "classlib/RecentFileList.h"
#include "classlib/WinApp.h"

IMPLEMENT_SERIAL(CTKPControlWindowList, CTKPControlButton, VERSIONABLE_SCHEMA | 16)
IMPLEMENT_SERIAL(CTKPControlToolbars, CTKPControlButton, VERSIONABLE_SCHEMA | 16)
IMPLEMENT_SERIAL(CTKPControlOleItems, CTKPControlButton, VERSIONABLE_SCHEMA | 16)
IMPLEMENT_SERIAL(CTKPControlRecentFileList, CTKPControlButton, VERSIONABLE_SCHEMA | 16)
IMPLEMENT_SERIAL(CTKPControlWorkspaceActions, CTKPControlButton, VERSIONABLE_SCHEMA | 16)

int CTKPControlWindowList::s_nFirstWindowId = 0xFF00;
int CTKPControlWindowList::s_nMaxWindowCount = 9;

namespace {

const wchar_t kToolbarParameter[] = L"CTKPControlToolbar";
const wchar_t kOleMenuParameter[] = L"OLEMENUPOPUP";

// The parent bar is asked first, then the collection the control belongs to. The result can be
// null.
CTKPCommandBars* CommandBarsOf(const CTKPControl* control)
{
    if (CTKPCommandBar* bar = control->GetParent())
        if (CTKPCommandBars* commandBars = bar->GetCommandBars())
            return commandBars;
    return control->m_pControls ? control->m_pControls->GetCommandBars() : nullptr;
}

}  // namespace

// Returns a new placeholder for a list id and null for an ordinary command. The menu text tells
// the sources apart: the recent files answer to their own id without text, and to the first file
// command with text. The OLE id counts only with the exact marker text.
CTKPControlButton* TKPCreateListPlaceholder(int id, LPCWSTR menuText)
{
    switch (id) {
    case TKPID_WINDOWLIST:
        return new CTKPControlWindowList;
    case TKPID_TOOLBARLIST:
        return new CTKPControlToolbars;
    case TKPID_RECENTFILELIST:
        // A menu names the list by its first file command instead.
        if (!menuText)
            return new CTKPControlRecentFileList;
        break;
    case TKPID_WORKSPACEACTIONS:
        return new CTKPControlWorkspaceActions;
    case TKPID_FILE_MRU_FIRST:
        if (menuText)
            return new CTKPControlRecentFileList;
        break;
    case TKPID_OLEVERBS:
        if (menuText && CString(menuText) == L"<<OLE VERBS GO HERE>>")
            return new CTKPControlOleItems;
        break;
    default:
        break;
    }
    return nullptr;
}

// A placeholder may be dropped only on a popup bar.
BOOL CTKPControlListPlaceholder::IsCustomizeDragOverAvail(CTKPCommandBar* bar, CPoint, DWORD& effect)
{
    if (bar && bar->GetType() == TKPBARTYPE_POPUP)
        return TRUE;
    effect = DROPEFFECT_NONE;
    return FALSE;
}

// Looks at the same index each time, because removing a row moves the next one into its place.
template <class Match>
void CTKPControlListPlaceholder::RemoveFollowing(Match match)
{
    if (!m_pControls)
        return;
    while (CTKPControl* next = m_pControls->GetAt(m_nIndex + 1)) {
        if (!match(next))
            break;
        m_pControls->Remove(next);
    }
}

// Puts the row behind after, or right behind the placeholder when after is null. Passing the last
// added row keeps the order: with the placeholder at index 4, rows land at 5, 6 and so on. Callers
// must check m_pControls first.
CTKPControl* CTKPControlListPlaceholder::InsertAfter(CTKPControl* after, int id, const CString& caption)
{
    auto* button = new CTKPControlButton;
    button->Id = id;
    button->Caption = caption;
    button->Flags = 0x8;
    button->m_bTemporary = TRUE;
    return m_pControls->AddControl(button, (after ? after : this)->m_nIndex + 1);
}

void CTKPControlWindowList::OnCalcDynamicSize(DWORD)
{
    // Must run before s_nFirstWindowId is updated below, since the old rows carry ids from the
    // earlier base.
    RemoveFollowing([](CTKPControl* next) { return next->GetID() >= s_nFirstWindowId; });
    CTKPCommandBars* commandBars = CommandBarsOf(this);
    auto* frame = commandBars ? DYNAMIC_DOWNCAST(CMDIFrameWnd, commandBars->GetSite()) : nullptr;
    HWND client = frame ? frame->m_hWndMDIClient : nullptr;
    if (IsCustomizeMode() || !client || !m_pControls) {
        HideFlags = 0;
        return;
    }
    HideFlags |= TKPHIDE_GENERIC;
    // The active child's id shows which numbering the frame uses: 0x8003 sets the base to 0x8000,
    // and 3 sets it to 1. An id outside both ranges leaves the base as it was.
    HWND active = reinterpret_cast<HWND>(::SendMessageW(client, WM_MDIGETACTIVE, 0, 0));
    if (active) {
        int id = ::GetDlgCtrlID(active);
        if (id >= 0x8000 && id <= 0x800E)
            s_nFirstWindowId = 0x8000;
        else if (id >= 1 && id <= 14)
            s_nFirstWindowId = 1;
    }
    CTKPControl* last = nullptr;
    int listed = 0;
    // Ids are walked until the first one without a window. A hidden window is passed over without
    // using up a number: if the second of three is hidden, the others are captioned 1 and 2 but
    // keep their own ids.
    for (int id = s_nFirstWindowId; listed < s_nMaxWindowCount; ++id) {
        HWND child = ::GetDlgItem(client, id);
        if (!child)
            break;
        if (!::IsWindowVisible(child))
            continue;
        wchar_t title[257] = {};
        ::GetWindowTextW(child, title, 256);
        last = InsertAfter(last, id, TKPNumberedCaption(title, ++listed));
        last->BeginGroup = listed == 1;
        last->m_bChecked = child == active;
    }
}

void CTKPControlToolbars::OnCalcDynamicSize(DWORD)
{
    RemoveFollowing([](CTKPControl* next) { return next->Parameter == kToolbarParameter; });
    CTKPCommandBars* commandBars = CommandBarsOf(this);
    if (IsCustomizeMode()) {
        HideFlags = 0;
        return;
    }
    HideFlags |= TKPHIDE_GENERIC;
    // The rows start at the index behind the placeholder. They need the toolbar Parameter, or the
    // next call will not find them to remove.
    if (commandBars && m_pParent)
        commandBars->FillToolbarList(m_pParent, m_nIndex + 1, Id, FALSE);
}

void CTKPControlOleItems::OnCalcDynamicSize(DWORD)
{
    RemoveFollowing([](CTKPControl* next) { return next->Parameter == kOleMenuParameter; });
    if (IsCustomizeMode()) {
        HideFlags = 0;
        return;
    }
    HideFlags |= TKPHIDE_GENERIC;
    COleClientItem* item = GetActiveOleItem();
    if (!item || !m_pControls)
        return;
    CMenu menu;
    if (!menu.CreateMenu())
        return;
    FillVerbMenu(item, &menu);
    // A row is added only when the filled menu has a single entry that opens a submenu.
    HMENU verbs = ::GetMenuItemCount(menu.m_hMenu) == 1 ? ::GetSubMenu(menu.m_hMenu, 0) : nullptr;
    if (verbs) {
        wchar_t text[256] = {};
        ::GetMenuStringW(menu.m_hMenu, 0, text, 256, MF_BYPOSITION);
        CTKPPopupBar* bar = CTKPPopupBar::CreatePopupBar(CommandBarsOf(this));
        bar->LoadMenu(verbs, TRUE);
        auto* popup = new CTKPControlPopup;
        popup->Type = TKPCONTROL_POPUP;
        popup->Parameter = kOleMenuParameter;
        popup->m_bTemporary = TRUE;
        popup->Caption = text;
        popup->SetCommandBar(bar);
        // Drops the reference from creation, now that the popup control has the bar.
        bar->InternalRelease();
        m_pControls->AddControl(popup, m_nIndex + 1);
    }
    menu.DestroyMenu();
}

COleClientItem* CTKPControlOleItems::GetActiveOleItem()
{
    CTKPCommandBars* commandBars = CommandBarsOf(this);
    auto* site = commandBars ? DYNAMIC_DOWNCAST(CFrameWnd, commandBars->GetSite()) : nullptr;
    CFrameWnd* frame = site ? site->GetActiveFrame() : nullptr;
    CView* view = frame ? frame->GetActiveView() : nullptr;
    auto* document = view ? DYNAMIC_DOWNCAST(COleDocument, view->GetDocument()) : nullptr;
    COleClientItem* item = document ? document->GetInPlaceActiveItem(view) : nullptr;
    // An item active without its menus (state 3) offers no verbs.
    return item && item->GetItemState() != COleClientItem::activeState ? item : nullptr;
}

void CTKPControlOleItems::FillVerbMenu(COleClientItem* item, CMenu* menu)
{
    AfxOleSetEditMenu(item, menu, 0, TKPID_OLEVERBS, TKPID_OLEVERBS + 15);
}

CRecentFileList* CTKPControlRecentFileList::GetRecentFileList()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pRecentFileList : nullptr;
}

void CTKPControlRecentFileList::OnCalcDynamicSize(DWORD)
{
    CRecentFileList* files = GetRecentFileList();
    if (!files || !m_pControls)
        return;
    const int first = GetFirstCommandId();
    const int size = files->GetSize();
    // Old rows are found by their command ids, from the first file command upwards.
    RemoveFollowing([first, size](CTKPControl* next) {
        return next->GetID() >= first && next->GetID() <= first + size;
    });
    if (IsCustomizeMode()) {
        HideFlags = 0;
        m_bEnabled = TRUE;
        return;
    }
    // With no files the placeholder itself stays visible, disabled. An empty first entry counts as
    // an empty list.
    if (size == 0 || (*files)[0].IsEmpty()) {
        HideFlags = 0;
        m_bEnabled = FALSE;
        return;
    }
    HideFlags |= TKPHIDE_GENERIC;
    wchar_t directory[MAX_PATH + 2] = {};
    ::GetCurrentDirectoryW(MAX_PATH, directory);
    CString current(directory);
    // GetDisplayName compares this directory, including its closing backslash, with the file's
    // own, and drops the path of files that lie in it.
    current += L"\\";
    CTKPControl* last = nullptr;
    for (int index = 0; index < size; ++index) {
        CString name;
        if (!files->GetDisplayName(name, index, current, current.GetLength(), TRUE) || name.IsEmpty())
            break;
        last = InsertAfter(last, first + index, TKPNumberedCaption(name, index + 1));
        // The first file starts a new group, unless the placeholder is the first row and there is
        // nothing above to separate.
        last->BeginGroup = index == 0 && m_nIndex != 0;
    }
}

void CTKPControlWorkspaceActions::OnCalcDynamicSize(DWORD)
{
    if (!m_pParent)
        return;
    // Tab-group commands come only from a tabbed MDI client, which these
    // programs do not have: the old ones go and none are offered.
    RemoveFollowing([](CTKPControl* next) { return next->GetID() >= 9420 && next->GetID() <= 9423; });
}
