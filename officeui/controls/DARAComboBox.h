// A combo box that, in the visual manager's style or on glass, paints its own
// border and drop-down button through the visual manager and tracks the
// mouse over the button; on glass its edit part becomes the library's edit.
#pragma once

#include "officeui/controls/DARAControlMarks.h"

class CDARAComboBox : public CComboBox, public CDARAControlMarks {
    DECLARE_DYNCREATE(CDARAComboBox)
public:
    CDARAComboBox() = default;
    ~CDARAComboBox() override;

    // Whether the combo paints itself (a simple combo never does).
    BOOL PaintsItself() const;
    const CRect& GetButtonRect() const { return m_rectBtn; }
    BOOL IsButtonHighlighted() const { return m_bIsButtonHighlighted; }
    BOOL IsDroppedDown() const { return m_bIsDroppedDown; }
    // The library edit that took over the edit part on glass; null before.
    CWnd* GetEdit() const { return m_pWndEdit; }

protected:
    void OnNcPaint();
    void OnPaint();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnCancelMode();
    void OnLButtonDown(UINT nFlags, CPoint point);
    BOOL OnCloseup();
    BOOL OnDropdown();
    LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void DoPaint(CDC* pDC);
    void ReleaseButton();
    void RedrawAll();

    CWnd* m_pWndEdit = nullptr;
    BOOL m_bIsDroppedDown = FALSE;
    CRect m_rectBtn;
    BOOL m_bIsButtonHighlighted = FALSE;
    BOOL m_bTracked = FALSE;
    BOOL m_bPainting = FALSE;
};
