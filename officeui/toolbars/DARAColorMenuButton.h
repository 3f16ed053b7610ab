// A toolbar or menu button that carries a command and a current colour: it
// shows the colour as a strip under its image and drops down a colour
// popup. A colour chosen there reaches every button and colour bar of the
// same command and runs the command.
#pragma once

#include "officeui/toolbars/DARAColorBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"

class CDARAColorMenuButton : public CDARAToolbarMenuButton {
    DECLARE_SERIAL(CDARAColorMenuButton)
public:
    CDARAColorMenuButton();
    ~CDARAColorMenuButton() override;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CDARAToolbarButton& src) override;
    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE, BOOL bCustomizeMode = FALSE,
                BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE, BOOL bGrayDisabledButtons = TRUE) override;
    CDARAPopupMenu* CreatePopupMenu() override;
    BOOL IsEmptyMenuAllowed() const override { return TRUE; }
    // Text on menu bars and in menus, but the image (and its colour strip)
    // and the drop-down arrow everywhere.
    void OnChangeParentWnd(CWnd* pWndParent) override;

    // Takes the colour and repaints; with bNotify every other button and
    // colour bar of the same command follows.
    virtual void SetColor(COLORREF clr, BOOL bNotify = TRUE);
    COLORREF GetColor() const { return m_Color; }
    virtual BOOL OpenColorDialog(const COLORREF colorDefault, COLORREF& colorRes);
    // The strip under the image: its rectangle for the image rectangle.
    CRect GetColorStripRect(const CRect& rectImage, BOOL bLarge) const;

    // The registered message that asks the top-level frame for document
    // colours (wParam the command, lParam a std::vector<COLORREF>*).
    static UINT GetDocumentColorsMessage();

    COLORREF m_Color = (COLORREF)-1;
    COLORREF m_colorAutomatic = 0;
    std::vector<COLORREF> m_Colors;
    CPalette m_Palette;
    int m_nColumns = -1;
    int m_nVertDockColumns = -1;
    int m_nHorzDockRows = -1;
    BOOL m_bShowAutomatic = FALSE;
    BOOL m_bShowOther = FALSE;
    BOOL m_bShowDocColors = FALSE;
    CString m_strAutomaticLabel;
    CString m_strOtherLabel;
    CString m_strDocColorsLabel;
    BOOL m_bSystemColorDialog = FALSE;
};

// The popup menu of a colour button (or of the grid's colour item): a colour
// bar instead of menu items.
class CColorPopup : public CDARAPopupMenu {
    DECLARE_DYNAMIC(CColorPopup)
public:
    CColorPopup(const std::vector<COLORREF>& colors, COLORREF color, LPCTSTR lpszAutoColor, LPCTSTR lpszOtherColor,
                LPCTSTR lpszDocColors, const std::vector<COLORREF>& lstDocColors, int nColumns, int nHorzDockRows,
                int nVertDockColumns, COLORREF colorAutomatic, UINT uiCommandID);
    ~CColorPopup() override;

    CDARAPopupMenuBar* GetMenuBar() override { return &m_wndColorBar; }
    CDARAColorBar& GetColorBar() { return m_wndColorBar; }
    CDARAToolBar* CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName) override;
    BOOL InitMenuBar() override;

    CDARAColorBar m_wndColorBar;
    BOOL m_bEnabledInCustomizeMode = FALSE;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
