// Step 1: a single GroupWise mailbox or the mailboxes of a batch file.
#pragma once
#include "OptionButton.h"
#include "StepBaseView.h"

class C0MorvaSorceFileTypeView : public CMorvaCommonBaseView {
  DECLARE_DYNCREATE(C0MorvaSorceFileTypeView)

 public:
  static const wchar_t kHeading[];
  static const wchar_t kHelpText[];

  void OnInitialUpdate() override;
  void OnNext() override;
  void OnExit() override;
  // 1 single mailbox, 2 batch file.
  int Choice() const { return m_nChoice; }
  CSize MinimumClientSize() const override;
  CRect HelpTextArea() const override;
  const wchar_t* HelpText() const override { return kHelpText; }

  COptionButton m_optSingle, m_optBatch;

 protected:
  void DrawStep(CDC* dc, const CRect& client) override;
  int OnCreate(LPCREATESTRUCT create);
  void OnSize(UINT type, int cx, int cy);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
  BOOL OnEraseBkgnd(CDC* dc);
  LRESULT OnOptionClicked(WPARAM wParam, LPARAM lParam);
  LRESULT OnCmdSingleMailbox(WPARAM, LPARAM);
  LRESULT OnCmdBatchFile(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  static CRect HelpArea(int cx, int cy);
  // The menu's Single Mailbox and Batch File: the option, then Next.
  void ChooseAndGoOn(int choice);
  int m_nChoice = 1;
  CBrush m_brWhite;
};
