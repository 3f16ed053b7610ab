#include "MailMessageBuilder.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "MessageRecipients.h"
#include "PipelineText.h"
#include "mime/MkEmail.h"

namespace pipeline {

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
  bytes.clear();
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (1LL << 31);
  if (ok && size.QuadPart > 0) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    ok = ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
    if (!ok) bytes.clear();
  }
  CloseHandle(file);
  return ok;
}

namespace {

// "from by with mapi; Tue, 05 Mar 2012 14:03:22 +0100": the item's time with this machine's zone.
std::string ReceivedValue(const SYSTEMTIME& created) {
  const LCID english = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
  wchar_t text[80];
  GetDateFormatW(english, 0, &created, L"ddd, dd MMM yyyy", text, 80);
  std::wstring value = text;
  GetTimeFormatW(english, TIME_FORCE24HOURFORMAT, &created, L"HH':'mm':'ss", text, 80);
  TIME_ZONE_INFORMATION zone{};
  DWORD kind = GetTimeZoneInformation(&zone);
  long bias = -(zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : 0));
  wchar_t offset[16];
  swprintf(offset, 16, L" %c%02ld%02ld", bias < 0 ? L'-' : L'+', labs(bias) / 60, labs(bias) % 60);
  return ToUtf8(L"from by with mapi; " + value + L" " + text + offset);
}

// The recipients of the item text go in unless the exported message already names them.
void AddRecipients(MkEmail& email, const CExportedItem& item, const std::string& loadedHeader) {
  std::string known = RecipientFieldsText(loadedHeader);
  for (const CRecipient& to : SplitRecipientList(item.m_strTo)) {
    if (!to.address.empty() && !ContainsAddress(known, to.address))
      email.AddTo(ToUtf8(to.name).c_str(), ToUtf8(to.address).c_str());
  }
  std::string cc = AddressListText(SplitRecipientList(item.m_strCc), known);
  if (!cc.empty()) email.AddMultipleCC(cc.c_str());
  std::string bcc = AddressListText(SplitRecipientList(item.m_strBcc), known);
  if (!bcc.empty()) email.AddMultipleBcc(bcc.c_str());
}

void SetHeaders(MkEmail& email, const CExportedItem& item, const std::string& loadedHeader) {
  SYSTEMTIME created;
  if (item.m_dtCreated.ToSystemTime(created)) {
    email.put_LocalDate(created);
    email.AddHeaderField("Received", ReceivedValue(created).c_str());
  }
  email.put_Charset("utf-8");
  if (!item.m_strFrom.empty()) email.put_From(ToUtf8(item.m_strFrom).c_str());
  AddRecipients(email, item, loadedHeader);
  email.put_Subject(ToUtf8(item.m_strSubject).c_str());
}

// The HTML text file carries whatever charset the item had; its meta tag names it when it is not UTF-8.
std::string HtmlCharset(const std::string& html) {
  if (IsValidUtf8(html)) return "utf-8";
  std::string name = CharsetNamedInHtml(html);
  return name.empty() ? "windows-1252" : name;
}

}  // namespace

bool BuildMailMessage(const CExportedItem& item, const std::wstring& messagePath, const std::wstring& htmlPath,
                      const std::wstring& scratchFolder, CBuiltMessage& message, std::wstring& error) {
  MkEmail email;
  // Every text and path goes in as UTF-8, so names outside the ANSI code page survive.
  email.put_Utf8(true);
  std::string loaded;
  bool haveLoaded = !messagePath.empty() && ReadWholeFile(messagePath, loaded) && !loaded.empty() &&
                    email.LoadEml(ToUtf8(messagePath).c_str());
  if (!haveLoaded) loaded.clear();
  email.put_Charset("utf-8");
  email.put_Body(ToUtf8(item.m_strBody).c_str());
  std::string html;
  if (!messagePath.empty() && !htmlPath.empty() && ReadWholeFile(htmlPath, html) && !html.empty())
    email.SetMbHtmlBody(HtmlCharset(html).c_str(), html.data(), static_cast<unsigned>(html.size()));
  // Attached (forwarded) messages and file attachments stay inside the message.
  SetHeaders(email, item, HeaderSection(loaded));

  // Write the new version beside the old one; the old is replaced only once the new is complete.
  std::wstring target = messagePath.empty() ? scratchFolder + L"temppppppp" : messagePath;
  std::wstring fresh = target + L".new";
  DeleteFileW(fresh.c_str());
  if (!email.SaveEml(ToUtf8(fresh).c_str()) || !ReadWholeFile(fresh, message.bytes) || message.bytes.empty()) {
    DeleteFileW(fresh.c_str());
    error = L"The message could not be written";
    return false;
  }
  MoveFileExW(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
  return true;
}

}  // namespace pipeline
