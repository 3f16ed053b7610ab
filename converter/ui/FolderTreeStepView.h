// Step 3 of a single-mailbox run: the engine logs in and lists the mailbox's folders in the
// folder tree; selecting a folder lists its items, selecting an item previews it; Export (the
// Next button) asks for the item types, dates and destination and moves to the saving step.
// The step talks to its three panes (tree, item list, preview) through the few operations in
// FolderStepPanes.cpp; the rest of the step is the flow around them.
#pragma once
#include <list>
#include <string>
#include <vector>

#include "EngineRecords.h"
#include "FolderTreeCtrl.h"
#include "ItemListHost.h"
#include "ItemPreviewPane.h"
#include "SplitterBar.h"
#include "StepBaseView.h"

class C2MorvaFolderTreeView : public CMorvaCommonBaseView {
  DECLARE_DYNCREATE(C2MorvaFolderTreeView)

 public:
  // What the preview shows when it shows no item (the preview pane's states).
  enum PreviewState : int {
    kPreviewEnumerating = 0,
    kPreviewNoFolder = 1,
    kPreviewEmptyFolder = 2,
    kPreviewSelectItem = 3,
    kPreviewGenerating = 4,
    kPreviewFillingList = 6,
    kPreviewLoginFailed = 9,
    kPreviewNoService = 10,
  };
  static const wchar_t kHeading[];

  C2MorvaFolderTreeView();
  ~C2MorvaFolderTreeView() override;

  void OnInitialUpdate() override;
  void OnNext() override;
  void OnBack() override;
  void OnStop() override;
  LRESULT OnStepActivate(WPARAM, LPARAM) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // The folder records listed, in the order the engine sent them (each folder once): the main
  // frame's list.
  const std::list<CFolderRecord>& Folders() const;
  bool FoldersListed() const { return m_bFolderTreeDone; }
  bool ItemsListed() const { return m_bFolderItemsDone; }
  bool PreviewShown() const { return m_bPreviewShown; }
  bool LoginFailed() const { return m_bLoginFailed; }
  bool Enumerating() const { return m_bEnumerating != 0; }
  bool Listing() const { return m_bListing != 0; }
  int PreviewStateNow() const { return m_nPreviewState; }

  // --- the panes (FolderStepPanes.cpp) ---
  // The number of rows of the item list.
  int ItemCount() const;
  // The text of a row's column (0 sender, 1 subject, 2 date, 3 item id, 4 attachments).
  std::wstring ItemText(int row, int column) const;
  // Repaints the tree, the list and the preview.
  void RefreshPanes();

  CSplitterBar m_splitListPreview, m_splitTreeRight;
  CFolderTreeCtrl m_folderTree;
  CItemListHost m_itemList;
  CItemPreviewPane m_previewPane;
  CStatic m_iconStatic;

 protected:
  void DrawStep(CDC* dc, const CRect& client) override;
  int OnCreate(LPCREATESTRUCT create);
  void OnSize(UINT type, int cx, int cy);
  void OnTimer(UINT_PTR id);
  LRESULT OnFolderStepData(WPARAM wParam, LPARAM);
  LRESULT OnFolderSelectedMessage(WPARAM wParam, LPARAM);
  LRESULT OnItemSelectedMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnStopFolderScan(WPARAM, LPARAM);
  LRESULT OnRootSelected(WPARAM, LPARAM);
  LRESULT OnCmdExport(WPARAM, LPARAM);
  LRESULT OnFocusFolderTree(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // The flow.
  void OnFolderSelected(const std::wstring& path);
  void OnItemSelected(const std::wstring& itemId, int row);
  // Asks the engine for the item the preview waits for, unless an answer is still due.
  void RequestWantedPreview();
  void OnItemText(const CItemPreviewRecord& record);
  // The preview waits for nothing any more: an answer still due is dropped when it comes.
  void ForgetWantedPreview();
  void EndEnumeration(int previewState);
  void EndListing();
  void ShowEngineError(int result);
  void ShowListingProgress(int percent);
  // The main frame's engine key of the first folder listed under this path ("" when none).
  std::wstring GetFolderKey(const std::wstring& path) const;
  void ShowButtons(bool show);

  // --- the panes (FolderStepPanes.cpp) ---
  void CreatePanes();
  void ResetPanes();
  void AddFolderToTree(const CFolderRecord& record);
  // The paths of the ticked folders, in tree order.
  void CollectTickedFolders(std::vector<std::wstring>& paths) const;
  // The tree path of the selected folder ("" for none).
  std::wstring SelectedFolderPath() const;
  void ExpandTreeRoot();
  void ClearItems();
  void AddItemRow(const CItemSummaryRecord& record);
  void AddContactRow(const CContactTextRecord& record);
  // The preview's header (icon, subject, sender, date) from a row of the list.
  void ShowPreviewHeader(int row);
  void ShowItemPreview(const CItemPreviewRecord& record, const std::wstring& attachments);
  void ClearPreviewHeader();
  void SetPreviewState(int state);
  void SetPanesReady(bool ready);
  void ShowPreviewHalf(bool show);
  void ShowItemCount();

  BYTE m_bEnumerating = 0, m_bListing = 0, m_bStopListing = 0;
  bool m_bFolderTreeDone = false, m_bEngineGone = false, m_bLoginFailed = false, m_bFolderItemsDone = false;
  bool m_bPreviewShown = false;
  int m_nPreviewState = kPreviewEnumerating;
  std::wstring m_strCurrentFolderPath, m_strCurrentFolderKey;
  // The item the preview shows or waits for (its folder key, id and attachment names), and the
  // one request the engine has not answered yet: the engine's answer names no item, so one
  // request at a time is asked for and its answer shown only if it is still the one wanted.
  // A row may name no item (a contact's card): whether a preview is wanted is kept apart.
  bool m_bPreviewWanted = false;
  std::wstring m_strWantedKey, m_strWantedId, m_strWantedAttachments;
  std::wstring m_strAskedKey, m_strAskedId;
  bool m_bPreviewAsked = false;
};
