#include "ContactCard.h"

#include "ContentLines.h"
#include "ExportedItem.h"
#include "ItemConverter.h"
#include "PipelineText.h"

namespace pipeline {

namespace {
// One line of the card, name and value as they are: card lines are not folded.
void AppendCardLine(std::string& out, const std::string& name, const std::string& value) {
  out += name;
  out += ':';
  out += value;
  out += "\r\n";
}
}  // namespace

int CountItemElements(const std::wstring& text) {
  int count = 0;
  for (size_t pos = 0; (pos = text.find(L"</ITEM>", pos)) != std::wstring::npos; pos += 7) ++count;
  return count;
}

std::wstring GetItemElement(const std::wstring& text, int index) {
  size_t pos = 0;
  for (int i = 0;; ++i) {
    pos = text.find(L"<ITEM>", pos);
    if (pos == std::wstring::npos) return std::wstring();
    if (i == index) break;
    pos += 6;
  }
  std::wstring rest = text.substr(pos);
  size_t end = rest.find(L"</ITEM>");
  if (end != std::wstring::npos) rest.resize(end);
  return RemoveAll(RemoveAll(rest, L"<ITEM>"), L"</ITEM>");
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

void CContactCard::ApplyEntry(const CExportedItem& item) {
  m_strBook = item.m_strAddressBook;
  m_strEntryAddress = item.m_strEmailAddress;
  m_bEntryInternal = item.m_bEmailInternal;
  // The group an entry was exported under becomes its category; a group's own
  // item names the group holding it there.
  m_strCategory = item.m_strGroup;
  m_bGroup = !item.m_strChildGroup.empty();
  m_strDisplayName = m_bGroup ? item.m_strChildGroup : item.m_strDisplayName;
  for (const CGroupMember& member : item.m_members) m_members.push_back({member.m_strName, member.m_strAddress});
}

void CContactCard::ApplyElements(const std::wstring& elements) {
  int count = CountItemElements(elements);
  for (int i = 0; i < count; ++i) {
    std::wstring key, value;
    // A field name the table does not know is ignored.
    if (CItemConverter::SplitKeyValue(GetItemElement(elements, i), key, value)) ApplyContactField(key, value);
  }
}

bool CContactCard::ApplyContactField(const std::wstring& name, const std::wstring& value) {
  auto direct = [&](const char* property) {
    m_direct.push_back({property, EscapeText(value)});
    return true;
  };
  if (name == L"Name" || name == L"Namn") return m_strName = value, true;
  if (name == L"E-Mail Address" || name == L"E-postadress") {
    if (m_strEmail.empty()) m_strEmail = value;
    return direct("EMAIL;INTERNET");
  }
  if (name == L"Comments") return direct("NOTE");
  if (name == L"CreateDate") return true;
  if (name == L"LastModificationDate") return direct("REV");
  if (name == L"First Name" || name == L"Förnamn") {
    if (!value.empty()) m_bHasFormattedName = true;
    return direct("FN");
  }
  if (name == L"Office Phone Number") return direct("TEL;WORK");
  if (name == L"Home Phone Number") return direct("TEL;HOME");
  if (name == L"Cellular Phone Number") return direct("TEL;VOICE;CELL");
  if (name == L"Last Name" || name == L"Efternamn") return m_strLastName = value, true;
  if (name == L"Organization") return m_strOrganization = value, true;
  if (name == L"Title") return direct("TITLE");
  if (name == L"Department") return m_strDepartment = value, true;
  if (name == L"Phone Number") return direct("TEL;WORK");
  if (name == L"Pager Number") return direct("TEL;PAGER");
  if (name == L"Fax Number") return direct("TEL;FAX");
  if (name == L"Country") return m_strCountry = value, true;
  if (name == L"City") return m_strCity = value, true;
  if (name == L"State") return m_strState = value, true;
  if (name == L"Address") return m_strAddress = value, true;
  if (name == L"ZIP Code") return m_strZip = value, true;
  if (name == L"Birthday") return direct("BDAY");
  if (name == L"Middle Name") return m_strMiddleName = value, true;
  if (name == L"Prefix") return m_strPrefix = value, true;
  if (name == L"Personal Web Site") return direct("URL;HOME");
  if (name == L"Office Web Site") return direct("URL;WORK");
  if (name == L"Home City") return m_strHomeCity = value, true;
  if (name == L"Home Country") return m_strHomeCountry = value, true;
  if (name == L"Home ZIP") return m_strHomeZip = value, true;
  if (name == L"Home State") return m_strHomeState = value, true;
  if (name == L"Home Address") return m_strHomeAddress = value, true;
  if (name == L"Generation") return m_strGeneration = value, true;
  return false;
}

bool CContactCard::HasEmail(const std::string& escaped) const {
  for (const auto& line : m_direct)
    if (line.property.compare(0, 5, "EMAIL") == 0 && _stricmp(line.value.c_str(), escaped.c_str()) == 0) return true;
  return false;
}

std::string CContactCard::BuildCardText() const {
  std::string out;
  AppendCardLine(out, "BEGIN", "VCARD");
  AppendCardLine(out, "VERSION", "3.0");
  AppendCardLine(out, "N", EscapeText(m_strLastName) + ";" + EscapeText(m_strName) + ";" +
                                  EscapeText(m_strMiddleName) + ";" + EscapeText(m_strPrefix) + ";" +
                                  EscapeText(m_strGeneration));
  for (const auto& line : m_direct) AppendCardLine(out, line.property, line.value);
  // A card without a first name still needs a formatted name that is not empty: the
  // entry's display name, else one made from the name parts, else what is left.
  if (!m_bHasFormattedName) {
    std::wstring formatted = m_strDisplayName;
    if (formatted.empty()) {
      for (const std::wstring* part : {&m_strPrefix, &m_strName, &m_strMiddleName, &m_strLastName, &m_strGeneration})
        if (!part->empty()) formatted += (formatted.empty() ? L"" : L" ") + *part;
    }
    for (const std::wstring* other : {&m_strOrganization, &m_strEmail, &m_strEntryAddress})
      if (formatted.empty()) formatted = *other;
    if (formatted.empty()) formatted = L"Unnamed contact";
    AppendCardLine(out, "FN", EscapeText(formatted));
  }
  if (!m_strDisplayName.empty() || !m_strEntryAddress.empty())
    AppendCardLine(out, "UID", ContactUid(m_strBook, m_strDisplayName, m_strEntryAddress));
  // The entry's own address, unless a field already gave it; a GroupWise
  // address that is no internet address keeps its own property.
  std::string address = EscapeText(m_strEntryAddress);
  if (!address.empty() && !HasEmail(address)) {
    if (m_strEntryAddress.find(L'@') != std::wstring::npos)
      AppendCardLine(out, "EMAIL;INTERNET", address);
    else
      AppendCardLine(out, "X-GROUPWISE", address);
  }
  if (!m_strCategory.empty()) AppendCardLine(out, "CATEGORIES", EscapeText(m_strCategory));
  if (m_bGroup) {
    // vCard 3.0 has no group kind: the properties common clients read for one.
    AppendCardLine(out, "X-ADDRESSBOOKSERVER-KIND", "group");
    for (const Member& member : m_members)
      AppendCardLine(out, "X-ADDRESSBOOKSERVER-MEMBER", ContactUid(m_strBook, member.name, member.address));
  }
  AppendCardLine(out, "ORG", EscapeText(m_strOrganization) + ";" + EscapeText(m_strDepartment));
  AppendCardLine(out, "ADR;INTL;PARCEL;WORK",
                    ";;" + EscapeText(m_strAddress) + ";" + EscapeText(m_strCity) + ";" + EscapeText(m_strState) +
                        ";" + EscapeText(m_strZip) + ";" + EscapeText(m_strCountry));
  AppendCardLine(out, "ADR;DOM;PARCEL;HOME",
                    ";;" + EscapeText(m_strHomeAddress) + ";" + EscapeText(m_strHomeCity) + ";" +
                        EscapeText(m_strHomeState) + ";" + EscapeText(m_strHomeZip) + ";" +
                        EscapeText(m_strHomeCountry));
  AppendCardLine(out, "END", "VCARD");
  return out;
}

}  // namespace pipeline
