/*
 * Reduces a recordset's source string and its ADO options to one worksheet name, or to the reason
 * there is none. SheetOfSource first turns down the kinds it cannot serve, then lets TableOfSelect
 * cut a SELECT down to its table text, or takes the source itself as a table name. Both routes end
 * in SheetOfTableName, which accepts only names ending in '$'.
 */
#include "SourceText.h"

#include "ConnectionString.h"

namespace jet {

namespace {
constexpr long kCmdText = 1, kCmdTable = 2, kCmdStoredProc = 4, kCmdUnknown = 8, kCmdFile = 256, kCmdTableDirect = 512;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// "SELECT * FROM name" → name; false for any other statement.
bool TableOfSelect(const std::wstring& text, std::wstring& table) {
  // Relies on the caller having checked that the text starts with SELECT and a blank.
  size_t pos = 6;  // after SELECT
  auto skipBlanks = [&] {
    size_t start = pos;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    return pos > start;
  };
  if (!skipBlanks()) return false;
  if (pos >= text.size() || text[pos] != L'*') return false;
  ++pos;
  skipBlanks();
  if (!StartsWithIgnoreCase(text.substr(pos), L"FROM")) return false;
  pos += 4;
  if (!skipBlanks()) return false;
  // Everything after FROM is taken as the name, so "[Sheet1$] WHERE a=1" is later refused for not
  // ending in '$'.
  table = Trim(text.substr(pos));
  if (!table.empty() && table.back() == L';') table = Trim(table.substr(0, table.size() - 1));
  return !table.empty();
}

bool SheetOfTableName(std::wstring name, std::wstring& sheet) {
  name = Trim(name);
  if (name.size() >= 2 && ((name.front() == L'[' && name.back() == L']') || (name.front() == L'`' && name.back() == L'`')))
    name = name.substr(1, name.size() - 2);
  if (name.size() >= 2 && name.front() == L'\'' && name.back() == L'\'') name = name.substr(1, name.size() - 2);
  if (name.size() < 2 || name.back() != L'$') return false;  // named ranges and cell ranges are not read
  sheet = name.substr(0, name.size() - 1);
  // Handles quotes inside the '$', as in "'My sheet'$"; the form "'My sheet$'" was unwrapped
  // above.
  if (sheet.size() >= 2 && sheet.front() == L'\'' && sheet.back() == L'\'') sheet = sheet.substr(1, sheet.size() - 2);
  return true;
}
}  // namespace

SourceProblem SheetOfSource(const std::wstring& source, long options, std::wstring& sheet) {
  // -1 has every bit set, so without its own test it would pass the mask and be taken for a stored
  // procedure.
  long kind = options == -1 ? kCmdUnknown : options & (kCmdText | kCmdTable | kCmdStoredProc | kCmdUnknown | kCmdFile | kCmdTableDirect);
  if (kind == 0) kind = kCmdUnknown;
  std::wstring text = Trim(source);
  if (kind & kCmdStoredProc) return SourceProblem::StoredProcedure;
  if (kind & kCmdFile) return SourceProblem::UnsupportedKind;
  bool select = text.size() > 6 && StartsWithIgnoreCase(text, L"SELECT") && IsBlank(text[6]);
  std::wstring table = text;
  if ((kind & (kCmdTable | kCmdTableDirect)) == 0 && select) {
    if (!TableOfSelect(text, table)) return SourceProblem::UnsupportedStatement;
  } else if (kind == kCmdText) {
    return SourceProblem::UnsupportedStatement;
  }
  return SheetOfTableName(table, sheet) ? SourceProblem::None : SourceProblem::NotASheet;
}

}  // namespace jet
