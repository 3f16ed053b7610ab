// The element of every bar of the library: a serialisable object (not a
// window) that the bar lays out, hit-tests, routes the mouse to and asks to
// draw itself. It knows its command, caption, picture (looked up by command
// in the command image map), style and state bits.
#pragma once

#include "classlib/Afx.h"
#include "classlib/AfxOle.h"
#include "officeui/controls/DARAWnd.h"

#include <commctrl.h>

class CDARAToolBar;
class CDARAToolbarMenuButton;
class CDARAImageStrip;

// Button style bits (the low word the kind, the high word the state).
constexpr UINT DARA_TBBS_SEPARATOR = 0x00000001;
constexpr UINT DARA_TBBS_CHECKED = 0x00010000;
constexpr UINT DARA_TBBS_PRESSED = 0x00020000;
constexpr UINT DARA_TBBS_DISABLED = 0x00040000;
constexpr UINT DARA_TBBS_INDETERMINATE = 0x00100000;
constexpr UINT DARA_TBBS_CHECKED_OR_PRESSED = 0x00030000;

class CDARAToolbarButton : public CObject {
    DECLARE_SERIAL(CDARAToolbarButton)
public:
    CDARAToolbarButton();
    CDARAToolbarButton(UINT uiID, int iImage, LPCTSTR lpszText = nullptr, BOOL bUserButton = FALSE,
                       BOOL bLocked = FALSE);
    ~CDARAToolbarButton() override;
    CDARAToolbarButton(const CDARAToolbarButton&) = delete;
    CDARAToolbarButton& operator=(const CDARAToolbarButton&) = delete;

    void Serialize(CArchive& ar) override;

    virtual BOOL ExportToDataSource(COleDataSource& srcItem);
    virtual BOOL CanDropOnBar(CDARAToolBar* /*pToolbar*/) const { return TRUE; }
    virtual void CopyFrom(const CDARAToolbarButton& src);
    virtual void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE,
                        BOOL bCustomizeMode = FALSE, BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE,
                        BOOL bGrayDisabledButtons = TRUE);
    virtual CSize CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz);
    virtual BOOL OnClick(CWnd* /*pWnd*/, BOOL /*bDelay*/ = TRUE) { return FALSE; }
    virtual BOOL OnClickFinished() { return FALSE; }
    virtual void OnChangeParentWnd(CWnd* pWndParent);
    virtual BOOL ExportToMenuItem(CDARAToolbarMenuButton& menuItem) const;
    virtual void OnMove() {}
    virtual void OnSize(int /*iSize*/) {}
    virtual HWND GetHwnd() { return nullptr; }
    virtual BOOL IsResizable() const { return FALSE; }
    virtual BOOL OnControlNotify(int /*code*/) { return FALSE; }
    virtual void OnAddToCustomizeList() {}
    virtual HBRUSH OnCtlColor(CDC* /*pDC*/, UINT /*nCtlColor*/) { return nullptr; }
    virtual void OnDoubleClick(CWnd* /*pWnd*/) {}
    virtual BOOL CanBeSaved() const { return TRUE; }
    virtual BOOL DrawsHotBorder() const { return TRUE; }
    virtual void OnCancelMode() {}
    virtual void OnFontsChanged() {}
    virtual BOOL IsCustomizable() const;
    virtual BOOL OnHelpHitTest(CWnd* /*pWnd*/) { return FALSE; }
    virtual BOOL PrepareCustomizeMenu(CMenu* /*pMenu*/) { return FALSE; }
    virtual int DrawInCommandList(CDC* pDC, const CRect& rect, BOOL bSelected);
    virtual BOOL IsPopupOpen() const { return FALSE; }
    virtual BOOL PrepareForDrag() { return TRUE; }
    virtual BOOL AcceptDrop(CDARAToolBar* /*pTarget*/) { return TRUE; }
    virtual INT_PTR OnToolHitTest(const CWnd* pWnd, TOOLINFOW* pTI);
    virtual void OnAltDrop() {}
    virtual void OnShow(BOOL /*bShow*/) {}
    virtual CRect GetRedrawRect() const { return m_rect; }
    virtual void SetStyle(UINT nStyle) { m_nStyle = nStyle; }
    virtual void RestoreDefaultImage();
    virtual BOOL Matches(const CDARAToolbarButton& other) const { return m_nID == other.m_nID; }
    virtual void EnableControl(BOOL bEnable = TRUE);
    virtual BOOL IsControlVisible();
    virtual BOOL OwnsWindow(HWND hwnd);
    virtual BOOL HasFocus();
    virtual BOOL GetCustomToolTipText(CString& /*text*/) { return FALSE; }
    virtual BOOL OnUpdateToolTip(CWnd* /*pWndParent*/, int /*iButtonIndex*/, CToolTipCtrl& /*tool*/,
                                 CString& /*text*/)
    {
        return FALSE;
    }
    virtual BOOL IsFirstInGroup() const;
    virtual BOOL IsLastInGroup() const;
    virtual BOOL HasEditField() const { return FALSE; }
    virtual BOOL FillAccessibilityData(CWnd* pParent, CDARAAccessibilityData& data);
    virtual void DrawButtonText(CDC* pDC, const CString& text, CRect rect, UINT uiDTFlags, COLORREF clrText,
                                int state);
    virtual void SetImage(int iImage);
    virtual void OnSetRadio() {}
    virtual BOOL UsesExtraMargin() const { return m_bExtraSize; }
    virtual void SetOnGlass(BOOL bOnGlass);

    // The names the customization code uses for two of the hooks above.
    BOOL CanBeCustomized() const { return IsCustomizable(); }
    void OnAddToCustomizePage() { OnAddToCustomizeList(); }

    // The button clipboard format, registered once per process.
    static CLIPFORMAT GetClipboardFormat();
    // A new button from dragged or pasted data (the caller owns it); null
    // unless the data names a toolbar button class.
    static CDARAToolbarButton* CreateFromOleData(COleDataObject* pDataObject);

    void FillInterior(CDC* pDC, const CRect& rect, BOOL bHighlight, BOOL bMenuVariant = FALSE);
    // The miniature field of a command-list row: window colour in a frame of
    // the bar shadow colour.
    static void DrawCommandListField(CDC* pDC, const CRect& field);

    // The caption without mnemonic marks: "&&" shows as "&", single "&" go.
    static CString DisplayText(const CString& text);
    CString GetDisplayText() const { return DisplayText(m_strText); }

    int GetImage() const { return m_bUserButton ? m_iUserImage : m_iImage; }
    BOOL HasImage() const { return m_bImage && GetImage() >= 0; }
    BOOL IsSeparator() const { return (m_nStyle & DARA_TBBS_SEPARATOR) != 0; }
    BOOL IsLocked() const { return m_bLocked; }
    BOOL IsVisible() const { return m_bVisible; }
    void SetVisible(BOOL bVisible) { m_bVisible = bVisible; }
    BOOL IsHidden() const { return m_bOverflowHidden; }
    BOOL IsHorizontal() const { return m_bHorz; }
    BOOL IsOnGlass() const { return m_bOnGlass; }
    virtual CWnd* GetParentWnd() const { return m_pWndParent; }
    virtual BOOL IsEditable() const { return IsCustomizable(); }
    virtual BOOL IsHighlighted() const { return m_bHighlighted; }

    BOOL m_bUserButton = FALSE;
    UINT m_nID = 0;
    UINT m_nStyle = 0;
    CString m_strText;
    BOOL m_bText = FALSE;
    BOOL m_bImage = TRUE;
    BOOL m_bWrap = FALSE;
    BOOL m_bReserved = TRUE;  // kept for the layout of derived buttons
    BOOL m_bTextBelow = FALSE;
    CString m_strTextCustom;
    BOOL m_bDragFromCollection = FALSE;
    DWORD_PTR m_dwdItemData = 0;
    CRect m_rect;
    int m_iImage = -1;
    int m_iUserImage = -1;
    BOOL m_bLocked = FALSE;
    BOOL m_bOverflowHidden = FALSE;
    CSize m_sizeText = CSize(0, 0);
    BOOL m_bNoFill = FALSE;
    BOOL m_bExtraSize = FALSE;
    BOOL m_bHorz = TRUE;
    BOOL m_bVisible = TRUE;
    CWnd* m_pWndParent = nullptr;
    BOOL m_bOnGlass = FALSE;
    // Set by the bar while the mouse is over the button.
    BOOL m_bHighlighted = FALSE;

protected:
    void ResetImageToDefault();
    // The bar the button sits on, or null.
    CDARAToolBar* GetToolBar() const;
};

#include "officeui/toolbars/DARAToolbarMenuButton.h"
