// The eight automation classes of the server and their factories. Objects
// form a chain by counted references: a Profile holds the Profiles object
// that made it, Services its Profile, and so on down to ProfSect; only the
// client-made Profiles and PropertyBag objects count as the server's live
// objects.
#pragma once

#include <random>
#include <memory>
#include <string>
#include <vector>

#include "MAPIItem.h"

namespace tessmor {

// The class factories, made by the server when it loads (CreateFactories).
inline vcl::TAutoObjectFactory* ProfilesFactory = nullptr;
inline vcl::TAutoObjectFactory* ProfileFactory = nullptr;
inline vcl::TAutoObjectFactory* ServicesFactory = nullptr;
inline vcl::TAutoObjectFactory* ServiceFactory = nullptr;
inline vcl::TAutoObjectFactory* PropertyBagFactory = nullptr;
inline vcl::TAutoObjectFactory* ProvidersFactory = nullptr;
inline vcl::TAutoObjectFactory* ProviderFactory = nullptr;
inline vcl::TAutoObjectFactory* ProfSectFactory = nullptr;

// Makes the eight factories, in the type library's order (once, at load).
void CreateFactories();
// A pseudo-random integer in 0 to 2147483646 (for default profile names).
// The numbers of default profile names ("New Profile N"), from a generator the
// server seeds when it makes its factories.
inline std::mt19937& Random() {
  static std::mt19937 generator;
  return generator;
}
inline long NextRandom() { return static_cast<long>(std::uniform_int_distribution<long>(0, 2147483646L)(Random())); }

class TProfiles;
class TProfile;
class TServices;
class TService;
class TProviders;
class TProvider;
class TPropertyBag;

// The private interface through which the server finds its own bags behind
// an IPropertyBag a client passes in.
MIDL_INTERFACE("3AD9BF35-6EC8-4271-B017-DAA1066AFD30")
IPropertyBagInternal : public IUnknown {
  virtual TPropertyBag* STDMETHODCALLTYPE GetBagObject() = 0;
};
extern const IID IID_IPropertyBagInternal;

class TProfiles : public TMAPIItem, public vcl::TAutoObject<IProfiles, IID_IProfiles> {
 public:
  TProfiles(vcl::TAutoObjectFactory& factory, bool counted);
  ~TProfiles() override;

  HRESULT STDMETHODCALLTYPE get_Count(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_Item(VARIANT Index, IProfile** Value) override;
  HRESULT STDMETHODCALLTYPE Add(BSTR Name, VARIANT_BOOL AddDefaultServices, VARIANT_BOOL ShowDialog,
                                LONG ParentWindow, IProfile** Res) override;
  HRESULT STDMETHODCALLTYPE Delete(VARIANT Index) override;
  HRESULT STDMETHODCALLTYPE get_DefaultProfile(IProfile** Value) override;

  // The profile administration object; raises when MAPI gave none.
  IProfAdmin* ProfAdmin();

 private:
  // The display names of the profile table in table order; the MAPI result of reading it.
  HRESULT ProfileNames(std::vector<std::string>& names);
  // The stored spelling of a profile name given in any letter case; the name itself when none.
  std::string StoredName(const std::string& name);
  // Position i (0-based) of an Index VARIANT that is not a name.
  static LONG IndexOf(const VARIANT& index);

  ComRef<IProfAdmin> FProfAdmin;
};

class TProfile : public TMAPIItem, public vcl::TAutoObject<IProfile, IID_IProfile> {
 public:
  TProfile(vcl::TAutoObjectFactory& factory, bool counted);
  TProfile(TProfiles* owner, const std::string& name);
  ~TProfile() override;

  HRESULT STDMETHODCALLTYPE get_Name(BSTR* Value) override;
  HRESULT STDMETHODCALLTYPE put_Name(BSTR Value) override;
  HRESULT STDMETHODCALLTYPE get_Default(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_Default(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE Delete() override;
  HRESULT STDMETHODCALLTYPE get_Services(IServices** Value) override;
  HRESULT STDMETHODCALLTYPE get_GlobalProfSect(IProfSect** Value) override;
  HRESULT STDMETHODCALLTYPE OpenProfileSection(BSTR GUID, IProfSect** Res) override;

  const std::string& Name() const { return FName; }
  // The profile's service admin object, opened afresh; returns the MAPI result.
  HRESULT AdminServices(ComRef<IMsgServiceAdmin>& admin);
  TProfiles& Owner();

 private:
  bool IsDefault();
  IProfSect* OpenSection(const MAPIUID& uid);

  ComRef<TProfiles> FProfiles;
  std::string FName;
};

// Opens a section through a service admin object, retrying with forced
// access when the plain open is refused (E_ACCESSDENIED).
HRESULT OpenSectionWithFallback(IMsgServiceAdmin* admin, const MAPIUID& uid, ULONG flags, LPPROFSECT* section);

class TServices : public TMAPIItem, public vcl::TAutoObject<IServices, IID_IServices> {
 public:
  TServices(vcl::TAutoObjectFactory& factory, bool counted);
  explicit TServices(TProfile* profile);
  ~TServices() override;

  HRESULT STDMETHODCALLTYPE get_Count(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_Item(LONG Index, IService** Value) override;
  HRESULT STDMETHODCALLTYPE Add(BSTR ServiceName, BSTR DisplayName, VARIANT_BOOL ShowUI, LONG ParentHandle,
                                IService** Res) override;
  HRESULT STDMETHODCALLTYPE Delete(LONG Index) override;

  TProfile& Profile();

 private:
  // The service UIDs of the table, in table order (empty string where a row has none).
  HRESULT ServiceUids(IMsgServiceAdmin* admin, std::vector<std::string>& uids, std::vector<bool>& valid);
  // Opens the service admin object and finds the UID of row `index` (1-based;
  // MAPI_E_NOT_FOUND outside the rows; `found` false for a row without one).
  HRESULT ServiceAt(ComRef<IMsgServiceAdmin>& admin, LONG index, std::string& uid, bool& found);

  ComRef<TProfile> FProfile;
};

class TService : public TMAPIItem, public vcl::TAutoObject<IService, IID_IService> {
 public:
  TService(vcl::TAutoObjectFactory& factory, bool counted);
  TService(TServices* owner, const std::string& uid);
  ~TService() override;

  HRESULT STDMETHODCALLTYPE get_ServiceName(BSTR* Value) override;
  HRESULT STDMETHODCALLTYPE get_ResourceFlags(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_DLLName(BSTR* Value) override;
  HRESULT STDMETHODCALLTYPE get_ServiceEntryName(BSTR* Value) override;
  HRESULT STDMETHODCALLTYPE get_ServiceSupportFiles(BSTR* Value) override;
  HRESULT STDMETHODCALLTYPE Configure(ServiceConfigureUIEnum ShowUI, LONG ParentHandle,
                                      TessmorPropertyBag* Properties) override;
  HRESULT STDMETHODCALLTYPE get_DisplayName(BSTR* Value) override;
  HRESULT STDMETHODCALLTYPE put_DisplayName(BSTR Value) override;
  HRESULT STDMETHODCALLTYPE get_Providers(IProviders** Value) override;
  HRESULT STDMETHODCALLTYPE get_ProfSect(IProfSect** Value) override;

  TServices& Owner();
  const std::string& UID() const { return FUID; }

 private:
  void ReadAttributes();

  ComRef<TServices> FServices;
  std::string FUID;
  std::string FDisplayName;
  std::string FDLLName;
  std::string FServiceName;
  std::string FServiceEntryName;
  std::string FServiceSupportFiles;
  LONG FResourceFlags = 0;
};

class TProviders : public TMAPIItem, public vcl::TAutoObject<IProviders, IID_IProviders> {
 public:
  TProviders(vcl::TAutoObjectFactory& factory, bool counted);
  TProviders(TService* service, const std::string& serviceUid);
  ~TProviders() override;

  HRESULT STDMETHODCALLTYPE get_Count(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_Item(LONG Index, IProvider** Value) override;
  HRESULT STDMETHODCALLTYPE Add(BSTR Provider, TessmorPropertyBag* Properties, IProvider** Res) override;
  HRESULT STDMETHODCALLTYPE Delete(LONG Index) override;

  // The provider admin object of the service, opened afresh; returns the MAPI result.
  HRESULT AdminProviders(ComRef<IProviderAdmin>& admin);

 private:
  HRESULT ProviderUid(IProviderAdmin* admin, LONG index, std::string& uid, bool& found);
  TService& Service();

  std::string FServiceUID;
  ComRef<TService> FService;
};

class TProvider : public TMAPIItem, public vcl::TAutoObject<IProvider, IID_IProvider> {
 public:
  TProvider(vcl::TAutoObjectFactory& factory, bool counted);
  TProvider(TProviders* owner, const std::string& uid);
  ~TProvider() override;

  HRESULT STDMETHODCALLTYPE get_DisplayName(BSTR* Value) override;
  HRESULT STDMETHODCALLTYPE get_ProviderDisplay(BSTR* Value) override;
  HRESULT STDMETHODCALLTYPE get_ProviderDLLName(BSTR* Value) override;
  HRESULT STDMETHODCALLTYPE get_ResourceFlags(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_ResourceType(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_ServiceName(BSTR* Value) override;
  HRESULT STDMETHODCALLTYPE get_ProfSect(IProfSect** Value) override;
  HRESULT STDMETHODCALLTYPE get_UID(BSTR* Value) override;

 private:
  std::string FUID;
  ComRef<TProviders> FProviders;
  std::string FDisplayName;
  std::string FProviderDisplay;
  std::string FProviderDLLName;
  std::string FServiceName;
  LONG FResourceFlags = 0;
  LONG FResourceType = 0;
  ComRef<IProviderAdmin> FProviderAdmin;
};

class TProfSect : public TMAPIItem, public vcl::TAutoObject<IProfSect, IID_IProfSect> {
 public:
  TProfSect(vcl::TAutoObjectFactory& factory, bool counted);
  TProfSect(IUnknown* owner, LPPROFSECT section);
  ~TProfSect() override;

  HRESULT STDMETHODCALLTYPE get_MAPIOBJECT(IUnknown** Value) override;
  HRESULT STDMETHODCALLTYPE get_Item(LONG PropTag, VARIANT* Value) override;
  HRESULT STDMETHODCALLTYPE put_Item(LONG PropTag, VARIANT Value) override;

 private:
  LPPROFSECT Section();

  // Declared in this order so that the owner is released before the section.
  ComRef<MAPIProfSect> FProfSect;
  ComRef<IUnknown> FOwner;
};

struct TProperty {
  ULONG PropTag = 0;
  VARIANT Value;
  TProperty() { VariantInit(&Value); }
  ~TProperty() { VariantClear(&Value); }
  TProperty(const TProperty&) = delete;
  TProperty& operator=(const TProperty&) = delete;
};

class TPropertyBag : public TMAPIItem,
                     public vcl::TAutoObject<TessmorPropertyBag, IID_IPropertyBag>,
                     public IPropertyBagInternal {
 public:
  TPropertyBag(vcl::TAutoObjectFactory& factory, bool counted);
  ~TPropertyBag() override;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return TAutoObject::QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return TAutoObject::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return TAutoObject::Release(); }

  HRESULT STDMETHODCALLTYPE Add(LONG PropTag, VARIANT Value) override;
  TPropertyBag* STDMETHODCALLTYPE GetBagObject() override { return this; }

  // The bag as a MAPI property array (one MAPIAllocateBuffer block, which
  // the caller frees also after a failure); false for an empty bag.
  bool GetProps(ULONG& count, MapiBuffer<SPropValue>& props);
  // The bag behind an IPropertyBag argument; raises for another object.
  static TPropertyBag* FromInterface(TessmorPropertyBag* bag);

 protected:
  void* QueryExtraInterface(REFIID iid) override;

 private:
  std::vector<std::unique_ptr<TProperty>> FList;
};

// A bag's property array, freed with one MAPIFreeBuffer whatever happened.
struct BagProps {
  ULONG count = 0;
  MapiBuffer<SPropValue> props;
  // Fills from an optional bag argument; raises as GetProps does.
  void From(TessmorPropertyBag* bag);
};

}  // namespace tessmor
