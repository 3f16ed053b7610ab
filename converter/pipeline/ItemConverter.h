// The conversion of one exported item: reads the item text file that gwengine has just written
// and sends the item to its .mbox, .ics or .VCF file through the output target.
#pragma once
#include <string>

#include "ExportedItem.h"
#include "ItemDate.h"
#include "OutputFileWriter.h"

namespace pipeline {

class CItemConverter {
 public:
  // One converter per item, made by the output target the item goes to.
  explicit CItemConverter(COutputFileWriter& target) : m_target(target) {}

  // Converts the item whose files the engine has just written: the message path is the exported
  // message file, the HTML path the item's HTML text file (either may be empty). An exception
  // ends the item where it stood; the item then fails with the reason.
  ExportResult ConvertItem(const std::wstring& messagePath, const std::wstring& htmlPath);
  // The dispatch by type for an item already read.
  ExportResult ConvertReadItem(const CExportedItem& item, const std::wstring& messagePath,
                               const std::wstring& htmlPath);

  // Fills the record from the item text file in the temporary folder.
  void ReadItemTextFile(CExportedItem& item) const;
  // The same for the item text file at the path given.
  static void ReadItemTextFile(const std::wstring& path, CExportedItem& item);
  // Parses the UTF-16LE text of an item text file.
  static CExportedItem ParseItemText(const std::wstring& text);
  // The engine's temporary folder, ending with a backslash.
  std::wstring GetTempFolder() const;

  static ExportedItemType ParseItemType(const std::wstring& line);
  // The creation line (or a date value) as a date; a text that names no date gives an invalid one.
  static CItemDate ParseDateText(const std::wstring& line);
  static bool ParseReadStatus(const std::wstring& line);
  // Removes the label when the line starts with it; text elsewhere in the line stays.
  static std::wstring StripLabel(const std::wstring& line, const std::wstring& label);
  static std::wstring StripLineBreaks(const std::wstring& line);
  // Splits at the first " : "; false (both empty) when there is none.
  static bool SplitKeyValue(const std::wstring& text, std::wstring& key, std::wstring& value);
  // The whole file; false (no bytes) when it cannot be read.
  static bool ReadWholeFile(const std::wstring& path, std::string& bytes);

  ExportResult WriteCalendarEntry(const CExportedItem& item);
  ExportResult WriteContactCard(const CExportedItem& item);

 private:
  COutputFileWriter& m_target;
};

}  // namespace pipeline
