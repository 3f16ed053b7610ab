#include "StandInFixture.h"

#include "GwInterfaceIds.h"

IDispatch* StandInTest::NewSession() {
  IDispatch* session = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_GWSession, nullptr, CLSCTX_INPROC_SERVER, IID_IGWSession,
                                reinterpret_cast<void**>(&session));
  EXPECT_EQ(S_OK, hr) << "the stand-in is not registered";
  return Hold(session);
}

IDispatch* StandInTest::Login(const wchar_t* user, const wchar_t* cmd, const wchar_t* password, short prompt) {
  IDispatch* session = NewSession();
  if (!session) return nullptr;
  VARIANT args[5];
  for (auto& a : args) VariantInit(&a);
  const wchar_t* texts[3] = {user, cmd, password};
  // A null text leaves its argument VT_EMPTY, which stands for "not passed". The fifth argument is
  // never filled and so stays empty too.
  for (int i = 0; i < 3; ++i)
    if (texts[i]) {
      V_VT(&args[i]) = VT_BSTR;
      V_BSTR(&args[i]) = SysAllocString(texts[i]);
    }
  V_VT(&args[3]) = VT_I2;
  V_I2(&args[3]) = prompt;
  IDispatch* account = CComDispatch::GetObject(session, L"Login", IID_IGWAccount, args, 5);
  for (auto& a : args) VariantClear(&a);
  return Hold(account);
}
