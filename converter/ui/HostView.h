// The one view of the wizard's document: the product banner across the top and, below it,
// the four steps as the pages of a tab control whose tab strip is kept out of sight, so that
// one step fills the window at a time. It switches steps on request, tells a step when it
// has become current and passes on what the frame and the pipeline address to a step.
#pragma once
#include "classlib/Afx.h"

#include "StepTabCtrl.h"
#include "WizardIds.h"

class CMorvaCommonBaseView;

class CTarvosEmlConverterGuiView : public CView {
  DECLARE_DYNCREATE(CTarvosEmlConverterGuiView)

 public:
  static constexpr int kStepCount = 4;
  static constexpr int kInitialBannerHeight = 33;

  void OnDraw(CDC* dc) override;
  // Page n (0..3), null when it could not be made.
  CMorvaCommonBaseView* GetStep(int n) const;
  CMorvaCommonBaseView* CurrentStep() const { return m_pCurrentPage; }
  int CurrentStepIndex() const;
  CTKPTabCtrlWnd& PageControl() { return m_pages; }
  int BannerHeight() const { return m_nBannerHeight; }
  // The smallest size at which every step fits below the banner.
  CSize MinimumSize() const;

 protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT OnSelectStep(WPARAM wParam, LPARAM lParam);
  LRESULT OnStepPageChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnStopFolderScan(WPARAM wParam, LPARAM lParam);
  LRESULT OnCurrentStepNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnFolderStepData(WPARAM wParam, LPARAM lParam);
  LRESULT OnSavingStepData(WPARAM wParam, LPARAM lParam);
  LRESULT OnSavingLogLine(WPARAM wParam, LPARAM lParam);
  LRESULT OnSavingStepFlag(WPARAM wParam, LPARAM lParam);
  LRESULT OnCmdSingleMailbox(WPARAM wParam, LPARAM lParam);
  LRESULT OnCmdBatchFile(WPARAM wParam, LPARAM lParam);
  LRESULT OnCmdExport(WPARAM wParam, LPARAM lParam);
  LRESULT OnEnableConnectionStep(WPARAM wParam, LPARAM lParam);
  LRESULT OnRefreshFolderStep(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Whether the frame's active view is page n.
  bool IsActive(int n) const;
  LRESULT SendToStep(int n, UINT message, WPARAM wParam, LPARAM lParam) const;
  void LayoutPages(int cx, int cy);

  CTKPTabCtrlWnd m_pages;
  CMorvaCommonBaseView* m_pCurrentPage = nullptr;
  int m_nBannerHeight = kInitialBannerHeight;
  int m_nBannerWidth = 0;
};
