// A BIFF8 workbook stream (the "Workbook" stream of an Excel 97-2003 file):
// the globals (sheets, shared strings, formats, date mode) at Load, and the
// cells of one worksheet on request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BiffCells.h"
#include "BiffRecords.h"

namespace jet {

enum class BiffError {
  None,
  NotBiff8,   // an older or a foreign format
  Encrypted,  // protected by a password
  Damaged,    // records run past the stream or hold impossible values
  NotWorksheet,
};

class BiffWorkbook {
 public:
  // Reads the globals of `stream` (copied). False with an error and a text on failure.
  bool Load(const uint8_t* stream, size_t size);
  BiffError Error() const { return m_error; }
  const std::string& ErrorText() const { return m_errorText; }

  const std::vector<SheetEntry>& Sheets() const { return m_sheets; }
  bool Uses1904Dates() const { return m_1904; }
  // The cells of sheet `index`; false with Error() set when they cannot be read.
  bool LoadSheet(size_t index, SheetCells& out);

 private:
  bool Fail(BiffError error, const std::string& text);
  bool ReadSst(const Record& first, RecordReader& reader);
  bool IsDateStyle(uint16_t xf) const;
  void AddNumber(std::vector<Cell>& cells, uint16_t row, uint16_t column, uint16_t xf, double value) const;

  std::vector<uint8_t> m_stream;
  std::vector<SheetEntry> m_sheets;
  std::vector<std::u16string> m_strings;
  std::vector<uint16_t> m_xfFormats;       // format number of each cell style
  std::vector<uint16_t> m_customDateFormats;  // format numbers whose codes show dates
  bool m_1904 = false;
  BiffError m_error = BiffError::None;
  std::string m_errorText;
};

}  // namespace jet
