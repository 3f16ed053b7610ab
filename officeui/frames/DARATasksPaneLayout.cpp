// The tasks pane's layout of the active page, scrolling by rows, painting
// through the visual manager, and the mouse.
#include "officeui/frames/DARATasksPane.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARATasksPaneToolBar.h"

#include <algorithm>

namespace {
// Runs while the pointer rests on a scroll button. At 80 ms a repeat, the pane moves about twelve
// rows a second.
const UINT_PTR kScrollTimer = 5;
const UINT kScrollRepeat = 80;
}  // namespace

// Creates the first page with the pane, so that groups have a page to belong to. Its caption is
// the creation caption, else the window text, else the loaded string.
int CDARATasksPane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARADockingControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    CString caption = m_strCreateCaption;
    if (caption.IsEmpty())
        GetWindowText(caption);
    if (caption.IsEmpty())
        caption = DARALoadTabString(kCaptionId, L"Tasks Pane");
    m_lstPages.push_back(new CDARATaskPageItem(caption, this));
    SetPaneCaption(caption);
    // The scroll bar is created just when the navigation bar was, so it may have no window; the
    // layout code tests its handle before using it.
    if (CreateNavigationBar()) {
        RebuildFonts();
        m_wndScrollVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, 1);
    }
    return 0;
}

void CDARATasksPane::OnDestroy()
{
    // Must come before the deletes: ClearHot reads the rectangles of the hot and pressed items,
    // which are among the objects freed below.
    ClearHot();
    // The groups and their tasks go with the window.
    m_pAnimatedGroup = nullptr;
    for (CDARATaskGroupItem* group : m_lstGroups) {
        for (CDARATaskItem* task : group->m_lstTasks)
            delete task;
        delete group;
    }
    m_lstGroups.clear();
    CDARADockingControlBar::OnDestroy();
}

CFont* CDARATasksPane::PaneFont()
{
    // CFont::FromHandle may hand out a temporary MFC object, so callers should select the result
    // at once and not store it.
    return m_hFont ? CFont::FromHandle(m_hFont) : &DARAGlobals().m_fontRegular;
}

void CDARATasksPane::GetWindowTaskMargins(int& nHorz, int& nVert) const
{
    // The zero margins of tool-box mode also switch off the border round each group, since
    // DrawTasks draws it just when one of the two is above zero.
    nHorz = nVert = IsToolBoxMode() ? 0 : 1;
}

// The order matters: RecalcPaneLayout settles m_rectTasks and the scroll offset, and LayoutTasks
// then places groups and tasks against both.
void CDARATasksPane::RelayoutAndRedraw(BOOL bRedraw)
{
    if (!GetSafeHwnd())
        return;
    RecalcPaneLayout();
    LayoutTasks(FALSE);
    if (bRedraw)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CDARATasksPane::RefreshPane()
{
    RelayoutAndRedraw(TRUE);
}

// ---- layout ----

void CDARATasksPane::RecalcPaneLayout()
{
    // Cuts the client area from the top down: toolbar, then tasks, then the scroll bar or the
    // scroll buttons taken out of the tasks' part. It leaves item rectangles from a measuring pass
    // behind, so callers run LayoutTasks(FALSE) afterwards.
    if (!GetSafeHwnd())
        return;
    CRect rect;
    GetClientRect(&rect);
    // Leaves free the one-pixel border that OnPaint draws last in this mode.
    if (IsToolBoxMode())
        rect.DeflateRect(1, 1);
    // The old rectangles are kept so that places the toolbar or the buttons have left are
    // repainted too, not just their new places.
    const CRect oldToolBar = m_rectToolBar;
    m_rectToolBar.SetRectEmpty();
    if (IsNavigationBarShown()) {
        CDARATasksPaneToolBar* bar = GetNavigationBar();
        const int height = bar->CalcFixedLayout(FALSE, TRUE).cy;
        m_rectToolBar = CRect(rect.left, rect.top, rect.right, rect.top + height);
        bar->SetWindowPos(nullptr, m_rectToolBar.left, m_rectToolBar.top, m_rectToolBar.Width(), height,
                          SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        rect.top = m_rectToolBar.bottom;
    } else if (CDARATasksPaneToolBar* bar = GetNavigationBar(); bar && bar->GetSafeHwnd()) {
        bar->ShowWindow(SW_HIDE);
    }
    // Set before RecalcScroll, which measures the content against this rectangle. It is narrowed
    // again below once it is known whether a scroll bar or buttons are needed.
    m_rectTasks = rect;
    RecalcScroll();
    if (m_wndScrollVert.GetSafeHwnd()) {
        m_wndScrollVert.EnableWindow(!m_bScrollButtons);
        // Buttons and scroll bar exclude each other, and a total below 1 means the content fits,
        // so the bar is hidden and the tasks keep the full width.
        if (m_bScrollButtons || m_nVertScrollTotal < 1) {
            m_wndScrollVert.ShowWindow(SW_HIDE);
        } else {
            const int width = ::GetSystemMetrics(SM_CXVSCROLL);
            m_wndScrollVert.SetWindowPos(nullptr, rect.right - width, rect.top, width, rect.Height(),
                                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            rect.right -= width;
            m_rectTasks = rect;
        }
    }
    const CRect oldUp = m_rectScrollUp, oldDown = m_rectScrollDn;
    if (m_bScrollButtons) {
        m_rectScrollUp.SetRectEmpty();
        m_rectScrollDn.SetRectEmpty();
        // The up button exists just while something is scrolled off above. It costs its height
        // plus one pixel, and its rectangle stays empty otherwise, so hit tests on it fail.
        if (m_nVertScrollOffset >= 1) {
            m_rectScrollUp = CRect(rect.left, rect.top + 1, rect.right, rect.top + 1 + m_iScrollBtnHeight);
            rect.top += m_iScrollBtnHeight + 1;
        }
        // With a total of 19 and a page of 7 the down button shows for offsets up to 12 and goes
        // at 13, the largest offset RecalcScroll allows. DrawTasks and OnMouseMove repeat this
        // test and must agree with it.
        if (m_nVertScrollTotal - m_nVertScrollPage >= m_nVertScrollOffset && m_nVertScrollTotal > 0) {
            m_rectScrollDn = CRect(rect.left, rect.bottom - m_iScrollBtnHeight, rect.right, rect.bottom);
            rect.bottom -= m_iScrollBtnHeight + 1;
        }
        m_rectTasks = rect;
    }
    if (oldToolBar != m_rectToolBar || oldUp != m_rectScrollUp || oldDown != m_rectScrollDn) {
        for (const CRect& r : {oldToolBar, m_rectToolBar, oldUp, oldDown, m_rectScrollUp, m_rectScrollDn})
            InvalidateRect(&r);
        UpdateWindow();
    }
}

// Works out page, total and offset in rows, not pixels. For a row of 16 pixels, a height of 128
// gives a page of 128 / 16 - 1 = 7, and content of 320 gives a total of 19.
void CDARATasksPane::RecalcScroll()
{
    // The row height is set by LayoutTasks. While it is 0 there is no unit to scroll by, and the
    // divisions below would fail.
    if (m_nRowHeight == 0) {
        m_nVertScrollPage = m_nVertScrollTotal = m_nVertScrollOffset = 0;
        return;
    }
    int h = m_rectTasks.Height();
    if (m_bScrollButtons)
        h -= m_iScrollBtnHeight + 1;
    // LayoutTasks returns a bottom edge counted from the top of the client area, so it includes
    // the toolbar above the tasks. The same height is added here to keep the comparison with total
    // fair.
    if (IsNavigationBarShown())
        h += m_rectToolBar.Height();
    m_nVertScrollPage = h / m_nRowHeight - 1;
    // A measuring pass: the result does not depend on the present offset, because LayoutTasks adds
    // the scrolled rows back.
    const int total = LayoutTasks(TRUE);
    if (total != 0 && h < total) {
        m_nVertScrollTotal = total / m_nRowHeight - 1;
    } else {
        // Content that fits has no scroll state at all; a total of 0 is what the other methods
        // take to mean "nothing to scroll".
        m_nVertScrollPage = m_nVertScrollTotal = m_nVertScrollOffset = 0;
    }
    // Pulls the offset back when the pane grew or content went away. With a total of 19 and a page
    // of 7 it may reach 13; with everything 0 it stays 0.
    m_nVertScrollOffset = (std::max)(0, (std::min)(m_nVertScrollOffset, m_nVertScrollTotal - m_nVertScrollPage + 1));
    if (!m_wndScrollVert.GetSafeHwnd())
        return;
    if (!m_bScrollButtons) {
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        // Windows limits the thumb to nMax - nPage + 1, which for 19 and 7 is 13, the same limit
        // as the clamp above.
        info.nMax = m_nVertScrollTotal;
        info.nPage = static_cast<UINT>((std::max)(0, m_nVertScrollPage));
        info.nPos = m_nVertScrollOffset;
        m_wndScrollVert.SetScrollInfo(&info, TRUE);
    }
    m_wndScrollVert.EnableScrollBar(m_bScrollButtons || m_nVertScrollTotal < 1 ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
}

// Stacks the active page's groups downwards and returns the height they need. With bHeightOnly it
// still overwrites the rectangles of groups and tasks, but skips the animation cut, the shift of a
// bottom group and the moving of hosted windows, so a measuring call needs a full one after it.
int CDARATasksPane::LayoutTasks(BOOL bHeightOnly)
{
    // Nothing in this method turns m_bAnimate on again, so the pane stays without animation even
    // if the global setting changes later.
    if (DARAGlobals().m_bNoAnimation)
        m_bAnimate = FALSE;
    if (!GetSafeHwnd() || m_lstGroups.empty() || m_rectTasks.IsRectEmpty() || GetPageCount() == 0)
        return 0;
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const int vertMargin = Metric(m_nVertMargin, vm->m_nTasksPaneVertMargin);
    const int horzMargin = Metric(m_nHorzMargin, vm->m_nTasksPaneHorzMargin);
    const int groupGap = Metric(m_nGroupVertOffset, vm->m_nGroupVertGap);
    int captionMin = Metric(m_nGroupCaptionHeight, vm->m_nGroupCaptionHeight);
    int captionOffset = Metric(m_nGroupCaptionVertOffset, vm->m_nGroupCaptionVertOffset);
    const int indent = Metric(m_nTasksHorzOffset, vm->m_nTasksHorzOffset);
    const int iconGap = Metric(m_nTasksIconHorzOffset, vm->m_nTaskIconGap);
    const int taskGap = Metric(m_nTasksIconVertOffset, vm->m_nTasksVertGap);
    if (IsToolBoxMode()) {
        captionOffset = (std::max)(captionOffset, 5);
        // A value of -1 means that the pane has no caption height of its own; an explicit height
        // is respected in tool-box mode too.
        if (m_nGroupCaptionHeight == -1)
            captionMin = 18;
    }

    CRect r = m_rectTasks;
    r.DeflateRect(horzMargin, vertMargin);
    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(PaneFont());
    TEXTMETRICW tm = {};
    dc.GetTextMetrics(&tm);
    // One scroll step is the taller of an icon and a line of text: an icon of 16 and text of 15
    // give rows of 16 pixels. This also feeds RecalcScroll and StepAnimation.
    m_nRowHeight = (std::max)(static_cast<int>(m_sizeIcon.cy), static_cast<int>(tm.tmHeight));
    // Counted anew on each pass; StepAnimation adds it to m_nAnimHeight to get the full height of
    // the moving group.
    m_nAnimCut = 0;

    // Scrolling is done by starting higher: an offset of 3 with rows of 16 pixels puts the first
    // group 48 pixels above its unscrolled place.
    int y = r.top - m_nRowHeight * m_nVertScrollOffset;
    int winHorz = 0, winVert = 0;
    GetWindowTaskMargins(winHorz, winVert);
    CDARATaskPageItem* page = m_lstPages[static_cast<size_t>(GetActivePage())];
    CDARATaskGroupItem* lastGroup = nullptr;
    for (CDARATaskGroupItem* group : m_lstGroups) {
        // Groups of other pages keep whatever rectangles they had, so painting and hit testing
        // must check the page as well.
        if (group->m_pPage != page)
            continue;
        lastGroup = group;
        // The caption's height, which stays 0 for a group without a name. With an offset of 7 and
        // text 15 high the sum is 22, and a minimum of 25 would raise it to 25.
        int e = 0;
        if (!group->m_strName.IsEmpty()) {
            dc.SelectObject(&DARAGlobals().m_fontBold);
            CRect measure(0, 0, r.Width(), 0);
            e = captionOffset + dc.DrawText(group->m_strName, &measure, DT_CALCRECT | DT_SINGLELINE);
            dc.SelectObject(PaneFont());
            e = (std::max)(e, captionMin);
        }
        // An icon taller than the caption pushes the caption down by the difference, for example 7
        // pixels for an icon of 32 over a caption of 25. In a pane too narrow for it no room is
        // made.
        if (group->m_hIcon && group->m_sizeIcon.cx < r.right - e - r.left && group->m_sizeIcon.cy > e)
            y += group->m_sizeIcon.cy - e;
        // m_rect covers the caption alone, and hit testing relies on that; the tasks' area goes
        // into m_rectGroup.
        group->m_rect = CRect(r.left, y, r.right, y + e);
        y += e;
        const int y0 = y;
        // The collapsed flag changes before the animation starts, so a group still closing must be
        // laid out as if it were open.
        const BOOL animating = group == m_pAnimatedGroup && m_nAnimHeight > 0;
        // The tasks one under another from yy; with bWindowsOnly only the
        // hosted windows take their places (the others are emptied).
        auto layTasks = [&](int& yy, BOOL bWindowsOnly) {
            // A group that collapses or expands shows only its animated
            // height: each task, once placed, is cut at that height.
            auto clipToAnimation = [&](CDARATaskItem* task) {
                if (bWindowsOnly || bHeightOnly || group != m_pAnimatedGroup || y0 + m_nAnimHeight >= yy)
                    return;
                // With y0 at 100 and an animated height of 40, a task ending at 160 adds 20 to
                // m_nAnimCut, and yy returns to 140 so that later groups follow the moving edge.
                // The next task starts from 140 and adds its own hidden part, so the cuts sum up
                // to the height not shown.
                const int limit = y0 + (std::max)(m_nAnimHeight, 0);
                m_nAnimCut += yy - limit;
                yy = limit;
                task->m_rect.bottom =
                    (std::max)(static_cast<int>(task->m_rect.top), (std::min)(static_cast<int>(task->m_rect.bottom), yy - 1));
            };
            // Starts as TRUE so that the first item gets a gap above it. After a text task it is
            // FALSE, because that task has already added its gap below.
            BOOL afterWindow = TRUE;
            for (CDARATaskItem* task : group->m_lstTasks) {
                if (task->m_hwndTask) {
                    const int spacing = m_bOffsetCustomControls ? taskGap : winVert;
                    if (afterWindow && task->m_bVisible)
                        yy += spacing;
                    const int height = task->m_bVisible ? task->m_nWindowHeight : 0;
                    // The window is cut to the tasks area so that it does not cover the toolbar or
                    // the scroll buttons, while yy still advances by the full height. With yy at
                    // -20, a height of 100 and the area starting at 0, the window spans 1 to 80.
                    task->m_rect = CRect(r.left, (std::max)(yy, static_cast<int>(m_rectTasks.top) + 1), r.right,
                                         (std::min)(yy + height, static_cast<int>(m_rectTasks.bottom)));
                    const int side = m_bOffsetCustomControls ? indent : winHorz;
                    task->m_rect.DeflateRect(side, 0);
                    // The second value is the number of pixels hidden above the visible part, 21
                    // in the case of yy at -20 and a top of 1. An empty rectangle passes 0.
                    if (IsToolBoxMode())
                        AdjustWindowTaskHeight(task->m_hwndTask,
                                               task->m_rect.IsRectEmpty() ? 0 : task->m_rect.top - yy);
                    if (task->m_bVisible) {
                        yy += height + spacing;
                        afterWindow = TRUE;
                    }
                    clipToAnimation(task);
                    continue;
                }
                if (!task->m_bVisible) {
                    // An empty rectangle keeps a hidden task out of painting and hit testing, and
                    // it takes no height in the column.
                    task->m_rect.SetRectEmpty();
                    clipToAnimation(task);
                    continue;
                }
                if (afterWindow)
                    yy += taskGap;
                const int iconWidth = task->m_nIcon >= 0 ? m_sizeIcon.cx : 0;
                // A command of 0 marks a plain label, which has its own wrapping switch and which
                // HitTestTask never returns.
                const BOOL wraps = task->m_uiCommandID ? m_bWrapTasks : m_bWrapLabels;
                dc.SelectObject(task->m_bIsBold ? &DARAGlobals().m_fontBold : PaneFont());
                int height;
                if (wraps && !task->m_bIsSeparator) {
                    // Measures in the text column alone, past the indent, the icon and its gap.
                    // Three wrapped lines of 15 pixels give a task 45 high, and a short text still
                    // gets the height of an icon.
                    CRect measure(r.left + indent + iconWidth + iconGap, yy, r.right - indent, yy);
                    height = (std::max)(dc.DrawText(task->m_strName, &measure, DT_CALCRECT | DT_WORDBREAK),
                                        static_cast<int>(m_sizeIcon.cy));
                } else {
                    // An empty string has no extent, so the font's line height stands in and the
                    // task does not shrink.
                    const int text = task->m_strName.IsEmpty() ? static_cast<int>(tm.tmHeight)
                                                               : dc.GetTextExtent(task->m_strName).cy;
                    height = (std::max)(static_cast<int>(m_sizeIcon.cy), text);
                }
                dc.SelectObject(PaneFont());
                if (task->m_bIsSeparator)
                    height = (std::max)(height, 10);
                // The larger right edge keeps the rectangle from turning inside out when the pane
                // is narrower than the two indents.
                task->m_rect = CRect(r.left + indent, yy, (std::max)(r.left + indent, r.right - indent), yy + height);
                yy += height + taskGap;
                afterWindow = FALSE;
                if (bWindowsOnly) {
                    // The text task has moved yy on, so windows after it land where they would in
                    // the open group, but it must not be drawn or hit itself.
                    task->m_rect.SetRectEmpty();
                    continue;
                }
                clipToAnimation(task);
            }
        };
        // A group without a name cannot stay collapsed, since it has no caption to open it again.
        // The same condition is repeated for the hosted windows below and in DrawTasks; the three
        // must stay alike.
        if (m_bCanCollapse && group->m_bIsCollapsed && !group->m_strName.IsEmpty() && !animating) {
            // The interior has zero height, so DrawTasks does not fill it, and an expanding
            // animation takes its starting height of 0 from it.
            group->m_rectGroup = CRect(r.left, y - 1, r.right, y - 1);
            if (IsToolBoxMode()) {
                // The hosted windows keep the places they have when expanded.
                int expanded = y;
                // A copy of y is advanced, so the collapsed group takes no room from the groups
                // below it.
                layTasks(expanded, TRUE);
            } else {
                for (CDARATaskItem* task : group->m_lstTasks)
                    if (!task->m_hwndTask)
                        task->m_rect.SetRectEmpty();
            }
        } else {
            layTasks(y, FALSE);
            group->m_rectGroup = CRect(r.left, y0, r.right, y);
        }
        // Added after the last group as well, which is why the return value takes one gap off.
        y += groupGap;
    }

    if (!bHeightOnly) {
        // A last group marked as bottom sinks to the lower edge, but just when nothing scrolls and
        // it has a visible task. With the edge at 400 and the group ending at 310, caption,
        // interior and tasks all move down by 90.
        if (lastGroup && lastGroup->m_bIsBottom && m_nVertScrollTotal == 0 && !lastGroup->m_lstTasks.empty()) {
            BOOL anyVisible = FALSE;
            for (CDARATaskItem* task : lastGroup->m_lstTasks)
                anyVisible = anyVisible || task->m_bVisible;
            const int shift = r.bottom - lastGroup->m_rectGroup.bottom;
            if (anyVisible && shift > 0) {
                lastGroup->m_rect.OffsetRect(0, shift);
                lastGroup->m_rectGroup.OffsetRect(0, shift);
                for (CDARATaskItem* task : lastGroup->m_lstTasks)
                    if (task->m_bVisible)
                        task->m_rect.OffsetRect(0, shift);
            }
        }
        // Hosted windows are moved last, when the shift of a bottom group is already in their
        // rectangles.
        for (CDARATaskGroupItem* group : m_lstGroups) {
            if (group->m_pPage != page)
                continue;
            for (CDARATaskItem* task : group->m_lstTasks) {
                // The handle may outlive its window, so a destroyed one is passed over instead of
                // being moved.
                if (!task->m_hwndTask || !::IsWindow(task->m_hwndTask))
                    continue;
                const BOOL collapsed = m_bCanCollapse && group->m_bIsCollapsed && !group->m_strName.IsEmpty() &&
                                       !(group == m_pAnimatedGroup && m_nAnimHeight > 0);
                if (collapsed || !task->m_bVisible || task->m_rect.IsRectEmpty()) {
                    ::ShowWindow(task->m_hwndTask, SW_HIDE);
                    // In tool-box mode a hidden page still takes its place.
                    if (IsToolBoxMode())
                        ::SetWindowPos(task->m_hwndTask, nullptr, task->m_rect.left, task->m_rect.top,
                                       task->m_rect.Width(), task->m_rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
                    continue;
                }
                ::SetWindowPos(task->m_hwndTask, nullptr, task->m_rect.left, task->m_rect.top, task->m_rect.Width(),
                               task->m_rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            }
        }
    }
    // The device context must get its first font back before it is released at the end of the
    // method.
    dc.SelectObject(oldFont);
    // Adding the scrolled rows cancels the raised start of y, so the height is the same at any
    // offset.
    return m_nRowHeight * m_nVertScrollOffset + vertMargin + y - groupGap;
}

// ---- painting ----

void CDARATasksPane::FillTasksBackground(CDC* pDC, CRect rect)
{
    CDARAVisualManager::GetInstance()->OnFillTasksPaneArea(pDC, rect);
}

// Paints from the rectangles that LayoutTasks left, so a layout must have run since the last
// change to groups, tasks or scroll offset.
void CDARATasksPane::DrawTasks(CDC* pDC, CRect /*rect*/)
{
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    // The whole client area, not only the tasks' part: the gaps beside the
    // scroll buttons and under the toolbar would keep the buffer's old pixels.
    CRect client;
    GetClientRect(&client);
    FillTasksBackground(pDC, client);
    int winHorz = 0, winVert = 0;
    GetWindowTaskMargins(winHorz, winVert);
    CDARATaskPageItem* page = GetPageCount() ? m_lstPages[static_cast<size_t>(GetActivePage())] : nullptr;
    CFont* oldFont = pDC->SelectObject(PaneFont());
    pDC->SetBkMode(TRANSPARENT);
    CRgn clip;
    // Tasks scrolled partly out of view have rectangles reaching beyond the area; the clip keeps
    // them off the toolbar and the buttons. SelectClipRgn works with a copy, so the local region
    // may go out of scope.
    clip.CreateRectRgnIndirect(&m_rectTasks);
    pDC->SelectClipRgn(&clip);
    for (CDARATaskGroupItem* group : m_lstGroups) {
        if (group->m_pPage != page)
            continue;
        // A group that collapses or expands shows its tasks while it moves.
        const BOOL collapsed = m_bCanCollapse && group->m_bIsCollapsed && !group->m_strName.IsEmpty() &&
                               !(group == m_pAnimatedGroup && m_nAnimHeight > 0);
        if (!collapsed) {
            // Painted from back to front: interior, caption, border, then tasks, so later parts
            // are not covered by the fill.
            if (!group->m_rectGroup.IsRectEmpty())
                vm->OnFillTasksGroupInterior(pDC, group->m_rectGroup, FALSE);
            if (!group->m_rect.IsRectEmpty())
                vm->OnDrawTasksGroupCaption(pDC, group, group == m_pHotGroupCaption, FALSE, m_bCanCollapse);
            if (!group->m_rectGroup.IsRectEmpty() && (winHorz > 0 || winVert > 0))
                vm->OnDrawTasksGroupAreaBorder(pDC, group->m_rectGroup.left, group->m_rectGroup.top,
                                               group->m_rectGroup.right, group->m_rectGroup.bottom,
                                               group->m_bIsSpecial, group->m_strName.IsEmpty());
            for (CDARATaskItem* task : group->m_lstTasks) {
                // Hosted windows paint themselves, and an empty rectangle stands for a task that
                // has no place in this layout.
                if (!task->m_bVisible || task->m_hwndTask || task->m_rect.IsRectEmpty())
                    continue;
                // Each task draws within its own rectangle.
                const int saved = pDC->SaveDC();
                pDC->IntersectClipRect(&task->m_rect);
                vm->OnDrawTask(pDC, task, m_lstIcons.GetSafeHandle() ? &m_lstIcons : nullptr, task == m_pHotTask,
                               FALSE);
                // Takes back the narrow clip, and any font or colour selected while drawing,
                // before the next task.
                pDC->RestoreDC(saved);
            }
        } else if (!group->m_rect.IsRectEmpty()) {
            vm->OnDrawTasksGroupCaption(pDC, group, group == m_pHotGroupCaption, FALSE, m_bCanCollapse);
        }
    }
    // The scroll buttons lie outside m_rectTasks and would be cut away if the clip stayed.
    pDC->SelectClipRgn(nullptr);
    if (m_bNavToolbar && m_pNavToolBar && m_pNavToolBar->GetSafeHwnd()) {
        m_pNavToolBar->Invalidate();
        m_pNavToolBar->UpdateWindow();
    }
    if (m_bScrollButtons) {
        // The same conditions under which RecalcPaneLayout gives the buttons their rectangles; the
        // last argument tells whether the pointer is on the button.
        if (m_nVertScrollOffset > 0)
            vm->OnDrawTasksScrollButton(pDC, m_rectScrollUp, 1, 7, m_iScrollMode == -1);
        if (m_nVertScrollTotal - m_nVertScrollPage >= m_nVertScrollOffset && m_nVertScrollTotal > 0)
            vm->OnDrawTasksScrollButton(pDC, m_rectScrollDn, 1, 0, m_iScrollMode == 1);
    }
    pDC->SelectObject(oldFont);
}

void CDARATasksPane::OnPaint()
{
    CPaintDC paintDC(this);
    // Declared after paintDC and so destroyed before it, while the paint context still exists.
    CDARABufferedDC buffered(&paintDC, this);
    CRect client;
    GetClientRect(&client);
    const CRect border = client;
    if (IsToolBoxMode())
        client.DeflateRect(1, 1);
    DrawTasks(buffered.GetDrawDC(), client);
    // In tool-box mode the look draws the one-pixel border round the pane.
    if (IsToolBoxMode()) {
        CRect frame = border;
        CDARAVisualManager::GetInstance()->OnEraseTasksPaneFrame(buffered.GetDrawDC(), frame);
    }
}

// System settings such as the scroll bar's width enter the layout, so it is worked out again.
void CDARATasksPane::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CDARADockingControlBar::OnSettingChange(uFlags, lpszSection);
    RecalcPaneLayout();
    LayoutTasks(FALSE);
}

void CDARATasksPane::OnSize(UINT nType, int cx, int cy)
{
    CDARADockingControlBar::OnSize(nType, cx, cy);
    RecalcPaneLayout();
    LayoutTasks(FALSE);
    Invalidate();
}

// ---- hit testing and the mouse ----

CDARATaskItem* CDARATasksPane::HitTestTask(CPoint point) const
{
    // The area is tested first because scrolled tasks keep rectangles that may reach under the
    // toolbar. Disabled tasks are returned too, and callers check m_bEnabled where it matters.
    if (!m_rectTasks.PtInRect(point) || GetPageCount() == 0)
        return nullptr;
    CDARATaskPageItem* page = m_lstPages[static_cast<size_t>(GetActivePage())];
    for (CDARATaskGroupItem* group : m_lstGroups) {
        if (group->m_pPage != page)
            continue;
        for (CDARATaskItem* task : group->m_lstTasks)
            if (task->m_bVisible && task->m_uiCommandID != 0 && task->m_rect.PtInRect(point))
                return task;
    }
    return nullptr;
}

CDARATaskGroupItem* CDARATasksPane::HitTestGroupCaption(CPoint point) const
{
    // When groups cannot collapse, their captions do nothing and are never reported as hit.
    if (!m_bCanCollapse || !m_rectTasks.PtInRect(point) || GetPageCount() == 0)
        return nullptr;
    CDARATaskPageItem* page = m_lstPages[static_cast<size_t>(GetActivePage())];
    for (CDARATaskGroupItem* group : m_lstGroups)
        if (group->m_pPage == page && group->m_rect.PtInRect(point))
            return group;
    return nullptr;
}

// Drops all four tracking pointers after marking their places for repaint, then gives up the
// mouse. Anything that frees groups or tasks must come after it, since it reads their rectangles.
void CDARATasksPane::ClearHot()
{
    for (CDARATaskItem* task : {m_pHotTask, m_pClickedTask})
        if (task && GetSafeHwnd())
            InvalidateRect(&task->m_rect);
    for (CDARATaskGroupItem* group : {m_pHotGroupCaption, m_pClickedGroupCaption})
        if (group && GetSafeHwnd())
            InvalidateRect(&group->m_rect);
    m_pHotTask = m_pClickedTask = nullptr;
    m_pHotGroupCaption = m_pClickedGroupCaption = nullptr;
    if (GetSafeHwnd() && GetCapture() == this)
        ReleaseCapture();
}

BOOL CDARATasksPane::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // A pressed task keeps deciding the cursor even when the pointer has moved off it.
    CDARATaskItem* task = m_pClickedTask ? m_pClickedTask : HitTestTask(point);
    const BOOL caption = m_bCanCollapse && (m_pClickedGroupCaption || HitTestGroupCaption(point));
    if (((task && task->m_bEnabled) || caption) && DARAGlobals().m_hcurHand) {
        ::SetCursor(DARAGlobals().m_hcurHand);
        return TRUE;
    }
    return CDARADockingControlBar::OnSetCursor(pWnd, nHitTest, message);
}

// Keeps at most one hot item, a task or a caption. While one is hot the pane holds the mouse
// capture, so that it also learns when the pointer leaves its window.
void CDARATasksPane::OnMouseMove(UINT nFlags, CPoint point)
{
    CDARADockingControlBar::OnMouseMove(nFlags, point);
    if (m_bScrollButtons) {
        // -1 stands for the up button, 1 for the down button and 0 for neither; OnTimer and
        // DrawTasks read the same values from m_iScrollMode.
        int mode = 0;
        if (m_rectScrollUp.PtInRect(point) && m_nVertScrollOffset > 0)
            mode = -1;
        else if (m_rectScrollDn.PtInRect(point) &&
                 !(m_nVertScrollTotal - m_nVertScrollPage < m_nVertScrollOffset || m_nVertScrollTotal < 1))
            mode = 1;
        if (mode != m_iScrollMode) {
            InvalidateRect(mode == -1 || m_iScrollMode == -1 ? &m_rectScrollUp : &m_rectScrollDn);
            m_iScrollMode = mode;
        }
        if (mode != 0) {
            // Setting the timer again under the same number restarts it, so while the mouse moves
            // the first repeat comes 80 ms after the last move. The scrolling itself is done in
            // OnTimer.
            SetTimer(kScrollTimer, kScrollRepeat, nullptr);
            return;
        }
    }
    CDARATaskGroupItem* caption = HitTestGroupCaption(point);
    CDARATaskItem* task = HitTestTask(point);
    // Nothing changed under the pointer, so repainting and the prompt are skipped for most small
    // moves.
    if (caption == m_pHotGroupCaption && task == m_pHotTask)
        return;
    if (task) {
        if (!task->m_bEnabled) {
            ShowCommandPrompt((UINT)-1);
            return;
        }
        if (m_pHotTask) {
            InvalidateRect(&m_pHotTask->m_rect);
        } else if (GetCapture() && GetCapture() != this) {
            return;
        }
        SetCapture();
        if (m_pHotGroupCaption) {
            InvalidateRect(&m_pHotGroupCaption->m_rect);
            m_pHotGroupCaption = nullptr;
        }
        m_pHotTask = task;
        InvalidateRect(&task->m_rect);
        ShowCommandPrompt(task->m_uiCommandID);
        UpdateWindow();
        return;
    }
    if (!caption) {
        if (m_pHotGroupCaption) {
            InvalidateRect(&m_pHotGroupCaption->m_rect);
            m_pHotGroupCaption = nullptr;
        }
        if (m_pHotTask) {
            InvalidateRect(&m_pHotTask->m_rect);
            m_pHotTask = nullptr;
        }
        // With a button press pending the capture stays, so that the release reaches OnLButtonUp
        // even outside the pane.
        if (!m_pClickedTask && !m_pClickedGroupCaption && GetCapture() == this)
            ReleaseCapture();
        ShowCommandPrompt((UINT)-1);
        return;
    }
    if (m_pHotGroupCaption) {
        InvalidateRect(&m_pHotGroupCaption->m_rect);
    } else if (GetCapture() && GetCapture() != this) {
        return;
    }
    SetCapture();
    if (m_pHotTask) {
        InvalidateRect(&m_pHotTask->m_rect);
        m_pHotTask = nullptr;
    }
    m_pHotGroupCaption = caption;
    InvalidateRect(&caption->m_rect);
    UpdateWindow();
}

// A press just remembers what it hit; collapsing and clicking wait for OnLButtonUp, so the user
// can still move away to cancel.
void CDARATasksPane::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_pClickedGroupCaption = HitTestGroupCaption(point);
    m_pClickedTask = HitTestTask(point);
    // Comes after the hit test, because it announces whatever m_pClickedTask now holds.
    NotifyPressedTaskFocus();
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point) || m_rectToolBar.PtInRect(point)) {
        CDARADockingControlBar::OnLButtonDown(nFlags, point);
        return;
    }
    if (IsToolBoxMode())
        SetFocus();
}

void CDARATasksPane::OnLButtonUp(UINT nFlags, CPoint point)
{
    CDARADockingControlBar::OnLButtonUp(nFlags, point);
    if (!m_pHotTask && !m_pClickedTask && !m_pHotGroupCaption && !m_pClickedGroupCaption)
        return;
    if (GetCapture() == this)
        ReleaseCapture();
    CDARATaskGroupItem* caption = HitTestGroupCaption(point);
    // The caption must be the one pressed, the one hot and the one under the release, or the group
    // does not toggle.
    if (caption && caption == m_pHotGroupCaption && caption == m_pClickedGroupCaption) {
        m_pHotGroupCaption = m_pClickedGroupCaption = nullptr;
        caption->m_bIsCollapsed = !caption->m_bIsCollapsed;
        if (m_bAnimate) {
            m_pAnimatedGroup = caption;
            m_sizeAnimWidth = caption->m_rectGroup.Width();
            // Closing starts from the full height of the open group, opening from 0, since a
            // collapsed group has an empty interior. These values must be in place before the
            // relayout below, or its first frame would show the group at its final size.
            m_nAnimHeight = caption->m_rectGroup.Height();
            SetTimer(kAnimationTimer, 30, nullptr);
            m_dwAnimTime = CDARADockManager::s_pfnTickCount();
        }
        RelayoutAndRedraw(TRUE);
        // The layout has moved under a resting pointer, so a mouse move is sent to find the new
        // hot item.
        SendMessage(WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
        return;
    }
    if (m_pClickedGroupCaption)
        InvalidateRect(&m_pClickedGroupCaption->m_rect);
    m_pClickedGroupCaption = nullptr;
    CDARATaskItem* task = HitTestTask(point);
    if (task && task == m_pHotTask && task == m_pClickedTask) {
        int groupIndex = -1, taskIndex = -1;
        // Turns the task's pointer into the group and task indexes that OnTaskClicked takes;
        // either stays -1 if its search finds nothing.
        for (int g = 0; g < GetGroupCount() && groupIndex == -1; ++g)
            if (m_lstGroups[static_cast<size_t>(g)] == task->m_pGroup)
                groupIndex = g;
        const auto& tasks = task->m_pGroup->m_lstTasks;
        const auto found = std::find(tasks.begin(), tasks.end(), task);
        if (found != tasks.end())
            taskIndex = static_cast<int>(found - tasks.begin());
        OnTaskClicked(groupIndex, taskIndex, task->m_uiCommandID, task->m_dwUserData);
    }
    if (m_pHotTask)
        InvalidateRect(&m_pHotTask->m_rect);
    if (m_pClickedTask)
        InvalidateRect(&m_pClickedTask->m_rect);
    m_pHotTask = m_pClickedTask = nullptr;
}

void CDARATasksPane::OnCancelMode()
{
    CDARADockingControlBar::OnCancelMode();
    ClearHot();
}

void CDARATasksPane::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* /*pScrollBar*/)
{
    // Codes above SB_BOTTOM, such as SB_ENDSCROLL, carry no new position.
    if (nSBCode > SB_BOTTOM)
        return;
    int pos = m_nVertScrollOffset;
    switch (nSBCode) {
    case SB_LINEUP: --pos; break;
    case SB_LINEDOWN: ++pos; break;
    case SB_PAGEUP: pos -= m_nVertScrollPage; break;
    case SB_PAGEDOWN: pos += m_nVertScrollPage; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = m_nVertScrollTotal; break;
    // The remaining codes are the thumb's position and tracking, whose nPos is already a row.
    default: pos = static_cast<int>(nPos); break;
    }
    // The same limit as in RecalcScroll: 13 rows for a total of 19 and a page of 7.
    pos = (std::max)(0, (std::min)(pos, m_nVertScrollTotal - m_nVertScrollPage + 1));
    if (pos == m_nVertScrollOffset)
        return;
    m_nVertScrollOffset = pos;
    // The whole division is redone because the offset decides which scroll buttons exist, and
    // these change the size of the tasks area.
    RecalcPaneLayout();
    LayoutTasks(FALSE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CDARATasksPane::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // An open library menu (the pages list, say) stays by its button: the
    // pane does not scroll under it.
    if (CDARAFrameImpl::GetActivePopupMenu())
        return TRUE;
    if (m_nVertScrollTotal > 0 && zDelta != 0) {
        // One line per started 120 units.
        const int lines = (std::abs(zDelta) + WHEEL_DELTA - 1) / WHEEL_DELTA;
        for (int i = 0; i < lines; ++i) {
            // A negative delta means the wheel was turned towards the user, which moves the
            // content down a row. OnVScroll ignores steps past either end.
            OnVScroll(zDelta < 0 ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
    }
    return CDARADockingControlBar::OnMouseWheel(nFlags, zDelta, pt);
}

// One timer tick of collapsing or expanding: changes m_nAnimHeight by whole rows according to the
// time passed, lays the tasks out at that height, and ends the animation at its limit.
void CDARATasksPane::StepAnimation()
{
    if (!m_pAnimatedGroup || m_nRowHeight == 0) {
        KillTimer(kAnimationTimer);
        m_pAnimatedGroup = nullptr;
        return;
    }
    const DWORD now = CDARADockManager::s_pfnTickCount();
    const int elapsed = static_cast<int>(now - m_dwAnimTime);
    // The shown height plus the part cut off by the last LayoutTasks gives the group's full height
    // in rows, rounded.
    const int rows = static_cast<int>(static_cast<double>(m_nAnimHeight + m_nAnimCut) / m_nRowHeight + 0.5);
    // Counts steps of 30 ms, the timer's interval: 30 ms elapsed gives 1, and 90 ms gives 3, so
    // late ticks are made up for.
    const int ticks = static_cast<int>(elapsed * 0.033333335 + 0.5);
    // Large groups move in steps that grow with them, so any group takes about nine ticks.
    const int step = rows < 10 ? ticks : (ticks * rows) / 9 + 1;
    const BOOL collapsing = m_pAnimatedGroup->m_bIsCollapsed;
    // At one tick, 9 rows move by 1 row and need nine ticks; 45 rows move by 45 / 9 + 1 = 6 rows
    // and need eight.
    m_nAnimHeight += (collapsing ? -1 : 1) * step * m_nRowHeight;
    CRect dirty = m_rectTasks;
    // Everything from the caption down is repainted, as the groups below move along with the edge.
    dirty.top = m_pAnimatedGroup->m_rect.top - 1;
    InvalidateRect(&dirty);
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    LayoutTasks(FALSE);
    // The layout may have raised the caption, as with a bottom group that expands, so the higher
    // of the old and new places counts.
    dirty.top = (std::min)(dirty.top, static_cast<LONG>(m_pAnimatedGroup->m_rect.top) - 1);
    InvalidateRect(&dirty, TRUE);
    // Closing ends once the height falls below 0. Opening ends when the laid-out interior is
    // smaller than the height allowed, which means that nothing is cut any more.
    if ((collapsing && m_nAnimHeight < 0) ||
        (!collapsing && m_pAnimatedGroup->m_rectGroup.Height() < m_nAnimHeight)) {
        // Cleared before the last relayout so that it treats the group as being at rest, fully
        // open or fully collapsed.
        m_pAnimatedGroup = nullptr;
        m_sizeAnimWidth = m_nAnimHeight = 0;
        KillTimer(kAnimationTimer);
        RelayoutAndRedraw(TRUE);
    }
    m_dwAnimTime = now;
}

void CDARATasksPane::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kAnimationTimer) {
        StepAnimation();
        return;
    }
    if (nIDEvent != kScrollTimer) {
        CDARADockingControlBar::OnTimer(nIDEvent);
        return;
    }
    CPoint point;
    ::GetCursorPos(&point);
    // The pointer's present position is used, since no mouse message need have arrived since the
    // last repeat.
    ScreenToClient(&point);
    if (m_rectScrollUp.PtInRect(point) && m_iScrollMode == -1) {
        OnVScroll(SB_LINEUP, 0, nullptr);
    } else if (m_rectScrollDn.PtInRect(point) && m_iScrollMode == 1) {
        OnVScroll(SB_LINEDOWN, 0, nullptr);
    } else {
        // Reached when the pointer has left the button, and also at the end of the content: the
        // button's rectangle is then empty, the hit test fails, and the repeat stops by itself.
        KillTimer(kScrollTimer);
        m_iScrollMode = 0;
        InvalidateRect(&m_rectScrollUp);
        InvalidateRect(&m_rectScrollDn);
        UpdateWindow();
    }
}
