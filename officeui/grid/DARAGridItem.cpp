/*
 * Carries a cell's value to the screen and back: formats it, opens child windows for the length of
 * an edit, parses the edited text and reports changes to the row, or to the grid when there is no
 * row. An edit runs OnEdit, OnUpdateValue to store, then OnEndEdit to close; closing by itself
 * stores nothing. Chosen and cycled options go through the editor's text into ApplyEditorText, as
 * typed text does. Cells of a merged block share one range object and show and store the value of
 * the block's top-left cell. The grid comes from GetOwnerList, which can return null.
 */
#include "officeui/grid/DARAGridItem.h"

#include "officeui/controls/DARAMaskEdit.h"
#include "officeui/controls/DARASpinButtonCtrl.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/toolbars/DARAToolbarComboBoxButton.h"
#include "officeui/grid/DARAGridCtrl.h"
#include "officeui/grid/DARAGridInplaceEdit.h"
#include "officeui/grid/DARAGridMergedRange.h"
#include "officeui/grid/DARAGridRow.h"
#include "officeui/grid/DARAGridValueText.h"
#include "officeui/foundation/DARAOwnedWnd.h"

IMPLEMENT_DYNCREATE(CDARAGridItem, CObject)

namespace {

// CharUpperBuffW converts in place and follows the system's language rules, so accented letters
// match as well as A to Z. PushChar uses this to compare a typed key with an option's first
// letter.
WCHAR GridItemUpperChar(WCHAR c)
{
    WCHAR text[2] = {c, 0};
    ::CharUpperBuffW(text, 1);
    return text[0];
}

}  // namespace

CDARAGridItem::CDARAGridItem() { InitDefaults(); }

CDARAGridItem::CDARAGridItem(const VARIANT& value, DWORD_PTR dwData, LPCTSTR lpszEditMask,
                             LPCTSTR lpszEditTemplate, LPCTSTR lpszValidChars)
    : m_varValue(value), m_dwData(dwData), m_strEditMask(lpszEditMask ? lpszEditMask : L""),
      m_strEditTemplate(lpszEditTemplate ? lpszEditTemplate : L""), m_strValidChars(lpszValidChars ? lpszValidChars : L"")
{
    // Runs after the member initialisers and sets m_bAllowEdit to TRUE, so the boolean settings
    // below must come after it or they would be overwritten.
    InitDefaults();
    if (value.vt == VT_BOOL) {
        m_dwFlags = DARAGRID_HAS_LIST;
        m_bAllowEdit = FALSE;
    }
}

CDARAGridItem::~CDARAGridItem()
{
    // The grid's merged-item list must drop this pointer before the item is gone. The test needs
    // m_pMerged, so this comes before SetMergedRange clears it.
    if (m_pMerged)
        if (CDARAGridCtrl* grid = GetOwnerList())
            grid->ForgetMergedItem(this);
    SetMergedRange(nullptr);
    // Virtual calls in a destructor reach this class's version, so a derived kind that overrides
    // DestroyInPlaceControls has to clean up its own windows in its own destructor.
    DestroyInPlaceControls();
}

void CDARAGridItem::SetMergedRange(CDARAGridMergedRange* pRange)
{
    // The new range is referenced before the old one is released, so setting the range the cell
    // already holds cannot drop its last reference in between.
    if (pRange)
        pRange->AddRef();
    if (m_pMerged)
        m_pMerged->Release();
    m_pMerged = pRange;
    // Joining or leaving a block changes which cell's value FormatItem shows, so the cached text
    // no longer holds.
    m_bTextStale = TRUE;
}

BOOL CDARAGridItem::GetMergedCells(CDARAGridRange* pRange) const
{
    if (!m_pMerged)
        return FALSE;
    if (pRange)
        *pRange = m_pMerged->GetRange();
    return TRUE;
}

// Looks the top-left cell up by its row and column on each call instead of keeping a pointer. The
// result is null when the cell is not merged, has no grid, or the row cannot be found; callers
// then fall back to their own value.
CDARAGridItem* CDARAGridItem::GetMergedMainItem() const
{
    CDARAGridCtrl* grid = GetOwnerList();
    if (!m_pMerged || !grid)
        return nullptr;
    const CDARAGridItemID main = m_pMerged->GetMainItemID();
    CDARAGridRow* row = grid->GetRow(main.m_nRow);
    return row ? row->GetItem(main.m_nColumn) : nullptr;
}

CRect CDARAGridItem::GetMergedRect()
{
    CDARAGridCtrl* grid = GetOwnerList();
    if (!m_pMerged || !grid || !m_pRow || m_rect.IsRectEmpty())
        return CRect(0, 0, 0, 0);
    const CDARAGridRange& range = m_pMerged->GetRange();
    const int rowId = m_pRow->m_nIdRow;
    CRect rect = m_rect;
    // The block is grown from this cell's own place, assuming one height for all rows. With rows 4
    // to 7, this cell in row 5 and a row height of 20, the top moves up 20 and the bottom down 40.
    rect.top -= (rowId - range.m_nTop) * grid->m_rowHeight;
    rect.bottom += (range.m_nBottom - rowId) * grid->m_rowHeight;
    // Columns met before this cell's own column widen the rectangle to the left, those after it to
    // the right. The result therefore depends on the order ColumnsBetween returns.
    BOOL before = TRUE;
    for (int column : grid->ColumnsBetween(range.m_nLeft, range.m_nRight)) {
        if (column == m_nColumn) {
            before = FALSE;
            continue;
        }
        const int width = grid->m_columns.GetColumnWidth(column);
        if (before)
            rect.left -= width;
        else
            rect.right += width;
    }
    // The range object is shared by the block's cells, so the rectangle worked out here is stored
    // for all of them.
    m_pMerged->SetRect(rect);
    return rect;
}

void CDARAGridItem::InitDefaults()
{
    m_bTextStale = TRUE;
    m_nDropDownMinWidth = 50;
    m_nDropDownHeight = 400;
    m_bEnabled = TRUE;
    m_bAllowEdit = TRUE;
    m_nImage = -1;
    // The value -1 means no colour of the item's own; drawing then falls back to the grid's or the
    // look's colours. An image index of -1 likewise means no icon.
    m_clrBackground = m_clrText = (COLORREF)-1;
}

// The row's grid takes precedence; m_pGridCtrl serves items without a row, or whose row has no
// grid yet.
CDARAGridCtrl* CDARAGridItem::GetOwnerList() const
{
    if (m_pRow && m_pRow->m_pGrid)
        return m_pRow->m_pGrid;
    return m_pGridCtrl;
}

BOOL CDARAGridItem::SetValue(const VARIANT& value, BOOL bRedraw)
{
    // An empty item accepts a value of any type and keeps that type from then on. A VT_I4 item
    // refuses VT_BSTR, and also VT_EMPTY, so a value cannot be cleared this way.
    if (m_varValue.vt != VT_EMPTY && m_varValue.vt != value.vt)
        return FALSE;
    const BOOL wasEditing = m_bEditing;
    // The open editor shows the old value, so it is closed first and its text is dropped without
    // being stored.
    if (wasEditing)
        OnEndEdit();
    if (FAILED(::VariantCopy(&m_varValue, const_cast<VARIANT*>(&value))))
        return FALSE;
    m_bTextStale = TRUE;
    if (bRedraw)
        Redraw();
    CDARAGridCtrl* grid = GetOwnerList();
    if (wasEditing && grid && m_pRow) {
        // The editor opens again, showing the new value.
        m_pRow->m_bEditing = FALSE;
        CPoint pt = m_rect.TopLeft();
        grid->EditItem(m_pRow, &pt);
    }
    return TRUE;
}

void CDARAGridItem::SetImage(int nImage, BOOL bRedraw)
{
    m_nImage = nImage;
    if (bRedraw)
        Redraw();
}

void CDARAGridItem::SetBackgroundColor(COLORREF clr, BOOL bRedraw)
{
    m_clrBackground = clr;
    if (bRedraw)
        Redraw();
}

void CDARAGridItem::SetTextColor(COLORREF clr, BOOL bRedraw)
{
    m_clrText = clr;
    if (bRedraw)
        Redraw();
}

void CDARAGridItem::Enable(BOOL bEnable)
{
    if (m_bEnabled == bEnable)
        return;
    m_bEnabled = bEnable;
    CDARAGridCtrl* grid = GetOwnerList();
    if (grid && grid->GetSafeHwnd())
        grid->InvalidateRect(m_rect, TRUE);
}

// The button rectangle is filled in on selection and emptied on deselection. OnFillBackground
// relies on an empty rectangle to mean there is no button to leave room for.
void CDARAGridItem::Select(BOOL bSelect)
{
    m_bSelected = bSelect;
    if (!bSelect)
        m_rectButton.SetRectEmpty();
    else if (HasButton())
        AdjustButtonRect();
}

void CDARAGridItem::Redraw()
{
    CDARAGridCtrl* grid = GetOwnerList();
    if (!m_pRow || !grid || !grid->GetSafeHwnd())
        return;
    grid->InvalidateRect(m_rect, TRUE);
    // Painting normally waits for the next WM_PAINT. UpdateWindow forces it now, but only when the
    // grid asks for immediate redraw and has not suspended window updates.
    if (!grid->m_noUpdateWindow && grid->m_immediateRedraw)
        grid->UpdateWindow();
}

void CDARAGridItem::SetOwnerRow(CDARAGridRow* pRow)
{
    // m_pGridCtrl is refreshed only from a row that has a grid. After a call with null it keeps
    // the last grid, and GetOwnerList goes on returning it.
    m_pRow = pRow;
    if (pRow && pRow->m_pGrid)
        m_pGridCtrl = pRow->m_pGrid;
}

CDARAGridItem* CDARAGridItem::HitTest(CPoint pt, int* pArea)
{
    CRect rect = m_rect;
    // PtInRect leaves out the right edge, so the rectangle is widened by one pixel to take in the
    // grid line there. A cell from 10 to 50 is hit at x = 50 too.
    rect.right++;
    if (!rect.PtInRect(pt))
        return nullptr;
    CDARAGridCtrl* grid = GetOwnerList();
    // When the grid is scrolled sideways, cells that scroll can lie beneath the frozen columns. A
    // point inside the frozen width then belongs to a frozen cell, not to this one.
    if (grid && grid->m_hScrollPos > 0 && grid->m_columns.m_frozenCount > 0 &&
        pt.x < grid->m_rectRows.left + grid->m_columns.m_frozenWidth && !grid->m_columns.IsColumnFrozen(m_nColumn))
        return nullptr;
    if (pArea)
        *pArea = 2;
    return this;
}

const CString& CDARAGridItem::GetFormattedText()
{
    // FormatItem runs only when the text is stale, so code that changes m_varValue directly must
    // also set m_bTextStale or the old text stays on screen.
    if (m_bTextStale) {
        m_strText = FormatItem();
        m_bTextStale = FALSE;
    }
    return m_strText;
}

CString CDARAGridItem::FormatValue(const VARIANT& value) const
{
    CDARAGridCtrl* grid = GetOwnerList();
    CString text;
    // The captions of a boolean value are the grid's: without one it shows nothing.
    if (!grid && value.vt == VT_BOOL)
        return text;
    DARAGridFormatValue(value, grid ? grid->m_trueText : CString(), grid ? grid->m_falseText : CString(), text);
    return text;
}

CString CDARAGridItem::FormatItem()
{
    // A merged cell shows the value of its block's top-left cell.
    CDARAGridItem* main = GetMergedMainItem();
    // Only the value comes from the main cell; the formatting is done by this item.
    return FormatValue(main ? main->m_varValue : m_varValue);
}

// Booleans, dates and empty values are not in the list. For them PushChar does not type into the
// editor and OnSetCursor shows no I-beam.
BOOL CDARAGridItem::IsTextType() const
{
    switch (m_varValue.vt) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_BSTR:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_INT: case VT_UINT:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDARAGridItem::CanStoreValue() const
{
    CDARAGridCtrl* grid = GetOwnerList();
    return !grid || grid->m_commitEdit;
}

BOOL CDARAGridItem::TextToVar(const CString& strText)
{
    CDARAGridCtrl* grid = GetOwnerList();
    // Parsing works on a copy, so text that is refused leaves the stored value and the cached text
    // as they were.
    COleVariant parsed(m_varValue);
    if (!DARAGridParseValue(parsed, strText, grid ? grid->m_trueText : CString(L"True")))
        return FALSE;
    m_varValue = parsed;
    m_bTextStale = TRUE;
    return TRUE;
}

CString CDARAGridItem::EditorText() const
{
    CString text;
    if (m_pWndInPlace && m_pWndInPlace->GetSafeHwnd())
        m_pWndInPlace->GetWindowText(text);
    return text;
}

void CDARAGridItem::SetEditorText(const CString& strText)
{
    if (m_pWndInPlace && m_pWndInPlace->GetSafeHwnd())
        m_pWndInPlace->SetWindowText(strText);
}

BOOL CDARAGridItem::ApplyEditorText()
{
    if (!m_pWndInPlace || !m_pWndInPlace->GetSafeHwnd())
        return FALSE;
    const CString text = EditorText();
    // In a merged block the edit goes to the top-left cell, whose value the block shows, even if
    // the editor was opened on another cell.
    CDARAGridItem* main = GetMergedMainItem();
    CDARAGridItem* target = main ? main : this;
    // TRUE here means the editor may close, not that something was stored. Unchanged text is
    // neither parsed nor reported: a cell showing 12 with 12 in its editor ends here. So does a
    // cell that may not be written at the moment.
    if (target->FormatItem() == text || !CanWriteBack())
        return TRUE;
    if (!target->TextToVar(text))
        return FALSE;
    target->ReportChange();
    // TextToVar marked the target's text stale; this covers the edited cell when it is a different
    // one of the block.
    m_bTextStale = TRUE;
    return TRUE;
}

BOOL CDARAGridItem::OnUpdateValue() { return ApplyEditorText(); }

void CDARAGridItem::ReportChange()
{
    // The owner is told before the flag is set, so during the notification IsChanged still speaks
    // of earlier changes only.
    NotifyChanged();
    m_bChanged = TRUE;
}

BOOL CDARAGridItem::NotifyChanged()
{
    // An item in a row reports through that row with the row's id. One used outside a row reports
    // straight to its grid with its own m_nRow.
    if (m_pRow)
        m_pRow->OnItemChanged(this, m_pRow->m_nIdRow, m_nColumn);
    else if (m_pGridCtrl)
        m_pGridCtrl->OnItemChanged(this, m_nRow, m_nColumn);
    m_bTextStale = TRUE;
    return TRUE;
}

// ---- in-place editing ----

BOOL CDARAGridItem::OnEdit(LPPOINT)
{
    if (!m_bAllowEdit)
        return FALSE;
    CDARAGridCtrl* grid = GetOwnerList();
    if (!grid || !grid->GetSafeHwnd())
        return FALSE;
    m_pWndInPlace = nullptr;
    CRect rectEdit, rectSpin;
    AdjustInPlaceEditRect(rectEdit, rectSpin);
    BOOL bDefaultFormat = FALSE;
    // A null result refuses the edit; in this class that happens when the item is still empty or
    // the window cannot be created. bDefaultFormat comes back TRUE when the editor wants its text
    // filled in here.
    m_pWndInPlace = CreateInPlaceEdit(rectEdit, bDefaultFormat);
    if (!m_pWndInPlace)
        return FALSE;
    // Marks the editor as one that DestroyInPlaceControls must delete.
    m_bOwnEditor = TRUE;
    if (bDefaultFormat)
        m_pWndInPlace->SetWindowText(FormatItem());
    if (m_dwFlags & DARAGRID_HAS_LIST) {
        CRect rectCombo(rectEdit.left - 4, m_rect.top, m_rect.right, m_rect.bottom);
        m_pWndCombo = CreateCombo(grid, rectCombo);
        if (m_pWndCombo) {
            m_pWndCombo->SetFont(CFont::FromHandle(grid->GetGridFont()));
            // The list drops from one pixel below the cell.
            CRect closed;
            m_pWndCombo->GetWindowRect(closed);
            // The box is placed so that its closed part ends one pixel below the cell and the list
            // opens from there. With the cell's bottom at 100 and a closed height of 24, the top
            // goes to 77 and the bottom to 101.
            m_pWndCombo->SetWindowPos(nullptr, rectCombo.left, m_rect.bottom + 1 - closed.Height(), 0, 0,
                                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // The captions belong to the grid, so they are added for each edit and removed again
            // by DestroyInPlaceControls; otherwise every edit would add another pair.
            if (m_varValue.vt == VT_BOOL) {
                m_options.AddTail(grid->m_trueText);
                m_options.AddTail(grid->m_falseText);
            }
            for (POSITION pos = m_options.GetHeadPosition(); pos;)
                m_pWndCombo->AddString(m_options.GetNext(pos));
        }
    }
    // The spin control takes the editor as its buddy, so the editor must exist by now.
    if (m_dwFlags & DARAGRID_HAS_SPIN)
        m_pWndSpin = CreateSpinControl(rectSpin);
    m_pWndInPlace->SetFont(CFont::FromHandle(grid->GetGridFont()));
    m_pWndInPlace->SetFocus();
    // Set after SetFocus, so handlers that run while the focus moves still see the item as not
    // being edited.
    m_bEditing = TRUE;
    return TRUE;
}

CEdit* CDARAGridItem::CreateEditControl() { return new CDARAGridInplaceEdit; }

CWnd* CDARAGridItem::CreateInPlaceEdit(CRect rectEdit, BOOL& bDefaultFormat)
{
    CDARAGridCtrl* grid = GetOwnerList();
    // An empty item has no type for text to be parsed into, so it gets no editor.
    if (m_varValue.vt == VT_EMPTY || !grid)
        return nullptr;
    CEdit* edit = nullptr;
    if (!m_strEditMask.IsEmpty() || !m_strEditTemplate.IsEmpty() || !m_strValidChars.IsEmpty()) {
        auto* mask = new CDARAMaskEdit;
        // A mask takes effect only together with its template. With just one of them, or only a
        // set of valid characters, the masked editor is created without a mask.
        if (!m_strEditMask.IsEmpty() && !m_strEditTemplate.IsEmpty())
            mask->EnableMask(m_strEditMask, m_strEditTemplate, L' ');
        if (!m_strValidChars.IsEmpty())
            mask->SetValidChars(m_strValidChars);
        mask->m_bSetInputCharsOnly = FALSE;
        edit = mask;
    } else {
        edit = CreateEditControl();
    }
    DWORD style = WS_VISIBLE | WS_CHILD | ES_AUTOVSCROLL;
    if (m_dwFlags & DARAGRID_MULTILINE)
        style |= ES_MULTILINE;
    // A merged block's editor spans the block and keeps its text within it.
    if (!((m_dwFlags & DARAGRID_MULTILINE) && (m_dwFlags & DARAGRID_WORDWRAP)) && !m_pMerged)
        style |= ES_AUTOHSCROLL;
    // OnEdit has already turned away items that do not allow editing, so on that path it is a
    // disabled item that gets the read-only editor: its text can be selected but not changed.
    if (!m_bEnabled || !m_bAllowEdit)
        style |= ES_READONLY;
    if (!edit->Create(style, rectEdit, grid, 1)) {
        delete edit;
        return nullptr;
    }
    bDefaultFormat = TRUE;
    return edit;
}

CComboBox* CDARAGridItem::CreateCombo(CWnd* pWndParent, CRect rect)
{
    if (rect.Width() < m_nDropDownMinWidth)
        rect.right = rect.left + m_nDropDownMinWidth;
    // For a drop-down list the height given at creation includes the opened list, not just the
    // closed box, which Windows sizes itself. The box is created without WS_VISIBLE.
    rect.bottom = rect.top + m_nDropDownHeight;
    auto* combo = new CComboBox;
    if (!combo->Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, rect, pWndParent, 1)) {
        delete combo;
        return nullptr;
    }
    return combo;
}

CSpinButtonCtrl* CDARAGridItem::CreateSpinControl(CRect rectSpin)
{
    CDARAGridCtrl* grid = GetOwnerList();
    if (!grid)
        return nullptr;
    auto* spin = new CDARASpinButtonCtrl;
    if (!spin->Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, rectSpin, grid, 1)) {
        delete spin;
        return nullptr;
    }
    // With UDS_SETBUDDYINT the control writes its position into the buddy as text, so a spun
    // number arrives in the editor as if it had been typed.
    spin->SetBuddy(m_pWndInPlace);
    // Two zeros mean that no range was set, and the control keeps its default. A range of 0 to 0
    // therefore cannot be asked for.
    if (m_nMinValue != 0 || m_nMaxValue != 0)
        spin->SetRange32(m_nMinValue, m_nMaxValue);
    return spin;
}

// Closes the edit without storing the editor's text; a caller that wants it kept must call
// OnUpdateValue first and heed a FALSE.
BOOL CDARAGridItem::OnEndEdit()
{
    m_bEditing = FALSE;
    DestroyInPlaceControls();
    return TRUE;
}

void CDARAGridItem::DestroyInPlaceControls()
{
    DARADestroyOwnedWnd(m_pWndCombo);
    if (m_pWndInPlace) {
        CWnd* editor = m_pWndInPlace;
        m_pWndInPlace = nullptr;  // a kill-focus sent while it goes must not end the edit again
        // An editor handed in from outside is only forgotten here; destroying it is left to its
        // owner.
        if (m_bOwnEditor) {
            if (editor->GetSafeHwnd())
                editor->DestroyWindow();
            delete editor;
        }
        m_bOwnEditor = FALSE;
    }
    DARADestroyOwnedWnd(m_pWndSpin);
    // Removes the captions OnEdit added. On a boolean item this also removes options added through
    // AddOption, while other types keep theirs.
    if (m_varValue.vt == VT_BOOL)
        m_options.RemoveAll();
}

void CDARAGridItem::DoClickButton(CPoint point)
{
    // A change is detected by comparing the shown text before and after, so an overridden
    // OnClickButton need not report it. A new value that formats to the same text goes unreported.
    const CString before = FormatItem();
    CDARAGridWaitCursor wait;
    OnClickButton(point);
    if (FormatItem() != before)
        ReportChange();
}

void CDARAGridItem::OnClickButton(CPoint)
{
    // The combo box exists only during an edit of an item with DARAGRID_HAS_LIST. For a plain
    // "..." button this class does nothing, and a derived kind supplies the action.
    if (!m_pWndCombo)
        return;
    m_bButtonPressed = TRUE;
    Redraw();
    // Text that matches no entry gives -1, which clears the selection, so the list opens with
    // nothing chosen. The pressed look set above lasts until OnCloseCombo.
    m_pWndCombo->SetCurSel(m_pWndCombo->FindStringExact(-1, EditorText()));
    m_pWndCombo->SetFocus();
    m_pWndCombo->ShowDropDown();
}

void CDARAGridItem::OnSelectCombo()
{
    if (!m_pWndCombo)
        return;
    const int sel = m_pWndCombo->GetCurSel();
    // Nothing was chosen, so the editor's text and the value stay as they are.
    if (sel < 0)
        return;
    CString text;
    m_pWndCombo->GetLBText(sel, text);
    // The choice is put into the editor and then stored from there, so it is parsed, checked for
    // permission and reported as typed text is.
    SetEditorText(text);
    OnUpdateValue();
}

void CDARAGridItem::OnCloseCombo()
{
    m_bButtonPressed = FALSE;
    Redraw();
    if (m_pWndInPlace && m_pWndInPlace->GetSafeHwnd())
        m_pWndInPlace->SetFocus();
}

BOOL CDARAGridItem::NextOption(CString& strNext) const
{
    const CString text = EditorText();
    POSITION pos = m_options.Find(text);
    if (!pos)
        return FALSE;
    // GetNext moves pos on and leaves it null after the last entry. With options A, B and C, B
    // gives C, and C gives null and so wraps to A.
    m_options.GetNext(pos);
    strNext = pos ? m_options.GetAt(pos) : m_options.GetHead();
    return TRUE;
}

BOOL CDARAGridItem::OnDblClick(CPoint)
{
    if (!m_pWndInPlace)
        return FALSE;
    // With two or more options a double click steps to the next one without opening the list. With
    // fewer, an item that has a list opens it instead.
    if (m_options.GetCount() > 1) {
        CString next;
        if (!NextOption(next))
            return FALSE;
        SetEditorText(next);
        OnUpdateValue();
        return TRUE;
    }
    if (m_dwFlags & DARAGRID_HAS_LIST) {
        CDARAGridWaitCursor wait;
        const CString before = GetFormattedText();
        OnClickButton(CPoint(-1, -1));
        if (FormatItem() != before)
            ReportChange();
        return TRUE;
    }
    return FALSE;
}

void CDARAGridItem::EndEditFromKey()
{
    OnEndEdit();
    CDARAGridCtrl* grid = GetOwnerList();
    // The capture is released only if the grid itself holds it, so one held by another window is
    // left alone.
    if (grid && grid->GetSafeHwnd() && ::GetCapture() == grid->GetSafeHwnd())
        ::ReleaseCapture();
}

BOOL CDARAGridItem::PushChar(UINT nChar)
{
    if (IsTextType() && m_bEnabled && m_bAllowEdit) {
        if (!m_pWndInPlace || !m_pWndInPlace->GetSafeHwnd())
            return FALSE;
        // The first typed key replaces the whole content. The character is sent to the editor
        // directly, since the key went to the grid and not to the editor; TRUE tells the caller it
        // has been used.
        m_pWndInPlace->SetWindowText(L"");
        m_pWndInPlace->SendMessage(WM_CHAR, nChar);
        return TRUE;
    }
    // Reached by an item that allows editing but is disabled or not edited as text: the key only
    // closes the edit. The option keys below therefore serve items that do not allow text editing.
    if (m_bAllowEdit) {
        EndEditFromKey();
        return FALSE;
    }
    if (nChar == L' ') {
        OnDblClick(CPoint(-1, -1));
    } else if (m_options.GetCount() > 1) {
        const CString text = EditorText();
        POSITION current = m_options.Find(text);
        if (!current)
            return FALSE;
        const WCHAR typed = GridItemUpperChar(static_cast<WCHAR>(nChar));
        POSITION pos = current;
        m_options.GetNext(pos);
        // Searches for the next option starting with the typed letter, from the one after the
        // current and wrapping at the end. With Red, Green and Rose and the editor at Red, r
        // passes Green and picks Rose; pressed at Rose, it wraps to Red. Coming back to the
        // current option ends the search without a change, and the guard limits it to one round.
        for (int guard = static_cast<int>(m_options.GetCount()); guard > 0; --guard) {
            if (!pos)
                pos = m_options.GetHeadPosition();
            if (pos == current)
                break;
            const CString& option = m_options.GetAt(pos);
            if (!option.IsEmpty() && GridItemUpperChar(option[0]) == typed) {
                SetEditorText(option);
                OnUpdateValue();
                break;
            }
            m_options.GetNext(pos);
        }
    }
    // The key ends the edit whether or not an option was found.
    EndEditFromKey();
    return FALSE;
}

BOOL CDARAGridItem::OnClickValue(UINT uiMsg, CPoint point)
{
    if (!m_pWndInPlace || !m_pWndInPlace->GetSafeHwnd())
        return FALSE;
    CDARAGridCtrl* grid = GetOwnerList();
    CWnd* target = m_pWndInPlace;
    if (m_pWndSpin && m_pWndSpin->GetSafeHwnd()) {
        CRect rectSpin;
        // GetWindowRect gives screen coordinates while point is in the grid's client area, so the
        // rectangle is converted before the test.
        m_pWndSpin->GetWindowRect(rectSpin);
        if (grid)
            grid->ScreenToClient(rectSpin);
        if (rectSpin.PtInRect(point))
            target = m_pWndSpin;
    }
    CPoint pt = point;
    if (grid)
        grid->MapWindowPoints(target, &pt, 1);
    target->SendMessage(uiMsg, 0, MAKELPARAM(pt.x, pt.y));
    return TRUE;
}

BOOL CDARAGridItem::OnSetCursor() const
{
    CDARAGridCtrl* grid = GetOwnerList();
    if (m_bEditing || !grid || !grid->IsCellEditEnabled() || !m_bAllowEdit)
        return FALSE;
    // The I-beam appears on the current cell, or on any editable text cell when the grid opens the
    // editor on selection. FALSE leaves the cursor to the caller.
    if (grid->m_currentItem != this && !grid->GetEditOnSelect())
        return FALSE;
    if (!IsTextType())
        return FALSE;
    ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
    return TRUE;
}

// m_bTruncated comes from the last OnDrawValue, so a cell not drawn yet has no tooltip.
CString CDARAGridItem::GetValueTooltip() { return m_bTruncated ? FormatItem() : CString(); }

CRect CDARAGridItem::GetTooltipRect() const { return m_rect; }

// ---- geometry ----

void CDARAGridItem::AdjustButtonRect()
{
    CDARAGridCtrl* grid = GetOwnerList();
    if (grid && !grid->IsCellEditEnabled()) {
        m_rectButton.SetRectEmpty();
        return;
    }
    // The button is nearly square and sits at the right end, inside the top line. A cell from
    // (100, 40) to (200, 60) gets a button from (183, 41) to (200, 60).
    m_rectButton = CRect(m_rect.right - m_rect.Height() + 3, m_rect.top + 1, m_rect.right, m_rect.bottom);
}

// Starts from the cell or its merged block, clips that to the grid's row area, then takes off the
// icon, the text margin, the button and last the spin control. Each step works on what the one
// before left, so their order matters.
void CDARAGridItem::AdjustInPlaceEditRect(CRect& rectEdit, CRect& rectSpin)
{
    CDARAGridCtrl* grid = GetOwnerList();
    rectEdit = m_rect;
    // A merged cell is edited over its whole block, as far as the rows show.
    if (m_pMerged) {
        const CRect block = GetMergedRect();
        if (!block.IsRectEmpty()) {
            rectEdit = block;
            if (grid) {
                rectEdit.top = std::max(rectEdit.top, grid->m_rectRows.top);
                // The outer max keeps the bottom from rising above the top. With rows shown from
                // 50 to 300, a block from 20 to 90 becomes 50 to 90, and one from 10 to 40 becomes
                // empty at 50.
                rectEdit.bottom = std::max(rectEdit.top, std::min(rectEdit.bottom, grid->m_rectRows.bottom));
            }
        }
    }
    if (grid) {
        rectEdit.left = std::max(rectEdit.left, grid->m_rectRows.left);
        rectEdit.right = std::max(rectEdit.left, std::min(rectEdit.right, static_cast<LONG>(grid->m_rectRows.right)));
    }
    rectEdit.DeflateRect(0, 2);
    if (m_nImage >= 0 && grid && grid->m_images) {
        int cx = 0, cy = 0;
        ::ImageList_GetIconSize(grid->m_images->GetSafeHandle(), &cx, &cy);
        rectEdit.left += cx;
    }
    // The drawn text starts 3 pixels in, as in OnDrawValue. The editor's own left margin is taken
    // off, so the text does not jump sideways when the edit opens.
    rectEdit.left += 3 - (grid ? grid->m_editLeftMargin : 0);
    if (HasButton()) {
        AdjustButtonRect();
        rectEdit.right = m_rectButton.left - 1;
    } else {
        rectEdit.right--;
    }
    rectSpin.SetRectEmpty();
    if (m_dwFlags & DARAGRID_HAS_SPIN) {
        // The spin control takes a strip as wide as the cell is high from the editor's right end.
        // With the editor ending at 182 and a height of 20 it covers 162 to 182, and the editor
        // then ends at 162.
        rectSpin = CRect(rectEdit.right - m_rect.Height(), m_rect.top + 2, rectEdit.right, m_rect.bottom - 1);
        rectEdit.right = rectSpin.left;
    }
}

BOOL CDARAGridItem::GetGridLineRect(CRect& rect) const
{
    BOOL top = FALSE, bottom = FALSE, left = FALSE, right = FALSE;
    GetGridLines(top, bottom, left, right);
    rect = CRect(left ? 1 : 0, top ? 1 : 0, right ? 1 : 0, bottom ? 1 : 0);
    return TRUE;
}

void CDARAGridItem::GetGridLines(BOOL& bTop, BOOL& bBottom, BOOL& bLeft, BOOL& bRight) const
{
    bTop = FALSE;
    bBottom = TRUE;
    bLeft = FALSE;
    bRight = TRUE;
}

// Gives the colours of the cell's child controls. The grid's own background brush comes first,
// then the window colour for a read-only or disabled value; null means that no brush is chosen
// here.
HBRUSH CDARAGridItem::OnCtlColor(CDC* pDC, UINT)
{
    CDARAGridCtrl* grid = GetOwnerList();
    if (!grid)
        return nullptr;
    if (grid->GetShownColors().text != (COLORREF)-1)
        pDC->SetTextColor(grid->GetShownColors().text);
    if (grid->m_brBackground.GetSafeHandle()) {
        pDC->SetBkColor(grid->GetShownColors().background);
        return static_cast<HBRUSH>(grid->m_brBackground.GetSafeHandle());
    }
    if ((IsTextType() || m_varValue.vt == VT_BOOL) && (!m_bEnabled || !m_bAllowEdit)) {
        pDC->SetBkColor(::GetSysColor(COLOR_WINDOW));
        return static_cast<HBRUSH>(DARAGlobals().m_brWindow.GetSafeHandle());
    }
    return nullptr;
}

// ---- drawing ----

COLORREF CDARAGridItem::OnFillBackground(CDC* pDC, CRect rect)
{
    CDARAGridCtrl* grid = GetOwnerList();
    // The return value is the text colour the caller should use, or -1 to leave the device
    // context's colour alone. The item's own colour comes before the grid's.
    COLORREF clrText = m_clrText != (COLORREF)-1 ? m_clrText : (grid ? grid->GetShownColors().text : (COLORREF)-1);
    // The top pixel row is left unpainted. OnDrawBorders draws at rect.bottom, which is the top
    // row of a cell placed directly below.
    rect.top++;
    if (!grid)
        return clrText;
    // The current cell is focused, and so is every cell of its merged block.
    CDARAGridItem* current = grid->m_currentItem;
    const BOOL focused = grid->IsCellEditEnabled() &&
                         (current == this || (m_pMerged && current && current->GetMergedRange() == m_pMerged));
    // With single selection of whole rows the row's state decides, since the cell's own flag does
    // not tell of it.
    const BOOL selected = (grid->m_singleSel && grid->m_wholeRowSel && m_pRow) ? m_pRow->IsSelected() : m_bSelected;
    const BOOL focusStyle = !grid->m_plainCurrentCell || grid->IsSelectionBorderShown();
    // The focused cell is left out so that it stands out from the rest of the selection, and so is
    // a cell being edited.
    if (selected && m_pRow && m_pRow->HasValueField() && !(focused && focusStyle) && !m_bEditing) {
        CRect fill = rect;
        if (grid->m_hasFocus && grid->m_wholeRowSel)
            fill.right++;
        const COLORREF clr = grid->FillSelectedCell(pDC, fill, this);
        return clr != (COLORREF)-1 ? clr : clrText;
    }
    if (focused && focusStyle) {
        CRect fill = rect;
        // Stops at the button, so the focus fill does not paint over it.
        if (HasButton() && !m_rectButton.IsRectEmpty())
            fill.right = m_rectButton.left;
        const BOOL border = grid->IsSelectionBorderShown();
        if ((grid->m_frameCurrentCell && !border) || (border && (grid->m_selRanges.size() > 1 || grid->IsGrouping()))) {
            // The frame is made by filling the whole area dark and then painting the inside, one
            // pixel smaller on each side, over it.
            pDC->FillSolidRect(fill, ::GetSysColor(COLOR_3DDKSHADOW));
            fill.DeflateRect(1, 1);
        }
        if (grid->m_brBackground.GetSafeHandle()) {
            pDC->FillRect(fill, &grid->m_brBackground);
            return clrText;
        }
        const COLORREF clr =
            CDARAVisualManager::GetInstance()->FillGridItemBackground(grid, pDC, fill, selected, TRUE, FALSE);
        return clrText != (COLORREF)-1 ? clrText : clr;
    }
    if (m_clrBackground != (COLORREF)-1) {
        pDC->FillSolidRect(rect, m_clrBackground);
        return clrText;
    }
    const int rowId = m_pRow ? m_pRow->m_nIdRow : -1;
    if (rowId >= 0 || m_nColumn >= 0) {
        // Rows are striped by row id: 4 takes the even colours, 5 the odd ones. A cell with a
        // column but no row id also takes the odd ones. If the entry paints nothing, the look
        // fills the cell below.
        const GridColorEntry& entry = (rowId >= 0 && rowId % 2 == 0) ? grid->GetShownColors().evenRows : grid->GetShownColors().oddRows;
        if (entry.Draw(pDC, rect)) {
            if (m_clrText == (COLORREF)-1 && entry.text != (COLORREF)-1)
                return entry.text;
            return clrText;
        }
    }
    const BOOL sorted = grid->m_markSortedColumn && m_nColumn >= 0 && grid->m_columns.GetSortState(m_nColumn) != 0;
    const COLORREF clr = CDARAVisualManager::GetInstance()->FillGridItemBackground(grid, pDC, rect, selected,
                                                                                   focused && focusStyle, sorted);
    return clrText != (COLORREF)-1 ? clrText : clr;
}

int CDARAGridItem::OnDrawIcon(CDC* pDC, CRect& rect)
{
    if (m_nImage < 0)
        return m_nImage;
    CDARAGridCtrl* grid = GetOwnerList();
    if (!grid || !grid->m_images)
        return 0;
    int cx = 0, cy = 0;
    ::ImageList_GetIconSize(grid->m_images->GetSafeHandle(), &cx, &cy);
    // An icon that does not fit is left out and rect stays as it was, so the text gets the full
    // width.
    if (rect.Width() < cx)
        return rect.right;
    ::ImageList_Draw(grid->m_images->GetSafeHandle(), m_nImage, pDC->GetSafeHdc(), rect.left + 1,
                     (rect.top + rect.bottom - cy + 1) / 2, ILD_NORMAL);
    // The caller's rectangle is changed, so that OnDrawValue starts the text after the icon.
    rect.left += cx;
    return rect.left;
}

int CDARAGridItem::OnDrawValue(CDC* pDC, CRect rect)
{
    // The background must come first, since it would cover the icon and the text; it also yields
    // the text colour.
    const COLORREF clrText = OnFillBackground(pDC, rect);
    const COLORREF oldText = pDC->GetTextColor();
    if (clrText != (COLORREF)-1)
        pDC->SetTextColor(clrText);
    OnDrawIcon(pDC, rect);
    CRect rectText = rect;
    rectText.DeflateRect(3, 2);
    CDARAGridCtrl* grid = GetOwnerList();
    // A merged block is aligned as its top-left cell's column, whichever of
    // its cells draws it.
    const int alignColumn = m_pMerged ? m_pMerged->GetMainItemID().m_nColumn : m_nColumn;
    const int align = grid ? grid->m_columns.GetColumnAlign(alignColumn) : 0;
    // DT_VCENTER and DT_BOTTOM work only together with DT_SINGLELINE, so that flag must stay while
    // the vertical alignments below are used.
    UINT format = (align == 1 ? DT_RIGHT : (align == 2 ? DT_CENTER : DT_LEFT)) | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (m_dwFlags & DARAGRID_VCENTER)
        format |= DT_VCENTER;
    else if (m_dwFlags & DARAGRID_VBOTTOM)
        format |= DT_BOTTOM;
    // A merged cell shows the block's top-left text.
    CDARAGridItem* main = m_pMerged ? GetMergedMainItem() : nullptr;
    const CString& text = main ? main->GetFormattedText() : GetFormattedText();
    const int width = pDC->GetTextExtent(text).cx;
    // Kept for GetValueTooltip. A rectangle 100 wide leaves 94 for text after the margins, so a
    // text 120 wide counts as truncated. The width returned is the full one, not the part that
    // fitted.
    m_bTruncated = width > rectText.Width();
    if (!text.IsEmpty())
        pDC->DrawText(text, rectText, format);
    pDC->SetTextColor(oldText);
    return width;
}

void CDARAGridItem::OnDrawButton(CDC* pDC, CRect rect)
{
    CDARAGridCtrl* grid = GetOwnerList();
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(rect, (grid && grid->m_notInDialog) ? &g.m_brBarFace : &g.m_brFace);
    // The look draws the button as it draws a toolbar combo box's.
    CDARAToolbarComboBoxButton button;
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    if (m_dwFlags & DARAGRID_HAS_LIST) {
        look->OnDrawComboDropButton(pDC, rect, !m_bEnabled, m_bButtonPressed, m_bButtonPressed, &button);
        return;
    }
    // A "..." button gets a border only while pressed; the list button above is drawn wholly by
    // the look.
    const COLORREF old = pDC->SetTextColor(g.m_clrButtonText);
    pDC->DrawText(L"...", rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(old);
    if (m_bButtonPressed)
        look->OnDrawButtonBorder(pDC, &button, rect, DARADraw::kStatePressed);
}

void CDARAGridItem::OnDrawBorders(CDC* pDC, CRect rect)
{
    pDC->MoveTo(rect.left, rect.bottom);
    // LineTo leaves out its end point, so the extra pixel is what draws the corner. The vertical
    // line can then stop at rect.bottom. Both use the pen selected by the caller.
    pDC->LineTo(rect.right + 1, rect.bottom);
    pDC->MoveTo(rect.right, rect.top);
    pDC->LineTo(rect.right, rect.bottom);
}

void CDARAGridItem::OnPrintValue(CDC* pDC, CRect rect)
{
    CDARAGridCtrl* grid = GetOwnerList();
    if (!grid)
        return;
    HDC screen = ::GetDC(nullptr);
    const int screenDpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    // Scales the 3-pixel screen margin to the printer: at 600 dpi against a 96 dpi screen it
    // becomes 19. If the screen cannot be asked, 96 is assumed.
    const int margin = ::MulDiv(3, pDC->GetDeviceCaps(LOGPIXELSX), screenDpi);
    const CString text = FormatItem();
    const COLORREF old = pDC->SetTextColor(grid->m_clrPrintText == (COLORREF)-1 ? RGB(0, 0, 0) : grid->m_clrPrintText);
    CRect rectText = rect;
    rectText.DeflateRect(margin, 0);
    // In a very narrow cell the two margins cross and turn the rectangle inside out; normalising
    // swaps the edges so that the intersection below still works.
    rectText.NormalizeRect();
    CRect clip;
    // A cell wholly outside the print area prints nothing, and one partly outside is cut at its
    // edge.
    if (clip.IntersectRect(rectText, grid->m_rectPrintArea)) {
        TEXTMETRIC tm{};
        pDC->GetTextMetrics(&tm);
        const int textHeight = pDC->GetTextExtent(text.IsEmpty() ? CString(L" ") : text).cy;
        // ExtTextOutW reads its position according to the text alignment, so the top-left corner
        // is set as reference. The y value centres the text with half the descent added: in a cell
        // from 100 to 200 with a text height of 60 and a descent of 12 it is 126.
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
        ::ExtTextOutW(pDC->GetSafeHdc(), rectText.left,
                      rect.top + (rect.bottom + tm.tmDescent - textHeight - rect.top) / 2, ETO_CLIPPED, &clip, text,
                      static_cast<UINT>(text.GetLength()), nullptr);
    }
    pDC->SetTextColor(old);
}
