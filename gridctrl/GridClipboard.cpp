// Cell text through the clipboard and OLE drag and drop, and the edit
// commands.
//
// Copied cells are tab-separated fields in CRLF-separated lines, offered as
// CF_TEXT (in the ANSI code page, every converted byte written) and as
// CF_UNICODETEXT, so text of any script survives a copy and paste.
#include "gridctrl/CellGridCtrl.h"

#include "gridctrl/CellInPlaceEdit.h"

#include "classlib/OleDataSource.h"

#include <vector>

namespace {

HGLOBAL GlobalFromBytes(const void* bytes, SIZE_T size)
{
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, size);
    if (!memory)
        return nullptr;
    void* target = ::GlobalLock(memory);
    if (!target) {
        ::GlobalFree(memory);
        return nullptr;
    }
    memcpy(target, bytes, size);
    ::GlobalUnlock(memory);
    return memory;
}

// The text of a clipboard block: up to the first terminator within the
// block, never past its end.
BOOL ReadGlobalText(HGLOBAL memory, BOOL unicode, CString& text)
{
    if (!memory)
        return FALSE;
    const SIZE_T size = ::GlobalSize(memory);
    const BYTE* bytes = static_cast<const BYTE*>(::GlobalLock(memory));
    if (!bytes)
        return FALSE;
    if (unicode) {
        const wchar_t* chars = reinterpret_cast<const wchar_t*>(bytes);
        SIZE_T count = size / sizeof(wchar_t), length = 0;
        while (length < count && chars[length])
            length++;
        text = CString(chars, static_cast<int>(length));
    } else {
        SIZE_T length = 0;
        while (length < size && bytes[length])
            length++;
        int wide = ::MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<LPCSTR>(bytes), static_cast<int>(length),
                                         nullptr, 0);
        std::wstring buffer(static_cast<size_t>(wide), L'\0');
        if (wide > 0)
            ::MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<LPCSTR>(bytes), static_cast<int>(length), &buffer[0],
                                  wide);
        text = CString(buffer.c_str(), wide);
    }
    ::GlobalUnlock(memory);
    return TRUE;
}

DROPEFFECT EffectFor(DWORD keyState)
{
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// Text is taken when it is offered as CF_TEXT; where the same text is also
// offered as CF_UNICODETEXT, that form is read, so characters outside the
// ANSI code page survive.
BOOL OffersText(COleDataObject* dataObject)
{
    return dataObject && dataObject->IsDataAvailable(CF_TEXT);
}

}  // namespace

COleDataSource* CCellGridCtrl::CopyTextFromGrid()
{
    CCellGridCellRange range = GetSelectedCellRange();
    if (!IsValidRange(range))
        return nullptr;
    if (m_bVirtual)
        SendRangeHint(range);

    // Separators go between the shown fields and line breaks between the shown
    // rows only: a hidden last column or row must not leave a trailing separator,
    // which a paste would read as one more (empty) field or line.
    int lastRow = range.maxRow, lastCol = range.maxCol;
    while (lastRow >= range.minRow && GetRowHeight(lastRow) <= 0)
        lastRow--;
    while (lastCol >= range.minCol && GetColumnWidth(lastCol) <= 0)
        lastCol--;

    CSharedFile ansi(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, 4096);
    std::wstring unicode;
    std::string bytes;
    for (int row = range.minRow; row <= range.maxRow; row++) {
        if (GetRowHeight(row) <= 0)
            continue;
        CString line;
        const BOOL stored = m_bVirtual || (row < m_aRows.GetSize() && m_aRows[row]);
        for (int col = range.minCol; col <= range.maxCol; col++) {
            if (GetColumnWidth(col) <= 0)
                continue;
            if (stored) {
                CCellGridCellBase* cell = GetCell(row, col);
                if (cell && (cell->GetState() & CGST_SELECTED))
                    line += cell->GetText();
            }
            if (col < lastCol)
                line += L"\t";
        }
        if (row < lastRow)
            line += L"\r\n";
        unicode += line.Str();
        int size = ::WideCharToMultiByte(CP_ACP, 0, line, line.GetLength(), nullptr, 0, nullptr, nullptr);
        bytes.assign(static_cast<size_t>(size), '\0');
        if (size > 0) {
            ::WideCharToMultiByte(CP_ACP, 0, line, line.GetLength(), &bytes[0], size, nullptr, nullptr);
            ansi.Write(bytes.data(), static_cast<UINT>(size));
        }
    }
    const char zero = 0;
    ansi.Write(&zero, 1);
    if (m_bVirtual)
        SendRangeHint(CCellGridCellRange(-1, -1, -1, -1));

    const SIZE_T length = static_cast<SIZE_T>(ansi.GetLength());
    HGLOBAL ansiMemory = ansi.Detach();
    if (!ansiMemory)
        return nullptr;
    HGLOBAL shrunk = ::GlobalReAlloc(ansiMemory, length, GMEM_MOVEABLE);
    if (!shrunk) {
        ::GlobalFree(ansiMemory);
        return nullptr;
    }
    HGLOBAL wideMemory = GlobalFromBytes(unicode.c_str(), (unicode.size() + 1) * sizeof(wchar_t));
    if (!wideMemory) {
        ::GlobalFree(shrunk);
        return nullptr;
    }
    COleDataSource* source = new COleDataSource;
    source->CacheGlobalData(CF_UNICODETEXT, wideMemory);
    source->CacheGlobalData(CF_TEXT, shrunk);
    return source;
}

namespace {

// Another program (or thread) may hold the clipboard open for a moment: a
// few tries, then the copy is given up and the clipboard keeps what it had.
// The clipboard takes the source's reference; on failure it is released.
BOOL PutOnClipboard(COleDataSource* source)
{
    constexpr int kAttempts = 10;
    for (int attempt = 1;; ++attempt) {
        try {
            source->SetClipboard();
            return TRUE;
        } catch (CException* e) {
            e->Delete();
        }
        if (attempt == kAttempts) {
            source->InternalRelease();
            return FALSE;
        }
        ::Sleep(15);
    }
}

}  // namespace

void CCellGridCtrl::OnEditCopy()
{
    COleDataSource* source = CopyTextFromGrid();
    if (source)
        PutOnClipboard(source);
}

void CCellGridCtrl::OnEditCut()
{
    if (!m_bEditable)
        return;
    COleDataSource* source = CopyTextFromGrid();
    if (!source)
        return;
    // Cells are cleared only when their text reached the clipboard.
    if (PutOnClipboard(source))
        CutSelectedText();
}

void CCellGridCtrl::CutSelectedText()
{
    if (!m_bEditable)
        return;
    std::vector<CCellGridCellPos> cells;
    POSITION pos = m_mapSelected.GetStartPosition();
    while (pos) {
        CG_CELLKEY key;
        CCellGridCellPos cell;
        m_mapSelected.GetNextAssoc(pos, key, cell);
        cells.push_back(cell);
    }
    for (const CCellGridCellPos& cell : cells)
        ValidateAndModifyCellContents(cell.row, cell.col, L"");
}

void CCellGridCtrl::OnEditPaste()
{
    if (!m_bEditable)
        return;
    CCellGridCellRange range = GetSelectedCellRange();
    CCellGridCellPos start;
    if (IsValidRange(range))
        start = range.GetTopLeft();
    else if (IsValidCell(m_cellFocus))
        start = m_cellFocus;
    else
        start = GetTopLeftScrollCell(FALSE);
    if (!IsValidCell(start))
        return;

    CCellGridCellBase* cell = GetCell(start.row, start.col);
    CWnd* editor = cell ? cell->GetEditWnd() : nullptr;
    if (editor && ::IsWindow(editor->GetSafeHwnd()) && editor->IsKindOf(RUNTIME_CLASS(CEdit))) {
        editor->SendMessage(WM_PASTE);
        return;
    }
    COleDataObject dataObject;
    if (dataObject.AttachClipboard())
        PasteTextToGrid(start, &dataObject, TRUE);
}

BOOL CCellGridCtrl::PasteTextToGrid(CCellGridCellPos start, COleDataObject* dataObject, BOOL selectPasted)
{
    if (!IsValidCell(start) || !IsCellEditable(start) || !OffersText(dataObject))
        return FALSE;
    CString text;
    const BOOL unicode = dataObject->IsDataAvailable(CF_UNICODETEXT);
    HGLOBAL memory = dataObject->GetGlobalData(unicode ? CF_UNICODETEXT : CF_TEXT);
    if (!memory)
        return FALSE;
    BOOL read = ReadGlobalText(memory, unicode, text);
    ::GlobalFree(memory);
    if (!read)
        return FALSE;

    // A line break that ends the text ends the last line; it does not start
    // an empty one (which would clear the cells under the block).
    if (!text.IsEmpty() && text[text.GetLength() - 1] == L'\n') {
        text = text.Left(text.GetLength() - 1);
        if (!text.IsEmpty() && text[text.GetLength() - 1] == L'\r')
            text = text.Left(text.GetLength() - 1);
    }

    CCellGridCellRange pasted(start.row, start.col, -1, -1);
    int rowOffset = 0;
    int lineStart = 0;
    for (;;) {
        const int lineEnd = text.Find(L'\n', lineStart);
        CString line = lineEnd < 0 ? text.Mid(lineStart) : text.Mid(lineStart, lineEnd - lineStart);
        int row = start.row + rowOffset;
        while (row < m_nRows && GetRowHeight(row) == 0) {
            row++;
            rowOffset++;
        }
        int colOffset = 0;
        int fieldStart = 0;
        for (;;) {
            // Fields are split at tabs only: commas are ordinary text.
            const int fieldEnd = line.Find(L'\t', fieldStart);
            CString field = fieldEnd < 0 ? line.Mid(fieldStart) : line.Mid(fieldStart, fieldEnd - fieldStart);
            int col = start.col + colOffset;
            while (col < m_nCols && GetColumnWidth(col) == 0) {
                col++;
                colOffset++;
            }
            if (IsValidCell(row, col)) {
                field.Trim();
                ValidateAndModifyCellContents(row, col, field);
                SetItemState(row, col, GetItemState(row, col) & ~CGST_SELECTED);
                pasted.maxRow = (std::max)(pasted.maxRow, row);
                pasted.maxCol = (std::max)(pasted.maxCol, col);
            }
            if (fieldEnd < 0)
                break;
            fieldStart = fieldEnd + 1;
            colOffset++;
        }
        if (lineEnd < 0)
            break;
        lineStart = lineEnd + 1;
        rowOffset++;
    }

    if (selectPasted) {
        SetSelectedRange(pasted, TRUE, TRUE);
    } else {
        ResetSelectedRange();
        InvalidateGrid();
    }
    return TRUE;
}

void CCellGridCtrl::OnEditSelectAll()
{
    SendNotifyToOwner(m_cellLeftDown.row, m_cellLeftDown.col, CGN_SELECTIONCHANGING);
    SelectAllCells();
    SendNotifyToOwner(m_cellFocus.row, m_cellFocus.col, CGN_SELECTIONCHANGED);
}

void CCellGridCtrl::OnUpdateEditCopy(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_mapSelected.GetCount() > 0);
}

void CCellGridCtrl::OnUpdateEditCut(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_bEditable && m_mapSelected.GetCount() > 0);
}

void CCellGridCtrl::OnUpdateEditPaste(CCmdUI* cmdUI)
{
    cmdUI->Enable(IsValidCell(m_cellFocus) && IsCellEditable(m_cellFocus) && ::IsClipboardFormatAvailable(CF_TEXT));
}

void CCellGridCtrl::OnUpdateEditSelectAll(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_bSelectOn);
}

// --- Drag and drop ---------------------------------------------------------------------

void CCellGridCtrl::OnBeginDrag()
{
    if (!m_bDragDropOn)
        return;
    COleDataSource* source = CopyTextFromGrid();
    if (!source)
        return;
    CCellGridCellRange range = GetSelectedCellRange();
    SendNotifyToOwner(range.minRow, range.minCol, CGN_DRAGSTART);
    m_nMouseMode = MouseDragging;
    m_bLeftDown = FALSE;
    DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    if (effect & DROPEFFECT_MOVE)
        CutSelectedText();
    source->InternalRelease();
}

DROPEFFECT CCellGridCtrl::OnDragEnter(COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    if (!m_bDragDropOn || !OffersText(dataObject))
        return DROPEFFECT_NONE;
    m_cellDragOver = GetCellFromPt(point, FALSE);
    if (!IsValidCell(m_cellDragOver) || !IsCellEditable(m_cellDragOver))
        return DROPEFFECT_NONE;
    SetItemState(m_cellDragOver.row, m_cellDragOver.col,
                 GetItemState(m_cellDragOver.row, m_cellDragOver.col) | CGST_DROPHILITE);
    RedrawCell(m_cellDragOver, nullptr);
    return EffectFor(keyState);
}

DROPEFFECT CCellGridCtrl::OnDragOver(COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    if (!m_bDragDropOn || !m_bEditable || !OffersText(dataObject))
        return DROPEFFECT_NONE;
    CCellGridCellPos cell = GetCellFromPt(point, FALSE);
    if (!IsValidCell(cell)) {
        OnDragLeave();
        m_cellDragOver = CCellGridCellPos();
        return DROPEFFECT_NONE;
    }
    if (!IsCellEditable(cell))
        return DROPEFFECT_NONE;
    if (cell != m_cellDragOver) {
        if (IsValidCell(m_cellDragOver)) {
            SetItemState(m_cellDragOver.row, m_cellDragOver.col,
                         GetItemState(m_cellDragOver.row, m_cellDragOver.col) & ~CGST_DROPHILITE);
            RedrawCell(m_cellDragOver, nullptr);
        }
        m_cellDragOver = cell;
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | CGST_DROPHILITE);
        RedrawCell(cell, nullptr);
    }
    return EffectFor(keyState);
}

void CCellGridCtrl::OnDragLeave()
{
    if (!IsValidCell(m_cellDragOver))
        return;
    SetItemState(m_cellDragOver.row, m_cellDragOver.col,
                 GetItemState(m_cellDragOver.row, m_cellDragOver.col) & ~CGST_DROPHILITE);
    RedrawCell(m_cellDragOver, nullptr);
}

BOOL CCellGridCtrl::OnDrop(COleDataObject* dataObject, DROPEFFECT, CPoint)
{
    m_nMouseMode = MouseIdle;
    if (!m_bDragDropOn || !IsValidCell(m_cellDragOver) || !IsCellEditable(m_cellDragOver))
        return FALSE;
    OnDragLeave();
    return PasteTextToGrid(m_cellDragOver, dataObject, FALSE);
}
