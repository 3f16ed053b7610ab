// What the workbook reader hands on: typed cells of one worksheet, and the
// sheets a workbook holds. Portable (no Windows headers), so that the native
// build can fuzz the record parser.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jet {

enum class CellKind : uint8_t {
  Empty,    // a blank or formatted-only cell, or an error value (#N/A and the like)
  Number,   // a plain number
  Date,     // a number whose format shows a date or time; number holds an OLE date
  Text,
  Boolean,
};

struct Cell {
  uint32_t row = 0;
  uint16_t column = 0;
  CellKind kind = CellKind::Empty;
  bool boolean = false;
  double number = 0.0;
  std::u16string text;
};

// One worksheet's cells, sorted by row, then column; one cell per position.
struct SheetCells {
  std::vector<Cell> cells;
};

struct SheetEntry {
  std::u16string name;
  uint32_t offset = 0;  // stream position of the sheet's BOF record
  uint8_t kind = 0;     // 0 worksheet, 2 chart, 6 macro module
};

}  // namespace jet
