/*
 * Lays out, paints and scrolls the tasks of a storage as bars along a time axis, with up to two
 * header rows. Setters such as SetRowHeight and the storage's notifications merge their wishes
 * into m_updateInfo through RequestUpdate, which invalidates the window; the next OnPaint has
 * AdjustLayout rebuild or shift the rows and route the links before OnDraw paints them. Horizontal
 * positions follow from m_dtLeftMost, m_spanTimeDelta (the time one pixel stands for) and
 * m_rectChart. A Gantt control found around the chart is told of layouts and vertical scrolling
 * and receives the notifications passed on.
 */
#include "officeui/planner/DARAGanttChart.h"

#include "classlib/ControlsCommon.h"
#include "classlib/Dc.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/planner/DARAGanttControl.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARAGanttChart, CWnd)

BEGIN_MESSAGE_MAP(CDARAGanttChart, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETTINGCHANGE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_REGISTERED_MESSAGE(VUZU_NM_GANTT_STORAGECHANGED, OnStorageChanged)
    ON_REGISTERED_MESSAGE(VUZU_NM_GANTT_LINKADDED, OnLinkAdded)
    ON_REGISTERED_MESSAGE(VUZU_NM_GANTT_LINKREMOVED, OnLinkRemoved)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_MBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETCURSOR()
    ON_WM_MOUSELEAVE()
    ON_WM_CONTEXTMENU()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
    ON_WM_GETDLGCODE()
    ON_REGISTERED_MESSAGE(VUZU_UPDATETOOLTIPS, OnUpdateToolTips)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

namespace {

// A value of m_nDragMode, set when OnDestroy begins. AdjustLayout and the storage and link
// notification handlers test for it and return, so the storage can send its last messages while it
// is being torn down.
const int kDragDestroying = 5;

// A request with all four flags set and no scrolling of its own. Since bRows is among them, rows
// are rebuilt rather than shifted.
CDARAGanttUpdateInfo Everything()
{
    CDARAGanttUpdateInfo info;
    info.bRows = info.bLayout = info.bRedraw = info.bLinks = TRUE;
    return info;
}

}  // namespace

// The data range starts as the single moment of construction. UpdateDataRange can only widen it,
// so that moment stays inside the range until RecalcDataRange starts afresh from the tasks.
CDARAGanttChart::CDARAGanttChart()
    : m_dtLeftMost(COleDateTime::GetCurrentTime()), m_dtDataMin(m_dtLeftMost), m_dtDataMax(m_dtLeftMost)
{
    // DrawHeaderText centres a label when nAlign is 1 and sets it to the left otherwise.
    m_headerLower.nAlign = 1;
    for (COLORREF& c : m_clrCustom)
        c = DARA_GANTT_DEFAULT_COLOR;
    // Pending from the start, so the first paint runs a layout even if nobody has asked for one.
    m_updateInfo = Everything();
}

CDARAGanttChart::~CDARAGanttChart()
{
    // OnDestroy sets both pointers to null when it has released the objects, so only what is still
    // held is released here. That includes a renderer which a late GetRenderer call created after
    // the window was gone.
    if (m_pStorage)
        DestroyItemStorage(m_pStorage);
    if (m_pRenderer)
        DestroyRenderer(m_pRenderer);
}

BOOL CDARAGanttChart::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The chart scrolls with scroll bar windows of its own, made in UpdateScrollBars, so the
    // window's built-in bars are masked out of the style. WS_CLIPCHILDREN keeps the painting from
    // running over those child windows.
    const CString className = DARAGlobals().RegisterWindowClass(L"DARAGanttChart");
    return CWnd::Create(className, L"", (style | WS_CLIPCHILDREN) & ~(WS_HSCROLL | WS_VSCROLL), rect, parent, id);
}

int CDARAGanttChart::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pStorage = CreateItemStorage();
    // Twenty minutes to a pixel makes a day 72 pixels wide. It has to be set before
    // UpdateHeaderScales, which returns without choosing anything while the span is not positive.
    m_spanTimeDelta = COleDateTimeSpan(0, 0, 20, 0);
    // Opens one day before now, so that the present moment lies 72 pixels in from the left edge.
    m_dtLeftMost = COleDateTime::GetCurrentTime() - COleDateTimeSpan(1, 0, 0, 0);
    CreateToolTip();
    UpdateHeaderScales();
    UpdateScrollBars(FALSE);
    RequestUpdate(Everything());
    return 0;
}

void CDARAGanttChart::OnDestroy()
{
    // From here on, the storage's last notifications must not lay anything out.
    m_nDragMode = kDragDestroying;
    if (m_pStorage) {
        // The member is cleared before the storage is destroyed: code that runs in the meantime
        // and asks for m_pStorage finds null and not a storage half taken apart. The rows go first
        // as well, because they point at the storage's tasks.
        CDARAGanttItemStorageBase* storage = m_pStorage;
        m_pStorage = nullptr;
        ClearRows();
        DestroyItemStorage(storage);
    }
    if (m_pRenderer) {
        DestroyRenderer(m_pRenderer);
        m_pRenderer = nullptr;
    }
    CDARATooltipManager::DeleteToolTip(m_pToolTip);
    m_pFocusItem = m_pHotItem = nullptr;
    CWnd::OnDestroy();
}

void CDARAGanttChart::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    UpdateScrollBars(FALSE);
    // The layout is requested and not run here, so a series of size messages before the next paint
    // costs one layout.
    CDARAGanttUpdateInfo info;
    info.bLayout = info.bRows = TRUE;
    RequestUpdate(info);
}

// Created on first use and kept until OnDestroy. OnDraw calls this before it uses m_pRenderer
// directly, and paints no bars or links if creation gave null.
CDARAGanttRenderer* CDARAGanttChart::GetRenderer()
{
    if (!m_pRenderer)
        m_pRenderer = CreateRenderer();
    return m_pRenderer;
}

// Days count from 1 for Sunday to 7 for Saturday, so Monday to Friday are working time at any
// hour. The task plays no part here, and it may be null: DrawRowBackground also asks on behalf of
// empty rows.
BOOL CDARAGanttChart::IsWorkingTime(CDARAGanttItem*, const COleDateTime& time)
{
    const int day = time.GetDayOfWeek();
    return day != 1 && day != 7;
}

// Gives -1 for a task without a row: one of zero height, one not in the storage, or any task after
// ClearRows and before the next layout. Callers must test for it before indexing m_arrRows.
int CDARAGanttChart::FindRow(CDARAGanttItem* item) const
{
    const auto found = m_rowOfItem.find(item);
    return found == m_rowOfItem.end() ? -1 : found->second;
}

// The array, the map into it and the visible range have to be reset together. OnDraw indexes
// m_arrRows with the visible range, and FindRow hands out indices from the map; either would point
// past the end of an emptied array.
void CDARAGanttChart::ClearRows()
{
    m_arrRows.RemoveAll();
    m_rowOfItem.clear();
    m_nFirstVisibleRow = m_nLastVisibleRow = -1;
}

CRect CDARAGanttChart::GetItemRowRect(CDARAGanttItem* item) const
{
    const int i = FindRow(item);
    return i < 0 ? CRect() : CRect(m_rectChart.left, m_arrRows[i].nTop, m_rectChart.right, m_arrRows[i].nBottom);
}

CRect CDARAGanttChart::GetItemBarRect(CDARAGanttItem* item) const
{
    const int i = FindRow(item);
    return i < 0 ? CRect() : m_arrRows[i].rectBar;
}

// Sums over the storage and not over m_arrRows, so the scroll limits are right even when the rows
// have been cleared or await a layout. Each call walks all tasks, which counts in a long plan.
int CDARAGanttChart::GetTotalRowsHeight() const
{
    int total = 0;
    if (!m_pStorage)
        return 0;
    for (POSITION pos = m_pStorage->GetFirstItemPosition(); pos;)
        total += GetItemHeight(m_pStorage->GetNextItem(pos));
    return total;
}

// Fills the twelve colours in order of precedence: all unset, then what the visual manager offers
// for the base colour, then the custom colours on top. Slots 4 and 11 come last because they are
// mixed from 3 and 10 if still unset. A custom colour for slot 3 thus carries over to the group
// bars in slot 4, unless the manager or the application set that one itself.
void CDARAGanttChart::GetColors(CDARAGanttColors& colors) const
{
    for (COLORREF& c : colors.clr)
        c = DARA_GANTT_DEFAULT_COLOR;
    CDARAVisualManager::GetInstance()->GetGanttColors(const_cast<CDARAGanttChart*>(this), &colors, m_clrBase);
    for (int i = 0; i < 12; ++i)
        if (m_clrCustom[i] != DARA_GANTT_DEFAULT_COLOR)
            colors.clr[i] = m_clrCustom[i];
    if (colors.clr[4] == DARA_GANTT_DEFAULT_COLOR)
        colors.clr[4] = CDARADCPainter::InterpolateColor(colors.clr[3], RGB(0x30, 0x30, 0x30), 0.5);
    if (colors.clr[11] == DARA_GANTT_DEFAULT_COLOR)
        colors.clr[11] = CDARADCPainter::InterpolateColor(colors.clr[10], RGB(0, 0, 0), 0.5);
}

void CDARAGanttChart::PrepareItemColors(CDARAGanttDrawContext& ctx)
{
    if (!ctx.pItem)
        return;
    CDARAGanttColors colors;
    GetColors(colors);
    // The task's own colour wins; without one, a group takes slot 4 and any other task slot 3. The
    // border is mixed from whichever fill was chosen, so it follows a task's own colour too.
    ctx.clrFill = ctx.pItem->m_clrPrimary != DARA_GANTT_DEFAULT_COLOR ? ctx.pItem->m_clrPrimary
                  : ctx.pItem->m_bGroup                                ? colors.clr[4]
                                                                      : colors.clr[3];
    ctx.clrComplete = ctx.pItem->m_clrComplete != DARA_GANTT_DEFAULT_COLOR ? ctx.pItem->m_clrComplete : colors.clr[5];
    ctx.clrBorder = CDARADCPainter::InterpolateColor(ctx.clrFill, RGB(0x30, 0x30, 0x30), 0.75);
}

void CDARAGanttChart::RefreshAll()
{
    RequestUpdate(Everything());
}

// Merges a request into what is already pending: flags are joined and scroll distances added, so
// scrolling by 30 and then by -10 leaves one shift of 20. AdjustLayout serves the sum and resets
// it.
void CDARAGanttChart::RequestUpdate(const CDARAGanttUpdateInfo& info)
{
    m_updateInfo.nScrollX += info.nScrollX;
    m_updateInfo.nScrollY += info.nScrollY;
    m_updateInfo.bRows |= info.bRows;
    m_updateInfo.bLayout |= info.bLayout;
    m_updateInfo.bRedraw |= info.bRedraw;
    m_updateInfo.bLinks |= info.bLinks;
    // Once is enough until the layout runs: thousands of links added one by
    // one would otherwise invalidate the window thousands of times.
    if (m_updateInfo.IsPending() && GetSafeHwnd() && !m_bUpdateInvalidated) {
        ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
        // Stays set until AdjustLayout clears it. Requests made in between are still recorded
        // above, but do not invalidate again.
        m_bUpdateInvalidated = TRUE;
    }
}

void CDARAGanttChart::SetRowHeight(int height)
{
    if (height == m_nRowHeight || height <= 0)
        return;
    m_nRowHeight = height;
    // A layout, not only rows: inside a Gantt control the grid's rows
    // follow, or they would no longer line up with the chart's.
    CDARAGanttUpdateInfo info;
    info.bRows = info.bLayout = TRUE;
    RequestUpdate(info);
}

void CDARAGanttChart::SetHeaderRowVisible(int row, BOOL visible)
{
    CDARAGanttHeaderRow* header = RowAt(row);
    if (!header)
        return;
    header->bVisible = visible;
    CDARAGanttUpdateInfo info;
    info.bLayout = TRUE;
    RequestUpdate(info);
}

void CDARAGanttChart::SetHeaderRowAtTop(int row, BOOL atTop)
{
    CDARAGanttHeaderRow* header = RowAt(row);
    if (!header)
        return;
    header->bAtTop = atTop;
    CDARAGanttUpdateInfo info;
    info.bLayout = TRUE;
    RequestUpdate(info);
}

BOOL CDARAGanttChart::IsHeaderRowVisible(int row) const
{
    return row == 0 ? m_headerUpper.bVisible : row == 1 ? m_headerLower.bVisible : FALSE;
}

// Neither row becomes lower than a line of text in the header font. With a text height of 21, a
// call with 10 and 30 gives 21 and 30. Unlike the other header setters it lays out at once;
// without a window AdjustLayout returns early and bLayout stays pending.
void CDARAGanttChart::SetHeaderHeights(int upper, int lower)
{
    const int text = GetTextHeight(m_hFont);
    upper = std::max(upper, text);
    lower = std::max(lower, text);
    if (upper == m_headerUpper.nHeight && lower == m_headerLower.nHeight)
        return;
    m_headerUpper.nHeight = upper;
    m_headerLower.nHeight = lower;
    m_updateInfo.bLayout = TRUE;
    AdjustLayout();
}

void CDARAGanttChart::GetHeaderHeights(int* upper, int* lower) const
{
    if (upper)
        *upper = m_headerUpper.nHeight;
    if (lower)
        *lower = m_headerLower.nHeight;
}

LRESULT CDARAGanttChart::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    // The header font: the scales are chosen again for its width and the
    // rows keep at least its height.
    m_hFont = reinterpret_cast<HFONT>(wParam);
    // The scales depend on the character widths of the new font, and the heights below on its text
    // height. Passing the present heights back through SetHeaderHeights raises those that are now
    // too low and leaves the others alone.
    UpdateHeaderScales();
    int upper = 0, lower = 0;
    GetHeaderHeights(&upper, &lower);
    SetHeaderHeights(upper, lower);
    RefreshAll();
    if (LOWORD(lParam) && GetSafeHwnd())
        ::UpdateWindow(GetSafeHwnd());
    return 0;
}

LRESULT CDARAGanttChart::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_hFont);
}

void CDARAGanttChart::OnSettingChange(UINT uFlags, LPCWSTR lpszSection)
{
    CWnd::OnSettingChange(uFlags, lpszSection);
    // Zero is below any text height, so both rows are set to exactly one line of text, measured
    // afresh. Heights set larger by the application are given up here.
    SetHeaderHeights(0, 0);
}

void CDARAGanttChart::SetBaseColor(COLORREF color)
{
    if (color == m_clrBase)
        return;
    m_clrBase = color;
    if (GetSafeHwnd())
        ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

void CDARAGanttChart::SetShowEmptyRows(BOOL show)
{
    // Compares truth values, since a BOOL may hold any nonzero number: 2 and 1 count as the same
    // setting and cause no repaint.
    if (!show == !m_bShowEmptyRows)
        return;
    m_bShowEmptyRows = show;
    if (GetSafeHwnd())
        ::InvalidateRect(GetSafeHwnd(), &m_rectChart, TRUE);
}

// Changes the zoom. Equal spans and those under one second per pixel are ignored, the latter
// keeping the divisions by this span away from zero. With keepCentre the moment in the middle
// stays put: at 600 pixels and 20 minutes each, the centre lies 100 hours from the left; at 10
// minutes the left edge is moved to 50 hours before that same centre.
void CDARAGanttChart::SetTimeDelta(const COleDateTimeSpan& delta, BOOL keepCentre)
{
    if (delta == m_spanTimeDelta || delta.GetTotalSeconds() < 1.0)
        return;
    // Must be worked out before m_spanTimeDelta changes, as it needs the old scale.
    const COleDateTime centre = m_dtLeftMost + COleDateTimeSpan(m_spanTimeDelta.GetTotalDays() * m_rectChart.Width() * 0.5);
    m_spanTimeDelta = delta;
    if (keepCentre) {
        UpdateScrollBars(TRUE);
        SetLeftMostTime(centre - COleDateTimeSpan(delta.GetTotalDays() * m_rectChart.Width() * 0.5));
    }
    UpdateHeaderScales();
    OnScaleChanged();
    UpdateScrollBars(TRUE);
    CDARAGanttUpdateInfo info;
    info.bRows = TRUE;
    RequestUpdate(info);
}

// The bars are placed anew from their times and not shifted by pixels, so rounding errors cannot
// add up over many scroll steps. The time is not limited to the data range; OnHScroll does that
// for the codes that need it.
void CDARAGanttChart::SetLeftMostTime(const COleDateTime& time)
{
    if (time.GetStatus() == m_dtLeftMost.GetStatus() && static_cast<DATE>(time) == static_cast<DATE>(m_dtLeftMost))
        return;
    m_dtLeftMost = time;
    CDARAGanttUpdateInfo info;
    info.bRows = TRUE;
    RequestUpdate(info);
}

// Client coordinates, counted from the left edge of m_rectChart. The result therefore holds only
// for the present layout, and a time outside the view gives an x outside the rectangle.
int CDARAGanttChart::TimeToClient(const COleDateTime& time) const
{
    return DARAGanttTimeToClient(time, m_dtLeftMost, m_spanTimeDelta, m_rectChart.left);
}

COleDateTime CDARAGanttChart::ClientToTime(int x) const
{
    return DARAGanttClientToTime(x, m_dtLeftMost, m_spanTimeDelta, m_rectChart.left);
}

void CDARAGanttChart::GetVisibleRange(COleDateTime* start, COleDateTime* finish) const
{
    if (start)
        *start = ClientToTime(m_rectChart.left);
    if (finish)
        *finish = ClientToTime(m_rectChart.right);
}

// The left end belongs to the view and the right end does not. The loops over header cells and
// grid lines rely on this to stop once they reach the right edge.
BOOL CDARAGanttChart::IsTimeVisible(const COleDateTime& time) const
{
    COleDateTime start, finish;
    GetVisibleRange(&start, &finish);
    return start <= time && time < finish;
}

int CDARAGanttChart::GetTextHeight(HFONT font)
{
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font ? font : static_cast<HFONT>(DARAGlobals().m_fontRegular.GetSafeHandle()));
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    // Text height plus some air: a font 13 pixels high gives 15, one of 16 pixels gives 21. A null
    // font means the library's regular font.
    return tm.tmHeight + (tm.tmHeight < 15 ? 2 : 5);
}

void CDARAGanttChart::UpdateHeaderScales()
{
    if (!(m_spanTimeDelta.GetTotalDays() > 0))
        return;
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, m_hFont ? m_hFont : static_cast<HFONT>(DARAGlobals().m_fontRegular.GetSafeHandle()));
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    CDARAGanttScaleMetrics metrics;
    // A weighted mean, as most characters are narrower than the widest: with a maximum of 24 and
    // an average of 6 it gives (24 + 12) / 3 = 12. The upper row is measured by the widest
    // character alone.
    metrics.nLowerCharWidth = (tm.tmMaxCharWidth + 2 * tm.tmAveCharWidth) / 3;
    metrics.nUpperCharWidth = tm.tmMaxCharWidth;
    metrics.nOverhang = tm.tmOverhang;
    CDARAGanttScaleChoice choice;
    // Starts from copies of the present rows, because whole rows are copied back below: height,
    // visibility and position have to come along with the scale.
    choice.upper = m_headerUpper;
    choice.lower = m_headerLower;
    if (!DARAGanttChooseScales(m_spanTimeDelta, metrics, DARAGanttSampleLabelLength, choice))
        return;
    m_headerUpper = choice.upper;
    m_headerLower = choice.lower;
    m_spanMajorGrid = choice.spanMajor;
    m_spanMinorGrid = choice.spanMinor;
    InvalidateChart();
}

void CDARAGanttChart::InvalidateChartArea()
{
    if (GetSafeHwnd())
        ::InvalidateRect(GetSafeHwnd(), &m_rectChart, TRUE);
}

void CDARAGanttChart::SetCustomColor(int index, COLORREF color)
{
    if (index < 0 || index >= 12 || m_clrCustom[index] == color)
        return;
    m_clrCustom[index] = color;
    if (GetSafeHwnd())
        ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

// Looks two levels up, and at the direct parent only if there is no grandparent. The cast gives
// null for a window of another class, which callers take to mean that the chart stands alone.
CDARAGanttControl* CDARAGanttChart::GetGanttControl() const
{
    CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
    if (!parent)
        return nullptr;
    CWnd* grand = parent->GetParent();
    CWnd* candidate = grand ? grand : parent;
    return DYNAMIC_DOWNCAST(CDARAGanttControl, candidate);
}

// The surrounding Gantt control if there is one, else the direct parent. Null without a window,
// which Forward answers with 0.
CWnd* CDARAGanttChart::GetNotificationTarget() const
{
    if (CDARAGanttControl* control = GetGanttControl())
        return control;
    return GetSafeHwnd() ? GetParent() : nullptr;
}

void CDARAGanttChart::InvalidateChart()
{
    if (!GetSafeHwnd())
        return;
    ::InvalidateRect(GetSafeHwnd(), &m_rectChart, TRUE);
    ::InvalidateRect(GetSafeHwnd(), &m_rectHeaderLower, TRUE);
}

// Brings the geometry up to date: scroll bars, then the task area and headers, then rows and
// links, then the visible rows. Each step uses the result of the one before. It does nothing
// without a window, during destruction or when called again from within itself; a pending request
// is kept in those cases.
void CDARAGanttChart::AdjustLayout()
{
    if (!GetSafeHwnd() || m_bInLayout || m_nDragMode == kDragDestroying)
        return;
    m_bInLayout = TRUE;
    UpdateScrollBars(FALSE);
    ::GetClientRect(GetSafeHwnd(), &m_rectChart);
    if (m_wndVertScrollBar.GetSafeHwnd() && (m_wndVertScrollBar.GetStyle() & WS_VISIBLE))
        m_rectChart.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    if (m_wndHorzScrollBar.GetSafeHwnd() && (m_wndHorzScrollBar.GetStyle() & WS_VISIBLE))
        m_rectChart.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
    // Each visible header cuts its strip off what is left of the task area, the upper one first.
    // From an area of 0 to 383 with two top rows of 20, the upper gets 0 to 20, the lower 20 to
    // 40, and the tasks 40 to 383. With both at the bottom the upper row takes the outer strip,
    // 363 to 383. A hidden row keeps an empty rectangle, which painting and hit testing skip.
    for (int i = 0; i < 2; ++i) {
        CDARAGanttHeaderRow& row = i == 0 ? m_headerUpper : m_headerLower;
        CRect& rect = i == 0 ? m_rectHeaderUpper : m_rectHeaderLower;
        rect.SetRectEmpty();
        if (!row.bVisible)
            continue;
        rect = m_rectChart;
        if (row.bAtTop) {
            rect.bottom = rect.top + row.nHeight;
            m_rectChart.top = rect.bottom;
        } else {
            rect.top = rect.bottom - row.nHeight;
            m_rectChart.bottom = rect.top;
        }
    }
    if (m_updateInfo.bLayout) {
        // A changed task area moves every row, so a layout implies a rebuild. The Gantt control is
        // told before the rows are placed.
        m_updateInfo.bRows = TRUE;
        if (CDARAGanttControl* control = GetGanttControl())
            control->OnSyncLayout(this);
    }
    UpdateRows();
    m_nFirstVisibleRow = m_nLastVisibleRow = -1;
    // Rows are stored from top to bottom, so the first one below the area ends the search. Rows
    // that merely touch an edge count as visible.
    for (int i = 0; i < GetRowCount(); ++i) {
        const CDARAGanttRowInfo& row = m_arrRows[i];
        if (row.nTop > m_rectChart.bottom)
            break;
        if (row.nBottom >= m_rectChart.top) {
            if (m_nFirstVisibleRow < 0)
                m_nFirstVisibleRow = i;
            m_nLastVisibleRow = i;
        }
    }
    RegisterTools();
    // Cleared first: a position the new layout pulls back asks for rows again.
    m_updateInfo = CDARAGanttUpdateInfo();
    m_bUpdateInvalidated = FALSE;
    UpdateScrollBars(TRUE);
    m_bInLayout = FALSE;
}

void CDARAGanttChart::UpdateRows()
{
    // A rebuild does not use the pending scroll distances, and AdjustLayout discards them
    // afterwards; this branch is for scrolling alone. Moving from position 100 to 140 gives
    // nScrollY 40, and rows and bars go up by 40. Link routes are left as they are.
    if (!m_updateInfo.bRows) {
        // Only scrolling pending: shift what is laid out.
        for (INT_PTR i = 0; i < m_arrRows.GetSize(); ++i) {
            m_arrRows[i].nTop -= m_updateInfo.nScrollY;
            m_arrRows[i].nBottom -= m_updateInfo.nScrollY;
            m_arrRows[i].rectBar.OffsetRect(-m_updateInfo.nScrollX, -m_updateInfo.nScrollY);
        }
        m_updateInfo.nScrollX = m_updateInfo.nScrollY = 0;
        return;
    }
    m_arrRows.RemoveAll();
    m_rowOfItem.clear();
    if (!m_pStorage)
        return;
    int y = GetRowsTop();
    for (POSITION pos = m_pStorage->GetFirstItemPosition(); pos;) {
        CDARAGanttItem* item = m_pStorage->GetNextItem(pos);
        const int h = GetItemHeight(item);
        // A task of no height is hidden: it gets no row and no entry in the map, and UpdateLinks
        // then empties the routes of its links.
        if (h <= 0)
            continue;
        CDARAGanttRowInfo row;
        row.pItem = item;
        row.nTop = y;
        row.nBottom = y + h;
        row.rectBar = DARAGanttBarRect(y, h, GetItemBarHeight(item), TimeToClient(item->m_dtStart),
                                       TimeToClient(item->m_dtFinish), item->IsMilestone());
        m_rowOfItem[item] = static_cast<int>(m_arrRows.Add(row));
        y += h;
    }
    // Links are routed after all rows exist, because a link may lead to a task further down.
    CDARAGanttLinkPtrArray links;
    m_pStorage->GetAllLinks(links);
    UpdateLinks(links);
    m_updateInfo.bRows = m_updateInfo.bLinks = FALSE;
}

void CDARAGanttChart::UpdateLinks(const CDARAGanttLinkPtrArray& links)
{
    for (INT_PTR i = 0; i < links.GetSize(); ++i) {
        CDARAGanttLink* link = links[i];
        if (!link)
            continue;
        // Both ends need a row: a hidden task has none, and neither has a
        // task taken out of the storage (DetachItem), which the link may
        // still name; its bar would be the empty rectangle at the corner.
        if (FindRow(link->pSourceItem) >= 0 && FindRow(link->pTargetItem) >= 0)
            CalculateLinkPath(*link, GetItemBarRect(link->pSourceItem), GetItemBarRect(link->pTargetItem));
        else
            link->points.RemoveAll();
    }
    // Routed outside a layout (a link added): painted at the next paint.
    if (!m_bInLayout) {
        CDARAGanttUpdateInfo info;
        info.bLinks = TRUE;
        RequestUpdate(info);
    }
}

// Routes again every link that ends or starts at this task, and with that requests a repaint when
// called outside a layout.
void CDARAGanttChart::UpdateItemLinks(CDARAGanttItem* item)
{
    if (!m_pStorage || !item)
        return;
    CDARAGanttLinkPtrArray links;
    m_pStorage->GetLinksTo(item, links);
    UpdateLinks(links);
    m_pStorage->GetLinksFrom(item, links);
    UpdateLinks(links);
}

// Both ends must have a row, as UpdateLinks makes sure: the rectangles come from the rows, and the
// source task is asked for its height.
void CDARAGanttChart::CalculateLinkPath(CDARAGanttLink& link, const CRect& source, const CRect& target)
{
    DARAGanttRouteLink(link, source, target, GetItemHeight(link.pSourceItem));
}

// Works on the bars as last laid out, from the bottom row upwards. The right and bottom edges of a
// bar do not count as hit.
CDARAGanttItem* CDARAGanttChart::HitTestItem(int x, int y) const
{
    for (INT_PTR i = m_arrRows.GetSize() - 1; i >= 0; --i)
        if (m_arrRows[i].rectBar.PtInRect(CPoint(x, y)))
            return m_arrRows[i].pItem;
    return nullptr;
}

// Steps through the periods of the header row from the left edge, as DrawHeader does, so the cell
// found is the one painted there. It leaves rectHeader empty where DrawHeader fills it in. Returns
// FALSE outside both headers or when no cell covers the point.
BOOL CDARAGanttChart::HitTestHeader(int x, int y, CDARAGanttHeaderCellInfo& cell)
{
    CDARAGanttHeaderRow* row = nullptr;
    CRect rectHeader;
    if (m_rectHeaderUpper.PtInRect(CPoint(x, y))) {
        row = &m_headerUpper;
        rectHeader = m_rectHeaderUpper;
    } else if (m_rectHeaderLower.PtInRect(CPoint(x, y))) {
        row = &m_headerLower;
        rectHeader = m_rectHeaderLower;
    } else {
        return FALSE;
    }
    COleDateTime t = m_dtLeftMost, start, end;
    while (IsTimeVisible(t)) {
        GetTimePeriod(t, row->span, start, end);
        const int left = TimeToClient(start), right = TimeToClient(end);
        if (x >= left && x < right) {
            cell.rectCell = CRect(left, rectHeader.top, right, rectHeader.bottom);
            cell.rectColumn = CRect(left, m_rectChart.top, right, m_rectChart.bottom);
            cell.rectHeader.SetRectEmpty();
            cell.dtStart = start;
            cell.spanLength = end - start;
            cell.pHeaderRow = row;
            return TRUE;
        }
        if (!(t < end))
            break;  // a period that does not advance would loop for ever
        t = end;
    }
    return FALSE;
}

void CDARAGanttChart::DrawHeaderCell(CDC* pDC, const CDARAGanttHeaderCellInfo& cell, BOOL highlighted)
{
    CRect rect = cell.rectCell;
    CDARAVisualManager::GetInstance()->OnDrawGanttHeaderCell(0, pDC, &rect, highlighted, &cell);
}

// The clip box goes along with the cell, so the visual manager can tell which part of a cell
// reaching beyond the view is on show.
void CDARAGanttChart::DrawHeaderText(CDC* pDC, const CDARAGanttHeaderCellInfo& cell, const CString& text,
                                     BOOL highlighted)
{
    const UINT format = (cell.pHeaderRow && cell.pHeaderRow->nAlign == 1 ? DT_CENTER : DT_LEFT) | DT_SINGLELINE;
    CRect clip;
    ::GetClipBox(pDC->GetSafeHdc(), &clip);
    CDARAVisualManager::GetInstance()->OnDrawGanttHeaderText(0, pDC, cell.rectCell, clip, text, format, highlighted);
}

void CDARAGanttChart::DrawChartBackground(CDC* pDC, const CRect& rect)
{
    CDARAGanttColors colors;
    GetColors(colors);
    CRect r = rect;
    CDARAVisualManager::GetInstance()->OnFillGanttBackground(0, pDC, &r, colors.clr[0]);
}

// Steps from period to period and takes the end of one as the start of the next, until a period
// starts at or past the right edge. A cell may begin left of the view or end right of it; OnDraw
// sets the clipping for that. The loop also ends if a period fails to advance.
void CDARAGanttChart::DrawHeader(CDC* pDC, CDARAGanttHeaderRow& row, const CRect& rectHeader)
{
    if (!(m_spanTimeDelta.GetTotalDays() > 0))
        return;
    COleDateTime t = m_dtLeftMost, start, end;
    while (IsTimeVisible(t)) {
        GetTimePeriod(t, row.span, start, end);
        CDARAGanttHeaderCellInfo cell;
        cell.rectCell = CRect(TimeToClient(start), rectHeader.top, TimeToClient(end), rectHeader.bottom);
        cell.rectColumn = CRect(cell.rectCell.left, m_rectChart.top, cell.rectCell.right, m_rectChart.bottom);
        cell.rectHeader = rectHeader;
        cell.dtStart = start;
        cell.spanLength = end - start;
        cell.pHeaderRow = &row;
        if (row.bVisible && row.nHeight > 0) {
            const CString label =
                DARAGanttFormatTime(start, row.nTimeFormat) + FormatDate(start, row.strFormat);
            DrawHeaderCell(pDC, cell, FALSE);
            DrawHeaderText(pDC, cell, label, FALSE);
        }
        if (!(t < end))
            break;
        t = end;
    }
}

// Draws the line under the row and fills the rest, with days off marked. The task is null for the
// empty rows below the last one.
void CDARAGanttChart::DrawRowBackground(CDC* pDC, const CRect& rectRow, CDARAGanttItem* item)
{
    CDARAGanttColors colors;
    GetColors(colors);
    {
        CDARAPenSelector pen(*pDC, PS_SOLID, 1, colors.clr[7]);
        ::MoveToEx(pDC->GetSafeHdc(), rectRow.left, rectRow.bottom - 1, nullptr);
        ::LineTo(pDC->GetSafeHdc(), rectRow.right, rectRow.bottom - 1);
    }
    CRect clip, rect;
    ::GetClipBox(pDC->GetSafeHdc(), &clip);
    if (!rect.IntersectRect(&rectRow, &clip))
        return;
    // The bottom pixel row holds the line just drawn, which the fill would otherwise cover.
    rect.bottom = std::min(rect.bottom, static_cast<LONG>(rectRow.bottom - 1));
    // Whether a day is at least 4 pixels wide. Below that, days off would be too narrow to tell
    // apart, so all days count as working and the row is filled as one run.
    const bool daysApart = DARAGanttTimeToClient(COleDateTime(1.0), COleDateTime(0.0), m_spanTimeDelta, 0) >= 4;
    COleDateTime first, end;
    GetTimePeriod(ClientToTime(rect.left), COleDateTimeSpan(1, 0, 0, 0), first, end);
    const COleDateTime last = ClientToTime(rect.right) + COleDateTimeSpan(1, 0, 0, 0);
    COleDateTime runStart = first;
    BOOL runWorking = !daysApart || IsWorkingTime(item, first);
    // Joins neighbouring days of the same kind into one fill. For a view from Thursday to the next
    // Tuesday, Thursday and Friday make a working run, closed when Saturday differs; Saturday and
    // Sunday make the next; the run from Monday is closed when the day reaches last. That limit
    // lies a day past the right edge, so the final run covers the whole width before it is cut to
    // the rectangle.
    for (COleDateTime day = first; day < last; day = day + COleDateTimeSpan(1, 0, 0, 0)) {
        const COleDateTime next = day + COleDateTimeSpan(1, 0, 0, 0);
        const BOOL nextWorking = !daysApart || IsWorkingTime(item, next);
        if (next >= last || nextWorking != runWorking) {
            CRect run(std::max(static_cast<int>(rect.left), TimeToClient(runStart)), rect.top,
                      std::min(static_cast<int>(rect.right), TimeToClient(next)), rect.bottom);
            if (run.left < run.right)
                CDARAVisualManager::GetInstance()->OnFillGanttRow(0, pDC, 0, &run, &colors, !runWorking);
            runStart = next;
            runWorking = nextWorking;
        }
    }
}

void CDARAGanttChart::DrawGridLines(CDC* pDC, const CRect& paint, const COleDateTimeSpan& span, int style,
                                    COLORREF color)
{
    // Periods of 3 pixels or less would turn the lines into a solid area, so none are drawn.
    if (DARAGanttTimeToClient(COleDateTime(span.GetTotalDays()), COleDateTime(0.0), m_spanTimeDelta, 0) <= 3)
        return;
    CDARAPenSelector pen(*pDC, style, 1, color);
    // With an opaque background the gaps of a dotted pen would be filled with the background
    // colour.
    const int oldMode = ::SetBkMode(pDC->GetSafeHdc(), TRANSPARENT);
    COleDateTime t = m_dtLeftMost, start, end;
    while (IsTimeVisible(t)) {
        GetTimePeriod(t, span, start, end);
        // The line takes the last pixel of the period before, one to the left of where bars
        // starting at that time begin.
        const int x = TimeToClient(start) - 1;
        ::MoveToEx(pDC->GetSafeHdc(), x, paint.top, nullptr);
        ::LineTo(pDC->GetSafeHdc(), x, paint.bottom);
        if (!(t < end))
            break;
        t = end;
    }
    ::SetBkMode(pDC->GetSafeHdc(), oldMode);
}

// Paints from back to front: background, rows, grid, headers, shadows, links, bars and at the end
// the drag feedback. It relies on a finished layout, so OnPaint and OnPrintClient run a pending
// one first.
void CDARAGanttChart::OnDraw(CDC* pDC)
{
    CRect clip, paint;
    ::GetClipBox(pDC->GetSafeHdc(), &clip);
    if (!paint.IntersectRect(&clip, &m_rectChart))
        paint.SetRectEmpty();
    CDARAGanttColors colors;
    GetColors(colors);
    if (!paint.IsRectEmpty())
        DrawChartBackground(pDC, paint);

    int firstRow = -1, lastRow = -1;
    // A first visible row of -1 means there is none, and the loop is skipped. Rows outside the
    // area to paint are left out, and firstRow and lastRow note the remainder for the shadow and
    // bar passes below.
    for (int i = std::max(m_nFirstVisibleRow, 0); m_nFirstVisibleRow >= 0 && i <= m_nLastVisibleRow; ++i) {
        const CDARAGanttRowInfo& row = m_arrRows[i];
        if (row.nTop > paint.bottom)
            break;
        if (row.nBottom < paint.top)
            continue;
        if (firstRow < 0)
            firstRow = i;
        lastRow = i;
        DrawRowBackground(pDC, CRect(m_rectChart.left, row.nTop, m_rectChart.right, row.nBottom), row.pItem);
    }
    // Continues the row pattern from the last visible row down to the bottom edge. The test on the
    // row height keeps the loop from standing still.
    if (m_bShowEmptyRows && m_nRowHeight > 0) {
        int y = m_nLastVisibleRow >= 0 ? m_arrRows[m_nLastVisibleRow].nBottom : paint.top;
        for (; y < paint.bottom; y += m_nRowHeight)
            DrawRowBackground(pDC, CRect(m_rectChart.left, y, m_rectChart.right, y + m_nRowHeight), nullptr);
    }
    if (m_spanTimeDelta.GetTotalDays() > 0 && !paint.IsRectEmpty()) {
        // The minor lines first, so that the major ones lie on top where both fall on the same
        // pixel.
        DrawGridLines(pDC, paint, m_spanMinorGrid, PS_SOLID, colors.clr[7]);
        DrawGridLines(pDC, paint, m_spanMajorGrid, PS_DOT, colors.clr[6]);
    }
    // The last cell runs past the task area: keep it off the scroll bar.
    for (int i = 0; i < 2; ++i) {
        const CRect& rect = i == 0 ? m_rectHeaderUpper : m_rectHeaderLower;
        if (rect.IsRectEmpty())
            continue;
        // Each header gets a clip region of its own, undone before the next one; otherwise the two
        // regions would intersect and the second header would vanish.
        const int saved = ::SaveDC(pDC->GetSafeHdc());
        ::IntersectClipRect(pDC->GetSafeHdc(), rect.left, rect.top, rect.right, rect.bottom);
        DrawHeader(pDC, i == 0 ? m_headerUpper : m_headerLower, rect);
        ::RestoreDC(pDC->GetSafeHdc(), saved);
    }
    if (paint.IsRectEmpty() || !GetRenderer())
        return;

    HDC dc = pDC->GetSafeHdc();
    ::IntersectClipRect(dc, paint.left, paint.top, paint.right, paint.bottom);
    auto context = [&](CDARAGanttItem* item, const CRect& bar) {
        CDARAGanttDrawContext ctx;
        ctx.pItem = item;
        ctx.pDC = pDC;
        ctx.rectClip = paint;
        ctx.rectBar = bar;
        return ctx;
    };
    // Shadows, links and bars go in separate passes over the same rows, so no row's shadow or link
    // covers the bar of another row.
    for (int i = firstRow; firstRow >= 0 && i <= lastRow; ++i) {
        CDARAGanttDrawContext ctx = context(m_arrRows[i].pItem, m_arrRows[i].rectBar);
        ctx.clrFill = colors.clr[9];
        m_pRenderer->DrawShadow(ctx);
    }
    if (m_pStorage) {
        CDARAGanttLinkPtrArray links;
        m_pStorage->GetAllLinks(links);
        for (INT_PTR i = 0; i < links.GetSize(); ++i) {
            // Without a source task there is no bar from which to place the route.
            if (!links[i]->pSourceItem)
                continue;
            const CRect source = GetItemBarRect(links[i]->pSourceItem);
            // Most links of a long plan lie outside the painted rows.
            CRect bounds = DARAGanttLinkBounds(*links[i], source.TopLeft()), overlap;
            if (!overlap.IntersectRect(&bounds, &paint))
                continue;
            CDARAGanttDrawContext ctx = context(links[i]->pSourceItem, source);
            ctx.clrFill = colors.clr[8];
            m_pRenderer->DrawLink(ctx, *links[i]);
        }
    }
    for (int i = firstRow; firstRow >= 0 && i <= lastRow; ++i) {
        CDARAGanttDrawContext ctx = context(m_arrRows[i].pItem, m_arrRows[i].rectBar);
        PrepareItemColors(ctx);
        m_pRenderer->DrawItem(ctx);
        if (ctx.pItem && ctx.pItem->m_bSelected) {
            ctx.clrFill = colors.clr[10];
            ctx.clrBorder = colors.clr[11];
            m_pRenderer->DrawSelection(ctx);
        }
    }
    DrawDragFeedback(pDC, paint);
    ::SelectClipRgn(dc, nullptr);
}

void CDARAGanttChart::OnPaint()
{
    CPaintDC paintDC(this);
    // The paint DC exists by now, so if the layout asks for a further update, the window is
    // invalidated again and gets another paint message.
    if (m_updateInfo.IsPending())
        AdjustLayout();
    const bool vert = m_wndVertScrollBar.GetSafeHwnd() && (m_wndVertScrollBar.GetStyle() & WS_VISIBLE);
    const bool horz = m_wndHorzScrollBar.GetSafeHwnd() && (m_wndHorzScrollBar.GetStyle() & WS_VISIBLE);
    CRect client;
    ::GetClientRect(GetSafeHwnd(), &client);
    CRect area = client;
    if (vert)
        area.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    if (horz)
        area.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
    // With both bars shown, neither covers the square where they meet, and the buffered area
    // leaves it out too.
    if (vert && horz) {
        CRect corner(area.right, area.bottom, client.right, client.bottom);
        paintDC.FillSolidRect(&corner, ::GetSysColor(COLOR_BTNFACE));
    }
    // Only the area beside the scroll bars is buffered, so the copy back
    // leaves the bars and the corner alone.
    CDARABufferedDC buffered(&paintDC, area);
    OnDraw(buffered.GetDrawDC());
}

BOOL CDARAGanttChart::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased: OnPaint covers the area beside the scroll bars from its
    // buffer, and erasing first would flicker.
    return TRUE;
}

LRESULT CDARAGanttChart::OnPrintClient(WPARAM wParam, LPARAM)
{
    if (m_updateInfo.IsPending())
        AdjustLayout();
    OnDraw(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 0;
}

// Passes the message on unchanged with its answer; 0 if there is nobody to receive it.
LRESULT CDARAGanttChart::Forward(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* target = GetNotificationTarget();
    return target && target->GetSafeHwnd() ? target->SendMessage(message, wParam, lParam) : 0;
}

// Brings the chart's own state in line with the storage and then passes the message on, so a
// receiver that asks the chart finds it updated. The rows themselves wait for the next paint.
LRESULT CDARAGanttChart::OnStorageChanged(WPARAM wParam, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const CDARAGanttStorageUpdateInfo*>(lParam);
    if (!info || m_nDragMode == kDragDestroying)
        return 0;
    CDARAGanttItem* item = info->pItem;
    switch (info->nAction) {
    case DARA_GANTT_ITEM_ADDED:
        if (item) {
            m_nFirstVisibleRow = m_nLastVisibleRow = -1;
            UpdateDataRange(item);
            m_pHotItem = nullptr;
        }
        break;
    case DARA_GANTT_ITEMS_REMOVED:
        m_pFocusItem = m_pHotItem = nullptr;
        // The tasks are deleted next: rows that still point at them must
        // not be hit by the mouse before the next paint lays them out.
        ClearRows();
        break;
    case DARA_GANTT_ITEMS_CHANGED:
        // No task named means that any of them may have changed, so the range is taken from all.
        // This is also the way for it to shrink again.
        if (!item) {
            RecalcDataRange();
            break;
        }
        if (info->dwFlags & DARA_GANTT_CHANGED_INTERVAL)
            UpdateDataRange(item);
        // The focus stays with a task only while that task is selected.
        if (item == m_pFocusItem && !item->m_bSelected)
            m_pFocusItem = nullptr;
        if (item == m_pHotItem)
            m_pHotItem = nullptr;
        break;
    default:
        break;
    }
    // For the notice ahead of a removal no rows are requested; it is merely passed on. The one
    // that follows the removal clears the rows and requests new ones.
    if (info->nAction != DARA_GANTT_ITEMS_REMOVING) {
        CDARAGanttUpdateInfo update;
        update.bRows = TRUE;
        RequestUpdate(update);
    }
    return Forward(VUZU_NM_GANTT_STORAGECHANGED, wParam, lParam);
}

LRESULT CDARAGanttChart::OnLinkAdded(WPARAM wParam, LPARAM lParam)
{
    const auto* link = reinterpret_cast<const CDARAGanttLink*>(lParam);
    if (!link || m_nDragMode == kDragDestroying)
        return 0;
    // The routes of all links at both ends are worked out again, not just the new one's.
    UpdateItemLinks(link->pTargetItem);
    UpdateItemLinks(link->pSourceItem);
    return Forward(VUZU_NM_GANTT_LINKADDED, wParam, lParam);
}

LRESULT CDARAGanttChart::OnLinkRemoved(WPARAM wParam, LPARAM lParam)
{
    if (!lParam || m_nDragMode == kDragDestroying)
        return 0;
    // A repaint is enough: the link is gone, and the remaining routes do not depend on it.
    if (GetSafeHwnd())
        ::InvalidateRect(GetSafeHwnd(), &m_rectChart, TRUE);
    return Forward(VUZU_NM_GANTT_LINKREMOVED, wParam, lParam);
}

// Widens the range and does not shrink it: when a task that ran from day 1 to day 10 is moved to
// days 3 to 5, the range still starts at 1 and ends at 10. RecalcDataRange gives the exact one.
void CDARAGanttChart::UpdateDataRange(CDARAGanttItem* item)
{
    if (!item)
        return;
    for (const COleDateTime& t : {item->m_dtStart, item->m_dtFinish}) {
        if (t < m_dtDataMin)
            m_dtDataMin = t;
        if (t > m_dtDataMax)
            m_dtDataMax = t;
    }
}

// Takes the range from the tasks alone. The first task replaces the present moment, which remains
// only if there are no tasks.
void CDARAGanttChart::RecalcDataRange()
{
    m_dtDataMin = m_dtDataMax = COleDateTime::GetCurrentTime();
    bool first = true;
    for (POSITION pos = m_pStorage ? m_pStorage->GetFirstItemPosition() : nullptr; pos;) {
        CDARAGanttItem* item = m_pStorage->GetNextItem(pos);
        if (!item)
            continue;
        if (first) {
            m_dtDataMin = item->m_dtStart;
            m_dtDataMax = item->m_dtFinish;
            first = false;
        }
        if (item->m_dtStart < m_dtDataMin)
            m_dtDataMin = item->m_dtStart;
        if (item->m_dtFinish > m_dtDataMax)
            m_dtDataMax = item->m_dtFinish;
    }
    CDARAGanttUpdateInfo info;
    info.bRows = TRUE;
    RequestUpdate(info);
}

// The data with one minor grid step on either side, widened to include what is on show. Data from
// day 10 to 20 with a step of one day gives 9 to 21; a view from day 5 to 15 makes it 5 to 21. The
// left edge of the view thus lies within the range, and the scroll position cannot be negative.
void CDARAGanttChart::GetHorzScrollRange(COleDateTime& min, COleDateTime& max) const
{
    const COleDateTimeSpan visible(m_spanTimeDelta.GetTotalDays() * m_rectChart.Width());
    const COleDateTime dataMin = m_dtDataMin - m_spanMinorGrid, dataMax = m_dtDataMax + m_spanMinorGrid;
    min = m_dtLeftMost < dataMin ? m_dtLeftMost : dataMin;
    const COleDateTime right = m_dtLeftMost + visible;
    max = right > dataMax ? right : dataMax;
}

BOOL CDARAGanttChart::SetScrollBarsStyle(int style)
{
    if (style < CDARAScrollBar::StyleStandard || style > CDARAScrollBar::StyleOwnerDraw)
        return FALSE;
    for (CDARAScrollBar* bar : {&m_wndHorzScrollBar, &m_wndVertScrollBar})
        bar->SetVisualStyle(static_cast<CDARAScrollBar::VisualStyle>(style));
    if (!GetSafeHwnd())
        return TRUE;
    UpdateScrollBars(FALSE);
    for (CDARAScrollBar* bar : {&m_wndHorzScrollBar, &m_wndVertScrollBar})
        if (bar->GetSafeHwnd())
            bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    return TRUE;
}

// Creates and places the bars unless valuesOnly is set, then sets their ranges and positions. A
// bar is created once the window has room for it and later hidden, not destroyed, when the room is
// gone.
void CDARAGanttChart::UpdateScrollBars(BOOL valuesOnly)
{
    if (!GetSafeHwnd())
        return;
    if (!valuesOnly) {
        CRect client;
        ::GetClientRect(GetSafeHwnd(), &client);
        const int cx = ::GetSystemMetrics(SM_CXVSCROLL), cy = ::GetSystemMetrics(SM_CYHSCROLL);
        const bool vert = client.Width() > cx, horz = client.Height() > cy;
        if (horz && !m_wndHorzScrollBar.GetSafeHwnd())
            m_wndHorzScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, 1);
        if (vert && !m_wndVertScrollBar.GetSafeHwnd())
            m_wndVertScrollBar.Create(WS_CHILD | WS_VISIBLE | WS_DISABLED | SBS_VERT, CRect(0, 0, 0, 0), this, 2);
        if (m_wndHorzScrollBar.GetSafeHwnd())
            ::SetWindowPos(m_wndHorzScrollBar.GetSafeHwnd(), nullptr, client.left, client.bottom - cy,
                           client.Width() - (vert ? cx : 0), cy, SWP_NOZORDER | (horz ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        if (m_wndVertScrollBar.GetSafeHwnd())
            ::SetWindowPos(m_wndVertScrollBar.GetSafeHwnd(), nullptr, client.right - cx, client.top, cx,
                           client.Height() - (horz ? cy : 0), SWP_NOZORDER | (vert ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
    if (HWND bar = m_wndVertScrollBar.GetSafeHwnd()) {
        const int total = GetTotalRowsHeight(), page = m_rectChart.Height();
        // Fewer or lower rows, or a taller window: the position comes back
        // within the rows, the grid beside following.
        if (m_nVertScrollPos > GetMaxVerticalScrollPosition()) {
            m_nVertScrollPos = GetMaxVerticalScrollPosition();
            CDARAGanttUpdateInfo info;
            info.bRows = TRUE;
            RequestUpdate(info);
            if (CDARAGanttControl* control = GetGanttControl())
                control->OnSyncScroll(this, m_nVertScrollPos);
        }
        SCROLLINFO si{sizeof(si), SIF_ALL};
        // All rows fit, so the bar is disabled; OnVScroll ignores a disabled bar.
        if (total < page) {
            si.nMax = 0x7FFFFFFF;
            ::SetScrollInfo(bar, SB_CTL, &si, TRUE);
            ::EnableWindow(bar, FALSE);
        } else {
            si.nMax = total;
            si.nPage = static_cast<UINT>(page > 0 ? page : 0);
            si.nPos = m_nVertScrollPos;
            ::EnableWindow(bar, TRUE);
            ::SetScrollInfo(bar, SB_CTL, &si, TRUE);
        }
    }
    if (HWND bar = m_wndHorzScrollBar.GetSafeHwnd()) {
        COleDateTime min, max;
        GetHorzScrollRange(min, max);
        // While the thumb is dragged, the range noted at the start of the drag applies here as
        // well, or the thumb would slip away from the mouse.
        if (m_bHorzRangeFixed) {
            min = m_dtHorzFixedMin;
            max = m_dtHorzFixedMax;
        }
        const double scale = DARAGanttHorzScrollScale(min, max);
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_POS};
        si.nMax = 16384;
        si.nPos = static_cast<int>((m_dtLeftMost - min).GetTotalDays() * scale);
        // During a drag the page stays as it is, so the thumb keeps its size.
        if (!m_bThumbTracking) {
            si.fMask |= SIF_PAGE;
            si.nPage = static_cast<UINT>(scale * m_spanTimeDelta.GetTotalDays() * m_rectChart.Width());
        }
        ::SetScrollInfo(bar, SB_CTL, &si, TRUE);
    }
    // The mark holds for one refresh; the next one sets the page again.
    m_bThumbTracking = FALSE;
}

int CDARAGanttChart::GetMaxVerticalScrollPosition() const
{
    // Where the last row's bottom meets the bottom of the task area.
    const int total = GetTotalRowsHeight(), page = m_rectChart.Height();
    // Rows of 1000 pixels in an area of 300 can scroll as far as 700; if they fit, the limit is 0.
    return total > page ? total - page : 0;
}

void CDARAGanttChart::SetVerticalScrollPosition(int pos)
{
    // Past the last row the chart would show nothing, and the grid, which
    // stops at its own end, would no longer line up.
    pos = std::max(0, std::min(pos, GetMaxVerticalScrollPosition()));
    const int old = m_nVertScrollPos;
    m_nVertScrollPos = pos;
    if (HWND bar = m_wndVertScrollBar.GetSafeHwnd()) {
        SCROLLINFO si{sizeof(si), SIF_RANGE};
        ::GetScrollInfo(bar, SB_CTL, &si);
        ::SetScrollPos(bar, SB_CTL, DARAGanttScrollBarPos(pos, si.nMax - si.nMin, GetTotalRowsHeight()), TRUE);
    }
    CDARAGanttUpdateInfo info;
    // The distance after limiting, so a request beyond the end shifts the rows by what was really
    // moved: from 650 to a wished 900 with a limit of 700 gives 50.
    info.nScrollY = pos - old;
    RequestUpdate(info);
    if (CDARAGanttControl* control = GetGanttControl())
        control->OnSyncScroll(this, pos);
}

void CDARAGanttChart::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    HWND bar = m_wndVertScrollBar.GetSafeHwnd();
    if (!bar || !::IsWindowEnabled(bar))
        return;
    SCROLLINFO si{sizeof(si), SIF_ALL};
    ::GetScrollInfo(bar, SB_CTL, &si);
    // Wider than int, so that adding a step near the top of the range cannot overflow before the
    // value is limited below.
    long long value = si.nPos;
    switch (nSBCode) {
    case SB_LINEUP: value -= 20; break;
    case SB_LINEDOWN: value += 20; break;
    case SB_PAGEUP: value -= 120; break;
    case SB_PAGEDOWN: value += 120; break;
    // Read from the scroll info, as the position in the message itself has only 16 bits.
    case SB_THUMBTRACK: value = si.nTrackPos; break;
    case SB_TOP: value = si.nMin; break;
    case SB_BOTTOM: value = si.nMax; break;
    default: break;
    }
    // The highest position the bar itself allows. With a maximum of 1000 and a page of 300 that is
    // 701; SetVerticalScrollPosition then limits the converted value to the rows' own end.
    const long long top = si.nMax - (si.nPage > 0 ? static_cast<long long>(si.nPage) - 1 : 0);
    value = std::max<long long>(si.nMin, std::min<long long>(value, std::max<long long>(si.nMin, top)));
    const int range = si.nMax - si.nMin;
    if (value != si.nPos && range > 0)
        SetVerticalScrollPosition(DARAGanttScrollPixelPos(static_cast<int>(value), range, GetTotalRowsHeight()));
}

void CDARAGanttChart::OnHScroll(UINT nSBCode, UINT, CScrollBar*)
{
    HWND bar = m_wndHorzScrollBar.GetSafeHwnd();
    if (!bar)
        return;
    COleDateTime min, max;
    GetHorzScrollRange(min, max);
    if (nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION) {
        // The range the drag began with holds until it ends: taken afresh
        // at every step it would widen as the chart moves right.
        if (!m_bHorzRangeFixed) {
            m_dtHorzFixedMin = min;
            m_dtHorzFixedMax = max;
            m_bHorzRangeFixed = TRUE;
        }
        min = m_dtHorzFixedMin;
        max = m_dtHorzFixedMax;
    } else if (m_bHorzRangeFixed) {
        m_bHorzRangeFixed = FALSE;
        if (nSBCode == SB_ENDSCROLL) {
            UpdateScrollBars(TRUE);
            return;
        }
    }
    COleDateTime t = m_dtLeftMost;
    switch (nSBCode) {
    case SB_LINELEFT:
    case SB_LINERIGHT:
        // A line goes past the data's ends: only the other codes keep to them.
        SetLeftMostTime(nSBCode == SB_LINELEFT ? t - m_spanMinorGrid : t + m_spanMinorGrid);
        return;
    // A page is half a major grid step, so part of the previous view can stay in sight.
    case SB_PAGELEFT: t = t - COleDateTimeSpan(m_spanMajorGrid.GetTotalDays() / 2); break;
    case SB_PAGERIGHT: t = t + COleDateTimeSpan(m_spanMajorGrid.GetTotalDays() / 2); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si{sizeof(si), SIF_TRACKPOS};
        ::GetScrollInfo(bar, SB_CTL, &si);
        // The bar runs from 0 to 16384 whatever the range. With a range of 100 days, a thumb at
        // 8192 puts the left edge 50 days after its start.
        t = min + COleDateTimeSpan((max - min).GetTotalDays() * si.nTrackPos / 16384.0);
        m_bThumbTracking = nSBCode == SB_THUMBTRACK;
        break;
    }
    case SB_LEFT: t = min; break;
    case SB_RIGHT: t = max; break;
    default: return;
    }
    // Keeps pages and thumb moves within the range in use, which for a drag is the fixed one.
    if (t < min)
        t = min;
    if (t > max)
        t = max;
    SetLeftMostTime(t);
}
