/*
 * Moves values between a dialog's controls and the program's variables, one call per field, in the
 * direction m_bSaveAndValidate gives: true reads the controls, false fills them. The DDX functions
 * look up their control through PrepareCtrl or PrepareEditCtrl, which also record it as the last
 * one. The DDV checks act on a value already moved and rely on that record, so each must come
 * right after the DDX call for its field. Bad input shows a message and ends in Fail, which
 * throws: fields before it are already stored, later ones are not reached.
 */
#include "classlib/DataExchange.h"

#include "classlib/AfxRes.h"
#include "classlib/ControlsBasic.h"
#include "classlib/DialogTemplate.h"
#include "classlib/WinApp.h"
#include "classlib/Wnd.h"

#include <commctrl.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cwchar>
#include <cwctype>

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
{
}

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    // Recorded even when the lookup gives null. Clearing the edit flag matters because an earlier
    // edit box may have left it set.
    m_idLastControl = id;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND control = PrepareCtrl(id);
    // Set after the call, since PrepareCtrl clears it.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // Focus moves when reading, as then the user has something to correct. An id of zero means no
    // control to go back to.
    if (m_bSaveAndValidate && m_idLastControl) {
        HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl);
        if (control) {
            ::SetFocus(control);
            // Selects the whole entry, so that typing replaces it.
            if (m_bEditLastControl)
                ::SendMessageW(control, EM_SETSEL, 0, -1);
        }
    }
    // Control does not return from here, so callers need no return after Fail. The exception is
    // thrown by pointer and must be caught as one.
    throw new CUserException;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // The exchange may run many times over a dialog's life; an object that already has its window
    // is left alone.
    if (control.m_hWnd)
        return;
    HWND hwnd = dx->PrepareCtrl(id);
    // The take-over is tried first, and subclassing is the second choice when it declines.
    if (hwnd && GwTakeOverTemplateControl(hwnd, control))
        return;
    if (!hwnd || !control.SubclassWindow(hwnd))
        dx->Fail();  // no such control, or already some object's
}

namespace {

CString WindowText(HWND hwnd)
{
    CString text;
    int length = ::GetWindowTextLengthW(hwnd);
    if (length > 0) {
        ::GetWindowTextW(hwnd, text.GetBuffer(length), length + 1);
        // The reported length may exceed the text really copied, so the string's length is
        // measured again from the terminator.
        text.ReleaseBuffer();
    }
    return text;
}

void SetWindowTextIfChanged(HWND hwnd, LPCWSTR text)
{
    // Unchanged text is not set again: it would move the caret and flicker.
    if (WindowText(hwnd) != text)
        ::SetWindowTextW(hwnd, text);
}

// The whole text as a signed or unsigned 64-bit number; false for junk,
// an empty box or a value out of range.
bool ParseSigned(const CString& text, long long& value)
{
    const wchar_t* p = text.GetString();
    while (iswspace(*p))
        ++p;
    if (!*p)
        return false;
    wchar_t* end = nullptr;
    // wcstoll sets errno on failure but does not clear it, so an old error would otherwise reject
    // a good number.
    errno = 0;
    value = wcstoll(p, &end, 10);
    if (errno == ERANGE || end == p)
        return false;
    while (iswspace(*end))
        ++end;
    // Only spaces may follow the digits: "42 " passes, "42x" fails. value has been written by then
    // even when the answer is false, so callers parse into a local.
    return *end == 0;
}

bool ParseUnsigned(const CString& text, unsigned long long& value)
{
    const wchar_t* p = text.GetString();
    while (iswspace(*p))
        ++p;
    // wcstoull accepts a minus sign and wraps, turning "-1" into the largest 64-bit number, so the
    // sign is refused beforehand.
    if (!*p || *p == L'-')
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    value = wcstoull(p, &end, 10);
    if (errno == ERANGE || end == p)
        return false;
    while (iswspace(*end))
        ++end;
    return *end == 0;
}

template <class T>
void TextSigned(CDataExchange* dx, int id, T& value, long long minValue, long long maxValue, UINT prompt)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        long long parsed = 0;
        // Parsing in 64 bits and checking the limits before narrowing keeps the cast below exact:
        // for a short, "40000" parses but exceeds 32767 and gives the prompt. value is untouched
        // unless both tests pass.
        if (!ParseSigned(WindowText(control), parsed) || parsed < minValue || parsed > maxValue) {
            AfxMessageBox(prompt);
            dx->Fail();
        }
        value = static_cast<T>(parsed);
    } else {
        wchar_t text[32];
        swprintf(text, 32, L"%lld", static_cast<long long>(value));
        SetWindowTextIfChanged(control, text);
    }
}

template <class T>
void TextUnsigned(CDataExchange* dx, int id, T& value, unsigned long long maxValue, UINT prompt)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        unsigned long long parsed = 0;
        if (!ParseUnsigned(WindowText(control), parsed) || parsed > maxValue) {
            AfxMessageBox(prompt);
            dx->Fail();
        }
        value = static_cast<T>(parsed);
    } else {
        wchar_t text[32];
        // Widening also makes a BYTE print as a number and not as a character.
        swprintf(text, 32, L"%llu", static_cast<unsigned long long>(value));
        SetWindowTextIfChanged(control, text);
    }
}

template <class T>
void TextReal(CDataExchange* dx, int id, T& value, int digits)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        CString text = WindowText(control);
        const wchar_t* p = text.GetString();
        wchar_t* end = nullptr;
        double parsed = wcstod(p, &end);
        while (end && iswspace(*end))
            ++end;
        bool blank = true;
        for (const wchar_t* q = p; *q; ++q)
            blank &= iswspace(*q) != 0;
        // Blank text needs its own test: wcstod converts nothing and leaves end at the start, the
        // loop skips the spaces to the terminator, and "  " would pass as 0. The isfinite test
        // refuses "inf" and "nan" as well as numbers too large for a double.
        if (blank || !end || *end || !std::isfinite(parsed)) {
            AfxMessageBox(AFX_IDP_PARSE_REAL);
            dx->Fail();
        }
        value = static_cast<T>(parsed);
    } else {
        wchar_t text[64];
        // The digits are those the type can hold in decimal, 15 for double and 6 for float, so a
        // float of 0.1 shows as 0.1 and not 0.100000001.
        swprintf(text, 64, L"%.*g", digits, static_cast<double>(value));
        SetWindowTextIfChanged(control, text);
    }
}

// Fills the two limits into the prompt, shows it and throws through Fail, so it does not return.
void FailRange(CDataExchange* dx, UINT prompt, const wchar_t* low, const wchar_t* high)
{
    CString text;
    AfxFormatString2(text, prompt, low, high);
    AfxMessageBox(text, MB_ICONEXCLAMATION, prompt);
    dx->Fail();
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = WindowText(control);
    else
        SetWindowTextIfChanged(control, value);
}

// Each overload passes the limits of its own type, as the shared templates compare in 64 bits.
void DDX_Text(CDataExchange* dx, int id, int& value) { TextSigned(dx, id, value, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* dx, int id, long& value) { TextSigned(dx, id, value, LONG_MIN, LONG_MAX, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* dx, int id, short& value) { TextSigned(dx, id, value, SHRT_MIN, SHRT_MAX, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { TextUnsigned(dx, id, value, UINT_MAX, AFX_IDP_PARSE_UINT); }
void DDX_Text(CDataExchange* dx, int id, DWORD& value) { TextUnsigned(dx, id, value, 0xFFFFFFFFull, AFX_IDP_PARSE_UINT); }
void DDX_Text(CDataExchange* dx, int id, BYTE& value) { TextUnsigned(dx, id, value, 255, AFX_IDP_PARSE_BYTE); }
void DDX_Text(CDataExchange* dx, int id, double& value) { TextReal(dx, id, value, 15); }
void DDX_Text(CDataExchange* dx, int id, float& value) { TextReal(dx, id, value, 6); }

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
    } else {
        // value is a reference, so the correction reaches the caller's variable: a 7 becomes 0
        // there as well as on screen. The valid states are unchecked, checked and indeterminate.
        if (value < 0 || value > 2)
            value = 0;  // not a check state: shown unchecked
        ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    // Stays -1 when no button of the group is checked. When filling, -1 matches no index and so
    // clears them all.
    if (dx->m_bSaveAndValidate)
        value = -1;
    // The group: from the first control to the next one that starts a
    // group; only radio buttons are counted.
    int index = 0;
    HWND hwnd = control;
    // The first control carries WS_GROUP itself, so the test for the next group comes after the
    // move. With radio A, a label, then radios B and C, the label gets no number and C is index 2.
    do {
        UINT code = static_cast<UINT>(::SendMessageW(hwnd, WM_GETDLGCODE, 0, 0));
        if (code & DLGC_RADIOBUTTON) {
            if (dx->m_bSaveAndValidate) {
                if (::SendMessageW(hwnd, BM_GETCHECK, 0, 0) != BST_UNCHECKED)
                    value = index;
            } else {
                ::SendMessageW(hwnd, BM_SETCHECK, index == value, 0);
            }
            ++index;
        }
        hwnd = ::GetWindow(hwnd, GW_HWNDNEXT);
    } while (hwnd && !(::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_GROUP));
}

// No selection reads as LB_ERR, which is -1, and writing -1 clears the selection, so the value
// survives the round trip.
void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(control, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}


// When filling, LB_SELECTSTRING matches by beginning and ignores case: "Ann" selects "Anna" if
// that comes first. Without a match the selection is cleared. Use DDX_LBStringExact where one item
// may begin like another.
void DDX_LBString(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        int index = static_cast<int>(::SendMessageW(control, LB_GETCURSEL, 0, 0));
        value = index >= 0 ? GwListItemText(control, LB_GETTEXTLEN, LB_GETTEXT, index) : CString();
    } else if (::SendMessageW(control, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) == LB_ERR) {
        ::SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

void DDX_LBStringExact(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        DDX_LBString(dx, id, value);
        return;
    }
    // Matches whole items, still ignoring case. LB_ERR for no match is -1, which clears the
    // selection in the next call.
    int index = static_cast<int>(::SendMessageW(control, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(value.GetString())));
    ::SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        // The edit text; a drop-down list's is its selected item.
        value = WindowText(control);
        // Empty window text may still go with a selected item, so the list is asked before the
        // value is left empty.
        if (value.IsEmpty()) {
            int index = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
            if (index >= 0)
                value = GwListItemText(control, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
        }
    } else if (::SendMessageW(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
        // Not in the list: the edit part shows it (a drop-down list ignores it).
        ::SetWindowTextW(control, value);
    }
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        DDX_CBString(dx, id, value);
        return;
    }
    int index = static_cast<int>(::SendMessageW(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(value.GetString())));
    // Unlike the list box version, a missing item does not clear the selection here: the text goes
    // to the edit part instead.
    if (index >= 0)
        ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    else
        ::SetWindowTextW(control, value);
}

// SB_CTL says that the control is itself a scroll bar, not a window with one. Its range must be
// set before a position is written, or the position is clipped.
void DDX_Scroll(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = ::GetScrollPos(control, SB_CTL);
    else
        ::SetScrollPos(control, SB_CTL, value, TRUE);
}

void DDX_Slider(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(control, TBM_GETPOS, 0, 0));
    else
        ::SendMessageW(control, TBM_SETPOS, TRUE, value);
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars)
{
    if (dx->m_bSaveAndValidate) {
        // The check on saving is needed besides the limit below: EM_LIMITTEXT restrains typing but
        // does not cut text already there or set by the program.
        if (value.GetLength() > maxChars) {
            wchar_t count[16];
            swprintf(count, 16, L"%d", maxChars);
            CString prompt;
            AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, count);
            AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
            dx->Fail();
        }
    } else if (dx->m_idLastControl && dx->m_bEditLastControl) {
        // The edit box takes no more than that in the first place.
        HWND control = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, dx->m_idLastControl);
        ::SendMessageW(control, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
    }
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue)
{
    DDV_MinMaxLong(dx, value, minValue, maxValue);
}

void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue)
{
    // Both limits are allowed values: with 1 to 10, 1 and 10 pass. The value was stored by the DDX
    // call before, so after a failure the variable still holds the rejected number.
    if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue))
        return;
    wchar_t low[32], high[32];
    swprintf(low, 32, L"%ld", minValue);
    swprintf(high, 32, L"%ld", maxValue);
    FailRange(dx, AFX_IDP_PARSE_INT_RANGE, low, high);
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue)
{
    DDV_MinMaxDWord(dx, value, minValue, maxValue);
}

// Kept apart from the signed check because a DWORD such as 3000000000 would turn negative as a
// long and compare wrongly.
void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD minValue, DWORD maxValue)
{
    if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue))
        return;
    wchar_t low[32], high[32];
    swprintf(low, 32, L"%lu", static_cast<unsigned long>(minValue));
    swprintf(high, 32, L"%lu", static_cast<unsigned long>(maxValue));
    FailRange(dx, AFX_IDP_PARSE_INT_RANGE, low, high);
}

void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE minValue, BYTE maxValue)
{
    DDV_MinMaxDWord(dx, value, minValue, maxValue);
}

void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue)
{
    // A NaN fails both comparisons and so counts as out of range.
    if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue))
        return;
    wchar_t low[64], high[64];
    // %g shortens the limits to six digits for the message; the comparison above uses them in
    // full.
    swprintf(low, 64, L"%g", minValue);
    swprintf(high, 64, L"%g", maxValue);
    FailRange(dx, AFX_IDP_PARSE_REAL_RANGE, low, high);
}
