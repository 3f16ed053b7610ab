// An edit for values of a fixed shape: an input template fixes the input
// positions ('_') and the delimiters, a mask the class of character each
// input position accepts, and an optional set narrows every input. The
// control performs every edit itself so the delimiters never move; refused
// input beeps.
#pragma once

#include "officeui/controls/DARAEdit.h"

class CDARAMaskEdit : public CDARAEdit {
    DECLARE_DYNAMIC(CDARAMaskEdit)
public:
    CDARAMaskEdit() = default;

    void EnableMask(LPCTSTR lpszMask, LPCTSTR lpszInputTemplate, WCHAR chMaskInputTemplate,
                    LPCTSTR lpszValid = nullptr);
    void SetValidChars(LPCTSTR lpszValid = nullptr);

    // The mask characters: '*' printable, '+' sign or space, 'A' letter or
    // digit, 'a' also space, 'C' letter, 'c' also space, 'D' digit, 'd' also
    // space; anything else accepts nothing.
    virtual BOOL IsMaskedChar(WCHAR chChar, WCHAR chMaskChar) const;

    // The value with its delimiters, and the characters of the input
    // positions (with or without placeholders).
    const CString& GetValue() const { return m_strValue; }
    CString GetInputChars(BOOL bWithPlaceholders) const;
    // Sets the value (with or without delimiters); FALSE refuses it and
    // keeps the value.
    BOOL SetValue(LPCTSTR lpszValue, BOOL bWithDelimiters);
    // The group from a position, searched forward or backward: its first
    // position and the one after its last; FALSE when there is none.
    BOOL GetGroupBounds(int nPos, int& nStart, int& nEnd, BOOL bForward) const;
    // Whether the character may stand at the position.
    BOOL IsValidChar(WCHAR ch, int nPos) const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonUp(UINT nFlags, CPoint point);
    LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
    LRESULT OnCut(WPARAM wParam, LPARAM lParam);
    LRESULT OnClear(WPARAM wParam, LPARAM lParam);
    BOOL OnSetFocusReflect();
    DECLARE_MESSAGE_MAP()

private:
    BOOL IsInputPos(int nPos) const;
    // The run that starts at the position: positions with the same mask
    // character, not beyond the group's end.
    int RunEnd(int nStart, int nGroupEnd) const;
    void Select(int nStart, int nEnd);
    void Beep() const;
    // Writes characters over the window text and the value at a position.
    void ReplaceRange(int nStart, int nEnd, const CString& strText);
    // Shifts the run's characters after [nFrom, nTo) to nFrom and fills the
    // run's end with placeholders.
    void RemoveFromRun(int nFrom, int nTo, int nRunEnd);
    void Validate(int nSelStart, int nSelEnd);
    CString ControlText();
    void SetControlText(const CString& strText);
    int TextLength() const { return m_strValue.GetLength(); }
    void MoveLeft(int s, int e, BOOL bShift, BOOL bCtrl);
    void MoveRight(int s, int e, BOOL bShift, BOOL bCtrl);
    void Erase(BOOL bBackspace);
    void PasteOrCut(UINT message);

    CString m_strValue;
    CString m_strMask;
    CString m_strInputTemplate;
    WCHAR m_chPlaceholder = L'_';
    CString m_strValidChars;

public:
    BOOL m_bGetInputCharsOnly = TRUE;
    BOOL m_bSetInputCharsOnly = FALSE;
    BOOL m_bStepByGroup = TRUE;

private:
    BOOL m_bInternalEdit = FALSE;
    BOOL m_bInSetText = FALSE;
};
