// "Key=Value;Key=Value" connection strings, with values in single or double
// quotes where they hold a ';' (as "Extended Properties" often does).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace jet {

class ConnectionString {
 public:
  explicit ConnectionString(const std::wstring& text);
  // The value of `key` (case-insensitive, surrounding blanks ignored); empty when absent.
  std::wstring Get(const std::wstring& key) const;
  bool Has(const std::wstring& key) const;

 private:
  std::vector<std::pair<std::wstring, std::wstring>> m_items;
};

std::wstring Trim(const std::wstring& text);
bool EqualsIgnoreCase(const std::wstring& a, const std::wstring& b);
bool StartsWithIgnoreCase(const std::wstring& text, const std::wstring& prefix);

}  // namespace jet
