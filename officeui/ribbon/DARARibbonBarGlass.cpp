// The caption strip on the frame's glass: the frame's own caption buttons
// and sizing edge reached through the bar, system commands passed on, and
// the change when desktop composition comes or goes.
#include "officeui/ribbon/DARARibbonBar.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAFrameImpl.h"

#include "classlib/MouseParams.h"

namespace {

// The styles the bar takes while the frame's caption is on glass.
constexpr DWORD kGlassStyles = WS_MAXIMIZE | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

}  // namespace

// While the caption is on glass the bar lies over places that belong to the frame, so the cursor,
// hit tests and system commands there are answered for the frame or sent on to it. Whatever is not
// settled here goes to the base class.
LRESULT CDARARibbonBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* frame = GetParent();
    if (message == WM_SIZING) {
        // A popup menu does not outlive the bar's sizing.
        if (CWnd* popup = CDARAFrameImpl::GetActivePopupMenu(); popup && popup->GetSafeHwnd())
            popup->SendMessage(WM_CLOSE);
    }
    if (m_bIsTransparentCaption && frame && frame->GetSafeHwnd()) {
        if (message == WM_SETCURSOR && !frame->IsZoomed()) {
            // Over the sizing edge above the caption strip.
            CPoint point;
            ::GetCursorPos(&point);
            ScreenToClient(&point);
            // With a sizing frame of 4 pixels the edge is the top 2 rows of the strip, ending just
            // before the system buttons. The hit test below uses the same rectangle, so cursor and
            // sizing agree.
            const CRect edge(m_rectCaption.left, m_rectCaption.top, m_rectSysButtons.left - 1,
                             m_rectCaption.top + ::GetSystemMetrics(SM_CYSIZEFRAME) / 2);
            if (edge.PtInRect(point)) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
                return TRUE;
            }
        }
        if (message == WM_NCHITTEST) {
            const LRESULT hit = DARAGlobals().DwmDefaultWindowProc(frame->GetSafeHwnd(), message, wParam, lParam);
            // HTTRANSPARENT makes Windows try the window underneath, so the frame's own buttons
            // receive the mouse.
            if (hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTCLOSE)
                return HTTRANSPARENT;
            CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            ScreenToClient(&point);
            const CRect edge(m_rectCaption.left, m_rectCaption.top, m_rectSysButtons.left - 1,
                             m_rectCaption.top + ::GetSystemMetrics(SM_CYSIZEFRAME) / 2);
            // A press on HTTOP starts sizing with a system command to the bar, which the next
            // branch sends on to the frame. A maximised frame has no such edge.
            if (!frame->IsZoomed() && edge.PtInRect(point))
                return HTTOP;
        } else if (message == WM_SYSCOMMAND) {
            WPARAM command = wParam;
            // Windows uses the low four bits itself, so they are masked off: 0xF032 still counts
            // as SC_MAXIMIZE, 0xF030. On a maximised frame the command turns into restoring.
            if ((command & 0xFFF0) == SC_MAXIMIZE && frame->IsZoomed())
                command = SC_RESTORE;
            return frame->SendMessage(WM_SYSCOMMAND, command, lParam);
        }
    }
    return CDARAControlBar::WindowProc(message, wParam, lParam);
}

void CDARARibbonBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDARAControlBar::OnShowWindow(bShow, nStatus);
    // A hidden bar leaves no glass behind in the frame.
    if (!bShow && m_bIsTransparentCaption)
        if (CWnd* frame = GetParent()) {
            const MARGINS none{0, 0, 0, 0};
            DARAGlobals().ExtendFrameIntoClientArea(frame->GetSafeHwnd(), &none);
        }
}

// Moves the bar and the frame together from one kind of caption to the other. With composition the
// frame has its caption style and no window region; without it both windows lose the styles.
void CDARARibbonBar::OnCompositionChanged()
{
    CWnd* frame = GetParent();
    if (!m_bReplaceFrameCaption || !GetSafeHwnd() || !frame)
        return;
    const UINT changed = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    if (DARAGlobals().IsDwmCompositionEnabled()) {
        ModifyStyle(0, kGlassStyles, SWP_FRAMECHANGED);
        frame->ModifyStyle(0, WS_CAPTION);
        frame->SetWindowRgn(nullptr, TRUE);
    } else {
        ModifyStyle(kGlassStyles, 0, SWP_FRAMECHANGED);
        frame->ModifyStyle(WS_CAPTION, 0);
    }
    // Windows keeps the old non-client area after a style change until SWP_FRAMECHANGED has it
    // worked out again. Place, size and order stay as they are.
    frame->SetWindowPos(nullptr, 0, 0, 0, 0, changed);
    m_bForceRedraw = TRUE;
    UpdatePositionRecord();
}

// Adds the same styles that OnCompositionChanged sets, under the same two conditions.
DWORD CDARARibbonBar::StyleForCaption(DWORD dwStyle) const
{
    if (m_bReplaceFrameCaption && DARAGlobals().IsDwmCompositionEnabled())
        return dwStyle | kGlassStyles;
    return dwStyle;
}

// With composition the frame keeps its caption style and only has its non-client area worked out
// again; without it the caption style is taken off, as in OnCompositionChanged.
void CDARARibbonBar::TakeOverFrameCaption(CWnd* pFrame)
{
    if (!m_bReplaceFrameCaption || !pFrame || !pFrame->GetSafeHwnd())
        return;
    if (DARAGlobals().IsDwmCompositionEnabled())
        pFrame->SetWindowPos(nullptr, 0, 0, 0, 0,
                             SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    else
        pFrame->ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
}
