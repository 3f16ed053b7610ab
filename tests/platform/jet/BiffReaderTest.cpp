// The workbook reader on hand-made record streams: the record kinds a sheet
// needs, strings that run on in CONTINUE records, date formats and modes,
// the table a sheet becomes, and damaged streams.
#include <gtest/gtest.h>

#include <functional>

#include "BiffBuilder.h"
#include "biff/BiffWorkbook.h"
#include "biff/NumberFormats.h"
#include "biff/SheetTable.h"

using jet::BiffError;
using jet::BiffWorkbook;
using jet::Cell;
using jet::CellKind;
using jet::SheetCells;
using B = BiffBuilder;

namespace {

// A workbook of one sheet "S" whose globals and cell records the caller adds.
B::Bytes OneSheet(const std::function<void(BiffBuilder&)>& globals, const std::function<void(BiffBuilder&)>& cells) {
  BiffBuilder b;
  // Writes the BOF, two XF records and the sheet entry before the caller's globals run, so the
  // first XF a caller adds is number 2.
  b.StandardGlobals({u"S"});
  globals(b);
  b.Eof();
  // Must come after the globals are ended: BeginSheet takes the stream's present length as the
  // sheet's offset and writes it back into the entry.
  b.BeginSheet();
  cells(b);
  b.Eof();
  return b.Stream();
}

// For streams that ought to load. A failed expectation is reported but does not stop the test, so
// the cells may come back empty; tests of damaged streams use BiffWorkbook directly.
SheetCells Load(const B::Bytes& stream) {
  BiffWorkbook book;
  SheetCells cells;
  EXPECT_TRUE(book.Load(stream.data(), stream.size())) << book.ErrorText();
  EXPECT_TRUE(book.LoadSheet(0, cells)) << book.ErrorText();
  return cells;
}

// Returns the first match, as a pointer into the given cells that holds only while they live
// unchanged. Null means that the reader kept no cell there, which tests use to check blanks.
const Cell* At(const SheetCells& cells, uint32_t row, uint16_t column) {
  for (const Cell& c : cells.cells)
    if (c.row == row && c.column == column) return &c;
  return nullptr;
}

void NoGlobals(BiffBuilder&) {}

// OLE date of a calendar day, counted directly.
double OleDay(int year, int month, int day) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Counted without the reader's own date arithmetic, so an error there cannot hide here. Years
  // start at 1900: 1900-02-28 is 31 + 28 + 1 = 60.
  long days = 0;
  for (int y = 1900; y < year; ++y) days += (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365;
  // The leap day is added only once February has passed, so a date within February of a leap year
  // does not count it early.
  for (int m = 1; m < month; ++m) days += kDays[m - 1] + (m == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0));
  return days + day + 1;  // 1900-01-01 is OLE day 2
}

}  // namespace

TEST(BiffReader, SharedStringsRunOnThroughContinueRecords) {
  // Four strings: one whose characters change from 8-bit to 16-bit in the
  // CONTINUE, one whose header ends the first piece, a rich one whose runs
  // spill over, and one with phonetic data.
  B::Bytes sst, cont1, cont2;
  // The table starts with two 32-bit counts, uses and distinct strings, both 4 here.
  B::U32(sst, 4);
  B::U32(sst, 4);
  // The length covers the whole string and not the piece: 6, although only three characters fit
  // before the record ends.
  B::U16(sst, 6);  // "abcЖЖЖ": three narrow characters here ...
  sst.push_back(0);
  sst.insert(sst.end(), {'a', 'b', 'c'});
  cont1.push_back(1);  // ... and three wide ones after a new option byte
  for (int i = 0; i < 3; ++i) B::U16(cont1, 0x0416);
  B::U16(cont1, 2);  // "hi", header at the end of this piece
  cont1.push_back(0);
  // A new piece that holds characters begins with its own option byte, even though no character of
  // "hi" came before the break.
  cont2.push_back(0);
  cont2.insert(cont2.end(), {'h', 'i'});
  B::U16(cont2, 4);  // rich "bold" with two runs
  // This option announces formatting runs: a 16-bit count comes before the characters and four
  // bytes per run after them, so 8 bytes follow "bold".
  cont2.push_back(0x08);
  B::U16(cont2, 2);
  cont2.insert(cont2.end(), {'b', 'o', 'l', 'd'});
  for (int i = 0; i < 4; ++i) cont2.push_back(0);  // first run here ...
  // Only characters get a new option byte after a break. Run data simply goes on, so these four
  // bytes are all run; taking the first as an option would put the next string out of step.
  B::Bytes cont3(4, 0);                            // ... second run in the next piece
  B::U16(cont3, 3);  // "kan" with 5 bytes of phonetic data
  // This option announces phonetic data: a 32-bit size before the characters and that many bytes
  // after them, which the reader must pass over.
  cont3.push_back(0x04);
  B::U32(cont3, 5);
  cont3.insert(cont3.end(), {'k', 'a', 'n', 1, 2, 3, 4, 5});

  auto stream = OneSheet(
      [&](BiffBuilder& b) {
        b.Record(0x00FC, sst);
        // CONTINUE belongs to the record just before it, so the pieces must follow the SST
        // directly and in this order.
        b.Record(0x003C, cont1);
        b.Record(0x003C, cont2);
        b.Record(0x003C, cont3);
      },
      [](BiffBuilder& b) {
        // Row i shows string i by its index. The strings lie end to end, so a wrong length in one
        // would spoil the ones after it.
        for (uint16_t i = 0; i < 4; ++i) {
          auto c = B::Cell(i, 0, 0);
          B::U32(c, i);
          b.Record(0x00FD, c);
        }
      });
  SheetCells cells = Load(stream);
  ASSERT_EQ(cells.cells.size(), 4u);
  EXPECT_EQ(cells.cells[0].text, u"abc\u0416\u0416\u0416");
  EXPECT_EQ(cells.cells[1].text, u"hi");
  EXPECT_EQ(cells.cells[2].text, u"bold");
  EXPECT_EQ(cells.cells[3].text, u"kan");
}

TEST(BiffReader, EveryKindOfCellRecord) {
  auto stream = OneSheet(NoGlobals, [](BiffBuilder& b) {
    auto c = B::Cell(0, 0, 0);
    B::F64(c, 3.5);
    b.Record(0x0203, c);  // NUMBER
    c = B::Cell(0, 1, 0);
    // An RK keeps its value in the upper 30 bits and two flags below: bit 1 for an integer, bit 0
    // for a division by 100. 1677 is stored as 6710; with both flags set below, 12345 reads as
    // 123.45.
    B::U32(c, (1677u << 2) | 2);
    b.Record(0x027E, c);  // RK integer
    c = B::Cell(0, 2, 0);
    B::U32(c, (12345u << 2) | 3);
    b.Record(0x027E, c);  // RK integer / 100
    c = B::Cell(1, 0, 0);  // MULRK over columns 0..2, the middle one a double's top bits (1.5)
    B::U16(c, 0);
    B::U32(c, (7u << 2) | 2);
    B::U16(c, 0);
    // Both flags are clear, so these are the upper bits of a double whose other bits are zero.
    B::U32(c, 0x3FF80000u);
    B::U16(c, 0);
    // Made unsigned before the shift, giving 0xFFFFFFE2. The reader must carry the sign when it
    // shifts back, or -8 becomes a large positive number.
    B::U32(c, static_cast<uint32_t>(-8) << 2 | 2);
    B::U16(c, 2);
    c.erase(c.begin() + 4, c.begin() + 6);  // MULRK has no XF of its own before the list
    b.Record(0x00BD, c);
    c = B::Cell(2, 0, 0);
    auto t = B::Text(u"label");
    c.insert(c.end(), t.begin(), t.end());
    b.Record(0x0204, c);  // LABEL
    c = B::Cell(2, 1, 0);
    t = B::Text(u"rich");
    c.insert(c.end(), t.begin(), t.end());
    // One formatting run follows the text, a count and four bytes, and must not become part of the
    // text.
    B::U16(c, 1);
    B::U32(c, 0);
    b.Record(0x00D6, c);  // RSTRING
    c = B::Cell(3, 0, 0);
    // The first byte is the value and the second tells an error from a boolean, so 1, 0 is true
    // while 7, 1 below is an error code.
    c.push_back(1);
    c.push_back(0);
    b.Record(0x0205, c);  // BOOLERR true
    c = B::Cell(3, 1, 0);
    c.push_back(0x07);
    c.push_back(1);
    b.Record(0x0205, c);  // BOOLERR #DIV/0!
    b.Record(0x0201, B::Cell(3, 2, 0));  // BLANK
    c = B::Cell(4, 0, 0);                 // MULBLANK
    B::U16(c, 0);
    B::U16(c, 0);
    B::U16(c, 2);
    c.erase(c.begin() + 4, c.begin() + 6);
    b.Record(0x00BE, c);
    // Writes the cell's position and XF, the eight result bytes, and then options, a reserved
    // field and a formula length of zero, so the reader has only the stored result to go by.
    auto formula = [&](uint16_t row, uint16_t col, const B::Bytes& result) {
      auto f = B::Cell(row, col, 0);
      f.insert(f.end(), result.begin(), result.end());
      B::U16(f, 0);
      B::U32(f, 0);
      B::U16(f, 0);
      b.Record(0x0006, f);
    };
    B::Bytes number;
    B::F64(number, -2.25);
    formula(5, 0, number);
    // 0xFFFF in the last two bytes marks a result that is no number. The first byte then gives its
    // kind, 0 text, 1 boolean, 2 error, 3 empty text, and the third byte holds the boolean or
    // error code.
    formula(5, 1, {0, 0, 0, 0, 0, 0, 0xFF, 0xFF});  // text result ...
    // The reader must go on waiting for the text across this record; otherwise cell (5, 1) would
    // never get "result".
    b.Record(0x04BC, B::Bytes(12, 0));              // (a shared formula in between)
    b.Record(0x0207, B::Text(u"result"));           // ... in the STRING record
    formula(5, 2, {1, 0, 1, 0, 0, 0, 0xFF, 0xFF});  // true
    formula(5, 3, {2, 0, 0x2A, 0, 0, 0, 0xFF, 0xFF});  // #N/A
    formula(5, 4, {3, 0, 0, 0, 0, 0, 0xFF, 0xFF});     // empty text
  });
  SheetCells cells = Load(stream);
  struct Expect {
    uint32_t row;
    uint16_t column;
    CellKind kind;
    // Also carries the expected boolean, where anything but 0 is true; for text and empty cells it
    // is not compared.
    double number;
    std::u16string text;
  };
  const Expect expected[] = {
      {0, 0, CellKind::Number, 3.5, u""},   {0, 1, CellKind::Number, 1677, u""},
      {0, 2, CellKind::Number, 123.45, u""}, {1, 0, CellKind::Number, 7, u""},
      {1, 1, CellKind::Number, 1.5, u""},   {1, 2, CellKind::Number, -8, u""},
      {2, 0, CellKind::Text, 0, u"label"},  {2, 1, CellKind::Text, 0, u"rich"},
      {3, 0, CellKind::Boolean, 1, u""},    {3, 1, CellKind::Empty, 0, u""},
      {5, 0, CellKind::Number, -2.25, u""}, {5, 1, CellKind::Text, 0, u"result"},
      {5, 2, CellKind::Boolean, 1, u""},    {5, 3, CellKind::Empty, 0, u""},
      {5, 4, CellKind::Text, 0, u""},
  };
  for (const Expect& e : expected) {
    const Cell* cell = At(cells, e.row, e.column);
    // Stops before a missing cell is dereferenced.
    ASSERT_NE(cell, nullptr) << e.row << "," << e.column;
    EXPECT_EQ(cell->kind, e.kind) << e.row << "," << e.column;
    if (e.kind == CellKind::Number) {
      EXPECT_DOUBLE_EQ(cell->number, e.number) << e.row << "," << e.column;
    } else if (e.kind == CellKind::Boolean) {
      EXPECT_EQ(cell->boolean, e.number != 0);
    } else if (e.kind == CellKind::Text) {
      EXPECT_EQ(cell->text, e.text);
    }
  }
  // A blank leaves no cell at all, unlike an error value, which is kept as a cell of kind Empty.
  EXPECT_EQ(At(cells, 3, 2), nullptr) << "a blank cell holds no value";
  EXPECT_EQ(At(cells, 4, 1), nullptr);
}

TEST(BiffReader, DateFormatsAndDateModes) {
  // The codes hold date letters where they must not count: the d in quoted "days" and in [Red].
  // The h in [h] does count, since it stands for elapsed hours.
  struct Case {
    const char16_t* code;
    bool date;
  } codes[] = {
      {u"yyyy\\-mm\\-dd", true}, {u"[$-409]d/m/yy h:mm AM/PM", true}, {u"[h]:mm:ss", true},
      {u"0.00 \"days\"", false}, {u"[Red]#,##0.00", false},           {u"General", false},
      {u"0.0E+00", false},       {u"_(* #,##0_)", false},             {u"mm:ss.0", true},
  };
  for (const Case& c : codes) EXPECT_EQ(jet::IsDateFormatCode(c.code), c.date) << std::string(c.code, c.code + 0);
  EXPECT_TRUE(jet::IsBuiltInDateFormat(14));
  EXPECT_TRUE(jet::IsBuiltInDateFormat(22));
  EXPECT_FALSE(jet::IsBuiltInDateFormat(2));

  for (bool mode1904 : {false, true}) {
    auto stream = OneSheet(
        [&](BiffBuilder& b) {
          B::Bytes mode;
          B::U16(mode, mode1904 ? 1 : 0);
          b.Record(0x0022, mode);
          B::Bytes format;
          // The number 200 ties the two records together: FORMAT gives it a code, and the XF below
          // names it in its format field.
          B::U16(format, 200);
          auto code = B::Text(u"dd/mm/yyyy");
          format.insert(format.end(), code.begin(), code.end());
          b.Record(0x041E, format);
          B::Bytes xf(20, 0);
          xf[2] = 200;
          b.Record(0x00E0, xf);  // XF 2: the custom date format
        },
        [&](BiffBuilder& b) {
          // The same day in both modes: 45121 - 43659 = 1462, the days between their starting
          // points.
          double serial2023 = mode1904 ? 43659 : 45121;  // 2023-07-14
          auto c = B::Cell(0, 0, 1);
          B::F64(c, serial2023 + 0.5);
          b.Record(0x0203, c);
          c = B::Cell(0, 1, 2);
          B::F64(c, serial2023);
          b.Record(0x0203, c);
          c = B::Cell(0, 2, 0);
          B::F64(c, serial2023);
          b.Record(0x0203, c);  // general format: a number
          c = B::Cell(0, 3, 1);
          B::F64(c, 0.25);
          b.Record(0x0203, c);  // a time of day
          c = B::Cell(0, 4, 1);
          B::F64(c, 59);
          b.Record(0x0203, c);  // 1900-02-28 in the 1900 mode
        });
    SheetCells cells = Load(stream);
    double day = OleDay(2023, 7, 14);
    EXPECT_EQ(At(cells, 0, 0)->kind, CellKind::Date);
    EXPECT_DOUBLE_EQ(At(cells, 0, 0)->number, day + 0.5);
    EXPECT_EQ(At(cells, 0, 1)->kind, CellKind::Date);
    EXPECT_DOUBLE_EQ(At(cells, 0, 1)->number, day);
    EXPECT_EQ(At(cells, 0, 2)->kind, CellKind::Number);
    EXPECT_DOUBLE_EQ(At(cells, 0, 3)->number, 0.25) << "a time of day alone";
    // The 1900 mode counts a 29 February 1900 that never was, as serial 60, so earlier serials lie
    // one below the OLE day: 59 becomes 60. In the 1904 mode it is 59 + 1462 = 1521, which is
    // 1904-02-29.
    EXPECT_DOUBLE_EQ(At(cells, 0, 4)->number, mode1904 ? OleDay(1904, 2, 29) : OleDay(1900, 2, 28));
  }
}

TEST(BiffReader, TableFromSheet) {
  auto stream = OneSheet(NoGlobals, [](BiffBuilder& b) {
    auto label = [&](uint16_t r, uint16_t c, const std::u16string& text) {
      auto cell = B::Cell(r, c, 0);
      auto t = B::Text(text);
      cell.insert(cell.end(), t.begin(), t.end());
      b.Record(0x0204, cell);
    };
    auto number = [&](uint16_t r, uint16_t c, double v) {
      auto cell = B::Cell(r, c, 0);
      B::F64(cell, v);
      b.Record(0x0203, cell);
    };
    // Used range B3:E6; C3 (second heading) missing; D has numbers and a text.
    label(2, 1, u"Name");
    // Rows and columns count from 0, so (2, 3) is D3.
    label(2, 3, u"Count");
    number(2, 4, 5);  // a number as a heading
    label(3, 1, u"first");
    number(3, 3, 1);
    number(4, 3, 2);
    label(4, 3, u"two");  // the same position again: the later record holds
    // The only value in column C. It makes that field a Number and stretches the table to row 6.
    number(5, 2, 9);
    b.Record(0x0201, B::Cell(9, 9, 0));  // formatting far away is not part of the table
  });
  BiffWorkbook book;
  SheetCells cells;
  ASSERT_TRUE(book.Load(stream.data(), stream.size()));
  ASSERT_TRUE(book.LoadSheet(0, cells));
  jet::SheetTable table;
  table.Build(cells, true);
  ASSERT_EQ(table.FieldCount(), 4u);
  EXPECT_EQ(table.Field(0).name, u"Name");
  // Named by its place in the table, not in the sheet: column C is the third of the sheet but the
  // second here.
  EXPECT_EQ(table.Field(1).name, u"F2");
  EXPECT_EQ(table.Field(2).name, u"Count");
  EXPECT_EQ(table.Field(3).name, u"5");
  EXPECT_EQ(table.Field(0).kind, jet::FieldKind::Text);
  EXPECT_EQ(table.Field(1).kind, jet::FieldKind::Number);
  // The number 1 and the text "two" make it mixed; the overwritten 2 has no part in the values.
  EXPECT_EQ(table.Field(2).kind, jet::FieldKind::Mixed);
  EXPECT_EQ(table.Field(3).kind, jet::FieldKind::Empty);
  ASSERT_EQ(table.RowCount(), 3u);
  EXPECT_EQ(table.Value(0, 0)->text, u"first");
  EXPECT_EQ(table.Value(0, 2)->number, 1);
  EXPECT_EQ(table.Value(1, 2)->text, u"two");
  // A hole within the table gives null, the same answer as a row past the end.
  EXPECT_EQ(table.Value(1, 0), nullptr);
  EXPECT_EQ(table.Value(2, 1)->number, 9);
  EXPECT_EQ(table.Value(3, 0), nullptr) << "past the last row";

  jet::SheetTable noNames;
  // The same cells built without headings: the first used row becomes data, so there are four
  // rows.
  noNames.Build(cells, false);
  EXPECT_EQ(noNames.Field(0).name, u"F1");
  EXPECT_EQ(noNames.RowCount(), 4u);
  EXPECT_EQ(noNames.Value(0, 0)->text, u"Name");

  jet::SheetTable empty;
  empty.Build(SheetCells(), true);
  EXPECT_EQ(empty.FieldCount(), 0u);
  EXPECT_EQ(empty.RowCount(), 0u);
}

TEST(BiffReader, RefusesWhatIsNoBiff8Workbook) {
  struct Case {
    const char* what;
    std::function<B::Bytes()> make;
    BiffError error;
    // True when Load itself must refuse the stream. False when Load must succeed and only
    // LoadSheet fails, since damage inside a sheet shows when that sheet is read.
    bool atLoad;
  };
  // A cell that asks for shared string 0, used in a workbook that has no string table.
  auto label = [](BiffBuilder& b, uint16_t column) {
    auto c = B::Cell(0, column, 0);
    B::U32(c, 0);
    b.Record(0x00FD, c);
  };
  const Case cases[] = {
      {"empty stream", [] { return B::Bytes(); }, BiffError::NotBiff8, true},
      {"BIFF5", [] {
         BiffBuilder b;
         b.Bof(0x0005, 0x0500);
         b.Eof();
         return b.Stream();
       }, BiffError::NotBiff8, true},
      {"password", [] {
         BiffBuilder b;
         b.Bof(0x0005);
         b.Record(0x002F, B::Bytes(54, 0));
         b.Eof();
         return b.Stream();
       }, BiffError::Encrypted, true},
      {"globals without end", [] {
         BiffBuilder b;
         b.Bof(0x0005);
         b.BoundSheet(u"S");
         return b.Stream();
       }, BiffError::Damaged, true},
      {"record longer than the stream", [] {
         BiffBuilder b;
         b.StandardGlobals({u"S"});
         b.Eof();
         auto s = b.Stream();
         // The stream ends with the four bytes of the EOF record, type then length, so this is the
         // low byte of the length.
         s[s.size() - 2] = 0x40;  // the EOF claims 64 bytes of data
         return s;
       }, BiffError::Damaged, true},
      {"more shared strings than data", [] {
         BiffBuilder b;
         b.StandardGlobals({u"S"});
         B::Bytes sst;
         B::U32(sst, 3);
         B::U32(sst, 3);
         auto t = B::Text(u"only one");
         sst.insert(sst.end(), t.begin(), t.end());
         b.Record(0x00FC, sst);
         b.Eof();
         return b.Stream();
       }, BiffError::Damaged, true},
      {"shared string that does not exist", [&] { return OneSheet(NoGlobals, [&](BiffBuilder& b) { label(b, 0); }); },
       BiffError::Damaged, false},
      {"column past the sheet", [] {
         return OneSheet(NoGlobals, [](BiffBuilder& b) {
           // Columns run from 0 to 255 in BIFF8, so 256 is the first one out of range.
           auto c = B::Cell(0, 256, 0);
           B::F64(c, 1);
           b.Record(0x0203, c);
         });
       }, BiffError::Damaged, false},
      {"sheet without end", [] {
         BiffBuilder b;
         b.StandardGlobals({u"S"});
         b.Eof();
         b.BeginSheet();
         return b.Stream();
       }, BiffError::Damaged, false},
      {"short number record", [] {
         // Only the six bytes of position and XF, without the eight of the number.
         return OneSheet(NoGlobals, [](BiffBuilder& b) { b.Record(0x0203, B::Cell(0, 0, 0)); });
       }, BiffError::Damaged, false},
  };
  for (const Case& c : cases) {
    B::Bytes stream = c.make();
    BiffWorkbook book;
    bool loaded = book.Load(stream.data(), stream.size());
    if (c.atLoad) {
      EXPECT_FALSE(loaded) << c.what;
    } else {
      ASSERT_TRUE(loaded) << c.what << ": " << book.ErrorText();
      SheetCells cells;
      EXPECT_FALSE(book.LoadSheet(0, cells)) << c.what;
    }
    EXPECT_EQ(book.Error(), c.error) << c.what;
    EXPECT_FALSE(book.ErrorText().empty()) << c.what;
  }
}

TEST(BiffReader, EveryTruncationFailsCleanly) {
  B::Bytes sst;
  B::U32(sst, 2);
  B::U32(sst, 2);
  // One narrow and one wide string, so that cuts fall within both kinds.
  for (auto text : {u"one", u"\u0436\u0436"}) {
    auto t = B::Text(text);
    sst.insert(sst.end(), t.begin(), t.end());
  }
  auto stream = OneSheet([&](BiffBuilder& b) { b.Record(0x00FC, sst); },
                         [](BiffBuilder& b) {
                           for (uint16_t r = 0; r < 2; ++r) {
                             auto c = B::Cell(r, 0, 0);
                             B::U32(c, r);
                             b.Record(0x00FD, c);
                             c = B::Cell(r, 1, 1);
                             B::F64(c, 40000 + r);
                             b.Record(0x0203, c);
                           }
                         });
  // Tries every length short of the whole. The stream's last four bytes are the sheet's EOF, so
  // even a cut of one byte must fail.
  for (size_t size = 0; size < stream.size(); ++size) {
    BiffWorkbook book;
    SheetCells cells;
    // Either step may be the one that fails, and LoadSheet runs only after a successful Load.
    bool ok = book.Load(stream.data(), size) && book.LoadSheet(0, cells);
    EXPECT_FALSE(ok) << "cut at " << size;
    EXPECT_FALSE(book.ErrorText().empty()) << "cut at " << size;
  }
}
