/*
 * Draws, edits and converts the values of four special grid cells, each overriding hooks of
 * CDARAGridItem. The colour and date cells open an editor window as a child of the grid;
 * OnUpdateValue later reads that window back through m_pWndInPlace and reports a change only when
 * the stored value calls for it. Enter and Escape in those editors only post a message to the
 * grid, since ending the edit destroys the window that is handling the key. The colour cell may
 * also have a pop-up open, and m_pPopup then decides whether a loss of focus ends the edit. The
 * check box and link cells act on the click itself.
 */
#include "officeui/grid/DARAGridItemKinds.h"

#include "officeui/grid/DARAGridColorPopup.h"

#include "officeui/controls/DARADateTimeCtrl.h"
#include "officeui/controls/DARAMaskEdit.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/grid/DARAGridCtrl.h"
#include "officeui/grid/DARAGridRow.h"

#include <algorithm>
#include <cwchar>
#include <shellapi.h>

// CreateObject builds these through the default constructor, so each of the four classes must keep
// one.
IMPLEMENT_DYNCREATE(CDARAGridColorItem, CDARAGridItem)
IMPLEMENT_DYNCREATE(CDARAGridDateTimeItem, CDARAGridItem)
IMPLEMENT_DYNCREATE(CDARAGridCheckItem, CDARAGridItem)
IMPLEMENT_DYNCREATE(CDARAGridURLItem, CDARAGridItem)

// ---- colour ----

CDARAGridColorItem::CDARAGridColorItem() : CDARAGridItem(COleVariant(-1L, VT_I4))
{
    // Plain assignment: it replaces whatever flags the base constructor set. The check box below
    // clears a single bit instead.
    m_dwFlags = DARAGRID_HAS_LIST;
}

CDARAGridColorItem::~CDARAGridColorItem()
{
    // An open pop-up must not report to a grid that may be gone.
    if (CDARAGridColorPopup* popup = m_pPopup) {
        // Cleared first, so that anything called back while the pop-up is torn down finds no
        // pop-up on this cell.
        m_pPopup = nullptr;
        popup->ForgetGrid();
        if (popup->GetSafeHwnd())
            popup->DestroyWindow();
    }
}

// Keeps the colour, the variant value, the shown text and an open editor in step. It reports
// nothing; a caller that acts for the user calls ReportChange itself, as OnUpdateValue does.
void CDARAGridColorItem::SetColor(COLORREF clr)
{
    m_clrColor = clr;
    // A boolean value says only whether there is a colour.
    if (m_varValue.vt == VT_BOOL)
        m_varValue.boolVal = clr != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    else
        m_varValue = COleVariant(static_cast<long>(clr), VT_I4);
    m_bTextStale = TRUE;
    CDARAGridCtrl* grid = GetOwnerList();
    if (grid && grid->GetSafeHwnd()) {
        CRect rect = m_rect;
        rect.DeflateRect(0, 1);
        grid->InvalidateRect(rect);
        // Paints the cell now instead of waiting for the next WM_PAINT.
        grid->UpdateWindow();
    }
    // An open editor has to follow: OnUpdateValue parses its text, so old text left there would
    // bring the old colour back when the edit ends.
    if (m_pWndInPlace && m_pWndInPlace->GetSafeHwnd())
        m_pWndInPlace->SetWindowText(FormatItem());
}

CString CDARAGridColorItem::FormatItem()
{
    // The automatic colour has no digits of its own and is written as white. A COLORREF keeps red
    // in its lowest byte, so the parts are taken one by one: RGB(255, 128, 0) gives "ff8000",
    // where printing the whole number would put blue first.
    const COLORREF clr = m_clrColor == (COLORREF)-1 ? RGB(255, 255, 255) : m_clrColor;
    CString text;
    text.Format(L"%02x%02x%02x", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    return text;
}

COLORREF CDARAGridColorItem::ParseColor(const CString& strText)
{
    // What the scan does not reach stays 0.
    unsigned int r = 0, g = 0, b = 0;
    // Each %2x takes at most two digits and the first failure stops the scan: "ff80" gives red
    // 255, green 128 and blue 0, and "12zz34" gives red 18 with the other two 0.
    swscanf(static_cast<LPCWSTR>(strText), L"%2x%2x%2x", &r, &g, &b);
    return RGB(r & 0xFF, g & 0xFF, b & 0xFF);
}

// FALSE means there was no live editor to read. TRUE also covers the cases where the text was read
// but the value stays as it was.
BOOL CDARAGridColorItem::OnUpdateValue()
{
    if (!m_pWndInPlace || !m_pWndInPlace->GetSafeHwnd())
        return FALSE;
    CString text;
    m_pWndInPlace->GetWindowText(text);
    if (!CanWriteBack())
        return TRUE;
    // The automatic colour's editor shows ffffff: left as it was shown, the
    // colour stays automatic instead of turning white.
    if (m_clrColor == (COLORREF)-1 && text == FormatItem())
        return TRUE;
    // SetColor doesn't say whether anything changed, so the old colour is kept for comparison;
    // typing the same digits again reports no change.
    const COLORREF old = m_clrColor;
    SetColor(ParseColor(text));
    if (old != m_clrColor)
        ReportChange();
    return TRUE;
}

namespace {

// The colour's hex editor ends the edit as the text editor does (Enter keeps, Escape restores
// the value) and Ctrl+A takes its whole text, whatever message loop runs the grid.
class CDARAGridInplaceColorEdit : public CDARAMaskEdit {
protected:
    // A key handled here returns 0 and never reaches the mask edit. Without a parent to post to,
    // Enter and Escape fall through to the base class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            // Ending the edit destroys this editor: the grid does it once this message is done.
            if (CWnd* grid = GetParent()) {
                // The message's wParam carries the outcome: 1 for Enter, which keeps the text, and
                // 0 for Escape, which drops it.
                grid->PostMessage(DARAGRID_WM_ENDEDIT, wParam == VK_RETURN);
                return 0;
            }
        }
        // The high bit of GetKeyState means the key is down. Alt must be up, because AltGr arrives
        // as Ctrl+Alt and would otherwise select the text instead of typing a character.
        if (message == WM_KEYDOWN && wParam == 'A' && (::GetKeyState(VK_CONTROL) & 0x8000) &&
            !(::GetKeyState(VK_MENU) & 0x8000)) {
            SetSel(0, -1);
            return 0;
        }
        // Inside a dialog, IsDialogMessage would turn Enter and Escape into its default and cancel
        // buttons; asking for all keys brings them to the handler above.
        if (message == WM_GETDLGCODE)
            return CDARAMaskEdit::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
        return CDARAMaskEdit::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

// Opens the hex editor over the text part of the cell. FALSE means that no edit began and the
// cell's state is unchanged.
BOOL CDARAGridColorItem::OnEdit(LPPOINT)
{
    CDARAGridCtrl* grid = GetOwnerList();
    if (!grid || !grid->GetSafeHwnd())
        return FALSE;
    CRect rectEdit, rectSpin;
    AdjustInPlaceEditRect(rectEdit, rectSpin);
    auto* edit = new CDARAGridInplaceColorEdit;
    edit->EnableMask(L"AAAAAA", L"______", L' ');
    edit->SetValidChars(L"01234567890ABCDEFabcdef");
    edit->m_bSetInputCharsOnly = FALSE;
    // A disabled cell still opens its editor, read-only, so its text can be selected and copied.
    DWORD style = WS_VISIBLE | WS_CHILD | ES_AUTOHSCROLL;
    if (!m_bEnabled)
        style |= ES_READONLY;
    // Until Create succeeds the object belongs to this method. Only a window that exists is stored
    // in m_pWndInPlace, so a failure leaves no dangling pointer.
    if (!edit->Create(style, rectEdit, grid, 1)) {
        delete edit;
        return FALSE;
    }
    m_pWndInPlace = edit;
    m_bOwnEditor = TRUE;
    // For the automatic colour this is "ffffff", the very text that OnUpdateValue compares with to
    // tell an untouched editor from a typed white.
    edit->SetWindowText(FormatItem());
    edit->SetFont(CFont::FromHandle(grid->GetGridFont()));
    edit->SetFocus();
    m_bEditing = TRUE;
    return TRUE;
}

// Opens the colour pop-up below the cell. While m_pPopup is set a further click does nothing, so a
// cell has one pop-up at most.
void CDARAGridColorItem::OnClickButton(CPoint)
{
    CDARAGridCtrl* grid = GetOwnerList();
    if (!grid || !grid->GetSafeHwnd() || m_pPopup)
        return;
    m_bButtonPressed = TRUE;
    Redraw();
    m_pPopup = new CDARAGridColorPopup(grid, m_palette, m_clrColor, m_strAutomatic.IsEmpty() ? nullptr : (LPCTSTR)m_strAutomatic,
                                       m_strOther.IsEmpty() ? nullptr : (LPCTSTR)m_strOther, m_nPaletteColumns,
                                       m_clrAutomatic);
    m_pPopup->GetColorBar().m_bSystemColorDialog = m_bStandardDialog;
    // One pixel in from the cell's left and one below its button, in client coordinates; the
    // pop-up needs them in screen coordinates.
    CPoint at(m_rect.left + 1, m_rectButton.bottom + 1);
    grid->ClientToScreen(&at);
    // The failure path works with this copy, because m_pPopup can be cleared while Create runs, as
    // OnPopupClosed does.
    CDARAGridColorPopup* popup = m_pPopup;
    if (!popup->Create(grid, at.x, at.y, nullptr, FALSE, TRUE)) {
        // A window that was never made is ours to delete.
        if (!popup->GetSafeHwnd())
            delete popup;
        m_pPopup = nullptr;
        m_bButtonPressed = FALSE;
        Redraw();
        return;
    }
    // The popup's window is owned by the top-level window; the choice
    // belongs to the grid.
    if (m_pPopup && m_pPopup->GetColorBar().GetSafeHwnd()) {
        m_pPopup->GetColorBar().SetOwner(grid);
        m_pPopup->GetColorBar().SetFocus();
    }
}

// Only forgets the pop-up; it doesn't delete it. The pointer is cleared before the focus moves,
// since OnKillFocus and OnEditKillFocus both judge by it.
void CDARAGridColorItem::OnPopupClosed()
{
    m_pPopup = nullptr;
    m_bButtonPressed = FALSE;
    Redraw();
    if (m_pWndInPlace && m_pWndInPlace->GetSafeHwnd())
        m_pWndInPlace->SetFocus();
}

// FALSE keeps the edit open. Without a pop-up that happens only when no window of this program
// takes the focus; with one, only when the focus goes to the pop-up or a window inside it.
BOOL CDARAGridColorItem::OnKillFocus(CWnd* pNewWnd)
{
    // Moving into the pop-up keeps the edit open.
    if (!m_pPopup)
        return pNewWnd != nullptr;
    const HWND popup = m_pPopup->GetSafeHwnd();
    const HWND focus = pNewWnd ? pNewWnd->GetSafeHwnd() : nullptr;
    return !(focus && popup && (focus == popup || ::IsChild(popup, focus)));
}

CRect CDARAGridColorItem::GetTooltipRect() const
{
    CRect rect = m_rect;
    // Leaves out the swatch, a square as wide as the cell is high: in a cell 20 pixels high the
    // tooltip area starts 20 pixels in.
    rect.left += m_rect.Height();
    return rect;
}

void CDARAGridColorItem::AdjustInPlaceEditRect(CRect& rectEdit, CRect& rectSpin)
{
    CDARAGridCtrl* grid = GetOwnerList();
    rectSpin.SetRectEmpty();
    rectEdit = m_rect;
    // Keeps the editor inside the rows area when the cell runs past its right edge; the outer max
    // stops the width from turning negative.
    if (grid)
        rectEdit.right = std::max(rectEdit.left, std::min(rectEdit.right, static_cast<LONG>(grid->m_rectRows.right)));
    rectEdit.DeflateRect(0, 2);
    // The editor's own left margin is taken off, so that its text and not its window edge starts 4
    // pixels after the swatch. With a height of 20 and a margin of 3 the window starts 21 pixels
    // in.
    rectEdit.left += m_rect.Height() + 4 - (grid ? grid->m_editLeftMargin : 0);
    // m_rectButton has to be brought up to date before the editor's right edge is set to end one
    // pixel short of it.
    AdjustButtonRect();
    if (!m_rectButton.IsRectEmpty())
        rectEdit.right = m_rectButton.left - 1;
}

// Draws the text to the right of the swatch and returns the width of the text alone, without the
// square.
int CDARAGridColorItem::OnDrawValue(CDC* pDC, CRect rect)
{
    CRect rectText = rect;
    rectText.left += rect.Height();
    const int width = CDARAGridItem::OnDrawValue(pDC, rectText);
    CRect swatch(rect.left, rect.top, rect.left + rect.Height(), rect.bottom);
    // In a cell of 20 by 20 at the origin the swatch goes from (2, 2) to (19, 19), 17 pixels a
    // side.
    swatch.DeflateRect(1, 1);
    swatch.left++;
    swatch.top++;
    pDC->FillSolidRect(swatch, m_clrColor == (COLORREF)-1 ? m_clrAutomatic : m_clrColor);
    pDC->Draw3dRect(swatch, RGB(0, 0, 0), RGB(0, 0, 0));
    return width;
}

void CDARAGridColorItem::OnPrintValue(CDC* pDC, CRect rect)
{
    CDARAGridItem::OnPrintValue(pDC, CRect(rect.left + rect.Height(), rect.top, rect.right, rect.bottom));
    CDARAGridCtrl* grid = GetOwnerList();
    if (!grid)
        return;
    // One screen pixel in printer units inside the square, and one more at
    // the left and top, as on the screen.
    const CDARAGridPrintState& state = grid->GetPrintState();
    const int unitX = std::max(1, state.m_nScaleX), unitY = std::max(1, state.m_nScaleY);
    CRect swatch(rect.left, rect.top, rect.left + rect.Height(), rect.bottom);
    swatch.DeflateRect(unitX, unitY);
    swatch.left += unitX;
    swatch.top += unitY;
    // In a very small cell the insets can cross the edges over; this puts them back in order
    // before the intersection.
    swatch.NormalizeRect();
    CRect clip;
    // Both the fill and the frame use the part inside the print area, so a swatch cut by the page
    // edge gets its frame along the cut.
    if (!clip.IntersectRect(swatch, grid->m_rectPrintArea))
        return;
    pDC->FillSolidRect(clip, m_clrColor == (COLORREF)-1 ? m_clrAutomatic : m_clrColor);
    CPen pen(PS_SOLID, 1, grid->m_clrPrintGridLine == (COLORREF)-1 ? RGB(0, 0, 0) : grid->m_clrPrintGridLine);
    CPen* oldPen = pDC->SelectObject(&pen);
    // Rectangle also fills its inside with the current brush; the null brush leaves the colour
    // just painted.
    CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
    pDC->Rectangle(clip);
    // Both old objects go back before the local pen is destroyed, since GDI can't delete a pen
    // that is still selected.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// ---- date and time ----

CDARAGridDateTimeItem::CDARAGridDateTimeItem() : CDARAGridItem(COleVariant(0.0))
{
    // A DATE is a double, so the number the base constructor stored only needs its type tag
    // changed. Zero stands for midnight of 30 December 1899, as in all OLE dates.
    m_varValue.vt = VT_DATE;
    m_varValue.date = 0.0;
    m_dwFlags = DARAGRID_VCENTER;
}

CString CDARAGridDateTimeItem::FormatItem()
{
    // Any value that converts to a number is a date (an empty value is 0).
    VARIANT number;
    ::VariantInit(&number);
    // The conversion goes into a separate variant, so m_varValue keeps its type. A VT_R8 result
    // owns no memory and needs no VariantClear.
    if (FAILED(::VariantChangeType(&number, &m_varValue, 0, VT_R8)))
        return CString();
    SYSTEMTIME st{};
    if (!::VariantTimeToSystemTime(number.dblVal, &st))
        return CString();
    // Both buffers start empty, so a part that Windows fails to format is just left out of the
    // text.
    wchar_t date[128] = L"", time[128] = L"";
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 128);
    ::GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, time, 128);
    // A mode that is exactly one of the two shows that part alone; every other mode shows date and
    // time together.
    if (m_nMode == ModeDate)
        return date;
    if (m_nMode == ModeTime)
        return time;
    CString text = date;
    if (time[0])
        text += CString(text.IsEmpty() ? L"" : L" ") + time;
    return text;
}

namespace {

// The date/time field as the grid's in-place editor: Enter and Escape end the edit as in the
// text editor (Escape restoring the value), whatever message loop runs the grid.
class CDARAGridInplaceDateTime : public CDARADateTimeCtrl {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            // Ending the edit destroys this editor: the grid does it once this message is done.
            if (CWnd* grid = GetParent()) {
                // As in the colour editor, wParam is 1 for Enter and 0 for Escape.
                grid->PostMessage(DARAGRID_WM_ENDEDIT, wParam == VK_RETURN);
                return 0;
            }
        }
        return CDARADateTimeCtrl::WindowProc(message, wParam, lParam);
    }
};

// The editor fills its cell: a month name wider than the cell leaves would be cut off, so the
// month steps down to its short name, then to its number, until the parts fit beside the button.
void FitMonthFormat(CDARADateTimeCtrl& field)
{
    CRect client;
    field.GetClientRect(&client);
    // Ends after two steps at most: format 1 goes to 0, 0 goes to 2, and 2 returns whatever the
    // width.
    for (;;) {
        const int room = field.GetDropButtonRect().IsRectEmpty() ? client.right : field.GetDropButtonRect().left;
        if (field.GetTextRect().right <= room || field.m_nMonthFormat == 2)
            return;
        field.m_nMonthFormat = field.m_nMonthFormat == 1 ? 0 : 2;
        // Lays the parts out again, so that the next pass measures the text with the shorter
        // month.
        field.AdjustControl();
    }
}

}  // namespace

// Builds and sets up the field, then hands it to the caller. A null result means no grid or no
// window, and nothing is left behind.
CWnd* CDARAGridDateTimeItem::CreateInPlaceEdit(CRect rectEdit, BOOL& bDefaultFormat)
{
    CDARAGridCtrl* grid = GetOwnerList();
    if (!grid)
        return nullptr;
    auto* field = new CDARAGridInplaceDateTime;
    field->SetAutoResize(FALSE);
    if (!field->Create(L"", WS_CHILD | WS_VISIBLE, rectEdit, grid, 1)) {
        delete field;
        return nullptr;
    }
    // The font has to be in place before FitMonthFormat measures the text.
    field->SendMessage(WM_SETFONT, grid->SendMessage(WM_GETFONT), TRUE);
    wchar_t longDate[260] = L"";
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, longDate, 260);
    const CString format(longDate);
    // Follows the user's long date pattern: "d MMMM yyyy" gives 1, "d MMM yyyy" gives 0, and a
    // pattern with neither gives 2. The longer run is looked for first, because "MMM" is also
    // found inside "MMMM".
    field->m_nMonthFormat = format.Find(L"MMMM") >= 0 ? 1 : (format.Find(L"MMM") < 0 ? 2 : 0);
    // Bit 2 of the mode shows the date, bit 4 the time; neither shows both.
    const BOOL date = (m_nMode & ModeDate) != 0 || (m_nMode & (ModeDate | ModeTime)) == 0;
    const BOOL time = (m_nMode & ModeTime) != 0 || (m_nMode & (ModeDate | ModeTime)) == 0;
    DWORD flags = 0;
    if (date)
        flags |= CDARADateTimeCtrl::DTM_DATE | CDARADateTimeCtrl::DTM_DROPCALENDAR;
    if (time)
        flags |= CDARADateTimeCtrl::DTM_TIME | CDARADateTimeCtrl::DTM_TIME24HBYLOCALE;
    field->SetState(flags, 0xBF);
    // Comes after SetState, because the parts shown and the calendar button decide how much room
    // the text needs and has.
    FitMonthFormat(*field);
    // The value as a number is the date the field starts from.
    VARIANT number;
    ::VariantInit(&number);
    // A value that can't become a number starts the field at date 0.
    field->SetDate(SUCCEEDED(::VariantChangeType(&number, &m_varValue, 0, VT_R8)) ? number.dblVal : 0.0);
    // -1 means that the grid has no colour of its own, so the system's window colours stand in.
    const COLORREF text = grid->GetShownColors().text != (COLORREF)-1 ? grid->GetShownColors().text : ::GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF back =
        grid->GetShownColors().background != (COLORREF)-1 ? grid->GetShownColors().background : ::GetSysColor(COLOR_WINDOW);
    field->SetTextColor(text, FALSE);
    field->SetBackgroundColor(back, FALSE);
    bDefaultFormat = FALSE;  // the field shows the date itself
    return field;
}

BOOL CDARAGridDateTimeItem::OnUpdateValue()
{
    // The cast gives null both when no editor is open and when the window is of another class.
    auto* field = dynamic_cast<CDARADateTimeCtrl*>(m_pWndInPlace);
    if (!field || !field->GetSafeHwnd())
        return FALSE;
    const DATE date = field->GetDate();
    // A value that was no date before counts as changed even if the field returns 0, since its
    // type changes.
    const BOOL wasValid = m_varValue.vt == VT_DATE;
    const DATE old = wasValid ? m_varValue.date : 0.0;
    if (CanWriteBack()) {
        // Frees what the old value owned, such as a string, before its type tag is overwritten.
        m_varValue.Clear();
        m_varValue.vt = VT_DATE;
        m_varValue.date = date;
        m_bTextStale = TRUE;
        if (!wasValid || old != date)
            ReportChange();
    }
    return TRUE;
}

BOOL CDARAGridDateTimeItem::PushChar(UINT nChar)
{
    if (m_bEnabled && m_bAllowEdit && m_pWndInPlace && m_pWndInPlace->GetSafeHwnd()) {
        // WM_KEYDOWN carries a key code, and the codes of letters are their capitals. A small 'p'
        // is 0x70, which as a key code is F1; raised to 'P', 0x50, it is the P key.
        wchar_t upper[2] = {static_cast<wchar_t>(nChar), 0};
        ::CharUpperBuffW(upper, 1);
        m_pWndInPlace->SendMessage(WM_KEYDOWN, upper[0], 0);
        return TRUE;
    }
    EndEditFromKey();
    return FALSE;
}

void CDARAGridDateTimeItem::AdjustInPlaceEditRect(CRect& rectEdit, CRect& rectSpin)
{
    CDARAGridItem::AdjustInPlaceEditRect(rectEdit, rectSpin);
    // One pixel taller than the base class's editor rectangle.
    rectEdit.bottom++;
}

// ---- check box ----

CDARAGridCheckItem::CDARAGridCheckItem() : CDARAGridCheckItem(FALSE) {}

CDARAGridCheckItem::CDARAGridCheckItem(BOOL bChecked, DWORD_PTR dwData)
    : CDARAGridItem(COleVariant(static_cast<short>(bChecked ? VARIANT_TRUE : VARIANT_FALSE), VT_BOOL), dwData)
{
    m_dwFlags &= ~DARAGRID_HAS_LIST;
    // The cell opens no text editor. A click or the space bar flips the value directly.
    m_bAllowEdit = FALSE;
}

BOOL CDARAGridCheckItem::IsChecked() const
{
    if (m_varValue.vt == VT_BOOL)
        return m_varValue.boolVal != VARIANT_FALSE;
    VARIANT converted;
    ::VariantInit(&converted);
    // Lets a value of another type serve as a check mark: the number 5 counts as checked, and text
    // that is no boolean counts as unchecked. The cast only satisfies the API's signature; the
    // source isn't changed.
    if (FAILED(::VariantChangeType(&converted, const_cast<COleVariant*>(&m_varValue), 0, VT_BOOL)))
        return FALSE;
    return converted.boolVal != VARIANT_FALSE;
}

void CDARAGridCheckItem::Toggle()
{
    // The new value is a VT_BOOL whatever type was there before. It is stored before the report,
    // so whoever receives the report reads the new state.
    COleVariant value(static_cast<short>(IsChecked() ? VARIANT_FALSE : VARIANT_TRUE), VT_BOOL);
    SetValue(value, TRUE);
    ReportChange();
}

int CDARAGridCheckItem::OnDrawValue(CDC* pDC, CRect rect)
{
    // FormatItem returns an empty string for this class, so the base draws the cell without text
    // under the box.
    CDARAGridItem::OnDrawValue(pDC, rect);
    // The box leaves 2 pixels above and below and is centred across the cell: a cell 100 wide and
    // 20 high gets a 16 pixel box from x 42 to 58.
    const int side = std::max(0, rect.Height() - 4);
    CRect box(rect.CenterPoint().x - side / 2, rect.top + 2, rect.CenterPoint().x - side / 2 + side, rect.top + 2 + side);
    const COLORREF old = pDC->GetTextColor();
    if (CDARAVisualManager* vm = CDARAVisualManager::GetInstance())
        vm->OnDrawDateTimeCheckBox(pDC, box, FALSE, IsChecked(), TRUE);
    // Drawing through the visual manager may leave another text colour in the DC.
    pDC->SetTextColor(old);
    return 0;
}

BOOL CDARAGridCheckItem::OnClickValue(UINT uiMsg, CPoint point)
{
    CDARAGridCtrl* grid = GetOwnerList();
    // Either mouse button toggles, but only where the grid allows editing; otherwise the click is
    // an ordinary one for the base class.
    if ((uiMsg == WM_LBUTTONDOWN || uiMsg == WM_RBUTTONDOWN) && !m_pWndInPlace && grid && grid->IsCellEditEnabled()) {
        Toggle();
        return TRUE;
    }
    return CDARAGridItem::OnClickValue(uiMsg, point);
}

BOOL CDARAGridCheckItem::OnDblClick(CPoint point)
{
    // The second press of a double click comes as this message: it toggles
    // as a second click would (the first press toggled already).
    CDARAGridCtrl* grid = GetOwnerList();
    if (!m_pWndInPlace && grid && grid->IsCellEditEnabled()) {
        Toggle();
        return TRUE;
    }
    return CDARAGridItem::OnDblClick(point);
}

BOOL CDARAGridCheckItem::PushChar(UINT nChar)
{
    // FALSE tells the caller that the character wasn't used here.
    if (nChar != L' ')
        return FALSE;
    Toggle();
    return TRUE;
}

// ---- hyperlink ----

CDARAGridURLItem::CDARAGridURLItem() : CDARAGridURLItem(L"www.example.com", L"http://www.example.com/") {}

CDARAGridURLItem::CDARAGridURLItem(LPCTSTR lpszText, LPCTSTR lpszLink)
    : CDARAGridItem(COleVariant(lpszText)), m_strLink(lpszLink ? lpszLink : L"")
{
}

CString CDARAGridURLItem::GetLinkText() const
{
    VARIANT text;
    ::VariantInit(&text);
    // The converted string belongs to this method, so it is copied into the result and then freed.
    if (FAILED(::VariantChangeType(&text, const_cast<COleVariant*>(&m_varValue), 0, VT_BSTR)))
        return CString();
    CString result(text.bstrVal);
    ::VariantClear(&text);
    return result;
}

CString CDARAGridURLItem::GetLinkTarget() const
{
    if (!m_strLink.IsEmpty())
        return m_strLink;
    return L"http://" + GetLinkText();
}

int CDARAGridURLItem::OnDrawValue(CDC* pDC, CRect rect)
{
    // Fills the cell and returns the text colour that goes with the fill, or -1 for none; in that
    // case the link colour is used. A colour that comes with the fill thus wins over the link
    // colour.
    COLORREF clrText = OnFillBackground(pDC, rect);
    if (clrText == (COLORREF)-1) {
        CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
        clrText = vm ? vm->GetHotLinkColor(0) : DARAGlobals().m_clrLinkTextHot;
    }
    const COLORREF oldText = pDC->SetTextColor(clrText);
    OnDrawIcon(pDC, rect);
    // The underlined system GUI font while the grid draws in the system font, else the
    // underlined library font.
    CDARAGlobals& g = DARAGlobals();
    CFont& underline = CDARAGridCtrl::s_useStockGuiFont ? g.m_fontDefaultGUIUnderline : g.m_fontUnderline;
    // Without a usable font handle the current font stays selected, and there is nothing to put
    // back at the end.
    CFont* oldFont = underline.GetSafeHandle() ? pDC->SelectObject(&underline) : nullptr;
    CRect rectText = rect;
    rectText.DeflateRect(3, 2);
    UINT format = DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (m_dwFlags & DARAGRID_VCENTER)
        format |= DT_VCENTER;
    else if (m_dwFlags & DARAGRID_VBOTTOM)
        format |= DT_BOTTOM;
    const CString text = GetLinkText();
    pDC->DrawText(text, rectText, format);
    // Measured while the underlined font is still selected, so the width matches what was drawn.
    // DrawText may have shortened the text with an ellipsis; this is its full width.
    const int width = pDC->GetTextExtent(text).cx;
    m_bTruncated = width > rectText.Width();
    if (oldFont)
        pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldText);
    return width;
}

BOOL CDARAGridURLItem::OnClickValue(UINT uiMsg, CPoint point)
{
    // Only a left press outside an edit opens the link.
    if (uiMsg != WM_LBUTTONDOWN || m_pWndInPlace)
        return CDARAGridItem::OnClickValue(uiMsg, point);
    CDARAGridWaitCursor wait;
    const HINSTANCE result = ::ShellExecuteW(nullptr, nullptr, GetLinkTarget(), nullptr, nullptr, 0);
    // ShellExecute reports success with a value above 32, so the click counts as handled only if
    // the link was opened.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

BOOL CDARAGridURLItem::OnSetCursor() const
{
    CDARAGridCtrl* grid = GetOwnerList();
    // An editable cell shows the base class's cursor; otherwise the hand appears.
    if (grid && grid->IsCellEditEnabled() && m_bAllowEdit)
        return CDARAGridItem::OnSetCursor();
    ::SetCursor(DARAGlobals().GetHandCursor());
    return TRUE;
}
