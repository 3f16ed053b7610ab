// The tab manager: items, selection, hot item, scrolling, keyboard,
// clicks and reordering, and the navigation buttons.
#include "cmdbars/taskpanel/TabManager.h"

#include <algorithm>

// Keeps an ordered list of counted tab items and turns clicks, keys and pointer moves into
// selection, scrolling and reordering. Changes to the list go through OnItemsChanged, which
// renumbers the items and asks for a new layout; hit testing then relies on the rectangles that
// layout stored. Items hold a plain back pointer to their manager, cleared when they are removed
// or the manager dies, and they derive their selected and hot states from it. The navigation
// buttons cut their space out of the header, and they and the reordering drag run their own
// message loops while holding the mouse capture.
IMPLEMENT_DYNAMIC(CTKPTabManagerItem, CCmdTarget)

namespace {

const COLORREF kAutoColors[8] = {0xE4A88A, 0x75DBFF, 0x9FCDBD, 0x9F9EF0, 0xE1A6BA, 0xB4BF9A, 0x83B6F7, 0xC0ABD8};

void TrackLeave(HWND hwnd)
{
    // A leave request is used up once WM_MOUSELEAVE arrives, so it is made again each time a tab
    // or button becomes hot.
    TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, hwnd, 0};
    ::TrackMouseEvent(&tme);
}

// Ends a capture loop: capture lost, cancel, right button, Escape.
bool EndsLoop(const MSG& msg, HWND hwnd)
{
    return ::GetCapture() != hwnd || msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN ||
           (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE);
}

}  // namespace

// --- Items -----------------------------------------------------------------------------

CTKPTabManagerItem::CTKPTabManagerItem()
{
    EnableAutomation();
}

void CTKPTabManagerItem::SetCaption(LPCWSTR caption)
{
    // CString turns a null caption into an empty one, and an unchanged caption skips the layout.
    CString text(caption);
    if (text.Compare(m_strCaption) == 0)
        return;
    m_strCaption = text;
    if (m_pManager)
        m_pManager->Reposition();
}

CString CTKPTabManagerItem::GetCaption() const
{
    // The manager is asked first, so it can supply a caption other than the stored one. A detached
    // item falls back to its own text.
    return m_pManager ? m_pManager->GetItemCaption(this) : m_strCaption;
}

COLORREF CTKPTabManagerItem::GetColor() const
{
    return m_pManager ? m_pManager->GetItemColor(this) : m_clrItem;
}

void CTKPTabManagerItem::SetVisible(BOOL visible)
{
    // Both sides are reduced to true or false, so a BOOL of 2 counts as equal to TRUE and causes
    // no needless layout.
    if ((m_bVisible != FALSE) == (visible != FALSE))
        return;
    m_bVisible = visible;
    if (m_pManager)
        m_pManager->Reposition();
}

void CTKPTabManagerItem::Remove()
{
    // DeleteItem drops the manager's reference, which may destroy this object, so nothing may
    // touch the item after the call.
    if (m_pManager)
        m_pManager->DeleteItem(m_nIndex);
}

BOOL CTKPTabManagerItem::IsSelected() const
{
    return m_pManager && m_pManager->GetSelectedItem() == this;
}

BOOL CTKPTabManagerItem::IsHighlighted() const
{
    return m_pManager && m_pManager->GetHighlightedItem() == this;
}

// --- The manager ---------------------------------------------------------------------------

std::vector<std::pair<int, int>>& CTKPTabRowArray::SetRowCount(int n)
{
    // Each row is a pair of first and last item index, and {0, -1} means empty. With five items
    // row 0 becomes {0, 4}, covering them all until the caller splits them up. If the row count is
    // unchanged the later rows keep their old ranges, so the caller has to rewrite them.
    n = (std::max)(1, n);
    if (n != GetCount())
        rows.assign(static_cast<size_t>(n), {0, -1});
    rows[0] = {0, m_pManager ? m_pManager->GetItemCount() - 1 : -1};
    return rows;
}

CTKPTabManager::CTKPTabManager() : m_pRows(new CTKPTabRowArray(this))
{
    // The manager owns these buttons and deletes them in its destructor. Their constructor just
    // stores the pointer, which matters because the manager is still being built here.
    m_arrNavigateButtons.push_back(new CTKPTabNavigateLeftButton(this));
    m_arrNavigateButtons.push_back(new CTKPTabNavigateRightButton(this));
    m_arrNavigateButtons.push_back(new CTKPTabNavigateCloseButton(this));
}

CTKPTabManager::~CTKPTabManager()
{
    for (CTKPTabManagerItem* item : m_arrItems) {
        // Someone else may hold a reference to an item, so the back pointer is cleared before the
        // release; a surviving item then reports itself as neither selected nor hot.
        item->m_pManager = nullptr;
        item->InternalRelease();
    }
    m_arrItems.clear();
    for (CTKPTabNavigateButton* button : m_arrNavigateButtons)
        delete button;
    delete m_pRows;
}

COLORREF CTKPTabManager::GetItemColor(const CTKPTabManagerItem* item) const
{
    const COLORREF color = item->m_clrItem;
    // Values from 0x01000000 to 0x01000007 lie outside the 24-bit colour range and serve as
    // indexes into the table: 0x01000002 yields kAutoColors[2], which is 0x9FCDBD. Other values
    // are returned as they are.
    if (color >= 0x01000000 && color <= 0x01000007)
        return kAutoColors[color - 0x01000000];
    return color;
}

void CTKPTabManager::OnItemsChanged()
{
    // An item's index has to equal its place in the array, as DeleteItem, the keyboard and the
    // reordering drag all use it. Renumber before the layout runs.
    for (size_t i = 0; i < m_arrItems.size(); i++)
        m_arrItems[i]->m_nIndex = static_cast<int>(i);
    Reposition();
}

void CTKPTabManager::SetSelectedItem(CTKPTabManagerItem* item)
{
    if (item == m_pSelected)
        return;
    m_pSelected = item;
    // The layout comes first so that EnsureVisible works with rectangles that match the new
    // selection.
    Reposition();
    if (item)
        EnsureVisible(item);
}

void CTKPTabManager::OnKeyboardSelect(CTKPTabManagerItem* item)
{
    if (item)
        OnItemClick(item);
}

void CTKPTabManager::GetItemMetrics(CSize* size, CSize* minSize, CSize* maxSize) const
{
    if (size)
        *size = m_szItem;
    if (minSize)
        *minSize = m_szItemMin;
    if (maxSize)
        *maxSize = m_szItemMax;
}

BOOL CTKPTabManager::IsDrawStaticFrame() const
{
    CTKPTabPainter* painter = GetPaintManager();
    return painter && painter->m_bStaticFrame;
}

int CTKPTabManager::GetPosition() const
{
    CTKPTabPainter* painter = GetPaintManager();
    return painter ? painter->GetPosition() : 0;
}

int CTKPTabManager::GetLayout() const
{
    CTKPTabPainter* painter = GetPaintManager();
    return painter ? painter->GetLayout() : 0;
}

void CTKPTabManager::SetPosition(int position)
{
    if (CTKPTabPainter* painter = GetPaintManager())
        painter->SetPosition(position);
    Reposition();
}

CTKPTabAppearanceSet* CTKPTabManager::SetAppearance(int code)
{
    CTKPTabPainter* painter = GetPaintManager();
    CTKPTabAppearanceSet* set = painter ? painter->SetAppearance(code) : nullptr;
    Reposition();
    return set;
}

void CTKPTabManager::OnScroll(BOOL forward)
{
    // The offset is zero or negative, so forward means subtracting: with a step of 20, an offset
    // of -40 becomes -60 going forward and -20 going back.
    SetScrollOffset(forward ? m_nHeaderOffset - m_nScrollStep : m_nHeaderOffset + m_nScrollStep);
}

BOOL CTKPTabManager::IsNavigateButtonAllowed(const CTKPTabNavigateButton* button) const
{
    // The close button acts on the selected tab, so it depends on that tab being closable and is
    // refused when nothing is selected.
    if (button->m_nId == 2)
        return m_pSelected ? m_pSelected->m_bClosable : FALSE;
    return TRUE;
}

CTKPTabManagerItem* CTKPTabManager::AddItem(int index, CTKPTabManagerItem* item)
{
    if (!item)
        item = new CTKPTabManagerItem;
    // The manager takes over the caller's reference and releases it in DeleteItem or the
    // destructor. A null item makes a new one, and an index out of range appends.
    item->m_pManager = this;
    if (index < 0 || index > GetItemCount())
        index = GetItemCount();
    m_arrItems.insert(m_arrItems.begin() + index, item);
    // Stores a table index rather than a colour, for GetItemColor to resolve. The counter lives in
    // the painter and wraps at eight: a count of 10 gives 0x01000002. An item passed in loses the
    // colour it had.
    if (CTKPTabPainter* painter = GetPaintManager())
        item->m_clrItem = 0x01000000 + static_cast<COLORREF>(painter->m_nAutoColorIndex++ % 8);
    OnItemsChanged();
    return item;
}

BOOL CTKPTabManager::DeleteItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return FALSE;
    CTKPTabManagerItem* item = m_arrItems[static_cast<size_t>(index)];
    // Noted before the release, after which the item may be gone and its pointer is good for
    // comparison alone.
    const BOOL wasSelected = item == m_pSelected;
    // The hot item must not outlive its item.
    if (item == m_pHighlighted)
        m_pHighlighted = nullptr;
    // An item someone else still holds must not name this manager any more.
    item->m_pManager = nullptr;
    item->InternalRelease();
    m_arrItems.erase(m_arrItems.begin() + index);
    // The selection still names the deleted item here, so even an emptied
    // strip is a change of selection for the host (it hides the old page).
    if (wasSelected)
        SetCurSel(index);
    OnItemsChanged();
    return TRUE;
}

void CTKPTabManager::SetCurSel(int index)
{
    if (m_arrItems.empty()) {
        SetSelectedItem(nullptr);
        return;
    }
    // Clamping lets DeleteItem pass the removed index straight in: the following tab takes over,
    // or the new last one. Removing index 2 of three tabs leaves two, so 2 becomes 1.
    index = (std::max)(0, (std::min)(index, GetItemCount() - 1));
    SetSelectedItem(m_arrItems[static_cast<size_t>(index)]);
}

void CTKPTabManager::SetScrollOffset(int offset)
{
    // The strip cannot be scrolled past its start. There is no lower limit here; the right
    // button's enabled state, worked out in Layout, is what stops scrolling at the far end.
    if (offset > 0)
        offset = 0;
    if (offset == m_nHeaderOffset)
        return;
    m_nHeaderOffset = offset;
    Reposition();
}

int CTKPTabManager::GetItemsLength() const
{
    // In layout 5 each item takes a whole row, so the length is a count of rows: six items at a
    // row height of 22 give 132. The other layouts add up the lengths stored by the last layout.
    if (GetLayout() == 5) {
        CTKPTabPainter* painter = GetPaintManager();
        const int row = painter && painter->GetAppearanceSet()
                            ? painter->GetAppearanceSet()->GetRowHeight(const_cast<CTKPTabManager*>(this))
                            : 0;
        return GetItemCount() * row;
    }
    int length = 0;
    for (CTKPTabManagerItem* item : m_arrItems)
        length += item->m_nLength;
    return length;
}

void CTKPTabManager::EnsureVisible(CTKPTabManagerItem* item)
{
    if (CTKPTabPainter* painter = GetPaintManager())
        painter->EnsureVisible(this, item);
}

CTKPTabManagerItem* CTKPTabManager::HitTest(CPoint point) const
{
    if (!m_rcControl.PtInRect(point))
        return nullptr;
    // Scrolled tabs can have rectangles reaching beyond the header, so points outside it are
    // refused. An empty header rectangle switches this test off.
    if (!m_rcHeader.IsRectEmpty() && !m_rcHeader.PtInRect(point))
        return nullptr;
    for (CTKPTabManagerItem* item : m_arrItems)
        if (item->m_rcItem.PtInRect(point) && item->m_bEnabled && item->m_bVisible)
            return item;
    return nullptr;
}

CTKPTabManagerItem* CTKPTabManager::FindNextItem(int index, int step) const
{
    // The search starts beside the given index, which is why Home passes -1 and End passes the
    // item count. It does not wrap: from tab 1 with tab 2 disabled, a step of 1 finds tab 3, or
    // null if there is none.
    for (index += step; index >= 0 && index < GetItemCount(); index += step) {
        CTKPTabManagerItem* item = m_arrItems[static_cast<size_t>(index)];
        if (item->m_bVisible && item->m_bEnabled)
            return item;
        // A step of 0 would look at the same tab for ever.
        if (step == 0)
            break;
    }
    return nullptr;
}

BOOL CTKPTabManager::PerformKeyDown(HWND hwnd, UINT key)
{
    if (m_arrItems.empty())
        return FALSE;
    // In a mirrored window the tabs run from right to left, so the two keys are exchanged to keep
    // matching what is seen.
    if (hwnd && (::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)) {
        if (key == VK_LEFT)
            key = VK_RIGHT;
        else if (key == VK_RIGHT)
            key = VK_LEFT;
    }
    const int position = GetPosition();
    const BOOL horizontal = position == 0 || position == 2;
    const int index = m_pSelected ? m_pSelected->m_nIndex : -1;
    switch (key) {
    case VK_HOME: OnKeyboardSelect(FindNextItem(-1, 1)); return TRUE;
    case VK_END: OnKeyboardSelect(FindNextItem(GetItemCount(), -1)); return TRUE;
    case VK_LEFT:
    case VK_UP:
        // Comparing the two flags picks the key that fits the strip: Left when it is horizontal,
        // Up when it is vertical. The key of the other direction is reported as handled but moves
        // nothing.
        if ((key == VK_LEFT) == horizontal && m_pSelected && index > 0)
            OnKeyboardSelect(FindNextItem(index, -1));
        return TRUE;
    case VK_RIGHT:
    case VK_DOWN:
        if ((key == VK_RIGHT) == horizontal && m_pSelected && index < GetItemCount() - 1)
            OnKeyboardSelect(FindNextItem(index, 1));
        return TRUE;
    default: return FALSE;
    }
}

BOOL CTKPTabManager::PerformClick(HWND hwnd, CPoint point, BOOL navigateButtonsOnly)
{
    // Buttons are tested before the tabs, so a tab lying under one is not hit. A disabled button
    // still uses up the click. Buttons that are not placed have an empty rectangle and cannot
    // match.
    for (CTKPTabNavigateButton* button : m_arrNavigateButtons) {
        if (button->m_rcButton.PtInRect(point)) {
            button->PerformClick(hwnd, point);
            return TRUE;
        }
    }
    if (navigateButtonsOnly)
        return FALSE;
    CTKPTabManagerItem* item = HitTest(point);
    if (!item)
        return FALSE;
    if (IsAllowReorder())
        ReOrder(hwnd, point, item);
    else
        OnItemClick(item);
    return TRUE;
}

void CTKPTabManager::ReOrder(HWND hwnd, CPoint point, CTKPTabManagerItem* item)
{
    CTKPTabManagerItem* previous = m_pSelected;
    // The selection is set directly for the duration of the drag, bypassing SetSelectedItem, so
    // the tab looks selected without the page changing or the owner being told.
    m_pSelected = item;
    CTKPTabPainter* painter = GetPaintManager();
    if (painter && painter->m_bHotTracking)
        m_pHighlighted = item;
    Reposition();
    // These slots are recorded once and stay fixed during the drag. Testing against the live
    // rectangles could make tabs of different widths swap back and forth under a still pointer.
    std::vector<CRect> rects;
    for (CTKPTabManagerItem* each : m_arrItems)
        rects.push_back(each->m_rcItem);
    ::SetCapture(hwnd);
    CPoint last = point;
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // The capture has gone elsewhere, so the message is passed on to its target before the
        // loop ends.
        if (::GetCapture() != hwnd) {
            ::DispatchMessageW(&msg);
            break;
        }
        if (msg.message == WM_LBUTTONUP || EndsLoop(msg, hwnd))
            break;
        if (msg.message == WM_KEYDOWN)
            continue;
        if (msg.message == WM_MOUSEMOVE) {
            // The casts to short keep the sign: with the mouse captured, a pointer left of the
            // window gives a negative x, which LOWORD alone would turn into a large positive
            // number.
            last = CPoint(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            for (size_t i = 0; i < rects.size() && i < m_arrItems.size(); i++) {
                if (static_cast<int>(i) == item->m_nIndex || !rects[i].PtInRect(last))
                    continue;
                // This exchanges two tabs rather than shifting the ones between: dragging tab 0
                // straight onto slot 2 puts the old tab 2 first and leaves tab 1 in place.
                // OnItemsChanged then updates the item's index for the next move.
                std::swap(m_arrItems[i], m_arrItems[static_cast<size_t>(item->m_nIndex)]);
                OnItemsChanged();
                break;
            }
            continue;
        }
        ::DispatchMessageW(&msg);
    }
    // The loop has consumed the quit message, so it is posted again for the outer message loop.
    if (msg.message == WM_QUIT)
        ::PostQuitMessage(static_cast<int>(msg.wParam));
    if (::GetCapture() == hwnd)
        ::ReleaseCapture();
    PerformMouseMove(hwnd, last);
    // The earlier selection is put back first, so that OnItemClick handles the dragged tab as an
    // ordinary click and the page change happens there.
    m_pSelected = previous;
    OnItemClick(item);
}

void CTKPTabManager::PerformMouseMove(HWND hwnd, CPoint point)
{
    HWND top = hwnd ? ::GetAncestor(hwnd, GA_ROOT) : nullptr;
    // The point (-1, -1) stands for the pointer having left and skips these tests, so hot states
    // are cleared even in an inactive window or while the mouse is locked.
    if (point.x != -1 || point.y != -1) {
        if (!top || ::GetActiveWindow() != top || IsMouseLocked())
            return;
    }
    CTKPTabPainter* painter = GetPaintManager();
    if (painter && painter->m_bHotTracking) {
        CTKPTabManagerItem* hot = HitTest(point);
        // Redrawing is limited to an actual change of the hot tab, as this runs on every mouse
        // move.
        if (hot != m_pHighlighted) {
            m_pHighlighted = hot;
            RedrawControl();
            if (hot && hwnd)
                TrackLeave(hwnd);
        }
    }
    for (CTKPTabNavigateButton* button : m_arrNavigateButtons) {
        const BOOL inside = button->m_rcButton.PtInRect(point);
        if (button->m_bHot && !inside) {
            button->m_bHot = FALSE;
            RedrawControl();
        } else if (!button->m_bHot && inside && button->m_bEnabled) {
            button->m_bHot = TRUE;
            RedrawControl();
            if (hwnd)
                TrackLeave(hwnd);
        }
    }
}

int CTKPTabManager::PerformToolHitTest(HWND hwnd, CTKPTabManagerItem* item, TOOLINFOW* ti) const
{
    CTKPTabPainter* painter = GetPaintManager();
    // A result of -1 means no tooltip. Otherwise the item index is returned and also serves as the
    // tool's id, so moving to another tab counts as a different tool.
    if (!item || !painter || painter->m_nToolTipMode == 0)
        return -1;
    // Mode 2: only tabs the layout had to shorten.
    if (painter->m_nToolTipMode == 2 && item->m_nLength >= item->m_nContentLength)
        return -1;
    CString tooltip = GetItemTooltip(item);
    if (tooltip.IsEmpty())
        return -1;
    CTKPToolTipController::FillToolInfo(ti, hwnd, item->m_rcItem, static_cast<UINT_PTR>(item->m_nIndex), tooltip,
                                        item->GetCaption(), tooltip);
    return item->m_nIndex;
}

// --- Navigation buttons ------------------------------------------------------------------------

CTKPTabNavigateButton::CTKPTabNavigateButton(CTKPTabManager* manager, int id, int displayMode)
    : m_nId(id), m_nDisplayMode(displayMode), m_pManager(manager)
{
}

void CTKPTabNavigateButton::AdjustWidth(int* length)
{
    const int position = m_pManager->GetPosition();
    const int size = position == 1 || position == 3 ? m_nHeight : m_nWidth;
    // Reserves room for buttons known to be shown: those in mode 2, and the close button in mode 1
    // while the selected tab can be closed. Scroll buttons in mode 1 are left out, since they
    // depend on the length of the tabs.
    if (m_nDisplayMode == 2 || (m_nId == 2 && m_nDisplayMode == 1 && m_pManager->IsNavigateButtonAllowed(this)))
        *length -= size;
}

BOOL CTKPTabNavigateButton::ShouldPlace(CRect header) const
{
    if (m_nId == 2) {
        if (m_nDisplayMode == 0)
            return FALSE;
        return m_nDisplayMode == 2 || m_pManager->IsNavigateButtonAllowed(this);
    }
    // Display mode 0 hides a button and mode 2 shows it; mode 1 decides by need. For the scroll
    // buttons layout 4 overrides even mode 2, while layout 1 rules out just the automatic case.
    if (m_pManager->GetLayout() == 4 || m_nDisplayMode == 0)
        return FALSE;
    if (m_nDisplayMode == 2)
        return TRUE;
    if (m_pManager->GetLayout() == 1)
        return FALSE;
    const int position = m_pManager->GetPosition();
    const int available = position == 1 || position == 3 ? header.Height() : header.Width();
    CTKPTabPainter* painter = m_pManager->GetPaintManager();
    const int marginLeft = painter && painter->GetAppearanceSet() ? painter->GetAppearanceSet()->GetHeaderMargin().left : 0;
    // With length 300, offset -50, margin 2 and 200 available, 300 - 50 - 2 - 1 = 247 exceeds 200,
    // so the buttons appear. The offset test keeps them once scrolled, even if the rest now fits,
    // so the user can get back to the start.
    return m_pManager->GetItemsLength() + m_pManager->GetScrollOffset() - marginLeft - 1 > available ||
           m_pManager->GetScrollOffset() < 0;
}

void CTKPTabNavigateButton::Layout(CRect* header)
{
    const int position = m_pManager->GetPosition();
    const int available = position == 1 || position == 3 ? header->Height() : header->Width();
    if (m_nId == 0)
        m_bEnabled = m_pManager->GetScrollOffset() < 0;
    else if (m_nId == 1)
        m_bEnabled = m_pManager->GetItemsLength() + m_pManager->GetScrollOffset() > available - 28;
    if (!ShouldPlace(*header)) {
        // An empty rectangle is how a button is hidden: Draw skips it and hit tests fail. The
        // header is left uncut.
        m_rcButton.SetRectEmpty();
        return;
    }
    if (position == 0 || position == 2) {
        const int centre = (header->top + header->bottom) / 2;
        m_rcButton.SetRect(header->right - m_nWidth, centre + 7 - m_nHeight, header->right, centre + 7);
        // Each placed button shortens the header from its far end, so the next one lands beside it
        // and the tabs get what remains. The order of the calls therefore fixes the order on
        // screen.
        header->right -= m_nWidth;
    } else {
        const int centre = (header->left + header->right) / 2;
        m_rcButton.SetRect(centre - 7, header->bottom - m_nHeight, centre + 7, header->bottom);
        header->bottom -= m_nHeight;
    }
}

void CTKPTabNavigateButton::PerformClick(HWND hwnd, CPoint point)
{
    // An existing capture means another drag or press is in progress, and starting a second loop
    // inside it would take the mouse away from it.
    if (::GetCapture() || !m_bEnabled)
        return;
    ::SetCapture(hwnd);
    DWORD lastRepeat = ::GetTickCount();
    m_bPressed = TRUE;
    m_pManager->RedrawControl();
    MSG msg{};
    BOOL released = FALSE;
    for (;;) {
        // Held down, the button repeats every 20 ms while it is enabled,
        // wherever the pointer is.
        if (::GetTickCount() - lastRepeat > 20 && m_bEnabled) {
            OnExecute(TRUE);
            lastRepeat = ::GetTickCount();
        }
        // Peeking without removing lets the loop keep its repeat timing when no input comes. After
        // 5 ms since the last repeat the wait is at most 16 ms.
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // Nothing queued: wait for input, but no longer than until the next repeat is due.
            const DWORD since = ::GetTickCount() - lastRepeat;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, since > 20 ? 0 : 21 - since, QS_ALLINPUT);
            continue;
        }
        if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Whoever took the capture gets this message; the button is not released.
        if (::GetCapture() != hwnd) {
            ::DispatchMessageW(&msg);
            break;
        }
        if (msg.message == WM_LBUTTONUP) {
            released = TRUE;
            break;
        }
        if (EndsLoop(msg, hwnd))
            break;
        if (msg.message == WM_KEYDOWN)
            continue;
        if (msg.message == WM_MOUSEMOVE) {
            point = CPoint(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            const BOOL inside = m_rcButton.PtInRect(point);
            // The button looks pressed just while the pointer is over it: dragging off lifts it,
            // coming back presses it again. Both sides are normalised so that redraws happen on a
            // real change alone.
            if ((inside != FALSE) != (m_bPressed != FALSE)) {
                m_bPressed = inside;
                m_pManager->RedrawControl();
            }
            continue;
        }
        ::DispatchMessageW(&msg);
    }
    // Saved before the flag is cleared, since it decides below whether the release happened over
    // the button.
    const BOOL pressed = m_bPressed;
    if (::GetCapture() == hwnd)
        ::ReleaseCapture();
    m_bPressed = FALSE;
    m_bHot = m_rcButton.PtInRect(point);
    m_pManager->RedrawControl();
    // A click counts when the mouse was released over the button; losing the capture, Escape or a
    // right click ends the press without it. The capture and flags are settled beforehand because
    // the action may delete a tab and lay out the strip again.
    if (released && pressed)
        OnExecute(FALSE);
}

void CTKPTabNavigateButton::Draw(CDC* dc)
{
    if (m_rcButton.IsRectEmpty())
        return;
    CTKPTabPainter* painter = m_pManager->GetPaintManager();
    CRect symbol = m_rcButton;
    if (painter)
        painter->DrawNavigateButton(dc, this, symbol);
    // The painter has just left the symbol colour in the DC's text colour. It also receives the
    // symbol rectangle by reference, so it can shift the symbol.
    const COLORREF color = dc->GetTextColor();
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, color);
    CBrush brush;
    brush.CreateSolidBrush(color);
    CPen* oldPen = dc->SelectObject(&pen);
    // A disabled button gets a hollow outline in place of a filled symbol.
    CBrush* oldBrush = m_bEnabled ? dc->SelectObject(&brush) : static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
    DrawSymbol(dc, symbol);
    // The old objects go back before the local pen and brush are destroyed, as GDI objects must
    // not be deleted while selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CTKPTabNavigateLeftButton::DrawSymbol(CDC* dc, CRect rect)
{
    const CPoint c = rect.CenterPoint();
    const int position = m_pManager->GetPosition();
    POINT points[3];
    // The arrow points up on vertical strips and left on horizontal ones. Around a centre of (20,
    // 10) the horizontal points are (22, 5), (18, 9) and (22, 13), with the tip at x 18.
    if (position == 1 || position == 3)
        points[0] = {c.x - 5, c.y + 2}, points[1] = {c.x - 1, c.y - 2}, points[2] = {c.x + 3, c.y + 2};
    else
        points[0] = {c.x + 2, c.y - 5}, points[1] = {c.x - 2, c.y - 1}, points[2] = {c.x + 2, c.y + 3};
    dc->Polygon(points, 3);
}

void CTKPTabNavigateLeftButton::OnExecute(BOOL repeat)
{
    // Scrolling happens on the timed repeats during the press, so the final call on release is
    // ignored and adds no extra step.
    if (repeat)
        m_pManager->OnScroll(FALSE);
}

void CTKPTabNavigateRightButton::DrawSymbol(CDC* dc, CRect rect)
{
    const CPoint c = rect.CenterPoint();
    const int position = m_pManager->GetPosition();
    POINT points[3];
    if (position == 1 || position == 3)
        points[0] = {c.x - 5, c.y - 2}, points[1] = {c.x - 1, c.y + 2}, points[2] = {c.x + 3, c.y - 2};
    else
        points[0] = {c.x - 2, c.y - 5}, points[1] = {c.x + 2, c.y - 1}, points[2] = {c.x - 2, c.y + 3};
    dc->Polygon(points, 3);
}

void CTKPTabNavigateRightButton::OnExecute(BOOL repeat)
{
    if (repeat)
        m_pManager->OnScroll(TRUE);
}

void CTKPTabNavigateCloseButton::DrawSymbol(CDC* dc, CRect r)
{
    // Each diagonal is drawn twice, one pixel apart, to make the cross two pixels thick. LineTo
    // leaves out its end point, which the end coordinates allow for.
    dc->MoveTo(r.left + 3, r.top + 3);
    dc->LineTo(r.right - 4, r.bottom - 5);
    dc->MoveTo(r.left + 4, r.top + 3);
    dc->LineTo(r.right - 3, r.bottom - 5);
    dc->MoveTo(r.left + 3, r.bottom - 6);
    dc->LineTo(r.right - 4, r.top + 2);
    dc->MoveTo(r.left + 4, r.bottom - 6);
    dc->LineTo(r.right - 3, r.top + 2);
}

void CTKPTabNavigateCloseButton::OnExecute(BOOL repeat)
{
    // The reverse of the scroll buttons: repeats are ignored, so holding the button down closes
    // nothing and a release over it closes one tab.
    if (!repeat)
        m_pManager->OnNavigateButtonClick(2);
}
