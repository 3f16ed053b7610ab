// A flat owner-drawn button with a bitmap whose transparent colour lets the face show: it
// shows its hot image and a raised edge while the mouse is over it, sinks while pressed, and
// while hovered writes its tooltip text into a status window of its owner.
#pragma once
#include "classlib/Afx.h"

#include <string>

class CTKPTabManagerItem;

extern const wchar_t kHoverLeaveStatus[];  // what the status window shows when the mouse leaves

class CHoverBitmapButton : public CButton {
 public:
  CHoverBitmapButton();
  ~CHoverBitmapButton() override;

  // 0 done, 1 a handle is not a bitmap, 2 a mask cannot be made (then no image is kept).
  // The third image (disabled) takes the normal image's transparent colour.
  int SetBitmaps(HBITMAP hot, COLORREF hotTransparent, HBITMAP normal, COLORREF normalTransparent, HBITMAP third);
  // The same from bitmap resources of the application (0: none, for the normal and the third).
  int SetBitmapIds(UINT hotId, COLORREF hotTransparent, UINT normalId, COLORREF normalTransparent, UINT thirdId);
  void SetTooltipText(const wchar_t* text, BOOL activate);
  void SetDefaultColors(BOOL repaint);
  // 0 and 1 press the image by (1, 1) or (0, 2); other styles return 6.
  int SetPressedStyle(int style, BOOL repaint);
  void DrawItem(LPDRAWITEMSTRUCT draw) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  bool Hovered() const { return m_bHover != FALSE; }
  // While hovered, the tooltip text goes to the status window's text and the tab item's caption.
  CWnd* m_pStatusWnd = nullptr;
  CTKPTabManagerItem* m_pStatusTabItem = nullptr;

  BOOL m_bUsePressedImage = TRUE;
  int m_nMarginX = 3, m_nMarginY = 3;
  CPoint m_ptPressedOffset{1, 1};
  BOOL m_bFlat = TRUE, m_bHover = FALSE, m_bPressed = FALSE, m_bFocused = FALSE, m_bDisabled = FALSE;
  BOOL m_bDefault = FALSE, m_bDrawFlatBorder = TRUE;
  COLORREF m_clrBkHot = 0, m_clrTextHot = 0, m_clrBkNormal = 0, m_clrTextNormal = 0, m_clrBkFocus = 0,
           m_clrTextFocus = 0;
  std::wstring m_strTooltip;

 protected:
  // The parts of the face, in the order DrawItem paints them.
  virtual void PaintBackground(CDC& dc, const CRect& item);
  virtual void PaintBorder(CDC& dc, const CRect& item);
  // The button carries no icon: nothing is drawn.
  virtual void PaintIcon(CDC& dc, const CRect& item, CRect& caption);
  virtual void PaintBitmap(CDC& dc, const CRect& item, CRect& caption);
  virtual void PaintCaption(CDC& dc, CRect caption);

  void PreSubclassWindow() override;
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave();
  void OnKillFocus(CWnd* next);
  void OnCancelMode();
  UINT OnGetDlgCode();
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnEnable(BOOL enable);
  void OnSysColorChange();
  HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  BOOL OnClicked();
  LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetCheck(WPARAM, LPARAM) { return 0; }
  LRESULT OnGetCheck(WPARAM, LPARAM) { return 0; }
  DECLARE_MESSAGE_MAP()

 private:
  struct CImage {
    HBITMAP bitmap = nullptr, mask = nullptr;
    int width = 0, height = 0;
    COLORREF transparent = 0;
  };
  void FreeImages();
  // Creates the tooltip control and its tool when they do not exist yet.
  void EnsureTooltip();
  BOOL m_bTooltipActivate = FALSE;
  static bool MakeMask(CImage& image);
  void EndHover();
  CImage m_aImages[3];  // hot, normal, third
  CToolTipCtrl m_wndToolTip;
};
