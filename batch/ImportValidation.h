// The checks an imported sheet row goes through before it may join the batch list, and the
// report the operator reads: a status per row, counts, and the coloured runs of the text.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "BatchMigrationFile.h"

enum ImportRowStatus { statusNone = 0, statusClean = 1, statusErrors = 2, statusWarnings = 3, statusBoth = 4 };

struct CImportRowCheck {
  int errors = 0;
  int warnings = 0;
  ImportRowStatus status = statusNone;
  std::wstring description;
};

// A stretch of the report drawn bold in one colour; offsets count "\r\n" as two characters.
struct CReportRun {
  long start = 0;
  long end = 0;
  COLORREF color = 0;
  bool underline = false;
};

struct CImportReport {
  std::vector<CImportRowCheck> rows;
  int errors = 0;
  int warnings = 0;
  int rowsWithErrors = 0;
  // Records with errors or warnings past the first kDescribedRecords, whose descriptions the
  // text leaves out (it says so).
  int undescribed = 0;
  std::wstring text;
  std::vector<CReportRun> runs;      // errors, warnings and row headers, in text order
  std::vector<CReportRun> headings;  // applied after the runs
};

// The sheet's fields, in order: "Mode" ... "Archive Path".
extern const wchar_t* const kImportFieldNames[kBatchFieldCount];

// A sheet row the import left out.
struct CSkippedRow {
  int sheetRow = 0;   // as the spreadsheet numbers it: the headings are row 1
  std::wstring mode;  // the mode as the sheet holds it
};

// Whether a sheet's mode is one the import takes: "Online", "Caching Mailbox Path", "Remote
// Mailbox Path" or "Command Line", without regard to case.
bool IsSheetMode(const std::wstring& mode);

// The mode's canonical text as the batch list and gwmbox know it, or empty for a mode the
// import does not know. "online", "COMMAND LINE" and the stored long form all map.
std::wstring CanonicalMode(const std::wstring& mode);
// "YES" or "NO" for the archive choice written as a person would; empty when it is neither.
std::wstring CanonicalArchiveFlag(const std::wstring& flag);

// rows: the import list's rows (sheet values, known modes only); skipped: the sheet rows left
// out, named in the report so that nothing vanishes silently.
CImportReport ValidateImportRows(const std::vector<CBatchRow>& rows, const std::vector<CSkippedRow>& skipped = {});

// How many records with errors or warnings the report's text describes.
constexpr int kDescribedRecords = 1000;
// A record's part of the report's description: "Record Number: n: ..." and its errors and
// warnings, each line beginning "\r\n".
std::wstring RecordDescription(size_t index, const CImportRowCheck& check);

// A row as it joins the batch list: canonical mode and archive flag, no archive path unless
// the archive is kept.
CBatchRow ToBatchListRow(CBatchRow sheetRow);

// The report as RTF with its runs and headings applied (bold, colour, underline): one stream
// into a rich-edit control instead of a selection per run.
std::string ReportToRtf(const CImportReport& report);

COLORREF StatusTextColor(ImportRowStatus status);
int StatusImage(ImportRowStatus status);  // index into the four-image strip
