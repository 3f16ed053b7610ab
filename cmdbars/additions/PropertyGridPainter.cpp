#include "cmdbars/additions/PropertyGridPainter.h"

#include "cmdbars/additions/PropertyGrid.h"
#include <algorithm>

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawUtil.h"

namespace {
const int kPainterIndentWidth = 14;

COLORREF TableColor(UINT index) { return CTKPColorTable::Get().GetColor(index); }
}  // namespace

void CTKPPropertyGridItemStyle::ResetColors() {
  for (CTKPColorValue* c : {&m_clrLink, &m_clrHelpBack, &m_clrHelpText, &m_clrLine, &m_clrText, &m_clrCategoryText, &m_clrBack,
                            &m_clrReadOnlyText})
    c->m_clrOverride = TKP_COLOR_NONE;
}

CTKPPropertyGridPainter::CTKPPropertyGridPainter(CTKPPropertyGrid* grid) : m_pGrid(grid) {
  LOGFONTW font = {};
  SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof font, &font, 0);
  font.lfWeight = FW_NORMAL;
  font.lfItalic = FALSE;
  m_defaultStyle.m_fontNormal.CreateFontIndirect(&font);
  font.lfWeight = FW_BOLD;
  m_defaultStyle.m_fontBold.CreateFontIndirect(&font);
  font.lfWeight = FW_NORMAL;
  font.lfUnderline = TRUE;
  m_fontLink.CreateFontIndirect(&font);
  RefreshMetrics();
}

void CTKPPropertyGridPainter::RefreshMetrics() {
  CTKPColorTable::RefreshIfDue();
  m_clrBackground = TableColor(COLOR_BTNFACE);
  m_clrFrame = TableColor(COLOR_BTNSHADOW);
  CTKPPropertyGridItemStyle& s = m_defaultStyle;
  s.m_clrHelpBack.m_clrStandard = TableColor(COLOR_BTNFACE);
  s.m_clrHelpText.m_clrStandard = TableColor(COLOR_BTNTEXT);
  s.m_clrLine.m_clrStandard = GetSysColor(COLOR_SCROLLBAR);
  s.m_clrCategoryText.m_clrStandard = TableColor(COLOR_GRAYTEXT);
  s.m_clrBack.m_clrStandard = TableColor(COLOR_WINDOW);
  s.m_clrText.m_clrStandard = TableColor(COLOR_WINDOWTEXT);
  s.m_clrReadOnlyText.m_clrStandard = TableColor(COLOR_GRAYTEXT);
  s.m_clrLink.m_clrStandard = TableColor(COLOR_ACTIVECAPTION);
  OpenThemes();
}

void CTKPPropertyGridPainter::SetUseVisualStyles(BOOL use) {
  m_bUseVisualStyles = use;
  OpenThemes();
}

void CTKPPropertyGridPainter::OpenThemes() {
  CWnd* main = AfxGetMainWnd();
  HWND owner = main ? main->GetSafeHwnd() : nullptr;
  if (!owner && m_pGrid) owner = m_pGrid->GetSafeHwnd();
  if (m_bUseVisualStyles && owner) {
    m_themeTree.OpenThemeData(owner, L"TREEVIEW");
    m_themeButton.OpenThemeData(owner, L"BUTTON");
    m_themeCombo.OpenThemeData(owner, L"COMBOBOX");
  } else {
    m_themeTree.CloseThemeData();
    m_themeButton.CloseThemeData();
    m_themeCombo.CloseThemeData();
  }
}

CTKPImageIcon* CTKPPropertyGridPainter::StyleImage(const CTKPPropertyGridItem* item, BOOL valueSide) const {
  const CTKPPropertyGridItemStyle* style = item->FindStyle(valueSide);
  CTKPImageManager* images = m_pGrid ? m_pGrid->GetImageManager() : nullptr;
  if (!style || style->m_nImage < 0 || !images) return nullptr;
  return images->GetImage(static_cast<UINT>(style->m_nImage));
}

void CTKPPropertyGridPainter::AdjustValueRect(const CTKPPropertyGridItem* item, CRect& rect) const {
  if (CTKPImageIcon* icon = StyleImage(item, TRUE)) rect.left += icon->GetWidth() + 5;
}

void CTKPPropertyGridPainter::AdjustCaptionRect(const CTKPPropertyGridItem* item, CRect& rect) const {
  if (CTKPImageIcon* icon = StyleImage(item, FALSE)) rect.left += icon->GetWidth() + 5;
}

void CTKPPropertyGridPainter::DrawStyleImage(CDC* dc, const CTKPPropertyGridItem* item, BOOL valueSide,
                                             CRect& text) const {
  CTKPImageIcon* icon = StyleImage(item, valueSide);
  if (!icon) return;
  int height = std::min(icon->GetHeight(), text.Height());
  icon->Draw(dc, CPoint(text.left - 2, text.top + (text.Height() - height) / 2), icon->GetWidth(), height);
  text.left += icon->GetWidth() + 5;
}

void CTKPPropertyGridPainter::DrawInplaceButton(CDC* dc, const CRect& rect, BOOL dropDown, BOOL pressed,
                                                BOOL focused) {
  CRect b(rect);
  CTKPVisualStyles& theme = dropDown ? m_themeCombo : m_themeButton;
  if (m_bUseVisualStyles && theme.GetHandle()) {
    // Themed: the combo box's drop-down part, or a push button (3 pressed, 5 focused, 1 normal).
    dc->FillSolidRect(&b, m_defaultStyle.m_clrBack);
    const int state = pressed ? 3 : (!dropDown && focused ? 5 : 1);
    if (SUCCEEDED(theme.DrawThemeBackground(dc->GetSafeHdc(), 1, state, &b, nullptr))) {
      if (!dropDown)
        for (int dx : {-4, 0, 4}) dc->FillSolidRect(b.CenterPoint().x + dx, b.CenterPoint().y + 3, 2, 2, TableColor(COLOR_BTNTEXT));
      return;
    }
  }
  dc->FillSolidRect(&b, TableColor(COLOR_BTNFACE));
  if (pressed) {
    dc->Draw3dRect(&b, TableColor(COLOR_BTNSHADOW), TableColor(COLOR_BTNSHADOW));
  } else {
    dc->Draw3dRect(&b, TableColor(COLOR_BTNFACE), TableColor(COLOR_3DDKSHADOW));
    b.DeflateRect(1, 1);
    dc->Draw3dRect(&b, TableColor(COLOR_WINDOW), TableColor(COLOR_BTNSHADOW));
  }
  const CPoint c = rect.CenterPoint();
  const COLORREF ink = TableColor(COLOR_BTNTEXT);
  if (dropDown) {
    CTKPDrawUtil::FillTriangle(dc, CPoint(c.x - 3, c.y - 1), CPoint(c.x + 3, c.y - 1), CPoint(c.x, c.y + 2), ink);
  } else {
    for (int dx : {-4, 0, 4}) dc->FillSolidRect(c.x + dx, c.y + 3, 2, 2, ink);
  }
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
  dc->FillSolidRect(&rect, TableColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  if (!option) return;
  CRect text(rect.left + 2, rect.top, rect.right - 2, rect.bottom);
  CTKPImageManager* images = m_pGrid ? m_pGrid->GetImageManager() : nullptr;
  CTKPImageIcon* icon = option->m_nImage >= 0 && images ? images->GetImage(static_cast<UINT>(option->m_nImage)) : nullptr;
  if (icon) {
    int height = std::min(icon->GetHeight(), rect.Height());
    icon->Draw(dc, CPoint(text.left, rect.top + (rect.Height() - height) / 2), icon->GetWidth(), height);
    text.left += icon->GetWidth() + 5;
  }
  dc->DrawText(option->m_strText, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

int CTKPPropertyGridPainter::DrawLinks(CDC* dc, const CRect& area, CPoint point) {
  const bool drawing = point.x == 0 && point.y == 0;
  if (!m_pGrid || m_pGrid->GetLinkCount() == 0) return -1;
  if (drawing) {
    dc->FillSolidRect(&area, m_defaultStyle.m_clrHelpBack);
    dc->Draw3dRect(&area, m_clrFrame, m_clrFrame);
  }
  CFont* old = dc->SelectObject(&m_fontLink);
  CRect rect(area);
  rect.DeflateRect(6, 4);
  const int lineHeight = dc->GetTextExtent(CString(L"XXX")).cy;
  const bool focused = ::GetFocus() == m_pGrid->GetSafeHwnd();
  dc->SetBkMode(TRANSPARENT);
  int x = rect.left, y = rect.top;
  int found = -1;
  bool stop = false;
  // One piece of a link's caption at (x, y): drawn, or tested against the point.
  auto place = [&](CTKPPropertyGridLink* link, const CString& piece, int width) {
    CRect box(x, y, std::min(x + width, static_cast<int>(rect.right)), std::min(y + lineHeight, static_cast<int>(rect.bottom)));
    if (!drawing) {
      if (box.PtInRect(point)) found = link->m_nIndex;
      return;
    }
    link->m_rcLink = box;
    dc->SetTextColor(m_defaultStyle.m_clrLink);
    dc->DrawText(piece, &box, DT_SINGLELINE | DT_NOPREFIX);
    if (focused && m_pGrid->GetFocusedLink() == link->m_nIndex) {
      dc->SetTextColor(RGB(0, 0, 0));
      dc->DrawFocusRect(&box);
    }
  };
  const int count = m_pGrid->GetLinkCount();
  for (int i = 0; i < count && !stop && found < 0; ++i) {
    CTKPPropertyGridLink* link = m_pGrid->GetLink(i);
    CString text = link->m_strCaption;
    while (!text.IsEmpty() && found < 0) {
      if (y >= rect.bottom) {
        stop = true;
        break;
      }
      int width = dc->GetTextExtent(text).cx;
      if (x + width < rect.right) {
        place(link, text, width);
        x += width;
        break;
      }
      // Too long for the rest of the line: broken after a space, comma or hyphen that fits, or
      // moved to a line of its own, or, a word longer than a line, cut where it fits.
      int length = text.GetLength();
      int fits = width > 0 ? (rect.right - x) * (length - 1) / width : 0;
      if (fits <= 0 && x == rect.left) {
        stop = true;
        break;
      }
      int cut = 0;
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
    if (stop || found >= 0 || i + 1 == count || y >= rect.bottom) {
      stop = stop || y >= rect.bottom;
      continue;
    }
    if (drawing) {
      CFont* linkFont = dc->SelectObject(&m_defaultStyle.m_fontNormal);
      dc->SetTextColor(m_defaultStyle.m_clrHelpText);
      CRect comma(x, y, x + 8, std::min(y + lineHeight, static_cast<int>(rect.bottom)));
      dc->DrawText(CString(L","), &comma, DT_SINGLELINE | DT_NOPREFIX);
      dc->SelectObject(linkFont);
    }
    x += 8;
  }
  dc->SelectObject(old);
  return drawing ? -1 : found;
}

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
  rect.OffsetRect(-rect.TopLeft());
  dc->Draw3dRect(&rect, m_clrFrame, m_clrFrame);
}

void CTKPPropertyGridPainter::FillPropertyGrid(CDC* dc, const CRect& client, const CRect& help,
                                               const CTKPPropertyGridItem* selected, BOOL enabled) {
  dc->FillSolidRect(&client, m_clrBackground);
  if (help.IsRectEmpty()) return;
  dc->FillSolidRect(&help, m_defaultStyle.m_clrHelpBack);
  dc->Draw3dRect(&help, m_clrFrame, m_clrFrame);
  if (!selected) return;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(enabled ? static_cast<COLORREF>(m_defaultStyle.m_clrHelpText) : TableColor(COLOR_GRAYTEXT));
  TEXTMETRICW metrics = {};
  CFont* old = dc->SelectObject(&m_defaultStyle.m_fontBold);
  ::GetTextMetricsW(dc->m_hDC, &metrics);
  CRect caption(help.left + 6, help.top + 3, help.right - 6, help.top + 3 + metrics.tmHeight + 2);
  dc->DrawText(selected->GetCaption(), &caption, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc->SelectObject(&m_defaultStyle.m_fontNormal);
  CRect description(caption.left, caption.bottom, caption.right, help.bottom - 3);
  dc->DrawText(selected->GetDescription(), &description, DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc->SelectObject(old);
}

void CTKPPropertyGridPainter::DrawExpandButton(CDC* dc, const CTKPPropertyGridItem* item, const CRect& box) {
  CRect square(box.CenterPoint().x - 4, box.CenterPoint().y - 4, box.CenterPoint().x + 5, box.CenterPoint().y + 5);
  // The tree view's glyph: 2 open, 1 closed.
  if (IsThemedExpandButton() &&
      SUCCEEDED(m_themeTree.DrawThemeBackground(dc->GetSafeHdc(), 2, item->IsExpanded() ? 2 : 1, &square, nullptr)))
    return;
  // Classic: a frame and the sign in the text colour; a value item's box is filled.
  COLORREF sign = m_defaultStyle.m_clrText;
  if (!item->IsCategory()) dc->FillSolidRect(&square, m_defaultStyle.m_clrBack);
  dc->Draw3dRect(&square, sign, sign);
  dc->FillSolidRect(square.left + 2, square.CenterPoint().y, 5, 1, sign);
  if (!item->IsExpanded()) dc->FillSolidRect(square.CenterPoint().x, square.top + 2, 1, 5, sign);
}

void CTKPPropertyGridPainter::DrawItem(CDC* dc, CTKPPropertyGridItem* item, const CRect& row, int divider,
                                      int valueRight, BOOL selected, BOOL enabled) {
  const COLORREF line = m_defaultStyle.m_clrLine;
  const COLORREF grey = TableColor(COLOR_GRAYTEXT);
  int indent = item->GetIndent();
  dc->SetBkMode(TRANSPARENT);
  // The margin band the expand boxes stand in.
  CRect margin(row.left, row.top, row.left + kPainterIndentWidth * (indent + (item->IsCategory() ? 1 : 0)), row.bottom);
  dc->FillSolidRect(&margin, line);
  bool expandable = !item->GetChilds().empty();
  if (item->IsCategory()) {
    CRect band(row);
    band.left = margin.right;
    dc->FillSolidRect(&band, line);
    if (expandable) DrawExpandButton(dc, item, CRect(margin.right - kPainterIndentWidth, row.top, margin.right, row.bottom));
    CFont* old = dc->SelectObject(GetItemFont(item, FALSE));
    dc->SetTextColor(enabled ? GetItemTextColor(item, FALSE) : grey);
    CRect caption(band);
    caption.left += 2;
    dc->DrawText(item->GetCaption(), &caption, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc->SelectObject(old);
    return;
  }
  CRect caption(margin.right, row.top, divider, row.bottom - 1);
  dc->FillSolidRect(&caption, selected ? TableColor(COLOR_HIGHLIGHT) : GetItemBackColor(item, FALSE));
  if (expandable) DrawExpandButton(dc, item, CRect(margin.right - kPainterIndentWidth, row.top, margin.right, row.bottom));
  CFont* old = dc->SelectObject(GetItemFont(item, FALSE));
  dc->SetTextColor(selected ? TableColor(COLOR_HIGHLIGHTTEXT) : (enabled ? GetItemTextColor(item, FALSE) : grey));
  CRect captionText(caption);
  captionText.left += 4;
  DrawStyleImage(dc, item, FALSE, captionText);
  dc->DrawText(item->GetCaption(), &captionText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  CRect value(divider + 1, row.top, row.right, row.bottom - 1);
  dc->FillSolidRect(&value, GetItemBackColor(item, TRUE));
  value.left += 4;
  value.right = valueRight;
  // An item of its own kind may draw its value itself (a colour, a picture).
  if (item->OnDrawItemValue(dc, CRect(divider + 1, row.top, valueRight, row.bottom - 1))) {
    dc->SelectObject(old);
    dc->FillSolidRect(divider, row.top, 1, row.Height(), line);
    dc->FillSolidRect(margin.right, row.bottom - 1, row.right - margin.right, 1, line);
    return;
  }
  DrawStyleImage(dc, item, TRUE, value);
  dc->SelectObject(GetItemFont(item, TRUE));
  dc->SetTextColor(enabled ? GetItemTextColor(item, TRUE) : grey);
  // A multi-line value wraps from the top of its cell.
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  if (item->GetMultiLinesCount() > 1) {
    format = DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;
    value.top += 1;
  }
  dc->DrawText(item->GetViewValue(), &value, format);
  dc->SelectObject(old);
  dc->FillSolidRect(divider, row.top, 1, row.Height(), line);
  dc->FillSolidRect(margin.right, row.bottom - 1, row.right - margin.right, 1, line);
}
