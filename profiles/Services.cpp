// Services: the message services of a profile; Service: one of them by UID.
#include <algorithm>
#include <cstring>

#include "uImplementation.h"

namespace tessmor {

// ---- Services

TServices::TServices(vcl::TAutoObjectFactory& factory, bool counted) : TMAPIItem(false), TAutoObject(factory, counted) {}

TServices::TServices(TProfile* profile) : TMAPIItem(true), TAutoObject(*ServicesFactory, false), FProfile(profile) {}

TServices::~TServices() { FProfile.Reset(); }

// As with TProviders::Service, an object made by the factory has no owner and raises here. Callers
// therefore need no null test.
TProfile& TServices::Profile() {
  if (!FProfile) throw vcl::EOleException(L"The services object was not made by a Profile object", E_UNEXPECTED);
  return *FProfile.Get();
}

// Fills two parallel lists in table order. A row without a UID still gets an entry, marked
// invalid, so that entry i stays row i + 1 for clients: three rows with the second lacking a UID
// give valid as true, false, true. Entries are appended, so the caller must pass empty lists.
HRESULT TServices::ServiceUids(IMsgServiceAdmin* admin, std::vector<std::string>& uids, std::vector<bool>& valid) {
  ComRef<IMAPITable> table;
  HRESULT hr = admin->GetMsgServiceTable(0, table.Out());
  Rows rows;
  const ULONG columns[] = {PR_SERVICE_UID};
  if (hr == S_OK) hr = QueryAllRows(table.Get(), columns, 1, rows);
  for (ULONG i = 0; hr == S_OK && i < rows.Count(); ++i) {
    std::string uid;
    valid.push_back(BinaryColumn(rows[i], 0, PR_SERVICE_UID, uid));
    uids.push_back(uid);
  }
  return hr;
}

// Counts table rows, including those without a UID, so the result is also the highest Index that
// ServiceAt accepts as long as the table does not change.
HRESULT TServices::get_Count(LONG* Value) {
  if (Value) *Value = 0;
  return SafeCall([&] {
    ComRef<IMsgServiceAdmin> admin;
    HRESULT hr = Profile().AdminServices(admin);
    ComRef<IMAPITable> table;
    ULONG count = 0;
    if (hr == S_OK) hr = admin->GetMsgServiceTable(0, table.Out());
    if (hr == S_OK) hr = table->GetRowCount(0, &count);
    Check(hr, L"Error in TServices.Get_Count");
    if (Value) *Value = static_cast<LONG>(count);
  });
}

// Finds the UID at a 1-based position and hands back the admin object it was read through. There
// are two ways to miss: a position outside the table gives kMapiNotFound, while a row without a
// UID gives S_OK with found false. uid is written only when found is true.
HRESULT TServices::ServiceAt(ComRef<IMsgServiceAdmin>& admin, LONG index, std::string& uid, bool& found) {
  found = false;
  HRESULT hr = Profile().AdminServices(admin);
  std::vector<std::string> uids;
  std::vector<bool> valid;
  if (hr == S_OK) hr = ServiceUids(admin.Get(), uids, valid);
  // With 3 services, 0 and 4 end as kMapiNotFound and 3 goes on to entry 2. The test must come
  // before the lookup in valid, which does no range check of its own.
  if (hr == S_OK && (index < 1 || static_cast<size_t>(index) > uids.size())) hr = kMapiNotFound;
  if (hr == S_OK && valid[static_cast<size_t>(index - 1)]) {
    uid = uids[static_cast<size_t>(index - 1)];
    found = true;
  }
  return hr;
}

HRESULT TServices::get_Item(LONG Index, IService** Value) {
  if (Value) *Value = nullptr;
  return SafeCall([&] {
    if (!Value) throw vcl::EOleException(L"Invalid pointer", E_POINTER);
    ComRef<IMsgServiceAdmin> admin;
    std::string uid;
    bool found = false;
    HRESULT hr = ServiceAt(admin, Index, uid, found);
    if (hr != S_OK || !found) throw vcl::EOleException(L"Error in TServices.Get_Item", hr);
    *Value = new TService(this, uid);
  });
}

// CreateMsgService does not return the UID of what it made, so the UIDs are listed before and
// after and compared. With A and B before and A, C, B after, C is the new service.
HRESULT TServices::Add(BSTR ServiceName, BSTR DisplayName, VARIANT_BOOL ShowUI, LONG ParentHandle, IService** Res) {
  if (Res) *Res = nullptr;
  return SafeCall([&] {
    // Refused before the profile is touched, so no service is created that the caller could not be
    // given.
    if (!Res) throw vcl::EOleException(L"Invalid pointer", E_POINTER);
    ComRef<IMsgServiceAdmin> admin;
    HRESULT hr = Profile().AdminServices(admin);
    std::vector<std::string> before, after;
    std::vector<bool> validBefore, validAfter;
    // This list must be taken before CreateMsgService: taken later it would hold the new UID, and
    // no row would count as new. If it cannot be read, no service is created.
    if (hr == S_OK) hr = ServiceUids(admin.Get(), before, validBefore);
    if (hr == S_OK) {
      // The converted names are temporaries that last until this call returns, so the call and the
      // conversions belong in one statement. Any nonzero ShowUI asks for the service's dialog;
      // zero passes no flag.
      hr = admin->CreateMsgService(MapiText(ExactAnsi(ServiceName, L"service name")),
                                   MapiText(ExactAnsi(DisplayName, L"service display name")),
                                   reinterpret_cast<ULONG_PTR>(WindowOr(ParentHandle)),
                                   ShowUI ? kServiceUiAlways : 0);
    }
    if (hr == S_OK) hr = ServiceUids(admin.Get(), after, validAfter);
    // The new service is the first row whose UID was not there before,
    // wherever MAPI lists it.
    for (size_t i = 0; hr == S_OK && i < after.size(); ++i) {
      // A row without a UID is passed over even if it is new, since a TService finds its row by
      // UID alone.
      if (validAfter[i] && std::find(before.begin(), before.end(), after[i]) == before.end()) {
        *Res = new TService(this, after[i]);
        // Leaves the lambda, so the raise after the loop is met only when a step failed or no new
        // UID turned up.
        return;
      }
    }
    throw vcl::EOleException(L"Could not add a service", hr);
  });
}

HRESULT TServices::Delete(LONG Index) {
  return SafeCall([&] {
    ComRef<IMsgServiceAdmin> admin;
    std::string uid;
    bool found = false;
    HRESULT hr = ServiceAt(admin, Index, uid, found);
    // A row without a service UID deletes nothing.
    if (hr == S_OK && found) {
      // The delete goes by UID through the admin object ServiceAt filled. Positions are looked up
      // afresh on each call, so an Index kept from before a delete may name another service.
      MAPIUID id = ToMapiUid(uid);
      hr = admin->DeleteMsgService(&id);
    }
    Check(hr, L"Could not delete the service");
  });
}

// ---- Service

TService::TService(vcl::TAutoObjectFactory& factory, bool counted) : TMAPIItem(false), TAutoObject(factory, counted) {}

// FServices and FUID must be set before ReadAttributes runs, as it reaches the profile through the
// one and finds its row by the other. The getters answer from what is read here.
TService::TService(TServices* owner, const std::string& uid)
    : TMAPIItem(true), TAutoObject(*ServiceFactory, false), FServices(owner), FUID(uid) {
  ReadAttributes();
}

TService::~TService() { FServices.Reset(); }

// Also serves as a plain check: get_Providers calls it only for the error it raises on an object
// without a collection.
TServices& TService::Owner() {
  if (!FServices) throw vcl::EOleException(L"The service object was not made by a Services object", E_UNEXPECTED);
  return *FServices.Get();
}

// Meant to run once, from the constructor. The support files are appended to their field, so a
// second run would list them twice.
void TService::ReadAttributes() {
  // Failures here leave the attributes empty; the object is still made.
  ComRef<IMsgServiceAdmin> admin;
  HRESULT hr = Owner().Profile().AdminServices(admin);
  ComRef<IMAPITable> table;
  if (hr == S_OK) hr = admin->GetMsgServiceTable(0, table.Out());
  Rows rows;
  // The cell numbers below follow this order, and the count given to QueryAllRows must match it.
  const ULONG columns[] = {PR_SERVICE_UID,        PR_DISPLAY_NAME_A,       PR_RESOURCE_FLAGS,      PR_SERVICE_DLL_NAME_A,
                           kPrServiceEntryNameA, PR_SERVICE_NAME_A, kPrServiceSupportFilesA};
  if (hr == S_OK) hr = QueryAllRows(table.Get(), columns, 7, rows);
  if (hr != S_OK) return;
  for (ULONG i = 0; i < rows.Count(); ++i) {
    const SRow& row = rows[i];
    std::string uid;
    // A UID matches only as a whole 16-byte identifier: an empty or
    // missing one must not match the first row.
    if (!BinaryColumn(row, 0, PR_SERVICE_UID, uid) || uid.size() != 16 || FUID.size() != 16 || uid != FUID) continue;
    FDisplayName = TextColumn(row, 1, PR_DISPLAY_NAME_A);
    // A cell without a value carries an error tag instead of the one asked for, so the tag is
    // compared before the value is read.
    if (row.cValues > 2 && row.lpProps[2].ulPropTag == PR_RESOURCE_FLAGS) FResourceFlags = row.lpProps[2].Value.l;
    FDLLName = TextColumn(row, 3, PR_SERVICE_DLL_NAME_A);
    FServiceEntryName = TextColumn(row, 4, kPrServiceEntryNameA);
    FServiceName = TextColumn(row, 5, PR_SERVICE_NAME_A);
    // The tag includes the property type, so a match also shows that the value is a list of ANSI
    // strings and MVszA may be read.
    if (row.cValues > 6 && row.lpProps[6].ulPropTag == kPrServiceSupportFilesA) {
      const SPropValue& files = row.lpProps[6];
      for (ULONG f = 0; f < files.Value.MVszA.cValues; ++f) {
        // Joins the names with semicolons and none at the ends: a.dll and b.dll become
        // a.dll;b.dll. A null entry keeps its separator, so a null between them would give
        // a.dll;;b.dll.
        if (f) FServiceSupportFiles += ";";
        if (files.Value.MVszA.lppszA[f]) FServiceSupportFiles += files.Value.MVszA.lppszA[f];
      }
    }
    break;
  }
}

HRESULT TService::get_ServiceName(BSTR* Value) { return TextResult(*this, Value, FServiceName); }

HRESULT TService::get_ResourceFlags(LONG* Value) { return LongResult(*this, Value, FResourceFlags); }

HRESULT TService::get_DLLName(BSTR* Value) { return TextResult(*this, Value, FDLLName); }

HRESULT TService::get_ServiceEntryName(BSTR* Value) { return TextResult(*this, Value, FServiceEntryName); }

HRESULT TService::get_ServiceSupportFiles(BSTR* Value) { return TextResult(*this, Value, FServiceSupportFiles); }

HRESULT TService::get_DisplayName(BSTR* Value) { return TextResult(*this, Value, FDisplayName); }

// Renames the service in the profile first and updates the stored name last, so a refused rename
// leaves get_DisplayName with the old one. The error text names the service by that old name too.
HRESULT TService::put_DisplayName(BSTR Value) {
  return SafeCall([&] {
    ComRef<IMsgServiceAdmin> admin;
    HRESULT hr = Owner().Profile().AdminServices(admin);
    std::string name = ExactAnsi(Value, L"service display name");
    MAPIUID uid = ToMapiUid(FUID);
    if (hr == S_OK) hr = admin->RenameMsgService(&uid, 0, MapiText(name));
    Check(hr, L"Could not rename the service " + vcl::AnsiToWide(FDisplayName));
    FDisplayName = name;
  });
}

// Passes the caller's properties to the service's own configuration. The stored attributes are not
// read again afterwards, so this object keeps its earlier values; a new object from
// TServices::get_Item shows the current ones.
HRESULT TService::Configure(ServiceConfigureUIEnum ShowUI, LONG ParentHandle, TessmorPropertyBag* Properties) {
  return SafeCall([&] {
    ComRef<IMsgServiceAdmin> admin;
    HRESULT hr = Owner().Profile().AdminServices(admin);
    if (hr == S_OK) {
      BagProps bag;
      bag.From(Properties);
      // ulAllowed lets the service show its dialog, ulAlways demands it, and any other value
      // passes 0.
      ULONG flags = ShowUI == ulAllowed ? kServiceUiAllowed : ShowUI == ulAlways ? kServiceUiAlways : 0;
      MAPIUID uid = ToMapiUid(FUID);
      hr = admin->ConfigureMsgService(&uid, reinterpret_cast<ULONG_PTR>(WindowOr(ParentHandle)), flags, bag.count,
                                      bag.props.Get());
    }
    // A user who cancels the service's dialog has not met a failure.
    if (hr != S_OK && hr != kMapiUserCancel) throw vcl::EOleException(L"Could not configure the service", hr);
  });
}

HRESULT TService::get_Providers(IProviders** Value) {
  if (Value) *Value = nullptr;
  return SafeCall([&] {
    if (!Value) throw vcl::EOleException(L"Invalid pointer", E_POINTER);
    // Raises now if there is no collection, instead of returning a TProviders whose every use of
    // the profile would fail.
    Owner();
    *Value = new TProviders(this, FUID);
  });
}

HRESULT TService::get_ProfSect(IProfSect** Value) {
  if (Value) *Value = nullptr;
  return SafeCall([&] {
    if (!Value) throw vcl::EOleException(L"Invalid pointer", E_POINTER);
    ComRef<IMsgServiceAdmin> admin;
    HRESULT hr = Owner().Profile().AdminServices(admin);
    ComRef<MAPIProfSect> section;
    MAPIUID uid = ToMapiUid(FUID);
    if (hr == S_OK) {
      hr = admin->OpenProfileSection(&uid, nullptr, kMapiModify, section.Out());
      // Here any failure leads to a second try with forced access, not just a denied one as in
      // TProvider::get_ProfSect. A warning code is not retried, but the test below still refuses
      // it.
      if (FAILED(hr)) hr = admin->OpenProfileSection(&uid, nullptr, kMapiForceAccess | kMapiModify, section.Out());
    }
    if (hr != S_OK || !section) throw vcl::EOleException(L"Could not open IProfSect of the service", hr);
    *Value = new TProfSect(static_cast<IService*>(this), section.Get());
  });
}

}  // namespace tessmor
