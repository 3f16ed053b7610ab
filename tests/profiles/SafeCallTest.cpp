// The guard around every automation method: what HRESULT and error object a
// caller gets for each kind of failure raised inside a method.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "vcl/ComObj.h"
#include "vcl/ComServ.h"

namespace {

// The least that makes the base class concrete, so that SafeCall can be run on an object without a
// real automation class behind it.
class GuardedObject : public vcl::TAutoObjectBase {
 public:
  explicit GuardedObject(vcl::TAutoObjectFactory& factory) : TAutoObjectBase(factory, false) {}
  IUnknown* ControllingUnknown() override { return nullptr; }
};

// Fills the factory's creator argument. The test builds its object directly on the stack.
vcl::TAutoObjectBase* NoCreator(vcl::TAutoObjectFactory&) { return nullptr; }

std::wstring ErrorDescription() {
  IErrorInfo* info = nullptr;
  std::wstring text = L"<none>";
  if (GetErrorInfo(0, &info) == S_OK && info) {
    BSTR description = nullptr;
    if (SUCCEEDED(info->GetDescription(&description)) && description) text = description;
    SysFreeString(description);
    info->Release();
  }
  return text;
}

TEST(AutomationGuard, EachFailureGivesItsResultAndDescription) {
  vcl::TComServer server;
  vcl::TAutoObjectFactory factory(server, NoCreator, CLSID_NULL, vcl::ciMultiInstance, vcl::tmApartment);
  GuardedObject object(factory);
  // The warning row uses 0x00040380, whose top bit is clear. That makes it a success code, so
  // passing it through would hide the failure from the caller, and E_UNEXPECTED is expected
  // instead.
  struct Case {
    const char* name;
    void (*raise)();
    HRESULT expected;
    const wchar_t* description;
  } cases[] = {
      {"OLE exception with a failure code", [] { throw vcl::EOleException(L"Could not open", E_ACCESSDENIED); },
       E_ACCESSDENIED, L"Could not open"},
      {"OLE exception with a warning code", [] { throw vcl::EOleException(L"Warned", static_cast<HRESULT>(0x00040380)); },
       E_UNEXPECTED, L"Warned"},
      {"plain OLE error", [] { throw vcl::EOleError(L"Unsupported"); }, E_UNEXPECTED, L"Unsupported"},
      {"out of memory", [] { throw std::bad_alloc(); }, E_UNEXPECTED, L"std::bad_alloc"},
      {"not a library exception", [] { throw 7; }, E_UNEXPECTED, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops any error object left by the previous row, so a description can only come from this
    // one.
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(c.expected, object.SafeCall(c.raise));
    EXPECT_EQ(c.description, ErrorDescription());
  }
  EXPECT_EQ(S_OK, object.SafeCall([] {}));
}

}  // namespace
