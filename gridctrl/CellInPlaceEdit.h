// The edit control a cell opens over itself to edit its text. It takes the
// keystroke that started editing, ends on Tab, Enter, Escape, the
// navigation keys or loss of focus, reports the text and the ending key to
// the grid (CGN_EDITDONE) and then destroys and deletes itself.
#pragma once

#include "classlib/Afx.h"

class CCellInPlaceEdit : public CEdit {
public:
    // Creates and starts an editor; null when its window could not be made
    // (the object is gone then).
    static CCellInPlaceEdit* Start(CWnd* parent, CRect rect, DWORD style, UINT id, int row, int col,
                                   LPCWSTR initialText, UINT firstKey);
    ~CCellInPlaceEdit() override = default;

    void EndEdit();
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    CCellInPlaceEdit(CRect rect, int row, int col, LPCWSTR initialText, UINT firstKey);
    BOOL Begin(CWnd* parent, DWORD style, UINT id, UINT firstKey);
    void PostNcDestroy() override;
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* newWnd);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    UINT OnGetDlgCode();
    int OnCreate(LPCREATESTRUCT create);
    DECLARE_MESSAGE_MAP()

    int m_nRow;
    int m_nColumn;
    CString m_sInitText;
    UINT m_nLastChar = 0;
    BOOL m_bExitOnArrows;
    CRect m_Rect;
};
