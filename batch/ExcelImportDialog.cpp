#include "ExcelImportDialog.h"

#include <richedit.h>

#include <algorithm>

#include "BatchIds.h"
#include "BatchPrompts.h"
#include "RecordRows.h"
#include "classlib/ControlsCommon.h"

BEGIN_MESSAGE_MAP(CExcelImportDialog, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_DESTROY()
  ON_NOTIFY(NM_CUSTOMDRAW, IDC_IMPORT_LIST, OnCustomDraw)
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

  m_reader.SetPath(m_strPath);
  if (!m_reader.Load(m_rows)) {
    m_strFailure = m_reader.GetLastMessage();
    BatchPrompts().Ask(this, m_strFailure, MB_OK);
    EndDialog(0);
    return TRUE;
  }
  RecordRows::InsertAll(m_listImport, 0, m_rows);
  m_report = ValidateImportRows(m_rows, m_reader.GetSkippedRows(), m_reader.GetSheetRows(),
                                m_pTargetList ? RecordRows::All(*m_pTargetList) : std::vector<CBatchRow>());
  for (size_t i = 0; i < m_report.rows.size(); ++i) {
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = static_cast<int>(i);
    item.iImage = StatusImage(m_report.rows[i].status);
    m_listImport.SetItem(&item);
  }
  ShowReport(m_editReport, m_report);
  CRect client;
  GetClientRect(&client);
  Layout(client.Width(), client.Height());
  return TRUE;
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
  std::vector<CBatchRow> taken;
  taken.reserve(rows.size());
  for (int r : rows)
    if (static_cast<size_t>(r) < m_report.rows.size() && m_report.rows[r].errors == 0)
      taken.push_back(ToBatchListRow(m_rows[r]));
  m_nTransferred = static_cast<int>(taken.size());
  if (m_nTransferred == 0) {
    BatchPrompts().Ask(this, L"Error in selected record(s)", MB_OK);
    return;
  }
  // Each row goes on top of the ones before, so the last taken ends first: the same order as
  // one insertion at the top per row, made in one pass with the list's drawing held.
  std::reverse(taken.begin(), taken.end());
  if (m_pTargetList) TransferRows(taken);
  CDialog::OnOK();
}

void CExcelImportDialog::TransferRows(const std::vector<CBatchRow>& rows) {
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
  RecordRows::InsertAll(*m_pTargetList, 0, rows, [&](size_t done) {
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
    Place(legend[i].text, 80, legend[i].y, i == 0 ? 70 : 170, 15);  // 60 cuts "No Error(s)" in this font
  }
  Invalidate();
}

void CExcelImportDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  info->ptMinTrackSize = {200, 560};
  info->ptMaxTrackSize = {793, 601};
}

void CExcelImportDialog::OnDestroy() {
  if (m_listImport.GetSafeHwnd()) RecordRows::Clear(m_listImport);
  CDialog::OnDestroy();
}
