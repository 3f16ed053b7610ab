/*
 * Backs the control tests with recording looks, a logging host window and a driver for modal
 * dialogs. The looks note each drawing call in a static list and, except for list rows, then let
 * the base look draw. The host logs a message before its optional handler may swallow it. Dialog
 * steps run from thread timers, whose callbacks find the running script through one global
 * pointer; RunModal therefore sets that pointer before DoModal and puts the outer script back
 * afterwards.
 */
#include "ControlsTestSupport.h"

#include "officeui/controls/DARAScrollBar.h"
#include "officeui/foundation/DARADCPainter.h"
#include "UiHarness.h"

#include <cstring>

namespace controls_test {

IMPLEMENT_DYNCREATE(CScrollDrawingLook, CDARAVisualManager)

std::vector<DrawnPart>& CScrollDrawingLook::Parts()
{
    // The list belongs to the class, not to a look object, so tests read it without holding the
    // instance. It keeps growing until a test clears it.
    static std::vector<DrawnPart> parts;
    return parts;
}

void CScrollDrawingLook::OnDrawScrollBarThumb(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz,
                                              BOOL bHighlighted, BOOL bPressed, BOOL bDisabled)
{
    // A thumb has no first or last end, so that flag is always FALSE here.
    Parts().push_back({2, rect, FALSE, bHighlighted, bPressed, bDisabled});
    CDARAVisualManager::OnDrawScrollBarThumb(pDC, pBar, rect, bHorz, bHighlighted, bPressed, bDisabled);
}

void CScrollDrawingLook::OnDrawScrollBarArrow(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz,
                                              BOOL bHighlighted, BOOL bPressed, BOOL bFirst, BOOL bDisabled)
{
    Parts().push_back({1, rect, bFirst, bHighlighted, bPressed, bDisabled});
    CDARAVisualManager::OnDrawScrollBarArrow(pDC, pBar, rect, bHorz, bHighlighted, bPressed, bFirst, bDisabled);
}

void CScrollDrawingLook::OnDrawScrollBarTrack(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz,
                                              BOOL bHighlighted, BOOL bPressed, BOOL bFirst, BOOL bDisabled)
{
    Parts().push_back({0, rect, bFirst, bHighlighted, bPressed, bDisabled});
    CDARAVisualManager::OnDrawScrollBarTrack(pDC, pBar, rect, bHorz, bHighlighted, bPressed, bFirst, bDisabled);
}

IMPLEMENT_DYNCREATE(CRecordingLook, CDARAVisualManager)
COLORREF CRecordingLook::s_clrRowText = (COLORREF)-1;

std::vector<LookCall>& CRecordingLook::Calls()
{
    static std::vector<LookCall> calls;
    return calls;
}

std::vector<LookCall> CRecordingLook::CallsOf(const char* what)
{
    std::vector<LookCall> out;
    for (const LookCall& c : Calls())
        if (strcmp(c.what, what) == 0)
            out.push_back(c);
    return out;
}

void CRecordingLook::OnDrawSpinButtons(CDC* pDC, CRect rectSpin, int nState, BOOL bOrientation, CWnd* pSpinCtrl)
{
    Calls().push_back({"spin", rectSpin, nState, bOrientation, CDARADCPainter::m_bIsDrawOnGlass});
    CDARAVisualManager::OnDrawSpinButtons(pDC, rectSpin, nState, bOrientation, pSpinCtrl);
}

void CRecordingLook::OnDrawControlBorder(CDC* pDC, CRect rect, CWnd* pWndCtrl, BOOL bDrawOnGlass)
{
    Calls().push_back({"border", rect, 0, bDrawOnGlass, FALSE});
    CDARAVisualManager::OnDrawControlBorder(pDC, rect, pWndCtrl, bDrawOnGlass);
}

COLORREF CRecordingLook::OnFillListBoxItem(CDC* pDC, int, int nIndex, CRect rect, BOOL bHighlighted, BOOL bSelected)
{
    Calls().push_back({"row", rect, nIndex, bHighlighted, bSelected});
    // The base look is not asked: the fixed fill lets a test recognise by pixel a row the look
    // painted.
    pDC->FillSolidRect(&rect, RGB(255, 200, 0));
    return s_clrRowText;
}

BOOL CRecordingLook::OnDrawBrowseButton(CDC* pDC, CRect rect, CWnd* pEdit, int state, int n)
{
    Calls().push_back({"browse", rect, state, FALSE, FALSE});
    return CDARAVisualManager::OnDrawBrowseButton(pDC, rect, pEdit, state, n);
}

void CRecordingLook::OnDrawEditBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsHighlighted, CObject* pButton)
{
    Calls().push_back({"edit border", rect, 0, bDisabled, bIsHighlighted});
    CDARAVisualManager::OnDrawEditBorder(pDC, rect, bDisabled, bIsHighlighted, pButton);
}

ScrollLookScope::ScrollLookScope() : LookRestorer(RUNTIME_CLASS(CScrollDrawingLook))
{
    // The base class has made the look current; this call gets it created. Clearing comes last, so
    // the test starts with an empty list.
    CDARAVisualManager::GetInstance();
    CScrollDrawingLook::Parts().clear();
}

RecordingHost::RecordingHost(DWORD exStyle)
{
    // This is the client size wanted. The adjustment grows it by the border and moves left and top
    // below zero, hence the differences used as width and height.
    RECT r{0, 0, 400, 300};
    ::AdjustWindowRectEx(&r, WS_POPUP | WS_BORDER, FALSE, exStyle);
    CreateEx(exStyle, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
             L"host", WS_POPUP | WS_BORDER | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, r.right - r.left,
             r.bottom - r.top, nullptr, nullptr, nullptr);
}

RecordingHost::~RecordingHost()
{
    // A test may have destroyed the window already. Doing it in this body keeps the log and the
    // WindowProc override alive for the messages of destruction.
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

std::vector<HostMessage> RecordingHost::Of(UINT message) const
{
    std::vector<HostMessage> out;
    for (const HostMessage& m : m_log)
        if (m.message == message)
            out.push_back(m);
    return out;
}

LRESULT RecordingHost::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    // Registered window messages start at 0xC000. The mouse range ends at WM_MBUTTONDBLCLK, so
    // wheel messages are not logged.
    const bool interesting = msg == WM_HSCROLL || msg == WM_VSCROLL || msg == WM_COMMAND || msg >= 0xC000 ||
                             (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) || msg == WM_NOTIFY;
    if (interesting)
        m_log.push_back({msg, wp, lp});
    LRESULT result = 0;
    // A handler answering TRUE ends the processing here, so CWnd does not see the message, though
    // the log already has it.
    if (m_handler && m_handler(msg, wp, lp, &result))
        return result;
    return CWnd::WindowProc(msg, wp, lp);
}

void DrawItemInto(CWnd& control, HDC dc, const CRect& item)
{
    // Zeroed, so the action and state flags are empty: the item is drawn as neither focused,
    // selected nor disabled.
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.hwndItem = control.GetSafeHwnd();
    dis.hDC = dc;
    dis.rcItem = item;
    // Sends the reflected form straight to the control, so no paint cycle and no parent is
    // involved.
    control.SendMessage(WM_REFLECT_BASE + WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
}

namespace {

struct ModalScript {
    CDialog* dialog = nullptr;
    std::vector<ModalStep> steps;
    size_t next = 0;
    // A step that pumps messages lets the step timer fire again inside it: the same step
    // must not start over within itself (on a loaded machine the 10 ms pass during a step).
    bool running = false;
};
// A timer procedure gets no user data, so the script is reached through this pointer; null while
// no RunModal is active.
ModalScript* g_script = nullptr;

struct BoxSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindMessageBox(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<BoxSearch*>(param);
    WCHAR name[16] = {};
    ::GetClassNameW(hwnd, name, 16);
    // #32770 is the system's class for dialogs and message boxes alike. Only a direct owner
    // counts.
    if (wcscmp(name, L"#32770") == 0 && ::IsWindowVisible(hwnd) && ::GetWindow(hwnd, GW_OWNER) == search->owner) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK StepTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ModalScript* script = g_script;
    // Ticks also arrive before the dialog has its window and after the last step.
    if (!script || !script->dialog->GetSafeHwnd() || script->next >= script->steps.size())
        return;
    if (script->running)
        return;
    const size_t current = script->next;
    script->running = true;
    const bool done = script->steps[current](*script->dialog);
    script->running = false;
    // Advances only if the step answered true and this script is still the current one at the same
    // step.
    if (done && g_script == script && script->next == current)
        ++script->next;
}

void CALLBACK WatchdogTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    if (!g_script || !g_script->dialog->GetSafeHwnd())
        return;
    HWND dialog = g_script->dialog->GetSafeHwnd();
    // Each pass destroys one owned box and searches again, until none is left to block the dialog.
    while (HWND box = OwnedDialog(dialog))
        ::DestroyWindow(box);
    g_script->dialog->EndDialog(-2);
}

}  // namespace

HWND OwnedDialog(HWND owner)
{
    BoxSearch search{owner, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindMessageBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

INT_PTR RunModal(CDialog& dialog, std::vector<ModalStep> steps)
{
    // Lives on this stack frame; the timers using it are killed before it goes.
    ModalScript script;
    script.dialog = &dialog;
    script.steps = std::move(steps);
    ModalScript* outer = g_script;
    g_script = &script;
    // Without a window the system picks the timer's id, so the returned value is needed to kill
    // it. The dialog's own message loop dispatches the ticks, which puts the steps inside DoModal.
    const UINT_PTR step = ::SetTimer(nullptr, 0, 10, StepTimer);
    const UINT_PTR watchdog = ::SetTimer(nullptr, 0, uitest::ScaledWait(5000), WatchdogTimer);
    const INT_PTR result = dialog.DoModal();
    ::KillTimer(nullptr, step);
    ::KillTimer(nullptr, watchdog);
    g_script = outer;
    return result;
}

CString CloseMessageBox(HWND owner)
{
    HWND box = OwnedDialog(owner);
    if (!box)
        return CString();
    CString text;
    // The message is the box's one static text with an id of its own.
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        WCHAR name[16] = {};
        ::GetClassNameW(child, name, 16);
        WCHAR buffer[512] = {};
        // Statics without text, such as an icon, are passed over.
        if (wcscmp(name, L"Static") == 0 && ::GetWindowTextW(child, buffer, 512) > 0)
            text = buffer;
    }
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    // The OK is only posted: the box closes when its loop takes the message, after this has
    // returned.
    return text;
}

}  // namespace controls_test
