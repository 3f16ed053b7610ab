// The toolbar button that drops its palette when held down: a short click
// runs its current command, a press of half a second shows the palette.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARACommandText.h"
#include "officeui/toolbars/DARADropDownToolBar.h"
#include "officeui/toolbars/DARAMenuBar.h"

IMPLEMENT_SERIAL(CDARADropDownToolbarButton, CDARAToolbarButton, VERSIONABLE_SCHEMA | 1)

namespace {

// Every button uses this one id, which works because OnClick lets just one button wait at a time.
constexpr UINT kDelayTimerId = 1;
constexpr UINT kHighlighted = DARA_TBBS_PRESSED;

}  // namespace

UINT CDARADropDownToolbarButton::s_uiDropDownDelay = 500;
// TimerProc receives a window and an id but no object, so it finds the waiting button here. Null
// while no press is pending; KillDelayTimer clears it together with the timer.
CDARADropDownToolbarButton* CDARADropDownToolbarButton::s_pTimerButton = nullptr;

CDARADropDownToolbarButton::CDARADropDownToolbarButton()
{
    m_bLocked = TRUE;
}

CDARADropDownToolbarButton::CDARADropDownToolbarButton(LPCTSTR lpszName, CDARADropDownToolBar* pToolBar)
    : m_pToolBar(pToolBar), m_strName(lpszName ? lpszName : L"")
{
    m_bLocked = TRUE;
}

CDARADropDownToolbarButton::~CDARADropDownToolbarButton()
{
    // Neither the delay timer nor an open palette may call a deleted button.
    KillDelayTimer();
    CloseDropDown();
}

// Can be called whether or not a timer runs. The timer belongs to the window of m_pWndParent, so
// this has to run before that pointer changes. Afterwards m_uiTimer is 0, which OnClick and
// OnClickFinished read as no press pending.
void CDARADropDownToolbarButton::KillDelayTimer()
{
    if (m_uiTimer != 0) {
        CWnd* holder = m_pWndParent;
        if (holder && holder->GetSafeHwnd())
            holder->KillTimer(m_uiTimer);
        m_uiTimer = 0;
    }
    if (s_pTimerButton == this)
        s_pTimerButton = nullptr;
}

void CDARADropDownToolbarButton::CloseDropDown()
{
    CDARADropDownFrame* frame = m_pPopupFrame;
    if (!frame)
        return;
    // Button and frame forget each other before the window goes, because DestroyWindow runs the
    // frame's handlers at once and they must not find a link back to this button.
    m_pPopupFrame = nullptr;
    frame->m_bActive = FALSE;
    frame->m_pParentBtn = nullptr;
    if (frame->GetSafeHwnd())
        frame->DestroyWindow();
}

void CALLBACK CDARADropDownToolbarButton::TimerProc(HWND hwnd, UINT, UINT_PTR idEvent, DWORD)
{
    CDARADropDownToolbarButton* button = s_pTimerButton;
    // A tick is stale when no button waits or when the waiting button now sits on another window;
    // its timer is stopped here.
    if (!button || !button->m_pWndParent || button->m_pWndParent->GetSafeHwnd() != hwnd) {
        ::KillTimer(hwnd, idEvent);
        return;
    }
    // m_uiTimer is still set, so OnClick goes on to its second stage and toggles the palette. With
    // bDelay FALSE this also works on a popup menu bar.
    button->OnClick(button->m_pWndParent, FALSE);
}

void CDARADropDownToolbarButton::SetDefaultCommand(UINT uiCmd)
{
    m_nID = uiCmd;
    m_iSelectedImage = 0;
    if (!m_pToolBar)
        return;
    // Counts only buttons that are not separators: in a palette of A, separator, B the command of
    // B gets image 1, not 2. A user button brings its own user image index instead. The first
    // match wins, and a command the palette lacks leaves image 0.
    int position = 0;
    for (int i = 0; i < m_pToolBar->GetCount(); ++i) {
        CDARAToolbarButton* button = m_pToolBar->GetButton(i);
        if (button->IsSeparator())
            continue;
        if (button->m_nID == uiCmd) {
            m_bUserButton = button->m_bUserButton;
            m_iSelectedImage = button->m_bUserButton ? button->m_iUserImage : position;
            if (m_bUserButton)
                m_iUserImage = m_iSelectedImage;
            else
                m_iImage = button->m_iImage;
            return;
        }
        ++position;
    }
}

// Works in two stages told apart by m_uiTimer. The first call just starts the delay; a call made
// while the delay runs, such as the one from TimerProc, ends it and toggles the palette.
BOOL CDARADropDownToolbarButton::OnClick(CWnd* pWnd, BOOL bDelay)
{
    CWnd* holder = m_pWndParent;
    if (m_uiTimer == 0) {
        if (!holder || !holder->GetSafeHwnd())
            return FALSE;
        // The other button must give up its wait first: s_pTimerButton holds one button, and a
        // timer with the same id on the same window would replace the other's while its m_uiTimer
        // stayed set.
        if (s_pTimerButton && s_pTimerButton != this)
            s_pTimerButton->KillDelayTimer();
        m_uiTimer = ::SetTimer(holder->GetSafeHwnd(), kDelayTimerId, s_uiDropDownDelay, &TimerProc);
        if (m_uiTimer != 0)
            s_pTimerButton = this;
        return FALSE;
    }
    KillDelayTimer();
    if (m_pPopupFrame) {
        CloseDropDown();
    } else {
        // Outside customizing, a call with bDelay on a popup menu bar ends the wait without
        // opening the palette.
        auto* popupBar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, holder);
        if (!(bDelay && popupBar && !CDARAToolBar::s_bCustomizing))
            DropDownToolbar(pWnd);
    }
    // On a menu bar the button stays hot while its palette is open.
    if (auto* menuBar = DYNAMIC_DOWNCAST(CDARAMenuBar, holder)) {
        // m_pPopupFrame is read after the toggle, so the highlight also goes when the palette
        // could not be created.
        menuBar->SetHotButton(m_pPopupFrame ? this : nullptr);
        menuBar->HighlightButton(m_pPopupFrame ? this : nullptr);
    }
    if (holder && holder->GetSafeHwnd())
        holder->InvalidateRect(&m_rect);
    return FALSE;
}

// The timer tells a short press from a long one. With a delay of 500, a release after 200 ms finds
// m_uiTimer set and returns FALSE; one after 700 ms finds it 0, closes a palette that is still
// open and returns TRUE.
BOOL CDARADropDownToolbarButton::OnClickFinished()
{
    if (m_uiTimer != 0) {
        // A short click: the bar runs the current command.
        KillDelayTimer();
        return FALSE;
    }
    if (m_pPopupFrame) {
        CloseDropDown();
        if (auto* menuBar = DYNAMIC_DOWNCAST(CDARAMenuBar, m_pWndParent)) {
            menuBar->SetHotButton(nullptr);
            menuBar->DropHighlightedButton();
        }
    }
    return TRUE;
}

BOOL CDARADropDownToolbarButton::DropDownToolbar(CWnd* pWnd)
{
    if (!m_pToolBar || m_pPopupFrame)
        return FALSE;
    CWnd* window = pWnd ? pWnd : m_pWndParent;
    auto* holder = DYNAMIC_DOWNCAST(CDARAToolBar, m_pWndParent);
    if (!window || !window->GetSafeHwnd())
        return FALSE;
    CPoint at;
    // Beside the button on a vertical bar, below it otherwise, also when the parent is no toolbar.
    // A button with left 10, top 0, right 40 and bottom 22 gives (41, 0) or (9, 22) before the
    // conversion to screen coordinates.
    if (holder && !holder->IsHorizontal())
        at = CPoint(m_rect.right + 1, m_rect.top);
    else
        at = CPoint(m_rect.left - 1, m_rect.bottom);
    window->ClientToScreen(&at);
    auto* frame = new CDARADropDownFrame;
    // Both links are in place before Create, so code that runs during creation can use them. If
    // Create fails the frame is still owned here and is deleted; later CloseDropDown ends it
    // through its window.
    frame->m_pParentBtn = this;
    m_pPopupFrame = frame;
    if (!frame->Create(window, at.x, at.y, m_pToolBar)) {
        m_pPopupFrame = nullptr;
        delete frame;
        return FALSE;
    }
    return TRUE;
}

void CDARADropDownToolbarButton::OnChangeParentWnd(CWnd* pWndParent)
{
    // The timer runs on the old holder: it goes with it.
    KillDelayTimer();
    CloseDropDown();
    CDARAToolbarButton::OnChangeParentWnd(pWndParent);
    // Set after the base call, so the button stays without text whatever the base class did.
    m_bText = FALSE;
    m_strText.Empty();
    m_bUserButton = FALSE;
}

int CDARADropDownToolbarButton::GetMarkerSize()
{
    int m = 7;
    const CDARAGlobals& g = DARAGlobals();
    if (g.m_bScaleImages && g.m_dblScale != 1.0)
        m = static_cast<int>(m * g.m_dblScale);
    // Integer division rounds down: unscaled, 7 gives 9 for large icons and 7 / 2 + 1 = 4 for
    // small ones. At a scale of 1.5, m is 10 and the results are 12 and 6.
    return CDARAToolBar::s_bLargeIcons ? m + 2 : m / 2 + 1;
}

CSize CDARADropDownToolbarButton::CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    // A button without a command takes that of the palette's first real button, before the base
    // class measures it. An empty palette leaves the id at 0.
    if (m_nID == 0 && m_pToolBar) {
        for (int i = 0; i < m_pToolBar->GetCount(); ++i) {
            if (!m_pToolBar->GetButton(i)->IsSeparator()) {
                SetDefaultCommand(m_pToolBar->GetButton(i)->m_nID);
                break;
            }
        }
    }
    CSize size = CDARAToolbarButton::CalculateSize(pDC, sizeDefault, bHorz);
    // The marker's strip widens the button on vertical bars too; OnDraw keeps the image out of it.
    size.cx += GetMarkerSize();
    return size;
}

void CDARADropDownToolbarButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz,
                                        BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                        BOOL bGrayDisabledButtons)
{
    int m = 7;
    const CDARAGlobals& g = DARAGlobals();
    if (g.m_bScaleImages && g.m_dblScale != 1.0)
        m = static_cast<int>(m * g.m_dblScale);
    const BOOL large = CDARAToolBar::s_bLargeIcons;
    // The face spans the whole button, the marker's strip with it.
    FillInterior(pDC, rect, bHighlight);
    CRect image = rect;
    // Unscaled, this takes 8 pixels off for large icons and 4 for small ones, so the image is
    // centred beside the marker and not under it.
    image.right -= (large ? 2 * m : m) / 2 + 1;
    if (m_pToolBar) {
        // The current command's image comes from the palette's own images
        // (or the user images), at their size.
        CDARAImageStrip* palette = m_bUserButton ? CDARAToolBar::s_pUserImages : &m_pToolBar->GetLockedImages();
        // Without an image strip the size is empty and prepared stays FALSE, so the base class is
        // called with no images.
        CSize size = palette ? palette->GetImageSize() : CSize(0, 0);
        if (g.m_bScaleImages && g.m_dblScale != 1.0)
            size = CSize(static_cast<int>(size.cx * g.m_dblScale), static_cast<int>(size.cy * g.m_dblScale));
        CDARAImageDrawInfo info;
        const BOOL prepared = palette && palette->GetCount() > 0 &&
                              palette->PrepareDrawing(info, size, CDARAVisualManager::GetInstance()->m_bFadeInactiveImages);
        m_bDrawingPaletteImage = TRUE;
        const UINT saved = m_nStyle;
        // The base class draws by m_iImage or m_iUserImage, so the palette index is lent to one of
        // them for the call. All three saved values must be put back, or the button would keep a
        // wrong image index.
        const int savedImage = m_iImage, savedUserImage = m_iUserImage;
        if (m_bUserButton)
            m_iUserImage = m_iSelectedImage;
        else
            m_iImage = m_iSelectedImage;
        CDARAToolbarButton::OnDraw(pDC, image, prepared ? palette : nullptr, bHorz, bCustomizeMode, bHighlight, FALSE,
                                   bGrayDisabledButtons);
        m_iImage = savedImage;
        m_iUserImage = savedUserImage;
        m_nStyle = saved;
        m_bDrawingPaletteImage = FALSE;
        // EndDrawing may only follow a PrepareDrawing that succeeded.
        if (prepared)
            palette->EndDrawing(info);
    }
    // The marker: a right triangle in the bottom-right corner.
    const int f = large ? 2 * m : m;
    const int d = large ? m : m / 2 + 1;
    // A pressed button moves its marker one pixel right and down.
    const int shift = (m_nStyle & kHighlighted) ? 1 : 0;
    POINT corners[3] = {{rect.right - f - 1 + shift, rect.bottom - d + 1 + shift},
                        {rect.right - d + 1 + shift, rect.bottom - d + 1 + shift},
                        {rect.right - d + 1 + shift, rect.bottom - f - 1 + shift}};
    CBrush brush(g.m_clrDarkShadow);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    // With the null pen the polygon is filled without an outline.
    CPen* oldPen = static_cast<CPen*>(pDC->SelectStockObject(NULL_PEN));
    pDC->Polygon(corners, 3);
    pDC->SelectObject(oldPen);
    // The brush must be out of the device context before its destructor deletes it.
    pDC->SelectObject(oldBrush);

    if (!bDrawBorder || !DrawsHotBorder())
        return;
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    const BOOL hasCommand = m_nID != 0 && m_nID != static_cast<UINT>(-1);
    // An open palette counts like a checked or pressed button, so the border stays while the mouse
    // is inside the palette. The border was held back from the base call because that one got the
    // narrower image rectangle.
    if (m_pPopupFrame || (m_nStyle & DARA_TBBS_CHECKED_OR_PRESSED))
        look->OnDrawButtonBorder(pDC, this, rect, hasCommand ? 1 : 2);
    else if (bHighlight && !(m_nStyle & (DARA_TBBS_DISABLED | DARA_TBBS_INDETERMINATE | DARA_TBBS_PRESSED)))
        look->OnDrawButtonBorder(pDC, this, rect, 2);
}

void CDARADropDownToolbarButton::Serialize(CArchive& ar)
{
    CDARAToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        // A pointer cannot be stored, so the palette is saved by its resource id, 0 for none.
        // Loading reads the same fields in the same order.
        ar << static_cast<LONG>(m_pToolBar ? m_pToolBar->m_nResourceId : 0);
        ar << m_strName << static_cast<LONG>(m_iSelectedImage);
        return;
    }
    LONG resource = 0, image = 0;
    ar >> resource >> m_strName >> image;
    m_iSelectedImage = image;
    m_pToolBar = nullptr;
    CObList& bars = CDARAToolBar::GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARADropDownToolBar, bars.GetNext(pos));
        // Only a palette bar that already has a window is found, so the palettes must be created
        // before the bars that use them are loaded. Id 0 matches nothing.
        if (bar && bar->GetSafeHwnd() && resource != 0 && bar->m_nResourceId == static_cast<UINT>(resource)) {
            m_pToolBar = bar;
            break;
        }
    }
    // The image index is worked out again from the palette as it is now, which replaces the stored
    // one; without a palette the stored index stays.
    if (m_pToolBar)
        SetDefaultCommand(m_nID);
}

void CDARADropDownToolbarButton::CopyFrom(const CDARAToolbarButton& src)
{
    CDARAToolbarButton::CopyFrom(src);
    const auto* other = DYNAMIC_DOWNCAST(CDARADropDownToolbarButton, const_cast<CDARAToolbarButton*>(&src));
    if (!other)
        return;
    // Both buttons then refer to the same palette bar. A pending timer and an open palette stay
    // with the source.
    m_pToolBar = other->m_pToolBar;
    m_strName = other->m_strName;
    m_iSelectedImage = other->m_iSelectedImage;
}

BOOL CDARADropDownToolbarButton::ExportToMenuItem(CDARAToolbarMenuButton& menuItem) const
{
    if (!CDARAToolbarButton::ExportToMenuItem(menuItem))
        return FALSE;
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return FALSE;
    // Without a palette the loop does not run and the submenu stays empty.
    for (int i = 0; m_pToolBar && i < m_pToolBar->GetCount(); ++i) {
        CDARAToolbarButton* button = m_pToolBar->GetButton(i);
        if (button->IsSeparator()) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        CString text = button->m_strText.IsEmpty() ? DARAGetCommandMenuText(button->m_nID) : button->m_strText;
        ::AppendMenuW(menu, MF_STRING, button->m_nID, text);
    }
    // The item only opens the submenu, so it carries no command or image of its own and shows the
    // palette's name.
    menuItem.m_nID = 0;
    menuItem.m_strText = m_strName;
    menuItem.m_iImage = -1;
    menuItem.m_bImage = FALSE;
    menuItem.CreateFromMenu(menu);
    ::DestroyMenu(menu);
    return TRUE;
}

void CDARADropDownToolbarButton::OnCancelMode()
{
    if (m_pWndParent && m_pWndParent->GetSafeHwnd())
        m_pWndParent->InvalidateRect(&m_rect);
}

BOOL CDARADropDownToolbarButton::PrepareCustomizeMenu(CMenu* pMenu)
{
    if (pMenu) {
        for (UINT id : {16911u, 16913u, 16914u, 16915u, 16916u})
            pMenu->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    }
    return TRUE;
}

int CDARADropDownToolbarButton::DrawInCommandList(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    const CString saved = m_strText;
    // The button's own text is emptied in OnChangeParentWnd, so the name stands in for it during
    // the base call.
    m_strText = m_strName;
    const int width = CDARAToolbarButton::DrawInCommandList(pDC, rect, bSelected);
    m_strText = saved;
    return width;
}
