#include "HelpFile.h"

#include <windows.h>

#include <shellapi.h>

#include "SavingLog.h"
#include "classlib/Afx.h"

const wchar_t kHelpFileMissing[] = L"gwmbox.chm file not exist, please reinstall software ";

std::wstring HelpFilePath() { return GetModuleFolder() + L"gwmbox.chm"; }

bool OpenHelp(const std::wstring& topic, const std::function<void(const std::wstring&)>& launcher) {
  std::wstring path = HelpFilePath();
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    AfxMessageBox(kHelpFileMissing);
    return false;
  }
  std::wstring parameter = topic.empty() ? path : path + L"::/" + topic;
  if (launcher)
    launcher(parameter);
  else
    ShellExecuteW(nullptr, L"open", L"hh.exe", parameter.c_str(), nullptr, SW_SHOWNORMAL);
  return true;
}
