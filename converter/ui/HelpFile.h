// The help: gwmbox.chm beside the program.
#pragma once
#include <functional>
#include <string>

extern const wchar_t kHelpFileMissing[];  // "gwmbox.chm file not exist, please reinstall software "

// <program folder>gwmbox.chm, whatever the working folder.
std::wstring HelpFilePath();
// Opens the help: the file itself as the shell opens it when no topic is given, else HTML Help
// (hh.exe) at the topic ("Batch%20file%20options.html"). A missing file is reported and nothing
// is started. The launcher takes what is opened and its parameter (tests give their own; by
// default the shell opens it, shown normally, and is not waited for).
using HelpLauncher = std::function<void(const std::wstring& file, const std::wstring& parameter)>;
bool OpenHelp(const std::wstring& topic, const HelpLauncher& launcher = nullptr);
