// The colours and fonts of a property grid and the drawing of its rows and help pane. An item
// may carry a style of its own for its caption or its value; what it leaves unset comes from
// the painter's default style.
#pragma once
#include "classlib/Afx.h"
#include "cmdbars/common/ColorValue.h"
#include "cmdbars/common/VisualStyles.h"

class CTKPPropertyGrid;
class CTKPPropertyGridItem;
struct CTKPPropertyGridOption;
class CTKPImageIcon;

class CTKPPropertyGridPainter;

class CTKPPropertyGridItemStyle : public CCmdTarget {
 public:
  explicit CTKPPropertyGridItemStyle(CTKPPropertyGridPainter* painter = nullptr) : m_pPainter(painter) {}
  BOOL HasFont() const { return m_fontNormal.GetSafeHandle() != nullptr; }
  // Every custom colour back to unset.
  virtual void ResetColors();

  CFont m_fontNormal;
  CFont m_fontBold;
  int m_nImage = -1;  // an image of the grid's image manager, drawn before the text
  CTKPColorValue m_clrHelpBack, m_clrHelpText, m_clrLine, m_clrText, m_clrCategoryText, m_clrBack, m_clrReadOnlyText;
  CTKPColorValue m_clrLink;
  UINT m_nTextFormat = DT_SINGLELINE | DT_VCENTER;
  CTKPPropertyGridPainter* m_pPainter;  // the painter it belongs to
};

class CTKPPropertyGridPainter {
 public:
  explicit CTKPPropertyGridPainter(CTKPPropertyGrid* grid);
  virtual ~CTKPPropertyGridPainter() = default;

  virtual COLORREF GetItemTextColor(const CTKPPropertyGridItem* item, BOOL valueSide) const;
  virtual COLORREF GetItemBackColor(const CTKPPropertyGridItem* item, BOOL valueSide) const;
  virtual CFont* GetItemFont(const CTKPPropertyGridItem* item, BOOL valueSide);
  // The grid window: background and help pane with the selected item's caption and description.
  virtual void FillPropertyGrid(CDC* dc, const CRect& client, const CRect& help, const CTKPPropertyGridItem* selected);
  // The view's background (client TRUE), or the 1-pixel frame drawn over its border.
  virtual void FillView(CDC* dc, BOOL client);
  // One row of the view, drawn off screen: a category's band and caption, or an item's value and
  // caption cells with the margin bands and grid lines, and the expand box of an item with children.
  virtual void DrawItem(LPDRAWITEMSTRUCT draw);
  // An entry of the drop-down list: its image, then its text (none draws an empty entry).
  virtual void DrawOption(CDC* dc, const CTKPPropertyGridOption* option, const CRect& rect, BOOL selected);
  // A value (caption) cell with a style image starts after the image.
  virtual void AdjustValueRect(const CTKPPropertyGridItem* item, CRect& rect) const;
  virtual void AdjustCaptionRect(const CTKPPropertyGridItem* item, CRect& rect) const;
  // A row's height in a view of variable row heights: the item's own.
  virtual void MeasureItem(LPMEASUREITEMSTRUCT measure);
  // The in-place button of the selected row: a drop-down arrow or three browse dots.
  virtual void DrawInplaceButton(CDC* dc, const CRect& rect, BOOL dropDown, BOOL pressed, BOOL hot, BOOL focused);
  // Colours from the toolkit's colour table; called on creation and on system colour changes.
  virtual void RefreshMetrics();
  // The expand box of an item with children, at the item's level in its caption cell.
  virtual void DrawExpandButton(CDC* dc, const CTKPPropertyGridItem* item, const CRect& rect);
  virtual void FillCategoryRow(CDC* dc, const CRect& rect);
  // The value cell (the item may draw its value itself) and the caption cell of a row.
  virtual void DrawItemValue(CDC* dc, CTKPPropertyGridItem* item, CRect rect);
  virtual void DrawItemCaption(CDC* dc, CTKPPropertyGridItem* item, CRect rect);
  // Lays the command links out in `rect`, breaking them over lines. With point (0, 0) draws
  // them and returns -1; otherwise draws nothing and returns the index of the link under point.
  int DrawLinks(CDC* dc, const CRect& rect, CPoint point);
  // Themed expand boxes and in-place buttons where the system has visual styles; off by default.
  void SetUseVisualStyles(BOOL use);
  BOOL IsUseVisualStyles() const { return m_bUseVisualStyles; }
  // Whether the expand boxes are drawn by the tree-view theme now.
  BOOL IsThemedExpandButton() const { return m_bUseVisualStyles && m_themeTree.GetHandle() != nullptr; }

  CTKPPropertyGridItemStyle& GetDefaultStyle() { return m_defaultStyle; }
  COLORREF m_clrBackground = 0;  // the grid window's background
  COLORREF m_clrFrame = 0;       // the help pane's border and the view's frame

 private:
  void OpenThemes();
  // Whether the keyboard is in the view or a window of its (an in-place control, the list).
  BOOL ViewHasFocus() const;
  CTKPImageIcon* StyleImage(const CTKPPropertyGridItem* item, BOOL valueSide) const;
  // Draws a style's image at the text's left edge, which then moves past it.
  void DrawStyleImage(CDC* dc, const CTKPPropertyGridItem* item, BOOL valueSide, CRect& text) const;

  CTKPPropertyGrid* m_pGrid;
  CTKPPropertyGridItemStyle m_defaultStyle;
  CFont m_fontLink;   // the icon-title font, underlined
  CFont m_fontPlain;  // the same font without underline: the separators between the links
  BOOL m_bUseVisualStyles = FALSE;
  CTKPVisualStyles m_themeTree, m_themeButton, m_themeCombo;
};
