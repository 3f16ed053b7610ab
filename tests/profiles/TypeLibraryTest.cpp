// The type library embedded in Tessmor.dll, read back as an automation
// client's tools read it: order, GUIDs, flags, DISPIDs, vtable slots and
// the defaults of optional parameters are the contract with clients.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TessmorTestSupport.h"

namespace {

using tessmor_test::WindowsPath;

// One expected function of a vtable. A property that can be read and written takes two entries
// with the same name and DISPID but different kinds: Name of IProfile is DISPID 1 in both slot 7
// (get) and slot 8 (put).
struct Member {
  const wchar_t* name;
  // DISPIDs need not follow the vtable order: in IProfile, Services has 5 and stands before
  // GlobalProfSect with 4.
  DISPID id;
  INVOKEKIND kind;
  // Counted in pointers from the start of the vtable. IUnknown takes slots 0 to 2 and IDispatch 3
  // to 6, so an interface's own first function is in slot 7.
  int slot;
};

// The iid is compared as text with the result of GuidText, so it has to be written as
// StringFromGUID2 writes it: in braces, with upper-case hex digits.
struct Interface {
  const wchar_t* name;
  const wchar_t* iid;
  // Kept in vtable order, because the position in this list is also the index handed to
  // GetFuncDesc.
  std::vector<Member> members;
};

// The table is built on the first call and lives until the program ends, so callers may keep
// references into it.
const std::vector<Interface>& Interfaces() {
  static const std::vector<Interface> table = {
      {L"IProfiles", L"{488637EC-1275-4D75-BE16-40630DFD4D76}",
       {{L"Count", 1, INVOKE_PROPERTYGET, 7}, {L"Item", 2, INVOKE_PROPERTYGET, 8}, {L"Add", 3, INVOKE_FUNC, 9},
        {L"Delete", 4, INVOKE_FUNC, 10}, {L"DefaultProfile", 5, INVOKE_PROPERTYGET, 11}}},
      {L"IProfile", L"{FEDB0CD2-4AFA-4B3E-9DE2-EC6DB83C4CF6}",
       {{L"Name", 1, INVOKE_PROPERTYGET, 7}, {L"Name", 1, INVOKE_PROPERTYPUT, 8}, {L"Default", 2, INVOKE_PROPERTYGET, 9},
        {L"Default", 2, INVOKE_PROPERTYPUT, 10}, {L"Delete", 3, INVOKE_FUNC, 11},
        {L"Services", 5, INVOKE_PROPERTYGET, 12}, {L"GlobalProfSect", 4, INVOKE_PROPERTYGET, 13},
        {L"OpenProfileSection", 6, INVOKE_FUNC, 14}}},
      {L"IServices", L"{7F2ADF03-03AF-458A-BD3D-2CDEDED294FA}",
       {{L"Count", 1, INVOKE_PROPERTYGET, 7}, {L"Item", 2, INVOKE_PROPERTYGET, 8}, {L"Add", 3, INVOKE_FUNC, 9},
        {L"Delete", 4, INVOKE_FUNC, 10}}},
      {L"IService", L"{0929B94E-3B6B-478D-95FB-BAD024FACEBF}",
       {{L"ServiceName", 2, INVOKE_PROPERTYGET, 7}, {L"ResourceFlags", 3, INVOKE_PROPERTYGET, 8},
        {L"DLLName", 4, INVOKE_PROPERTYGET, 9}, {L"ServiceEntryName", 5, INVOKE_PROPERTYGET, 10},
        {L"ServiceSupportFiles", 6, INVOKE_PROPERTYGET, 11}, {L"Configure", 7, INVOKE_FUNC, 12},
        {L"DisplayName", 8, INVOKE_PROPERTYGET, 13}, {L"DisplayName", 8, INVOKE_PROPERTYPUT, 14},
        {L"Providers", 1, INVOKE_PROPERTYGET, 15}, {L"ProfSect", 9, INVOKE_PROPERTYGET, 16}}},
      {L"IPropertyBag", L"{47000673-7DB2-44C9-8AC1-65266117D280}", {{L"Add", 3, INVOKE_FUNC, 7}}},
      {L"IProviders", L"{B3679EFF-ABF1-4B62-9B2D-81B3A78314CE}",
       {{L"Count", 1, INVOKE_PROPERTYGET, 7}, {L"Item", 2, INVOKE_PROPERTYGET, 8}, {L"Add", 3, INVOKE_FUNC, 9},
        {L"Delete", 4, INVOKE_FUNC, 10}}},
      {L"IProvider", L"{7969A230-9826-464F-8BF4-34DC6380F1BE}",
       {{L"DisplayName", 1, INVOKE_PROPERTYGET, 7}, {L"ProviderDisplay", 2, INVOKE_PROPERTYGET, 8},
        {L"ProviderDLLName", 3, INVOKE_PROPERTYGET, 9}, {L"ResourceFlags", 4, INVOKE_PROPERTYGET, 10},
        {L"ResourceType", 5, INVOKE_PROPERTYGET, 11}, {L"ServiceName", 6, INVOKE_PROPERTYGET, 12},
        {L"ProfSect", 7, INVOKE_PROPERTYGET, 13}, {L"UID", 8, INVOKE_PROPERTYGET, 14}}},
      {L"IProfSect", L"{3E448F19-C34E-4480-9EE8-37DC7497751A}",
       {{L"MAPIOBJECT", 2, INVOKE_PROPERTYGET, 7}, {L"Item", 5, INVOKE_PROPERTYGET, 8},
        {L"Item", 5, INVOKE_PROPERTYPUT, 9}}},
  };
  return table;
}

// One expected coclass. An empty help text stands for a class without a help string, whether the
// library reports that as null or as an empty string.
struct Coclass {
  const wchar_t* name;
  const wchar_t* clsid;
  // Compared with the name of the type that the coclass's only implemented interface refers to.
  const wchar_t* defaultInterface;
  bool creatable;
  const wchar_t* help;
};

const std::vector<Coclass>& Coclasses() {
  static const std::vector<Coclass> table = {
      {L"Profiles", L"{EBC7A7B5-C614-47B3-A579-27A2C2C98A13}", L"IProfiles", true, L"Profiles Object"},
      {L"Profile", L"{9DE9D1DC-EA18-4257-8728-D786A597DFE7}", L"IProfile", false, L""},
      {L"Services", L"{39074BC4-98C8-490C-A72A-DD05138C0213}", L"IServices", false, L""},
      {L"Service", L"{C97150AD-016B-407A-9021-A8270FBAD856}", L"IService", false, L""},
      {L"PropertyBag", L"{FC583D50-A2F5-4656-8B1D-360488B183D3}", L"IPropertyBag", true, L""},
      {L"Providers", L"{6D780758-67E3-46F3-938D-5FB28E2A4763}", L"IProviders", false, L""},
      {L"Provider", L"{D36C50AC-2C60-4ADF-9F9A-EEBA562679D5}", L"IProvider", false, L""},
      {L"ProfSect", L"{A8520871-889D-468D-9ABF-6B9D66B7BDA1}", L"IProfSect", false, L""},
  };
  return table;
}

std::wstring GuidText(const GUID& g) {
  // The text form of a GUID is 38 characters and a terminator, so 64 is ample. The zero fill
  // leaves an empty string if nothing is written.
  wchar_t text[64] = {};
  StringFromGUID2(g, text, 64);
  return text;
}

// Without an id this gives the name of the type itself, with one the name of that member. A failed
// lookup leaves the BSTR null and yields an empty string, which then shows up as a mismatch in the
// caller's comparison.
std::wstring Name(ITypeInfo* info, MEMBERID id = MEMBERID_NIL) {
  BSTR name = nullptr;
  info->GetDocumentation(id, &name, nullptr, nullptr, nullptr);
  std::wstring text = name ? name : L"";
  // The BSTR belongs to the caller of GetDocumentation and is freed only after its text has been
  // copied. SysFreeString accepts null.
  SysFreeString(name);
  return text;
}

// Loads the library afresh for each test and releases it afterwards, so no test depends on what
// another one did.
class TypeLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // REGKIND_NONE reads the library without registering it, so a run leaves the registry as it
    // was. A failure here is fatal and the test body is not run.
    ASSERT_EQ(S_OK, LoadTypeLibEx(WindowsPath(TESSMOR_DLL).c_str(), REGKIND_NONE, &m_lib));
  }
  void TearDown() override {
    // TearDown runs even when SetUp failed, and m_lib is still null then.
    if (m_lib) m_lib->Release();
  }
  // Goes through the types in library order and returns the first whose name matches exactly, or
  // null when there is none. The caller owns the returned reference and has to release it; those
  // that do not match are released here.
  ITypeInfo* Info(const wchar_t* name) {
    for (UINT i = 0; i < m_lib->GetTypeInfoCount(); ++i) {
      ITypeInfo* info = nullptr;
      if (SUCCEEDED(m_lib->GetTypeInfo(i, &info))) {
        if (Name(info) == name) return info;
        info->Release();
      }
    }
    return nullptr;
  }
  ITypeLib* m_lib = nullptr;
};

TEST_F(TypeLibraryTest, LibraryAttributesAndOrderOfTypes) {
  TLIBATTR* attr = nullptr;
  ASSERT_EQ(S_OK, m_lib->GetLibAttr(&attr));
  EXPECT_EQ(L"{A53ADCA6-5BD6-475F-9C8A-5C084E3A09E3}", GuidText(attr->guid));
  EXPECT_EQ(1, attr->wMajorVerNum);
  EXPECT_EQ(0, attr->wMinorVerNum);
  EXPECT_EQ(0u, attr->lcid);
  // The expected platform follows the pointer size of the test program itself: 8 bytes expects
  // SYS_WIN64, otherwise SYS_WIN32.
  EXPECT_EQ(sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32, attr->syskind);
  m_lib->ReleaseTLibAttr(attr);
  BSTR name = nullptr, doc = nullptr;
  // Index -1 asks for the documentation of the library itself, not of one of its types.
  ASSERT_EQ(S_OK, m_lib->GetDocumentation(-1, &name, &doc, nullptr, nullptr));
  EXPECT_STREQ(L"Tessmor", name);
  EXPECT_STREQ(L"Tessmor Library", doc);
  SysFreeString(name);
  SysFreeString(doc);

  // Each interface is followed by its coclass; the enum follows Service.
  const std::vector<std::wstring> expected = {
      L"IProfiles",    L"Profiles",    L"IProfile",   L"Profile",   L"IServices",
      L"Services",     L"IService",    L"Service",    L"ServiceConfigureUIEnum",
      L"IPropertyBag", L"PropertyBag", L"IProviders", L"Providers", L"IProvider",
      L"Provider",     L"IProfSect",   L"ProfSect"};
  std::vector<std::wstring> actual;
  for (UINT i = 0; i < m_lib->GetTypeInfoCount(); ++i) {
    ITypeInfo* info = nullptr;
    ASSERT_EQ(S_OK, m_lib->GetTypeInfo(i, &info));
    actual.push_back(Name(info));
    info->Release();
  }
  // Comparing the whole lists catches a type that is missing, added, renamed or moved.
  EXPECT_EQ(expected, actual);
}

TEST_F(TypeLibraryTest, DualInterfacesKeepTheirDispidsAndSlots) {
  for (const Interface& expected : Interfaces()) {
    SCOPED_TRACE(expected.name);
    ITypeInfo* disp = Info(expected.name);
    ASSERT_NE(nullptr, disp);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(S_OK, disp->GetTypeAttr(&attr));
    EXPECT_EQ(expected.iid, GuidText(attr->guid));
    // A dual interface is described twice. Looked up by name it appears as its dispatch side, and
    // the vtable side has to be reached from there.
    EXPECT_EQ(TKIND_DISPATCH, attr->typekind);
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDUAL);
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDISPATCHABLE);
    // Released before attr is used again for the vtable side below.
    disp->ReleaseTypeAttr(attr);

    // The vtable side: the interface's own methods from slot 7 on, in order.
    HREFTYPE ref = 0;
    ITypeInfo* vtable = nullptr;
    // The index -1 is the special value that leads from the dispatch side of a dual interface to
    // its vtable side.
    ASSERT_EQ(S_OK, disp->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref));
    ASSERT_EQ(S_OK, disp->GetRefTypeInfo(ref, &vtable));
    ASSERT_EQ(S_OK, vtable->GetTypeAttr(&attr));
    EXPECT_EQ(TKIND_INTERFACE, attr->typekind);
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FOLEAUTOMATION);
    // Fatal, since the loop below uses the table's size as the range of function indexes. Get and
    // put count separately, so IProfile has 8 functions.
    ASSERT_EQ(expected.members.size(), attr->cFuncs);
    vtable->ReleaseTypeAttr(attr);
    for (UINT i = 0; i < expected.members.size(); ++i) {
      const Member& m = expected.members[i];
      SCOPED_TRACE(m.name);
      FUNCDESC* func = nullptr;
      ASSERT_EQ(S_OK, vtable->GetFuncDesc(i, &func));
      EXPECT_EQ(m.name, Name(vtable, func->memid));
      EXPECT_EQ(m.id, func->memid);
      EXPECT_EQ(m.kind, func->invkind);
      // oVft is an offset in bytes, so it depends on the pointer size: slot 7 is 56 with 8-byte
      // pointers and 28 with 4-byte ones.
      EXPECT_EQ(static_cast<SHORT>(m.slot * sizeof(void*)), func->oVft);
      EXPECT_EQ(CC_STDCALL, func->callconv);
      // On the vtable side each function returns an HRESULT, with the value a script sees passed
      // through a parameter instead.
      EXPECT_EQ(VT_HRESULT, func->elemdescFunc.tdesc.vt);
      vtable->ReleaseFuncDesc(func);
    }
    vtable->Release();
    disp->Release();
  }
}

TEST_F(TypeLibraryTest, CoclassesNameTheirDefaultInterfaceAndCreatability) {
  for (const Coclass& expected : Coclasses()) {
    SCOPED_TRACE(expected.name);
    ITypeInfo* info = Info(expected.name);
    ASSERT_NE(nullptr, info);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(S_OK, info->GetTypeAttr(&attr));
    EXPECT_EQ(TKIND_COCLASS, attr->typekind);
    EXPECT_EQ(expected.clsid, GuidText(attr->guid));
    // The flag test is turned into a bool first, so that it compares equal to the table's true or
    // false.
    EXPECT_EQ(expected.creatable, (attr->wTypeFlags & TYPEFLAG_FCANCREATE) != 0);
    // With exactly one implemented interface, index 0 below is the one that must carry the default
    // flag.
    EXPECT_EQ(1, attr->cImplTypes);
    info->ReleaseTypeAttr(attr);
    INT flags = 0;
    EXPECT_EQ(S_OK, info->GetImplTypeFlags(0, &flags));
    EXPECT_TRUE(flags & IMPLTYPEFLAG_FDEFAULT);
    HREFTYPE ref = 0;
    ITypeInfo* intf = nullptr;
    ASSERT_EQ(S_OK, info->GetRefTypeOfImplType(0, &ref));
    ASSERT_EQ(S_OK, info->GetRefTypeInfo(ref, &intf));
    EXPECT_EQ(expected.defaultInterface, Name(intf));
    intf->Release();
    BSTR help = nullptr;
    info->GetDocumentation(MEMBERID_NIL, nullptr, &help, nullptr, nullptr);
    // A missing help string may come back as null, which cannot be made into a std::wstring, so it
    // is replaced by an empty one.
    EXPECT_EQ(std::wstring(expected.help), help ? help : L"");
    SysFreeString(help);
    info->Release();
  }
}

TEST_F(TypeLibraryTest, OptionalParametersCarryTheirDefaults) {
  struct Case {
    const wchar_t* intf;
    // The index among the interface's own functions, neither slot nor DISPID: Configure of
    // IService is index 5, in slot 12 (7 + 5), with DISPID 7.
    UINT func;
    // Counted from 0 in the order of declaration.
    UINT param;
    VARTYPE type;
    bool hasDefault;
    // Compared after conversion to a long, so a false VARIANT_BOOL counts as 0. String defaults
    // are checked by their length and do not use it.
    long defaultValue;
  };
  const Case cases[] = {
      {L"IProfiles", 2, 0, VT_BSTR, true, 0},  // Add: Name ""
      {L"IProfiles", 2, 1, VT_BOOL, true, 0},  // AddDefaultServices false
      {L"IProfiles", 2, 2, VT_BOOL, true, 0},  // ShowDialog false
      {L"IProfiles", 2, 3, VT_I4, true, 0},    // ParentWindow 0
      {L"IServices", 2, 2, VT_BOOL, true, 0},  // Add: ShowUI false
      {L"IServices", 2, 3, VT_I4, true, 0},    // ParentHandle 0
      {L"IService", 5, 1, VT_I4, true, 0},     // Configure: ParentHandle 0
      {L"IService", 5, 2, VT_PTR, false, 0},   // Properties: optional, no default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.intf) + L" " + std::to_wstring(c.func) + L"/" + std::to_wstring(c.param));
    ITypeInfo* disp = Info(c.intf);
    ASSERT_NE(nullptr, disp);
    HREFTYPE ref = 0;
    ITypeInfo* vtable = nullptr;
    ASSERT_EQ(S_OK, disp->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref));
    ASSERT_EQ(S_OK, disp->GetRefTypeInfo(ref, &vtable));
    FUNCDESC* func = nullptr;
    ASSERT_EQ(S_OK, vtable->GetFuncDesc(c.func, &func));
    // Has to hold before the parameter array is indexed, or the next line would read past its end.
    ASSERT_LT(c.param, static_cast<UINT>(func->cParams));
    // A reference into memory owned by func, so it is valid only until ReleaseFuncDesc.
    const ELEMDESC& e = func->lprgelemdescParam[c.param];
    EXPECT_EQ(c.type, e.tdesc.vt);
    EXPECT_TRUE(e.paramdesc.wParamFlags & PARAMFLAG_FOPT);
    EXPECT_EQ(c.hasDefault, (e.paramdesc.wParamFlags & PARAMFLAG_FHASDEFAULT) != 0);
    // The default's value is looked at only where the flag promises one; without
    // PARAMFLAG_FHASDEFAULT the pointer carries no meaning.
    if (c.hasDefault && e.paramdesc.pparamdescex) {
      VARIANT v;
      VariantInit(&v);
      const VARIANT& d = e.paramdesc.pparamdescex->varDefaultValue;
      if (V_VT(&d) == VT_BSTR) {
        // SysStringLen gives 0 for a null BSTR too, so a null and an empty default string both
        // pass.
        EXPECT_EQ(0u, SysStringLen(V_BSTR(&d)));
      } else {
        // The destination must be initialized before this call, because VariantChangeType clears
        // what it held. The result is a plain integer, so v needs no clearing afterwards.
        ASSERT_EQ(S_OK, VariantChangeType(&v, const_cast<VARIANT*>(&d), 0, VT_I4));
        EXPECT_EQ(c.defaultValue, V_I4(&v));
      }
    }
    vtable->ReleaseFuncDesc(func);
    vtable->Release();
    disp->Release();
  }
}

// A client that passes arguments by name finds the member's DISPID and each
// parameter's position from the names the library keeps.
TEST_F(TypeLibraryTest, NamedArgumentsFindTheirParameters) {
  // The ids run parallel to the names: first the member's DISPID, then each parameter's position
  // from 0. For Configure of IService that gives 7, then 0, 1, 2.
  struct Case {
    const wchar_t* intf;
    std::vector<const wchar_t*> names;  // the member, then its parameters
    std::vector<DISPID> ids;
  };
  const Case cases[] = {
      {L"IProfiles", {L"Add", L"Name", L"AddDefaultServices", L"ShowDialog", L"ParentWindow"}, {3, 0, 1, 2, 3}},
      {L"IProfile", {L"OpenProfileSection", L"GUID"}, {6, 0}},
      {L"IServices", {L"Add", L"ServiceName", L"DisplayName", L"ShowUI", L"ParentHandle"}, {3, 0, 1, 2, 3}},
      {L"IService", {L"Configure", L"ShowUI", L"ParentHandle", L"Properties"}, {7, 0, 1, 2}},
      {L"IPropertyBag", {L"Add", L"PropTag", L"Value"}, {3, 0, 1}},
      {L"IProviders", {L"Add", L"Provider", L"Properties"}, {3, 0, 1}},
      {L"IProfSect", {L"Item", L"PropTag"}, {5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.intf) + L"." + c.names[0]);
    ITypeInfo* disp = Info(c.intf);
    ASSERT_NE(nullptr, disp);
    std::vector<LPOLESTR> names;
    // GetIDsOfNames takes pointers to non-const text, hence the cast. The pointers are borrowed
    // from the table and not copied.
    for (const wchar_t* name : c.names) names.push_back(const_cast<LPOLESTR>(name));
    // Filled with -1, the value of DISPID_UNKNOWN, so an entry that is not filled in cannot pass
    // for a valid position.
    std::vector<DISPID> ids(names.size(), -1);
    // All names go in one call because the first selects the member and the others are looked up
    // among that member's parameters.
    EXPECT_EQ(S_OK, disp->GetIDsOfNames(names.data(), static_cast<UINT>(names.size()), ids.data()));
    EXPECT_EQ(c.ids, ids);
    disp->Release();
  }
}

TEST_F(TypeLibraryTest, ServiceConfigureEnumKeepsItsNamesAndValues) {
  ITypeInfo* info = Info(L"ServiceConfigureUIEnum");
  ASSERT_NE(nullptr, info);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(S_OK, info->GetTypeAttr(&attr));
  EXPECT_EQ(TKIND_ENUM, attr->typekind);
  EXPECT_EQ(L"{552EF6B6-9DCF-4BD8-881E-5F788A29372B}", GuidText(attr->guid));
  // Fatal, since the names and the loop below count on exactly three constants.
  ASSERT_EQ(3, attr->cVars);
  info->ReleaseTypeAttr(attr);
  // Compared letter for letter: the first name begins with ui, the other two with ul.
  const wchar_t* names[] = {L"uiNever", L"ulAllowed", L"ulAlways"};
  for (UINT i = 0; i < 3; ++i) {
    VARDESC* var = nullptr;
    ASSERT_EQ(S_OK, info->GetVarDesc(i, &var));
    EXPECT_EQ(names[i], Name(info, var->memid));
    VARIANT v;
    VariantInit(&v);
    // The constant's value is converted to VT_I4 first, so the check does not depend on the
    // integer type the library stores it in.
    ASSERT_EQ(S_OK, VariantChangeType(&v, var->lpvarValue, 0, VT_I4));
    // The values equal the positions: uiNever is 0, ulAllowed 1 and ulAlways 2.
    EXPECT_EQ(static_cast<long>(i), V_I4(&v));
    info->ReleaseVarDesc(var);
  }
  info->Release();
}

}  // namespace
