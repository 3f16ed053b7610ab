#include "officeui/docking/DARADragFrameImpl.h"

#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARAGlobals.h"

#include <cstdlib>

namespace {

// The desktop's DC, drawn on while the frame's updates are locked.
struct DesktopDC : CDC {
    DesktopDC()
    {
        Attach(::GetDCEx(::GetDesktopWindow(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE));
    }
    ~DesktopDC()
    {
        if (HDC dc = Detach())
            ::ReleaseDC(::GetDesktopWindow(), dc);
    }
};

}  // namespace

BOOL(WINAPI* CDARADragFrameImpl::s_pfnGetCursorPos)(LPPOINT) = ::GetCursorPos;

void CDARADragFrameImpl::Init(CWnd* pDraggedWnd)
{
    m_pDraggedWnd = pDraggedWnd;
    m_pDockManager = nullptr;
    if (auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, pDraggedWnd)) {
        m_pDockManager = CDARAGlobalUtils::GetDockManager(mini);
    } else if (auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, pDraggedWnd)) {
        CDARAMiniFrameWnd* mini2 = bar->GetParentMiniFrame(TRUE);
        m_pDockManager = mini2 ? CDARAGlobalUtils::GetDockManager(mini2) : bar->GetDockManager();
    }
}

void CDARADragFrameImpl::Reset()
{
    m_ptHot = CPoint(-1, -1);
    m_rectDrag.SetRectEmpty();
    m_rectExpectedDocked.SetRectEmpty();
    m_nInsertedTabID = -1;
    m_pFinalTargetBar = nullptr;
    m_pOldTargetBar = nullptr;
    m_bTabErased = FALSE;
    m_bDragStarted = FALSE;
}

void CDARADragFrameImpl::MoveDragFrame(BOOL bForce)
{
    m_pFinalTargetBar = nullptr;
    if (!m_pDraggedWnd || !m_pDockManager)
        return;
    CPoint cursor;
    s_pfnGetCursorPos(&cursor);
    if (!m_bDragStarted) {
        const int cx = ::GetSystemMetrics(SM_CXDRAG), cy = ::GetSystemMetrics(SM_CYDRAG);
        if (!bForce && m_ptHot != CPoint(-1, -1) && std::abs(cursor.x - m_ptHot.x) < cx &&
            std::abs(cursor.y - m_ptHot.y) < cy)
            return;
        m_bDragStarted = TRUE;
        m_pDockManager->LockUpdate(TRUE);
    }

    const CRect previous = m_rectExpectedDocked.IsRectEmpty() ? m_rectDrag : m_rectExpectedDocked;
    BOOL firstTime = FALSE;
    if (m_rectDrag.IsRectEmpty()) {
        firstTime = TRUE;
        m_pDraggedWnd->GetWindowRect(&m_rectDrag);
        if (auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, m_pDraggedWnd)) {
            if (!bar->IsFloating()) {
                const CRect recent = bar->GetRecentFloatingRect();
                m_rectDrag.right = m_rectDrag.left + recent.Width();
                m_rectDrag.bottom = m_rectDrag.top + recent.Height();
            }
        }
        if (m_ptHot != CPoint(-1, -1) && !m_rectDrag.PtInRect(m_ptHot))
            m_rectDrag.OffsetRect(m_ptHot.x - 5 - m_rectDrag.left, 0);
        if (m_ptHot == CPoint(-1, -1))
            m_ptHot = cursor;
    }

    CRect expected;
    BOOL drawTab = FALSE;
    CDARABaseControlBar* target = nullptr;
    m_pDockManager->CalcDockPreviewRect(m_pDraggedWnd, cursor, expected, drawTab, &target);
    m_pTargetBar = target;

    m_rectDrag.OffsetRect(cursor - m_ptHot);
    m_ptHot = cursor;
    // Over a pane it would join as a tab, the outline is tab-shaped over
    // that pane; the rectangle outline drawn before goes.
    if (drawTab && target) {
        if (!m_bOutDockFrame && !firstTime && !previous.IsRectEmpty())
            DrawFrame(previous, CRect(), FALSE, 0, m_nOldThickness);
        if (m_bOutDockFrame && m_pOldTargetBar != target)
            RemoveTabPreDocking();
        if (!m_bOutDockFrame) {
            OutlineTab(target, FALSE);
            m_pOldTargetBar = target;
        }
        m_rectExpectedDocked = expected;
        return;
    }
    if (m_bOutDockFrame) {
        RemoveTabPreDocking();
        firstTime = TRUE;  // no rectangle is on the screen to erase
    }
    m_rectExpectedDocked = expected;
    const int floatWidth = DARAGlobals().m_nDragFrameThicknessFloat;
    const int dockWidth = DARAGlobals().m_nDragFrameThicknessDock;
    const int width = expected.IsRectEmpty() ? floatWidth : dockWidth;
    if (expected.IsRectEmpty() && !m_rectDrag.PtInRect(cursor)) {
        const int w = m_rectDrag.Width(), h = m_rectDrag.Height();
        m_rectDrag.SetRect(cursor.x - w / 2, cursor.y - 5, cursor.x - w / 2 + w, cursor.y - 5 + h);
    }
    const CRect next = expected.IsRectEmpty() ? m_rectDrag : expected;
    DrawFrame(previous, next, firstTime, width, m_nOldThickness);
    m_nOldThickness = width;
}

void CDARADragFrameImpl::EndDrawDragFrame(BOOL bClearInternalRects)
{
    const CRect current = m_rectExpectedDocked.IsRectEmpty() ? m_rectDrag : m_rectExpectedDocked;
    if (m_bOutDockFrame)
        RemoveTabPreDocking();
    else if (m_bDragStarted && !current.IsRectEmpty())
        DrawFrame(current, CRect(), FALSE, 0, m_nOldThickness);
    if (bClearInternalRects) {
        m_rectDrag.SetRectEmpty();
        m_rectExpectedDocked.SetRectEmpty();
        m_pFinalTargetBar = m_pTargetBar;
        m_pTargetBar = nullptr;
    }
    if (m_bDragStarted && m_pDockManager)
        m_pDockManager->LockUpdate(FALSE);
    m_bDragStarted = FALSE;
}

void CDARADragFrameImpl::CalcTabOutline(const CRect& rectBar, int nTextHeight, BOOL bTabsOnTop, CRect& rectTab,
                                        CRect& rectBody, CRect& rectJoint)
{
    const int w = 3;
    int tabRight = rectBar.left + 50;
    if (tabRight >= rectBar.right)
        tabRight = rectBar.right - w - 4;
    rectBody = rectBar;
    if (bTabsOnTop) {
        rectTab.SetRect(rectBar.left + 10, rectBar.top, tabRight, rectBar.top + nTextHeight);
        rectBody.top = rectTab.bottom;
    } else {
        rectTab.SetRect(rectBar.left + 10, rectBar.bottom - nTextHeight, tabRight, rectBar.bottom);
        rectBody.bottom = rectTab.top;
    }
    const int line = bTabsOnTop ? rectTab.bottom : rectTab.top;
    rectJoint.SetRect(rectTab.left + 3, line - 3, rectTab.right - 3, line + 3);
}

void CDARADragFrameImpl::OutlineTab(CDARABaseControlBar* pBar, BOOL bErase)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    CRect rect, tab, body, joint;
    pBar->GetWindowRect(&rect);
    CalcTabOutline(rect, DARAGlobals().m_nTextHeight, FALSE, tab, body, joint);
    DesktopDC dc;
    if (!dc.m_hDC)
        return;
    const CSize size(3, 3);
    dc.DrawDragRect(&tab, size, nullptr, size);
    dc.DrawDragRect(&body, size, nullptr, size);
    dc.DrawDragRect(&joint, size, nullptr, size);
    m_bOutDockFrame = !bErase;
}

void CDARADragFrameImpl::RemoveTabPreDocking(CDARABaseControlBar* pBar)
{
    if (m_bOutDockFrame)
        OutlineTab(pBar ? pBar : m_pOldTargetBar, TRUE);
    m_nInsertedTabID = -1;
    m_pOldTargetBar = nullptr;
}

void CDARADragFrameImpl::DrawFrame(const CRect& rectOld, const CRect& rectNew, BOOL bFirstTime, int nNewThickness,
                                   int nOldThickness)
{
    DesktopDC dcHolder;
    if (!dcHolder.m_hDC)
        return;
    CDC* dc = &dcHolder;
    const CSize sizeNew(nNewThickness, nNewThickness), sizeOld(nOldThickness, nOldThickness);
    if (rectNew.IsRectEmpty()) {
        if (!rectOld.IsRectEmpty())
            dc->DrawDragRect(&rectOld, sizeOld, nullptr, sizeOld);
    } else {
        dc->DrawDragRect(&rectNew, sizeNew, bFirstTime ? nullptr : &rectOld, sizeOld);
    }
}
