#include "officeui/planner/DARAGanttControl.h"

#include "classlib/Dc.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/grid/DARAGridItem.h"

#include <unordered_map>
#include <vector>

const UINT VUZU_GANTT_CONTROL_CREATE_GRID = ::RegisterWindowMessageW(L"VUZU_GANTT_CONTROL_CREATE_GRID");
const UINT VUZU_GANTT_CONTROL_CREATE_CHART = ::RegisterWindowMessageW(L"VUZU_GANTT_CONTROL_CREATE_CHART");
const UINT VUZU_GANTT_CTRL_READITEMFROMGRID = ::RegisterWindowMessageW(L"VUZU_GANTT_CTRL_READITEMFROMGRID");
const UINT VUZU_GANTT_CTRL_WRITEITEMTOGRID = ::RegisterWindowMessageW(L"VUZU_GANTT_CTRL_WRITEITEMTOGRID");

IMPLEMENT_DYNCREATE(CDARAGanttControl, CDARAWnd)

BEGIN_MESSAGE_MAP(CDARAGanttControl, CDARAWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE(VUZU_NM_GANTT_STORAGECHANGED, OnStorageChangedMessage)
END_MESSAGE_MAP()

CDARAGanttControl::~CDARAGanttControl()
{
    // The panes' windows go before the objects behind them.
    if (GetSafeHwnd())
        DestroyWindow();
    delete m_pGrid;
    delete m_pChart;
}

// The parent's answer to a factory message, when it is an object of the
// class asked for. A parent that answers every message with TRUE gives no
// object: small values are never addresses, and are not looked into.
static CObject* AskParentForObject(CWnd* parent, UINT message, CRuntimeClass* kind)
{
    if (!parent || !parent->GetSafeHwnd())
        return nullptr;
    const LRESULT answer = parent->SendMessage(message, 0, 0);
    const ULONG_PTR address = static_cast<ULONG_PTR>(answer);
    if (address < 0x10000 || address % sizeof(void*) != 0)
        return nullptr;
    auto* object = reinterpret_cast<CObject*>(answer);
    return object->IsKindOf(kind) ? object : nullptr;
}

CDARAGanttGrid* CDARAGanttControl::CreateGrid()
{
    // An answer of another class is not taken for a grid.
    if (CObject* grid = AskParentForObject(m_pWndParent, VUZU_GANTT_CONTROL_CREATE_GRID, RUNTIME_CLASS(CDARAGanttGrid)))
        return static_cast<CDARAGanttGrid*>(grid);
    return new CDARAGanttGrid;
}

CDARAGanttChart* CDARAGanttControl::CreateChart()
{
    if (CObject* chart = AskParentForObject(m_pWndParent, VUZU_GANTT_CONTROL_CREATE_CHART, RUNTIME_CLASS(CDARAGanttChart)))
        return static_cast<CDARAGanttChart*>(chart);
    return new CDARAGanttChart;
}

BOOL CDARAGanttControl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    m_pWndParent = pParentWnd;
    if (!m_pGrid)
        m_pGrid = CreateGrid();
    if (!m_pChart)
        m_pChart = CreateChart();
    if (!m_pGrid || !m_pChart)
        return FALSE;
    const CString className = DARAGlobals().RegisterWindowClass(L"DARAGanttControl");
    return CWnd::Create(className, L"", dwStyle | WS_CLIPCHILDREN, rect, pParentWnd, nID) && GetSafeHwnd();
}

int CDARAGanttControl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CWnd* parent = GetParent();
    if (!parent || parent->IsKindOf(RUNTIME_CLASS(CView)))
        return 0;
    return CreateControls();
}

int CDARAGanttControl::CreateControls()
{
    if (m_wndSplitter.GetSafeHwnd() || !m_pGrid || !m_pChart)
        return -1;
    if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return -1;
    m_wndSplitter.ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0);
    const CRect tiny(0, 0, 1, 1);
    if (!m_pGrid->Create(WS_CHILD | WS_VISIBLE, tiny, &m_wndSplitter, m_wndSplitter.IdFromRowCol(0, 0)))
        return -1;
    if (!m_pChart->Create(WS_CHILD | WS_VISIBLE, tiny, &m_wndSplitter, m_wndSplitter.IdFromRowCol(0, 1)))
        return -1;
    CRect client;
    GetClientRect(client);
    m_wndSplitter.SetColumnInfo(0, client.Width() / 3, kMinGridWidth);
    m_wndSplitter.SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOREDRAW);
    m_wndSplitter.RecalcLayout();
    // Sized without redrawing: the bar is painted where it now is.
    m_wndSplitter.Invalidate();
    m_pGrid->SendMessage(WM_SETFONT, 0, TRUE);
    m_pGrid->m_frameCurrentCell = FALSE;
    m_pChart->SetHeaderHeights(22, 20);
    UpdateGrid();
    return 0;
}

void CDARAGanttControl::OnSize(UINT nType, int cx, int cy)
{
    CDARAWnd::OnSize(nType, cx, cy);
    if (m_wndSplitter.GetSafeHwnd())
    {
        m_wndSplitter.SetWindowPos(nullptr, 0, 0, cx, cy,
                                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
        m_wndSplitter.Invalidate();
    }
}

void CDARAGanttControl::OnPaint()
{
    // The splitter covers the whole client area and draws everything.
    CPaintDC dc(this);
}

void CDARAGanttControl::OnSetFocus(CWnd* pOldWnd)
{
    CDARAWnd::OnSetFocus(pOldWnd);
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->SetFocus();
}

LRESULT CDARAGanttControl::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->SendMessage(WM_SETFONT, wParam, lParam);
    if (m_pChart && m_pChart->GetSafeHwnd())
        m_pChart->SendMessage(WM_SETFONT, wParam, lParam);
    return 0;
}

LRESULT CDARAGanttControl::OnGetFont(WPARAM, LPARAM)
{
    return m_pChart && m_pChart->GetSafeHwnd() ? m_pChart->SendMessage(WM_GETFONT) : 0;
}

void CDARAGanttControl::OnDestroy()
{
    if (m_wndSplitter.GetSafeHwnd())
        m_wndSplitter.DestroyWindow();
    CDARAWnd::OnDestroy();
}

LRESULT CDARAGanttControl::OnStorageChangedMessage(WPARAM, LPARAM lParam)
{
    if (lParam)
        OnStorageChanged(GetChart(), reinterpret_cast<const CDARAGanttStorageUpdateInfo*>(lParam));
    return 0;
}

LRESULT CDARAGanttControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CDARAWnd::WindowProc(message, wParam, lParam);
    if (result)
        return result;
    if (m_pChart && m_pChart->IsNotificationMessage(message, wParam, lParam)) {
        CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
        return parent && parent->GetSafeHwnd() ? parent->SendMessage(message, wParam, lParam) : 0;
    }
    return 0;
}

// ---- rows and tasks ----

CDARAGanttItem* CDARAGanttControl::GetItemByRow(int nRow) const
{
    if (nRow < 0 || !m_pChart || !m_pChart->GetStorage() || nRow >= m_pChart->GetStorage()->GetCount())
        return nullptr;
    return m_pChart->GetStorage()->GetItem(nRow);
}

int CDARAGanttControl::GetRowByItem(CDARAGanttItem* pItem) const
{
    return m_pChart && m_pChart->GetStorage() ? m_pChart->GetStorage()->IndexOf(pItem) : -1;
}

void CDARAGanttControl::AdjustLayout()
{
    if (m_pGrid)
        m_pGrid->AdjustLayout();
    if (m_pChart)
        m_pChart->RefreshAll();
}

LRESULT CDARAGanttControl::WriteItemToGrid(CDARAGanttItem* pItem, CDARAGridRow* pRow)
{
    if (!pItem || !pRow || !m_pGrid)
        return 0;
    const int columns = m_pGrid->GetColumnCount();
    auto cell = [&](int column) -> CDARAGridItem* {
        return column >= 0 && column < columns && column < pRow->GetItemCount() ? pRow->GetItem(column) : nullptr;
    };
    if (CDARAGridItem* item = cell(m_nGridNameColumn))
        item->SetValue(COleVariant(pItem->m_strName), FALSE);
    if (CDARAGridItem* item = cell(m_nGridStartColumn))
        item->SetValue(COleVariant(pItem->m_dtStart), FALSE);
    if (CDARAGridItem* item = cell(m_nGridFinishColumn))
        item->SetValue(COleVariant(pItem->m_dtFinish), FALSE);
    if (CDARAGridItem* item = cell(m_nGridProgressColumn))
        item->SetValue(COleVariant(pItem->m_dProgress), FALSE);
    pRow->Redraw();
    if (!m_pWndParent || !m_pWndParent->GetSafeHwnd())
        return 0;
    CDARAGanttGridNotify notify;
    notify.pRow = pRow;
    notify.pItem = pItem;
    return m_pWndParent->SendMessage(VUZU_GANTT_CTRL_WRITEITEMTOGRID, 0, reinterpret_cast<LPARAM>(&notify));
}

void CDARAGanttControl::UpdateGrid()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd() || !m_pChart || !m_pChart->GetStorage())
        return;
    CDARAGanttItemStorageBase* storage = m_pChart->GetStorage();
    m_pGrid->SendMessage(WM_SETREDRAW, FALSE);
    // The whole grid is painted once at the end, not row by row as written.
    const BOOL noUpdate = m_pGrid->m_noUpdateWindow;
    m_pGrid->m_noUpdateWindow = TRUE;
    m_pGrid->RemoveAll();
    // The group rows that hold the last row made, outermost first, with
    // their tasks' levels. A task goes under the innermost of them whose
    // level is smaller than its own; a level that skips below a group and
    // comes back part of the way stays under the group still shallower.
    // Only groups the last row lies in can take it: the rows must stay in
    // the order of the tasks, whose indices are the rows' identifiers.
    struct OpenGroup {
        int nLevel;
        CDARAGridRow* pRow;
    };
    std::vector<OpenGroup> open;
    for (POSITION pos = storage->GetFirstItemPosition(); pos;) {
        CDARAGanttItem* item = storage->GetNextItem(pos);
        if (!item)
            continue;
        while (!open.empty() && open.back().nLevel >= item->m_nLevel)
            open.pop_back();
        CDARAGridRow* parent = open.empty() ? nullptr : open.back().pRow;
        CDARAGridRow* row = m_pGrid->CreateRow(m_pGrid->GetColumnCount());
        WriteItemToGrid(item, row);
        if (parent) {
            parent->AllowSubItems(TRUE);
            parent->AddSubItem(row, TRUE);
        } else {
            m_pGrid->AddRow(row, FALSE);
        }
        if (item->m_bGroup)
            open.push_back({item->m_nLevel, row});
    }
    MatchRowsAndVisibility();
    m_pGrid->m_noUpdateWindow = noUpdate;
    m_pGrid->SendMessage(WM_SETREDRAW, TRUE);
    m_pGrid->AdjustLayout();
    m_pGrid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The new rows, laid out, stand at the chart's position (new rows start
    // at the top); nothing is echoed back.
    const int source = m_nUpdateSource;
    if (source != 1 && m_pChart->GetSafeHwnd() && m_pGrid->GetVertScrollPos() != m_pChart->GetVerticalScrollPosition()) {
        m_nUpdateSource = 2;
        m_pGrid->RecalcLayout();
        m_pGrid->ScrollTo(m_pChart->GetVerticalScrollPosition());
        m_nUpdateSource = source;
    }
}

// ---- keeping the two panes in step ----

BOOL CDARAGanttControl::BeginSync(CWnd* pSender)
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd() || !m_pChart || !m_pChart->GetSafeHwnd())
        return FALSE;
    if (pSender == m_pChart) {
        if (m_nUpdateSource == 1)
            return FALSE;
        m_nUpdateSource = 2;
    } else if (pSender == m_pGrid) {
        if (m_nUpdateSource == 2)
            return FALSE;
        m_nUpdateSource = 1;
    }
    return TRUE;
}

void CDARAGanttControl::OnSyncLayout(CWnd* pSender)
{
    if (!BeginSync(pSender))
        return;
    if (pSender == m_pChart) {
        CRect client;
        m_pChart->GetClientRect(client);
        m_pGrid->SetHeaderAndRowHeight(m_pChart->GetChartRect().top - client.top, m_pChart->GetRowHeight());
    } else if (pSender == m_pGrid) {
        int header = 0, row = 0;
        m_pGrid->GetHeaderAndRowHeight(&header, &row);
        m_pChart->SetRowHeight(row);
        if (header > 0) {
            int upper = 0, lower = 0;
            m_pChart->GetHeaderHeights(&upper, &lower);
            const BOOL showUpper = m_pChart->IsHeaderRowVisible(0), showLower = m_pChart->IsHeaderRowVisible(1);
            if (showLower && !showUpper) {
                m_pChart->SetHeaderHeights(upper, header);
                m_pChart->SetHeaderRowAtTop(1, TRUE);
            } else if (showUpper && showLower) {
                m_pChart->SetHeaderHeights(header / 2, header - header / 2);
                m_pChart->SetHeaderRowAtTop(0, TRUE);
                m_pChart->SetHeaderRowAtTop(1, TRUE);
            } else {
                m_pChart->SetHeaderHeights(header, lower);
                m_pChart->SetHeaderRowAtTop(0, TRUE);
            }
        } else {
            m_pChart->SetHeaderRowVisible(0, FALSE);
            m_pChart->SetHeaderRowVisible(1, FALSE);
        }
    }
    EndSync();
}

void CDARAGanttControl::OnSyncScroll(CWnd* pSender, int)
{
    if (!BeginSync(pSender))
        return;
    if (pSender == m_pChart)
        m_pGrid->ScrollTo(m_pChart->GetVerticalScrollPosition());
    else if (pSender == m_pGrid) {
        m_pChart->SetVerticalScrollPosition(m_pGrid->GetVertScrollPos());
        // The chart stops where its last row meets its bottom; the grid,
        // whose rows area may be a little lower, is brought back with it
        // (as the chart's own move, so it is not echoed).
        if (m_pChart->GetVerticalScrollPosition() != m_pGrid->GetVertScrollPos()) {
            m_nUpdateSource = 2;
            m_pGrid->ScrollTo(m_pChart->GetVerticalScrollPosition());
        }
    }
    EndSync();
}

void CDARAGanttControl::OnSyncSelection(CWnd* pSender, CDARAGanttItem* pItem, BOOL bSelect)
{
    if (!BeginSync(pSender))
        return;
    if (pSender == m_pGrid && pItem)
        pItem->SetSelected(bSelect);
    EndSync();
}

void CDARAGanttControl::OnSyncVisibility(CWnd* pSender, CDARAGanttItem* pItem, BOOL bVisible)
{
    if (!BeginSync(pSender))
        return;
    if (pSender == m_pGrid && pItem)
        pItem->SetVisible(bVisible);
    EndSync();
}

CDARAGridRow* CDARAGanttControl::ParentRowFor(CDARAGanttItem* pItem, int nIndex) const
{
    // As UpdateGrid places it: the innermost group holding the row before
    // whose task is shallower (the rows before nIndex show tasks 0 .. nIndex - 1).
    if (!pItem || !m_pGrid || nIndex <= 0 || nIndex > static_cast<int>(m_pGrid->m_allRows.size()))
        return nullptr;
    for (CDARAGridRow* row = m_pGrid->m_allRows[static_cast<size_t>(nIndex - 1)]; row; row = row->GetParent()) {
        const CDARAGanttItem* task = GetItemByRow(m_pGrid->IndexOfRow(row));
        if (task && task->m_bGroup && task->m_nLevel < pItem->m_nLevel)
            return row;
    }
    return nullptr;
}

void CDARAGanttControl::MatchRowsAndVisibility()
{
    if (!m_pGrid || !m_pChart)
        return;
    // Rows are made in storage order, so a row's index is its task's.
    const std::vector<CDARAGridRow*>& rows = m_pGrid->m_allRows;
    std::unordered_map<const CDARAGridRow*, int> indexOf;
    for (size_t i = 0; i < rows.size(); ++i)
        indexOf[rows[i]] = static_cast<int>(i);
    for (size_t i = rows.size(); i-- > 0;) {
        CDARAGridRow* row = rows[i];
        if (!row->IsGroup() || row->m_subRows.empty())
            continue;
        BOOL anyShown = FALSE;
        for (CDARAGridRow* sub : row->m_subRows) {
            const auto found = indexOf.find(sub);
            const CDARAGanttItem* item = found == indexOf.end() ? nullptr : GetItemByRow(found->second);
            anyShown = anyShown || !item || item->m_bVisible;
        }
        row->m_bExpanded = anyShown;
    }
    BOOL changed = FALSE;
    for (size_t i = 0; i < rows.size(); ++i) {
        CDARAGanttItem* item = GetItemByRow(static_cast<int>(i));
        BOOL shown = TRUE;
        for (const CDARAGridRow* up = rows[i]->GetParent(); up && shown; up = up->GetParent())
            shown = up->IsExpanded();
        if (item && !item->m_bVisible != !shown) {
            item->m_bVisible = shown;
            changed = TRUE;
        }
    }
    if (changed)
        m_pChart->RefreshAll();
}

void CDARAGanttControl::ShowSubItems(CDARAGridRow* pRow)
{
    if (!pRow || !m_pGrid)
        return;
    for (CDARAGridRow* sub : pRow->m_subRows) {
        if (CDARAGanttItem* item = GetItemByRow(m_pGrid->IndexOfRow(sub)))
            item->SetVisible(TRUE);
        if (sub->IsGroup() && sub->IsExpanded())
            ShowSubItems(sub);
    }
}

void CDARAGanttControl::HideSubItems(CDARAGridRow* pRow)
{
    if (!pRow || !m_pGrid)
        return;
    std::vector<CDARAGridRow*> rows;
    pRow->GetSubItems(rows, TRUE);
    for (CDARAGridRow* sub : rows)
        if (CDARAGanttItem* item = GetItemByRow(m_pGrid->IndexOfRow(sub)))
            item->SetVisible(FALSE);
}

void CDARAGanttControl::OnGridRowExpanded(CWnd* pSender, CDARAGridRow* pRow, BOOL bExpanded)
{
    if (!BeginSync(pSender))
        return;
    if (pSender == m_pGrid) {
        if (bExpanded)
            ShowSubItems(pRow);
        else
            HideSubItems(pRow);
    }
    EndSync();
}

void CDARAGanttControl::OnStorageChanged(CWnd* pSender, const CDARAGanttStorageUpdateInfo* pInfo)
{
    if (!pInfo || !m_pChart || !m_pChart->GetStorage() || !BeginSync(pSender))
        return;
    if (pSender != m_pChart) {
        EndSync();
        return;
    }
    const auto& all = m_pGrid->m_allRows;
    CDARAGridRow* row = pInfo->nFirst == pInfo->nLast && pInfo->nFirst >= 0 &&
                                pInfo->nFirst < static_cast<int>(all.size())
                            ? all[static_cast<size_t>(pInfo->nFirst)]
                            : nullptr;
    switch (pInfo->nAction) {
    case DARA_GANTT_ITEM_ADDED:
        if (CDARAGanttItem* item = pInfo->pItem) {
            CDARAGridRow* parentRow = ParentRowFor(item, pInfo->nFirst);
            CDARAGridRow* newRow = m_pGrid->CreateRow(m_pGrid->GetColumnCount());
            if (parentRow) {
                // Its place among the group's own sub-rows: after those of
                // the tasks before it. (The task's index less the group's
                // would also count the rows of sub-groups.)
                int position = 0;
                for (CDARAGridRow* sub : parentRow->m_subRows)
                    if (m_pGrid->IndexOfRow(sub) < pInfo->nFirst)
                        ++position;
                m_pGrid->InsertRowAfter(parentRow, position, newRow);
            } else {
                m_pGrid->InsertRowAfter(nullptr, pInfo->nFirst - 1, newRow);
            }
            WriteItemToGrid(item, newRow);
            // A row must stand at its task's index, or edits in it would go
            // to another task; and a task that takes in the deeper tasks
            // after it changes their groups: both need the rows built again.
            CDARAGanttItem* next = GetItemByRow(pInfo->nFirst + 1);
            if (m_pGrid->IndexOfRow(newRow) != pInfo->nFirst || (next && next->m_nLevel > item->m_nLevel))
                UpdateGrid();
        }
        break;
    case DARA_GANTT_ITEMS_REMOVED:
        if (pInfo->pItem) {
            // By position: a group task's row goes with its sub-rows.
            if (row)
                m_pGrid->RemoveRow(pInfo->nFirst, TRUE);
            break;
        }
        for (int i = pInfo->nLast; i >= pInfo->nFirst && i >= 0;) {
            const int count = m_pGrid->RemoveRow(i, FALSE);
            i -= count > 0 ? count : 1;
        }
        m_pGrid->AdjustLayout();
        break;
    case DARA_GANTT_ITEMS_CHANGED:
        // The grid shows no selection of the tasks. A range with no bit is
        // the storage's note that links went with removed tasks: the rows
        // are as they were. A task's Refresh names no bit either, after its
        // level or place changed: the rows are built again rather than left
        // showing other tasks.
        if (pInfo->dwFlags == DARA_GANTT_CHANGED_SELECTION || (!pInfo->pItem && pInfo->dwFlags == 0))
            break;
        if (!pInfo->pItem || pInfo->dwFlags == 0)
            UpdateGrid();
        else if (row)
            WriteItemToGrid(pInfo->pItem, row);
        break;
    default:
        break;
    }
    // Removing a group row takes its sub-rows along while their tasks stay:
    // rows that no longer match the tasks one to one are built again.
    if (m_pGrid->GetRowCount() != m_pChart->GetStorage()->GetCount())
        UpdateGrid();
    EndSync();
}

void CDARAGanttControl::OnGridItemChanged(CDARAGridItem* pItem, int, int nColumn)
{
    if (!pItem || nColumn < 0 || !m_pGrid)
        return;
    CDARAGridRow* row = pItem->GetOwnerRow();
    CDARAGanttItem* task = GetItemByRow(m_pGrid->IndexOfRow(row));
    if (!task)
        return;
    // A value of the wrong kind is left alone rather than thrown about.
    COleVariant value;
    if (FAILED(::VariantCopy(&value, const_cast<VARIANT*>(static_cast<const VARIANT*>(&pItem->GetValue())))))
        return;
    if (nColumn == m_nGridNameColumn) {
        if (value.vt == VT_BSTR || SUCCEEDED(::VariantChangeType(&value, &value, 0, VT_BSTR)))
            task->SetName(CString(value.bstrVal));
    } else if (nColumn == m_nGridStartColumn) {
        if (value.vt == VT_DATE)
            task->SetInterval(COleDateTime(value.date), task->m_dtFinish);
    } else if (nColumn == m_nGridFinishColumn) {
        if (value.vt == VT_DATE)
            task->SetInterval(task->m_dtStart, COleDateTime(value.date));
    } else if (nColumn == m_nGridProgressColumn) {
        if (value.vt == VT_R8 || SUCCEEDED(::VariantChangeType(&value, &value, 0, VT_R8)))
            task->SetProgress(value.dblVal);
    }
    if (m_pWndParent && m_pWndParent->GetSafeHwnd()) {
        CDARAGanttGridNotify notify;
        notify.pRow = row;
        notify.pItem = task;
        m_pWndParent->SendMessage(VUZU_GANTT_CTRL_READITEMFROMGRID, 0, reinterpret_cast<LPARAM>(&notify));
    }
}
