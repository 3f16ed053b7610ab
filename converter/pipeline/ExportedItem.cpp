/*
 * Turns the UTF-16LE text files the engine leaves for an item into records the converter works on.
 * An item text goes from the file reader to the item parser, which takes its header by line
 * position, then lets a type-specific branch pick up extra lines, and hands whatever follows to
 * the body. The shorter report text takes the same reader but is matched by key alone, in whatever
 * order its lines come. Both share one key and value splitter. Nothing is kept between calls, and
 * unreadable input ends as an empty record rather than an error.
 */
#include "ExportedItem.h"

#include <windows.h>

#include <vector>

#include "ItemConverter.h"
#include "PipelineText.h"

namespace pipeline {

// The first word of the table found in the line decides, so a line holding both EMAIL and TASK
// counts as mail.
ExportedItemType CItemConverter::ParseItemType(const std::wstring& line) {
  static const struct { const wchar_t* word; ExportedItemType type; } kWords[] = {
      {L"EMAIL", ITEM_EMAIL}, {L"CALENDAR", ITEM_CALENDAR}, {L"TASK", ITEM_TASK}, {L"CONTACT", ITEM_CONTACT}};
  for (const auto& entry : kWords)
    if (Contains(line, entry.word)) return entry.type;
  return ITEM_UNKNOWN;
}

// Looks for UNREAD because READ is part of that word and would match both states. A missing line
// therefore counts as read.
bool CItemConverter::ParseReadStatus(const std::wstring& line) {
  return !Contains(StripLabel(line, L"Read Status : "), L"UNREAD");
}

std::wstring CItemConverter::StripLabel(const std::wstring& line, const std::wstring& label) {
  if (line.compare(0, label.size(), label) == 0) return line.substr(label.size());
  return line;
}

// Later separators stay in the value: "Subject : a : b" gives "Subject" and "a : b". The text must
// not be the same string as key or value, since both are cleared before it is read.
bool CItemConverter::SplitKeyValue(const std::wstring& text, std::wstring& key, std::wstring& value) {
  key.clear();
  value.clear();
  size_t at = text.find(L" : ");
  if (at == std::wstring::npos) return false;
  key = text.substr(0, at);
  value = text.substr(at + 3);
  return true;
}

namespace {
// The opening tag falls into the key and the closing tag into the value, so "<ITEM>Group Name :
// Friends</ITEM>" yields "Friends" here and "Group Name" from ElementKey.
std::wstring ElementValue(const std::wstring& line) {
  std::wstring key, value;
  CItemConverter::SplitKeyValue(line, key, value);
  return RemoveAll(RemoveAll(value, L"<ITEM>"), L"</ITEM>");
}

std::wstring ElementKey(const std::wstring& line) {
  std::wstring key, value;
  CItemConverter::SplitKeyValue(line, key, value);
  return RemoveAll(key, L"<ITEM>");
}
}  // namespace

// The character after the prefix must be a dot or the end: GW.MESSAGE.PHONE.X is of kind
// GW.MESSAGE.PHONE, GW.MESSAGE.PHONEBOOK is not.
bool IsItemClass(const std::wstring& className, const std::wstring& kind) {
  std::wstring upper = ToUpper(className), prefix = ToUpper(kind);
  if (upper.compare(0, prefix.size(), prefix) != 0) return false;
  return upper.size() == prefix.size() || upper[prefix.size()] == L'.';
}

namespace {
// Returns at least one part, even for an empty text, which is why callers may read parts[0]
// unchecked. Empty parts between tabs keep their place.
std::vector<std::wstring> SplitTabs(const std::wstring& text) {
  std::vector<std::wstring> parts;
  size_t begin = 0;
  for (;;) {
    size_t tab = text.find(L'\t', begin);
    parts.push_back(text.substr(begin, tab == std::wstring::npos ? std::wstring::npos : tab - begin));
    if (tab == std::wstring::npos) return parts;
    begin = tab + 1;
  }
}

// One detail line between the header and the body; false when the line is none.
bool ApplyDetailLine(const std::wstring& line, CExportedItem& item) {
  std::wstring key, value;
  if (!CItemConverter::SplitKeyValue(line, key, value)) return false;
  if (key == L"Item Class") return item.m_strClassName = value, true;
  if (key == L"Item ID") return item.m_strItemId = value, true;
  if (key == L"Delivered Date") return item.m_dtDelivered = CItemDate::FromText(value), true;
  if (key == L"Sender Name") return item.m_strSenderName = value, true;
  if (key == L"Sender Address") return item.m_strSenderAddress = value, true;
  if (key == L"Sender Address Kind") return item.m_bSenderInternal = value == L"internal", true;
  if (key == L"Caller") return item.m_strCaller = value, true;
  if (key == L"Company") return item.m_strCompany = value, true;
  if (key == L"Phone Number") return item.m_strPhone = value, true;
  // The value is target, address kind, name and address, split by tabs; parts absent at the end
  // leave their fields at the defaults.
  if (key == L"Recipient") {
    std::vector<std::wstring> parts = SplitTabs(value);
    CItemRecipient recipient;
    recipient.m_strTarget = parts[0];
    recipient.m_bInternal = parts.size() > 1 && parts[1] == L"internal";
    if (parts.size() > 2) recipient.m_strName = parts[2];
    if (parts.size() > 3) recipient.m_strAddress = parts[3];
    item.m_recipients.push_back(recipient);
    return true;
  }
  return false;
}

// One element of a contact that describes the entry rather than a field; false otherwise.
bool ApplyEntryElement(const std::wstring& key, const std::wstring& value, CExportedItem& item) {
  if (key == L"Child Group Name") return item.m_strChildGroup = value, true;
  if (key == L"Entry Display Name") return item.m_strDisplayName = value, true;
  if (key == L"Entry E-mail Address") return item.m_strEmailAddress = value, true;
  if (key == L"Entry Address Kind") return item.m_bEmailInternal = value == L"internal", true;
  // The value is name, address and an optional "group" mark, split by tabs. Each such line adds
  // one member.
  if (key == L"Group Member") {
    std::vector<std::wstring> parts = SplitTabs(value);
    CGroupMember member;
    member.m_strName = parts[0];
    if (parts.size() > 1) member.m_strAddress = parts[1];
    member.m_bGroup = parts.size() > 2 && parts[2] == L"group";
    item.m_members.push_back(member);
    return true;
  }
  return false;
}
}  // namespace

CExportedItem CItemConverter::ParseItemText(const std::wstring& source) {
  // A NUL inside a value would end every C string it is later handed as: it goes, the rest stays.
  std::wstring text = RemoveAll(source, std::wstring(1, L'\0'));
  // Line starts; the body is taken from the text itself so its line breaks stay intact.
  std::vector<size_t> starts{0};
  // A newline that ends the text opens no further line: "a\nb\n" has starts 0 and 2 only.
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == L'\n' && i + 1 < text.size()) starts.push_back(i + 1);
  // An index past the end reads as an empty line, so a truncated file leaves the later fields
  // empty instead of failing.
  auto lineAt = [&](size_t index) -> std::wstring {
    if (index >= starts.size()) return std::wstring();
    size_t begin = starts[index];
    size_t end = text.find(L'\n', begin);
    if (end == std::wstring::npos) end = text.size();
    return StripLineBreaks(text.substr(begin, end - begin));
  };
  auto restFrom = [&](size_t index) -> std::wstring {
    return index < starts.size() ? text.substr(starts[index]) : std::wstring();
  };

  CExportedItem item;
  // The type stays ITEM_UNKNOWN here, which ConvertReadItem reports as a failed item.
  if (text.empty()) return item;
  item.m_nType = ParseItemType(lineAt(0));
  item.m_strCreatedText = StripLabel(lineAt(1), L"Creation Date : ");
  item.m_dtCreated = ParseDateText(lineAt(1));
  item.m_bRead = ParseReadStatus(lineAt(2));
  item.m_strFrom = StripLabel(lineAt(3), L"From : ");
  item.m_strTo = StripLabel(lineAt(4), L"To : ");
  item.m_strCc = StripLabel(lineAt(5), L"CC : ");
  item.m_strBcc = StripLabel(lineAt(6), L"Bcc : ");
  item.m_strSubject = StripLabel(lineAt(7), L"Subject : ");
  size_t bodyLine = 8;
  switch (item.m_nType) {
    case ITEM_CALENDAR:
      // The label is taken off first because ParseDateText itself removes only the creation label.
      item.m_dtStart = ParseDateText(StripLabel(lineAt(8), L"Start Date : "));
      item.m_dtEnd = ParseDateText(StripLabel(lineAt(9), L"End Date : "));
      item.m_strLocation = StripLabel(lineAt(10), L"Location : ");
      bodyLine = 11;
      break;
    case ITEM_TASK:
      item.m_dtStart = ParseDateText(StripLabel(lineAt(8), L"Start Date : "));
      item.m_dtDue = ParseDateText(StripLabel(lineAt(9), L"Due Date : "));
      bodyLine = 10;
      break;
    // A contact returns from its own branch: it has no detail lines and no body label, and its
    // body is the remaining field elements.
    case ITEM_CONTACT: {
      item.m_strAddressBook = ElementValue(lineAt(8));
      bodyLine = 9;
      // Only a real group element is the group; otherwise line 10 is the first field.
      std::wstring key = ElementKey(lineAt(9));
      if (key == L"Group Name") {
        item.m_strGroup = ElementValue(lineAt(9));
        bodyLine = 10;
        // The entry's own lines stand before its fields.
        while (bodyLine < starts.size() && ApplyEntryElement(ElementKey(lineAt(bodyLine)),
                                                             ElementValue(lineAt(bodyLine)), item))
          ++bodyLine;
      }
      item.m_strBody = restFrom(bodyLine);
      return item;
    }
    default:
      break;
  }
  // Stops at the body label, at the first line that is no known detail, or at the end. Mail with
  // two detail lines moves from index 8 to 10.
  while (bodyLine < starts.size() && lineAt(bodyLine).compare(0, 7, L"Body : ") != 0 &&
         ApplyDetailLine(lineAt(bodyLine), item))
    ++bodyLine;
  // Only a label at the very start goes; the same words further down remain part of the body.
  item.m_strBody = StripLabel(restFrom(bodyLine), L"Body : ");
  return item;
}

namespace {
// The whole of a UTF-16LE file (a byte-order mark dropped); empty when it cannot be read.
std::wstring ReadUtf16File(const std::wstring& path) {
  // Sharing for writing lets the open succeed while another handle still has the file open for
  // writing.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::wstring();
  LARGE_INTEGER size{};
  std::wstring text;
  // Empty files and those of 1 GiB or more are treated as unreadable; the limit also keeps the
  // byte count within a DWORD.
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (1LL << 30)) {
    // Halving drops an odd last byte: 7 bytes give 3 characters.
    text.resize(static_cast<size_t>(size.QuadPart) / 2);
    DWORD read = 0;
    if (!ReadFile(file, &text[0], static_cast<DWORD>(text.size() * 2), &read, nullptr)) read = 0;
    // Cuts the text to what was really read, so a short read leaves no trailing NULs and a failed
    // one leaves nothing.
    text.resize(read / 2);
  }
  CloseHandle(file);
  // Left in place, the mark would become part of the first key, and an "Id" line opening a report
  // would not be recognised.
  if (!text.empty() && text[0] == 0xFEFF) text.erase(0, 1);
  return text;
}
}  // namespace

// The whole record is replaced, so no field of an earlier item survives, even when the file cannot
// be read.
void CItemConverter::ReadItemTextFile(const std::wstring& path, CExportedItem& item) {
  item = ParseItemText(ReadUtf16File(path));
}

// Lines without a separator or with another key are skipped. A repeated Id overwrites the earlier
// one, while Missing entries collect in file order, duplicates included.
CItemReport ParseItemReport(const std::wstring& text) {
  CItemReport report;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = RemoveLineBreaks(text.substr(start, end - start));
    // After a last line without a newline this lands beyond the text, which ends the loop.
    start = end + 1;
    std::wstring key, value;
    if (!CItemConverter::SplitKeyValue(line, key, value)) continue;
    if (key == L"Id")
      report.id = value;
    else if (key == L"Missing" && !value.empty())
      report.missing.push_back(value);
  }
  return report;
}

// The caller cannot tell an unreadable file from a report that names nothing.
CItemReport ReadItemReportFile(const std::wstring& path) {
  return ParseItemReport(ReadUtf16File(path));
}

}  // namespace pipeline
