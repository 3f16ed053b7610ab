// A window hosting an OLE control of the test's own: creation by CLSID and
// ProgID-less CLSID text, calls through InvokeHelper, events through the
// event-sink map, and the control closed with its window.
#include "TestControl.h"
#include "classlib/Afx.h"
#include "classlib/AfxOle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const UINT ID_HOSTED_CONTROL = 77;

// Records the arguments of each control event, so a test can count the events and compare what
// arrived.
class CHost : public CWnd {
public:
    std::vector<std::wstring> m_texts;
    std::vector<long> m_lengths;
    BOOL m_handled = TRUE;

    BOOL OnTextChanged(LPCWSTR text, long length)
    {
        m_texts.push_back(text ? text : L"(null)");
        m_lengths.push_back(length);
        return m_handled;
    }
    DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(CHost, CWnd)
    ON_EVENT(CHost, ID_HOSTED_CONTROL, DISPID_TEST_CHANGED, OnTextChanged, VTS_BSTR VTS_I4)
END_EVENTSINK_MAP()

class ControlContainer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AfxOleInit());
        // The cookie stands for the registered class object and is what TearDown needs to revoke
        // it again.
        m_cookie = GwRegisterTestControl();
        ASSERT_NE(0u, m_cookie);
        // Any real window will do as a host. SubclassWindow attaches it to m_host, which then
        // serves as the parent in CreateControl.
        HWND hwnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_host.SubclassWindow(hwnd));
    }
    void TearDown() override
    {
        // The window goes first, so a control still hosted in it is closed while its class is
        // registered.
        m_host.DestroyWindow();
        CoRevokeClassObject(m_cookie);
    }

    CHost m_host;
    DWORD m_cookie = 0;
};

TEST_F(ControlContainer, HostsTheControlInItsWindowAndCallsIt)
{
    // Later counts are compared with this one, so the test does not depend on the total being zero
    // at the start.
    LONG before = GwTestControlObjects();
    CWnd control;
    ASSERT_TRUE(control.CreateControl(CLSID_GwTestControl, L"", WS_CHILD | WS_VISIBLE, CRect(10, 20, 110, 70), &m_host,
                                      ID_HOSTED_CONTROL));
    ASSERT_NE(nullptr, control.m_hWnd);
    EXPECT_EQ(m_host.m_hWnd, ::GetParent(control.m_hWnd));
    EXPECT_EQ(static_cast<int>(ID_HOSTED_CONTROL), ::GetDlgCtrlID(control.m_hWnd));
    EXPECT_EQ(&control, CWnd::FromHandlePermanent(control.m_hWnd));
    // GetWindowRect answers in screen coordinates. Mapping both corners into the host's client
    // area makes them comparable with the rectangle given at creation.
    RECT rect;
    ::GetWindowRect(control.m_hWnd, &rect);
    ::MapWindowPoints(nullptr, m_host.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(CRect(10, 20, 110, 70), CRect(rect));
    EXPECT_EQ(before + 1, GwTestControlObjects());
    EXPECT_NE(nullptr, control.GetControlUnknown());

    static const BYTE addParams[] = VTS_I4 VTS_I2;
    long sum = 0;
    // The variable arguments must match addParams in number, order and type; an int serves for
    // VTS_I2 because a short is promoted to int when passed this way. The result 39 reads as 3 *
    // 10 + 9, so swapped arguments would show.
    control.InvokeHelper(DISPID_TEST_ADD, DISPATCH_METHOD, VT_I4, &sum, addParams, 3L, 9);
    EXPECT_EQ(39, sum);

    // A property put fires the control's event into the host's sink map.
    control.SetProperty(DISPID_TEST_TEXT, VT_BSTR, L"new text");
    ASSERT_EQ(1u, m_host.m_texts.size());
    EXPECT_EQ(L"new text", m_host.m_texts[0]);
    // The length counts the characters of "new text", without a terminator.
    EXPECT_EQ(8, m_host.m_lengths[0]);
    CString text;
    control.GetProperty(DISPID_TEST_TEXT, VT_BSTR, &text);
    EXPECT_EQ(CString(L"new text"), text);

    try {
        // The control's refusal arrives as a COleDispatchException carrying its description. The
        // handler catches a pointer and has to call Delete on it.
        control.InvokeHelper(DISPID_TEST_REFUSE, DISPATCH_METHOD, VT_EMPTY, nullptr,
                             reinterpret_cast<const BYTE*>(VTS_NONE));
        ADD_FAILURE() << "no exception";
    } catch (COleDispatchException* e) {
        EXPECT_EQ(CString(L"The control refuses."), e->m_strDescription);
        e->Delete();
    }

    // Destroying the window closes the control and disconnects its events.
    EXPECT_EQ(1, GwTestControlSinks());
    control.DestroyWindow();
    EXPECT_EQ(nullptr, control.m_pCtrlSite);
    EXPECT_EQ(0, GwTestControlSinks());
    EXPECT_EQ(before, GwTestControlObjects());
}

TEST_F(ControlContainer, CreatesByClsidTextAndRefusesUnknownClasses)
{
    // A CLSID in text form takes 38 characters with its braces, plus the terminator, so 40 is
    // enough.
    wchar_t clsid[40];
    StringFromGUID2(CLSID_GwTestControl, clsid, 40);
    CWnd control;
    ASSERT_TRUE(control.CreateControl(clsid, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &m_host, ID_HOSTED_CONTROL));
    EXPECT_NE(nullptr, control.m_hWnd);

    CWnd unknown;
    // The text is a well-formed CLSID without a registered class. The failed call must leave
    // neither a window nor a control site in the object.
    EXPECT_FALSE(unknown.CreateControl(L"{00000000-1111-2222-3333-444444444444}", nullptr, WS_CHILD, CRect(0, 0, 10, 10),
                                       &m_host, ID_HOSTED_CONTROL + 1));
    EXPECT_EQ(nullptr, unknown.m_hWnd);
    EXPECT_EQ(nullptr, unknown.m_pCtrlSite);
    CWnd noParent;
    // A control needs a parent window to live in, so a null parent is refused even for a known
    // class.
    EXPECT_FALSE(noParent.CreateControl(CLSID_GwTestControl, nullptr, WS_CHILD, CRect(0, 0, 10, 10), nullptr, 1));

    // A window that hosts no control has no dispatch to call.
    bool threw = false;
    try {
        m_host.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
    } catch (CNotSupportedException* e) {
        e->Delete();
        threw = true;
    }
    EXPECT_TRUE(threw);
}

TEST(EventSinkArguments, ConvertToTheHandlersTypes)
{
    // The members start with values that differ from the expected results, so an argument that was
    // not delivered cannot pass unnoticed.
    struct CTarget : CCmdTarget {
        short m_short = 0;
        BOOL m_flag = FALSE;
        double m_double = 0;
        std::wstring m_text;
        void Handler(short s, BOOL flag, double d, LPCWSTR text)
        {
            m_short = s;
            m_flag = flag;
            m_double = d;
            // Copies the characters, so the check after the call does not depend on how long the
            // converted argument lives.
            m_text = text;
        }
    } target;
    // Arguments as a control might send them: a string for the number, an
    // integer for the flag, last argument first.
    VARIANT args[4];
    // args[3] is the handler's first parameter and args[0] its last. Thus "12" becomes the short
    // 12, 5 becomes TRUE, 2 becomes 2.0 and 99 becomes the text "99".
    args[3].vt = VT_BSTR;
    args[3].bstrVal = SysAllocString(L"12");
    args[2].vt = VT_I4;
    args[2].lVal = 5;
    args[1].vt = VT_I4;
    args[1].lVal = 2;
    args[0].vt = VT_I4;
    args[0].lVal = 99;
    DISPPARAMS params = { args, nullptr, 4, 0 };
    AfxEventThunk thunk = GwEvents::ThunkFor(&CTarget::Handler);
    static const BYTE vts[] = VTS_I2 VTS_BOOL VTS_R8 VTS_BSTR;
    // The handler is passed as a generic member pointer; the thunk was chosen from the handler's
    // real type and has to be used with that type only.
    EXPECT_TRUE(thunk(&target, reinterpret_cast<AFX_PMSG>(&CTarget::Handler), vts, &params));
    EXPECT_EQ(12, target.m_short);
    EXPECT_EQ(TRUE, target.m_flag);
    EXPECT_EQ(2.0, target.m_double);
    EXPECT_EQ(L"99", target.m_text);
    // The arguments belong to the caller, also after the thunk has converted them. This frees the
    // string in args[3].
    for (auto& v : args)
        VariantClear(&v);

    // Too few arguments: not handled, no call.
    DISPPARAMS none = { nullptr, nullptr, 0, 0 };
    // The earlier call left 12 here; -1 makes a second call of the handler visible.
    target.m_short = -1;
    EXPECT_FALSE(thunk(&target, reinterpret_cast<AFX_PMSG>(&CTarget::Handler), vts, &none));
    EXPECT_EQ(-1, target.m_short);
}

}  // namespace
