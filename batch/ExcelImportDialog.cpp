#include "ExcelImportDialog.h"

#include <richedit.h>

#include <algorithm>

#include "BatchIds.h"
#include "BatchPrompts.h"
#include "RecordRows.h"
#include "classlib/ControlsCommon.h"

namespace {
// Posted once the dialog is made: the reading starts when the dialog shows.
const UINT WM_START_READING = WM_APP + 41;
// The progress moves, and the operator's clicks are taken, every this many rows.
const size_t kRowsPerProgressStep = 100;
}  // namespace

BEGIN_MESSAGE_MAP(CExcelImportDialog, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_DESTROY()
  ON_NOTIFY(NM_CUSTOMDRAW, IDC_IMPORT_LIST, OnCustomDraw)
  ON_NOTIFY(LVN_GETDISPINFOW, IDC_IMPORT_LIST, OnGetDispInfo)
  ON_NOTIFY(NM_DBLCLK, IDC_IMPORT_LIST, OnDoubleClick)
  ON_MESSAGE(WM_START_READING, OnStartReading)
END_MESSAGE_MAP()

namespace {
const wchar_t* const kImportHeadings[kBatchFieldCount] = {
    L"mode",      L"User ID",          L"Password",         L"Address",       L"Port",
    L"Caching Mailbox Path", L"Remote Mailbox Path", L"Command Line (for advance migration)", L"User Name",
    L"User Password", L"Computer Name/IP", L"Destination Path", L"Save Archive", L"Archive Path"};
}

CExcelImportDialog::CExcelImportDialog() : CDialog(IDD_EXCEL_IMPORT) {}
CExcelImportDialog::~CExcelImportDialog() = default;

BOOL CExcelImportDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (HICON icon = static_cast<HICON>(LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_BATCH_MAIN), IMAGE_ICON,
                                                 16, 16, 0)))
    SetIcon(icon, FALSE);
  m_listImport.SubclassDlgItem(IDC_IMPORT_LIST, this);
  m_editReport.SubclassDlgItem(IDC_IMPORT_REPORT, this);
  m_listImport.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  RecordRows::AddColumns(m_listImport, kImportHeadings);
  if (m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 0)) {
    CBitmap strip;
    if (strip.LoadBitmap(IDB_STATUS_IMAGES)) m_images.Add(&strip, RGB(0, 0, 0));
    m_listImport.SetImageList(&m_images, LVSIL_SMALL);
  }

  // Where the report comes: the reading's progress meanwhile.
  CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFTNOWORDWRAP, 0, 0, 0, 0, m_hWnd,
                  reinterpret_cast<HMENU>(IDC_IMPORT_READING_TEXT), AfxGetInstanceHandle(), nullptr);
  CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | PBS_SMOOTH, 0, 0, 0, 0, m_hWnd,
                  reinterpret_cast<HMENU>(IDC_IMPORT_READING), AfxGetInstanceHandle(), nullptr);
  if (CWnd* text = GetDlgItem(IDC_IMPORT_READING_TEXT)) text->SetFont(GetFont());
  CRect client;
  GetClientRect(&client);
  Layout(client.Width(), client.Height());
  ShowReading(true);
  PostMessage(WM_START_READING);
  return TRUE;
}

LRESULT CExcelImportDialog::OnStartReading(WPARAM, LPARAM) {
  // Shown first: a large sheet takes a while, and the operator sees it go and can stop it.
  ShowWindow(SW_SHOW);
  UpdateWindow();
  if (!ReadSheet()) return 0;
  ShowRowsAndReport();
  return 0;
}

bool CExcelImportDialog::ReadSheet() {
  m_bReading = true;
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  m_reader.SetPath(m_strPath);
  const bool read = m_reader.Load(m_rows, [this](size_t done, size_t total) { return ShowReadingProgress(done, total); });
  m_bReading = false;
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(TRUE);
  if (!read || m_bCancelRequested) {
    // Cancelled: nothing of the sheet is kept, and the batch list is as it was.
    m_rows.clear();
    if (!read && !m_reader.Stopped()) {
      m_strFailure = m_reader.GetLastMessage();
      BatchPrompts().Ask(this, m_strFailure, MB_OK);
      EndDialog(0);
    } else {
      EndDialog(IDCANCEL);
    }
    return false;
  }
  return true;
}

bool CExcelImportDialog::ShowReadingProgress(size_t done, size_t total) {
  if (done != 0 && done != total && done % kRowsPerProgressStep != 0) return !m_bCancelRequested;
  if (HWND bar = ::GetDlgItem(m_hWnd, IDC_IMPORT_READING)) {
    ::SendMessageW(bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(total));
    ::SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(done), 0);
    ::UpdateWindow(bar);
  }
  const std::wstring text =
      L"Reading the sheet: row " + std::to_wstring(done) + L" of " + std::to_wstring(total) + L" (Cancel stops it)";
  SetDlgItemText(IDC_IMPORT_READING_TEXT, text.c_str());
  if (CWnd* label = GetDlgItem(IDC_IMPORT_READING_TEXT)) label->UpdateWindow();
  // What the operator does meanwhile: Cancel, moving the window, its painting.
  MSG msg;
  while (!m_bCancelRequested && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      m_bCancelRequested = true;
      break;
    }
    if (!::IsDialogMessageW(m_hWnd, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  return !m_bCancelRequested;
}

void CExcelImportDialog::ShowReading(bool reading) {
  for (int id : {IDC_IMPORT_READING, IDC_IMPORT_READING_TEXT})
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(reading ? SW_SHOW : SW_HIDE);
  m_editReport.ShowWindow(reading ? SW_HIDE : SW_SHOW);
}

void CExcelImportDialog::ShowRowsAndReport() {
  m_report = ValidateImportRows(m_rows, m_reader.GetSkippedRows(), m_reader.GetSheetRows(),
                                m_pTargetList ? RecordRows::All(*m_pTargetList) : std::vector<CBatchRow>());
  // The list asks for what it shows (LVN_GETDISPINFO): a sheet's rows are not copied into it.
  m_listImport.SetItemCount(static_cast<int>(m_rows.size()));
  ShowReport(m_editReport, m_report);
  ShowReading(false);
  m_listImport.Invalidate();
}

void CExcelImportDialog::OnCancel() {
  // While the sheet is read, Cancel stops the reading, which then closes the dialog.
  if (m_bReading) {
    m_bCancelRequested = true;
    return;
  }
  CDialog::OnCancel();
}

void CExcelImportDialog::OnGetDispInfo(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  LVITEMW& item = info->item;
  *result = 0;
  if (item.iItem < 0 || static_cast<size_t>(item.iItem) >= m_rows.size()) return;
  const size_t row = static_cast<size_t>(item.iItem);
  if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0 && item.iSubItem >= 0 &&
      item.iSubItem < kBatchFieldCount) {
    const std::wstring text = RecordRows::DisplayText(item.iSubItem, m_rows[row][static_cast<size_t>(item.iSubItem)]);
    lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
  }
  if ((item.mask & LVIF_IMAGE) && item.iSubItem == 0)
    item.iImage = row < m_report.rows.size() ? StatusImage(m_report.rows[row].status) : -1;
}

void CExcelImportDialog::OnDoubleClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
  if (row < 0 || static_cast<size_t>(row) >= m_report.rows.size()) return;
  const CImportRowCheck& check = m_report.rows[static_cast<size_t>(row)];
  std::wstring text = RecordDescription(static_cast<size_t>(row), check);
  text.erase(0, text.find_first_not_of(L"\r\n "));
  BatchPrompts().Ask(this, text, MB_OK | (check.errors ? MB_ICONERROR : check.warnings ? MB_ICONWARNING : MB_ICONINFORMATION));
}

void CExcelImportDialog::ShowReport(CWnd& richEdit, const CImportReport& report) {
  std::string rtf = ReportToRtf(report);
  AfxStreamInRichEdit(richEdit.GetSafeHwnd(), rtf, SF_RTF);
}

void CExcelImportDialog::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: *result = CDRF_NOTIFYITEMDRAW; return;
    case CDDS_ITEMPREPAINT: {
      size_t row = static_cast<size_t>(draw->nmcd.dwItemSpec);
      draw->clrText = row < m_report.rows.size() ? StatusTextColor(m_report.rows[row].status) : RGB(0, 0, 0);
      *result = CDRF_DODEFAULT;
      return;
    }
    default: *result = CDRF_DODEFAULT;
  }
}

void CExcelImportDialog::OnOK() {
  std::vector<int> rows = RecordRows::Selected(m_listImport);
  if (rows.empty())
    for (int r = 0; r < RecordRows::Count(m_listImport); ++r) rows.push_back(r);
  // Rows with errors stay behind: the report says so, and gwmbox could not migrate them (nor
  // a mailbox twice).
  rows.erase(std::remove_if(rows.begin(), rows.end(),
                            [&](int r) {
                              return static_cast<size_t>(r) >= m_report.rows.size() || m_report.rows[r].errors != 0;
                            }),
             rows.end());
  m_nTransferred = static_cast<int>(rows.size());
  if (m_nTransferred == 0) {
    BatchPrompts().Ask(this, L"Error in selected record(s)", MB_OK);
    return;
  }
  // The rows go to the batch list; the sheet's own are let go before (the list here shows none).
  m_listImport.SetItemCount(0);
  std::vector<CBatchRow> taken;
  taken.reserve(rows.size());
  // Each row goes on top of the ones before, so the last taken ends first: the same order as
  // one insertion at the top per row, made in one pass with the list's drawing held.
  for (auto r = rows.rbegin(); r != rows.rend(); ++r) taken.push_back(ToBatchListRow(m_rows[*r]));
  std::vector<CBatchRow>().swap(m_rows);
  if (m_pTargetList) TransferRows(std::move(taken));
  CDialog::OnOK();
}

void CExcelImportDialog::TransferRows(std::vector<CBatchRow> rows) {
  HCURSOR cursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  CRect client;
  GetClientRect(&client);
  // Over the OK and Cancel buttons, which cannot be used meanwhile.
  HWND progress = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 10, client.bottom - 50,
                                  client.Width() - 20, 23, m_hWnd, reinterpret_cast<HMENU>(IDC_IMPORT_PROGRESS),
                                  AfxGetInstanceHandle(), nullptr);
  if (progress) {
    ::SendMessageW(progress, PBM_SETRANGE32, 0, static_cast<LPARAM>(rows.size()));
    ::SetWindowPos(progress, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::UpdateWindow(progress);
  }
  m_nProgressShown = 0;
  RecordRows::InsertAll(*m_pTargetList, 0, std::move(rows), [&](size_t done) {
    m_nProgressShown = static_cast<int>(done);
    if (!progress) return;
    ::SendMessageW(progress, PBM_SETPOS, static_cast<WPARAM>(done), 0);
    ::UpdateWindow(progress);
  });
  if (progress) ::DestroyWindow(progress);
  ::SetCursor(cursor);
}

void CExcelImportDialog::Place(int id, int x, int y, int cx, int cy) {
  if (CWnd* control = GetDlgItem(id)) control->MoveWindow(x, y, cx, cy);
}

void CExcelImportDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  Layout(cx, cy);
}

void CExcelImportDialog::Layout(int cx, int cy) {
  Place(IDC_IMPORT_LIST, 10, 10, cx - 20, cy - 360);
  Place(IDC_IMPORT_REPORT, 10, cy - 340, cx - 20, 140);
  Place(IDC_IMPORT_READING_TEXT, 10, cy - 340, cx - 20, 16);
  Place(IDC_IMPORT_READING, 10, cy - 318, cx - 20, 20);
  Place(IDOK, cx / 2 - 30, cy - 50, 80, 23);
  Place(IDCANCEL, cx / 2 + 80, cy - 50, 70, 23);
  Place(IDC_LEGEND_WHERE, 10, cy - 175, 40, 15);
  const struct {
    int bitmap, text, y;
  } legend[] = {{IDC_LEGEND_BMP_CLEAN, IDC_LEGEND_CLEAN, cy - 160},
                {IDC_LEGEND_BMP_ERRORS, IDC_LEGEND_ERRORS, cy - 135},
                {IDC_LEGEND_BMP_WARNINGS, IDC_LEGEND_WARNINGS, cy - 110},
                {IDC_LEGEND_BMP_BOTH, IDC_LEGEND_BOTH, cy - 75}};
  for (int i = 0; i < 4; ++i) {
    Place(legend[i].bitmap, 50, legend[i].y, i == 0 ? 15 : 20, 15);
    Place(legend[i].text, 80, legend[i].y, i == 0 ? 60 : 170, 15);
  }
  Invalidate();
}

void CExcelImportDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  info->ptMinTrackSize = {200, 560};
  info->ptMaxTrackSize = {793, 601};
}

void CExcelImportDialog::OnDestroy() {
  // The rows are the dialog's own (the list only shows them).
  if (m_listImport.GetSafeHwnd()) m_listImport.SetItemCount(0);
  CDialog::OnDestroy();
}
