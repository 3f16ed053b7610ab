/*
 * Runs the import dialog: it reads a workbook, checks its rows, shows them with a report, and on
 * OK puts the good ones into the batch list. While the dialog opens, ReadSheet fills m_rows and
 * ShowRowsAndReport fills m_report. The list control is virtual, so its text, images and colours
 * are fetched from those two on demand. Entry i of m_report.rows describes entry i of m_rows, and
 * the drawing, the image lookup and OnOK all rely on that.
 */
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
  ON_NOTIFY(LVN_GETDISPINFOW, IDC_IMPORT_LIST, OnGetDispInfo)
END_MESSAGE_MAP()

namespace {
// Headings for the screen only; the sheet is matched against kImportFieldNames, which differs in
// places. The order must be the column order, because OnGetDispInfo uses the subitem number as an
// index into the row.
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
  // Black is the transparent colour of the strip. Its pictures must stand in the order of the
  // numbers StatusImage returns: clean, warnings, errors, both.
  if (m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 0)) {
    CBitmap strip;
    if (strip.LoadBitmap(IDB_STATUS_IMAGES)) m_images.Add(&strip, RGB(0, 0, 0));
    m_listImport.SetImageList(&m_images, LVSIL_SMALL);
  }

  CRect client;
  GetClientRect(&client);
  Layout(client.Width(), client.Height());
  // On failure ReadSheet has already called EndDialog, so only the return is left to do.
  if (!ReadSheet()) return TRUE;
  ShowRowsAndReport();
  return TRUE;
}

bool CExcelImportDialog::ReadSheet() {
  m_reader.SetPath(m_strPath);
  if (m_reader.Load(m_rows)) return true;
  m_rows.clear();
  // The text is kept as well as shown, so that the caller can still ask for it after the dialog
  // has closed.
  m_strFailure = m_reader.GetLastMessage();
  BatchPrompts().Ask(this, m_strFailure, MB_OK);
  EndDialog(0);
  return false;
}

void CExcelImportDialog::ShowRowsAndReport() {
  // The report has to be ready before the item count is set, since the list may then ask for
  // images and colours that come from it.
  m_report = ValidateImportRows(m_rows, m_reader.GetSkippedRows());
  // The list asks for what it shows (LVN_GETDISPINFO): a sheet's rows are not copied into it.
  m_listImport.SetItemCount(static_cast<int>(m_rows.size()));
  ShowReport(m_editReport, m_report);
  m_listImport.Invalidate();
}

void CExcelImportDialog::OnGetDispInfo(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  LVITEMW& item = info->item;
  *result = 0;
  if (item.iItem < 0 || static_cast<size_t>(item.iItem) >= m_rows.size()) return;
  const size_t row = static_cast<size_t>(item.iItem);
  if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0 && item.iSubItem >= 0 &&
      item.iSubItem < kBatchFieldCount) {
    // DisplayText decides what may be seen, so the list does not get a raw cell value directly.
    const std::wstring text = RecordRows::DisplayText(item.iSubItem, m_rows[row][static_cast<size_t>(item.iSubItem)]);
    // Text longer than the control's buffer is cut and still ends in a null.
    lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
  }
  if ((item.mask & LVIF_IMAGE) && item.iSubItem == 0)
    item.iImage = row < m_report.rows.size() ? StatusImage(m_report.rows[row].status) : -1;
}

void CExcelImportDialog::ShowReport(CWnd& richEdit, const CImportReport& report) {
  std::string rtf = ReportToRtf(report);
  AfxStreamInRichEdit(richEdit.GetSafeHwnd(), rtf, SF_RTF);
}

// The list sends the per-item stage only if the first stage answers CDRF_NOTIFYITEMDRAW; the
// colour of a row can be set only there.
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
  // With nothing selected, all rows are taken.
  std::vector<int> rows = RecordRows::Selected(m_listImport);
  if (rows.empty())
    for (int r = 0; r < RecordRows::Count(m_listImport); ++r) rows.push_back(r);
  // Rows with errors stay behind: the report says so, and gwmbox could not migrate them.
  rows.erase(std::remove_if(rows.begin(), rows.end(),
                            [&](int r) {
                              // A row without an entry in the report counts as faulty. Warnings
                              // alone do not keep a row back.
                              return static_cast<size_t>(r) >= m_report.rows.size() || m_report.rows[r].errors != 0;
                            }),
             rows.end());
  m_nTransferred = static_cast<int>(rows.size());
  if (m_nTransferred == 0) {
    BatchPrompts().Ask(this, L"Error in selected record(s)", MB_OK);
    // CDialog::OnOK is not reached, so the dialog stays open and another selection can be made.
    return;
  }
  // Each row goes on top of the ones before, so the last taken ends first: the same order as
  // one insertion at the top per row, made in one pass.
  std::vector<CBatchRow> taken;
  taken.reserve(rows.size());
  // With rows 0, 1, 2 and 3, and errors in row 2, the list 0, 1, 3 is walked backwards, so the
  // batch list starts with 3, 1, 0.
  for (auto r = rows.rbegin(); r != rows.rend(); ++r) taken.push_back(ToBatchListRow(m_rows[*r]));
  if (m_pTargetList) RecordRows::InsertAll(*m_pTargetList, 0, std::move(taken));
  CDialog::OnOK();
}

// An id without a control is passed over, which matters when a size message comes before the
// controls exist.
void CExcelImportDialog::Place(int id, int x, int y, int cx, int cy) {
  if (CWnd* control = GetDlgItem(id)) control->MoveWindow(x, y, cx, cy);
}

void CExcelImportDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  Layout(cx, cy);
}

// Everything but the list has a fixed height and hangs from the bottom edge; the list takes what
// is left. With cy = 600 the list covers 10 to 250, the report 260 to 400, and the buttons start
// at 550.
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
    Place(legend[i].text, 80, legend[i].y, i == 0 ? 60 : 170, 15);
  }
  Invalidate();
}

void CExcelImportDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  // The list is cy - 360 high, so the minimum height of 560 keeps that above zero.
  info->ptMinTrackSize = {200, 560};
  info->ptMaxTrackSize = {793, 601};
}

void CExcelImportDialog::OnDestroy() {
  // The rows are the dialog's own (the list only shows them).
  if (m_listImport.GetSafeHwnd()) m_listImport.SetItemCount(0);
  CDialog::OnDestroy();
}
