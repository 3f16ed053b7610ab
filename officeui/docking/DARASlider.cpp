/*
 * Implements the draggable strip between docked panes, in two roles. A default slider sits at the
 * inner edge of a pane group on one side of the frame, owns the container manager that arranges
 * the panes, and reserves room for strip and group together; a plain slider splits two parts
 * within a group and refers to a manager it does not own. Adding, inserting and removing panes
 * goes through the manager and then refreshes visibility. A drag runs from button down through
 * mouse moves to EndTracking, which hands the offset to MoveBy. Loading recreates the window from
 * saved fields before the manager reads its panes.
 */
#include "officeui/docking/DARASlider.h"

#include "officeui/docking/DARABarContainer.h"
#include "officeui/docking/DARABarContainerManager.h"
#include "officeui/docking/DARADockingControlBar.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "classlib/AfxRes.h"
#include "classlib/LayerResources.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARASlider, CDARABaseControlBar)

int CDARASlider::s_nDefaultThickness = 4;
// Class of the manager that CreateEx makes for a default slider. A class not derived from
// CDARABarContainerManager is ignored and the standard one is used.
CRuntimeClass* CDARASlider::s_pContainerManagerRTC = RUNTIME_CLASS(CDARABarContainerManager);
CRuntimeClass* CDARASlider::s_pSliderRTC = RUNTIME_CLASS(CDARASlider);
// Floor for the group thickness in MoveBy when the group has no measurable rectangle.
int CDARASlider::s_nMinBarThickness = 20;
// Both cursors are shared by the sliders and loaded when the first one is created.
HCURSOR CDARASlider::s_hCursorHorzSlider = nullptr;
HCURSOR CDARASlider::s_hCursorVertSlider = nullptr;

BEGIN_MESSAGE_MAP(CDARASlider, CDARABaseControlBar)
    ON_WM_CREATE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDARASlider::CDARASlider(BOOL bDefault, CWnd* pParent) : m_bDefaultSlider(bDefault), m_pParentForCreation(pParent) {}

// Makes the slider object without a window. A replacement class goes through CreateObject, which
// takes no arguments, so the two constructor values are set afterwards; if it yields nothing, a
// plain CDARASlider is made.
CDARASlider* CDARASlider::NewSlider(BOOL bDefault, CWnd* pParent)
{
    CDARASlider* slider = nullptr;
    if (s_pSliderRTC && s_pSliderRTC != RUNTIME_CLASS(CDARASlider) &&
        s_pSliderRTC->IsDerivedFrom(RUNTIME_CLASS(CDARASlider)))
        slider = static_cast<CDARASlider*>(s_pSliderRTC->CreateObject());
    if (!slider)
        return new CDARASlider(bDefault, pParent);
    slider->m_bDefaultSlider = bDefault;
    slider->m_pParentForCreation = pParent;
    return slider;
}

CDARASlider::~CDARASlider()
{
    // A plain slider just takes itself off the manager's list; the manager belongs to the default
    // slider.
    if (!m_bDefaultSlider) {
        if (m_pContainerManager)
            m_pContainerManager->DropSlider(this);
        return;
    }
    if (!m_pContainerManager)
        return;
    for (POSITION pos = m_pContainerManager->Bars().GetHeadPosition(); pos;) {
        CDARADockingControlBar* bar = m_pContainerManager->Bars().GetNext(pos);
        // Clears handles that no longer map to a window object as well as those naming this
        // slider. By now the window may be gone and m_hWnd null, so comparing handles alone would
        // not be enough.
        if (CWnd::FromHandlePermanent(bar->m_hDefaultSlider) == nullptr || bar->m_hDefaultSlider == m_hWnd)
            bar->m_hDefaultSlider = nullptr;
    }
    delete m_pContainerManager;
}

BOOL CDARASlider::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, dwStyle, rect, pParentWnd, nID, pContext);
}

// Sets the slider's fields before the window is made. The thickness is the extent across the
// strip: a DARA_SS_VERT slider with a rectangle from 0,0 to 4,200 gets 4.
BOOL CDARASlider::CreateEx(DWORD dwStyleEx, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                           CCreateContext* /*pContext*/)
{
    m_nSliderID = static_cast<int>(nID);
    m_dwSliderStyle = dwStyle;
    m_nThickness = (dwStyle & DARA_SS_VERT) ? rect.right - rect.left : rect.bottom - rect.top;
    // The dock site is the parent itself when that is a frame, otherwise the top level frame found
    // from it.
    if (pParentWnd && pParentWnd->IsFrameWnd())
        m_pDockSite = static_cast<CFrameWnd*>(pParentWnd);
    else if (pParentWnd)
        m_pDockSite = DARAGlobals().GetTopLevelFrame(pParentWnd);
    // A manager already attached is kept. It is made before the window, so it exists even if
    // window creation then fails, and the destructor deletes it.
    if (m_bDefaultSlider && !m_pContainerManager) {
        CObject* made = s_pContainerManagerRTC && s_pContainerManagerRTC->IsDerivedFrom(
                                                      RUNTIME_CLASS(CDARABarContainerManager))
                            ? s_pContainerManagerRTC->CreateObject()
                            : nullptr;
        m_pContainerManager = made ? static_cast<CDARABarContainerManager*>(made) : new CDARABarContainerManager;
        m_pContainerManager->Create(m_pDockSite ? static_cast<CWnd*>(m_pDockSite) : pParentWnd, this, nullptr);
    }
    // The orientation bits are the slider's own and stay in m_dwSliderStyle; they are taken out
    // here so that the system does not read them as window styles.
    const DWORD windowStyle = (dwStyle & ~(DARA_SS_HORZ | DARA_SS_VERT)) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CWnd::CreateEx(dwStyleEx, DARAGlobals().RegisterWindowClass(L"DARASlider"), nullptr, windowStyle, rect,
                          pParentWnd, nID);
}

int CDARASlider::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARABaseControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The pairing is by direction of movement: a DARA_SS_HORZ slider moves up and down and takes
    // the VSPLITBAR cursor, a DARA_SS_VERT slider the other.
    if (!s_hCursorHorzSlider)
        s_hCursorHorzSlider = AfxLoadFrameworkCursor(AFX_IDC_VSPLITBAR);
    if (!s_hCursorVertSlider)
        s_hCursorVertSlider = AfxLoadFrameworkCursor(AFX_IDC_HSPLITBAR);
    return 0;
}

BOOL CDARASlider::IsOuterEdgeOrdered() const
{
    // Without a manager the answer is TRUE.
    return m_pContainerManager ? m_pContainerManager->IsOuterEdgeAnchor() : TRUE;
}

// A default slider asks for its strip plus the group beside it: a strip of 4 and a group of 200 on
// the left side give a width of 204. PlaceWithBars later divides that space again. A plain slider
// reports its window size.
CSize CDARASlider::CalcFixedLayout(BOOL /*bStretch*/, BOOL /*bHorz*/)
{
    CRect window;
    if (GetSafeHwnd())
        GetWindowRect(&window);
    CSize size = window.Size();
    if (m_bDefaultSlider) {
        if (GetCurrentAlignment() & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT))
            size.cx = m_nThickness + m_nGroupThickness;
        else
            size.cy = m_nThickness + m_nGroupThickness;
    }
    return size;
}

// ---- the group ----

BOOL CDARASlider::AddBar(CDARADockingControlBar* pBar)
{
    // A pane already in the group is refused, so it cannot be listed twice.
    if (!pBar || !m_pContainerManager || m_pContainerManager->Bars().Find(pBar))
        return FALSE;
    // A group kept for a bar's return keeps its thickness.
    if (m_nGroupThickness <= 0) {
        // The first pane sets the group's thickness, measured across the side: its width on the
        // left or right, its height on the top or bottom.
        CRect rect;
        pBar->GetWindowRect(&rect);
        // Before the slider has an alignment, the pane's own decides which extent counts.
        const DWORD side = GetCurrentAlignment() ? GetCurrentAlignment() : pBar->GetCurrentAlignment();
        m_nGroupThickness = (side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) ? rect.Width() : rect.Height();
        // A pane with no extent would leave the group invisible, so 100 is used instead.
        if (m_nGroupThickness <= 0)
            m_nGroupThickness = 100;
    }
    if (!m_pContainerManager->AddBar(pBar))
        return FALSE;
    // Set after the manager has accepted the pane, so a refused pane keeps its former slider.
    pBar->m_hDefaultSlider = GetSafeHwnd();
    UpdateVisibility();
    return TRUE;
}

// Looks for the container the pane was recorded in, first as a split part and then as a tab.
// Returns what the manager placed, which may be another bar than pBar, or null without a recorded
// place.
CDARADockingControlBar* CDARASlider::AddBarAtRecentPlace(CDARADockingControlBar* pBar)
{
    if (!pBar || !m_pContainerManager)
        return nullptr;
    const CDARARecentDockInfo& recent = pBar->m_recentDockInfo;
    CDARABarContainer* place = recent.RecentContainer(TRUE);
    if (!place)
        place = recent.RecentTabContainer(TRUE);
    CDARADockingControlBar* placed = place ? m_pContainerManager->AddBarAtRecentPlace(pBar, place) : nullptr;
    // When the manager answers with another bar, pBar itself was not put into the group directly,
    // so its slider handle is left alone.
    if (placed == pBar)
        pBar->m_hDefaultSlider = GetSafeHwnd();
    UpdateVisibility();
    return placed;
}

BOOL CDARASlider::InsertBar(CDARADockingControlBar* pBar, CDARADockingControlBar* pTarget, DWORD dwAlignment,
                            LPCRECT /*lpRect*/)
{
    if (!pBar || !m_pContainerManager || !m_pContainerManager->InsertBar(pBar, pTarget, dwAlignment))
        return FALSE;
    pBar->m_hDefaultSlider = GetSafeHwnd();
    UpdateVisibility();
    return TRUE;
}

BOOL CDARASlider::ReplaceBar(CDARADockingControlBar* pBarOld, CDARADockingControlBar* pBarNew)
{
    if (!m_pContainerManager || !pBarNew)
        return FALSE;
    // The new pane points to this slider before the manager swaps the two, so the handle is
    // already valid during the exchange.
    pBarNew->m_hDefaultSlider = GetSafeHwnd();
    const BOOL replaced = m_pContainerManager->ReplaceBar(pBarOld, pBarNew);
    UpdateVisibility();
    return replaced;
}

// Takes another manager's content into this group next to pBar, on the side dwSide. Visibility is
// refreshed only after a successful merge.
BOOL CDARASlider::MergeManagerBeside(CDARADockingControlBar* pBar, CDARABarContainerManager* pOther, DWORD dwSide)
{
    if (!m_pContainerManager || !pOther || !m_pContainerManager->MergeManagerBeside(pBar, dwSide, *pOther, TRUE))
        return FALSE;
    UpdateVisibility();
    return TRUE;
}

BOOL CDARASlider::MergeManager(CDARABarContainerManager* pOther, BOOL bOuterEdge)
{
    if (!m_pContainerManager || !pOther || !m_pContainerManager->MergeManager(*pOther, bOuterEdge))
        return FALSE;
    UpdateVisibility();
    return TRUE;
}

void CDARASlider::CalcDockPreviewRect(CWnd* pWnd, CPoint point, CRect& rect, BOOL& bDrawTab,
                                      CDARADockingControlBar*& pTargetBar)
{
    // Fills all three outputs on either path; without a manager they say that there is no target:
    // an empty rectangle, no tab, no bar.
    if (m_pContainerManager) {
        CDARAGlobalUtils::Instance().GetDockingTarget(m_pContainerManager, pWnd, point, rect, bDrawTab, pTargetBar);
        return;
    }
    rect.SetRectEmpty();
    bDrawTab = FALSE;
    pTargetBar = nullptr;
}

// Takes the pane out of the group and then decides the slider's fate: shown or hidden when the
// group must survive, destroyed when nothing needs it. Callers must not rely on the slider's
// window after this call.
void CDARASlider::RemoveBar(CDARADockingControlBar* pBar)
{
    if (!pBar || !m_pContainerManager || !m_pContainerManager->Bars().Find(pBar))
        return;
    m_pContainerManager->RemoveBar(pBar);
    // A pane that has already been given to another slider keeps that handle.
    if (pBar->m_hDefaultSlider == GetSafeHwnd())
        pBar->m_hDefaultSlider = nullptr;
    CDARADockManager* manager = GetDockManager();
    if (manager)
        manager->RemoveControlBar(pBar, FALSE, FALSE, m_bAutoHideMode, nullptr);
    // The pane's record may name this slider as the place to return to; then the window has to
    // outlive the empty group, because the record holds just its handle.
    const BOOL isRecent = pBar->m_recentDockInfo.m_hRecentDefaultSlider == GetSafeHwnd();
    // A container a pane recorded keeps the group for the pane's return.
    if (!m_pContainerManager->IsEmpty() || m_pContainerManager->TotalUseCount() > 0 || isRecent) {
        // UpdateVisibility also returns FALSE when it does nothing, as in auto-hide mode, so the
        // window is hidden explicitly here.
        if (!UpdateVisibility())
            ShowWindow(SW_HIDE);
        return;
    }
    // The dock manager forgets the slider before its window goes, so its lists do not keep a
    // destroyed bar.
    if (manager)
        manager->RemoveControlBar(this, FALSE, FALSE, m_bAutoHideMode, nullptr);
    DestroyWindow();
}

// Brings the group in line after one of its panes was shown or hidden. Auto-hide mode is left out,
// as in UpdateVisibility.
void CDARASlider::ShowBarInGroup(CDARADockingControlBar* pBar, BOOL bShow)
{
    if (m_bAutoHideMode || !m_pContainerManager)
        return;
    m_pContainerManager->CheckSliderVisibility();
    BOOL left = TRUE;
    // A hidden pane's share goes to the other part of its container, so no gap remains.
    // FindContainer sets left, which is not needed here.
    if (!bShow)
        if (CDARABarContainer* holder = m_pContainerManager->FindContainer(pBar, left))
            holder->GiveSpaceToOtherPart(pBar);
    // Showing one pane is enough to need the strip; after hiding one, the remaining panes decide.
    if (bShow)
        ShowWindow(SW_SHOWNOACTIVATE);
    else
        UpdateVisibility();
}

// Shows the default slider while its container tree has something visible. FALSE means either that
// nothing is visible or that the call does not apply, as for a plain slider.
BOOL CDARASlider::UpdateVisibility()
{
    if (!m_bDefaultSlider || m_bAutoHideMode || !GetSafeHwnd() || !m_pContainerManager)
        return FALSE;
    // The plain sliders inside the group are settled first, then the root's visibility decides
    // about this one.
    m_pContainerManager->CheckSliderVisibility();
    const BOOL anyVisible = m_pContainerManager->IsRootVisible();
    ShowWindow(anyVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
    return anyVisible;
}

void CDARASlider::UpdateVisibilityAfterLoad()
{
    // An empty group whose containers are still referenced stays, since a pane's record may lead
    // back to it.
    if (!m_pContainerManager || !m_pContainerManager->IsEmpty() || m_pContainerManager->TotalUseCount() > 0)
        return;
    if (CDARADockManager* manager = GetDockManager())
        manager->RemoveControlBar(this, FALSE, FALSE, m_bAutoHideMode, nullptr);
    DestroyWindow();
}

BOOL CDARASlider::HasFloatingStyleBar() const
{
    return m_pContainerManager ? m_pContainerManager->HasFloatingStyleBar() : FALSE;
}

CDARABarContainer* CDARASlider::ContainerOfBar(const CDARADockingControlBar* pBar, BOOL& bLeft) const
{
    // Without a manager the result is null and bLeft keeps the caller's value.
    return m_pContainerManager ? m_pContainerManager->FindContainer(pBar, bLeft) : nullptr;
}

void CDARASlider::OnBarReleased(CDARADockingControlBar* pBar)
{
    if (m_pContainerManager)
        m_pContainerManager->OnBarReleased(pBar);
}

int CDARASlider::GetBarCount() const
{
    return m_pContainerManager ? static_cast<int>(m_pContainerManager->Bars().GetCount()) : 0;
}

CDARADockingControlBar* CDARASlider::FirstBar() const
{
    return m_pContainerManager ? m_pContainerManager->FirstBar() : nullptr;
}

CDARADockingControlBar* CDARASlider::FindBarWithId(UINT nID) const
{
    return m_pContainerManager ? m_pContainerManager->FindBarWithId(static_cast<int>(nID)) : nullptr;
}

CRect CDARASlider::GroupRect() const
{
    CRect rect;
    if (m_pContainerManager)
        m_pContainerManager->GroupRect(rect);
    return rect;
}

void CDARASlider::CollectBars(CObList& list) const
{
    if (!m_pContainerManager)
        return;
    // Appends to the list and does not clear it, so several groups can be collected into one list.
    for (POSITION pos = m_pContainerManager->Bars().GetHeadPosition(); pos;)
        list.AddTail(m_pContainerManager->Bars().GetNext(pos));
}

// Stores where pDockingBar stands in the group before it leaves. pBar names the tabbed bar it
// belongs to; null or pDockingBar itself means it stands alone.
void CDARASlider::RecordBarPlace(CDARADockingControlBar* pDockingBar, CDARADockingControlBar* pBar)
{
    if (!pDockingBar || !m_pContainerManager)
        return;
    // The group's order, by window, for the bar's return.
    CList<DWORD_PTR, DWORD_PTR> siblings;
    for (POSITION pos = m_pContainerManager->Bars().GetHeadPosition(); pos;)
        siblings.AddTail(reinterpret_cast<DWORD_PTR>(m_pContainerManager->Bars().GetNext(pos)->GetSafeHwnd()));
    // The container keeps the pane's part for its return.
    BOOL left = TRUE;
    // For a tab the search goes by its tabbed bar, because that is the bar the container holds.
    CDARABarContainer* holder = m_pContainerManager->FindContainer(pBar ? pBar : pDockingBar, left);
    // A tab records the container of its tabbed bar, to come back as a tab.
    pDockingBar->m_recentDockInfo.RecordPlace(holder, pBar && pBar != pDockingBar ? pBar : nullptr);
    // The sibling order goes to the docked record in either case, and is set separately because
    // RecordPlace does not touch that list.
    pDockingBar->m_recentDockInfo.SetRecentSiblings(TRUE, siblings);
}

// Divides the side's rectangle, given in screen coordinates, between strip and panes and moves
// both. The HDWP is updated in place, so the caller must go on with the value it gets back.
void CDARASlider::PlaceWithBars(CRect rect, HDWP& hdwp)
{
    CRect sliderRect = rect, barsRect = rect;
    switch (GetCurrentAlignment()) {
    case CBRS_ALIGN_LEFT:
        // The strip lies on the edge away from the frame border: with a rectangle from 0 to 204
        // and a thickness of 4, the panes get 0 to 200 and the strip 200 to 204. The other sides
        // follow the same pattern.
        sliderRect.left = rect.right - m_nThickness;
        barsRect.right = sliderRect.left;
        break;
    case CBRS_ALIGN_RIGHT:
        sliderRect.right = rect.left + m_nThickness;
        barsRect.left = sliderRect.right;
        break;
    case CBRS_ALIGN_TOP:
        sliderRect.top = rect.bottom - m_nThickness;
        barsRect.bottom = sliderRect.top;
        break;
    case CBRS_ALIGN_BOTTOM:
        sliderRect.bottom = rect.top + m_nThickness;
        barsRect.top = sliderRect.bottom;
        break;
    // Without a side there is no way to divide the rectangle, so nothing moves.
    default:
        return;
    }
    m_rectGroup = barsRect;
    CWnd* parent = GetParent();
    CRect local = sliderRect;
    // Child windows are positioned in the parent's client coordinates, while m_rectGroup keeps
    // screen coordinates.
    if (parent)
        parent->ScreenToClient(&local);
    hdwp = SetWindowPos(nullptr, local.left, local.top, local.Width(), local.Height(), SWP_NOZORDER | SWP_NOACTIVATE,
                        hdwp);

    if (m_pContainerManager) {
        CRect barsLocal = barsRect;
        if (parent)
            parent->ScreenToClient(&barsLocal);
        CSize minimum;
        m_pContainerManager->MinimumSize(minimum);
        // Clipping is needed when the minimum size mode is on and the space is below the group's
        // minimum in either direction; the panes then stay larger than their part.
        const BOOL clip = CDARADockingControlBar::s_bMinSizeMode &&
                          (barsLocal.Width() < minimum.cx || barsLocal.Height() < minimum.cy);
        if (!clip) {
            m_pContainerManager->LayOutIn(barsLocal, hdwp);
        } else {
            // The bars take their places now: each is clipped where its
            // place ends up.
            HDWP now = nullptr;
            // A null HDWP instead of the caller's makes the moves immediate. ClipBarsTo reads the
            // panes' window rectangles, which deferred moves would not have changed yet.
            m_pContainerManager->LayOutIn(barsLocal, now);
        }
        ClipBarsTo(clip ? &barsLocal : nullptr);
    }
}

// Cuts the panes off at the right and bottom edges of pPart, in parent coordinates; null removes
// earlier cuts. The manager must exist.
void CDARASlider::ClipBarsTo(const CRect* pPart)
{
    for (POSITION pos = m_pContainerManager->Bars().GetHeadPosition(); pos;) {
        CDARADockingControlBar* bar = m_pContainerManager->Bars().GetNext(pos);
        if (!bar->GetSafeHwnd())
            continue;
        if (!pPart) {
            // A region left from a clipped layout goes.
            HRGN probe = ::CreateRectRgn(0, 0, 0, 0);
            // GetWindowRgn returns ERROR for a window without a region, so panes that were never
            // clipped are spared a needless repaint.
            const int kind = ::GetWindowRgn(bar->GetSafeHwnd(), probe);
            ::DeleteObject(probe);
            if (kind != ERROR)
                bar->SetWindowRgn(nullptr, TRUE);
            continue;
        }
        CRect place;
        CDARABarContainer::WindowRectInParent(bar, place);
        // What remains of the pane inside the part: one at 150 that is 80 wide, in a part ending
        // at 200, keeps min(80, 50) = 50. A pane wholly beyond the edge gets 0, not a negative
        // width.
        const int width = std::max<int>(0, std::min<int>(place.Width(), pPart->right - place.left));
        const int height = std::max<int>(0, std::min<int>(place.Height(), pPart->bottom - place.top));
        // Once set, the region belongs to the system and must not be deleted here.
        bar->SetWindowRgn(::CreateRectRgn(0, 0, width, height), TRUE);
    }
    if (!pPart)
        return;
    // Bars grown past their part cover the sliders between them.
    for (POSITION pos = m_pContainerManager->Sliders().GetHeadPosition(); pos;) {
        CDARASlider* slider = m_pContainerManager->Sliders().GetNext(pos);
        // The CWnd version is called by name, so that only the stacking order changes and the
        // bar's own positioning code is not entered.
        if (slider->GetSafeHwnd())
            slider->CWnd::SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Carries out a move of nOffset pixels, positive to the right or down on the screen. It is the
// last step of a drag, called from EndTracking.
void CDARASlider::MoveBy(int nOffset, BOOL /*bUnused*/)
{
    CWnd* parent = GetParent();
    if (!(m_dwSliderStyle & (DARA_SS_HORZ | DARA_SS_VERT)))
        return;
    // In a mirrored parent, client x grows to the left, so an offset measured on the screen
    // changes its sign.
    if ((m_dwSliderStyle & DARA_SS_VERT) && parent && (parent->GetExStyle() & WS_EX_LAYOUTRTL))
        nOffset = -nOffset;
    // Where the slider goes: its place now, moved by the offset.
    CRect place;
    // Read before the layout runs, since AdjustDockingLayout may move the slider itself.
    CDARABarContainer::WindowRectInParent(this, place);
    if (m_dwSliderStyle & DARA_SS_VERT)
        place.OffsetRect(nOffset, 0);
    else
        place.OffsetRect(0, nOffset);
    if (!m_bDefaultSlider) {
        // A plain slider moves the split between its two parts.
        if (m_pContainerManager)
            m_pContainerManager->ApplySliderMove(this, nOffset);
        AdjustDockingLayout();
        CWnd::SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // Moving away from the frame edge widens the group; the group takes
    // the move down to its minimum size, and its thickness on the side
    // follows what it took.
    const DWORD side = GetCurrentAlignment();
    // On the left and top a positive offset widens the group; on the right and bottom a negative
    // one does, so moving by -10 on the right side gives a growth of 10.
    const int growth = (side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP)) ? nOffset : -nOffset;
    CRect before, after;
    if (m_pContainerManager) {
        // The group is measured on both sides of the move, because the manager may apply less than
        // was asked for.
        m_pContainerManager->GroupRect(before);
        m_pContainerManager->ApplySliderMove(this, nOffset);
        m_pContainerManager->GroupRect(after);
    }
    const BOOL across = (side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    // If a shrink of 50 takes the group from 200 to 170 wide, the thickness drops by 30. With no
    // rectangle to measure, the requested growth is used, but not below s_nMinBarThickness.
    if (!before.IsRectEmpty() && !after.IsRectEmpty())
        m_nGroupThickness += across ? after.Width() - before.Width() : after.Height() - before.Height();
    else
        m_nGroupThickness = std::max(s_nMinBarThickness, m_nGroupThickness + growth);
    AdjustDockingLayout();
    CWnd::SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- dragging ----

void CDARASlider::DrawOutline(const CRect& rectNew, const CRect& rectOld)
{
    // Draws on the whole screen, even while window updates are locked, so that the outline can
    // pass over other windows.
    HDC dc = ::GetDCEx(::GetDesktopWindow(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (!dc)
        return;
    CDC cdc;
    cdc.Attach(dc);
    // The frame is half the strip wide on each edge: for a thickness of 4, two pixels from either
    // side meet and fill the outline.
    const CSize half(m_nThickness / 2, m_nThickness / 2);
    cdc.DrawDragRect(&rectNew, half, rectOld.IsRectEmpty() ? nullptr : &rectOld, half);
    // Detached before the release, or the CDC destructor would delete a device context it only
    // borrowed.
    cdc.Detach();
    ::ReleaseDC(::GetDesktopWindow(), dc);
}

void CDARASlider::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A second press during a drag does not restart it; the outline already on screen would
    // otherwise be drawn twice and left behind.
    if (!m_bTracking) {
        m_bTracking = TRUE;
        SetCapture();
        CRect window;
        GetWindowRect(&window);
        DrawOutline(window, CRect());
        m_rectDrag = window;
        // The limits start as the slider's own rectangle, so without an answer from the manager
        // the outline cannot move.
        m_rectLimit = window;
        int lower = 0, upper = 0;
        m_nStep = -1;
        if (m_pContainerManager && m_pContainerManager->SliderLimits(this, lower, upper, m_nStep)) {
            if (m_dwSliderStyle & DARA_SS_VERT) {
                // The manager's limits are offsets from the present place: a strip from 200 to 204
                // with -150 and 300 may travel between 50 and 504.
                m_rectLimit.left = window.left + lower;
                m_rectLimit.right = window.right + upper;
            } else {
                m_rectLimit.top = window.top + lower;
                m_rectLimit.bottom = window.bottom + upper;
            }
        }
        const BOOL vertical = (m_dwSliderStyle & DARA_SS_VERT) != 0;
        // Kept as offsets from the window, the form in which Serialize writes them; both are 0
        // when there are no limits.
        m_nLowerOffset = vertical ? m_rectLimit.left - window.left : m_rectLimit.top - window.top;
        m_nUpperOffset = vertical ? m_rectLimit.right - window.right : m_rectLimit.bottom - window.bottom;
        // The bars do not slide away while the slider is dragged.
        if (m_pContainerManager)
            m_pContainerManager->AssignResizingFlag(TRUE);
    }
    CDARABaseControlBar::OnLButtonDown(nFlags, point);
}

void CDARASlider::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bTracking) {
        CDARABaseControlBar::OnMouseMove(nFlags, point);
        return;
    }
    CPoint cursor;
    // The position is asked for in screen coordinates, as the drag rectangles are; the point
    // passed in is relative to the slider's client area.
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    // The outline centres on the cursor across the slider and stays, at its
    // old length, within the limits.
    CRect next = m_rectDrag;
    const bool vertical = (m_dwSliderStyle & DARA_SS_VERT) != 0;
    // References to the two edges of next along the direction of movement, so the code below
    // serves both orientations and writes straight into the rectangle.
    LONG& low = vertical ? next.left : next.top;
    LONG& high = vertical ? next.right : next.bottom;
    const LONG lowLimit = vertical ? m_rectLimit.left : m_rectLimit.top;
    const LONG highLimit = vertical ? m_rectLimit.right : m_rectLimit.bottom;
    const int length = vertical ? m_rectDrag.Width() : m_rectDrag.Height();
    // With the cursor at 302 and a thickness of 4, the outline runs from 300 to 304.
    low = (vertical ? cursor.x : cursor.y) - m_nThickness / 2;
    high = low + m_nThickness;
    if (low < lowLimit) {
        low = lowLimit;
        high = low + length;
    }
    // Checked after the lower limit, so if the range is shorter than the outline, the upper limit
    // wins.
    if (high > highLimit) {
        high = highLimit;
        low = high - length;
    }
    // Draws the new outline and erases the old one in a single step, so m_rectDrag must still hold
    // the old place and is replaced afterwards.
    DrawOutline(next, m_rectDrag);
    m_rectDrag = next;
}

void CDARASlider::OnLButtonUp(UINT nFlags, CPoint point)
{
    EndTracking(TRUE);
    CDARABaseControlBar::OnLButtonUp(nFlags, point);
}

void CDARASlider::OnCancelMode()
{
    // A cancelled drag erases the outline and frees the mouse, but the panes keep their sizes.
    EndTracking(FALSE);
    CDARABaseControlBar::OnCancelMode();
}

// Common end of a drag, whether applied or cancelled. It returns at once when none is running, so
// button up and cancel may both arrive.
void CDARASlider::EndTracking(BOOL bApply)
{
    if (!m_bTracking)
        return;
    CRect window;
    GetWindowRect(&window);
    // The window itself has not moved during the drag, so the distance between outline and window
    // is the whole offset.
    const CPoint offset = m_rectDrag.TopLeft() - window.TopLeft();
    // Drawn once more, the XOR outline goes away.
    DrawOutline(m_rectDrag, CRect());
    // The bars move while they still keep out (auto-hidden ones stay shown).
    if (bApply)
        MoveBy((m_dwSliderStyle & DARA_SS_VERT) ? offset.x : offset.y);
    m_rectDrag.SetRectEmpty();
    // The capture may already have passed to another window, which must keep it.
    if (::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
    m_bTracking = FALSE;
    // Lifted last, after the move, so the panes stay put until the new layout is in place.
    if (m_pContainerManager)
        m_pContainerManager->AssignResizingFlag(FALSE);
}

BOOL CDARASlider::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest != HTCLIENT)
        return CDARABaseControlBar::OnSetCursor(pWnd, nHitTest, message);
    HCURSOR cursor = nullptr;
    // Orientation bits choose the cursor; a slider with neither leaves the current one, and the
    // message still counts as handled.
    if (m_dwSliderStyle & DARA_SS_HORZ)
        cursor = s_hCursorHorzSlider;
    else if (m_dwSliderStyle & DARA_SS_VERT)
        cursor = s_hCursorVertSlider;
    if (cursor)
        ::SetCursor(cursor);
    return TRUE;
}

void CDARASlider::OnPaint()
{
    PAINTSTRUCT ps;
    CDC* dc = BeginPaint(&ps);
    CRect client;
    GetClientRect(&client);
    if (dc) {
        // The strip is painted into a buffer by the current look, which is also told whether the
        // slider is in auto-hide mode.
        CDARABufferedDC buffered(dc, this);
        CDARAVisualManager::GetInstance()->OnDrawSlider(buffered.GetDrawDC(), this, client, m_bAutoHideMode);
    }
    EndPaint(&ps);
}

// ---- archive ----

void CDARASlider::Serialize(CArchive& ar)
{
    // Base fields come first, then the slider's own, then for a default slider the manager's tree.
    // The order written below must match ReadSliderFields value for value.
    CDARABaseControlBar::Serialize(ar);
    if (ar.IsStoring()) {
        CRect rect;
        GetWindowRect(&rect);
        // Saved in the parent's client coordinates, the form CreateEx needs when the slider is
        // loaded.
        if (CWnd* parent = GetParent())
            parent->ScreenToClient(&rect);
        ar << m_nSliderID;
        ar << m_nStep;
        ar << rect;
        ar << static_cast<int>(IsWindowVisible() ? 1 : 0);
        ar << static_cast<int>(m_dwSliderStyle);
        ar << m_nThickness;
        ar << static_cast<int>(m_bDefaultSlider);
        ar << m_nLowerOffset;
        ar << m_nUpperOffset;
        if (m_bDefaultSlider && m_pContainerManager)
            m_pContainerManager->Serialize(ar);
        return;
    }
    LoadedFields fields;
    ReadSliderFields(ar, fields);
    m_nStep = fields.step;
    m_nLowerOffset = fields.lower;
    m_nUpperOffset = fields.upper;
    // Must be set before CreateEx, which makes a container manager for default sliders only.
    m_bDefaultSlider = fields.isDefault;
    DWORD style = fields.style;
    if (fields.visible)
        style |= WS_VISIBLE;
    else
        style &= ~WS_VISIBLE;
    // A parent is needed to be made again; a value that cannot make its
    // window is refused whole.
    if (!m_pParentForCreation || !CreateEx(0, style, fields.rect, m_pParentForCreation, static_cast<UINT>(fields.id)))
        AfxThrowArchiveException(CArchiveException::genericException);
    // CreateEx derived a thickness from the rectangle; the saved value replaces it.
    m_nThickness = fields.thickness;
    // Its visibility is a field of its own; the style reads back as kept.
    m_dwSliderStyle = fields.style;
    if (!m_bDefaultSlider || !m_pContainerManager)
        return;
    // The manager reads its panes after the window exists, since it was set up by CreateEx.
    m_pContainerManager->Serialize(ar);
    // The group is as thick across its side as its panes were saved; when
    // all of them wait hidden (a tab group whose tabs are pinned away), as
    // they were saved hidden.
    CRect group;
    m_pContainerManager->GroupRect(group);
    if (const CDARABarContainer* root = m_pContainerManager->GetRoot(); root && group.IsRectEmpty())
        root->BoundingRect(group, TRUE);
    const BOOL across = (GetCurrentAlignment() & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    // A thickness that is already known is kept; otherwise it comes from the measured group, and
    // stays unset if that is empty.
    if (m_nGroupThickness <= 0 && !group.IsRectEmpty())
        m_nGroupThickness = across ? group.Width() : group.Height();
}

// Makes a slider and loads it from the archive. On success the caller gets an object with a
// window; on failure the exception goes on to the caller.
CDARASlider* CDARASlider::ReadNew(CArchive& ar, BOOL bDefault, CWnd* pParent)
{
    CDARASlider* slider = NewSlider(bDefault, pParent);
    try {
        slider->Serialize(ar);
    } catch (CException*) {
        // Without a window nothing else deletes it.
        if (!slider->GetSafeHwnd())
            delete slider;
        // Passes on the same exception object, so it must not be deleted here.
        throw;
    }
    return slider;
}

// Reads a saved slider as plain values, without making a window. The two leading values precede
// the slider's own fields; the second is read only to move the archive forward.
void CDARASlider::ReadFields(CArchive& ar, LoadedFields& fields)
{
    DWORD visibleBase = 0;
    ar >> fields.alignment >> visibleBase;
    ReadSliderFields(ar, fields);
}

void CDARASlider::ReadSliderFields(CArchive& ar, LoadedFields& fields)
{
    int visible = 0, style = 0, isDefault = 0;
    ar >> fields.id >> fields.step >> fields.rect >> visible >> style >> fields.thickness >> isDefault >>
        fields.lower >> fields.upper;
    // A thickness outside 0 to 100, or a default flag other than 0 or 1, ends the load before the
    // remaining fields are set.
    if (fields.thickness < 0 || fields.thickness > 100 || (isDefault != 0 && isDefault != 1))
        AfxThrowArchiveException(CArchiveException::genericException);
    fields.visible = visible != 0;
    fields.style = static_cast<DWORD>(style);
    fields.isDefault = isDefault != 0;
}

// Reads a whole group into plain data and checks it, so a damaged archive is refused before
// windows are made from it. The legacy form stores thickness and shares itself; the other leaves
// the format to the container manager.
void CDARASlider::ReadArchive(CArchive& ar, LoadedGroup& group, BOOL bLegacy)
{
    // Throws, so the code after a call to it does not run.
    auto corrupt = [] { AfxThrowArchiveException(CArchiveException::genericException); };
    LoadedFields fields;
    ReadFields(ar, fields);
    const DWORD alignment = fields.alignment;
    const bool side = alignment == CBRS_ALIGN_LEFT || alignment == CBRS_ALIGN_TOP || alignment == CBRS_ALIGN_RIGHT ||
                      alignment == CBRS_ALIGN_BOTTOM;
    // The alignment must equal exactly one side, not a combination, and only default sliders carry
    // a group.
    if (!side || !fields.isDefault)
        corrupt();
    group.alignment = alignment;
    group.visible = fields.visible;
    group.ids.clear();
    group.percents.clear();
    if (!bLegacy) {
        // The group's own archive: its tree, then its panes in order.
        group.tabSets.clear();
        CDARABarContainerManager::ReadArchive(ar, group.tree, group.ids, group.tabSets);
        if (group.ids.empty())
            corrupt();
        // This form stores no group thickness, so 0 is left here; percents stays empty as well.
        group.thickness = 0;
        return;
    }
    int groupThickness = 0, count = 0;
    ar >> groupThickness >> count;
    // The count is checked before the loop, which would otherwise read as many entries as a
    // damaged value demands.
    if (groupThickness < 0 || groupThickness > 32767 || count < 1 || count > CDARADockManager::s_nMaxSavedItems)
        corrupt();
    group.thickness = groupThickness;
    for (int i = 0; i < count; ++i) {
        int barId = 0, percent = 0;
        ar >> barId >> percent;
        if (percent < 1 || percent > 10000)
            corrupt();
        // The ids and percents are filled in step: the same index in both lists belongs to one
        // pane.
        group.ids.push_back(barId);
        group.percents.push_back(percent);
    }
    // The tree names each pane of the list once, and nothing else.
    CDARABarContainer::ReadTree(ar, group.tree, 2 * count + 1);
    // Compared after the tree is complete, as a pane missing from it or named twice shows up only
    // then.
    if (!CDARABarContainer::NamesExactly(group.tree, group.ids))
        corrupt();
}
