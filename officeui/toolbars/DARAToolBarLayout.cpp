// How the toolbar measures itself, wraps its buttons into rows, places
// them (hiding what does not fit behind the customize button) and paints.
#include "officeui/controls/DARATabWnd.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARAReBar.h"
#include "officeui/frames/DARADockBar.h"
#include "officeui/frames/DARADockBarRow.h"
#include "officeui/toolbars/DARADropDownToolBar.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>

namespace {

// Pixels between two rows. Measuring in CalcSize, breaking in WrapToolBar, placing in
// AdjustLocations and the separator band in GetSeparatorPaintRect all add this same gap, so they
// must go on sharing it. With rows 22 high, the rows start at 0, 27 and 54, and three rows need 76
// pixels.
constexpr int kRowGap = 5;
// Stands for "no limit" as a width or height. CalcLayout also returns it as the length of a
// stretched bar, and ResizeToContent compares against exactly this value to recognise one, so both
// places have to use the same constant.
constexpr int kUnlimited = 0x7FFF;

CSize LookExtraSize()
{
    CSize extra(0, 0);
    CDARAVisualManager::GetInstance()->GetButtonExtraSize(&extra);
    return extra;
}

}  // namespace

// A bar with locked sizes answers from its own members, the others from the statics they share. In
// both cases m_bFollowsLargeIcons picks the "Now" variant over the plain one.
CSize CDARAToolBar::GetButtonSize() const
{
    if (HasLockedSizes())
        return m_bFollowsLargeIcons ? m_sizeOwnButtonNow : m_sizeOwnButton;
    return m_bFollowsLargeIcons ? s_sizeButtonNow : s_sizeButton;
}

CSize CDARAToolBar::GetImageSize() const
{
    if (HasLockedSizes())
        return m_bFollowsLargeIcons ? m_sizeOwnImageNow : m_sizeOwnImage;
    return m_bFollowsLargeIcons ? s_sizeImageNow : s_sizeImage;
}

// Once MeasureTallestButton has switched on the uniform height, the stored value wins over
// everything else. Otherwise a row is never lower than the text of the current orientation:
// buttons 22 high with text 25 high give rows of 25.
int CDARAToolBar::GetRowHeight() const
{
    if (m_bUniformRowHeight)
        return m_nUniformRowHeight;
    const CSize extra = UsesButtonExtraSize() ? LookExtraSize() : CSize(0, 0);
    const int h = m_bIsMenu ? (s_sizeMenuButton.cy > 0 ? s_sizeMenuButton.cy : s_sizeButton.cy)
                            : GetButtonSize().cy + extra.cy;
    CDARAGlobals& g = DARAGlobals();
    return (std::max)(h, IsHorizontal() ? g.m_nTextHeight : g.m_nTextHeightVert);
}

// Menu bars fall back to the shared toolbar button width while no positive menu button width is
// set, and they get no extra size from the look.
int CDARAToolBar::GetColumnWidth() const
{
    const CSize extra = UsesButtonExtraSize() ? LookExtraSize() : CSize(0, 0);
    if (m_bIsMenu)
        return s_sizeMenuButton.cx > 0 ? s_sizeMenuButton.cx : s_sizeButton.cx;
    return GetButtonSize().cx + extra.cx;
}

// Returns the font that was selected before. The caller has to select it back before the DC goes
// away.
CFont* CDARAToolBar::SelectOrientationFont(CDC& dc)
{
    CDARAGlobals& g = DARAGlobals();
    return dc.SelectObject(IsHorizontal() ? &g.m_fontRegular : &g.m_fontVert);
}

// Measures the buttons with the wraps they carry now, without moving anything. A horizontal layout
// honours m_bWrap, while a vertical one stacks the buttons in a single column and ignores it. The
// result excludes the borders, which CalcLayout adds afterwards. An empty bar measures as one
// button, so it never shrinks to nothing.
CSize CDARAToolBar::CalcSize(BOOL bVertDock)
{
    const CSize extra = UsesButtonExtraSize() ? LookExtraSize() : CSize(0, 0);
    if (GetCount() == 0)
        return GetButtonSize() + extra;
    CClientDC dc(this);
    CFont* oldFont = SelectOrientationFont(dc);
    const int column = GetColumnWidth(), row = GetRowHeight();
    CSize result(column, row);
    // The one pixel of lead-in along the bar matches the start position in AdjustLocations.
    // Without it the last button would come out one pixel short of room.
    int x = bVertDock ? 0 : 1, y = bVertDock ? 1 : 0;
    BOOL rowStart = TRUE;
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        // A floating bar wraps instead of hiding buttons, so the customize button takes no part in
        // its size.
        if (button == m_pChevron && IsFloating())
            continue;
        CSize defaultSize(column, row);
        // Under a uniform height the row may be taller than a normal button, so each button is
        // offered the standard height first and its answer is then replaced by the common height.
        if (m_bUniformRowHeight)
            defaultSize.cy = GetButtonSize().cy + extra.cy;
        CSize size = button->CalculateSize(&dc, defaultSize, !bVertDock);
        if (m_bUniformRowHeight)
            size.cy = m_nUniformRowHeight;
        if (!button->IsVisible())
            size = CSize(0, 0);  // hidden by the user: takes no room
        if (!bVertDock) {
            // A separator that starts a row or ends one takes no room along the row. One that ends
            // a row is painted in the gap below it instead.
            if (button->IsSeparator() && (rowStart || button->m_bWrap))
                size = CSize(0, 0);
            x += size.cx;
            result.cx = (std::max)(result.cx, static_cast<LONG>(x));
            result.cy = (std::max)(result.cy, static_cast<LONG>(y + size.cy));
            rowStart = FALSE;
            if (button->m_bWrap) {
                y += row + kRowGap;
                x = 1;
                rowStart = TRUE;
            }
        } else {
            result.cx = (std::max)(result.cx, size.cx);
            y += size.cy;
            result.cy = (std::max)(result.cy, static_cast<LONG>(y));
        }
    }
    dc.SelectObject(oldFont);
    return result;
}

// Breaks the buttons into rows greedily, stores the breaks in m_bWrap and returns the number of
// rows. Old breaks are cleared on the way, so each call starts afresh. With 100 pixels and three
// buttons of 40, the third would reach 120, so the second gets the break and the result is 2.
// Negative column or row sizes mean that the bar's own are used.
int CDARAToolBar::WrapToolBar(int nWidth, int nHeight, CDC* pDC, int nColumnWidth, int nRowHeight)
{
    CClientDC clientDC(this);
    CFont* oldFont = nullptr;
    if (!pDC) {
        oldFont = SelectOrientationFont(clientDC);
        pDC = &clientDC;
    }
    if (nColumnWidth < 0 || nRowHeight < 0) {
        nColumnWidth = GetColumnWidth();
        nRowHeight = GetRowHeight();
    }
    // A docked bar keeps room for the customize button in its width before any button is counted.
    if (m_pChevron && !IsFloating())
        nWidth -= m_pChevron->CalculateSize(pDC, CSize(nColumnWidth, nRowHeight), TRUE).cx;
    int y = 0, rowWidth = 0, rows = 0;
    CDARAToolbarButton* previous = nullptr;
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        button->m_bWrap = FALSE;
        if (button == m_pChevron)
            break;
        // Skipped buttons never become "previous", so a break always lands on a button the user
        // can see.
        if (!button->IsVisible())
            continue;
        CSize size = button->CalculateSize(pDC, CSize(nColumnWidth, nRowHeight), TRUE);
        // A separator at the start of a row is counted as zero wide, which also leaves the row
        // counted as empty for what follows.
        if (button->IsSeparator() && rowWidth == 0)
            size = CSize(0, 0);
        // A separator never moves to a new row. It stays at the end of the old one and, being the
        // previous button, receives the break, which turns it into the line between the rows.
        // Because a previous button is required, the first button stays put even at width 0.
        // Docked bars open another row only while it fits below nHeight; floating bars have no
        // such limit.
        if (rowWidth + size.cx > nWidth && !button->IsSeparator() && previous &&
            (IsFloating() || y + size.cy < nHeight)) {
            previous->m_bWrap = TRUE;
            y += size.cy + kRowGap;
            ++rows;
            rowWidth = 0;
        }
        previous = button;
        rowWidth += size.cx;
    }
    if (oldFont)
        clientDC.SelectObject(oldFont);
    return rows + 1;
}

// Chooses the wraps for a wanted length, which is a height when bVert is set and a width
// otherwise. Only m_bWrap changes here; callers read the resulting size from CalcSize.
void CDARAToolBar::SizeToolBar(int nLength, BOOL bVert)
{
    if (bVert) {
        WrapToolBar(kUnlimited, kUnlimited);
        // Starting from one column, the width grows until the rows fit into the height. For ten
        // floating buttons of 23 by 22 and a height of 60, the heights run 265, 130, 103, 76 and
        // 49, so the search stops at 115 pixels with two rows. If a single row already reaches the
        // height, it stays a single row.
        if (CalcSize(FALSE).cy < nLength) {
            const int step = GetColumnWidth();
            for (int width = step; width < kUnlimited; width += step) {
                WrapToolBar(width, kUnlimited);
                if (CalcSize(FALSE).cy <= nLength)
                    break;
            }
        }
        WrapToolBar(CalcSize(FALSE).cx, kUnlimited);
        return;
    }
    const int rowsAtLength = WrapToolBar(nLength, kUnlimited);
    // When width 0 gives the same number of rows, narrowing the bar cannot change the count and
    // there is nothing to search for.
    if (WrapToolBar(0, kUnlimited) != rowsAtLength) {
        // Binary search for the narrowest width that still gives the same number of rows. high
        // always gives that count and low a different one, so the loop ends once they are
        // neighbours. Three floating buttons of 40 at length 110 make two rows, and the search
        // closes in on 80.
        int low = 0, high = nLength;
        while (low < high) {
            const int mid = (low + high) / 2;
            if (WrapToolBar(mid, kUnlimited) == rowsAtLength) {
                high = mid;
            } else if (low == mid) {
                // With low and high one apart, mid rounds down to low, and without this exit the
                // loop would run forever.
                break;
            } else {
                low = mid;
            }
        }
        // The last probe may have been a width that failed, so the wraps are set again for the
        // width that was found.
        WrapToolBar(high, kUnlimited);
    } else {
        WrapToolBar(nLength, kUnlimited);
    }
    WrapToolBar(CalcSize(FALSE).cx, kUnlimited);
}

// Finds the height of the tallest button with text below its image and switches the uniform row
// height on if that exceeds a standard button. The flag makes GetRowHeight return
// m_nUniformRowHeight, so every caller must store the result there before measuring anything else.
int CDARAToolBar::MeasureTallestButton()
{
    // Cleared before the early exit, so vertical bars and bars without text below go back to
    // normal row heights.
    m_bUniformRowHeight = FALSE;
    if (!IsHorizontal() || !m_bTextUnderImages || !GetSafeHwnd())
        return 0;
    CClientDC dc(this);
    CFont* oldFont = SelectOrientationFont(dc);
    const CSize extra = LookExtraSize();
    const CSize standard = GetButtonSize() + extra;
    int tallest = 0;
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        if (button->m_bTextBelow)
            tallest = (std::max)(tallest, static_cast<int>(button->CalculateSize(&dc, standard, TRUE).cy));
    }
    dc.SelectObject(oldFont);
    m_bUniformRowHeight = standard.cy < tallest;
    return tallest;
}

// Wraps the buttons for the requested mode, measures them and returns the outer size including
// borders. The steps depend on each other: the uniform height has to be known before wrapping, and
// the wraps before CalcSize.
CSize CDARAToolBar::CalcLayout(DWORD dwMode, int nLength)
{
    // The customize button has to be measured as present first. Whether it can collapse is decided
    // below.
    if (m_pChevron)
        m_pChevron->m_bCollapsed = FALSE;
    m_nUniformRowHeight = MeasureTallestButton();
    const BOOL horizontalMode = (dwMode & LM_HORZ) != 0;
    // A fixed-size bar keeps the wraps it already has and is only measured.
    if (!(m_dwStyle & CBRS_SIZE_FIXED)) {
        if (!(m_dwStyle & CBRS_SIZE_DYNAMIC)) {
            SizeToolBar(horizontalMode ? kUnlimited : 0);
        } else if (dwMode & LM_MRUWIDTH) {
            SizeToolBar(m_nMRULength);
        } else if (dwMode & LM_HORZDOCK) {
            SizeToolBar(kUnlimited);
        } else if (dwMode & LM_VERTDOCK) {
            SizeToolBar(0);
        } else if (nLength != -1) {
            // nLength is an outer length, while SizeToolBar works on the room for buttons, so the
            // border along the matching axis comes off first.
            const CSize borders = BorderSize(horizontalMode);
            const BOOL isHeight = (dwMode & LM_LENGTHY) != 0;
            SizeToolBar(nLength - (isHeight ? borders.cy : borders.cx), isHeight);
        } else {
            SizeToolBar(IsFloating() ? m_nMRULength : (horizontalMode ? kUnlimited : 0));
        }
    }
    CSize size = CalcSize(!horizontalMode);
    // The hidden list still holds what the last AdjustLocations put there. With nothing hidden and
    // no customize command, the customize button has nothing to offer, so the bar is measured
    // again with it collapsed.
    if (m_pChevron && m_pChevron->m_uiCustomizeCmdId == 0 && m_pChevron->GetHiddenButtons().empty()) {
        m_pChevron->m_bCollapsed = TRUE;
        size = CalcSize(!horizontalMode);
    }
    // Stored before the borders are added, because the LM_MRUWIDTH branch hands this value to
    // SizeToolBar without taking borders off.
    if ((dwMode & LM_COMMIT) && IsFloating() && (m_dwStyle & CBRS_SIZE_DYNAMIC) && horizontalMode)
        m_nMRULength = size.cx;
    size += BorderSize(horizontalMode);
    if (dwMode & LM_STRETCH) {
        if (horizontalMode)
            size.cx = (std::max)(size.cx, static_cast<LONG>(kUnlimited));
        else
            size.cy = (std::max)(size.cy, static_cast<LONG>(kUnlimited));
    }
    RebuildMnemonicMap();
    return size;
}

// Works like CalcLayout for one explicit length, but returns the size without borders. The length
// is remembered only while the bar is in no dock row, so docking does not overwrite the floating
// length.
CSize CDARAToolBar::CalcSizeForLength(int nLength, BOOL bLengthIsHeight)
{
    if (m_pChevron)
        m_pChevron->m_bCollapsed = FALSE;
    m_nUniformRowHeight = MeasureTallestButton();
    SizeToolBar(nLength, bLengthIsHeight);
    const CSize size = CalcSize(!IsHorizontal());
    if (!GetDockBarRow())
        m_nMRULength = IsHorizontal() ? size.cx : size.cy;
    return size;
}

CSize CDARAToolBar::BorderSize(BOOL bHorz) const
{
    // The non-client area round the buttons: borders and gripper.
    CRect inside(0, 0, 0, 0);
    // Starting from an empty rectangle, the inset turns its width and height negative, and the
    // sign is flipped to get the border size. Borders of 3 on the left and right give a width of
    // -6 and so a result of 6.
    CalcInsideRect(inside, bHorz);
    return CSize(-inside.Width(), -inside.Height());
}

CSize CDARAToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    return CalcLayout((bStretch ? LM_STRETCH : 0) | (bHorz ? LM_HORZ : 0), -1);
}

// Gives each button its rectangle within the present client area and collects those that do not
// fit in the customize button's hidden list. It relies on the wraps being set and the window
// having its final size, so it runs after sizing.
void CDARAToolBar::AdjustLocations()
{
    if (GetCount() == 0 || !GetSafeHwnd())
        return;
    const BOOL horz = IsHorizontal();
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    CFont* oldFont = SelectOrientationFont(dc);
    const int column = GetColumnWidth(), row = GetRowHeight();
    const int start = horz ? client.left + 1 : client.top + 1;
    int p = start, rowTop = client.top, rowWidth = 0;
    int rowFirst = 0;

    const BOOL chevronActive = m_pChevron && !IsFloating() && !s_bCustomizing;
    CSize chevronSize(0, 0);
    if (chevronActive) {
        // The list is rebuilt from nothing on each pass; otherwise buttons that fit again after
        // the bar grew would stay in it.
        m_pChevron->GetHiddenButtons().clear();
        const BOOL collapsed = m_pChevron->m_bCollapsed;
        // Opened for the measurement only, so that the reserved room is its full size, and then
        // put back to the state CalcLayout chose.
        m_pChevron->m_bCollapsed = FALSE;
        chevronSize = m_pChevron->CalculateSize(&dc, horz ? CSize(column, client.Height())
                                                           : CSize(client.Width(), row), horz);
        m_pChevron->m_bCollapsed = collapsed;
    }
    BOOL previousVisibleSeparator = TRUE;  // a separator may not start the bar
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        if (button == m_pChevron)
            break;
        CSize size = button->CalculateSize(&dc, CSize(column, row), horz);
        if (button->m_bTextBelow && horz)
            size.cy = row;
        if (!button->IsVisible())
            size = CSize(0, 0);
        // Drops separators at the start of the bar or of a row and those directly after another
        // shown separator, so that hidden buttons do not leave two lines side by side.
        if (button->IsSeparator() && (p == start || previousVisibleSeparator))
            size = CSize(0, 0);
        CRect rect = horz ? CRect(p, rowTop, p + size.cx, rowTop + size.cy)
                          : CRect(client.left, p, client.left + size.cx, p + size.cy);
        BOOL hidden = FALSE;
        if (chevronActive) {
            // The last button before the customize button may use the reserved room, provided
            // nothing is hidden yet and there is no customize command. With a right edge at 100
            // and 12 pixels reserved, the other buttons must end by 88, but this one may reach
            // 100.
            const BOOL beforeChevron = i + 1 < GetCount() && GetButton(i + 1) == m_pChevron;
            const BOOL reserve = !(beforeChevron && m_pChevron->m_uiCustomizeCmdId == 0 &&
                                   m_pChevron->GetHiddenButtons().empty());
            const CSize reserved = reserve ? chevronSize : CSize(0, 0);
            if (horz ? rect.right > client.right - reserved.cx : rect.bottom > client.bottom - reserved.cy) {
                hidden = TRUE;
                m_pChevron->GetHiddenButtons().push_back(button);
                rect.SetRectEmpty();
            }
        }
        // The position advances only past buttons that were placed, so a later, narrower button
        // can still take the room a hidden one left.
        if (!hidden) {
            p = horz ? rect.right : rect.bottom;
            rowWidth += rect.Width();
            if (size.cx > 0 || size.cy > 0)
                previousVisibleSeparator = button->IsSeparator();
        }
        // Buttons are told about showing and moving only when something really changed, which
        // keeps repeated layouts from notifying them for nothing.
        if (button->m_bOverflowHidden != hidden) {
            button->m_bOverflowHidden = hidden;
            button->OnShow(!hidden);
        }
        if (button->m_rect != rect) {
            button->m_rect = rect;
            button->OnMove();
        }
        const BOOL last = i + 1 >= GetCount() || GetButton(i + 1) == m_pChevron;
        if (horz && (button->m_bWrap || last)) {
            // On a floating bar with text under the images, each finished row is centred. The
            // shift needs the whole row's width, so it happens after its last button. A right edge
            // at 200, a start at 1 and a row width of 139 give a shift of 30.
            const int free = (client.right - rowWidth - start) / 2;
            if (IsFloating() && m_bTextUnderImages && free > 0) {
                for (int j = rowFirst; j <= i; ++j) {
                    if (!GetButton(j)->m_rect.IsRectEmpty())
                        GetButton(j)->m_rect.OffsetRect(free, 0);
                }
            }
            rowTop += row + kRowGap;
            rowWidth = 0;
            p = start;
            rowFirst = i + 1;
            // A new row counts as following a separator, so it cannot begin with one.
            previousVisibleSeparator = TRUE;
        }
    }
    if (m_pChevron) {
        // The customize button sits at the far end of the bar, and only if it has a command or
        // hidden buttons to offer. Otherwise it gets an empty rectangle and is marked hidden.
        const BOOL shown = chevronActive &&
                           (m_pChevron->m_uiCustomizeCmdId != 0 || !m_pChevron->GetHiddenButtons().empty());
        CRect rect(0, 0, 0, 0);
        if (shown) {
            rect = horz ? CRect(client.right - chevronSize.cx, client.top, client.right - 1, client.bottom)
                        : CRect(client.left, client.bottom - 1 - chevronSize.cy, client.right, client.bottom - 1);
        }
        m_pChevron->m_rect = rect;
        m_pChevron->m_bOverflowHidden = !shown;
    }
    dc.SelectObject(oldFont);
    UpdateTooltips();
    Invalidate();
}

// In a rebar the band holds the size and the control places the bar.
void CDARAToolBar::SizeReBarBand(CDARAReBar* pReBar)
{
    const int index = CDARAReBar::FindBandOfChild(pReBar->GetSafeHwnd(), GetSafeHwnd());
    if (index < 0)
        return;
    m_nUniformRowHeight = MeasureTallestButton();
    const CSize size = CalcSize(FALSE);
    REBARBANDINFOW band{};
    band.cbSize = static_cast<UINT>(DARAGlobals().GetConstant80());
    band.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
    // The band may be squeezed down to a single button's width; AdjustLocations then hides what no
    // longer fits. The full width goes into cxIdeal instead. Negative values are cut to 0, because
    // as unsigned numbers they would become huge.
    band.cxMinChild = static_cast<UINT>((std::max)(0, static_cast<int>(s_sizeButton.cx)));
    band.cyMinChild = static_cast<UINT>((std::max)(0, static_cast<int>(size.cy) + m_cyTopBorder + m_cyBottomBorder));
    band.cxIdeal = static_cast<UINT>((std::max)(0, static_cast<int>(size.cx) + m_cxLeftBorder + m_cxRightBorder));
    pReBar->SendMessage(RB_SETBANDINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&band));
}

// Gives the window the size its buttons need and then lets the surroundings follow: the dock row,
// the floating frame or the main frame. Bars without a dock bar ask for a stretched layout.
void CDARAToolBar::ResizeToContent()
{
    CFrameWnd* top = GetTopLevelFrame();
    if (!GetSafeHwnd() || !top)
        return;
    const BOOL horz = IsHorizontal();
    CDARADockBar* dock = GetParentDockBar();
    CSize size = CalcFixedLayout(dock == nullptr, horz);
    CWnd* parent = GetParent();
    CRect parentClient(0, 0, 0, 0);
    if (parent)
        parent->GetClientRect(&parentClient);
    // kUnlimited marks a stretched side, not a real size, so it is replaced by the parent's client
    // size, cut to m_nStretchLimit unless that is 0.
    const BOOL stretchedWidth = size.cx == kUnlimited;
    const BOOL stretchedHeight = !stretchedWidth && size.cy == kUnlimited;
    if (stretchedWidth) {
        size.cx = parentClient.Width();
        if (m_nStretchLimit != 0)
            size.cx = (std::min)(static_cast<int>(size.cx), m_nStretchLimit);
    } else if (stretchedHeight) {
        size.cy = parentClient.Height();
        if (m_nStretchLimit != 0)
            size.cy = (std::min)(static_cast<int>(size.cy), m_nStretchLimit);
    }
    CRect window;
    GetWindowRect(&window);
    // On a tab the bar fills the tab area, whatever its buttons would need.
    if (auto* tabs = DYNAMIC_DOWNCAST(CDARATabWnd, parent)) {
        const CSize area = tabs->GetWndArea().Size();
        SetWindowPos(nullptr, 0, 0, area.cx, area.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (!(horz ? stretchedHeight : stretchedWidth) &&
               (horz ? size.cy != window.Height() : size.cx != window.Width())) {
        // The minimum size is left out while customizing, so the bar can follow its buttons down
        // to a smaller size.
        if (!s_bCustomizing) {
            CSize least;
            GetMinSize(least);
            size.cx = (std::max)(size.cx, least.cx);
            size.cy = (std::max)(size.cy, least.cy);
        }
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateVirtualRect();
    }
    // The frame's own layout sizes bars again: what it starts here is not
    // started once more from inside it.
    if (m_bFittingFrame)
        return;
    m_bFittingFrame = TRUE;
    CDARADockBarRow* row = GetDockBarRow();
    if (dock && row) {
        // Docked: the row becomes as thick as the bar, then the frame
        // lays itself out round the row.
        GetWindowRect(&window);
        if (s_bCustomizing) {
            UpdateVirtualRect(window.Size());
            row->ArrangeBars();
        }
        // The row takes the bar's thickness: its height when horizontal, its width when vertical.
        dock->ResizeRow(row, horz ? window.Height() : window.Width(), FALSE);
        if (!top->m_bInRecalcLayout)
            top->RecalcLayout();
    } else if (auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, parent)) {
        // Afloat, the bar's own frame fits round its new size.
        mini->SizeToContent();
        mini->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    } else if (!IsKindOf(RUNTIME_CLASS(CDARADropDownToolBar)) && !top->m_bInRecalcLayout) {
        top->RecalcLayout();
    }
    // Must be reached on every path after the flag was set. A return in between would leave it on,
    // and later size changes would no longer reach the frame.
    m_bFittingFrame = FALSE;
}

// Runs a complete layout in the order the steps need: text placement, then size, then button
// positions. MeasureTallestButton reads m_bTextBelow, and AdjustLocations reads the client area
// that the sizing step produced.
void CDARAToolBar::AdjustLayout()
{
    if (!GetSafeHwnd())
        return;
    const BOOL horz = IsHorizontal();
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        button->m_bTextBelow = !button->IsSeparator() && m_bTextUnderImages && horz;
    }
    if (auto* reBar = DYNAMIC_DOWNCAST(CDARAReBar, GetParent()))
        SizeReBarBand(reBar);
    else
        ResizeToContent();
    AdjustLocations();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

void CDARAToolBar::SetLayoutParameter(BOOL bTextLabels)
{
    if (m_bIsMenu)
        return;
    m_bTextUnderImages = bTextLabels;
    AdjustLayout();
}

// While a button is pressed, only that one is highlighted: with 2 hot and 4 pressed, button 4
// lights up and button 2 does not. Menu bars go by the hot index alone.
BOOL CDARAToolBar::IsButtonShownHot(int iButton) const
{
    if (s_bCustomizing && !m_bPrivate)
        return FALSE;
    if (m_bIsMenu)
        return iButton == m_nHotIndex;
    return (iButton == m_nHotIndex && m_nPressedIndex == -1) || iButton == m_nPressedIndex;
}

void CDARAToolBar::PaintSeparator(CDC* pDC, const CRect& rect, BOOL bHorz)
{
    // The look's flag asks for the line across a horizontal bar: vertical.
    CDARAVisualManager::GetInstance()->OnDrawSeparator(pDC, this, rect, bHorz);
}

// A separator that ends a row is drawn across the whole bar in the gap below it. If its own
// rectangle ends at 22, the line's area runs from 22 to 27.
CRect CDARAToolBar::GetSeparatorPaintRect(const CDARAToolbarButton* pButton, BOOL bHorz) const
{
    CRect rect = pButton->m_rect;
    if (pButton->m_bWrap && bHorz) {
        CRect client;
        GetClientRect(&client);
        rect = CRect(client.left, rect.bottom, client.right, rect.bottom + kRowGap);
    }
    return rect;
}

BOOL CDARAToolBar::PaintButton(CDC* pDC, CDARAToolbarButton* pButton, CDARAImageStrip* pImages, BOOL bHighlighted)
{
    if (!pButton->IsVisible() || pButton->IsHidden() || !pDC->RectVisible(&pButton->m_rect))
        return TRUE;
    // Strips are recognised by address. Images from a disabled strip already look disabled, so
    // greying them as well is turned off.
    const BOOL disabledImage = pImages && (pImages == &s_disabledImages || pImages == &s_largeDisabledImages ||
                                           pImages == &s_disabledMenuImages || pImages == &m_ownDisabledImages ||
                                           pImages == &m_ownLargeDisabledImages ||
                                           pImages == &m_ownDisabledMenuImages);
    pButton->OnDraw(pDC, pButton->m_rect, pImages, IsHorizontal(), s_bCustomizing && !s_bAltDragging && !m_bPrivate,
                    bHighlighted, m_bButtonBorders, m_bGreyDisabled && !disabledImage);
    return TRUE;
}

void CDARAToolBar::DrawInsertionMark(CDC* pDC)
{
    const CRect& r = m_rectInsertMark;
    if (r.IsRectEmpty())
        return;
    if (!m_penInsertMark.GetSafeHandle())
        m_penInsertMark.CreatePen(PS_SOLID, 1, DARAGlobals().m_clrButtonText);
    CPen* oldPen = pDC->SelectObject(&m_penInsertMark);
    // Two passes make an I-shaped mark with a stem 2 pixels thick. The second pass draws its end
    // bars one pixel further in and shorter at both ends, so they taper: for a rectangle from 10
    // to 17 the stem lies at 12 and 13.
    for (int i = 0; i < 2; ++i) {
        if (IsHorizontal()) {
            const int x = r.left + r.Width() / 2 + i - 1;
            pDC->MoveTo(x, r.top);
            pDC->LineTo(x, r.bottom);
            pDC->MoveTo(r.left + i, r.top + i);
            pDC->LineTo(r.right - i, r.top + i);
            pDC->MoveTo(r.left + i, r.bottom - i - 1);
            pDC->LineTo(r.right - i, r.bottom - i - 1);
        } else {
            const int y = r.top + r.Height() / 2 + i - 1;
            pDC->MoveTo(r.left, y);
            pDC->LineTo(r.right, y);
            pDC->MoveTo(r.left + i, r.top + i);
            pDC->LineTo(r.left + i, r.bottom - i);
            pDC->MoveTo(r.right - i - 1, r.top + i);
            pDC->LineTo(r.right - i - 1, r.bottom - i);
        }
    }
    pDC->SelectObject(oldPen);
}

double CDARAToolBar::GetImageScale() const
{
    CDARAGlobals& g = DARAGlobals();
    const BOOL unscaled = HasLockedSizes() ? m_bOwnImagesUnscaled : s_bImagesUnscaled;
    return (unscaled || !g.m_bScaleImages) ? 1.0 : g.m_dblScale;
}

void CDARAToolBar::DoPaint(CDC* pDCPaint)
{
    // For the paint, the library's on-glass switch (DARADrawOnGlass) is the
    // bar's glass state: the painter's fills keep the alpha channel on glass.
    CDARAPainterSwitchScope glass(m_bOnGlass);
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDCPaint->GetClipBox(&clip);
    // Everything goes to a memory bitmap first: no flicker of background
    // under the buttons.
    CDARABufferedDC buffered(pDCPaint, client);
    CDC* pDC = buffered.GetDrawDC();
    // The buffer starts as what lies under it: a look that leaves parts
    // of the bar unpainted shows the same as without the buffer.
    if (pDC != pDCPaint)
        pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), pDCPaint, clip.left, clip.top, SRCCOPY);
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    // A transparent bar shows what its parent paints under it.
    if (!(GetStyle() & kTransparentStyle) || !m_ncPainter.PaintParentBackground(pDC))
        look->OnFillBarBackground(pDC, this, client, clip, FALSE);
    OnAfterFillBackground(pDC);
    CDARAGlobals& g = DARAGlobals();
    pDC->SetTextColor(g.m_clrButtonText);
    pDC->SetBkMode(TRANSPARENT);

    const double scale = GetImageScale();
    const BOOL own = m_bPrivate || m_ownImages.GetCount() > 0;
    const BOOL large = s_bLargeIcons && m_bFollowsLargeIcons && !m_bIsMenu;
    // Falls back to the small strip when there is no large one, so a bar with only small images
    // still shows them.
    auto choose = [&](CDARAImageStrip& small, CDARAImageStrip& big) -> CDARAImageStrip* {
        return large && big.GetCount() > 0 ? &big : &small;
    };
    CDARAImageStrip* hot = own ? choose(m_ownImages, m_ownLargeImages) : choose(s_images, s_largeImages);
    CDARAImageStrip* cold = own ? choose(m_ownColdImages, m_ownLargeColdImages) : choose(s_coldImages, s_largeColdImages);
    CDARAImageStrip* disabled =
        own ? choose(m_ownDisabledImages, m_ownLargeDisabledImages) : choose(s_disabledImages, s_largeDisabledImages);
    CDARAImageStrip* menu = own ? &m_ownMenuImages : &s_menuImages;
    CDARAImageStrip* disabledMenu = own ? &m_ownDisabledMenuImages : &s_disabledMenuImages;

    CSize imageSize = GetImageSize();
    if (m_bIsMenu) {
        imageSize = s_sizeMenuImage;
        if (imageSize.cx <= 0 || imageSize.cy <= 0)
            imageSize = GetImageSize();
    }
    if (scale != 1.0) {
        if (m_bIsMenu && s_sizeMenuImage.cx == -1)
            imageSize = (scale > 1.0 && m_bFollowsLargeIcons) ? s_sizeImage : GetImageSize();
        imageSize = ScaleSize(imageSize, scale);
    }
    // Strips draw between PrepareDrawing and EndDrawing; switch only when
    // the strip changes.
    // The strips get the look's fade switch; the buttons paint with it
    // off, so their images come out of the prepared strip unfaded twice.
    const BOOL fade = look->m_bFadeInactiveImages;
    CDARAImageStrip* prepared = nullptr;
    CDARAImageDrawInfo info;
    // Keeps at most one strip open between PrepareDrawing and EndDrawing. An empty strip, or one
    // that cannot be prepared, gives null, and the button is then painted without an image strip.
    // Passing null closes whatever is open.
    auto use = [&](CDARAImageStrip* strip) -> CDARAImageStrip* {
        if (strip == prepared)
            return strip;
        if (prepared)
            prepared->EndDrawing(info);
        prepared = nullptr;
        info = CDARAImageDrawInfo();
        if (!strip || strip->GetCount() == 0)
            return nullptr;
        // Only a strip still at scale 1.0 is resized, so images are not enlarged a second time on
        // the next paint.
        if (scale != 1.0 && strip->GetScale() == 1.0)
            strip->ResizeImages(scale);
        if (strip->PrepareDrawing(info, imageSize, fade))
            prepared = strip;
        return prepared;
    };
    CFont* oldFont = pDC->SelectObject(IsHorizontal() ? &g.m_fontRegular : &g.m_fontVert);
    look->m_bFadeInactiveImages = FALSE;
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        if (button->IsSeparator()) {
            const CRect rect = GetSeparatorPaintRect(button, IsHorizontal());
            CRect meet;
            // A wrapped separator is passed as not horizontal, because its line runs along the bar
            // between two rows instead of across it.
            if (!button->IsHidden() && !rect.IsRectEmpty() && meet.IntersectRect(rect, clip))
                PaintSeparator(pDC, rect, !button->m_bWrap && IsHorizontal());
            continue;
        }
        CRect meet;
        if (!meet.IntersectRect(button->m_rect, clip) || !pDC->RectVisible(&button->m_rect))
            continue;
        const BOOL highlighted = IsButtonShownHot(i);
        // While customizing, disabled buttons take their normal images.
        const BOOL disabledLook = (button->m_nStyle & DARA_TBBS_DISABLED) && !s_bCustomizing;
        CDARAImageStrip* strip;
        if (button->m_bUserButton) {
            strip = button->m_iUserImage >= 0 ? s_pUserImages : nullptr;
        } else if (m_bIsMenu) {
            if (disabledLook && disabledMenu->GetCount() > 0)
                strip = disabledMenu;
            else if (menu->GetCount() > 0)
                strip = menu;
            else
                strip = disabledLook && disabled->GetCount() > 0 ? disabled : hot;
        } else {
            strip = disabledLook && disabled->GetCount() > 0 ? disabled : hot;
            const BOOL pressed = (button->m_nStyle & DARA_TBBS_PRESSED) != 0;
            // Cold images are for buttons at rest only; highlighted, pressed, open or disabled
            // ones keep the strip chosen above.
            if (!highlighted && !pressed && !button->IsPopupOpen() && !disabledLook && cold->GetCount() > 0)
                strip = cold;
        }
        PaintButton(pDC, button, use(strip), highlighted);
    }
    // Closes the last open strip, which no later button would do. It comes before the look's fade
    // switch is restored.
    use(nullptr);
    look->m_bFadeInactiveImages = fade;
    pDC->SelectObject(oldFont);

    // Customizing: the selected button wears a 2-pixel frame, and a drag
    // shows where the button would go.
    if (s_bCustomizing && !m_bPrivate) {
        // The selected index can lie past the end once buttons are gone, so it is reset before it
        // is used.
        if (m_nCustomizeSelIndex >= GetCount())
            m_nCustomizeSelIndex = -1;
        CDARAToolbarButton* selected = GetButton(m_nCustomizeSelIndex);
        if (s_pCustomizeSelBar == this && selected && selected->CanBeSaved() && !selected->m_rect.IsRectEmpty()) {
            CRect frame = selected->m_rect;
            pDC->Draw3dRect(&frame, g.m_clrButtonText, g.m_clrButtonText);
            frame.DeflateRect(1, 1);
            pDC->Draw3dRect(&frame, g.m_clrButtonText, g.m_clrButtonText);
        }
        if (!s_bAltDragging && m_nInsertIndex >= 0)
            DrawInsertionMark(pDC);
    }
    if (!m_rectResizeOutline.IsRectEmpty())
        pDC->DrawFocusRect(&m_rectResizeOutline);
}
