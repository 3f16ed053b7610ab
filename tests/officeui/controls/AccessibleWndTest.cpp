// The window base's accessibility server: WM_GETOBJECT with the switch on
// and off, the answers for the window itself, its elements and bad ids, and
// the look marks set by the registered messages.
#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARAGlobals.h"

#include "AccVariant.h"

#include <gtest/gtest.h>

namespace {

// Two elements at fixed client rectangles; the hook answers for the one
// under the packed point.
class TwoButtonWnd : public CDARAWnd {
public:
    // Takes the packed screen point, finds the rectangle under it and leaves the answer in
    // m_AccData, where the accessibility methods read it. It returns TRUE even when neither
    // rectangle matches; a miss shows in the fields left as Clear set them.
    BOOL OnSetAccData(long lVal) override
    {
        ++hookCalls;
        lastChild = lVal;
        // Without this, a miss would still carry the name and role of the element found before.
        m_AccData.Clear();
        CPoint point = UnpackAccChild(lVal);
        ScreenToClient(&point);
        // PtInRect leaves out the right and bottom edges, so x = 20 belongs to Second alone and
        // the two rectangles never both match.
        static const CRect rects[] = {CRect(0, 0, 20, 20), CRect(20, 0, 40, 20)};
        static const wchar_t* names[] = {L"First", L"Second"};
        for (int i = 0; i < 2; ++i) {
            if (!rects[i].PtInRect(point))
                continue;
            m_AccData.m_nAccHit = 1;
            m_AccData.m_strAccName = names[i];
            m_AccData.m_nAccRole = ROLE_SYSTEM_PUSHBUTTON;
            m_AccData.m_bAccState = STATE_SYSTEM_FOCUSABLE;
            m_AccData.m_strAccDefAction = L"Press";
            m_AccData.m_strAccHelp = L"element help";
            CRect screen = rects[i];
            // Locations are reported in screen coordinates, so the client rectangle is converted
            // back.
            ClientToScreen(&screen);
            m_AccData.m_rectAccLocation = screen;
        }
        return TRUE;
    }
    int hookCalls = 0;
    long lastChild = -1;
};

// A reference to the shared helper, giving it a short name for the many child ids below.
VARIANT (&I4)(long) = uitest::IntVariant;

// Builds an id of the wrong variant type to test how each method treats it. The integer shares
// storage with the string pointer, so this variant must never go to VariantClear, which would free
// the number as a BSTR.
VARIANT Foreign(long value)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BSTR;
    v.lVal = value;  // only the integer field is looked at
    return v;
}

// Gives each test a fresh window, 100 by 30, inside a hidden popup, with the accessibility switch
// on. As the window is new, no accessibility object has been handed out when a test starts.
class AccessibleWnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::CoInitialize(nullptr);
        DARAGlobals().m_bAccessibilitySupport = TRUE;
        // A fatal failure here skips the test body, but TearDown still runs, so the global switch
        // is put back.
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_POPUP, CRect(100, 100, 400, 300),
                                      nullptr, 0));
        ASSERT_TRUE(m_wnd.Create(nullptr, L"Bar title", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), &m_parent, 7));
        // m_origin starts at (0, 0), so this turns it into the screen position of the client
        // corner: 100 + 10 = 110 on both axes, as neither window has a border.
        m_wnd.ClientToScreen(&m_origin);
    }
    void TearDown() override
    {
        // The windows go before COM is uninitialized, and the child before its parent.
        m_wnd.DestroyWindow();
        m_parent.DestroyWindow();
        // The switch is global and would otherwise stay on for later tests.
        DARAGlobals().m_bAccessibilitySupport = FALSE;
        ::CoUninitialize();
    }
    // Gives the id of the element at a client point. For (25, 5) the screen point is (135, 115),
    // packed as 0x00730087 with y in the high word.
    long ChildAt(int clientX, int clientY) const
    {
        return CDARAWnd::PackAccChild(m_origin.x + clientX, m_origin.y + clientY);
    }
    CWnd m_parent;
    TwoButtonWnd m_wnd;
    CPoint m_origin{0, 0};
};

// Takes over the string and frees it, so the caller must not use the pointer afterwards. Null
// becomes a visible marker, which keeps it apart from an empty string.
std::wstring Take(BSTR text)
{
    std::wstring result = text ? text : L"<null>";
    ::SysFreeString(text);
    return result;
}

}  // namespace

TEST_F(AccessibleWnd, GetObjectFollowsTheSwitchAndTheCompatibilityQuery)
{
    DARAGlobals().m_bAccessibilitySupport = FALSE;
    EXPECT_EQ(0, m_wnd.SendMessage(WM_GETOBJECT, 0, OBJID_CLIENT));
    // With the switch off the request must not even create the standard object.
    EXPECT_EQ(nullptr, m_wnd.m_pStdObject);

    DARAGlobals().m_bAccessibilitySupport = TRUE;
    IAccessible* accessible = nullptr;
    // Asks as an outside client would: the system sends WM_GETOBJECT to the window and turns the
    // reply into an interface pointer, which the test must release.
    ASSERT_EQ(S_OK, ::AccessibleObjectFromWindow(m_wnd.m_hWnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                 reinterpret_cast<void**>(&accessible)));
    ASSERT_NE(nullptr, accessible);
    EXPECT_EQ(m_wnd.GetInterface(&__uuidof(IAccessible)), reinterpret_cast<LPUNKNOWN>(m_wnd.m_pStdObject));

    // Through the system's object: the window's own answers.
    VARIANT role;
    ASSERT_EQ(S_OK, accessible->get_accRole(I4(CHILDID_SELF), &role));
    EXPECT_EQ(ROLE_SYSTEM_TOOLBAR, role.lVal);
    BSTR help = nullptr;
    ASSERT_EQ(S_OK, accessible->get_accHelp(I4(CHILDID_SELF), &help));
    EXPECT_EQ(L"ControlPane", Take(help));
    accessible->Release();
}

TEST_F(AccessibleWnd, IncompatibleWindowLeavesTheSystemObject)
{
    class Refusing : public CDARAWnd {
    public:
        BOOL IsAccessibilityCompatible() override { return FALSE; }
    } refusing;
    ASSERT_TRUE(refusing.Create(nullptr, L"r", WS_CHILD, CRect(0, 0, 10, 10), &m_parent, 8));
    // The fixture has the switch on, so the 0 comes from the override's refusal alone.
    EXPECT_EQ(0, refusing.SendMessage(WM_GETOBJECT, 0, OBJID_CLIENT));
    refusing.DestroyWindow();
}

TEST_F(AccessibleWnd, HitTestPacksThePointAndAnswersSelfWhereNothingIs)
{
    struct Case {
        int x, y;
        bool hit;
    };
    // The first two points fall in First and Second; (60, 10) is inside the window but right of
    // both rectangles, so the window itself answers.
    const Case cases[] = {{5, 5, true}, {25, 5, true}, {60, 10, false}};
    for (const Case& c : cases) {
        VARIANT child;
        ASSERT_EQ(S_OK, m_wnd.accHitTest(m_origin.x + c.x, m_origin.y + c.y, &child));
        EXPECT_EQ(VT_I4, child.vt);
        EXPECT_EQ(c.hit ? ChildAt(c.x, c.y) : CHILDID_SELF, child.lVal) << c.x << "," << c.y;
    }
    // Negative coordinates keep their low 16 bits.
    EXPECT_EQ(0xFFFEFFFF, static_cast<ULONG>(CDARAWnd::PackAccChild(-1, -2)));
    // Unpacking must extend the sign of each word, or points on a monitor left of or above the
    // primary one would come back as large positive numbers.
    EXPECT_EQ(CPoint(-1, -2), CDARAWnd::UnpackAccChild(CDARAWnd::PackAccChild(-1, -2)));
}

TEST_F(AccessibleWnd, AnswersForSelfChildAndOther)
{
    const long second = ChildAt(25, 5);
    BSTR text = nullptr;
    ASSERT_EQ(S_OK, m_wnd.get_accName(I4(CHILDID_SELF), &text));
    EXPECT_EQ(L"Bar title", Take(text));
    ASSERT_EQ(S_OK, m_wnd.get_accName(I4(second), &text));
    EXPECT_EQ(L"Second", Take(text));
    // The id reaches the hook unchanged, so the hook can unpack the point from it.
    EXPECT_EQ(second, m_wnd.lastChild);
    EXPECT_EQ(S_FALSE, m_wnd.get_accName(I4(-5), &text));

    // Help of the window itself stays "ControlPane" though elements have theirs.
    ASSERT_EQ(S_OK, m_wnd.get_accHelp(I4(second), &text));
    EXPECT_EQ(L"element help", Take(text));
    ASSERT_EQ(S_OK, m_wnd.get_accHelp(I4(CHILDID_SELF), &text));
    EXPECT_EQ(L"ControlPane", Take(text));

    // An element with an empty string gives S_FALSE and no string.
    text = nullptr;
    // The hook sets no value, so the string is empty. The pointer was nulled first so that the
    // next check can tell that nothing was written.
    EXPECT_EQ(S_FALSE, m_wnd.get_accValue(I4(second), &text));
    EXPECT_EQ(nullptr, text);
    ASSERT_EQ(S_OK, m_wnd.get_accDefaultAction(I4(second), &text));
    EXPECT_EQ(L"Press", Take(text));
    EXPECT_EQ(S_FALSE, m_wnd.get_accDefaultAction(I4(CHILDID_SELF), &text));
    // Unlike the default action, the window's own shortcut succeeds with an empty string; Take
    // would show a null differently.
    ASSERT_EQ(S_OK, m_wnd.get_accKeyboardShortcut(I4(CHILDID_SELF), &text));
    EXPECT_EQ(L"", Take(text));

    struct RoleCase {
        VARIANT child;
        HRESULT hr;
        long role;
    };
    // The rows share one window, whose m_AccData outlives each call, so keep their order: -3 and
    // Foreign(0) come after the lookup of a real button and expect its role.
    const RoleCase roles[] = {{I4(CHILDID_SELF), S_OK, ROLE_SYSTEM_TOOLBAR},
                              {I4(second), S_OK, ROLE_SYSTEM_PUSHBUTTON},
                              {I4(-3), S_OK, ROLE_SYSTEM_PUSHBUTTON},
                              {Foreign(0), S_OK, ROLE_SYSTEM_PUSHBUTTON},
                              {Foreign(9), E_INVALIDARG, 0}};
    for (const RoleCase& c : roles) {
        VARIANT role;
        ::VariantInit(&role);
        EXPECT_EQ(c.hr, m_wnd.get_accRole(c.child, &role));
        // A rejected id promises no role, so the output is compared only on success.
        if (c.hr == S_OK) {
            EXPECT_EQ(c.role, role.lVal);
        }
    }

    VARIANT state;
    ASSERT_EQ(S_OK, m_wnd.get_accState(I4(CHILDID_SELF), &state));
    EXPECT_EQ(STATE_SYSTEM_DEFAULT, state.lVal);
    ASSERT_EQ(S_OK, m_wnd.get_accState(I4(second), &state));
    EXPECT_EQ(STATE_SYSTEM_FOCUSABLE, state.lVal);
    // State is stricter than role: a negative id is refused here, while -3 got a role above.
    EXPECT_EQ(E_INVALIDARG, m_wnd.get_accState(I4(-1), &state));

    long count = -1;
    ASSERT_EQ(S_OK, m_wnd.get_accChildCount(&count));
    // The two elements are not counted as children; clients reach them through the ids that hit
    // testing returns.
    EXPECT_EQ(0, count);
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, m_wnd.get_accFocus(&state));
    // The id 0 is CHILDID_SELF and valid, so the null output pointer alone causes the refusal.
    EXPECT_EQ(E_INVALIDARG, m_wnd.get_accName(I4(0), nullptr));
    // A foreign variant with a value: names answer it as another element,
    // help rejects it.
    EXPECT_EQ(S_FALSE, m_wnd.get_accName(Foreign(4), &text));
    EXPECT_EQ(E_INVALIDARG, m_wnd.get_accHelp(Foreign(4), &text));
}

TEST_F(AccessibleWnd, LocationOfTheWindowAndOfAnElement)
{
    long x = -1, y = -1, w = -1, h = -1;
    ASSERT_EQ(S_OK, m_wnd.accLocation(&x, &y, &w, &h, I4(CHILDID_SELF)));
    EXPECT_EQ(m_origin.x, x);
    EXPECT_EQ(m_origin.y, y);
    // Width is 110 - 10 and height 40 - 10, from the rectangle given in SetUp.
    EXPECT_EQ(100, w);
    EXPECT_EQ(30, h);

    ASSERT_EQ(S_OK, m_wnd.accLocation(&x, &y, &w, &h, I4(ChildAt(25, 5))));
    // Second starts 20 pixels into the client area, and the hook has already converted its
    // rectangle to the screen.
    EXPECT_EQ(m_origin.x + 20, x);
    EXPECT_EQ(20, w);

    // Another element: nothing written.
    x = -7;
    // The call succeeds without an answer, so a caller cannot rely on S_OK to mean that the
    // outputs were filled; the -7 shows they were not.
    ASSERT_EQ(S_OK, m_wnd.accLocation(&x, &y, &w, &h, I4(-2)));
    EXPECT_EQ(-7, x);
    EXPECT_EQ(E_INVALIDARG, m_wnd.accLocation(&x, nullptr, &w, &h, I4(CHILDID_SELF)));
}

TEST_F(AccessibleWnd, SelectAndChildNeedTheHandedOutObject)
{
    // These two checks must come before WM_GETOBJECT is sent, because that message creates the
    // object both methods need.
    EXPECT_EQ(E_INVALIDARG, m_wnd.accSelect(SELFLAG_TAKEFOCUS, I4(CHILDID_SELF)));
    IDispatch* child = nullptr;
    EXPECT_EQ(E_INVALIDARG, m_wnd.get_accChild(I4(CHILDID_SELF), &child));

    LRESULT result = m_wnd.SendMessage(WM_GETOBJECT, 0, OBJID_CLIENT);
    // Zero would mean no object and a negative value a failed HRESULT, so only a positive result
    // may be passed on.
    ASSERT_GT(result, 0);
    IAccessible* accessible = nullptr;
    ASSERT_EQ(S_OK, ::ObjectFromLresult(result, __uuidof(IAccessible), 0, reinterpret_cast<void**>(&accessible)));
    // Drops the client's reference; the window still holds its object, as the next calls show.
    accessible->Release();

    // The id 3 names no separate object: the window's own one comes back, with a reference for the
    // caller to release.
    ASSERT_EQ(S_OK, m_wnd.get_accChild(I4(3), &child));
    EXPECT_EQ(static_cast<IDispatch*>(m_wnd.m_pStdObject), child);
    child->Release();
    // The object handed out is the window's own: selecting must not loop.
    EXPECT_EQ(S_FALSE, m_wnd.accSelect(SELFLAG_TAKEFOCUS, I4(CHILDID_SELF)));
}

TEST_F(AccessibleWnd, ParentIsTheHostsClientObject)
{
    IDispatch* parent = nullptr;
    // The parent is a plain CWnd, so the object comes from the system's standard support, not from
    // a CDARAWnd.
    ASSERT_EQ(S_OK, m_wnd.get_accParent(&parent));
    ASSERT_NE(nullptr, parent);
    parent->Release();

    // A popup without an owner has no parent to ask, which gives the error.
    CDARAWnd orphan;
    ASSERT_TRUE(orphan.CreateEx(0, AfxRegisterWndClass(0), L"o", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(E_INVALIDARG, orphan.get_accParent(&parent));
    orphan.DestroyWindow();
}

TEST_F(AccessibleWnd, LookMarksFollowTheRegisteredMessages)
{
    struct Case {
        UINT message;
        WPARAM value;
        // A pointer to member lets one loop check a different mark in each row.
        BOOL CDARAWnd::*mark;
    };
    // Each mark is set and then cleared on the same window, so the 0 rows prove that the message
    // turns it off again.
    const Case cases[] = {{VUZU_ONSETCONTROLVMMODE, 1, &CDARAWnd::m_bVisualManagerStyle},
                          {VUZU_ONSETCONTROLVMMODE, 0, &CDARAWnd::m_bVisualManagerStyle},
                          {VUZU_ONSETCONTROLAERO, 1, &CDARAWnd::m_bOnGlass},
                          {VUZU_ONSETCONTROLAERO, 0, &CDARAWnd::m_bOnGlass}};
    // RegisterWindowMessage gives 0 on failure, which would make the loop send WM_NULL and change
    // no mark.
    EXPECT_NE(0u, VUZU_ONSETCONTROLVMMODE);
    for (const Case& c : cases) {
        EXPECT_EQ(0, m_wnd.SendMessage(c.message, c.value, 0));
        EXPECT_EQ(static_cast<BOOL>(c.value), m_wnd.*c.mark);
    }
}

TEST(AccessibleFactory, IsListedWithItsProgId)
{
    EXPECT_STREQ(L"DARAOleAcc.DARAPopupMenuAcc2", CDARAWnd::factory.GetProgID());
    // Written out here, not taken from the factory, so that a changed class id fails the test;
    // clients find a COM class by this exact value.
    const GUID expected = {0xD4082021, 0x53DE, 0x4F13, {0x83, 0x34, 0x7D, 0x5D, 0x70, 0xD5, 0x0E, 0xC1}};
    EXPECT_TRUE(IsEqualGUID(expected, CDARAWnd::factory.GetClassID()));
}
