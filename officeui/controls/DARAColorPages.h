// The two pages of the more-colours dialog and the sheet that hosts them as
// a child window: the standard page (colour and grey honeycombs) and the
// custom page (spectrum, luminance strip and six numeric fields).
#pragma once

#include "officeui/controls/DARAColorPickerPad.h"
#include "officeui/controls/DARAPropertyPage.h"
#include "officeui/controls/DARAPropertySheet.h"

class CDARAColorPickerDialog;

// 0..1 components and the 0..255 fields of hue, lightness and saturation.
UINT DARAComponentToField(double x);
double DARAFieldToComponent(UINT v);
// A red, green or blue field's value limited to 0..255.
BYTE DARAClampColorField(int v);

class CDARAColorPage1 : public CDARAPropertyPage {
    DECLARE_DYNCREATE(CDARAColorPage1)
public:
    CDARAColorPage1();

    CDARAColorPickerDialog* m_pDialog = nullptr;
    CDARAColorPickerPad m_hexColors;
    CDARAColorPickerPad m_hexGreyScales;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnColorCell();
    void OnGreyCell();
    void OnDoubleClick();
    DECLARE_MESSAGE_MAP()

private:
    void ShowCell(COLORREF color, CDARAColorPickerPad& other);
};

class CDARAColorPage2 : public CDARAPropertyPage {
    DECLARE_DYNCREATE(CDARAColorPage2)
public:
    CDARAColorPage2();

    void SyncFromRGB(BYTE r, BYTE g, BYTE b);

    CDARAColorPickerDialog* m_pDialog = nullptr;
    CDARAColorPickerPad m_wndLum;
    CDARAColorPickerPad m_wndColors;
    int m_r = 0;
    int m_b = 0;
    int m_g = 0;
    UINT m_l = 0;
    UINT m_h = 0;
    UINT m_s = 0;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnRGBChanged();
    void OnHLSChanged();
    void OnLuminance();
    void OnSpectrum();
    void OnDoubleClick();
    DECLARE_MESSAGE_MAP()

private:
    BOOL FieldsFilled(int first, int last) const;
    void ShowAndSync(COLORREF color);

    BOOL m_bIsReady = FALSE;
    BOOL m_bInUpdate = FALSE;
};

// The sheet as a child control: its tab control and pages follow its size.
class CPropertySheetCtrl : public CDARAPropertySheet {
    DECLARE_DYNAMIC(CPropertySheetCtrl)
public:
    CPropertySheetCtrl(LPCTSTR pszCaption = nullptr, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheetCtrl() override = default;

    void LayoutTabAndPages();
    BOOL OnInitDialog() override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override;
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
