/*
 * Turns a worksheet's cells into a table with named, typed fields. Build finds the used range,
 * takes the names from the first row or makes them up, and keeps the remaining cells in one list
 * with an index of where each row begins. Value then finds a cell by a binary search within its
 * row, so a sparse sheet needs no storage for its gaps.
 */
#include "SheetTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace jet {

std::u16string NumberText(double value) {
  char buffer[40];
  // Takes the first precision that reads back as the same value: 1234 fails with one to three
  // digits and stops at four. Seventeen digits are enough for any finite double.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    for (char* p = buffer; *p; ++p)
      if (*p == ',') *p = '.';  // whatever the C locale says
    if (std::strtod(buffer, nullptr) == value) break;
  }
  std::u16string text;
  for (const char* p = buffer; *p; ++p) text.push_back(static_cast<char16_t>(*p));
  return text;
}

namespace {
FieldKind KindOf(CellKind kind) {
  switch (kind) {
    case CellKind::Number: return FieldKind::Number;
    case CellKind::Date: return FieldKind::Date;
    case CellKind::Text: return FieldKind::Text;
    case CellKind::Boolean: return FieldKind::Boolean;
    default: return FieldKind::Empty;
  }
}

// `position` counts from 0, so a missing or empty heading at position 2 becomes F3.
std::u16string NameOf(const Cell* cell, size_t position) {
  if (cell) {
    switch (cell->kind) {
      case CellKind::Text:
        if (!cell->text.empty()) return cell->text;
        break;
      case CellKind::Number:
      case CellKind::Date:
        return NumberText(cell->number);
      case CellKind::Boolean:
        return cell->boolean ? u"TRUE" : u"FALSE";
      default:
        break;
    }
  }
  // A field without a heading is named by its position, from F1.
  std::u16string name = u"F";
  for (char c : std::to_string(position + 1)) name.push_back(static_cast<char16_t>(c));
  return name;
}
}  // namespace

// Expects cells sorted by row, then column, with one per position, as LoadSheet leaves them. The
// sheet is taken by value so that its cells can be moved out.
void SheetTable::Build(SheetCells sheet, bool firstRowHasNames) {
  m_cells.clear();
  m_rowStarts.clear();
  m_fields.clear();
  std::vector<Cell>& cells = sheet.cells;
  // Done first, so that cells without a value do not widen the used range.
  cells.erase(std::remove_if(cells.begin(), cells.end(), [](const Cell& c) { return c.kind == CellKind::Empty; }),
              cells.end());
  if (cells.empty()) return;

  uint32_t firstRow = cells.front().row, lastRow = cells.back().row;
  uint32_t firstColumn = cells.front().column, lastColumn = firstColumn;
  // The sort gives the first and last row at once, but the outermost columns can occur in any row.
  for (const Cell& cell : cells) {
    firstColumn = std::min<uint32_t>(firstColumn, cell.column);
    lastColumn = std::max<uint32_t>(lastColumn, cell.column);
  }
  m_firstColumn = firstColumn;
  m_fields.resize(lastColumn - firstColumn + 1);

  size_t next = 0;
  uint32_t firstDataRow = firstRow;
  if (firstRowHasNames) {
    // Points into `cells`, so the names must be taken before the cells are moved out below.
    std::vector<const Cell*> heading(m_fields.size(), nullptr);
    for (; next < cells.size() && cells[next].row == firstRow; ++next) heading[cells[next].column - firstColumn] = &cells[next];
    for (size_t i = 0; i < m_fields.size(); ++i) m_fields[i].name = NameOf(heading[i], i);
    firstDataRow = firstRow + 1;
  } else {
    for (size_t i = 0; i < m_fields.size(); ++i) m_fields[i].name = NameOf(nullptr, i);
  }

  m_cells.assign(std::make_move_iterator(cells.begin() + next), std::make_move_iterator(cells.end()));
  // With m_rowStarts left empty, RowCount is 0 while the fields stay.
  if (lastRow < firstDataRow) return;  // names only
  size_t rows = lastRow - firstDataRow + 1;
  // The extra last element stays at m_cells.size() and closes the last row.
  m_rowStarts.assign(rows + 1, m_cells.size());
  size_t index = 0;
  for (size_t row = 0; row < rows; ++row) {
    // Rows without cells still count and get an empty span. Two cells in the first data row, none
    // in the second and one in the third give 0, 2, 2, 3.
    m_rowStarts[row] = index;
    while (index < m_cells.size() && m_cells[index].row == firstDataRow + row) {
      const Cell& cell = m_cells[index];
      TableField& field = m_fields[cell.column - firstColumn];
      FieldKind kind = KindOf(cell.kind);
      // Once Mixed, a field stays so, because KindOf does not return Mixed.
      if (field.kind == FieldKind::Empty)
        field.kind = kind;
      else if (field.kind != kind)
        field.kind = FieldKind::Mixed;
      if (cell.kind == CellKind::Text) field.longestText = std::max(field.longestText, cell.text.size());
      ++index;
    }
  }
}

const Cell* SheetTable::Value(size_t row, size_t field) const {
  if (row >= RowCount() || field >= m_fields.size()) return nullptr;
  auto begin = m_cells.begin() + m_rowStarts[row], end = m_cells.begin() + m_rowStarts[row + 1];
  uint32_t column = m_firstColumn + static_cast<uint32_t>(field);
  auto found = std::lower_bound(begin, end, column, [](const Cell& c, uint32_t col) { return c.column < col; });
  // The search yields the first cell at or after the column, so a gap lands on a later cell and
  // must be told apart. The pointer holds until the next Build.
  return found != end && found->column == column ? &*found : nullptr;
}

}  // namespace jet
