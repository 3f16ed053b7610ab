// The Outlook bar's page of large buttons: layout in one column, scrolling
// with the corner buttons, and painting on a colour or a tiled picture.
#include "officeui/frames/DARAOutlookBarPane.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/frames/DARAOutlookWnd.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>

// Shows large buttons in one centred column, scrolls it a button or a page at a time, and lets the
// page move between Outlook bars. AdjustLocations is the centre: it turns m_nScrollOffset into
// button rectangles, shows or hides the two scroll buttons and sets m_bScrollDown, which
// ScrollDown relies on. Mouse messages for the scroll buttons are caught in PreTranslateMessage,
// which starts a timer that repeats the step. The images sit in one static strip used by all
// panes, and buttons hold only an index into it. At the end, the button class measures itself for
// the layout and draws itself for DoPaint.
IMPLEMENT_SERIAL(CDARAOutlookBarPane, CDARAToolBar, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT_PTR kScrollUpTimer = 1;
constexpr UINT_PTR kScrollDownTimer = 2;
constexpr UINT kScrollRepeatMs = 200;
// The gap in pixels between a scroll button and the client edges. It also counts in the test of
// whether the pane has room for one.
constexpr int kScrollMargin = 5;
constexpr int kGlyphUp = 24;
constexpr int kGlyphDown = 13;

}  // namespace

// Shared by all panes, with one image size for all of them. A button's image index therefore means
// the same in any pane.
CDARAImageStrip CDARAOutlookBarPane::s_images;
CSize CDARAOutlookBarPane::s_csImage(0, 0);

BEGIN_MESSAGE_MAP(CDARAOutlookBarPane, CDARAToolBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_TIMER()
    ON_WM_LBUTTONUP()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CDARAOutlookBarPane::CDARAOutlookBarPane()
{
    m_clrBackColor = DARAGlobals().m_clrBarShadow;
    // The large buttons show their labels under the images.
    m_bTextUnderImages = TRUE;
    // The strip is shared, so this changes the transparent colour for panes that already exist as
    // well.
    if (s_images.GetTransparentColor() != m_clrTransparentColor)
        s_images.SetTransparentColor(m_clrTransparentColor);
    // The faded and shadow copies, made again for every new pane.
    s_images.CreateDerivedImage(0);
    s_images.CreateDerivedImage(1);
}

CDARAOutlookBarPane::~CDARAOutlookBarPane() = default;

BOOL CDARAOutlookBarPane::Create(CWnd* pParentWnd, DWORD dwStyle, UINT uiID, DWORD dwControlBarStyle)
{
    if (!CDARAToolBar::Create(pParentWnd, dwStyle, uiID))
        return FALSE;
    // Stored after the base call, so OnCreate, which runs inside that call, does not see the new
    // value yet.
    m_dwControlBarStyle = dwControlBarStyle;
    return TRUE;
}

int CDARAOutlookBarPane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_dwStyle &= ~(CBRS_BORDER_ANY | CBRS_BORDER_3D | CBRS_GRIPPER);
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    const CRect rect(0, 0, glyph.cx + 6, glyph.cy + 6);
    // Created without WS_VISIBLE: AdjustLocations shows them when there is something to scroll to.
    // If either fails, -1 stops the creation of the pane.
    for (CDARAButton* button : {&m_btnUp, &m_btnDown}) {
        button->m_nFlatStyle = CDARAButton::ButtonStyle3D;
        if (!button->Create(L"", WS_CHILD, rect, this, static_cast<UINT>(-1)))
            return -1;
    }
    m_btnUp.SetStandardGlyph(kGlyphUp);
    m_btnDown.SetStandardGlyph(kGlyphDown);
    return 0;
}

CSize CDARAOutlookBarPane::ScrollButtonSize() const
{
    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    return CSize(glyph.cx + 6, glyph.cy + 6);
}

BOOL CDARAOutlookBarPane::IsScrollUpShown() const
{
    // The handle is tested first because the button may not have been created yet.
    return m_btnUp.GetSafeHwnd() && m_btnUp.IsWindowVisible();
}

BOOL CDARAOutlookBarPane::IsScrollDownShown() const
{
    return m_btnDown.GetSafeHwnd() && m_btnDown.IsWindowVisible();
}

int CDARAOutlookBarPane::AddToSharedImages(HBITMAP hbmp)
{
    // The first bitmap, taken whole as one image, fixes the image size of the strip: a 32 by 32
    // bitmap gives 32 by 32 for all panes. Later bitmaps do not change it.
    const BOOL first = s_images.GetCount() == 0;
    if (first) {
        BITMAP info = {};
        if (::GetObjectW(hbmp, sizeof(info), &info))
            s_images.SetImageSize(CSize(info.bmWidth, info.bmHeight));
    }
    const int index = s_images.AddImage(hbmp);
    if (first || s_csImage == CSize(0, 0))
        s_csImage = s_images.GetImageSize();
    return index;
}

BOOL CDARAOutlookBarPane::InsertOutlookButton(int iImage, LPCTSTR lpszLabel, UINT iIdCommand, int iInsertAt)
{
    auto* button = new CDARAOutlookButton;
    button->m_nID = iIdCommand;
    button->m_strText = lpszLabel ? lpszLabel : L"";
    button->SetImage(iImage);
    button->m_bText = m_bTextUnderImages;
    // Once inserted, the button belongs to the pane; a refused one is still ours and is deleted
    // here. Without a window the layout is left for later, as it needs a client area.
    if (InsertButton(button, iInsertAt) < 0) {
        delete button;
        return FALSE;
    }
    if (GetSafeHwnd())
        AdjustLayout();
    return TRUE;
}

BOOL CDARAOutlookBarPane::AddButton(HICON hIcon, LPCTSTR lpszLabel, UINT iIdCommand, int iInsertAt, BOOL bAlphaBlend)
{
    int image = -1;
    if (bAlphaBlend) {
        const BOOL first = s_images.GetCount() == 0;
        image = s_images.AddIcon(hIcon, TRUE);
        if (first || s_csImage == CSize(0, 0))
            s_csImage = s_images.GetImageSize();
    } else {
        // An icon without a readable colour bitmap still gives a button.
        const CSize size = CDARAImageStrip::GetIconBitmapSize(hIcon);
        // If no size can be read, image stays -1 and the button is inserted with its label only.
        if (size.cx > 0 && size.cy > 0) {
            HDC screen = ::GetDC(nullptr);
            HDC mem = ::CreateCompatibleDC(screen);
            // Made compatible with the screen, not with the memory DC: a fresh memory DC holds a
            // monochrome bitmap, so the icon would lose its colours.
            HBITMAP bmp = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
            ::ReleaseDC(nullptr, screen);
            HGDIOBJ old = ::SelectObject(mem, bmp);
            // Filling with the transparent colour first lets the parts that the icon does not
            // cover count as transparent in the strip.
            if (m_clrTransparentColor != static_cast<COLORREF>(-1)) {
                CRect all(0, 0, size.cx, size.cy);
                ::SetBkColor(mem, m_clrTransparentColor);
                ::ExtTextOutW(mem, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
            }
            ::DrawIconEx(mem, 0, 0, hIcon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
            ::SelectObject(mem, old);
            ::DeleteDC(mem);
            // The bitmap has been selected out of the memory DC by now, as GDI does not let a
            // bitmap be selected into two DCs at once. It is deleted right after this call, so the
            // strip must not depend on the handle.
            image = AddToSharedImages(bmp);
            ::DeleteObject(bmp);
        }
    }
    return InsertOutlookButton(image, lpszLabel, iIdCommand, iInsertAt);
}

BOOL CDARAOutlookBarPane::AddButton(HBITMAP hBmp, LPCTSTR lpszLabel, UINT iIdCommand, int iInsertAt)
{
    const int image = hBmp ? AddToSharedImages(hBmp) : -1;
    return InsertOutlookButton(image, lpszLabel, iIdCommand, iInsertAt);
}

void CDARAOutlookBarPane::SetBackgroundPicture(UINT uiImageID)
{
    if (m_uiBackImageId == uiImageID)
        return;
    // The old picture and its highlight mode go first, so id 0 or a failed load leaves the plain
    // background colour.
    m_bDrawShadedHighlight = FALSE;
    m_bmpBack.Clear();
    m_uiBackImageId = uiImageID;
    if (uiImageID != 0) {
        HBITMAP bmp = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(uiImageID),
                                                        IMAGE_BITMAP, 0, 0,
                                                        LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
        if (bmp) {
            BITMAP info = {};
            ::GetObjectW(bmp, sizeof(info), &info);
            m_bmpBack.SetImageSize(CSize(info.bmWidth, info.bmHeight));
            m_bmpBack.AddImage(bmp);
            ::DeleteObject(bmp);
            // The shaded highlight is used only over a loaded picture and with more than 8 bits
            // per pixel.
            m_bDrawShadedHighlight = DARAGlobals().m_nBitsPerPixel > 8;
        }
    }
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDARAOutlookBarPane::RemoveAllButtons()
{
    CDARAToolBar::RemoveAllButtons();
    // The offset and first index refer to buttons that no longer exist. Left as they were, they
    // would place new buttons above the visible area.
    m_nScrollOffset = 0;
    m_iFirstVisibleButton = 0;
    if (GetSafeHwnd()) {
        AdjustLocations();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    }
}

void CDARAOutlookBarPane::SetDefaultButtons()
{
    // Keeps copies rather than the live buttons, so later changes to the page do not reach the set
    // that ResetToResource brings back.
    DeleteList(m_resourceButtons);
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
        const auto* button = static_cast<const CDARAToolbarButton*>(m_buttons.GetNext(pos));
        if (CDARAToolbarButton* copy = CopyButton(*button))
            m_resourceButtons.AddTail(copy);
    }
}

BOOL CDARAOutlookBarPane::ResetToResource()
{
    if (!HasResourceToReset())
        return FALSE;
    RemoveAllButtons();  // back to the top of the column
    // The stored buttons are passed by reference and stay in their list, so the page can be reset
    // again later.
    for (POSITION pos = m_resourceButtons.GetHeadPosition(); pos;)
        InsertButton(*static_cast<const CDARAToolbarButton*>(m_resourceButtons.GetNext(pos)));
    if (GetSafeHwnd()) {
        AdjustLocations();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    }
    return TRUE;
}

CSize CDARAOutlookBarPane::CalcFixedLayout(BOOL, BOOL)
{
    // The page takes the client size it already has and ignores both arguments; without a window
    // the size is 0 by 0.
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(&client);
    return client.Size();
}

void CDARAOutlookBarPane::AdjustLocations()
{
    // Sizing can arrive while the pane is being created, before the scroll buttons exist; layout
    // then waits for a later call.
    if (!GetSafeHwnd() || !m_btnUp.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const CSize scroll = ScrollButtonSize();
    // With a scroll button of 15 by 15, the client must be at least 20 in both directions. In a
    // smaller pane both scroll buttons stay hidden.
    const BOOL room = client.Width() >= scroll.cx + kScrollMargin && client.Height() >= scroll.cy + kScrollMargin;

    if (m_iFirstVisibleButton > 0 && room)
        m_btnUp.SetWindowPos(nullptr, client.right - scroll.cx - kScrollMargin, client.top + kScrollMargin, scroll.cx,
                             scroll.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
        m_btnUp.ShowWindow(SW_HIDE);

    CSize sizeDefault(client.Width() - 2, s_csImage.cy);
    if (UsesButtonExtraSize()) {
        CSize extra(0, 0);
        CDARAVisualManager::GetInstance()->GetButtonExtraSize(&extra);
        sizeDefault += extra;
    }

    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(&DARAGlobals().m_fontRegular);
    // The offset is the total height, gaps included, of the buttons scrolled past. With a gap of
    // 6, buttons 60 high and an offset of 66, the first runs from -60 to 0 and the second starts
    // at 6, where the first one was.
    int y = client.top + m_nExtraSpace - m_nScrollOffset;
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        // Must come before CalculateSize, which reads m_sizeImage to work out the height.
        if (auto* outlook = DYNAMIC_DOWNCAST(CDARAOutlookButton, button))
            outlook->m_sizeImage = s_csImage;
        CSize size = button->CalculateSize(&dc, sizeDefault, FALSE);
        // Capped below the client width, so the centred x is never negative: a client 100 wide and
        // a button 60 wide give x = 20.
        size.cx = std::min<LONG>(size.cx, client.Width() - 1);
        const int x = client.left + (client.Width() - size.cx) / 2;
        button->m_rect = CRect(x, y, x + size.cx, y + size.cy);
        button->OnMove();
        y = button->m_rect.bottom + m_nExtraSpace;
    }
    dc.SelectObject(oldFont);

    // y already includes the gap after the last button. In a client 200 high, a last button ending
    // at 198 with a gap of 6 gives 204, so scrolling down is still possible. The flag is set even
    // when there is no room to show the scroll button.
    m_bScrollDown = y > client.bottom;
    if (m_bScrollDown && room)
        m_btnDown.SetWindowPos(nullptr, client.right - scroll.cx - kScrollMargin,
                               client.bottom - scroll.cy - kScrollMargin, scroll.cx, scroll.cy,
                               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
        m_btnDown.ShowWindow(SW_HIDE);
    m_btnUp.RedrawWindow();
    m_btnDown.RedrawWindow();
    // Buttons moved under a still pointer: the one now under it lights up.
    RefreshHotButton();
    UpdateTooltips();
    Invalidate();
}

void CDARAOutlookBarPane::RefreshHotButton()
{
    CPoint cursor;
    if (!::GetCursorPos(&cursor))
        return;
    // Over a scroll button or another window the pointer lights no button.
    const BOOL over = ::WindowFromPoint(cursor) == m_hWnd;
    // Nothing is lit and the pointer is elsewhere, so there is nothing to change.
    if (!over && GetHotIndex() < 0)
        return;
    CPoint client = cursor;
    ScreenToClient(&client);
    // The point (-1, -1) lies left of the column, since AdjustLocations gives no negative x, so it
    // hits no button and the lit one goes out.
    TrackHot(over ? client : CPoint(-1, -1));
}

void CDARAOutlookBarPane::AdjustLayout()
{
    if (!GetSafeHwnd())
        return;
    AdjustLocations();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void CDARAOutlookBarPane::OnSize(UINT nType, int cx, int cy)
{
    CDARABaseToolBar::OnSize(nType, cx, cy);
    // Both branches place the buttons; the second also asks for a redraw with erase.
    if (m_bDontAdjustLayout)
        AdjustLocations();
    else
        AdjustLayout();
    // A taller pane shows as many buttons as fit: scroll back while the
    // last button ends above the new bottom.
    while (m_nScrollOffset > 0 && GetCount() > 0 && GetButton(GetCount() - 1)->m_rect.bottom < cy) {
        // ScrollUp lays the buttons out again, so the loop tests fresh rectangles. With a new
        // height of 200 and a last button ending at 150, one step of 66 moves its end to 216 and
        // the loop stops. The break prevents an endless loop when nothing moves.
        if (!ScrollUp())
            break;
    }
}

void CDARAOutlookBarPane::OnSysColorChange()
{
    CDARAToolBar::OnSysColorChange();
    m_clrBackColor = DARAGlobals().m_clrBarShadow;
    Invalidate();
}

int CDARAOutlookBarPane::ScrollStepCount() const
{
    if (!m_bPageScrollMode)
        return 1;
    CRect client;
    GetClientRect(&client);
    const int height = GetCount() > 0 ? GetButton(0)->m_rect.Height() : 0;
    // Page mode estimates from the first button's height: a client 300 high, a button of 54 and a
    // gap of 6 give 300 / 60 = 5 steps. The inner maximum prevents division by zero, and the outer
    // one guarantees at least one step.
    return std::max(1, static_cast<int>(client.Height()) / std::max(1, m_nExtraSpace + height));
}

BOOL CDARAOutlookBarPane::EnableContextMenuItems(CDARAToolbarButton* pButton, CMenu* pPopup)
{
    if (s_bCustomizing && pPopup) {
        for (UINT id : {kMenuResetImage, kMenuCopyImage, kMenuAppearance, kMenuImageOnly, kMenuTextOnly,
                        kMenuImageAndText, kMenuBeginGroup})
            pPopup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    }
    return CDARAToolBar::EnableContextMenuItems(pButton, pPopup);
}

BOOL CDARAOutlookBarPane::ScrollUp()
{
    const int count = ScrollStepCount();
    BOOL moved = FALSE;
    for (int i = 0; i < count; ++i) {
        // At the top the offset is set to exactly 0 and the repeat timers end, so holding the
        // button down does no further work.
        if (m_iFirstVisibleButton <= 0) {
            m_nScrollOffset = 0;
            m_iFirstVisibleButton = 0;
            StopScrollTimers();
            break;
        }
        --m_iFirstVisibleButton;
        // The index goes down first, because the height to give back is that of the button coming
        // into view. With buttons of 60 and gaps of 6, index 2 and offset 132 become index 1 and
        // offset 66.
        m_nScrollOffset -= GetButton(m_iFirstVisibleButton)->m_rect.Height() + m_nExtraSpace;
        // Forces 0 at the first button and never goes below it, so heights that changed since
        // scrolling down leave no leftover offset.
        if (m_iFirstVisibleButton == 0 || m_nScrollOffset < 0)
            m_nScrollOffset = m_iFirstVisibleButton == 0 ? 0 : std::max(m_nScrollOffset, 0);
        moved = TRUE;
    }
    if (moved) {
        AdjustLocations();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    }
    return moved;
}

BOOL CDARAOutlookBarPane::ScrollDown()
{
    const int count = ScrollStepCount();
    BOOL moved = FALSE;
    for (int i = 0; i < count; ++i) {
        // Stops when the end of the column is in view, and also keeps the index on an existing
        // button, which the height lookup below requires.
        if (!m_bScrollDown || m_iFirstVisibleButton + 1 >= GetCount()) {
            StopScrollTimers();
            break;
        }
        m_nScrollOffset += GetButton(m_iFirstVisibleButton)->m_rect.Height() + m_nExtraSpace;
        ++m_iFirstVisibleButton;
        moved = TRUE;
        // Runs inside the loop, unlike in ScrollUp, because it refreshes m_bScrollDown for the
        // next step. With a client of 200 and four buttons of 60 with gaps of 6, the column ends
        // at 270, then 204, then 138, so a long page scroll stops after two steps.
        AdjustLocations();
    }
    if (moved)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    return moved;
}

void CDARAOutlookBarPane::StopScrollTimers()
{
    if (GetSafeHwnd()) {
        KillTimer(kScrollUpTimer);
        KillTimer(kScrollDownTimer);
    }
}

BOOL CDARAOutlookBarPane::PreTranslateMessage(MSG* pMsg)
{
    const UINT msg = pMsg->message;
    if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) {
        for (CDARAButton* button : {&m_btnUp, &m_btnDown}) {
            if (!button->GetSafeHwnd() || pMsg->hwnd != button->GetSafeHwnd())
                continue;
            // Sent to the button first, so that its pressed state is up to date before the timer
            // asks for it. Returning TRUE below keeps the message from being delivered a second
            // time.
            button->SendMessage(msg, pMsg->wParam, pMsg->lParam);
            if (msg == WM_LBUTTONDOWN) {
                const BOOL up = button == &m_btnUp;
                // The first step happens at once, and the timer starts only if something moved.
                if (up ? ScrollUp() : ScrollDown())
                    SetTimer(up ? kScrollUpTimer : kScrollDownTimer, kScrollRepeatMs, nullptr);
            } else if (msg == WM_LBUTTONUP) {
                StopScrollTimers();
            }
            return TRUE;
        }
    }
    return CDARAToolBar::PreTranslateMessage(pMsg);
}

void CDARAOutlookBarPane::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kScrollUpTimer) {
        // The timer may still be running when the scroll button is no longer pressed; such ticks
        // do nothing.
        if (m_btnUp.IsPressed())
            ScrollUp();
        return;
    }
    if (nIDEvent == kScrollDownTimer) {
        if (m_btnDown.IsPressed())
            ScrollDown();
        return;
    }
    CDARAToolBar::OnTimer(nIDEvent);
}

void CDARAOutlookBarPane::OnLButtonUp(UINT nFlags, CPoint point)
{
    StopScrollTimers();
    // The base handling may run a command that destroys this pane, so the handle is kept in a
    // local and tested before any member is used again.
    HWND self = m_hWnd;
    CDARAToolBar::OnLButtonUp(nFlags, point);
    if (::IsWindow(self))
        RefreshHotButton();
}

BOOL CDARAOutlookBarPane::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, since DoPaint fills it; erasing here as well would cause
    // flicker.
    return TRUE;
}

void CDARAOutlookBarPane::OnSetFocus(CWnd*)
{
    // The window's own handling only: a page of large buttons keeps no
    // window to give the focus back to.
    Default();
}

void CDARAOutlookBarPane::FillBackground(CDC* pDC, CRect rect)
{
    if (m_bmpBack.GetCount() == 0) {
        pDC->FillSolidRect(&rect, m_clrBackColor);
        return;
    }
    const CSize size = m_bmpBack.GetImageSize();
    // A zero width or height would keep the tiling loops below from ever advancing.
    if (size.cx <= 0 || size.cy <= 0)
        return;
    CDARAImageDrawInfo info;
    if (!m_bmpBack.PrepareDrawing(info, CSize(0, 0), FALSE))
        return;
    // Tiles start at the client origin, not at the rectangle's corner, so the pattern lines up
    // whichever part is filled. With tiles 100 wide and a right edge of 250, they start at 0, 100
    // and 200.
    for (int x = 0; x < rect.right; x += size.cx)
        for (int y = 0; y < rect.bottom; y += size.cy)
            m_bmpBack.DrawImage(pDC, x, y, 0, FALSE, FALSE, FALSE, FALSE, FALSE);
    m_bmpBack.EndDrawing(info);
}

void CDARAOutlookBarPane::DoPaint(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    CDARAVisualManager::GetInstance()->OnFillBarBackground(pDC, this, client, clip, FALSE);
    if (GetCount() == 0)
        return;
    CDARAGlobals& g = DARAGlobals();
    pDC->SetTextColor(g.m_clrButtonText);
    pDC->SetBkMode(TRANSPARENT);
    CDARAImageDrawInfo info;
    // The result is remembered because EndDrawing may only follow a successful PrepareDrawing;
    // without it the buttons get no strip and draw just their text.
    const BOOL prepared = s_images.GetCount() > 0 && s_images.PrepareDrawing(info, s_csImage, FALSE);
    CFont* oldFont = pDC->SelectObject(&g.m_fontRegular);
    const int pressed = GetPressedIndex();
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        CRect meet;
        if (!meet.IntersectRect(button->m_rect, client))
            continue;
        // A pressed button takes the highlight from the hot one: with 2 pressed and 3 hot, only 2
        // lights up. During customising, hot buttons light up only on a locked pane.
        const BOOL highlight = i == pressed || (pressed < 0 && i == m_nHotIndex && (!s_bCustomizing || m_bLocked));
        button->OnDraw(pDC, button->m_rect, prepared ? &s_images : nullptr, FALSE, s_bCustomizing && !m_bLocked,
                       highlight, TRUE, TRUE);
    }
    // A button dragged over the pane while toolbars are customised: the
    // mark where it would go.
    if (s_bCustomizing && m_nInsertIndex >= 0)
        DrawInsertionMark(pDC);
    pDC->SelectObject(oldFont);
    if (prepared)
        s_images.EndDrawing(info);
}

// ---- customising by drag and drop ----

BOOL CDARAOutlookBarPane::IsLargeButtonData(COleDataObject* pDataObject)
{
    // Builds a temporary button from the dragged data just to learn its class, then deletes it.
    // Missing or unreadable data gives FALSE.
    CDARAToolbarButton* button = pDataObject ? CDARAToolbarButton::CreateFromOleData(pDataObject) : nullptr;
    const BOOL large = button && button->IsKindOf(RUNTIME_CLASS(CDARAOutlookButton));
    delete button;
    return large;
}

DROPEFFECT CDARAOutlookBarPane::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (!IsLargeButtonData(pDataObject))
        return DROPEFFECT_NONE;
    return CDARAToolBar::OnDragEnter(pDataObject, dwKeyState, point);
}

DROPEFFECT CDARAOutlookBarPane::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (!IsLargeButtonData(pDataObject))
        return DROPEFFECT_NONE;
    for (CDARAButton* button : {&m_btnUp, &m_btnDown}) {
        if (!button->GetSafeHwnd() || !button->IsWindowVisible())
            continue;
        CRect rect;
        button->GetWindowRect(&rect);
        ScreenToClient(&rect);
        if (rect.PtInRect(point)) {
            // No timer is used here: OLE calls this repeatedly during a drag, so holding the
            // pointer over a scroll button keeps scrolling. It happens before the base call, which
            // then works with the moved buttons.
            if (button == &m_btnUp)
                ScrollUp();
            else
                ScrollDown();
            break;
        }
    }
    return CDARAToolBar::OnDragOver(pDataObject, dwKeyState, point);
}

BOOL CDARAOutlookBarPane::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    if (!IsLargeButtonData(pDataObject)) {
        // The base OnDrop is skipped for foreign data, so the drag is ended here as if the pointer
        // had left.
        OnDragLeave();
        return FALSE;
    }
    return CDARAToolBar::OnDrop(pDataObject, dropEffect, point);
}

// ---- moving to another Outlook bar ----

CDARAOutlookBar* CDARAOutlookBarPane::OutlookBarOf(CWnd* pWnd)
{
    // Climbs from the window through its parents to the nearest Outlook bar. FromHandlePermanent
    // returns only real objects of the program, not temporary wrappers whose class would say
    // nothing.
    for (HWND hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr; hwnd; hwnd = ::GetParent(hwnd))
        if (auto* bar = DYNAMIC_DOWNCAST(CDARAOutlookBar, CWnd::FromHandlePermanent(hwnd)))
            return bar;
    return nullptr;
}

void CDARAOutlookBarPane::TrackDrag(CPoint ptScreen)
{
    // Stays null while the pointer is over the page's own bar, so letting go there moves nothing.
    // Dock uses the handle later.
    m_hDropTarget = nullptr;
    if (CDARAOutlookBar* own = GetOutlookBar()) {
        CRect rect;
        own->GetWindowRect(&rect);
        if (rect.PtInRect(ptScreen))
            return;
    }
    m_hDropTarget = ::WindowFromPoint(ptScreen);
}

BOOL CDARAOutlookBarPane::IsChangeState(int, CDARABaseControlBar** ppTargetBar) const
{
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    CDARAOutlookBar* target = OutlookBarOf(CWnd::FromHandle(::WindowFromPoint(cursor)));
    // The page's own bar does not count as a target. The caller's pointer is written in either
    // case, with null when there is no other bar.
    if (target == GetOutlookBar())
        target = nullptr;
    if (ppTargetBar)
        *ppTargetBar = target;
    return target != nullptr;
}

BOOL CDARAOutlookBarPane::Dock(CDARABaseControlBar* pDockBar, LPCRECT, DARA_DOCK_METHOD dockMethod)
{
    CDARAOutlookBar* target = nullptr;
    if (dockMethod == DM_MOUSE)
        target = DYNAMIC_DOWNCAST(CDARAOutlookBar, pDockBar);
    else if (dockMethod == DM_DBL_CLICK && HasDropTarget())
        target = OutlookBarOf(CWnd::FromHandle(m_hDropTarget));
    // Cleared once the target is worked out, so a later call cannot act on the window of an
    // earlier drag.
    m_hDropTarget = nullptr;
    return target && MoveToOutlookBar(target);
}

BOOL CDARAOutlookBarPane::MoveToOutlookBar(CDARAOutlookBar* pTarget)
{
    CDARAOutlookWnd* targetTabs = pTarget->OutlookWindow();
    // These tests, and those up to the tab count, come before any change, so a refusal here leaves
    // the page untouched.
    if (!GetSafeHwnd() || !pTarget->GetSafeHwnd() || !targetTabs || !targetTabs->GetSafeHwnd() ||
        !pTarget->CanAcceptBar(this) || GetDlgCtrlID() == -1)
        return FALSE;
    CDARAOutlookBar* source = GetOutlookBar();
    if (source == pTarget)
        return FALSE;
    CDARAOutlookWnd* sourceTabs = source ? source->OutlookWindow() : nullptr;
    const int tab = sourceTabs ? sourceTabs->TabFromWindow(m_hWnd) : -1;
    // An Outlook bar keeps its last page, as it does when asked to float it.
    if (source && (tab < 0 || sourceTabs->GetTabCount() < 2))
        return FALSE;

    CString label;
    if (!sourceTabs || !sourceTabs->GetTabLabel(tab, label) || label.IsEmpty())
        GetWindowText(label);
    // Label and visibility are read while the tab still exists, because the index loses its
    // meaning after RemoveTab.
    const BOOL visible = !sourceTabs || sourceTabs->IsTabVisible(tab);
    if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE))
        mini->RemoveControlBar(this, FALSE, FALSE);
    if (sourceTabs) {
        // The page leaves; its window is ours to move, never destroyed here.
        const BOOL destroy = sourceTabs->m_bAutoDestroyWindow;
        sourceTabs->m_bAutoDestroyWindow = FALSE;
        sourceTabs->RemoveTab(tab, TRUE);
        sourceTabs->m_bAutoDestroyWindow = destroy;
    }
    if (!label.IsEmpty())
        SetWindowText(label);
    if (pTarget->InsertBarAsTab(this, TRUE, TRUE, FALSE))
        return TRUE;
    // Refused after all: the page goes back where it was.
    if (source && sourceTabs && sourceTabs->GetSafeHwnd()) {
        // The page is added at the end and then moved to its old place. With four tabs and the
        // page at index 1, removal leaves three, the insert puts it at 3, and MoveTab takes it
        // from 3 to 1.
        source->InsertBarAsTab(this, visible, FALSE, FALSE);
        sourceTabs->MoveTab(sourceTabs->GetTabCount() - 1, tab);
    }
    return FALSE;
}

// ---- the button ----

IMPLEMENT_SERIAL(CDARAOutlookButton, CDARAToolbarButton, VERSIONABLE_SCHEMA | 1)

BOOL CDARAOutlookButton::CanDropOnBar(CDARAToolBar* pToolbar) const
{
    return pToolbar && pToolbar->IsKindOf(RUNTIME_CLASS(CDARAOutlookBarPane));
}

void CDARAOutlookButton::OnChangeParentWnd(CWnd* pWndParent)
{
    CDARAToolbarButton::OnChangeParentWnd(pWndParent);
    // Null when the new parent is not a page of this kind; OnDraw tests for that before asking
    // about a picture or text colour.
    m_pWndParentBar = DYNAMIC_DOWNCAST(CDARAOutlookBarPane, pWndParent);
}

CSize CDARAOutlookButton::CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    const BOOL withText = !m_strText.IsEmpty() && m_bText;
    if (!bHorz) {
        const int spaces = pDC->GetTextExtent(L"   ", 3).cx;
        int width = sizeDefault.cx - spaces;
        int textHeight = 0;
        if (withText) {
            CRect measure(0, 0, std::max(width, 1), 0);
            // DT_CALCRECT only measures, but widens the rectangle when a single word does not fit.
            // That is how width can exceed the default, which clears m_bIsWholeText and makes
            // OnDraw use an ellipsis.
            textHeight = pDC->DrawText(m_strText, &measure, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
            width = measure.Width();
        }
        // With a 32 by 32 image, a default width of 98 and a label measured at 50 by 13, the
        // button is max(36, min(98, 50)) = 50 wide and 32 + 13 + 10 = 55 high.
        const int cx = std::max<int>(m_sizeImage.cx + 4, std::min<int>(sizeDefault.cx, width));
        const int cy = m_sizeImage.cy + textHeight + 10;
        m_bIsWholeText = width <= sizeDefault.cx;
        return CSize(cx, cy);
    }
    CSize text(0, 0);
    if (withText) {
        // Widens the text by 10 at a time until the wrapped lines fit the given height, which
        // finds a narrow block. The limit of 4096 ends the search when even one line is too tall.
        int width = 10;
        for (;;) {
            CRect measure(0, 0, width, 0);
            text.cy = pDC->DrawText(m_strText, &measure, DT_CALCRECT | DT_WORDBREAK);
            text.cx = measure.Width();
            if (text.cy <= sizeDefault.cy || width > 4096)
                break;
            width += 10;
        }
    }
    m_bIsWholeText = text.cy <= sizeDefault.cy;
    return CSize(text.cx + m_sizeImage.cx + 10, std::min<int>(std::max<int>(m_sizeImage.cy, text.cy), sizeDefault.cy));
}

void CDARAOutlookButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz, BOOL,
                                BOOL bHighlight, BOOL, BOOL)
{
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    CDARAGlobals& g = DARAGlobals();
    const BOOL disabled = (m_nStyle & DARA_TBBS_DISABLED) != 0;
    const BOOL picture = m_pWndParentBar && m_pWndParentBar->HasBackgroundPicture();
    const CSize image = m_sizeImage;

    CRect imageRect;
    CRect textRect = rect;
    if (!bHorz) {
        const int x = rect.left + (rect.Width() - image.cx) / 2;
        imageRect = CRect(x, rect.top + 5, x + image.cx, rect.top + 5 + image.cy);
        textRect.top = imageRect.bottom + 7;
    } else {
        const int y = rect.top + (rect.Height() - image.cy) / 2;
        imageRect = CRect(rect.left + 5, y, rect.left + 5 + image.cx, y + image.cy);
        textRect.left = imageRect.right + 10;
    }

    CRect frame = imageRect;
    frame.InflateRect(2, 2);
    const BOOL pressedHot = (m_nStyle & DARA_TBBS_PRESSED) && bHighlight;
    // State 1 is a checked button, or a pressed one that is highlighted; 2 is highlighted only; 0
    // gets no border.
    const int state = (m_nStyle & DARA_TBBS_CHECKED) || pressedHot ? 1 : (bHighlight ? 2 : 0);
    // In shaded mode the normal interior is not filled, so the picture stays visible behind a
    // button that is not highlighted.
    if (!(m_pWndParentBar && m_pWndParentBar->m_bDrawShadedHighlight))
        look->OnFillButtonInterior(pDC, this, frame, state);
    else if (bHighlight)
        look->OnFillHighlightedItem(pDC, frame, TRUE);

    if (pImages && m_iImage >= 0)
        pImages->DrawImage(pDC, imageRect.left, imageRect.top, m_iImage, FALSE, disabled, FALSE, FALSE, FALSE);
    if (state != 0)
        look->OnDrawButtonBorder(pDC, this, frame, state);

    COLORREF text;
    // The disabled colour comes first, then the pane's own text colour unless it is -1, then the
    // default. Over a picture the system colours replace those of the visual manager.
    if (disabled)
        text = picture ? g.m_clrGrayText : look->GetToolbarButtonTextColor(this, 0);
    else if (m_pWndParentBar && m_pWndParentBar->m_clrRegText != static_cast<COLORREF>(-1))
        text = m_pWndParentBar->m_clrRegText;
    else
        text = picture ? g.m_clrWindowText : look->GetToolbarButtonTextColor(this, 0);
    if (m_strText.IsEmpty())
        return;
    const COLORREF oldText = pDC->SetTextColor(text);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    UINT flags = DT_WORDBREAK | (bHorz ? DT_VCENTER | DT_LEFT : DT_CENTER);
    // CalculateSize sets this flag, so the layout must have run before drawing for the ellipsis to
    // be right.
    if (!m_bIsWholeText)
        flags |= DT_END_ELLIPSIS;
    pDC->DrawText(m_strText, &textRect, flags);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
}
