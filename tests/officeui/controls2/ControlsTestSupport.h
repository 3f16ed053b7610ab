// What the controls' tests share: a look that draws scroll bars, and a
// host window that records the messages its children send it.
#pragma once

#include "officeui/foundation/DARAVisualManager.h"
#include "tests/officeui/LookRestorer.h"

#include <functional>
#include <vector>

namespace controls_test {

// A look that draws the library's scroll bars and records the parts it is
// asked to draw (kind: 0 track, 1 arrow, 2 thumb).
struct DrawnPart {
    int kind;
    CRect rect;
    BOOL first, highlighted, pressed, disabled;
};

class CScrollDrawingLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(CScrollDrawingLook)
public:
    BOOL DrawsScrollBars() const override { return TRUE; }
    void OnDrawScrollBarThumb(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz, BOOL bHighlighted,
                              BOOL bPressed, BOOL bDisabled) override;
    void OnDrawScrollBarArrow(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz, BOOL bHighlighted,
                              BOOL bPressed, BOOL bFirst, BOOL bDisabled) override;
    void OnDrawScrollBarTrack(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz, BOOL bHighlighted,
                              BOOL bPressed, BOOL bFirst, BOOL bDisabled) override;
    static std::vector<DrawnPart>& Parts();
};

// A look that records the control drawing calls of the edits, edit boxes,
// spins and list boxes, and can answer a fixed list-row text colour.
struct LookCall {
    const char* what;
    CRect rect;
    int state;
    BOOL flag1, flag2;
};

class CRecordingLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(CRecordingLook)
public:
    void OnDrawSpinButtons(CDC* pDC, CRect rectSpin, int nState, BOOL bOrientation, CWnd* pSpinCtrl) override;
    void OnDrawControlBorder(CDC* pDC, CRect rect, CWnd* pWndCtrl, BOOL bDrawOnGlass) override;
    COLORREF OnFillListBoxItem(CDC* pDC, int, int nIndex, CRect rect, BOOL bHighlighted, BOOL bSelected) override;
    BOOL OnDrawBrowseButton(CDC* pDC, CRect rect, CWnd* pEdit, int state, int) override;
    void OnDrawEditBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsHighlighted, CObject* pButton) override;
    static std::vector<LookCall>& Calls();
    static std::vector<LookCall> CallsOf(const char* what);
    static COLORREF s_clrRowText;
};

// Makes a look current, and made, for a test's duration.
struct LookScope : LookRestorer {
    explicit LookScope(CRuntimeClass* look) : LookRestorer(look) { CDARAVisualManager::GetInstance(); }
};

// Makes the scroll-drawing look current for a test's duration.
struct ScrollLookScope : LookRestorer {
    ScrollLookScope();
};

struct HostMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A visible top-level window (at 100,100, 400 x 300 client) that records
// every message of interest sent or posted to it. It is a class-library
// window, so that its children's notifications are reflected to them.
class RecordingHost : public CWnd {
public:
    explicit RecordingHost(DWORD exStyle = 0);
    ~RecordingHost() override;
    HWND Get() const { return m_hWnd; }
    CWnd* Wnd() { return this; }
    std::vector<HostMessage>& Log() { return m_log; }
    // The recorded messages of one kind.
    std::vector<HostMessage> Of(UINT message) const;
    // Called for each message; answer TRUE with *result to handle it.
    std::function<BOOL(UINT, WPARAM, LPARAM, LRESULT*)> m_handler;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<HostMessage> m_log;
};

// Asks an owner-drawn control to draw its whole item into a DC.
void DrawItemInto(CWnd& control, HDC dc, const CRect& item);

// Runs a dialog modally and, once its window is there, its steps one after
// the other from a 10 ms timer (a step answering false runs again on the
// next tick). A watchdog closes any message box and ends the dialog with -2
// after five seconds. Returns what DoModal returned.
using ModalStep = std::function<bool(CDialog&)>;
INT_PTR RunModal(CDialog& dialog, std::vector<ModalStep> steps);
// The text of the message box the window owns, which is then closed with
// OK; empty (and nothing closed) when there is none.
CString CloseMessageBox(HWND owner);
// A visible dialog (or message box) the window owns; null when none.
HWND OwnedDialog(HWND owner);

}  // namespace controls_test
