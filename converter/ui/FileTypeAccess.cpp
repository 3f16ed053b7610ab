/*
 * Writes a file extension's shell association into the registry as REG_SZ default values.
 * RegisterBatchFileType works out the creator program's path, fills one access object through its
 * setters and then calls RegisterAll, which writes the extension key and the document type key.
 * Both writers go through WriteRegistryString under m_root, so the root and the fields must be set
 * before RegisterAll.
 */
#include "FileTypeAccess.h"

IMPLEMENT_DYNAMIC(CGCFileTypeAccess, CObject)

void CGCFileTypeAccess::ClearAll() {
  m_strExtension.clear();
  m_strShellOpenCommand.clear();
  m_strDocumentTypeName.clear();
  m_strDocumentDescription.clear();
  m_strDefaultIcon.clear();
}

BOOL CGCFileTypeAccess::RegisterAll() {
  WriteExtensionKey();
  WriteDocumentTypeKey();
  RegisterHook1();
  RegisterHook2();
  return TRUE;
}

BOOL CGCFileTypeAccess::WriteExtensionKey() {
  // Without an extension there is nothing to write, and that counts as success.
  if (m_strExtension.empty()) return TRUE;
  std::wstring key = L"." + m_strExtension;
  // The default value of ".gwbat" becomes "gwbatch.Document", which links the extension to the key
  // WriteDocumentTypeKey fills.
  WriteRegistryString(m_root, key.c_str(), L"", m_strDocumentTypeName.c_str());
  if (!m_strShellOpenCommand.empty())
    WriteRegistryString(m_root, (key + L"\\shell\\open\\command").c_str(), L"", m_strShellOpenCommand.c_str());
  return TRUE;
}

BOOL CGCFileTypeAccess::WriteDocumentTypeKey() {
  if (m_strDocumentTypeName.empty()) return TRUE;
  const std::wstring& key = m_strDocumentTypeName;
  WriteRegistryString(m_root, key.c_str(), L"", m_strDocumentDescription.c_str());
  if (!m_strDefaultIcon.empty())
    WriteRegistryString(m_root, (key + L"\\DefaultIcon").c_str(), L"", m_strDefaultIcon.c_str());
  if (!m_strShellOpenCommand.empty())
    WriteRegistryString(m_root, (key + L"\\shell\\open\\command").c_str(), L"", m_strShellOpenCommand.c_str());
  return TRUE;
}

BOOL CGCFileTypeAccess::WriteRegistryString(HKEY root, const wchar_t* subKey, const wchar_t* valueName,
                                            const wchar_t* value) {
  // An empty valueName is allowed: it addresses the key's default value.
  if (!root || !subKey || !*subKey || !valueName || !value) {
    SetLastError(static_cast<DWORD>(0x80070057));
    return FALSE;
  }
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return FALSE;
  // REG_SZ data is sized in bytes with its terminating null: "abc" gives 8.
  DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
  LONG status = RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

std::wstring BatchCreatorPath(const std::wstring& modulePath) {
  std::wstring path = modulePath;
  for (auto& c : path)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  size_t slash = path.rfind(L'\\');
  // "C:\Apps\wizard.exe" is cut to "C:\APPS" here and ends as "C:\APPS\gwbatch.exe".
  if (slash != std::wstring::npos) path.erase(slash);
  if (path.empty() || path.back() != L'\\') path += L'\\';
  return path + L"gwbatch.exe";
}

bool RegisterBatchFileType(const std::wstring& modulePath, HKEY root) {
  std::wstring creator = BatchCreatorPath(modulePath);
  if (GetFileAttributesW(creator.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  CGCFileTypeAccess access;
  access.m_root = root;
  access.SetExtension(L"gwbat");
  access.SetShellOpenCommand(creator + L" \"%1\"");
  access.SetDocumentTypeName(L"gwbatch.Document");
  access.SetDefaultIcon(creator + L",0");
  access.RegisterAll();
  return true;
}
