/*
 * Reads an Excel 97-2003 workbook stream in two stages. Load copies the stream and walks the
 * globals, gathering sheet entries, shared strings and the format of each cell style. LoadSheet
 * then jumps to one sheet's offset in that copy and turns its records into cells, looking up text
 * by shared string index and styles by their position. Load must therefore have succeeded before
 * LoadSheet is called, which can then be done for one sheet after another. Failures in either go
 * through Fail, which keeps the error and its text until the next call.
 */
#include "BiffWorkbook.h"

#include <algorithm>

#include "BiffRecords.h"
#include "NumberFormats.h"

namespace jet {

namespace {
constexpr uint16_t kBiff8 = 0x0600;
constexpr uint16_t kGlobalsSubstream = 0x0005;
constexpr uint16_t kWorksheetSubstream = 0x0010;
constexpr uint16_t kMaxColumns = 256;  // BIFF8 sheets are 256 columns wide

// Digits are taken from the low end and inserted at the front: 0x1A2 yields 2, A, 1 and so
// "0x1A2". The do-while runs once even for zero, which gives "0x0".
std::string Hex(size_t value) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), digits[value & 15]);
    value >>= 4;
  } while (value);
  return "0x" + text;
}
}  // namespace

// Returns false so that callers can set the error and leave in one statement.
bool BiffWorkbook::Fail(BiffError error, const std::string& text) {
  m_error = error;
  m_errorText = text;
  return false;
}

bool BiffWorkbook::Load(const uint8_t* stream, size_t size) {
  // LoadSheet reads from this copy later, when the caller's buffer may be gone. Everything
  // gathered from an earlier stream is dropped here too, since styles and strings are found by
  // position and must not mix with old ones.
  m_stream.assign(stream, stream + size);
  m_sheets.clear();
  m_strings.clear();
  m_xfFormats.clear();
  m_customDateFormats.clear();
  m_1904 = false;
  m_error = BiffError::None;
  m_errorText.clear();

  RecordReader reader(m_stream.data(), m_stream.size());
  Record record;
  if (!reader.Next(record) || record.type != rec::kBof || record.size < 4)
    return Fail(BiffError::NotBiff8, "the workbook stream does not begin with a BIFF record");
  // The first word of a BOF record is the BIFF version, the second the kind of substream it opens.
  // The size check above covers both words.
  if (U16(record.data) != kBiff8 || U16(record.data + 2) != kGlobalsSubstream)
    return Fail(BiffError::NotBiff8, "the workbook is not in the Excel 97-2003 (BIFF8) format");

  bool ended = false;
  // Stops at the EOF that closes the globals. The sheets' own records lie elsewhere in the stream
  // and are left to LoadSheet.
  while (!ended && reader.Next(record)) {
    const uint8_t* d = record.data;
    switch (record.type) {
      case rec::kEof:
        ended = true;
        break;
      case rec::kFilePass:
        return Fail(BiffError::Encrypted, "the workbook is protected by a password");
      case rec::kDateMode:
        if (record.size >= 2) m_1904 = U16(d) == 1;
        break;
      case rec::kBoundSheet: {
        // Offset in bytes 0 to 3, kind in byte 5, name from byte 6.
        if (record.size < 8) return Fail(BiffError::Damaged, "a sheet entry is too short");
        SheetEntry sheet;
        sheet.offset = U32(d);
        sheet.kind = d[5];
        size_t pos = 6;
        if (!ReadRecordString(record, pos, sheet.name, true))
          return Fail(BiffError::Damaged, "a sheet name runs past its record");
        m_sheets.push_back(std::move(sheet));
        break;
      }
      case rec::kSst:
        if (!ReadSst(record, reader)) return false;
        break;
      case rec::kFormat: {
        if (record.size < 2) return Fail(BiffError::Damaged, "a number format is too short");
        uint16_t index = U16(d);
        size_t pos = 2;
        std::u16string code;
        if (!ReadRecordString(record, pos, code)) return Fail(BiffError::Damaged, "a number format runs past its record");
        // Just the numbers of date formats are kept. If format 164 has the code "yyyy-mm-dd", 164
        // is stored, and each style that names 164 is then a date style.
        if (IsDateFormatCode(code)) m_customDateFormats.push_back(index);
        break;
      }
      case rec::kXf:
        if (record.size < 4) return Fail(BiffError::Damaged, "a cell style is too short");
        // Every style is stored, date or not, because cells refer to a style by its position among
        // the XF records. Leaving one out would shift all later styles.
        m_xfFormats.push_back(U16(d + 2));
        break;
      default:
        break;
    }
  }
  if (!ended) return Fail(BiffError::Damaged, "the workbook stream ends before its globals do");
  return true;
}

// Takes the reader as well as the record, because a long table goes on in CONTINUE records after
// the first one.
bool BiffWorkbook::ReadSst(const Record& first, RecordReader& reader) {
  ContinuedData data;
  data.Collect(first, reader);
  // The total counts uses of strings by cells and is read just to step past it; the unique count
  // drives the loop.
  uint32_t total = 0, unique = 0;
  if (!data.ReadU32(total) || !data.ReadU32(unique)) return Fail(BiffError::Damaged, "the shared string table is too short");
  // Each string takes at least three bytes: never reserve more than the data can hold.
  m_strings.reserve(std::min<size_t>(unique, m_stream.size() / 3));
  // The order matters: text cells name a string by its index in this table.
  for (uint32_t i = 0; i < unique; ++i) {
    std::u16string text;
    if (!data.ReadString(text))
      return Fail(BiffError::Damaged, "shared string " + std::to_string(i) + " runs past the shared string table");
    m_strings.push_back(std::move(text));
  }
  return true;
}

bool BiffWorkbook::IsDateStyle(uint16_t xf) const {
  // A style number beyond the table counts as no date, so the cell stays a plain number instead of
  // failing the sheet.
  if (xf >= m_xfFormats.size()) return false;
  uint16_t format = m_xfFormats[xf];
  return IsBuiltInDateFormat(format) ||
         std::find(m_customDateFormats.begin(), m_customDateFormats.end(), format) != m_customDateFormats.end();
}

// Starts from a plain number and turns it into a date only if the style shows dates and the serial
// converts. A value of -3 in a date style therefore stays the number -3. The column is not checked
// here; LoadSheet does that after each record.
void BiffWorkbook::AddNumber(std::vector<Cell>& cells, uint16_t row, uint16_t column, uint16_t xf, double value) const {
  Cell cell;
  cell.row = row;
  cell.column = column;
  cell.kind = CellKind::Number;
  cell.number = value;
  double date;
  if (IsDateStyle(xf) && SerialToOleDate(value, m_1904, date)) {
    cell.kind = CellKind::Date;
    cell.number = date;
  }
  cells.push_back(std::move(cell));
}

// Needs the tables that Load built. On failure `out` may still hold cells read before the damaged
// record, so callers must go by the return value.
bool BiffWorkbook::LoadSheet(size_t index, SheetCells& out) {
  out.cells.clear();
  m_error = BiffError::None;
  m_errorText.clear();
  if (index >= m_sheets.size()) return Fail(BiffError::NotWorksheet, "there is no such sheet");
  const SheetEntry& sheet = m_sheets[index];
  // Kind 0 is a worksheet.
  if (sheet.kind != 0) return Fail(BiffError::NotWorksheet, "the sheet is a chart or a macro sheet, not a worksheet");
  if (sheet.offset >= m_stream.size()) return Fail(BiffError::Damaged, "the sheet lies past the end of the workbook stream");

  RecordReader reader(m_stream.data(), m_stream.size(), sheet.offset);
  Record record;
  if (!reader.Next(record) || record.type != rec::kBof || record.size < 4 || U16(record.data) != kBiff8)
    return Fail(BiffError::Damaged, "the sheet does not begin where the workbook says (" + Hex(sheet.offset) + ")");
  if (U16(record.data + 2) != kWorksheetSubstream) return Fail(BiffError::NotWorksheet, "the sheet is not a worksheet");

  std::vector<Cell>& cells = out.cells;
  // The sheet's own BOF has been read already, so depth starts at 1. An embedded chart raises it
  // to 2 and its EOF brings it back to 1; the sheet's own EOF makes it 0 and ends the loop.
  int depth = 1;
  bool pending = false;  // the last cell is a formula whose text result follows in a STRING record
  size_t pendingIndex = 0;
  while (depth > 0 && reader.Next(record)) {
    const uint8_t* d = record.data;
    if (record.type == rec::kBof) {
      ++depth;  // an embedded chart's own records
      continue;
    }
    if (record.type == rec::kEof) {
      --depth;
      continue;
    }
    // Records of an embedded substream must not add cells to this sheet.
    if (depth != 1) continue;
    if (record.type == rec::kString) {
      // A STRING record with no formula waiting for it is passed over.
      if (pending) {
        ContinuedData data;
        data.Collect(record, reader);
        std::u16string text;
        if (!data.ReadString(text)) return Fail(BiffError::Damaged, "a formula's text result is damaged");
        cells[pendingIndex].text = std::move(text);
        pending = false;
      }
      continue;
    }
    // Assumed true until the default case clears it. A record that is no cell thus leaves
    // `pending` alone, while the next cell record, even a blank one, ends the wait for a text
    // result.
    bool cellRecord = true;
    bool startsPending = false;
    // Marks where this record's cells begin, so that the column check below looks at the new ones
    // alone.
    size_t before = cells.size();
    switch (record.type) {
      case rec::kNumber:
        if (record.size < 14) return Fail(BiffError::Damaged, "a number cell is too short");
        AddNumber(cells, U16(d), U16(d + 2), U16(d + 4), F64(d + 6));
        break;
      case rec::kRk:
        if (record.size < 10) return Fail(BiffError::Damaged, "a number cell is too short");
        AddNumber(cells, U16(d), U16(d + 2), U16(d + 4), RkNumber(U32(d + 6)));
        break;
      case rec::kMulRk: {
        // Row and first column, then six bytes per cell (style and packed number), then the last
        // column. A 24-byte record holds (24 - 6) / 6 = 3 cells.
        if (record.size < 6 || (record.size - 6) % 6 != 0) return Fail(BiffError::Damaged, "a run of number cells is damaged");
        uint16_t row = U16(d), column = U16(d + 2);
        size_t count = (record.size - 6) / 6;
        // Checked before the loop so that the cast of `column + i` cannot wrap: column 254 with 3
        // cells gives 257 and is refused.
        if (column + count > kMaxColumns) return Fail(BiffError::Damaged, "a cell lies outside the sheet's 256 columns");
        for (size_t i = 0; i < count; ++i) {
          const uint8_t* item = d + 4 + 6 * i;
          AddNumber(cells, row, static_cast<uint16_t>(column + i), U16(item), RkNumber(U32(item + 2)));
        }
        break;
      }
      case rec::kLabelSst: {
        if (record.size < 10) return Fail(BiffError::Damaged, "a text cell is too short");
        uint32_t which = U32(d + 6);
        if (which >= m_strings.size()) return Fail(BiffError::Damaged, "a text cell names a shared string that does not exist");
        Cell cell;
        cell.row = U16(d);
        cell.column = U16(d + 2);
        cell.kind = CellKind::Text;
        // Copied, not moved, since several cells may name the same string.
        cell.text = m_strings[which];
        cells.push_back(std::move(cell));
        break;
      }
      case rec::kLabel:
      case rec::kRString: {
        Cell cell;
        size_t pos = 6;
        if (record.size < 6 || !ReadRecordString(record, pos, cell.text))
          return Fail(BiffError::Damaged, "a text cell runs past its record");
        cell.row = U16(d);
        cell.column = U16(d + 2);
        cell.kind = CellKind::Text;
        cells.push_back(std::move(cell));
        break;
      }
      case rec::kBoolErr: {
        if (record.size < 8) return Fail(BiffError::Damaged, "a true/false cell is too short");
        Cell cell;
        cell.row = U16(d);
        cell.column = U16(d + 2);
        // Byte 7 tells an error code from a truth value, byte 6 holds either.
        if (d[7] == 0) {
          cell.kind = CellKind::Boolean;
          cell.boolean = d[6] != 0;
        }  // an error value (#N/A, #DIV/0! ...) reads as no value
        cells.push_back(std::move(cell));
        break;
      }
      case rec::kFormula: {
        if (record.size < 20) return Fail(BiffError::Damaged, "a formula cell is too short");
        uint16_t row = U16(d), column = U16(d + 2), xf = U16(d + 4);
        const uint8_t* result = d + 6;
        // Two top bytes of 0xFF would make the eight bytes a NaN as a double, so they mark a
        // result that is no number. Byte 0 then gives its type and byte 2 a truth value.
        if (result[6] == 0xFF && result[7] == 0xFF) {
          Cell cell;
          cell.row = row;
          cell.column = column;
          switch (result[0]) {
            case 0:  // text, in the STRING record that follows
            case 3:  // empty text
              cell.kind = CellKind::Text;
              break;
            case 1:
              cell.kind = CellKind::Boolean;
              cell.boolean = result[2] != 0;
              break;
            default:  // an error value
              break;
          }
          cells.push_back(std::move(cell));
          // Type 3, empty text, has no STRING record to wait for. The cell is remembered by index,
          // which still holds if the vector reallocates.
          if (result[0] == 0) {
            startsPending = true;
            pendingIndex = cells.size() - 1;
          }
        } else {
          AddNumber(cells, row, column, xf, F64(result));
        }
        break;
      }
      case rec::kBlank:
      case rec::kMulBlank:
        break;  // formatting without a value
      default:
        cellRecord = false;
        break;
    }
    // A text result comes straight after its formula (shared and array formula records aside).
    if (cellRecord) pending = startsPending;
    // Rows need no such check: they are 16-bit and a BIFF8 sheet has 65536 of them.
    for (size_t i = before; i < cells.size(); ++i) {
      if (cells[i].column >= kMaxColumns) {
        cells.resize(before);
        return Fail(BiffError::Damaged, "a cell lies outside the sheet's 256 columns");
      }
    }
  }
  // The reader ran out of records before the sheet's own EOF.
  if (depth > 0) return Fail(BiffError::Damaged, "the sheet's records end before the sheet does");

  // Sorted by position; where a position occurs twice the later record holds.
  std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  std::vector<Cell> unique;
  unique.reserve(cells.size());
  // The stable sort keeps cells of one position in record order, so overwriting the last kept cell
  // leaves the latest: 5 and then 7 for the same cell gives 7. SheetTable relies on this order and
  // on there being one cell per position.
  for (Cell& cell : cells) {
    if (!unique.empty() && unique.back().row == cell.row && unique.back().column == cell.column)
      unique.back() = std::move(cell);
    else
      unique.push_back(std::move(cell));
  }
  cells.swap(unique);
  return true;
}

}  // namespace jet
