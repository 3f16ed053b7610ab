// The shell association of batch migration files (.gwbat) with the batch file creator,
// rewritten under HKEY_CLASSES_ROOT at every start of the wizard.
#pragma once
#include "classlib/Afx.h"

#include <string>

class CGCFileTypeAccess : public CObject {
  DECLARE_DYNAMIC(CGCFileTypeAccess)

 public:
  ~CGCFileTypeAccess() override = default;
  // Nothing of the association is kept in a file.
  void Serialize(CArchive&) override {}
  void SetExtension(const std::wstring& v) { m_strExtension = v; }
  void SetShellOpenCommand(const std::wstring& v) { m_strShellOpenCommand = v; }
  void SetDocumentTypeName(const std::wstring& v) { m_strDocumentTypeName = v; }
  void SetDefaultIcon(const std::wstring& v) { m_strDefaultIcon = v; }
  virtual void ClearAll();
  virtual BOOL RegisterAll();
  virtual BOOL WriteExtensionKey();
  virtual BOOL WriteDocumentTypeKey();
  virtual BOOL RegisterHook1() { return TRUE; }
  virtual BOOL RegisterHook2() { return TRUE; }
  // One REG_SZ value; FALSE with last error 0x80070057 for a null argument or empty sub-key.
  static BOOL WriteRegistryString(HKEY root, const wchar_t* subKey, const wchar_t* valueName, const wchar_t* value);

  // Where the tests write instead of HKEY_CLASSES_ROOT.
  HKEY m_root = HKEY_CLASSES_ROOT;

  std::wstring m_strExtension, m_strShellOpenCommand, m_strDocumentTypeName, m_strDocumentDescription,
      m_strDefaultIcon;
};

// The batch creator beside a program: its folder in upper case, then "gwbatch.exe".
std::wstring BatchCreatorPath(const std::wstring& modulePath);
// Registers .gwbat when gwbatch.exe lies beside the program; false when it does not.
bool RegisterBatchFileType(const std::wstring& modulePath, HKEY root = HKEY_CLASSES_ROOT);
