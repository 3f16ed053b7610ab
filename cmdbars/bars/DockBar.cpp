/*
 * Keeps the bars docked at one side of the frame and lays them out in rows. The rows live in one
 * list of slots, where a null ends a row and slot 0 is a leading null. Docking and removing edit
 * that list and ask for a new frame layout, which arrives as WM_SIZEPARENT. CalcLayout then splits
 * the list into rows of visible bars, LayoutRowWithWrap moves bars that do not fit to further
 * rows, and AdjustRow settles the places within one row. Each bar's requested place comes from its
 * dock context.
 */
#include "cmdbars/bars/DockBar.h"

#include "classlib/WndClasses.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/common/DrawScopes.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTKPDockBar, CWnd)

namespace {

// One bar while its row is laid out.
struct RowRecord {
    CTKPToolBar* bar;
    // In row coordinates: left and right run along the row, also when the dock bar is vertical.
    CRect rect;
    int requested;  // requested start along the row
    // The place in the row passed in; the lower index wins when two bars overlap.
    int index;
    // This and minBefore, the sum of the earlier bars' minimum lengths, are filled just for a row
    // that is too long.
    int minLength = 0;
    int minBefore = 0;
    DWORD mode = 0;
};

}  // namespace

CTKPDockBar::CTKPDockBar(CTKPCommandBars* owner) : commandBars(owner)
{
    // The leading null lets code look at the slot before a bar without a special case for the
    // first one.
    slots.push_back(nullptr);
}

CTKPDockBar::~CTKPDockBar()
{
    // The bars may outlive the dock bar, so their pointers back to it are cleared, except where a
    // bar already belongs to another one.
    for (CTKPToolBar* bar : slots)
        if (bar && bar->m_pDockBar == this)
            bar->m_pDockBar = nullptr;
}

BOOL CTKPDockBar::Create(CWnd* parent, DWORD barStyle, UINT id)
{
    // The kept style bits later tell which side the dock bar is on. The window starts empty and
    // gets its size from OnSizeParent.
    style = barStyle & 0x40FFFF;
    LPCWSTR className = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
    return CWnd::Create(className, nullptr, barStyle | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), parent, id);
}

// The first match wins, so a style with bits of several groups takes the earliest. OnSizeParent
// shows the sides: 0x2000 takes its space from the top, 0x1000 from the left.
int CTKPDockBar::PositionOfStyle(DWORD barStyle)
{
    if (barStyle & (0x2000 | 0x0800))
        return 0;
    if (barStyle & (0x8000 | 0x0200))
        return 1;
    if (barStyle & (0x1000 | 0x0400))
        return 2;
    return 3;
}

int CTKPDockBar::GetPosition() const
{
    return PositionOfStyle(style);
}

// The skipped index lets DockCommandBar find a bar's old slot while its new one is already in the
// list.
int CTKPDockBar::Find(const CTKPToolBar* bar, int skipIndex) const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == bar && static_cast<int>(i) != skipIndex)
            return static_cast<int>(i);
    return -1;
}

int CTKPDockBar::GetBarCount() const
{
    int count = 0;
    for (CTKPToolBar* bar : slots)
        count += bar ? 1 : 0;
    return count;
}

// Tests the bar's own style bit, not whether its parents are visible, so a layout also works while
// the frame is hidden.
bool CTKPDockBar::IsBarVisible(const CTKPToolBar* bar)
{
    return bar && bar->GetSafeHwnd() && (bar->GetStyle() & WS_VISIBLE);
}

// Picks the row by the centre's distance from the docking side, in client coordinates, and returns
// the bar's slot. With rows ending at 26 and 52, a centre at 40 joins the second row, 26 makes a
// new row between them, and 60 makes one at the end.
int CTKPDockBar::InsertBar(CTKPToolBar* bar, CPoint centre)
{
    BOOL horizontal = IsHorizontal();
    int c = horizontal ? centre.y : centre.x;
    // The leading null ends an empty row whose far edge is 0.
    int previousFar = 0;
    if (c < 0) {
        // Before the first row: the bar and its closing null go right behind the leading null.
        slots.insert(slots.begin() + 1, {bar, nullptr});
        return 1;
    }
    size_t rowStart = 1;
    int farEdge = 0;
    for (size_t i = 1; i < slots.size(); ++i) {
        CTKPToolBar* entry = slots[i];
        if (entry) {
            if (IsBarVisible(entry)) {
                CRect rect;
                entry->GetWindowRect(&rect);
                ScreenToClient(&rect);
                // A row reaches as far as its deepest visible bar; a row of hidden bars keeps 0.
                farEdge = std::max<int>(farEdge, horizontal ? rect.bottom : rect.right);
            }
            continue;
        }
        if (c < farEdge) {
            // Exactly on the border of two rows: the added null gives the bar a row of its own.
            // Otherwise it joins at the row's start, where its low index makes the other bars
            // yield to it in AdjustRow.
            if (c == previousFar) {
                slots.insert(slots.begin() + static_cast<std::ptrdiff_t>(rowStart), {bar, nullptr});
            } else {
                slots.insert(slots.begin() + static_cast<std::ptrdiff_t>(rowStart), bar);
            }
            return static_cast<int>(rowStart);
        }
        previousFar = farEdge;
        farEdge = 0;
        rowStart = i + 1;
    }
    if (slots.back() != nullptr)
        slots.push_back(nullptr);
    slots.push_back(bar);
    slots.push_back(nullptr);
    // The bar sits just before the closing null: three slots become five, and the bar is in slot
    // 3.
    return static_cast<int>(slots.size()) - 2;
}

// Gives each bar with flag 0x40 a row of its own: null, A, S, B, null becomes null, A, null, S,
// null, B, null when S has the flag. Also makes sure that the last row is closed.
void CTKPDockBar::NormalizeRows()
{
    for (size_t i = 1; i < slots.size(); ++i) {
        CTKPToolBar* bar = slots[i];
        if (!bar || !(bar->GetFlags() & 0x40))
            continue;
        if (slots[i - 1] != nullptr) {
            slots.insert(slots.begin() + static_cast<std::ptrdiff_t>(i), nullptr);
            // The insertion moved the bar one slot on, and the index follows it.
            ++i;
        }
        if (i + 1 < slots.size() && slots[i + 1] != nullptr)
            slots.insert(slots.begin() + static_cast<std::ptrdiff_t>(i) + 1, nullptr);
    }
    if (slots.empty() || slots.back() != nullptr)
        slots.push_back(nullptr);
}

// Docks the bar at a screen rectangle, or in a new last row without one. A bar already here is
// moved, and nothing happens if the rectangle is the one it has.
void CTKPDockBar::DockCommandBar(CTKPToolBar* bar, LPCRECT rect)
{
    if (!bar)
        return;
    CRect barRect;
    if (bar->GetSafeHwnd())
        bar->GetWindowRect(&barRect);
    bool wasHere = bar->m_pDockBar == this && Find(bar) >= 0;
    if (wasHere && (!rect || CRect(*rect) == barRect))
        return;
    if (!bar->m_pDockContext)
        bar->m_pDockContext = new CTKPDockContext(bar);
    int newIndex;
    if (rect) {
        CRect client(*rect);
        ScreenToClient(&client);
        // The new slot is added before the old one is removed, so the rows are measured as they
        // stand on the screen, with the bar still in its old row.
        newIndex = InsertBar(bar, client.CenterPoint());
        // The rectangle in client coordinates is the place AdjustRow will try to give the bar; the
        // empty one below asks for the start of the row.
        bar->m_pDockContext->m_rectMRUDockPos = client;
    } else {
        if (slots.back() != nullptr)
            slots.push_back(nullptr);
        slots.push_back(bar);
        slots.push_back(nullptr);
        newIndex = static_cast<int>(slots.size()) - 2;
        bar->m_pDockContext->m_rectMRUDockPos.SetRectEmpty();
    }
    if (bar->GetSafeHwnd() && ::GetParent(bar->GetSafeHwnd()) != m_hWnd)
        bar->SetParent(this);
    if (wasHere) {
        // Skipping the new slot leaves the old one to be found. If its removal leaves two nulls
        // side by side, one goes too, so no empty row remains.
        int old = Find(bar, newIndex);
        if (old >= 0) {
            slots.erase(slots.begin() + old);
            if (old > 0 && old < static_cast<int>(slots.size()) && !slots[old - 1] && !slots[old])
                slots.erase(slots.begin() + old);
        }
    } else if (bar->m_pDockBar && bar->m_pDockBar != this) {
        // Must come before the assignment below, because RemoveCommandBar sets the bar's
        // m_pDockBar to null.
        bar->m_pDockBar->RemoveCommandBar(bar);
    }
    bar->m_pDockBar = this;
    bar->m_pDockContext->m_uMRUDockID = static_cast<UINT>(GetPosition());
    NormalizeRows();
    if (commandBars)
        commandBars->RecalcFrameLayout(TRUE);
}

// FALSE when the bar has no slot here. Removing A from null, A, null, B, null leaves two nulls
// together, and dropping one gives null, B, null.
BOOL CTKPDockBar::RemoveCommandBar(CTKPToolBar* bar, int skipIndex)
{
    int index = Find(bar, skipIndex);
    if (index < 0)
        return FALSE;
    slots.erase(slots.begin() + index);
    if (index > 0 && index < static_cast<int>(slots.size()) && !slots[index - 1] && !slots[index])
        slots.erase(slots.begin() + index);
    bar->m_pDockBar = nullptr;
    if (commandBars)
        commandBars->RecalcFrameLayout(TRUE);
    return TRUE;
}

// Appends the row's visible bars to the list. The index may be that of any bar in the row or of
// the null that ends it, since the search walks back to the row's start.
void CTKPDockBar::GetVisibleRow(int index, std::vector<CTKPToolBar*>& list) const
{
    if (index < 0 || index >= static_cast<int>(slots.size()))
        return;
    int start = index;
    while (start > 0 && slots[start - 1])
        --start;
    size_t first = list.size();
    for (size_t i = static_cast<size_t>(start); i < slots.size() && slots[i]; ++i)
        if (IsBarVisible(slots[i]))
            list.push_back(slots[i]);
    BOOL horizontal = IsHorizontal();
    // Slot order says nothing about the place along the row, so the appended part is sorted by the
    // windows' positions. Entries already in the list keep their order.
    std::stable_sort(list.begin() + static_cast<std::ptrdiff_t>(first), list.end(),
                     [horizontal](CTKPToolBar* a, CTKPToolBar* b) {
                         CRect ra, rb;
                         a->GetWindowRect(&ra);
                         b->GetWindowRect(&rb);
                         return horizontal ? ra.left < rb.left : ra.top < rb.top;
                     });
}

DWORD CTKPDockBar::GetLayoutMode(BOOL horizontal, const CTKPToolBar* bar) const
{
    BOOL stretched = (bar->GetFlags() & 0x40) != 0;
    DWORD mode = horizontal ? (stretched ? 0x0B : 0x0A) : (stretched ? 0x11 : 0x10);
    // AdjustRow shrinks a bar only if its mode has 0x80. During full customization the bit stays
    // off, and such a bar claims its whole length; quick customization does not count.
    if (bar->GetFlags() & 0x20) {
        bool customizing = commandBars && commandBars->customizeMode && !commandBars->quickCustomize;
        if (!customizing)
            mode |= 0x80;
    }
    return mode;
}

// Places the bars of one row and returns its thickness. If they cannot all fit, overflowIndex
// names the bar to take out, as an index into the row, and the result is 0 with no window moved
// yet.
int CTKPDockBar::AdjustRow(std::vector<CTKPToolBar*>& row, CPoint offset, int length, BOOL horizontal,
                           AFX_SIZEPARENTPARAMS* layout, int& overflowIndex)
{
    overflowIndex = -1;
    std::vector<RowRecord> records;
    auto along = [horizontal](const CSize& size) { return horizontal ? size.cx : size.cy; };
    auto across = [horizontal](const CSize& size) { return horizontal ? size.cy : size.cx; };
    for (size_t i = 0; i < row.size(); ++i) {
        CTKPToolBar* bar = row[i];
        RowRecord record{bar, CRect(), 0, static_cast<int>(i)};
        record.mode = GetLayoutMode(horizontal, bar);
        // Only measures; the call with TKPLM_COMMIT comes once the places are settled.
        CSize size = bar->CalcDockingLayout(length, record.mode);
        CRect mru = bar->m_pDockContext ? bar->m_pDockContext->m_rectMRUDockPos : CRect(0, 0, 0, 0);
        // Row coordinates: x runs along the row for both directions.
        int start = horizontal ? mru.left : mru.top;
        record.rect = CRect(start, 0, start + along(size), across(size));
        // The requested start is not written back here, so a bar pushed aside by a narrow frame
        // returns to it when there is room again.
        record.requested = start;
        records.push_back(record);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const RowRecord& a, const RowRecord& b) { return a.rect.left < b.rect.left; });

    // Overlaps: the bar that came later in the row yields.
    std::vector<bool> moved(records.size(), false);
    // Pushes bars towards the end: A at 0 to 100 and a later B at 80 to 150 put B at 100 to 170. A
    // bar that was itself pushed also pushes the next one, whatever their indexes.
    for (size_t k = 1; k < records.size(); ++k) {
        const RowRecord& previous = records[k - 1];
        RowRecord& record = records[k];
        if (record.rect.left < previous.rect.right && (previous.index < record.index || moved[k - 1])) {
            record.rect.OffsetRect(previous.rect.right - record.rect.left, 0);
            moved[k] = true;
        }
    }
    std::fill(moved.begin(), moved.end(), false);
    int limit = length;
    // Then back from the end, to stay within the length. At a length of 150, B returns to 80 to
    // 150 and pushes A to -20 to 80. This pass also moves an earlier bar out of the way of one
    // with a lower index.
    for (size_t k = records.size(); k-- > 0;) {
        RowRecord& record = records[k];
        bool last = k + 1 == records.size();
        if (record.rect.right > limit && (last || records[k + 1].index < record.index || moved[k + 1])) {
            record.rect.OffsetRect(limit - record.rect.right, 0);
            moved[k] = true;
        }
        limit = record.rect.left;
    }
    // The last pass removes negative starts and remaining overlaps: A is at 0 to 100 and B at 100
    // to 170 again. The row may now be too long, which the next step deals with.
    int previousRight = 0;
    for (RowRecord& record : records) {
        if (record.rect.left < previousRight)
            record.rect.OffsetRect(previousRight - record.rect.left, 0);
        previousRight = record.rect.right;
    }

    if (!records.empty() && records.back().rect.right > length) {
        int sum = 0;
        for (RowRecord& record : records) {
            // A bar that cannot hide controls claims the whole row: squeezed in with
            // others it goes to a row of its own instead.
            record.minLength = (record.mode & 0x80) ? along(record.bar->CalcDockingLayout(1, record.mode)) : length;
            record.minBefore = sum;
            sum += record.minLength;
        }
        int end = length;
        // Shrinks from the end backwards, leaving each bar at least its minimum and room for those
        // before it. With minimums of 40, B gets 80 to 150 and keeps its 70, and A is cut to 0 to
        // 80.
        for (size_t k = records.size(); k-- > 0;) {
            RowRecord& record = records[k];
            int left = std::min<int>(record.requested, record.rect.left);
            left = std::max<int>(left, end - record.rect.Width());
            left = std::max(left, record.minBefore);
            left = std::min(left, end - record.minLength);
            // Not even the minimums fit, so the last bar along the row has to leave. A single bar
            // is kept however short the row is, which lets LayoutRowWithWrap finish.
            if ((end - left < record.minLength || left < record.minBefore) && records.size() > 1) {
                overflowIndex = records.back().index;
                return 0;
            }
            record.rect.left = std::max(left, 0);
            record.rect.right = end;
            end = record.rect.left;
        }
    }

    // Measured after the lengths are final, since a shortened bar may need a different thickness.
    int thickness = 0;
    for (RowRecord& record : records)
        thickness = std::max<int>(thickness, across(record.bar->CalcDockingLayout(record.rect.Width(), record.mode)));

    int position = GetPosition();
    for (size_t k = 0; k < records.size(); ++k) {
        RowRecord& record = records[k];
        DWORD mode = record.mode | TKPLM_COMMIT;
        // Such a bar fills the gap between its neighbours: if the one before ends at 80 and the
        // next starts at 300, it gets 80 to 300. The last one reaches to the end of the row.
        if (record.bar->GetFlags() & 0x100000) {
            int from = k == 0 ? 0 : records[k - 1].rect.right;
            from = std::min<int>(from, record.rect.left);
            int to = k + 1 < records.size() ? records[k + 1].rect.left : length;
            record.rect.left = from;
            record.rect.right = to;
            mode |= TKPLM_STRETCH;
        }
        // Passing the thickness as the minimum lets lower bars fill the row.
        CSize size = record.bar->CalcDockingLayout(record.rect.Width(), mode, thickness);
        CRect place = horizontal ? CRect(CPoint(record.rect.left, offset.y), size)
                                 : CRect(CPoint(offset.x, record.rect.left), size);
        if (record.bar->m_pDockContext)
            record.bar->m_pDockContext->m_uMRUDockID = static_cast<UINT>(position);
        if (record.bar->GetSafeHwnd()) {
            // Without deferred positioning the call just measures, and the windows stay where they
            // are.
            if (layout && layout->hDWP)
                AfxRepositionWindow(layout, record.bar->GetSafeHwnd(), &place);
            record.bar->Invalidate();
        }
    }
    return thickness;
}

// Takes its own copy of the row, as bars are removed from it. The offset moves on by each row laid
// out, and the sum of the thicknesses is returned.
int CTKPDockBar::LayoutRowWithWrap(std::vector<CTKPToolBar*> row, CPoint& offset, int length, BOOL horizontal,
                                   AFX_SIZEPARENTPARAMS* layout)
{
    int total = 0;
    while (!row.empty()) {
        std::vector<CTKPToolBar*> overflow;
        int thickness = 0;
        // Repeats with one bar fewer until the row fits. Three bars of 200 that cannot shrink, in
        // a length of 500, leave two in this row, and the third goes to the next.
        for (;;) {
            int overflowIndex = -1;
            thickness = AdjustRow(row, offset, length, horizontal, layout, overflowIndex);
            if (overflowIndex < 0)
                break;
            overflow.push_back(row[static_cast<size_t>(overflowIndex)]);
            row.erase(row.begin() + overflowIndex);
        }
        total += thickness;
        if (horizontal)
            offset.y += thickness;
        else
            offset.x += thickness;
        row.swap(overflow);
    }
    return total;
}

CSize CTKPDockBar::CalcLayout(const CRect& available, BOOL stretch, AFX_SIZEPARENTPARAMS* layout)
{
    BOOL horizontal = IsHorizontal();
    int length = horizontal ? available.Width() : available.Height();
    CSize size(0, 0);
    // A stretched dock bar asks for as much length as possible; the available size cuts it down at
    // the end.
    if (stretch)
        size = horizontal ? CSize(32767, 0) : CSize(0, 32767);
    // The bars are children of this window, while the caller's batch moves the frame's children.
    // Windows in one batch must share a parent, so the bars get their own.
    AFX_SIZEPARENTPARAMS nested{};
    if (layout && layout->hDWP)
        nested.hDWP = ::BeginDeferWindowPos(static_cast<int>(slots.size()));
    CPoint offset(0, 0);
    std::vector<CTKPToolBar*> row;
    // Runs one step past the end, so a last row without a closing null is laid out too.
    for (size_t i = 0; i <= slots.size(); ++i) {
        CTKPToolBar* entry = i < slots.size() ? slots[i] : nullptr;
        if (entry) {
            if (IsBarVisible(entry))
                row.push_back(entry);
            continue;
        }
        // Rows with no visible bar take no space.
        if (row.empty())
            continue;
        int thickness = LayoutRowWithWrap(row, offset, length, horizontal, nested.hDWP ? &nested : nullptr);
        row.clear();
        // The offset already adds up all rows so far, so it is the total thickness and not that of
        // this row.
        if (thickness > 0) {
            if (horizontal)
                size.cy = std::max<int>(size.cy, offset.y);
            else
                size.cx = std::max<int>(size.cx, offset.x);
        }
    }
    if (nested.hDWP)
        ::EndDeferWindowPos(nested.hDWP);
    size.cx = std::min<int>(size.cx, available.Width());
    size.cy = std::min<int>(size.cy, available.Height());
    return size;
}

// Takes the dock bar's strip out of the rectangle in the parameters, leaving the rest for the
// windows asked after it. A hidden dock bar takes nothing.
LRESULT CTKPDockBar::OnSizeParent(AFX_SIZEPARENTPARAMS* layout)
{
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    CRect available(layout->rect);
    CSize size = CalcLayout(available, layout->bStretch, layout);
    CRect rect = available;
    if (IsHorizontal()) {
        layout->sizeTotal.cy += size.cy;
        layout->sizeTotal.cx = std::max<int>(layout->sizeTotal.cx, size.cx);
        if (style & 0x2000) {
            layout->rect.top += size.cy;
        } else {
            // At the far side the strip is measured back from the edge: with a bottom of 600 and a
            // thickness of 26 it covers 574 to 600, and 574 becomes the new bottom.
            rect.top = rect.bottom - size.cy;
            layout->rect.bottom -= size.cy;
        }
    } else {
        layout->sizeTotal.cx += size.cx;
        layout->sizeTotal.cy = std::max<int>(layout->sizeTotal.cy, size.cy);
        if (style & 0x1000) {
            layout->rect.left += size.cx;
        } else {
            rect.left = rect.right - size.cx;
            layout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    // Without a batch the caller only wants the sizes, and the window is not moved.
    if (layout->hDWP)
        AfxRepositionWindow(layout, m_hWnd, &rect);
    Invalidate();
    return 0;
}

LRESULT CTKPDockBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZEPARENT:
        return OnSizeParent(reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam));
    case WM_PAINT: {
        CPaintDC paint(this);
        CRect client;
        GetClientRect(&client);
        // Declared after the paint DC, so it is destroyed first, while that DC is still valid.
        CTKPOffscreenDC memory(paint.GetSafeHdc(), client);
        // A dock bar without an owner is painted with the current paint manager.
        CTKPBarPaintManager* manager = commandBars ? commandBars->GetPaintManager() : CTKPBarPaintManager::GetCurrent();
        manager->FillDockBar(&memory, this);
        return 0;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT: {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        CDC* dc = CDC::FromHandle(hdc);
        CTKPBarPaintManager* manager = commandBars ? commandBars->GetPaintManager() : CTKPBarPaintManager::GetCurrent();
        manager->FillDockBar(dc, this);
        // WM_PRINTCLIENT draws the background alone; WM_PRINT with PRF_CHILDREN adds the visible
        // bars.
        if (message == WM_PRINT && (lParam & PRF_CHILDREN)) {
            for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                if (!::IsWindowVisible(child))
                    continue;
                CRect rect;
                ::GetWindowRect(child, &rect);
                ScreenToClient(&rect);
                // Each child draws from its own origin, so the viewport is moved to its corner and
                // put back before the next child.
                POINT old;
                ::OffsetViewportOrgEx(hdc, rect.left, rect.top, &old);
                ::SendMessageW(child, WM_PRINT, wParam, lParam);
                ::SetViewportOrgEx(hdc, old.x, old.y, nullptr);
            }
        }
        return 0;
    }
    case WM_RBUTTONDOWN:
        if (commandBars) {
            // The message gives signed client coordinates, while the toolbars menu opens at a
            // screen point. Without an owner the click goes to the default handling.
            CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            ClientToScreen(&point);
            commandBars->ShowToolbarsMenu(nullptr, point.x, point.y);
            return 0;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
