// Dragging in MDI tab groups: the splitter between two groups, and a tab
// dragged to another group or to a new one. The tab windows send the
// registered messages; the client area answers them.
#include "officeui/frames/DARAMainClientAreaWnd.h"

#include "officeui/frames/DARAFrameWnd.h"

#include <algorithm>

namespace {

constexpr UINT kMoveToGroupCursor = 17047;
constexpr UINT kNoDropCursor = 17048;

// Screen coordinates are the common ground here: each group has its own client area, but pointer,
// groups and drop proposal must be compared with one another.
CRect ScreenRectOf(CWnd* pWnd)
{
    CRect rect;
    pWnd->GetWindowRect(&rect);
    return rect;
}

// The classic drag rectangle on the screen, XORed (drawing it twice erases it).
void DrawFeedback(const CRect& rect)
{
    // An empty rectangle means that nothing is shown, so the erase before the first drawing and
    // the drawing after the last erase both end here.
    if (rect.IsRectEmpty())
        return;
    // This is a DC for the whole screen, so the rectangle can cross window borders.
    // DCX_LOCKWINDOWUPDATE lets it draw even while a window is locked against updates.
    HDC dc = ::GetDCEx(nullptr, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (!dc)
        return;
    // The rows alternate 01010101 and 10101010, a checkerboard in which every second pixel is
    // inverted. PATINVERT with the same brush and rectangle restores the pixels.
    static const WORD kPattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP bitmap = ::CreateBitmap(8, 8, 1, 1, kPattern);
    HBRUSH brush = ::CreatePatternBrush(bitmap);
    HGDIOBJ old = ::SelectObject(dc, brush);
    // The side bars leave out the top and bottom 4 pixels: a corner inverted by two bars would
    // come out unchanged.
    constexpr int kBorder = 4;
    ::PatBlt(dc, rect.left, rect.top, rect.Width(), kBorder, PATINVERT);
    ::PatBlt(dc, rect.left, rect.bottom - kBorder, rect.Width(), kBorder, PATINVERT);
    ::PatBlt(dc, rect.left, rect.top + kBorder, kBorder, rect.Height() - 2 * kBorder, PATINVERT);
    ::PatBlt(dc, rect.right - kBorder, rect.top + kBorder, kBorder, rect.Height() - 2 * kBorder, PATINVERT);
    ::SelectObject(dc, old);
    ::DeleteObject(brush);
    ::DeleteObject(bitmap);
    ::ReleaseDC(nullptr, dc);
}

}  // namespace

// The messages are registered on the first call and shared by sender and receiver, so both sides
// compare the same numbers.
const CDARAMDITabDragMessages& DARAMDITabDragMessages()
{
    static const CDARAMDITabDragMessages messages;
    return messages;
}

// RegisterWindowMessage gives the same number for the same string, so the strings are the contract
// between the windows and must not change on one side only.
CDARAMDITabDragMessages::CDARAMDITabDragMessages()
    : m_uiGetDragBounds(::RegisterWindowMessageW(L"VUZU_GETDRAGBOUNDS")),
      m_uiDragComplete(::RegisterWindowMessageW(L"VUZU_ON_DRAGCOMPLETE")),
      m_uiTabGroupMouseMove(::RegisterWindowMessageW(L"VUZU_ON_TABGROUPMOUSEMOVE")),
      m_uiMoveTabComplete(::RegisterWindowMessageW(L"VUZU_ON_MOVETABCOMPLETE")),
      m_uiCancelTabMove(::RegisterWindowMessageW(L"VUZU_ON_CANCELTABMOVE"))
{
}

// Escape ends a running drag. WM_CANCELMODE goes to the group that holds the capture, whose
// OnCancelMode hands it on to the tab window if that one has it. Returning TRUE keeps the key from
// the child; without a drag Escape passes normally.
BOOL CDARAMainClientAreaWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
        for (CDARAMDITabStrip* group : m_groups)
            if (group->HasMouseCapture()) {
                group->SendMessage(WM_CANCELMODE);
                return TRUE;
            }
    return CWnd::PreTranslateMessage(pMsg);
}

// The splitter belongs to the group before it and may move within the union of that group and the
// next, less the minimum extent at both ends. Groups at 0 to 300 and 300 to 700 with a minimum of
// 50 give 50 to 650. The last group has no splitter to drag and gets FALSE.
BOOL CDARAMainClientAreaWnd::GetDragBounds(CDARAMDITabStrip* pGroup, CRect& rectBounds) const
{
    if (!m_bGroupMode || m_groups.empty() || !pGroup)
        return FALSE;
    CDARAMDITabStrip* next = NextGroup(pGroup);
    if (!next)
        return FALSE;
    rectBounds.UnionRect(ScreenRectOf(pGroup), ScreenRectOf(next));
    // Orientation 2 is stacked and splits along the height; otherwise the groups split along the
    // width.
    if (m_nSplitOrientation == 2) {
        rectBounds.top += m_nMinGroupExtent;
        rectBounds.bottom -= m_nMinGroupExtent;
    } else {
        rectBounds.left += m_nMinGroupExtent;
        rectBounds.right -= m_nMinGroupExtent;
    }
    return TRUE;
}

// Takes the dragged group's new screen rectangle. Only its size is applied to that group; the next
// one starts at its far edge and keeps its own, so 300 to 700 becomes 350 to 700 when the splitter
// lands at 350.
BOOL CDARAMainClientAreaWnd::OnDragComplete(CDARAMDITabStrip* pGroup, const CRect& rectNew)
{
    CDARAMDITabStrip* next = pGroup ? NextGroup(pGroup) : nullptr;
    if (!m_bGroupMode || !next)
        return FALSE;
    pGroup->SetWindowPos(nullptr, 0, 0, rectNew.Width(), rectNew.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rect = ScreenRectOf(next);
    if (m_nSplitOrientation == 2)
        rect.top = rectNew.bottom;
    else
        rect.left = rectNew.right;
    // The strips are child windows, so SetWindowPos needs client coordinates of this window.
    ScreenToClient(&rect);
    next->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    PositionGroupChildren(pGroup);
    PositionGroupChildren(next);
    return TRUE;
}

// m_rectDropFeedback is exactly what is inverted on the screen now. The old rectangle therefore
// has to be erased before the member changes, and an unchanged one is left alone, which also
// avoids flicker.
void CDARAMainClientAreaWnd::SetDropFeedback(const CRect& rect, BOOL bSideBySide)
{
    if (rect == m_rectDropFeedback && bSideBySide == m_bFeedbackSideBySide)
        return;
    DrawFeedback(m_rectDropFeedback);
    m_rectDropFeedback = rect;
    m_bFeedbackSideBySide = bSideBySide;
    DrawFeedback(m_rectDropFeedback);
}

// Sets the cursor and turns the pointer position into a drop proposal, which OnMoveTabComplete
// later carries out. The point is in the dragging group's client coordinates. A lone group with a
// single tab has nothing to split or move.
BOOL CDARAMainClientAreaWnd::OnTabGroupMouseMove(CPoint point)
{
    // The dragging group is the one whose tab window holds the mouse.
    auto holder = std::find_if(m_groups.begin(), m_groups.end(),
                               [](CDARAMDITabStrip* group) { return group->HasMouseCapture(); });
    CDARAMDITabStrip* source = holder != m_groups.end() ? *holder : nullptr;
    if (!m_bGroupMode || !source || (GetGroupCount() == 1 && source->GetTabsNum() == 1))
        return FALSE;
    CPoint screen = point;
    source->ClientToScreen(&screen);
    // Over its own tab row the tab only moves along the row.
    if (source->GetTabRowRect().PtInRect(point)) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        SetDropFeedback(CRect(0, 0, 0, 0), FALSE);
        return FALSE;
    }
    CRect client;
    GetWindowRect(&client);
    // The library's drag cursors, loaded once.
    static const HCURSOR noDrop = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kNoDropCursor));
    static const HCURSOR toGroup = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kMoveToGroupCursor));
    if (!client.PtInRect(screen)) {
        ::SetCursor(noDrop);
        SetDropFeedback(CRect(0, 0, 0, 0), FALSE);
        return TRUE;
    }
    ::SetCursor(toGroup);
    CDARAMDITabStrip* target = GroupFromPoint(screen);
    if (!target) {
        SetDropFeedback(CRect(0, 0, 0, 0), FALSE);
        return FALSE;
    }
    const CRect rect = ScreenRectOf(target);
    // An existing split fixes the direction. Without one the nearer edge decides: 40 pixels from
    // the right and 90 from the bottom means side by side, and a tie means stacked.
    BOOL sideBySide = m_nSplitOrientation == 1;
    if (m_nSplitOrientation == 0)
        sideBySide = rect.right - screen.x < rect.bottom - screen.y;
    const BOOL hot = sideBySide ? screen.x >= rect.right - m_nNewGroupZone : screen.y >= rect.bottom - m_nNewGroupZone;
    CRect proposal(0, 0, 0, 0);
    if (hot) {
        // The only tab of a group cannot split off from it, as nothing would stay behind; the
        // proposal stays empty.
        if (!(target == source && source->GetTabsNum() == 1)) {
            // The new group would take the far half: a target from 100 to 500 gives a proposal
            // from 300 to 500.
            proposal = rect;
            if (sideBySide)
                proposal.left += rect.Width() / 2;
            else
                proposal.top += rect.Height() / 2;
        }
    } else if (target != source) {
        CRect targetRow = target->GetTabRowRect();
        target->ClientToScreen(&targetRow);
        if (targetRow.PtInRect(screen)) {
            // Proposing the whole content area marks a move into an existing group;
            // OnMoveTabComplete recognises it by comparing the rectangles.
            proposal = target->GetContentRect();
            target->ClientToScreen(&proposal);
        }
    }
    SetDropFeedback(proposal, sideBySide);
    return TRUE;
}

// Carries out the drop and returns TRUE only if the tab moved. A proposal on the screen decides
// first, then the frame's menu, and last a default: into the group under the pointer, or into a
// new group when that is the source itself.
BOOL CDARAMainClientAreaWnd::OnMoveTabComplete(CDARAMDITabStrip* pSource, CPoint point)
{
    // Both values are copied first because clearing the feedback resets them.
    const CRect proposal = m_rectDropFeedback;
    const BOOL sideBySide = m_bFeedbackSideBySide;
    SetDropFeedback(CRect(0, 0, 0, 0), FALSE);
    if (!m_bGroupMode || !pSource || !IsGroupWindow(pSource))
        return FALSE;
    CPoint screen = point;
    pSource->ClientToScreen(&screen);
    CDARAMDITabStrip* target = GroupFromPoint(screen);
    if (!target)
        return FALSE;
    if (!proposal.IsRectEmpty()) {
        CRect content = target->GetContentRect();
        target->ClientToScreen(&content);
        if (proposal == content)
            return MoveTabBetweenGroups(pSource, target, -1);
        // The group must exist before the tab leaves its old one; if it cannot be made, the tab
        // stays where it is.
        CDARAMDITabStrip* made = AddGroupAfter(target, proposal, sideBySide);
        return made && MoveTabBetweenGroups(pSource, made, -1);
    }
    const DWORD permissions = GetTabMenuPermissions();
    if (permissions == 0)
        return FALSE;
    CDARAMDIFrameWnd* frame = GetMDIFrame();
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // A nonzero answer from the frame ends the drop here, and the default below is not applied.
    if (frame && frame->OnShowMDITabContextMenu(cursor, permissions, TRUE))
        return FALSE;
    if (target != pSource)
        return MoveTabBetweenGroups(pSource, target, -1);
    if (pSource->GetTabsNum() < 2)
        return FALSE;
    CRect half = pSource->GetContentRect();
    pSource->ClientToScreen(&half);
    // An area not yet split counts as side by side, so the new group takes the right half.
    const BOOL stacked = m_nSplitOrientation == 2;
    if (stacked)
        half.top += half.Height() / 2;
    else
        half.left += half.Width() / 2;
    CDARAMDITabStrip* made = AddGroupAfter(pSource, half, !stacked);
    return made && MoveTabBetweenGroups(pSource, made, -1);
}
