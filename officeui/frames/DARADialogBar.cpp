/*
 * Runs a docking pane whose window is built from a dialog template, by stepping into the messages
 * where a dialog and a pane differ. Creation records the template and hands over to the base
 * class; WM_INITDIALOG then makes the OLE controls and turns on the look. That look's style flag
 * decides whether erasing and control colours go to the visual manager or to the plain handling.
 * Messages not answered here end in the base class's window procedure.
 */
#include "officeui/frames/DARADialogBar.h"

#include "officeui/controls/DARADialogLook.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include "classlib/DialogTemplate.h"

#include <algorithm>
#include <iterator>

IMPLEMENT_SERIAL(CDARADialogBar, CDARADockingControlBar, VERSIONABLE_SCHEMA | 1)

namespace {

// Hit codes of the pane that its own button-down handles: the caption and
// its menu, pin and close buttons.
constexpr int kCaptionHits[] = {2, 8, 9, 19};

}  // namespace

CDARADialogBar::CDARADialogBar() : m_dialogLook(std::make_unique<CDARADialogLook>(*this))
{
}

// Defaulted here, not in the header, because unique_ptr needs the complete CDARADialogLook type to
// delete it.
CDARADialogBar::~CDARADialogBar() = default;

BOOL CDARADialogBar::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, BOOL bHasGripper, UINT nIDTemplate, UINT nStyle,
                            UINT nID, DWORD dwTabbedStyle, DWORD dwControlBarStyle)
{
    // CreateEx is not passed the template, so this member must be set before the call. It holds a
    // resource ID packed into a pointer, not readable text.
    m_lpszTemplateName = MAKEINTRESOURCEW(nIDTemplate);
    return CreateEx(0, lpszCaption, pParentWnd, CRect(0, 0, 0, 0), bHasGripper, nID, nStyle | WS_CHILD,
                      dwTabbedStyle, dwControlBarStyle, nullptr);
}

void CDARADialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CDARADockingControlBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

BOOL CDARADialogBar::SetOccDialogInfo(GwTemplateControlScope* pInfo)
{
    // Only the pointer is stored, and nothing here frees it. WM_INITDIALOG just tests it for null.
    m_pOleControlInfo = pInfo;
    return TRUE;
}

void CDARADialogBar::OnEraseNCBackground(CDC* pDC, CRect rectBar)
{
    if (m_dialogLook->m_bVisualManagerStyle &&
        CDARAVisualManager::GetInstance()->PaintDialogBarBackground(pDC, this, rectBar))
        return;
    CDARADockingControlBar::OnEraseNCBackground(pDC, rectBar);
}

void CDARADialogBar::ClampToMinimum(WINDOWPOS* pPos) const
{
    // With SWP_NOSIZE set, Windows ignores cx and cy, so there is nothing to clamp.
    if (!pPos || (pPos->flags & SWP_NOSIZE) || CanBeResized())
        return;
    CSize minimum;
    GetMinSize(minimum);
    BOOL raised = FALSE;
    if (IsHorizontal()) {
        // Only the extent across the side is held: with a minimum cy of 40, a proposed 25 becomes
        // 40 while cx stays as it was.
        if (pPos->cy < minimum.cy) {
            pPos->cy = minimum.cy;
            raised = TRUE;
        }
    } else if (pPos->cx < minimum.cx) {
        pPos->cx = minimum.cx;
        raised = TRUE;
    }
    if (raised)
        pPos->hwndInsertAfter = HWND_BOTTOM;
}

LRESULT CDARADialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // The template's OLE controls exist before the bar's own set-up (its
        // data exchange may take them over). One that cannot be made fails
        // the bar's creation, as it fails a dialog's.
        if (m_pOleControlInfo && !GwCreateTemplateControls(m_hWnd))
            return FALSE;
        const LRESULT result = CDARADockingControlBar::WindowProc(message, wParam, lParam);
        if (m_dialogLook->m_bVisualManagerStyle)
            m_dialogLook->EnableVisualManagerLook(TRUE);
        // A zero from the base becomes TRUE, since FALSE stands for failed creation here.
        return result ? result : TRUE;
    }
    case WM_ERASEBKGND: {
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        CRect client;
        GetClientRect(&client);
        // With the look's style off the face colour holds whatever look is
        // current.
        if (!m_dialogLook->m_bVisualManagerStyle ||
            !CDARAVisualManager::GetInstance()->PaintDialogBarBackground(dc, this, client))
            dc->FillRect(&client, &DARAGlobals().m_brFace);
        return TRUE;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        if (m_dialogLook->m_bVisualManagerStyle) {
            CWnd* control = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
            // The subtraction turns the message into a CTLCOLOR_ index: WM_CTLCOLOREDIT gives 1,
            // WM_CTLCOLORSTATIC 6. A null brush falls through to the base class.
            if (HBRUSH brush = m_dialogLook->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), control,
                                                       message - WM_CTLCOLORMSGBOX))
                return reinterpret_cast<LRESULT>(brush);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        ClientToScreen(&point);
        const int hit = HitTest(point, TRUE);
        // The two messages differ: hit 8 reaches the base class on a button-down, but on a
        // double-click only hit 2 does.
        const bool caption = std::find(std::begin(kCaptionHits), std::end(kCaptionHits), hit) != std::end(kCaptionHits);
        // The dialog's own controls and background get the ordinary handling.
        if (message == WM_LBUTTONDOWN ? !caption : hit != 2)
            return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
        break;
    }
    case WM_WINDOWPOSCHANGING: {
        // The base class goes first, so the clamp has the last word on the size.
        const LRESULT result = CDARADockingControlBar::WindowProc(message, wParam, lParam);
        ClampToMinimum(reinterpret_cast<WINDOWPOS*>(lParam));
        return result;
    }
    case WM_DESTROY:
        m_dialogLook->OnDestroy();
        break;
    default:
        break;
    }
    return CDARADockingControlBar::WindowProc(message, wParam, lParam);
}
