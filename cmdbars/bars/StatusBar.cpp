/*
 * Keeps a list of pane objects in step with the parts of the system status-bar control and paints
 * them in the theme when a paint manager is there. SetIndicators builds the panes, UpdateAllPanes
 * turns their widths into part edges, and GetItemRect reads the resulting rectangles back for
 * drawing, hit tests and child windows. Text changes go through SetPaneText, which either passes
 * them to the control or leaves a dirty bit for a later UpdateAllPanes. Hidden panes have no part
 * in the control, so a pane's index and its visibleIndex can differ, and the layout must run
 * before visibleIndex is used.
 */
#include "cmdbars/bars/StatusBar.h"

#include "classlib/CmdUI.h"
#include "classlib/LayerResources.h"
#include "classlib/WndClasses.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/PaintManager.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/ImageIcon.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/OSVersionInfo.h"
#include "cmdbars/common/ToolTipController.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CTKPStatusBar, CControlBar)
IMPLEMENT_DYNAMIC(CTKPStatusBarPane, CCmdTarget)
IMPLEMENT_DYNCREATE(CTKPStatusBarPaneWnd, CWnd)

namespace {

// True from major version 4 on. The constructor picks its borders by it and Create decides by it
// whether the bar keeps its border bits.
bool IsNewShell()
{
    return CTKOSVersionInfo::Get().dwMajorVersion > 3;
}

// Command-UI answers applied to a pane: enable clears the disabled bit, a
// check pops the pane out, text replaces the pane's text.
class PaneCmdUI : public CCmdUI {
public:
    // The bar whose panes are changed. The overrides take m_nIndex as the pane index, which
    // OnUpdateCmdUI counts up, and need this pointer set before the first DoUpdate.
    CTKPStatusBar* m_bar = nullptr;
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        int index = static_cast<int>(m_nIndex);
        // The new style is built from the current one so that the other bits survive. SetPaneStyle
        // returns early when nothing differs, so repeated idle updates send no messages.
        UINT style = m_bar->GetPaneStyle(index) & ~SBPS_DISABLED;
        m_bar->SetPaneStyle(index, on ? style : style | SBPS_DISABLED);
    }
    void SetCheck(int check) override
    {
        int index = static_cast<int>(m_nIndex);
        UINT style = m_bar->GetPaneStyle(index) & ~SBPS_POPOUT;
        m_bar->SetPaneStyle(index, check ? style | SBPS_POPOUT : style);
    }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    void SetText(LPCWSTR text) override { m_bar->SetPaneText(static_cast<int>(m_nIndex), text); }
};

}  // namespace

// The child's window is destroyed whoever owns the object; ownsChild decides only whether the C++
// object is deleted too. A child that is not owned therefore outlives the pane without a window.
CTKPStatusBarPane::~CTKPStatusBarPane()
{
    if (childWindow) {
        if (::IsWindow(childWindow->GetSafeHwnd()))
            childWindow->DestroyWindow();
        if (ownsChild)
            delete childWindow;
        childWindow = nullptr;
    }
}

// The pane's own font counts only while it has a GDI handle. Otherwise the bar's font is used, and
// a pane without a bar gets null.
CFont* CTKPStatusBarPane::GetTextFont()
{
    if (font && font->GetSafeHandle())
        return font;
    return statusBar ? &statusBar->font : nullptr;
}

// An iconId of -1 means no icon. The images come from the bar's command-bar collection when it has
// one, else from the shared image manager.
CTKPImageIcon* CTKPStatusBarPane::GetImage()
{
    if (iconId == -1)
        return nullptr;
    CTKPImageManager* images = statusBar && statusBar->commandBars ? statusBar->commandBars->GetImageManager()
                                                                   : CTKPImageManager::Get();
    return images->GetImage(static_cast<UINT>(iconId), 16);
}

void CTKPStatusBarPane::Draw(CDC* dc, CRect rect)
{
    CTKPBarPaintManager* manager = statusBar ? statusBar->GetPaintManager() : nullptr;
    if (manager)
        manager->DrawStatusPane(dc, rect, this);
}

CTKPStatusBar::CTKPStatusBar() : toolTips(new CTKPToolTipController)
{
    if (IsNewShell())
        SetBorders(0, 2, 0, 0);
    else
        SetBorders(2, 2, 2, 1);
    // If the system reports no status font, font stays without a handle; the measuring code checks
    // for that and then keeps the font already selected in the screen DC.
    const CTKNonClientInfo metrics;
    if (metrics.lfStatusFont.lfFaceName[0])
        font.CreateFontIndirect(&metrics.lfStatusFont);
}

CTKPStatusBar::~CTKPStatusBar()
{
    RemoveAll();
    toolTips->InternalRelease();
}

BOOL CTKPStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    m_dwStyle = style & CBRS_ALL;
    // The new shell draws the status bar's own top edge.
    if (IsNewShell() && (m_dwStyle & 0xFF00) == 0x8200)
        m_dwStyle &= ~0xF80u;
    AfxDeferRegisterClass(AFX_WNDCOMMCTLS_REG);
    // The low word of the style carries control-bar bits, which the common control would read as
    // its own CCS_ styles, so it is cleared before those are added. The CCS_ bits stop the control
    // from placing and sizing itself, which is left to the frame's layout.
    DWORD windowStyle = (style & ~0x00400000u & ~0xFFFFu) | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE |
                        CCS_NOMOVEY;
    if (parent && (parent->GetStyle() & WS_THICKFRAME))
        windowStyle |= SBARS_SIZEGRIP;
    if (!CWnd::Create(STATUSCLASSNAMEW, nullptr, windowStyle, CRect(0, 0, 0, 0), parent, id))
        return FALSE;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), FALSE);
    // This message passes through WindowProc, which also stores the value in minHeight, the lower
    // limit CalcFixedLayout applies.
    SendMessage(SB_SETMINHEIGHT, 20);
    return TRUE;
}

// The list is emptied before the panes are released. Releasing a pane can destroy its child
// window, and a message that reaches the bar meanwhile then finds no pane that is going away.
void CTKPStatusBar::RemoveAll()
{
    std::vector<CTKPStatusBarPane*> old;
    old.swap(panes);
    for (CTKPStatusBarPane* pane : old)
        pane->InternalRelease();
}

// Measures on the screen DC, so it works before the bar has a window. The 2-pixel gap is added
// only between icon and text: text 40 wide with a 16-pixel icon gives 40 + 16 + 2 = 58, the icon
// alone gives 16.
void CTKPStatusBar::CalcPaneWidth(CTKPStatusBarPane* pane)
{
    HDC screen = ::GetDC(nullptr);
    CFont* paneFont = pane->GetTextFont();
    HGDIOBJ old = paneFont && paneFont->GetSafeHandle() ? ::SelectObject(screen, paneFont->GetSafeHandle()) : nullptr;
    SIZE size{};
    ::GetTextExtentPoint32W(screen, pane->text, pane->text.GetLength(), &size);
    if (old)
        ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    pane->width = size.cx;
    if (CTKPImageIcon* icon = pane->GetImage())
        pane->width += icon->GetWidth() + (pane->text.IsEmpty() ? 0 : 2);
}

// Replaces the existing panes, even if loading then fails. An id whose string is missing or empty
// ends the loop: the panes made before it stay and are laid out, and the result is FALSE.
BOOL CTKPStatusBar::SetIndicators(const UINT* ids, int count)
{
    RemoveAll();
    BOOL ok = TRUE;
    for (int i = 0; i < count; ++i) {
        auto* pane = new CTKPStatusBarPane;
        pane->statusBar = this;
        pane->id = ids[i];
        pane->dirty = 1;
        if (pane->id != 0) {
            pane->text = AfxLoadFrameworkString(pane->id);
            if (pane->text.IsEmpty()) {
                pane->InternalRelease();
                ok = FALSE;
                break;
            }
            CalcPaneWidth(pane);
        } else {
            // Id 0 marks a pane without a string resource. It starts at a quarter of the screen
            // width, 480 on a screen 1920 wide, and only in first place does it also stretch and
            // lose its border.
            pane->width = ::GetSystemMetrics(SM_CXSCREEN) / 4;
            if (i == 0)
                pane->paneStyle = SBPS_STRETCH | SBPS_NOBORDERS;
        }
        panes.push_back(pane);
    }
    m_nCount = static_cast<int>(panes.size());
    UpdateAllPanes(TRUE, TRUE);
    return ok;
}

// With duplicate ids the first pane wins; -1 means none. The window-text messages look up id 0
// here to find the pane that stands for the bar's own text.
int CTKPStatusBar::CommandToIndex(UINT id) const
{
    for (size_t i = 0; i < panes.size(); ++i)
        if (panes[i]->id == id)
            return static_cast<int>(i);
    return -1;
}

// An index out of range gives null, and the style and text accessors rely on this instead of
// checking the index themselves.
CTKPStatusBarPane* CTKPStatusBar::GetPane(int index) const
{
    return index >= 0 && index < GetPaneCount() ? panes[static_cast<size_t>(index)] : nullptr;
}

int CTKPStatusBar::GetVisiblePaneCount() const
{
    int count = 0;
    for (CTKPStatusBarPane* pane : panes)
        count += pane->visible ? 1 : 0;
    return count;
}

UINT CTKPStatusBar::GetPaneStyle(int index) const
{
    CTKPStatusBarPane* pane = GetPane(index);
    return pane ? pane->paneStyle : 0;
}

// The style bits travel to the control together with the text. The dirty bit is therefore set
// before SetPaneText, which would otherwise see unchanged text and return without sending
// anything. A change of the stretch bit moves part edges, so the layout is redone first.
void CTKPStatusBar::SetPaneStyle(int index, UINT style)
{
    CTKPStatusBarPane* pane = GetPane(index);
    if (!pane || pane->paneStyle == style)
        return;
    UINT old = pane->paneStyle;
    pane->paneStyle = style;
    if ((old ^ style) & SBPS_STRETCH)
        UpdateAllPanes(TRUE, FALSE);
    pane->dirty |= 1;
    SetPaneText(index, pane->text, TRUE);
}

CString CTKPStatusBar::GetPaneText(int index) const
{
    CTKPStatusBarPane* pane = GetPane(index);
    return pane ? pane->text : CString();
}

void CTKPStatusBar::PassText(CTKPStatusBarPane* pane)
{
    pane->dirty &= ~1u;
    if (!m_hWnd || pane->visibleIndex < 0)
        return;
    // A disabled pane shows empty text in the control while pane->text keeps the real one, so
    // enabling it again brings the text back.
    LPCWSTR text = (pane->paneStyle & SBPS_DISABLED) ? L"" : static_cast<LPCWSTR>(pane->text);
    // SB_SETTEXT takes the part number in the low byte of wParam and the drawing style in the byte
    // above. The mask keeps out the higher bits, such as SBPS_STRETCH and SBPS_DISABLED, which
    // mean nothing to the control.
    SendMessage(SB_SETTEXTW, static_cast<WPARAM>(pane->visibleIndex) | (pane->paneStyle & 0xFFFF),
                reinterpret_cast<LPARAM>(text));
    Invalidate();
}

// Null text counts as empty. Unchanged text on a pane that is not dirty returns TRUE without a
// message, which avoids flicker. New text for a hidden pane is stored, but the result is FALSE.
// With update FALSE the text waits for the next UpdateAllPanes that asks for text.
BOOL CTKPStatusBar::SetPaneText(int index, LPCWSTR text, BOOL update)
{
    CTKPStatusBarPane* pane = GetPane(index);
    if (!pane)
        return FALSE;
    if (!text)
        text = L"";
    if (!(pane->dirty & 1) && pane->text == text)
        return TRUE;
    pane->text = text;
    if (!pane->visible)
        return FALSE;
    if (update)
        PassText(pane);
    else
        pane->dirty |= 1;
    return TRUE;
}

BOOL CTKPStatusBar::HasSizeGrip() const
{
    return m_hWnd && (GetStyle() & SBARS_SIZEGRIP);
}

BOOL CTKPStatusBar::IsParentMaximised() const
{
    CWnd* parent = GetParent();
    return parent && ::IsZoomed(parent->GetSafeHwnd());
}

// Gives an empty rectangle for a missing or hidden pane and while there is no window. The control
// is asked by visibleIndex, since it knows only the visible panes.
void CTKPStatusBar::GetItemRect(int index, LPRECT rect) const
{
    ::SetRectEmpty(rect);
    CTKPStatusBarPane* pane = GetPane(index);
    if (!pane || !pane->visible || !m_hWnd)
        return;
    if (!const_cast<CTKPStatusBar*>(this)->SendMessage(SB_GETRECT, static_cast<WPARAM>(pane->visibleIndex),
                                                       reinterpret_cast<LPARAM>(rect))) {
        ::SetRectEmpty(rect);
        return;
    }
    // The last visible pane gets a right edge of its own instead of the control's. A stretching
    // one runs to the client edge, less room for the size grip. A fixed one ends after its width
    // plus three edge widths: left 100, width 50 and an edge of 2 give 156.
    bool last = true;
    for (size_t i = static_cast<size_t>(index) + 1; i < panes.size(); ++i)
        if (panes[i]->visible)
            last = false;
    if (!last)
        return;
    if (pane->paneStyle & SBPS_STRETCH) {
        CRect client;
        GetClientRect(&client);
        rect->right = client.right;
        if (HasSizeGrip())
            rect->right -= ::GetSystemMetrics(SM_CXSMICON) + ::GetSystemMetrics(SM_CXEDGE);
    } else {
        rect->right = rect->left + pane->width + 3 * ::GetSystemMetrics(SM_CXEDGE);
    }
}

// Returns the first visible pane under the point, in client coordinates, or null for gaps and for
// points beyond the last pane. rectOut is written only on a hit.
CTKPStatusBarPane* CTKPStatusBar::HitTest(CPoint point, CRect* rectOut) const
{
    for (size_t i = 0; i < panes.size(); ++i) {
        if (!panes[i]->visible)
            continue;
        CRect rect;
        GetItemRect(static_cast<int>(i), &rect);
        if (rect.PtInRect(point)) {
            if (rectOut)
                *rectOut = rect;
            return panes[i];
        }
    }
    return nullptr;
}

// Does nothing before the window exists. The rectangle step numbers the visible panes and sends
// the part edges, and the text step comes last because PassText needs those numbers.
void CTKPStatusBar::UpdateAllPanes(BOOL updateRects, BOOL updateText)
{
    if (!m_hWnd)
        return;
    if (updateRects) {
        CRect rect;
        GetWindowRect(&rect);
        rect.OffsetRect(-rect.left, -rect.top);
        CalcInsideRect(rect, TRUE);
        int borders[3] = {};
        SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
        if (HasSizeGrip() && !IsParentMaximised())
            rect.right -= 2 * ::GetSystemMetrics(SM_CXBORDER) + borders[0] + ::GetSystemMetrics(SM_CXVSCROLL);
        // One extra gap is added because the loop below takes a gap off for each visible pane,
        // though n panes have only n - 1 gaps between them. With 400 pixels, a gap of 2 and widths
        // 100 and 60: 402 - 108 - 68 = 226 left to share.
        int extra = rect.right + borders[2] - rect.left;
        int stretching = 0;
        int visibleCount = 0;
        for (size_t i = 0; i < panes.size(); ++i) {
            CTKPStatusBarPane* pane = panes[i];
            pane->index = static_cast<int>(i);
            if (!pane->visible) {
                pane->visibleIndex = -1;
                continue;
            }
            pane->visibleIndex = visibleCount++;
            if (pane->paneStyle & SBPS_STRETCH)
                ++stretching;
            extra -= pane->width + borders[2] + 6;
        }
        std::vector<int> edges;
        int edge = borders[0];
        for (CTKPStatusBarPane* pane : panes) {
            if (!pane->visible)
                continue;
            edge += pane->width + 6;
            // Dividing what is left by the stretching panes still to come loses no pixel to
            // rounding: 100 over three panes gives 33, 33 and 34. If extra is not positive the
            // panes keep their plain widths and may run past the right edge.
            if ((pane->paneStyle & SBPS_STRETCH) && extra > 0 && stretching > 0) {
                int share = extra / stretching;
                edge += share;
                extra -= share;
                --stretching;
            }
            edges.push_back(edge);
            edge += borders[2];
        }
        SendMessage(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.empty() ? nullptr : edges.data()));
        // Child windows are moved only after SB_SETPARTS, because GetItemRect reads the new part
        // positions back from the control.
        for (size_t i = 0; i < panes.size(); ++i) {
            CTKPStatusBarPane* pane = panes[i];
            if (!pane->childWindow || !::IsWindow(pane->childWindow->GetSafeHwnd()))
                continue;
            CRect item;
            GetItemRect(static_cast<int>(i), &item);
            if (!(pane->paneStyle & SBPS_NOBORDERS))
                item.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CXEDGE));
            pane->childWindow->SetWindowPos(nullptr, item.left, item.top, item.Width(), item.Height(),
                                            SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (updateText)
        for (CTKPStatusBarPane* pane : panes)
            if (pane->visible && (pane->dirty & 1))
                PassText(pane);
}

// The painting and erasing messages decide by this result whether the theme or the control draws,
// so they must go on asking the same method to agree with each other.
CTKPBarPaintManager* CTKPStatusBar::GetPaintManager() const
{
    if (!themed)
        return nullptr;
    if (commandBars)
        return commandBars->GetPaintManager();
    return CTKPBarPaintManager::PeekCurrent();
}

// The width of 32767 asks the frame's layout for the full row. For the height, an empty rectangle
// is shrunk by the bar's borders, so top minus bottom is their sum. With tmHeight 15, leading 3, a
// system border of 1, borders[1] of 2 and bar borders of 2: 11 + 6 + 2 = 19, which minHeight 20
// raises to 20.
CSize CTKPStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ old = font.GetSafeHandle() ? ::SelectObject(screen, font.GetSafeHandle()) : nullptr;
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen, &metrics);
    if (old)
        ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    int borders[3] = {};
    if (m_hWnd)
        SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    CRect inset(0, 0, 0, 0);
    CalcInsideRect(inset, TRUE);
    int height = metrics.tmHeight - metrics.tmInternalLeading - 1 +
                 2 * (::GetSystemMetrics(SM_CYBORDER) + borders[1]) + (inset.top - inset.bottom);
    if (height < minHeight)
        height = minHeight;
    return CSize(32767, height);
}

void CTKPStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL)
{
    PaneCmdUI state;
    state.m_bar = this;
    state.m_pOther = this;
    // The count is fixed before the loop and panes are read by index without a check, so an update
    // handler must not remove panes.
    state.m_nIndexMax = static_cast<UINT>(panes.size());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = panes[state.m_nIndex]->id;
        // The bar's own handlers first, then the frame's; never disabled
        // for want of a handler.
        if (!state.DoUpdate(this, FALSE) && target)
            state.DoUpdate(target, FALSE);
    }
}

// A result of -1 tells the caller that there is no tool here, which includes panes without a
// tooltip text. Otherwise the pane's id serves as the tool's id.
INT_PTR CTKPStatusBar::OnToolHitTest(CPoint point, TOOLINFOW* info) const
{
    CRect rect;
    CTKPStatusBarPane* pane = HitTest(point, &rect);
    if (!pane || pane->toolTip.IsEmpty())
        return -1;
    CTKPToolTipController::FillToolInfo(info, m_hWnd, rect, pane->id, pane->toolTip);
    return static_cast<INT_PTR>(pane->id);
}

void CTKPStatusBar::OnBarStyleChange(DWORD oldStyle, DWORD newStyle)
{
    // The borders live in the frame: the window works its client area out
    // again.
    if (m_hWnd && ((oldStyle ^ newStyle) & CBRS_BORDER_ANY))
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    CControlBar::OnBarStyleChange(oldStyle, newStyle);
}

void CTKPStatusBar::PaintNonClient()
{
    CWindowDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect window;
    GetWindowRect(&window);
    ScreenToClient(&window);
    // Both rectangles are moved so that the window's corner is the origin, as a window DC expects.
    // With a client area 2 pixels below the window's top, window.top is -2 and the client's top
    // becomes 2. The client area is then cut out so that the borders cannot paint over it.
    client.OffsetRect(-window.left, -window.top);
    dc.ExcludeClipRect(client);
    window.OffsetRect(-window.left, -window.top);
    DrawBorders(&dc, window);
    // What the borders leave is erased as the bar erases its background.
    dc.IntersectClipRect(window);
    SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()));
}

void CTKPStatusBar::DrawPaneEntry(CDC* dc, int index, CRect rect)
{
    CTKPStatusBarPane* pane = GetPane(index);
    if (pane)
        pane->Draw(dc, rect);
}

void CTKPStatusBar::DrawSizeGrip(CDC* dc, CRect rect)
{
    CTKPBarPaintManager* manager = GetPaintManager();
    if (manager)
        manager->DrawStatusBarGripper(dc, rect);
}

// Needs a paint manager, which WindowProc checks before calling. Waiting texts are passed to the
// control first. The grip is drawn last so that it lies over the panes, and only for a resizable
// parent that is not maximised.
void CTKPStatusBar::DrawThemed(CDC* dc)
{
    CTKPBarPaintManager* manager = GetPaintManager();
    UpdateAllPanes(FALSE, TRUE);
    CRect client;
    GetClientRect(&client);
    CTKPOffscreenDC memory(dc->GetSafeHdc(), client);
    manager->FillStatusBar(&memory, this);
    int lastVisible = -1;
    for (size_t i = 0; i < panes.size(); ++i)
        if (panes[i]->visible)
            lastVisible = static_cast<int>(i);
    for (size_t i = 0; i < panes.size(); ++i) {
        CTKPStatusBarPane* pane = panes[i];
        if (!pane->visible)
            continue;
        CRect rect;
        GetItemRect(static_cast<int>(i), &rect);
        if (!(pane->paneStyle & SBPS_NOBORDERS))
            manager->DrawStatusPaneBorder(&memory, rect, static_cast<int>(i) == lastVisible);
        DrawPaneEntry(&memory, static_cast<int>(i), rect);
    }
    CWnd* parent = GetParent();
    if (parent && (parent->GetStyle() & WS_THICKFRAME) && HasSizeGrip() && !IsParentMaximised())
        DrawSizeGrip(&memory, client);
}

LRESULT CTKPStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    toolTips->RelayHover(this, message, wParam, lParam);
    switch (message) {
    case WM_NCPAINT:
        PaintNonClient();
        return 0;
    case WM_WINDOWPOSCHANGING: {
        // The borders need no invalidating while the window moves.
        const DWORD style = m_dwStyle;
        m_dwStyle &= ~static_cast<DWORD>(CBRS_BORDER_ANY);
        LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
        // The border bits must come back before returning, since the frame calculation and the
        // border drawing work from m_dwStyle.
        m_dwStyle = style;
        return result;
    }
    case WM_PAINT:
        if (GetPaintManager()) {
            CPaintDC paint(this);
            DrawThemed(&paint);
            return 0;
        }
        return DefWindowProc(message, wParam, lParam);
    case WM_PRINTCLIENT:
        if (GetPaintManager()) {
            DrawThemed(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
            return 0;
        }
        return DefWindowProc(message, wParam, lParam);
    case WM_ERASEBKGND:
        // Reporting the background as erased avoids flicker, because DrawThemed fills the whole
        // client area itself.
        if (GetPaintManager())
            return TRUE;
        return DefWindowProc(message, wParam, lParam);
    case WM_NCHITTEST: {
        LRESULT hit = DefWindowProc(message, wParam, lParam);
        // Only the size-grip corner keeps its own hit code. Everywhere else counts as client area,
        // so clicks on panes arrive as ordinary client mouse messages.
        return hit == HTBOTTOMRIGHT ? HTBOTTOMRIGHT : HTCLIENT;
    }
    case WM_NCCALCSIZE: {
        // lParam points to a RECT or to an NCCALCSIZE_PARAMS depending on wParam. The latter
        // begins with the window's rectangle, so one cast serves both.
        auto* rect = reinterpret_cast<LPRECT>(lParam);
        CRect inside(*rect);
        CalcInsideRect(inside, TRUE);
        inside.top -= 2;
        *rect = inside;
        return 0;
    }
    case WM_SIZE: {
        // The base class runs first; then the edges are worked out from the new size, and the
        // whole bar is redrawn because stretching panes shift those after them.
        LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
        UpdateAllPanes(TRUE, FALSE);
        Invalidate();
        return result;
    }
    case SB_SETMINHEIGHT:
        minHeight = static_cast<int>(wParam);
        return DefWindowProc(message, wParam, lParam);
    case WM_SETTEXT: {
        int index = CommandToIndex(0);
        if (index < 0)
            return -1;
        return SetPaneText(index, reinterpret_cast<LPCWSTR>(lParam)) ? TRUE : -1;
    }
    case WM_GETTEXT: {
        int index = CommandToIndex(0);
        CString text = index >= 0 ? GetPaneText(index) : CString();
        if (wParam == 0 || !lParam)
            return 0;
        // wParam counts the terminating zero. With room for 6 and a text of 10 characters, 5 are
        // copied, the zero goes to position 5 and the result is 5.
        int n = text.GetLength();
        if (n > static_cast<int>(wParam) - 1)
            n = static_cast<int>(wParam) - 1;
        ::memcpy(reinterpret_cast<wchar_t*>(lParam), static_cast<LPCWSTR>(text), n * sizeof(wchar_t));
        reinterpret_cast<wchar_t*>(lParam)[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: {
        int index = CommandToIndex(0);
        return index >= 0 ? GetPaneText(index).GetLength() : 0;
    }
    default:
        return CControlBar::WindowProc(message, wParam, lParam);
    }
}

BOOL CTKPStatusBarPaneWnd::Create(LPCWSTR text, CWnd* parent, DWORD style, UINT id)
{
    LPCWSTR className = AfxRegisterWndClass(CS_DBLCLKS | CS_BYTEALIGNCLIENT);
    if (!CWnd::Create(className, nullptr, style, CRect(0, 0, 0, 0), parent, id))
        return FALSE;
    // The text is kept in this member and not as the window's caption, which is created empty; a
    // derived DrawContent can read it here.
    m_strText = text;
    return TRUE;
}

LRESULT CTKPStatusBarPaneWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Erasing is skipped because WM_PAINT fills the whole client area with the face colour before
    // DrawContent runs.
    if (message == WM_ERASEBKGND)
        return TRUE;
    if (message == WM_PAINT) {
        CPaintDC paint(this);
        CRect client;
        GetClientRect(&client);
        CTKPOffscreenDC memory(paint.GetSafeHdc(), client);
        memory.FillSolidRect(client, CTKPColorTable::Get().GetColor(COLOR_BTNFACE));
        DrawContent(&memory, client);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
