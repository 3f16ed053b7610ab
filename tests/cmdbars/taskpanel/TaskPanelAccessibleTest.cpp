// The task panel's accessibility view, asked as a screen reader would: from
// the window (WM_GETOBJECT), then child by child.
#include "cmdbars/taskpanel/TaskPanel.h"

#include "AccVariant.h"

#include <gtest/gtest.h>

#include <oleacc.h>

namespace {

// A parent window for the panel that counts the item clicks it is told about. Proc finds its
// object through a pointer kept in the window's user data, so the object has to stay at one
// address for as long as the window exists.
class AccessibleHost {
public:
    AccessibleHost()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &AccessibleHost::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"AccessibleTestHost";
        ::RegisterClassW(&wc);
        // Each test builds a new host, so after the first one the class name is already registered
        // and registering it again fails. That result can be ignored, because creation goes by the
        // name and the class stays in place until the process ends. The last argument, this, is
        // what Proc receives in WM_NCCREATE.
        hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr,
                                 wc.hInstance, this);
    }
    ~AccessibleHost() { ::DestroyWindow(hwnd); }
    HWND hwnd;
    int clicks = 0;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // A top-level window gets a message or two before WM_NCCREATE. The user data is still zero
        // for those, which is why self is tested before use.
        if (message == WM_NCCREATE)
            ::SetWindowLongPtrW(h, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<AccessibleHost*>(::GetWindowLongPtrW(h, GWLP_USERDATA));
        if (self && message == WM_TASKPANEL_NOTIFY && wParam == TPN_ITEMCLICK)
            self->clicks++;
        return ::DefWindowProcW(h, message, wParam, lParam);
    }
};

VARIANT (&Child)(long) = uitest::IntVariant;

// Gives the name as a CString and frees the BSTR. The HRESULT is dropped, so an object that
// refuses the id and leaves the pointer null reads as an empty string, just like an object with an
// empty name.
CString Name(IAccessible* object, long id = CHILDID_SELF)
{
    BSTR name = nullptr;
    object->get_accName(Child(id), &name);
    CString text(name);
    ::SysFreeString(name);
    return text;
}

long State(IAccessible* object)
{
    VARIANT state;
    object->get_accState(Child(CHILDID_SELF), &state);
    return state.lVal;
}

// Returns the child with one reference that the caller must release, or null when the parent
// refuses the id or hands out nothing.
IAccessible* ChildObject(IAccessible* parent, long id)
{
    IDispatch* dispatch = nullptr;
    if (FAILED(parent->get_accChild(Child(id), &dispatch)) || !dispatch)
        return nullptr;
    IAccessible* child = nullptr;
    dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&child));
    // QueryInterface has added its own reference for the IAccessible pointer, so the one that came
    // with the IDispatch can go.
    dispatch->Release();
    return child;
}

struct AccessibleFixture : ::testing::Test {
    AccessibleFixture()
    {
        panel.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 250, 250), CWnd::FromHandle(host.hwnd), 1);
        panel.SetWindowText(L"Saving");
        panel.SetAnimation(1);
        group = panel.AddGroup(0, -1);
        group->SetCaption(L"Status");
        line = group->AddTextItem(L"12 items");
        link = group->AddLinkItem(0, -1);
        link->SetCaption(L"Open the log");
        link->SetTooltip(L"Shows the log");
        // Comes after the last item and caption, since the location and hit tests read the
        // rectangles that the layout gives.
        panel.Reposition(FALSE);
    }
    // Declared before the panel, so it is built first and destroyed last: the parent window exists
    // for the panel's whole life.
    AccessibleHost host;
    CTKPTaskPanel panel;
    CTKPTaskPanelGroup* group = nullptr;
    CTKPTaskPanelGroupItem* line = nullptr;
    CTKPTaskPanelGroupItem* link = nullptr;
};

TEST_F(AccessibleFixture, TheWindowAnswersWithTheOutlineOfGroupsAndItems)
{
    IAccessible* root = nullptr;
    ASSERT_EQ(::AccessibleObjectFromWindow(panel.GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                           reinterpret_cast<void**>(&root)),
              S_OK);
    ASSERT_NE(root, nullptr);
    VARIANT role;
    root->get_accRole(Child(CHILDID_SELF), &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_OUTLINE);
    EXPECT_EQ(Name(root), L"Saving");
    long count = 0;
    EXPECT_EQ(root->get_accChildCount(&count), S_OK);
    // The outline is flat: the group is child 1, its text line child 2 and its link child 3. That
    // makes 0 and 4 the nearest ids outside the valid range, and a further item in the fixture
    // would shift these numbers.
    EXPECT_EQ(count, 3);
    IDispatch* none = nullptr;
    EXPECT_EQ(root->get_accChild(Child(0), &none), E_INVALIDARG);
    EXPECT_EQ(root->get_accChild(Child(4), &none), E_INVALIDARG);

    IAccessible* groupObject = ChildObject(root, 1);
    ASSERT_NE(groupObject, nullptr);
    EXPECT_EQ(Name(groupObject), L"Status");
    // The fixture never expands the group, so this is the state a new group starts with.
    EXPECT_TRUE(State(groupObject) & STATE_SYSTEM_EXPANDED);
    IAccessible* linkObject = ChildObject(root, 3);
    ASSERT_NE(linkObject, nullptr);
    EXPECT_EQ(Name(linkObject), L"Open the log");
    BSTR description = nullptr;
    linkObject->get_accDescription(Child(CHILDID_SELF), &description);
    EXPECT_STREQ(description, L"Shows the log");
    ::SysFreeString(description);
    EXPECT_TRUE(State(linkObject) & STATE_SYSTEM_SELECTABLE);
    EXPECT_EQ(Name(linkObject, 1), L"");  // only child 0 (self) is valid
    // Groups and items have no children to count or hand out.
    for (IAccessible* object : {groupObject, linkObject}) {
        long children = -1;
        EXPECT_EQ(object->get_accChildCount(&children), E_NOTIMPL);
        IDispatch* child = nullptr;
        EXPECT_EQ(object->get_accChild(Child(1), &child), E_NOTIMPL);
        // Still null after the refusal, so there is no reference to release.
        EXPECT_EQ(child, nullptr);
    }
    groupObject->Release();
    linkObject->Release();
    root->Release();
}

TEST_F(AccessibleFixture, DefaultActionsClickAndFocus)
{
    // Used without a Release, unlike the pointers from ChildObject: GetAccessible lends the
    // object's own interface.
    IAccessible* object = link->GetAccessible();
    BSTR action = nullptr;
    object->get_accDefaultAction(Child(CHILDID_SELF), &action);
    EXPECT_STREQ(action, L"Click");
    ::SysFreeString(action);
    // One call has two effects to check: the host is notified exactly once, and the link becomes
    // the focused item, which its state flags then repeat.
    EXPECT_EQ(object->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
    EXPECT_EQ(host.clicks, 1);
    EXPECT_EQ(panel.GetFocusedItem(), link);
    EXPECT_TRUE(State(object) & STATE_SYSTEM_FOCUSED);
    // A location inside the panel window, the size of the item.
    long x, y, w, h;
    object->accLocation(&x, &y, &w, &h, Child(CHILDID_SELF));
    EXPECT_EQ(w, link->GetItemRect().Width());
    EXPECT_EQ(h, link->GetItemRect().Height());
    // Hit testing the panel at the item's centre gives the item.
    VARIANT hit;
    ::VariantInit(&hit);
    // accLocation answers in screen coordinates and accHitTest expects them, so the centre is
    // passed on without conversion.
    EXPECT_EQ(panel.GetAccessible()->accHitTest(x + w / 2, y + h / 2, &hit), S_OK);
    // The type is settled before pdispVal is read, because that union member has a meaning only
    // for VT_DISPATCH. The variant owns a reference to the item, which VariantClear gives back.
    ASSERT_EQ(hit.vt, VT_DISPATCH);
    EXPECT_EQ(hit.pdispVal, static_cast<IDispatch*>(object));
    ::VariantClear(&hit);
}

TEST_F(AccessibleFixture, ObjectsOfRemovedItemsAnswerThatTheyAreGone)
{
    IAccessible* object = line->GetAccessible();
    // Keeps the object alive past Remove, so that the call below reaches a real object that has
    // lost its item.
    object->AddRef();
    line->Remove();
    BSTR name = nullptr;
    EXPECT_EQ(object->get_accName(Child(CHILDID_SELF), &name), CO_E_OBJNOTCONNECTED);
    object->Release();
}

}  // namespace

namespace {

// What a client that holds the object itself (its IUnknown or, with
// automation, its IDispatch) gets when it asks for IAccessible.
IAccessible* AccessibleOf(CCmdTarget* target)
{
    // GetInterface adds no reference, so there is nothing to release here. It only shows whether
    // the target offers COM interfaces at all.
    IUnknown* unknown = target->GetInterface(&IID_IUnknown);
    if (!unknown)
        return nullptr;
    IAccessible* accessible = nullptr;
    // This one does add a reference on success, and the caller must release it. On failure the
    // pointer stays null.
    target->ExternalQueryInterface(&IID_IAccessible, reinterpret_cast<void**>(&accessible));
    return accessible;
}

TEST_F(AccessibleFixture, TheObjectsThemselvesAnswerAndChildIdsMayComeByReference)
{
    struct Case {
        const char* name;
        CCmdTarget* target;
        IAccessible* expected;
    } cases[] = {
        {"panel", &panel, panel.GetAccessible()},
        {"group", group, group->GetAccessible()},
        {"link", link, link->GetAccessible()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IAccessible* accessible = AccessibleOf(c.target);
        ASSERT_NE(accessible, nullptr);
        // The same pointer is expected, not just an equal answer: both ways in must lead to one
        // interface of the same object.
        EXPECT_EQ(accessible, c.expected);
        accessible->Release();
    }
    // Child ids passed by reference, as some clients do, are read through.
    long self = CHILDID_SELF;
    VARIANT byReference{};
    // The variant carries the address of a long instead of its value, so self must outlive the
    // call. An object that took the variant's own bits for the id would see an address where 0 is
    // meant.
    byReference.vt = VT_BYREF | VT_I4;
    byReference.plVal = &self;
    BSTR name = nullptr;
    EXPECT_EQ(link->GetAccessible()->get_accName(byReference, &name), S_OK);
    EXPECT_STREQ(name, L"Open the log");
    ::SysFreeString(name);
    // The panel hands itself out as IDispatch too.
    IDispatch* dispatch = panel.GetIDispatch(FALSE);
    // Asked for with FALSE, the IDispatch comes without an added reference and is not released.
    // The pointer queried from it is a counted one and is.
    ASSERT_NE(dispatch, nullptr);
    IAccessible* fromDispatch = nullptr;
    EXPECT_EQ(dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&fromDispatch)), S_OK);
    EXPECT_EQ(fromDispatch, panel.GetAccessible());
    if (fromDispatch)
        fromDispatch->Release();
}

}  // namespace
