// The Excel workbook reader on arbitrary workbook streams: globals, every
// sheet, the table each becomes, and every value of it.
#include <cstddef>
#include <cstdint>

#include "biff/BiffWorkbook.h"
#include "biff/SheetTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  jet::BiffWorkbook book;
  if (!book.Load(data, size)) return 0;
  for (size_t s = 0; s < book.Sheets().size(); ++s) {
    jet::SheetCells cells;
    if (!book.LoadSheet(s, cells)) continue;
    for (bool names : {true, false}) {
      jet::SheetTable table;
      table.Build(cells, names);
      size_t characters = 0;
      for (size_t f = 0; f < table.FieldCount(); ++f) characters += table.Field(f).name.size();
      for (size_t r = 0; r < table.RowCount(); ++r)
        for (size_t f = 0; f < table.FieldCount(); ++f)
          if (const jet::Cell* cell = table.Value(r, f)) characters += cell->text.size();
      (void)characters;
    }
  }
  return 0;
}
