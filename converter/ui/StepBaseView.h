// The common frame of the wizard's four steps: the white step list on the left with each
// step's caption and description, the shaded work area, the yellow strip and the logo at the
// bottom, and the Next, Back, Exit, Stop and Perview buttons at the bottom right. The buttons'
// commands and the host view's activation notice become virtual operations of each step.
#pragma once
#include "classlib/Afx.h"

#include <string>
#include <vector>

#include "WizardIds.h"
#include "cmdbars/common/Button.h"

class CMainFrame;

class CMorvaCommonBaseView : public CView {
  DECLARE_DYNCREATE(CMorvaCommonBaseView)

 public:
  static constexpr int STEP_ROW_HEIGHT = 70;

  CMorvaCommonBaseView();
  ~CMorvaCommonBaseView() override;

  // A control's text.
  static std::wstring WindowText(const CWnd& window);

  void AddStep(const wchar_t* caption, const wchar_t* description);
  int StepCount() const { return static_cast<int>(m_arrCaptions.size()); }
  const std::wstring& StepCaption(int i) const { return m_arrCaptions[static_cast<size_t>(i)]; }
  const std::wstring& StepDescription(int i) const { return m_arrDescriptions[static_cast<size_t>(i)]; }
  // The colours of entry i: caption and description (red/blue current, green/black done, grey to come).
  static COLORREF CaptionColour(int i, int active);
  static COLORREF DescriptionColour(int i, int active);
  // The marker image beside entry i (46 current, 53 done), -1 for none.
  static int MarkerImage(int i, int active);

  void ShowNextButton() { Show(m_btnNext, true); }
  void HideNextButton() { Show(m_btnNext, false); }
  void ShowBackButton() { Show(m_btnBack, true); }
  void HideBackButton() { Show(m_btnBack, false); }
  void ShowExitButton() { Show(m_btnExit, true); }
  void HideExitButton() { Show(m_btnExit, false); }
  void ShowStopButton() { Show(m_btnStop, true); }
  void HideStopButton() { Show(m_btnStop, false); }
  // As a click on Stop would.
  void PressStop();

  // The step's frame: every step draws it first, then its own texts over it.
  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // The smallest client size at which nothing the step shows overlaps or is cut (the frame
  // shrinks no further).
  virtual CSize MinimumClientSize() const;
  // What the step draws besides its controls, for the checks of its layout: the frames drawn
  // around groups of its controls, and its help text with the area the text is drawn in.
  virtual std::vector<CRect> DrawnFrames() const { return {}; }
  virtual CRect HelpTextArea() const { return CRect(); }
  virtual const wchar_t* HelpText() const { return nullptr; }
  // How tall a text is, word-wrapped at this width in the step's standard font.
  static int TextHeight(const wchar_t* text, int width);
  static CSize BitmapSize(UINT id);

  virtual void OnNext() {}
  virtual void OnBack() {}
  virtual void OnExit() {}
  virtual void OnStop() {}
  virtual void OnPreview() {}
  virtual LRESULT OnStepActivate(WPARAM, LPARAM) { return 1; }

  CTKButton m_btnNext, m_btnBack, m_btnExit, m_btnStop, m_btnPerview;
  // The entry drawn as the current step.
  int m_nActiveStep = 0;

 protected:
  CMainFrame* MainFrame() const;
  // What each step draws itself, over the common frame (into the same memory DC).
  virtual void DrawStep(CDC* /*dc*/, const CRect& /*client*/) {}
  // Fills 'rect' with a one-pixel frame and the gradient of 'style' inside.
  static void DrawFramedRect(CDC* dc, CRect rect, int style);
  static void DrawBitmap(CDC* dc, UINT id, int x, int y, CSize* size = nullptr);
  static CFont* StandardFont();
  static CFont* BoldFont();
  // Moves the keyboard from the page itself to Next, or to the page's first control.
  void PassKeyboardToAControl();

  int OnCreate(LPCREATESTRUCT create);
  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* oldWnd);
  void OnNextCommand() { OnNext(); }
  void OnBackCommand() { OnBack(); }
  void OnExitCommand() { OnExit(); }
  void OnStopCommand() { OnStop(); }
  void OnPreviewCommand() { OnPreview(); }
  LRESULT OnStepActivateMessage(WPARAM wParam, LPARAM lParam) { return OnStepActivate(wParam, lParam); }
  DECLARE_MESSAGE_MAP()

 private:
  static void Show(CWnd& button, bool show);
  std::vector<std::wstring> m_arrCaptions, m_arrDescriptions;
  // Bitmap 133 cut into 16x16 pictures.
  CImageList m_stepImages;
};
