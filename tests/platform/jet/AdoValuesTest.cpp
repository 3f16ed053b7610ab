// Values of every kind of cell, read late-bound by member names as a script
// would: texts (shared, rich, long, non-Latin), numbers, dates in both date
// modes, true/false, blanks, a column of mixed kinds, and formula results.
#include <gtest/gtest.h>

#include <cmath>

#include "JetTestSupport.h"

using namespace jettest;

namespace {

// Expected dates come from the system's own conversion, so they use the automation encoding: whole
// days before the point, time of day after it. 2023-07-14 09:30:15 gives 45121 + 34215/86400,
// about 45121.396.
double OleDate(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  SYSTEMTIME t = {};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(mo);
  t.wDay = static_cast<WORD>(d);
  t.wHour = static_cast<WORD>(h);
  t.wMinute = static_cast<WORD>(mi);
  t.wSecond = static_cast<WORD>(s);
  double date = 0;
  SystemTimeToVariantTime(&t, &date);
  return date;
}

// One sheet opened late-bound: the recordset and its rows' values by field name.
class Sheet {
 public:
  // A failure here does not throw. It leaves m_open false and, when a COM call reported it, the
  // description in m_error, so a test must assert Open() before it reads anything.
  Sheet(const std::wstring& file, const wchar_t* sheet) {
    m_connection = Create(L"ADODB.Connection");
    m_recordset = Create(L"ADODB.Recordset");
    if (!m_connection || !m_recordset) return;
    CallResult open = Method(m_connection, L"Open", {Var(JetConnectionString(file))});
    if (FAILED(open.hr)) {
      m_error = open.description;
      return;
    }
    CallResult rs = Method(m_recordset, L"Open", {Var(std::wstring(L"[") + sheet + L"$]"), Var(m_connection),
                                                   Var(3L), Var(3L), Var(2L)});
    if (FAILED(rs.hr)) m_error = rs.description;
    m_open = SUCCEEDED(rs.hr);
  }
  // Either pointer is null when its Create failed, hence the checks. A Sheet is a local of the
  // test body, so this runs before TearDown leaves COM.
  ~Sheet() {
    if (m_recordset) m_recordset->Release();
    if (m_connection) m_connection->Release();
  }
  bool Open() const { return m_open; }
  const std::wstring& Error() const { return m_error; }
  // The value of `field` in row `row` (from 1).
  Var Value(long row, const wchar_t* field) {
    // Each read starts again from the first row, so calls may come in any order. Move is relative:
    // row 3 moves 2 on from row 1, and row 1 needs no move.
    Method(m_recordset, L"MoveFirst");
    if (row > 1) Method(m_recordset, L"Move", {Var(row - 1)});
    CallResult item = Get(m_recordset, L"Fields", {Var(field)});  // rs("name"): the field
    return Get(item.value.Dispatch(), L"Value").value;
  }
  // Goes through Fields and then Item, where Value passes the name to Fields directly, so both
  // ways of finding a field are used. A result that is no VT_I4 gives -1, which matches none of
  // the expected types.
  long Type(const wchar_t* field) {
    CallResult fields = Get(m_recordset, L"Fields");
    CallResult item = Get(fields.value.Dispatch(), L"Item", {Var(field)});
    CallResult type = Get(item.value.Dispatch(), L"Type");
    return type.value.v.vt == VT_I4 ? type.value.v.lVal : -1;
  }
  long Rows() { return Get(m_recordset, L"RecordCount").value.v.lVal; }
  IDispatch* Recordset() const { return m_recordset; }

 private:
  IDispatch* m_connection = nullptr;
  IDispatch* m_recordset = nullptr;
  bool m_open = false;
  std::wstring m_error;
};

class AdoValues : public ::testing::TestWithParam<const wchar_t*> {
 protected:
  // SUCCEEDED also accepts S_FALSE, which means COM was already initialised on this thread; that
  // call too must be balanced by CoUninitialize.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override { CoUninitialize(); }
  bool Gnumeric() const { return std::wstring(GetParam()).find(L"gnumeric") != std::wstring::npos; }
};

// In this and the next two helpers a wrong type ends only the helper, before the wrong member of
// the union is read; the test itself goes on.
void ExpectText(const Var& v, const std::wstring& text) {
  ASSERT_EQ(v.v.vt, VT_BSTR);
  EXPECT_EQ(v.Text(), text);
}
// Compared exactly, so a value such as 0.1 must arrive as the very same double.
void ExpectNumber(const Var& v, double number) {
  ASSERT_EQ(v.v.vt, VT_R8);
  EXPECT_EQ(v.v.dblVal, number);
}
// The tolerance is in days: 1e-8 is just under a millisecond, while an error of one second is
// about 1.2e-5 and fails.
void ExpectDate(const Var& v, double date) {
  ASSERT_EQ(v.v.vt, VT_DATE);
  EXPECT_NEAR(v.v.date, date, 1e-8);
}

}  // namespace

TEST_P(AdoValues, EveryKindOfCell) {
  Sheet sheet(Fixture(GetParam()), L"Types");
  ASSERT_TRUE(sheet.Open()) << Narrow(sheet.Error());
  EXPECT_EQ(sheet.Rows(), 7);

  ExpectText(sheet.Value(1, L"Text"), L"plain");
  ExpectText(sheet.Value(2, L"Text"), L"Gr\u00fc\u00dfe");
  ExpectText(sheet.Value(3, L"Text"), L"\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440");
  // The name is written in other cases here and for row 6, so the field lookup has to ignore case.
  ExpectText(sheet.Value(4, L"TEXT"), L"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8");
  ExpectText(sheet.Value(6, L"text"), L"tab\there");
  EXPECT_EQ(sheet.Type(L"Text"), 202);

  ExpectNumber(sheet.Value(1, L"Number"), 1677);
  ExpectNumber(sheet.Value(2, L"Number"), -42);
  ExpectNumber(sheet.Value(3, L"Number"), 3.25);
  ExpectNumber(sheet.Value(4, L"Number"), 1e15);
  ExpectNumber(sheet.Value(5, L"Number"), 0.1);
  ExpectNumber(sheet.Value(6, L"Number"), 123456789.125);
  EXPECT_EQ(sheet.Type(L"Number"), 5);

  // The same calendar dates whatever the workbook's date mode.
  ExpectDate(sheet.Value(1, L"Date"), OleDate(2023, 7, 14, 9, 30, 15));
  ExpectDate(sheet.Value(2, L"Date"), OleDate(1999, 12, 31, 23, 59, 59));
  ExpectDate(sheet.Value(3, L"Date"), OleDate(2004, 2, 29));
  ExpectDate(sheet.Value(4, L"Date"), OleDate(1970, 1, 1));
  // A time alone has no day part: 13:45 is 825/1440, about 0.573. The 1904 files must give the
  // same value, so the 1462 days between the two date modes must not be added to it.
  ExpectDate(sheet.Value(5, L"Date"), (13 * 60 + 45) / 1440.0);
  ExpectDate(sheet.Value(6, L"Date"), OleDate(2100, 3, 1, 12));
  // OLE day 1463, which a 1904-mode workbook stores as serial 1, at the very start of its range.
  ExpectDate(sheet.Value(7, L"Date"), OleDate(1904, 1, 2));
  EXPECT_EQ(sheet.Type(L"Date"), 7);

  Var yes = sheet.Value(1, L"Bool"), no = sheet.Value(2, L"Bool");
  ASSERT_EQ(yes.v.vt, VT_BOOL);
  EXPECT_EQ(yes.v.boolVal, VARIANT_TRUE);
  ASSERT_EQ(no.v.vt, VT_BOOL);
  EXPECT_EQ(no.v.boolVal, VARIANT_FALSE);
  EXPECT_EQ(sheet.Type(L"Bool"), 11);

  // Blank must be VT_NULL; VT_EMPTY would fail here.
  for (long row = 1; row <= 7; ++row) EXPECT_EQ(sheet.Value(row, L"Blank").v.vt, VT_NULL) << row;
  EXPECT_EQ(sheet.Type(L"Blank"), 202) << "a field without values reads as text";

  ExpectText(sheet.Value(1, L"Rich"), L"bold and plain");
  ExpectText(sheet.Value(2, L"Rich"), L"\u0416\u0438\u0440\u043d\u044b\u0439 \u0442\u0435\u043a\u0441\u0442");

  Var longText = sheet.Value(1, L"Long");
  ASSERT_EQ(longText.v.vt, VT_BSTR);
  ASSERT_EQ(longText.Text().size(), 9000u);
  // Character i is 'A' + i % 26. Steps of 997 sample ten places from 0 to 8973, for example i =
  // 997, where 997 % 26 = 9 gives 'J'; a piece lost or repeated on the way would usually shift the
  // pattern.
  for (size_t i = 0; i < 9000; i += 997) EXPECT_EQ(longText.Text()[i], static_cast<wchar_t>(L'A' + i % 26)) << i;
  Var wide = sheet.Value(2, L"Long");
  ASSERT_EQ(wide.Text().size(), 6000u);
  // The last character shows that the tail was read: 5999 % 32 is 15, so 0x41F.
  EXPECT_EQ(wide.Text()[5999], static_cast<wchar_t>(0x410 + 5999 % 32));
  Var mixed = sheet.Value(3, L"Long");
  // 6004 characters that go from ones fitting in a byte (0xE9) to ones that do not (0x436), so the
  // width has to change within one text.
  EXPECT_EQ(mixed.Text(), L"mix " + std::wstring(3000, L'\u00e9') + std::wstring(3000, L'\u0436'));
  EXPECT_EQ(sheet.Type(L"Long"), 203) << "text past 255 characters is a memo";

  // A column of several kinds: every value keeps its cell's type, none is lost.
  EXPECT_EQ(sheet.Type(L"Mixed"), 12);
  ExpectNumber(sheet.Value(1, L"Mixed"), 12);
  ExpectText(sheet.Value(2, L"Mixed"), L"twelve");
  EXPECT_EQ(sheet.Value(3, L"Mixed").v.vt, VT_BOOL);
  ExpectDate(sheet.Value(4, L"Mixed"), OleDate(2020, 5, 6, 7, 8, 9));
  ExpectNumber(sheet.Value(5, L"Mixed"), 12.5);
  EXPECT_EQ(sheet.Value(6, L"Mixed").v.vt, VT_NULL);

  if (Gnumeric()) {  // Gnumeric stores each formula's result
    // The results follow from row 1 above: 3354 is twice 1677, the text is "plain" with a mark
    // added, and the date in row 5 is one day later.
    ExpectNumber(sheet.Value(1, L"Formula"), 3354);
    ExpectText(sheet.Value(2, L"Formula"), L"plain!");
    Var truth = sheet.Value(3, L"Formula");
    ASSERT_EQ(truth.v.vt, VT_BOOL);
    EXPECT_EQ(truth.v.boolVal, VARIANT_TRUE);
    EXPECT_EQ(sheet.Value(4, L"Formula").v.vt, VT_NULL) << "#DIV/0! is no value";
    ExpectDate(sheet.Value(5, L"Formula"), OleDate(2023, 7, 15, 9, 30, 15));
  }
}

TEST_P(AdoValues, SheetsOfOtherShapes) {
  Sheet holes(Fixture(GetParam()), L"Holes");
  ASSERT_TRUE(holes.Open()) << Narrow(holes.Error());
  CallResult fields = Get(holes.Recordset(), L"Fields");
  EXPECT_EQ(Get(fields.value.Dispatch(), L"Count").value.v.lVal, 3);
  // Item counts from 0, so 1 is the second field. Its heading is missing, and it is named F2 after
  // its position.
  CallResult second = Get(fields.value.Dispatch(), L"Item", {Var(1L)});
  EXPECT_EQ(Get(second.value.Dispatch(), L"Name").value.Text(), L"F2");
  EXPECT_EQ(holes.Rows(), 3);
  ExpectText(holes.Value(1, L"First"), L"a");
  EXPECT_EQ(holes.Value(2, L"First").v.vt, VT_NULL) << "an empty row inside the range";
  ExpectNumber(holes.Value(3, L"F2"), 7);

  Sheet headings(Fixture(GetParam()), L"HeadingsOnly");
  ASSERT_TRUE(headings.Open());
  EXPECT_EQ(headings.Rows(), 0);
  // EOF and BOF true together are how a recordset shows that it has no rows.
  EXPECT_EQ(Get(headings.Recordset(), L"EOF").value.v.boolVal, VARIANT_TRUE);
  EXPECT_EQ(Get(headings.Recordset(), L"BOF").value.v.boolVal, VARIANT_TRUE);

  Sheet many(Fixture(GetParam()), L"Many");
  ASSERT_TRUE(many.Open());
  EXPECT_EQ(many.Rows(), 1499);
  // The last row proves the sheet was read to its end: 1499 % 7 is 1, so the key ends in one wide
  // character.
  ExpectText(many.Value(1499, L"Key"), L"key 1499 " + std::wstring(1499 % 7, L'\u044a'));
  ExpectNumber(many.Value(1499, L"Value"), 1499 * 3);
}

TEST_P(AdoValues, FirstRowAsDataWhenTheConnectionSaysSo) {
  IDispatch* connection = Create(L"ADODB.Connection");
  ASSERT_NE(connection, nullptr);
  ASSERT_EQ(Method(connection, L"Open", {Var(JetConnectionString(Fixture(GetParam()), L";HDR=No;IMEX=1"))}).hr, S_OK);
  CallResult rs = Method(connection, L"Execute", {Var(L"SELECT * FROM [Holes$]")});
  ASSERT_EQ(rs.hr, S_OK) << Narrow(rs.description);
  IDispatch* recordset = rs.value.Dispatch();
  // With HDR=No the heading row counts as data, so the three rows of the test above become four.
  EXPECT_EQ(Get(recordset, L"RecordCount").value.v.lVal, 4);
  CallResult fields = Get(recordset, L"Fields");
  CallResult first = Get(fields.value.Dispatch(), L"Item", {Var(L"F1")});
  ExpectText(Get(first.value.Dispatch(), L"Value").value, L"First");
  // "First" is now a value and no longer a field name, so looking it up must raise an error.
  EXPECT_EQ(Get(fields.value.Dispatch(), L"Item", {Var(L"First")}).hr, DISP_E_EXCEPTION);
  // The collection is the same object while the recordset stays open.
  CallResult again = Get(recordset, L"Fields");
  // Both results are still held here, so equal pointers mean one object and not a reused address.
  EXPECT_EQ(again.value.Dispatch(), fields.value.Dispatch());
  connection->Release();
}

// Each test runs on all four files with the same expectations, apart from the formula results, so
// neither the date mode nor the writer may show in the values.
INSTANTIATE_TEST_SUITE_P(Writers, AdoValues,
                         ::testing::Values(L"types.xls", L"types-gnumeric.xls", L"types1904.xls",
                                           L"types1904-gnumeric.xls"));
