// vCard 3.0 of one address-book contact, built from the contact's field elements.
#pragma once
#include <string>
#include <vector>

namespace pipeline {

struct CExportedItem;

class CContactCard {
 public:
  // The entry's own name, address and groups from the item text: the card's
  // formatted name, its address even when no field holds it, the group it was
  // exported under as a category, and for a group's own item its members.
  void ApplyEntry(const CExportedItem& item);
  // Applies every "<ITEM>name : value</ITEM>" element of the text.
  void ApplyElements(const std::wstring& elements);
  // One row of the contact field table; names are compared exactly. False when unknown.
  bool ApplyContactField(const std::wstring& name, const std::wstring& value);
  std::string BuildCardText() const;
  const std::wstring& Name() const { return m_strName; }

  std::wstring m_strState, m_strAddress, m_strCity, m_strZip, m_strCountry;
  std::wstring m_strHomeState, m_strHomeAddress, m_strHomeCity, m_strHomeZip, m_strHomeCountry;
  std::wstring m_strLastName, m_strDepartment, m_strOrganization, m_strPrefix, m_strGeneration;
  std::wstring m_strName, m_strMiddleName;

 private:
  struct DirectLine {
    std::string property;  // name and parameters
    std::string value;     // escaped UTF-8
  };
  // True when a direct EMAIL line has this (escaped) value, without regard to case.
  bool HasEmail(const std::string& escaped) const;
  struct Member {
    std::wstring name, address;
  };
  std::vector<DirectLine> m_direct;
  bool m_bHasFormattedName = false;  // a first-name field gave an FN line
  std::wstring m_strEmail;
  std::wstring m_strDisplayName, m_strEntryAddress, m_strBook, m_strCategory;
  bool m_bEntryInternal = false;
  bool m_bGroup = false;
  std::vector<Member> m_members;
};

// A name-based UUID for the entry of that name and address in that book, so that
// a group's card can name its members' cards and a second run gives the same UID.
std::string ContactUid(const std::wstring& book, const std::wstring& name, const std::wstring& address);

int CountItemElements(const std::wstring& text);
std::wstring GetItemElement(const std::wstring& text, int index);

}  // namespace pipeline
