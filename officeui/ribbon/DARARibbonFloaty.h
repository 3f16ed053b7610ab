// The floating mini toolbar: copies of ribbon elements in a small popup near
// the pointer. Only one is shown at a time; shown on its own it fades as the
// pointer moves away and closes when the pointer goes far enough; shown with
// a context menu it stays opaque until one of its commands is used.
#pragma once

#include "officeui/ribbon/DARARibbonPanelMenu.h"

class CDARARibbonFloaty : public CDARARibbonPanelMenu {
    DECLARE_DYNCREATE(CDARARibbonFloaty)
public:
    CDARARibbonFloaty();
    ~CDARARibbonFloaty() override;

    // Shows copies of the elements with the top-left corner at a screen
    // point; the floaty then owns itself. FALSE when nothing could be shown.
    BOOL Show(CWnd* pOwner, const CDARARibbonElementArray& arElements, CPoint ptScreen,
              BOOL bContextMenuMode = FALSE);
    void LeaveContextMenuMode();
    // Computes the alpha for the pointer at a screen point; TRUE when it
    // changed. A pointer beyond the limit closes the floaty.
    BOOL UpdateTransparency(CPoint ptCursor);
    // The alpha at distance d from the floaty; closes (returns FALSE)
    // beyond the limit.
    static BOOL AlphaAtDistance(int nDistance, BOOL bWasHovered, BYTE& alpha);

    BOOL ClosesOnCommand() const override { return FALSE; }
    BOOL CapturesMouse() const override { return FALSE; }
    // A closing click goes on to the window under it, unless the floaty
    // lists the quick access toolbar's commands.
    BOOL AllowsClickThrough() const override { return !m_wndRibbonBar.m_bIsQATPopup; }
    BOOL IsFloaty() const override { return TRUE; }
    void OnCommandClicked() override { LeaveContextMenuMode(); }

    static CDARARibbonFloaty* GetCurrent() { return m_pCurrent; }

    BOOL m_bContextMenuMode = FALSE;
    BYTE m_nTransparency = 0;
    BOOL m_bWasHovered = FALSE;
    BOOL m_bWasDroppedDown = FALSE;

    enum { IdFadeTimer = 1 };

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnTimer(UINT_PTR nIDEvent);
    void ApplyTransparency();
    // Tells the context menu manager to keep the popup beside a context menu open.
    static void SetContextMenuKeepsOpen(BOOL bKeep);
    DECLARE_MESSAGE_MAP()

    static CDARARibbonFloaty* m_pCurrent;
};
