// Tessmor driven as an automation client drives it: objects created by
// ProgID, members called late-bound through IDispatch (and early-bound
// through the vtable), failures read from their error objects, and every
// change checked in the profile store's registry keys.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TessmorTestSupport.h"
#include "TessmorTlb.h"

namespace {

using namespace tessmor_test;

// Every name the tests pick for a profile starts with these four characters, so SetUp and TearDown
// can clear them by prefix. AProfileFoundInAnotherCaseAnswersAsStored compares exactly four
// characters against it, so a longer or shorter prefix must be changed there too.
const char kPrefix[] = "T31 ";
// Key name of the section whose value 11023d0c lists a profile's services. Section keys are 16
// identifier bytes written as 32 lower-case hex digits, the form Hex produces.
const char kServiceList[] = "9207f3e0a3b11019908b08002b2a56c2";
// Key name of the section that GlobalProfSect opens. The tests read it to check what the object
// wrote, and PutRaw writes to it to prepare values for the object to read.
const char kGlobal[] = "13dbb0c8aa05101a9bb000aa002fc45a";
// MAPI's "not found" code. The cast is needed because the literal is above the largest positive
// value of the signed HRESULT.
const HRESULT kMapiNotFound = static_cast<HRESULT>(0x8004010F);

// Turns each byte into two lower-case digits, high half first: 0xA3 gives digits[10] and
// digits[3], "a3". Iterating as unsigned char matters, since a negative char would index before
// the start of the table.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : bytes) {
    text += digits[c >> 4];
    text += digits[c & 15];
  }
  return text;
}

// The registry value name of a property: type, then id, in hex.
std::string PropName(long tag) {
  // Eight digits and the terminator. The type is the low half of the tag and the id the high half,
  // so 0x6620001E becomes "001e6620". The mask after the shift drops the sign bits that a negative
  // long would bring in for ids from 0x8000 up.
  char text[9];
  snprintf(text, sizeof(text), "%04x%04x", static_cast<unsigned>(tag & 0xFFFF), static_cast<unsigned>((tag >> 16) & 0xFFFF));
  return text;
}

// Writes a property's bytes straight into a section of the store.
void PutRaw(const std::string& profile, const std::string& section, long tag, const std::string& bytes) {
  std::string path = ProfilesKey() + "\\" + profile + "\\" + section;
  HKEY key = nullptr;
  // Opens the section, or creates it if the profile does not have it yet. A failed ASSERT leaves
  // only this helper, so the calling test carries on without the value.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                           &key, nullptr));
  // Exactly the given bytes are stored, with no terminator added. An empty string therefore makes
  // a value that exists with length zero, which StoredValuesConvertToVariants depends on.
  RegSetValueExA(key, PropName(tag).c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                 static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
}

// Gives each test a fresh Profiles object and a store without test profiles. A test's CallResult
// locals are destroyed before TearDown runs, so the values they hold are gone before COM is
// closed.
class ProfilesComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SUCCEEDED also accepts S_FALSE, which COM returns when the thread is already initialised;
    // that still has to be balanced by the CoUninitialize in TearDown.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // Profiles left by a run that was cut short would make Add fail with E_ACCESSDENIED, so they
    // go before the test as well as after it.
    RemoveProfiles(kPrefix);
    CLSID clsid;
    ASSERT_EQ(S_OK, CLSIDFromProgID(L"Tessmor.Profiles", &clsid));
    ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                     reinterpret_cast<void**>(&m_profiles)));
  }
  void TearDown() override {
    // The pointer is null when SetUp failed early, since TearDown still runs then, and when a test
    // has released the object itself. The release must come before CoUninitialize, which can
    // unload the server.
    if (m_profiles) m_profiles->Release();
    RemoveProfiles(kPrefix);
    CoUninitialize();
  }

  // A call expected to succeed; its result stays in `r`.
  void Ok(CallResult& r, IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANT> args = {}) {
    Call(r, object, name, flags, std::move(args));
    // Only S_OK passes, not S_FALSE. The ASSERT returns from this helper and not from the test, so
    // after a failure the test goes on with whatever `r` holds. The method name and the server's
    // description are narrowed character by character for the message.
    ASSERT_EQ(S_OK, r.hr) << "calling " << std::string(name, name + lstrlenW(name)) << ": "
                          << (r.excep.bstrDescription ? std::string(r.excep.bstrDescription,
                                                                    r.excep.bstrDescription +
                                                                        SysStringLen(r.excep.bstrDescription))
                                                      : std::string());
  }
  // A call expected to fail with this description and code.
  void Fails(IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANT> args,
             const std::wstring& description, HRESULT code) {
    CallResult r;
    Call(r, object, name, flags, std::move(args));
    // Late-bound failures arrive in two layers: Invoke returns DISP_E_EXCEPTION, and the server's
    // own code and text are in the EXCEPINFO. Comparing r.hr with `code` would therefore never
    // match.
    ASSERT_EQ(DISP_E_EXCEPTION, r.hr) << std::string(name, name + lstrlenW(name));
    // A missing description counts as empty text, so the comparison never builds a string from a
    // null pointer.
    EXPECT_EQ(description, r.excep.bstrDescription ? r.excep.bstrDescription : L"");
    EXPECT_EQ(code, r.excep.scode);
  }
  // Profiles.Add(name) as a late-bound call; the new Profile object stays in `r`.
  void AddProfile(CallResult& r, const wchar_t* name) {
    // Only the name is passed; Add's remaining inputs are left to their defaults. The early-bound
    // tests have to spell them out.
    Ok(r, m_profiles, L"Add", DISPATCH_METHOD, {Str(name)});
  }

  // An owned reference that TearDown releases. A test that releases it early must set it to null,
  // or it would be released twice.
  IDispatch* m_profiles = nullptr;
};

TEST_F(ProfilesComTest, ProfileLifecycleIsSeenInTheStore) {
  CallResult countBefore, profile, other, name;
  // The machine may have profiles of its own, so the test compares the count before and after
  // instead of expecting a fixed number.
  Ok(countBefore, m_profiles, L"Count", DISPATCH_PROPERTYGET);
  AddProfile(profile, L"T31 Alpha");
  EXPECT_TRUE(ProfileKeyExists("T31 Alpha"));
  std::string data;
  ASSERT_TRUE(SectionValue("T31 Alpha", kGlobal, "001e3d12", data));  // PR_PROFILE_NAME_A
  // The stored text includes its terminator: nine characters and a zero make ten bytes. The
  // explicit length keeps that zero in the expected string.
  EXPECT_EQ(std::string("T31 Alpha", 10), data);
  CallResult countAfter;
  Ok(countAfter, m_profiles, L"Count", DISPATCH_PROPERTYGET);
  EXPECT_EQ(V_I4(&countBefore.value) + 1, V_I4(&countAfter.value));

  // Item by name and by 1-based position.
  CallResult byName, byIndex;
  Ok(byName, m_profiles, L"Item", DISPATCH_PROPERTYGET, {Str(L"T31 Alpha")});
  Ok(name, byName.Object(), L"Name", DISPATCH_PROPERTYGET);
  EXPECT_EQ(L"T31 Alpha", name.Text());
  bool seen = false;
  // Positions run from 1 up to and including Count. Nothing is assumed about where the new profile
  // lands, so every position is searched.
  for (long i = 1; i <= V_I4(&countAfter.value); ++i) {
    CallResult item, itemName;
    Ok(item, m_profiles, L"Item", DISPATCH_PROPERTYGET, {Long(i)});
    Ok(itemName, item.Object(), L"Name", DISPATCH_PROPERTYGET);
    seen = seen || itemName.Text() == L"T31 Alpha";
  }
  EXPECT_TRUE(seen);

  // Rename: the store's key follows; a name in use is refused and the object keeps its name.
  CallResult put;
  Ok(put, profile.Object(), L"Name", DISPATCH_PROPERTYPUT, {Str(L"T31 Beta")});
  EXPECT_FALSE(ProfileKeyExists("T31 Alpha"));
  EXPECT_TRUE(ProfileKeyExists("T31 Beta"));
  AddProfile(other, L"T31 Gamma");
  // The message names T31 Beta, the name taken on by the rename above, which shows that the object
  // updated its own name as well as the store.
  Fails(profile.Object(), L"Name", DISPATCH_PROPERTYPUT, {Str(L"T31 Gamma")},
        L"Could not rename the profile T31 Beta", E_ACCESSDENIED);
  CallResult kept;
  Ok(kept, profile.Object(), L"Name", DISPATCH_PROPERTYGET);
  EXPECT_EQ(L"T31 Beta", kept.Text());

  // Default: set, read back (here and through Profiles.DefaultProfile), cleared.
  CallResult setDefault, isDefault, otherDefault, defaultProfile, defaultName, clear, cleared;
  Ok(setDefault, profile.Object(), L"Default", DISPATCH_PROPERTYPUT, {Bool(true)});
  EXPECT_EQ("T31 Beta", DefaultProfileValue());
  Ok(isDefault, profile.Object(), L"Default", DISPATCH_PROPERTYGET);
  EXPECT_EQ(VARIANT_TRUE, V_BOOL(&isDefault.value));
  // The flag is worked out per profile: while Beta is the default, Gamma must answer false and not
  // fail.
  Ok(otherDefault, other.Object(), L"Default", DISPATCH_PROPERTYGET);
  EXPECT_EQ(VARIANT_FALSE, V_BOOL(&otherDefault.value));
  Ok(defaultProfile, m_profiles, L"DefaultProfile", DISPATCH_PROPERTYGET);
  Ok(defaultName, defaultProfile.Object(), L"Name", DISPATCH_PROPERTYGET);
  EXPECT_EQ(L"T31 Beta", defaultName.Text());
  CallResult notDefault;
  Ok(notDefault, other.Object(), L"Default", DISPATCH_PROPERTYPUT, {Bool(false)});
  EXPECT_EQ("T31 Beta", DefaultProfileValue()) << "clearing a profile that is not the default changes nothing";
  Ok(clear, profile.Object(), L"Default", DISPATCH_PROPERTYPUT, {Bool(false)});
  EXPECT_EQ("", DefaultProfileValue());
  // Having no default is an error here, not an empty object. This follows the clearing above,
  // which left the stored default empty.
  Fails(m_profiles, L"DefaultProfile", DISPATCH_PROPERTYGET, {}, L"Could not find the default profile", E_UNEXPECTED);
  // Asking a profile whether it is the default now fails with the callee's message.
  Fails(profile.Object(), L"Default", DISPATCH_PROPERTYGET, {}, L"Could not find the default profile", E_UNEXPECTED);

  // Delete through the object; the object keeps its name and its MAPI calls fail.
  CallResult del, services;
  Ok(del, profile.Object(), L"Delete", DISPATCH_METHOD);
  EXPECT_FALSE(ProfileKeyExists("T31 Beta"));
  // Services is still handed out for a deleted profile. The failure appears at the first member
  // that needs the profile, here Count, and carries MAPI's not-found code.
  Ok(services, profile.Object(), L"Services", DISPATCH_PROPERTYGET);
  Fails(services.Object(), L"Count", DISPATCH_PROPERTYGET, {}, L"Error in TServices.Get_Count", kMapiNotFound);
  Fails(profile.Object(), L"Delete", DISPATCH_METHOD, {}, L"Could not delete the profile T31 Beta", kMapiNotFound);
  // A default that MAPI refuses is reported, not passed over as done.
  Fails(profile.Object(), L"Default", DISPATCH_PROPERTYPUT, {Bool(true)}, L"Could not set the default profile T31 Beta",
        kMapiNotFound);
  EXPECT_EQ("", DefaultProfileValue());
}

TEST_F(ProfilesComTest, ItemDeleteAndAddFollowTheirRules) {
  CallResult alpha, count;
  AddProfile(alpha, L"T31 Alpha");
  Ok(count, m_profiles, L"Count", DISPATCH_PROPERTYGET);
  // Valid positions are 1 to Count, so 0 and Count + 1 test both edges. Both are refused by the
  // same message, which names no profile because a position has no name to show.
  Fails(m_profiles, L"Item", DISPATCH_PROPERTYGET, {Long(0)}, L"Could not find the profile", E_UNEXPECTED);
  Fails(m_profiles, L"Item", DISPATCH_PROPERTYGET, {Long(V_I4(&count.value) + 1)}, L"Could not find the profile",
        E_UNEXPECTED);
  // Text is looked up as a name, so the failure differs from a bad position: the message quotes
  // the name and the code is MAPI's.
  Fails(m_profiles, L"Item", DISPATCH_PROPERTYGET, {Str(L"T31 Nowhere")}, L"Could not open profile T31 Nowhere",
        kMapiNotFound);
  // An Empty index is neither a name nor a usable position, and is answered like a position out of
  // range.
  VARIANT empty;
  VariantInit(&empty);
  Fails(m_profiles, L"Item", DISPATCH_PROPERTYGET, {empty}, L"Could not find the profile", E_UNEXPECTED);

  // Positions outside the rows delete nothing; an unknown name is MAPI's error.
  CallResult d0, d99;
  // Unlike Item, Delete succeeds quietly for a position that does not exist. The 99 is past the
  // end only while the machine has fewer than 99 profiles; with more, it would name a real one.
  Ok(d0, m_profiles, L"Delete", DISPATCH_METHOD, {Long(0)});
  Ok(d99, m_profiles, L"Delete", DISPATCH_METHOD, {Long(99)});
  EXPECT_TRUE(ProfileKeyExists("T31 Alpha"));
  Fails(m_profiles, L"Delete", DISPATCH_METHOD, {Str(L"T31 Nowhere")}, L"Could not delete the profile",
        kMapiNotFound);
  // A duplicate name is refused with the same code as a rename onto a name in use.
  Fails(m_profiles, L"Add", DISPATCH_METHOD, {Str(L"T31 Alpha")}, L"Could not add the profile T31 Alpha",
        E_ACCESSDENIED);
  CallResult byName;
  Ok(byName, m_profiles, L"Delete", DISPATCH_METHOD, {Str(L"T31 Alpha")});
  EXPECT_FALSE(ProfileKeyExists("T31 Alpha"));

  // Add with no arguments takes the library's defaults: a generated name.
  CallResult generated, generatedName;
  Ok(generated, m_profiles, L"Add", DISPATCH_METHOD);
  Ok(generatedName, generated.Object(), L"Name", DISPATCH_PROPERTYGET);
  std::wstring text = generatedName.Text();
  // "New Profile " is 12 characters long, so the size check below requires at least one more
  // character after it. Stopping here on a mismatch keeps the later checks from using an
  // unexpected name.
  ASSERT_EQ(0u, text.find(L"New Profile "));
  EXPECT_GT(text.size(), 12u);
  std::string ansi(text.begin(), text.end());
  EXPECT_TRUE(ProfileKeyExists(ansi));
  EXPECT_TRUE(SectionKeys(ansi).size() == 1) << "no default services were asked for";
  CallResult cleanup;
  // The generated name does not start with the test prefix, so the clearing by prefix in TearDown
  // would miss this profile. It has to be deleted here.
  Ok(cleanup, generated.Object(), L"Delete", DISPATCH_METHOD);
}

// A name the system's code page cannot hold would reach MAPI as "???": it must be refused
// with a reason, never match or touch another profile, service or value.
TEST_F(ProfilesComTest, TextTheCodePageCannotHoldIsRefusedAndTouchesNothing) {
  // A profile made by a Unicode client, and one whose name is what "Проблем" turns into.
  ASSERT_TRUE(WideProfileKey(L"T31 \x041f\x0440\x043e\x0444\x0438\x043b\x044c", true));  // Профиль
  CallResult marks, alpha, services, service, providers, section;
  // Both Cyrillic names in this test have seven letters, so on a code page without Cyrillic each
  // would turn into these seven question marks. This real profile is the one that would be hit by
  // mistake. On a system whose code page holds Cyrillic, the refusals expected below would not
  // apply.
  AddProfile(marks, L"T31 ???????");
  AddProfile(alpha, L"T31 Alpha");
  Ok(services, alpha.Object(), L"Services", DISPATCH_PROPERTYGET);
  // A working service, its providers and a section are set up first, so that each refused call
  // below has a valid object and can fail only because of its text.
  Ok(service, services.Object(), L"Add", DISPATCH_METHOD, {Str(L"MSEMS"), Str(L"Exchange")});
  Ok(providers, service.Object(), L"Providers", DISPATCH_PROPERTYGET);
  Ok(section, alpha.Object(), L"GlobalProfSect", DISPATCH_PROPERTYGET);
  CLSID bagClass;
  ASSERT_EQ(S_OK, CLSIDFromProgID(L"Tessmor.PropertyBag", &bagClass));
  IDispatch* bag = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(bagClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&bag)));
  CallResult bagAdd;
  // The bag itself takes the text. The refusal is expected later, when Providers.Add turns the
  // bag's contents into MAPI properties.
  Ok(bagAdd, bag, L"Add", DISPATCH_METHOD, {Long(0x6614001E), Str(L"\x043f\x043e\x0447\x0442\x0430")});
  // An empty bag for the case with a bad provider name, so that the name is the only thing wrong
  // in that call.
  IDispatch* plainBag = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(bagClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                   reinterpret_cast<void**>(&plainBag)));

  const wchar_t* const problem = L"T31 \x041f\x0440\x043e\x0431\x043b\x0435\x043c";  // Проблем
  const wchar_t* const mail = L"\x043f\x043e\x0447\x0442\x0430";                       // почта
  struct Case {
    const char* what;
    IDispatch* object;
    const wchar_t* member;
    WORD flags;
    std::vector<VARIANT> args;
    const wchar_t* names;  // the kind of text the description names
  } cases[] = {
      {"Profiles.Add", m_profiles, L"Add", DISPATCH_METHOD, {Str(problem)}, L"profile name"},
      {"Profiles.Item", m_profiles, L"Item", DISPATCH_PROPERTYGET, {Str(problem)}, L"profile name"},
      {"Profiles.Delete", m_profiles, L"Delete", DISPATCH_METHOD, {Str(problem)}, L"profile name"},
      {"Profile.Name", alpha.Object(), L"Name", DISPATCH_PROPERTYPUT, {Str(problem)}, L"profile name"},
      {"Services.Add name", services.Object(), L"Add", DISPATCH_METHOD, {Str(mail), Str(L"x")}, L"service name"},
      {"Services.Add display", services.Object(), L"Add", DISPATCH_METHOD, {Str(L"MSEMS"), Str(mail)},
       L"service display name"},
      {"Service.DisplayName", service.Object(), L"DisplayName", DISPATCH_PROPERTYPUT, {Str(mail)},
       L"service display name"},
      {"Providers.Add name", providers.Object(), L"Add", DISPATCH_METHOD, {Str(mail), Obj(plainBag)},
       L"provider name"},
      {"Providers.Add bag", providers.Object(), L"Add", DISPATCH_METHOD, {Str(L"EMS_MDB_public"), Obj(bag)},
       L"text value"},
      {"ProfSect.Item", section.Object(), L"Item", DISPATCH_PROPERTYPUT, {Long(0x6620001E), Str(mail)}, L"text value"},
  };
  // The bags go before any check can stop the test, or the server would stay loaded.
  bag->Release();
  // The cases still pass both bags to calls below, so this relies on the Obj arguments holding
  // references of their own.
  plainBag->Release();
  // The loop variable is not const because each case's arguments are moved into its call; a case
  // can be run only once.
  for (Case& c : cases) {
    CallResult r;
    Call(r, c.object, c.member, c.flags, std::move(c.args));
    // These are EXPECTs, so one case that fails does not hide the others; c.what tells which one
    // it was.
    EXPECT_EQ(DISP_E_EXCEPTION, r.hr) << c.what;
    std::wstring description = r.excep.bstrDescription ? r.excep.bstrDescription : L"";
    EXPECT_EQ(E_INVALIDARG, r.excep.scode) << c.what;
    // Only the start of the message and the words "code page" are checked. A result of 0 from find
    // means the description begins with, for example, "The profile name ".
    EXPECT_EQ(0u, description.find(std::wstring(L"The ") + c.names + L" ")) << c.what;
    EXPECT_NE(std::wstring::npos, description.find(L"code page")) << c.what;
  }

  // Nothing was made, deleted or renamed.
  EXPECT_TRUE(ProfileKeyExists("T31 ???????"));
  EXPECT_TRUE(WideProfileKey(L"T31 \x041f\x0440\x043e\x0444\x0438\x043b\x044c", false));
  EXPECT_FALSE(WideProfileKey(problem, false));
  CallResult name, serviceCount, displayName, providerCount;
  Ok(name, alpha.Object(), L"Name", DISPATCH_PROPERTYGET);
  EXPECT_EQ(L"T31 Alpha", name.Text());
  EXPECT_TRUE(ProfileKeyExists("T31 Alpha"));
  Ok(serviceCount, services.Object(), L"Count", DISPATCH_PROPERTYGET);
  // Both refused Services.Add calls must leave nothing behind, so only the MSEMS service made
  // above is counted.
  EXPECT_EQ(1, V_I4(&serviceCount.value));
  Ok(displayName, service.Object(), L"DisplayName", DISPATCH_PROPERTYGET);
  EXPECT_EQ(L"Exchange", displayName.Text());
  Ok(providerCount, providers.Object(), L"Count", DISPATCH_PROPERTYGET);
  // The two providers that come with the MSEMS service; neither refused Providers.Add has left a
  // third.
  EXPECT_EQ(2, V_I4(&providerCount.value));
  std::string stored;
  EXPECT_FALSE(SectionValue("T31 Alpha", kGlobal, "001e6620", stored));
  // The Unicode-named profile is not listed under the name it would turn into: by position,
  // only the real "T31 ???????" answers to it.
  CallResult count;
  Ok(count, m_profiles, L"Count", DISPATCH_PROPERTYGET);
  // The store holds two keys that could read as this name, the real one and the Cyrillic one.
  // Counting the matches, instead of stopping at the first, is what shows the second is not listed
  // under it.
  int marked = 0;
  for (long i = 1; i <= V_I4(&count.value); ++i) {
    CallResult item, itemName;
    Ok(item, m_profiles, L"Item", DISPATCH_PROPERTYGET, {Long(i)});
    Ok(itemName, item.Object(), L"Name", DISPATCH_PROPERTYGET);
    if (itemName.Text() == L"T31 ???????") ++marked;
  }
  EXPECT_EQ(1, marked);

  // A name the code page does hold goes through with its own characters.
  char held[8] = {};
  BOOL lost = FALSE;
  // `lost` is set when the conversion had to use the code page's default character. The check is
  // then skipped, because this system cannot store the letter.
  WideCharToMultiByte(CP_ACP, 0, L"\x00e9", 1, held, sizeof held, nullptr, &lost);
  if (!lost) {
    CallResult cafe;
    AddProfile(cafe, L"T31 Caf\x00e9");
    EXPECT_TRUE(ProfileKeyExists(std::string("T31 Caf") + held));
  }
}

TEST_F(ProfilesComTest, ProfileNamesOverTheLimitAreRefusedWithTheLimit) {
  // Four prefix characters and sixty more make 64, the longest name allowed; one more makes the 65
  // quoted in the messages. Testing both sides pins the limit exactly.
  const std::wstring longest = L"T31 " + std::wstring(60, L'n');
  const std::wstring tooLong = longest + L"x";
  CallResult made, rename;
  Fails(m_profiles, L"Add", DISPATCH_METHOD, {Str(tooLong.c_str())},
        L"The profile name \"" + tooLong + L"\" has 65 characters; a profile name may have at most 64", E_INVALIDARG);
  // The names are plain ASCII, so copying wide characters into a char string one by one is enough
  // to build the key name.
  EXPECT_FALSE(ProfileKeyExists(std::string(tooLong.begin(), tooLong.end())));
  AddProfile(made, longest.c_str());
  EXPECT_TRUE(ProfileKeyExists(std::string(longest.begin(), longest.end())));
  // Renaming applies the same limit as adding. The check after it shows the profile still has its
  // old key.
  Fails(made.Object(), L"Name", DISPATCH_PROPERTYPUT, {Str(tooLong.c_str())},
        L"The profile name \"" + tooLong + L"\" has 65 characters; a profile name may have at most 64", E_INVALIDARG);
  EXPECT_TRUE(ProfileKeyExists(std::string(longest.begin(), longest.end())));
}

TEST_F(ProfilesComTest, AProfileFoundInAnotherCaseAnswersAsStored) {
  CallResult profile, makeDefault, found, name, isDefault;
  AddProfile(profile, L"T31 Cased");
  // Making the test profile the default overwrites whatever default the user had, so that name is
  // kept to be put back at the end.
  std::string before = DefaultProfileValue();
  Ok(makeDefault, profile.Object(), L"Default", DISPATCH_PROPERTYPUT, {Bool(true)});
  // The lookup ignores case, but Name must give the spelling in the store. Default is then asked
  // of this object, so an answer based on the caller's spelling would be exposed.
  Ok(found, m_profiles, L"Item", DISPATCH_PROPERTYGET, {Str(L"t31 CASED")});
  Ok(name, found.Object(), L"Name", DISPATCH_PROPERTYGET);
  EXPECT_EQ(L"T31 Cased", name.Text());
  Ok(isDefault, found.Object(), L"Default", DISPATCH_PROPERTYGET);
  EXPECT_EQ(VT_BOOL, V_VT(&isDefault.value));
  EXPECT_EQ(VARIANT_TRUE, V_BOOL(&isDefault.value));
  // Taking the default away through the found object works on the stored profile.
  CallResult unset, after;
  Ok(unset, found.Object(), L"Default", DISPATCH_PROPERTYPUT, {Bool(false)});
  EXPECT_EQ("", DefaultProfileValue());
  // Nothing is put back when there was no default, or when it was a test profile left by an
  // earlier run, which no longer exists.
  if (!before.empty() && before.compare(0, 4, kPrefix) != 0) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, ProfilesKey().c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
      // A REG_SZ value's size includes its terminator, hence the + 1.
      RegSetValueExA(key, "DefaultProfile", 0, REG_SZ, reinterpret_cast<const BYTE*>(before.c_str()),
                     static_cast<DWORD>(before.size() + 1));
      RegCloseKey(key);
    }
  }
}

TEST_F(ProfilesComTest, ServicesAndProvidersAreKeptInTheStore) {
  CallResult profile, services, service;
  AddProfile(profile, L"T31 Services");
  Ok(services, profile.Object(), L"Services", DISPATCH_PROPERTYGET);
  // This service stays at position 1 for the whole test. Later steps fetch it, and finally delete
  // it, by that position.
  Ok(service, services.Object(), L"Add", DISPATCH_METHOD, {Str(L"MSEMS"), Str(L"Microsoft Exchange")});

  struct Attribute {
    const wchar_t* name;
    const wchar_t* text;
  };
  const Attribute attributes[] = {{L"ServiceName", L"MSEMS"},
                                  {L"DisplayName", L"Microsoft Exchange"},
                                  {L"DLLName", L"xchgcfg.dll"},
                                  {L"ServiceEntryName", L"ExchangeServiceEntry"},
                                  {L"ServiceSupportFiles", L"xchgcfg.dll;xchgab.dll;xchgstore.dll"}};
  for (const Attribute& a : attributes) {
    CallResult r;
    Ok(r, service.Object(), a.name, DISPATCH_PROPERTYGET);
    EXPECT_EQ(a.text, r.Text()) << std::string(a.name, a.name + lstrlenW(a.name));
  }
  CallResult flags;
  Ok(flags, service.Object(), L"ResourceFlags", DISPATCH_PROPERTYGET);
  EXPECT_EQ(2, V_I4(&flags.value));

  // The store lists the service and keeps its section.
  std::string list;
  ASSERT_TRUE(SectionValue("T31 Services", kServiceList, "11023d0c", list));
  // One service gives 24 bytes: two four-byte fields, then its 16-byte identifier. The identifier
  // starts at offset 8, and Hex of it is the key name of the service's own section.
  ASSERT_EQ(4u + 4u + 16u, list.size());
  std::string uid = list.substr(8, 16);
  std::string display;
  ASSERT_TRUE(SectionValue("T31 Services", Hex(uid), "001e3001", display));
  EXPECT_EQ(std::string("Microsoft Exchange", 19), display);

  // A second service: without support files; Item bounds.
  CallResult second, secondFiles, count;
  Ok(second, services.Object(), L"Add", DISPATCH_METHOD, {Str(L"GWARCHIVE"), Str(L"Archive")});
  Ok(secondFiles, second.Object(), L"ServiceSupportFiles", DISPATCH_PROPERTYGET);
  // A service without support files answers with empty text, not an error.
  EXPECT_EQ(L"", secondFiles.Text());
  Ok(count, services.Object(), L"Count", DISPATCH_PROPERTYGET);
  EXPECT_EQ(2, V_I4(&count.value));
  // With two services, 0 and 3 are just outside the valid range 1 to 2. Unlike Profiles.Item, the
  // code here is MAPI's not-found.
  Fails(services.Object(), L"Item", DISPATCH_PROPERTYGET, {Long(0)}, L"Error in TServices.Get_Item", kMapiNotFound);
  Fails(services.Object(), L"Item", DISPATCH_PROPERTYGET, {Long(3)}, L"Error in TServices.Get_Item", kMapiNotFound);
  Fails(services.Object(), L"Add", DISPATCH_METHOD, {Str(L"NOSUCHSERVICE"), Str(L"x")}, L"Could not add a service",
        kMapiNotFound);

  // Rename: the same object and the store follow; another object keeps what it read.
  CallResult again, rename, renamed, stale;
  // This second object for the same service must be fetched before the rename, or it would read
  // the new name and the stale check below would prove nothing.
  Ok(again, services.Object(), L"Item", DISPATCH_PROPERTYGET, {Long(1)});
  Ok(rename, service.Object(), L"DisplayName", DISPATCH_PROPERTYPUT, {Str(L"Exchange Mail")});
  Ok(renamed, service.Object(), L"DisplayName", DISPATCH_PROPERTYGET);
  EXPECT_EQ(L"Exchange Mail", renamed.Text());
  ASSERT_TRUE(SectionValue("T31 Services", Hex(uid), "001e3001", display));
  EXPECT_EQ(std::string("Exchange Mail", 14), display);
  Ok(stale, again.Object(), L"DisplayName", DISPATCH_PROPERTYGET);
  EXPECT_EQ(L"Microsoft Exchange", stale.Text());

  // Configure with properties from a bag: they land in the service's section.
  CLSID bagClass;
  ASSERT_EQ(S_OK, CLSIDFromProgID(L"Tessmor.PropertyBag", &bagClass));
  IDispatch* bag = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(bagClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&bag)));
  CallResult add1, add2, add3, configure;
  // The low half of each tag gives the value's type: 001E is text and 0003 a 32-bit number. The
  // bag therefore holds two texts and the number 17.
  Ok(add1, bag, L"Add", DISPATCH_METHOD, {Long(0x6608001E), Str(L"mail.example.org")});
  Ok(add2, bag, L"Add", DISPATCH_METHOD, {Long(0x6607001E), Str(L"jdoe")});
  Ok(add3, bag, L"Add", DISPATCH_METHOD, {Long(0x66010003), Long(17)});
  Ok(configure, service.Object(), L"Configure", DISPATCH_METHOD, {Long(2), Long(0), Obj(bag)});
  ASSERT_TRUE(SectionValue("T31 Services", Hex(uid), "001e6608", display));
  EXPECT_EQ(std::string("mail.example.org", 17), display);
  std::string number;
  ASSERT_TRUE(SectionValue("T31 Services", Hex(uid), "00036601", number));
  // 17 is 0x11, stored low byte first in four bytes. The explicit length is needed because the
  // literal would otherwise end at its first zero.
  EXPECT_EQ(std::string("\x11\0\0\0", 4), number);
  ASSERT_TRUE(SectionValue("T31 Services", Hex(uid), "00036ff0", number));  // the UI flags MAPI received
  // This is the 2 passed as Configure's first argument, which shows that it reached the service
  // along with the bag.
  EXPECT_EQ(std::string("\x02\0\0\0", 4), number);
  CallResult plain;
  // The second argument and the bag may both be left out.
  Ok(plain, service.Object(), L"Configure", DISPATCH_METHOD, {Long(0)});

  // Providers of the service: the two of its definition, then one added with a bag.
  CallResult providers, providerCount, provider, uidText, providerName, providerType;
  Ok(providers, service.Object(), L"Providers", DISPATCH_PROPERTYGET);
  Ok(providerCount, providers.Object(), L"Count", DISPATCH_PROPERTYGET);
  EXPECT_EQ(2, V_I4(&providerCount.value));
  CallResult providerBagAdd;
  IDispatch* providerBag = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(bagClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                   reinterpret_cast<void**>(&providerBag)));
  Ok(providerBagAdd, providerBag, L"Add", DISPATCH_METHOD, {Long(0x6614001E), Str(L"public")});
  Ok(provider, providers.Object(), L"Add", DISPATCH_METHOD, {Str(L"EMS_MDB_public"), Obj(providerBag)});
  Ok(uidText, provider.Object(), L"UID", DISPATCH_PROPERTYGET);
  ASSERT_EQ(32u, uidText.Text().size());
  std::string providerKey;
  // UID gives 32 hex digits; lowering them brings the text to the same form as the section key
  // names used elsewhere in the test.
  for (wchar_t c : uidText.Text()) providerKey += static_cast<char>(tolower(c));
  std::string value;
  ASSERT_TRUE(SectionValue("T31 Services", providerKey, "001e6614", value));
  EXPECT_EQ(std::string("public", 7), value);
  Ok(providerName, provider.Object(), L"DisplayName", DISPATCH_PROPERTYGET);
  // The bag set only property 0x6614, so this display name comes from the provider's definition
  // and not from the caller.
  EXPECT_EQ(L"Public Folders", providerName.Text());
  Ok(providerType, provider.Object(), L"ResourceType", DISPATCH_PROPERTYGET);
  EXPECT_EQ(33, V_I4(&providerType.value));
  CallResult providerService;
  Ok(providerService, provider.Object(), L"ServiceName", DISPATCH_PROPERTYGET);
  EXPECT_EQ(L"MSEMS", providerService.Text());

  // A provider's own section refuses plain writing access; the forced retry opens it.
  CallResult providerSection, read;
  Ok(providerSection, provider.Object(), L"ProfSect", DISPATCH_PROPERTYGET);
  Ok(read, providerSection.Object(), L"Item", DISPATCH_PROPERTYGET, {Long(0x6614001E)});
  EXPECT_EQ(L"public", read.Text());

  // A bag with a binary value cannot become MAPI properties.
  IDispatch* badBag = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(bagClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&badBag)));
  CallResult badAdd;
  // The bag accepts the binary value without complaint. The failure comes only when the bag is
  // turned into MAPI properties, so both Add and Configure are checked for it.
  Ok(badAdd, badBag, L"Add", DISPATCH_METHOD, {Long(0x66150102), Str(L"0A0B")});
  Fails(providers.Object(), L"Add", DISPATCH_METHOD, {Str(L"EMS_MDB_public"), Obj(badBag)},
        L"TPropertyBag.GetProps - Unsupported property type", E_UNEXPECTED);
  Fails(service.Object(), L"Configure", DISPATCH_METHOD, {Long(0), Long(0), Obj(badBag)},
        L"TPropertyBag.GetProps - Unsupported property type", E_UNEXPECTED);

  // Provider bounds and delete.
  Fails(providers.Object(), L"Item", DISPATCH_PROPERTYGET, {Long(0)}, L"Error in TProviders.Get_Count", E_UNEXPECTED);
  Fails(providers.Object(), L"Item", DISPATCH_PROPERTYGET, {Long(4)}, L"Error in TProviders.Get_Count", E_UNEXPECTED);
  CallResult del0, del3, after;
  // Position 0 deletes nothing and still succeeds. Position 3 is the added provider, so the count
  // drops from 3 to 2 and its section disappears.
  Ok(del0, providers.Object(), L"Delete", DISPATCH_METHOD, {Long(0)});
  Ok(del3, providers.Object(), L"Delete", DISPATCH_METHOD, {Long(3)});
  EXPECT_FALSE(SectionValue("T31 Services", providerKey, "001e6614", value));
  Ok(after, providers.Object(), L"Count", DISPATCH_PROPERTYGET);
  EXPECT_EQ(2, V_I4(&after.value));

  // Deleting the first service removes its section and its providers' sections.
  size_t sectionsBefore = SectionKeys("T31 Services").size();
  CallResult delService;
  Ok(delService, services.Object(), L"Delete", DISPATCH_METHOD, {Long(1)});
  // Three sections go: the service's own and those of its two remaining providers. The added
  // provider was deleted before the first count, so it is not part of the difference.
  EXPECT_EQ(sectionsBefore - 3, SectionKeys("T31 Services").size());
  EXPECT_FALSE(SectionValue("T31 Services", Hex(uid), "001e3001", display));
  // Unlike Providers and Profiles, Services reports a position that does not exist as an error
  // when deleting.
  Fails(services.Object(), L"Delete", DISPATCH_METHOD, {Long(5)}, L"Could not delete the service", kMapiNotFound);
  bag->Release();
  providerBag->Release();
  badBag->Release();
}

TEST_F(ProfilesComTest, ProfileSectionPropertiesThroughItem) {
  CallResult profile, section;
  AddProfile(profile, L"T31 Section");
  Ok(section, profile.Object(), L"GlobalProfSect", DISPATCH_PROPERTYGET);
  // A borrowed pointer without a reference of its own; `section` has to outlive each use of it.
  IDispatch* s = section.Object();
  struct Write {
    long tag;
    VARIANT value;
    const char* valueName;
    std::string stored;
  };
  // The rows also show conversion towards the tag's type: 7 as a boolean is stored as 1, 42 as
  // text becomes "42", and hex text is read in either case. Hex with an odd number of digits loses
  // the last one, so "0A0" stores the single byte 0x0A. Texts are stored with their terminator, so
  // "wide" takes five two-byte units, ten bytes.
  Write writes[] = {
      {0x6620001E, Str(L"server one"), "001e6620", std::string("server one", 11)},
      {0x6621001F, Str(L"wide"), "001f6621", std::string("w\0i\0d\0e\0\0\0", 10)},
      {0x66220003, Long(-5), "00036622", std::string("\xfb\xff\xff\xff", 4)},
      {0x6623000B, Long(7), "000b6623", std::string("\x01\0", 2)},
      {0x66240102, Str(L"0A0b"), "01026624", std::string("\x0a\x0b", 2)},
      {0x66250102, Str(L"0A0"), "01026625", std::string("\x0a", 1)},
      {0x6626001E, Long(42), "001e6626", std::string("42", 3)},
  };
  for (Write& w : writes) {
    SCOPED_TRACE(w.valueName);
    CallResult put;
    Ok(put, s, L"Item", DISPATCH_PROPERTYPUT, {Long(w.tag), w.value});
    std::string data;
    ASSERT_TRUE(SectionValue("T31 Section", kGlobal, w.valueName, data));
    EXPECT_EQ(w.stored, data);
  }

  // Reads: the other string form through the retry; binary as hex; missing as empty.
  struct Read {
    long tag;
    VARTYPE type;
    const wchar_t* text;
  };
  const Read reads[] = {
      {0x6620001F, VT_BSTR, L"server one"}, {0x6621001E, VT_BSTR, L"wide"}, {0x66240102, VT_BSTR, L"0A0B"},
      {0x66250102, VT_BSTR, L"0A"},         {0x6627001E, VT_EMPTY, L""},   {0x66200003, VT_EMPTY, L""},
  };
  // A missing property is a successful read that gives Empty. Asking for 0x66200003 gives Empty as
  // well: the id exists only as text, and text is not converted to a number on reading. Only the
  // two text forms stand in for each other.
  for (const Read& rd : reads) {
    CallResult r;
    Ok(r, s, L"Item", DISPATCH_PROPERTYGET, {Long(rd.tag)});
    EXPECT_EQ(rd.type, V_VT(&r.value)) << std::hex << rd.tag;
    if (rd.type == VT_BSTR) {
      EXPECT_EQ(rd.text, r.Text()) << std::hex << rd.tag;
    }
  }
  CallResult number, flag;
  Ok(number, s, L"Item", DISPATCH_PROPERTYGET, {Long(0x66220003)});
  EXPECT_EQ(VT_I4, V_VT(&number.value));
  EXPECT_EQ(-5, V_I4(&number.value));
  Ok(flag, s, L"Item", DISPATCH_PROPERTYGET, {Long(0x6623000B)});
  EXPECT_EQ(VT_BOOL, V_VT(&flag.value));
  EXPECT_EQ(VARIANT_TRUE, V_BOOL(&flag.value));

  // Null, Empty and a missing-argument marker delete the property.
  VARIANT null, empty, missing;
  VariantInit(&null);
  VariantInit(&empty);
  VariantInit(&missing);
  V_VT(&null) = VT_NULL;
  // VT_ERROR with DISP_E_PARAMNOTFOUND is how automation passes an optional argument that the
  // caller left out.
  V_VT(&missing) = VT_ERROR;
  V_ERROR(&missing) = DISP_E_PARAMNOTFOUND;
  // Each of these tags was written and checked above, so finding no value afterwards shows that it
  // was deleted.
  const std::pair<long, VARIANT> deletes[] = {{0x6620001E, null}, {0x66220003, empty}, {0x66240102, missing}};
  for (const auto& d : deletes) {
    CallResult del;
    Ok(del, s, L"Item", DISPATCH_PROPERTYPUT, {Long(d.first), d.second});
    std::string data;
    EXPECT_FALSE(SectionValue("T31 Section", kGlobal, PropName(d.first), data)) << std::hex << d.first;
  }

  // Type 0005 is a floating-point number, which Item cannot write. The type is refused even though
  // the value passed is a valid number.
  Fails(s, L"Item", DISPATCH_PROPERTYPUT, {Long(0x66280005), Long(1)}, L"Unsupported property type", E_UNEXPECTED);
  CallResult badHex;
  // Here only the code is checked, not the wording, so Call is used directly instead of Fails.
  Call(badHex, s, L"Item", DISPATCH_PROPERTYPUT, {Long(0x66290102), Str(L"zz")});
  EXPECT_EQ(DISP_E_EXCEPTION, badHex.hr);
  EXPECT_EQ(E_UNEXPECTED, badHex.excep.scode);
  CallResult badNumber;
  Call(badNumber, s, L"Item", DISPATCH_PROPERTYPUT, {Long(0x662A0003), Str(L"not a number")});
  EXPECT_EQ(DISP_E_EXCEPTION, badNumber.hr);
  EXPECT_EQ(E_UNEXPECTED, badNumber.excep.scode);

  // Sections by GUID text: a new one is made in the store; bad text is refused.
  CallResult opened, write;
  Ok(opened, profile.Object(), L"OpenProfileSection", DISPATCH_METHOD,
     {Str(L"{00112233-4455-6677-8899-AABBCCDDEEFF}")});
  Ok(write, opened.Object(), L"Item", DISPATCH_PROPERTYPUT, {Long(0x6630001E), Str(L"x")});
  std::string data;
  // The key name follows the GUID's layout in memory: the first three groups are stored low byte
  // first, so 00112233-4455-6677 becomes 33221100 5544 7766, and the last eight bytes keep their
  // order.
  EXPECT_TRUE(SectionValue("T31 Section", "33221100554477668899aabbccddeeff", "001e6630", data));
  // The code from the failed conversion of the text comes through unchanged, not replaced by
  // E_UNEXPECTED as in the refusals above.
  Fails(profile.Object(), L"OpenProfileSection", DISPATCH_METHOD, {Str(L"{not a guid")},
        L"CLSIDFromString: cannot convert string to GUID", CO_E_CLASSSTRING);
}

// Values of types a client cannot write, as MAPI holds them, read through Item.
TEST_F(ProfilesComTest, StoredValuesConvertToVariants) {
  CallResult profile, section, services, service, serviceSection;
  AddProfile(profile, L"T31 Values");
  // A boolean is true when any bit is set, not only the low byte.
  PutRaw("T31 Values", kGlobal, 0x6640000B, std::string("\x00\x01", 2));
  // 2001-02-03 04:05:06.789 as a FILETIME.
  SYSTEMTIME st = {2001, 2, 6, 3, 4, 5, 6, 789};
  FILETIME ft;
  // SYSTEMTIME lists the weekday between month and day, so the 6 in the initialiser is Saturday
  // and the 3 after it is the day. The conversion ignores the weekday.
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  PutRaw("T31 Values", kGlobal, 0x66410040, std::string(reinterpret_cast<const char*>(&ft), sizeof(ft)));
  FILETIME epoch = {0, 0};
  PutRaw("T31 Values", kGlobal, 0x66420040, std::string(reinterpret_cast<const char*>(&epoch), sizeof(epoch)));
  PutRaw("T31 Values", kGlobal, 0x66430102, std::string("\x00\xff", 2));
  // A value that exists with no bytes. It must read back as empty text, while a property that does
  // not exist reads as Empty.
  PutRaw("T31 Values", kGlobal, 0x66440102, std::string());
  PutRaw("T31 Values", kGlobal, 0x66450002, std::string("\xfe\xff", 2));
  // The section is opened only after all values have been written straight into the registry, so
  // the reads do not depend on an open section noticing outside changes.
  Ok(section, profile.Object(), L"GlobalProfSect", DISPATCH_PROPERTYGET);

  CallResult flag, when, epochDate, bytes, none, small;
  Ok(flag, section.Object(), L"Item", DISPATCH_PROPERTYGET, {Long(0x6640000B)});
  EXPECT_EQ(VT_BOOL, V_VT(&flag.value));
  // The stored bytes 00 01 are the 16-bit value 0x0100. Its low byte is zero, so a conversion that
  // looked only at that byte would answer false.
  EXPECT_EQ(VARIANT_TRUE, V_BOOL(&flag.value));
  Ok(when, section.Object(), L"Item", DISPATCH_PROPERTYGET, {Long(0x66410040)});
  ASSERT_EQ(VT_DATE, V_VT(&when.value));
  SYSTEMTIME whole = st;
  whole.wMilliseconds = 0;
  double expected = 0;
  ASSERT_TRUE(SystemTimeToVariantTime(&whole, &expected));
  // The expected date is built from whole seconds, and the 789 milliseconds are added as a
  // fraction of a day's 86400 seconds. The tolerance of 1e-9 days is under a tenth of a
  // millisecond, so dropped or rounded milliseconds would fail.
  EXPECT_NEAR(expected + 0.789 / 86400.0, V_DATE(&when.value), 1e-9);
  Ok(epochDate, section.Object(), L"Item", DISPATCH_PROPERTYGET, {Long(0x66420040)});
  // A zero FILETIME is 1 January 1601. Automation dates count days from 30 December 1899, which
  // lies 109205 days later, so the result is negative.
  EXPECT_DOUBLE_EQ(-109205.0, V_DATE(&epochDate.value));
  Ok(bytes, section.Object(), L"Item", DISPATCH_PROPERTYGET, {Long(0x66430102)});
  EXPECT_EQ(L"00FF", bytes.Text());
  Ok(none, section.Object(), L"Item", DISPATCH_PROPERTYGET, {Long(0x66440102)});
  EXPECT_EQ(VT_BSTR, V_VT(&none.value));
  EXPECT_EQ(L"", none.Text());
  Ok(small, section.Object(), L"Item", DISPATCH_PROPERTYGET, {Long(0x66450002)});
  EXPECT_EQ(VT_I4, V_VT(&small.value));
  // The bytes fe ff are the 16-bit value -2. It has to be widened with its sign; without it the
  // result would be 65534.
  EXPECT_EQ(-2, V_I4(&small.value));

  // A multi-valued text: the service's support files as an array indexed from 0.
  Ok(services, profile.Object(), L"Services", DISPATCH_PROPERTYGET);
  Ok(service, services.Object(), L"Add", DISPATCH_METHOD, {Str(L"MSEMS"), Str(L"Exchange")});
  Ok(serviceSection, service.Object(), L"ProfSect", DISPATCH_PROPERTYGET);
  CallResult files;
  Ok(files, serviceSection.Object(), L"Item", DISPATCH_PROPERTYGET, {Long(0x3D0F101E)});
  ASSERT_EQ(VT_ARRAY | VT_VARIANT, V_VT(&files.value));
  // Starting from -1 means a bounds call that failed and wrote nothing cannot pass for the
  // expected 0 and 2.
  LONG lower = -1, upper = -1;
  SafeArrayGetLBound(V_ARRAY(&files.value), 1, &lower);
  SafeArrayGetUBound(V_ARRAY(&files.value), 1, &upper);
  EXPECT_EQ(0, lower);
  EXPECT_EQ(2, upper);
  VARIANT last;
  VariantInit(&last);
  LONG index = 2;
  // SafeArrayGetElement hands back a copy, so `last` owns its string and has to be cleared
  // separately from the array.
  ASSERT_EQ(S_OK, SafeArrayGetElement(V_ARRAY(&files.value), &index, &last));
  EXPECT_EQ(VT_BSTR, V_VT(&last));
  EXPECT_STREQ(L"xchgstore.dll", V_BSTR(&last));
  VariantClear(&last);
  // MAPIOBJECT hands out MAPI's own section.
  CallResult mapiObject;
  Ok(mapiObject, serviceSection.Object(), L"MAPIOBJECT", DISPATCH_PROPERTYGET);
  EXPECT_EQ(VT_UNKNOWN, V_VT(&mapiObject.value));
  EXPECT_NE(nullptr, V_UNKNOWN(&mapiObject.value));
}

// Early binding through the vtable, as a compiled client calls: the error
// object carries the description, the ProgID and the default interface.
TEST_F(ProfilesComTest, VtableCallsSetTheErrorObject) {
  IProfiles* profiles = nullptr;
  ASSERT_EQ(S_OK, m_profiles->QueryInterface(IID_IProfiles, reinterpret_cast<void**>(&profiles)));
  ISupportErrorInfo* support = nullptr;
  ASSERT_EQ(S_OK, m_profiles->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)));
  // An early-bound client asks this before it reads the error object, to learn whether errors set
  // through this interface belong to the failed call.
  EXPECT_EQ(S_OK, support->InterfaceSupportsErrorInfo(IID_IProfiles));
  support->Release();

  VARIANT index;
  VariantInit(&index);
  V_VT(&index) = VT_I4;
  V_I4(&index) = 0;
  // Starting from a non-null value that is never dereferenced makes the null check below
  // meaningful: only the server can have cleared it.
  IProfile* profile = reinterpret_cast<IProfile*>(1);
  // Through the vtable the HRESULT is the failure's own code, with no DISP_E_EXCEPTION around it.
  // The text is in the thread's error object, which has to be read before another call replaces
  // it.
  EXPECT_EQ(E_UNEXPECTED, profiles->get_Item(index, &profile));
  EXPECT_EQ(nullptr, profile) << "out-parameters are cleared on entry";
  ErrorText error = TakeErrorInfo();
  EXPECT_EQ(L"Could not find the profile", error.description);
  EXPECT_EQ(L"Tessmor.Profiles", error.source);
  EXPECT_TRUE(IsEqualGUID(IID_IProfiles, error.guid));

  // A text index that is not a number fails with the conversion's message.
  VARIANT text;
  VariantInit(&text);
  V_VT(&text) = VT_DATE;
  V_DATE(&text) = 1.0;
  BSTR name = SysAllocString(L"T31 Early");
  IProfile* added = nullptr;
  // An early-bound caller must pass each input itself. The BSTR stays the caller's to free, and
  // `added` is a reference the caller has to release.
  ASSERT_EQ(S_OK, profiles->Add(name, VARIANT_FALSE, VARIANT_FALSE, 0, &added));
  SysFreeString(name);
  BSTR got = nullptr;
  ASSERT_EQ(S_OK, added->get_Name(&got));
  EXPECT_STREQ(L"T31 Early", got);
  SysFreeString(got);
  IServices* services = nullptr;
  ASSERT_EQ(S_OK, added->get_Services(&services));
  IService* service = reinterpret_cast<IService*>(1);
  // The new profile has no services, so even position 1 is out of range. The source and GUID
  // checked below change to those of Services, so each class reports errors under its own
  // identity.
  EXPECT_EQ(kMapiNotFound, services->get_Item(1, &service));
  EXPECT_EQ(nullptr, service);
  error = TakeErrorInfo();
  EXPECT_EQ(L"Error in TServices.Get_Item", error.description);
  EXPECT_EQ(L"Tessmor.Services", error.source);
  EXPECT_TRUE(IsEqualGUID(IID_IServices, error.guid));
  services->Release();
  added->Release();
  profiles->Release();
}

// A property bag of another origin: it answers the bag's interface but is
// not one of the server's own bags.
class ForeignBag : public TessmorPropertyBag {
 public:
  // Answers the three interfaces a bag is expected to have and refuses any other, so nothing
  // specific to the server's own class can be obtained from it. No reference is counted, because
  // the object lives on the test's stack.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IPropertyBag)) {
      *out = this;
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  // Fixed counts that never reach zero: Release must not delete an object on the stack, and the
  // test keeps it alive until the calls that use it are over.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Add(LONG, VARIANT) override { return S_OK; }
};

TEST_F(ProfilesComTest, OnlyTheServersOwnBagsAreAccepted) {
  IProfiles* profiles = nullptr;
  ASSERT_EQ(S_OK, m_profiles->QueryInterface(IID_IProfiles, reinterpret_cast<void**>(&profiles)));
  BSTR name = SysAllocString(L"T31 Foreign");
  IProfile* profile = nullptr;
  ASSERT_EQ(S_OK, profiles->Add(name, VARIANT_FALSE, VARIANT_FALSE, 0, &profile));
  SysFreeString(name);
  IServices* services = nullptr;
  ASSERT_EQ(S_OK, profile->get_Services(&services));
  BSTR serviceName = SysAllocString(L"MSEMS"), display = SysAllocString(L"Mail");
  IService* service = nullptr;
  ASSERT_EQ(S_OK, services->Add(serviceName, display, VARIANT_FALSE, 0, &service));
  SysFreeString(serviceName);
  SysFreeString(display);
  ForeignBag foreign;
  // The bag is passed through its proper interface, so the call itself is valid. It has to be
  // refused with an error, not treated as one of the server's own objects.
  EXPECT_EQ(E_UNEXPECTED, service->Configure(ulAlways, 0, &foreign));
  EXPECT_EQ(L"Interface not supported", TakeErrorInfo().description);
  IProviders* providers = nullptr;
  ASSERT_EQ(S_OK, service->get_Providers(&providers));
  BSTR providerName = SysAllocString(L"EMS_MDB_public");
  IProvider* provider = reinterpret_cast<IProvider*>(1);
  EXPECT_EQ(E_UNEXPECTED, providers->Add(providerName, &foreign, &provider));
  EXPECT_EQ(nullptr, provider);
  EXPECT_EQ(L"Interface not supported", TakeErrorInfo().description);
  // An empty reference passes no properties.
  ASSERT_EQ(S_OK, providers->Add(providerName, nullptr, &provider));
  SysFreeString(providerName);
  LONG count = 0;
  ASSERT_EQ(S_OK, providers->get_Count(&count));
  // Two providers from the service's definition and the one just added; a leftover from the
  // refused call would make four.
  EXPECT_EQ(3, count);
  provider->Release();
  providers->Release();
  service->Release();
  services->Release();
  profile->Release();
  profiles->Release();
}

TEST_F(ProfilesComTest, ClassesOnlyTheLibraryMakesFailWithoutReachingMapi) {
  // Clients normally get these objects from a parent object. Created directly they have no profile
  // behind them, so creation must succeed and members that need a profile must fail cleanly.
  const CLSID* classes[] = {&CLSID_Profile, &CLSID_Services, &CLSID_Service, &CLSID_Providers, &CLSID_Provider,
                            &CLSID_ProfSect};
  for (const CLSID* clsid : classes) {
    IDispatch* object = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                     reinterpret_cast<void**>(&object)));
    object->Release();
  }
  IProfile* profile = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_Profile, nullptr, CLSCTX_INPROC_SERVER, IID_IProfile,
                                   reinterpret_cast<void**>(&profile)));
  BSTR name = nullptr;
  EXPECT_EQ(S_OK, profile->get_Name(&name));
  // SysStringLen gives 0 for a null BSTR as well as for an empty one, so either counts as an empty
  // name.
  EXPECT_EQ(0u, SysStringLen(name));
  SysFreeString(name);
  // Unlike Name, Delete needs a real profile. The failure must also leave a description, whatever
  // its wording.
  EXPECT_EQ(E_UNEXPECTED, profile->Delete());
  EXPECT_FALSE(TakeErrorInfo().description.empty());
  profile->Release();
  IProfSect* section = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ProfSect, nullptr, CLSCTX_INPROC_SERVER, IID_IProfSect,
                                   reinterpret_cast<void**>(&section)));
  VARIANT v;
  VariantInit(&v);
  EXPECT_EQ(E_UNEXPECTED, section->get_Item(0x3001001E, &v));
  section->Release();
}

// Objects made by the library keep the server loaded through their chain,
// and every MAPIInitialize is matched once the objects are gone.
TEST_F(ProfilesComTest, ServerStaysLoadedWhileALibraryObjectLives) {
  // GetModuleHandle adds no reference to the module, so looking the server up here cannot itself
  // keep it loaded.
  HMODULE server = GetModuleHandleW(L"Tessmor.dll");
  ASSERT_NE(nullptr, server);
  auto canUnload = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(server, "DllCanUnloadNow"));
  HMODULE mapi = GetModuleHandleW(L"msmapi32.dll");
  ASSERT_NE(nullptr, mapi) << "the server binds the registered mail client's MAPI";
  auto initCount = reinterpret_cast<LONG(WINAPI*)()>(GetProcAddress(mapi, "MAPIInitCount"));
  ASSERT_NE(nullptr, initCount);
  // These are 32-bit stdcall export names, where the number after @ is the size of the arguments
  // in bytes: 24 for six and 12 for three.
  ASSERT_NE(nullptr, GetProcAddress(mapi, "HrQueryAllRows@24"));
  ASSERT_NE(nullptr, GetProcAddress(mapi, "HrGetOneProp@12"));

  CallResult profile;
  AddProfile(profile, L"T31 Held");
  IDispatch* held = profile.Object();
  // A reference of the test's own, so that clearing the call's result below does not destroy the
  // object.
  held->AddRef();
  // Read while both the Profiles and the Profile object are alive, so each of them accounts for
  // one of the initialisations counted.
  const LONG initialised = initCount();
  EXPECT_GE(initialised, 2);
  m_profiles->Release();
  // Stops TearDown from releasing the object a second time.
  m_profiles = nullptr;
  VariantClear(&profile.value);
  // S_FALSE means the server is still in use. At this point `held` is the last reference, so the
  // Profile alone must keep the server loaded, and it must still work without the Profiles object
  // that made it.
  EXPECT_EQ(S_FALSE, canUnload());
  CallResult name;
  Ok(name, held, L"Name", DISPATCH_PROPERTYGET);
  EXPECT_EQ(L"T31 Held", name.Text());
  held->Release();
  EXPECT_EQ(S_OK, canUnload());
  EXPECT_EQ(initialised - 2, initCount()) << "the Profiles and the Profile object each uninitialised";
}

// A client may free the server and load it again (as COM does with unused
// libraries): the new binding finds the mail client's MAPI as the first did.
TEST(ProfilesServerReload, AServerLoadedAgainAdministersProfilesAsBefore) {
  // A plain TEST without the fixture, because SetUp would load the server through COM before the
  // first round could load it here.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  ASSERT_EQ(nullptr, GetModuleHandleW(L"Tessmor.dll")) << "the server is loaded here, by this test";
  CLSID clsid;
  // This only looks the class up in the registry and does not load the server, so the module's
  // lifetime stays in the hands of the loop.
  ASSERT_EQ(S_OK, CLSIDFromProgID(L"Tessmor.Profiles", &clsid));
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // The DLL is loaded and its class object asked for directly, not through CoCreateInstance. COM
    // would keep its own hold on the module, and FreeLibrary below could not be relied on to
    // unload it.
    HMODULE server = LoadLibraryW(WindowsPath(TESSMOR_DLL).c_str());
    ASSERT_NE(nullptr, server);
    auto getClassObject =
        reinterpret_cast<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>(GetProcAddress(server, "DllGetClassObject"));
    ASSERT_NE(nullptr, getClassObject);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(S_OK, getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    IDispatch* profiles = nullptr;
    EXPECT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&profiles)));
    // Released before the check of `profiles`, so a failed creation does not leave the factory
    // behind when the test stops there.
    factory->Release();
    ASSERT_NE(nullptr, profiles);
    CallResult count;
    Call(count, profiles, L"Count", DISPATCH_PROPERTYGET);
    EXPECT_EQ(S_OK, count.hr) << (count.excep.bstrDescription ? std::string(count.excep.bstrDescription,
                                                                            count.excep.bstrDescription +
                                                                                SysStringLen(count.excep.bstrDescription))
                                                              : std::string());
    // The object's code lives in the DLL, so it must be released before FreeLibrary; a call
    // through its vtable afterwards would run into unmapped memory.
    profiles->Release();
    FreeLibrary(server);
    // If the module were still loaded, the second LoadLibrary would only add a reference, and the
    // second round would not test a new start of the server.
    ASSERT_EQ(nullptr, GetModuleHandleW(L"Tessmor.dll")) << "the server is gone before the next round";
  }
  CoUninitialize();
}

}  // namespace
