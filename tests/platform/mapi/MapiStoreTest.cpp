// The MAPI profile store (msmapi32.dll) driven through its exports and
// interfaces as a MAPI client drives them, with its registry keys read
// independently.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MapiHeaders.h"

namespace {

// Relative to HKEY_CURRENT_USER. A profile is a subkey named after it, and the DefaultProfile
// value sits on this key itself.
const char kProfiles[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles";
// Identifies the section in which the rename test looks up PR_PROFILE_NAME_A.
const MAPIUID kGlobal = {{0x13, 0xDB, 0xB0, 0xC8, 0xAA, 0x05, 0x10, 0x1A, 0x9B, 0xB0, 0x00, 0xAA, 0x00, 0x2F, 0xC4, 0x5A}};

// Turns a Unix path into one that Windows calls accept under Wine: "/a/b.dll" becomes
// "Z:\a\b.dll", while a relative path gets no drive. Characters are widened one at a time, so the
// path is expected to be ASCII.
std::wstring WindowsPath(const char* unixPath) {
  std::wstring path;
  for (const char* p = unixPath; *p; ++p) path += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
  return unixPath[0] == '/' ? L"Z:" + path : path;
}

// MAPI reads an LPTSTR as 8-bit text unless the call's flags include MAPI_UNICODE, so use this
// cast just in calls without that flag.
LPTSTR Text(const char* s) { return reinterpret_cast<LPTSTR>(const_cast<char*>(s)); }

// The store's exports, bound by name as a client binds them.
struct Store {
  HMODULE module = nullptr;
  HRESULT(WINAPI* initialize)(LPVOID) = nullptr;
  void(WINAPI* uninitialize)() = nullptr;
  HRESULT(WINAPI* adminProfiles)(ULONG, LPPROFADMIN*) = nullptr;
  SCODE(WINAPI* allocateBuffer)(ULONG, LPVOID*) = nullptr;
  SCODE(WINAPI* allocateMore)(ULONG, LPVOID, LPVOID*) = nullptr;
  ULONG(WINAPI* freeBuffer)(LPVOID) = nullptr;
  HRESULT(WINAPI* queryAllRows)(LPMAPITABLE, LPSPropTagArray, LPSRestriction, LPSSortOrderSet, LONG, LPSRowSet*) = nullptr;
  void(WINAPI* freeProws)(LPSRowSet) = nullptr;
  HRESULT(WINAPI* getOneProp)(LPMAPIPROP, ULONG, LPSPropValue*) = nullptr;
  HRESULT(WINAPI* setOneProp)(LPMAPIPROP, LPSPropValue) = nullptr;

  template <class F>
  void Bind(F& f, const char* name) {
    // An export that is not found leaves its pointer null and raises no failure, so a test has to
    // check a pointer before relying on it.
    f = reinterpret_cast<F>(GetProcAddress(module, name));
  }
  Store() {
    module = LoadLibraryW(WindowsPath(MSMAPI32_DLL).c_str());
    // Without the library all the pointers below stay null, and the tests stop at their check of
    // module.
    if (!module) return;
    Bind(initialize, "MAPIInitialize");
    Bind(uninitialize, "MAPIUninitialize");
    Bind(adminProfiles, "MAPIAdminProfiles");
    Bind(allocateBuffer, "MAPIAllocateBuffer");
    Bind(allocateMore, "MAPIAllocateMore");
    Bind(freeBuffer, "MAPIFreeBuffer");
    // The decorated names end in the size of the stdcall arguments: six of 4 bytes make @24, a
    // single one @4. A change to a signature above must agree with the number here.
    Bind(queryAllRows, "HrQueryAllRows@24");
    Bind(freeProws, "FreeProws@4");
    Bind(getOneProp, "HrGetOneProp@12");
    Bind(setOneProp, "HrSetOneProp@8");
  }
  ~Store() {
    if (module) FreeLibrary(module);
  }
};

// Gives a test an initialized MAPI and a profile administration object. The test profiles are
// removed before and after, because a leftover from an aborted run would make CreateProfile answer
// MAPI_E_NO_ACCESS. A new test that uses another profile name must add it to RemoveTestProfiles.
class MapiStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(nullptr, m.module);
    ASSERT_NE(nullptr, m.queryAllRows);
    ASSERT_EQ(S_OK, m.initialize(nullptr));
    ASSERT_EQ(S_OK, m.adminProfiles(0, &m_admin));
    RemoveTestProfiles();
  }
  void TearDown() override {
    RemoveTestProfiles();
    // The order matters: the interface is released while MAPI is still initialized, and the
    // library is unloaded last, when the member m is destroyed after TearDown.
    if (m_admin) m_admin->Release();
    m.uninitialize();
  }
  static void RemoveTestProfiles() {
    // Deletes the keys directly instead of asking the store, so the cleanup does not depend on the
    // code under test. A profile that does not exist is no error here.
    for (const char* name : {"MS Store", "MS Store 2", "MS Wide"}) RegDeleteTreeA(HKEY_CURRENT_USER, (std::string(kProfiles) + "\\" + name).c_str());
  }
  // The caller releases the returned interface. A failure is recorded but does not stop the test,
  // so check for null where that matters.
  LPSERVICEADMIN Services(const char* profile) {
    LPSERVICEADMIN admin = nullptr;
    EXPECT_EQ(S_OK, m_admin->AdminServices(Text(profile), nullptr, 0, 0, &admin));
    return admin;
  }
  // The rows of a table with the given columns.
  LPSRowSet Rows(LPMAPITABLE table, std::vector<ULONG> columns) {
    // Builds an SPropTagArray by hand, a count followed by the tags: columns {A, B, C} become {3,
    // A, B, C}. The struct consists of ULONGs, so a vector of them has the right layout and
    // alignment.
    std::vector<ULONG> storage(columns.size() + 1);
    storage[0] = static_cast<ULONG>(columns.size());
    std::memcpy(&storage[1], columns.data(), columns.size() * sizeof(ULONG));
    LPSRowSet rows = nullptr;
    // No restriction, no sort order, and 0 for no limit on the rows. The caller frees the result
    // with freeProws.
    EXPECT_EQ(S_OK, m.queryAllRows(table, reinterpret_cast<LPSPropTagArray>(storage.data()), nullptr, nullptr, 0, &rows));
    return rows;
  }

  Store m;
  LPPROFADMIN m_admin = nullptr;
};

// Uses its own Store and not the fixture, whose SetUp initializes MAPI: the last check needs the
// state before MAPIInitialize.
TEST(MapiStoreExports, DecoratedAndPlainNamesAreOneFunction) {
  Store m;
  ASSERT_NE(nullptr, m.module);
  const char* pairs[][2] = {{"HrQueryAllRows", "HrQueryAllRows@24"}, {"FreeProws", "FreeProws@4"},
                            {"HrGetOneProp", "HrGetOneProp@12"}, {"HrSetOneProp", "HrSetOneProp@8"}};
  for (const auto& p : pairs) {
    FARPROC plain = GetProcAddress(m.module, p[0]);
    EXPECT_NE(nullptr, plain) << p[0];
    EXPECT_EQ(plain, GetProcAddress(m.module, p[1])) << p[1];
  }
  // Starts as a non-null dummy, so the null check below proves that the failed call cleared its
  // output.
  LPPROFADMIN admin = reinterpret_cast<LPPROFADMIN>(1);
  EXPECT_EQ(MAPI_E_NOT_INITIALIZED, m.adminProfiles(0, &admin)) << "administration needs MAPIInitialize";
  EXPECT_EQ(nullptr, admin);
}

// Follows one profile through its life: created, made the default, listed, renamed and deleted.
// The steps build on each other, so their order cannot change.
TEST_F(MapiStoreTest, ProfileTableHasNamesDefaultAndErrorColumns) {
  ASSERT_EQ(S_OK, m_admin->CreateProfile(Text("MS Store"), nullptr, 0, 0));
  ASSERT_EQ(MAPI_E_NO_ACCESS, m_admin->CreateProfile(Text("MS Store"), nullptr, 0, 0)) << "names are unique";
  ASSERT_EQ(S_OK, m_admin->SetDefaultProfile(Text("MS Store"), 0));
  LPMAPITABLE table = nullptr;
  ASSERT_EQ(S_OK, m_admin->GetProfileTable(0, &table));
  // The service name is asked for although a profile row has none. The row must keep a slot for
  // it, marked PT_ERROR under the same property ID, so that columns can still be found by
  // position.
  LPSRowSet rows = Rows(table, {PR_DISPLAY_NAME_A, PR_DEFAULT_PROFILE, PR_SERVICE_NAME_A});
  ASSERT_NE(nullptr, rows);
  bool found = false;
  // The user may have other profiles, so the shape of a row is checked for all of them but the
  // default flag just for "MS Store".
  for (ULONG i = 0; i < rows->cRows; ++i) {
    const SRow& row = rows->aRow[i];
    ASSERT_EQ(3u, row.cValues);
    ASSERT_EQ(PR_DISPLAY_NAME_A, row.lpProps[0].ulPropTag);
    EXPECT_EQ(PROP_TAG(PT_ERROR, PROP_ID(PR_SERVICE_NAME_A)), row.lpProps[2].ulPropTag);
    EXPECT_EQ(MAPI_E_NOT_FOUND, row.lpProps[2].Value.err);
    if (std::string(row.lpProps[0].Value.lpszA) == "MS Store") {
      found = true;
      EXPECT_EQ(PR_DEFAULT_PROFILE, row.lpProps[1].ulPropTag);
      EXPECT_NE(0, row.lpProps[1].Value.b);
    }
  }
  EXPECT_TRUE(found);
  m.freeProws(rows);
  table->Release();

  // Renaming keeps the sections and the default.
  ASSERT_EQ(S_OK, m_admin->RenameProfile(Text("MS Store"), nullptr, Text("MS Store 2"), 0, 0));
  char name[64] = {};
  DWORD size = sizeof(name);
  // Read through the registry API to see what was really stored, not what the store reports about
  // itself.
  ASSERT_EQ(ERROR_SUCCESS, RegGetValueA(HKEY_CURRENT_USER, kProfiles, "DefaultProfile", RRF_RT_REG_SZ, nullptr, name, &size));
  EXPECT_STREQ("MS Store 2", name);
  LPSERVICEADMIN services = Services("MS Store 2");
  ASSERT_NE(nullptr, services);
  LPPROFSECT global = nullptr;
  // A local copy, because OpenProfileSection takes a pointer to a non-const MAPIUID.
  MAPIUID uid = kGlobal;
  ASSERT_EQ(S_OK, services->OpenProfileSection(&uid, nullptr, 0, &global));
  LPSPropValue value = nullptr;
  ASSERT_EQ(S_OK, m.getOneProp(global, PR_PROFILE_NAME_A, &value));
  EXPECT_STREQ("MS Store 2", value->Value.lpszA);
  m.freeBuffer(value);
  global->Release();
  services->Release();
  // After the rename the old name must be gone, and the new one must be the name that can be
  // deleted.
  EXPECT_EQ(MAPI_E_NOT_FOUND, m_admin->DeleteProfile(Text("MS Store"), 0));
  EXPECT_EQ(S_OK, m_admin->DeleteProfile(Text("MS Store 2"), 0));
  // The first read left the length of "MS Store 2" with its terminator, 11, in size. Restoring the
  // full 64 makes sure that a failure below does not come from a short buffer.
  size = sizeof(name);
  EXPECT_NE(ERROR_SUCCESS, RegGetValueA(HKEY_CURRENT_USER, kProfiles, "DefaultProfile", RRF_RT_REG_SZ, nullptr, name, &size))
      << "deleting the default profile leaves none";
}

TEST_F(MapiStoreTest, UnicodeNamesAndDefaultServices) {
  // With MAPI_UNICODE the LPTSTR points to wide text. The profile is opened below by its 8-bit
  // name, so both forms must lead to the same one.
  ASSERT_EQ(S_OK, m_admin->CreateProfile(reinterpret_cast<LPTSTR>(const_cast<wchar_t*>(L"MS Wide")), nullptr, 0,
                                         MAPI_UNICODE | MAPI_DEFAULT_SERVICES));
  LPSERVICEADMIN services = Services("MS Wide");
  ASSERT_NE(nullptr, services);
  LPMAPITABLE table = nullptr;
  ASSERT_EQ(S_OK, services->GetMsgServiceTable(0, &table));
  ULONG count = 0;
  ASSERT_EQ(S_OK, table->GetRowCount(0, &count));
  EXPECT_EQ(1u, count) << "the catalogue's default service";
  LPSRowSet rows = Rows(table, {PR_SERVICE_NAME_A, PR_SERVICE_SUPPORT_FILES_A});
  ASSERT_EQ(1u, rows->cRows);
  EXPECT_STREQ("MSPST MS", rows->aRow[0].lpProps[0].Value.lpszA);
  // A missing column keeps its property ID and changes its type, so the type half of the tag is
  // what tells.
  EXPECT_EQ(static_cast<ULONG>(PT_ERROR), PROP_TYPE(rows->aRow[0].lpProps[1].ulPropTag)) << "no support files";
  m.freeProws(rows);
  table->Release();
  services->Release();
}

// Writes one property of each chosen type, reads them back in one call, then damages a stored
// value behind the open section's back and finally tries to write through a read-only section.
TEST_F(MapiStoreTest, SectionsKeepEveryStorableTypeAndRefuseTheRest) {
  ASSERT_EQ(S_OK, m_admin->CreateProfile(Text("MS Store"), nullptr, 0, 0));
  LPSERVICEADMIN services = Services("MS Store");
  LPPROFSECT section = nullptr;
  // The bytes 1 to 16 name the section's registry key, 0102 to 0f10 in hex, which the damage step
  // below addresses directly.
  MAPIUID uid = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
  ASSERT_EQ(S_OK, services->OpenProfileSection(&uid, nullptr, MAPI_MODIFY, &section));

  LONG longs[] = {1, -2, 3};
  wchar_t first[] = L"eins", second[] = L"zwei";
  wchar_t* texts[] = {first, second};
  // The two values differ in length, and the first begins with a zero byte, so treating binary
  // data as text or mixing up the lengths would show.
  BYTE b1[] = {0, 1}, b2[] = {0xFF};
  SBinary bins[] = {{2, b1}, {1, b2}};
  GUID guid = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
  SPropValue values[6] = {};
  values[0].ulPropTag = PROP_TAG(PT_MV_LONG, 0x6700);
  values[0].Value.MVl.cValues = 3;
  values[0].Value.MVl.lpl = longs;
  values[1].ulPropTag = PROP_TAG(PT_MV_UNICODE, 0x6701);
  values[1].Value.MVszW.cValues = 2;
  values[1].Value.MVszW.lppszW = texts;
  values[2].ulPropTag = PROP_TAG(PT_MV_BINARY, 0x6702);
  values[2].Value.MVbin.cValues = 2;
  values[2].Value.MVbin.lpbin = bins;
  values[3].ulPropTag = PROP_TAG(PT_CLSID, 0x6703);
  values[3].Value.lpguid = &guid;
  values[4].ulPropTag = PROP_TAG(PT_I8, 0x6704);
  // Needs more than 32 bits, so a store that kept just the low half would fail the comparison.
  values[4].Value.li.QuadPart = -5000000000LL;
  values[5].ulPropTag = PROP_TAG(PT_OBJECT, 0x6705);
  LPSPropProblemArray problems = nullptr;
  // SetProps succeeds as a whole even though one value is refused. The refusal appears in the
  // problem array by position: values[5], the PT_OBJECT, is reported with ulIndex 5.
  ASSERT_EQ(S_OK, section->SetProps(6, values, &problems));
  ASSERT_NE(nullptr, problems);
  ASSERT_EQ(1u, problems->cProblem) << "an object cannot be stored";
  EXPECT_EQ(5u, problems->aProblem[0].ulIndex);
  EXPECT_EQ(MAPI_E_BAD_VALUE, problems->aProblem[0].scode);
  m.freeBuffer(problems);

  // The last tag asks for ID 0x6700 as PT_UNICODE although it was stored as PT_MV_LONG, to show
  // that the store does not convert between types.
  SizedSPropTagArray(6, tags) = {6, {values[0].ulPropTag, values[1].ulPropTag, values[2].ulPropTag,
                                     values[3].ulPropTag, values[4].ulPropTag, PROP_TAG(PT_UNICODE, 0x6700)}};
  ULONG count = 0;
  LPSPropValue got = nullptr;
  // A warning and not a failure code: all six entries come back, and the one that could not be
  // read is marked PT_ERROR in its place.
  EXPECT_EQ(MAPI_W_ERRORS_RETURNED, section->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &got));
  ASSERT_EQ(6u, count);
  ASSERT_EQ(3u, got[0].Value.MVl.cValues);
  EXPECT_EQ(-2, got[0].Value.MVl.lpl[1]);
  ASSERT_EQ(2u, got[1].Value.MVszW.cValues);
  EXPECT_STREQ(L"zwei", got[1].Value.MVszW.lppszW[1]);
  ASSERT_EQ(2u, got[2].Value.MVbin.cValues);
  EXPECT_EQ(2u, got[2].Value.MVbin.lpbin[0].cb);
  EXPECT_EQ(0xFF, got[2].Value.MVbin.lpbin[1].lpb[0]);
  EXPECT_TRUE(IsEqualGUID(guid, *got[3].Value.lpguid));
  EXPECT_EQ(-5000000000LL, got[4].Value.li.QuadPart);
  EXPECT_EQ(PROP_TAG(PT_ERROR, 0x6700), got[5].ulPropTag) << "a property is read in the type it was stored in";
  m.freeBuffer(got);

  // Damaged data in the registry reads as missing, not as garbage.
  std::string key = std::string(kProfiles) + "\\MS Store\\0102030405060708090a0b0c0d0e0f10";
  const BYTE damaged[] = {0xFF, 0xFF, 0, 0, 1};
  // The value's name is the property tag in hex, type before ID: PT_MV_LONG is 0x1003, which with
  // ID 0x6700 gives 10036700. This overwrites the three longs stored above.
  ASSERT_EQ(ERROR_SUCCESS, RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), "10036700", REG_BINARY, damaged, sizeof(damaged)));
  LPSPropValue broken = nullptr;
  // The section has been open since before the damage, so this also requires it to read the
  // registry afresh.
  EXPECT_EQ(MAPI_E_NOT_FOUND, m.getOneProp(section, values[0].ulPropTag, &broken));
  EXPECT_EQ(nullptr, broken);
  section->Release();

  // Read-only sections refuse writes.
  ASSERT_EQ(S_OK, services->OpenProfileSection(&uid, nullptr, 0, &section));
  SPropValue one = {};
  one.ulPropTag = PR_DISPLAY_NAME_A;
  one.Value.lpszA = const_cast<char*>("x");
  EXPECT_EQ(MAPI_E_NO_ACCESS, m.setOneProp(section, &one));
  section->Release();
  services->Release();
}

TEST_F(MapiStoreTest, ProviderSectionsNeedForcedAccessForWriting) {
  ASSERT_EQ(S_OK, m_admin->CreateProfile(Text("MS Store"), nullptr, 0, 0));
  LPSERVICEADMIN services = Services("MS Store");
  ASSERT_EQ(S_OK, services->CreateMsgService(Text("CONTAB"), Text(""), 0, 0));
  LPMAPITABLE table = nullptr;
  ASSERT_EQ(S_OK, services->GetMsgServiceTable(0, &table));
  LPSRowSet rows = Rows(table, {PR_SERVICE_UID, PR_DISPLAY_NAME_A});
  // The profile was created without MAPI_DEFAULT_SERVICES, so the service just added is the single
  // row.
  ASSERT_EQ(1u, rows->cRows);
  EXPECT_STREQ("Contacts", rows->aRow[0].lpProps[1].Value.lpszA) << "an empty display name takes the catalogue's";
  MAPIUID service;
  // The UID points into the row set's memory and must be copied out before freeProws.
  std::memcpy(service.ab, rows->aRow[0].lpProps[0].Value.bin.lpb, 16);
  m.freeProws(rows);
  table->Release();

  LPPROVIDERADMIN providers = nullptr;
  ASSERT_EQ(S_OK, services->AdminProviders(&service, 0, &providers));
  MAPIUID provider;
  EXPECT_EQ(MAPI_E_NOT_FOUND, providers->CreateProvider(Text("NO_SUCH_PROVIDER"), 0, nullptr, 0, 0, &provider));
  ASSERT_EQ(S_OK, providers->CreateProvider(Text("CONTAB_PROVIDER"), 0, nullptr, 0, 0, &provider));
  LPPROFSECT section = nullptr;
  // MAPI_MODIFY alone is refused and leaves section null; the same request with MAPI_FORCE_ACCESS
  // succeeds below.
  EXPECT_EQ(MAPI_E_NO_ACCESS, providers->OpenProfileSection(&provider, nullptr, MAPI_MODIFY, &section));
  EXPECT_EQ(nullptr, section);
  ASSERT_EQ(S_OK, providers->OpenProfileSection(&provider, nullptr, MAPI_MODIFY | MAPI_FORCE_ACCESS, &section));
  section->Release();
  ASSERT_EQ(S_OK, providers->OpenProfileSection(&provider, nullptr, 0, &section)) << "reading needs no force";
  section->Release();

  EXPECT_EQ(S_OK, providers->DeleteProvider(&provider));
  EXPECT_EQ(MAPI_E_NOT_FOUND, providers->DeleteProvider(&provider)) << "a provider is deleted once";
  providers->Release();
  EXPECT_EQ(S_OK, services->DeleteMsgService(&service));
  // The provider administration hangs on the service, so it cannot be opened once the service is
  // deleted.
  EXPECT_EQ(MAPI_E_NOT_FOUND, services->AdminProviders(&service, 0, &providers));
  services->Release();
}

TEST_F(MapiStoreTest, AllocateMoreBlocksGoWithTheirParent) {
  void* parent = nullptr;
  ASSERT_EQ(S_OK, m.allocateBuffer(32, &parent));
  std::vector<char*> blocks;
  // The sizes run from 16 to 115 bytes, 6550 in all, far more than the 32 of the parent, so the
  // blocks cannot come out of the parent's own space.
  for (int i = 0; i < 100; ++i) {
    void* more = nullptr;
    ASSERT_EQ(S_OK, m.allocateMore(static_cast<ULONG>(16 + i), parent, &more));
    // Block i is 16 + i bytes filled with i. Its last byte, at 15 + i, is checked after all the
    // blocks have been written, so a later block that overlapped it would show.
    std::memset(more, i, 16 + i);
    blocks.push_back(static_cast<char*>(more));
  }
  // Every block is distinct and keeps what was written into it.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(static_cast<char>(i), blocks[i][15 + i]);
  // The hundred blocks are not freed one by one, since freeing the parent releases them too.
  EXPECT_EQ(0u, m.freeBuffer(parent));
  EXPECT_EQ(0u, m.freeBuffer(nullptr));
}

}  // namespace
