/*
 * Shows a batch list as a grid grouped by mailbox, and fills in a mailbox's folders when its group
 * is opened. AddBatchRecordRow adds one row for each record; opening a group calls the owner back,
 * OpenMailbox prepares the row, StartEnumeration asks the engine, and OnFolderRecord turns its
 * answers into rows with check boxes. Mailbox numbers start at 1 and index m_mailboxes, m_opened
 * and m_folders, which keep the same length. A row finds its mailbox and folder through m_rowKeys,
 * and CopySelectionToFolderRecords finally collects the checked folders.
 */
#include "ReportGrid.h"

#include "BatchRecord.h"
#include "PipelineText.h"
#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridItemKinds.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/grid/DARAGridRow.h"

#include <algorithm>
#include <cwctype>
#include <iterator>

const wchar_t CReportGrid::kStateName[] = L"ReportGrid";

namespace {


struct CColumn {
  const wchar_t* caption;
  int width;
};
// An entry's position is its column number, so the order here must agree with the column constants
// of the class.
const CColumn kColumns[CReportGrid::kColumnCount] = {
    {L"", 20},
    {L"", 20},
    {L"Image", 20},
    {L"Mailbox Path", 700},
    {L"Mode", 200},
    {L"User Id", 200},
    {L"Password", 200},
    {L"Address", 200},
    {L"Port", 200},
    {L"Caching Mailbox Path", 200},
    {L"Remote Mailbox Path", 200},
    {L"Command Line", 200},
    {L"User Name", 200},
    {L"User Password", 200},
    {L"Computer Name / IP", 200},
    {L"Destination Path", 200},
    {L"Password", 200},
    {L"Exchange Server Name", 200},
    {L"Exchange Mailbox", 200},
    {L"Password", 200},
    {L"Domain", 200},
    {L"Save Archive", 200},
    {L"Archive Path", 200},
    {L"Folder ID (Temp)", 200},
    {L"Folder Type (Temp)", 200},
};

// The folder icons in their image order (139 heads the "Image" column), then the strip of bitmap 135.
const UINT kFolderIcons[] = {139, 138, 140, 141, 142, 143, 144, 145, 148, 149, 147, 250};
constexpr UINT kFolderStripBitmap = 135;
constexpr UINT kCellImagesBitmap = 241;
constexpr int kCellImageSize = 12;
constexpr COLORREF kTransparent = RGB(255, 0, 255);

// Record strings that hold passwords: the column chooser can show any column, so the
// cells never carry them.
bool IsPasswordField(int k) { return k == 2 || k == 9 || k == 12 || k == 15; }

// A null row or a missing cell is passed over, so callers can hand in the result of FindRow
// unchecked.
void SetText(CDARAGridRow* row, int column, const std::wstring& text, BOOL redraw = FALSE) {
  if (CDARAGridItem* item = row ? row->GetItem(column) : nullptr)
    item->SetValue(COleVariant(text.c_str()), redraw);
}

// Gives an empty string for a missing row or cell and for a value that is not a string.
std::wstring TextOf(const CDARAGridRow* row, int column) {
  CDARAGridItem* item = row ? row->GetItem(column) : nullptr;
  if (!item) return std::wstring();
  const VARIANT& value = item->GetValue();
  return value.vt == VT_BSTR && value.bstrVal ? std::wstring(value.bstrVal) : std::wstring();
}

}  // namespace

BEGIN_MESSAGE_MAP(CReportGrid, CDARAGridCtrl)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KEYDOWN()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CReportGrid::CReportGrid() = default;
// An engine still listing when the step goes is ended with the list.
CReportGrid::~CReportGrid() { m_engineLink.ShutdownEngine(); }

int CReportGrid::OnCreate(LPCREATESTRUCT create) {
  if (CDARAGridCtrl::OnCreate(create) == -1) return -1;
  // The images come before the columns, because the image column is inserted with a header image;
  // the columns come before LoadState, which arranges them.
  if (!CreateImageLists()) return -1;
  InsertColumns();
  SetOptionAndFlags(TRUE, 0xFFFFFFFF);
  SetHeaderOption(TRUE);
  SetRedrawOption(TRUE, TRUE);
  // The arrangement the operator left; the list is always grouped by mailbox, whatever was kept.
  LoadState(kStateName, 0);
  if (!m_columns.IsGroupColumn(kSummaryColumn)) AddGroupingColumn(0, kSummaryColumn);
  RecalcLayout();
  return 0;
}

void CReportGrid::OnDestroy() {
  // Saved before the base class handles the destruction, while the columns are still in place.
  SaveState(kStateName, 0);
  CDARAGridCtrl::OnDestroy();
}

// Fills the list only when it is empty, so a second call leaves the indices alone. The strip's
// images follow the icons: with 11 icons they start at index 11, with all 12 at index 12.
BOOL CReportGrid::LoadFolderImages(CImageList& list, size_t iconCount) {
  if (!list.GetSafeHandle() && !list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 4)) return FALSE;
  if (list.GetImageCount() == 0) {
    iconCount = std::min(iconCount, std::size(kFolderIcons));
    for (size_t i = 0; i < iconCount; ++i) {
      const UINT id = kFolderIcons[i];
      HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14));
      HICON icon = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0));
      // A missing icon leaves a blank place, so the later images keep their indices.
      if (icon) {
        list.Add(icon);
        ::DestroyIcon(icon);
      } else {
        list.SetImageCount(static_cast<UINT>(list.GetImageCount() + 1));
      }
    }
    CBitmap strip;
    if (strip.LoadBitmap(kFolderStripBitmap)) list.Add(&strip, kTransparent);
  }
  return TRUE;
}

BOOL CReportGrid::CreateImageLists() {
  // The batch list has no use for the document icon (250): the strip follows the eleventh icon.
  if (!LoadFolderImages(m_headerIcons, 11)) return FALSE;
  SetHeaderImageList(&m_headerIcons);
  // Without the strip the cells simply show no images.
  if (m_cellImages.GetSafeHandle() || m_cellImages.Create(kCellImagesBitmap, kCellImageSize, 0, kTransparent))
    SetImageList(&m_cellImages);
  return TRUE;
}

int CReportGrid::ImageOfFolderKind(int kind) {
  switch (kind) {
    case 13: return 5;   // checklist
    case 7: return 5;    // work in progress
    case 12: return 10;
    case 6: return 3;
    case 14: return 4;   // address book
    case 100: return 7;  // trash
    default: return 1;
  }
}

// Only the check, image and path columns start out visible. The others are hidden but still hold
// their values, and the summary column among them supplies the grouping.
void CReportGrid::InsertColumns() {
  for (int i = 0; i < kColumnCount; ++i) {
    InsertColumn(i, kColumns[i].caption, kColumns[i].width, i == kImageColumn ? 0 : -1);
    if (i == kCheckColumn || i == kImageColumn || i == kPathColumn)
      SetColumnOption(i, TRUE);
    else
      SetColumnVisible(i, FALSE);
  }
  AddGroupingColumn(0, kSummaryColumn);
}

// Returns the entry's position plus one, so the first key is 1 and a row with data 0 has none.
// Entries are not taken out when a row is removed, since that would shift the positions other rows
// hold; only Clear empties the table.
DWORD_PTR CReportGrid::NewRowKey(int number, int index) {
  // A row's data names its entry in the table: no number is packed into bits that a 32-bit
  // build would run out of.
  m_rowKeys.push_back({number, index});
  return static_cast<DWORD_PTR>(m_rowKeys.size());
}

// Data outside the table gives {0, 0}, which belongs to no mailbox because their numbers start at
// 1.
CReportGrid::CRowKey CReportGrid::RowKey(const CDARAGridRow* row) const {
  const DWORD_PTR data = row ? row->GetData() : 0;
  return data >= 1 && data <= m_rowKeys.size() ? m_rowKeys[data - 1] : CRowKey{0, 0};
}

// A group row has no key of its own and takes the number of its first sub-row that is not a group;
// 0 means that there is none.
int CReportGrid::MailboxOfRow(const CDARAGridRow* row) const {
  if (!row) return 0;
  if (row->IsAutoGroup()) {
    for (const CDARAGridRow* sub : row->m_subRows)
      if (!sub->IsAutoGroup()) return MailboxOfRow(sub);
    return 0;
  }
  return RowKey(row).number;
}

// Sorting by number puts mailbox 2 before mailbox 10, which a comparison of their summaries as
// text would turn round. GetRowGroupText leads from the number back to the summary.
int CReportGrid::GetRowSortNumber(const CDARAGridRow* row, int column) const {
  if (column != kSummaryColumn || !row || row->IsAutoGroup()) return -1;
  int number = MailboxOfRow(row);
  return number > 0 ? number : -1;
}

CString CReportGrid::GetRowGroupText(int number, int column) const {
  if (column != kSummaryColumn || number < 1 || number > static_cast<int>(m_mailboxes.size())) return CString();
  return CString(m_mailboxes[number - 1].summary.c_str());
}

void CReportGrid::Clear() {
  // An open edit is ended before the rows go, and the key table is emptied only after them, since
  // their data points into it.
  EndEditItem(FALSE);
  RemoveAll();
  m_mailboxes.clear();
  m_opened.clear();
  m_folders.clear();
  m_nCurrentMailbox = 0;
  m_rowKeys.clear();
  m_nRowNumber = 0;
  if (GetSafeHwnd()) RecalcLayout();
}

// The number must already have its entry in m_mailboxes. Folder rows get the mailbox's summary and
// record fields too, and the summary is what puts them in the same group.
CDARAGridRow* CReportGrid::NewRow(int number, DWORD_PTR data) {
  CDARAGridRow* row = CreateRow(kColumnCount);
  row->SetData(data);
  const CMailbox& mailbox = m_mailboxes[number - 1];
  SetText(row, kSummaryColumn, mailbox.summary);
  for (int k = 0; k < 19; ++k) SetText(row, kFirstRecordColumn + k, mailbox.fields[k]);
  if (CDARAGridItem* path = row->GetItem(kPathColumn)) path->AllowEdit(FALSE);
  return row;
}

void CReportGrid::AddBatchRecordRow(int number, const CBatchRecord& record, const std::wstring& status, int image) {
  if (number < 1) return;
  // The three tables grow together: number 3 on an empty list makes three entries, of which this
  // call fills the last.
  if (static_cast<int>(m_mailboxes.size()) < number) {
    m_mailboxes.resize(number);
    m_opened.resize(number, false);
    m_folders.resize(number);
  }
  CMailbox& mailbox = m_mailboxes[number - 1];
  mailbox.summary = record.GetConnectionSummary(number);
  for (int k = 0; k < 19; ++k) {
    std::wstring value = CBatchRecord::GetFieldByColumn(&record, k);
    // An empty password stays empty, so the list still tells whether one was given.
    mailbox.fields[k] = IsPasswordField(k) && !value.empty() ? L"****" : value;
  }
  // Index 0 marks the mailbox's own row. Nothing is laid out here; FinishLoading does that once
  // after the last record.
  CDARAGridRow* row = NewRow(number, NewRowKey(number, 0));
  SetText(row, kPathColumn, status);
  if (CDARAGridItem* icon = row->GetItem(kImageColumn)) icon->SetImage(image, FALSE);
  AddRow(row, FALSE);
}

void CReportGrid::FinishLoading() {
  // Set even when there is no window yet, so the display is still marked for rebuilding.
  m_rebuildDisplay = TRUE;
  if (!GetSafeHwnd()) return;
  RecalcRowRects();
  RecalcLayout();
  Invalidate();
}

// Index 0 finds the mailbox's own row. The first folder reported is shown on that row, so use
// FolderRow to look up a folder by its number.
CDARAGridRow* CReportGrid::FindRow(int number, int index) const {
  for (CDARAGridRow* row : m_allRows) {
    const CRowKey key = RowKey(row);
    if (key.number == number && key.index == index) return row;
  }
  return nullptr;
}

CDARAGridRow* CReportGrid::GroupRowOf(int number) const {
  CDARAGridRow* row = FindRow(number, 0);
  return row ? row->m_pGroupRow : nullptr;
}

// Once folders are listed, this cell holds the first folder's path in place of a status.
std::wstring CReportGrid::MailboxStatus(int number) const {
  return TextOf(FindRow(number, 0), kPathColumn);
}

void CReportGrid::SetMailboxStatus(int number, const std::wstring& status) {
  SetText(FindRow(number, 0), kPathColumn, status, GetSafeHwnd() != nullptr);
}

// Each new folder goes in front of the mailbox's earlier rows, so the latest one stands on top and
// the mailbox's own row stays last.
void CReportGrid::AddFolderRow(int number, int index, const std::wstring& path, const std::wstring& name, int kind,
                               int image) {
  if (number < 1 || number > static_cast<int>(m_mailboxes.size()) || index < 1) return;
  CDARAGridRow* row = NewRow(number, NewRowKey(number, index));
  row->ReplaceItem(kCheckColumn, new CDARAGridCheckItem(TRUE), FALSE);
  SetText(row, kPathColumn, path);
  SetText(row, kFolderNameColumn, name);
  SetText(row, kFolderKindColumn, std::to_wstring(kind));
  if (CDARAGridItem* icon = row->GetItem(kImageColumn)) icon->SetImage(image, FALSE);
  // Rows of one mailbox show in the order they stand in the list: going in before the
  // mailbox's first row, the folder shows directly under its group's caption.
  const auto first = std::find_if(m_allRows.begin(), m_allRows.end(),
                                  [&](const CDARAGridRow* r) { return RowKey(r).number == number; });
  if (first == m_allRows.end()) {
    AddRow(row, FALSE);
  } else if (first == m_allRows.begin()) {
    // The grid inserts only after a row: the list's first row goes in last
    // and is moved to the front.
    AddRow(row, FALSE);
    // Moves the last row to the front and the others down by one: A, B, C, new becomes new, A, B,
    // C.
    std::rotate(m_allRows.begin(), m_allRows.end() - 1, m_allRows.end());
  } else {
    InsertRowAfter(static_cast<int>(first - m_allRows.begin()) - 1, row, FALSE);
  }
  FinishLoading();
}

void CReportGrid::RemoveFolderRows(int number) {
  // The rows are collected first because removing them changes the list being walked. The
  // mailbox's own row has index 0 and stays.
  std::vector<CDARAGridRow*> doomed;
  for (CDARAGridRow* row : m_allRows)
    if (RowKey(row).index > 0 && RowKey(row).number == number) doomed.push_back(row);
  if (doomed.empty()) return;
  EndEditItem(FALSE);
  for (CDARAGridRow* row : doomed) RemoveRow(row, FALSE);
  FinishLoading();
}

// A row has a check item only while it stands for a folder, so this also tells whether the
// mailbox's own row shows its first folder.
bool CReportGrid::HasCheckBox(const CDARAGridRow* row) {
  return row && dynamic_cast<CDARAGridCheckItem*>(row->GetItem(kCheckColumn)) != nullptr;
}

// Folder 1 normally sits on the mailbox's own row, whose key has index 0; later folders have rows
// under their own index, from 2 up.
CDARAGridRow* CReportGrid::FolderRow(int number, int index) const {
  if (index < 1) return nullptr;
  CDARAGridRow* own = FindRow(number, 0);
  if (index == 1 && HasCheckBox(own)) return own;
  return FindRow(number, index);
}

// Starts the folder count afresh, so the next folder reported goes to the mailbox's own row.
void CReportGrid::SetCurrentMailbox(int number) {
  m_nCurrentMailbox = number;
  m_bFirstFolderPending = true;
  m_nFoldersOfCurrent = 0;
}

// Opening a mailbox again discards its earlier rows and records before the new listing. It counts
// as opened from here on, even before a folder arrives; a failed start takes that back through
// ForgetCurrentMailbox.
void CReportGrid::OpenMailbox(int number) {
  if (number < 1 || number > static_cast<int>(m_mailboxes.size())) return;
  RemoveFolderRows(number);
  ResetMailboxRow(number, L"Enumerating Folders...");
  SetCurrentMailbox(number);
  m_folders[number - 1].clear();
  m_opened[number - 1] = true;
  // One mailbox is listed at a time: the list takes no clicks or keys until the listing ends.
  if (GetSafeHwnd()) EnableWindow(FALSE);
}

// Passing true does not disable the list, as OpenMailbox has done so already; passing false is
// what gives it back to the operator.
void CReportGrid::SetEnumerating(bool enumerating) {
  m_bEnumerating = enumerating;
  if (!enumerating && GetSafeHwnd()) EnableWindow(TRUE);
}

bool CReportGrid::StartEnumeration(const pipeline::CEngineLoginParams& params) {
  if (m_nCurrentMailbox < 1) return false;
  // Set before the request: the engine may answer while it is being sent.
  m_bEnumerating = true;
  if (GetSafeHwnd()) SetTimer(kWatchTimer, 1000, nullptr);
  if (m_engineLink.ConnectAndListFolders(params)) return true;
  // The timer and the engine are stopped first, then the list is enabled again. The current number
  // survives ForgetCurrentMailbox, so the row can still be found for the message.
  StopEnumeration();
  SetEnumerating(false);
  ForgetCurrentMailbox();
  // The mailbox's row says so and loses its folder name.
  CDARAGridRow* row = FindRow(m_nCurrentMailbox, 0);
  SetText(row, kPathColumn, L"Cannot communicate with the service.");
  SetText(row, kFolderNameColumn, L"");
  FinishLoading();
  return false;
}

void CReportGrid::StopEnumeration() {
  if (GetSafeHwnd()) KillTimer(kWatchTimer);
  m_engineLink.ShutdownEngine();
}

// Clears the opened mark and the folder records but leaves the rows, so a failed mailbox no longer
// counts in HasChosenFolders by its mark.
void CReportGrid::ForgetCurrentMailbox() {
  if (m_nCurrentMailbox < 1 || m_nCurrentMailbox > static_cast<int>(m_opened.size())) return;
  m_opened[m_nCurrentMailbox - 1] = false;
  m_folders[m_nCurrentMailbox - 1].clear();
}

bool CReportGrid::IsMailboxOpened(int number) const {
  return number >= 1 && number <= static_cast<int>(m_opened.size()) && m_opened[number - 1];
}

namespace {
// The sizes are compared first, since std::equal would otherwise read past the end of a shorter
// second string.
bool SameTextAnyCase(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
           return std::towupper(x) == std::towupper(y);
         });
}
}  // namespace

bool CReportGrid::IsMailboxOpened(const std::wstring& summary) const {
  // The whole summary names the mailbox: "1. ..." is not a part of "11. ...".
  for (size_t n = 0; n < m_mailboxes.size(); ++n)
    if (m_opened[n] && SameTextAnyCase(m_mailboxes[n].summary, summary)) return true;
  return false;
}

bool CReportGrid::HasChosenFolders() const {
  // An opened mailbox counts even with every box cleared: the run then takes none of its folders.
  if (std::find(m_opened.begin(), m_opened.end(), true) != m_opened.end()) return true;
  return std::any_of(m_allRows.begin(), m_allRows.end(), [](const CDARAGridRow* row) {
    auto* check = dynamic_cast<CDARAGridCheckItem*>(row->GetItem(kCheckColumn));
    return check && check->IsChecked();
  });
}

// Record i belongs to folder number i + 1, so folders[0] is checked on the mailbox's own row and
// folders[1] on the row with index 2. This holds as long as folders arrive through the overload
// that stores the record. Results are added to what the two containers already hold, and the
// search ends at the first opened mailbox with this summary.
void CReportGrid::CopySelectionToFolderRecords(const std::wstring& summary, std::list<CFolderRecord>& folderRecords,
                                               std::vector<std::wstring>& folderPaths) const {
  for (size_t n = 0; n < m_mailboxes.size(); ++n) {
    if (!m_opened[n] || !SameTextAnyCase(m_mailboxes[n].summary, summary)) continue;
    const int number = static_cast<int>(n) + 1;
    const std::vector<CFolderRecord>& folders = m_folders[n];
    for (size_t i = 0; i < folders.size(); ++i) {
      if (!IsFolderChecked(number, static_cast<int>(i) + 1)) continue;
      folderRecords.push_back(folders[i]);
      folderPaths.push_back(pipeline::ReadField(folders[i].path, 1000));
    }
    return;
  }
}

// A number out of range gives a shared empty list. Do not keep the reference across
// AddBatchRecordRow or Clear, which can resize or empty the table behind it.
const std::vector<CFolderRecord>& CReportGrid::FoldersOf(int number) const {
  static const std::vector<CFolderRecord> none;
  return number >= 1 && number <= static_cast<int>(m_folders.size()) ? m_folders[number - 1] : none;
}

void CReportGrid::OnFolderRecord(const CFolderRecord& record) {
  if (m_nCurrentMailbox < 1 || m_nCurrentMailbox > static_cast<int>(m_folders.size())) return;
  const std::wstring path = pipeline::ReadField(record.path, 1000);
  const std::wstring key = pipeline::ReadField(record.folderKey, ENG_FOLDER_KEY_CHARS);
  std::vector<CFolderRecord>& folders = m_folders[m_nCurrentMailbox - 1];
  // A folder the engine reports twice is listed once.
  for (const CFolderRecord& known : folders)
    if (pipeline::ReadField(known.path, 1000) == path &&
        pipeline::ReadField(known.folderKey, ENG_FOLDER_KEY_CHARS) == key)
      return;
  folders.push_back(record);
  OnFolderRecord(path, key, record.kind);
}

void CReportGrid::OnFolderRecord(const std::wstring& path, const std::wstring& name, int kind) {
  if (m_nCurrentMailbox < 1) return;
  // The first folder makes the count 1 and fills the mailbox's own row; the second makes it 2 and
  // gets a new row with index 2.
  ++m_nFoldersOfCurrent;
  if (m_bFirstFolderPending) {
    m_bFirstFolderPending = false;
    UpdateMailboxRow(path, name, kind, true);
  } else {
    AddFolderRow(m_nCurrentMailbox, m_nFoldersOfCurrent, path, name, kind, ImageOfFolderKind(kind));
  }
}

// Turns the mailbox's own row into a folder's row. A kind of -1 leaves the icon as it is, though
// the kind column still receives the number.
void CReportGrid::UpdateMailboxRow(const std::wstring& text, const std::wstring& name, int kind, bool addCheckBox) {
  CDARAGridRow* row = FindRow(m_nCurrentMailbox, 0);
  if (!row) return;
  if (kind != -1)
    if (CDARAGridItem* icon = row->GetItem(kImageColumn)) icon->SetImage(ImageOfFolderKind(kind), FALSE);
  if (addCheckBox) row->ReplaceItem(kCheckColumn, new CDARAGridCheckItem(TRUE), FALSE);
  SetText(row, kPathColumn, text);
  SetText(row, kFolderNameColumn, name);
  SetText(row, kFolderKindColumn, std::to_wstring(kind));
  FinishLoading();
}

// Undoes UpdateMailboxRow. If the check box stayed, FolderRow would go on taking this row for
// folder 1 and FolderRowCount would count it.
void CReportGrid::ResetMailboxRow(int number, const std::wstring& status) {
  CDARAGridRow* row = FindRow(number, 0);
  if (!row) return;
  EndEditItem(FALSE);
  if (HasCheckBox(row)) row->ReplaceItem(kCheckColumn, new CDARAGridItem, FALSE);
  if (CDARAGridItem* icon = row->GetItem(kImageColumn)) icon->SetImage(kMailboxImage, FALSE);
  SetText(row, kPathColumn, status);
  SetText(row, kFolderNameColumn, L"");
  SetText(row, kFolderKindColumn, L"");
  FinishLoading();
}

// A folder without a row, or a row without a check box, counts as not checked.
bool CReportGrid::IsFolderChecked(int number, int index) const {
  CDARAGridRow* row = FolderRow(number, index);
  auto* check = row ? dynamic_cast<CDARAGridCheckItem*>(row->GetItem(kCheckColumn)) : nullptr;
  return check && check->IsChecked();
}

// Counts by check box and not by index, so the mailbox's own row is included once it shows a
// folder.
int CReportGrid::FolderRowCount(int number) const {
  return static_cast<int>(std::count_if(m_allRows.begin(), m_allRows.end(), [&](const CDARAGridRow* row) {
    return RowKey(row).number == number && HasCheckBox(row);
  }));
}

// Asks the owner to open the mailbox only for a group that is expanded at this moment, so
// collapsing a group starts no listing.
void CReportGrid::OpenCurrentGroup() {
  CDARAGridRow* row = GetCurSel();
  if (!row || !row->IsAutoGroup() || !row->IsExpanded() || !m_onOpenMailbox) return;
  int number = MailboxOfRow(row);
  if (number > 0) m_onOpenMailbox(number);
}

void CReportGrid::OnLButtonDown(UINT flags, CPoint point) {
  // The base class goes first, so the selection and the group's expanded state are already those
  // after the click. The hit test then rules out a click beside the rows, which would otherwise
  // open the group still selected.
  CDARAGridCtrl::OnLButtonDown(flags, point);
  CDARAGridItemID id;
  CDARAGridItem* item = nullptr;
  CDARAGridRow* row = HitTest(point, id, item);
  if (row && row == GetCurSel()) OpenCurrentGroup();
}

// Handled like a single click, again after the base class has acted on it.
void CReportGrid::OnLButtonDblClk(UINT flags, CPoint point) {
  CDARAGridCtrl::OnLButtonDblClk(flags, point);
  CDARAGridItemID id;
  CDARAGridItem* item = nullptr;
  CDARAGridRow* row = HitTest(point, id, item);
  if (row && row == GetCurSel()) OpenCurrentGroup();
}

void CReportGrid::OnTimer(UINT_PTR id) {
  if (id != kWatchTimer) {
    CDARAGridCtrl::OnTimer(id);
    return;
  }
  // SetEnumerating(false) leaves the timer and the engine running; the next tick, at most about a
  // second later, finds the flag cleared and ends both.
  if (!m_bEnumerating) {
    StopEnumeration();
    return;
  }
  if (m_onWatchEnumeration) m_onWatchEnumeration();
}

void CReportGrid::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  CDARAGridRow* before = GetCurSel();
  CDARAGridCtrl::OnKeyDown(key, repeat, flags);
  // Opens a group only when the key moved the selection. The earlier row is compared by address
  // and not read, as the base class may have changed the rows meanwhile.
  if (GetCurSel() != before) OpenCurrentGroup();
}
