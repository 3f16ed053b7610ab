// The accessibility base: IAccessible calls reach the virtual operations,
// the defaults answer "not implemented" (focus and selection: S_FALSE), the
// reference count is the command target's, and child ids are read through
// references.
#include "cmdbars/common/Accessible.h"

#include "AccVariant.h"

#include <gtest/gtest.h>

namespace {

// Drives CTKPAccessible from both sides: small subclasses override a few operations, and the tests
// call them through the COM pointer that GetAccessible returns. Named keeps the child id it was
// asked about, so a test can see what crossed the interface, and it hands out a command target
// that a test can set. Once that target is set, AddRef, Release and QueryInterface on the
// accessible pointer act on the target's count and lookup, so target and object have to be taken
// apart in the right order.
class Named : public CTKPAccessible {
public:
    HRESULT AccGetName(VARIANT child, BSTR* name) override
    {
        m_lastChild = GetChildId(child);
        *name = ::SysAllocString(L"named");
        return S_OK;
    }
    CCmdTarget* AccGetTarget() override { return m_pTarget; }
    int m_lastChild = 0;
    CCmdTarget* m_pTarget = nullptr;
};

VARIANT (&I4)(long) = uitest::IntVariant;

TEST(Accessible, ChildIdsAreReadThroughReferences)
{
    long i4 = 9;
    short i2 = 7;
    VARIANT inner;
    ::VariantInit(&inner);
    inner.vt = VT_I2;
    inner.iVal = 7;
    // Only vt and the pointer are set, because a by-reference variant borrows its data. twoDeep
    // points to byRefVariant, which points to inner, so its 7 is reached through two VT_VARIANT
    // steps and a final VT_I2.
    VARIANT byRefVariant;
    byRefVariant.vt = VT_BYREF | VT_VARIANT;
    byRefVariant.pvarVal = &inner;
    VARIANT twoDeep;
    twoDeep.vt = VT_BYREF | VT_VARIANT;
    twoDeep.pvarVal = &byRefVariant;

    // The last two rows pair a by-reference type with a null pointer. The answer must be -1 and
    // not 0, since 0 is CHILDID_SELF and would name the object itself.
    struct Case {
        VARTYPE vt;
        void* ref;
        int expected;
    } refs[] = {
        {VT_BYREF | VT_I4, &i4, 9},
        {VT_BYREF | VT_I2, &i2, 7},
        {VT_BYREF | VT_I4, nullptr, -1},
        {VT_BYREF | VT_VARIANT, nullptr, -1},
    };
    for (const Case& c : refs) {
        VARIANT v;
        v.vt = c.vt;
        v.byref = c.ref;
        EXPECT_EQ(CTKPAccessible::GetChildId(v), c.expected) << c.vt;
    }
    EXPECT_EQ(CTKPAccessible::GetChildId(I4(3)), 3);
    EXPECT_EQ(CTKPAccessible::GetChildId(byRefVariant), 7);
    EXPECT_EQ(CTKPAccessible::GetChildId(twoDeep), 7);
    // A string is no child id, so it gives -1 as well. The null bstrVal leaves nothing to free.
    VARIANT text;
    text.vt = VT_BSTR;
    text.bstrVal = nullptr;
    EXPECT_EQ(CTKPAccessible::GetChildId(text), -1);
}

TEST(Accessible, InterfaceCallsReachTheOperationsAndDefaultsAnswerNotImplemented)
{
    Named object;
    IAccessible* acc = object.GetAccessible();
    BSTR name = nullptr;
    ASSERT_EQ(acc->get_accName(I4(4), &name), S_OK);
    EXPECT_STREQ(name, L"named");
    EXPECT_EQ(object.m_lastChild, 4);
    ::SysFreeString(name);

    VARIANT focus;
    ::VariantInit(&focus);
    EXPECT_EQ(acc->get_accFocus(&focus), S_FALSE);
    EXPECT_EQ(acc->get_accSelection(&focus), S_FALSE);
    BSTR value = nullptr;
    EXPECT_EQ(acc->get_accValue(I4(0), &value), E_NOTIMPL);
    long count = 0;
    EXPECT_EQ(acc->get_accChildCount(&count), E_NOTIMPL);
    EXPECT_EQ(acc->accDoDefaultAction(I4(0)), E_NOTIMPL);
    UINT typeInfos = 0;
    EXPECT_EQ(acc->GetTypeInfoCount(&typeInfos), E_NOTIMPL);

    // Named overrides the name, so checking the default of get_accName takes a class that
    // overrides nothing.
    class Bare : public CTKPAccessible {
    } bare;
    BSTR other = nullptr;
    EXPECT_EQ(bare.GetAccessible()->get_accName(I4(0), &other), E_NOTIMPL);
}

// A command target whose interface lookup answers for the accessibility
// interface, as the bars and controls do.
class AccessibleTarget : public CCmdTarget {
public:
    // Keeps a reference without owning it: the accessible object must outlive the target.
    explicit AccessibleTarget(CTKPAccessible& object) : m_object(object) {}
    LPUNKNOWN GetInterfaceHook(const void* iid) override { return m_object.GetAccessibleInterface(iid); }
    CTKPAccessible& m_object;
};

TEST(Accessible, ReferencesAndInterfacesAreTheCommandTargets)
{
    Named object;
    auto* target = new AccessibleTarget(object);  // count 1, deleted at 0
    object.m_pTarget = target;
    IAccessible* acc = object.GetAccessible();
    // From a count of 1, AddRef gives 2 and the QueryInterface below 3, read from the target's own
    // m_dwRef. The two releases then go through 2 back to 1, so the target stays alive.
    EXPECT_EQ(acc->AddRef(), 2u);
    IUnknown* unknown = nullptr;
    ASSERT_EQ(acc->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(unknown, static_cast<IUnknown*>(acc));
    EXPECT_EQ(target->m_dwRef, 3);
    EXPECT_EQ(unknown->Release(), 2u);
    EXPECT_EQ(acc->Release(), 1u);

    // The target's lookup decides: with automation on, its IDispatch is the
    // object's identity, the same IUnknown from either interface.
    target->EnableAutomation();
    IUnknown* fromAccessible = nullptr;
    IUnknown* fromTarget = nullptr;
    ASSERT_EQ(acc->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromAccessible)), S_OK);
    ASSERT_EQ(static_cast<HRESULT>(target->ExternalQueryInterface(&IID_IUnknown, reinterpret_cast<void**>(&fromTarget))),
              S_OK);
    EXPECT_EQ(fromAccessible, fromTarget);
    EXPECT_NE(fromAccessible, static_cast<IUnknown*>(acc));
    // Each successful QueryInterface added a reference to the target. These two, and the one held
    // by again, must be given back for m_dwRef to read 1 below.
    fromAccessible->Release();
    fromTarget->Release();
    IAccessible* again = nullptr;
    ASSERT_EQ(acc->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&again)), S_OK);
    EXPECT_EQ(again, acc);
    again->Release();
    EXPECT_EQ(target->m_dwRef, 1);
    // Cleared first, because InternalRelease takes the count from 1 to 0 and deletes the target,
    // while object lives until the end of the test and would keep a dangling pointer.
    object.m_pTarget = nullptr;
    target->InternalRelease();
}

TEST(Accessible, RunTimeFunctionsAreFoundByName)
{
    // WS_POPUP lets the window exist without a parent, and without WS_VISIBLE it stays hidden.
    HWND window = ::CreateWindowExW(0, L"STATIC", L"x", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    IAccessible* standard = nullptr;
    ASSERT_EQ(CTKPAccessible::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_WINDOW), IID_IAccessible,
                                                         reinterpret_cast<void**>(&standard)),
              S_OK);
    ASSERT_NE(standard, nullptr);
    standard->Release();
    ::DestroyWindow(window);
}

}  // namespace
