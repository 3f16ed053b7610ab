// The folder step's three panes: the folder tree, the item list and the preview, and the
// operations through which the step's flow uses them. Everything the step knows of the
// panes' controls is here.
#include "FolderTreeStepView.h"

#include <commctrl.h>

#include "PipelineText.h"
#include "MainFrame.h"

using namespace pipeline;

void C2MorvaFolderTreeView::CreatePanes() {
  // Tree with check boxes (0x50010137), the list host (a static), the preview (a read-only edit).
  m_folderTree.Create(0x50010137, CRect(0, 0, 200, 200), this, IDC_FOLDER_TREE);
  m_folderTree.SetFont(StandardFont());
  m_itemList.Create(L"", 0x50010001, CRect(0, 0, 200, 200), this, IDC_ITEM_LIST);
  m_previewPane.Create(0x50010800, CRect(0, 0, 200, 200), this, IDC_PREVIEW);
  m_previewPane.SetFont(StandardFont());
  // The frame's 16x16 image list for folder kinds, item kinds and the attachment picture.
  CMainFrame* frame = MainFrame();
  if (frame && frame->FolderImages().GetSafeHandle()) {
    CImageList* images = &frame->FolderImages();
    m_folderTree.SetImageList(images, TVSIL_NORMAL);
    m_itemList.m_grid.SetImageList(images);
    m_previewPane.SetImageList(images);
  }
  // Tree | (list over preview): the operator moves both boundaries; they are kept for next time.
  m_splitListPreview.Create(0x52000002, this, &m_itemList, &m_previewPane, IDC_ITEM_SPLITTER,
                            CRect(0, 0, 2000, 2000), 10, 10);
  m_splitTreeRight.Create(0x52000001, this, &m_folderTree, &m_splitListPreview, IDC_FOLDER_SPLITTER,
                          CRect(0, 0, 2000, 2000), 10, 10);
}

void C2MorvaFolderTreeView::ResetPanes() {
  m_folderTree.DeleteAllItems();
  ClearItems();
  ClearPreviewHeader();
}

void C2MorvaFolderTreeView::AddFolderToTree(const CFolderRecord& record) {
  m_folderTree.InsertFolderPath(ReadField(record.path, 1000).c_str(),
                                CReportGrid::ImageOfFolderKind(static_cast<int>(record.kind)),
                                static_cast<int>(record.itemCount));
}

void C2MorvaFolderTreeView::CollectTickedFolders(std::vector<std::wstring>& paths) const {
  CStringArray ticked;
  m_folderTree.CollectCheckedFolders(ticked);
  // Only folders the engine listed can be migrated: a path step it never listed has no key.
  for (INT_PTR i = 0; i < ticked.GetSize(); ++i) {
    const std::wstring path = ticked[i].GetString();
    if (!GetFolderKey(path).empty()) paths.push_back(path);
  }
}

std::wstring C2MorvaFolderTreeView::SelectedFolderPath() const {
  HTREEITEM item = m_folderTree.GetSelectedItem();
  return item ? std::wstring(m_folderTree.GetItemPath(item).GetString()) : std::wstring();
}

void C2MorvaFolderTreeView::ExpandTreeRoot() {
  if (HTREEITEM root = m_folderTree.GetRootItem()) m_folderTree.Expand(root, TVE_EXPAND);
}

void C2MorvaFolderTreeView::ClearItems() { m_itemList.Clear(); }

void C2MorvaFolderTreeView::ShowItemCount() { m_itemList.FlushRows(); }

int C2MorvaFolderTreeView::ItemCount() const { return m_itemList.GetItemCount(); }

std::wstring C2MorvaFolderTreeView::ItemText(int row, int column) const {
  if (row < 0 || row >= ItemCount() || column < 0 || column > 4) return std::wstring();
  // The list's first row is its header.
  return std::wstring(const_cast<CItemListHost&>(m_itemList).GetCellText(row + 1, column).GetString());
}

void C2MorvaFolderTreeView::AddItemRow(const CItemSummaryRecord& r) { m_itemList.AddItemSummary(r); }

void C2MorvaFolderTreeView::AddContactRow(const CContactTextRecord& r) { m_itemList.AddContactText(r); }

void C2MorvaFolderTreeView::ShowPreviewHeader(int row) {
  // The header of the item about to be previewed, from its row of the list.
  const int gridRow = row + 1;
  m_previewPane.m_nIcon = CItemPreviewPane::IconOfItemKind(m_itemList.GetRowKind(gridRow));
  m_previewPane.SetSubject(m_itemList.GetCellText(gridRow, CItemListHost::COL_SUBJECT));
  m_previewPane.SetSender(m_itemList.GetCellText(gridRow, CItemListHost::COL_FROM));
  m_previewPane.SetDate(m_itemList.GetCellText(gridRow, CItemListHost::COL_DATE));
  m_previewPane.SetAttachments(m_itemList.GetCellText(gridRow, CItemListHost::COL_ATTACHMENT));
  m_previewPane.Invalidate(FALSE);
}

void C2MorvaFolderTreeView::ShowItemPreview(const CItemPreviewRecord& r, const std::wstring& attachments) {
  m_previewPane.ShowItem(ReadField(r.text, ENG_LONG_TEXT_CHARS).c_str(), ReadField(r.bodyFilePath, 500).c_str(),
                         attachments.c_str());
}

void C2MorvaFolderTreeView::ClearPreviewHeader() {
  m_previewPane.SetSender(L"");
  m_previewPane.SetSubject(L"");
  m_previewPane.SetDate(L"");
  m_previewPane.SetAttachments(L"");
  m_previewPane.Invalidate(FALSE);
}

void C2MorvaFolderTreeView::SetPreviewState(int state) {
  m_nPreviewState = state;
  m_previewPane.SetState(state);
}

void C2MorvaFolderTreeView::SetPanesReady(bool ready) {
  // While the step waits, the panes ignore navigation keys and mouse buttons.
  m_folderTree.m_bReady = ready ? 1 : 0;
  m_itemList.m_bReady = ready ? 1 : 0;
}

void C2MorvaFolderTreeView::ShowPreviewHalf(bool show) {
  if (show)
    m_splitListPreview.ShowSecondPane();
  else
    m_splitListPreview.HideSecondPane();
}

void C2MorvaFolderTreeView::RefreshPanes() {
  // The five pane windows (the two splitters and the three panes they hold), then the preview's inner two.
  for (CWnd* w : {static_cast<CWnd*>(&m_splitTreeRight), static_cast<CWnd*>(&m_splitListPreview),
                  static_cast<CWnd*>(&m_folderTree), static_cast<CWnd*>(&m_itemList),
                  static_cast<CWnd*>(&m_previewPane)})
    if (w->GetSafeHwnd()) w->Invalidate(TRUE);
  m_previewPane.InvalidateContent();
}
