// The edit window used inside bars: rich edit when the library loads, its
// edit commands and context menu, and the window that follows an edit or
// combo-box control.
#include "cmdbars/bars/ControlEdit.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/MouseTracker.h"
#include "cmdbars/common/ResourceLoader.h"
#include "cmdbars/common/ToolTipController.h"

#include "classlib/MouseParams.h"

IMPLEMENT_DYNCREATE(CTKPEdit, CEdit)

namespace {

constexpr UINT kEditCut = 57635, kEditCopy = 57634, kEditPaste = 57637;

}  // namespace

// Tries the first name and then the second; a null name skips its attempt. The class name belongs
// to the library that loaded, so the two are set together, and callers must test module before
// using className.
TKPRICHEDITLIBRARY TKPLoadRichEditLibrary(LPCWSTR first, LPCWSTR second)
{
    TKPRICHEDITLIBRARY library;
    if (first && (library.module = ::LoadLibraryW(first)) != nullptr) {
        library.className = L"RichEdit20W";
        library.richEdit2 = TRUE;
    } else if (second && (library.module = ::LoadLibraryW(second)) != nullptr) {
        library.className = L"RICHEDIT";
        library.richEdit2 = FALSE;
    }
    return library;
}

const TKPRICHEDITLIBRARY& TKPGetRichEditLibrary()
{
    // Loaded on first use, freed when the process exits.
    struct Holder {
        TKPRICHEDITLIBRARY library = TKPLoadRichEditLibrary(L"RICHED20.DLL", L"RICHED32.DLL");
        ~Holder()
        {
            if (library.module)
                ::FreeLibrary(library.module);
        }
    };
    static const Holder holder;
    return holder.library;
}

// The record is zeroed first, so only the two colours named in dwMask take effect. A shown hint
// uses the same text colour index as a disabled edit (17) but keeps the enabled background (5);
// disabling changes both, to 17 and 15.
void TKPFillEditCharFormat(CHARFORMAT2W* format, BOOL enabled, BOOL hintShown)
{
    ::ZeroMemory(format, sizeof(*format));
    format->cbSize = sizeof(*format);
    format->dwMask = CFM_COLOR | CFM_BACKCOLOR;
    const CTKPColorTable& colors = CTKPColorTable::Get();
    format->crTextColor = colors.GetColor(enabled && !hintShown ? 18 : 17);
    format->crBackColor = colors.GetColor(enabled ? 5 : 15);
}

void TKPShowHostedWindow(HWND hwnd, BOOL show)
{
    if (hwnd)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER |
                           SWP_NOACTIVATE);
}

// Moves the window first and shows it after, so it appears at its new place.
void TKPPlaceHostedWindow(HWND hwnd, const CRect& rect, BOOL hidden)
{
    if (!hwnd)
        return;
    ::MoveWindow(hwnd, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    TKPShowHostedWindow(hwnd, !hidden);
}

// Creates the window with an empty rectangle, so it stays without area until it is placed. If a
// rich edit library is loaded but its window cannot be created, the call fails; the plain EDIT
// class is used only when no library loaded.
BOOL CTKPEdit::CreateEdit(DWORD style, CWnd* parent)
{
    const TKPRICHEDITLIBRARY& library = TKPGetRichEditLibrary();
    CRect empty(0, 0, 0, 0);
    if (library.module) {
        if (!CreateEx(0, library.className, nullptr, style, empty, parent, 0))
            return FALSE;
        m_bRichEdit2 = library.richEdit2;
        // A rich edit sends no EN_CHANGE until ENM_CHANGE is in its event mask, and OnChildNotify
        // depends on that notification. A plain EDIT sends it unasked.
        SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE);
        // Rich edit accepts a text mode only while it holds no text, so this must come right after
        // creation.
        SendMessage(EM_SETTEXTMODE, TM_PLAINTEXT | TM_SINGLELEVELUNDO);
        return TRUE;
    }
    m_bRichEdit2 = FALSE;
    return CreateEx(0, L"EDIT", nullptr, style, empty, parent, 0);
}

// Cut and copy need a selection; paste needs text on the clipboard. CF_TEXT also covers Unicode
// text, because Windows converts between the two formats. Other ids count as enabled here,
// although RunEditCommand refuses them.
BOOL CTKPEdit::IsEditCommandEnabled(UINT id)
{
    switch (id) {
    case kEditCopy:
    case kEditCut: {
        int start = 0, end = 0;
        GetSel(start, end);
        return start != end;
    }
    case kEditPaste:
        return ::IsClipboardFormatAvailable(CF_TEXT);
    default:
        return TRUE;
    }
}

BOOL CTKPEdit::RunEditCommand(UINT id)
{
    switch (id) {
    case kEditCopy:
        SendMessage(WM_COPY);
        return TRUE;
    case kEditCut:
        SendMessage(WM_CUT);
        return TRUE;
    case kEditPaste:
        SendMessage(WM_PASTE);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CTKPEdit::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // Only the three clipboard commands are answered here; the others take the normal route
    // through CEdit.
    if (id != kEditCopy && id != kEditCut && id != kEditPaste)
        return CEdit::OnCmdMsg(id, code, extra, handlerInfo);
    if (code == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        if (extra)
            static_cast<CCmdUI*>(extra)->Enable(IsEditCommandEnabled(id));
        return TRUE;
    }
    if (code == CN_COMMAND) {
        // With handlerInfo set, the framework only asks whether a handler exists, so the answer is
        // TRUE and the command must not run.
        if (!handlerInfo)
            RunEditCommand(id);
        return TRUE;
    }
    return FALSE;
}

// Shows the menu at a point in the edit's client coordinates and runs the chosen command before
// returning. FALSE means nothing was shown or changed, which lets the caller fall back to the
// default handling; that includes the case where the resources have no string for the cut command.
BOOL CTKPEdit::ShowContextMenu(CTKPControl* control, CPoint point)
{
    CString probe;
    CTKPCommandBar* bar = control ? control->GetParent() : nullptr;
    if (!bar || !bar->GetCommandBars() || !CTKPResourceLoader::Get()->LoadString(probe, kEditCut))
        return FALSE;
    CTKPMouseTracker* tracker = CTKPMouseTracker::Get();
    // The count is lowered while the menu tracks and raised again below. A return added between
    // the two would leave it unbalanced.
    --tracker->m_nCaptureLoop;
    ClientToScreen(&point);
    // A popup bar of the three commands, each enabled as the edit allows;
    // the edit keeps its caret while it shows.
    CTKPPopupBar* popup = CTKPPopupBar::CreatePopupBar(bar->GetCommandBars());
    popup->m_bHideCaret = FALSE;
    for (UINT id : {kEditCut, kEditCopy, kEditPaste})
        if (CTKPControl* item = popup->GetControls()->Add(TKPCONTROL_BUTTON, static_cast<int>(id)))
            item->m_bEnabled = IsEditCommandEnabled(id);
    UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RECURSE;
    if (bar->GetExStyle() & (WS_EX_LAYOUTRTL | WS_EX_RIGHT))
        flags |= TPM_RIGHTALIGN;
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command, so it is run
    // here; 0 means the menu was dismissed.
    const UINT chosen = CTKPCommandBars::TrackPopupMenu(popup, flags, point.x, point.y, this);
    if (chosen > 0)
        RunEditCommand(chosen);
    ++tracker->m_nCaptureLoop;
    popup->InternalRelease();
    bar->Invalidate();
    bar->UpdateWindow();
    return TRUE;
}

// Takes backspace and the range from VK_PRIOR (0x21) to VK_DELETE (0x2E), which holds the paging,
// Home, End, arrow, Insert and Delete keys. Another key returns FALSE and is left to the caller.
BOOL CTKPEdit::ProcessKey(UINT key, LPARAM keyData)
{
    if (key != VK_BACK && (key < VK_PRIOR || key > VK_DELETE))
        return FALSE;
    // IsDialogMessageW dispatches a message it accepts, so a TRUE result means the key has been
    // handled and must not be sent again.
    MSG msg{m_hWnd, WM_KEYDOWN, key, keyData, 0, {0, 0}};
    return ::IsDialogMessageW(m_hWnd, &msg);
}

LRESULT CTKPEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_IME_STARTCOMPOSITION:
        m_bComposing = TRUE;
        break;
    case WM_IME_ENDCOMPOSITION:
    // Losing the focus ends the composing state too, so the flag cannot stay set if no end message
    // arrives.
    case WM_KILLFOCUS:
        m_bComposing = FALSE;
        break;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

void CTKPControlEditWnd::ApplyCharFormat()
{
    CHARFORMAT2W format;
    m_pHost->GetCharFormat(&format);
    // Rich edit 1 takes the 60-byte record, whose fields the colours fit in.
    static_assert(sizeof(CHARFORMATA) == 60, "the rich edit 1 character format");
    format.cbSize = m_bRichEdit2 ? sizeof(CHARFORMAT2W) : sizeof(CHARFORMATA);
    // SCF_DEFAULT sets the format of the whole control rather than that of the selection.
    SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
}

BOOL CTKPControlEditWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        m_pHost->MarkTextStale();
        // Text set by the program also raises EN_CHANGE. The cached text goes stale either way,
        // but the host hears of an edit only while this window has the focus, as when the user
        // types.
        if (::GetFocus() == m_hWnd)
            m_pHost->OnEditChanged();
        SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
        ApplyCharFormat();
        return TRUE;
    }
    return CTKPEdit::OnChildNotify(message, wParam, lParam, result);
}

// Sees each message before the edit does. In customize mode, focus and button presses do not reach
// the edit, so the control can be picked and dragged instead of typed into.
LRESULT CTKPControlEditWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CTKPControl* control = m_pHost->GetHostControl();
    CTKPCommandBar* bar = control->GetParent();
    // The bar's tips: the control under the pointer is the one hosting this
    // window.
    if (bar && bar->GetSafeHwnd() && bar->GetToolTipContext())
        bar->GetToolTipContext()->RelayHover(bar, message, wParam, lParam);
    const BOOL customizing = control->IsCustomizeMode();
    switch (message) {
    case WM_SETFOCUS: {
        if (customizing)
            return 0;
        m_pHost->OnEditSetFocus(reinterpret_cast<HWND>(wParam));
        LRESULT result = CTKPEdit::WindowProc(message, wParam, lParam);
        // Posted rather than sent, so the whole text is selected after the click that brought the
        // focus has been handled; that click would otherwise place the caret and drop the
        // selection.
        PostMessage(EM_SETSEL, 0, -1);
        return result;
    }
    case WM_KILLFOCUS: {
        LRESULT result = CTKPEdit::WindowProc(message, wParam, lParam);
        // The host is told after the base class has finished, the reverse of the order on gaining
        // focus.
        m_pHost->OnEditKillFocus();
        return result;
    }
    case WM_LBUTTONDOWN:
        if (customizing) {
            if (bar && bar->IsCustomizable() && !(control->Flags & 0x10))
                control->OnClick(FALSE, CPoint(0, 0));
            return 0;
        }
        break;
    case WM_RBUTTONDOWN:
        if (customizing) {
            if (bar && bar->GetSafeHwnd()) {
                CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
                // The message holds coordinates relative to the edit, while the bar expects its
                // own.
                MapWindowPoints(bar, &point, 1);
                bar->SendMessage(WM_RBUTTONDOWN, wParam, MAKELPARAM(point.x, point.y));
            }
            return 0;
        }
        m_pHost->OnEditRightButton();
        SetFocus();
        if (ShowContextMenu(control, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
            return 0;
        break;
    case WM_MOUSEMOVE: {
        LRESULT result = CTKPEdit::WindowProc(message, wParam, lParam);
        // The bar gets the move as well, since the edit covers that part of it and the bar would
        // otherwise not see the pointer there.
        if (bar && bar->GetSafeHwnd()) {
            CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            MapWindowPoints(bar, &point, 1);
            bar->SendMessage(WM_MOUSEMOVE, wParam, MAKELPARAM(point.x, point.y));
        }
        return result;
    }
    case WM_DESTROY: {
        CString text;
        // The text is read while the window still exists, so the host can keep it.
        GetWindowText(text);
        m_pHost->OnEditDestroy(text);
        break;
    }
    // The menu already opens on the button press; passing this on could bring up the edit's own
    // menu as well.
    case WM_CONTEXTMENU:
        return 0;
    case TKPM_ISHOSTEDCONTROL:
        return 1;
    case TKPM_AUTOSUGGESTSHOWN:
        m_pHost->OnAutoSuggestShown();
        return 0;
    default:
        break;
    }
    return CTKPEdit::WindowProc(message, wParam, lParam);
}
