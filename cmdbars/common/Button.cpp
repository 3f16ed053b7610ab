/*
 * Runs an owner-drawn button whose look is delegated to a replaceable theme. Mouse and timer
 * handlers keep the hot and pressed flags and invalidate the window when these change. OnPaint
 * then has the default button procedure paint into a memory DC, and the owner-draw request this
 * raises reaches DrawItem, which hands it to the theme. Every way of setting an image ends in the
 * SetIcon overload that takes icon handles, which builds the shared m_pImage object.
 */
#include "cmdbars/common/Button.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/GlobalData.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/TransparentBitmap.h"

BEGIN_MESSAGE_MAP(CTKButton, CButton)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETTINGCHANGE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

CTKButton::CTKButton(CRuntimeClass* factoryClass)
    : CTKThemeStyleHost(factoryClass ? factoryClass : RUNTIME_CLASS(CTKButtonThemeFactory))
{
}

CTKButton::~CTKButton()
{
    // The icon is emptied before the reference is dropped, so another holder of the image object
    // is left with an empty one.
    FreeImage();
    if (m_pImage)
        m_pImage->InternalRelease();
    m_pImage = nullptr;
}

BOOL CTKButton::PreCreateWindow(CREATESTRUCTW& cs)
{
    // Runs only for windows this object creates itself. Clearing the flag keeps PreSubclassWindow
    // from changing the style during creation; OnCreate does it afterwards. A control attached to
    // an existing window skips this step, so there the flag is still 1 and PreSubclassWindow makes
    // the change.
    m_bOwnerDrawOnSubclass = 0;
    return CButton::PreCreateWindow(cs);
}

void CTKButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    if (m_bOwnerDrawOnSubclass)
        MakeOwnerDraw();
}

void CTKButton::DrawItem(LPDRAWITEMSTRUCT draw)
{
    if (CTKButtonTheme* theme = GetButtonTheme())
        theme->DrawItem(draw, this);
}

BOOL CTKButton::SetIcon(CSize size, const CTKPIconHandle& normal, const CTKPIconHandle& hot, BOOL redraw)
{
    // Only a size of (0, 0) falls back to the icon's own extent; (16, 0) is taken as given.
    m_sizeImage = (size.cx || size.cy) ? size : normal.GetExtent();
    FreeImage();
    if (m_pImage)
        m_pImage->InternalRelease();
    m_pImage = new CTKPImageIcon(0, m_sizeImage.cx, m_sizeImage.cy);
    m_pImage->SetIcon(normal);
    if (!hot.IsEmpty())
        m_pImage->SetHotIcon(hot);
    if (redraw && GetSafeHwnd())
        Invalidate();
    return TRUE;
}

BOOL CTKButton::SetIcon(CSize size, HICON normal, HICON hot, BOOL redraw)
{
    return SetIcon(size, CTKPIconHandle(normal), CTKPIconHandle(hot), redraw);
}

BOOL CTKButton::SetIcon(CSize size, UINT normalId, UINT hotId, BOOL redraw)
{
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(normalId), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    auto load = [module, size](UINT id) {
        return static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, size.cx, size.cy, 0));
    };
    HICON normal = load(normalId);
    HICON hot = hotId ? load(hotId) : nullptr;
    BOOL result = FALSE;
    // A hot icon that was asked for but did not load fails the whole call, and the button keeps
    // its present image. Both handles are destroyed below on every path.
    if (normal && (!hotId || hot))
        result = SetIcon(size, normal, hot, redraw);
    if (normal)
        ::DestroyIcon(normal);
    if (hot)
        ::DestroyIcon(hot);
    return result;
}

BOOL CTKButton::SetBitmap(CSize size, UINT id, BOOL redraw)
{
    // The old image goes before the new one is loaded, so a failed load leaves the button without
    // an image, whereas SetIcon by resource id keeps the old one.
    FreeImage();
    if (m_pImage)
        m_pImage->InternalRelease();
    m_pImage = nullptr;
    if (CTKPImageManager::IsAlphaBitmapResource(id)) {
        HBITMAP alpha = CTKPImageManager::LoadAlphaBitmap(id);
        if (!alpha)
            return FALSE;
        const BOOL result = SetIcon(size, CTKPIconHandle(alpha), CTKPIconHandle(), redraw);
        ::DeleteObject(alpha);
        return result;
    }
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
    HBITMAP bitmap = ::LoadBitmapW(module, MAKEINTRESOURCEW(id));
    if (!bitmap)
        return FALSE;
    CTKPTransparentBitmap transparent;
    transparent.Attach(bitmap);
    // The theme draws icons, so a plain bitmap is turned into one first. Bitmap and icon are
    // temporary and are deleted here.
    HICON icon = transparent.CreateIcon();
    ::DeleteObject(bitmap);
    if (!icon)
        return FALSE;
    const BOOL result = SetIcon(size, icon, static_cast<HICON>(nullptr), redraw);
    ::DestroyIcon(icon);
    return result;
}

BOOL CTKButton::SetImageAndTextPoints(CPoint image, CPoint text, BOOL redraw)
{
    m_ptImage = image;
    m_ptText = text;
    // From now on the theme uses these points and ignores alignment and gaps. The flag stays set
    // until someone clears the member directly.
    m_bUseFixedPositions = TRUE;
    if (redraw && GetSafeHwnd())
        Invalidate();
    return TRUE;
}

DWORD CTKButton::SetXButtonStyle(DWORD style, BOOL redraw)
{
    const DWORD old = m_dwxStyle;
    m_dwxStyle = style;
    // Office XP is tested first, so it wins when both style bits are set. Each call creates a new
    // theme object, so colours set on the previous one must be set again.
    if (style & TKBS_OFFICEXP)
        SetTheme(new CTKButtonThemeOfficeXP);
    else if (style & TKBS_FLAT)
        SetTheme(new CTKButtonTheme);
    else
        SetTheme(nullptr);
    if (redraw && GetSafeHwnd())
        Invalidate();
    return old;
}

BOOL CTKButton::SetColors(COLORREF face, COLORREF light, COLORREF shadow, COLORREF text)
{
    CTKButtonTheme* theme = GetButtonTheme();
    if (!theme)
        return FALSE;
    theme->SetColors(face, light, shadow, text);
    return TRUE;
}

void CTKButton::SetFaceColor(COLORREF color)
{
    if (CTKButtonTheme* theme = GetButtonTheme())
        theme->SetFaceColor(color);
}

COLORREF CTKButton::GetFaceColor() const
{
    CTKButtonTheme* theme = GetButtonTheme();
    return theme ? theme->GetFaceColor() : CTKGlobalData::Get().clrFace;
}

void CTKButton::SetLightColor(COLORREF color)
{
    if (CTKButtonTheme* theme = GetButtonTheme())
        theme->SetLightColor(color);
}

void CTKButton::SetShadowColor(COLORREF color)
{
    if (CTKButtonTheme* theme = GetButtonTheme())
        theme->SetShadowColor(color);
}

void CTKButton::SetTextColor(COLORREF color)
{
    if (CTKButtonTheme* theme = GetButtonTheme())
        theme->SetTextColor(color);
}

void CTKButton::ToggleDrawImages()
{
    CTKButtonTheme* theme = GetButtonTheme();
    if (!theme)
        return;
    theme->SetDrawImages(!theme->GetDrawImages());
    if (GetSafeHwnd())
        Invalidate();
}

CFont* CTKButton::SetButtonFont(CFont* font)
{
    // Read before WM_SETFONT replaces it. A null font selects the system font, and a font set on
    // the theme still takes precedence when drawing.
    CFont* previous = GetFont();
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr), TRUE);
    return previous;
}

BOOL CTKButton::MakeOwnerDraw()
{
    // BS_OWNERDRAW is 0x0B and fills the button type bits, so BS_PUSHBUTTON (0) and
    // BS_DEFPUSHBUTTON (1) both become 0x0B.
    if (!GetSafeHwnd())
        return FALSE;
    ::SetWindowLongW(m_hWnd, GWL_STYLE, ::GetWindowLongW(m_hWnd, GWL_STYLE) | BS_OWNERDRAW);
    return TRUE;
}

void CTKButton::FreeImage()
{
    // Only the icon is emptied; the image object stays, so GetImage can still return non-null
    // afterwards.
    if (m_pImage)
        m_pImage->SetIcon(CTKPIconHandle());
}

CString CTKButton::GetButtonText(BOOL strip) const
{
    CString text;
    if (GetSafeHwnd())
        GetWindowText(text);
    return strip ? CTKButtonTheme::StripSingleAmpersands(text) : text;
}

BOOL CTKButton::OnHotTrackStep()
{
    CRect window;
    GetWindowRect(&window);
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    // Polls the cursor because mouse moves stop arriving once it has left the window. A press ends
    // tracking as well, and a move after the release starts it again.
    if (m_bMouseDown || !window.PtInRect(cursor)) {
        KillTimer(TIMER_HOT);
        m_bHot = FALSE;
        if (m_bPaintedHot)
            Invalidate();
        m_bPaintedHot = FALSE;
        return TRUE;
    }
    CTKButtonTheme* theme = GetButtonTheme();
    // m_bPaintedHot limits this to one repaint per entry; otherwise every tick would invalidate
    // the button.
    if (theme && theme->NeedsHotTracking(this) && !m_bPaintedHot) {
        m_bHot = TRUE;
        m_bPaintedHot = TRUE;
        Invalidate();
    }
    return FALSE;
}

int CTKButton::OnCreate(LPCREATESTRUCT create)
{
    const int result = CButton::OnCreate(create);
    MakeOwnerDraw();
    return result;
}

BOOL CTKButton::OnEraseBkgnd(CDC*)
{
    // OnPaint supplies the background through its memory DC, so erasing here would only add
    // flicker.
    return TRUE;
}

void CTKButton::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CTKPGradientColor background;
    background.SetStandardValue(CTKPColorTable::Get().GetColor(COLOR_3DFACE));
    CTKMemDC memory(&paint, client, background);
    // The DC in wParam makes the button draw there instead of on the screen.
    if (memory.IsValid())
        DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), 0);
}

void CTKButton::OnMouseMove(UINT flags, CPoint point)
{
    CTKButtonTheme* theme = GetButtonTheme();
    if (theme && theme->NeedsHotTracking(this)) {
        // Setting the same timer id again restarts it, so repeated moves do not add timers. The
        // direct step shows the hot look without waiting for a tick.
        SetTimer(TIMER_HOT, 10, nullptr);
        OnHotTrackStep();
    }
    CButton::OnMouseMove(flags, point);
}

void CTKButton::OnTimer(UINT_PTR id)
{
    if (id == TIMER_HOT) {
        if (!OnHotTrackStep())
            CButton::OnTimer(id);
        return;
    }
    CButton::OnTimer(id);
}

void CTKButton::OnLButtonDown(UINT flags, CPoint point)
{
    if (!m_bMouseDown) {
        m_bMouseDown = TRUE;
        Invalidate();
    }
    CButton::OnLButtonDown(flags, point);
}

void CTKButton::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_bMouseDown) {
        m_bMouseDown = FALSE;
        Invalidate();
    }
    // Keep the base call last: it can send BN_CLICKED, and the parent's handler should find the
    // pressed flag already cleared.
    CButton::OnLButtonUp(flags, point);
}

void CTKButton::OnLButtonDblClk(UINT flags, CPoint point)
{
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // The second press of a double click arrives as WM_LBUTTONDBLCLK, so a button-down is sent to
    // set the pressed state for it too.
    SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(cursor.x, cursor.y));
    CButton::OnLButtonDblClk(flags, point);
}

void CTKButton::OnSettingChange(UINT flags, LPCWSTR section)
{
    // The theme holds copies of the system colours, so it has to read them again when they change.
    if (CTKThemeStyle* theme = GetTheme())
        theme->RefreshMetrics();
    CButton::OnSettingChange(flags, section);
}

void CTKButton::OnSysColorChange()
{
    if (CTKThemeStyle* theme = GetTheme())
        theme->RefreshMetrics();
    CButton::OnSysColorChange();
}
