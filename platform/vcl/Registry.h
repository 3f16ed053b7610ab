// A small registry object in the manner of the framework's TRegistry: a
// root key and access mask, one open key at a time.
#pragma once
#include <windows.h>
#include <string>

namespace vcl {

class TRegistry {
 public:
  explicit TRegistry(REGSAM access = KEY_ALL_ACCESS) : m_access(access) {}
  ~TRegistry() { CloseKey(); }
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey = HKEY_CURRENT_USER;

  // Opens (and with canCreate creates) a key below RootKey; closes the one open before.
  bool OpenKey(const std::wstring& key, bool canCreate);
  bool OpenKeyReadOnly(const std::wstring& key);
  bool KeyExists(const std::wstring& key) const;
  void CloseKey();
  HKEY CurrentKey() const { return m_key; }

  bool ValueExists(const std::wstring& name) const;
  // The value as text when it is REG_SZ or REG_EXPAND_SZ (unexpanded); empty otherwise.
  std::wstring ReadString(const std::wstring& name) const;
  bool WriteString(const std::wstring& name, const std::wstring& value);
  // Deletes a key and everything below it.
  bool DeleteKey(const std::wstring& key);

 private:
  REGSAM m_access;
  HKEY m_key = nullptr;
};

// The data of a string value, terminated even when the stored data is not.
// False when the value is missing or has another type than `type`.
bool ReadTerminatedString(HKEY key, const wchar_t* name, DWORD type, std::wstring& text);

}  // namespace vcl
