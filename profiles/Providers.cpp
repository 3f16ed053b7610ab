// Providers: the providers of a message service; Provider: one of them by UID.
#include <cstring>

#include "uImplementation.h"

namespace tessmor {

// ---- Providers

TProviders::TProviders(vcl::TAutoObjectFactory& factory, bool counted)
    : TMAPIItem(false), TAutoObject(factory, counted) {}

// TService::get_Providers makes the object this way, passing itself and its own service UID.
// AdminProviders later needs both: FService to reach the profile, FServiceUID to pick the service.
TProviders::TProviders(TService* service, const std::string& serviceUid)
    : TMAPIItem(true), TAutoObject(*ProvidersFactory, false), FServiceUID(serviceUid), FService(service) {}

TProviders::~TProviders() { FService.Reset(); }

// An object made through the factory constructor has no FService, so work that needs the service
// stops here with a raised error instead of a null dereference.
TService& TProviders::Service() {
  if (!FService) throw vcl::EOleException(L"The providers object was not made by a Service object", E_UNEXPECTED);
  return *FService.Get();
}

// Walks from the service to its collection and profile for a service admin, then asks that for the
// provider admin of FServiceUID. Nothing is cached here, so each call opens the path again. Use
// admin only when the result is S_OK; a missing owner raises instead.
HRESULT TProviders::AdminProviders(ComRef<IProviderAdmin>& admin) {
  ComRef<IMsgServiceAdmin> services;
  HRESULT hr = Service().Owner().Profile().AdminServices(services);
  MAPIUID uid = ToMapiUid(FServiceUID);
  if (hr == S_OK) hr = services->AdminProviders(&uid, 0, admin.Out());
  return hr;
}

// Turns a 1-based position into a provider UID. A position outside the table is not an error here:
// the result stays S_OK and found stays false, so callers must test both.
HRESULT TProviders::ProviderUid(IProviderAdmin* admin, LONG index, std::string& uid, bool& found) {
  found = false;
  ComRef<IMAPITable> table;
  HRESULT hr = admin->GetProviderTable(0, table.Out());
  Rows rows;
  const ULONG columns[] = {PR_PROVIDER_UID};
  if (hr == S_OK) hr = QueryAllRows(table.Get(), columns, 1, rows);
  // With 3 rows, index 3 reads rows[2], while 0 and 4 are passed over. The lower bound matters for
  // 0, which would pass the upper test and then wrap round to a huge row number.
  if (hr == S_OK && index >= 1 && static_cast<ULONG>(index) <= rows.Count()) {
    found = BinaryColumn(rows[static_cast<ULONG>(index - 1)], 0, PR_PROVIDER_UID, uid);
  }
  return hr;
}

HRESULT TProviders::get_Count(LONG* Value) {
  // Cleared before SafeCall, so a caller who ignores the error reads 0 and not a leftover value.
  if (Value) *Value = 0;
  return SafeCall([&] {
    ComRef<IProviderAdmin> admin;
    HRESULT hr = AdminProviders(admin);
    ComRef<IMAPITable> table;
    ULONG count = 0;
    if (hr == S_OK) hr = admin->GetProviderTable(0, table.Out());
    if (hr == S_OK) hr = table->GetRowCount(0, &count);
    Check(hr, L"Error in TProviders.Get_Count");
    if (Value) *Value = static_cast<LONG>(count);
  });
}

// The position serves only to find the UID. The TProvider constructor then reads the provider
// table again and finds its row by that UID.
HRESULT TProviders::get_Item(LONG Index, IProvider** Value) {
  if (Value) *Value = nullptr;
  return SafeCall([&] {
    if (!Value) throw vcl::EOleException(L"Invalid pointer", E_POINTER);
    ComRef<IProviderAdmin> admin;
    HRESULT hr = AdminProviders(admin);
    std::string uid;
    bool found = false;
    if (hr == S_OK) hr = ProviderUid(admin.Get(), Index, uid, found);
    if (hr != S_OK || !found) throw vcl::EOleException(L"Error in TProviders.Get_Count", hr);
    *Value = new TProvider(this, uid);
  });
}

HRESULT TProviders::Add(BSTR Provider, TessmorPropertyBag* Properties, IProvider** Res) {
  if (Res) *Res = nullptr;
  return SafeCall([&] {
    // Tested before CreateProvider, so a call that could not hand back its result leaves the
    // profile unchanged.
    if (!Res) throw vcl::EOleException(L"Invalid pointer", E_POINTER);
    ComRef<IProviderAdmin> admin;
    HRESULT hr = AdminProviders(admin);
    // CreateProvider writes the new UID here, so no comparison of lists is needed as in
    // TServices::Add. It is copied below with an explicit length, because a UID may contain zero
    // bytes.
    MAPIUID uid = {};
    if (hr == S_OK) {
      // The bag must outlive the CreateProvider call, which is given its property array.
      BagProps bag;
      bag.From(Properties);
      hr = admin->CreateProvider(MapiText(ExactAnsi(Provider, L"provider name")), bag.count, bag.props.Get(), 0, 0, &uid);
    }
    Check(hr, L"TProviders.Add");
    *Res = new TProvider(this, std::string(reinterpret_cast<const char*>(uid.ab), sizeof(uid.ab)));
  });
}

// An Index outside the table leaves hr at S_OK and found false, so nothing is deleted and Check
// sees success. TServices::Delete differs: there such an index gives kMapiNotFound.
HRESULT TProviders::Delete(LONG Index) {
  return SafeCall([&] {
    ComRef<IProviderAdmin> admin;
    HRESULT hr = AdminProviders(admin);
    std::string uid;
    bool found = false;
    if (hr == S_OK) hr = ProviderUid(admin.Get(), Index, uid, found);
    if (hr == S_OK && found) {
      MAPIUID id = ToMapiUid(uid);
      // A refused delete is reported: the provider is still there.
      hr = admin->DeleteProvider(&id);
    }
    Check(hr, L"Error in Providers.Delete");
  });
}

// ---- Provider

TProvider::TProvider(vcl::TAutoObjectFactory& factory, bool counted) : TMAPIItem(false), TAutoObject(factory, counted) {}

// Copies the provider's row into the fields once; the getters below answer from these copies and
// never reread the table. If no row has this UID the object is still made, with the fields left as
// they started. FProviderAdmin is kept for get_ProfSect.
TProvider::TProvider(TProviders* owner, const std::string& uid)
    : TMAPIItem(true), TAutoObject(*ProviderFactory, false), FUID(uid), FProviders(owner) {
  HRESULT hr = owner->AdminProviders(FProviderAdmin);
  ComRef<IMAPITable> table;
  if (hr == S_OK) hr = FProviderAdmin->GetProviderTable(0, table.Out());
  Rows rows;
  // The order fixes the cell numbers used below, from 0 for the UID to 6 for the service name. A
  // column added here must also change the count passed to QueryAllRows.
  const ULONG columns[] = {PR_PROVIDER_UID,   PR_DISPLAY_NAME_A, PR_PROVIDER_DISPLAY_A, PR_PROVIDER_DLL_NAME_A,
                           PR_RESOURCE_FLAGS, PR_RESOURCE_TYPE,  PR_SERVICE_NAME_A};
  if (hr == S_OK) hr = QueryAllRows(table.Get(), columns, 7, rows);
  // Raising destroys the half-built object, releasing what it holds.
  if (hr != S_OK) throw vcl::EOleException(L"Could not access the provider", hr);
  for (ULONG i = 0; i < rows.Count(); ++i) {
    const SRow& row = rows[i];
    std::string rowUid;
    // Whole 16-byte identifiers only: an empty one must not match the first row.
    if (!BinaryColumn(row, 0, PR_PROVIDER_UID, rowUid) || rowUid.size() != 16 || FUID.size() != 16 || rowUid != FUID) {
      continue;
    }
    FDisplayName = TextColumn(row, 1, PR_DISPLAY_NAME_A);
    FProviderDisplay = TextColumn(row, 2, PR_PROVIDER_DISPLAY_A);
    FProviderDLLName = TextColumn(row, 3, PR_PROVIDER_DLL_NAME_A);
    // MAPI returns a column it has no value for under an error tag, so a matching tag is what
    // shows that Value.l holds the flags.
    if (row.cValues > 4 && row.lpProps[4].ulPropTag == PR_RESOURCE_FLAGS) FResourceFlags = row.lpProps[4].Value.l;
    if (row.cValues > 5 && row.lpProps[5].ulPropTag == PR_RESOURCE_TYPE) FResourceType = row.lpProps[5].Value.l;
    FServiceName = TextColumn(row, 6, PR_SERVICE_NAME_A);
    break;
  }
}

TProvider::~TProvider() {
  // The admin object goes first, before the collection it was obtained through.
  FProviderAdmin.Reset();
  FProviders.Reset();
}

HRESULT TProvider::get_DisplayName(BSTR* Value) { return TextResult(*this, Value, FDisplayName); }

HRESULT TProvider::get_ProviderDisplay(BSTR* Value) { return TextResult(*this, Value, FProviderDisplay); }

HRESULT TProvider::get_ProviderDLLName(BSTR* Value) { return TextResult(*this, Value, FProviderDLLName); }

HRESULT TProvider::get_ResourceFlags(LONG* Value) { return LongResult(*this, Value, FResourceFlags); }

HRESULT TProvider::get_ResourceType(LONG* Value) { return LongResult(*this, Value, FResourceType); }

HRESULT TProvider::get_ServiceName(BSTR* Value) { return TextResult(*this, Value, FServiceName); }

HRESULT TProvider::get_UID(BSTR* Value) {
  if (Value) *Value = nullptr;
  return SafeCall([&] {
    // FUID holds raw bytes, which may include zeros, so its size is passed along with its data.
    if (Value) *Value = NewBstr(BinToHexStr(reinterpret_cast<const BYTE*>(FUID.data()), static_cast<ULONG>(FUID.size())));
  });
}

HRESULT TProvider::get_ProfSect(IProfSect** Value) {
  if (Value) *Value = nullptr;
  return SafeCall([&] {
    if (!Value) throw vcl::EOleException(L"Invalid pointer", E_POINTER);
    // This stays the result when the object came from the factory and so has no FProviderAdmin.
    HRESULT hr = E_FAIL;
    ComRef<MAPIProfSect> section;
    if (FProviderAdmin) {
      MAPIUID uid = ToMapiUid(FUID);
      hr = FProviderAdmin->OpenProfileSection(&uid, nullptr, kMapiModify, section.Out());
      // Forced access is tried only when plain access was denied; another error stands as it is.
      if (hr == E_ACCESSDENIED) {
        hr = FProviderAdmin->OpenProfileSection(&uid, nullptr, kMapiForceAccess | kMapiModify, section.Out());
      }
    }
    if (hr != S_OK || !section) throw vcl::EOleException(L"Could not access the provider IProfSect", hr);
    *Value = new TProfSect(static_cast<IProvider*>(this), section.Get());
  });
}

}  // namespace tessmor
