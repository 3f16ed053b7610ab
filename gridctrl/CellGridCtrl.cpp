// The cell grid: construction, window class and creation, counts of rows,
// columns and fixed rows and columns, cell storage, the default cells and
// the reactions to system colour and font changes.
#include "gridctrl/CellGridCtrl.h"

#include "gridctrl/CellInPlaceEdit.h"

#include "classlib/OleDataSource.h"
#include "classlib/OleInit.h"

// Keeps the grid's cells, row heights, column widths and counts in step with one another. Rows are
// arrays of cell pointers, and each count change resizes the arrays, makes or frees cells, then
// refreshes scroll bars and display; if memory runs out, the count falls back to what was
// completely built. In virtual mode there are sizes and counts but no cell objects. Counts may be
// set before the window exists; Create or subclassing then completes the window setup. Four
// default cells, owned by the grid, supply the values ordinary cells leave unset and follow system
// colour and font changes.
IMPLEMENT_DYNCREATE(CCellGridCtrl, CWnd)

namespace {
const wchar_t kGridClass[] = L"CellGridCtrl";
}

// The ON_MESSAGE entries receive the raw WPARAM and LPARAM and return an LRESULT, which WM_GETFONT
// needs to hand back a font handle.
BEGIN_MESSAGE_MAP(CCellGridCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_SYSKEYDOWN()
    ON_WM_CHAR()
    ON_MESSAGE(WM_IME_CHAR, OnImeChar)
    ON_WM_SYSCOLORCHANGE()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_NOTIFY(CGN_EDITDONE, IDC_GRID_INPLACE, OnEndInPlaceEdit)
    ON_COMMAND(ID_EDIT_CUT, OnCmdEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnCmdEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnCmdEditPaste)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnCmdEditSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
END_MESSAGE_MAP()

CCellGridCtrl::CCellGridCtrl(int rows, int cols, int fixedRows, int fixedCols)
    : m_pCellClass(RUNTIME_CLASS(CCellGridCell)), m_nWheelLines(QueryWheelScrollLines())
{
    // The display request's header starts empty, as a record kept for the
    // whole program would; the owner's callback sees it so until a request
    // goes out as a notification.
    m_virtualInfo.hdr = NMHDR{};
    m_mapSelected.InitHashTable(17);
    m_mapPrevSelected.InitHashTable(17);
    RegisterGridClass();
    if (!AfxOleInitialized() && !AfxOleInit())
        AfxMessageBox(L"OLE initialization failed. Make sure that the OLE libraries are the correct version");

    // The system colours are saved before ApplyDefaultCellColours reads them. OnSysColorChange
    // later compares against these saved values to tell system colours from chosen ones.
    m_crSysText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_crSysWindow = ::GetSysColor(COLOR_WINDOW);
    m_crSysFace = ::GetSysColor(COLOR_BTNFACE);
    m_crSysShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_crGridLine = RGB(0xC0, 0xC0, 0xC0);
    ApplyDefaultCellColours();
    m_crOuterBack = m_crSysShadow;

    // The totals come before the fixed counts, which raise a total that is too small: 2 rows with
    // 3 fixed rows end up as 3 rows. No window exists yet, so InvalidateGrid does nothing here.
    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedCols);

    m_crTipText = CLR_DEFAULT;
    m_crTipBack = CLR_DEFAULT;
    m_mapSelected.RemoveAll();
    m_mapPrevSelected.RemoveAll();
    SetPrintMargins(2, 2, 4, 4, 1, 1, 1);
}

CCellGridCtrl::~CCellGridCtrl()
{
    DeleteAllItems();
    if (m_bTips && ::IsWindow(m_tip.GetSafeHwnd()))
        m_tip.DestroyWindow();
    // The window is destroyed while the object is still a CCellGridCtrl, so messages sent during
    // destruction still reach its handlers.
    if (m_hWnd)
        DestroyWindow();
    // Text this program copied stays on the clipboard after the grid goes.
    if (COleDataSource::GetClipboardOwner())
        COleDataSource::FlushClipboard();
}

BOOL CCellGridCtrl::RegisterGridClass()
{
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSW wc{};
    if (::GetClassInfoW(instance, kGridClass, &wc))
        return TRUE;
    // CS_DBLCLKS is what makes the system send double-click messages to the grid.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kGridClass;
    // Failure throws instead of returning FALSE, so the constructor does not finish without a
    // window class.
    if (!::RegisterClassW(&wc))
        AfxThrowResourceException();
    return TRUE;
}

void CCellGridCtrl::ApplyDefaultCellColours()
{
    CCellGridDefaultCell* cells[] = {&m_defCell, &m_defFixedRowCell, &m_defFixedColCell, &m_defCornerCell};
    for (CCellGridDefaultCell* cell : cells) {
        cell->SetGrid(this);
        cell->SetTextClr(m_crSysText);
    }
    m_defCell.SetBackClr(m_crSysWindow);
    m_defFixedRowCell.SetBackClr(m_crSysFace);
    m_defFixedColCell.SetBackClr(m_crSysFace);
    m_defCornerCell.SetBackClr(m_crSysFace);
}

BOOL CCellGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style)
{
    if (!CWnd::Create(kGridClass, nullptr, style, rect, parent, id))
        return FALSE;
    // The attach hook runs while the system is still making the window: an
    // extended style set then does not survive the rest of the creation, and
    // the grid would have no sunken edge. The setup runs now instead.
    SetupAttachedWindow();
    // The sizes are written afresh from the normal default cell, replacing those given to rows and
    // columns that were made before the window.
    try {
        m_aRowHeights.SetSize(m_nRows);
        m_aColWidths.SetSize(m_nCols);
    } catch (CMemoryException* e) {
        e->Delete();
        return FALSE;
    } catch (std::bad_alloc&) {
        return FALSE;
    }
    for (int i = 0; i < m_nRows; i++)
        m_aRowHeights[i] = m_defCell.GetHeight();
    for (int i = 0; i < m_nCols; i++)
        m_aColWidths[i] = m_defCell.GetWidth();
    SizesChanged();
    ResetScrollBars();
    return TRUE;
}

void CCellGridCtrl::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // A grid made by Create finishes its setup when creation returns; one
    // that takes over an existing window (a dialog control) does it now.
    if (AfxGetWindowBeingCreated() != this)
        SetupAttachedWindow();
}

BOOL CCellGridCtrl::SetupAttachedWindow()
{
    if (m_bInSetup)
        return FALSE;
    // MoveWindow and the style change send messages before they return; the flag turns a nested
    // call away.
    m_bInSetup = TRUE;
    m_tip.SetParentWnd(this);
    ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    // Grown by a pixel and back, so the frame and sizes are recomputed.
    CRect rect;
    GetWindowRect(rect);
    // GetWindowRect gives screen coordinates, while MoveWindow expects a child's position in its
    // parent's client area.
    CWnd* parent = GetParent();
    if (parent)
        parent->ScreenToClient(rect);
    rect.InflateRect(1, 1);
    MoveWindow(rect);
    rect.DeflateRect(1, 1);
    MoveWindow(rect);
    m_bInSetup = FALSE;
    return TRUE;
}

void CCellGridCtrl::InvalidateGrid()
{
    // The window test lets the count functions run before the window has been created.
    if (m_bRedrawOn && ::IsWindow(m_hWnd))
        Invalidate();
}

void CCellGridCtrl::SetRedraw(BOOL allow)
{
    // Only the flag changes: turning redraw on again does not repaint, so the caller must
    // invalidate.
    m_bRedrawOn = allow;
}

void CCellGridCtrl::EnableSelection(BOOL on)
{
    m_bSelectOn = on;
}

void CCellGridCtrl::SetVirtualMode(BOOL on)
{
    // The contents go while m_bVirtual still has its old value; otherwise a switch to virtual mode
    // would skip freeing the cells. All counts are zero afterwards, even if the mode stays the
    // same.
    DeleteAllItems();
    m_bVirtual = on;
}

// --- Counts ----------------------------------------------------------------------

BOOL CCellGridCtrl::SetRowCount(int rows)
{
    // A negative count is refused and an unchanged one does nothing. Otherwise the top left cell
    // is reset, and focus in a removed row is dropped. FALSE after that point means memory ran out
    // and fewer rows may exist than were asked for.
    if (rows < 0)
        return FALSE;
    if (rows == m_nRows)
        return TRUE;
    BOOL result = TRUE;
    m_cellTopLeft = CCellGridCellPos();
    if (rows < m_nFixedRows)
        m_nFixedRows = rows;
    if (m_cellFocus.row >= rows)
        m_cellFocus = CCellGridCellPos();

    if (rows < m_nRows && !m_bVirtual) {
        for (int row = rows; row < m_nRows; row++) {
            for (int col = 0; col < m_nCols; col++)
                DestroyCell(row, col);
            delete m_aRows[row];
            m_aRows[row] = nullptr;
        }
    }
    // Lowered before any allocation, so that a failure below is cleaned up against the rows that
    // remain.
    if (rows < m_nRows)
        m_nRows = rows;

    try {
        // When shrinking, first equals rows and the loops do nothing. Growing from 5 to 8 makes
        // rows 5, 6 and 7, and m_nRows rises only after a row has all its cells. If row 6 fails,
        // the count stays 6 and the cleanup below frees row 6 and trims both arrays.
        const int first = m_nRows;
        m_aRowHeights.SetSize(rows);
        if (m_bVirtual) {
            for (int row = first; row < rows; row++)
                m_aRowHeights[row] = m_defCell.GetHeight();
            m_nRows = rows;
        } else {
            m_aRows.SetSize(rows);
            for (int row = first; row < rows; row++) {
                // The empty slot lets FreeRowsFrom skip this row if allocating its array fails.
                m_aRows[row] = nullptr;
                m_aRowHeights[row] = m_defCell.GetHeight();
                CObArray* cells = new CObArray;
                m_aRows[row] = cells;
                cells->SetSize(m_nCols);
                for (int col = 0; col < m_nCols; col++)
                    (*cells)[col] = CreateCell(row, col);
                m_nRows++;
            }
        }
    } catch (CMemoryException* e) {
        e->Delete();
        result = FALSE;
    } catch (std::bad_alloc&) {
        result = FALSE;
    }
    SizesChanged();
    // Only the rows actually made count.
    if (m_aRowHeights.GetSize() != m_nRows)
        m_aRowHeights.SetSize(m_nRows);
    if (!m_bVirtual && m_aRows.GetSize() != m_nRows) {
        // A row the failure left half made is not counted: free it with its cells.
        FreeRowsFrom(m_nRows);
    }

    SetModified(TRUE, -1, -1);
    ResetScrollBars();
    InvalidateGrid();
    return result;
}

void CCellGridCtrl::FreeRowsFrom(int first)
{
    // Goes by the size of each array, not by m_nRows and m_nCols, so it also reaches rows that
    // were never counted.
    for (int row = first; row < m_aRows.GetSize(); row++) {
        CObArray* cells = m_aRows[row];
        if (!cells)
            continue;
        for (int col = 0; col < cells->GetSize(); col++)
            DestroyCell(row, col);
        delete cells;
    }
    m_aRows.SetSize(first);
}

BOOL CCellGridCtrl::SetColumnCount(int cols)
{
    if (cols < 0)
        return FALSE;
    if (cols == m_nCols)
        return TRUE;
    BOOL result = TRUE;
    m_cellTopLeft = CCellGridCellPos();
    if (cols < m_nFixedCols)
        m_nFixedCols = cols;
    if (m_cellFocus.col >= cols)
        m_cellFocus = CCellGridCellPos();

    // Surplus cells are destroyed before the arrays shrink, since DestroyCell finds them through
    // those arrays.
    if (cols < m_nCols && !m_bVirtual) {
        for (int row = 0; row < m_nRows; row++) {
            CObArray* cells = m_aRows[row];
            if (!cells)
                continue;
            for (int col = cols; col < m_nCols; col++)
                DestroyCell(row, col);
        }
    }
    const int oldCols = m_nCols;
    // Growing from 4 to 6, this is 4 until every row has its new cells; a failure on the way
    // leaves it at 4, and all rows are trimmed back to 4 columns. Shrinking from 6 to 4 gives 4
    // from the start.
    int made = (std::min)(cols, oldCols);  // columns every array holds
    try {
        m_aColWidths.SetSize(cols);
        for (int col = oldCols; col < cols; col++)
            m_aColWidths[col] = m_defFixedColCell.GetWidth();
        if (!m_bVirtual) {
            for (int row = 0; row < m_nRows; row++) {
                CObArray* cells = m_aRows[row];
                if (cells)
                    cells->SetSize(cols);
            }
            // All new slots are null before the first cell is made. If creation then fails part
            // way, the cleanup meets either a cell or null, and deleting null does nothing.
            for (int row = 0; row < m_nRows; row++) {
                CObArray* cells = m_aRows[row];
                if (!cells)
                    continue;
                for (int col = oldCols; col < cols; col++)
                    (*cells)[col] = nullptr;
            }
            for (int row = 0; row < m_nRows; row++) {
                CObArray* cells = m_aRows[row];
                if (!cells)
                    continue;
                for (int col = oldCols; col < cols; col++)
                    (*cells)[col] = CreateCell(row, col);
            }
        }
        made = cols;
    } catch (CMemoryException* e) {
        e->Delete();
        result = FALSE;
    } catch (std::bad_alloc&) {
        result = FALSE;
    }
    SizesChanged();
    // After a failure the count stays what every array really holds.
    m_nCols = made;
    if (m_aColWidths.GetSize() != made)
        m_aColWidths.SetSize(made);
    if (!m_bVirtual) {
        for (int row = 0; row < m_nRows; row++) {
            CObArray* cells = m_aRows[row];
            if (!cells)
                continue;
            // Cells already made in columns that do not count are freed.
            for (int col = made; col < cells->GetSize(); col++)
                DestroyCell(row, col);
            if (cells->GetSize() != made)
                cells->SetSize(made);
        }
    }

    SetModified(TRUE, -1, -1);
    ResetScrollBars();
    InvalidateGrid();
    return result;
}

BOOL CCellGridCtrl::SetFixedRowCount(int fixedRows)
{
    if (fixedRows < 0)
        return FALSE;
    if (fixedRows == m_nFixedRows)
        return TRUE;
    ResetSelectedRange();
    m_cellTopLeft = CCellGridCellPos();
    // Rows added here are made under the old m_nFixedRows and start as ordinary cells; the loop
    // below then marks them. Going from 2 rows with 1 fixed to 3 fixed, row 2 is created and rows
    // 1 and 2 are marked.
    if (fixedRows > m_nRows && !SetRowCount(fixedRows))
        return FALSE;
    if (m_cellFocus.row < fixedRows)
        SetFocusCell(-1, -1);

    if (!m_bVirtual) {
        if (fixedRows > m_nFixedRows) {
            for (int row = m_nFixedRows; row < fixedRows; row++) {
                for (int col = 0; col < m_nCols; col++) {
                    SetItemState(row, col, GetItemState(row, col) | CGST_FIXED | CGST_FIXEDROW);
                    // Clearing the colours lets the fixed default cell's colours show, in place of
                    // any the cell had as an ordinary one.
                    SetItemBkColour(row, col, CLR_DEFAULT);
                    SetItemFgColour(row, col, CLR_DEFAULT);
                }
            }
        } else {
            for (int row = fixedRows; row < m_nFixedRows; row++) {
                for (int col = 0; col < m_nCols; col++) {
                    UINT state = GetItemState(row, col);
                    // A cell in a fixed column stays fixed. Going from 2 fixed rows to 1 with 1
                    // fixed column, the cell at row 1, column 0 loses only CGST_FIXEDROW, while
                    // the others in row 1 also lose CGST_FIXED and their colours.
                    if (col < m_nFixedCols) {
                        SetItemState(row, col, state & ~CGST_FIXEDROW);
                    } else {
                        SetItemState(row, col, state & ~(CGST_FIXED | CGST_FIXEDROW));
                        SetItemBkColour(row, col, CLR_DEFAULT);
                        SetItemFgColour(row, col, CLR_DEFAULT);
                    }
                }
            }
        }
    }
    // Set after the loops, which run between the old count and the new one.
    m_nFixedRows = fixedRows;
    // The scroll limits count only the non-fixed rows and columns.
    ResetScrollBars();
    InvalidateGrid();
    return TRUE;
}

BOOL CCellGridCtrl::SetFixedColumnCount(int fixedCols)
{
    if (fixedCols < 0)
        return FALSE;
    if (fixedCols == m_nFixedCols)
        return TRUE;
    // If the missing columns cannot be made, the fixed count, focus handling and selection reset
    // below are all skipped.
    if (fixedCols > m_nCols && !SetColumnCount(fixedCols))
        return FALSE;
    if (m_cellFocus.col < fixedCols)
        SetFocusCell(-1, -1);
    ResetSelectedRange();
    m_cellTopLeft = CCellGridCellPos();

    if (!m_bVirtual) {
        if (fixedCols > m_nFixedCols) {
            for (int row = 0; row < m_nRows; row++) {
                for (int col = m_nFixedCols; col < fixedCols; col++) {
                    SetItemState(row, col, GetItemState(row, col) | CGST_FIXED | CGST_FIXEDCOL);
                    SetItemBkColour(row, col, CLR_DEFAULT);
                    SetItemFgColour(row, col, CLR_DEFAULT);
                }
            }
        } else {
            for (int row = 0; row < m_nRows; row++) {
                for (int col = fixedCols; col < m_nFixedCols; col++) {
                    UINT state = GetItemState(row, col);
                    // The corner rule of SetFixedRowCount, mirrored: cells in a fixed row keep
                    // CGST_FIXED and their colours.
                    if (row < m_nFixedRows) {
                        SetItemState(row, col, state & ~CGST_FIXEDCOL);
                    } else {
                        SetItemState(row, col, state & ~(CGST_FIXED | CGST_FIXEDCOL));
                        SetItemBkColour(row, col, CLR_DEFAULT);
                        SetItemFgColour(row, col, CLR_DEFAULT);
                    }
                }
            }
        }
    }
    m_nFixedCols = fixedCols;
    // The scroll limits count only the non-fixed rows and columns.
    ResetScrollBars();
    InvalidateGrid();
    return TRUE;
}

BOOL CCellGridCtrl::DeleteAllItems()
{
    ResetSelectedRange();
    // With selection off the reset above leaves the map alone, and a virtual grid
    // has no cells to clear it through: drop what would mark the new contents.
    m_mapSelected.RemoveAll();
    m_aColWidths.RemoveAll();
    m_aRowHeights.RemoveAll();
    SizesChanged();
    if (!m_bVirtual)
        FreeRowsFrom(0);
    m_cellFocus = CCellGridCellPos();
    // The virtual flag, the cell class and the default cells stay as they are, so new counts can
    // be set straight away.
    m_nRows = m_nCols = m_nFixedRows = m_nFixedCols = 0;
    ResetScrollBars();
    SetModified(TRUE, -1, -1);
    return TRUE;
}

CCellGridCellBase* CCellGridCtrl::CreateCell(int row, int col)
{
    // A class not derived from CCellGridCellBase gives null, and the row array then holds a null
    // slot, since the callers store the result unchecked.
    if (!m_pCellClass || !m_pCellClass->IsDerivedFrom(RUNTIME_CLASS(CCellGridCellBase)))
        return nullptr;
    CCellGridCellBase* cell = static_cast<CCellGridCellBase*>(m_pCellClass->CreateObject());
    if (!cell)
        return nullptr;
    cell->SetGrid(this);
    cell->SetCoords(row, col);
    // The fixed bits must be in place before GetDefaultCell, which picks the default by them. The
    // format found is stored in the cell, so a later change to the default's format does not reach
    // existing cells, whereas an unset margin or font is looked up each time.
    DWORD state = cell->GetState();
    if (col < m_nFixedCols)
        state |= CGST_FIXED | CGST_FIXEDCOL;
    if (row < m_nFixedRows)
        state |= CGST_FIXED | CGST_FIXEDROW;
    cell->SetState(state);
    CCellGridCellBase* def = cell->GetDefaultCell();
    if (def)
        cell->SetFormat(def->GetFormat());
    return cell;
}

void CCellGridCtrl::DestroyCell(int row, int col)
{
    SetItemState(row, col, 0);
    if (m_bVirtual)
        return;
    if (row < 0 || row >= m_aRows.GetSize())
        return;
    CObArray* cells = m_aRows[row];
    if (!cells || col < 0 || col >= cells->GetSize())
        return;
    // The slot is set to null after the delete, so destroying the same position again does
    // nothing.
    delete (*cells)[col];
    (*cells)[col] = nullptr;
}

CCellGridDefaultCell* CCellGridCtrl::GetDefaultCell(BOOL fixedRow, BOOL fixedCol)
{
    if (fixedRow && fixedCol)
        return &m_defCornerCell;
    if (fixedRow)
        return &m_defFixedRowCell;
    if (fixedCol)
        return &m_defFixedColCell;
    return &m_defCell;
}

const CCellGridDefaultCell* CCellGridCtrl::GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const
{
    return const_cast<CCellGridCtrl*>(this)->GetDefaultCell(fixedRow, fixedCol);
}

// --- System colours and fonts ----------------------------------------------------

void CCellGridCtrl::OnSysColorChange()
{
    CWnd::OnSysColorChange();
    CCellGridDefaultCell* cells[] = {&m_defCell, &m_defFixedRowCell, &m_defFixedColCell, &m_defCornerCell};
    // Only colours still equal to the saved system ones are replaced; a default cell given another
    // text or background colour keeps it.
    for (CCellGridDefaultCell* cell : cells) {
        if (cell->GetTextClr() == m_crSysText)
            cell->SetTextClr(::GetSysColor(COLOR_WINDOWTEXT));
        if (cell->GetBackClr() == m_crSysWindow)
            cell->SetBackClr(::GetSysColor(COLOR_WINDOW));
    }
    if (m_crOuterBack == m_crSysShadow)
        m_crOuterBack = ::GetSysColor(COLOR_BTNSHADOW);
    // Saved last, because the comparisons above need the old values.
    m_crSysText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_crSysWindow = ::GetSysColor(COLOR_WINDOW);
    m_crSysFace = ::GetSysColor(COLOR_BTNFACE);
    m_crSysShadow = ::GetSysColor(COLOR_BTNSHADOW);
}

LRESULT CCellGridCtrl::OnSetFont(WPARAM wParam, LPARAM)
{
    LRESULT result = Default();
    LOGFONTW lf{};
    HFONT font = reinterpret_cast<HFONT>(wParam);
    // The font is copied into the four default cells, so the sender keeps ownership of its handle.
    // Their margins and sizes change with it, but existing row heights and column widths do not,
    // and cells with a font of their own keep it.
    if (font && ::GetObjectW(font, sizeof(lf), &lf)) {
        m_defCell.SetFont(&lf);
        m_defFixedColCell.SetFont(&lf);
        m_defFixedRowCell.SetFont(&lf);
        m_defCornerCell.SetFont(&lf);
        InvalidateGrid();
    }
    return result;
}

LRESULT CCellGridCtrl::OnGetFont(WPARAM, LPARAM)
{
    // This is the grid's own font object, not the handle that came with WM_SETFONT.
    CFont* font = m_defCell.GetFontObject();
    return font ? reinterpret_cast<LRESULT>(font->GetSafeHandle()) : 0;
}

int CCellGridCtrl::QueryWheelScrollLines()
{
    int lines = 3;
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    BOOL known = ::GetVersionExW(&version);
#pragma GCC diagnostic pop
    // Platform VER_PLATFORM_WIN32_WINDOWS with minor version 0 is Windows 95; there, or when the
    // version is unknown, the registry is read instead.
    if (known && !(version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && version.dwMinorVersion == 0)) {
        UINT value = 3;
        // The system reports scrolling by whole pages as UINT_MAX, which comes out of the cast as
        // -1. If the query fails, 3 remains.
        if (::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &value, 0))
            lines = static_cast<int>(value);
        return lines;
    }
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        // Up to 256 bytes; one more character keeps the text terminated.
        wchar_t text[256 / sizeof(wchar_t) + 1] = {};
        // The size is in bytes and leaves the last array element untouched, so the zero there ends
        // the text for _wtoi.
        DWORD size = 256;
        if (::RegQueryValueExW(key, L"WheelScrollLines", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) ==
            ERROR_SUCCESS)
            lines = _wtoi(text);
        ::RegCloseKey(key);
    }
    return lines;
}
