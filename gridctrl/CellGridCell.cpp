// Grid cells: default resolution, drawing on the screen, measuring,
// editing and printing.
#include "gridctrl/CellGridCell.h"

#include "gridctrl/CellGridCtrl.h"
#include "gridctrl/CellInPlaceEdit.h"

// Draws, measures, prints and edits a single grid cell. The base class holds the algorithms and
// reads its values through virtual getters; CCellGridCell stores them and, for a format, margin or
// font left unset, asks the grid for the default cell that matches its fixed-row and fixed-column
// state bits. Colours come back unresolved, so drawing and printing look up CLR_DEFAULT
// themselves. A cell needs its grid to draw, print or find its defaults. Editing hands control to
// an in-place window, and the cell counts as editing until OnEndEdit is called.
IMPLEMENT_DYNAMIC(CCellGridCellBase, CObject)
IMPLEMENT_DYNCREATE(CCellGridCell, CCellGridCellBase)
IMPLEMENT_DYNCREATE(CCellGridDefaultCell, CCellGridCell)

namespace {

// Selects a pen for the life of the object.
class PenScope {
public:
    PenScope(CDC* dc, int style, int width, COLORREF color) : m_dc(dc)
    {
        m_pen.CreatePen(style, width, color);
        m_old = dc->SelectObject(&m_pen);
    }
    // The old pen goes back before m_pen is destroyed, because members are destroyed after this
    // body; a GDI pen must not be deleted while selected.
    ~PenScope() { m_dc->SelectObject(m_old); }

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_old;
};

// FillSolidRect stops short of the right and bottom edges, so rect grows to cover them: (0, 0, 10,
// 5) becomes (0, 0, 11, 6).
void Grow(CRect& r)
{
    r.right++;
    r.bottom++;
}

void Shrink(CRect& r)
{
    r.right--;
    r.bottom--;
}

// The raised border of a fixed cell: light top and left, dark right and
// bottom, then the rectangle deflated by one pixel.
void DrawRaisedBorder(CDC* dc, CRect& rect)
{
    {
        PenScope light(dc, PS_SOLID, 1, ::GetSysColor(COLOR_3DHIGHLIGHT));
        dc->MoveTo(rect.right, rect.top);
        dc->LineTo(rect.left, rect.top);
        dc->LineTo(rect.left, rect.bottom);
    }
    {
        PenScope dark(dc, PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
        dc->MoveTo(rect.right, rect.top);
        dc->LineTo(rect.right, rect.bottom);
        dc->LineTo(rect.left, rect.bottom);
    }
    rect.DeflateRect(1, 1);
}

BOOL ImageKnown(CImageList* images, int image, IMAGEINFO* info)
{
    return images && image >= 0 && images->GetImageInfo(image, info);
}

}  // namespace

// --- CCellGridCellBase -------------------------------------------------------

CCellGridCellBase* CCellGridCellBase::GetDefaultCell() const
{
    // The state bits choose the default, not the cell's position: CGST_FIXEDROW alone gives the
    // fixed row default, both bits the corner. Without a grid the result is null, so callers test
    // it.
    CCellGridCtrl* grid = GetGrid();
    if (!grid)
        return nullptr;
    DWORD state = m_nState;
    return grid->GetDefaultCell((state & CGST_FIXEDROW) != 0, (state & CGST_FIXEDCOL) != 0);
}

// Format and margin arrive already resolved through the other cell's default and become this
// cell's own values; colours are copied raw and may stay CLR_DEFAULT. The grid pointer and all
// state bits are passed on too.
CCellGridCellBase& CCellGridCellBase::operator=(const CCellGridCellBase& other)
{
    if (this == &other)
        return *this;
    SetGrid(other.GetGrid());
    SetText(other.GetText());
    SetImage(other.GetImage());
    SetData(other.GetData());
    SetState(other.GetState());
    SetFormat(other.GetFormat());
    SetTextClr(other.GetTextClr());
    SetBackClr(other.GetBackClr());
    // GetFont would return the default's font for a cell without one; passing null keeps the copy
    // following its default.
    SetFont(other.IsDefaultFont() ? nullptr : other.GetFont());
    SetMargin(other.GetMargin());
    return *this;
}

// Paints in layers: background, frame or border, image, sort arrow, then text in what is left.
// Each layer adjusts rect for the next, so their order matters.
BOOL CCellGridCellBase::Draw(CDC* dc, int row, int col, CRect rect, BOOL erase)
{
    CCellGridCtrl* grid = GetGrid();
    if (!grid || !dc || rect.Width() <= 0 || rect.Height() <= 0)
        return FALSE;

    // RestoreDC also deselects the cell's font. Cells with their own font share one font object,
    // whose handle is deleted on the next request and must not be selected anywhere by then.
    int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    CCellGridCellBase* def = GetDefaultCell();

    COLORREF text = GetTextClr();
    if (text == CLR_DEFAULT && def)
        text = def->GetTextClr();
    COLORREF back = GetBackClr();
    if (back == CLR_DEFAULT) {
        if (def)
            back = def->GetBackClr();
    } else {
        // A background of the cell's own is painted even when the caller asked for no erase.
        erase = TRUE;
    }

    const BOOL noLines = grid->GetGridLines() == CCellGridCtrl::GridLinesNone;
    if (IsFocused() || IsDropHighlighted()) {
        if (IsSelected()) {
            back = ::GetSysColor(COLOR_HIGHLIGHT);
            text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
            erase = TRUE;
        }
        // With grid lines, rect shrinks back before the frame is drawn, leaving the line pixel
        // outside it; without lines the frame takes in that pixel and rect shrinks afterwards.
        Grow(rect);
        if (erase)
            dc->FillSolidRect(rect, back);
        if (!noLines)
            Shrink(rect);
        if (grid->GetFrameFocusCell()) {
            CBrush frame;
            if (frame.CreateSolidBrush(text))
                dc->FrameRect(rect, &frame);
        }
        dc->SetTextColor(text);
        if (noLines)
            Shrink(rect);
    } else if (IsSelected()) {
        Grow(rect);
        dc->FillSolidRect(rect, ::GetSysColor(COLOR_HIGHLIGHT));
        Shrink(rect);
        dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        if (erase) {
            Grow(rect);
            dc->FillSolidRect(rect, back);
            Shrink(rect);
        }
        dc->SetTextColor(text);
    }

    if (IsFixed() && !noLines) {
        CCellGridCellPos focus = grid->GetFocusCell();
        if (grid->GetTrackFocusCell() && grid->IsValidCell(focus) && (focus.row == row || focus.col == col)) {
            Grow(rect);
            dc->DrawEdge(rect, BDR_SUNKENINNER, BF_RECT);
            rect.DeflateRect(1, 1);
        } else {
            DrawRaisedBorder(dc, rect);
        }
    }

    CFont* font = GetFontObject();
    if (!dc->IsPrinting() && font && font->GetSafeHandle())
        dc->SelectObject(font);

    const int margin = static_cast<int>(GetMargin());
    rect.DeflateRect(margin, margin);
    Grow(rect);

    CImageList* images = grid->GetImageList();
    IMAGEINFO info{};
    // An image too wide for the cell is left out, but GetTextRect below still moves the text past
    // its width.
    if (ImageKnown(images, GetImage(), &info)) {
        int width = info.rcImage.right - info.rcImage.left;
        if (rect.left + width <= rect.right)
            images->Draw(dc, GetImage(), rect.TopLeft(), ILD_NORMAL);
    }

    if (row == 0 && col == grid->GetSortColumn()) {
        // The arrow's side is the text height less 4, or the cell height less 4 if that is too
        // tall. For a text height of 16 and a rect 0 to 80 across with its bottom at 20, s is 12,
        // t is 6, b is 18, x is 68 and the tip m is 74; the text then ends at 68. With an
        // escapement of 900 the arrow is centred and the text keeps its width.
        int s = dc->GetTextExtent(L"M", 1).cy - 4;
        if (s >= rect.Height())
            s = rect.Height() - 4;
        const LOGFONTW* lf = GetFont();
        const BOOL vertical = lf && lf->lfEscapement == 900;
        if (rect.left + s < rect.right) {
            int t = rect.bottom - s - 2;
            int x = vertical ? (rect.right - s + rect.left) / 2 : rect.right - s;
            int m = x + s / 2;
            int b = t + s;
            CPen light, shadow;
            light.CreatePen(PS_SOLID, 0, ::GetSysColor(COLOR_3DHIGHLIGHT));
            shadow.CreatePen(PS_SOLID, 0, ::GetSysColor(COLOR_BTNSHADOW));
            // The highlight triangle, one pixel down and right, is drawn first so that the shadow
            // triangle covers it where they cross.
            CPen* old = dc->SelectObject(&light);
            if (grid->GetSortAscending()) {
                dc->MoveTo(x + 1, b + 1);
                dc->LineTo(m + 1, t + 1);
                dc->LineTo(x + s + 1, b + 1);
                dc->LineTo(x + 1, b + 1);
                dc->SelectObject(&shadow);
                dc->MoveTo(x, b);
                dc->LineTo(m, t);
                dc->LineTo(x + s, b);
                dc->LineTo(x, b);
            } else {
                dc->MoveTo(x + 1, t + 1);
                dc->LineTo(m + 1, b + 1);
                dc->LineTo(x + s + 1, t + 1);
                dc->LineTo(x + 1, t + 1);
                dc->SelectObject(&shadow);
                dc->MoveTo(x, t);
                dc->LineTo(m, b);
                dc->LineTo(x + s, t);
                dc->LineTo(x, t);
            }
            dc->SelectObject(old);
            if (!vertical)
                rect.right -= s;
        }
    }

    GetTextRect(rect);
    Grow(rect);

    CString shown = GetText();
    shown.Replace(L'\t', L' ');
    shown.Replace(static_cast<wchar_t>(0x81), L' ');
    dc->DrawText(shown, -1, rect, GetFormat() | DT_NOPREFIX);

    dc->RestoreDC(saved);
    return TRUE;
}

BOOL CCellGridCellBase::GetTextRect(LPRECT rect)
{
    CCellGridCtrl* grid = GetGrid();
    if (!grid || !rect)
        return FALSE;
    IMAGEINFO info{};
    if (ImageKnown(grid->GetImageList(), GetImage(), &info)) {
        int width = info.rcImage.right - info.rcImage.left;
        rect->left += width + 1 + static_cast<int>(GetMargin());
    }
    return TRUE;
}

// Margins are included in the result. Null text, or no device context to measure with, gives the
// default cell's width and height, or zero without a default.
CSize CCellGridCellBase::GetTextExtent(LPCWSTR text, CDC* dc)
{
    CCellGridCtrl* grid = GetGrid();
    CCellGridDefaultCell* def = static_cast<CCellGridDefaultCell*>(GetDefaultCell());
    CSize fallback = def ? CSize(def->GetWidth(), def->GetHeight()) : CSize(0, 0);
    if (!text)
        return fallback;

    CClientDC* own = nullptr;
    if (!dc) {
        if (!grid || !grid->GetSafeHwnd())
            return fallback;
        own = new CClientDC(grid);
        if (!own->GetSafeHdc()) {
            delete own;
            return fallback;
        }
        dc = own;
    }

    CFont* font = GetFontObject();
    CFont* oldFont = nullptr;
    if (font && font->GetSafeHandle())
        oldFont = dc->SelectObject(font);

    const DWORD format = GetFormat();
    CSize size;
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
        // The widest line sets the width; DrawText computes the height.
        CString all(text);
        int widest = 0, start = 0;
        for (;;) {
            // Text made of ab, a line feed and cdef is measured as ab, then as cdef from index 3;
            // the last piece is measured before the loop ends.
            int lf = all.Find(L'\n', start);
            CString line = lf < 0 ? all.Mid(start) : all.Mid(start, lf - start);
            widest = (std::max)(widest, static_cast<int>(dc->GetTextExtent(line).cx));
            if (lf < 0)
                break;
            start = lf + 1;
        }
        CRect calc(0, 0, widest + 1, 0);
        dc->DrawText(text, -1, calc, format | DT_CALCRECT);
        size = CSize(calc.Width(), calc.Height());
    } else {
        size = dc->GetTextExtent(text, lstrlenW(text));
    }
    const int margin = static_cast<int>(GetMargin());
    size.cx += 2 * margin;
    size.cy += 2 * margin;

    const LOGFONTW* lf = GetFont();
    if (lf && (lf->lfEscapement == 900 || lf->lfEscapement == -900)) {
        // Text turned a quarter swaps its sides. With a margin of 4, text of 50 by 16 is first 58
        // by 24, then 24 wide and 58 + 16 = 74 high.
        int width = size.cx;
        size.cx = size.cy;
        size.cy = width + 4 * margin;
    }

    if (oldFont)
        dc->SelectObject(oldFont);
    delete own;
    return size;
}

CSize CCellGridCellBase::GetCellExtent(CDC* dc)
{
    CSize text = GetTextExtent(GetText(), dc);
    CSize image(0, 0);
    CCellGridCtrl* grid = GetGrid();
    IMAGEINFO info{};
    const int margin = static_cast<int>(GetMargin());
    if (grid && ImageKnown(grid->GetImageList(), GetImage(), &info)) {
        int w = info.rcImage.right - info.rcImage.left;
        int h = info.rcImage.bottom - info.rcImage.top;
        // A width above two margins means there is text, and only then does the image get a margin
        // beside it. With a margin of 4, a text extent of 58 by 24 and an image of 16 by 16 need
        // 58 + 20 + 1 = 79 by 25, or 80 by 26 if fixed.
        image.cx = text.cx > 2 * margin ? w + margin : w;
        image.cy = h + 2 * margin;
    }
    CSize size(text.cx + image.cx + 1, (std::max)(text.cy, image.cy) + 1);
    if (IsFixed()) {
        size.cx++;
        size.cy++;
    }
    return size;
}

BOOL CCellGridCellBase::Edit(int, int, CRect, CPoint, UINT, UINT)
{
    return FALSE;
}

BOOL CCellGridCellBase::ValidateEdit(LPCWSTR)
{
    return TRUE;
}

BOOL CCellGridCellBase::PrintCell(CDC* dc, int, int, CRect rect)
{
    CCellGridCtrl* grid = GetGrid();
    if (!grid || !dc || rect.Width() <= 0 || rect.Height() <= 0)
        return FALSE;
    CCellGridCellBase* def = GetDefaultCell();
    // The default cell is dereferenced below, but only when colours are printed.
    if (grid->GetPrintColours() && !def)
        return FALSE;

    int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);

    COLORREF text = RGB(0, 0, 0);
    if (grid->GetPrintColours()) {
        COLORREF back;
        // CLR_DEFAULT in back means no fill. A fixed cell falls back on its default's background;
        // an ordinary cell is filled only with a colour that differs from its default.
        if (IsFixed())
            back = GetBackClr() != CLR_DEFAULT ? GetBackClr() : def->GetBackClr();
        else
            back = (GetBackClr() != CLR_DEFAULT && GetBackClr() != def->GetBackClr()) ? GetBackClr() : CLR_DEFAULT;
        // A cell that has its own background prints its own text colour,
        // resolved against the default cell when it has none of its own.
        if (GetBackClr() != CLR_DEFAULT && GetTextClr() != CLR_DEFAULT)
            text = GetTextClr();
        else
            text = def->GetTextClr();
        if (text == CLR_DEFAULT)
            text = ::GetSysColor(COLOR_WINDOWTEXT);
        HDC attrib = dc->m_hAttribDC ? dc->m_hAttribDC : dc->m_hDC;
        // RGB(200, 100, 50) becomes RGB(60, 59, 5). A cell with a fill keeps its text colour.
        if (::GetDeviceCaps(attrib, NUMCOLORS) == 2 && back == CLR_DEFAULT) {
            // A two-colour printer: each channel scaled by its own weight and
            // kept in its own channel, so every text colour prints dark.
            text = RGB(GetRValue(text) * 30 / 100, GetGValue(text) * 59 / 100, GetBValue(text) * 11 / 100);
        }
        if (back != CLR_DEFAULT) {
            Grow(rect);
            dc->FillSolidRect(rect, back);
            Shrink(rect);
        }
    }
    dc->SetTextColor(text);
    CFont* font = GetFontObject();
    if (font && font->GetSafeHandle())
        dc->SelectObject(font);

    if (grid->GetGridLines() != CCellGridCtrl::GridLinesNone && IsFixed())
        DrawRaisedBorder(dc, rect);

    const int margin = static_cast<int>(GetMargin());
    rect.DeflateRect(margin, 0);

    CImageList* images = grid->GetImageList();
    IMAGEINFO info{};
    if (ImageKnown(images, GetImage(), &info)) {
        images->Draw(dc, GetImage(), rect.TopLeft(), ILD_NORMAL);
        rect.left += margin + (info.rcImage.right - info.rcImage.left);
    }
    dc->DrawText(GetText(), -1, rect, GetFormat() | DT_NOPREFIX);
    dc->RestoreDC(saved);
    return TRUE;
}

BOOL CCellGridCellBase::OnSetCursor()
{
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    return TRUE;
}

// --- CCellGridCell -------------------------------------------------------------

CCellGridCell::CCellGridCell()
{
    CCellGridCell::Reset();
}

CCellGridCell::~CCellGridCell()
{
    delete m_plfFont;
}

void CCellGridCell::Reset()
{
    CCellGridCellBase::Reset();
    m_strText.Empty();
    m_lParam = 0;
    m_nImage = -1;
    m_nFormat = static_cast<DWORD>(-1);
    m_crFgClr = CLR_DEFAULT;
    m_crBkClr = CLR_DEFAULT;
    delete m_plfFont;
    m_plfFont = nullptr;
    m_nMargin = static_cast<UINT>(-1);
    m_bEditing = FALSE;
    // With no grid there is no default cell either, so SetGrid must follow before the cell can
    // draw. The edit window is only forgotten, not closed.
    m_pGrid = nullptr;
    m_pEditWnd = nullptr;
}

void CCellGridCell::SetFont(const LOGFONTW* font)
{
    if (!font) {
        delete m_plfFont;
        m_plfFont = nullptr;
        return;
    }
    if (!m_plfFont)
        m_plfFont = new LOGFONTW;
    *m_plfFont = *font;
}

DWORD CCellGridCell::GetFormat() const
{
    // A format of -1 is looked up on each call, so a change in the default cell shows at once;
    // without a grid the result is 0.
    if (m_nFormat != static_cast<DWORD>(-1))
        return m_nFormat;
    CCellGridCellBase* def = GetDefaultCell();
    return def ? def->GetFormat() : 0;
}

UINT CCellGridCell::GetMargin() const
{
    if (m_nMargin != static_cast<UINT>(-1))
        return m_nMargin;
    CCellGridCellBase* def = GetDefaultCell();
    return def ? def->GetMargin() : 0;
}

const LOGFONTW* CCellGridCell::GetFont() const
{
    if (m_plfFont)
        return m_plfFont;
    CCellGridCellBase* def = GetDefaultCell();
    return def ? def->GetFont() : nullptr;
}

CFont* CCellGridCell::GetFontObject() const
{
    if (m_plfFont) {
        // One font object serves every cell with a font of its own; its
        // font is made anew for each caller.
        static CFont shared;
        // The returned pointer serves only until the next call for a cell with its own font.
        // Callers select it, use it and deselect it before asking again.
        shared.DeleteObject();
        shared.CreateFontIndirect(m_plfFont);
        return &shared;
    }
    CCellGridCellBase* def = GetDefaultCell();
    return def ? def->GetFontObject() : nullptr;
}

BOOL CCellGridCell::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT ch)
{
    if (m_bEditing) {
        if (m_pEditWnd)
            m_pEditWnd->SendMessage(WM_CHAR, ch, 0);
        return TRUE;
    }
    const DWORD format = GetFormat();
    // DT_LEFT is zero and cannot be tested, so left is the starting value; right wins over centre
    // if both bits are set.
    DWORD style = ES_LEFT;
    if (format & DT_RIGHT)
        style = ES_RIGHT;
    else if (format & DT_CENTER)
        style = ES_CENTER;
    m_bEditing = TRUE;
    m_pEditWnd = CCellInPlaceEdit::Start(GetGrid(), rect, style, id, row, col, GetText(), ch);
    if (!m_pEditWnd) {
        // No editor window could be made: the cell is not left editing.
        m_bEditing = FALSE;
        return FALSE;
    }
    return TRUE;
}

void CCellGridCell::EndEdit()
{
    // The editor is only asked to finish here; OnEndEdit is what clears m_bEditing and m_pEditWnd.
    if (m_pEditWnd)
        static_cast<CCellInPlaceEdit*>(m_pEditWnd)->EndEdit();
}

void CCellGridCell::OnEndEdit()
{
    m_pEditWnd = nullptr;
    m_bEditing = FALSE;
}

// --- CCellGridDefaultCell ---------------------------------------------------

CCellGridDefaultCell::CCellGridDefaultCell()
{
    // A default cell needs a real format and margin: with -1, m_defCell would look itself up
    // without end. SetFont supplies the margin.
    m_nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    m_crFgClr = CLR_DEFAULT;
    m_crBkClr = CLR_DEFAULT;
    m_dwStyle = 0;
    // The record without its last field (500 bytes): the size every
    // version of the system accepts.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
    CCellGridDefaultCell::SetFont(&metrics.lfMessageFont);
}

void CCellGridDefaultCell::SetFont(const LOGFONTW* font)
{
    // Null is ignored, so the font that other cells fall back on is not removed.
    if (!font)
        return;
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(font);
    CCellGridCell::SetFont(font);

    HDC screen = ::GetDC(nullptr);
    if (!screen) {
        SetMargin(3);
        m_Size = CSize(40, 16);
        return;
    }
    HGDIOBJ old = ::SelectObject(screen, m_Font.GetSafeHandle());
    // A space sets the margin and the sample sets the cell size: a space 4 wide and a sample of
    // 120 by 16 give a margin of 4 and a size of 120 by 24. A margin, width or height set earlier
    // is overwritten.
    SIZE space{}, sample{};
    ::GetTextExtentPoint32W(screen, L" ", 1, &space);
    ::GetTextExtentPoint32W(screen, L" XXXXXXXXXXXX ", 14, &sample);
    SetMargin(static_cast<UINT>(space.cx));
    m_Size = CSize(sample.cx, sample.cy * 3 / 2);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
}

CFont* CCellGridDefaultCell::GetFontObject() const
{
    return const_cast<CFont*>(&m_Font);
}
