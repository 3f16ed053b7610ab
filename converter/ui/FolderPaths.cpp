/*
 * Stateless text helpers that split folder paths, label and fold folder names, and build the date
 * filter's range.
 */
#include "FolderPaths.h"

std::vector<std::wstring> SplitFolderPath(const std::wstring& path) {
  static const std::wstring kPrefix = L"GroupWise Mailbox\\";
  std::wstring rest = path.compare(0, kPrefix.size(), kPrefix) == 0 ? path.substr(kPrefix.size()) : path;
  std::vector<std::wstring> parts;
  size_t start = 0;
  // "Owner\Inbox\" gives "Owner" and "Inbox"; a doubled or leading backslash yields no empty
  // component.
  while (start < rest.size()) {
    size_t slash = rest.find(L'\\', start);
    if (slash == std::wstring::npos) slash = rest.size();
    if (slash > start) parts.push_back(rest.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

const wchar_t kUnnamedFolderLabel[] = L"(Unnamed)";

std::wstring FolderLabel(const std::wstring& component) {
  for (wchar_t c : component)
    if (c != L' ' && c != L'\t' && c != 0x3000 && c != 0xA0) return component;
  return kUnnamedFolderLabel;
}

std::wstring AsciiUpper(std::wstring text) {
  for (auto& c : text)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return text;
}

namespace {
bool NormaliseDate(const std::wstring& text, std::wstring& out) {
  int m = 0, d = 0, y = 0;
  wchar_t tail = 0;
  // The extra %lc catches anything after the year: "1/2/2024x" converts four fields instead of
  // three and is refused, as is "1/2", which converts two.
  if (swscanf(text.c_str(), L"%d/%d/%d%lc", &m, &d, &y, &tail) != 3) return false;
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1900 || y > 9999) return false;
  wchar_t buffer[16];
  swprintf(buffer, 16, L"%02d/%02d/%04d", m, d, y);
  out = buffer;
  return true;
}
}  // namespace

bool MakeDateRange(const std::wstring& from, const std::wstring& to, std::wstring& range) {
  std::wstring a, b;
  // The range is written only once both dates have passed, so a refusal leaves the caller's string
  // as it was.
  if (!NormaliseDate(from, a) || !NormaliseDate(to, b)) return false;
  range = a + L"$" + b;
  return true;
}
