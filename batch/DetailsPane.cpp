/*
 * Shows one batch record in a property grid and writes the edited values back to the record list.
 * OnShowRecord takes a row number but remembers the record's id, and fills one grid item for each
 * column; OnSaveRecord finds the row that holds that id now and stores all the values together.
 * The grid items, the layout table and CBatchRow share one column index, so their order must
 * agree. The mode and the archive flag decide which items are read-only, both when a record is
 * shown and when the operator changes either one. A record list must have been set before a record
 * can be shown.
 */
#include "DetailsPane.h"

#include "BatchIds.h"
#include "BatchPrompts.h"
#include "MainFrame.h"
#include "RecordRows.h"
#include "cmdbars/common/GlobalData.h"

IMPLEMENT_DYNCREATE(CMorvaFileReport, CView)

BEGIN_MESSAGE_MAP(CMorvaFileReport, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_MESSAGE(UWM_SHOW_RECORD, OnShowRecord)
  ON_MESSAGE(PGWM_NOTIFY, OnGridNotify)
  ON_BN_CLICKED(IDC_SAVE_RECORD, OnSaveRecord)
END_MESSAGE_MAP()

namespace {
enum { colMode = 0, colPassword = 2, colSharePassword = 9, colArchiveFlag = 12, colArchivePath = 13 };

// One entry for each column, in column order. The first entry must name a category, because
// OnCreate adds each item to the category opened last.
struct Layout {
  const wchar_t* category;  // a new category starts here
  const wchar_t* caption;
} const kLayout[kBatchFieldCount] = {
    {L"GroupWise Properties", L"Mode"},
    {nullptr, L"User Id"},
    {nullptr, L"Password"},
    {nullptr, L"Address"},
    {nullptr, L"Port"},
    {nullptr, L"Caching Mailbox Path"},
    {nullptr, L"Remote Mailbox Path"},
    {nullptr, L"Command Line"},
    {L"GroupWise Remote login ", L"User Name"},
    {nullptr, L"User Password"},
    {nullptr, L"Computer Name/IP"},
    {L"MBOX File Location", L"Destination Path:"},
    {L"Groupwise Archive Properties", L"Save Archive"},
    {nullptr, L"Archive Path"},
};

// A password shows as the list shows it: masked when set, "<Empty>" (or nothing) when not, so
// that the operator sees whether one is there. Typing is always masked.
class CBatchPasswordItem : public CTKPPropertyGridItem {
 public:
  CBatchPasswordItem(LPCWSTR caption, int column) : CTKPPropertyGridItem(caption), m_nColumn(column) {}
  // The mask is worked out from the value on every set: it goes on when the display text differs
  // from the raw value, and off when the two are equal.
  void SetValue(LPCWSTR value) override {
    CTKPPropertyGridItem::SetValue(value);
    SetPasswordMask(RecordRows::DisplayText(m_nColumn, value ? value : L"") != (value ? value : L""));
  }
  BOOL OnRequestEdit() override {
    if (!CTKPPropertyGridItem::OnRequestEdit()) return FALSE;
    SetPasswordMask(TRUE);
    // The edit shows on the selected row before it takes the keyboard: typing in it is masked
    // from here on.
    CTKPPropertyGridInplaceEdit* edit = GetInplaceEdit();
    // The edit control is touched only when it has a window and is serving this item.
    if (edit->GetSafeHwnd() && edit->GetItem() == this) {
      edit->SendMessage(EM_SETPASSWORDCHAR, GetPasswordChar(), 0);
      edit->Invalidate();
    }
    return TRUE;
  }
  void OnCancelEdit() override {
    // Setting the item's own value again recomputes the mask that OnRequestEdit forced on, so a
    // blank password is readable again after a cancelled edit.
    SetValue(GetValue());
    CTKPPropertyGridItem::OnCancelEdit();
  }
  BOOL OnAfterEdit(CString& text) override {
    BOOL keep = CTKPPropertyGridItem::OnAfterEdit(text);
    if (!keep || text == GetValue()) SetValue(GetValue());  // no change follows to set the mask back
    return keep;
  }

 private:
  int m_nColumn;
};

// Read-only by mode over the eight "GroupWise Properties" items (columns 0 to 7).
struct ModeRule {
  const wchar_t* mode;
  // Column numbers to lock; -1 fills the unused places. For "Online" columns 5, 6 and 7 are locked
  // (both mailbox paths and the command line), which leaves user id, password, address and port
  // open.
  int readOnly[5];
} const kModeRules[] = {
    {L"Online", {5, 6, 7, -1, -1}},
    {L"Caching Mailbox Path", {3, 4, 6, 7, -1}},
    {L"Remote Mailbox Path", {1, 3, 4, 5, 7}},
    {L"Command Line (for advance migration)", {3, 4, 5, 6, -1}},
};
}  // namespace

CMorvaFileReport::CMorvaFileReport() = default;
CMorvaFileReport::~CMorvaFileReport() = default;

void CMorvaFileReport::ReadOnlyColumnsForMode(const CString& mode, bool readOnly[8]) {
  // The caller's array may be uninitialised, as it is in ApplyMode, so all eight entries are set
  // before a rule is looked for.
  for (int c = 0; c < 8; ++c) readOnly[c] = false;
  for (const ModeRule& rule : kModeRules) {
    if (mode != rule.mode) continue;
    for (int c : rule.readOnly)
      if (c >= 0) readOnly[c] = true;
  }
}

int CMorvaFileReport::OnCreate(LPCREATESTRUCT create) {
  if (CView::OnCreate(create) == -1) return -1;
  CTKGlobalData& global = CTKGlobalData::Get();
  m_wndCaption.Create(this, L"Record Details", 2, WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, CRect(0, 0, 50, 30),
                      IDC_PANE_CAPTION);
  m_wndCaption.ModifyCaptionStyle(4, &global.m_fontBold);
  if (m_wndGrid.Create(CRect(0, 0, 200, 200), this, IDC_PROPERTY_GRID, 0)) {
    m_wndGrid.SetVariableItemsHeight(TRUE);
    CTKPPropertyGridView* view = m_wndGrid.GetGridView();
    // The rows are built once, when every item is in.
    view->LockUpdate();
    view->AddCategory(L"Properties");
    CTKPPropertyGridItem* category = nullptr;
    for (int c = 0; c < kBatchFieldCount; ++c) {
      if (kLayout[c].category) {
        // A category is expanded once its items are in, that is when the next one starts; the last
        // one is expanded after the loop.
        if (category) category->Expand();
        category = view->AddCategory(kLayout[c].category);
      }
      // The file keeps passwords as gwmbox reads them; the screen does not show them.
      bool password = c == colPassword || c == colSharePassword;
      m_items[c] = category->AddChildItem(password ? new CBatchPasswordItem(kLayout[c].caption, c)
                                                   : new CTKPPropertyGridItem(kLayout[c].caption));
    }
    category->Expand();
    // The drop-down offers the very strings that ReadOnlyColumnsForMode compares with, so a mode
    // picked from it always finds its rule.
    for (const ModeRule& rule : kModeRules) m_items[colMode]->AddConstraint(rule.mode);
    m_items[colArchiveFlag]->AddConstraint(L"YES");
    m_items[colArchiveFlag]->AddConstraint(L"NO");
    for (int c : {int(colMode), int(colArchiveFlag)}) {
      m_items[c]->SetFlags(pgiHasEdit | pgiHasComboButton);
      m_items[c]->SetConstraintEdit(TRUE);
    }
    view->UnlockUpdate();
  }
  m_btnSave.Create(L"Save", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(0, 0, 20, 20), this, IDC_SAVE_RECORD);
  m_btnSave.SetXButtonStyle(0x40, TRUE);
  m_btnSave.SetFont(&global.m_fontBold);
  m_btnSave.SetIcon(CSize(16, 16), 136, 136);
  m_btnSave.SetColorFace(RGB(193, 210, 238));
  // Nothing can be edited or saved until OnShowRecord brings a valid row and enables both
  // controls.
  if (m_wndGrid.GetSafeHwnd()) m_wndGrid.EnableWindow(FALSE);
  m_btnSave.EnableWindow(FALSE);
  return 0;
}

// The caption takes the top 30 pixels and the grid ends 130 above the bottom, where the button and
// the picture go. With cy = 600 the grid covers 30 to 470 and the button 490 to 520. The handles
// are checked because a child may have no window, for instance when the grid could not be created.
void CMorvaFileReport::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  if (m_wndCaption.GetSafeHwnd()) m_wndCaption.MoveWindow(0, 0, cx, 30);
  if (m_wndGrid.GetSafeHwnd()) m_wndGrid.MoveWindow(0, 30, cx, cy - 160);
  if (m_btnSave.GetSafeHwnd()) m_btnSave.MoveWindow(cx / 2 - 60, cy - 110, 120, 30);
}

void CMorvaFileReport::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // The same 130 pixels that OnSize leaves free under the grid; the two numbers must change
  // together.
  CRect bottom(client.left, client.bottom - 130, client.right, client.bottom);
  dc->FillSolidRect(&bottom, RGB(255, 255, 255));
  CBitmap picture;
  if (!picture.LoadBitmap(146)) return;
  BITMAP info = {};
  picture.GetBitmap(&info);
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CBitmap* old = memory.SelectObject(&picture);
  dc->BitBlt((client.Width() - info.bmWidth) / 2, client.bottom - 10 - info.bmHeight, info.bmWidth, info.bmHeight,
             &memory, 0, 0, SRCCOPY);
  // The picture must not be selected into a device context when it is deleted at the end of the
  // function.
  memory.SelectObject(old);
}

// The row is looked up by record id on each call and never kept, since rows can move between
// showing and saving.
int CMorvaFileReport::GetShownRow() const {
  return m_pRecordList ? RecordRows::FindRecord(*m_pRecordList, m_nShownRecord) : -1;
}

void CMorvaFileReport::SetItemText(int column, LPCWSTR text) {
  if (m_items[column]) m_items[column]->SetValue(text);
}

void CMorvaFileReport::ApplyMode(const CString& mode) {
  bool readOnly[8];
  ReadOnlyColumnsForMode(mode, readOnly);
  for (int c = 0; c < 8; ++c)
    if (m_items[c]) m_items[c]->SetReadOnly(readOnly[c]);
}

// Only the exact text "YES" opens the archive path; an empty flag or another spelling leaves it
// read-only.
void CMorvaFileReport::ApplyArchive(const CString& saveArchive) {
  if (m_items[colArchivePath]) m_items[colArchivePath]->SetReadOnly(saveArchive != L"YES");
}

// A row out of range, or a missing list, empties the items, sets the record id to 0 and disables
// the pane. A valid row with shown equal to 0 still fills the items, but they cannot be edited or
// saved.
LRESULT CMorvaFileReport::OnShowRecord(WPARAM wParam, LPARAM shown) {
  int row = static_cast<int>(wParam);
  bool valid = m_pRecordList && row >= 0 && row < RecordRows::Count(*m_pRecordList);
  if (!valid) row = -1;
  bool enable = shown != 0 && valid;
  if (m_wndGrid.GetSafeHwnd()) {
    // An edit still open belongs to the record shown before, so it is ended before the new values
    // go in.
    m_wndGrid.GetGridView()->EndEdit(FALSE);
    m_wndGrid.EnableWindow(enable);
  }
  m_btnSave.EnableWindow(enable);
  m_nShownRecord = row >= 0 ? RecordRows::RecordIdAt(*m_pRecordList, row) : 0;
  CBatchRow record = row >= 0 ? RecordRows::Get(*m_pRecordList, row) : CBatchRow();
  for (int c = 0; c < kBatchFieldCount; ++c) SetItemText(c, record[c].c_str());
  // Setting the items brings no change notification, so OnGridNotify does not run here and the
  // read-only states must be applied by hand.
  ApplyArchive(record[colArchiveFlag].c_str());
  ApplyMode(record[colMode].c_str());
  return 1;
}

LRESULT CMorvaFileReport::OnGridNotify(WPARAM code, LPARAM lParam) {
  auto* item = reinterpret_cast<CTKPPropertyGridItem*>(lParam);
  // Locks follow the operator's change at once: picking "Caching Mailbox Path" as the mode locks
  // columns 3, 4, 6 and 7 and frees the rest of the first eight.
  if (code == PGN_VALUECHANGED && item) {
    if (item == m_items[colMode]) {
      m_items[11]->SetReadOnly(FALSE);
      ApplyMode(item->GetValue());
    } else if (item == m_items[colArchiveFlag]) {
      ApplyArchive(item->GetValue());
    }
  }
  if (code == PGN_VALUECHANGED || code == PGN_DBLCLK || code == PGN_RCLICK || code == PGN_LINKCLICK)
    m_wndGrid.Invalidate();
  return 0;
}

void CMorvaFileReport::OnSaveRecord() {
  CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
  if (frame) frame->m_bModified = 1;
  // The row of the record the values came from: the selection may have moved to another
  // record since, and rows may have been added above it.
  int row = GetShownRow();
  // The row is -1 when the record has left the list, and the items are null when the grid could
  // not be created; in both cases there is nothing to store.
  if (row < 0 || !m_items[0]) return;
  m_wndGrid.RefreshView();
  CBatchRow record;
  for (int c = 0; c < kBatchFieldCount; ++c) record[c] = static_cast<const wchar_t*>(m_items[c]->GetValue());
  // An archive path has no meaning with "NO", so it is not stored even if the item still shows
  // one.
  if (record[colArchiveFlag] == L"NO") record[colArchivePath].clear();
  // Every value is checked before the row is touched, so a record is stored whole or not at all.
  // The first value that cannot be stored is named by its caption, and the grid keeps what was
  // typed.
  for (int c = 0; c < kBatchFieldCount; ++c) {
    std::wstring why = BatchMigrationFile::CheckStorable(record[c]);
    if (!why.empty()) {
      BatchPrompts().Ask(this, std::wstring(L"The value of \"") + kLayout[c].caption + L"\" cannot be saved: " + why + L".",
                         MB_OK | MB_ICONERROR);
      return;
    }
  }
  RecordRows::Set(*m_pRecordList, row, record);
  // The row is written anew: it does not keep its selection.
  if (m_pRecordList->GetSafeHwnd()) m_pRecordList->SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
}
