/*
 * Turns one batch mailbox record into two things: the parameters for the engine login and a text
 * block for the log. The two read the record differently: the login gets blanks in place of the
 * "<Empty>" marker, while the log block shows the stored values, marker included.
 */
#include "LogHeader.h"

#include "PipelineText.h"

namespace pipeline {

// Ends without a line break, so text appended after it continues the "Saving Mode" line.
const wchar_t kLogSeparator[] =
    L"\r\n\r\n-----------------------------------------------------------------------------------------------------"
    L"------------------------------\r\n\r\nSaving Mode: Multiple files ";

// Only the exact marker is replaced; "<empty>" or a marker with spaces around it passes through as
// a real value.
std::wstring EmptyMarkerToBlank(const std::wstring& text) { return text == L"<Empty>" ? std::wstring() : text; }

CEngineLoginParams BatchLoginParams(const CBatchMailbox& mailbox) {
  CEngineLoginParams params;
  params.mode = ConnectionModeOf(mailbox.mode);
  params.userId = EmptyMarkerToBlank(mailbox.userId);
  params.password = EmptyMarkerToBlank(mailbox.password);
  params.address = EmptyMarkerToBlank(mailbox.address);
  params.port = EmptyMarkerToBlank(mailbox.port);
  params.commandLine = EmptyMarkerToBlank(mailbox.commandLine);
  params.cachingPath = EmptyMarkerToBlank(mailbox.cachingPath);
  params.remotePath = EmptyMarkerToBlank(mailbox.remotePath);
  params.shareUser = EmptyMarkerToBlank(mailbox.shareUser);
  params.sharePassword = EmptyMarkerToBlank(mailbox.sharePassword);
  params.computer = EmptyMarkerToBlank(mailbox.computer);
  // A substring test on the upper-cased flag, so "Yes" and "yes, all" both open the archive, and
  // "<Empty>" does not.
  params.openArchive = Contains(ToUpper(mailbox.archiveFlag), L"YES");
  params.archivePath = EmptyMarkerToBlank(mailbox.archivePath);
  params.showAllAddressBooks = true;
  params.batchRun = true;
  return params;
}

// The whole text must match once lower-cased: "Online" gives 2, but "online " with a trailing
// space gives -1.
int ConnectionModeOf(const std::wstring& modeText) {
  std::wstring lower(modeText);
  for (auto& c : lower) c = static_cast<wchar_t>(towlower(c));
  if (lower == L"online") return 2;
  if (lower == L"caching mailbox path") return 3;
  if (lower == L"remote mailbox path") return 4;
  if (lower == L"command line (for advance migration)") return 5;
  return -1;
}

namespace {
// Blank and "<Empty>" stay as they are, so the log still tells whether a password was set; the
// fixed mask does not reveal its length.
std::wstring Masked(const std::wstring& password) {
  return password.empty() || password == L"<Empty>" ? password : std::wstring(L" ****");
}
}  // namespace

std::wstring BuildLogHeader(const CBatchMailbox& m) {
  return L"Login Mode :" + m.mode + L"\r\n" + L"User Id :" + m.userId + L"\r\n" + L"Password :" + Masked(m.password) +
         L"\r\n" + L"Ip Address :" + m.address + L"\r\n" + L"Port No :" + m.port + L"\r\n" +
         L"Caching Mailbox Path :" + m.cachingPath + L"\r\n" + L"Remote Mailbox Path :" + m.remotePath + L"\r\n" +
         L"Command Line :" + m.commandLine + L"\r\n" + L"Remote User Name : " + m.shareUser + L"\r\n" +
         L"Remote User Password : " + Masked(m.sharePassword) + L"\r\n" + L"Remote User Computer//Ip : " +
         m.computer + L"\r\n" + L"Destination Path :" + m.destination + L"\r\n" + L"Save Archive :" +
         m.archiveFlag + L"\r\n" + L"Archive Path :" + m.archivePath + L"\r\n";
}

}  // namespace pipeline
