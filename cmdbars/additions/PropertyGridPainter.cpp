#include "cmdbars/additions/PropertyGridPainter.h"

#include "cmdbars/additions/PropertyGrid.h"
#include "cmdbars/common/ColorTable.h"

namespace {
const int kIndentWidth = 14;

COLORREF TableColor(UINT index) { return CTKPColorTable::Get().GetColor(index); }
}  // namespace

void CTKPPropertyGridItemStyle::ResetColors() {
  for (CTKPColorValue* c : {&m_clrHelpBack, &m_clrHelpText, &m_clrLine, &m_clrText, &m_clrCategoryText, &m_clrBack,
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
  COLORREF ink = TableColor(COLOR_BTNSHADOW);
  dc->FillSolidRect(&square, m_defaultStyle.m_clrBack);
  dc->Draw3dRect(&square, ink, ink);
  COLORREF sign = m_defaultStyle.m_clrText;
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
  CRect margin(row.left, row.top, row.left + kIndentWidth * (indent + (item->IsCategory() ? 1 : 0)), row.bottom);
  dc->FillSolidRect(&margin, line);
  bool expandable = !item->GetChilds().empty();
  if (item->IsCategory()) {
    CRect band(row);
    band.left = margin.right;
    dc->FillSolidRect(&band, line);
    if (expandable) DrawExpandButton(dc, item, CRect(margin.right - kIndentWidth, row.top, margin.right, row.bottom));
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
  if (expandable) DrawExpandButton(dc, item, CRect(margin.right - kIndentWidth, row.top, margin.right, row.bottom));
  CFont* old = dc->SelectObject(GetItemFont(item, FALSE));
  dc->SetTextColor(selected ? TableColor(COLOR_HIGHLIGHTTEXT) : (enabled ? GetItemTextColor(item, FALSE) : grey));
  CRect captionText(caption);
  captionText.left += 4;
  dc->DrawText(item->GetCaption(), &captionText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  CRect value(divider + 1, row.top, row.right, row.bottom - 1);
  dc->FillSolidRect(&value, GetItemBackColor(item, TRUE));
  value.left += 4;
  value.right = valueRight;
  dc->SelectObject(GetItemFont(item, TRUE));
  dc->SetTextColor(enabled ? GetItemTextColor(item, TRUE) : grey);
  dc->DrawText(item->GetViewValue(), &value, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc->SelectObject(old);
  dc->FillSolidRect(divider, row.top, 1, row.Height(), line);
  dc->FillSolidRect(margin.right, row.bottom - 1, row.right - margin.right, 1, line);
}
