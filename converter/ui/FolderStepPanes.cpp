// The folder step's three panes: the folder tree, the item list and the preview, and the
// operations through which the step's flow uses them. Everything the step knows of the
// panes' controls is here.
#include "FolderTreeStepView.h"

#include <commctrl.h>

#include "FolderPaths.h"
#include "PipelineText.h"
#include "PreviewText.h"
#include "ReportGrid.h"

using namespace pipeline;

namespace {
const UINT_PTR kItemCountTimer = 5;

const wchar_t* PreviewStateText(int state) {
  switch (state) {
    case C2MorvaFolderTreeView::kPreviewEnumerating:
      return L"Please wait while enumerating folders...";
    case C2MorvaFolderTreeView::kPreviewNoFolder:
      return L"No folder found in file...";
    case C2MorvaFolderTreeView::kPreviewEmptyFolder:
      return L"No Item present in folder please select another folder";
    case C2MorvaFolderTreeView::kPreviewSelectItem:
      return L"Please select any item to view its preview";
    case C2MorvaFolderTreeView::kPreviewGenerating:
      return L"Please wait while generating preview...";
    case C2MorvaFolderTreeView::kPreviewFillingList:
      return L"Please wait while filling list...";
    case C2MorvaFolderTreeView::kPreviewLoginFailed:
      return L"Fail to logon , Please check login details";
    case C2MorvaFolderTreeView::kPreviewNoService:
      return L"Can not communicate with service...";
    default:
      return L"";
  }
}

int KindOfMessageClass(const std::wstring& messageClass) {
  const std::wstring upper = AsciiUpper(messageClass);
  if (upper == L"GW.MESSAGE.APPOINTMENT") return 3;
  if (upper.find(L"GW.MESSAGE.TASK") != std::wstring::npos) return 5;
  if (upper == L"GW.MESSAGE.DOCUMENTREFERENCE") return 11;
  return 2;
}
}  // namespace

void C2MorvaFolderTreeView::CreatePanes() {
  m_folderTree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT |
                          TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP,
                      CRect(0, 0, 200, 200), this, IDC_FOLDER_TREE);
  // Check boxes are switched on after creation: a tree made with them resets the state of the
  // items it holds when it first sets them up, later, so folders inserted ticked before that
  // moment came out unticked and were not migrated.
  m_folderTree.ModifyStyle(0, TVS_CHECKBOXES);
  if (CReportGrid::LoadFolderIcons(m_folderImages)) m_folderTree.SetImageList(&m_folderImages, TVSIL_NORMAL);
  // The list holds no text of its own: rows are asked for as they are shown, so a folder of
  // tens of thousands of items fills as fast as the engine lists it.
  m_itemList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                        LVS_SHOWSELALWAYS | LVS_OWNERDATA,
                    CRect(0, 0, 200, 200), this, IDC_ITEM_LIST);
  m_itemList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  m_itemList.InsertColumn(0, L"From", LVCFMT_LEFT, 140);
  m_itemList.InsertColumn(1, L"Subject", LVCFMT_LEFT, 220);
  m_itemList.InsertColumn(2, L"Date", LVCFMT_LEFT, 130);
  m_itemList.InsertColumn(3, L"Attachments", LVCFMT_LEFT, 160);
  m_previewPane.CreatePane(this, CRect(0, 0, 200, 200), IDC_PREVIEW);
  for (CWnd* w : {static_cast<CWnd*>(&m_folderTree), static_cast<CWnd*>(&m_itemList)}) w->SetFont(StandardFont());
  // Tree | (list over preview): the operator moves both boundaries; they are kept for next time.
  m_splitListPreview.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SPLIT_HORIZONTAL, this, &m_itemList,
                            &m_previewPane, IDC_ITEM_SPLITTER, CRect(0, 0, 2000, 2000), 10, 10);
  m_splitTreeRight.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SPLIT_VERTICAL, this, &m_folderTree,
                          &m_splitListPreview, IDC_FOLDER_SPLITTER, CRect(0, 0, 2000, 2000), 10, 10);
}

void C2MorvaFolderTreeView::ResetPanes() {
  m_folderTree.DeleteAllItems();
  ClearItems();
  ClearPreviewHeader();
}

void C2MorvaFolderTreeView::AddFolderToTree(const CFolderRecord& record) {
  std::vector<std::wstring> parts = SplitFolderPath(ReadField(record.path, 1000));
  HTREEITEM parent = TVI_ROOT;
  for (size_t i = 0; i < parts.size(); ++i) {
    HTREEITEM found = nullptr;
    const std::wstring label = FolderLabel(parts[i]);
    for (HTREEITEM child = parent == TVI_ROOT ? m_folderTree.GetRootItem() : m_folderTree.GetChildItem(parent);
         child; child = m_folderTree.GetNextSiblingItem(child))
      if (std::wstring(m_folderTree.GetItemText(child).GetString()) == label) {
        found = child;
        break;
      }
    if (!found) {
      // Inserted ticked: the tick is part of the new item, not a later change to it.
      // A folder met first as a path step shows the plain folder until its own record comes.
      const int plain = CReportGrid::ImageOfFolderKind(-1);
      found = m_folderTree.InsertItem(TVIF_TEXT | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE, label.c_str(), plain,
                                      plain, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK, 0, parent, TVI_LAST);
      m_folderTree.SetCheck(found, TRUE);
    }
    if (i + 1 == parts.size()) {
      m_folderTree.SetItemData(found, m_folders.size());
      const int image = CReportGrid::ImageOfFolderKind(static_cast<int>(record.kind));
      m_folderTree.SetItemImage(found, image, image);
    }
    if (parent != TVI_ROOT) m_folderTree.Expand(parent, TVE_EXPAND);
    parent = found;
  }
}

namespace {
void CollectTickedPaths(const CTreeCtrl& tree, HTREEITEM item, const std::vector<CFolderRecord>& folders,
                    std::vector<std::wstring>& paths) {
  for (; item; item = tree.GetNextSiblingItem(item)) {
    DWORD_PTR data = tree.GetItemData(item);
    if (data && data <= folders.size() && tree.GetCheck(item)) paths.push_back(ReadField(folders[data - 1].path, 1000));
    CollectTickedPaths(tree, tree.GetChildItem(item), folders, paths);
  }
}
}  // namespace

void C2MorvaFolderTreeView::CollectTickedFolders(std::vector<std::wstring>& paths) const {
  CollectTickedPaths(m_folderTree, m_folderTree.GetRootItem(), m_folders, paths);
}

std::wstring C2MorvaFolderTreeView::SelectedFolderPath() const {
  HTREEITEM item = m_folderTree.GetSelectedItem();
  DWORD_PTR data = item ? m_folderTree.GetItemData(item) : 0;
  return data && data <= m_folders.size() ? ReadField(m_folders[data - 1].path, 1000) : std::wstring();
}

void C2MorvaFolderTreeView::OnTreeSelChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  HTREEITEM item = m_folderTree.GetSelectedItem();
  if (!item) return;
  if (!m_folderTree.GetItemData(item)) {
    SendMessage(WM_MAILBOX_ROOT_SELECTED);
    return;
  }
  const std::wstring path = SelectedFolderPath();
  SendMessage(WM_FOLDER_SELECTED, reinterpret_cast<WPARAM>(path.c_str()));
}

void C2MorvaFolderTreeView::ExpandTreeRoot() {
  if (HTREEITEM root = m_folderTree.GetRootItem()) m_folderTree.Expand(root, TVE_EXPAND);
}

int C2MorvaFolderTreeView::SelectedItemRow() { return m_itemList.GetNextItem(-1, LVNI_SELECTED); }

void C2MorvaFolderTreeView::ClearItems() {
  m_itemRows.clear();
  ShowItemCount();
}

void C2MorvaFolderTreeView::ShowItemCount() {
  KillTimer(kItemCountTimer);
  m_bItemCountPending = false;
  m_itemList.SendMessage(LVM_SETITEMCOUNT, m_itemRows.size(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

int C2MorvaFolderTreeView::ItemCount() const { return static_cast<int>(m_itemRows.size()); }

std::wstring C2MorvaFolderTreeView::ItemText(int row, int column) const {
  if (row < 0 || row >= ItemCount() || column < 0 || column > 4) return std::wstring();
  return m_itemRows[static_cast<size_t>(row)].columns[column];
}

void C2MorvaFolderTreeView::AddItemRow(const CItemSummaryRecord& r) {
  CItemRow row;
  row.columns[0] = ReadField(r.sender, 4000);
  row.columns[1] = ReadField(r.subject, 2000);
  row.columns[2] = ReadField(r.dateText, 200);
  row.columns[3] = ReadField(r.itemId, 500);
  row.columns[4] = ReadField(r.attachmentNames, ENG_LONG_TEXT_CHARS);
  row.kind = KindOfMessageClass(ReadField(r.className, 500));
  row.unread = r.unread != 0;
  m_itemRows.push_back(std::move(row));
  // The list grows a few times a second while the engine lists, and once more at the end.
  if (!m_bItemCountPending) {
    m_bItemCountPending = true;
    SetTimer(kItemCountTimer, 200, nullptr);
  }
}

void C2MorvaFolderTreeView::AddContactRow(const CContactTextRecord& r) {
  CItemRow row;
  row.columns[0] = ReadField(r.text, ENG_LONG_TEXT_CHARS);
  row.kind = 4;
  m_itemRows.push_back(std::move(row));
  if (!m_bItemCountPending) {
    m_bItemCountPending = true;
    SetTimer(kItemCountTimer, 200, nullptr);
  }
}

void C2MorvaFolderTreeView::OnItemDisplay(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* display = reinterpret_cast<NMLVDISPINFOW*>(header);
  LVITEMW& item = display->item;
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
  // Columns: sender, subject, date, attachments (the item id stays out of sight).
  static const int kShown[4] = {0, 1, 2, 4};
  const int column = item.iSubItem >= 0 && item.iSubItem < 4 ? kShown[item.iSubItem] : -1;
  const std::wstring text = column >= 0 ? ItemText(item.iItem, column) : std::wstring();
  // Copied within the list's buffer, cut if it must be.
  size_t n = text.size();
  if (n >= static_cast<size_t>(item.cchTextMax)) n = static_cast<size_t>(item.cchTextMax) - 1;
  if (n) wmemcpy(item.pszText, text.data(), n);
  item.pszText[n] = 0;
}

void C2MorvaFolderTreeView::OnItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* change = reinterpret_cast<NMLISTVIEW*>(header);
  if (!(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED) ||
      (change->uOldState & LVIS_SELECTED))
    return;
  if (change->iItem < 0 || change->iItem >= ItemCount()) return;
  // Address-book entries carry their whole text: it is the preview.
  if (m_itemRows[static_cast<size_t>(change->iItem)].kind == 4) {
    m_previewPane.ShowRtf(TextToRtf(ItemText(change->iItem, 0)));
    m_bPreviewShown = true;
    return;
  }
  const std::wstring id = ItemText(change->iItem, 3);
  SendMessage(WM_ITEM_SELECTED, reinterpret_cast<WPARAM>(id.c_str()), change->iItem);
}

void C2MorvaFolderTreeView::ShowItemPreview(const CItemPreviewRecord& r, const std::wstring&) {
  const std::wstring body = ReadField(r.bodyFilePath, 500);
  const std::string rtf = PreviewRtf(body, ReadField(r.text, ENG_LONG_TEXT_CHARS));
  if (IsHtmlBodyFile(body))
    m_previewPane.ShowHtmlFile(body, rtf);
  else
    m_previewPane.ShowRtf(rtf);
}

void C2MorvaFolderTreeView::ClearPreviewHeader() {}

void C2MorvaFolderTreeView::SetPreviewState(int state) {
  m_nPreviewState = state;
  m_previewPane.ShowRtf(TextToRtf(PreviewStateText(state)));
}

void C2MorvaFolderTreeView::SetPanesReady(bool ready) {
  // Today's panes take input whenever they are enabled.
  m_folderTree.EnableWindow(ready);
  m_itemList.EnableWindow(ready);
}

void C2MorvaFolderTreeView::ShowPreviewHalf(bool show) {
  if (show)
    m_splitListPreview.ShowSecondPane();
  else
    m_splitListPreview.HideSecondPane();
}

void C2MorvaFolderTreeView::RefreshPanes() {
  for (CWnd* w : {static_cast<CWnd*>(&m_folderTree), static_cast<CWnd*>(&m_itemList),
                  static_cast<CWnd*>(&m_previewPane)})
    if (w->GetSafeHwnd()) w->Invalidate(TRUE);
}
