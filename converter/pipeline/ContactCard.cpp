#include "ContactCard.h"

#include <string.h>

#include "ContentLines.h"
#include "ExportedItem.h"
#include "ItemConverter.h"
#include "PipelineText.h"
#include "mime/MkEmail.h"

namespace pipeline {

namespace {
// One line of the card, name and value as they are: card lines are not folded.
void AppendCardLine(std::string& out, const std::string& name, const std::string& value) {
  out += name;
  out += ':';
  out += value;
  out += "\r\n";
}

// The value of a finished card line: what follows the first ':'.
std::string LineValue(const std::string& line) {
  const size_t colon = line.find(':');
  return colon == std::string::npos ? std::string() : line.substr(colon + 1);
}

bool BeginsWith(const std::string& line, const char* prefix) { return line.compare(0, strlen(prefix), prefix) == 0; }
}  // namespace

int CItemConverter::CountItemElements(const std::wstring& text) {
  int count = 0;
  for (size_t pos = 0; (pos = text.find(L"</ITEM>", pos)) != std::wstring::npos; pos += 7) ++count;
  return count;
}

std::wstring CItemConverter::GetItemElement(const std::wstring& text, int index) {
  size_t pos = 0;
  for (int i = 0;; ++i) {
    pos = text.find(L"<ITEM>", pos);
    if (pos == std::wstring::npos) return std::wstring();
    if (i == index) break;
    pos += 6;
  }
  return GetElementText(text.substr(pos));
}

std::wstring CItemConverter::GetElementText(const std::wstring& text) {
  std::wstring element = text.substr(0, text.find(L"</ITEM>"));
  return RemoveAll(RemoveAll(element, L"<ITEM>"), L"</ITEM>");
}

std::string ContactUid(const std::wstring& book, const std::wstring& name, const std::wstring& address) {
  // Two 64-bit FNV-1a hashes of the three texts make the 128 bits; the version
  // nibble says "custom" (8) and the variant bits are RFC 4122's.
  std::string key = ToUtf8(book) + '\n' + ToUtf8(name) + '\n' + ToUtf8(ToUpper(address));
  unsigned long long a = 0xcbf29ce484222325ULL, b = 0x84222325cbf29ce4ULL;
  for (unsigned char c : key) {
    a = (a ^ c) * 0x100000001b3ULL;
    b = (b ^ (c + 0x5bU)) * 0x100000001b3ULL;
  }
  unsigned char bytes[16];
  for (int i = 0; i < 8; ++i) {
    bytes[i] = static_cast<unsigned char>(a >> (56 - 8 * i));
    bytes[8 + i] = static_cast<unsigned char>(b >> (56 - 8 * i));
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x80);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  static const char kHex[] = "0123456789abcdef";
  std::string uid = "urn:uuid:";
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) uid += '-';
    uid += kHex[bytes[i] >> 4];
    uid += kHex[bytes[i] & 15];
  }
  return uid;
}


ExportResult CItemConverter::WriteContactCard(MkEmail& /*email*/, const std::wstring& /*messagePath*/,
                                              const CExportedItem& item, const std::wstring& /*htmlPath*/) {
  const COutputLocation& location = m_target.m_location;
  auto book = m_target.m_bookFolders.emplace(item.m_strAddressBook, location.folder);
  if (!book.second && book.first->second != location.folder) {
    m_target.m_note = L"Address book " + item.m_strAddressBook + L": written again here; it was already written to " +
                      book.first->second;
    book.first->second = location.folder;  // named once per copy
  }
  std::vector<std::string> directLines;
  ApplyContactElements(item.m_strBody, directLines);
  std::wstring base = m_strName.empty() ? location.name : SafeFileComponent(m_strName);
  std::string text = ContactCardText(item, directLines);
  if (m_target.m_current && m_target.m_current->files.Take("vcf:" + SideFileKey(text)))
    return ExportResult::AlreadyThere;
  return m_target.WriteNumberedFile(base, L".VCF", text) ? ExportResult::Written : ExportResult::Failed;
}

void CItemConverter::ApplyContactElements(const std::wstring& elements, std::vector<std::string>& directLines) {
  const int count = CountItemElements(elements);
  for (int i = 0; i < count; ++i) {
    std::wstring name, value;
    // An element without " : " gives an empty field name, which the table ignores.
    SplitKeyValue(GetItemElement(elements, i), name, value);
    ApplyContactField(name, value, directLines);
  }
}

std::wstring CItemConverter::ContactName(const std::wstring& elements) {
  COutputFileWriter none;
  CItemConverter converter(none);
  std::vector<std::string> directLines;
  converter.ApplyContactElements(elements, directLines);
  return converter.m_strName;
}

void CItemConverter::ApplyContactField(const std::wstring& name, const std::wstring& value,
                                       std::vector<std::string>& directLines) {
  auto direct = [&](const char* prefix) { directLines.push_back(prefix + EscapeText(value)); };
  if (name == L"Name" || name == L"Namn") {
    m_strName = value;
  } else if (name == L"E-Mail Address" || name == L"E-postadress") {
    direct("EMAIL;INTERNET:");
  } else if (name == L"Comments") {
    direct("NOTE:");  // escaped as every value is, so it carries no encoding parameter
  } else if (name == L"CreateDate") {
    // not written
  } else if (name == L"LastModificationDate") {
    direct("REV:");
  } else if (name == L"First Name" || name == L"Förnamn") {
    direct("FN:");
  } else if (name == L"Office Phone Number") {
    direct("TEL;WORK:");
  } else if (name == L"Home Phone Number") {
    direct("TEL;HOME:");
  } else if (name == L"Cellular Phone Number") {
    direct("TEL;VOICE;CELL:");
  } else if (name == L"Last Name" || name == L"Efternamn") {
    m_strLastName = value;
  } else if (name == L"Organization") {
    m_strOrganization = value;
  } else if (name == L"Title") {
    direct("TITLE:");
  } else if (name == L"Department") {
    m_strDepartment = value;
  } else if (name == L"Phone Number") {
    direct("TEL;WORK:");
  } else if (name == L"Pager Number") {
    direct("TEL;PAGER:");
  } else if (name == L"Fax Number") {
    direct("TEL;FAX:");
  } else if (name == L"Country") {
    m_strCountry = value;
  } else if (name == L"City") {
    m_strCity = value;
  } else if (name == L"State") {
    m_strState = value;
  } else if (name == L"Address") {
    m_strAddress = value;
  } else if (name == L"ZIP Code") {
    m_strZip = value;
  } else if (name == L"Birthday") {
    direct("BDAY:");
  } else if (name == L"Middle Name") {
    m_strMiddleName = value;
  } else if (name == L"Prefix") {
    m_strPrefix = value;
  } else if (name == L"Personal Web Site") {
    direct("URL;HOME:");
  } else if (name == L"Office Web Site") {
    direct("URL;WORK:");
  } else if (name == L"Home City") {
    m_strHomeCity = value;
  } else if (name == L"Home Country") {
    m_strHomeCountry = value;
  } else if (name == L"Home ZIP") {
    m_strHomeZip = value;
  } else if (name == L"Home State") {
    m_strHomeState = value;
  } else if (name == L"Home Address") {
    m_strHomeAddress = value;
  } else if (name == L"Generation") {
    m_strGeneration = value;
  }
}

std::string CItemConverter::ContactCardText(const CExportedItem& item, const std::vector<std::string>& directLines) const {
  // The entry's own name and address, and its groups: the group it was exported under becomes
  // its category; the item that stands for a group names the group holding it there.
  const bool group = !item.m_strChildGroup.empty();
  const std::wstring& displayName = group ? item.m_strChildGroup : item.m_strDisplayName;
  const std::wstring& entryAddress = item.m_strEmailAddress;
  bool hasFormattedName = false;  // a first-name field gave an FN line
  std::string firstEmail;         // the first address a field gave
  for (const std::string& line : directLines) {
    if (BeginsWith(line, "FN:") && line.size() > 3) hasFormattedName = true;
    if (firstEmail.empty() && BeginsWith(line, "EMAIL;INTERNET:")) firstEmail = LineValue(line);
  }

  std::string out;
  AppendCardLine(out, "BEGIN", "VCARD");
  AppendCardLine(out, "VERSION", "3.0");
  AppendCardLine(out, "N", EscapeText(m_strLastName) + ";" + EscapeText(m_strName) + ";" +
                               EscapeText(m_strMiddleName) + ";" + EscapeText(m_strPrefix) + ";" +
                               EscapeText(m_strGeneration));
  for (const std::string& line : directLines) {
    out += line;
    out += "\r\n";
  }
  // A card without a first name still needs a formatted name that is not empty: the
  // entry's display name, else one made from the name parts, else what is left.
  if (!hasFormattedName) {
    std::wstring name = displayName;
    if (name.empty()) {
      for (const std::wstring* part : {&m_strPrefix, &m_strName, &m_strMiddleName, &m_strLastName, &m_strGeneration})
        if (!part->empty()) name += (name.empty() ? L"" : L" ") + *part;
    }
    if (name.empty()) name = m_strOrganization;
    std::string formatted = EscapeText(name);
    if (formatted.empty()) formatted = firstEmail;
    if (formatted.empty()) formatted = EscapeText(entryAddress);
    if (formatted.empty()) formatted = "Unnamed contact";
    AppendCardLine(out, "FN", formatted);
  }
  if (!displayName.empty() || !entryAddress.empty())
    AppendCardLine(out, "UID", ContactUid(item.m_strAddressBook, displayName, entryAddress));
  // The entry's own address, unless a field already gave it; a GroupWise
  // address that is no internet address keeps its own property.
  const std::string address = EscapeText(entryAddress);
  bool known = false;
  for (const std::string& line : directLines)
    if (BeginsWith(line, "EMAIL") && _stricmp(LineValue(line).c_str(), address.c_str()) == 0) known = true;
  if (!address.empty() && !known) {
    if (entryAddress.find(L'@') != std::wstring::npos)
      AppendCardLine(out, "EMAIL;INTERNET", address);
    else
      AppendCardLine(out, "X-GROUPWISE", address);
  }
  if (!item.m_strGroup.empty()) AppendCardLine(out, "CATEGORIES", EscapeText(item.m_strGroup));
  if (group) {
    // vCard 3.0 has no group kind: the properties common clients read for one.
    AppendCardLine(out, "X-ADDRESSBOOKSERVER-KIND", "group");
    for (const CGroupMember& member : item.m_members)
      AppendCardLine(out, "X-ADDRESSBOOKSERVER-MEMBER",
                     ContactUid(item.m_strAddressBook, member.m_strName, member.m_strAddress));
  }
  out += "ORG:" + EscapeText(m_strOrganization) + ";" + EscapeText(m_strDepartment) + "\r\n";
  out += "ADR;INTL;PARCEL;WORK:;;" + EscapeText(m_strAddress) + ";" + EscapeText(m_strCity) + ";" +
         EscapeText(m_strState) + ";" + EscapeText(m_strZip) + ";" + EscapeText(m_strCountry) + "\r\n";
  out += "ADR;DOM;PARCEL;HOME:;;" + EscapeText(m_strHomeAddress) + ";" + EscapeText(m_strHomeCity) + ";" +
         EscapeText(m_strHomeState) + ";" + EscapeText(m_strHomeZip) + ";" + EscapeText(m_strHomeCountry) + "\r\n";
  AppendCardLine(out, "END", "VCARD");
  return out;
}

}  // namespace pipeline
