// A popup that shows the whole text of a clipped item exactly over the item.
// It never activates and passes mouse input on to its parent, so that the
// item under it still reacts to the mouse.
#pragma once

#include "classlib/Afx.h"

class CDARAInplaceToolTipCtrl : public CWnd {
public:
    CDARAInplaceToolTipCtrl() = default;
    ~CDARAInplaceToolTipCtrl() override = default;

    virtual BOOL Create(CWnd* pWndParent);

    // Shows the text over the rectangle (screen coordinates); nothing when
    // both equal those of the last call.
    void Track(CRect rect, const CString& strText);
    void Hide();
    // Forgets the last text and rectangle and hides the tooltip.
    void Deactivate();

    const CString& GetText() const { return m_strText; }
    const CRect& GetLastRect() const { return m_rectLast; }
    int GetTextMargin() const { return m_nTextMargin; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnPaint();
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    HFONT GetFont() const;
    void DoPaint(CDC* pDC);

    CString m_strText;
    CRect m_rectLast;

public:
    // The owner may narrow the margin before it shows a text.
    int m_nTextMargin = 10;

private:
    HFONT m_hFont = nullptr;  // not owned
    CWnd* m_pWndParent = nullptr;

    static CString s_strClassName;
};
