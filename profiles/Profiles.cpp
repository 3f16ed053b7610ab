// Profiles: the current user's MAPI profiles; Profile: one of them by name.
#include "uImplementation.h"

namespace tessmor {

namespace {

// Decides whether an index is a name or a position, so the string "2" means a profile called 2,
// not the second one. The mask removes VT_BYREF: 0x4008 becomes 8, which is VT_BSTR.
bool IsString(const VARIANT& v) {
  const VARIANT* p = &v;
  while (V_VT(p) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(p)) p = V_VARIANTREF(p);
  return (V_VT(p) & VT_TYPEMASK) == VT_BSTR;
}

// Accepts the references IsString lets through, since the conversion produces a plain BSTR. The
// text is copied before that BSTR is freed.
std::string StringOf(const VARIANT& v) {
  VARIANT text;
  ChangeVariant(text, v, VT_BSTR);
  std::wstring wide(V_BSTR(&text) ? V_BSTR(&text) : L"", V_BSTR(&text) ? SysStringLen(V_BSTR(&text)) : 0);
  VariantClear(&text);
  return ExactAnsi(wide, L"profile name");
}

// A new profile name as MAPI will keep it: held exactly by the code page, and not too long.
std::string NewProfileName(BSTR name) {
  std::string ansi = ExactAnsi(name, L"profile name");
  // The limit is applied to the UTF-16 length of the name as passed, not to the bytes of its code
  // page form. A null name counts as 0 characters and passes.
  size_t length = name ? SysStringLen(name) : 0;
  if (length > kMaxProfileName) {
    throw vcl::EOleException(L"The profile name \"" + std::wstring(name, length) + L"\" has " +
                                 std::to_wstring(length) + L" characters; a profile name may have at most " +
                                 std::to_wstring(kMaxProfileName),
                             E_INVALIDARG);
  }
  return ansi;
}

// Converts the class pointer to the interface the caller asked for. No reference is added, so an
// object handed out this way must not be released here as well.
template <class T, class I>
void HandOut(T* object, I** out) {
  *out = object;  // the new object's first reference goes to the caller
}

}  // namespace

// ---- Profiles

TProfiles::TProfiles(vcl::TAutoObjectFactory& factory, bool counted)
    : TMAPIItem(false), TAutoObject(factory, counted) {
  // MAPI is initialised once the automation object exists.
  InitMAPI();
  // Without MAPI the object still exists; every operation that needs the
  // administration object then fails through the error convention.
  if (pMAPIAdminProfiles) pMAPIAdminProfiles(0, FProfAdmin.Out());
}

TProfiles::~TProfiles() { FProfAdmin.Reset(); }

// The constructor tolerates a missing administration object, so each use has to come through here
// to get an error instead of a null pointer. The pointer is borrowed.
IProfAdmin* TProfiles::ProfAdmin() {
  if (!FProfAdmin) throw vcl::EOleException(L"The MAPI profile administration is not available", E_UNEXPECTED);
  return FProfAdmin.Get();
}

// The row order of the table defines the positions used by get_Item and Delete. Names are appended
// to the vector, and a failure is returned rather than raised, so each caller chooses its own
// response.
HRESULT TProfiles::ProfileNames(std::vector<std::string>& names) {
  ComRef<IMAPITable> table;
  HRESULT hr = ProfAdmin()->GetProfileTable(0, table.Out());
  Rows rows;
  const ULONG columns[] = {PR_DISPLAY_NAME_A};
  if (hr == S_OK) hr = QueryAllRows(table.Get(), columns, 1, rows);
  if (hr != S_OK) return hr;
  for (ULONG i = 0; i < rows.Count(); ++i) {
    const SRow& row = rows[i];
    // MAPI marks a column it cannot supply by changing the type in its tag, so the whole tag is
    // compared before the value is used. Such a row still adds an empty name; skipping it would
    // shift the positions after it.
    names.push_back(row.cValues > 0 && row.lpProps[0].ulPropTag == PR_DISPLAY_NAME_A && row.lpProps[0].Value.lpszA
                        ? row.lpProps[0].Value.lpszA
                        : std::string());
  }
  return S_OK;
}

std::string TProfiles::StoredName(const std::string& name) {
  // MAPI finds a profile whatever the letter case; the object answers for the profile as
  // it is stored (its name, whether it is the default), not for the caller's spelling.
  // Unread, the name is tried as given: the profile itself then says whether it opens.
  std::vector<std::string> names;
  if (ProfileNames(names) != S_OK) return name;
  std::wstring wanted = vcl::AnsiToWide(name);
  for (const std::string& stored : names) {
    std::wstring wide = vcl::AnsiToWide(stored);
    // The comparison is ordinal and ignores case, independent of the user's locale: "outlook"
    // finds "Outlook" and returns the latter. IsDefault relies on this, as it compares names
    // exactly.
    if (CompareStringOrdinal(wide.c_str(), static_cast<int>(wide.size()), wanted.c_str(),
                             static_cast<int>(wanted.size()), TRUE) == CSTR_EQUAL)
      return stored;
  }
  // An unknown name is no error yet; the TProfile constructor fails when it tries to open it.
  return name;
}

// Turns a client's position, counted from 1, into an index counted from 0: 1 gives 0 and 3 gives
// 2. A position of 0 gives -1, so callers must check both ends of the range.
LONG TProfiles::IndexOf(const VARIANT& index) {
  VARIANT one, difference, result;
  VariantInit(&one);
  VariantInit(&difference);
  V_VT(&one) = VT_I4;
  V_I4(&one) = 1;
  const VARIANT* value = &index;
  while (V_VT(value) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(value)) value = V_VARIANTREF(value);
  // Empty counts as 0, so it gives position -1.
  VARIANT zero;
  VariantInit(&zero);
  V_VT(&zero) = VT_I4;
  V_I4(&zero) = 0;
  if (V_VT(value) == VT_EMPTY) value = &zero;
  // The subtraction works on the VARIANT as passed and the conversion to VT_I4 follows, so a
  // fraction is rounded only after 1 has been taken off. This branch always ends in an exception,
  // even if the conversion inside it succeeds.
  if (FAILED(VarSub(const_cast<VARIANT*>(value), &one, &difference))) {
    ChangeVariant(result, *value, VT_I4);  // raises with the conversion's message
    VariantClear(&result);
    throw vcl::EOleError(L"Invalid variant operation");
  }
  ChangeVariant(result, difference, VT_I4);
  VariantClear(&difference);
  return V_I4(&result);
}

HRESULT TProfiles::get_Count(LONG* Value) {
  if (Value) *Value = 0;
  return SafeCall([&] {
    if (!Value) throw vcl::EOleException(L"Invalid pointer", E_POINTER);
    ComRef<IMAPITable> table;
    ULONG count = 0;
    // A table that cannot be read or counted leaves the count at 0 without an error; a missing
    // administration object still raises through ProfAdmin().
    if (ProfAdmin()->GetProfileTable(0, table.Out()) == S_OK && table->GetRowCount(0, &count) == S_OK) {
      *Value = static_cast<LONG>(count);
    }
  });
}

HRESULT TProfiles::get_Item(VARIANT Index, IProfile** Value) {
  if (Value) *Value = nullptr;
  return SafeCall([&] {
    if (!Value) throw vcl::EOleException(L"Invalid pointer", E_POINTER);
    if (IsString(Index)) {
      // The constructor opens the profile, so a name that does not exist raises here and the
      // caller's pointer stays null.
      HandOut(new TProfile(this, StoredName(StringOf(Index))), Value);
      return;
    }
    LONG i = IndexOf(Index);
    std::vector<std::string> names;
    Check(ProfileNames(names), L"Could not find the profile");
    // With three profiles the indexes 0 to 2 pass, which are the client's positions 1 to 3.
    if (i < 0 || static_cast<size_t>(i) >= names.size()) {
      throw vcl::EOleException(L"Could not find the profile", S_OK);
    }
    HandOut(new TProfile(this, names[static_cast<size_t>(i)]), Value);
  });
}

HRESULT TProfiles::Add(BSTR Name, VARIANT_BOOL AddDefaultServices, VARIANT_BOOL ShowDialog, LONG ParentWindow,
                       IProfile** Res) {
  if (Res) *Res = nullptr;
  return SafeCall([&] {
    if (!Res) throw vcl::EOleException(L"Invalid pointer", E_POINTER);
    std::string passed = NewProfileName(Name);
    // An empty name is replaced by a generated one, drawn from the generator that CreateFactories
    // seeds. The error text below uses the name as passed, so it ends blank in that case.
    std::string name = passed.empty() ? "New Profile " + std::to_string(NextRandom()) : passed;
    // The two options are independent bits and may be combined.
    ULONG flags = (AddDefaultServices ? kMapiDefaultServices : 0) | (ShowDialog ? kMapiDialog : 0);
    HRESULT hr = ProfAdmin()->CreateProfile(MapiText(name), nullptr,
                                            reinterpret_cast<ULONG_PTR>(WindowOr(ParentWindow)), flags);
    Check(hr, L"Could not add the profile " + vcl::AnsiToWide(passed));
    // The new profile is opened again by name through the constructor, so Add can still raise
    // after the profile has been created.
    HandOut(new TProfile(this, name), Res);
  });
}

HRESULT TProfiles::Delete(VARIANT Index) {
  return SafeCall([&] {
    HRESULT hr = S_OK;
    if (IsString(Index)) {
      // The spelling is passed on as given: MAPI matches names in any letter case, and no object
      // is made here that would need the stored form.
      hr = ProfAdmin()->DeleteProfile(MapiText(StringOf(Index)), 0);
    } else {
      LONG i = IndexOf(Index);
      std::vector<std::string> names;
      hr = ProfileNames(names);
      // A position outside the list deletes nothing and leaves hr at S_OK, so the call succeeds,
      // unlike get_Item, which raises.
      if (hr == S_OK && i >= 0 && static_cast<size_t>(i) < names.size()) {
        hr = ProfAdmin()->DeleteProfile(MapiText(names[static_cast<size_t>(i)]), 0);
      }
    }
    Check(hr, L"Could not delete the profile");
  });
}

HRESULT TProfiles::get_DefaultProfile(IProfile** Value) {
  if (Value) *Value = nullptr;
  return SafeCall([&] {
    if (!Value) throw vcl::EOleException(L"Invalid pointer", E_POINTER);
    ComRef<IMAPITable> table;
    HRESULT hr = ProfAdmin()->GetProfileTable(0, table.Out());
    Rows rows;
    // The order here fixes the layout of each row below: lpProps[0] is the default flag and
    // lpProps[1] the name.
    const ULONG columns[] = {PR_DEFAULT_PROFILE, PR_DISPLAY_NAME_A};
    if (hr == S_OK) hr = QueryAllRows(table.Get(), columns, 2, rows);
    Check(hr, L"Could not find the default profile");
    for (ULONG i = 0; i < rows.Count(); ++i) {
      const SRow& row = rows[i];
      // The type is tested before the flag is read, because a column without a value comes back
      // with another type in its tag. The first row marked as default wins.
      if (row.cValues >= 2 && PROP_TYPE(row.lpProps[0].ulPropTag) == PT_BOOLEAN && row.lpProps[0].Value.b != 0 &&
          row.lpProps[1].ulPropTag == PR_DISPLAY_NAME_A) {
        HandOut(new TProfile(this, row.lpProps[1].Value.lpszA ? row.lpProps[1].Value.lpszA : ""), Value);
        return;
      }
    }
    throw vcl::EOleException(L"Could not find the default profile", hr);
  });
}

// ---- Profile

TProfile::TProfile(vcl::TAutoObjectFactory& factory, bool counted) : TMAPIItem(false), TAutoObject(factory, counted) {}

// Opens the profile once only to prove that it can be opened; the administration object is then
// dropped, and later calls open it afresh by FName. The reference to the owner keeps its
// IProfAdmin available for them.
TProfile::TProfile(TProfiles* owner, const std::string& name)
    : TMAPIItem(true), TAutoObject(*ProfileFactory, false), FProfiles(owner), FName(name) {
  ComRef<IMsgServiceAdmin> admin;
  HRESULT hr = AdminServices(admin);
  // Raising from here destroys the half-built object and gives back its owner's reference.
  if (hr != S_OK) {
    throw vcl::EOleException(L"Could not open profile " + vcl::AnsiToWide(FName), hr);
  }
}

TProfile::~TProfile() { FProfiles.Reset(); }

// A profile created through the class factory has no owner, so operations that need MAPI fail here
// with a clear error.
TProfiles& TProfile::Owner() {
  if (!FProfiles) throw vcl::EOleException(L"The profile object was not made by a Profiles object", E_UNEXPECTED);
  return *FProfiles.Get();
}

// Opens by the current FName on each call, so a rename takes effect at once. No password or window
// is given and no flags are set.
HRESULT TProfile::AdminServices(ComRef<IMsgServiceAdmin>& admin) {
  return Owner().ProfAdmin()->AdminServices(MapiText(FName), nullptr, 0, 0, admin.Out());
}

HRESULT TProfile::get_Name(BSTR* Value) { return TextResult(*this, Value, FName); }

HRESULT TProfile::put_Name(BSTR Value) {
  return SafeCall([&] {
    std::string newName = NewProfileName(Value);
    // Unlike Add, no name is generated here: an empty one goes to MAPI as it is.
    HRESULT hr = Owner().ProfAdmin()->RenameProfile(MapiText(FName), nullptr, MapiText(newName), 0, 0);
    Check(hr, L"Could not rename the profile " + vcl::AnsiToWide(FName));
    // Changed only after MAPI accepted the rename, because FName is the key for later calls; after
    // a failure the object still answers for the old name.
    FName = newName;
  });
}

bool TProfile::IsDefault() {
  ComRef<IProfile> def;
  vcl::OleCheck(Owner().get_DefaultProfile(def.Out()));
  BSTR name = nullptr;
  vcl::OleCheck(def->get_Name(&name));
  // An exact comparison is enough here: the default's name comes from the table, and lookups by
  // name or position also give FName as stored.
  bool same = vcl::AnsiToWide(FName) == std::wstring(name ? name : L"", name ? SysStringLen(name) : 0);
  SysFreeString(name);
  return same;
}

HRESULT TProfile::get_Default(VARIANT_BOOL* Value) {
  if (Value) *Value = VARIANT_FALSE;
  return SafeCall([&] {
    bool isDefault = IsDefault();
    if (Value) *Value = isDefault ? VARIANT_TRUE : VARIANT_FALSE;
  });
}

// True makes this profile the default. False clears the default only if this profile holds it;
// otherwise nothing changes, so another profile's default is not lost.
HRESULT TProfile::put_Default(VARIANT_BOOL Value) {
  return SafeCall([&] {
    HRESULT hr = S_OK;
    if (Value) {
      hr = Owner().ProfAdmin()->SetDefaultProfile(MapiText(FName), 0);
    } else if (IsDefault()) {
      // A null name tells MAPI to have no default profile.
      hr = Owner().ProfAdmin()->SetDefaultProfile(nullptr, 0);
    }
    // A refused change is reported, not passed over as done.
    Check(hr, L"Could not set the default profile " + vcl::AnsiToWide(FName));
  });
}

HRESULT TProfile::Delete() {
  return SafeCall([&] {
    // The object outlives the profile and keeps FName, so later calls that need MAPI ask for a
    // name that is gone.
    HRESULT hr = Owner().ProfAdmin()->DeleteProfile(MapiText(FName), 0);
    Check(hr, L"Could not delete the profile " + vcl::AnsiToWide(FName));
  });
}

HRESULT TProfile::get_Services(IServices** Value) {
  if (Value) *Value = nullptr;
  return SafeCall([&] {
    if (!Value) throw vcl::EOleException(L"Invalid pointer", E_POINTER);
    // Called only for its exception: it stops a profile without an owner before a services object
    // is made for it.
    Owner();
    HandOut(new TServices(this), Value);
  });
}

HRESULT OpenSectionWithFallback(IMsgServiceAdmin* admin, const MAPIUID& uid, ULONG flags, LPPROFSECT* section) {
  // MAPI takes the identifier through a non-const pointer, so it gets a local copy instead of the
  // caller's constant.
  MAPIUID id = uid;
  HRESULT hr = admin->OpenProfileSection(&id, nullptr, flags, section);
  // Only a refusal of access earns a second attempt with the force flag; other errors are returned
  // as they are.
  if (hr == E_ACCESSDENIED) hr = admin->OpenProfileSection(&id, nullptr, flags | kMapiForceAccess, section);
  // No attempt through the MAPI implementation's private object layout: it
  // would write into another component's memory.
  return hr;
}

IProfSect* TProfile::OpenSection(const MAPIUID& uid) {
  ComRef<IMsgServiceAdmin> admin;
  HRESULT hr = AdminServices(admin);
  ComRef<MAPIProfSect> section;
  if (hr == S_OK) {
    // Up to four attempts are made: with write access, the same with forced access, then without
    // write access and again forced. A section that cannot be changed can therefore still be read,
    // and writing to it fails later in put_Item.
    hr = OpenSectionWithFallback(admin.Get(), uid, kMapiModify, section.Out());
    if (hr != S_OK) hr = OpenSectionWithFallback(admin.Get(), uid, 0, section.Out());
  }
  if (hr != S_OK || !section) throw vcl::EOleException(L"Error in TProfile.Get_GlobalProfSect", hr);
  // The section object receives this profile as its owner. The cast names one interface, because a
  // class with several bases has more than one path to IUnknown.
  return new TProfSect(static_cast<IProfile*>(this), section.Get());
}

HRESULT TProfile::get_GlobalProfSect(IProfSect** Value) {
  if (Value) *Value = nullptr;
  return SafeCall([&] {
    if (!Value) throw vcl::EOleException(L"Invalid pointer", E_POINTER);
    *Value = OpenSection(kGlobalProfileSection);
  });
}

HRESULT TProfile::OpenProfileSection(BSTR GUID, IProfSect** Res) {
  if (Res) *Res = nullptr;
  return SafeCall([&] {
    if (!Res) throw vcl::EOleException(L"Invalid pointer", E_POINTER);
    CLSID id;
    HRESULT hr = CLSIDFromString(GUID ? GUID : const_cast<wchar_t*>(L""), &id);
    if (FAILED(hr)) throw vcl::EOleException(L"CLSIDFromString: cannot convert string to GUID", hr);
    MAPIUID uid;
    static_assert(sizeof(uid.ab) == sizeof(id), "a MAPIUID is a GUID's 16 bytes");
    // The bytes are copied as they lie in memory, where a GUID's first three fields are
    // little-endian: text beginning {00112233- gives the bytes 33 22 11 00.
    memcpy(uid.ab, &id, sizeof(id));
    *Res = OpenSection(uid);
  });
}

}  // namespace tessmor
