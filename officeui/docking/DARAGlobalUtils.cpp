/*
 * Answers the questions that docking code asks about a window: which dock manager serves it, which
 * side of a bar a point aims at, and whether a bar may attach or float in a group. It also moves
 * rectangles and bar windows, refreshes a dock site, finds window icons and converts currency and
 * decimal values through OLE variants. Nearly all of it is stateless. The one shared object
 * carries flags between calls: the manager lookup sets m_bDialogApp when it meets a dialog, and
 * m_bIsDragging changes which monitor the work-area clamp uses. The free functions at the end
 * forward to that object.
 */
#include "officeui/docking/DARAGlobalUtils.h"

#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/frames/DARAOleFrames.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/docking/DARATabbedBar.h"

#include <commctrl.h>

BOOL CDARAGlobalUtils::s_bDockAnySide = FALSE;

// The object is built on the first call and lives until the process exits, so flags set through
// one caller are seen by the others.
CDARAGlobalUtils& CDARAGlobalUtils::Instance()
{
    static CDARAGlobalUtils utils;
    return utils;
}

// Tries the frame classes in turn, and the first match decides, even if its manager is null. A
// mini frame without a manager of its own passes the question up to its owner or parent by
// recursion.
CDARADockManager* CDARAGlobalUtils::GetDockManager(CWnd* pWnd)
{
    if (!pWnd)
        return nullptr;
    if (auto* frame = DYNAMIC_DOWNCAST(CDARAFrameWnd, pWnd))
        return frame->GetDockManager();
    if (auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, pWnd))
        return mdi->GetDockManager();
    // An MDI child lays out bars of its own.
    if (auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, pWnd))
        return child->GetDockManager();
    if (auto* ip = DYNAMIC_DOWNCAST(CDARAOleIPFrameWnd, pWnd))
        return ip->GetDockManager();
    if (auto* doc = DYNAMIC_DOWNCAST(CDARAOleDocIPFrameWnd, pWnd))
        return doc->GetDockManager();
    if (auto* container = DYNAMIC_DOWNCAST(CDARAOleCntrFrameWnd, pWnd))
        return container->GetDockManager();
    if (auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, pWnd)) {
        if (CDARADockManager* own = mini->GetDockManagerOwn())
            return own;
        // The permanent map yields only CWnd objects the program created itself. A temporary
        // wrapper would carry no frame class, and the casts above would all fail on it.
        CWnd* parent = CWnd::FromHandlePermanent(mini->GetOwnerFrameHandle());
        if (!parent)
            parent = mini->GetParent();
        // The test against pWnd stops a mini frame that is its own parent from recursing without
        // end.
        return parent && parent != pWnd ? GetDockManager(parent) : nullptr;
    }
    if (pWnd->IsKindOf(RUNTIME_CLASS(CDialog)) || pWnd->IsKindOf(RUNTIME_CLASS(CPropertySheet)))
        Instance().m_bDialogApp = TRUE;
    return nullptr;
}

// Returns TRUE with dwAlignment set to one CBRS_ALIGN_ value, or FALSE with dwAlignment untouched.
// Active smart docking replaces the geometric test completely: nSensitivity, the enabled sides and
// the rectangles are then not consulted.
BOOL CDARAGlobalUtils::CheckAlignment(CPoint point, CDARABaseControlBar* pBar, int nSensitivity,
                                      const CDARADockManager* pDockManager, BOOL bOuterEdge, DWORD& dwAlignment,
                                      DWORD dwEnabledDockBars, LPCRECT lpRectBounds) const
{
    if (!pDockManager && pBar && pBar->GetSafeHwnd())
        pDockManager = GetDockManager(pBar->GetParent());
    if (pDockManager && pDockManager->GetActiveSmartDocking()) {
        // The marker under the cursor decides, not the bands.
        DWORD side = 0;
        BOOL frameEdge = FALSE;
        // A marker for the frame's edge answers only the outer-edge question, and a marker on a
        // pane only the inner one, so a caller asking both ways gets at most one hit.
        if (!pDockManager->SmartDockingTarget(side, frameEdge) || frameEdge != bOuterEdge)
            return FALSE;
        dwAlignment = side;
        return TRUE;
    }
    CRect rect;
    // A live bar window takes precedence; lpRectBounds counts only when there is no bar or its
    // window does not exist.
    if (pBar && pBar->GetSafeHwnd())
        pBar->GetWindowRect(&rect);
    else if (lpRectBounds)
        rect = *lpRectBounds;
    else
        return FALSE;

    int caption = 0, resize = 0;
    if (auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, pBar)) {
        caption = pane->GetCaptionHeight();
        CRect top, bottom;
        pane->GetResizeRects(top, bottom);
        resize = top.Height();
    }
    const int s = nSensitivity;
    CRect bands[4];
    // With a rectangle of (100, 100, 300, 200) and a sensitivity of 10, the outer top band is (90,
    // 90, 310, 100) and the left one (90, 90, 100, 210). They overlap at the corners: the point
    // (95, 95) lies in both.
    if (bOuterEdge) {
        bands[0].SetRect(rect.left - s, rect.top - s, rect.right + s, rect.top);
        bands[1].SetRect(rect.left - s, rect.top - s, rect.left, rect.bottom + s);
        bands[2].SetRect(rect.left - s, rect.bottom, rect.right + s, rect.bottom + s);
        bands[3].SetRect(rect.right, rect.top - s, rect.right + s, rect.bottom + s);
    } else {
        // The top band reaches down over the whole caption, so with a caption of 20 and a
        // sensitivity of 10 it runs from 10 above the pane to 30 below its top edge.
        bands[0].SetRect(rect.left, rect.top - s, rect.right, rect.top + caption + s);
        bands[1].SetRect(rect.left - s, rect.top - s, rect.left + s, rect.bottom + s);
        bands[2].SetRect(rect.left, rect.bottom - resize - s, rect.right, rect.bottom + s);
        bands[3].SetRect(rect.right - s, rect.top - s, rect.right + s, rect.bottom + s);
    }
    static const DWORD sides[4] = {CBRS_ALIGN_TOP, CBRS_ALIGN_LEFT, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_RIGHT};
    // The order settles overlaps: at a corner shared by top and left, top wins unless it is not
    // enabled. PtInRect leaves out the right and bottom edges of a band.
    for (int i = 0; i < 4; ++i) {
        if ((dwEnabledDockBars & sides[i]) && bands[i].PtInRect(point)) {
            dwAlignment = sides[i];
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CDARAGlobalUtils::CanBeAttached(CWnd* pWnd) const
{
    if (auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, pWnd))
        return mini->CanBeAttached();
    if (auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, pWnd))
        return bar->CanBeAttached();
    return FALSE;
}

// A mini frame is judged by its first control bar; one that holds no bar gives FALSE.
BOOL CDARAGlobalUtils::CanFloatMulti(CWnd* pWnd) const
{
    CWnd* subject = pWnd;
    if (auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, pWnd))
        subject = mini->GetFirstControlBar();
    auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, subject);
    if (!bar)
        return FALSE;
    // A group already floating in a group frame floats with others.
    if (bar->IsKindOf(RUNTIME_CLASS(CDARABaseTabbedBar)) &&
        DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, bar->GetParentMiniFrame(TRUE)))
        return TRUE;
    return (bar->GetBarStyle() & CBRS_FLOAT_MULTI) != 0;
}

void CDARAGlobalUtils::AdjustRectToWorkArea(CRect& rect, CRect* pRectDelta)
{
    // The top-left corner picks the monitor unless a drag is on; if the cursor cannot be read, the
    // corner stays in use.
    POINT probe = rect.TopLeft();
    if (m_bIsDragging)
        ::GetCursorPos(&probe);
    CRect work;
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    HMONITOR monitor = ::MonitorFromPoint(probe, MONITOR_DEFAULTTONEAREST);
    if (monitor && ::GetMonitorInfoW(monitor, &info))
        work = info.rcWork;
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The margins say how far inside the work area an edge must reach. With a work area starting
    // at 0 and a left margin of 20, a rectangle spanning -300 to -100 moves right by 120, to -180
    // to 20. A rectangle partly outside but past the margin stays where it is.
    const CRect margins = pRectDelta ? *pRectDelta : CRect(0, 0, 0, 0);
    if (rect.right <= work.left + margins.left)
        rect.OffsetRect(work.left + margins.left - rect.right, 0);
    if (rect.left >= work.right - margins.right)
        rect.OffsetRect(work.right - margins.right - rect.left, 0);
    if (rect.top >= work.bottom - margins.bottom)
        rect.OffsetRect(0, work.bottom - margins.bottom - rect.top);
    if (rect.bottom < work.top + margins.top)
        rect.OffsetRect(0, work.top + margins.top - rect.bottom);
}

// Does nothing unless s_bMinSizeMode or bForce is set, and passes over a hidden site unless
// bForceInvisible is set.
void CDARAGlobalUtils::ForceAdjustLayout(CDARADockManager* pDockManager, BOOL bForce, BOOL bForceInvisible)
{
    if (!pDockManager || !(CDARADockingControlBar::s_bMinSizeMode || bForce))
        return;
    CFrameWnd* site = pDockManager->GetDockSite();
    if (!site || !site->GetSafeHwnd() || (!site->IsWindowVisible() && !bForceInvisible))
        return;
    CRect rect;
    site->GetWindowRect(&rect);
    site->SetRedraw(FALSE);
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    // A window set to the size it already has gets no WM_SIZE, so two real size changes are needed
    // to make the frame lay out its bars again. Redraw is off meanwhile to keep the extra pixel
    // from showing.
    site->SetWindowPos(nullptr, 0, 0, rect.Width() + 1, rect.Height() + 1, flags);
    site->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), flags);
    site->SetRedraw(TRUE);
    // Painting was suppressed during the resizing, so the whole site and its children must be
    // invalidated here.
    site->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CDARAGlobalUtils::RepaintDockSite(CDARADockManager* pDockManager)
{
    CFrameWnd* site = pDockManager ? pDockManager->GetDockSite() : nullptr;
    // RDW_FRAME adds the non-client areas, and RDW_UPDATENOW paints before the call returns.
    if (site && site->GetSafeHwnd() && site->IsWindowVisible())
        site->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CDARAGlobalUtils::ReparentBars(CObList& lstBars, CWnd* pWndNewParent, BOOL bVisibleOnly)
{
    for (POSITION pos = lstBars.GetHeadPosition(); pos;) {
        auto* wnd = DYNAMIC_DOWNCAST(CWnd, lstBars.GetNext(pos));
        if (!wnd || !wnd->GetSafeHwnd())
            continue;
        if (bVisibleOnly && !wnd->IsWindowVisible())
            continue;
        // A slider only changes parent; it skips the hiding and moving below.
        if (wnd->IsKindOf(RUNTIME_CLASS(CDARASlider))) {
            wnd->SetParent(pWndNewParent);
            continue;
        }
        CRect rect;
        wnd->GetWindowRect(&rect);
        wnd->ShowWindow(SW_HIDE);
        wnd->SetParent(pWndNewParent);
        // The old position means nothing in the new parent's coordinates. The bar waits just
        // outside the top-left of the client area, so showing it causes no flash before a layout
        // places it.
        wnd->SetWindowPos(nullptr, -rect.Width(), -rect.Height(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        wnd->ShowWindow(SW_SHOWNOACTIVATE);
    }
}

// The result is not normalized: (0, 0, 10, 4) turned by 90 becomes (4, 0, 0, 10), with left
// greater than right. Normalize it before relying on its width or on PtInRect.
void CDARAGlobalUtils::RotateRect(CRect& rect, int nAngle)
{
    const CRect r = rect;
    switch (nAngle) {
    case 90:
        rect.SetRect(r.bottom, r.left, r.top, r.right);
        break;
    case 180:
        rect.SetRect(r.left, r.bottom, r.right, r.top);
        break;
    case 270:
    case -90:
        rect.SetRect(r.top, r.right, r.bottom, r.left);
        break;
    default:
        break;
    }
}

namespace {

// Converts src in place to the wanted type with locale 0; both variants are
// cleared by the caller's scope.
struct ScopedVariants {
    VARIANT in, out;
    ScopedVariants()
    {
        ::VariantInit(&in);
        ::VariantInit(&out);
    }
    ~ScopedVariants()
    {
        ::VariantClear(&in);
        ::VariantClear(&out);
    }
    // The result goes to out while in keeps its value; the 0 is the flags argument.
    bool Change(VARTYPE type) { return SUCCEEDED(::VariantChangeType(&out, &in, 0, type)); }
    // The input as text; the output string is untouched on failure.
    BOOL ToText(CString& str)
    {
        if (!Change(VT_BSTR))
            return FALSE;
        // A null BSTR is a valid empty string, so it is turned into one here.
        str = out.bstrVal ? out.bstrVal : L"";
        return TRUE;
    }
};

// Null or empty text counts as "0", so it converts to zero instead of failing. The allocated
// string belongs to v and is freed by its destructor.
bool TextToVariant(ScopedVariants& v, LPCTSTR text)
{
    v.in.vt = VT_BSTR;
    v.in.bstrVal = ::SysAllocString(text && *text ? text : L"0");
    return v.in.bstrVal != nullptr;
}

}  // namespace

BOOL CDARAGlobalUtils::CurrencyToString(CString& str, const CURRENCY& cy)
{
    ScopedVariants v;
    v.in.vt = VT_CY;
    v.in.cyVal = cy;
    return v.ToText(str);
}

BOOL CDARAGlobalUtils::StringToCurrency(CURRENCY& cy, LPCTSTR lpszText)
{
    ScopedVariants v;
    if (!TextToVariant(v, lpszText) || !v.Change(VT_CY))
        return FALSE;
    cy = v.out.cyVal;
    return TRUE;
}

BOOL CDARAGlobalUtils::DecimalToString(CString& str, const DECIMAL& dec)
{
    ScopedVariants v;
    // The decimal covers all 16 bytes of the variant, the type word included, so the type has to
    // be set after this copy.
    v.in.decVal = dec;
    v.in.vt = VT_DECIMAL;  // the first word of the 16 bytes
    return v.ToText(str);
}

BOOL CDARAGlobalUtils::StringToDecimal(DECIMAL& dec, LPCTSTR lpszText)
{
    ScopedVariants v;
    if (!TextToVariant(v, lpszText) || !v.Change(VT_DECIMAL))
        return FALSE;
    dec = v.out.decVal;
    // This word shares its place with the variant's type tag.
    dec.wReserved = VT_DECIMAL;
    return TRUE;
}
// An icon from the window or its class stays theirs and must not be destroyed by the caller; only
// the shrunken copy sets *pbDestroy.
HICON CDARAGlobalUtils::GetWndIcon(CWnd* pWnd, BOOL* pbDestroy)
{
    if (pbDestroy)
        *pbDestroy = FALSE;
    if (!pWnd || !pWnd->GetSafeHwnd())
        return nullptr;
    HWND hwnd = pWnd->GetSafeHwnd();
    if (auto icon = reinterpret_cast<HICON>(::SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0)))
        return icon;
    if (auto big = reinterpret_cast<HICON>(::SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0))) {
        HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
        if (list) {
            HICON small = nullptr;
            // ImageList_GetIcon creates a new icon that outlives the list, so the list can go at
            // once. If any step fails, the search goes on with the class icons.
            if (ImageList_AddIcon(list, big) >= 0)
                small = ImageList_GetIcon(list, 0, ILD_NORMAL);
            ImageList_Destroy(list);
            if (small) {
                if (pbDestroy)
                    *pbDestroy = TRUE;
                return small;
            }
        }
    }
    if (auto icon = reinterpret_cast<HICON>(::GetClassLongPtrW(hwnd, GCLP_HICONSM)))
        return icon;
    return reinterpret_cast<HICON>(::GetClassLongPtrW(hwnd, GCLP_HICON));
}

// These wrappers take the source first and the output last, the reverse of the members they call.
// On failure the output keeps its old value.
BOOL VariantCurrencyToText(const CURRENCY& cy, CString& strText)
{
    return CDARAGlobalUtils::Instance().CurrencyToString(strText, cy);
}

BOOL VariantTextToCurrency(LPCTSTR lpszText, CURRENCY& cy)
{
    return CDARAGlobalUtils::Instance().StringToCurrency(cy, lpszText);
}

BOOL VariantDecimalToText(const DECIMAL& dec, CString& strText)
{
    return CDARAGlobalUtils::Instance().DecimalToString(strText, dec);
}

BOOL VariantTextToDecimal(LPCTSTR lpszText, DECIMAL& dec)
{
    return CDARAGlobalUtils::Instance().StringToDecimal(dec, lpszText);
}
