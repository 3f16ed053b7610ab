/*
 * Shows a popup's shadow in a layered window of its own that trails its owner. Create must succeed
 * first, as it also prepares the shadow that Repaint draws from. Reposition then places the window
 * at the owner's rectangle shifted by the depth. A new size or transparency leads to Repaint,
 * which renders the shadow into a bitmap and hands it to the system as the window's content.
 */
#include "officeui/toolbars/DARAShadowWnd.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

BEGIN_MESSAGE_MAP(CDARAShadowWnd, CMiniFrameWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDARAShadowWnd::CDARAShadowWnd(CWnd* pOwner, int nDepth) : m_pOwner(pOwner), m_nDepth(nDepth) {}

BOOL CDARAShadowWnd::Create()
{
    CDARAGlobals& g = DARAGlobals();
    // A colour depth of 0 passes this test; only 1 to 8 bits are refused.
    if (!g.m_pfnSetLayeredWindowAttributes || (g.m_nBitsPerPixel > 0 && g.m_nBitsPerPixel <= 8) || !m_pOwner)
        return FALSE;
    // Registered once and shared by all shadow windows.
    static CString s_class;
    if (s_class.IsEmpty())
        s_class = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursorW(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    m_bIsRTL = (m_pOwner->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    if (!CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW, s_class, L"", WS_POPUP, CRect(0, 0, 0, 0), m_pOwner->GetParent(),
                  0))
        return FALSE;
    m_bAlpha = 255;
    m_Shadow.Create(m_nDepth, CDARAVisualManager::GetInstance()->GetMenuShadowColor(), 0, 35, !m_bIsRTL);
    return TRUE;
}

void CDARAShadowWnd::Repaint()
{
    CRect rect;
    GetWindowRect(&rect);
    // A window just created is still empty and has nothing to render.
    if (rect.IsRectEmpty())
        return;
    CClientDC client(this);
    CDC memory;
    memory.CreateCompatibleDC(&client);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = rect.Width();
    info.bmiHeader.biHeight = rect.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return;
    HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), bitmap);
    m_Shadow.Draw(&memory, CRect(0, 0, rect.Width(), rect.Height()), 0, m_bAlpha);
    POINT source = {0, 0};
    POINT target = rect.TopLeft();
    SIZE size = rect.Size();
    // The alpha comes from the bitmap's pixels; the constant stays at 255 because m_bAlpha has
    // already gone into the drawing.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    DARAGlobals().UpdateLayered(m_hWnd, nullptr, &target, &size, memory.GetSafeHdc(), &source, 0, &blend, ULW_ALPHA);
    ::SelectObject(memory.GetSafeHdc(), old);
    ::DeleteObject(bitmap);
}

void CDARAShadowWnd::OnSize(UINT nType, int cx, int cy)
{
    CMiniFrameWnd::OnSize(nType, cx, cy);
    if (cx > 0 && cy > 0)
        Repaint();
}

void CDARAShadowWnd::SetTransparency(BYTE bAlpha)
{
    if (bAlpha == m_bAlpha)
        return;
    m_bAlpha = bAlpha;
    Repaint();
}

void CDARAShadowWnd::Reposition()
{
    if (!m_pOwner || !m_pOwner->GetSafeHwnd() || !GetSafeHwnd())
        return;
    CRect rect;
    m_pOwner->GetWindowRect(&rect);
    // With depth 4, an owner at (100, 100) puts the shadow at (104, 104), or at (96, 104) when
    // mirrored.
    rect.OffsetRect(m_bIsRTL ? -m_nDepth : m_nDepth, m_nDepth);
    SendMessage(WM_SETREDRAW, FALSE);
    if (IsWindowVisible()) {
        SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(&CWnd::wndTop, rect.left, rect.top, rect.Width(), rect.Height(),
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // Raised after the shadow, so the owner ends up above it; neither call activates a window.
        m_pOwner->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    SendMessage(WM_SETREDRAW, TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}
