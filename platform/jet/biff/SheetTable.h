// A worksheet seen as a table: the used range of cells that hold values, its
// first row as field names (unless the connection says the sheet has no
// header row), and a type for each field.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "BiffCells.h"

namespace jet {

// The values a field holds over all rows. A field whose cells hold values of
// different kinds is Mixed: every value keeps the kind of its own cell.
enum class FieldKind { Empty, Number, Date, Text, Boolean, Mixed };

struct TableField {
  std::u16string name;
  FieldKind kind = FieldKind::Empty;
  size_t longestText = 0;  // characters of the longest text value
};

class SheetTable {
 public:
  void Build(SheetCells cells, bool firstRowHasNames);

  size_t FieldCount() const { return m_fields.size(); }
  size_t RowCount() const { return m_rowStarts.empty() ? 0 : m_rowStarts.size() - 1; }
  const TableField& Field(size_t index) const { return m_fields[index]; }
  // The cell of a row (from 0, after the names) and field; null where the sheet has no value.
  const Cell* Value(size_t row, size_t field) const;

 private:
  std::vector<Cell> m_cells;         // cells of the data rows, by row, then column
  std::vector<size_t> m_rowStarts;   // index in m_cells where each data row begins, plus the end
  std::vector<TableField> m_fields;
  uint32_t m_firstColumn = 0;
};

// The text of a number as a field name: shortest form, '.' as decimal point.
std::u16string NumberText(double value);

}  // namespace jet
