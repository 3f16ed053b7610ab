/*
 * Sets up the grid window and runs its fonts, colours, row list, cell editing and notices to the
 * owner. Rows live in m_allRows, which owns them; while sorting or grouping is active ShownList
 * gives m_displayRows instead, and in virtual mode rows come from a cache through GetVirtualRow.
 * Adding or removing a row sets m_rebuildDisplay, and row ids are provisional until the next
 * RecalcLayout, so a caller that passes FALSE to put off the layout must run it before relying on
 * ids as positions. An edit starts in EditItem, which first has EndEditItem store any open one,
 * and ends in EndEditItem, which can refuse and leave the editor open. Changed values reach the
 * owner as a registered message sent to NotifyTarget.
 */
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/grid/DARAGridColorPopup.h"
#include "officeui/grid/DARAGridItemKinds.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/grid/DARAGridColumnChooser.h"
#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>
#include <unordered_set>

IMPLEMENT_DYNAMIC(CDARAGridCtrl, CDARAWnd)

UINT DARAGridItemChangedMessage()
{
    // Registered on the first call only; the same string gives the same number throughout the
    // Windows session, so a receiver compares against this function's result and not against a
    // constant.
    static const UINT message = ::RegisterWindowMessageW(L"VUZU_GRID_ITEM_CHANGED");
    return message;
}

UINT DARAGridSelChangedMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"VUZU_GRID_SEL_CHANGED");
    return message;
}

UINT DARAGridItemDblClickMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"VUZU_GRID_ITEM_DBLCLICK");
    return message;
}

UINT DARAGridHideColumnChooserMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"VUZU_GRID_ON_HIDE_COLUMNCHOOSER");
    return message;
}

// A colour of (COLORREF)-1 means none. Without a background nothing is painted, not even the
// border, and FALSE tells the caller so.
BOOL GridColorEntry::Draw(CDC* pDC, CRect rect, BOOL bNoBorder) const
{
    if (background == (COLORREF)-1)
        return FALSE;
    if (gradient == (COLORREF)-1) {
        pDC->FillSolidRect(rect, background);
    } else {
        // From the background colour to the gradient colour at the entry's angle.
        CDARADCPainter painter(*pDC);
        painter.FillGradientEx(rect, background, gradient, gradientAngle);
    }
    if (!bNoBorder && border != (COLORREF)-1)
        pDC->Draw3dRect(rect, border, border);
    return TRUE;
}

BEGIN_MESSAGE_MAP(CDARAGridCtrl, CDARAWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_GETDLGCODE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CANCELMODE()
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_WM_SETTINGCHANGE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_STYLECHANGED()
    ON_WM_NCCALCSIZE()
    ON_MESSAGE(DARAGRID_WM_ENDEDIT, OnEndEditMessage)
END_MESSAGE_MAP()

CDARAGridCtrl::CDARAGridCtrl()
{
    m_columns.SetOwner(this);
    // The table size has to be set while the map is still empty, so this comes before any
    // SetItemClass call.
    m_itemClassByColumn.InitHashTable(17);
    ResetState();
}

CDARAGridCtrl::~CDARAGridCtrl()
{
    // The chooser's window goes while the grid's members are still alive.
    if (m_pColumnChooser && m_pColumnChooser->GetSafeHwnd())
        m_pColumnChooser->DestroyWindow();
    DestroyDragWindows();
    // A grid whose window never existed, or was never destroyed, still
    // holds its rows.
    RemoveAll();
}

// Puts options, metrics and selection state back to their starting values. It frees nothing and
// leaves m_allRows alone: the font handle and the current and last selected row pointers are just
// forgotten.
void CDARAGridCtrl::ResetState()
{
    m_showHeader = TRUE;
    // Every option bit on; SetOptionAndFlags replaces the whole set.
    m_headerFlags = 0xFFFFFFFF;
    m_showRowHeader = FALSE;
    m_showGroupBox = FALSE;
    m_virtualMode = FALSE;
    m_virtualRowCount = 0;
    m_dispInfoCallback = nullptr;
    m_dispInfoParam = 0;
    m_trueText = L"True";
    m_falseText = L"False";
    m_listSeparator = L',';
    m_vertScrollAllowed = m_horzScrollAllowed = TRUE;
    m_alwaysHorzScroll = FALSE;
    m_font = nullptr;
    m_editLeftMargin = 0;
    m_headerImages = m_images = nullptr;
    m_treeColumn = -1;
    m_vScrollPos = m_vScrollMax = m_vScrollPage = 0;
    m_hScrollPos = m_hScrollMax = m_hScrollPage = 0;
    // -1 stands for no row here, as it does for no column in m_treeColumn and m_dragColumn.
    m_firstVisibleRow = -1;
    m_commitEdit = TRUE;
    m_rowBlockSize = 10;
    // The first layout has to build the shown list from scratch.
    m_rebuildDisplay = TRUE;
    m_readOnly = FALSE;
    m_showSelBorder = TRUE;
    m_editOnSelect = TRUE;
    m_plainGroupRows = FALSE;
    m_liveColumnResize = TRUE;
    m_singleSel = m_wholeRowSel = FALSE;
    m_markSortedColumn = FALSE;
    m_focusRowOutline = FALSE;
    m_showCellTips = TRUE;
    m_showRowMarker = TRUE;
    m_showRowNumbers = FALSE;
    m_plainCurrentCell = FALSE;
    m_frameCurrentCell = TRUE;
    m_cellGridLines = TRUE;
    m_printing = FALSE;
    m_printDC = nullptr;
    m_columnMoveEnabled = TRUE;
    m_dragColumn = -1;
    m_rowHeaderWidth = 0;
    // Areas, metrics and the mouse's and selection's state.
    m_groupBoxHeight = 0;
    m_rectRows.SetRectEmpty();
    m_rectPaintClip.SetRectEmpty();
    m_rectHeader.SetRectEmpty();
    m_rectRowHeader.SetRectEmpty();
    m_rectCorner.SetRectEmpty();
    m_rowHeight = m_groupRowHeight = 0;
    m_topBandHeight = m_bottomBandHeight = 0;
    m_rectResizeLine.SetRectEmpty();
    m_rectResizeStartLine.SetRectEmpty();
    m_resizingColumn = FALSE;
    m_resizeColumn = 0;
    m_mouseLeaveTracked = FALSE;
    // With no default class CreateItem falls back to a plain CDARAGridItem.
    m_defaultItemClass = nullptr;
    m_currentId = m_lastSelId = CDARAGridItemID();
    m_currentRow = m_lastSelRow = nullptr;
    m_currentItem = m_lastSelItem = nullptr;
    m_rectSelBorder.SetRectEmpty();
    m_rectSelBorderClip.SetRectEmpty();
    m_clickItemHint = nullptr;
    m_dragSelecting = m_clickPending = m_clickMovedSelection = m_clickUpDelivered = m_dragFromRowHeader = FALSE;
    m_ptClick = CPoint(0, 0);
    m_noUpdateWindow = FALSE;
    m_inLayout = FALSE;
    m_hasFocus = FALSE;
    m_clrLightBackground = (COLORREF)-1;
    m_notInDialog = FALSE;
    m_clrPrintText = m_clrPrintLine = m_clrPrintHeader = m_clrPrintGroup = (COLORREF)-1;
    m_clrPrintTreeIndent = m_clrPrintCaption = m_clrPrintGridLine = (COLORREF)-1;
    m_dragFromGroupBox = m_dragFromChooser = m_dragMoved = FALSE;
    m_ptDragStart = CPoint(0, 0);
    m_rectDragScreen.SetRectEmpty();
    m_rectChooser.SetRectEmpty();
    m_chooserVisible = FALSE;
    m_compareColumns.clear();
    m_compareGroupCount = 0;
    // The grid's bars are the plain system scroll bars whatever the look.
    m_vertScrollBar.SetVisualStyle(CDARAScrollBar::StyleStandard);
    m_horzScrollBar.SetVisualStyle(CDARAScrollBar::StyleStandard);
    // The constructor also comes through here, before the bars have windows, so each is repainted
    // only if it exists.
    if (m_vertScrollBar.GetSafeHwnd())
        m_vertScrollBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (m_horzScrollBar.GetSafeHwnd())
        m_horzScrollBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CDARAGridCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    const CString className = DARAGlobals().RegisterWindowClass(L"DARAGridCtrl");
    return CWnd::Create(className, L"", dwStyle, rect, pParentWnd, nID);
}

void CDARAGridCtrl::PreSubclassWindow()
{
    CDARAWnd::PreSubclassWindow();
    // A control made by Create initialises in WM_CREATE; one subclassed from
    // a dialog template exists already.
    if (AfxGetWindowBeingCreated() != this)
        InitControl();
}

int CDARAGridCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes Windows give up creating the window, so the set-up below runs only for a
    // window that will live.
    if (CDARAWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitControl();
    return 0;
}

// Needs an existing window, since it creates child windows, and does its work once however often
// it is called.
void CDARAGridCtrl::InitControl()
{
    if (m_bInitialized || !GetSafeHwnd())
        return;
    m_bInitialized = TRUE;
    // The stretch cursors the library's windows share, and the two a column
    // drag shows, shared by all grids.
    DARALoadStretchCursors();
    // The cursors are static, so the first grid loads them and later grids find them set.
    if (!s_hcurNoDropColumn)
        s_hcurNoDropColumn = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(30982));
    if (!s_hcurRemoveColumn) {
        CDARAResourceScope scope;
        s_hcurRemoveColumn = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(17063));
    }
    UpdateColors();
    m_columns.SetOwner(this);
    CRect empty(0, 0, 0, 0);
    // The bars start with an empty rectangle and take child ids 2 and 3, which keeps them apart
    // from id 1, whose notifications OnCommand passes on to the current row's editor.
    m_vertScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, empty, this, 2);
    m_horzScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, empty, this, 3);
    m_cellTip.Create(this);
    // Read once here: a grid without a parent counts as not being in a dialog, and a later change
    // of parent does not alter the flag.
    m_notInDialog = !GetParent() || !GetParent()->IsKindOf(RUNTIME_CLASS(CDialog));
    RecalcLayout();
    CreateBoldFont();
    CalcEditMargin();
}

void CDARAGridCtrl::CreateBoldFont()
{
    // The old font must go first, as CreateFontIndirect attaches its new handle to an object that
    // has to be empty.
    DeleteBoldFont();
    LOGFONTW lf{};
    // GetObjectW returns 0 if the font cannot be read; the grid is then left without a bold font.
    if (::GetObjectW(GetGridFont(), sizeof(lf), &lf)) {
        lf.lfWeight = FW_BOLD;
        m_boldFont.CreateFontIndirect(&lf);
    }
}

void CDARAGridCtrl::DeleteBoldFont()
{
    if (m_boldFont.GetSafeHandle())
        m_boldFont.DeleteObject();
}

// Finds the left text margin that an edit control uses with the grid's font by creating a hidden
// one, giving it the font and asking it. If the edit cannot be created, the earlier margin stays.
void CDARAGridCtrl::CalcEditMargin()
{
    CEdit edit;
    if (!edit.Create(WS_CHILD, CRect(0, 0, 100, 20), this, static_cast<UINT>(-1)))
        return;
    edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetGridFont()), 0);
    // GetMargins packs the left margin in the low word and the right one in the high word.
    m_editLeftMargin = LOWORD(edit.GetMargins());
    edit.DestroyWindow();
}

void CDARAGridCtrl::SetMarkSortedColumn(BOOL bMark, BOOL bRedraw)
{
    m_markSortedColumn = bMark;
    if (bRedraw && GetSafeHwnd())
        RedrawWindow();
}

void CDARAGridCtrl::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CDARAWnd::OnSettingChange(uFlags, lpszSection);
    // Only these three setting codes lead to new fonts, margin and layout; other changes go no
    // further than the base class.
    if (uFlags == 0x22 || uFlags == 0x2A || uFlags == 0x2F) {
        // The shared fonts are refreshed from here only when no toolbar is registered. This
        // precedes the steps below because GetGridFont may return the shared regular font, from
        // which the bold font and the edit margin are derived.
        if (CDARAToolBar::GetAllToolbars().IsEmpty())
            DARAGlobals().UpdateFonts();
        CreateBoldFont();
        CalcEditMargin();
        RecalcLayout();
    }
}

void CDARAGridCtrl::UpdateColors()
{
    // The look's colours have to be taken before GetShownColors is read, or the brushes below
    // would be made from the old set.
    TakeLookColors();
    if (CDARAVisualManager* look = CDARAVisualManager::GetInstance())
        m_clrLightBackground = look->GetGridLightBackgroundColor(this);
    const GridColorSet& colors = GetShownColors();
    // The Create calls below need empty objects. Deleting all five first also means that a colour
    // which is now -1 leaves its brush without a handle, not with the former colour.
    m_brBackground.DeleteObject();
    m_brGroup.DeleteObject();
    m_brSelection.DeleteObject();
    m_penHorzLine.DeleteObject();
    m_penVertLine.DeleteObject();
    if (colors.background != (COLORREF)-1)
        m_brBackground.CreateSolidBrush(colors.background);
    if (colors.groupRows.background != (COLORREF)-1)
        m_brGroup.CreateSolidBrush(colors.groupRows.background);
    if (colors.selection.background != (COLORREF)-1)
        m_brSelection.CreateSolidBrush(colors.selection.background);
    CDARAGlobals& g = DARAGlobals();
    // Unlike the brushes, the pens are created whatever the set holds: a line colour of -1 is
    // replaced by the shared face colour.
    m_penHorzLine.CreatePen(PS_SOLID, 1, colors.horzLine != (COLORREF)-1 ? colors.horzLine : g.m_clrFace);
    m_penVertLine.CreatePen(PS_SOLID, 1, colors.vertLine != (COLORREF)-1 ? colors.vertLine : g.m_clrFace);
}

// While this is TRUE a grid that was given no font of its own uses the stock GUI font, and the
// library's regular font is not consulted.
BOOL CDARAGridCtrl::s_useStockGuiFont = TRUE;
HCURSOR CDARAGridCtrl::s_hcurNoDropColumn = nullptr;
HCURSOR CDARAGridCtrl::s_hcurRemoveColumn = nullptr;

void CDARAGridCtrl::OnSysColorChange()
{
    CDARAWnd::OnSysColorChange();
    UpdateColors();
    if (GetSafeHwnd())
        RedrawWindow();
}

void CDARAGridCtrl::OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct)
{
    CDARAWnd::OnStyleChanged(nStyleType, lpStyleStruct);
    m_rebuildDisplay = TRUE;
    RecalcLayout();
}

void CDARAGridCtrl::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    // A bordered grid keeps a one-pixel frame on every side.
    if (GetStyle() & WS_BORDER) {
        ::InflateRect(&lpncsp->rgrc[0], -1, -1);
        // The base class is passed over for a bordered grid, so this one pixel is the whole frame:
        // a window of 100 by 50 gets a client area of 98 by 48.
        return;
    }
    CDARAWnd::OnNcCalcSize(bCalcValidRects, lpncsp);
}

// Selects the grid's font into the DC and returns the font that was there, which the caller should
// select back when done. The result comes from FromHandle and may be a temporary object, so it is
// not to be kept. The parentheses round the name stop a function-like macro called SelectFont,
// such as the one in windowsx.h, from expanding here.
CFont*(CDARAGridCtrl::SelectFont)(CDC* pDC)
{
    if (!pDC)
        return nullptr;
    // Any one of three signs marks printer output: the DC's own printing flag, the grid's printing
    // state, or the DC being the one held in m_printDC.
    const BOOL printer = pDC->IsPrinting() || m_printing || (m_printDC && pDC == m_printDC);
    // Without a print font the screen font is used on the printer as well.
    HFONT font = printer && m_printFont.GetSafeHandle() ? static_cast<HFONT>(m_printFont.GetSafeHandle())
                                                        : GetGridFont();
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(pDC->GetSafeHdc(), font)));
}

// Tries the font set by WM_SETFONT, then the stock font or the library's regular one as
// s_useStockGuiFont says, with the stock font as the last resort. The caller must not delete the
// result, which may be a stock, shared or borrowed handle.
HFONT CDARAGridCtrl::GetGridFont() const
{
    if (m_font)
        return m_font;
    if (s_useStockGuiFont)
        return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    HFONT regular = static_cast<HFONT>(DARAGlobals().m_fontRegular.GetSafeHandle());
    return regular ? regular : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

void CDARAGridCtrl::UpdateRowHeights()
{
    if (m_printing) {
        // Rows on paper: the printer font's text height and 4 screen pixels
        // in the printer's units.
        if (!m_printDC || !m_printDC->GetSafeHdc())
            return;
        const HDC hdc = m_printDC->GetSafeHdc();
        // Without a print font the text is measured in whatever font the printer DC holds, and
        // there is then nothing to select back.
        HGDIOBJ old = m_printFont.GetSafeHandle() ? ::SelectObject(hdc, m_printFont.GetSafeHandle()) : nullptr;
        TEXTMETRICW tm{};
        ::GetTextMetricsW(hdc, &tm);
        if (old)
            ::SelectObject(hdc, old);
        m_printRowHeight = tm.tmHeight + PrintY(4);
        m_printGroupRowHeight = m_printRowHeight;
        return;
    }
    const HWND wnd = GetSafeHwnd();
    // A null window gives the screen's DC, so the heights can be worked out before the grid has a
    // window.
    HDC hdc = ::GetDC(wnd);
    HGDIOBJ old = ::SelectObject(hdc, GetGridFont());
    TEXTMETRICW tm{};
    ::GetTextMetricsW(hdc, &tm);
    ::SelectObject(hdc, old);
    ::ReleaseDC(wnd, hdc);
    // A font 13 pixels high gives rows of 17. The row height is also the smallest width a column
    // can be dragged to, so a larger font raises that limit too.
    m_rowHeight = tm.tmHeight + 4;
    m_groupRowHeight = m_rowHeight;
}

LRESULT CDARAGridCtrl::OnSetFont(WPARAM wParam, LPARAM)
{
    // Only the handle is kept. By the WM_SETFONT convention the sender still owns the font and
    // must keep it alive as long as the grid uses it. It is set first because the bold font and
    // the margin are made from GetGridFont.
    m_font = reinterpret_cast<HFONT>(wParam);
    CreateBoldFont();
    CalcEditMargin();
    RecalcLayout();
    return 0;
}

LRESULT CDARAGridCtrl::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(GetGridFont()); }

void CDARAGridCtrl::OnDestroy()
{
    // The edit is dropped, not stored, while the grid's window still exists for the editor's last
    // notifications.
    EndEditItem(FALSE);
    m_selRanges.clear();
    // The destructor calls RemoveAll again and then finds no rows left to delete.
    RemoveAll();
    DeleteBoldFont();
    if (m_cellTip.GetSafeHwnd())
        m_cellTip.DestroyWindow();
    CDARAWnd::OnDestroy();
}

// Affects only items created afterwards. A null class sends the column back to the default class
// in CreateItem.
void CDARAGridCtrl::SetItemClass(int nColumn, CRuntimeClass* pClass) { m_itemClassByColumn.SetAt(nColumn, pClass); }

// ---- columns ----

int CDARAGridCtrl::InsertColumn(int nPos, LPCTSTR lpszCaption, int nWidth, int nImage)
{
    m_rebuildDisplay = TRUE;
    return m_columns.InsertColumn(nPos, lpszCaption, nWidth, nImage);
}

BOOL CDARAGridCtrl::SetColumnVisible(int nColumn, BOOL bVisible)
{
    if (!m_columns.SetColumnVisible(nColumn, bVisible))
        return FALSE;
    RecalcLayout();
    // The chooser's list is brought up to date as the column is shown or hidden.
    if (m_pColumnChooser)
        m_pColumnChooser->UpdateList();
    return TRUE;
}

void CDARAGridCtrl::SetHeaderOption(BOOL bStretch)
{
    m_columns.SetStretch(bStretch);
    RecalcLayout();
}

BOOL CDARAGridCtrl::SetColumnWidth(int nColumn, int nWidth)
{
    // The clamp changes nWidth in place, so the width that is set may differ from the one asked
    // for. It fails for a column that cannot be resized, and then neither the width nor the layout
    // changes.
    if (!m_columns.ClampColumnWidth(nColumn, &nWidth) || !m_columns.SetColumnWidth(nColumn, nWidth))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

// ---- rows ----

CDARAGridRow* CDARAGridCtrl::CreateNewRow() { return new CDARAGridRow(0, 0, m_rowBlockSize); }

CDARAGridRow* CDARAGridCtrl::CreateRow() { return CreateNewRow(); }

// Makes a group row holding a single caption item. The row is not yet in the grid: until AddRow or
// InsertRowAfter takes it, the caller has to delete it if it is not used.
CDARAGridRow* CDARAGridCtrl::CreateRow(const CString& strCaption)
{
    CDARAGridRow* row = CreateNewRow();
    row->SetGroup(TRUE);
    row->m_pGrid = this;
    row->AddItem(new CDARAGridItem(COleVariant(strCaption)));
    return row;
}

// Replaces all header flags at once, after dropping any open edit. For example, flags of 4 switch
// column moving off, while 5 leaves it as it was; passing 1 later does not switch it on again.
void CDARAGridCtrl::SetOptionAndFlags(BOOL bShowHeader, DWORD dwFlags)
{
    EndEditItem(FALSE);
    m_showHeader = bShowHeader;
    m_headerFlags = dwFlags;
    // A header that only sorts never lets a drop move a column again.
    if ((dwFlags & 4) && !(dwFlags & 1))
        m_columnMoveEnabled = FALSE;
    RecalcLayout();
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDARAGridCtrl::SetRedrawOption(BOOL bImmediate, BOOL bRedraw)
{
    m_immediateRedraw = bImmediate;
    if (bRedraw && GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

CDARAGridRow* CDARAGridCtrl::CreateRow(int nColumns) { return CreateMultiColumnRow(nColumns); }

CDARAGridRow* CDARAGridCtrl::CreateMultiColumnRow(int nColumns)
{
    CDARAGridRow* row = CreateRow();
    row->m_pGrid = this;
    for (int i = 0; i < nColumns; ++i) {
        // The row index passed is the present row count, the place the row would take if it were
        // added next.
        CDARAGridItem* item = row->CreateItem(GetRowCount(), i);
        // A column for which no item is made is passed over, so the row may end with fewer items
        // than nColumns.
        if (item)
            row->AddItem(item);
    }
    return row;
}

CDARAGridRow* CDARAGridCtrl::CreateGroupRow(const CString& strCaption)
{
    CDARAGridRow* row = CreateRow(strCaption);
    // A derived grid's group row may come without the caption item.
    if (CDARAGridItem* caption = row->GetItem(0))
        caption->m_bEnabled = FALSE;
    return row;
}

// Picks the item's class in three steps: the one set for the column, else the grid's default, else
// CDARAGridItem. The row argument plays no part here, and the caller owns the new item.
CDARAGridItem* CDARAGridCtrl::CreateItem(int, int nColumn)
{
    CRuntimeClass* cls = nullptr;
    if (!m_itemClassByColumn.Lookup(nColumn, cls) || !cls)
        cls = m_defaultItemClass;
    CDARAGridItem* item = nullptr;
    // The class check is what makes the static_cast valid. CreateObject gives null for a class
    // without dynamic creation, and the plain item below then takes its place.
    if (cls && cls->IsDerivedFrom(RUNTIME_CLASS(CDARAGridItem)))
        item = static_cast<CDARAGridItem*>(cls->CreateObject());
    if (!item)
        item = new CDARAGridItem;
    return item;
}

// Appends the row and takes ownership: the grid deletes it on removal or in RemoveAll. When adding
// many rows, pass FALSE and run one RecalcLayout at the end, since otherwise each call does a full
// layout.
int CDARAGridCtrl::AddRow(CDARAGridRow* pRow, BOOL bRecalcLayout)
{
    if (!pRow)
        return -1;
    m_allRows.push_back(pRow);
    pRow->SetOwnerGrid(this);
    pRow->m_nIdRow = static_cast<int>(m_allRows.size()) - 1;  // until the next layout numbers it
    m_rebuildDisplay = TRUE;
    if (bRecalcLayout) {
        RecalcLayout();
        if (GetSafeHwnd())
            pRow->Redraw();
    }
    // This is the position in m_allRows. With sorting or grouping active the layout may already
    // have given the row a different id.
    return static_cast<int>(m_allRows.size()) - 1;
}

int CDARAGridCtrl::InsertRowAfter(int nPos, CDARAGridRow* pRow, BOOL bRedraw)
{
    if (!pRow || m_virtualMode)
        return -1;
    pRow->SetOwnerGrid(this);
    int id;
    // Inserting after position 2 gives position 3. Any position outside the list, -1 included,
    // appends the row. Rows behind the new one keep their old ids until the next layout.
    if (nPos >= 0 && nPos < static_cast<int>(m_allRows.size())) {
        m_allRows.insert(m_allRows.begin() + nPos + 1, pRow);
        id = nPos + 1;
    } else {
        m_allRows.push_back(pRow);
        id = static_cast<int>(m_allRows.size()) - 1;
    }
    pRow->m_nIdRow = id;  // until the next layout numbers it
    m_rebuildDisplay = TRUE;
    if (bRedraw) {
        // The layout comes first so that the redraw uses the row's final place.
        RecalcLayout();
        pRow->Redraw();
    }
    return id;
}

// Cuts every link to the row that is handled here and then deletes it, so pRow is dead on return.
// Sub rows are not deleted: they stay in the grid without a parent, unless the caller removes them
// as well.
void CDARAGridCtrl::RemoveOneRow(CDARAGridRow* pRow)
{
    // The selection is cleared while the row still exists, as clearing it may touch the old row.
    if (pRow->IsSelected()) {
        m_currentId = m_lastSelId = CDARAGridItemID();
        SetCurSel(CDARAGridItemID(), 0, FALSE);
    }
    // The editor is closed without storing before its row is deleted.
    if (pRow == m_editingRow)
        EndEditItem(FALSE);
    if (CDARAGridRow* parent = pRow->m_pParent) {
        auto& siblings = parent->m_subRows;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), pRow), siblings.end());
    }
    // Their parent pointers would otherwise lead to the deleted row.
    for (CDARAGridRow* sub : pRow->m_subRows)
        sub->m_pParent = nullptr;
    pRow->m_subRows.clear();
    m_allRows.erase(std::remove(m_allRows.begin(), m_allRows.end(), pRow), m_allRows.end());
    // The shown list and the grouping's rows still point at it until the
    // next layout rebuilds them.
    m_displayRows.erase(std::remove(m_displayRows.begin(), m_displayRows.end(), pRow), m_displayRows.end());
    // Under grouping the row is also listed in its group row, separately from the parent link cut
    // above.
    if (CDARAGridRow* group = pRow->m_pGroupRow) {
        auto& members = group->m_subRows;
        members.erase(std::remove(members.begin(), members.end(), pRow), members.end());
    }
    if (m_lastSelRow == pRow)
        m_lastSelRow = nullptr;
    delete pRow;
    m_rebuildDisplay = TRUE;
}

// Removes this one row and leaves its sub rows in the grid, unlike the overload that takes a
// position. Rows made by grouping, and rows the grid does not hold, are refused. The pointer must
// be to a live row, since it is asked about itself before the list is searched.
BOOL CDARAGridCtrl::RemoveRow(CDARAGridRow* pRow, BOOL bRecalcLayout)
{
    if (!pRow || pRow->IsAutoGroup() || std::find(m_allRows.begin(), m_allRows.end(), pRow) == m_allRows.end())
        return FALSE;
    RemoveOneRow(pRow);
    if (bRecalcLayout)
        RecalcLayout();
    return TRUE;
}

// Takes a position in the shown list, which under sorting or grouping is not the position in
// m_allRows. Sub rows go too, and the return value counts every row removed, so it can be more
// than 1.
int CDARAGridCtrl::RemoveRow(int nPos, BOOL bRecalcLayout)
{
    if (m_virtualMode)
        return 0;
    const std::vector<CDARAGridRow*>& list = ShownList();
    if (nPos < 0 || nPos >= static_cast<int>(list.size()))
        return 0;
    // The rows are gathered in a separate vector before any is deleted, because each removal
    // changes the list that the position refers to.
    std::vector<CDARAGridRow*> rows{list[static_cast<size_t>(nPos)]};
    rows.front()->GetSubItems(rows, TRUE);
    // Found by pointer: ids are display or provisional positions. A group
    // row that grouping made is no row of the list and stays.
    int removed = 0;
    for (CDARAGridRow* row : rows) {
        if (std::find(m_allRows.begin(), m_allRows.end(), row) == m_allRows.end())
            continue;
        RemoveOneRow(row);
        ++removed;
    }
    if (bRecalcLayout)
        RecalcLayout();
    return removed;
}

// Drops the edit, the selection, the grouping's rows, the grid's own rows and both caches, in that
// order, so that nothing is asked of a row already deleted. It runs no layout, and it may be
// called on a grid that is already empty.
void CDARAGridCtrl::RemoveAll()
{
    EndEditItem(FALSE);
    m_currentId = m_lastSelId = CDARAGridItemID();
    SetCurSel(-1, -1, 0, FALSE);
    if (m_cellTip.GetSafeHwnd())
        m_cellTip.Hide();
    // Cleared directly as well, so that no row or item pointer outlives the deletions below
    // whatever SetCurSel left behind.
    m_currentRow = m_lastSelRow = nullptr;
    m_currentItem = m_lastSelItem = nullptr;
    GroupRowsLife(DeleteAllGroups);
    for (auto it = m_allRows.rbegin(); it != m_allRows.rend(); ++it)
        delete *it;
    m_allRows.clear();
    m_displayRows.clear();
    m_rowCache.RemoveAll();
    m_printRowCache.RemoveAll();
    // EndEditItem can fail and leave this set, but its row has been deleted by now.
    m_editingRow = nullptr;
    m_rebuildDisplay = TRUE;
}

CDARAGridRow* CDARAGridCtrl::GetRow(int nId) const
{
    if (m_virtualMode)
        return RowOfId(nId);
    // Found by the id the row holds: between two layouts a row added or
    // removed leaves ids that are no positions.
    if (!IsSortingActive() && !IsGrouping()) {
        // Without sorting or grouping the search goes through each row and its sub rows, so its
        // cost grows with the number of rows.
        for (CDARAGridRow* row : m_allRows) {
            if (row->m_nIdRow == nId)
                return row;
            if (CDARAGridRow* sub = row->FindSubItemById(nId))
                return sub;
        }
        return nullptr;
    }
    const int shown = static_cast<int>(m_displayRows.size());
    // The position is trusted only if the row there carries the same id; between a removal and the
    // next layout the two can differ, and the answer is then null.
    if (nId >= 0 && nId < shown && m_displayRows[static_cast<size_t>(nId)]->m_nIdRow == nId)
        return m_displayRows[static_cast<size_t>(nId)];
    // Ids from the shown count upwards stand for the grouping's own rows: with 10 rows shown, id
    // 12 is m_groupRows[2].
    if (IsGrouping() && nId >= shown && nId - shown < static_cast<int>(m_groupRows.size()))
        return m_groupRows[static_cast<size_t>(nId - shown)];
    return nullptr;
}

// Returns the live list and no copy, so the reference must not be walked while rows are added or
// removed. m_displayRows is only as fresh as the last layout.
const std::vector<CDARAGridRow*>& CDARAGridCtrl::ShownList() const
{
    return (IsSortingActive() || IsGrouping()) ? m_displayRows : m_allRows;
}

int CDARAGridCtrl::GetShownRowCount(BOOL bVisibleOnly) const
{
    // Virtual rows are all counted, whatever bVisibleOnly says.
    if (m_virtualMode)
        return m_virtualRowCount;
    const auto& rows = ShownList();
    if (!bVisibleOnly)
        return static_cast<int>(rows.size());
    int count = 0;
    for (const CDARAGridRow* row : rows)
        if (IsRowShown(row))
            ++count;
    return count;
}

CDARAGridRow* CDARAGridCtrl::GetShownRow(int nIndex) const { return RowOfId(nIndex); }

CDARAGridRow* CDARAGridCtrl::RowOfId(int nRow) const
{
    // Fetching a virtual row may build it and change the cache, hence the cast from a const
    // method. The pointer can go stale when the row leaves the cache, so keep the id and not the
    // pointer.
    if (m_virtualMode)
        return const_cast<CDARAGridCtrl*>(this)->GetVirtualRow(nRow);
    const auto& rows = ShownList();
    return nRow >= 0 && nRow < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(nRow)] : nullptr;
}

int CDARAGridCtrl::IndexOfShownRow(const CDARAGridRow* pRow) const
{
    const auto& rows = ShownList();
    auto it = std::find(rows.begin(), rows.end(), pRow);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

BOOL CDARAGridCtrl::IsRowShown(const CDARAGridRow* pRow) const
{
    if (!pRow)
        return FALSE;
    // A row shown in a tree answers for itself through IsItemVisible; for other rows only the
    // filter counts.
    return pRow->IsTreeDisplay() ? pRow->IsItemVisible() : !pRow->IsFilteredOut();
}

void CDARAGridCtrl::ExpandAll(BOOL bExpand)
{
    CDARAGridWaitCursor wait;
    for (CDARAGridRow* row : m_allRows)
        row->SetExpandedDeep(bExpand);
    if (IsGrouping())
        for (CDARAGridRow* row : m_groupRows)
            row->SetExpandedDeep(bExpand);
    // Expanding rows does not call for the shown list to be rebuilt, so this layout runs with the
    // flag off. Putting the old value back keeps a rebuild that was already due.
    const BOOL rebuild = m_rebuildDisplay;
    m_rebuildDisplay = FALSE;
    RecalcLayout();
    m_rebuildDisplay = rebuild;
}

int CDARAGridCtrl::GetFlaggedRowCount(BOOL bShownOnly) const
{
    if (m_virtualMode)
        return 0;
    int count = 0;
    for (const CDARAGridRow* row : ShownList())
        if (row->IsGroup() && (!bShownOnly || IsRowShown(row)))
            ++count;
    return count;
}

// ---- notifications ----

CWnd* CDARAGridCtrl::NotifyTarget() const
{
    // An owner set explicitly wins over the window's own owner and parent, provided it has a
    // window.
    if (m_pOwnerWnd && m_pOwnerWnd->GetSafeHwnd())
        return m_pOwnerWnd;
    if (!GetSafeHwnd())
        return nullptr;
    // The window's owner, as the class library keeps it; else its parent.
    CWnd* owner = GetOwner();
    return owner && ::IsWindow(owner->GetSafeHwnd()) ? owner : GetParent();
}

void CDARAGridCtrl::OnItemChanged(CDARAGridItem* pItem, int nRow, int nColumn)
{
    CWnd* target = NotifyTarget();
    if (!target || !target->GetSafeHwnd())
        return;
    DARAGRID_ITEM_CHANGED info{pItem, nRow, nColumn};
    // SendMessage returns only when the owner has handled the change, so info can live on the
    // stack; the owner must not keep its address. WPARAM carries the grid's control id.
    target->SendMessage(DARAGridItemChangedMessage(), GetDlgCtrlID(), reinterpret_cast<LPARAM>(&info));
}

// ---- editing ----

BOOL CDARAGridCtrl::EditItem(CDARAGridRow* pRow, LPPOINT lptClick)
{
    if (!pRow || !IsCellEditEnabled() || !pRow->IsEnabled())
        return FALSE;
    // An edit already open in this row counts as success and is left as it is.
    if (pRow->IsEditing())
        return TRUE;
    // Another cell's edit must be stored first; a refused text keeps that editor.
    if (!EndEditItem(TRUE))
        return FALSE;
    // A group row can be edited only if it has a value field.
    if (pRow->IsGroup() && !pRow->HasValueField())
        return FALSE;
    // A value that cannot be shown must not escape the message that opened
    // the editor.
    try {
        const BOOL started = pRow->OnEdit(lptClick);
        // A row may report success without opening an editor, and then there is no edit for the
        // grid to remember.
        if (started && pRow->IsEditing())
            m_editingRow = pRow;
        if (started && m_cellTip.GetSafeHwnd())
            m_cellTip.Hide();
        if (started) {
            pRow->Redraw();
            // The grid holds the mouse while the editor is open: a press inside
            // is handed to the editor, a press anywhere else ends the edit.
            if (pRow->IsEditing())
                SetCapture();
        }
        return started;
    } catch (CException* e) {
        e->Delete();
        // Closes whatever part of the editor was opened before the exception.
        pRow->OnEndEdit();
        return FALSE;
    }
}

// Ends the open edit, storing the value if bUpdateData is set. TRUE means that no edit is open any
// more, which includes the case where there was none; FALSE means that the editor stays, and
// callers must then not move on.
BOOL CDARAGridCtrl::EndEditItem(BOOL bUpdateData)
{
    CDARAGridRow* row = FindEditingRow();
    if (!row)
        return TRUE;
    // Stays TRUE for a cancelled edit, so only an edit being stored can be refused.
    BOOL stored = TRUE;
    try {
        // Kept for the whole close-down and set back to TRUE on each way out, so a cancel does not
        // carry over to the next edit.
        m_commitEdit = bUpdateData;
        // Validation comes first, and a failed check means OnUpdateValue is not called. An
        // exception from either counts as a refusal.
        if (bUpdateData)
            stored = ValidateItemData(row) && row->OnUpdateValue();
    } catch (CException* e) {
        e->Delete();
        stored = FALSE;
    }
    // A refused text keeps the editor open for another try.
    if (!stored) {
        m_commitEdit = TRUE;
        return FALSE;
    }
    // Cleared before the editors are destroyed, since their last notifications can come back into
    // the grid; it is set again below if the row keeps its edit open.
    m_editingRow = nullptr;
    // A cancelled edit stores nothing while its editors go either (their last notifications
    // and focus changes come as they are destroyed).
    const BOOL ended = row->OnEndEdit();
    m_commitEdit = TRUE;
    // A row that keeps its edit open keeps it as the grid's.
    if (!ended) {
        if (row->IsEditing())
            m_editingRow = row;
        return FALSE;
    }
    // EditItem took the mouse for the edit. It is let go only if no column drag, column resize or
    // drag selection is using the capture now.
    if (::GetCapture() == m_hWnd && m_dragColumn < 0 && !m_resizingColumn && !m_dragSelecting)
        ReleaseCapture();
    row->Redraw();
    return TRUE;
}

CDARAGridRow* CDARAGridCtrl::FindEditingRow() const
{
    if (!m_virtualMode) {
        // The remembered row is checked again, since it may have ended its edit by itself. The
        // current row is the second place to look.
        if (m_editingRow && m_editingRow->IsEditing())
            return m_editingRow;
        return m_currentRow && m_currentRow->IsEditing() ? m_currentRow : nullptr;
    }
    // Virtual rows live only in the cache, and leave it at any eviction.
    for (const auto* block : m_rowCache.Blocks())
        for (CDARAGridRow* row : block->m_rows)
            if (row && row->IsEditing())
                return row;
    return nullptr;
}

LRESULT CDARAGridCtrl::OnEndEditMessage(WPARAM wParam, LPARAM)
{
    // A non-zero wParam asks for the value to be stored. A cancel moves the focus to the grid in
    // any case, whereas a refused store leaves the focus where it is and beeps.
    if (EndEditItem(static_cast<BOOL>(wParam)) || !wParam)
        SetFocus();
    else
        ::MessageBeep(static_cast<UINT>(-1));  // the text was refused: the editor stays
    return 0;
}

HBRUSH CDARAGridCtrl::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The in-place editor takes the colours its cell gives it.
    CDARAGridRow* row = FindEditingRow();
    // Only the in-place editor's own window gets the cell's colours. Other children, and an editor
    // whose row supplies no brush, are left to the base class.
    if (row && pWnd && row->GetInPlaceEditWnd() && row->GetInPlaceEditWnd()->GetSafeHwnd() == pWnd->GetSafeHwnd())
        if (HBRUSH brush = row->OnCtlColor(pDC, nCtlColor))
            return brush;
    return CDARAWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CDARAGridCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A zero lParam means the command did not come from a control's notification, so a child
    // control that happens to have this id is not mistaken for the pop-up.
    if (LOWORD(wParam) == kColorPopupCommand && lParam == 0) {
        auto* item = DYNAMIC_DOWNCAST(CDARAGridColorItem, m_currentItem);
        if (item && item->GetPopup()) {
            CDARAGridColorPopup* popup = item->GetPopup();
            OnColorSelected(popup->GetColorBar().GetColor());
            // A choice ends the pop-up; posted, as its bar is still in the
            // click that chose.
            if (popup->GetSafeHwnd())
                popup->PostMessage(WM_CLOSE);
        }
        // The command counts as handled even if the current item no longer has a pop-up open.
        return TRUE;
    }
    // Control id 1 is the in-place edit or combo box. One switch serves both because the combo and
    // edit codes used here have different values.
    if (LOWORD(wParam) == 1 && m_currentItem) {
        switch (HIWORD(wParam)) {
        case CBN_SELENDOK: OnComboSelEndOk(); return TRUE;
        case CBN_CLOSEUP: OnComboCloseUp(); return TRUE;
        case CBN_KILLFOCUS: OnComboKillFocus(); return TRUE;
        case EN_KILLFOCUS: OnEditKillFocus(); return TRUE;
        default: break;
        }
    }
    return CDARAWnd::OnCommand(wParam, lParam);
}

void CDARAGridCtrl::OnComboSelEndOk()
{
    // In virtual mode the current row is looked up afresh by its id, as the cache may have dropped
    // the earlier object; otherwise the stored pointer is used.
    if (CDARAGridRow* row = m_virtualMode ? RowOfId(m_currentId.m_nRow) : m_currentRow)
        row->OnSelectCombo();
}

void CDARAGridCtrl::OnComboCloseUp()
{
    if (CDARAGridRow* row = m_virtualMode ? RowOfId(m_currentId.m_nRow) : m_currentRow)
        row->OnCloseCombo();
}

namespace {

// Ends the current row's edit when the focus left the control for good;
// the editor gets the focus back when its value cannot be stored.
// Returns whether the edit ended.
template <typename AskRow>
BOOL EndEditOnFocusLoss(CDARAGridCtrl& grid, CDARAGridRow* row, CWnd* editor, AskRow askRow)
{
    if (!row || !row->IsEditing() || !row->IsEnabled())
        return FALSE;
    // Null if the focus went to a window of another thread, which counts as having left the grid.
    const HWND focus = ::GetFocus();
    // A move to the grid itself or to one of its children keeps the edit open. askRow comes last,
    // so the row is consulted only once the focus has really gone elsewhere.
    if (focus == grid.GetSafeHwnd() || ::IsChild(grid.GetSafeHwnd(), focus) || !askRow())
        return FALSE;
    if (!grid.EndEditItem(TRUE)) {
        if (editor && editor->GetSafeHwnd())
            editor->SetFocus();
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// When the edit ends, OnKillFocus is called by hand: it was the editor and not the grid that lost
// the focus, so the grid gets no such message of its own. A refused value puts the focus back in
// the editor and the call is left out.
void CDARAGridCtrl::OnEditKillFocus()
{
    CDARAGridRow* row = m_virtualMode ? RowOfId(m_currentId.m_nRow) : m_currentRow;
    if (EndEditOnFocusLoss(*this, row, row ? row->GetInPlaceEditWnd() : nullptr,
                           [row] { return row->OnEditKillFocus(); }))
        OnKillFocus(CWnd::FromHandle(::GetFocus()));
}

void CDARAGridCtrl::OnComboKillFocus()
{
    // Works like the edit control's case, except that the row is not asked whether the edit may
    // end.
    CDARAGridRow* row = m_virtualMode ? RowOfId(m_currentId.m_nRow) : m_currentRow;
    if (EndEditOnFocusLoss(*this, row, row ? row->GetInPlaceComboWnd() : nullptr, [] { return TRUE; }))
        OnKillFocus(CWnd::FromHandle(::GetFocus()));
}

void CDARAGridCtrl::OnColorSelected(COLORREF color)
{
    auto* item = DYNAMIC_DOWNCAST(CDARAGridColorItem, m_currentItem);
    if (!item)
        return;
    const COLORREF old = item->GetColor();
    item->SetColor(color);
    // Choosing the same colour again sends no notice. The item already holds the new colour at
    // this point, so a handler that reads it sees the new value.
    if (old != color && m_currentRow)
        m_currentRow->OnItemChanged(item, m_currentId.m_nRow, m_currentId.m_nColumn);
    item->FormatItem();
    // With an editor open its value is stored as well, so the cell and the editor agree.
    if (item->GetInPlaceWnd() && item->GetInPlaceWnd()->GetSafeHwnd())
        item->OnUpdateValue();
}

void CDARAGridCtrl::OnColorPopupClosed(CDARAGridColorPopup* pPopup)
{
    // The popup may close after the current cell moved on: find its item.
    for (CDARAGridRow* row : ShownList())
        for (int i = 0; i < row->GetItemCount(); ++i)
            if (auto* item = DYNAMIC_DOWNCAST(CDARAGridColorItem, row->GetItem(i)))
                if (item->GetPopup() == pPopup) {
                    // The search can stop here, as the pop-up belongs to a single item.
                    item->OnPopupClosed();
                    return;
                }
}
