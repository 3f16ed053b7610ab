// A toolbar or menu button that carries a command and a date. Pressed, it
// drops down a popup holding one calendar bar on the button's date; a day
// picked there becomes the date of every calendar button and bar of the
// command, and the command runs.
#pragma once

#include "officeui/controls/DARACalendarBar.h"
#include "officeui/controls/DARAControlPopup.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

class CDARACalendarMenuButton : public CDARAToolbarMenuButton {
    DECLARE_SERIAL(CDARACalendarMenuButton)
public:
    CDARACalendarMenuButton();

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CDARAToolbarButton& src) override;
    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE, BOOL bCustomizeMode = FALSE,
                BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE, BOOL bGrayDisabledButtons = TRUE) override;
    BOOL OnClick(CWnd* pWnd, BOOL bDelay = TRUE) override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    int DrawInCommandList(CDC* pDC, const CRect& rect, BOOL bSelected) override;
    CDARAPopupMenu* CreatePopupMenu() override;
    BOOL IsEmptyMenuAllowed() const override { return TRUE; }

    // The button's date (and the command's last date); with bNotify every
    // other calendar button and calendar bar of the command follows.
    virtual void SetDate(const COleDateTime& date, BOOL bNotify = TRUE);
    const COleDateTime& GetDate() const { return m_Date; }

    COleDateTime m_Date;
    int m_nReserved1 = -1;
    int m_nReserved2 = -1;
    int m_nReserved3 = -1;
    int m_nReserved4 = 0;
};

// The calendar menu button's popup: a calendar bar on the button's date,
// one date at a time, no week numbers.
class CDARACalendarPopup : public CDARAControlPopup {
    DECLARE_DYNAMIC(CDARACalendarPopup)
protected:
    CDARACalendarBar m_wndCalendarBar;

public:
    CDARACalendarPopup(const COleDateTime& date, UINT nCommandID);

    BOOL Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL bLocked = FALSE, BOOL bOwnMessage = FALSE) override;
    CDARAPopupMenuBar* GetMenuBar() override { return &m_wndCalendarBar; }
    CDARACalendarBar& GetCalendarBar() { return m_wndCalendarBar; }
    // A floating calendar bar with the popup's date; only a popup of a
    // calendar menu button can be torn off.
    CDARAToolBar* CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName) override;

    BOOL m_bEnabledInCustomizeMode = FALSE;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};
