#include "HelpFile.h"

#include <windows.h>

#include <shellapi.h>

#include "SavingLog.h"
#include "classlib/Afx.h"

const wchar_t kHelpFileMissing[] = L"gwmbox.chm file not exist, please reinstall software ";

std::wstring HelpFilePath() { return GetModuleFolder() + L"gwmbox.chm"; }

bool OpenHelp(const std::wstring& topic, const HelpLauncher& launcher) {
  std::wstring path = HelpFilePath();
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    AfxMessageBox(kHelpFileMissing);
    return false;
  }
  // A topic is reached only through HTML Help; the whole help is the file as the shell opens it.
  const std::wstring file = topic.empty() ? path : L"hh.exe";
  const std::wstring parameter = topic.empty() ? std::wstring() : path + L"::/" + topic;
  if (launcher)
    launcher(file, parameter);
  else
    ShellExecuteW(nullptr, L"open", file.c_str(), parameter.empty() ? nullptr : parameter.c_str(), nullptr,
                  SW_SHOWNORMAL);
  return true;
}
