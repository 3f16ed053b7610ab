#include "MailMessageBuilder.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "PipelineText.h"

#if defined(GW_HAVE_MKEMAIL)
#include GW_MKEMAIL_HEADER
#endif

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

#if defined(GW_HAVE_MKEMAIL)

bool HaveEmailObject() { return true; }

namespace {
void SetHeaders(MkEmail& email, const CExportedItem& item) {
  SYSTEMTIME created;
  if (item.m_dtCreated.ToSystemTime(created)) {
    email.put_LocalDate(created);
    // The Received line carries the item's time with this machine's zone.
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
    value += L" ";
    value += text;
    value += offset;
    email.AddHeaderField("Received", ToUtf8(L"from by with mapi; " + value).c_str());
  }
  email.put_Utf8(true);
  email.put_Charset("utf-8");
  if (!item.m_strFrom.empty()) email.put_From(ToUtf8(item.m_strFrom).c_str());
  if (!item.m_strTo.empty()) email.AddTo("", ToUtf8(item.m_strTo).c_str());
  if (!item.m_strCc.empty()) email.AddMultipleCC(ToUtf8(item.m_strCc).c_str());
  if (!item.m_strBcc.empty()) email.AddMultipleBcc(ToUtf8(item.m_strBcc).c_str());
  email.put_Subject(ToUtf8(item.m_strSubject).c_str());
}
}  // namespace

bool BuildMailMessage(const CExportedItem& item, const std::wstring& messagePath, const std::wstring& htmlPath,
                      const std::wstring& scratchFolder, CBuiltMessage& message, std::wstring& error) {
  MkEmail email;
  // Paths go in as UTF-8 so that names outside the ANSI code page survive.
  email.put_Utf8(true);
  if (!messagePath.empty()) {
    email.LoadEml(ToUtf8(messagePath).c_str());
    email.put_Charset("utf-8");
    email.put_Body(ToUtf8(item.m_strBody).c_str());
    std::string html;
    if (!htmlPath.empty() && ReadWholeFile(htmlPath, html) && !html.empty())
      email.SetMbHtmlBody("utf-8", reinterpret_cast<const unsigned char*>(html.data()),
                          static_cast<unsigned>(html.size()));
    // Attached (forwarded) messages stay inside the message.
  }
  SetHeaders(email, item);
  if (messagePath.empty()) email.put_Body(ToUtf8(item.m_strBody).c_str());
  // Write the new version beside the old one; replace the old only when it is complete.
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

#else

bool HaveEmailObject() { return false; }

// Without the e-mail object the exported message is taken exactly as the engine wrote it.
bool BuildMailMessage(const CExportedItem& item, const std::wstring& messagePath, const std::wstring& htmlPath,
                      const std::wstring& scratchFolder, CBuiltMessage& message, std::wstring& error) {
  (void)item;
  (void)htmlPath;
  (void)scratchFolder;
  if (messagePath.empty()) {
    error = L"No exported message, and no e-mail object to build one";
    return false;
  }
  if (!ReadWholeFile(messagePath, message.bytes) || message.bytes.empty()) {
    error = L"The exported message cannot be read";
    return false;
  }
  message.passedThrough = true;
  return true;
}

#endif

}  // namespace pipeline
