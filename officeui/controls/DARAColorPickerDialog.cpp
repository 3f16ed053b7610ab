/*
 * Runs the colour dialog: it builds the preview and the two-page sheet, keeps the new colour in
 * m_NewColor and passes it between the pages. ShowNewColor stores a colour and repaints the
 * preview; the Sync calls then bring the pages into line. Picking from the screen runs a nested
 * message loop under a covering window, where moves change only the preview and a click updates
 * the pages as well. The dialog owns the pages and deletes them in its destructor, while the sheet
 * frees itself with its window. A palette is either the dialog's own, freed in OnDestroy, or a
 * wrapper round the caller's handle, released in the destructor.
 */
#include "officeui/controls/DARAColorPickerDialog.h"

#include "officeui/controls/DARAColorPages.h"
#include "officeui/controls/DARAControlMarks.h"
#include "officeui/foundation/DARAClipboardText.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResourceScope.h"

#include "classlib/CommonDialogs.h"
#include "classlib/DataExchange.h"

#include <vector>

namespace {
// kPreview has the same number as the custom page's spectrum control. The two do not clash, since
// each is looked up in its own parent window.
enum { kDialog = 16961, kPickButton = 17045, kPlaceHolder = 16970, kPreview = 16662, kPickImage = 17046,
       kPickCursor = 16145 };
}  // namespace

// ---------------------------------------------------------------- overlay

BEGIN_MESSAGE_MAP(CDARAPickOverlayWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CDARAPickOverlayWnd::Create(CDARAColorPickerDialog* pDialog)
{
    m_pDialog = pDialog;
    CWnd* desktop = CWnd::GetDesktopWindow();
    if (!desktop)
        return FALSE;
    CRect rect;
    desktop->GetWindowRect(&rect);
    CDARAResourceScope scope;
    HCURSOR cursor = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kPickCursor));
    // CS_SAVEBITS asks the system to keep the covered screen area and put it back when the overlay
    // goes.
    const CString cls = AfxRegisterWndClass(CS_SAVEBITS, cursor, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    // The tool window style keeps the overlay out of the taskbar. It has no owner, so it reaches
    // the dialog only through m_pDialog.
    return CreateEx(WS_EX_TOOLWINDOW, cls, L"", WS_POPUP | WS_VISIBLE, rect.left, rect.top, rect.Width(),
                    rect.Height(), nullptr, nullptr, nullptr);
}

// Reports the background as erased, so the class brush is not used. A filled overlay would make
// the dialog read the fill colour instead of the screen.
BOOL CDARAPickOverlayWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// Hands a mouse message to the dialog in the dialog's client coordinates. With overlay point (100,
// 50) and the dialog's client area at (400, 300), the dialog gets (-300, -250); its OnMouseMove
// turns that back into the screen point. Negative values survive in the signed 16-bit halves of
// the parameter.
void CDARAPickOverlayWnd::Forward(UINT message, UINT nFlags, CPoint point)
{
    if (!m_pDialog || !::IsWindow(m_pDialog->GetSafeHwnd()))
        return;
    MapWindowPoints(m_pDialog, &point, 1);
    m_pDialog->SendMessage(message, nFlags, MAKELPARAM(point.x, point.y));
}

void CDARAPickOverlayWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    Forward(WM_MOUSEMOVE, nFlags, point);
}

void CDARAPickOverlayWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    Forward(WM_LBUTTONDOWN, nFlags, point);
}

// ---------------------------------------------------------------- dialog

BEGIN_MESSAGE_MAP(CDARAColorPickerDialog, CDARADialog)
    ON_WM_DESTROY()
    ON_WM_SYSCOLORCHANGE()
    ON_COMMAND(kPickButton, OnPickColor)
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDARAColorPickerDialog::CDARAColorPickerDialog(COLORREF clrInit, CWnd* pParentWnd, HPALETTE hPal)
    : CDARADialog(kDialog, pParentWnd), m_CurrentColor(clrInit), m_NewColor(clrInit)
{
    // Both colours start as clrInit, so GetColor returns the caller's colour until something is
    // chosen.
    m_bIsLocal = TRUE;
    EnableVisualManagerStyle(DARAGlobals().m_bDialogsUseVisualManager, TRUE);
    if (hPal) {
        // The caller's palette stays the caller's: the dialog holds it in a
        // wrapper of its own (a temporary one goes at the next idle time,
        // which the dialog's own loops reach) and never deletes the handle.
        m_pPalette = new CPalette;
        m_pPalette->Attach(hPal);
        // This flag decides who frees the palette: OnDestroy leaves it alone when FALSE, and
        // OnSysColorChange does not rebuild it.
        m_bIsMyPalette = FALSE;
    }
}

// The sheet is not deleted here because it deletes itself when its window goes. The pages are
// still null if the dialog was never shown, and deleting null does nothing.
CDARAColorPickerDialog::~CDARAColorPickerDialog()
{
    ReleaseCallerPalette();
    delete m_pColourSheetOne;
    delete m_pColourSheetTwo;
}

// Detach has to come before delete, since the destructor of CPalette would otherwise delete the
// caller's handle. A second call finds a null pointer and returns.
void CDARAColorPickerDialog::ReleaseCallerPalette()
{
    if (m_bIsMyPalette || !m_pPalette)
        return;
    m_pPalette->Detach();
    delete m_pPalette;
    m_pPalette = nullptr;
}

int CDARAColorPickerDialog::ColorDepth() const
{
    return DARAGlobals().m_nBitsPerPixel;
}

void CDARAColorPickerDialog::DoDataExchange(CDataExchange* pDX)
{
    CDARADialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPickButton, m_btnColorSelect);
    DDX_Control(pDX, kPlaceHolder, m_wndStaticPlaceHolder);
    DDX_Control(pDX, kPreview, m_wndColors);
}

// Fills m_pPalette with a copy of the system palette. It is meant for the dialog's own palette
// only; both callers check that first.
void CDARAColorPickerDialog::CreateSystemPalette()
{
    // A true-colour display has no system palette: entries it does not fill
    // stay zero instead of whatever the memory held.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY), 0);
    auto* palette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = 256;
    CClientDC dc(this);
    ::GetSystemPaletteEntries(dc.GetSafeHdc(), 0, 256, palette->palPalEntry);
    // An existing CPalette object is kept and only its handle replaced, because the pads hold a
    // pointer to the object. The old handle has to go before a new one can be attached.
    if (!m_pPalette)
        m_pPalette = new CPalette;
    m_pPalette->DeleteObject();
    m_pPalette->CreatePalette(palette);
}

BOOL CDARAColorPickerDialog::OnInitDialog()
{
    CDARAResourceScope scope;
    CDARADialog::OnInitDialog();
    DARAFollowMainWindowLayout(this);

    // Below 8 bits per pixel the common colour dialog takes over, and its result becomes this
    // dialog's result. The sheet and pages are never made in that case, so their pointers stay
    // null.
    if (ColorDepth() < 8) {
        CColorDialog dlg(m_CurrentColor, CC_FULLOPEN | CC_ANYCOLOR);
        const INT_PTR result = dlg.DoModal();
        m_NewColor = dlg.GetColor();
        EndDialog(static_cast<int>(result));
        return TRUE;
    }
    // The palette has to exist before the pages are made, as they ask for it in their own
    // OnInitDialog.
    if (!m_pPalette)
        CreateSystemPalette();

    m_wndColors.SetType(CDARAColorPickerPad::TypePreview);
    m_wndColors.SetPalette(m_pPalette);
    // The current colour stays as the lower half of the preview for comparison; only the new
    // colour changes later.
    m_wndColors.SetCurrentColor(m_CurrentColor);
    m_wndColors.SetColor(m_NewColor);

    m_pPropSheet = new CPropertySheetCtrl(L"", this, 0);
    if (DARAGlobals().m_bDialogsUseVisualManager) {
        m_pPropSheet->EnableVisualManagerStyle(TRUE, FALSE);
        m_pPropSheet->SetLook(CDARAPropertySheet::LookOverlappingTabs, 100);
    }
    // The back pointer is set before the sheet is created, because creating it can already run a
    // page's OnInitDialog.
    m_pColourSheetOne = new CDARAColorPage1;
    m_pColourSheetOne->m_pDialog = this;
    m_pColourSheetTwo = new CDARAColorPage2;
    m_pColourSheetTwo->m_pDialog = this;
    m_pPropSheet->AddPage(m_pColourSheetOne);
    m_pPropSheet->AddPage(m_pColourSheetTwo);
    // If the window cannot be made, the sheet object is deleted here, as there is no window whose
    // end would free it. The pages stay and accept colours without windows.
    if (!m_pPropSheet->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0)) {
        delete m_pPropSheet;
        m_pPropSheet = nullptr;
    } else {
        // The placeholder control marks where the sheet belongs. Its rectangle comes in screen
        // coordinates and is converted to the dialog's; the size change then lays out the tab and
        // pages.
        CRect rect;
        m_wndStaticPlaceHolder.GetWindowRect(&rect);
        ScreenToClient(&rect);
        m_pPropSheet->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Both pages start from the current colour. A page without a window keeps the values until it
    // is first shown.
    SyncStandardPage(GetRValue(m_CurrentColor), GetGValue(m_CurrentColor), GetBValue(m_CurrentColor));
    SyncCustomPage(GetRValue(m_CurrentColor), GetGValue(m_CurrentColor), GetBValue(m_CurrentColor));

    m_btnColorSelect.SetImage(kPickImage);
    if (m_pPropSheet)
        m_pPropSheet->SetActivePage(0);
    m_hcurPicker = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kPickCursor));
    return TRUE;
}

// Stores the new colour and shows it in the preview, but leaves the pages alone, so following the
// mouse over the screen stays cheap.
void CDARAColorPickerDialog::ShowNewColor(COLORREF color)
{
    m_NewColor = color;
    // On an 8-bit display the preview gets the nearest palette entry, while m_NewColor keeps the
    // exact colour for GetColor.
    if (ColorDepth() == 8 && m_pPalette && m_pPalette->GetSafeHandle())
        m_wndColors.SetColor(PALETTEINDEX(::GetNearestPaletteIndex(*m_pPalette, color)));
    else
        m_wndColors.SetColor(color);
    if (::IsWindow(m_wndColors.GetSafeHwnd())) {
        m_wndColors.Invalidate();
        // Paints at once instead of waiting for the queue to empty, so the preview keeps up with
        // the mouse.
        m_wndColors.UpdateWindow();
    }
}

// SetRGB on the pads sends no click notice, so this does not come back through the page's
// handlers.
void CDARAColorPickerDialog::SyncStandardPage(BYTE r, BYTE g, BYTE b)
{
    if (!m_pColourSheetOne)
        return;
    m_pColourSheetOne->m_hexColors.SetRGB(r, g, b);
    m_pColourSheetOne->m_hexGreyScales.SetRGB(r, g, b);
}

void CDARAColorPickerDialog::SyncCustomPage(BYTE r, BYTE g, BYTE b)
{
    if (m_pColourSheetTwo)
        m_pColourSheetTwo->SyncFromRGB(r, g, b);
}

CString CDARAColorPickerDialog::FormatColorText(COLORREF color)
{
    CString text;
    text.Format(L"RGB (%d, %d, %d)", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

BOOL CDARAColorPickerDialog::CopyColorToClipboard() const
{
    return DARASetClipboardText(m_hWnd, FormatColorText(m_NewColor));
}

// Copies on Ctrl+C and Ctrl+Insert. The key is not swallowed: the base class still gets the
// message, and so can a focused edit field.
BOOL CDARAColorPickerDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == 'C' || pMsg->wParam == VK_INSERT) &&
        (::GetAsyncKeyState(VK_CONTROL) & 0x8000))
        CopyColorToClipboard();
    return CDARADialog::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------- picking from the screen

CDARAPickOverlayWnd* CDARAColorPickerDialog::CreatePickOverlay()
{
    auto* overlay = new CDARAPickOverlayWnd;
    if (!overlay->Create(this)) {
        delete overlay;
        return nullptr;
    }
    return overlay;
}

// Enters pick mode and stays in a message loop of its own until the mode ends. A second call while
// picking does nothing.
void CDARAColorPickerDialog::OnPickColor()
{
    CWinThread* thread = AfxGetThread();
    if (m_bPickerMode || !thread)
        return;
    // Set before the overlay exists, so that OnSetCursor already shows the picker cursor.
    m_bPickerMode = TRUE;
    HCURSOR oldCursor = ::SetCursor(m_hcurPicker);
    CDARAPickOverlayWnd* overlay = CreatePickOverlay();
    if (!overlay) {
        // Without the covering window nothing can be picked: leave pick mode
        // instead of staying in it until the dialog closes.
        m_bPickerMode = FALSE;
        ::SetCursor(oldCursor);
        return;
    }
    SetForegroundWindow();
    BringWindowToTop();
    // With the capture, mouse messages can reach the dialog directly; those that land on the
    // overlay are forwarded, and both ways end in the same handlers.
    SetCapture();
    const COLORREF saved = m_NewColor;

    // A quit request ends pick mode and stays in the queue for the
    // application's own loop.
    BOOL quit = FALSE;
    for (;;) {
        MSG msg;
        // The flag is tested before each message is taken, so whatever follows the one that ended
        // the mode stays in the queue for the normal loop.
        while (m_bPickerMode && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                m_bPickerMode = FALSE;
                quit = TRUE;
                break;
            }
            // Key presses are swallowed while picking. Enter keeps the colour last shown, Esc puts
            // back the one from before, and other keys have no effect, Ctrl+C included.
            if (msg.message == WM_KEYDOWN) {
                if (msg.wParam == VK_RETURN) {
                    m_bPickerMode = FALSE;
                } else if (msg.wParam == VK_ESCAPE) {
                    ShowNewColor(saved);
                    m_bPickerMode = FALSE;
                }
                continue;
            }
            // The right and middle buttons end the mode and keep the colour last shown. The left
            // button is dispatched instead and ends it in OnLButtonDown.
            if (msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN) {
                m_bPickerMode = FALSE;
                continue;
            }
            if (!thread->PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            thread->OnIdle(0);
        }
        // A quit leaves at once and must not wait for further input.
        if (quit)
            break;
        ::WaitMessage();
        if (!m_bPickerMode)
            break;
    }

    ::ReleaseCapture();
    // The overlay does not delete itself, so its window is destroyed first and then the object.
    overlay->DestroyWindow();
    delete overlay;
    m_bPickerMode = FALSE;
    if (CWnd* main = AfxGetMainWnd())
        if (main->GetSafeHwnd())
            main->SetForegroundWindow();
}

void CDARAColorPickerDialog::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bPickerMode) {
        // The point is relative to the dialog's client area and may lie far outside it; the
        // screen's device context needs screen coordinates.
        ClientToScreen(&point);
        HDC screen = ::GetDC(nullptr);
        const COLORREF color = ::GetPixel(screen, point.x, point.y);
        ::ReleaseDC(nullptr, screen);
        // GetPixel fails for a point it cannot read, and the last good colour then stays.
        if (color != CLR_INVALID)
            ShowNewColor(color);
    }
    CDARADialog::OnMouseMove(nFlags, point);
}

// Returning TRUE stops further handling, which would otherwise put the normal cursor back.
BOOL CDARAColorPickerDialog::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_bPickerMode) {
        ::SetCursor(m_hcurPicker);
        return TRUE;
    }
    return CDARADialog::OnSetCursor(pWnd, nHitTest, message);
}

// Ends pick mode and brings both pages to the colour the last mouse move left in m_NewColor. A
// plain click on the dialog's own surface also comes here and merely repeats the sync.
void CDARAColorPickerDialog::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_bPickerMode = FALSE;
    SyncStandardPage(GetRValue(m_NewColor), GetGValue(m_NewColor), GetBValue(m_NewColor));
    SyncCustomPage(GetRValue(m_NewColor), GetGValue(m_NewColor), GetBValue(m_NewColor));
    CDARADialog::OnLButtonDown(nFlags, point);
}

void CDARAColorPickerDialog::OnSysColorChange()
{
    CDARADialog::OnSysColorChange();
    DARAGlobals().UpdateSysColors();
    // A caller's palette is not the dialog's to rebuild.
    if (!m_bIsMyPalette)
        return;
    if (ColorDepth() >= 8) {
        CreateSystemPalette();
        Invalidate();
        UpdateWindow();
        return;
    }
    // The display now has too few colours for the pads, so the common colour dialog replaces this
    // one, as in OnInitDialog.
    ShowWindow(SW_HIDE);
    CColorDialog dlg(m_CurrentColor, CC_FULLOPEN | CC_ANYCOLOR);
    const INT_PTR result = dlg.DoModal();
    m_NewColor = dlg.GetColor();
    EndDialog(static_cast<int>(result));
}

// Frees only the dialog's own palette. A caller's palette keeps its wrapper until the destructor.
void CDARAColorPickerDialog::OnDestroy()
{
    if (m_bIsMyPalette && m_pPalette) {
        m_pPalette->DeleteObject();
        delete m_pPalette;
        m_pPalette = nullptr;
    }
    CDARADialog::OnDestroy();
}
