// The drop-down list of a combo box: a popup list-box window that is the
// combo's popup bar.
#include "cmdbars/bars/ControlComboBox.h"

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/MouseTracker.h"

#include <algorithm>

IMPLEMENT_SERIAL(CTKPControlComboBoxList, CTKPPopupBar, VERSIONABLE_SCHEMA | 16)

CTKPControlComboBoxList::CTKPControlComboBoxList()
{
    Position = TKPBAR_LIST;
    MRUWidth = 0;
    m_bHideCaret = FALSE;  // the box's edit keeps its caret
}

// The items live in this window, so whatever adds them calls this first. It is made without
// WS_VISIBLE and without size; Open places and shows it. m_dwListStyle counts only at the moment
// of creation.
BOOL CTKPControlComboBoxList::CreateListWindow()
{
    if (GetSafeHwnd())
        return TRUE;
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_STATICEDGE, L"LISTBOX", nullptr,
                    WS_POPUP | WS_CLIPCHILDREN | WS_BORDER | WS_VSCROLL | m_dwListStyle, 0, 0, 0, 0, nullptr,
                    nullptr);
}

int CTKPControlComboBoxList::AddString(LPCWSTR text)
{
    if (!CreateListWindow())
        return LB_ERR;
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int CTKPControlComboBoxList::GetCount() const
{
    return GetSafeHwnd() ? static_cast<int>(::SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0)) : 0;
}

void CTKPControlComboBoxList::ResetContent()
{
    if (GetSafeHwnd())
        SendMessage(LB_RESETCONTENT);
}

CSize CTKPControlComboBoxList::ListSize(int itemHeight, int itemCount, int dropDownCount, int width)
{
    // With 16 pixel items, 30 of them and a limit of 12, the 12 rows give a height of 196; an
    // empty list still gets one row and a height of 20.
    int rows = std::max(1, std::min(dropDownCount, itemCount));
    return CSize(width, itemHeight * rows + 4);
}

void CTKPControlComboBoxList::Open(CTKPControlComboBox* combo)
{
    if (!CreateListWindow())
        return;
    // Set before the item height is asked for, since the list box sizes its rows by the font.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetPaintManager()->GetRegularFont()->GetSafeHandle()), TRUE);
    m_pCombo = combo;
    CTKPCommandBar* bar = combo->GetParent();
    // The site hears that a popup is about to show, as for menus.
    if (CWnd* site = bar ? bar->GetSite() : nullptr; site && site->GetSafeHwnd())
        site->SendMessage(TKPM_INITMENUPOPUP, 0, reinterpret_cast<LPARAM>(this));
    if (bar && bar->GetSafeHwnd() && (bar->GetExStyle() & WS_EX_LAYOUTRTL))
        ModifyStyleEx(WS_EX_LAYOUTRTL, TKP_RTL_LIST_STYLES);
    else
        ModifyStyleEx(TKP_RTL_LIST_STYLES, 0);
    CTKPCommandBar::SetTrackingMode(1, FALSE, FALSE);
    // Measured after the site was told, so items it adds in response count towards the size.
    int itemHeight = static_cast<int>(SendMessage(LB_GETITEMHEIGHT, 0, 0));
    CRect control = combo->GetRect();
    CSize size = ListSize(itemHeight, GetCount(), combo->m_nDropDownItemCount, MRUWidth > 0 ? MRUWidth : control.Width());
    CPoint at(control.left, control.bottom);
    if (bar && bar->GetSafeHwnd())
        bar->ClientToScreen(&at);
    SetWindowPos(&CWnd::wndTopMost, at.x, at.y, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    EnableWindow(TRUE);
    // Paired with the decrement in Close, which runs only while m_pCombo is set.
    ++CTKPMouseTracker::Get()->m_nCaptureLoop;
    if (CTKPEdit* edit = combo->GetEditCtrl(); edit && edit->GetSafeHwnd())
        edit->SetFocus();
    // With an edit, this selects the item that equals its text or scrolls to one that begins with
    // it.
    combo->OnEditChanged();
}

void CTKPControlComboBoxList::Close()
{
    // A set m_pCombo marks the list as open, so a second call returns before the capture count is
    // lowered twice.
    CTKPControlComboBox* combo = m_pCombo;
    if (!combo)
        return;
    --CTKPMouseTracker::Get()->m_nCaptureLoop;
    if (GetSafeHwnd())
        ShowWindow(SW_HIDE);
    // The bar the box sits in has no popup open any more.
    if (CTKPCommandBar* parent = combo->GetParent())
        parent->SetPopuped(-1);
    // Cleared before the tracking ends, so a nested end of tracking no longer goes to the box.
    m_pCombo = nullptr;
    if (IsTracking())
        CTKPCommandBar::SetTrackingMode(0, FALSE, FALSE);
}

// Ending the tracking takes a detour: the box's OnSetPopup sends its notifications and calls
// Close, which clears m_pCombo and then ends the tracking in the base class.
BOOL CTKPControlComboBoxList::SetTrackingMode(int mode, BOOL selectFirst, BOOL fromKeyboard)
{
    if (mode != 0)
        return CTKPCommandBar::SetTrackingMode(mode, selectFirst, fromKeyboard);
    // The list window and its items stay; only the box closes it.
    if (m_pCombo)
        return m_pCombo->OnSetPopup(FALSE);
    return CTKPCommandBar::SetTrackingMode(0, selectFirst, fromKeyboard);
}

int CTKPControlComboBoxList::OnHookKeyDown(UINT key, LPARAM keyData)
{
    CTKPControlComboBox* combo = m_pCombo;
    if (!combo)
        return TKPHOOK_PASS;
    switch (key) {
    case VK_ESCAPE:
        if (combo->IsFocused())
            return TKPHOOK_PASS;
        return CTKPPopupBar::OnHookKeyDown(key, keyData);
    case VK_TAB:
        return TKPHOOK_PASS;
    case VK_RETURN:
        combo->OnExecute();
        return TKPHOOK_HANDLED;
    default:
        // A box with an edit refuses letters here, so they pass on and can be typed.
        return ProcessKey(combo, key, keyData) ? TKPHOOK_HANDLED : TKPHOOK_PASS;
    }
}

int CTKPControlComboBoxList::OnHookMessage(HWND hwnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& result)
{
    // The wheel goes to the list wherever the pointer is, and is then reported as handled.
    if (message == WM_MOUSEWHEEL && m_nTrackingMode != 0 && m_pCombo && GetSafeHwnd()) {
        SendMessage(WM_MOUSEWHEEL, wParam, lParam);
        return TKPHOOK_HANDLED;
    }
    return CTKPPopupBar::OnHookMessage(hwnd, message, wParam, lParam, result);
}

int CTKPControlComboBoxList::IsPointInBar(POINT screen) const
{
    if (CTKPCommandBar::IsPointInBar(screen) == 1)
        return 1;
    // Counting the box as part of the list keeps a press on it from ending the tracking as a click
    // elsewhere would.
    CTKPCommandBar* bar = m_pCombo ? m_pCombo->GetParent() : nullptr;
    if (!bar || !bar->GetSafeHwnd())
        return 0;
    CRect box = m_pCombo->GetRect();
    bar->ClientToScreen(&box);
    return box.PtInRect(screen) ? 1 : 0;
}

// Returns TRUE when the key was given to the list, even if the selection did not move. The
// selection is compared before and after, so the owner hears of real moves only.
BOOL CTKPControlComboBoxList::ProcessKey(CTKPControlComboBox* combo, UINT key, LPARAM keyData)
{
    if (!CreateListWindow())
        return FALSE;
    int before = static_cast<int>(SendMessage(LB_GETCURSEL));
    const BOOL alt = ::GetKeyState(VK_MENU) < 0;
    if (combo->HasEdit()) {
        if (alt || (key != VK_PRIOR && key != VK_NEXT && key != VK_UP && key != VK_DOWN))
            return FALSE;
        // Sent straight to the list window, so the focus and the caret stay in the edit.
        SendMessage(WM_KEYDOWN, key, keyData);
    } else {
        if (((key == VK_UP || key == VK_DOWN) && alt) || (key == VK_F4 && !alt))
            return FALSE;
        MSG msg{m_hWnd, WM_KEYDOWN, key, keyData, 0, {0, 0}};
        ::IsDialogMessageW(m_hWnd, &msg);
        // The character the key made reaches the list next: a letter selects
        // the next item starting with it.
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The peek has no filter and may take the quit message off the queue; it is posted
            // again so that the application's main loop still ends.
            if (msg.message == WM_QUIT)
                ::PostQuitMessage(static_cast<int>(msg.wParam));
            else
                ::DispatchMessageW(&msg);
        }
    }
    if (static_cast<int>(SendMessage(LB_GETCURSEL)) != before) {
        // Stored first, because SetCurSel compares against it and OnSelChanged lets the owner call
        // back.
        combo->m_nCurSel = static_cast<int>(SendMessage(LB_GETCURSEL));
        combo->OnSelChanged();
        if (CTKPEdit* edit = combo->GetEditCtrl(); edit && edit->GetSafeHwnd()) {
            // The whole text is marked, so the next character typed replaces it.
            edit->SendMessage(EM_SETSEL, 0, -1);
            edit->SendMessage(EM_SCROLLCARET);
        }
    }
    return TRUE;
}

void CTKPControlComboBoxList::DrawCommandBar(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // WM_ERASEBKGND paints nothing, so the area below the last item is filled here, before the
    // list box draws its rows into the same device context.
    dc->FillSolidRect(client, CTKPColorTable::Get().GetColor(5));
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), 0);
}

void CTKPControlComboBoxList::DrawFrame(CDC* dc, const CRect& window)
{
    CRect frame(window);
    const COLORREF outer = GetPaintManager()->GetColor(43);
    dc->Draw3dRect(frame, outer, outer);
    frame.DeflateRect(1, 1);
    const COLORREF inner = CTKPColorTable::Get().GetColor(COLOR_WINDOW);
    dc->Draw3dRect(frame, inner, inner);
}

void CTKPControlComboBoxList::Copy(CTKPCommandBar* source, BOOL recursive)
{
    CTKPPopupBar::Copy(source, recursive);
    // Set again in case the base class's Copy took over the source's position.
    Position = TKPBAR_LIST;
    auto* list = DYNAMIC_DOWNCAST(CTKPControlComboBoxList, source);
    if (!CreateListWindow() || !list)
        return;
    const int count = list->GetCount();
    for (int i = 0; i < count; ++i)
        AddString(list->GetItemText(i));
}

CString CTKPControlComboBoxList::GetItemText(int index) const
{
    CString text;
    if (!GetSafeHwnd() || index < 0)
        return text;
    const int length = static_cast<int>(::SendMessageW(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
    // Covers both LB_ERR, which is -1 for an index past the end, and an item with empty text.
    if (length <= 0)
        return text;
    ::SendMessageW(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
    text.ReleaseBuffer(length);
    return text;
}

LRESULT CTKPControlComboBoxList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE: {
        LRESULT hit = DefWindowProc(LB_ITEMFROMPOINT, 0, lParam);
        int index = LOWORD(hit);
        // A nonzero high word means the point lies outside the client area. Passing over an item
        // moves the highlight only; m_nCurSel and the owner learn of it on release.
        if (HIWORD(hit) == 0 && index != static_cast<int>(SendMessage(LB_GETCURSEL)))
            SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index));
        break;
    }
    case WM_LBUTTONUP:
        // Kept in a local, since OnExecute can lead to a close that clears m_pCombo. CBN_SELCHANGE
        // goes out before CBN_SELENDOK.
        if (CTKPControlComboBox* combo = m_pCombo) {
            combo->m_nCurSel = static_cast<int>(SendMessage(LB_GETCURSEL));
            combo->OnSelChanged();
            combo->OnExecute();
        }
        return 0;
    // The press is swallowed because the list box would take the focus and the mouse capture on
    // it. Erasing is reported as done, as DrawCommandBar fills the background.
    case WM_LBUTTONDOWN:
    case WM_ERASEBKGND:
        return message == WM_ERASEBKGND ? 1 : 0;
    case WM_NCPAINT: {
        LRESULT result = CTKPPopupBar::WindowProc(message, wParam, lParam);
        CRect window;
        GetWindowRect(&window);
        // A window device context starts at the window's own corner: 300,200 to 420,396 becomes
        // 0,0 to 120,196.
        window.OffsetRect(-window.left, -window.top);
        CWindowDC dc(this);
        DrawFrame(&dc, window);
        return result;
    }
    default:
        break;
    }
    return CTKPPopupBar::WindowProc(message, wParam, lParam);
}
