// The help: gwmbox.chm beside the program, opened through HTML Help (hh.exe).
#pragma once
#include <functional>
#include <string>

extern const wchar_t kHelpFileMissing[];  // "gwmbox.chm file not exist, please reinstall software "

// <program folder>gwmbox.chm, whatever the working folder.
std::wstring HelpFilePath();
// Opens the help at a topic ("Batch%20file%20options.html"; empty: its start page). A missing
// file is reported and nothing is started. The launcher takes hh.exe's parameter (tests give
// their own; by default hh.exe is started and not waited for).
bool OpenHelp(const std::wstring& topic, const std::function<void(const std::wstring&)>& launcher = nullptr);
