/*
 * Paints everything a property grid shows: its background and help pane, the rows of the view,
 * expand boxes, in-place buttons, drop-down entries and command links. RefreshMetrics loads the
 * default style from the colour table and opens the themes, and the drawing methods then take each
 * colour or font from the item's own style or else from that default. A row starts in DrawItem,
 * which selects font and text colour, hands the cells to DrawItemValue and DrawItemCaption, and
 * adds bands, lines and the expand box on top. Those helpers rely on the state DrawItem has set,
 * so the order of its steps matters.
 */
#include "cmdbars/additions/PropertyGridPainter.h"

#include "cmdbars/additions/PropertyGrid.h"
#include <algorithm>

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/DrawUtil.h"

namespace {
// Pixels per indentation level. Captions, expand boxes and category margin bands are all placed in
// multiples of it, so they line up only while they share this one value.
const int kPainterIndentWidth = 14;

COLORREF TableColor(UINT index) { return CTKPColorTable::Get().GetColor(index); }
}  // namespace

// Clears the overrides only; the standard colours loaded by RefreshMetrics stay and take effect
// again. The link colour is the exception, because RefreshMetrics stores it as an override: after
// a reset of the default style, RefreshMetrics has to run before links are drawn.
void CTKPPropertyGridItemStyle::ResetColors() {
  for (CTKPColorValue* c : {&m_clrLink, &m_clrHelpBack, &m_clrHelpText, &m_clrLine, &m_clrText, &m_clrCategoryText, &m_clrBack,
                            &m_clrReadOnlyText})
    c->m_clrOverride = TKP_COLOR_NONE;
}

// Builds four fonts from one LOGFONT that is changed step by step, so each CreateFontIndirect
// depends on the assignments before it.
CTKPPropertyGridPainter::CTKPPropertyGridPainter(CTKPPropertyGrid* grid) : m_pGrid(grid), m_defaultStyle(this) {
  LOGFONTW font = {};
  SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof font, &font, 0);
  font.lfWeight = FW_NORMAL;
  font.lfItalic = FALSE;
  m_defaultStyle.m_fontNormal.CreateFontIndirect(&font);
  font.lfWeight = FW_BOLD;
  m_defaultStyle.m_fontBold.CreateFontIndirect(&font);
  // The weight goes back to normal after the bold font, and the underline is set last, so that
  // only the link font carries it.
  font.lfWeight = FW_NORMAL;
  m_fontPlain.CreateFontIndirect(&font);
  font.lfUnderline = TRUE;
  m_fontLink.CreateFontIndirect(&font);
  // Called from a constructor, this runs the version of this class even if a derived painter
  // overrides it; a derived class must call its own once it is constructed.
  RefreshMetrics();
}

// Writes the standard colours and leaves the overrides alone, so custom colours survive a change
// of system colours. The colour table gets its chance to refresh before the first colour is read
// from it.
void CTKPPropertyGridPainter::RefreshMetrics() {
  CTKPColorTable::RefreshIfDue();
  m_clrBackground = TableColor(COLOR_BTNFACE);
  m_clrFrame = TableColor(COLOR_BTNSHADOW);
  CTKPPropertyGridItemStyle& s = m_defaultStyle;
  s.m_clrHelpBack.m_clrStandard = TableColor(COLOR_BTNFACE);
  s.m_clrHelpText.m_clrStandard = TableColor(COLOR_BTNTEXT);
  // Read from the system directly, not through the colour table as the other colours are.
  s.m_clrLine.m_clrStandard = GetSysColor(COLOR_SCROLLBAR);
  s.m_clrCategoryText.m_clrStandard = TableColor(COLOR_GRAYTEXT);
  s.m_clrBack.m_clrStandard = TableColor(COLOR_WINDOW);
  s.m_clrText.m_clrStandard = TableColor(COLOR_WINDOWTEXT);
  s.m_clrReadOnlyText.m_clrStandard = TableColor(COLOR_GRAYTEXT);
  s.m_clrLink.m_clrOverride = TableColor(COLOR_ACTIVECAPTION);  // a custom colour, set again after ResetColors
  OpenThemes();
}

// Only stores the choice and repaints nothing. The themes are opened whatever the flag says, so it
// can be switched at any time and counts from the next drawing.
void CTKPPropertyGridPainter::SetUseVisualStyles(BOOL use) {
  m_bUseVisualStyles = use;
}

// Runs with every RefreshMetrics. A painter created before the main window exists therefore holds
// no themes, and draws in the classic look, until RefreshMetrics is called again.
void CTKPPropertyGridPainter::OpenThemes() {
  // The styles are those of the application's main window; none without one.
  CWnd* main = AfxGetMainWnd();
  HWND owner = main ? main->GetSafeHwnd() : nullptr;
  if (owner) {
    m_themeTree.OpenThemeData(owner, L"TREEVIEW");
    m_themeButton.OpenThemeData(owner, L"BUTTON");
    m_themeCombo.OpenThemeData(owner, L"COMBOBOX");
  } else {
    m_themeTree.CloseThemeData();
    m_themeButton.CloseThemeData();
    m_themeCombo.CloseThemeData();
  }
}

// Returns null when the side has no style, the style has no image (a negative index) or the grid
// has no image manager. Callers take null as "no image" and leave the text where it is.
CTKPImageIcon* CTKPPropertyGridPainter::StyleImage(const CTKPPropertyGridItem* item, BOOL valueSide) const {
  const CTKPPropertyGridItemStyle* style = item->FindStyle(valueSide);
  CTKPImageManager* images = m_pGrid ? m_pGrid->GetImageManager() : nullptr;
  if (!style || style->m_nImage < 0 || !images) return nullptr;
  return images->GetImage(static_cast<UINT>(style->m_nImage), 0);  // at its natural width
}

// The shift must equal the one in DrawStyleImage, or a rectangle adjusted here would not match the
// drawn text. With a 16-pixel icon a left edge of 100 becomes 121.
void CTKPPropertyGridPainter::AdjustValueRect(const CTKPPropertyGridItem* item, CRect& rect) const {
  if (CTKPImageIcon* icon = StyleImage(item, TRUE)) rect.left += icon->GetWidth() + 5;
}

void CTKPPropertyGridPainter::AdjustCaptionRect(const CTKPPropertyGridItem* item, CRect& rect) const {
  if (CTKPImageIcon* icon = StyleImage(item, FALSE)) rect.left += icon->GetWidth() + 5;
}

// An image taller than the cell is limited to the cell's height while its width stays; a lower one
// is centred. It starts 2 pixels left of the text edge: with text.left 20 and a 16-pixel icon the
// image covers 18 to 34 and the text begins at 41.
void CTKPPropertyGridPainter::DrawStyleImage(CDC* dc, const CTKPPropertyGridItem* item, BOOL valueSide,
                                             CRect& text) const {
  CTKPImageIcon* icon = StyleImage(item, valueSide);
  if (!icon) return;
  int height = std::min(icon->GetHeight(), text.Height());
  icon->Draw(dc, CPoint(text.left - 2, text.top + (text.Height() - height) / 2), icon->GetWidth(), height);
  text.left += icon->GetWidth() + 5;
}

// Tries the theme first and falls back to the classic look when themes are off, not open or fail
// to draw. The button looks pressed only while it is also hot, so it rises again when the pointer
// leaves it with the mouse button held.
void CTKPPropertyGridPainter::DrawInplaceButton(CDC* dc, const CRect& rect, BOOL dropDown, BOOL pressed, BOOL hot,
                                                BOOL focused) {
  CRect b(rect);
  const CPoint c = rect.CenterPoint();
  const COLORREF ink = TableColor(COLOR_BTNTEXT);
  // Three squares of 2 by 2 pixels, 4 apart, just below the centre. They are drawn after either
  // background, since the themed push button has no dots of its own.
  auto dots = [&] {
    for (int dx : {-4, 0, 4}) dc->FillSolidRect(c.x + dx, c.y + 3, 2, 2, ink);
  };
  bool drawn = false;
  // Both themes must be open although one call uses only one of them, so a single missing theme
  // sends both kinds of button to the classic look.
  if (m_bUseVisualStyles && m_themeButton.GetHandle() && m_themeCombo.GetHandle()) {
    // Themed: a push button (3 pressed, 2 hot, 5 focused, 1 normal) or the combo box's drop-down
    // part (3 pressed, 2 hot, 1 normal), between lines of the line colour.
    dc->FillSolidRect(&b, m_defaultStyle.m_clrBack);
    dc->FillSolidRect(b.left, b.top, b.Width(), 1, m_defaultStyle.m_clrLine);
    dc->FillSolidRect(b.left, b.bottom - 1, b.Width(), 1, m_defaultStyle.m_clrLine);
    // Pressed with hot gives 3, and hot alone gives 2. Pressed without hot counts as neither, so a
    // browse button then shows 5 if focused and 1 if not; a drop-down never gets 5.
    const int state = pressed && hot ? 3 : hot ? 2 : (!dropDown && focused ? 5 : 1);
    CTKPVisualStyles& theme = dropDown ? m_themeCombo : m_themeButton;
    drawn = SUCCEEDED(theme.DrawThemeBackground(dc->GetSafeHdc(), 1, state, &b, nullptr));
  }
  if (!drawn) {
    dc->FillSolidRect(&b, TableColor(COLOR_BTNFACE));
    if (pressed && hot) {
      dc->Draw3dRect(&b, TableColor(COLOR_BTNSHADOW), TableColor(COLOR_BTNSHADOW));
    } else {
      dc->Draw3dRect(&b, TableColor(COLOR_BTNFACE), TableColor(COLOR_3DDKSHADOW));
      // The raised edge is two nested frames, so the rectangle shrinks between them. The arrow,
      // the dots and the focus rectangle are placed from the untouched rect and its centre.
      b.DeflateRect(1, 1);
      dc->Draw3dRect(&b, TableColor(COLOR_WINDOW), TableColor(COLOR_BTNSHADOW));
    }
    // Only the classic path needs the arrow; the combo box's theme part brings its own.
    if (dropDown) CTKPDrawUtil::FillTriangle(dc, CPoint(c.x - 3, c.y - 1), CPoint(c.x + 3, c.y - 1), CPoint(c.x, c.y + 2), ink);
  }
  if (!dropDown) dots();
  if (focused) {
    CRect focus(rect);
    focus.DeflateRect(2, 2);
    dc->SetTextColor(ink);
    dc->SetBkColor(TableColor(COLOR_BTNFACE));
    dc->DrawFocusRect(&focus);
  }
}

void CTKPPropertyGridPainter::DrawOption(CDC* dc, const CTKPPropertyGridOption* option, const CRect& rect,
                                         BOOL selected) {
  dc->SetBkMode(TRANSPARENT);
  // Filled before the test for a null option, so an empty entry still shows whether it is
  // selected.
  dc->FillSolidRect(&rect, TableColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  if (!option) return;
  CRect text(rect.left + 2, rect.top, rect.right - 2, rect.bottom);
  CTKPImageManager* images = m_pGrid ? m_pGrid->GetImageManager() : nullptr;
  // The option's image at its natural width.
  CTKPImageIcon* icon =
      option->m_nImage >= 0 && images ? images->GetImage(static_cast<UINT>(option->m_nImage), 0) : nullptr;
  if (icon) {
    int height = std::min(icon->GetHeight(), rect.Height());
    icon->Draw(dc, CPoint(text.left, rect.top + (rect.Height() - height) / 2), icon->GetWidth(), height);
    text.left += icon->GetWidth() + 5;
  }
  dc->DrawText(option->m_strText, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Painting and hit testing run through the same layout loop, so a link is found exactly where it
// was drawn. Any change to x, y or the breaking of lines must therefore apply to both modes; only
// the output itself may depend on the mode.
int CTKPPropertyGridPainter::DrawLinks(CDC* dc, const CRect& area, CPoint point) {
  const bool drawing = point.x == 0 && point.y == 0;
  if (!m_pGrid || m_pGrid->GetLinkCount() == 0) return -1;
  if (drawing) {
    dc->FillSolidRect(&area, m_defaultStyle.m_clrHelpBack);
    dc->Draw3dRect(&area, m_clrFrame, m_clrFrame);
  }
  // Needed in both modes, because the widths measured below decide where lines break.
  CFont* old = dc->SelectObject(&m_fontLink);
  CRect rect(area);
  rect.DeflateRect(6, 4);
  const int lineWidth = rect.Width();  // the fit test measures x against this width
  const int lineHeight = dc->GetTextExtent(CString(L"XXX")).cy;
  const bool focused = ::GetFocus() == m_pGrid->GetSafeHwnd();
  dc->SetBkMode(TRANSPARENT);
  int x = rect.left, y = rect.top;
  int found = -1;
  bool stop = false;
  // One piece of a link's caption at (x, y): drawn, or tested against the point.
  auto place = [&](CTKPPropertyGridLink* link, const CString& piece, int width) {
    // Cut off at the right and bottom edges, so a piece that does not fit completely neither draws
    // nor reacts outside the area.
    CRect box(x, y, std::min(x + width, static_cast<int>(rect.right)), std::min(y + lineHeight, static_cast<int>(rect.bottom)));
    if (!drawing) {
      if (box.PtInRect(point)) found = link->m_nIndex;
      return;
    }
    link->m_rcLink = box;
    dc->SetTextColor(m_defaultStyle.m_clrLink);
    dc->DrawText(piece, &box, DT_SINGLELINE | DT_NOPREFIX);
    // Tested for each piece, so a focused link broken over two lines gets a focus rectangle on
    // both.
    if (focused && m_pGrid->GetFocusedLink() == link->m_nIndex) {
      dc->SetTextColor(RGB(0, 0, 0));
      dc->DrawFocusRect(&box);
    }
  };
  const int count = m_pGrid->GetLinkCount();
  for (int i = 0; i < count && !stop && found < 0; ++i) {
    CTKPPropertyGridLink* link = m_pGrid->GetLink(i);
    CString text = link->m_strCaption;
    // Each pass places the rest of the caption, places a part of it and shortens the text, moves
    // to a fresh line, or stops, so the loop ends.
    while (!text.IsEmpty() && found < 0) {
      if (y >= rect.bottom) {
        stop = true;
        break;
      }
      int width = dc->GetTextExtent(text).cx;
      if (x + width < lineWidth) {
        place(link, text, width);
        x += width;
        break;
      }
      // Too long for the rest of the line: broken after a space, comma or hyphen that fits, or
      // moved to a line of its own, or, a word longer than a line, cut where it fits.
      int length = text.GetLength();
      // Estimates how many characters fit from the average character width. With lineWidth 200, x
      // 6 and a 40-character text 300 pixels wide, 194 * 39 / 300 gives 25.
      int fits = width > 0 ? (lineWidth - x) * (length - 1) / width : 0;
      // Not even one character fits on an empty line, and a further line would be no wider, so the
      // layout ends here instead of looping.
      if (fits <= 0 && x == rect.left) {
        stop = true;
        break;
      }
      int cut = 0;
      // Searches backwards for the last break that fits, and the separator stays with the first
      // part. For "Add item, remove" with fits 10, the space at index 9 gives cut 10: "Add item, "
      // is placed and "remove" goes to the next line.
      for (int k = std::min(fits, length - 1); k >= 1; --k)
        if (text[k] == L' ' || text[k] == L',' || text[k] == L'-') {
          cut = k + 1;
          break;
        }
      if (cut == 0) {
        if (x != rect.left) {
          y += lineHeight;
          x = rect.left;
          continue;
        }
        cut = fits;
      }
      CString piece = text.Left(cut);
      place(link, piece, dc->GetTextExtent(piece).cx);
      y += lineHeight;
      x = rect.left;
      text = text.Mid(cut);
    }
    // No comma follows the last link, a hit, or a layout that has run out of room; the loop
    // condition then ends the loop.
    if (stop || found >= 0 || i + 1 == count || y >= rect.bottom) {
      stop = stop || y >= rect.bottom;
      continue;
    }
    if (drawing) {
      // The comma is not part of a link, so it is drawn without underline. The link font must come
      // back before the next caption is measured.
      CFont* linkFont = dc->SelectObject(&m_fontPlain);
      dc->SetTextColor(m_defaultStyle.m_clrHelpText);
      CRect comma(x, y, x + 8, std::min(y + lineHeight, static_cast<int>(rect.bottom)));
      dc->DrawText(CString(L","), &comma, DT_SINGLELINE | DT_NOPREFIX);
      dc->SelectObject(linkFont);
    }
    // The step for the comma is taken in hit testing too, or each later link on the line would be
    // looked for 8 pixels too far left.
    x += 8;
  }
  dc->SelectObject(old);
  return drawing ? -1 : found;
}

// The item's own colour wins, then the category colour, then the read-only colour, so a read-only
// category still looks like a category.
COLORREF CTKPPropertyGridPainter::GetItemTextColor(const CTKPPropertyGridItem* item, BOOL valueSide) const {
  const CTKPPropertyGridItemStyle* style = item->FindStyle(valueSide);
  if (style && style->m_clrText.GetEffective() != TKP_COLOR_NONE) return style->m_clrText;
  if (item->IsCategory()) return m_defaultStyle.m_clrCategoryText;
  if (item->GetReadOnly()) return m_defaultStyle.m_clrReadOnlyText;
  return m_defaultStyle.m_clrText;
}

COLORREF CTKPPropertyGridPainter::GetItemBackColor(const CTKPPropertyGridItem* item, BOOL valueSide) const {
  const CTKPPropertyGridItemStyle* style = item->FindStyle(valueSide);
  if (style && style->m_clrBack.GetEffective() != TKP_COLOR_NONE) return style->m_clrBack;
  return m_defaultStyle.m_clrBack;
}

// A font in the item's style beats both bold rules: a category or a changed value with its own
// font is not made bold. Changed values turn bold on the value side only, and only if the grid
// asks for it.
CFont* CTKPPropertyGridPainter::GetItemFont(const CTKPPropertyGridItem* item, BOOL valueSide) {
  CTKPPropertyGridItemStyle* style = const_cast<CTKPPropertyGridItem*>(item)->FindStyle(valueSide);
  if (style && style->HasFont()) return &style->m_fontNormal;
  if (item->IsCategory()) return &m_defaultStyle.m_fontBold;
  if (valueSide && m_pGrid && m_pGrid->IsHighlightChangedItems() && item->IsValueChanged())
    return &m_defaultStyle.m_fontBold;
  return &m_defaultStyle.m_fontNormal;
}

void CTKPPropertyGridPainter::FillView(CDC* dc, BOOL client) {
  CWnd* view = m_pGrid ? m_pGrid->GetGridView() : nullptr;
  if (!view || !view->GetSafeHwnd()) return;
  CRect rect;
  if (client) {
    view->GetClientRect(&rect);
    dc->FillSolidRect(&rect, m_defaultStyle.m_clrBack);
    return;
  }
  view->GetWindowRect(&rect);
  // Moved to start at (0, 0), because a window device context has its origin at the window's
  // corner. With client FALSE the caller must pass such a context, not one for the client area.
  rect.OffsetRect(-rect.TopLeft());
  dc->Draw3dRect(&rect, m_clrFrame, m_clrFrame);
}

void CTKPPropertyGridPainter::FillPropertyGrid(CDC* dc, const CRect& client, const CRect& help,
                                               const CTKPPropertyGridItem* selected) {
  dc->FillSolidRect(&client, m_clrBackground);
  dc->SetBkMode(TRANSPARENT);
  // An empty help rectangle means there is no help pane, and only the background is painted.
  if (help.IsRectEmpty()) return;
  dc->FillSolidRect(&help, m_defaultStyle.m_clrHelpBack);
  dc->Draw3dRect(&help, m_clrFrame, m_clrFrame);
  if (!selected) return;
  dc->SetTextColor(m_defaultStyle.m_clrHelpText);
  CFont* old = dc->SelectObject(&m_defaultStyle.m_fontBold);
  CRect caption(help);
  caption.DeflateRect(6, 3);
  dc->DrawText(selected->GetCaption(), &caption, DT_SINGLELINE | DT_NOPREFIX);
  if (!selected->GetDescription().IsEmpty()) {
    dc->SelectObject(&m_defaultStyle.m_fontNormal);
    // DT_CALCRECT changes the rectangle it is given, so a copy is measured. The height sets where
    // the description starts: with help.top 100 and a height of 15 it begins at 121.
    CRect measure(caption);
    const int h = dc->DrawText(selected->GetCaption(), &measure, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    CRect description(help.left + 6, help.top + h + 6, help.right - 6, help.bottom - 3);
    dc->DrawText(selected->GetDescription(), &description, DT_WORDBREAK | DT_NOPREFIX);
  }
  dc->SelectObject(old);
}

// The box is 9 by 9 pixels, centred in the row. A value item is indented one step less than a
// category of the same level, so a value item at level 2 and a category at level 1 both have it at
// 16 to 25 when rect.left is 0.
void CTKPPropertyGridPainter::DrawExpandButton(CDC* dc, const CTKPPropertyGridItem* item, const CRect& rect) {
  const int level = item->GetIndent();
  const int mid = rect.top + rect.Height() / 2;
  CRect square(rect.left + 2, mid - 4, rect.left + 11, mid + 5);
  if (level > 0) square.OffsetRect((item->IsCategory() ? level : level - 1) * kPainterIndentWidth, 0);
  // The tree view's glyph: 2 open, 1 closed.
  if (IsThemedExpandButton() &&
      SUCCEEDED(m_themeTree.DrawThemeBackground(dc->GetSafeHdc(), 2, item->IsExpanded() ? 2 : 1, &square, nullptr)))
    return;
  // Classic: a frame and the sign in the text colour; a value item's box is filled.
  const COLORREF sign = m_defaultStyle.m_clrText;
  if (!item->IsCategory()) dc->FillSolidRect(&square, m_defaultStyle.m_clrBack);
  dc->Draw3dRect(&square, sign, sign);
  const CPoint c = square.CenterPoint();
  // The horizontal stroke alone is the minus of an open item; a closed one gets the vertical
  // stroke as well, which makes a plus.
  dc->FillSolidRect(c.x - 2, c.y, 5, 1, sign);
  if (!item->IsExpanded()) dc->FillSolidRect(c.x, c.y - 2, 1, 5, sign);
}

void CTKPPropertyGridPainter::FillCategoryRow(CDC* dc, const CRect& rect) {
  dc->FillSolidRect(&rect, m_defaultStyle.m_clrLine);
}

// Applies only to a list box with variable row heights; otherwise the structure is left as it
// came.
void CTKPPropertyGridPainter::MeasureItem(LPMEASUREITEMSTRUCT measure) {
  auto* item = reinterpret_cast<CTKPPropertyGridItem*>(measure->itemData);
  CTKPPropertyGridView* view = m_pGrid ? m_pGrid->GetGridView() : nullptr;
  if (!item || !view || !view->GetSafeHwnd() || !(view->GetStyle() & LBS_OWNERDRAWVARIABLE)) return;
  const UINT height = measure->itemHeight;
  item->OnMeasureItem(measure);
  // The cast lets a negative height, which would look huge in the unsigned field, count as invalid
  // like zero; the height from before the item was asked is then put back.
  if (static_cast<int>(measure->itemHeight) <= 0) measure->itemHeight = height;
}

// Covers the view, its descendants, and a popup such as a list that the view owns directly.
// DrawItem uses it to keep the row highlighted while its value is edited in another window.
BOOL CTKPPropertyGridPainter::ViewHasFocus() const {
  CTKPPropertyGridView* view = m_pGrid ? m_pGrid->GetGridView() : nullptr;
  HWND focus = ::GetFocus();
  if (!view || !focus) return FALSE;
  HWND viewWnd = view->GetSafeHwnd();
  if (focus == viewWnd || ::IsChild(viewWnd, focus)) return TRUE;
  HWND owner = ::GetWindow(focus, GW_OWNER);
  // A child window has no owner, so its parent is compared instead.
  return (owner ? owner : ::GetParent(focus)) == viewWnd;
}

// Takes the rectangle by value, so its changes stay here. It selects no font: the caller must have
// selected the value font.
void CTKPPropertyGridPainter::DrawItemValue(CDC* dc, CTKPPropertyGridItem* item, CRect rect) {
  // Colour and background are set before the item is asked, so an item that draws its own value
  // starts from a prepared cell.
  dc->SetTextColor(GetItemTextColor(item, TRUE));
  dc->FillSolidRect(&rect, GetItemBackColor(item, TRUE));
  rect.left += 4;
  // An item of its own kind may draw its value itself (a colour, a picture).
  if (item->OnDrawItemValue(dc, rect)) return;
  DrawStyleImage(dc, item, TRUE, rect);
  rect.DeflateRect(0, 1);
  const CTKPPropertyGridItemStyle* style = item->FindStyle(TRUE);
  UINT format = style ? style->m_nTextFormat : (DT_SINGLELINE | DT_VCENTER);
  // DT_SINGLELINE has to go for a value of several lines, since with it DrawText would not wrap
  // the text.
  if (item->GetMultiLinesCount() > 1) format = (format & ~DT_SINGLELINE) | DT_WORDBREAK;
  dc->DrawText(item->GetViewValue(), &rect, format | DT_NOPREFIX);
}

// Draws with the font and text colour the caller has set, which lets DrawItem use the highlight
// colour for a selected row.
void CTKPPropertyGridPainter::DrawItemCaption(CDC* dc, CTKPPropertyGridItem* item, CRect rect) {
  const int level = item->GetIndent();
  // The text starts 6 pixels after the expand box: a value item at level 1 has its box at 2 to 11
  // and its caption at 17. The right and bottom edges stay clear of the grid lines.
  CRect box((item->IsCategory() ? level : level - 1) * kPainterIndentWidth + 17, rect.top, rect.right - 1,
            rect.bottom - 1);
  DrawStyleImage(dc, item, FALSE, box);
  const CTKPPropertyGridItemStyle* style = item->FindStyle(FALSE);
  const UINT format = style ? style->m_nTextFormat : (DT_SINGLELINE | DT_VCENTER);
  dc->DrawText(item->GetCaption(), &box, format | DT_NOPREFIX);
}

// Paints from back to front: background, value cell, selection, category bands, grid lines,
// caption, expand box. Moving a fill behind a later step would cover what that step has drawn.
void CTKPPropertyGridPainter::DrawItem(LPDRAWITEMSTRUCT draw) {
  auto* item = reinterpret_cast<CTKPPropertyGridItem*>(draw->itemData);
  CTKPPropertyGridView* view = m_pGrid ? m_pGrid->GetGridView() : nullptr;
  if (!item || !view) return;
  const CRect r(draw->rcItem);
  const int divider = view->GetDividerPos();
  const CRect caption(r.left, r.top, r.left + divider, r.bottom);
  const COLORREF line = m_defaultStyle.m_clrLine;
  const int level = item->GetIndent();
  CTKPOffscreenDC offscreen(draw->hDC, r);
  CDC* dc = &offscreen;
  // The value font comes first because DrawItemValue draws with whatever is selected; its return
  // value is the original font, put back at the end.
  CFont* old = dc->SelectObject(GetItemFont(item, TRUE));
  dc->FillSolidRect(&r, GetItemBackColor(item, FALSE));
  dc->SetBkMode(TRANSPARENT);
  if (item->IsCategory()) {
    FillCategoryRow(dc, r);
    dc->SelectObject(GetItemFont(item, FALSE));
    dc->SetTextColor(GetItemTextColor(item, FALSE));
    CRect measure(r);
    dc->DrawText(item->GetCaption(), &measure, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The box is sized from the measured caption, with the 4 spare pixels on its left through
    // DT_RIGHT. At level 1 a caption 60 pixels wide gets a box from 27 to 91, which is also the
    // focus rectangle.
    const int left = level * kPainterIndentWidth + 13;
    CRect box(left, r.top + 1, left + measure.Width() + 4, r.bottom - 2);
    dc->DrawText(item->GetCaption(), &box, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    if (draw->itemState & ODS_FOCUS) {
      dc->SetTextColor(RGB(0, 0, 0));
      dc->DrawFocusRect(&box);
    }
  } else {
    DrawItemValue(dc, item, CRect(r.left + divider, r.top, r.right, r.bottom - 1));
    dc->SetTextColor(GetItemTextColor(item, FALSE));
    dc->SelectObject(GetItemFont(item, FALSE));
    // Selection recolours the caption cell only; the value cell keeps its own colours.
    if (draw->itemState & ODS_SELECTED) {
      // The highlight while the keyboard is in the grid's rows; the line colour when it is not.
      if (ViewHasFocus()) {
        dc->SetTextColor(TableColor(COLOR_HIGHLIGHTTEXT));
        dc->FillSolidRect(&caption, TableColor(COLOR_HIGHLIGHT));
      } else {
        dc->FillSolidRect(&caption, line);
      }
    }
    // The margin bands of the categories above the item.
    for (const CTKPPropertyGridItem* p = item->GetParentItem(); p; p = p->GetParentItem())
      if (p->IsCategory())
        dc->FillSolidRect(r.left + p->GetIndent() * kPainterIndentWidth, r.top, kPainterIndentWidth, r.Height(), line);
    // The lines follow the fills because the selection fill covers the full height of the caption
    // cell and would hide the bottom line.
    dc->FillSolidRect(0, r.bottom - 1, r.right, 1, line);
    dc->FillSolidRect(r.left + divider, r.top, 1, r.Height() - 1, line);
    DrawItemCaption(dc, item, caption);
  }
  // A category that follows is set off by a line in the grid's background.
  const int row = static_cast<int>(draw->itemID);
  // Starts at the next category's indentation, so the margin bands of its parents run on unbroken.
  // On the last row this relies on GetItem giving null for an index past the end.
  if (CTKPPropertyGridItem* next = view->GetItem(row + 1); next && next->IsCategory())
    dc->FillSolidRect(next->GetIndent() * kPainterIndentWidth, r.bottom - 1, r.Width(), 1, m_clrBackground);
  if (!item->GetChilds().empty()) {
    if (item->IsCategory()) {
      DrawExpandButton(dc, item, caption);
    } else {
      // In a narrow caption column a deeply indented box could reach into the value cell, so it is
      // clipped to the caption. A category has no value cell and needs no clipping.
      const int saved = dc->SaveDC();
      dc->IntersectClipRect(&caption);
      DrawExpandButton(dc, item, caption);
      dc->RestoreDC(saved);
    }
  }
  dc->SelectObject(old);
}
