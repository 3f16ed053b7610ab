/*
 * Splits a connection string into key and value pairs and looks them up without regard to case.
 * The constructor does all the parsing and fills m_items in the order of the text; Get and Has
 * then scan that list from the front, with the same case-blind comparison that JetConnection
 * applies to provider names and extended properties. Malformed input raises no error: parts that
 * yield no key are left out.
 */
#include "ConnectionString.h"

#include <windows.h>

namespace jet {

std::wstring Trim(const std::wstring& text) {
  size_t begin = text.find_first_not_of(L" \t\r\n");
  if (begin == std::wstring::npos) return std::wstring();
  size_t end = text.find_last_not_of(L" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

bool EqualsIgnoreCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

bool StartsWithIgnoreCase(const std::wstring& text, const std::wstring& prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

ConnectionString::ConnectionString(const std::wstring& text) {
  size_t i = 0;
  while (i < text.size()) {
    size_t equals = text.find(L'=', i);
    size_t semicolon = text.find(L';', i);
    // In "A;B=1" the ';' at 1 comes before the '=' at 3, so "A" is skipped and parsing resumes at
    // "B=1".
    if (equals == std::wstring::npos || (semicolon != std::wstring::npos && semicolon < equals)) {
      // A part without a value.
      if (semicolon == std::wstring::npos) break;
      i = semicolon + 1;
      continue;
    }
    std::wstring key = Trim(text.substr(i, equals - i));
    size_t pos = equals + 1;
    while (pos < text.size() && (text[pos] == L' ' || text[pos] == L'\t')) ++pos;
    std::wstring value;
    if (pos < text.size() && (text[pos] == L'"' || text[pos] == L'\'')) {
      wchar_t quote = text[pos++];
      while (pos < text.size()) {
        if (text[pos] == quote) {
          if (pos + 1 < text.size() && text[pos + 1] == quote) {  // a doubled quote stands for itself
            value.push_back(quote);
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        value.push_back(text[pos++]);
      }
      // Text between the closing quote and the next ';' is dropped. Unlike an unquoted value, a
      // quoted one is not trimmed.
      size_t next = text.find(L';', pos);
      i = next == std::wstring::npos ? text.size() : next + 1;
    } else {
      size_t next = text.find(L';', pos);
      value = Trim(text.substr(pos, next == std::wstring::npos ? std::wstring::npos : next - pos));
      i = next == std::wstring::npos ? text.size() : next + 1;
    }
    // Duplicate keys are all kept, and Get returns the first.
    if (!key.empty()) m_items.emplace_back(key, value);
  }
}

std::wstring ConnectionString::Get(const std::wstring& key) const {
  for (const auto& item : m_items)
    if (EqualsIgnoreCase(item.first, key)) return item.second;
  return std::wstring();
}

bool ConnectionString::Has(const std::wstring& key) const {
  for (const auto& item : m_items)
    if (EqualsIgnoreCase(item.first, key)) return true;
  return false;
}

}  // namespace jet
