// The colour bar's construction, buttons, layout, palette and saved state.
#include "officeui/toolbars/DARAColorBar.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAPopupMenu.h"

#include <algorithm>
#include <cmath>

// Turns colour lists and captions into toolbar buttons and gives each one a rectangle. The
// constructors fill the fields, OnCreate sets the box size and calls Rebuild to make the buttons,
// and AdjustLocations places them from the box size, margins and offsets. SetColor moves the check
// mark on existing buttons, while a changed caption goes through Rebuild and a new layout. A
// selected colour of -1 stands for the automatic choice throughout. Colour names and the last
// colour for each command live in static maps shared by all bars.
IMPLEMENT_SERIAL(CDARAColorBar, CDARAPopupMenuBar, 1)

namespace {

// Rounds the quotient up, so a part-filled last row still counts: 20 boxes in 8 columns give (20 +
// 7) / 8 = 3 rows. A divisor of zero or less gives 0 instead of a division by zero.
int CeilDiv(int n, int d)
{
    return d > 0 ? (n + d - 1) / d : 0;
}

// The map is built on first use, so names can be set before any bar exists.
std::map<COLORREF, CString>& ColorNames()
{
    static std::map<COLORREF, CString> s_names;
    return s_names;
}

}  // namespace

// Serialization creates bars through this constructor, so the header's initial values apply:
// m_bTearOff is TRUE and the document group is off until the bar floats.
CDARAColorBar::CDARAColorBar()
{
    CDARAPopupMenuBar::m_bLocked = TRUE;
}

// The bar for a popup: m_bTearOff is FALSE, so GetColumnsAndRows ignores both dock counts and uses
// nColumns. A null caption becomes an empty string, and Rebuild creates no button for an empty
// caption.
CDARAColorBar::CDARAColorBar(const std::vector<COLORREF>& colors, COLORREF color, LPCTSTR lpszAutoColor,
                             LPCTSTR lpszOtherColor, LPCTSTR lpszDocColors, const std::vector<COLORREF>& lstDocColors,
                             int nColumns, int nRowsDockHorz, int nColDockVert, COLORREF colorAutomatic,
                             UINT nCommandID)
    : m_nColumns(nColumns), m_nHorzDockRows(nRowsDockHorz), m_nVertDockColumns(nColDockVert), m_Colors(colors),
      m_colorSelected(color), m_colorAutomatic(colorAutomatic),
      m_strAutomaticCaption(lpszAutoColor ? lpszAutoColor : L""),
      m_strOtherCaption(lpszOtherColor ? lpszOtherColor : L""),
      m_strDocColorsCaption(lpszDocColors ? lpszDocColors : L""), m_documentColors(lstDocColors),
      m_nCommandID(nCommandID), m_bTearOff(FALSE), m_bShowDocColors(TRUE)
{
    CDARAPopupMenuBar::m_bLocked = TRUE;
}

// Takes over colours, captions and layout numbers but neither the buttons nor the box size, which
// OnCreate works out for the new window. With m_bShowDocColors FALSE, the document colours appear
// only while the copy floats.
CDARAColorBar::CDARAColorBar(const CDARAColorBar& src, UINT uiCommandID)
    : m_nColumns(src.m_nColumns), m_nHorzDockRows(src.m_nHorzDockRows), m_nVertDockColumns(src.m_nVertDockColumns),
      m_Colors(src.m_Colors), m_colorSelected(src.m_colorSelected), m_colorAutomatic(src.m_colorAutomatic),
      m_strAutomaticCaption(src.m_strAutomaticCaption), m_strOtherCaption(src.m_strOtherCaption),
      m_strDocColorsCaption(src.m_strDocColorsCaption), m_documentColors(src.m_documentColors),
      m_nCommandID(uiCommandID), m_bSystemColorDialog(src.m_bSystemColorDialog), m_bTearOff(TRUE),
      m_bShowDocColors(FALSE)
{
    CDARAPopupMenuBar::m_bLocked = TRUE;
}

CDARAColorBar::~CDARAColorBar() = default;

// ---- process-wide ----

void CDARAColorBar::SetColorName(COLORREF color, const CString& strName)
{
    ColorNames()[color] = strName;
}

// When the colour has no name the result is FALSE and strName keeps its former value.
BOOL CDARAColorBar::GetColorName(COLORREF color, CString& strName)
{
    const auto found = ColorNames().find(color);
    if (found == ColorNames().end())
        return FALSE;
    strName = found->second;
    return TRUE;
}

void CDARAColorBar::ClearColorNames()
{
    ColorNames().clear();
}

// ReportColor writes this map and GetLastColor reads it.
std::map<UINT, COLORREF>& CDARAColorBar::LastColors()
{
    static std::map<UINT, COLORREF> s_last;
    return s_last;
}

// ReportColor also stores -1 when the automatic button is chosen, so -1 can mean either no entry
// or the automatic choice.
COLORREF CDARAColorBar::GetLastColor(UINT uiCmdID)
{
    const auto found = LastColors().find(uiCmdID);
    return found == LastColors().end() ? (COLORREF)-1 : found->second;
}

// ---- colours and palettes ----

int CDARAColorBar::InitColors(CPalette* pPalette, std::vector<COLORREF>& arColors)
{
    // A null pointer and a palette object without a handle are treated alike: both fall back to
    // the stock palette and its 20 entries.
    HPALETTE palette = pPalette && pPalette->GetSafeHandle() ? static_cast<HPALETTE>(*pPalette)
                                                             : static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));
    int count = 20;
    if (pPalette && pPalette->GetSafeHandle()) {
        // For a palette, GetObject yields only the number of entries, as a WORD.
        WORD entries = 0;
        ::GetObjectW(palette, sizeof(entries), &entries);
        count = entries;
    }
    arColors.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        // Zeroed first, so an entry that cannot be read comes out as black.
        PALETTEENTRY entry{};
        ::GetPaletteEntries(palette, static_cast<UINT>(i), 1, &entry);
        arColors[static_cast<size_t>(i)] = RGB(entry.peRed, entry.peGreen, entry.peBlue);
    }
    return count;
}

// Returns TRUE only when a new palette was created. On other than 8-bit displays, or with no
// colours, the palette is left without a handle.
BOOL CDARAColorBar::BuildPalette(const std::vector<COLORREF>& arColors, CPalette& palette)
{
    // The old handle must go first, because CreatePalette needs an object with nothing attached.
    // This happens even if the method then returns FALSE.
    if (palette.GetSafeHandle())
        palette.DeleteObject();
    if (DARAGlobals().m_nBitsPerPixel != 8 || arColors.empty())
        return FALSE;
    // Colours past the first 100 get no palette entry.
    const int count = (std::min)(static_cast<int>(arColors.size()), 100);
    // LOGPALETTE already contains one entry, so the buffer holds one more than count needs.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(count));
    auto* log = reinterpret_cast<LOGPALETTE*>(buffer.data());
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i) {
        const COLORREF c = arColors[static_cast<size_t>(i)];
        log->palPalEntry[i] = PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0};
    }
    return palette.CreatePalette(log);
}

CPalette* CDARAColorBar::SelectPalette(CDC* pDC)
{
    // Away from 8-bit colour the kept palette is released, and the null result tells DoPaint that
    // it has nothing to restore.
    if (DARAGlobals().m_nBitsPerPixel != 8) {
        if (m_Palette.GetSafeHandle())
            m_Palette.DeleteObject();
        return nullptr;
    }
    // Built on first need and then kept for later paints.
    if (!m_Palette.GetSafeHandle())
        BuildPalette(m_Colors, m_Palette);
    if (!m_Palette.GetSafeHandle())
        return nullptr;
    // The palette must be selected before RealizePalette can map its entries, and both must come
    // before drawing. The previous palette goes back to the caller, who has to select it again.
    CPalette* old = pDC->SelectPalette(&m_Palette, FALSE);
    pDC->RealizePalette();
    return old;
}

// ---- creation ----

BOOL CDARAColorBar::CreateColorBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID, CPalette* pPalette, int nColumns,
                                   int nRowsDockHorz, int nColDockVert)
{
    if (m_Colors.empty()) {
        m_nColumns = nColumns;
        m_nHorzDockRows = nRowsDockHorz;
        m_nVertDockColumns = nColDockVert;
        InitColors(pPalette, m_Colors);
    }
    return CDARAToolBar::Create(pParentWnd, dwStyle, nID);
}

BOOL CDARAColorBar::CreateControl(CWnd* pParentWnd, const CRect& rect, UINT nID, int nColumns, CPalette* pPalette)
{
    // A control keeps its size whatever the toolbars' large-icons mode.
    SetBooleanOption(FALSE);
    // Without a column count, one is chosen so that roughly square boxes fit the rectangle less
    // its margins.
    if (nColumns < 1) {
        const int n = pPalette && pPalette->GetSafeHandle() ? pPalette->GetEntryCount() : 20;
        const int w = rect.Width() - 2 * m_nHorzMargin;
        const int h = rect.Height() - 2 * m_nVertMargin;
        nColumns = -1;
        // Goes from many columns to few, and stops when rows of boxes as tall as they are wide
        // exceed the height. With n = 20, w = 100 and h = 50, six columns need 3 * 16 = 48 and
        // five need 4 * 20 = 80, so the result is 6. If no count exceeds the height, -1 remains
        // and GetColumnsAndRows uses its square-root rule.
        for (int c = n; c >= 1; --c) {
            if (w / c != 0 && (n / c) * (w / c) > h) {
                nColumns = c + 1;
                break;
            }
        }
    }
    if (!CreateColorBar(pParentWnd, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, nID, pPalette, nColumns, 0, 0))
        return FALSE;
    m_dwStyle &= ~(CBRS_BORDER_ANY | CBRS_GRIPPER);
    // The window needs its final size before FitBoxesToClient, which measures the client area.
    MoveWindow(&rect, FALSE);
    FitBoxesToClient(TRUE, TRUE);
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // ReportColor sends WM_COMMAND to the owner with m_nCommandID, so the dialog receives the
    // control's own ID.
    SetOwner(pParentWnd);
    m_nCommandID = nID;
    m_bCommandsToFrame = FALSE;
    SetControlVisualMode(pParentWnd);
    return TRUE;
}

int CDARAColorBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAPopupMenuBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    const CSize image = GetMenuImageSize();
    // A box is one pixel larger each way than a menu image, and a caption row is one and a half
    // boxes high: a 16-pixel image gives a box of 17 and a row of 17 * 3 / 2 = 25.
    m_sizeBox = CSize(image.cx + 1, image.cy + 1);
    m_nTextRowHeight = m_sizeBox.cy * 3 / 2;
    Rebuild();
    // With the mouse captured, presses outside the bar arrive here too, and ClosesGridPopup can
    // end the popup on them.
    if (m_pOwnerGrid)
        SetCapture();
    return 0;
}

CDARAToolBarColorButton* CDARAColorBar::AddColorButton(COLORREF color, BOOL bChecked, LPCTSTR lpszText)
{
    auto* button = new CDARAToolBarColorButton;
    button->m_Color = color;
    button->m_bChecked = bChecked;
    button->m_strText = lpszText ? lpszText : L"";
    // A negative index means the bar did not take the button, so it is freed here. Callers must
    // expect null.
    if (InsertButton(button) < 0) {
        delete button;
        return nullptr;
    }
    return button;
}

// The order of insertion is the order on screen: automatic, palette, document group, other, last
// colour. AdjustLocations relies on the last-colour box coming after each box that might already
// show the selection.
void CDARAColorBar::Rebuild()
{
    // Before the window exists nothing is built; OnCreate calls this again once it does.
    if (!GetSafeHwnd())
        return;
    RemoveAllButtons();
    auto separator = [this] {
        auto* sep = new CDARAToolbarButton;
        sep->m_nStyle = DARA_TBBS_SEPARATOR;
        if (InsertButton(sep) < 0)
            delete sep;
    };
    // Becomes TRUE once the automatic button or a palette box carries the selection. After that no
    // document box is checked for the same colour, and the last-colour box starts unchecked.
    BOOL found = FALSE;
    if (!m_strAutomaticCaption.IsEmpty()) {
        if (CDARAToolBarColorButton* b = AddColorButton(m_colorAutomatic, m_colorSelected == (COLORREF)-1,
                                                        m_strAutomaticCaption))
            b->m_bIsAutomatic = TRUE;
        found = m_colorSelected == (COLORREF)-1;
    }
    for (COLORREF color : m_Colors) {
        AddColorButton(color, color == m_colorSelected, nullptr);
        if (!found)
            found = color == m_colorSelected;
    }
    if (!m_strDocColorsCaption.IsEmpty() && !m_documentColors.empty()) {
        separator();
        if (CDARAToolBarColorButton* b = AddColorButton((COLORREF)-1, FALSE, m_strDocColorsCaption)) {
            b->m_bIsDocCaption = TRUE;
            b->m_bIsDocument = TRUE;
        }
        for (COLORREF color : m_documentColors) {
            if (CDARAToolBarColorButton* b = AddColorButton(color, !found && color == m_colorSelected, nullptr))
                b->m_bIsDocument = TRUE;
        }
    }
    if (!m_strOtherCaption.IsEmpty()) {
        separator();
        if (CDARAToolBarColorButton* b = AddColorButton((COLORREF)-1, FALSE, m_strOtherCaption))
            b->m_bIsOther = TRUE;
        // Created even when another box shows the colour; AdjustLocations then leaves its
        // rectangle empty.
        if (CDARAToolBarColorButton* b = AddColorButton(m_colorSelected, !found, nullptr))
            b->m_bIsLastColor = TRUE;
    }
}

void CDARAColorBar::ShowAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bShow)
{
    m_colorAutomatic = colorAutomatic;
    // An empty caption is what removes the button, so bShow FALSE and a null label have the same
    // effect.
    m_strAutomaticCaption = bShow && lpszLabel ? lpszLabel : L"";
    Rebuild();
    AdjustLayout();
}

void CDARAColorBar::ShowOtherButton(LPCTSTR lpszLabel, BOOL bAltColorDlg, BOOL bShow)
{
    // The flag is stored reversed: bAltColorDlg TRUE selects CDARAColorPickerDialog, FALSE the
    // system's CColorDialog.
    m_bSystemColorDialog = !bAltColorDlg;
    m_strOtherCaption = bShow && lpszLabel ? lpszLabel : L"";
    Rebuild();
    AdjustLayout();
}

void CDARAColorBar::SetVertMargin(int nVertMargin)
{
    m_nVertMargin = nVertMargin;
    AdjustLayout();
}

void CDARAColorBar::SetHorzMargin(int nHorzMargin)
{
    m_nHorzMargin = nHorzMargin;
    AdjustLayout();
}

// Moves the check mark on the existing buttons and repaints only those that change, unless the
// last-colour box has to appear or disappear.
void CDARAColorBar::SetColor(COLORREF color)
{
    if (color == m_colorSelected)
        return;
    m_colorSelected = color;
    // Without a window only the field changes; Rebuild reads it when the window is created.
    if (!GetSafeHwnd())
        return;
    // Starts FALSE only when the automatic choice is selected and m_colorAutomatic is a real
    // colour. Otherwise it stays TRUE until a box with the colour turns up in the loop.
    BOOL noBoxShowsIt = m_colorAutomatic == (COLORREF)-1 || color != (COLORREF)-1;
    m_nHotIndex = -1;
    BOOL lastVisible = FALSE;
    for (int i = 0; i < GetCount(); ++i) {
        auto* button = DYNAMIC_DOWNCAST(CDARAToolBarColorButton, GetButton(i));
        if (!button || button->m_bIsOther || button->m_bIsDocCaption)
            continue;
        // This box follows the selection at all times, shown or not. Its rectangle, still from the
        // previous layout, tells whether it is on screen now.
        if (button->m_bIsLastColor) {
            button->m_bChecked = TRUE;
            button->m_Color = m_colorSelected;
            InvalidateRect(&button->m_rect);
            lastVisible = !button->m_rect.IsRectEmpty();
            continue;
        }
        if (button->m_bChecked) {
            button->m_bChecked = FALSE;
            InvalidateRect(&button->m_rect);
        }
        BOOL check = FALSE;
        // For the automatic choice only the automatic button is checked. For a real colour each
        // button of that colour is, the automatic one included.
        if (color == (COLORREF)-1) {
            check = button->m_bIsAutomatic;
        } else if (button->m_Color == color) {
            check = TRUE;
            noBoxShowsIt = FALSE;
        }
        if (check) {
            button->m_bChecked = TRUE;
            m_nHotIndex = i;
            InvalidateRect(&button->m_rect);
        }
    }
    // A new layout is needed only when the last-colour box is shown but not needed, or needed but
    // not shown.
    if (lastVisible != noBoxShowsIt) {
        AdjustLocations();
        Invalidate();
    }
    UpdateWindow();
}

// ---- layout ----

CSize CDARAColorBar::GetColumnsAndRows(BOOL bVertDock) const
{
    const int n = static_cast<int>(m_Colors.size());
    // The dock counts apply only to a torn-off bar that is docked. Popups, child controls made
    // with zero counts and floating bars use m_nColumns or the square root.
    const BOOL docked = m_bTearOff && !IsFloating();
    int columns;
    int rows;
    if (docked && !bVertDock && m_nHorzDockRows > 0) {
        rows = m_nHorzDockRows;
        columns = CeilDiv(n, rows);
    } else if (docked && m_nVertDockColumns > 0) {
        // A horizontal dock also comes here when its own row count is zero.
        columns = m_nVertDockColumns;
        rows = CeilDiv(n, columns);
    } else {
        // Twenty colours give 4 + 1 = 5 columns and 4 rows. The added 1 keeps the count above zero
        // for an empty list, which gives 1 column and 0 rows.
        columns = m_nColumns >= 1 ? m_nColumns : static_cast<int>(std::sqrt(static_cast<double>(n))) + 1;
        rows = CeilDiv(n, columns);
    }
    return CSize(columns, rows);
}

// Height needed beyond the palette rows. With a text row of 25 and a margin of 4, the automatic
// caption alone adds 25, the other caption alone 4 + 25 = 29, and both together 50.
int CDARAColorBar::GetExtraHeight(int nColumns) const
{
    int h = 0;
    if (!m_strAutomaticCaption.IsEmpty())
        h = m_nTextRowHeight;
    else if (!m_strOtherCaption.IsEmpty())
        h = m_nVertMargin;
    if (!m_strOtherCaption.IsEmpty())
        h += m_nTextRowHeight;
    // The final 4 is the height AdjustLocations gives a separator. Ten document colours in 8
    // columns with boxes of 17 add 2 * 17 + 4 + 25 + 4 = 67.
    if (!m_strDocColorsCaption.IsEmpty() && !m_documentColors.empty() && ShowsDocumentGroup())
        h += CeilDiv(static_cast<int>(m_documentColors.size()), nColumns) * m_sizeBox.cy + m_nVertMargin +
             m_nTextRowHeight + 4;
    return h;
}

// Twenty colours in 5 columns, with boxes of 17, margins of 4 and no captions, give 5 * 17 + 8 =
// 93 by 4 * 17 + 8 = 76.
CSize CDARAColorBar::CalcSize(BOOL bVertDock)
{
    const CSize cr = GetColumnsAndRows(bVertDock);
    return CSize(cr.cx * m_sizeBox.cx + 2 * m_nHorzMargin,
                 GetExtraHeight(cr.cx) + cr.cy * m_sizeBox.cy + 2 * m_nVertMargin);
}

// Walks the buttons once with a running position. A button that is not to be shown keeps an empty
// rectangle, which SetColor later reads as not visible.
void CDARAColorBar::AdjustLocations()
{
    if (!GetSafeHwnd() || !::IsWindow(m_hWnd))
        return;
    if (CDARAPopupMenu* popup = GetParentPopupMenu()) {
        if (popup->m_bLayoutLocked)
            return;
    }
    CRect r;
    GetClientRect(&r);
    r.DeflateRect(m_nHorzOffset + m_nHorzMargin, m_nVertOffset + m_nVertMargin);
    int x = r.left;
    int y = r.top;
    BOOL afterSeparator = FALSE;
    // When there is an automatic button and it is the selection, that button already shows it, so
    // no last-colour box is needed.
    BOOL showLast = m_strAutomaticCaption.IsEmpty() || m_colorSelected != (COLORREF)-1;
    const BOOL showDocuments = ShowsDocumentGroup();
    // Ends a started row of boxes and adds a margin. At the left edge it does nothing, so no blank
    // row appears.
    auto closeRow = [&] {
        if (x > r.left) {
            y += m_sizeBox.cy + m_nVertMargin;
            x = r.left;
        }
    };
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* plain = GetButton(i);
        CRect placed;
        if (plain->IsSeparator()) {
            // When the document group is hidden, its separator and the one before the other button
            // follow each other; the second gets no rectangle and no space.
            if (!afterSeparator) {
                closeRow();
                placed = CRect(r.left, y, r.right, y + 2);
                y += 4;
                x = r.left;
            }
            afterSeparator = TRUE;
        } else {
            auto* button = DYNAMIC_DOWNCAST(CDARAToolBarColorButton, plain);
            if (!button)
                continue;
            if (button->m_bIsDocument && !showDocuments) {
                // hidden: an empty rectangle
            } else if (!button->IsColorBox()) {
                closeRow();
                const int bottom = y + m_nTextRowHeight - m_nVertMargin / 2;
                // Leaves one box width free at the right, where the last-colour box follows on the
                // same line.
                if (button->m_bIsOther && showLast) {
                    placed = CRect(x, y, r.right - m_sizeBox.cx, bottom);
                    x = placed.right;
                    // Centres that smaller box against the caption: with a text row of 25, a
                    // margin of 4 and a box of 17 it moves down (25 - 2 - 17) / 2 = 3.
                    y += (m_nTextRowHeight - m_nVertMargin / 2 - m_sizeBox.cy) / 2;
                } else {
                    placed = CRect(x, y, r.right, bottom);
                    x = r.left;
                    y = placed.bottom;
                }
                if (button->m_bIsOther)
                    placed.DeflateRect(m_nHorzMargin / 2, m_nVertMargin / 2);
                afterSeparator = FALSE;
            } else {
                if (x + m_sizeBox.cx > r.right) {
                    y += m_sizeBox.cy;
                    x = r.left;
                }
                if (!(button->m_bIsLastColor && !showLast)) {
                    placed = CRect(x, y, x + m_sizeBox.cx, y + m_sizeBox.cy);
                    x += m_sizeBox.cx;
                    afterSeparator = FALSE;
                }
                // A box that shows the selection makes the last-colour box unnecessary. Hidden
                // document boxes never get this far, so they do not count.
                if (!button->m_bIsLastColor && button->m_Color == m_colorSelected)
                    showLast = FALSE;
            }
        }
        if (placed != plain->m_rect) {
            plain->m_rect = placed;
            plain->OnMove();
        }
    }
    UpdateTooltips();
}

// Height is fitted before width, then one pixel is taken off each. Boxes of 17 in 4 rows with
// margins of 4, no captions and a client height of 98 grow to 23 (100, too tall), step back to 22
// and end at 21.
void CDARAColorBar::FitBoxesToClient(BOOL bSquare, BOOL bCenter)
{
    CRect client;
    GetClientRect(&client);
    auto fit = [&](LONG& box, auto measure, int target) {
        // The direction is fixed at the start, so the search cannot swing back and forth around a
        // target it never meets exactly.
        const int step = measure() >= target ? -1 : 1;
        for (;;) {
            const int now = measure();
            if (now == target)
                break;
            if (step < 0 && now < target)
                break;
            if (step > 0 && now > target) {
                box -= 1;
                break;
            }
            box += step;
            // Caption rows scale with the box height, so measure would use a stale height without
            // this.
            m_nTextRowHeight = m_sizeBox.cy * 3 / 2;
            // A bar whose size does not follow the box (no boxes, no
            // captions) never meets the target: the search ends there.
            if (measure() == now)
                break;
        }
        m_nTextRowHeight = m_sizeBox.cy * 3 / 2;
    };
    fit(m_sizeBox.cy, [&] { return static_cast<int>(CalcSize(TRUE).cy); }, client.Height());
    fit(m_sizeBox.cx, [&] { return static_cast<int>(CalcSize(TRUE).cx); }, client.Width());
    m_sizeBox.cx -= 1;
    m_sizeBox.cy -= 1;
    if (bSquare) {
        m_sizeBox.cx = m_sizeBox.cy = (std::min)(m_sizeBox.cx, m_sizeBox.cy);
        m_nTextRowHeight = m_sizeBox.cy * 3 / 2;
    }
    if (bCenter) {
        // Measured only now, since the centring offsets must come from the final box size.
        const CSize size = CalcSize(TRUE);
        m_nHorzOffset = (client.Width() - size.cx) / 2;
        m_nVertOffset = (client.Height() - size.cy) / 2;
    } else {
        m_nHorzOffset = m_nVertOffset = 0;
    }
    AdjustLocations();
}

void CDARAColorBar::DoPaint(CDC* pDC)
{
    // The former palette is selected back after painting, so m_Palette is not left in the device
    // context when it is deleted.
    CPalette* old = SelectPalette(pDC);
    CDARAToolBar::DoPaint(pDC);
    if (old)
        pDC->SelectPalette(old, FALSE);
}

// ---- saved state ----

void CDARAColorBar::SerializeColors(CArchive& ar, std::vector<COLORREF>& colors)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(colors.size());
        for (COLORREF color : colors)
            ar << static_cast<DWORD>(color);
        return;
    }
    LONG count = 0;
    ar >> count;
    // Checked before the vector is sized, so a damaged count throws instead of causing a huge
    // allocation. Zero and 65536 are both accepted.
    if (count < 0 || count > 0x10000)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Read into a local list, so an exception midway leaves the caller's colours as they were.
    std::vector<COLORREF> read(static_cast<size_t>(count));
    for (COLORREF& color : read) {
        DWORD value = 0;
        ar >> value;
        color = value;
    }
    colors.swap(read);
}

// Loading must read the values in exactly the order and widths they are stored in. The selected
// and document colours are not written here, so a loaded bar keeps its current ones.
void CDARAColorBar::Serialize(CArchive& ar)
{
    CDARAToolBar::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nColumns) << static_cast<LONG>(m_nHorzDockRows)
           << static_cast<LONG>(m_nVertDockColumns) << static_cast<DWORD>(m_colorAutomatic);
        ar << m_strAutomaticCaption << m_strOtherCaption << m_strDocColorsCaption;
        ar << static_cast<LONG>(m_bTearOff) << static_cast<LONG>(m_nCommandID)
           << static_cast<LONG>(m_bSystemColorDialog);
        SerializeColors(ar, m_Colors);
        return;
    }
    LONG columns = 0, rows = 0, vertColumns = 0, tearOff = 0, command = 0, systemDialog = 0;
    DWORD automatic = 0;
    ar >> columns >> rows >> vertColumns >> automatic;
    ar >> m_strAutomaticCaption >> m_strOtherCaption >> m_strDocColorsCaption;
    ar >> tearOff >> command >> systemDialog;
    // The numbers and colours are assigned only after the whole record has been read, while the
    // captions are read straight into their members.
    std::vector<COLORREF> colors;
    SerializeColors(ar, colors);
    m_nColumns = columns;
    m_nHorzDockRows = rows;
    m_nVertDockColumns = vertColumns;
    m_colorAutomatic = automatic;
    m_bTearOff = tearOff;
    m_nCommandID = static_cast<UINT>(command);
    m_bSystemColorDialog = systemDialog;
    m_Colors = colors;
    // The buttons follow from the loaded colours and captions, so they are made anew. Without a
    // window both calls do nothing, and OnCreate builds the buttons later.
    Rebuild();
    AdjustLocations();
}
