#include "MailMessageBuilder.h"

#include <windows.h>
#include <oleauto.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <exception>
#include <memory>

#include "AttachmentMerge.h"
#include "ItemConverter.h"
#include "MboxWriter.h"
#include "MessageRecipients.h"
#include "OutputPaths.h"
#include "PipelineText.h"
#include "engine/ExtraAttachmentList.h"
#include "engine/LocalZone.h"
#include "mime/DateTime.h"
#include "mime/MkEmail.h"

namespace pipeline {

bool ReadWholeFile(const std::wstring& path, std::string& bytes) { return CItemConverter::ReadWholeFile(path, bytes); }

namespace {

// Minutes east of UTC that this machine's zone had at the local time given: a winter date
// keeps its winter offset when the migration runs in summer.
long LocalOffsetMinutes(const SYSTEMTIME& local) {
  SYSTEMTIME utc;
  FILETIME localFile, utcFile;
  if (LocalTimeToUtc(local, utc) && SystemTimeToFileTime(&local, &localFile) &&
      SystemTimeToFileTime(&utc, &utcFile)) {
    ULARGE_INTEGER a{}, b{};
    a.LowPart = localFile.dwLowDateTime;
    a.HighPart = localFile.dwHighDateTime;
    b.LowPart = utcFile.dwLowDateTime;
    b.HighPart = utcFile.dwHighDateTime;
    return static_cast<long>((static_cast<LONGLONG>(a.QuadPart) - static_cast<LONGLONG>(b.QuadPart)) / 600000000LL);
  }
  TIME_ZONE_INFORMATION zone{};
  DWORD kind = GetTimeZoneInformation(&zone);
  return -(zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : 0));
}

// "from by with mapi;Monday, 05 March 2012 14:03:22 +0100": the item's time with the offset
// its date had here (one zone text for every item would shift most of them).
std::string ReceivedValue(const SYSTEMTIME& created) {
  static const char* const kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
  SYSTEMTIME day = created;
  FILETIME file;
  // The weekday as the calendar has it, whatever the caller left in the field.
  if (SystemTimeToFileTime(&created, &file)) FileTimeToSystemTime(&file, &day);
  long bias = LocalOffsetMinutes(created);
  char text[96];
  snprintf(text, sizeof text, "from by with mapi;%s, %02u %s %04u %02u:%02u:%02u %c%02ld%02ld",
           kDays[day.wDayOfWeek % 7], created.wDay, kMonths[(created.wMonth + 11) % 12], created.wYear, created.wHour,
           created.wMinute, created.wSecond, bias < 0 ? '-' : '+', labs(bias) / 60, labs(bias) % 60);
  return text;
}

// The recipients of the item text go in unless the exported message already names them.
void AddRecipients(MkEmail& email, const std::wstring& toText, const std::wstring& ccText, const std::wstring& bccText,
                   const std::string& loadedHeader) {
  std::string known = RecipientFieldsText(loadedHeader);
  for (const CRecipient& to : SplitRecipientList(toText)) {
    if (!to.address.empty() && !ContainsAddress(known, to.address))
      email.AddTo(ToUtf8(to.name).c_str(), ToUtf8(to.address).c_str());
  }
  std::string cc = AddressListText(SplitRecipientList(ccText), known);
  if (!cc.empty()) email.AddMultipleCC(cc.c_str());
  std::string bcc = AddressListText(SplitRecipientList(bccText), known);
  if (!bcc.empty()) {
    // Written into the header: this copy is the sender's own, and it is all that names them.
    std::string had = HeaderFieldText(loadedHeader, {"bcc"});
    std::string list;
    for (char c : had) list += c == '\n' ? ',' : c;
    while (!list.empty() && (list.back() == ',' || list.back() == ' ')) list.pop_back();
    size_t first = list.find_first_not_of(" ,");
    list = first == std::string::npos ? std::string() : list.substr(first);
    email.AddHeaderField("Bcc", (list.empty() ? bcc : list + ", " + bcc).c_str());
  }
}

}  // namespace

std::wstring ItemSender(const CExportedItem& item) {
  // The From line may name only the display name; the detail lines add the internet address.
  bool fromHasAddress = item.m_strFrom.find(L'@') != std::wstring::npos;
  if (!fromHasAddress && !item.m_bSenderInternal && item.m_strSenderAddress.find(L'@') != std::wstring::npos) {
    std::wstring name = RemoveAll(item.m_strSenderName.empty() ? item.m_strFrom : item.m_strSenderName, L"\"");
    if (name.empty()) return item.m_strSenderAddress;
    return L"\"" + name + L"\" <" + item.m_strSenderAddress + L">";
  }
  return item.m_strFrom;
}

namespace {

// The sender as the e-mail object takes it. A display name without an internet address (a
// GroupWise user shown by name only) keeps its whole text, beside an address of the reserved
// ".invalid" domain that readers accept and nobody takes for a real mailbox.
std::string SenderText(const std::wstring& from) {
  if (from.find(L'@') != std::wstring::npos) return ToUtf8(from);
  std::wstring name = RemoveAll(from, L"\"");
  size_t begin = name.find_first_not_of(L" \t<");
  size_t end = name.find_last_not_of(L" \t>");
  name = begin == std::wstring::npos ? std::wstring() : name.substr(begin, end - begin + 1);
  return "\"" + ToUtf8(name) + "\" <unknown-sender@gw-name-only.invalid>";
}

// The loaded Date is the one the sender's mailer wrote, unless it lies more than a day after
// the item itself: then the export wrote it (a message assembled without a MIME source).
bool LoadedDateIsOwn(const std::string& loadedHeader, const SYSTEMTIME& created) {
  std::string text = HeaderFieldText(loadedHeader, {"date"});
  text = text.substr(0, text.find('\n'));
  SystemTimeValue date;
  if (text.empty() || !DateParser().parseRfc822Date(text.c_str(), date)) return false;
  SYSTEMTIME utc;
  double createdUtc = 0;
  if (!LocalTimeToUtc(created, utc) || !SystemTimeToVariantTime(&utc, &createdUtc))
    return true;
  return date.toOleDate() - createdUtc <= 1.0;
}

// A phone message's caller, company and number lead its text, where every reader shows them.
std::wstring ItemBody(const CExportedItem& item) {
  if (!IsItemClass(item.m_strClassName, L"GW.MESSAGE.PHONE")) return item.m_strBody;
  std::wstring lines;
  if (!item.m_strCaller.empty()) lines += L"Caller: " + item.m_strCaller + L"\r\n";
  if (!item.m_strCompany.empty()) lines += L"Company: " + item.m_strCompany + L"\r\n";
  if (!item.m_strPhone.empty()) lines += L"Phone: " + item.m_strPhone + L"\r\n";
  return lines.empty() ? item.m_strBody : lines + L"\r\n" + item.m_strBody;
}

// Content whose bytes a signature covers, or that is sealed (S/MIME, or OpenPGP's
// multipart/encrypted, whose first part is its control part): the item's own bodies must not
// replace it.
bool IsSignedOrSealed(const std::string& loadedHeader) {
  std::string type = HeaderFieldText(loadedHeader, {"content-type"});
  for (char& c : type) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return type.find("multipart/signed") != std::string::npos || type.find("pkcs7-mime") != std::string::npos ||
         type.find("multipart/encrypted") != std::string::npos;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// A multipart whose parts no reader can find (no boundary, or none of its lines is the
// boundary's): its body is only bytes, which stay as the sender's mailer wrote them.
bool IsUnsplittableMultipart(const std::string& loaded, const std::string& loadedHeader) {
  std::string type = HeaderFieldText(loadedHeader, {"content-type"});
  std::string lower = type;
  for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  const size_t begin = lower.find_first_not_of(" \t");
  if (begin == std::string::npos || lower.compare(begin, 10, "multipart/") != 0) return false;
  const size_t at = lower.find("boundary=");
  if (at == std::string::npos) return true;
  std::string boundary = type.substr(at + 9);
  if (!boundary.empty() && boundary[0] == '"') {
    boundary = boundary.substr(1, boundary.find('"', 1) - 1);
  } else {
    boundary = boundary.substr(0, boundary.find_first_of("; \t\r\n"));
  }
  if (boundary.empty()) return true;
  const std::string line = "--" + boundary;
  for (size_t pos = loaded.find(line, loadedHeader.size()); pos != std::string::npos; pos = loaded.find(line, pos + 1))
    if (loaded[pos - 1] == '\n') return false;
  return true;
}

// The HTML text file carries whatever charset the item had; its meta tag names it when it is not UTF-8.
std::string HtmlCharset(const std::string& html) {
  if (IsValidUtf8(html)) return "utf-8";
  std::string name = CharsetNamedInHtml(html);
  return name.empty() ? "windows-1252" : name;
}

// "S/MIME: signed, signature valid; encrypted, decrypted" and the like.
std::wstring SecuritySummary(MkEmail& email) {
  if (!email.get_ReceivedSecurity()) return L"";
  std::wstring text = L"S/MIME:";
  if (email.get_NumPartsSigned() > 0) {
    if (!email.get_SignaturesValid()) {
      text += L" signed, signature NOT valid;";
    } else if (email.get_SignersTrusted()) {
      text += L" signed, signature valid, signer trusted;";
    } else {
      MkString why;
      email.GetTrustProblem(why);
      text += L" signed, signature valid, signer NOT trusted (" + std::wstring(why.getUnicode()) + L");";
    }
  }
  if (email.get_NumPartsEncrypted() > 0)
    text += email.get_Decrypted() ? L" encrypted, decrypted;"
                                  : L" encrypted, NOT decrypted (no private key for it here): kept encrypted;";
  text.pop_back();
  return text;
}

// The messages attached to the item are saved into the side folder "tempAttZeph\" of the
// temporary folder, their names listed in "11comtextjjAttach.t" (UTF-16LE, one name a line); a
// name the side folder already holds is saved as "(n)" + name, n counting the item's renamings.
// Failures are passed over: the attached messages stay in the migrated message in any case.
void SaveAttachedMessagesAside(MkEmail& email, const std::wstring& tempFolder) {
  const int count = email.get_NumAttachedMessages();
  const std::wstring side = tempFolder + L"tempAttZeph\\";
  CreateDirectoryW(side.c_str(), nullptr);
  HANDLE list = CreateFileW((tempFolder + L"11comtextjjAttach.t").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (list == INVALID_HANDLE_VALUE) return;
  int renamed = 0;
  try {
    for (int i = 0; i < count; ++i) {
      MkString fileName;
      email.GetAttachedMessageFilename(i, fileName);
      // The name comes from the message: it must not lead out of the side folder.
      std::wstring name = SafeFileComponent(fileName.getUnicode());
      std::unique_ptr<MkEmail> attached(email.GetAttachedMessage(i));
      std::wstring saved = name;
      if (FileExists(side + name)) saved = L"(" + std::to_wstring(++renamed) + L")" + name;
      const std::wstring line = saved + L"\r\n";
      DWORD done = 0;
      WriteFile(list, line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)), &done, nullptr);
      if (attached) {
        attached->put_Utf8(true);  // the path goes in as UTF-8
        attached->SaveEml(ToUtf8(side + saved).c_str());
      }
    }
  } catch (...) {
    // A failure while the list is written or a message is saved ends the saving aside; the
    // message itself goes on being prepared.
  }
  CloseHandle(list);
}

// The item's HTML text as the message's HTML body. A failure here leaves the message with the
// HTML body it had, and its preparation goes on.
void SetItemHtmlBody(MkEmail& email, const std::string& html) {
  try {
    email.SetMbHtmlBody(HtmlCharset(html).c_str(), html.data(), static_cast<unsigned>(html.size()));
  } catch (...) {
  }
}

// The bodies of a message made of the item's text alone: its text, and the item's HTML text
// file when there is one.
void SetItemBodies(MkEmail& email, const CExportedItem& item, const std::string& html) {
  email.put_Charset("utf-8");
  email.put_Body(ToUtf8(ItemBody(item)).c_str());
  if (!html.empty()) SetItemHtmlBody(email, html);
}

}  // namespace

int CItemConverter::PrepareMessage(MkEmail& email, const std::wstring& messagePath, const CExportedItem& item,
                                   const std::wstring& htmlPath) {
  try {
    // Every text and path goes in as UTF-8 from the start, so names outside the ANSI code page survive.
    email.put_Utf8(true);
    m_bMessageLoaded = false;
    m_strLoadedHeader.clear();
    std::string html;
    if (htmlPath.empty() || !ReadWholeFile(htmlPath, html)) html.clear();
    if (!messagePath.empty()) {
      // One read of the exported message serves both the parser and the header checks.
      std::string loaded;
      m_bMessageLoaded = ReadWholeFile(messagePath, loaded) && !loaded.empty() &&
                         email.LoadEmlBytes(loaded.data(), static_cast<unsigned>(loaded.size()),
                                            ToUtf8(messagePath).c_str());
      std::wstring note;
      if (m_bMessageLoaded) {
        m_strLoadedHeader = HeaderSection(loaded);
        note = SecuritySummary(email);
      }
      if (!m_bMessageLoaded) {
        // A message file that cannot be loaded: the message is made of the item's text.
        SetItemBodies(email, item, html);
      } else if (!IsSignedOrSealed(m_strLoadedHeader)) {
        // Signed and encrypted messages keep the content they carried (unwrapped where a key or
        // signature allowed it, else as they came): the item text would replace it.
        // The exported message's own text is what the sender wrote, in its charset and line
        // breaks, and whatever else it carries (an image, a document, an enclosed message) is
        // content: the item's copy of the text only stands in where the message has no text of
        // its own, beside that content. A phone message's caller lines exist only in the item.
        MkString sourceHtml, sourceText;
        const bool sourceHasHtml = email.GetHtmlBody(sourceHtml);
        const bool sourceHasText = email.GetPlainTextBody(sourceText) && !IsBlank(sourceText.getString());
        const std::string itemText = ToUtf8(ItemBody(item));
        const bool bytesOnly = IsUnsplittableMultipart(loaded, m_strLoadedHeader);
        if (IsItemClass(item.m_strClassName, L"GW.MESSAGE.PHONE") && sourceHasText)
          email.put_Body(itemText.c_str());
        else if (!sourceHasText && !IsBlank(itemText) && !bytesOnly)
          email.AddPlainTextBody(itemText.c_str());
        // Nor does the item's HTML file replace HTML the message has.
        if (!html.empty() && !sourceHasHtml && !bytesOnly) SetItemHtmlBody(email, html);
      }
      SaveAttachedMessagesAside(email, GetTempFolder());
      // Attached (forwarded) messages and file attachments stay inside the message; those the
      // item has beside its MIME source join them.
      int missing = 0;
      AddAttachmentsBesideSource(email, messagePath, missing);
      if (missing > 0) {
        if (!note.empty()) note += L"; ";
        note += std::to_wstring(missing) + L" attachment(s) listed beside the MIME source could not be read";
      }
      m_target.m_note = note;
    }
    SetMessageHeaders(email, item.m_dtCreated, ItemSender(item), item.m_strTo, item.m_strCc, item.m_strBcc,
                      item.m_strSubject, item.m_bRead);
    // Without a message file the e-mail object was made empty: the message is the headers above
    // and the item's text.
    if (messagePath.empty()) SetItemBodies(email, item, html);
    return 1;
  } catch (const std::exception& e) {
    m_target.m_error = L"the conversion stopped: " + FromUtf8(e.what() ? e.what() : "");
  } catch (...) {
    m_target.m_error = L"the conversion stopped";
  }
  return 0;
}

void CItemConverter::SetMessageHeaders(MkEmail& email, const CItemDate& created, const std::wstring& from,
                                       const std::wstring& to, const std::wstring& cc, const std::wstring& bcc,
                                       const std::wstring& subject, bool /*read*/) {
  SYSTEMTIME date;
  if (created.ToSystemTime(date)) {
    // A message with a MIME source keeps the Date its mailer wrote.
    if (!LoadedDateIsOwn(m_strLoadedHeader, date)) email.put_LocalDate(&date);
    email.AddHeaderField("Received", ReceivedValue(date).c_str());
    // The date of the "From " line of this and the following messages without a date of their own.
    m_target.m_lastMessageDate = date;
  }
  email.put_Utf8(true);
  // A loaded message keeps the charsets it came in: naming another would re-encode (or
  // mislabel) its text. Only a message made of the item's text is in UTF-8 throughout.
  if (!m_bMessageLoaded) email.put_Charset("utf-8");
  // A name-only sender does not replace a loaded sender that has an address.
  const bool nameOnly = from.find(L'@') == std::wstring::npos;
  if (!from.empty() && !(nameOnly && HeaderFieldText(m_strLoadedHeader, {"from"}).find('@') != std::string::npos))
    email.put_From(SenderText(from).c_str());
  m_strEnvelopeSender = EnvelopeSender(from);
  AddRecipients(email, to, cc, bcc, m_strLoadedHeader);
  email.put_Subject(ToUtf8(subject).c_str());
}

}  // namespace pipeline
