/*
 * Converts between a cell's stored fraction and the percent text the user sees and types.
 * FormatItem reads the value through ReadValue and multiplies it by 100; ApplyEditorText strips a
 * trailing percent sign, parses the rest with ReadNumber, scales it by 0.01, limits it and stores
 * it. Both directions share m_varValue, and a failed read or parse leaves it unchanged.
 */
#include "officeui/controls/DARAGridPercentItem.h"

#include <cstdio>

IMPLEMENT_DYNCREATE(CDARAGridPercentItem, CDARAGridItem)

BOOL CDARAGridPercentItem::ReadValue(double& dblValue) const
{
    if (m_varValue.vt == VT_R8) {
        dblValue = m_varValue.dblVal;
        return TRUE;
    }
    // The conversion goes into a local variant, so reading leaves the stored value's type alone; a
    // VT_R8 result owns nothing that needs clearing.
    VARIANT converted;
    ::VariantInit(&converted);
    if (FAILED(::VariantChangeType(&converted, const_cast<COleVariant*>(&m_varValue), 0, VT_R8)))
        return FALSE;
    dblValue = converted.dblVal;
    return TRUE;
}

CString CDARAGridPercentItem::FormatItem()
{
    // Painting asks for this text: a value that is no number shows nothing
    // rather than raising an error through the paint handler.
    double value = 0;
    if (!ReadValue(value))
        return CString();
    const int decimals = std::min(std::max(m_nDecimals, 0), 8);
    // Index 2 is the precision digit, a single character, hence the clamp to 0..8: with two
    // decimals the format becomes "%.2f %%" and 0.256 shows as "25.60 %".
    wchar_t format[] = L"%.1f %%";
    format[2] = static_cast<wchar_t>(L'0' + decimals);
    CString text;
    text.Format(format, value * 100.0);
    return text;
}

BOOL CDARAGridPercentItem::ReadNumber(LPCWSTR lpszText, double& dblValue)
{
    BOOL signAllowed = TRUE, negative = FALSE, separatorSeen = FALSE;
    int digits = 0, fractionDigits = 0, exponent = 0;
    double value = 0;
    for (const wchar_t* p = lpszText ? lpszText : L""; *p; ++p) {
        const wchar_t ch = *p;
        if (ch == L' ')
            continue;
        if ((ch == L'+' || ch == L'-') && signAllowed) {
            negative = ch == L'-';
            signAllowed = FALSE;
        } else if ((ch == L'.' || ch == L',') && !separatorSeen) {
            separatorSeen = TRUE;
            fractionDigits = 0;
            signAllowed = FALSE;
        } else if (ch >= L'0' && ch <= L'9') {
            // Leading zeros do not count towards the 15 significant digits.
            if (value != 0 || digits == 0)
                ++digits;
            signAllowed = FALSE;
            if (digits < 15) {
                value = value * 10 + (ch - L'0');
                if (separatorSeen)
                    ++fractionDigits;
            } else if (!separatorSeen) {
                ++exponent;
            }
        } else {
            return FALSE;
        }
    }
    if (digits == 0)
        return FALSE;
    // The digits were gathered as one whole number, so the decimal places are applied here: "12,5"
    // leaves value 125 and one fraction digit, so exponent -1 gives 12.5.
    exponent -= fractionDigits;
    for (; exponent > 0; --exponent) {
        // Above a tenth of the largest double, another factor of ten would overflow to infinity,
        // so the text is refused.
        if (value > 1.7976931348623158e307)
            return FALSE;
        value *= 10;
    }
    for (; exponent < 0; ++exponent)
        value *= 0.1;
    dblValue = negative ? -value : value;
    return TRUE;
}

BOOL CDARAGridPercentItem::ApplyEditorText()
{
    if (!m_pWndInPlace || !m_pWndInPlace->GetSafeHwnd())
        return FALSE;
    double oldValue = 0;
    const BOOL hadValue = ReadValue(oldValue);

    CString text;
    m_pWndInPlace->GetWindowText(text);
    text.TrimRight(L" %");
    double number = 0;
    if (!ReadNumber(text, number))
        return FALSE;
    double value = number * 0.01;
    // A negative percentage is refused rather than silently ignored.
    if (value < 0)
        return FALSE;
    const double limit = m_dblMaximum < 0 ? 0 : m_dblMaximum;
    if (value > limit)
        value = limit;

    if (CanStoreValue())
        m_varValue = COleVariant(value);
    // The limited value is what counts: with a maximum of 1.0, typing 150 over a stored 1.0
    // reports no change.
    if (!hadValue || value != oldValue)
        ReportChange();
    return TRUE;
}
