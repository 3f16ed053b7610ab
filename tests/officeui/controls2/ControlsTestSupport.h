// Shared pieces of the controls' tests: a look that draws scroll bars, and a
// host window that records the messages its children send it.
#pragma once

#include "officeui/foundation/DARAVisualManager.h"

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

// Makes the scroll-drawing look current for a test's duration.
struct ScrollLookScope {
    ScrollLookScope();
    ~ScrollLookScope();
};

struct HostMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A visible top-level window (at 100,100, 400 x 300 client) that records
// every message of interest sent or posted to it.
class RecordingHost {
public:
    explicit RecordingHost(DWORD exStyle = 0);
    ~RecordingHost();
    HWND Get() const { return m_hwnd; }
    CWnd* Wnd() const { return CWnd::FromHandle(m_hwnd); }
    std::vector<HostMessage>& Log() { return m_log; }
    // The recorded messages of one kind.
    std::vector<HostMessage> Of(UINT message) const;
    // Called for each message; answer TRUE with *result to handle it.
    std::function<BOOL(UINT, WPARAM, LPARAM, LRESULT*)> m_handler;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND m_hwnd = nullptr;
    std::vector<HostMessage> m_log;
};

}  // namespace controls_test
