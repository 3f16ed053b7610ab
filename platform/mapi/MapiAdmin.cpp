/*
 * Implements the administration side of the profile store: COM objects that list, create and
 * delete profiles, the message services in a profile and the providers in a service. Control goes
 * downwards: ProfAdmin hands out a ServiceAdmin for a named profile, which hands out a
 * ProviderAdmin for one service UID. The objects keep just those names and UIDs and open sections
 * afresh in the calls that need them. A service or provider is a section of its own plus an entry
 * in its owner's UID list. Creation writes the section before listing it, and removal unlists
 * before deleting, so a failure in between leaves no listed UID without its section.
 */
#include <algorithm>

#include "MapiMemory.h"
#include "MapiObjects.h"
#include "MapiServiceInf.h"

namespace mapi {

// A null pointer gives an empty string, which CreateMsgService and RenameMsgService then test for.
// The flags must be those of the call that received the text, because MAPI_UNICODE alone decides
// whether the pointer is read as wide or narrow.
std::string ArgText(const void* text, ULONG flags) {
  if (!text) return std::string();
  if (!(flags & MAPI_UNICODE)) return static_cast<const char*>(text);
  const wchar_t* wide = static_cast<const wchar_t*>(text);
  // With a length of -1 the first call returns the size including the terminator, so L"abc" gives
  // n = 4 and a string of 3 characters. The second call then writes 4 bytes, the last one a NUL
  // over the string's own terminator. A result of 0 means the conversion failed and gives an empty
  // string.
  int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? static_cast<size_t>(n - 1) : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_ACP, 0, wide, -1, &out[0], n, nullptr, nullptr);
  return out;
}

namespace {

// A null argument becomes a default Uid, so callers can go straight to their list lookup without a
// null check of their own.
Uid UidArg(const MAPIUID* uid) { return uid ? ToUid(*uid) : Uid(); }

bool Contains(const std::vector<Uid>& list, const Uid& uid) {
  return std::find(list.begin(), list.end(), uid) != list.end();
}

// ---- providers of one service

class ProviderAdmin : public UnknownImpl<IProviderAdmin> {
 public:
  ProviderAdmin(std::string profile, Uid service)
      : UnknownImpl(IID_IProviderAdmin), m_profile(std::move(profile)), m_service(std::move(service)) {}

  STDMETHODIMP GetProviderTable(ULONG, LPMAPITABLE* out) override {
    if (!out) return MAPI_E_INVALID_PARAMETER;
    *out = nullptr;
    Section service;
    HRESULT hr = service.Open(m_profile, m_service, false, false);
    if (hr != S_OK) return hr;
    std::vector<TableRow> rows;
    for (const Uid& uid : service.GetUidList(kProviderUidList)) {
      Section provider;
      // A listed UID whose section does not open is left out of the table instead of failing the
      // whole call. The row takes all of the section's tags, while the tags given to NewTable
      // below are just the columns.
      if (provider.Open(m_profile, uid, false, false) == S_OK) rows.push_back(RowFromSection(provider, provider.Tags()));
    }
    *out = NewTable({PR_PROVIDER_UID, PR_DISPLAY_NAME_A, PR_PROVIDER_DISPLAY_A, PR_PROVIDER_DLL_NAME_A,
                     PR_RESOURCE_FLAGS, PR_RESOURCE_TYPE, PR_SERVICE_NAME_A},
                    std::move(rows));
    return S_OK;
  }

  // Works in two stages: AddProvider stores the definition's values and lists the new UID, then
  // the caller's properties are set on the same section. Arguments are checked before the first
  // stage, so a bad one leaves nothing to undo.
  STDMETHODIMP CreateProvider(LPTSTR name, ULONG count, LPSPropValue props, ULONG, ULONG flags,
                              MAPIUID* uidOut) override {
    std::string section = ArgText(name, flags);
    ProviderDefinition def;
    if (!FindProvider(section, def)) return MAPI_E_NOT_FOUND;
    if (count && !props) return MAPI_E_INVALID_PARAMETER;
    Section service;
    HRESULT hr = service.Open(m_profile, m_service, false, true);
    if (hr != S_OK) return hr;
    Uid uid;
    hr = AddProvider(m_profile, service, def, uid);
    if (hr != S_OK) return hr;
    Section provider;
    hr = provider.Open(m_profile, uid, false, true);
    // Stops at the first property that cannot be set. The provider is already listed by then, so
    // the failure path goes through RemoveProvider, which takes back both the list entry and the
    // section.
    for (ULONG i = 0; hr == S_OK && i < count; ++i) hr = provider.Set(props[i]);
    if (hr != S_OK) {
      RemoveProvider(m_profile, service, uid);
      return hr;
    }
    if (uidOut) *uidOut = ToMapiUid(uid);
    return S_OK;
  }

  STDMETHODIMP DeleteProvider(LPMAPIUID uid) override {
    Section service;
    HRESULT hr = service.Open(m_profile, m_service, false, true);
    if (hr != S_OK) return hr;
    return RemoveProvider(m_profile, service, UidArg(uid));
  }

  // The UID is looked up in the whole profile, so it may name a section outside this service.
  STDMETHODIMP OpenProfileSection(LPMAPIUID uid, LPCIID, ULONG flags, LPPROFSECT* out) override {
    return OpenSectionFor(m_profile, uid, flags, out);
  }

  // Adds a provider of a definition to a service: its section, and its UID in the service's list.
  static HRESULT AddProvider(const std::string& profile, Section& service, const ProviderDefinition& def, Uid& uid) {
    // The UID is assigned before anything can fail, so callers must go by the result and not by
    // whether uid was filled in.
    uid = NewUid();
    Section provider;
    HRESULT hr = provider.Open(profile, uid, true, true);
    if (hr != S_OK) return hr;
    // IsProviderSection in MapiProfSect.cpp knows a provider's section by this property; without
    // it the section could be opened for writing without MAPI_FORCE_ACCESS.
    provider.SetBinary(PR_PROVIDER_UID, uid);
    provider.SetBinary(PR_SERVICE_UID, GetServiceUid(service));
    provider.SetString(PR_DISPLAY_NAME_A, def.displayName);
    provider.SetString(PR_PROVIDER_DISPLAY_A, def.providerDisplay);
    provider.SetString(PR_PROVIDER_DLL_NAME_A, def.dllName);
    provider.SetLong(PR_RESOURCE_TYPE, def.resourceType);
    provider.SetLong(PR_RESOURCE_FLAGS, def.resourceFlags);
    hr = provider.SetString(PR_SERVICE_NAME_A, service.GetString(PR_SERVICE_NAME_A));
    std::vector<Uid> list = service.GetUidList(kProviderUidList);
    list.push_back(uid);
    // The list is written last, and just when the section's last write succeeded. If either step
    // fails the section is deleted again, so that no unlisted provider stays behind.
    if (hr == S_OK) hr = service.SetUidList(kProviderUidList, list);
    if (hr != S_OK) DeleteSection(profile, uid);
    return hr;
  }

  // Takes the UID out of the service's list first and deletes the section after that. A UID that
  // is not in this service's list is refused, which keeps one service from deleting another's
  // provider or an unrelated section.
  static HRESULT RemoveProvider(const std::string& profile, Section& service, const Uid& uid) {
    std::vector<Uid> list = service.GetUidList(kProviderUidList);
    auto it = std::find(list.begin(), list.end(), uid);
    if (it == list.end()) return MAPI_E_NOT_FOUND;
    list.erase(it);
    HRESULT hr = service.SetUidList(kProviderUidList, list);
    if (hr == S_OK) DeleteSection(profile, uid);
    return hr;
  }

 private:
  static Uid GetServiceUid(const Section& service) {
    Uid uid;
    SPropValue* holder = nullptr;
    // The value comes from AllocateBuffer and not from the stack because it is also passed to Get
    // as the parent for the data it points to, and a parent must be a block with a chain header.
    if (AllocateBuffer(sizeof(SPropValue), reinterpret_cast<void**>(&holder)) != S_OK) return uid;
    if (service.Get(PR_SERVICE_UID, *holder, holder) == S_OK) {
      // The bytes are copied into uid before FreeBuffer releases them. A service without the
      // property yields a default Uid.
      uid.assign(holder->Value.bin.lpb, holder->Value.bin.lpb + holder->Value.bin.cb);
    }
    FreeBuffer(holder);
    return uid;
  }

  std::string m_profile;
  Uid m_service;
};

// ---- message services of one profile

class ServiceAdmin : public UnknownImpl<IMsgServiceAdmin> {
 public:
  explicit ServiceAdmin(std::string profile) : UnknownImpl(IID_IMsgServiceAdmin), m_profile(std::move(profile)) {}

  STDMETHODIMP GetMsgServiceTable(ULONG, LPMAPITABLE* out) override {
    if (!out) return MAPI_E_INVALID_PARAMETER;
    *out = nullptr;
    // A missing profile is an error, but a profile whose service list cannot be opened gives an
    // empty table, because ServiceList then returns no entries.
    if (!ProfileExists(m_profile)) return MAPI_E_NOT_FOUND;
    std::vector<TableRow> rows;
    for (const Uid& uid : ServiceList()) {
      Section service;
      if (service.Open(m_profile, uid, false, false) == S_OK) rows.push_back(RowFromSection(service, service.Tags()));
    }
    *out = NewTable({PR_SERVICE_UID, PR_DISPLAY_NAME_A, PR_SERVICE_NAME_A, PR_SERVICE_DLL_NAME_A,
                     PR_SERVICE_ENTRY_NAME_A, PR_RESOURCE_FLAGS, PR_SERVICE_SUPPORT_FILES_A},
                    std::move(rows));
    return S_OK;
  }

  STDMETHODIMP CreateMsgService(LPTSTR serviceName, LPTSTR displayName, ULONG_PTR, ULONG flags) override {
    if (!ProfileExists(m_profile)) return MAPI_E_NOT_FOUND;
    ServiceDefinition def;
    if (!FindService(ArgText(serviceName, flags), def)) return MAPI_E_NOT_FOUND;
    std::string display = ArgText(displayName, flags);
    Uid uid;
    // An empty or null display name falls back to the definition's own. The new UID is not handed
    // back by this call; a caller can find it in the message service table.
    return AddService(m_profile, def, display.empty() ? def.displayName : display, uid);
  }

  // Unlists the service, then deletes its providers' sections and at last its own. If the
  // shortened list cannot be stored, the call returns with the sections untouched.
  STDMETHODIMP DeleteMsgService(LPMAPIUID uidArg) override {
    Uid uid = UidArg(uidArg);
    std::vector<Uid> list = ServiceList();
    auto it = std::find(list.begin(), list.end(), uid);
    if (it == list.end()) return MAPI_E_NOT_FOUND;
    list.erase(it);
    Section services;
    HRESULT hr = services.Open(m_profile, ToUid(kServiceListSection), true, true);
    if (hr == S_OK) hr = services.SetUidList(kServiceUidList, list);
    if (hr != S_OK) return hr;
    Section service;
    if (service.Open(m_profile, uid, false, false) == S_OK) {
      // The provider UIDs are stored in the service's section, so they must be read before that
      // section is deleted below; otherwise the providers' sections would be left with nothing
      // pointing to them.
      for (const Uid& provider : service.GetUidList(kProviderUidList)) DeleteSection(m_profile, provider);
    }
    DeleteSection(m_profile, uid);
    return S_OK;
  }

  STDMETHODIMP CopyMsgService(LPMAPIUID, LPTSTR, LPCIID, LPCIID, LPVOID, ULONG_PTR, ULONG) override {
    return MAPI_E_NO_SUPPORT;
  }

  STDMETHODIMP RenameMsgService(LPMAPIUID uidArg, ULONG flags, LPTSTR displayName) override {
    Uid uid = UidArg(uidArg);
    // The list decides what counts as a service: a UID of some other section in the profile is
    // refused here, even if that section would open.
    if (!Contains(ServiceList(), uid)) return MAPI_E_NOT_FOUND;
    std::string name = ArgText(displayName, flags);
    if (name.empty()) return MAPI_E_INVALID_PARAMETER;
    Section service;
    HRESULT hr = service.Open(m_profile, uid, false, true);
    return hr == S_OK ? service.SetString(PR_DISPLAY_NAME_A, name) : hr;
  }

  // Without the service's own configuration code, configuring a service
  // stores the properties it is given in the service's section.
  STDMETHODIMP ConfigureMsgService(LPMAPIUID uidArg, ULONG_PTR, ULONG flags, ULONG count,
                                   LPSPropValue props) override {
    Uid uid = UidArg(uidArg);
    if (!Contains(ServiceList(), uid)) return MAPI_E_NOT_FOUND;
    if (count && !props) return MAPI_E_INVALID_PARAMETER;
    Section service;
    HRESULT hr = service.Open(m_profile, uid, false, true);
    // Properties are written one at a time and not rolled back. If the third of five fails, the
    // first two stay stored, the last two are not tried and the flags are not noted.
    for (ULONG i = 0; hr == S_OK && i < count; ++i) hr = service.Set(props[i]);
    if (hr == S_OK) hr = service.SetLong(kLastConfigureFlags, static_cast<LONG>(flags));
    return hr;
  }

  STDMETHODIMP OpenProfileSection(LPMAPIUID uid, LPCIID, ULONG flags, LPPROFSECT* out) override {
    return OpenSectionFor(m_profile, uid, flags, out);
  }

  STDMETHODIMP MsgServiceTransportOrder(ULONG, LPMAPIUID, ULONG) override { return MAPI_E_NO_SUPPORT; }

  STDMETHODIMP AdminProviders(LPMAPIUID uidArg, ULONG, LPPROVIDERADMIN* out) override {
    if (!out) return MAPI_E_INVALID_PARAMETER;
    *out = nullptr;
    Uid uid = UidArg(uidArg);
    // Checked here because ProviderAdmin's constructor cannot report an unknown service.
    if (!Contains(ServiceList(), uid)) return MAPI_E_NOT_FOUND;
    *out = NewProviderAdmin(m_profile, uid);
    return S_OK;
  }

  STDMETHODIMP SetPrimaryIdentity(LPMAPIUID, ULONG) override { return MAPI_E_NO_SUPPORT; }
  STDMETHODIMP GetProviderTable(ULONG, LPMAPITABLE*) override { return MAPI_E_NO_SUPPORT; }

  // Adds a service of a definition, with its providers, at the end of the profile's list.
  static HRESULT AddService(const std::string& profile, const ServiceDefinition& def, const std::string& display,
                            Uid& uid) {
    // Builds the service from the inside out: its own section, an empty provider list, the
    // providers, and last the entry in the profile's service list. Until that entry is written the
    // service does not show up in the service table.
    uid = NewUid();
    Section service;
    HRESULT hr = service.Open(profile, uid, true, true);
    if (hr != S_OK) return hr;
    service.SetBinary(PR_SERVICE_UID, uid);
    service.SetString(PR_DISPLAY_NAME_A, display);
    service.SetString(PR_SERVICE_NAME_A, def.name);
    service.SetString(PR_SERVICE_DLL_NAME_A, def.dllName);
    service.SetString(PR_SERVICE_ENTRY_NAME_A, def.entryName);
    service.SetLong(PR_RESOURCE_FLAGS, def.resourceFlags);
    if (!def.supportFiles.empty()) {
      std::vector<char*> files;
      // The array holds pointers into def's strings, not copies, so def and files must both live
      // until Set returns. The const_cast is there because the MAPI structure has no const
      // pointers.
      for (const std::string& f : def.supportFiles) files.push_back(const_cast<char*>(f.c_str()));
      SPropValue v = {};
      v.ulPropTag = PR_SERVICE_SUPPORT_FILES_A;
      v.Value.MVszA.cValues = static_cast<ULONG>(files.size());
      v.Value.MVszA.lppszA = files.data();
      service.Set(v);
    }
    // Stores an empty list first, since AddProvider reads this list and appends to it. Two
    // providers thus take it from no entries to one and then two, in the order of the definition.
    hr = service.SetUidList(kProviderUidList, {});
    for (const std::string& name : def.providers) {
      ProviderDefinition provider;
      Uid providerUid;
      // A provider name without a definition is skipped and does not fail the service. After a
      // first failure the remaining names are passed over, because hr keeps the error.
      if (hr == S_OK && FindProvider(name, provider)) hr = ProviderAdmin::AddProvider(profile, service, provider, providerUid);
    }
    Section services;
    if (hr == S_OK) hr = services.Open(profile, ToUid(kServiceListSection), true, true);
    if (hr == S_OK) {
      std::vector<Uid> list = services.GetUidList(kServiceUidList);
      list.push_back(uid);
      hr = services.SetUidList(kServiceUidList, list);
    }
    // Deletes the providers that made it into the list, then the service itself. A provider whose
    // own creation failed is not in the list; AddProvider has already removed its section.
    if (hr != S_OK) {
      for (const Uid& provider : service.GetUidList(kProviderUidList)) DeleteSection(profile, provider);
      DeleteSection(profile, uid);
    }
    return hr;
  }

  // Where the last configuration's UI flags are noted in a service's section.
  static constexpr ULONG kLastConfigureFlags = PROP_TAG(PT_LONG, 0x6FF0);

 private:
  std::vector<Uid> ServiceList() const {
    Section services;
    // A list section that does not open counts as an empty list, so a new profile without services
    // needs no special case in the callers.
    if (services.Open(m_profile, ToUid(kServiceListSection), false, false) != S_OK) return {};
    return services.GetUidList(kServiceUidList);
  }

  std::string m_profile;
};

// ---- profiles of the current user

class ProfAdmin : public UnknownImpl<IProfAdmin> {
 public:
  ProfAdmin() : UnknownImpl(IID_IProfAdmin) {}

  STDMETHODIMP GetProfileTable(ULONG, LPMAPITABLE* out) override {
    if (!out) return MAPI_E_INVALID_PARAMETER;
    std::string def = DefaultProfileName();
    std::vector<TableRow> rows;
    for (const std::string& name : ProfileNames()) {
      SPropValue values[2] = {};
      values[0].ulPropTag = PR_DISPLAY_NAME_A;
      values[0].Value.lpszA = const_cast<char*>(name.c_str());
      values[1].ulPropTag = PR_DEFAULT_PROFILE;
      // Marks the row whose name equals the default: with profiles A and B and default B, the
      // values are 0 and 1.
      values[1].Value.b = name == def ? 1 : 0;
      rows.push_back(RowFromValues({values[0], values[1]}));
    }
    *out = NewTable({PR_DISPLAY_NAME_A, PR_DEFAULT_PROFILE}, std::move(rows));
    return S_OK;
  }

  STDMETHODIMP CreateProfile(LPTSTR nameArg, LPTSTR, ULONG_PTR, ULONG flags) override {
    std::string name = ArgText(nameArg, flags);
    HRESULT hr = CreateProfileKey(name);
    // Must return here and not fall through to the cleanup at the end: if the key could not be
    // created, DeleteProfileKey might remove a profile that already had this name.
    if (hr != S_OK) return hr;
    Section global;
    hr = global.Open(name, ToUid(kGlobalSection), true, true);
    if (hr == S_OK) hr = global.SetString(PR_PROFILE_NAME_A, name);
    if (hr == S_OK && (flags & MAPI_DEFAULT_SERVICES)) {
      for (const std::string& serviceName : DefaultServices()) {
        ServiceDefinition def;
        Uid uid;
        // A default service without a definition is skipped. One that has a definition but cannot
        // be added ends the loop, and the whole profile is then deleted.
        if (FindService(serviceName, def)) hr = ServiceAdmin::AddService(name, def, def.displayName, uid);
        if (hr != S_OK) break;
      }
    }
    // A profile is made whole or not at all.
    if (hr != S_OK) DeleteProfileKey(name);
    return hr;
  }

  STDMETHODIMP DeleteProfile(LPTSTR name, ULONG flags) override { return DeleteProfileKey(ArgText(name, flags)); }
  STDMETHODIMP ChangeProfilePassword(LPTSTR, LPTSTR, LPTSTR, ULONG) override { return MAPI_E_NO_SUPPORT; }
  STDMETHODIMP CopyProfile(LPTSTR, LPTSTR, LPTSTR, ULONG_PTR, ULONG) override { return MAPI_E_NO_SUPPORT; }
  STDMETHODIMP RenameProfile(LPTSTR oldName, LPTSTR, LPTSTR newName, ULONG_PTR, ULONG flags) override {
    // One flags value covers both names, so they must be both wide or both narrow.
    return RenameProfileKey(ArgText(oldName, flags), ArgText(newName, flags));
  }
  STDMETHODIMP SetDefaultProfile(LPTSTR name, ULONG flags) override {
    return SetDefaultProfileName(ArgText(name, flags));
  }
  STDMETHODIMP AdminServices(LPTSTR nameArg, LPTSTR, ULONG_PTR, ULONG flags, LPSERVICEADMIN* out) override {
    if (!out) return MAPI_E_INVALID_PARAMETER;
    *out = nullptr;
    std::string name = ArgText(nameArg, flags);
    if (!ProfileExists(name)) return MAPI_E_NOT_FOUND;
    *out = NewServiceAdmin(name);
    return S_OK;
  }
};

}  // namespace

// New objects start with a reference count of 1 that belongs to the caller, who must call Release
// on the result.
IProfAdmin* NewProfAdmin() { return new ProfAdmin(); }
IMsgServiceAdmin* NewServiceAdmin(const std::string& profile) { return new ServiceAdmin(profile); }
IProviderAdmin* NewProviderAdmin(const std::string& profile, const Uid& serviceUid) {
  return new ProviderAdmin(profile, serviceUid);
}

}  // namespace mapi
