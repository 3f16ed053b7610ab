// The library's modal dialog for choosing any colour: a preview (new colour
// above the current one), a sheet with the standard and custom pages, and a
// pick button that takes a colour from anywhere on the screen. Ctrl+C copies
// the new colour as text.
#pragma once

#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARAColorPickerPad.h"
#include "officeui/controls/DARADialog.h"

class CDARAColorPage1;
class CDARAColorPage2;
class CPropertySheetCtrl;
class CDARAColorPickerDialog;

// A window over the whole desktop while a colour is picked from the screen:
// it never paints, so the screen shows through, and passes the mouse on to
// the dialog.
class CDARAPickOverlayWnd : public CWnd {
public:
    BOOL Create(CDARAColorPickerDialog* pDialog);

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Forward(UINT message, UINT nFlags, CPoint point);
    CDARAColorPickerDialog* m_pDialog = nullptr;
};

class CDARAColorPickerDialog : public CDARADialog {
public:
    CDARAColorPickerDialog(COLORREF clrInit, CWnd* pParentWnd = nullptr, HPALETTE hPal = nullptr);
    ~CDARAColorPickerDialog() override;

    COLORREF GetColor() const { return m_NewColor; }
    COLORREF GetCurrentColor() const { return m_CurrentColor; }
    CPalette* GetPalette() const { return m_pPalette; }
    BOOL IsPicking() const { return m_bPickerMode; }
    CDARAColorPage1* GetStandardPage() const { return m_pColourSheetOne; }
    CDARAColorPage2* GetCustomPage() const { return m_pColourSheetTwo; }
    CDARAColorPickerPad& GetPreview() { return m_wndColors; }

    void ShowNewColor(COLORREF color);
    void SyncStandardPage(BYTE r, BYTE g, BYTE b);
    void SyncCustomPage(BYTE r, BYTE g, BYTE b);

    // "RGB (r, g, b)"; copies it to the clipboard (FALSE when it cannot).
    static CString FormatColorText(COLORREF color);
    BOOL CopyColorToClipboard() const;

    // Takes a colour from the screen in a nested loop until Enter, Esc, a
    // button or a click ends it.
    void OnPickColor();
    // Makes the covering window (virtual, so that a test can refuse it).
    virtual CDARAPickOverlayWnd* CreatePickOverlay();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDestroy();
    void OnSysColorChange();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void CreateSystemPalette();
    // Lets go of the wrapper of a caller's palette (the handle stays).
    void ReleaseCallerPalette();
    int ColorDepth() const;

    CDARAButton m_btnColorSelect;
    CStatic m_wndStaticPlaceHolder;
    CDARAColorPickerPad m_wndColors;
    CPropertySheetCtrl* m_pPropSheet = nullptr;
    CDARAColorPage1* m_pColourSheetOne = nullptr;
    CDARAColorPage2* m_pColourSheetTwo = nullptr;
    COLORREF m_CurrentColor;
    COLORREF m_NewColor;
    CPalette* m_pPalette = nullptr;
    BOOL m_bIsMyPalette = TRUE;
    BOOL m_bPickerMode = FALSE;
    HCURSOR m_hcurPicker = nullptr;
};
