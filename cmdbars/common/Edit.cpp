/*
 * Provides an edit control with its own context menu and flicker-free painting, and a variant with
 * a browse button beside it. A click or key on the button calls back into the edit, which opens a
 * folder picker, a file dialog or a menu according to its style, and then takes the focus back.
 * The button is a sibling of the edit rather than its child, so the edit passes on each move, show
 * and enable itself. Create the edit's window before calling Initialize, which sets the font,
 * creates the button and gives up part of the edit's width for it.
 */
#include "cmdbars/common/Edit.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/GlobalData.h"
#include "cmdbars/common/OSVersionInfo.h"
#include "cmdbars/common/ResourceLoader.h"
#include "cmdbars/common/res/TkCommonRes.h"

#include "classlib/CmdUI.h"

namespace {

// Null means that the plain system menu is used. A replacement stays in force for the whole
// process until the next call sets another.
TKPPopupMenuTracker g_tracker = nullptr;

INT_PTR RunFileDialog(CFileDialog& dialog)
{
    return dialog.DoModal();
}

INT_PTR RunFolderPicker(CTKFolderPicker& picker)
{
    return picker.DoModal();
}

}  // namespace

// Both dialogs run through these pointers, so a caller can substitute its own function and return
// IDOK or IDCANCEL without a modal window.
INT_PTR (*CTKBrowseEdit::s_pfnRunFileDialog)(CFileDialog&) = &RunFileDialog;
INT_PTR (*CTKBrowseEdit::s_pfnRunFolderPicker)(CTKFolderPicker&) = &RunFolderPicker;

// Keep the returned tracker and set it again to undo the change.
TKPPopupMenuTracker TKPSetPopupMenuTracker(TKPPopupMenuTracker tracker)
{
    TKPPopupMenuTracker previous = g_tracker;
    g_tracker = tracker;
    return previous;
}

// Returns 0 for a missing menu. Otherwise the meaning of the result depends on the flags:
// TrackPopupMenu returns the chosen command only with TPM_RETURNCMD, and plain success or failure
// without it.
UINT TrackToolkitPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner, UINT imageId)
{
    if (!menu || !menu->GetSafeHmenu())
        return 0;
    if (g_tracker)
        return g_tracker(menu, flags, x, y, owner, imageId);
    return static_cast<UINT>(::TrackPopupMenu(menu->GetSafeHmenu(), flags, x, y, 0,
                                              owner ? owner->GetSafeHwnd() : nullptr, nullptr));
}

// ---------------------------------------------------------------- edit

BEGIN_MESSAGE_MAP(CTKEdit, CEdit)
    ON_WM_CONTEXTMENU()
    ON_WM_PAINT()
    ON_WM_INITMENUPOPUP()
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateNeedSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateNeedSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateNeedSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
END_MESSAGE_MAP()

BOOL CTKEdit::CanPaste() const
{
    // Windows converts Unicode text on the clipboard to CF_TEXT on demand, so this one format
    // covers both kinds.
    return ::IsClipboardFormatAvailable(CF_TEXT);
}

BOOL CTKEdit::HasSelection() const
{
    int start = 0, end = 0;
    GetSel(start, end);
    // With no selection both positions are the caret's, so equal values mean nothing is selected.
    return start < end;
}

BOOL CTKEdit::Initialize(CWnd* parent)
{
    // Both windows must already exist; otherwise nothing is changed and the caller gets FALSE.
    if (!GetSafeHwnd() || !parent || !parent->GetSafeHwnd())
        return FALSE;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(CTKGlobalData::Get().font.GetSafeHandle()), TRUE);
    m_pParentWnd = parent;
    return TRUE;
}

void CTKEdit::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    if (!CTKPResourceLoader::Get()->LoadMenu(menu, IDR_TK_EDIT_MENU))
        return;
    CMenu* popup = menu.GetSubMenu(1);
    if (!popup)
        return;
    if (point.x == -1 && point.y == -1) {
        // From the keyboard: just inside the edit's top-left corner.
        CRect client;
        GetClientRect(&client);
        point = client.TopLeft() + CPoint(5, 5);
        ClientToScreen(&point);
    }
    // The edit itself is the menu's owner, so the chosen command and the menu's initialisation
    // message come back to the handlers of this class.
    TrackToolkitPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, this, IDR_TK_EDIT_TOOLBAR);
}

void CTKEdit::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CTKPGradientColor background;
    background.SetStandardValue(CTKPColorTable::Get().GetColor(IsWindowEnabled() ? COLOR_WINDOW : COLOR_3DFACE));
    // Declared after the paint DC so that it is destroyed first: its destructor copies the
    // finished picture to a target that must still exist.
    CTKMemDC memory(&paint, client, background);
    // The standard edit accepts a DC in wParam and draws its text there, over the background
    // already filled in.
    if (memory.IsValid())
        DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), 0);
}

// The edit owns its menu, so it has to run the update handlers itself; otherwise items such as Cut
// would not follow the selection.
void CTKEdit::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu)
{
    CEdit::OnInitMenuPopup(popup, index, sysMenu);
    if (sysMenu || !popup)
        return;
    HMENU menu = popup->GetSafeHmenu();
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = static_cast<UINT>(::GetMenuItemCount(menu));
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = ::GetMenuItemID(menu, static_cast<int>(state.m_nIndex));
        // An identifier of 0 is a separator, which has no state to update.
        if (state.m_nID == 0)
            continue;
        if (state.m_nID == static_cast<UINT>(-1)) {
            HMENU sub = ::GetSubMenu(menu, static_cast<int>(state.m_nIndex));
            state.m_pSubMenu = CMenu::FromHandle(sub);
            // A submenu has no command of its own, so its first item stands in for it. It is
            // skipped when that item is a separator or another submenu.
            if (!sub || (state.m_nID = ::GetMenuItemID(sub, 0)) == 0 || state.m_nID == static_cast<UINT>(-1))
                continue;
            state.DoUpdate(this, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            // Items without a handler are greyed, except from 0xF000 up, where the system commands
            // lie.
            state.DoUpdate(this, state.m_nID < 0xF000);
        }
    }
}

void CTKEdit::OnEditUndo() { SendMessage(EM_UNDO); }
void CTKEdit::OnEditCut() { SendMessage(WM_CUT); }
void CTKEdit::OnEditCopy() { SendMessage(WM_COPY); }
void CTKEdit::OnEditPaste() { SendMessage(WM_PASTE); }
void CTKEdit::OnEditClear() { SendMessage(WM_CLEAR); }

void CTKEdit::OnEditSelectAll()
{
    // From 0 to -1 selects the whole text.
    SendMessage(EM_SETSEL, 0, -1);
    SendMessage(EM_SCROLLCARET);
}

void CTKEdit::OnUpdateEditUndo(CCmdUI* ui) { ui->Enable(CanUndo()); }
void CTKEdit::OnUpdateNeedSelection(CCmdUI* ui) { ui->Enable(HasSelection()); }
void CTKEdit::OnUpdateEditPaste(CCmdUI* ui) { ui->Enable(CanPaste()); }
void CTKEdit::OnUpdateEditSelectAll(CCmdUI* ui) { ui->Enable(GetWindowTextLength() > 0); }

// ---------------------------------------------------------------- browse button

BEGIN_MESSAGE_MAP(CTKBrowseButton, CTKButton)
    ON_WM_ENABLE()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

int CTKBrowseButton::GetButtonWidth()
{
    // Measured once and then kept, so every layout step uses the same number even if the system
    // metrics change. A 17-pixel thumb with 2-pixel edges gives 21.
    static const int width = ::GetSystemMetrics(SM_CXHTHUMB) + 2 * ::GetSystemMetrics(SM_CXEDGE);
    return width;
}

namespace {

// Every browse edit shares the width measured at start-up.
[[maybe_unused]] const int s_browseButtonWidth = CTKBrowseButton::GetButtonWidth();

}  // namespace

CTKBrowseButton::CTKBrowseButton()
{
    m_nBorderGap = 0;
    m_nImageGap = 0;
    m_dwxStyle = TKBS_SHOW_FOCUS | TKBS_VISUAL_STYLE;
    SetTheme(new CTKBrowseButtonTheme);
}

CTKBrowseButton::~CTKBrowseButton()
{
    // The icon extracted in Create belongs to the button and has to be destroyed here.
    if (m_hIcon)
        ::DestroyIcon(m_hIcon);
}

BOOL CTKBrowseButton::Create(CTKBrowseEdit* edit, DWORD browseStyle, UINT id, UINT menuId, UINT subMenu)
{
    if (!edit || !edit->GetSafeHwnd())
        return FALSE;
    m_dwBrowseStyle = browseStyle;
    m_nMenuId = menuId;
    m_nSubMenu = subMenu;
    m_pEdit = edit;
    CString text;
    DWORD style = WS_CHILD | WS_TABSTOP | BS_CENTER | BS_VCENTER | BS_OWNERDRAW;
    // The arrow is used only if the bitmap loads and splits into exactly eight 11-pixel images,
    // with magenta as the transparent colour. If any step fails, m_hIcon stays as it was, and
    // without an icon the button shows the loaded text instead.
    if (browseStyle & TKBES_MENU) {
        CImageList arrows;
        CBitmap bitmap;
        if (CTKPResourceLoader::Get()->LoadBitmap(bitmap, IDB_TK_ARROWS) &&
            arrows.Create(11, 11, ILC_COLOR8 | ILC_MASK, 0, 1) && arrows.Add(&bitmap, RGB(255, 0, 255)) >= 0 &&
            arrows.GetImageCount() == 8) {
            if (m_hIcon)
                ::DestroyIcon(m_hIcon);
            m_hIcon = arrows.ExtractIcon(4);
        }
    }
    if (m_hIcon)
        style |= BS_ICON;
    else
        CTKPResourceLoader::Get()->LoadString(text, IDS_TK_BROWSE_TEXT);
    style |= edit->GetStyle() & WS_VISIBLE;
    // Created with no size under the edit's parent; PositionBrowseButton gives it its place. It
    // takes over the edit's visibility here and its enabled state below.
    if (!CTKButton::Create(text, style, CRect(0, 0, 0, 0), edit->GetParent(), id))
        return FALSE;
    if (m_hIcon)
        SetIcon(CSize(10, 10), m_hIcon, static_cast<HICON>(nullptr), TRUE);
    else
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(CTKGlobalData::Get().font.GetSafeHandle()), TRUE);
    EnableWindow(edit->IsWindowEnabled());
    return TRUE;
}

void CTKBrowseButton::OnBrowse()
{
    if (m_pEdit)
        m_pEdit->Browse();
}

BOOL CTKBrowseButton::PreTranslateMessage(MSG* msg)
{
    // Handled before dialog processing, where Return would press the default button instead of
    // this one.
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd && (msg->wParam == VK_RETURN || msg->wParam == VK_SPACE)) {
        OnBrowse();
        return TRUE;
    }
    return CTKButton::PreTranslateMessage(msg);
}

void CTKBrowseButton::OnEnable(BOOL enable)
{
    CTKButton::OnEnable(enable);
    Invalidate();
}

BOOL CTKBrowseButton::OnClicked()
{
    OnBrowse();
    return FALSE;  // the parent may hear of the click too
}

// ---------------------------------------------------------------- folder picker

CTKFolderPicker::CTKFolderPicker(CWnd* owner)
{
    CTKPResourceLoader::Get()->LoadString(m_strTitle, IDS_TK_SELECT_DIRECTORY);
    m_bi.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
    m_bi.pidlRoot = nullptr;
    // One buffer serves in turn as the starting path, the shell's display name and the chosen
    // path, so read the path only after IDOK.
    m_bi.pszDisplayName = m_szPath;
    m_bi.lpszTitle = m_strTitle;
    m_bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_NEWDIALOGSTYLE;
    m_bi.lpfn = &Callback;
    // The callback gets this address back, so the picker must stay where it is while the dialog
    // runs.
    m_bi.lParam = reinterpret_cast<LPARAM>(this);
}

void CTKFolderPicker::SetInitialPath(LPCWSTR path)
{
    // Cuts the path to MAX_PATH - 1 characters. A null path leaves the buffer empty, and the
    // callback then starts from the current directory.
    lstrcpynW(m_szPath, path ? path : L"", MAX_PATH);
}

int CALLBACK CTKFolderPicker::Callback(HWND hwnd, UINT message, LPARAM, LPARAM data)
{
    auto* picker = reinterpret_cast<CTKFolderPicker*>(data);
    // The selection can be set only once the dialog exists. TRUE tells it that the parameter is a
    // path string, not an item list.
    if (message == BFFM_INITIALIZED && picker) {
        WCHAR current[MAX_PATH] = {};
        LPCWSTR path = picker->m_szPath;
        if (!*path) {
            ::GetCurrentDirectoryW(MAX_PATH, current);
            path = current;
        }
        ::SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

INT_PTR CTKFolderPicker::DoModal()
{
    IMalloc* allocator = nullptr;
    if (FAILED(::SHGetMalloc(&allocator)) || !allocator)
        return IDCANCEL;
    // Taken again because the caller may have assigned a new title since construction, which can
    // leave the earlier pointer stale.
    m_bi.lpszTitle = m_strTitle;
    LPITEMIDLIST chosen = ::SHBrowseForFolderW(&m_bi);
    INT_PTR result = IDCANCEL;
    if (chosen) {
        // An item without a file system path counts as a cancel. The item list is freed with the
        // shell's allocator in either case.
        if (::SHGetPathFromIDListW(chosen, m_szPath))
            result = IDOK;
        allocator->Free(chosen);
    }
    allocator->Release();
    return result;
}

// ---------------------------------------------------------------- browse edit

BEGIN_MESSAGE_MAP(CTKBrowseEdit, CTKEdit)
    ON_WM_ENABLE()
    ON_WM_SHOWWINDOW()
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

CTKBrowseEdit::CTKBrowseEdit() : m_nGap(::GetSystemMetrics(SM_CXEDGE))
{
    CTKPResourceLoader* loader = CTKPResourceLoader::Get();
    loader->LoadString(m_strDefExt, IDS_TK_DEFAULT_EXT);
    loader->LoadString(m_strFilter, IDS_TK_FILE_FILTER);
    loader->LoadString(m_strTitle, IDS_TK_DIRECTORY_NAME);
}

BOOL CTKBrowseEdit::Initialize(CWnd* parent, DWORD browseStyle, UINT menuId, UINT subMenu)
{
    if (!CTKEdit::Initialize(parent))
        return FALSE;
    if (!(m_dwBStyle & 7))
        return TRUE;
    m_dwBStyle = browseStyle;
    m_nMenu = static_cast<int>(menuId);
    m_nSubMenuIndx = static_cast<int>(subMenu);
    if (!m_btnBrowse.Create(this, browseStyle, TKBROWSE_BUTTON_ID, menuId, subMenu))
        return FALSE;
    CRect rect;
    GetWindowRect(&rect);
    // The edit shrinks so that edit, gap and button together fill its old rectangle: 200 pixels
    // with a gap of 2 and a button of 21 leave 177.
    rect.right -= m_nGap + CTKBrowseButton::GetButtonWidth();
    GetParent()->ScreenToClient(&rect);
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_FRAMECHANGED);
    PositionBrowseButton();
    return TRUE;
}

void CTKBrowseEdit::PositionBrowseButton()
{
    // Position messages can arrive before the button is created, and are then ignored.
    if (!m_btnBrowse.GetSafeHwnd() || !GetParent())
        return;
    CRect edit;
    GetWindowRect(&edit);
    CRect button(edit.right + m_nGap, edit.top, edit.right + m_nGap + CTKBrowseButton::GetButtonWidth(), edit.bottom);
    CWnd* parent = GetParent();
    parent->ScreenToClient(&button);
    // Inserting the button after the edit in the window order also puts it next in the tab order.
    m_btnBrowse.SetWindowPos(this, button.left, button.top, button.Width(), button.Height(), SWP_FRAMECHANGED);
    // The parent repaints the whole strip, so the gap between the two windows is redrawn as well.
    CRect both(edit.left, edit.top, edit.right + m_nGap + CTKBrowseButton::GetButtonWidth(), edit.bottom);
    parent->ScreenToClient(&both);
    parent->InvalidateRect(&both, TRUE);
}

void CTKBrowseEdit::Browse()
{
    switch (m_dwBStyle & 7) {
    case TKBES_FOLDER:
        ChooseFolder();
        break;
    case TKBES_FILE:
        ChooseFile();
        break;
    case TKBES_MENU:
        ShowBrowseMenu();
        break;
    default:
        break;
    }
    // The edit may have been destroyed while a dialog or menu was open, so its handle is tested
    // again. All text is selected so that typing replaces it.
    if (GetSafeHwnd() && ::GetFocus() != m_hWnd) {
        SendMessage(EM_SETSEL, 0, -1);
        SendMessage(EM_SCROLLCARET);
        SetFocus();
    }
}

CWnd* CTKBrowseEdit::GetDialogOwner() const
{
    // Falls back to the direct parent when the window given to Initialize is unset or no longer
    // has a handle.
    return m_pParentWnd && m_pParentWnd->GetSafeHwnd() ? m_pParentWnd : GetParent();
}

void CTKBrowseEdit::ChooseFolder()
{
    m_bBusy = 1;
    CTKFolderPicker picker(GetDialogOwner());
    // The picker loads a default title in its constructor; the edit's own title replaces it before
    // the dialog opens. The current text becomes the starting folder.
    picker.m_strTitle = m_strTitle;
    CString path;
    GetWindowText(path);
    picker.SetInitialPath(path);
    if (s_pfnRunFolderPicker(picker) == IDOK)
        SetWindowText(picker.GetPath());
    m_bBusy = 0;
}

void CTKBrowseEdit::ChooseFile()
{
    m_bBusy = 1;
    // A dialog supplied through m_pFileDialog is used as it stands; the extension, filter and
    // flags kept in the edit apply just to the temporary one.
    if (m_pFileDialog) {
        if (s_pfnRunFileDialog(*m_pFileDialog) == IDOK)
            SetWindowText(m_pFileDialog->GetPathName());
    } else {
        CFileDialog dialog(m_bOpenFileDialog, m_strDefExt, m_strFileName, m_dwFlags, m_strFilter, GetDialogOwner());
        // The larger record of Windows 2000 and later shows the places bar.
        if (CTKOSVersionInfo::IsWin2KOrGreater() && dialog.m_ofn.lStructSize < sizeof(OPENFILENAMEW))
            dialog.m_ofn.lStructSize = sizeof(OPENFILENAMEW);
        if (s_pfnRunFileDialog(dialog) == IDOK)
            SetWindowText(dialog.GetPathName());
    }
    m_bBusy = 0;
}

void CTKBrowseEdit::ShowBrowseMenu()
{
    // The menu runs its own message loop, during which another click could arrive; the flag keeps
    // a second menu from opening on top.
    if (m_bBusy)
        return;
    m_bBusy = 1;
    m_btnBrowse.SetState(TRUE);
    CMenu menu;
    if (CTKPResourceLoader::Get()->LoadMenu(menu, static_cast<UINT>(m_nMenu))) {
        if (CMenu* popup = menu.GetSubMenu(m_nSubMenuIndx)) {
            HWND owner = m_hWnd;
            // Climb to the first window that is not a child, so the menu's commands go to the
            // surrounding dialog or frame rather than to the edit.
            while (owner && (::GetWindowLongW(owner, GWL_STYLE) & WS_CHILD))
                owner = ::GetParent(owner);
            CRect button;
            m_btnBrowse.GetWindowRect(&button);
            TrackToolkitPopupMenu(popup, TPM_VERTICAL, button.right, button.top, CWnd::FromHandle(owner), 0);
        }
        menu.DestroyMenu();
    }
    m_btnBrowse.SetState(FALSE);
    m_bBusy = 0;
}

void CTKBrowseEdit::OnEnable(BOOL enable)
{
    CTKEdit::OnEnable(enable);
    // Disabling the edit does not reach a sibling window, so the button is switched explicitly.
    if (m_btnBrowse.GetSafeHwnd())
        m_btnBrowse.EnableWindow(enable);
    Invalidate();
}

void CTKBrowseEdit::OnShowWindow(BOOL show, UINT status)
{
    CTKEdit::OnShowWindow(show, status);
    if (m_btnBrowse.GetSafeHwnd())
        m_btnBrowse.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CTKBrowseEdit::OnWindowPosChanged(WINDOWPOS* pos)
{
    CTKEdit::OnWindowPosChanged(pos);
    // Runs after the base handler and places the button from the edit's new rectangle. Moving the
    // button does not move the edit, so this does not repeat itself.
    PositionBrowseButton();
}
