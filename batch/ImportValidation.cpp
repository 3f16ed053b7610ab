/*
 * Checks imported sheet rows against the rules of their mode, writes the findings as a coloured
 * report, and turns a row into the form the batch list keeps. ValidateImportRows builds one plain
 * text along with a status for each row, then notes which character ranges are coloured;
 * ReportToRtf turns the text and those ranges into RTF. The Canonical functions bring the accepted
 * spellings of a mode or flag to a single one, and return an empty string for a value they do not
 * know. Nothing is kept between calls, so all results travel in CImportReport.
 */
#include "ImportValidation.h"

#include <cwchar>
#include <cwctype>

// The index is the column number. The reader compares the sheet's headings with these names and
// reads cells by them, and the report quotes them, so changing a name or the order changes which
// sheets are accepted.
const wchar_t* const kImportFieldNames[kBatchFieldCount] = {
    L"Mode",         L"User ID",          L"Password",       L"Address",       L"Port",
    L"Caching Mailbox Path", L"Remote Mailbox Path", L"Command Line", L"User Name", L"User Password",
    L"Computer Name/IP", L"Destination Path", L"Save Archive", L"Archive Path"};

namespace {

// Must keep the order of kImportFieldNames, since both index the same CBatchRow.
enum Column {
  colMode, colUserId, colPassword, colAddress, colPort, colCaching, colRemote, colCommandLine,
  colShareUser, colSharePassword, colComputer, colDestination, colSaveArchive, colArchivePath
};

// The leading line break puts each finding on a line of its own.
const wchar_t kIndent[] = L"\r\n        ";

bool EqualNoCase(const std::wstring& a, const wchar_t* b) { return _wcsicmp(a.c_str(), b) == 0; }

// The marker for an empty value counts as blank, just as empty text does.
bool Filled(const std::wstring& value) { return !value.empty() && value != BatchMigrationFile::kEmptyMarker; }

// Meant for the short fixed texts of the report and up to three numbers; arguments the format does
// not use are ignored. Text from the sheet is joined on outside, so its length never meets the
// 256-character buffer.
std::wstring Format(const wchar_t* format, int a, int b = 0, int c = 0) {
  wchar_t buffer[256];
  swprintf(buffer, 256, format, a, b, c);
  return buffer;
}

// A value as the report quotes it: line breaks made visible, a long one cut.
std::wstring Quoted(const std::wstring& value) {
  // Counted in characters of the value, before line breaks are written out: a value of 45
  // characters shows its first 40 and then "...".
  const size_t kShown = 40;
  std::wstring text;
  for (size_t i = 0; i < value.size() && i < kShown; ++i) {
    wchar_t c = value[i];
    text += c == L'\r' ? std::wstring(L"\\r") : c == L'\n' ? std::wstring(L"\\n") : std::wstring(1, c);
  }
  if (value.size() > kShown) text += L"...";
  return L"\"" + text + L"\"";
}

std::wstring QuotedFieldName(int column) { return std::wstring(L"\"") + kImportFieldNames[column] + L"\""; }

// Collects the findings of one row into the CImportRowCheck it was given, which must outlive it.
// Findings appear in the order of the calls, and a rule whose condition is false leaves neither
// text nor count.
class RowChecker {
 public:
  explicit RowChecker(CImportRowCheck& out) : m_out(out) {}
  void Error(bool when, const std::wstring& text) { Add(when, L"Error: ", text, m_out.errors); }
  void Warning(bool when, const std::wstring& text) { Add(when, L"Warning: ", text, m_out.warnings); }

 private:
  void Add(bool when, const wchar_t* kind, const std::wstring& text, int& count) {
    if (!when) return;
    ++count;
    m_out.description += std::wstring(kIndent) + kind + text;
  }
  CImportRowCheck& m_out;
};

// Notes a range for every place where word occurs. Without until the range covers the word alone;
// with it the range runs through the end of until, or to the end of the text if until does not
// follow.
void AddRuns(const std::wstring& text, const wchar_t* word, const wchar_t* until, COLORREF color,
             std::vector<CReportRun>& runs) {
  size_t length = wcslen(word);
  for (size_t at = text.find(word); at != std::wstring::npos; at = text.find(word, at + length)) {
    size_t end = at + length;
    if (until) {
      size_t stop = text.find(until, at);
      end = stop == std::wstring::npos ? text.size() : stop + wcslen(until);
    }
    runs.push_back({static_cast<long>(at), static_cast<long>(end), color, false});
  }
}

}  // namespace

// Case is ignored, so "online" gives "Online". Both spellings of the command line mode give the
// stored one, which lets later code compare with ==.
std::wstring CanonicalMode(const std::wstring& mode) {
  static const wchar_t* const modes[] = {L"Online", L"Caching Mailbox Path", L"Remote Mailbox Path"};
  for (const wchar_t* m : modes)
    if (EqualNoCase(mode, m)) return m;
  if (EqualNoCase(mode, BatchMigrationFile::kCommandLineMode) ||
      EqualNoCase(mode, BatchMigrationFile::kCommandLineModeStored))
    return BatchMigrationFile::kCommandLineModeStored;
  return std::wstring();
}

// "y", "True" and "1" give "YES"; an empty cell, "n" and "0" give "NO"; "maybe" gives an empty
// string, which ValidateImportRows reports as an error.
std::wstring CanonicalArchiveFlag(const std::wstring& flag) {
  static const wchar_t* const yes[] = {L"YES", L"Y", L"TRUE", L"T", L"1"};
  static const wchar_t* const no[] = {L"", L"NO", L"N", L"FALSE", L"F", L"0", BatchMigrationFile::kEmptyMarker};
  for (const wchar_t* y : yes)
    if (EqualNoCase(flag, y)) return L"YES";
  for (const wchar_t* n : no)
    if (EqualNoCase(flag, n)) return L"NO";
  return std::wstring();
}

// Decides whether the reader loads a sheet row or skips it. It tests the command line mode by
// kCommandLineMode alone, while CanonicalMode also takes kCommandLineModeStored.
bool IsSheetMode(const std::wstring& mode) {
  static const wchar_t* const modes[] = {L"Online", L"Caching Mailbox Path", L"Remote Mailbox Path",
                                         BatchMigrationFile::kCommandLineMode};
  for (const wchar_t* m : modes)
    if (EqualNoCase(mode, m)) return true;
  return false;
}

COLORREF StatusTextColor(ImportRowStatus status) {
  switch (status) {
    case statusClean: return RGB(4, 174, 5);
    case statusErrors: return RGB(255, 0, 0);
    case statusWarnings: return RGB(0, 0, 255);
    case statusBoth: return RGB(104, 21, 29);
    default: return RGB(0, 0, 0);
  }
}

// The number is a position in the dialog's image strip, where warnings come before errors; -1
// means no picture.
int StatusImage(ImportRowStatus status) {
  switch (status) {
    case statusClean: return 0;
    case statusWarnings: return 1;
    case statusErrors: return 2;
    case statusBoth: return 3;
    default: return -1;
  }
}

std::wstring RecordDescription(size_t index, const CImportRowCheck& check) {
  // The number is the row's place among the loaded rows, counted from 1, and not its sheet row. If
  // the first data row was skipped, sheet row 3 is record 1.
  return Format(L"\r\n\r\n Record Number: %d:     %d Error(s), %d Warning(s)", static_cast<int>(index + 1), check.errors,
                check.warnings) +
         check.description;
}

CImportReport ValidateImportRows(const std::vector<CBatchRow>& rows, const std::vector<CSkippedRow>& skipped) {
  CImportReport report;
  std::wstring description;
  int described = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const CBatchRow& row = rows[i];
    CImportRowCheck check;
    RowChecker rule(check);
    auto filled = [&](int c) { return Filled(row[c]); };
    std::wstring mode = CanonicalMode(row[colMode]);
    // At most one of the four is true. For a mode CanonicalMode does not know all are false, and
    // none of the mode rules applies.
    bool online = mode == L"Online", caching = mode == L"Caching Mailbox Path";
    bool remote = mode == L"Remote Mailbox Path", commandLine = mode == BatchMigrationFile::kCommandLineModeStored;
    // The other two modes do without a user id: a filled one draws a warning with the remote
    // mailbox, and a blank one only a warning with the command line.
    bool userIdRequired = online || caching;
    std::wstring archive = CanonicalArchiveFlag(row[colSaveArchive]);

    // The mode error, the common errors, the mode warnings, the common warnings.
    rule.Error(online && (!filled(colAddress) || !filled(colPort)), L"Address and Port cant be left blank.");
    // Mode rules ask for what the mode needs. An Online row with an address but no port gets one
    // error, and so does one that lacks both.
    rule.Error(caching && !filled(colCaching), L"\"Caching mailbox path\" field is blank.");
    rule.Error(remote && !filled(colRemote), L"\"Romote mailbox path\" field is blank.");
    rule.Error(commandLine && !filled(colCommandLine), L"\"Command Line\" field is blank.");
    rule.Error(userIdRequired && !filled(colUserId), L"User ID cant be left blank");
    // gwmbox reads the archive folder only with YES, so a folder with NO would be lost.
    // The texts are built only for a rule that is broken: the checks run over every row.
    if (archive.empty())
      rule.Error(true, QuotedFieldName(colSaveArchive) + L" holds " + Quoted(row[colSaveArchive]) + L"; it must be YES or NO.");
    // An empty flag has become "NO" by now, so a path beside an empty flag is an error too; the
    // message then says that the flag is empty instead of quoting it.
    if (archive == L"NO" && filled(colArchivePath))
      rule.Error(true, QuotedFieldName(colArchivePath) + L" " + Quoted(row[colArchivePath]) + L" is filled while " +
                   QuotedFieldName(colSaveArchive) + L" is " +
                   (filled(colSaveArchive) ? Quoted(row[colSaveArchive]) : std::wstring(L"empty")) + L".");
    // Text a batch file cannot store would stop the save of the whole list.
    for (int c = 0; c < kBatchFieldCount; ++c) {
      // CheckStorable gives the reason a value cannot be stored, or empty text when it can.
      std::wstring why = BatchMigrationFile::CheckStorable(row[c]);
      if (!why.empty()) rule.Error(true, QuotedFieldName(c) + L" " + Quoted(row[c]) + L" cannot go into a batch file: " + why + L".");
    }
    // Fields the mode does not use are only warned about, so such a row can still be imported.
    rule.Warning(online && (filled(colCaching) || filled(colRemote) || filled(colCommandLine)),
                 L"Some unnecessary fileds are also filled.");
    rule.Warning(caching && (filled(colAddress) || filled(colPort) || filled(colRemote) || filled(colCommandLine)),
                 L"Some unnecessary fields are also filled.");
    rule.Warning(remote && (filled(colUserId) || filled(colPassword) || filled(colAddress) || filled(colPort) ||
                            filled(colCaching) || filled(colCommandLine)),
                 L"Some unnecessary fields are also filled.");
    rule.Warning(commandLine && (!filled(colUserId) || !filled(colPassword)),
                 L"\"User ID\" or \"Password\" is left blank.");
    rule.Warning(commandLine && (filled(colAddress) || filled(colPort) || filled(colCaching) || filled(colRemote)),
                 L"Some unnecessary fields are also filled.");
    rule.Warning(userIdRequired && !filled(colPassword), L"Login Details \"password\" field is blank.");
    rule.Warning(!filled(colShareUser) || !filled(colSharePassword) || !filled(colComputer),
                 L"Some of the\"Advanced Options\" fields are blank.");

    if (check.errors || check.warnings) {
      // A sheet of many faulty rows would give a report of millions of characters, which the
      // rich edit takes gigabytes to show: past the first ones, a record's description is read
      // from its row in the list.
      if (described < kDescribedRecords) {
        description += RecordDescription(i, check);
        ++described;
      } else {
        ++report.undescribed;
      }
    }
    // Status and totals count every row, including those past the description limit. Two errors
    // and no warnings give statusErrors; one of each gives statusBoth.
    check.status = check.errors ? (check.warnings ? statusBoth : statusErrors)
                                : (check.warnings ? statusWarnings : statusClean);
    report.errors += check.errors;
    report.warnings += check.warnings;
    if (check.errors) ++report.rowsWithErrors;
    // Clean rows get an entry too, so that the index here stays equal to the index in rows.
    report.rows.push_back(check);
  }

  std::wstring& text = report.text;
  text = L" Compilation Output:";
  text += Format(L"\r\n\r\n Total Records Scanned: %d", static_cast<int>(rows.size()));
  text += Format(L"\r\n Total errors found: %d \r\n Total warnings found: %d", report.errors, report.warnings);
  if (report.rowsWithErrors)
    text += Format(L"\r\n Records with errors, not imported: %d", report.rowsWithErrors);
  if (!skipped.empty()) {
    text += Format(L"\r\n Rows skipped: %d", static_cast<int>(skipped.size()));
    for (const CSkippedRow& row : skipped) {
      // Skipped rows are named by their sheet row, since they have no record number.
      text += kIndent + Format(L"Sheet row %d: ", row.sheetRow);
      text += row.mode.empty() ? std::wstring(L"the mode is empty.")
                               : L"the mode " + Quoted(row.mode) + L" is not one the import knows.";
    }
  }
  if (report.errors || report.warnings) text += L"\r\n\r\n Description:" + description;
  if (report.undescribed)
    text += Format(L"\r\n\r\n %d more records with errors or warnings are not described here.", report.undescribed);

  // Ranges are offsets into the text, so they are taken only when it is complete; anything
  // inserted later would shift them. "Error:" with its colon does not match the "Error(s)" of a
  // record line, which the third call colours as a whole.
  AddRuns(text, L"Error:", nullptr, RGB(236, 3, 0), report.runs);
  AddRuns(text, L"Warning:", nullptr, RGB(0, 0, 255), report.runs);
  AddRuns(text, L"Record Number", L"Warning(s)", RGB(104, 21, 29), report.runs);

  struct Heading {
    const wchar_t* text;
    COLORREF color;
    bool underline;
  } headings[] = {{L"Compilation Output", RGB(0, 0, 0), true},      {L"Total Records Scanned", RGB(104, 21, 29), false},
                  {L"Total errors found", RGB(255, 0, 0), false},    {L"Total warnings found", RGB(0, 0, 255), false},
                  {L"Records with errors", RGB(255, 0, 0), false},   {L"Rows skipped", RGB(0, 0, 255), false},
                  {L"Description", RGB(0, 0, 0), false}};
  for (const Heading& h : headings) {
    // Only the first occurrence is taken, and the range goes on to the end of its line, so the
    // number behind "Total errors found" has the colour too. Lines left out of the report, such as
    // the skipped rows when there are none, are passed over.
    size_t at = text.find(h.text);
    if (at == std::wstring::npos) continue;
    size_t end = text.find(L"\r\n", at);
    report.headings.push_back(
        {static_cast<long>(at), static_cast<long>(end == std::wstring::npos ? text.size() : end), h.color, h.underline});
  }
  return report;
}

// Expects a row that passed validation: an unknown mode would come out empty. A flag of "y"
// becomes "YES" and keeps its archive path, while any result other than "YES" clears the path.
CBatchRow ToBatchListRow(CBatchRow row) {
  const std::wstring mode = CanonicalMode(row[colMode]), archive = CanonicalArchiveFlag(row[colSaveArchive]);
  for (int c = 0; c < kBatchFieldCount; ++c)
    if (row[c].find_first_of(L"\r\n") != std::wstring::npos) row[c] = BatchMigrationFile::StripLineBreaks(row[c]);
  row[colMode] = mode;
  row[colSaveArchive] = archive;
  if (row[colSaveArchive] != L"YES") row[colArchivePath].clear();
  return row;
}

std::string ReportToRtf(const CImportReport& report) {
  struct Style {
    int color = 0;  // index into the colour table; 0 the default
    bool bold = false, underline = false;
    bool operator!=(const Style& o) const { return color != o.color || bold != o.bold || underline != o.underline; }
  };
  std::vector<COLORREF> colors;
  // One style for each character of the text. Ranges can then overlap, and the one applied last
  // wins, which is why the headings come after the runs.
  std::vector<Style> styles(report.text.size());
  auto apply = [&](const CReportRun& run) {
    size_t index = 0;
    while (index < colors.size() && colors[index] != run.color) ++index;
    // A colour is added to the table when first met. The style holds its index plus one, because
    // entry 0 is the default colour: the first colour found is written as \cf1.
    if (index == colors.size()) colors.push_back(run.color);
    for (long at = run.start; at < run.end && at < static_cast<long>(styles.size()); ++at)
      styles[at] = Style{static_cast<int>(index) + 1, true, run.underline};
  };
  for (const CReportRun& run : report.runs) apply(run);
  for (const CReportRun& run : report.headings) apply(run);

  // The colour table opens with an empty entry, the default colour, which keeps the real ones
  // counting from 1. The size in \fs is in half points, so 16 means 8 points.
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss MS Shell Dlg;}}{\\colortbl ;";
  for (COLORREF c : colors)
    rtf += "\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) + "\\blue" +
           std::to_string(GetBValue(c)) + ";";
  rtf += "}\\f0\\fs16 ";
  Style current;
  const std::wstring& text = report.text;
  for (size_t i = 0; i < text.size(); ++i) {
    // A line break pair becomes one paragraph mark, and the second character is stepped over. The
    // style in force carries on into the next line.
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
      rtf += "\\par\n";
      ++i;
      continue;
    }
    // Control words are written only where the style changes. The space after them ends the last
    // word and is not shown as text.
    if (styles[i] != current) {
      current = styles[i];
      rtf += "\\cf" + std::to_string(current.color) + (current.bold ? "\\b" : "\\b0") +
             (current.underline ? "\\ul" : "\\ulnone") + " ";
    }
    wchar_t c = text[i];
    if (c == L'\\' || c == L'{' || c == L'}')
      rtf += std::string("\\") + static_cast<char>(c);
    else if (c < 0x80)
      rtf += static_cast<char>(c);
    else
      rtf += "\\u" + std::to_string(static_cast<short>(c)) + "?";
  }
  rtf += "}";
  return rtf;
}
