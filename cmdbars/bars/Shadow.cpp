/*
 * Puts soft shadows below and to the right of a rectangle as small pop-up windows whose life
 * follows an owner window. CreateShadow builds a shadow, places it, cuts owner windows out of its
 * region, shows it and hooks the owner, whose show and destroy messages then drive it. Sizing the
 * window sends WM_SIZE, which draws the per-pixel image, so side, owner and look must be set
 * before Place sizes it. The single manager lists the living shadows, and DestroyShadow takes one
 * off the list and deletes it.
 */
#include "cmdbars/bars/Shadow.h"

#include "cmdbars/bars/Control.h"

#include "classlib/WndClasses.h"
#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/PaintManager.h"

#include <algorithm>

namespace {

// Packs the scaled colour as 0x00RRGGBB, the order of a 32-bit DIB pixel, whereas COLORREF keeps
// red in the low byte. Fractions are cut off.
uint32_t ShadeOf(COLORREF color, double factor)
{
    return (static_cast<uint32_t>(static_cast<int>(GetRValue(color) * factor)) << 16) +
           (static_cast<uint32_t>(static_cast<int>(GetGValue(color) * factor)) << 8) +
           static_cast<uint32_t>(static_cast<int>(GetBValue(color) * factor));
}

uint32_t Pixel(int alpha, COLORREF color, double factor)
{
    return (static_cast<uint32_t>(alpha) << 24) + ShadeOf(color, factor);
}

}  // namespace

// --- shadow window -------------------------------------------------------

CTKPShadowWnd::~CTKPShadowWnd()
{
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        CTKPSubclassManager::RemoveHook(m_pOwner->GetSafeHwnd(), &m_hook);
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

// A null owner, or one that is not a command bar, fails the cast and gets the current paint
// manager.
CTKPBarPaintManager* CTKPShadowWnd::GetOwnerPaintManager() const
{
    auto* bar = dynamic_cast<CTKPCommandBar*>(m_pOwner);
    return bar ? bar->GetPaintManager() : CTKPBarPaintManager::GetCurrent();
}

BOOL CTKPShadowWnd::Place(int side, const CRect& rect)
{
    CTKPShadowManager& manager = CTKPShadowManager::Get();
    // Set before the SetWindowPos below, whose WM_SIZE draws the image for this side.
    m_nSide = side;
    if (!m_hWnd) {
        LPCWSTR className = AfxRegisterWndClass(CS_SAVEBITS | CS_OWNDC, ::LoadCursorW(nullptr, IDC_ARROW));
        CWnd* site = nullptr;
        if (auto* bar = dynamic_cast<CTKPCommandBar*>(m_pOwner))
            site = bar->GetSite();
        DWORD exStyle = WS_EX_TOOLWINDOW | (manager.IsLayeredAvailable() ? WS_EX_LAYERED : 0);
        if (!CreateEx(exStyle, className, L"", WS_POPUP, CRect(0, 0, 0, 0), site, 0))
            return FALSE;
    }
    // A region left from an earlier cut would clip the window at its new size.
    SetWindowRgn(nullptr, FALSE);
    int s = manager.GetShadowSize();
    // The strips meet at the lower right corner without overlapping. For a rectangle from 100,100
    // to 200,150 and s = 4, the bottom one covers 104,150 to 204,154 and the right one 200,104 to
    // 204,150.
    CRect place = side == Bottom ? CRect(rect.left + s, rect.bottom, rect.right + s, rect.bottom + s)
                                 : CRect(rect.right, rect.top + s, rect.right + s, rect.bottom);
    SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    return TRUE;
}

// Lengthens this shadow back past a shadow of the other side that overlaps its start by one pixel.
// The far edge stays, so the window grows and WM_SIZE draws it anew.
void CTKPShadowWnd::AlignWithNeighbours(const CPtrList& shadows)
{
    if (!m_hWnd)
        return;
    CRect mine;
    GetWindowRect(&mine);
    for (POSITION position = shadows.GetHeadPosition(); position;) {
        auto* other = static_cast<CTKPShadowWnd*>(shadows.GetNext(position));
        if (other == this || other->m_nSide == m_nSide || !other->GetSafeHwnd())
            continue;
        CRect theirs;
        other->GetWindowRect(&theirs);
        if (m_nSide == Bottom) {
            // A right shadow from 97 to 101 matches a bottom one starting at 100, since 101 = 100
            // + 1, and the start moves back by 2 * 4 + 1 to 91.
            if (theirs.right == mine.left + 1 && theirs.top < mine.top && theirs.bottom > mine.bottom)
                mine.left -= 2 * theirs.Width() + 1;
        } else if (theirs.bottom == mine.top + 1 && mine.right < theirs.right && theirs.left < mine.right) {
            mine.top -= 2 * theirs.Height();
        }
    }
    SetWindowPos(nullptr, mine.left, mine.top, mine.Width(), mine.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

// A rectangle that misses the window changes nothing, so an earlier cut survives it; one that
// meets the window starts again from the full area.
void CTKPShadowWnd::ExcludeRect(const CRect& rect)
{
    if (!m_hWnd)
        return;
    CRect window;
    GetWindowRect(&window);
    CRect cut;
    if (!cut.IntersectRect(&window, &rect))
        return;
    // A window region is measured from the window's own top left corner, not the screen's.
    cut.OffsetRect(-window.left, -window.top);
    HRGN region = ::CreateRectRgn(0, 0, window.Width(), window.Height());
    HRGN hole = ::CreateRectRgnIndirect(&cut);
    ::CombineRgn(region, region, hole, RGN_DIFF);
    ::DeleteObject(hole);
    // On success the system owns the region, so it is deleted here only when the call fails.
    if (!::SetWindowRgn(m_hWnd, region, TRUE))
        ::DeleteObject(region);
}

void CTKPShadowWnd::UpdateLayeredImage(int cx, int cy)
{
    CTKPShadowManager& manager = CTKPShadowManager::Get();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = cy;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC windowDc = ::GetDC(m_hWnd);
    HDC memory = ::CreateCompatibleDC(windowDc);
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        CTKPBarPaintManager* paint = GetOwnerPaintManager();
        std::vector<uint32_t> image = CTKPShadowManager::BuildImage(m_nSide, cx, cy, m_bFlat, paint->m_clrShadow);
        // What lies under the shadow now (it is not shown yet), both DIBs
        // bottom-up.
        CRect window;
        GetWindowRect(&window);
        HDC screen = ::GetDC(nullptr);
        ::BitBlt(memory, 0, 0, cx, cy, screen, window.left, window.top, SRCCOPY);
        ::ReleaseDC(nullptr, screen);
        ::GdiFlush();
        // The GdiFlush before this is needed because GDI may batch its calls, and the screen copy
        // must have reached the bits before they are read directly.
        CTKPShadowManager::BlendOverBackdrop(image, static_cast<const uint32_t*>(bits));
        std::copy(image.begin(), image.end(), static_cast<uint32_t*>(bits));
        SIZE size{cx, cy};
        POINT source{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        manager.m_pfnUpdateLayeredWindow(m_hWnd, nullptr, nullptr, &size, memory, &source, 0, &blend, ULW_ALPHA);
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
    }
    ::DeleteDC(memory);
    ::ReleaseDC(m_hWnd, windowDc);
}

LRESULT CTKPShadowWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole client area, so there is nothing to erase first.
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(m_hWnd, &paint);
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        COLORREF color = CTKPShadowManager::Get().IsLayeredAvailable() ? RGB(0, 0, 0)
                                                                       : GetOwnerPaintManager()->GetColor(COLOR_BTNSHADOW);
        ::SetBkColor(dc, color);
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    case WM_SIZE: {
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        int cx = LOWORD(lParam), cy = HIWORD(lParam);
        CTKPShadowManager& manager = CTKPShadowManager::Get();
        if (cx > 0 && cy > 0 && manager.IsLayeredAvailable() && manager.m_pfnUpdateLayeredWindow && m_pOwner)
            UpdateLayeredImage(cx, cy);
        return result;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

int CTKPShadowWnd::HookClient::OnHookMessage(HWND hwnd, UINT message, WPARAM& wParam, LPARAM&, LRESULT&)
{
    if (message == WM_SHOWWINDOW) {
        if (m_pShadow->GetSafeHwnd())
            m_pShadow->ShowWindow(wParam ? SW_SHOWNA : SW_HIDE);
    } else if (message == WM_DESTROY) {
        // The hook goes first, as this client is a member of the shadow and dies with it on the
        // next line; after that no member may be read.
        CTKPSubclassManager::RemoveHook(hwnd, this);
        CTKPShadowManager::Get().DestroyShadow(m_pShadow);  // deletes this client too
    }
    return TKPHOOK_PASS;
}

// --- manager ---------------------------------------------------------------

CTKPShadowManager::CTKPShadowManager()
{
    HMODULE user = ::GetModuleHandleW(L"USER32");
    if (user)
        m_pfnUpdateLayeredWindow = reinterpret_cast<UpdateLayeredWindowFn>(
            reinterpret_cast<void*>(::GetProcAddress(user, "UpdateLayeredWindow")));
    m_bLayered = m_pfnUpdateLayeredWindow != nullptr;
}

CTKPShadowManager::~CTKPShadowManager()
{
    // The windows go with their owners.
    shadows.RemoveAll();
}

CTKPShadowManager& CTKPShadowManager::Get()
{
    static CTKPShadowManager manager;
    return manager;
}

namespace {

// The manager, with its look-up of UpdateLayeredWindow, exists before the program's code runs.
[[maybe_unused]] CTKPShadowManager& g_shadowManager = CTKPShadowManager::Get();

}  // namespace

// Row 0 is the lowest on the screen. A bottom shadow is darkest in its highest row, next to the
// rectangle, and fades at both ends. A right shadow is darkest in column 0 and fades only at its
// top, because its lower end meets the corner of the bottom one.
std::vector<uint32_t> CTKPShadowManager::BuildImage(int side, int cx, int cy, BOOL flat, COLORREF color)
{
    std::vector<uint32_t> image(static_cast<size_t>(cx > 0 && cy > 0 ? cx * cy : 0), 0);
    if (image.empty())
        return image;
    // Alpha steps of the faded ends (a) and of the straight part (m), which join evenly: in row 3
    // of a bottom shadow that is not flat, the left end gives 24, 48, 72, 96 and the middle 4 * 30
    // = 120. The flat values are half of these.
    const int a = flat ? 3 : 6, m = flat ? 15 : 30;
    auto set = [&](int x, int row, uint32_t value) {
        // Pixels outside are dropped, so a shadow shorter than its four-pixel ends needs no case
        // of its own.
        if (x >= 0 && x < cx && row >= 0 && row < cy)
            image[static_cast<size_t>(row) * cx + x] = value;
    };
    if (side == CTKPShadowWnd::Bottom) {
        // The left end, then the right end (which wins where the two meet on a narrow shadow).
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const int weight = (x + 1) * (y + 1);
                set(x, y, Pixel(weight * a, color, weight * 0.05));
            }
        for (int y = 0; y < 4; ++y)
            for (int j = 0; j < 4; ++j) {
                const int weight = (j + 1) * (y + 1);
                set(cx - 1 - j, y, Pixel(weight * a, color, weight * 0.05));
            }
        if (cx > 8)
            for (int x = 4; x <= cx - 5; ++x)
                for (int y = 0; y < 4; ++y)
                    set(x, y, Pixel((y + 1) * m, color, (y + 1) * 0.25));
    } else {
        for (int r = 0; r < 4; ++r)
            for (int x = 0; x < 4; ++x) {
                int weight = (r + 1) * (4 - x);
                set(x, cy - 1 - r, Pixel(weight * a, color, weight * 0.05));
            }
        // Stops below the top four rows, which the loop above has drawn; with cy under 5 it does
        // not run.
        for (int row = 0; row <= cy - 5; ++row)
            for (int x = 0; x < 4; ++x)
                set(x, row, Pixel((4 - x) * m, color, (4 - x) * 0.25));
    }
    return image;
}

// The backdrop must hold at least as many pixels as the image, in the same row order.
void CTKPShadowManager::BlendOverBackdrop(std::vector<uint32_t>& image, const uint32_t* backdrop)
{
    for (size_t i = 0; i < image.size(); ++i) {
        const uint32_t source = image[i], under = backdrop[i];
        const uint32_t keep = 255 - (source >> 24);
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            // BuildImage has already scaled the colour, so only the backdrop is weighted here.
            // Black at alpha 120 over white gives 255 * 135 / 255 = 135.
            const uint32_t channel = ((source >> shift) & 0xFF) + ((under >> shift) & 0xFF) * keep / 255;
            // The sum can pass 255, since the colour was scaled by its own factor and not by
            // alpha; without the limit it would spill into the next channel.
            out |= std::min<uint32_t>(channel, 255) << shift;
        }
        image[i] = out;
    }
}

void CTKPShadowManager::CreatePopupShadows(CTKPCommandBar* popup, const CRect& exclude)
{
    if (!popup || !popup->GetSafeHwnd() || popup->IsCustomizeMode())
        return;
    // Flat looks go straight on, while others need layered windows and the system's drop shadow
    // setting. dropShadow starts as FALSE, so a failed query counts as switched off.
    if (!popup->GetPaintManager()->IsFlatLook()) {
        BOOL dropShadow = FALSE;
        ::SystemParametersInfoW(SPI_GETDROPSHADOW, 0, &dropShadow, 0);
        if (!m_bLayered || !dropShadow)
            return;
    }
    CRect rect;
    popup->GetWindowRect(&rect);
    CreateShadow(CTKPShadowWnd::Bottom, rect, exclude, popup);
    CreateShadow(CTKPShadowWnd::Right, rect, exclude, popup);
}

// The rectangle is the control's but the owner is the popup, so these shadows show, hide and end
// with the popup. The rectangle is turned from bar into screen coordinates, which Place expects.
void CTKPShadowManager::CreateControlShadows(CTKPControl* control)
{
    CTKPCommandBar* bar = control ? control->GetParent() : nullptr;
    CTKPCommandBar* popup = control ? control->GetCommandBar() : nullptr;
    if (!bar || !popup || !bar->GetSafeHwnd() || bar->IsCustomizeMode() || !control->GetPaintManager()->IsFlatLook())
        return;
    CRect rect = control->GetRect();
    bar->ClientToScreen(&rect);
    CreateShadow(CTKPShadowWnd::Bottom, rect, CRect(0, 0, 0, 0), popup);
    CreateShadow(CTKPShadowWnd::Right, rect, CRect(0, 0, 0, 0), popup);
}

// Gives null only when the paint manager has shadows switched off. The shadow stays in the
// manager's keeping, to be freed through DestroyShadow or RemoveShadows.
CTKPShadowWnd* CTKPShadowManager::CreateShadow(int side, const CRect& rect, const CRect& exclude, CWnd* owner)
{
    auto* bar = dynamic_cast<CTKPCommandBar*>(owner);
    CTKPBarPaintManager* paint = bar ? bar->GetPaintManager() : CTKPBarPaintManager::GetCurrent();
    if (!paint->m_bShadowsEnabled)
        return nullptr;
    auto* shadow = new CTKPShadowWnd;
    shadow->m_bFlat = paint->IsFlatLook();
    shadow->m_pOwner = owner;
    // A shadow whose window could not be made stays listed without one; it goes with its owner.
    shadow->Place(side, rect);
    shadow->AlignWithNeighbours(shadows);
    shadows.AddTail(shadow);
    if (shadow->m_bFlat)
        shadow->ExcludeRect(exclude);
    // Each shadow is cut by its own owner's rectangle, the new one included, as it is listed by
    // now. Where the two meet, this replaces the cut made from exclude.
    for (POSITION position = shadows.GetHeadPosition(); position;) {
        auto* each = static_cast<CTKPShadowWnd*>(shadows.GetNext(position));
        if (each->m_pOwner && each->m_pOwner->GetSafeHwnd()) {
            CRect ownerRect;
            each->m_pOwner->GetWindowRect(&ownerRect);
            each->ExcludeRect(ownerRect);
        }
    }
    // Shown last, when picture and region are ready, and without taking the activation.
    if (shadow->GetSafeHwnd())
        shadow->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0,
                             SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    // The hook refers to a member of the shadow, so it must be removed before the shadow is freed.
    if (owner && owner->GetSafeHwnd())
        CTKPSubclassManager::SetHook(owner->GetSafeHwnd(), &shadow->m_hook);
    return shadow;
}

void CTKPShadowManager::DestroyShadow(CTKPShadowWnd* shadow)
{
    if (!shadow)
        return;
    if (shadow->GetSafeHwnd())
        shadow->ShowWindow(SW_HIDE);
    shadow->m_pOwner = nullptr;
    // The list gives its memory blocks back when it becomes empty.
    if (POSITION position = shadows.Find(shadow))
        shadows.RemoveAt(position);
    delete shadow;
}

void CTKPShadowManager::RemoveShadows(CWnd* owner)
{
    // Collected first, because DestroyShadow takes nodes out of the list being walked.
    std::vector<CTKPShadowWnd*> owned;
    for (POSITION position = shadows.GetHeadPosition(); position;) {
        auto* shadow = static_cast<CTKPShadowWnd*>(shadows.GetNext(position));
        if (shadow->m_pOwner == owner)
            owned.push_back(shadow);
    }
    for (CTKPShadowWnd* shadow : owned) {
        // Must come before DestroyShadow, which clears m_pOwner, so the destructor no longer knows
        // which window to unhook.
        if (owner && owner->GetSafeHwnd())
            CTKPSubclassManager::RemoveHook(owner->GetSafeHwnd(), &shadow->m_hook);
        DestroyShadow(shadow);
    }
}
