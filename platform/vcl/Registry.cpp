/*
 * Reads and writes string values in the Windows registry through one key held open at a time. The
 * open calls look up a path below RootKey and keep the handle in m_key. Value calls work on that
 * handle and report false or empty text while it is null. KeyExists and DeleteKey start from
 * RootKey and leave m_key alone.
 */
#include "Registry.h"

#include <vector>

namespace vcl {

bool TRegistry::OpenKey(const std::wstring& key, bool canCreate) {
  CloseKey();
  LONG rc;
  if (canCreate) {
    rc = RegCreateKeyExW(RootKey, key.c_str(), 0, nullptr, 0, m_access, nullptr, &m_key, nullptr);
  } else {
    rc = RegOpenKeyExW(RootKey, key.c_str(), 0, m_access, &m_key);
  }
  // The previous key is already closed here, so a failed open leaves no key open.
  if (rc != ERROR_SUCCESS) m_key = nullptr;
  return rc == ERROR_SUCCESS;
}

bool TRegistry::OpenKeyReadOnly(const std::wstring& key) {
  CloseKey();
  if (RegOpenKeyExW(RootKey, key.c_str(), 0, KEY_READ, &m_key) != ERROR_SUCCESS) m_key = nullptr;
  return m_key != nullptr;
}

bool TRegistry::KeyExists(const std::wstring& key) const {
  HKEY probe = nullptr;
  // A separate handle keeps the current key open. A key that cannot be opened for reading counts
  // as missing.
  if (RegOpenKeyExW(RootKey, key.c_str(), 0, KEY_READ, &probe) != ERROR_SUCCESS) return false;
  RegCloseKey(probe);
  return true;
}

void TRegistry::CloseKey() {
  if (m_key) RegCloseKey(m_key);
  m_key = nullptr;
}

bool TRegistry::ValueExists(const std::wstring& name) const {
  return m_key && RegQueryValueExW(m_key, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::wstring TRegistry::ReadString(const std::wstring& name) const {
  std::wstring text;
  if (m_key && !ReadTerminatedString(m_key, name.c_str(), REG_SZ, text)) {
    ReadTerminatedString(m_key, name.c_str(), REG_EXPAND_SZ, text);
  }
  return text;
}

bool TRegistry::WriteString(const std::wstring& name, const std::wstring& value) {
  if (!m_key) return false;
  // The size is in bytes and includes the terminator: "abc" takes 8.
  return RegSetValueExW(m_key, name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool TRegistry::DeleteKey(const std::wstring& key) {
  return RegDeleteTreeW(RootKey, key.c_str()) == ERROR_SUCCESS;
}

bool ReadTerminatedString(HKEY key, const wchar_t* name, DWORD type, std::wstring& text) {
  text.clear();
  DWORD actual = 0, size = 0;
  if (RegQueryValueExW(key, name, nullptr, &actual, nullptr, &size) != ERROR_SUCCESS || actual != type) return false;
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
  DWORD got = size;
  // A value that has grown since the size query fails here with ERROR_MORE_DATA.
  if (RegQueryValueExW(key, name, nullptr, &actual, reinterpret_cast<BYTE*>(buffer.data()), &got) != ERROR_SUCCESS ||
      actual != type) {
    return false;
  }
  // The stored data need not end in a NUL: the extra element terminates it.
  buffer[got / sizeof(wchar_t)] = L'\0';
  // The copy stops at the first NUL, so a stored terminator does not become part of the text.
  text = buffer.data();
  return true;
}

}  // namespace vcl
