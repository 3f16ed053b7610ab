// The 2007 look's non-client painting of frames and dialogs (caption or
// ribbon caption strip, border skin, status bar band), the dialogs'
// background and the MDI client area.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/controls/DARADialog.h"
#include "officeui/controls/DARAPropertySheet.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARAStatusBar.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonStatusBar.h"

// Frames and dialogs get their non-client area painted here, and dialogs and the MDI client their
// background. OnNcPaint obtains the window's device context, clips it and passes it to
// PaintNonClient, which works in window coordinates. There the client is cut out first, then the
// caption is drawn and cut out, then the border skin and last the status bar band, so the order of
// exclusions decides what may overlap. GetCaptionRibbonBar finds the ribbon that may take the
// caption's place, and GetDlgBackBrush serves dialog backgrounds and the dialog edge alike.
CBrush* CDARAVisualManager2007::GetDlgBackBrush(CWnd* pDlg)
{
    if (!IsStyleUsable() || !m_brDlgBackground.GetSafeHandle())
        return CDARAVisualManager2003::GetDlgBackBrush(pDlg);
    return &m_brDlgBackground;
}

CBrush& CDARAVisualManager2007::GetDialogBackgroundBrush(CWnd* pDlg)
{
    // The pointer is dereferenced untested, so GetDlgBackBrush has to return a brush on both of
    // its paths, the older look's included.
    return *GetDlgBackBrush(pDlg);
}

BOOL CDARAVisualManager2007::OnFillDialog(CDC* pDC, CWnd* pDlg, CRect rect)
{
    // This is the same test as in GetDlgBackBrush, so a missing brush hands over the whole fill
    // and not just the choice of brush.
    if (!IsStyleUsable() || !m_brDlgBackground.GetSafeHandle())
        return CDARAVisualManager2003::OnFillDialog(pDC, pDlg, rect);
    pDC->FillRect(&rect, GetDlgBackBrush(pDlg));
    return TRUE;
}

BOOL CDARAVisualManager2007::OnEraseMDIClientArea(CDC* pDC, CRect rectClient)
{
    if (!IsStyleUsable() || !m_brMainClientArea.GetSafeHandle())
        return CDARAVisualManager2003::OnEraseMDIClientArea(pDC, rectClient);
    pDC->FillRect(&rectClient, &m_brMainClientArea);
    return TRUE;
}

CDARARibbonBar* CDARAVisualManager2007::GetCaptionRibbonBar(CWnd* pWnd)
{
    // A null window stands for the application's main window. The result can still be null, and
    // callers have to test it.
    if (!pWnd)
        pWnd = AfxGetMainWnd();
    if (!pWnd || !pWnd->GetSafeHwnd())
        return nullptr;
    return CDARAFrameImpl::GetFrameRibbonBar(pWnd);
}

BOOL CDARAVisualManager2007::OnNcPaint(CWnd* pWnd, const CObList& lstSysButtons, CRect rectRedraw)
{
    if (!IsStyleUsable() || !pWnd || !pWnd->GetSafeHwnd())
        return CDARAVisualManager2003::OnNcPaint(pWnd, lstSysButtons, rectRedraw);
    HDC hdc = ::GetWindowDC(pWnd->GetSafeHwnd());
    if (!hdc)
        return CDARAVisualManager2003::OnNcPaint(pWnd, lstSysButtons, rectRedraw);
    CDC dc;
    dc.Attach(hdc);
    // An empty redraw rectangle means no clipping, so the whole non-client area is painted. The
    // device context keeps its own copy of the region, which is why clip may go out of scope
    // before painting.
    if (!rectRedraw.IsRectEmpty()) {
        CRgn clip;
        clip.CreateRectRgnIndirect(&rectRedraw);
        dc.SelectClipRgn(&clip);
    }
    const BOOL painted = PaintNonClient(&dc, pWnd, lstSysButtons);
    dc.SelectClipRgn(nullptr);
    // Detaching comes before ReleaseDC, since the CDC destructor would otherwise delete a handle
    // that came from GetWindowDC and must be released instead.
    dc.Detach();
    ::ReleaseDC(pWnd->GetSafeHwnd(), hdc);
    return painted;
}

BOOL CDARAVisualManager2007::PaintNonClient(CDC* pDC, CWnd* pWnd, const CObList& lstSysButtons)
{
    if (!pWnd || !pWnd->GetSafeHwnd())
        return FALSE;
    CRect rectWindow;
    pWnd->GetWindowRect(&rectWindow);
    CRect client;
    pWnd->GetClientRect(&client);
    pWnd->ClientToScreen(&client);
    // A window at (100,50) whose client starts at screen point (108,80) gets a client origin of
    // (8,30). This has to precede the next line, which sets the window's own origin to zero.
    client.OffsetRect(-rectWindow.left, -rectWindow.top);
    rectWindow.OffsetRect(-rectWindow.left, -rectWindow.top);
    // The clip exclusions made from here on are undone by RestoreDC, so every return below has to
    // restore this saved state first.
    const int saved = pDC->SaveDC();
    pDC->ExcludeClipRect(&client);

    CDARARibbonBar* ribbon = GetCaptionRibbonBar(pWnd);
    // A ribbon counts only if it has a window, is visible and replaces the frame caption.
    // Otherwise the pointer is cleared and the plain caption is drawn.
    if (ribbon && !(ribbon->GetSafeHwnd() && ribbon->IsWindowVisible() && ribbon->IsReplaceFrameCaption()))
        ribbon = nullptr;
    const BOOL active = IsFrameActive(pWnd->GetSafeHwnd());
    const DWORD style = pWnd->GetStyle(), styleEx = pWnd->GetExStyle();
    const BOOL maximized = pWnd->IsZoomed();
    CSize border = GetNcFrameSize(ribbon != nullptr);
    const bool dialog = pWnd->IsKindOf(RUNTIME_CLASS(CDARADialog)) || pWnd->IsKindOf(RUNTIME_CLASS(CDARAPropertySheet));
    // A dialog that cannot be resized has a thinner frame, and only the height is replaced because
    // it sets where the caption ends.
    if (dialog && !(style & WS_THICKFRAME))
        border.cy = ::GetSystemMetrics(SM_CYDLGFRAME);
    CRect caption = rectWindow;
    caption.bottom = caption.top + border.cy;

    if (ribbon) {
        // A maximised frame's ribbon draws its own caption.
        if (maximized) {
            pDC->RestoreDC(saved);
            return TRUE;
        }
        caption.bottom += ribbon->GetCaptionHeight();
        DrawNcCaptionBackground(pDC, caption, active);
    } else {
        caption.bottom += GetNcCaptionHeight(styleEx);
        BOOL destroyIcon = FALSE;
        HICON icon = CDARAGlobalUtils::GetWndIcon(pWnd, &destroyIcon);
        CString title, document;
        BOOL prefix = FALSE;
        GetCaptionTitleParts(pWnd, title, document, prefix);
        CRect captionDrawn = caption;
        // Only the drawn copy grows: with an 8 pixel border, (0,0)-(1000,30) becomes
        // (-8,-8)-(1008,30).
        if (maximized)
            captionDrawn.InflateRect(border.cx, border.cy, border.cx, 0);
        DrawNcCaption(pDC, captionDrawn, style, styleEx, title, document, icon, prefix, active, m_bNcTextCenter,
                      lstSysButtons);
        // The icon is destroyed only when GetWndIcon handed over ownership through the flag, and
        // not before the caption has used it.
        if (icon && destroyIcon)
            ::DestroyIcon(icon);
        if (maximized) {
            pDC->RestoreDC(saved);
            return TRUE;
        }
    }
    // With the caption cut out of the clip, the border skin and the fills below cannot paint over
    // it.
    pDC->ExcludeClipRect(&caption);

    CRect rest = rectWindow;
    rest.top = caption.bottom;
    const UINT frame = active ? 0 : 1;
    CDARAControlRenderer* borderSkin = &m_ctrlMainBorder;
    if (pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) {
        borderSkin = &m_ctrlMDIChildBorder;
    } else if (dialog) {
        borderSkin = &m_ctrlDialogBorder;
        if (!m_ctrlDialogBorder.IsValid()) {
            // Without a dialog border the edge next to the client is the
            // dialog's own background.
            CRect inner = rest;
            // One pixel is left free at the left, right and bottom for the MDI child skin, which
            // stands in for the missing dialog border.
            inner.DeflateRect(1, 0, 1, 1);
            pDC->FillRect(&inner, GetDlgBackBrush(pWnd));
            pDC->ExcludeClipRect(&inner);
            borderSkin = &m_ctrlMDIChildBorder;
        }
    }
    borderSkin->DrawFrame(pDC, rest, frame, 255);

    if (!dialog) {
        CWnd* statusBar = pWnd->GetDescendantWindow(0xE801, TRUE);
        if (statusBar && statusBar->IsWindowVisible()) {
            auto* plain = DYNAMIC_DOWNCAST(CDARAStatusBar, statusBar);
            auto* ribbonStatus = DYNAMIC_DOWNCAST(CDARARibbonStatusBar, statusBar);
            if (plain || ribbonStatus) {
                CRect bar;
                statusBar->GetWindowRect(&bar);
                // For a window 600 high with an 8 pixel border and a bar 22 high, the band starts
                // at 570. A ribbon status bar with m_bBottomFrame set uses -1 and starts at 579.
                // Either way the band runs to the window's bottom edge.
                const int under = (ribbonStatus && ribbonStatus->m_bBottomFrame) ? -1 : border.cy;
                CRect band(rectWindow.left, rectWindow.bottom - under - bar.Height(), rectWindow.right,
                           rectWindow.bottom);
                m_ctrlStatusBarBack.Draw(pDC, band, frame);
                // The extended area, in the bar's client coordinates, of
                // either kind of status bar.
                CRect barClient;
                statusBar->GetClientRect(&barClient);
                CRect extended = GetStatusBarExtendedArea(
                    plain ? static_cast<CDARABaseControlBar*>(plain) : ribbonStatus, barClient);
                if (!extended.IsRectEmpty()) {
                    extended.top = band.top;
                    extended.bottom = band.bottom;
                    // This moves the area from the bar's client to window coordinates by its
                    // distance from the right. With an area of 700 to 980, a window 1000 wide and
                    // a border of 8, left becomes 712, less the skin's left side on the next line.
                    // The old right is needed here, so it is overwritten only afterwards.
                    extended.left += rectWindow.right - extended.right - border.cx;
                    extended.left -= m_ctrlStatusBarBackExt.GetParams().m_rectSides.left;
                    extended.right = rectWindow.right;
                    m_ctrlStatusBarBackExt.Draw(pDC, extended, frame);
                }
            }
        }
    }
    pDC->RestoreDC(saved);
    return TRUE;
}
