// The Excel import: the rules and report on rows, the value texts of the ADO wrapper, and the
// reader on workbooks written by xlwt and Gnumeric, read through ADODB by ProgID.
#include <gtest/gtest.h>

#include "BatchTestRows.h"

#include <clocale>

#include "AdoDataBase.h"
#include "ExcelBatchReader.h"
#include "ImportValidation.h"

namespace {

// Tests the import at three levels that share one row layout. Rule tests pass hand-built rows of
// 14 texts straight to ValidateImportRows; wrapper tests give single VARIANTs to CADORecordset or
// open a workbook with it directly; workbook tests load a fixture through CExcelBatchReader and
// hand both the loaded and the skipped rows to the same validation. Column order is therefore a
// contract between the levels: index 0 is the mode, 4 the port, 12 the archive flag and 13 the
// archive folder. The C locale is process-wide state, so a test that changes it sets it back to
// "C". Narrow cuts each wide character down to a char and serves failure messages only.
std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// ---- the rules, row by row -----------------------------------------------------------------

TEST(ImportValidation, RulesByMode) {
  // Named here rather than written in the table because the row takes its pointer; the string has
  // to be alive while the table is built.
  const std::wstring longId(300, L'x');
  // mustSay is one fragment of the description, not the whole of it, so a row with several
  // findings is pinned by its counts and by a single sentence.
  struct Case {
    const char* what;
    CBatchRow row;
    int errors, warnings;
    ImportRowStatus status;
    const wchar_t* mustSay;
  } cases[] = {
      {"clean online", Row({L"Online", L"u", L"p", L"gw", L"1677", L"", L"", L"", L"d\\u", L"p", L"c", L"C:\\o", L"NO", L""}),
       0, 0, statusClean, L""},
      {"online without port", Row({L"online", L"u", L"p", L"gw", L"", L"", L"", L"", L"d\\u", L"p", L"c", L"", L"NO", L""}),
       1, 0, statusErrors, L"Error: Address and Port cant be left blank."},
      {"online without password", Row({L"Online", L"u", L"", L"gw", L"1", L"", L"", L"", L"d", L"p", L"c", L"", L"", L""}),
       0, 1, statusWarnings, L"Warning: Login Details \"password\" field is blank."},
      {"online, extra path", Row({L"Online", L"u", L"p", L"gw", L"1", L"C:\\c", L"", L"", L"d", L"p", L"c", L"", L"", L""}),
       0, 1, statusWarnings, L"Some unnecessary fileds are also filled."},
      {"caching without user", Row({L"Caching Mailbox Path", L"", L"p", L"", L"", L"C:\\c", L"", L"", L"d", L"p", L"c", L"", L"", L""}),
       1, 0, statusErrors, L"Error: User ID cant be left blank"},
      {"caching without path", Row({L"CACHING MAILBOX PATH", L"u", L"p", L"", L"", L"", L"", L"", L"d", L"p", L"c", L"", L"", L""}),
       1, 0, statusErrors, L"\"Caching mailbox path\" field is blank."},
      {"remote with user id, no password", Row({L"Remote Mailbox Path", L"u", L"", L"", L"", L"", L"\\\\s\\m", L"", L"d", L"p", L"c", L"", L"", L""}),
       0, 1, statusWarnings, L"Some unnecessary fields are also filled."},
      {"remote without path", Row({L"Remote Mailbox Path", L"", L"", L"", L"", L"", L"", L"", L"d", L"p", L"c", L"", L"", L""}),
       1, 0, statusErrors, L"\"Romote mailbox path\" field is blank."},
      {"command line, no login, extra path", Row({L"Command Line", L"", L"", L"", L"", L"C:\\c", L"", L"/x", L"d", L"p", L"c", L"", L"", L""}),
       0, 2, statusWarnings, L"\"User ID\" or \"Password\" is left blank."},
      {"command line blank", Row({L"command line", L"u", L"p", L"", L"", L"", L"", L"", L"d", L"p", L"c", L"", L"", L""}),
       1, 0, statusErrors, L"\"Command Line\" field is blank."},
      {"advanced options: one warning for three blanks", Row({L"Online", L"u", L"p", L"gw", L"1", L"", L"", L"", L"", L"", L"", L"", L"", L""}),
       0, 1, statusWarnings, L"Some of the\"Advanced Options\" fields are blank."},
      {"archive kept with its folder", Row({L"Online", L"u", L"p", L"gw", L"1", L"", L"", L"", L"d", L"p", L"c", L"", L"Yes", L"D:\\a"}),
       0, 0, statusClean, L""},
      {"archive folder without the archive", Row({L"Online", L"u", L"p", L"gw", L"1", L"", L"", L"", L"d", L"p", L"c", L"", L"NO", L"D:\\a"}),
       1, 0, statusErrors, L"Error: \"Archive Path\" \"D:\\a\" is filled while \"Save Archive\" is \"NO\"."},
      {"archive folder, archive cell empty", Row({L"Online", L"u", L"p", L"gw", L"1", L"", L"", L"", L"d", L"p", L"c", L"", L"", L"D:\\a"}),
       1, 0, statusErrors, L"Error: \"Archive Path\" \"D:\\a\" is filled while \"Save Archive\" is empty."},
      {"archive flag neither", Row({L"Online", L"u", L"p", L"gw", L"1", L"", L"", L"", L"d", L"p", L"c", L"", L"later", L""}),
       1, 0, statusErrors, L"Error: \"Save Archive\" holds \"later\"; it must be YES or NO."},
      {"line break in a value", Row({L"Online", L"u", L"p", L"gw\nx", L"1", L"", L"", L"", L"d", L"p", L"c", L"", L"", L""}),
       1, 0, statusErrors, L"Error: \"Address\" \"gw\\nx\" cannot go into a batch file: it holds a line break."},
      // The port is the sheet's text: any text in it passes, as the table of rules has no port rule.
      {"port a date", Row({L"Online", L"u", L"p", L"gw", L"2023-07-14 00:00:00", L"", L"", L"", L"d", L"p", L"c", L"", L"", L""}),
       0, 0, statusClean, L""},
      {"port too big", Row({L"Online", L"u", L"p", L"gw", L"99999999", L"", L"", L"", L"d", L"p", L"c", L"", L"", L""}),
       0, 0, statusClean, L""},
      {"port negative", Row({L"Online", L"u", L"p", L"gw", L"-5", L"", L"", L"", L"d", L"p", L"c", L"", L"", L""}),
       0, 0, statusClean, L""},
      {"user id of 300 characters", Row({L"Online", longId.c_str(), L"p", L"gw", L"1", L"", L"", L"", L"d", L"p", L"c", L"", L"", L""}),
       0, 0, statusClean, L""},
      {"highest port", Row({L"Online", L"u", L"p", L"gw", L"65535", L"", L"", L"", L"d", L"p", L"c", L"", L"", L""}),
       0, 0, statusClean, L""},
      {"user id with blanks", Row({L"Online", L" u", L"p", L"gw", L"1", L"", L"", L"", L"d", L"p", L"c", L"", L"", L""}),
       0, 0, statusClean, L""},
      {"errors and warnings", Row({L"Online", L"", L"", L"gw", L"", L"", L"", L"", L"", L"", L"", L"", L"", L""}),
       2, 2, statusBoth, L"Error: User ID cant be left blank"},
  };
  // Every case is validated alone, so the counts belong to one row. In the last case the blank
  // user id and blank port make two errors, while the blank password and the blank advanced
  // options make two warnings; having both kinds gives statusBoth.
  for (const Case& c : cases) {
    CImportReport report = ValidateImportRows({c.row});
    // A fatal check, because the next line indexes the first row.
    ASSERT_EQ(report.rows.size(), 1u);
    const CImportRowCheck& check = report.rows[0];
    EXPECT_EQ(check.errors, c.errors) << c.what;
    EXPECT_EQ(check.warnings, c.warnings) << c.what;
    EXPECT_EQ(check.status, c.status) << c.what;
    // An empty mustSay is found at position 0 of any text, so for clean cases this line proves
    // nothing; the block below does that work.
    EXPECT_NE(check.description.find(c.mustSay), std::wstring::npos) << c.what;
    // A clean row must leave no trace: neither a description of its own nor the "Description"
    // section in the report, which appears only when some row has a finding to describe.
    if (check.errors == 0 && check.warnings == 0) {
      EXPECT_TRUE(check.description.empty()) << c.what;
      EXPECT_EQ(report.text.find(L"Description"), std::wstring::npos) << c.what;
    }
  }
}

// Pins the report down to its blanks and line ends. The second record lacks a user id and gives
// the one error; the first is clean and so has no entry under the description.
TEST(ImportValidation, ReportTextNumbersListRowsAndColoursItsRuns) {
  std::vector<CBatchRow> rows = {
      Row({L"Online", L"u", L"p", L"gw", L"1677", L"", L"", L"", L"d", L"p", L"c", L"", L"NO", L""}),
      Row({L"Online", L"", L"p", L"gw", L"1677", L"", L"", L"", L"d", L"p", L"c", L"", L"NO", L""}),
  };
  // The second argument lists skipped rows as sheet row and mode text. They do not count as
  // scanned: the total stays 2 although two more rows are named. An empty mode gets its own
  // wording instead of a pair of empty quotes.
  CImportReport report = ValidateImportRows(rows, {{4, L"Unknown"}, {6, L""}});
  // The skipped rows are named with why.
  const std::wstring expected =
      L" Compilation Output:\r\n\r\n Total Records Scanned: 2\r\n Total errors found: 1 \r\n Total warnings found: 0"
      L"\r\n Records with errors, not imported: 1\r\n Rows skipped: 2"
      L"\r\n        Sheet row 4: the mode \"Unknown\" is not one the import knows."
      L"\r\n        Sheet row 6: the mode is empty.\r\n\r\n Description:"
      L"\r\n\r\n Record Number: 2:     1 Error(s), 0 Warning(s)\r\n        Error: User ID cant be left blank";
  // Compared whole, since the runs and headings below are offsets into this very text. A changed
  // blank or line end moves each offset after it.
  EXPECT_EQ(report.text, expected);
  // A run covers start up to, but not including, end, so its length is end minus start.
  auto span = [&](const CReportRun& r) { return report.text.substr(r.start, r.end - r.start); };
  // The runs do not follow the order of the text: "Error:" is listed before the record header,
  // although the header stands above it in the report. Code that walks the runs must not expect
  // rising offsets.
  ASSERT_EQ(report.runs.size(), 2u);
  EXPECT_EQ(span(report.runs[0]), L"Error:");
  EXPECT_EQ(report.runs[0].color, RGB(236, 3, 0));
  EXPECT_EQ(span(report.runs[1]), L"Record Number: 2:     1 Error(s), 0 Warning(s)");
  EXPECT_EQ(report.runs[1].color, RGB(104, 21, 29));
  // Guards the calls below, since taking the first or last element of an empty vector is
  // undefined.
  ASSERT_FALSE(report.headings.empty());
  // The heading starts after the leading blank of the line, so the underline does not cover that
  // blank.
  EXPECT_EQ(span(report.headings[0]), L"Compilation Output:");
  EXPECT_TRUE(report.headings[0].underline);
  EXPECT_EQ(span(report.headings.back()), L"Description:");

  // With nothing wrong and nothing skipped, the lines for records not imported, skipped rows and
  // the description vanish altogether, whereas the three totals stay even at zero.
  CImportReport clean = ValidateImportRows({rows[0]});
  EXPECT_EQ(clean.text,
            L" Compilation Output:\r\n\r\n Total Records Scanned: 1\r\n Total errors found: 0 \r\n Total warnings found: 0");
  EXPECT_TRUE(clean.runs.empty());
}

// The same mailbox twice in a sheet is no error of either row: both are reported clean.
TEST(ImportValidation, TheSameMailboxTwiceIsNoError) {
  // The user id and the address differ in case only, so the pair would count as a duplicate even
  // under a comparison that ignores case.
  std::vector<CBatchRow> sheet = {
      Row({L"Online", L"jdoe", L"p", L"gw.example.org", L"1677", L"", L"", L"", L"d", L"p", L"c", L"", L"NO", L""}),
      Row({L"online", L"JDoe", L"p", L"GW.example.org", L"1677", L"", L"", L"", L"d", L"p", L"c", L"", L"NO", L""}),
  };
  CImportReport report = ValidateImportRows(sheet);
  ASSERT_EQ(report.rows.size(), 2u);
  for (const CImportRowCheck& row : report.rows) {
    EXPECT_EQ(row.errors, 0) << Narrow(row.description);
    EXPECT_EQ(row.status, statusClean);
  }
  EXPECT_EQ(report.text.find(L"Description"), std::wstring::npos);
}

// Validation takes modes in any case and leaves them as they are; ToBatchListRow is the step that
// turns a sheet row into the spelling the list uses. The command-line mode even changes its text,
// to the long form with the bracketed addition.
TEST(ImportValidation, RowsJoinTheListInCanonicalForm) {
  struct Case {
    const wchar_t *mode, *archive, *archivePath;
    const wchar_t *listMode, *listArchive, *listPath;
  } cases[] = {
      {L"online", L"yes", L"D:\\a", L"Online", L"YES", L"D:\\a"},
      {L"COMMAND LINE", L"", L"", L"Command Line (for advance migration)", L"NO", L""},
      {L"caching mailbox path", L"No", L"D:\\a", L"Caching Mailbox Path", L"NO", L""},
      {L"Remote Mailbox Path", L"T", L"", L"Remote Mailbox Path", L"YES", L""},
  };
  // Worked cases: an empty archive flag becomes NO; "No" with the folder D:\a becomes NO and the
  // folder is dropped; "T", the text ValueToText makes of a true boolean cell, becomes YES.
  for (const Case& c : cases) {
    CBatchRow sheet = Row({c.mode, L"u", L"p", L"", L"", L"", L"", L"", L"", L"", L"", L"", c.archive, c.archivePath});
    CBatchRow list = ToBatchListRow(sheet);
    EXPECT_EQ(list[0], c.listMode) << Narrow(c.mode);
    EXPECT_EQ(list[12], c.listArchive) << Narrow(c.mode);
    EXPECT_EQ(list[13], c.listPath) << Narrow(c.mode);
    // Columns outside the mode and archive fields pass through; the user id stands for them here.
    EXPECT_EQ(list[1], L"u");
  }
  // An empty result means "not recognised". The match ignores case but not blanks: one trailing
  // blank is enough to make the mode unknown.
  EXPECT_TRUE(CanonicalMode(L"Command Line ").empty());
  EXPECT_TRUE(CanonicalArchiveFlag(L"perhaps").empty());
}

// ---- value texts ---------------------------------------------------------------------------

TEST(AdoValueText, TypesAsTheImportReadsThem) {
  // Whatever the C library's locale says, the point stays a point.
  setlocale(LC_ALL, "German_Germany.1252");
  // One double carries the input for all types and is converted in the switch below. It holds
  // integers of 32 bits exactly, so 4000000000 reaches VT_UI4 intact, a value that would turn
  // negative if it were read as signed.
  struct Case {
    VARTYPE vt;
    double number;
    bool ok;
    const wchar_t* text;
  } cases[] = {
      {VT_EMPTY, 0, true, L""},        {VT_NULL, 0, true, L""},        {VT_I2, -42, true, L"-42"},
      {VT_UI1, 200, true, L"200"},     {VT_I4, -70000, true, L"-70000"}, {VT_UI4, 4000000000.0, true, L"4000000000"},
      {VT_R4, 2.5, true, L"2.5"},      {VT_R8, 1677, true, L"1677"},   {VT_R8, 1234.5, true, L"1234.5"},
      {VT_R8, 1e15, true, L"1000000000000000"}, {VT_R8, -0.125, true, L"-0.125"},
      {VT_R8, 1e19, true, L"10000000000000000000"}, {VT_R8, -1e19, true, L"-10000000000000000000"},
      {VT_BOOL, 1, true, L"T"},        {VT_BOOL, 0, true, L"F"},       {VT_CY, 5, false, L"unchanged"},
      {VT_DISPATCH, 0, false, L"unchanged"},
  };
  for (const Case& c : cases) {
    VARIANT v;
    VariantInit(&v);
    // The type tag says which union member is valid, so each branch has to fill the member that
    // belongs to its tag. Empty and null values have none and take the default branch.
    v.vt = c.vt;
    switch (c.vt) {
      case VT_I2: v.iVal = static_cast<SHORT>(c.number); break;
      case VT_UI1: v.bVal = static_cast<BYTE>(c.number); break;
      case VT_I4: v.lVal = static_cast<LONG>(c.number); break;
      case VT_UI4: v.ulVal = static_cast<ULONG>(c.number); break;
      case VT_R4: v.fltVal = static_cast<float>(c.number); break;
      case VT_R8: v.dblVal = c.number; break;
      // VARIANT_TRUE is -1, not 1, so the number from the table cannot be stored as it is.
      case VT_BOOL: v.boolVal = c.number ? VARIANT_TRUE : VARIANT_FALSE; break;
      // A currency value is an integer scaled by 10000, so 50000 is the 5 of the table. The type
      // is refused whatever its amount.
      case VT_CY: v.cyVal.int64 = 50000; break;
      case VT_DISPATCH: v.pdispVal = nullptr; break;
      default: break;
    }
    // A marker that shows whether the output was written. Refused types return false and leave it
    // alone, while empty and null values succeed and replace it with an empty text.
    std::wstring text = L"unchanged";
    EXPECT_EQ(CADORecordset::ValueToText(v, text, L""), c.ok) << c.vt << " " << c.number;
    EXPECT_EQ(text, c.text) << c.vt << " " << c.number;
  }
  // Reset before the decimal and date checks, and so that later tests in the same process do not
  // inherit the German decimal comma.
  setlocale(LC_ALL, "C");

  VARIANT dec;
  VariantInit(&dec);
  dec.vt = VT_DECIMAL;
  ASSERT_EQ(VarDecFromR8(-12.75, &dec.decVal), S_OK);
  // The tag is set again because a DECIMAL overlays the whole VARIANT, tag included: its reserved
  // first word shares storage with vt, and the conversion may have overwritten it.
  dec.vt = VT_DECIMAL;
  std::wstring text;
  ASSERT_TRUE(CADORecordset::ValueToText(dec, text, L""));
  EXPECT_EQ(text, L"-12.75");

  VARIANT date;
  VariantInit(&date);
  date.vt = VT_DATE;
  // The third member of SYSTEMTIME is the day of the week, not the day: 5 is Friday, 14 the day,
  // then 9 hours, 3 minutes, 7 seconds and no milliseconds.
  SYSTEMTIME st = {2023, 7, 5, 14, 9, 3, 7, 0};
  ASSERT_TRUE(SystemTimeToVariantTime(&st, &date.date));
  // An empty format selects the year-first layout with the time; the second call shows that a
  // given format replaces it entirely, here leaving the time out.
  ASSERT_TRUE(CADORecordset::ValueToText(date, text, L""));
  EXPECT_EQ(text, L"2023-07-14 09:03:07");
  ASSERT_TRUE(CADORecordset::ValueToText(date, text, L"%d/%m/%Y"));
  EXPECT_EQ(text, L"14/07/2023");
}

// ---- the reader on workbooks -----------------------------------------------------------------

class ImportWorkbook : public ::testing::TestWithParam<const wchar_t*> {};

// Runs once for each workbook named at the instantiation below, with the same expectations, so the
// files have to agree in content although different programs wrote them.
TEST_P(ImportWorkbook, LoadsKnownModesAndCountsTheRest) {
  // Loading happens under a locale with a decimal comma, which makes the "1234.5" checked further
  // down a test that the reader's number texts ignore the locale.
  setlocale(LC_ALL, "German_Germany.1252");
  CExcelBatchReader reader;
  reader.SetPath(Fixture(GetParam()));
  std::vector<CBatchRow> rows;
  ASSERT_TRUE(reader.Load(rows)) << Narrow(reader.GetLastMessage());
  setlocale(LC_ALL, "C");
  // Skipped: an unknown mode, the stored long form of the command-line mode (none of the
  // four) and an empty one.
  ASSERT_EQ(reader.GetSkippedRows().size(), 3u);
  // Sheet rows are numbered from 1 and the first loaded row is row 2, so these numbers match what
  // a user sees in Excel and are not indexes into the loaded rows.
  EXPECT_EQ(reader.GetSkippedRows()[0].sheetRow, 3);
  EXPECT_EQ(reader.GetSkippedRows()[0].mode, L"Unknown mode");
  EXPECT_EQ(reader.GetSkippedRows()[1].sheetRow, 6);
  EXPECT_EQ(reader.GetSkippedRows()[1].mode, L"Command Line (for advance migration)");
  EXPECT_EQ(reader.GetSkippedRows()[2].sheetRow, 9);
  EXPECT_EQ(reader.GetSkippedRows()[2].mode, L"");
  // The modes keep the spelling of the sheet; the reader only decides whether it knows them.
  const wchar_t* modes[] = {L"online", L"CACHING MAILBOX PATH", L"Remote Mailbox Path", L"Command Line", L"Online",
                            L"Online"};
  ASSERT_EQ(rows.size(), 6u);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i][0], modes[i]) << i;
  // Runs parallel to the loaded rows: element i is the sheet row of rows[i]. Together with the
  // skipped 3, 6 and 9 it accounts for rows 2 to 10 without a gap.
  EXPECT_EQ(reader.GetSheetRows(), (std::vector<int>{2, 4, 5, 7, 8, 10}));
  EXPECT_EQ(rows[0][4], L"1677");
  EXPECT_EQ(rows[0][8], L"dom\\jdoe");
  EXPECT_EQ(rows[1][13], L"C:\\archive\\asmith");
  EXPECT_EQ(rows[4][2], L"1234.5");
  EXPECT_EQ(rows[3][1], L"");

  CImportReport report = ValidateImportRows(rows, reader.GetSkippedRows());
  // The statuses and the totals check each other: three errors fall on the two rows with errors,
  // so one of them has two, and the five warnings are spread over the three rows with warnings.
  const ImportRowStatus statuses[] = {statusClean, statusWarnings, statusWarnings, statusWarnings, statusErrors,
                                      statusErrors};
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(report.rows[i].status, statuses[i]) << i;
  EXPECT_EQ(report.errors, 3);
  EXPECT_EQ(report.warnings, 5);
  // Skipped rows are reported in sheet order, each with its mode as the cell held it, so the user
  // can find the row again.
  EXPECT_NE(report.text.find(L"Rows skipped: 3\r\n        Sheet row 3: the mode \"Unknown mode\" is not one the import "
                             L"knows.\r\n        Sheet row 6: the mode \"Command Line (for advance migration)\" is not "
                             L"one the import knows.\r\n        Sheet row 9: the mode is empty."),
            std::wstring::npos);
}

// The prefix makes the suite Writers/ImportWorkbook, which keeps it apart from the plain
// ImportWorkbook test that follows.
INSTANTIATE_TEST_SUITE_P(Writers, ImportWorkbook, ::testing::Values(L"import.xls", L"import-gnumeric.xls"));

// A sheet written by xlwt with one odd value a row: a repeated mailbox, ports that are no port
// and overlong values are no errors; an archive folder without the archive and a value a batch
// file cannot hold are errors of their rows, naming the field and what the cell held.
TEST(ImportWorkbook, OnlyTheRulesOfTheTableAndWhatTheFileCannotHoldAreErrors) {
  CExcelBatchReader reader;
  reader.SetPath(Fixture(L"checks.xls"));
  std::vector<CBatchRow> rows;
  ASSERT_TRUE(reader.Load(rows)) << Narrow(reader.GetLastMessage());
  // Fatal because the loop below uses the row index on the table of expectations, which has
  // exactly ten entries.
  ASSERT_EQ(rows.size(), 10u);
  ASSERT_EQ(reader.GetSkippedRows().size(), 2u);
  EXPECT_EQ(reader.GetSkippedRows()[0].sheetRow, 12);
  EXPECT_EQ(reader.GetSkippedRows()[1].sheetRow, 13);
  CImportReport report = ValidateImportRows(rows, reader.GetSkippedRows());
  // Entry i belongs to loaded row i. For the clean rows only the zero error count decides, as an
  // empty text is found in any description.
  struct Expect {
    int errors;
    const wchar_t* says;
  } expected[] = {
      {0, L""},
      {0, L""},  // the same mailbox as row 1
      {0, L""},  // port "2023-07-14 00:00:00"
      {0, L""},  // port "99999999"
      {0, L""},  // port "-5"
      {0, L""},  // a user id of 300 characters
      {0, L""},  // a destination of 5007 characters
      {0, L""},  // blanks round a user id are no error
      {1, L"Error: \"Archive Path\" \"D:\\arch\" is filled while \"Save Archive\" is empty."},
      {1, L"Error: \"Address\" \"gw\\nline\" cannot go into a batch file: it holds a line break."},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(report.rows[i].errors, expected[i].errors) << i << ": " << Narrow(report.rows[i].description);
    EXPECT_NE(report.rows[i].description.find(expected[i].says), std::wstring::npos)
        << i << ": " << Narrow(report.rows[i].description);
    if (expected[i].errors) {
      // Records are numbered by their place in the list, from 1: index 8 gives "Record Number: 9".
      // The fixed "1 Error(s), 0 Warning(s)" also pins that the faulty rows carry no warning
      // besides their error.
      std::wstring header = L"Record Number: " + std::to_wstring(i + 1) + L":     1 Error(s), 0 Warning(s)\r\n";
      EXPECT_NE(report.text.find(header), std::wstring::npos) << i;
    }
  }
  EXPECT_EQ(report.text.find(L"(sheet row " + std::to_wstring(3) + L")\r\n"), std::wstring::npos)
      << "a record's header names no sheet row";
  EXPECT_NE(report.text.find(L"Sheet row 13: the mode \"Bogus\" is not one the import knows."), std::wstring::npos);
}

TEST(ImportWorkbookFailures, EachStepSaysWhatFailed) {
  struct Case {
    const wchar_t* file;
    const wchar_t* message;
  } cases[] = {
      {nullptr, L"The excel database path is empty. Please provide a valid path"},
      {L"missing.xls", L"\tPlease select a valid file"},
      {L"notexcel.xls", L"\tPlease select a valid file"},
      {L"othersheet.xls", L"The selected excel file does not contain the sheet named HalborExcelSheet"},
      {L"fields15.xls", L"Invalid Database"},
      {L"order.xls", L"Invalid Database"},
      {L"longname.xls", L"Invalid Database"},
      {L"noport.xls", L"Invalid Database"},
      {L"import.xlsx", L"\tPlease select a valid file"},
      {L"xlsx-renamed.xls", L"\tPlease select a valid file"},
  };
  for (const Case& c : cases) {
    // A new reader for each case, so a message cannot be left over from the case before.
    CExcelBatchReader reader;
    reader.SetPath(c.file ? Fixture(c.file) : L"");
    std::vector<CBatchRow> rows;
    EXPECT_FALSE(reader.Load(rows)) << Narrow(c.file ? c.file : L"(empty)");
    EXPECT_EQ(reader.GetLastMessage(), c.message) << Narrow(c.file ? c.file : L"(empty)");
    // A failed load must not hand back part of a sheet.
    EXPECT_TRUE(rows.empty());
  }
}

// Rows without a known mode are no failure: Load still returns true, and a caller has to look at
// the list and the skipped rows to learn that nothing came in.
TEST(ImportWorkbookFailures, NoKnownModeGivesAnEmptyList) {
  CExcelBatchReader reader;
  reader.SetPath(Fixture(L"nomodes.xls"));
  std::vector<CBatchRow> rows;
  ASSERT_TRUE(reader.Load(rows));
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(reader.GetSkippedRows().size(), 2u);
}

TEST(AdoWrapper, ConnectionAndRecordsetAsTheImportUsesThem) {
  CADODataBase database;
  // The connection object exists before Connect; connecting opens it rather than creating it.
  ASSERT_NE(database.GetConnection(), nullptr);
  std::wstring cs = L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + Fixture(L"import.xls") +
                    L";Extended Properties=Excel 8.0";
  ASSERT_TRUE(database.Connect(cs, L"", L""));
  EXPECT_TRUE(database.IsConnected());
  // An empty string reconnects with the stored one.
  ASSERT_TRUE(database.Connect(L"", L"", L""));
  EXPECT_EQ(database.GetConnectionString(), cs);

  CADORecordset recordset(&database);
  EXPECT_FALSE(recordset.IsActive());
  // A failed open leaves the recordset usable: the same object opens the right sheet a few lines
  // on. The error text names the query, so a log shows which source was asked for.
  EXPECT_FALSE(recordset.OpenSource(L"[NoSuchSheet$]", CADORecordset::openTable));
  EXPECT_NE(recordset.GetLastErrorText().find(L"Query = [NoSuchSheet$]\nCADORecordset Error\n\tCode = "),
            std::wstring::npos)
      << Narrow(recordset.GetLastErrorText());
  // The sheet exists, so it is the open kind 7 that makes this fail.
  EXPECT_FALSE(recordset.OpenSource(L"[HalborExcelSheet$]", 7));
  // Leading blanks are cut off before the query is stored, as the text read back shows. The stored
  // text is also what the empty source reopens below.
  ASSERT_TRUE(recordset.OpenSource(L"  [HalborExcelSheet$]", CADORecordset::openTable));
  EXPECT_EQ(recordset.GetQueryText(), L"[HalborExcelSheet$]");
  EXPECT_TRUE(recordset.IsActive());
  // Opening again closes first.
  ASSERT_TRUE(recordset.OpenSource(L"", CADORecordset::openTable));

  CADOFieldDescription description;
  // Fields count from 0, so 4 is the fifth column, the same index the port has in a loaded row.
  // Its type is a double, which is why the port reaches the rules as a number turned into text.
  EXPECT_TRUE(recordset.ReadFieldDescription(4, description));
  EXPECT_STREQ(description.name, L"Port");
  EXPECT_EQ(description.type, adDouble);

  // A marker again: a field that is not found must leave the caller's text as it was and set an
  // error code.
  std::wstring text = L"before";
  EXPECT_FALSE(recordset.ReadFieldText(L"No Such Field", text));
  EXPECT_EQ(text, L"before");
  EXPECT_NE(recordset.GetLastErrorCode(), S_OK);
  ASSERT_TRUE(recordset.ReadFieldText(L"user id", text));
  EXPECT_EQ(text, L"jdoe");
  recordset.CloseSource();
  EXPECT_FALSE(recordset.IsActive());

  CADODataBase other;
  EXPECT_FALSE(other.Connect(L"Provider=Nobody;Data Source=x", L"", L""));
  // rfind with position 0 can match only at the very start, so this demands that the error text
  // begins with the connection string.
  EXPECT_EQ(other.GetLastErrorText().rfind(L"Connection String = Provider=Nobody;Data Source=x\nCADODataBase Error\n", 0), 0u)
      << Narrow(other.GetLastErrorText());
  EXPECT_FALSE(other.IsConnected());
}

}  // namespace
