/*
 * Gives every pane pinned to a frame side a button on a strip, and keeps a side's strips in one
 * row of that side's dock bar. Resting the mouse on a button starts a timer, and the timer slides
 * the pane out and marks its strip as the one on top of its group, which changes the strips'
 * lengths. Pane and button refer to each other, so the pane's pointers are cleared before a button
 * is deleted. Losing its last button destroys a strip, so loops that unpin panes hold window
 * handles and look each object up again.
 */
#include "officeui/docking/DARAAutoHideBars.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARADockBarRow.h"

#include <utility>

// AddButtonFor creates buttons through their runtime class, and the dock bar tells its strips from
// other bars by a dynamic downcast.
IMPLEMENT_DYNCREATE(CDARAAutoHideButton, CObject)
IMPLEMENT_DYNCREATE(CDARAAutoHideToolBar, CDARAControlBar)
IMPLEMENT_DYNCREATE(CDARAAutoHideDockBar, CDARADockBar)

int CDARAAutoHideButton::s_nBorderSize = 1;
int CDARAAutoHideButton::s_nMarginSize = 2;
int CDARAAutoHideButton::s_nTextMargin = 2;
int CDARAAutoHideButton::s_nExtraGap = 0;
// The gap between icon and title in the overlapped style; s_nTextMargin takes its place in the
// other.
int CDARAAutoHideButton::s_nOverlappedTextMargin = 10;
// While set, only the strip on top of its group shows a title.
BOOL CDARAAutoHideButton::s_bOverlappingTabs = TRUE;

// Milliseconds the mouse has to rest before a pane slides out.
int CDARAAutoHideToolBar::s_nHoverDelay = 400;
// A derived button class can be put here; AddButtonFor rejects objects that are not a
// CDARAAutoHideButton.
CRuntimeClass* CDARAAutoHideToolBar::s_pButtonClass = RUNTIME_CLASS(CDARAAutoHideButton);

int CDARAAutoHideDockBar::s_nRowMargin = 2;

namespace {

const UINT_PTR kHoverTimer = 1;

}  // namespace

// ---- button ----

BOOL CDARAAutoHideButton::Create(CDARAAutoHideToolBar* pParentBar, CDARADockingControlBar* pAutoHideWnd,
                                 DWORD dwAlignment)
{
    // Size() reads the parent, the pane and the alignment, so all three are stored before the
    // rectangle is computed.
    m_pParentBar = pParentBar;
    m_pAutoHideWindow = pAutoHideWnd;
    m_dwAlignment = dwAlignment;
    if (pAutoHideWnd)
        pAutoHideWnd->SetAutoHideParents(pParentBar, this);
    m_rect = CRect(CPoint(0, 0), Size());
    m_bVisible = TRUE;
    return TRUE;
}

BOOL CDARAAutoHideButton::IsOverlappedStyle()
{
    return s_bOverlappingTabs || CDARAVisualManager::GetInstance()->IsAutoHideButtonPlain();
}

CSize CDARAAutoHideButton::TextSize() const
{
    if (!m_pAutoHideWindow || !m_pParentBar || !m_pAutoHideWindow->GetSafeHwnd())
        return CSize(0, 0);
    const CString text = m_pAutoHideWindow->GetWindowText();
    if (text.IsEmpty())
        return CSize(0, 0);
    const bool horizontal = IsHorizontal() != FALSE;
    // Measured on the strip's own device context with the fonts Paint selects, so the room
    // reserved fits the text drawn.
    HDC dc = ::GetDC(m_pParentBar->GetSafeHwnd());
    CFont& font = horizontal ? DARAGlobals().m_fontRegular : DARAGlobals().m_fontVert;
    HGDIOBJ old = ::SelectObject(dc, font.GetSafeHandle());
    SIZE size = {};
    ::GetTextExtentPoint32W(dc, text, text.GetLength(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_pParentBar->GetSafeHwnd(), dc);
    const int m = s_nMarginSize;
    // The extent is measured along the text, so a vertical strip swaps the two: 60 by 13 with a
    // margin of 2 gives 62 by 15 lying and 15 by 62 standing.
    CSize extent = horizontal ? CSize(size.cx + m, size.cy + m) : CSize(size.cy + m, size.cx + m);
    // Only the strip on top of its group spells out its title.
    if (s_bOverlappingTabs && !m_pParentBar->IsOnTopOfGroup()) {
        // Only the length goes to zero; the thickness stays, so a strip without a title is as
        // thick as its neighbours.
        if (horizontal)
            extent.cx = 0;
        else
            extent.cy = 0;
    }
    return extent;
}

// Lying in the overlapped style, with a 16 by 16 icon and a text extent of 62 by 15: the frame is
// 4, the gap 16 + 10 = 26, so the length is 4 + 62 + 26 + 16 = 108 and the thickness 4 + 16 = 20.
// Without a title the gap is 3 and the length 4 + 3 + 16 = 23.
CSize CDARAAutoHideButton::Size() const
{
    const int m = s_nMarginSize, b = s_nBorderSize;
    CSize size(m + 2 * b, m + 2 * b);
    if (!m_pAutoHideWindow)
        return size;
    const bool overlapped = IsOverlappedStyle() != FALSE;
    HICON icon = m_pAutoHideWindow->GetSafeHwnd() ? m_pAutoHideWindow->GetIcon(FALSE) : nullptr;
    // The overlapped style reserves icon room even without an icon, because Paint then draws a
    // default one.
    const CSize iconSize = (icon || overlapped) ? CSize(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON))
                                                : CSize(0, 0);
    const CSize text = TextSize();
    const bool horizontal = IsHorizontal() != FALSE;
    const int textLength = horizontal ? text.cx : text.cy;
    int gap = 0;
    // In the plain style the icon's length is part of the gap and is not added again below: 4 + 62
    // + (16 + 2) = 84 for the same icon and text.
    if (!icon && !overlapped)
        gap = m + s_nExtraGap;
    else if (textLength > 0)
        gap = (horizontal ? iconSize.cx : iconSize.cy) + (overlapped ? s_nOverlappedTextMargin : s_nTextMargin);
    else
        gap = icon ? m + 1 : m + s_nExtraGap;
    if (horizontal) {
        size.cx += text.cx + gap + (overlapped ? iconSize.cx : 0);
        size.cy += std::max<int>(iconSize.cy, text.cy);
    } else {
        size.cx += std::max<int>(iconSize.cx, text.cx);
        size.cy += text.cy + gap + (overlapped ? iconSize.cy : 0);
    }
    // Every strip of a row is as thick as the row's thickest.
    if (CDARADockBarRow* row = m_pParentBar ? m_pParentBar->GetDockBarRow() : nullptr) {
        // The row's margin is not part of a strip: a row 24 thick with a margin of 2 widens a
        // button of 20 to 22. The lower bound of 0 covers a row thinner than its margin.
        const int widest = std::max(0, row->MaxThickness(FALSE) - row->m_nMargin);
        LONG& thickness = horizontal ? size.cy : size.cx;
        thickness = std::max<LONG>(thickness, widest);
    }
    return size;
}

void CDARAAutoHideButton::PaintFace(CDC* pDC, const CRect& rect)
{
    CDARAVisualManager::GetInstance()->OnFillAutoHideButton(pDC, rect, this);
}

void CDARAAutoHideButton::PaintEdge(CDC* pDC, const CRect& rect, const CRect& rectBorders)
{
    CDARAVisualManager::GetInstance()->OnDrawAutoHideButtonBorder(pDC, rect, rectBorders.left, rectBorders.top,
                                                                  rectBorders.right, rectBorders.bottom, this);
}

void CDARAAutoHideButton::Paint(CDC* pDC)
{
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    const bool overlapped = IsOverlappedStyle() != FALSE;
    const bool horizontal = IsHorizontal() != FALSE;
    const int textOffset = overlapped ? (horizontal ? 5 : 7) : 2;
    const CSize size = Size();
    // UpdateSize set the corner; the size is measured again, as the title may have appeared or
    // gone since.
    m_rect = CRect(m_rect.TopLeft(), size);

    // No border on the side that lies against the frame's edge.
    CRect borders(1, 0, 1, 1);
    // The rectangle holds four border widths, not a position. As it stands it suits a top strip,
    // open at the top; the other sides turn it.
    switch (m_dwAlignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_LEFT:
        CDARAGlobalUtils::RotateRect(borders, -90);
        break;
    case CBRS_ALIGN_RIGHT:
        CDARAGlobalUtils::RotateRect(borders, 90);
        break;
    case CBRS_ALIGN_BOTTOM:
        CDARAGlobalUtils::RotateRect(borders, 180);
        break;
    default:
        break;
    }

    // A strip that is not its group's first shows the tail of the button
    // before it under its own leading half.
    if (overlapped && m_pParentBar && !m_pParentBar->IsFirstOfGroup()) {
        // With a button of 108 by 20 the copy moves back by 108 - 10 = 98, so its last 10 pixels
        // lie on this strip. It is painted before the button's own face, which then covers what it
        // overlaps.
        CRect tail = m_rect;
        if (horizontal)
            tail.OffsetRect(-(size.cx - size.cy / 2), 0);
        else
            tail.OffsetRect(0, -(size.cy - size.cx / 2));
        PaintFace(pDC, tail);
        PaintEdge(pDC, tail, borders);
    }
    PaintFace(pDC, m_rect);
    PaintEdge(pDC, m_rect, borders);
    // Icon and title come from the pane's window; without it the empty face is all that is drawn.
    if (!m_pAutoHideWindow || !m_pAutoHideWindow->GetSafeHwnd())
        return;

    CRect content = m_rect;
    if (!overlapped)
        content.DeflateRect(borders.left, borders.top, borders.right, borders.bottom);
    content.DeflateRect(s_nMarginSize, s_nMarginSize);

    HICON icon = m_pAutoHideWindow->GetIcon(FALSE);
    if (icon || overlapped) {
        const CSize iconSize(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
        // The icon starts at the leading end and is centred across the thickness.
        CPoint at = horizontal ? CPoint(content.left, content.top + (content.Height() - iconSize.cy) / 2)
                               : CPoint(content.left + (content.Width() - iconSize.cx) / 2, content.top);
        // In this look UpdateSize lets neighbours share half their thickness and a border, 11
        // pixels for a thickness of 20. The content starts at 2 and is 16 thick, so moving by 8 +
        // 1 puts the icon at 11, just past the shared part.
        if (look->IsAutoHideButtonPlain() && !s_bOverlappingTabs) {
            if (horizontal)
                at.x += content.Height() / 2 + 1;
            else
                at.y += content.Width() / 2 + 1;
        }
        const CRect iconRect(at, iconSize);
        if (icon)
            ::DrawIconEx(pDC->GetSafeHdc(), at.x, at.y, icon, iconSize.cx, iconSize.cy, 0, nullptr, DI_NORMAL);
        else
            look->PaintAutoHideDefaultIcon(pDC, iconRect);
        if (horizontal)
            content.left = iconRect.right + textOffset;
        else
            content.top = iconRect.bottom + textOffset;
    } else if (horizontal) {
        content.left += s_nMarginSize;
    } else {
        content.top += s_nMarginSize;
    }

    const CString text = m_pAutoHideWindow->GetWindowText();
    const bool onTop = !m_pParentBar || m_pParentBar->IsOnTopOfGroup();
    // The same condition as in TextSize, which reserved no room for a title in this case.
    if (text.IsEmpty() || (s_bOverlappingTabs && !onTop))
        return;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = pDC->SetTextColor(look->GetAutoHideButtonTextColor(this));
    if (horizontal) {
        CFont* old = pDC->SelectObject(&DARAGlobals().m_fontRegular);
        pDC->DrawText(text, &content, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SelectObject(old);
    } else {
        // The vertical font runs downward from the top of its cell.
        CFont* old = pDC->SelectObject(&DARAGlobals().m_fontVert);
        LOGFONTW lf = {};
        DARAGlobals().m_fontVert.GetLogFont(&lf);
        // A font height is negative when it states the character height, hence the absolute value.
        const int fontHeight = std::abs(lf.lfHeight);
        CRect cell = content;
        // The glyphs lie to the left of the cell's left edge. With 16 pixels of width and a font
        // height of 11 the edge is (16 - 11 + 1) / 2 = 3 from the right, which leaves 2 on the
        // other side. The cell is then narrower than the text, so DT_NOCLIP is needed.
        cell.left = content.right - (content.Width() - fontHeight + 1) / 2;
        pDC->DrawText(text, &cell, DT_SINGLELINE | DT_NOCLIP);
        pDC->SelectObject(old);
    }
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
}

void CDARAAutoHideButton::UndoAutoHide(CDARADockingControlBar* pFirstBarInGroup)
{
    // Unpinning makes the pane remove and delete this button, so no member may be touched after
    // the call.
    if (m_pAutoHideWindow)
        m_pAutoHideWindow->UnSetAutoHideMode(pFirstBarInGroup);
}

void CDARAAutoHideButton::ShowBarWindow(BOOL bShow)
{
    if (!m_pAutoHideWindow || !m_pAutoHideWindow->GetSafeHwnd())
        return;
    // Slide is called only when the state really changes, so repeated calls do not restart it. The
    // strip's mark below is set either way.
    const BOOL visible = m_pAutoHideWindow->IsWindowVisible();
    if ((bShow && !visible) || (!bShow && visible))
        m_pAutoHideWindow->Slide(bShow, TRUE);
    if (m_pParentBar && m_pParentBar->GetSafeHwnd())
        m_pParentBar->SetLastStripFlag(bShow);
}

// ---- toolbar ----

BEGIN_MESSAGE_MAP(CDARAAutoHideToolBar, CDARAControlBar)
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CDARAAutoHideToolBar::CDARAAutoHideToolBar()
{
    // UpdateSize places buttons from (0, 0) and sizes the window to fit them exactly, which leaves
    // no room for borders.
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CDARAAutoHideToolBar::~CDARAAutoHideToolBar()
{
    // The panes may outlive the strip, so their pointers to it are cleared along with the buttons.
    RemoveAllButtons();
}

CDARAAutoHideButton* CDARAAutoHideToolBar::AddButtonFor(CDARADockingControlBar* pAutoHideWnd, DWORD dwAlignment)
{
    if (!pAutoHideWnd)
        return nullptr;
    CObject* object = s_pButtonClass ? s_pButtonClass->CreateObject() : nullptr;
    auto* button = DYNAMIC_DOWNCAST(CDARAAutoHideButton, object);
    // Covers both a failed creation and an object of the wrong class; deleting null does nothing.
    if (!button) {
        delete object;
        return nullptr;
    }
    if (!button->Create(this, pAutoHideWnd, dwAlignment)) {
        delete button;
        return nullptr;
    }
    // The first button gives the window its size, because CalcFixedLayout reports the window's
    // size and DockBar makes the row's thickness from it.
    if (m_buttons.IsEmpty() && GetSafeHwnd()) {
        CRect window;
        GetWindowRect(&window);
        const CSize size = button->Size();
        CWnd::SetWindowPos(nullptr, 0, 0, window.Width() + size.cx, window.Height() + size.cy,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // From here on the list owns the button; RemoveButtonOf and RemoveAllButtons delete it.
    m_buttons.AddTail(button);
    return button;
}

CDARAAutoHideButton* CDARAAutoHideToolBar::FindButtonOf(const CDARADockingControlBar* pBar) const
{
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CDARAAutoHideButton*>(m_buttons.GetNext(pos));
        if (button->GetAutoHideWindow() == pBar)
            return button;
    }
    return nullptr;
}

BOOL CDARAAutoHideToolBar::RemoveButtonOf(CDARADockingControlBar* pAutoHideWnd)
{
    // A hover still waiting is dropped first, so the timer cannot slide out a pane that is just
    // leaving.
    if (m_nHoverTimerID) {
        KillTimer(m_nHoverTimerID);
        m_nHoverTimerID = 0;
    }
    m_bHoverPending = FALSE;
    CDARAAutoHideButton* button = FindButtonOf(pAutoHideWnd);
    if (!button)
        return FALSE;
    m_buttons.RemoveAt(m_buttons.Find(button));
    // The hot button is only borrowed from the list and must not outlive its entry.
    if (m_pHotButton == button)
        m_pHotButton = nullptr;
    // The bar keeps no pointer into a deleted button.
    if (pAutoHideWnd)
        pAutoHideWnd->SetAutoHideParents(nullptr, nullptr);
    delete button;
    // With buttons left the strip only shrinks, and the dock bar moves the strips behind it.
    if (!m_buttons.IsEmpty()) {
        UpdateSize();
        if (auto* dockBar = DYNAMIC_DOWNCAST(CDARAAutoHideDockBar, m_pParentDockBar))
            dockBar->ArrangeStrips();
        return TRUE;
    }
    if (auto* dockBar = DYNAMIC_DOWNCAST(CDARAAutoHideDockBar, m_pParentDockBar)) {
        // Has to come before UndockBar: the neighbours are found through this strip's place in the
        // row.
        HandOnGroupMarks();
        dockBar->UndockBar(this);
        // The strips after this one close up.
        if (dockBar->GetSafeHwnd()) {
            CRect client;
            dockBar->GetClientRect(&client);
            dockBar->RelayoutAfterResize(client);
            dockBar->AdjustDockingLayout();
        }
    }
    // Comes last, and the return after it reads no member, because the strip may be gone with its
    // window.
    DestroyWindow();
    return TRUE;
}

BOOL CDARAAutoHideToolBar::ShowButtonOf(CDARADockingControlBar* pAutoHideWnd, BOOL bShow)
{
    CDARAAutoHideButton* button = FindButtonOf(pAutoHideWnd);
    if (!button)
        return FALSE;
    button->SetVisible(bShow);
    RefreshStripVisibility();
    return TRUE;
}

// A strip with no visible button is hidden, not destroyed: its buttons stay in the list, so
// ShowButtonOf can bring it back.
void CDARAAutoHideToolBar::RefreshStripVisibility()
{
    int visible = 0;
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;)
        if (static_cast<CDARAAutoHideButton*>(m_buttons.GetNext(pos))->IsVisible())
            ++visible;
    if (!m_pParentDockBar)
        return;
    if (visible > 0 && !IsWindowVisible())
        m_pParentDockBar->ShowControlBar(this, TRUE, FALSE, FALSE);
    else if (visible == 0)
        m_pParentDockBar->ShowControlBar(this, FALSE, FALSE, FALSE);
}

CDARADockingControlBar* CDARAAutoHideToolBar::GetFirstBar() const
{
    return m_buttons.IsEmpty() ? nullptr : static_cast<CDARAAutoHideButton*>(m_buttons.GetHead())->GetAutoHideWindow();
}

void CDARAAutoHideToolBar::UnSetAutoHideMode(CDARADockingControlBar* pFirstBarInGroup)
{
    // Each bar removes (and deletes) its button on the way, and the last
    // removal destroys this toolbar: the buttons and their bars' windows are
    // taken first, and a button is asked only while its bar still holds it.
    std::vector<std::pair<CDARAAutoHideButton*, HWND>> buttons;
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CDARAAutoHideButton*>(m_buttons.GetNext(pos));
        CDARADockingControlBar* pane = button->GetAutoHideWindow();
        buttons.emplace_back(button, pane ? pane->GetSafeHwnd() : nullptr);
    }
    for (const auto& [button, hwnd] : buttons) {
        // FromHandlePermanent gives null for a window destroyed in the meantime, so a pane that
        // went along with an earlier one is passed over.
        auto* pane = hwnd ? DYNAMIC_DOWNCAST(CDARADockingControlBar, CWnd::FromHandlePermanent(hwnd)) : nullptr;
        // Only the pointer values are compared. The button is used after the pane has confirmed
        // it, since a button already deleted must not be read.
        if (pane && pane->m_pAutoHideButton == button)
            button->UndoAutoHide(pFirstBarInGroup);
    }
}

void CDARAAutoHideToolBar::RemoveAllButtons()
{
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CDARAAutoHideButton*>(m_buttons.GetNext(pos));
        // A pane that already belongs to another button keeps its new pointers.
        if (CDARADockingControlBar* pane = button->GetAutoHideWindow())
            if (pane->m_pAutoHideButton == button)
                pane->SetAutoHideParents(nullptr, nullptr);
        delete button;
    }
    m_buttons.RemoveAll();
    m_pHotButton = nullptr;
}

// Buttons can overlap, so the first pass asks only those marked as in front, which DoPaint draws
// last. The second pass takes the first visible button in strip order.
CDARAAutoHideButton* CDARAAutoHideToolBar::ButtonFromPoint(CPoint pt) const
{
    for (int pass = 0; pass < 2; ++pass) {
        for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
            auto* button = static_cast<CDARAAutoHideButton*>(m_buttons.GetNext(pos));
            if ((pass == 0 && !button->m_bTop) || !button->IsVisible())
                continue;
            if (button->m_rect.PtInRect(pt))
                return button;
        }
    }
    return nullptr;
}

CSize CDARAAutoHideToolBar::UpdateSize()
{
    // The buttons follow one another along the strip, sharing a border (and
    // half their thickness in a look whose buttons overlap), so that each
    // one can be reached.
    const BOOL overlap = CDARAVisualManager::GetInstance()->IsAutoHideButtonPlain();
    CSize size(0, 0);
    int along = 0;
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CDARAAutoHideButton*>(m_buttons.GetNext(pos));
        if (!button->IsVisible())
            continue;
        const CSize extent = button->Size();
        const BOOL horizontal = button->IsHorizontal();
        if (along > 0) {
            const int thickness = horizontal ? extent.cy : extent.cx;
            // Two lying buttons of 84 by 20: the second starts at 84 - 1 = 83 and the strip is 167
            // long. Where the look overlaps them it starts at 84 - 11 = 73 and the strip is 157
            // long.
            along -= CDARAAutoHideButton::s_nBorderSize + (overlap ? thickness / 2 : 0);
        }
        button->m_rect = CRect(horizontal ? CPoint(along, 0) : CPoint(0, along), extent);
        along += horizontal ? extent.cx : extent.cy;
        size = horizontal ? CSize(along, std::max<int>(size.cy, extent.cy))
                          : CSize(std::max<int>(size.cx, extent.cx), along);
    }
    // With no visible button the window keeps its last size; hiding it is the work of
    // RefreshStripVisibility.
    if (GetSafeHwnd() && size != CSize(0, 0))
        CWnd::SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return size;
}

CSize CDARAAutoHideToolBar::CalcStripSize(int /*nLength*/, BOOL /*bVertRow*/)
{
    // Asking for the size is not a mere query: it also places the buttons and resizes the window.
    return UpdateSize();
}

// In a group A, B, C the loss of A makes B the first, and the loss of C makes B the last. A strip
// that is both first and last is a whole group and hands nothing on.
void CDARAAutoHideToolBar::HandOnGroupMarks()
{
    // Without this a group that lost its first strip would reach back
    // into the group before it, and one that lost its last into the next.
    CDARADockBarRow* row = GetDockBarRow();
    if (!row)
        return;
    const auto& bars = row->GetBars();
    POSITION at = bars.Find(this);
    if (!at)
        return;
    // GetNext and GetPrev move the position they are given, so each direction works on its own
    // copy; at the row's ends it becomes null.
    POSITION next = at, previous = at;
    bars.GetNext(next);
    bars.GetPrev(previous);
    CDARAControlBar* after = next ? bars.GetAt(next) : nullptr;
    CDARAControlBar* before = previous ? bars.GetAt(previous) : nullptr;
    if (m_bBarFlag1 && !m_bBarFlag2 && after)
        after->m_bBarFlag1 = TRUE;
    if (m_bBarFlag2 && !m_bBarFlag1 && before)
        before->m_bBarFlag2 = TRUE;
    // The strip that goes on top of what is left of the group.
    if (m_bBarFlag3 && !(m_bBarFlag1 && m_bBarFlag2)) {
        // The strip behind takes over the top place, except when the last strip leaves; then it is
        // the one before. If B is on top of A, B, C and goes, C follows it.
        CDARAControlBar* heir = m_bBarFlag2 ? before : after;
        if (heir)
            heir->m_bBarFlag3 = TRUE;
    }
}

void CDARAAutoHideToolBar::SetLastStripFlag(BOOL bSet)
{
    m_bBarFlag3 = bSet;
    // Clearing the mark changes no other strip and causes no new layout, so a group can be without
    // a top strip.
    if (!bSet)
        return;
    CDARADockBarRow* row = GetDockBarRow();
    if (row) {
        CList<CDARAControlBar*, CDARAControlBar*> group;
        row->GetGroup(this, group);
        for (POSITION pos = group.GetHeadPosition(); pos;) {
            CDARAControlBar* other = group.GetNext(pos);
            // At most one strip of a group is on top, so setting one clears the others.
            if (other != this)
                other->m_bBarFlag3 = FALSE;
        }
    }
    // The strip on top spells out its title: the strips take new lengths.
    if (auto* dockBar = DYNAMIC_DOWNCAST(CDARAAutoHideDockBar, m_pParentDockBar)) {
        // The rectangle is ignored by the function called, so an empty one will do.
        dockBar->RelayoutAfterResize(CRect());
        if (row)
            row->RedrawBars();
    }
}

CSize CDARAAutoHideToolBar::CalcFixedLayout(BOOL, BOOL)
{
    CRect window;
    if (GetSafeHwnd())
        GetWindowRect(&window);
    // Returns the window's present size and measures nothing, so a strip needs its first button
    // before it is docked.
    return window.Size();
}

void CDARAAutoHideToolBar::DoPaint(CDC* pDC)
{
    CDARABufferedDC buffered(pDC, this);
    CDC* dc = buffered.GetDrawDC();
    CDARAControlBar::DoPaint(dc);
    // The button in front goes last, over its neighbours.
    CDARAAutoHideButton* front = nullptr;
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CDARAAutoHideButton*>(m_buttons.GetNext(pos));
        if (button->m_bTop) {
            front = button;
            continue;
        }
        if (button->IsVisible())
            button->Paint(dc);
    }
    if (front && front->IsVisible())
        front->Paint(dc);
}

void CDARAAutoHideToolBar::OnMouseMove(UINT /*nFlags*/, CPoint point)
{
    CDARAAutoHideButton* button = ButtonFromPoint(point);
    // Windows reports one leave per request, so the request is made once per visit and the mark is
    // cleared in OnMouseLeave.
    if (!m_bMouseTracked) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, GetSafeHwnd(), HOVER_DEFAULT};
        ::TrackMouseEvent(&track);
        m_bMouseTracked = TRUE;
    }
    // While a hover is waiting, further moves neither restart the timer nor change the hot button.
    if (!button || m_bHoverPending)
        return;
    CDARADockingControlBar* pane = button->GetAutoHideWindow();
    // A pane that is already out needs no timer; its button can still become hot.
    if (pane && !pane->IsWindowVisible()) {
        m_bHoverPending = TRUE;
        if (m_nHoverTimerID)
            KillTimer(m_nHoverTimerID);
        m_nHoverTimerID = SetTimer(kHoverTimer, static_cast<UINT>(s_nHoverDelay));
    }
    if (button != m_pHotButton) {
        if (m_pHotButton)
            m_pHotButton->SetHot(FALSE);
        button->SetHot(TRUE);
        m_pHotButton = button;
        UpdateWindow();
        InvalidateRect(nullptr, TRUE);
    }
}

LRESULT CDARAAutoHideToolBar::OnMouseLeave(WPARAM, LPARAM)
{
    if (m_pHotButton) {
        m_pHotButton->SetHot(FALSE);
        m_pHotButton = nullptr;
        UpdateWindow();
        InvalidateRect(nullptr, TRUE);
    }
    // A waiting hover timer is left running here: OnTimer looks at the cursor again and does
    // nothing when it is off the buttons.
    m_bMouseTracked = FALSE;
    return 0;
}

void CDARAAutoHideToolBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kHoverTimer) {
        // Windows timers repeat, so it is stopped at its first tick.
        KillTimer(kHoverTimer);
        m_nHoverTimerID = 0;
        CPoint cursor;
        // The mouse may have moved since the timer was set, so the button under it now counts, not
        // the one that started the wait.
        CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
        ScreenToClient(&cursor);
        CDARAAutoHideButton* button = ButtonFromPoint(cursor);
        const BOOL pending = m_bHoverPending;
        // Cleared whatever the outcome, because OnMouseMove starts no new hover while it is set.
        m_bHoverPending = FALSE;
        if (button && pending && button->GetAutoHideWindow() && !button->GetAutoHideWindow()->IsWindowVisible())
            button->ShowBarWindow(TRUE);
    }
    CDARAControlBar::OnTimer(nIDEvent);
}

// A click hands the focus to the pane; no slide is asked for here.
void CDARAAutoHideToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (CDARAAutoHideButton* button = ButtonFromPoint(point))
        if (CDARADockingControlBar* pane = button->GetAutoHideWindow())
            pane->SetFocus();
    CDARAControlBar::OnLButtonDown(nFlags, point);
}

void CDARAAutoHideToolBar::OnNcDestroy()
{
    // The timer is stopped before the base class runs, while the window handle is still there to
    // stop it with.
    if (m_nHoverTimerID)
        KillTimer(m_nHoverTimerID);
    m_nHoverTimerID = 0;
    CDARAControlBar::OnNcDestroy();
}

// ---- dock bar ----

BEGIN_MESSAGE_MAP(CDARAAutoHideDockBar, CDARADockBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CDARAAutoHideDockBar::CanAcceptBar(const CDARABaseControlBar* pBar) const
{
    // Only strips may dock here; the rest of the class relies on finding them in its row.
    return pBar && pBar->IsKindOf(RUNTIME_CLASS(CDARAAutoHideToolBar));
}

POSITION CDARAAutoHideDockBar::DockBar(CDARAAutoHideToolBar* pToolBar, DARA_DOCK_METHOD /*dockMethod*/,
                                        LPCRECT lpRect)
{
    if (!pToolBar)
        return nullptr;
    const BOOL horz = IsHorizontal();
    const CSize size = pToolBar->CalcFixedLayout(FALSE, horz);
    // A strip docked already keeps its place, and nothing is laid out again.
    if (POSITION already = m_dockedBars.Find(pToolBar))
        return already;
    // One row holds every strip, with a margin across: before the buttons
    // on the right and bottom sides, after them on the left and top.
    CDARADockBarRow* row = m_lstRows.IsEmpty() ? nullptr : m_lstRows.GetHead();
    if (!row) {
        // The row is made to fit its first strip: a lying strip 20 thick gives a row of 20 + 2 =
        // 22.
        row = AddRow(nullptr, (horz ? size.cy : size.cx) + s_nRowMargin);
        if (!row)
            return nullptr;
        row->m_nMargin = s_nRowMargin;
        row->m_nMarginBefore = (GetCurrentAlignment() & (CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP)) ? 0 : 1;
    }
    // The strip learns its dock bar before it is placed; it reaches the bar through this pointer
    // later, when it removes buttons or changes the top strip.
    pToolBar->SetParentDockBar(this);
    row->PlaceBar(pToolBar, DM_RECT, lpRect, TRUE);
    ShowWindow(SW_SHOW);
    POSITION at = m_dockedBars.AddTail(pToolBar);
    RecalcFrameLayout();
    CRect client;
    GetClientRect(&client);
    // The strip goes in at lpRect first; this pass then lines up all the strips from the row's
    // start.
    RelayoutAfterResize(client);
    return at;
}

void CDARAAutoHideDockBar::DockBar(CDARAControlBar* pBar, DARA_DOCK_METHOD dockMethod, LPCRECT lpRect)
{
    // A bar that is no strip becomes null in the cast, and the other overload then docks nothing.
    DockBar(DYNAMIC_DOWNCAST(CDARAAutoHideToolBar, pBar), dockMethod, lpRect);
}

void CDARAAutoHideDockBar::RelayoutAfterResize(const CRect& /*rectNew*/)
{
    if (m_lstRows.IsEmpty())
        return;
    CDARADockBarRow* row = m_lstRows.GetHead();
    const CDARAGlobals& g = DARAGlobals();
    // The strips are placed from a start offset and a fixed spacing, so the new rectangle plays no
    // part.
    row->ArrangeStrip(m_nCornerStart + g.m_nAutoHideStripStart, g.m_nBarSpacing);
    if (CDARAVisualManager::GetInstance()->IsAutoHideButtonPlain())
        row->RedrawBars();
}

namespace {

// A handle can outlive its window or be given to another one, so the window, its object and its
// class are checked in turn. Null means the strip is gone.
CDARAAutoHideToolBar* LiveStrip(HWND hwnd)
{
    return ::IsWindow(hwnd) ? DYNAMIC_DOWNCAST(CDARAAutoHideToolBar, CWnd::FromHandlePermanent(hwnd)) : nullptr;
}

}  // namespace

void CDARAAutoHideDockBar::UnSetAutoHideMode(CDARAAutoHideToolBar* pAutoHideToolbar)
{
    if (!pAutoHideToolbar) {
        // The first strip of every group stands for its group; each strip
        // is gone once its bar has left, so they are held by handle.
        std::vector<HWND> firsts;
        for (POSITION pos = m_dockedBars.GetHeadPosition(); pos;) {
            auto* strip = DYNAMIC_DOWNCAST(CDARAAutoHideToolBar, m_dockedBars.GetNext(pos));
            if (strip && strip->m_bBarFlag1)
                firsts.push_back(strip->GetSafeHwnd());
        }
        // Each handle is looked up again just before use, because unpinning one group may destroy
        // strips collected earlier.
        for (HWND first : firsts)
            if (CDARAAutoHideToolBar* strip = LiveStrip(first))
                UnSetAutoHideMode(strip);
        return;
    }
    CList<CDARAControlBar*, CDARAControlBar*> group;
    if (CDARADockBarRow* row = pAutoHideToolbar->GetDockBarRow())
        row->GetGroup(pAutoHideToolbar, group);
    // A strip without a row has no group, so its panes are unpinned on their own.
    if (group.IsEmpty()) {
        pAutoHideToolbar->UnSetAutoHideMode(nullptr);
        return;
    }
    std::vector<HWND> strips;
    for (POSITION pos = group.GetHeadPosition(); pos;)
        strips.push_back(group.GetNext(pos)->GetSafeHwnd());
    // The first strip's bar docks back where the group stood; the others
    // join it as its tabs.
    CDARADockingControlBar* first = nullptr;
    for (size_t i = 0; i < strips.size(); ++i) {
        CDARAAutoHideToolBar* strip = LiveStrip(strips[i]);
        if (!strip)
            continue;
        if (i == 0) {
            // The pane is fetched before the strip is unpinned, since afterwards the strip may no
            // longer exist.
            first = strip->GetFirstBar();
            strip->UnSetAutoHideMode(nullptr);
        } else {
            // If the first pane's window is gone, the others are unpinned without a pane to join.
            strip->UnSetAutoHideMode(first && ::IsWindow(first->GetSafeHwnd()) ? first : nullptr);
        }
    }
}

void CDARAAutoHideDockBar::OnPaint()
{
    PAINTSTRUCT ps;
    CDC* dc = BeginPaint(&ps);
    if (dc) {
        // The buffer lives inside this block, so it is destroyed before EndPaint gives back the
        // device context it was made from.
        CDARABufferedDC buffered(dc, this);
        CRect client;
        GetClientRect(&client);
        CDARAVisualManager::GetInstance()->OnFillBarBackground(buffered.GetDrawDC(), this, client, client, FALSE);
    }
    EndPaint(&ps);
}
