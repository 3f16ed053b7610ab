/*
 * Checks the COM helper classes against an object whose reference count can be read directly. Each
 * pointer operation is followed by a look at that count, so a missed or doubled AddRef or Release
 * shows at the step that caused it. Failures are tested in both styles, returned as an HRESULT or
 * raised as ComError. The string and variant helpers are checked for length, conversion, deep
 * copying and the state left behind by a move.
 */
#include "classlib/ComSupport.h"

#include <gtest/gtest.h>

namespace {

// An object that counts its references and refuses every interface but IUnknown.
class CountedObject : public IUnknown {
public:
    // Starts at 1 for the test's own hold on the object. Release only counts down and deletes
    // nothing, so the object can live on the stack and be inspected after the last smart pointer
    // has gone.
    ULONG m_refs = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
};

}  // namespace

TEST(ComSupport, FailedResultsAndNullPointersRaiseComError)
{
    // S_FALSE is a success code, so it is handed back instead of raised.
    EXPECT_EQ(S_FALSE, ThrowIfFailed(S_FALSE));
    try {
        ThrowIfFailed(E_ACCESSDENIED);
        ADD_FAILURE() << "no exception";
    } catch (const ComError& e) {
        EXPECT_EQ(E_ACCESSDENIED, e.Error());
        EXPECT_FALSE(e.ErrorMessage().IsEmpty());
    }
    ComPtr<IUnknown> empty;
    try {
        empty->AddRef();
        ADD_FAILURE() << "no exception";
    } catch (const ComError& e) {
        EXPECT_EQ(E_POINTER, e.Error());
    }
    // A code without a message text falls back to its eight hexadecimal digits.
    EXPECT_EQ(CString(L"Unknown error 0x8FFF1234"), ComError(static_cast<HRESULT>(0x8FFF1234)).ErrorMessage());
}

TEST(ComSupport, SmartPointerKeepsReferencesBalanced)
{
    CountedObject object;
    {
        ComPtr<IUnknown> a(&object);
        EXPECT_EQ(2u, object.m_refs);
        ComPtr<IUnknown> b = a;
        EXPECT_EQ(3u, object.m_refs);
        ComPtr<IUnknown> c = std::move(b);
        EXPECT_EQ(3u, object.m_refs);
        EXPECT_FALSE(b);
        // c already holds this object, so the assignment adds one reference and drops one; the
        // count stays at 3 (object, a, c).
        c = a;
        c = c;  // self-assignment keeps one reference
        EXPECT_EQ(3u, object.m_refs);
        ComPtr<IUnknown> d;
        EXPECT_EQ(S_OK, d.QueryFrom(&object, IID_IUnknown));
        EXPECT_EQ(4u, object.m_refs);
        ComPtr<IDispatch> dispatch;
        EXPECT_EQ(E_NOINTERFACE, dispatch.QueryFrom(&object, IID_IDispatch));
        EXPECT_FALSE(dispatch);
        // Assigning null releases what d held, taking the count from 4 back to 3.
        d = nullptr;
        EXPECT_EQ(3u, object.m_refs);

        // The raising forms.
        ComPtr<IUnknown> e = ComPtr<IUnknown>::Query(&object, IID_IUnknown);
        EXPECT_EQ(4u, object.m_refs);
        EXPECT_THROW(ComPtr<IDispatch>::Query(&object, IID_IDispatch), ComError);
        // A null source raises as well, so callers of this form need no separate null check.
        EXPECT_THROW(ComPtr<IDispatch>::Query(nullptr, IID_IDispatch), ComError);
        const CLSID unregistered = { 0x0badc0de, 0x1234, 0x5678, { 1, 2, 3, 4, 5, 6, 7, 8 } };
        try {
            ComPtr<IDispatch>::Create(unregistered, IID_IDispatch);
            ADD_FAILURE() << "no exception";
        } catch (const ComError& error) {
            EXPECT_TRUE(FAILED(error.Error()));
        }
        e.Reset();
        EXPECT_EQ(3u, object.m_refs);
    }
    EXPECT_EQ(1u, object.m_refs);
    {
        object.AddRef();
        // With false the constructor adds no reference. The count is 2 from the AddRef above, and
        // the destructor brings it back to 1.
        ComPtr<IUnknown> adopted(&object, false);  // takes over the reference just made
    }
    EXPECT_EQ(1u, object.m_refs);
}

TEST(ComSupport, BstrAndVariantHelpers)
{
    // The explicit length 3 keeps the embedded null; measured as a plain C string, the text would
    // end after "a".
    ComBstr text(CString(L"a\0b", 3));
    EXPECT_EQ(3u, text.Length());
    ComBstr copy = text;
    EXPECT_EQ(CString(L"a\0b", 3), copy.ToString());
    EXPECT_NE(text.Get(), copy.Get());
    ComBstr none;
    EXPECT_EQ(0u, none.Length());
    EXPECT_TRUE(none.ToString().IsEmpty());

    EXPECT_EQ(42, ComVariant(L"42").ToLong());
    // The argument is the result for text that is no number.
    EXPECT_EQ(-7, ComVariant(L"abc").ToLong(-7));
    EXPECT_EQ(CString(L"17"), ComVariant(17).ToString());
    EXPECT_EQ(VT_I2, ComVariant(short(1)).vt);
    EXPECT_EQ(VT_BOOL, ComVariant(true).vt);
    EXPECT_DOUBLE_EQ(39873.0, ComVariant(39873.0, VT_DATE).ToDate());
    EXPECT_TRUE(ComVariant().IsEmpty());
    EXPECT_FALSE(ComVariant().ToDispatch());

    ComVariant missing = ComVariant::Missing();
    EXPECT_EQ(VT_ERROR, missing.vt);
    EXPECT_EQ(DISP_E_PARAMNOTFOUND, missing.scode);

    ComVariant number(L"12");
    number.ChangeType(VT_I4);
    EXPECT_EQ(VT_I4, number.vt);
    EXPECT_EQ(12, number.lVal);
    ComVariant word(L"twelve");
    EXPECT_THROW(word.ChangeType(VT_I4), ComError);

    ComVariant moved = std::move(number);
    // The moved-from variant must be empty, or both destructors would clear the same value.
    EXPECT_EQ(VT_EMPTY, number.vt);
    EXPECT_EQ(12, moved.lVal);
}
