/*
 * Keeps a text that must fit a mask, a template and a set of allowed characters. The accepted text
 * is held in m_strValue, which SetValue replaces wholly or not at all. In the template an
 * underscore marks a position to fill in and other characters are fixed; neighbouring input
 * positions form a group, and equal mask characters side by side in a group form a run. Under a
 * mask, typing and erasing work on those units and change m_strValue and the control together.
 * While m_bInternalEdit is set, text messages reach the standard control; otherwise readers get
 * their text from m_strValue.
 */
#include "officeui/controls/DARAMaskEdit.h"

#include <cwctype>

IMPLEMENT_DYNAMIC(CDARAMaskEdit, CDARAEdit)

BEGIN_MESSAGE_MAP(CDARAMaskEdit, CDARAEdit)
    ON_WM_CREATE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_PASTE, OnPaste)
    ON_MESSAGE(WM_CUT, OnCut)
    ON_MESSAGE(WM_CLEAR, OnClear)
    ON_CONTROL_REFLECT_EX(EN_SETFOCUS, OnSetFocusReflect)
END_MESSAGE_MAP()

// ---------------------------------------------------------------- model

void CDARAMaskEdit::EnableMask(LPCTSTR lpszMask, LPCTSTR lpszInputTemplate, WCHAR chMaskInputTemplate,
                               LPCTSTR lpszValid)
{
    // Mask and template are read by the same index: mask "DDD DDDD" with template "___-____" takes
    // digits at 0 to 2 and 4 to 7 and fixes the dash at 3. The window text is not touched here.
    m_strMask = lpszMask ? lpszMask : L"";
    m_strInputTemplate = lpszInputTemplate ? lpszInputTemplate : L"";
    m_chPlaceholder = chMaskInputTemplate;
    m_strValue = m_strInputTemplate;
    SetValidChars(lpszValid);
}

void CDARAMaskEdit::SetValidChars(LPCTSTR lpszValid)
{
    m_strValidChars = lpszValid ? lpszValid : L"";
}

BOOL CDARAMaskEdit::IsMaskedChar(WCHAR ch, WCHAR chMask) const
{
    const wint_t c = ch;
    // A small letter accepts white space besides what its capital accepts. An unknown mask
    // character accepts nothing, so its position refuses all typing.
    switch (chMask) {
    case L'*': return std::iswprint(c) != 0;
    case L'+': return ch == L'+' || ch == L'-' || std::iswspace(c);
    case L'A': return std::iswalnum(c) != 0;
    case L'a': return std::iswalnum(c) || std::iswspace(c);
    case L'C': return std::iswalpha(c) != 0;
    case L'c': return std::iswalpha(c) || std::iswspace(c);
    case L'D': return std::iswdigit(c) != 0;
    case L'd': return std::iswdigit(c) || std::iswspace(c);
    default: return FALSE;
    }
}

BOOL CDARAMaskEdit::IsInputPos(int nPos) const
{
    // Positions out of range answer FALSE, so callers may pass -1 or the text's length.
    return nPos >= 0 && nPos < m_strInputTemplate.GetLength() && m_strInputTemplate[nPos] == L'_';
}

BOOL CDARAMaskEdit::IsValidChar(WCHAR ch, int nPos) const
{
    const BOOL inSet = m_strValidChars.IsEmpty() || m_strValidChars.Find(ch) >= 0;
    if (m_strMask.IsEmpty())
        return inSet;
    return IsInputPos(nPos) && nPos < m_strMask.GetLength() && IsMaskedChar(ch, m_strMask[nPos]) && inSet;
}

CString CDARAMaskEdit::GetInputChars(BOOL bWithPlaceholders) const
{
    if (m_strMask.IsEmpty())
        return m_strValue;
    CString out;
    for (int i = 0; i < m_strValue.GetLength(); ++i) {
        if (!IsInputPos(i))
            continue;
        // With an underscore as placeholder, "12_-4567" gives "12_4567" with placeholders and
        // "124567" without.
        if (m_strValue[i] != m_chPlaceholder || bWithPlaceholders)
            out += m_strValue[i];
    }
    return out;
}

BOOL CDARAMaskEdit::SetValue(LPCTSTR lpszValue, BOOL bWithDelimiters)
{
    const CString text = lpszValue ? lpszValue : L"";
    const int templLen = m_strInputTemplate.GetLength();
    if (!m_strMask.IsEmpty()) {
        int inputs = 0;
        for (int i = 0; i < templLen; ++i)
            inputs += IsInputPos(i) ? 1 : 0;
        // The template "___-____" allows 8 characters with delimiters and 7 without; shorter text
        // is accepted.
        if (text.GetLength() > (bWithDelimiters ? templLen : inputs))
            return FALSE;
    }
    if (!m_strValidChars.IsEmpty()) {
        for (int i = 0; i < text.GetLength(); ++i) {
            const WCHAR ch = text[i];
            if (!m_strInputTemplate.IsEmpty()) {
                const bool delimiter = i < templLen && !IsInputPos(i);
                if (delimiter || ch == m_chPlaceholder)
                    continue;
            }
            if (m_strValidChars.Find(ch) < 0)
                return FALSE;
        }
    }
    if (m_strMask.IsEmpty()) {
        m_strValue = text;
        return TRUE;
    }
    // The template with the placeholder at every input position, filled
    // from the text as far as it reaches.
    CString value = m_strInputTemplate;
    for (int i = 0; i < templLen; ++i)
        if (IsInputPos(i))
            value.SetAt(i, m_chPlaceholder);
    int t = 0;
    // Without delimiters "1234567" becomes "123-4567"; with them the fourth character must itself
    // be the dash. A short "12" becomes "12_-____" when the placeholder is an underscore. A
    // failure returns before m_strValue is replaced, so the old value survives.
    for (int i = 0; i < templLen && t < text.GetLength(); ++i) {
        if (IsInputPos(i)) {
            const WCHAR ch = text[t++];
            if (ch != m_chPlaceholder && !IsMaskedChar(ch, m_strMask[i]))
                return FALSE;
            value.SetAt(i, ch);
        } else if (bWithDelimiters) {
            if (text[t++] != m_strInputTemplate[i])
                return FALSE;
        }
    }
    m_strValue = value;
    return TRUE;
}

// Finds the group for a caret, nEnd being one past its last position. Forward, the position before
// the caret counts first, then the search goes right; backward, the position at the caret counts
// first, then the search goes left. In "___-____" caret 3 gives 0 to 3 either way, and caret 4
// gives 4 to 8. On FALSE the outputs stay as they were.
BOOL CDARAMaskEdit::GetGroupBounds(int nPos, int& nStart, int& nEnd, BOOL bForward) const
{
    // Without a template the whole value is one group, even when it is empty.
    if (m_strInputTemplate.IsEmpty()) {
        nStart = 0;
        nEnd = m_strValue.GetLength();
        return TRUE;
    }
    const int len = m_strInputTemplate.GetLength();
    auto groupAround = [&](int p) {
        nStart = p;
        while (nStart > 0 && IsInputPos(nStart - 1))
            --nStart;
        nEnd = p;
        while (nEnd < len && IsInputPos(nEnd))
            ++nEnd;
    };
    if (bForward) {
        if (IsInputPos(nPos - 1)) {
            groupAround(nPos - 1);
            return TRUE;
        }
        for (int p = std::max(nPos, 0); p < len; ++p)
            if (IsInputPos(p)) {
                groupAround(p);
                return TRUE;
            }
        return FALSE;
    }
    if (IsInputPos(nPos)) {
        groupAround(nPos);
        return TRUE;
    }
    for (int p = std::min(nPos, len) - 1; p >= 0; --p)
        if (IsInputPos(p)) {
            groupAround(p);
            return TRUE;
        }
    return FALSE;
}

// A run ends where the mask character changes: with mask "DDAA" and a group ending at 4, start 0
// gives 2.
int CDARAMaskEdit::RunEnd(int nStart, int nGroupEnd) const
{
    int end = nStart;
    while (end < nGroupEnd && end < m_strMask.GetLength() && m_strMask[end] == m_strMask[nStart])
        ++end;
    return end;
}

// ---------------------------------------------------------------- window text

CString CDARAMaskEdit::ControlText()
{
    // The flag makes OnGetText pass on the control's real text instead of m_strValue. The old
    // state is restored, not cleared, because PasteOrCut and Validate call this with the flag
    // already set.
    const BOOL old = m_bInternalEdit;
    m_bInternalEdit = TRUE;
    CString text;
    GetWindowText(text);
    m_bInternalEdit = old;
    return text;
}

void CDARAMaskEdit::SetControlText(const CString& strText)
{
    const BOOL old = m_bInternalEdit;
    m_bInternalEdit = TRUE;
    SetWindowText(strText);
    m_bInternalEdit = old;
}

void CDARAMaskEdit::Select(int nStart, int nEnd)
{
    SendMessage(EM_SETSEL, nStart, nEnd);
    SendMessage(EM_SCROLLCARET);
}

void CDARAMaskEdit::Beep() const
{
    ::MessageBeep(static_cast<UINT>(-1));
}

// Changes the control and m_strValue at the same positions. The text must be as long as the range
// it replaces, which the callers ensure by padding, or the two would drift apart.
void CDARAMaskEdit::ReplaceRange(int nStart, int nEnd, const CString& strText)
{
    const BOOL old = m_bInternalEdit;
    m_bInternalEdit = TRUE;
    SendMessage(EM_SETSEL, nStart, nEnd);
    SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(strText)));
    m_bInternalEdit = old;
    for (int i = 0; i < strText.GetLength() && nStart + i < m_strValue.GetLength(); ++i)
        m_strValue.SetAt(nStart + i, strText[i]);
}

// Closes the gap inside one run and pads its end, so characters do not slide into positions with
// another mask: removing 0 to 1 from "123" gives "23_" with an underscore as placeholder.
void CDARAMaskEdit::RemoveFromRun(int nFrom, int nTo, int nRunEnd)
{
    CString run = m_strValue.Mid(nTo, nRunEnd - nTo);
    while (run.GetLength() < nRunEnd - nFrom)
        run += m_chPlaceholder;
    ReplaceRange(nFrom, nRunEnd, run);
}

// Called after the standard control has edited the text itself: takes the new text into
// m_strValue, or puts back the last accepted text and the selection given.
void CDARAMaskEdit::Validate(int nSelStart, int nSelEnd)
{
    if (m_bInternalEdit)
        return;
    m_bInternalEdit = TRUE;
    if (!SetValue(ControlText(), TRUE)) {
        Beep();
        SetControlText(m_strValue);
        if (nSelStart != -1)
            SendMessage(EM_SETSEL, nSelStart, nSelEnd);
    }
    m_bInternalEdit = FALSE;
}

// While an internal edit runs, the text messages go straight to the
// standard control.
LRESULT CDARAMaskEdit::OnGetText(WPARAM wParam, LPARAM lParam)
{
    if (m_bInternalEdit)
        return Default();
    LPWSTR buffer = reinterpret_cast<LPWSTR>(lParam);
    if (wParam == 0 || !buffer)
        return 0;
    const CString text = m_bGetInputCharsOnly ? GetInputChars(TRUE) : m_strValue;
    // The buffer size includes the closing zero, so a size of 5 copies at most 4 characters.
    const int count = std::min<int>(text.GetLength(), static_cast<int>(wParam) - 1);
    memcpy(buffer, static_cast<LPCWSTR>(text), count * sizeof(WCHAR));
    buffer[count] = 0;
    return count;
}

LRESULT CDARAMaskEdit::OnGetTextLength(WPARAM, LPARAM)
{
    if (m_bInternalEdit)
        return Default();
    return (m_bGetInputCharsOnly ? GetInputChars(TRUE) : m_strValue).GetLength();
}

LRESULT CDARAMaskEdit::OnSetText(WPARAM, LPARAM lParam)
{
    if (m_bInternalEdit || m_bInSetText)
        return Default();
    // Refused text leaves both m_strValue and the control as they were.
    if (!SetValue(reinterpret_cast<LPCWSTR>(lParam), !m_bSetInputCharsOnly))
        return FALSE;
    m_bInSetText = TRUE;
    const LRESULT result = Default();
    m_bInSetText = FALSE;
    return result;
}

int CDARAMaskEdit::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAEdit::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetWindowText(m_strValue);
    return 0;
}

LRESULT CDARAMaskEdit::OnPaste(WPARAM, LPARAM)
{
    PasteOrCut(WM_PASTE);
    return 0;
}

LRESULT CDARAMaskEdit::OnCut(WPARAM, LPARAM)
{
    PasteOrCut(WM_CUT);
    return 0;
}

LRESULT CDARAMaskEdit::OnClear(WPARAM, LPARAM)
{
    PasteOrCut(WM_CLEAR);
    return 0;
}

// ---------------------------------------------------------------- keys

void CDARAMaskEdit::MoveLeft(int s, int e, BOOL bShift, BOOL bCtrl)
{
    int gs = 0, ge = 0;
    if (!GetGroupBounds(s, gs, ge, FALSE))
        GetGroupBounds(0, gs, ge, TRUE);
    if (bShift) {
        int start = s - 1;
        if (m_bStepByGroup)
            start = std::min(std::max(start, gs), ge);
        Select(std::max(start, 0), e);
        return;
    }
    int hs = gs, he = ge;
    BOOL found = TRUE;
    if (bCtrl) {
        if (s > 1)
            found = GetGroupBounds(s - 1, hs, he, FALSE);
        if (!found || (hs == s && he == e))
            Beep();
        else
            Select(hs, he);
        return;
    }
    // At a group's start the caret skips the delimiters to the end of the group before: 4 goes to
    // 3 in "___-____". Without an earlier group, he is not below s and it beeps.
    if (s == e && s == gs) {
        if (s > 1)
            found = GetGroupBounds(s - 1, hs, he, FALSE);
        if (!found || he >= s)
            Beep();
        else
            Select(he, he);
        return;
    }
    const int caret = std::min(std::max(s - 1, gs), ge);
    Select(caret, caret);
}

void CDARAMaskEdit::MoveRight(int s, int e, BOOL bShift, BOOL bCtrl)
{
    const int n = TextLength();
    int gs = 0, ge = 0;
    if (!GetGroupBounds(e, gs, ge, TRUE))
        GetGroupBounds(n, gs, ge, FALSE);
    if (bShift) {
        int end = e + 1;
        if (m_bStepByGroup)
            end = std::min(std::max(end, gs), ge);
        Select(s, std::min(end, n));
        return;
    }
    int hs = gs, he = ge;
    BOOL found = TRUE;
    if (bCtrl) {
        if (e < n - 1)
            found = GetGroupBounds(e + 1, hs, he, TRUE);
        if (!found || (hs == s && he == e))
            Beep();
        else
            Select(hs, he);
        return;
    }
    // The mirror case: from a group's end at 3 the caret goes to the next group's start at 4.
    if (s == e && s == ge) {
        if (s < n - 1)
            found = GetGroupBounds(s + 1, hs, he, TRUE);
        if (!found || hs <= s)
            Beep();
        else
            Select(hs, hs);
        return;
    }
    const int caret = std::min(std::max(e + 1, gs), ge);
    Select(caret, caret);
}

void CDARAMaskEdit::Erase(BOOL bBackspace)
{
    int s = 0, e = 0;
    GetSel(s, e);
    int gs = 0, ge = 0;
    const BOOL hasGroup = GetGroupBounds(s, gs, ge, TRUE);
    // A selection reaching beyond one group is not erased but cut down to that group.
    if (!hasGroup || s < gs || e > ge) {
        Beep();
        if (hasGroup)
            Select(gs, ge);
        return;
    }
    if (m_strMask.IsEmpty() || (s != e && m_strInputTemplate.IsEmpty())) {
        Default();
        Validate(s, e);
        return;
    }
    if (s == e) {
        if (bBackspace) {
            // Backspace at a group's start only moves the caret back over the delimiters; nothing
            // is erased.
            if (s == gs) {
                int hs = 0, he = 0;
                if (s > 1 && GetGroupBounds(s - 1, hs, he, FALSE) && he < s)
                    Select(he, he);
                else
                    Beep();
                return;
            }
            const int runStart = [&] {
                int r = s - 1;
                while (r > gs && m_strMask[r - 1] == m_strMask[s - 1])
                    --r;
                return r;
            }();
            // With mask "DDD", value "123" and the caret at 2, this leaves "13_" and the caret at
            // 1.
            RemoveFromRun(s - 1, s, RunEnd(runStart, ge));
            Select(s - 1, s - 1);
            return;
        }
        if (s == ge) {
            Beep();
            return;
        }
        int runStart = s;
        while (runStart > gs && m_strMask[runStart - 1] == m_strMask[s])
            --runStart;
        RemoveFromRun(s, s + 1, RunEnd(runStart, ge));
        Select(s, s);
        return;
    }
    const int runEnd = RunEnd(s, ge);
    // A selection over two runs is narrowed, not erased: with mask "DDAA", 1 to 3 becomes 1 to 2.
    if (e > runEnd) {
        Beep();
        Select(s, runEnd);
        return;
    }
    RemoveFromRun(s, e, runEnd);
    Select(s, s);
}

void CDARAMaskEdit::OnKeyDown(UINT nChar, UINT, UINT)
{
    int first = 0, firstEnd = 0;
    if (!GetGroupBounds(0, first, firstEnd, TRUE)) {
        Beep();
        return;
    }
    const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
    const BOOL ctrl = ::GetKeyState(VK_CONTROL) < 0;
    int s = 0, e = 0;
    GetSel(s, e);
    const int n = TextLength();
    int gs = 0, ge = 0;
    switch (nChar) {
    case VK_HOME:
        // Home and End go to the bounds of the group at the caret, not to the ends of the text.
        if (!GetGroupBounds(s, gs, ge, FALSE)) {
            gs = first;
        }
        Select(gs, gs);
        return;
    case VK_END:
        if (!GetGroupBounds(e, gs, ge, TRUE))
            GetGroupBounds(n, gs, ge, FALSE);
        Select(ge, ge);
        return;
    case VK_LEFT:
    case VK_UP: MoveLeft(s, e, shift, ctrl); return;
    case VK_RIGHT:
    case VK_DOWN: MoveRight(s, e, shift, ctrl); return;
    case VK_BACK: Erase(TRUE); return;
    case VK_DELETE:
        // Shift+Delete is the standard control's cut, so it is not treated as an erase.
        if (shift) {
            Default();
            return;
        }
        Erase(FALSE);
        return;
    case VK_INSERT:
        if (ctrl || shift || m_strMask.IsEmpty())
            Default();
        return;
    default: Default(); return;
    }
}

void CDARAMaskEdit::OnChar(UINT nChar, UINT, UINT)
{
    int s = 0, e = 0;
    GetSel(s, e);
    const BOOL ctrl = ::GetKeyState(VK_CONTROL) < 0;
    WCHAR ch = static_cast<WCHAR>(nChar);
    if (!std::iswprint(ch) || ctrl) {
        // Under a mask OnKeyDown has already handled Backspace through Erase, so its character
        // must not delete once more.
        if (!m_strMask.IsEmpty() && (ch == 8 || ch == 0x2E))
            return;
        Default();
        Validate(s, e);
        return;
    }
    const DWORD style = GetStyle();
    // The case is changed before the checks, so that m_strValue stores the letter in the case the
    // style asks for.
    if (style & ES_UPPERCASE)
        ch = static_cast<WCHAR>(std::towupper(ch));
    else if (style & ES_LOWERCASE)
        ch = static_cast<WCHAR>(std::towlower(ch));

    int gs = 0, ge = 0;
    const BOOL hasGroup = GetGroupBounds(s, gs, ge, TRUE);
    if (!hasGroup || s < gs || e > ge) {
        Beep();
        if (hasGroup)
            Select(gs, ge);
        return;
    }
    // Without a mask (no selection) or without a template (a selection) the
    // standard control inserts the character and the result is validated.
    if (s == e ? m_strMask.IsEmpty() : m_strInputTemplate.IsEmpty()) {
        if (!IsValidChar(ch, s)) {
            Beep();
            return;
        }
        Default();
        Validate(s, e);
        return;
    }
    const int n = TextLength();
    if (s == e) {
        // Typing at a group's end continues in the next group: in "___-____" a digit typed at 3
        // lands at 4.
        if (s == ge) {
            int hs = 0, he = 0;
            if (s >= n - 1 || !GetGroupBounds(s + 1, hs, he, TRUE) || hs <= s) {
                Beep();
                return;
            }
            s = hs;
            gs = hs;
            ge = he;
        }
        if (!IsValidChar(ch, s)) {
            Beep();
            return;
        }
        // Typing overwrites one position, so the length and the delimiters hold.
        ReplaceRange(s, s + 1, CString(ch));
        ++s;
        // After a group's last position the caret moves past the delimiters at once, from 3 to 4
        // in the same template.
        if (s == ge) {
            int hs = 0, he = 0;
            if (GetGroupBounds(s + 1, hs, he, TRUE) && hs > s)
                s = hs;
        }
        Select(s, s);
        return;
    }
    if (!IsValidChar(ch, s)) {
        Beep();
        return;
    }
    const int runEnd = RunEnd(s, ge);
    if (e > runEnd) {
        Beep();
        Select(s, runEnd);
        return;
    }
    // The rest of the run closes up behind the typed character: with mask "DDDD" and value "1234",
    // typing 9 over 0 to 2 gives "934_" if the placeholder is an underscore.
    CString run(ch);
    run += m_strValue.Mid(e, runEnd - e);
    while (run.GetLength() < runEnd - s)
        run += m_chPlaceholder;
    ReplaceRange(s, runEnd, run);
    Select(s + 1, s + 1);
}

// ---------------------------------------------------------------- clipboard

void CDARAMaskEdit::PasteOrCut(UINT message)
{
    m_bInternalEdit = TRUE;
    int s = 0, e = 0;
    GetSel(s, e);
    // The standard control does the clipboard work on its own text; m_strValue stays untouched
    // until SetValue accepts the result.
    DefWindowProc(message, 0, 0);
    if (message == WM_PASTE) {
        int ns = 0, ne = 0;
        GetSel(ns, ne);
        // The caret ends behind the pasted text, so the stretch from the old start is what came
        // in.
        const CString pasted = ne > s ? ControlText().Mid(s, ne - s) : CString();
        CString current = m_strValue;
        int at = s;
        if (m_bSetInputCharsOnly) {
            current = GetInputChars(TRUE);
            // Turns the position in the shown text into one among the input characters: 4 in
            // "___-____" becomes 3.
            for (int i = 0; i < s && i < m_strInputTemplate.GetLength(); ++i)
                at -= IsInputPos(i) ? 0 : 1;
        }
        CString candidate = current.Left(at) + pasted;
        // Under a mask the paste overwrites: "99" at 0 turns "123-4567" into "993-4567".
        candidate += m_strMask.IsEmpty() ? current.Mid(at) : current.Mid(at + pasted.GetLength());
        if (!SetValue(candidate, !m_bSetInputCharsOnly))
            Beep();
    } else if (!SetValue(ControlText(), TRUE)) {
        Beep();
    }
    // Run after success and failure alike, this replaces whatever the clipboard action left in the
    // control.
    SetControlText(m_strValue);
    int caret = s;
    int gs = 0, ge = 0;
    if (m_bStepByGroup && GetGroupBounds(s, gs, ge, TRUE))
        caret = gs;
    Select(caret, caret);
    m_bInternalEdit = FALSE;
}

// ---------------------------------------------------------------- focus and mouse

BOOL CDARAMaskEdit::OnSetFocusReflect()
{
    int gs = 0, ge = 0;
    if (m_bStepByGroup && GetGroupBounds(0, gs, ge, TRUE))
        SendMessage(EM_SETSEL, gs, ge);
    else
        SendMessage(EM_SETSEL, 0, -1);
    // FALSE lets the parent receive EN_SETFOCUS too.
    return FALSE;
}

void CDARAMaskEdit::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bStepByGroup) {
        int s = 0, e = 0;
        GetSel(s, e);
        int gs = 0, ge = 0;
        // Clips a mouse selection to one group: dragging over 1 to 6 in "___-____" leaves 1 to 3.
        if (GetGroupBounds(s, gs, ge, TRUE) || GetGroupBounds(s, gs, ge, FALSE)) {
            const int ns = std::min(std::max(s, gs), ge), ne = std::min(std::max(e, gs), ge);
            if (ns != s || ne != e)
                SendMessage(EM_SETSEL, ns, ne);
        }
    }
    CDARAEdit::OnLButtonUp(nFlags, point);
}
