// The compiler COM support classes (<comdef.h>) over the class library's
// run-time part: strings convert both ways, failures raise _com_error with
// the object's error information.
#include <comdef.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An object that says it supports error information on one interface.
class ErrorSource : public ISupportErrorInfo {
public:
    explicit ErrorSource(REFIID supported) : m_supported(supported) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_ISupportErrorInfo) {
            *out = static_cast<ISupportErrorInfo*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override
    {
        return iid == m_supported ? S_OK : S_FALSE;
    }
    ULONG m_refs = 1;
    IID m_supported;
};

// Leaves an error description for the thread, as a failing object would.
void SetThreadError(const wchar_t* description)
{
    ICreateErrorInfo* create = nullptr;
    ASSERT_EQ(S_OK, ::CreateErrorInfo(&create));
    create->SetDescription(const_cast<LPOLESTR>(description));
    create->SetSource(const_cast<LPOLESTR>(L"Test.Source"));
    IErrorInfo* info = nullptr;
    create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
    ::SetErrorInfo(0, info);
    info->Release();
    create->Release();
}

}  // namespace

TEST(ComRuntime, StringsConvertBetweenNarrowAndBstr)
{
    _bstr_t text("Mailbox 7");
    EXPECT_EQ(9u, text.length());
    EXPECT_STREQ(L"Mailbox 7", static_cast<const wchar_t*>(text));
    EXPECT_STREQ("Mailbox 7", static_cast<const char*>(text));

    // The BSTR's length counts: an embedded null survives the narrow copy.
    BSTR withNull = ::SysAllocStringLen(L"a\0b", 3);
    char* narrow = _com_util::ConvertBSTRToString(withNull);
    EXPECT_EQ(0, std::memcmp(narrow, "a\0b", 4));
    delete[] narrow;
    ::SysFreeString(withNull);

    EXPECT_EQ(nullptr, _com_util::ConvertStringToBSTR(nullptr));
    EXPECT_EQ(nullptr, _com_util::ConvertBSTRToString(nullptr));
    char* empty = _com_util::ConvertBSTRToString(_bstr_t(L""));
    ASSERT_NE(nullptr, empty);
    EXPECT_STREQ("", empty);
    delete[] empty;

    _bstr_t joined = _bstr_t("ab") + _bstr_t(L"cd");
    EXPECT_STREQ("abcd", static_cast<const char*>(joined));
}

TEST(ComRuntime, FailedConversionsRaiseComError)
{
    _variant_t value(L"not a number");
    try {
        double number = value;
        ADD_FAILURE() << "converted to " << number;
    } catch (const _com_error& e) {
        EXPECT_EQ(DISP_E_TYPEMISMATCH, e.Error());
        EXPECT_NE(nullptr, e.ErrorMessage());
    }
    _variant_t four(L"4");
    EXPECT_EQ(4L, static_cast<long>(four));
}

TEST(ComRuntime, IssuedErrorsCarryTheObjectsErrorInfo)
{
    const IID supported = IID_IDispatch;
    ErrorSource source(supported);
    SetThreadError(L"The folder is locked.");
    try {
        _com_issue_errorex(E_ACCESSDENIED, &source, supported);
        ADD_FAILURE() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(E_ACCESSDENIED, e.Error());
        EXPECT_STREQ(L"The folder is locked.", static_cast<const wchar_t*>(e.Description()));
        EXPECT_STREQ(L"Test.Source", static_cast<const wchar_t*>(e.Source()));
    }
    EXPECT_EQ(1u, source.m_refs);

    // An interface without error information: the bare code, and the
    // thread's stale information is not taken for it.
    SetThreadError(L"stale");
    try {
        _com_issue_errorex(E_FAIL, &source, IID_IUnknown);
        ADD_FAILURE() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(E_FAIL, e.Error());
        EXPECT_EQ(nullptr, e.ErrorInfo());
        EXPECT_EQ(0u, e.Description().length());
    }
    ::SetErrorInfo(0, nullptr);

    try {
        _com_issue_errorex(E_POINTER, nullptr, IID_IUnknown);
        ADD_FAILURE() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(E_POINTER, e.Error());
    }
}
