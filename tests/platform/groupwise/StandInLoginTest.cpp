// Logins of the stand-in: every way the client's switches name a mailbox,
// refusals, the call log and injected failures.
#include "GwInterfaceIds.h"
#include "StandInFixture.h"

namespace {

// One login attempt and its outcome. The owner is UTF-8, as it is compared with the converted name
// of the root folder.
struct LoginCase {
  const wchar_t* user;
  const wchar_t* cmd;
  const wchar_t* password;
  short prompt;
  const char* owner;  // null: the login must fail
};

// The root folder carries the mailbox owner's name, so this tells which account a login reached.
// It releases the folder itself and returns an empty string when there is none.
std::wstring RootName(IDispatch* account) {
  std::wstring name;
  IDispatch* root = CComDispatch::GetObject(account, L"RootFolder", IID_IGWFolder);
  if (root) {
    CComDispatch::GetString(root, L"Name", name);
    root->Release();
  }
  return name;
}

TEST_F(StandInTest, LoginsByEverySwitchForm) {
  const LoginCase cases[] = {
      {nullptr, L"/@u-?", nullptr, 0, "John Doe"},                                     // signed-in user
      {nullptr, nullptr, nullptr, 0, "John Doe"},                                      // nothing given at all
      {L"jdoe", L"/ipa-\"gw.example.test\"/ipp\"1677\"", L"Secret#1", 1, "John Doe"},  // online, no blanks
      {L"jdoe", L"/ipa-GW.EXAMPLE.TEST /ipp-1677", L"Secret#1", 1, "John Doe"},        // blanks, dash form
      {L"jdoe", L"/ipa-\"gw.example.test\"", L"wrong", 1, nullptr},                     // wrong password
      {L"jdoe", L"/ipa-\"gw.example.test\"", nullptr, 1, nullptr},                      // no password
      {L"jdoe", L"/ipa-\"other.example.test\"/ipp\"1677\"", L"Secret#1", 1, nullptr},   // no POA there
      {L"jdoe", L"/ipa-\"gw.example.test\"/ipp\"1678\"", L"Secret#1", 1, nullptr},      // wrong port
      {nullptr, L"/ipa-\"gw.example.test\"", L"Secret#1", 1, nullptr},                  // online needs a user
      {L"nobody", L"/ipa-\"gw.example.test\"", L"x", 1, nullptr},                       // unknown user
      {L"ktanaka", L"/pc-\"C:\\GroupWise\\Caching\\ktanaka\"", L"Kyoto 2009", 1, "\xE7\x94\xB0\xE4\xB8\xAD\xE5\x81\xA5"},
      {nullptr, L"/pc-\"c:\\groupwise\\caching\\ktanaka\\\"", L"Kyoto 2009", 1, "\xE7\x94\xB0\xE4\xB8\xAD\xE5\x81\xA5"},
      {L"jdoe", L"/pc-\"C:\\GroupWise\\Caching\\ktanaka\"", L"Kyoto 2009", 1, nullptr},  // someone else's
      {nullptr, L"/pc-\"C:\\GroupWise\\Caching\\nobody\"", L"x", 1, nullptr},            // unknown path
      {nullptr, L"/pr-\"\\\\fileserver\\gw\\remote\\ktanaka\"", L"Kyoto 2009", 1, "\xE7\x94\xB0\xE4\xB8\xAD\xE5\x81\xA5"},
      {nullptr, L"/ps-C:\\GroupWise\\Remote\\jdoe", L"Secret#1", 1, "John Doe"},
      {nullptr, L"/pr-\"C:\\GroupWise\\Remote\\jdoe\"", L"bad", 1, nullptr},
      {nullptr, L"/@u-jdoe /ipa-gw.example.test", L"Secret#1", 1, "John Doe"},          // free command line
      {nullptr, L"/la-ktanaka", L"Kyoto 2009", 1, "\xE7\x94\xB0\xE4\xB8\xAD\xE5\x81\xA5"},
      {L"jdoe", L"/ph-\\\\GWSERVER\\po1\\", L"Secret#1", 1, "John Doe"},             // direct access
      {L"jdoe", L"/ph-\\\\gwserver\\po2", L"Secret#1", 1, nullptr},
      {nullptr, L"/ph-\\\\gwserver\\po1", nullptr, 1, nullptr},                     // needs a user
  };
  // All cases run in one test, and the accounts opened so far stay held until TearDown. A
  // successful login must therefore not influence the ones after it.
  for (const auto& c : cases) {
    // The trace names the command line in a failure message. Cases that share a command line, such
    // as the wrong and the missing password, differ only in the other fields.
    SCOPED_TRACE(Utf8(c.cmd ? c.cmd : L"(no command line)"));
    IDispatch* account = Login(c.user, c.cmd, c.password, c.prompt);
    if (!c.owner) {
      EXPECT_EQ(nullptr, account);
      continue;
    }
    // A null account here ends the whole test, so the remaining cases are not tried.
    ASSERT_NE(nullptr, account);
    EXPECT_EQ(c.owner, Utf8(RootName(account)));
  }
}

TEST_F(StandInTest, FailedLoginExplainsItselfInLoginError) {
  IDispatch* session = NewSession();
  // Only the user and the password are filled. The command line in between stays VT_EMPTY, and the
  // prompt argument is left off by passing three arguments.
  VARIANT args[3];
  for (auto& a : args) VariantInit(&a);
  V_VT(&args[0]) = VT_BSTR;
  V_BSTR(&args[0]) = SysAllocString(L"jdoe");
  V_VT(&args[2]) = VT_BSTR;
  V_BSTR(&args[2]) = SysAllocString(L"nope");
  VARIANT result;
  // The method is called directly because Login would return only a null pointer, while this needs
  // the failing HRESULT and the same session afterwards for LoginError.
  EXPECT_TRUE(FAILED(CComDispatch::CallMethod(session, L"Login", &result, args, 3)));
  for (auto& a : args) VariantClear(&a);
  std::wstring error;
  EXPECT_TRUE(CComDispatch::GetString(session, L"LoginError", error));
  EXPECT_EQ("Wrong password", Utf8(error));
}

TEST_F(StandInTest, LogRecordsTheArgumentsAsPassed) {
  Login(L"jdoe", L"/ipa-\"gw.example.test\"/ipp\"1677\"", L"Secret#1", 1);
  Login(nullptr, L"/@u-?", nullptr, 0);
  // Arguments that were not passed leave no field at all, so the second call shows neither user
  // nor password. Inner quotes are written unescaped, and I2 records the variant type of the
  // prompt. The exact comparison works because SetUp deletes the log first.
  EXPECT_EQ(
      "Login\tuser=\"jdoe\"\tcmd=\"/ipa-\"gw.example.test\"/ipp\"1677\"\"\tpassword=\"Secret#1\"\tprompt=I2:1\n"
      "LoginResult\tok\tjdoe\n"
      "Login\tcmd=\"/@u-?\"\tprompt=I2:0\n"
      "LoginResult\tok\tjdoe\n",
      Log());
}

TEST_F(StandInTest, InjectedLoginFailuresEndAfterTheirCount) {
  SetEnvironmentVariableW(L"GW_STANDIN_FAIL_LOGINS", L"2");
  EXPECT_EQ(nullptr, LoginJdoe());
  EXPECT_EQ(nullptr, LoginJdoe());
  EXPECT_NE(nullptr, LoginJdoe());
  SetEnvironmentVariableW(L"GW_STANDIN_FAIL_LOGINS", L"-1");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(nullptr, LoginJdoe());
}

TEST_F(StandInTest, ArchiveAccountByItsPath) {
  IDispatch* account = LoginJdoe();
  ASSERT_NE(nullptr, account);
  VARIANT path;
  VariantInit(&path);
  V_VT(&path) = VT_BSTR;
  // The path differs from the one used further down in letter case and has a trailing backslash.
  // The lookup must accept both.
  V_BSTR(&path) = SysAllocString(L"c:\\groupwise\\archive\\JDOE\\");
  IDispatch* archive = Hold(CComDispatch::GetObject(account, L"GetArchiveAccount", IID_IGWAccount, &path, 1));
  VariantClear(&path);
  ASSERT_NE(nullptr, archive);
  EXPECT_EQ("John Doe Archive", Utf8(RootName(archive)));
  bool archived = false;
  EXPECT_TRUE(CComDispatch::GetBool(archive, L"Archived", archived));
  EXPECT_TRUE(archived);

  // VariantClear reset the type to VT_EMPTY, so it has to be set again before the variant is
  // reused.
  V_VT(&path) = VT_BSTR;
  V_BSTR(&path) = SysAllocString(L"C:\\GroupWise\\Archive\\someone");
  EXPECT_EQ(nullptr, CComDispatch::GetObject(account, L"GetArchiveAccount", IID_IGWAccount, &path, 1));
  VariantClear(&path);
  // The refused call is logged as well, with the path as it was passed.
  EXPECT_NE(std::string::npos, Log().find("GetArchiveAccount\t\"C:\\GroupWise\\Archive\\someone\"\n"));
}

}  // namespace

namespace {

TEST_F(StandInTest, WithoutAStoreSettingTheStoreBesideTheDllIsUsed)
{
    // SetUp has already pointed this variable at the sample store, so it must be removed before
    // the login.
    SetEnvironmentVariableW(L"GW_STANDIN_STORE", nullptr);
    IDispatch* account = LoginJdoe();
    ASSERT_NE(nullptr, account);
    std::wstring name;
    IDispatch* root = Hold(CComDispatch::GetObject(account, L"RootFolder", IID_IGWFolder));
    EXPECT_TRUE(CComDispatch::GetString(root, L"Name", name));
    EXPECT_EQ(L"John Doe", name);
}

}  // namespace

namespace {

TEST_F(StandInTest, SessionIsRegisteredUnderItsProgId)
{
  CLSID clsid = {};
  // NewSession creates the object by its class id, so the ProgID is looked up separately and must
  // lead to the same class.
  ASSERT_EQ(S_OK, CLSIDFromProgID(L"NovellGroupWareSession", &clsid));
  EXPECT_TRUE(IsEqualCLSID(CLSID_GWSession, clsid));
  IDispatch* session = NewSession();
  ASSERT_NE(nullptr, session);
  std::wstring name;
  EXPECT_TRUE(CComDispatch::GetString(session, L"Name", name));
  EXPECT_FALSE(name.empty());
}

}  // namespace
