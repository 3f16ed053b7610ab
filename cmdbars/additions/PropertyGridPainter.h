// The colours and fonts of a property grid and the drawing of its rows and help pane. An item
// may carry a style of its own for its caption or its value; what it leaves unset comes from
// the painter's default style.
#pragma once
#include "classlib/Afx.h"
#include "cmdbars/common/ColorValue.h"

class CTKPPropertyGrid;
class CTKPPropertyGridItem;

class CTKPPropertyGridItemStyle {
 public:
  BOOL HasFont() const { return m_fontNormal.GetSafeHandle() != nullptr; }
  void ResetColors();

  CFont m_fontNormal;
  CFont m_fontBold;
  CTKPColorValue m_clrHelpBack, m_clrHelpText, m_clrLine, m_clrText, m_clrCategoryText, m_clrBack, m_clrReadOnlyText;
  UINT m_nTextFormat = DT_SINGLELINE | DT_VCENTER;
};

class CTKPPropertyGridPainter {
 public:
  explicit CTKPPropertyGridPainter(CTKPPropertyGrid* grid);
  virtual ~CTKPPropertyGridPainter() = default;

  // Colours from the toolkit's colour table; called on creation and on system colour changes.
  virtual void RefreshMetrics();
  virtual COLORREF GetItemTextColor(const CTKPPropertyGridItem* item, BOOL valueSide) const;
  virtual COLORREF GetItemBackColor(const CTKPPropertyGridItem* item, BOOL valueSide) const;
  virtual CFont* GetItemFont(const CTKPPropertyGridItem* item, BOOL valueSide);
  // The grid window: background and help pane with the selected item's caption and description.
  virtual void FillPropertyGrid(CDC* dc, const CRect& client, const CRect& help, const CTKPPropertyGridItem* selected,
                                BOOL enabled);
  // One row: `row` the row's rectangle, `divider` the x of the divider, `valueRight` where the
  // value's text ends (before an in-place button).
  virtual void DrawItem(CDC* dc, CTKPPropertyGridItem* item, const CRect& row, int divider, int valueRight,
                        BOOL selected, BOOL enabled);
  virtual void DrawExpandButton(CDC* dc, const CTKPPropertyGridItem* item, const CRect& box);

  CTKPPropertyGridItemStyle& GetDefaultStyle() { return m_defaultStyle; }
  COLORREF m_clrBackground = 0;  // the grid window's background
  COLORREF m_clrFrame = 0;       // the help pane's border

 private:
  CTKPPropertyGrid* m_pGrid;
  CTKPPropertyGridItemStyle m_defaultStyle;
};
