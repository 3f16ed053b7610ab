// Where the profiles live: the current user's
//   Software\Microsoft\Windows NT\CurrentVersion\Windows Messaging Subsystem\Profiles
// holds one key per profile (named as the profile) and the value
// "DefaultProfile". A profile's key holds one key per profile section, named
// by the section's MAPIUID as 32 lower-case hex digits; a section's key holds
// one REG_BINARY value per property, named by the property type and id as
// 8 hex digits ("001e3001" for PR_DISPLAY_NAME_A).
//
// A profile's message services are listed, in order, in the multi-valued
// PR_SERVICE_UID of the profile's service-list section; a service's section
// holds its attributes and lists its providers in the multi-valued
// PR_PROVIDER_UID; a provider's section holds the provider's attributes.
#pragma once
#include <string>
#include <vector>

#include "MapiHeaders.h"

namespace mapi {

extern const char kProfilesKey[];
extern const MAPIUID kServiceListSection;
extern const MAPIUID kGlobalSection;
// The multi-valued list tags.
constexpr ULONG kServiceUidList = PROP_TAG(PT_MV_BINARY, PROP_ID(PR_SERVICE_UID));
constexpr ULONG kProviderUidList = PROP_TAG(PT_MV_BINARY, PROP_ID(PR_PROVIDER_UID));

using Uid = std::vector<BYTE>;  // 16 bytes
Uid ToUid(const MAPIUID& uid);
MAPIUID ToMapiUid(const Uid& uid);
Uid NewUid();
std::string UidKeyName(const Uid& uid);
std::string PropValueName(ULONG tag);

// Profiles.
std::vector<std::string> ProfileNames();
bool ProfileExists(const std::string& name);
HRESULT CreateProfileKey(const std::string& name);
HRESULT DeleteProfileKey(const std::string& name);
HRESULT RenameProfileKey(const std::string& oldName, const std::string& newName);
std::string DefaultProfileName();
HRESULT SetDefaultProfileName(const std::string& name);  // empty: no default

// One open profile section.
class Section {
 public:
  Section() = default;
  ~Section();
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;

  // Opens the section of a profile; `create` makes it when missing.
  HRESULT Open(const std::string& profile, const Uid& uid, bool create, bool writable);
  bool Writable() const { return m_writable; }

  // The property with exactly this tag (PT_UNSPECIFIED matches any type),
  // copied into `value` with its blocks linked to `parent`; MAPI_E_NOT_FOUND when absent.
  HRESULT Get(ULONG tag, SPropValue& value, void* parent) const;
  HRESULT Set(const SPropValue& value);
  HRESULT Delete(ULONG tag);
  std::vector<ULONG> Tags() const;

  // Helpers for the lists and texts the store keeps.
  std::vector<Uid> GetUidList(ULONG listTag) const;
  HRESULT SetUidList(ULONG listTag, const std::vector<Uid>& uids);
  HRESULT SetString(ULONG tag, const std::string& text);
  HRESULT SetLong(ULONG tag, LONG value);
  HRESULT SetBinary(ULONG tag, const Uid& bytes);
  std::string GetString(ULONG tag) const;

 private:
  HKEY m_key = nullptr;
  bool m_writable = false;
};

HRESULT DeleteSection(const std::string& profile, const Uid& uid);

}  // namespace mapi
