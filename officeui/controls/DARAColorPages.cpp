/*
 * Turns clicks and typed numbers on two property pages into one new colour held by the dialog. A
 * choice on one page goes to the dialog's preview and then to the other page, so both follow it.
 * The custom page holds its colour as RGB fields, HLS fields and two pads; a change in one is
 * carried to the others while m_bInUpdate blocks the fields' own change notices. m_pDialog has to
 * be set before a page's window is made, because OnInitDialog takes the palette from it. The sheet
 * fits its tab control and pages to its own size.
 */
#include "officeui/controls/DARAColorPages.h"
#include "officeui/foundation/DARAGlobals.h"

#include "officeui/controls/DARAColorPickerDialog.h"
#include "officeui/foundation/DARADCPainter.h"

#include "classlib/DataExchange.h"

namespace {

// The order of the numbers matters: FieldsFilled walks kRed to kBlue and kLightness to kHue as
// ranges, and the spin set-up walks kFirstSpin to kLastSpin.
enum {
    kStdColors = 16974, kStdGreys = 16972,
    kSpectrum = 16662, kLuminance = 16973,
    kRed = 16964, kGreen = 16965, kBlue = 16966,
    kLightness = 16967, kSaturation = 16968, kHue = 16969,
    kFirstSpin = 16976, kLastSpin = 16981,
};

}  // namespace

// Rounds to the nearest field value: 0.5 gives 127.5 + 0.5 = 128. A result outside 0..255 becomes
// 255, on either side.
UINT DARAComponentToField(double x)
{
    const int v = static_cast<int>(x * 255 + 0.5);
    return v < 0 || v > 255 ? 255u : static_cast<UINT>(v);
}

// Takes the middle of the field's step, so 0 gives 0.5 / 255, about 0.002, and not 0. For 255 the
// quotient would be just above 1, hence the limit.
double DARAFieldToComponent(UINT v)
{
    return std::min(1.0, (v + 0.5) / 255.0);
}

BYTE DARAClampColorField(int v)
{
    // A negative value is 0, not its low eight bits.
    return static_cast<BYTE>(std::min(255, std::max(0, v)));
}

// ---------------------------------------------------------------- standard page

IMPLEMENT_DYNCREATE(CDARAColorPage1, CDARAPropertyPage)

BEGIN_MESSAGE_MAP(CDARAColorPage1, CDARAPropertyPage)
    ON_BN_CLICKED(kStdColors, OnColorCell)
    ON_BN_CLICKED(kStdGreys, OnGreyCell)
    ON_BN_DOUBLECLICKED(kStdColors, OnDoubleClick)
    ON_BN_DOUBLECLICKED(kStdGreys, OnDoubleClick)
END_MESSAGE_MAP()

CDARAColorPage1::CDARAColorPage1() : CDARAPropertyPage(16962, 0)
{
    EnableVisualManagerStyle(DARAGlobals().m_bDialogsUseVisualManager);
}

void CDARAColorPage1::DoDataExchange(CDataExchange* pDX)
{
    CDARAPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kStdColors, m_hexColors);
    DDX_Control(pDX, kStdGreys, m_hexGreyScales);
}

BOOL CDARAColorPage1::OnInitDialog()
{
    // The base call comes first: its data exchange attaches the two pads to their controls, and
    // the calls below then work on real windows.
    CDARAPropertyPage::OnInitDialog();
    CPalette* palette = m_pDialog ? m_pDialog->GetPalette() : nullptr;
    m_hexColors.SetPalette(palette);
    m_hexGreyScales.SetPalette(palette);
    m_hexColors.SetType(CDARAColorPickerPad::TypeHoneycomb);
    m_hexGreyScales.SetType(CDARAColorPickerPad::TypeGreyHoneycomb);
    return TRUE;
}

// Passes a chosen cell's colour on to the preview, the custom page and the other honeycomb. The
// clicked pad is not touched, since it stored the colour itself before it sent the click.
void CDARAColorPage1::ShowCell(COLORREF color, CDARAColorPickerPad& other)
{
    if (!m_pDialog)
        return;
    m_pDialog->ShowNewColor(color);
    m_pDialog->SyncCustomPage(GetRValue(color), GetGValue(color), GetBValue(color));
    // The other honeycomb frames the same colour, or none.
    other.SetRGB(GetRValue(color), GetGValue(color), GetBValue(color));
    other.Invalidate();
}

void CDARAColorPage1::OnColorCell()
{
    ShowCell(m_hexColors.GetColor(), m_hexGreyScales);
}

// Rebuilds the grey from the pad's HLS values. A grey has saturation 0, so the hue plays no part
// here, although this conversion takes it in degrees.
void CDARAColorPage1::OnGreyCell()
{
    double h = 0, l = 0, s = 0;
    m_hexGreyScales.GetHLS(&h, &l, &s);
    ShowCell(CDARADCPainter::HlsToRgbDegrees(h, l, s), m_hexColors);
}

// The first press of the double click has already sent BN_CLICKED, so the dialog holds the cell's
// colour by the time it closes.
void CDARAColorPage1::OnDoubleClick()
{
    if (m_pDialog)
        m_pDialog->EndDialog(IDOK);
}

// ---------------------------------------------------------------- custom page

IMPLEMENT_DYNCREATE(CDARAColorPage2, CDARAPropertyPage)

BEGIN_MESSAGE_MAP(CDARAColorPage2, CDARAPropertyPage)
    ON_EN_CHANGE(kRed, OnRGBChanged)
    ON_EN_CHANGE(kGreen, OnRGBChanged)
    ON_EN_CHANGE(kBlue, OnRGBChanged)
    ON_EN_CHANGE(kLightness, OnHLSChanged)
    ON_EN_CHANGE(kSaturation, OnHLSChanged)
    ON_EN_CHANGE(kHue, OnHLSChanged)
    ON_BN_CLICKED(kLuminance, OnLuminance)
    ON_BN_CLICKED(kSpectrum, OnSpectrum)
    ON_BN_DOUBLECLICKED(kSpectrum, OnDoubleClick)
END_MESSAGE_MAP()

CDARAColorPage2::CDARAColorPage2() : CDARAPropertyPage(16963, 0)
{
    EnableVisualManagerStyle(DARAGlobals().m_bDialogsUseVisualManager);
}

void CDARAColorPage2::DoDataExchange(CDataExchange* pDX)
{
    CDARAPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kLuminance, m_wndLum);
    DDX_Control(pDX, kSpectrum, m_wndColors);
    DDX_Text(pDX, kRed, m_r);
    DDX_Text(pDX, kBlue, m_b);
    DDX_Text(pDX, kGreen, m_g);
    DDX_Text(pDX, kLightness, m_l);
    DDX_Text(pDX, kHue, m_h);
    DDX_Text(pDX, kSaturation, m_s);
}

BOOL CDARAColorPage2::OnInitDialog()
{
    // SyncFromRGB may have run before this window existed. The values it left in the members reach
    // the fields through the base call's data exchange.
    CDARAPropertyPage::OnInitDialog();
    CPalette* palette = m_pDialog ? m_pDialog->GetPalette() : nullptr;
    m_wndColors.SetPalette(palette);
    m_wndColors.SetType(CDARAColorPickerPad::TypeSpectrum);
    double h = 0, l = 0, s = 0;
    // The spectrum pad already holds the colour set by SyncFromRGB, so the luminance strip starts
    // from the same three values.
    m_wndColors.GetHLS(&h, &l, &s);
    m_wndLum.SetPalette(palette);
    m_wndLum.SetType(CDARAColorPickerPad::TypeLuminance);
    m_wndLum.SetHLS(h, l, s, TRUE);
    // The width is set once the strip has its window, because only then does SetStripWidth limit
    // it to the client area.
    m_wndLum.SetStripWidth(14);
    // Gives the spin controls the range 0 to 255; the low word of the parameter is the maximum and
    // the high word the minimum. The first missing control ends the loop.
    for (UINT id = kFirstSpin; id <= kLastSpin; ++id) {
        HWND spin = ::GetDlgItem(m_hWnd, id);
        if (!spin)
            break;
        ::SendMessageW(spin, UDM_SETRANGE, 0, MAKELPARAM(255, 0));
    }
    // Set last, so that change notices sent while the fields are first filled do not start a
    // conversion.
    m_bIsReady = TRUE;
    return TRUE;
}

// Tells whether each edit field from first to last holds some text. While the user retypes a
// number the field is empty for a moment, and reading it then would fail with a message; the
// callers wait for the next change instead.
BOOL CDARAColorPage2::FieldsFilled(int first, int last) const
{
    for (int id = first; id <= last; ++id)
        if (::GetWindowTextLengthW(::GetDlgItem(m_hWnd, id)) == 0)
            return FALSE;
    return TRUE;
}

void CDARAColorPage2::ShowAndSync(COLORREF color)
{
    if (!m_pDialog)
        return;
    m_pDialog->ShowNewColor(color);
    m_pDialog->SyncStandardPage(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Takes the RGB fields as the source and derives the HLS fields and both pads from them. Text that
// cannot be read as a number stops it before m_bInUpdate is set, so the flag cannot stay on.
void CDARAColorPage2::OnRGBChanged()
{
    if (m_bInUpdate || !m_bIsReady || !FieldsFilled(kRed, kBlue))
        return;
    if (!UpdateData(TRUE))
        return;
    m_bInUpdate = TRUE;
    // A typed 300 becomes 255 here, and the UpdateData(FALSE) below writes that limited number
    // back into the field.
    m_r = DARAClampColorField(m_r);
    m_g = DARAClampColorField(m_g);
    m_b = DARAClampColorField(m_b);
    const COLORREF color = RGB(m_r, m_g, m_b);
    ShowAndSync(color);
    double h = 0, l = 0, s = 0;
    // RgbToHls returns hue, saturation, lightness in that order, while the pads' SetHLS and GetHLS
    // use hue, lightness, saturation.
    CDARADCPainter::RgbToHls(color, &h, &s, &l);
    m_h = DARAComponentToField(h);
    m_l = DARAComponentToField(l);
    m_s = DARAComponentToField(s);
    UpdateData(FALSE);
    m_wndColors.SetHLS(h, l, s, TRUE);
    m_wndLum.SetHLS(h, l, s, TRUE);
    m_bInUpdate = FALSE;
}

// The counterpart of OnRGBChanged with the HLS fields as the source. The typed numbers stay as
// they are apart from the upper limit; they are not computed again from the components.
void CDARAColorPage2::OnHLSChanged()
{
    if (m_bInUpdate || !m_bIsReady || !FieldsFilled(kLightness, kHue))
        return;
    if (!UpdateData(TRUE))
        return;
    m_bInUpdate = TRUE;
    // The three members are unsigned, so only the upper end needs a limit.
    m_h = std::min(m_h, 255u);
    m_l = std::min(m_l, 255u);
    m_s = std::min(m_s, 255u);
    const double h = DARAFieldToComponent(m_h), l = DARAFieldToComponent(m_l), s = DARAFieldToComponent(m_s);
    const COLORREF color = CDARADCPainter::HlsToRgb(h, l, s);
    m_r = GetRValue(color);
    m_g = GetGValue(color);
    m_b = GetBValue(color);
    UpdateData(FALSE);
    ShowAndSync(color);
    m_wndColors.SetHLS(h, l, s, TRUE);
    m_wndLum.SetHLS(h, l, s, TRUE);
    m_bInUpdate = FALSE;
}

// Only the lightness comes from the strip; hue and saturation stay those of the spectrum pad,
// which holds the full colour after the merge.
void CDARAColorPage2::OnLuminance()
{
    m_bInUpdate = TRUE;
    double h = 0, l = 0, s = 0;
    m_wndLum.GetHLS(nullptr, &l, nullptr);
    // The value -1.0 leaves a component alone. No redraw is needed, because the spectrum is
    // painted at a fixed lightness and its marker shows only hue and saturation.
    m_wndColors.SetHLS(-1.0, l, -1.0, FALSE);
    m_wndColors.GetHLS(&h, &l, &s);
    m_h = DARAComponentToField(h);
    m_l = DARAComponentToField(l);
    m_s = DARAComponentToField(s);
    const COLORREF color = CDARADCPainter::HlsToRgb(h, l, s);
    if (m_pDialog)
        m_pDialog->ShowNewColor(color);
    m_r = GetRValue(color);
    m_g = GetGValue(color);
    m_b = GetBValue(color);
    if (m_pDialog)
        m_pDialog->SyncStandardPage(GetRValue(color), GetGValue(color), GetBValue(color));
    UpdateData(FALSE);
    m_bInUpdate = FALSE;
}

// The reverse of OnLuminance: the spectrum gives hue and saturation, and the strip keeps its own
// lightness.
void CDARAColorPage2::OnSpectrum()
{
    m_bInUpdate = TRUE;
    const COLORREF picked = m_wndColors.GetColor();
    m_r = GetRValue(picked);
    m_g = GetGValue(picked);
    m_b = GetBValue(picked);
    double h = 0, l = 0, s = 0;
    m_wndColors.GetHLS(&h, &l, &s);
    m_wndLum.SetHLS(h, -1.0, s, FALSE);
    // The strip's rows are painted in the current hue and saturation, so the whole strip has to be
    // painted again, not just its marker.
    m_wndLum.Invalidate();
    m_h = DARAComponentToField(h);
    m_l = DARAComponentToField(l);
    m_s = DARAComponentToField(s);
    const COLORREF color = CDARADCPainter::HlsToRgb(h, l, s);
    if (m_pDialog) {
        m_pDialog->ShowNewColor(color);
        m_pDialog->SyncStandardPage(static_cast<BYTE>(m_r), static_cast<BYTE>(m_g), static_cast<BYTE>(m_b));
    }
    UpdateData(FALSE);
    m_bInUpdate = FALSE;
}

// Called by the dialog when the colour was chosen elsewhere. It does not report back to the
// dialog, which keeps the two pages from calling each other in a circle.
void CDARAColorPage2::SyncFromRGB(BYTE r, BYTE g, BYTE b)
{
    double h = 0, l = 0, s = 0;
    CDARADCPainter::RgbToHls(RGB(r, g, b), &h, &s, &l);
    m_wndColors.SetHLS(h, l, s, TRUE);
    m_wndLum.SetHLS(h, l, s, TRUE);
    m_r = r;
    m_g = g;
    m_b = b;
    m_h = DARAComponentToField(h);
    m_l = DARAComponentToField(l);
    m_s = DARAComponentToField(s);
    // The page's window may not exist yet; the members then wait for OnInitDialog.
    if (::IsWindow(m_hWnd))
        UpdateData(FALSE);
}

void CDARAColorPage2::OnDoubleClick()
{
    if (m_pDialog)
        m_pDialog->EndDialog(IDOK);
}

// ---------------------------------------------------------------- sheet

IMPLEMENT_DYNAMIC(CPropertySheetCtrl, CDARAPropertySheet)

BEGIN_MESSAGE_MAP(CPropertySheetCtrl, CDARAPropertySheet)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CPropertySheetCtrl::CPropertySheetCtrl(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CDARAPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
}

BOOL CPropertySheetCtrl::OnInitDialog()
{
    const BOOL result = CDARAPropertySheet::OnInitDialog();
    // Lets the Tab key move into the controls of this child sheet; without the style, dialog
    // navigation treats the sheet as a single item.
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    if (IsVisualManagerStyle())
        ModifyStyle(WS_BORDER, 0);
    LayoutTabAndPages();
    return result;
}

void CPropertySheetCtrl::OnSize(UINT nType, int cx, int cy)
{
    CDARAPropertySheet::OnSize(nType, cx, cy);
    LayoutTabAndPages();
}

// Only watches for a change of tab; the base class still handles the notice and sets the result.
BOOL CPropertySheetCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->code == TCN_SELCHANGE)
        LayoutTabAndPages();
    return CDARAPropertySheet::OnNotify(wParam, lParam, pResult);
}

// A modeless sheet frees itself along with its window, so it has to come from new, and its owner
// must not delete it after a successful Create. The base call comes first because the object is
// gone afterwards.
void CPropertySheetCtrl::PostNcDestroy()
{
    CDARAPropertySheet::PostNcDestroy();
    if (m_bModeless)
        delete this;
}

// Stretches the tab control over the whole sheet and sizes the pages inside it. It can run at any
// time: without a tab window it does nothing.
void CPropertySheetCtrl::LayoutTabAndPages()
{
    HWND tab = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, PSM_GETTABCONTROL, 0, 0));
    // The library's tab window stands in for the tab row in the overlapping-tabs look.
    if (m_wndTab.GetSafeHwnd()) {
        m_wndTab.ShowScrollButtons(FALSE);
        tab = m_wndTab.GetSafeHwnd();
    }
    if (!tab || !::IsWindow(tab))
        return;
    CRect client;
    GetClientRect(&client);
    ::SetWindowPos(tab, nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        // A page that has not been shown yet may have no window.
        if (!page || !::IsWindow(page->GetSafeHwnd()))
            continue;
        // The page keeps its left and top and only its size changes. The tab starts at the sheet's
        // origin, so tab coordinates serve as the sheet's. With a client height of 150, a page top
        // of 24 and an edge of 2, the page becomes 124 high.
        CRect r;
        page->GetWindowRect(&r);
        ::MapWindowPoints(nullptr, tab, reinterpret_cast<POINT*>(&r), 2);
        page->SetWindowPos(nullptr, r.left, r.top, client.Width() - 3 * ::GetSystemMetrics(SM_CXEDGE),
                           client.Height() - r.top - ::GetSystemMetrics(SM_CYEDGE), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
