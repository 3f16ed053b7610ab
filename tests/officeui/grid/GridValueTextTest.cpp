// Cell values to text and back, by VARIANT type, and their order.
#include "officeui/grid/DARAGridValueText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sets only the type. The caller fills the matching field before the value is read.
VARIANT Make(VARTYPE vt)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = vt;
    return v;
}

// The type set beforehand tells the parser what to produce. A VT_BSTR value starts with an
// allocated string, and the caller must clear the result. L"True" is the caption that stands for
// true.
VARIANT Parsed(VARTYPE vt, LPCWSTR text, BOOL* ok)
{
    VARIANT v = Make(vt);
    if (vt == VT_BSTR)
        v.bstrVal = ::SysAllocString(L"");
    *ok = DARAGridParseValue(v, text, L"True");
    return v;
}

// The user's locale is pinned by the test runner; expected texts of the
// locale-dependent types come from the same platform calls.
CString PlatformDateText(DATE date)
{
    // The platform allocates this string, so it is copied into a CString and then freed.
    BSTR text = nullptr;
    ::VarBstrFromDate(date, LOCALE_USER_DEFAULT, 0, &text);
    CString out(text);
    ::SysFreeString(text);
    return out;
}

}  // namespace

TEST(GridValueText, FormatsEachType)
{
    struct Case {
        VARTYPE vt;
        // A 64-bit value holds both -32768 and 4294967295, so one table serves the signed and
        // unsigned types.
        long long value;
        LPCWSTR text;
    } const cases[] = {
        {VT_I2, -32768, L"-32768"}, {VT_I4, -7, L"-7"}, {VT_INT, 123456, L"123456"}, {VT_UI1, 255, L"255"},
        {VT_UI2, 65535, L"65535"},  {VT_UI4, 4294967295LL, L"4294967295"},         {VT_UINT, 3000000000LL, L"3000000000"},
    };
    for (const Case& c : cases) {
        VARIANT v = Make(c.vt);
        switch (c.vt) {
        case VT_I2: v.iVal = static_cast<SHORT>(c.value); break;
        case VT_I4: v.lVal = static_cast<LONG>(c.value); break;
        case VT_INT: v.intVal = static_cast<INT>(c.value); break;
        case VT_UI1: v.bVal = static_cast<BYTE>(c.value); break;
        case VT_UI2: v.uiVal = static_cast<USHORT>(c.value); break;
        // Serves VT_UI4 and VT_UINT, whose 32-bit fields share the same place in the union.
        default: v.ulVal = static_cast<ULONG>(c.value); break;
        }
        CString text;
        EXPECT_TRUE(DARAGridFormatValue(v, L"Yes", L"No", text)) << c.vt;
        EXPECT_EQ(CString(c.text), text) << c.vt;
    }
    VARIANT r8 = Make(VT_R8);
    // 2.5 here and 0.25 below are exact in binary, so the six decimals expected carry no rounding
    // error.
    r8.dblVal = 2.5;
    VARIANT r4 = Make(VT_R4);
    r4.fltVal = 0.25f;
    VARIANT b = Make(VT_BOOL);
    b.boolVal = VARIANT_TRUE;
    VARIANT empty = Make(VT_EMPTY);
    CString text;
    DARAGridFormatValue(r8, L"Yes", L"No", text);
    EXPECT_EQ(CString(L"2.500000"), text);
    DARAGridFormatValue(r4, L"Yes", L"No", text);
    EXPECT_EQ(CString(L"0.250000"), text);
    DARAGridFormatValue(b, L"Yes", L"No", text);
    EXPECT_EQ(CString(L"Yes"), text);
    b.boolVal = VARIANT_FALSE;
    DARAGridFormatValue(b, L"Yes", L"No", text);
    EXPECT_EQ(CString(L"No"), text);
    // An empty value is refused and the text is cleared as well: it still held "No" from the call
    // before.
    EXPECT_FALSE(DARAGridFormatValue(empty, L"Yes", L"No", text));
    EXPECT_EQ(CString(), text);
}

TEST(GridValueText, ParsesWithinTheTypesRangeAndRefusesTheRest)
{
    // Most entries sit on a type's limit or one step past it. Leading blanks are skipped and
    // letters after the digits are dropped, so "  -12abc" gives -12, and an empty text gives 0.
    // The twenty nines exceed even 64 bits and must be refused, not wrapped.
    struct Case {
        VARTYPE vt;
        LPCWSTR text;
        BOOL ok;
        long long value;
    } const cases[] = {
        {VT_I2, L"32767", TRUE, 32767},        {VT_I2, L"32768", FALSE, 0},        {VT_I2, L"-32769", FALSE, 0},
        {VT_I2, L"  -12abc", TRUE, -12},       {VT_I2, L"", TRUE, 0},              {VT_UI2, L"65535", TRUE, 65535},
        {VT_UI2, L"65536", FALSE, 0},          {VT_UI2, L"-1", FALSE, 0},          {VT_UI4, L"4294967295", TRUE, 4294967295LL},
        {VT_UI4, L"4294967296", FALSE, 0},     {VT_UI4, L"-1", FALSE, 0},          {VT_UI1, L"256", FALSE, 0},
        {VT_UI1, L"200", TRUE, 200},           {VT_I4, L"2147483648", FALSE, 0},   {VT_I4, L"-2147483648", TRUE, -2147483648LL},
        {VT_INT, L"99999999999999999999", FALSE, 0}, {VT_UINT, L"7", TRUE, 7},
    };
    for (const Case& c : cases) {
        BOOL ok = FALSE;
        VARIANT v = Parsed(c.vt, c.text, &ok);
        EXPECT_EQ(c.ok, ok) << c.vt << " case " << (&c - cases);
        // A refused text has no result to compare; its value column is only a filler.
        if (!ok || !c.ok)
            continue;
        long long got = 0;
        // Goes by the type that came back, which can differ from the one asked for: VT_INT returns
        // as VT_I4.
        switch (v.vt) {
        case VT_I2: got = v.iVal; break;
        case VT_I4: got = v.lVal; break;
        case VT_UI1: got = v.bVal; break;
        case VT_UI2: got = v.uiVal; break;
        default: got = v.ulVal; break;
        }
        EXPECT_EQ(c.value, got) << (&c - cases);
    }
    // A refused text leaves the value as it was.
    VARIANT v = Make(VT_UI2);
    // Cut down to 16 bits, 70000 would be 4464. Finding 40000 afterwards shows that nothing was
    // stored.
    v.uiVal = 40000;
    EXPECT_FALSE(DARAGridParseValue(v, L"70000", L"True"));
    EXPECT_EQ(40000, v.uiVal);
    // VT_INT is stored as VT_I4.
    BOOL ok = FALSE;
    EXPECT_EQ(VT_I4, Parsed(VT_INT, L"5", &ok).vt);
}

TEST(GridValueText, RealsBooleansAndTexts)
{
    BOOL ok = FALSE;
    VARIANT r = Parsed(VT_R8, L"1.25", &ok);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(1.25, r.dblVal);
    // An empty text is accepted as zero for a real number, whereas a date refuses it.
    EXPECT_DOUBLE_EQ(0.0, Parsed(VT_R8, L"", &ok).dblVal);
    EXPECT_TRUE(ok);
    Parsed(VT_R4, L"abc", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(VARIANT_TRUE, Parsed(VT_BOOL, L"True", &ok).boolVal);
    // Only the exact caption is true.
    EXPECT_EQ(VARIANT_FALSE, Parsed(VT_BOOL, L"true", &ok).boolVal);
    // The text is taken over unchanged, including the "<". The string belongs to this test, which
    // clears it below.
    VARIANT s = Parsed(VT_BSTR, L"a<b", &ok);
    EXPECT_STREQ(L"a<b", s.bstrVal);
    ::VariantClear(&s);
}

TEST(GridValueText, AnEditedDateIsParsedByThePlatform)
{
    // 2026-03-04 10:30: the text the grid shows parses back to the date.
    const DATE date = 46085.4375;
    // A DATE counts days, and its fraction is the time: 0.4375 of 24 hours is 10.5 hours, or
    // 10:30.
    VARIANT v = Make(VT_DATE);
    v.date = date;
    CString text;
    ASSERT_TRUE(DARAGridFormatValue(v, L"", L"", text));
    EXPECT_EQ(PlatformDateText(date), text);
    VARIANT edited = Make(VT_DATE);
    EXPECT_TRUE(DARAGridParseValue(edited, text, L"True"));
    // The tolerance is one second, 1/86400 of a day.
    EXPECT_NEAR(date, edited.date, 1.0 / 86400);
    EXPECT_FALSE(DARAGridParseValue(edited, L"FALSE", L"True"));
    EXPECT_FALSE(DARAGridParseValue(edited, L"", L"True"));
    // Both refused texts must leave the date parsed earlier in place.
    EXPECT_NEAR(date, edited.date, 1.0 / 86400);
}

TEST(GridValueText, CurrencyAndDecimalRoundTrip)
{
    VARIANT cy = Make(VT_CY);
    EXPECT_TRUE(DARAGridParseValue(cy, L"12.5", L"True"));
    // Currency is an integer in units of 1/10000, so 12.5 is stored as 125000.
    EXPECT_EQ(125000, cy.cyVal.int64);
    CString text;
    EXPECT_TRUE(DARAGridFormatValue(cy, L"", L"", text));
    VARIANT back = Make(VT_CY);
    EXPECT_TRUE(DARAGridParseValue(back, text, L"True"));
    // The stored integers are compared, because the text between them depends on the user's
    // locale.
    EXPECT_EQ(cy.cyVal.int64, back.cyVal.int64);
    VARIANT dec = Make(VT_DECIMAL);
    EXPECT_TRUE(DARAGridParseValue(dec, L"", L"True"));
    // A DECIMAL covers the whole VARIANT, its type field included, so storing one can overwrite
    // the type. This checks that it is still set afterwards.
    EXPECT_EQ(VT_DECIMAL, dec.vt);
    EXPECT_FALSE(DARAGridParseValue(dec, L"not a number", L"True"));
}

// As a signed 16-bit number 40000 would be -25536 and fall below 100; 3000000000 would likewise
// turn negative in 32 bits.
TEST(GridValueText, UnsignedValuesCompareAsUnsigned)
{
    struct Case {
        VARTYPE vt;
        ULONG a, b;
        int order;
    } const cases[] = {
        {VT_UI2, 40000, 100, 1}, {VT_UI2, 100, 40000, -1}, {VT_UI4, 3000000000UL, 5, 1},
        {VT_UINT, 5, 3000000000UL, -1}, {VT_UI1, 200, 200, 0},
    };
    for (const Case& c : cases) {
        VARIANT a = Make(c.vt), b = Make(c.vt);
        // Zeroes all 32 bits first, so the bytes beyond a narrower field hold nothing stray.
        a.ulVal = 0;
        b.ulVal = 0;
        if (c.vt == VT_UI2) {
            a.uiVal = static_cast<USHORT>(c.a);
            b.uiVal = static_cast<USHORT>(c.b);
        } else if (c.vt == VT_UI1) {
            a.bVal = static_cast<BYTE>(c.a);
            b.bVal = static_cast<BYTE>(c.b);
        } else {
            a.ulVal = c.a;
            b.ulVal = c.b;
        }
        // 99 is not a possible answer, so a comparison that reports success without setting the
        // order is caught.
        int order = 99;
        EXPECT_TRUE(DARAGridCompareValues(a, b, order));
        EXPECT_EQ(c.order, order) << c.vt << " " << c.a << " " << c.b;
    }
    VARIANT i4 = Make(VT_I4), bstr = Make(VT_BSTR);
    int order = 0;
    // A number and a text get no order here, so a caller has to check the result before using the
    // order.
    EXPECT_FALSE(DARAGridCompareValues(i4, bstr, order));
}
