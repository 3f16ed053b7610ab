/*
 * Keeps a row of panes, each with a text, an icon or an animation, and lays them out and paints
 * them along a docked bar. The panes live in one C-allocated array behind m_pData, with m_nCount
 * as its length; the setters reach a pane through GetPanePtr, and RecalcPanes turns widths and
 * styles into the rectangles that painting, hit testing and invalidation read. SetIndicators has
 * to come first, since the other calls find no pane before it. Layout needs a window, so panes set
 * up earlier get their rectangles when the bar is sized. Window text messages go to the first pane
 * with ID 0, and size-grip drags go to the top-level frame.
 */
#include "officeui/docking/DARAStatusBar.h"

#include "officeui/toolbars/DARAPopupMenu.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <commctrl.h>
#include <cstdlib>
#include <cwchar>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(CDARAStatusBar, CDARAControlBar)

BEGIN_MESSAGE_MAP(CDARAStatusBar, CDARAControlBar)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_NCHITTEST()
    ON_WM_SIZE()
    ON_WM_SETTINGCHANGE()
    ON_WM_DESTROY()
    ON_WM_STYLECHANGED()
    ON_WM_SYSCOMMAND()
    ON_WM_NCLBUTTONDOWN()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

namespace {

// The strip after a pane that belongs to none, so HitTest returns null for a point in it.
const int kPaneGap = 2;
// RecalcPanes reserves this margin on both sides of the content, DoPaint insets by it and OnTimer
// uses it to find the icon's right edge, so the three have to keep to the same value.
const int kTextMargin = 4;

// Returns a malloc copy that the pane owns and releases with std::free. Null and empty text both
// give null, so a stored text is never an empty string; callers tell a failed allocation from an
// empty text by looking at the source again.
LPWSTR CopyText(LPCTSTR text)
{
    if (!text || !*text)
        return nullptr;
    const size_t length = std::wcslen(text);
    auto* copy = static_cast<LPWSTR>(std::malloc((length + 1) * sizeof(wchar_t)));
    if (copy)
        std::wmemcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

CDARAStatusBar::CDARAStatusBar()
{
    m_cxLeftBorder = 2;
    m_cxRightBorder = 2;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 2;
}

CDARAStatusBar::~CDARAStatusBar()
{
    FreePanes();
}

// Releases what each pane owns and then the array. No pane destructor runs here, so any owning
// member added to the pane has to be released by hand in this loop. Safe to call again, as pointer
// and count are reset.
void CDARAStatusBar::FreePanes()
{
    auto* panes = static_cast<CDARAStatusBarPane*>(m_pData);
    for (int i = 0; i < m_nCount && panes; ++i) {
        std::free(panes[i].lpszText);
        std::free(panes[i].lpszToolTip);
        if (panes[i].hImageList)
            ImageList_Destroy(panes[i].hImageList);
        panes[i].lpszText = panes[i].lpszToolTip = nullptr;
        panes[i].hImageList = nullptr;
    }
    std::free(m_pData);
    m_pData = nullptr;
    m_nCount = 0;
}

BOOL CDARAStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CDARAControlBar::Create(nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID, 0);
}

// Replaces all panes. A count of 0 just removes them and succeeds, while a negative count or a
// missing array is refused before the old panes are touched. If the allocation fails, the old
// panes are already gone and the bar is left empty.
BOOL CDARAStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 0 || (nIDCount > 0 && !lpIDArray))
        return FALSE;
    FreePanes();
    if (nIDCount == 0)
        return TRUE;
    void* memory = std::calloc(static_cast<size_t>(nIDCount), sizeof(CDARAStatusBarPane));
    if (!memory)
        return FALSE;
    auto* panes = static_cast<CDARAStatusBarPane*>(memory);
    // The memory comes from calloc, so each pane is constructed in place to get its own defaults.
    for (int i = 0; i < nIDCount; ++i)
        new (&panes[i]) CDARAStatusBarPane;
    // Set before the loop below, because SetPaneText looks the panes up through these two members.
    m_pData = memory;
    m_nCount = nIDCount;
    for (int i = 0; i < nIDCount; ++i) {
        panes[i].nID = lpIDArray[i];
        // ID 0 makes the borderless pane that takes the spare width; it gets no text here and is
        // the one WM_SETTEXT fills.
        if (lpIDArray[i] == 0) {
            panes[i].nStyle = SBPS_STRETCH | SBPS_NOBORDERS;
            continue;
        }
        wchar_t buffer[256] = {};
        // The string resource with the pane's ID is its first text, up to 255 characters. Without
        // such a string the pane stays empty, which is no failure.
        if (::LoadStringW(AfxGetResourceHandle(), lpIDArray[i], buffer, 256) > 0)
            SetPaneText(i, buffer, FALSE);
    }
    RecalcPanes();
    return TRUE;
}

// Returns a pointer into the array, valid until the next SetIndicators or FreePanes, or null for
// an index out of range.
CDARAStatusBarPane* CDARAStatusBar::GetPanePtr(int nIndex) const
{
    auto* panes = static_cast<CDARAStatusBarPane*>(m_pData);
    if (!panes)
        return nullptr;
    // On a bar with fewer than 255 panes, index 255 is an alias for the first stretch pane. If no
    // pane stretches, it falls through to the range check and gives null.
    if (nIndex == 255 && m_nCount > 0 && m_nCount < 255) {
        for (int i = 0; i < m_nCount; ++i)
            if (panes[i].nStyle & SBPS_STRETCH)
                return &panes[i];
    }
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    return &panes[nIndex];
}

// Returns the first match or -1. Timers rely on this lookup, so animated panes need IDs of their
// own; ID 0 finds the text pane of the window messages.
int CDARAStatusBar::CommandToIndex(UINT nIDFind) const
{
    auto* panes = static_cast<CDARAStatusBarPane*>(m_pData);
    for (int i = 0; panes && i < m_nCount; ++i)
        if (panes[i].nID == nIDFind)
            return i;
    return -1;
}

CDARAStatusBarPane* CDARAStatusBar::HitTest(CPoint point) const
{
    auto* panes = static_cast<CDARAStatusBarPane*>(m_pData);
    for (int i = 0; panes && i < m_nCount; ++i)
        if (panes[i].rect.PtInRect(point))
            return &panes[i];
    return nullptr;
}

// Succeeds without repainting when the text is unchanged, counting null and empty as equal. Widths
// are not measured again, so a text too long for its pane is drawn with an ellipsis until a later
// RecalcPanes.
BOOL CDARAStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    CDARAStatusBarPane* pane = GetPanePtr(nIndex);
    if (!pane)
        return FALSE;
    const bool same = (!pane->lpszText && (!lpszNewText || !*lpszNewText)) ||
                      (pane->lpszText && lpszNewText && std::wcscmp(pane->lpszText, lpszNewText) == 0);
    if (same)
        return TRUE;
    // Copied before the old text is freed: a failed allocation then keeps the old text, and the
    // new one may point into it.
    LPWSTR copy = CopyText(lpszNewText);
    if (lpszNewText && *lpszNewText && !copy)
        return FALSE;
    std::free(pane->lpszText);
    pane->lpszText = copy;
    if (bUpdate)
        InvalidatePaneContent(nIndex);
    return TRUE;
}

CString CDARAStatusBar::GetPaneText(int nIndex) const
{
    CDARAStatusBarPane* pane = GetPanePtr(nIndex);
    return pane && pane->lpszText ? CString(pane->lpszText) : CString();
}

// Sets the content width, to which RecalcPanes adds margins and icon. Zero or less goes back to
// measuring the text. For the pane that takes the spare width the value has no effect.
void CDARAStatusBar::SetPaneWidth(int nIndex, int cx)
{
    if (CDARAStatusBarPane* pane = GetPanePtr(nIndex)) {
        pane->cxText = cx;
        RecalcPanes();
    }
}

void CDARAStatusBar::SetTipText(int nIndex, LPCTSTR pszTipText)
{
    CDARAStatusBarPane* pane = GetPanePtr(nIndex);
    if (!pane)
        return;
    const bool empty = !pszTipText || !*pszTipText;
    if ((empty && !pane->lpszToolTip) || (!empty && pane->lpszToolTip && std::wcscmp(pane->lpszToolTip, pszTipText) == 0))
        return;
    std::free(pane->lpszToolTip);
    pane->lpszToolTip = CopyText(pszTipText);
    m_dwStyle |= CBRS_TOOLTIPS;
}

CString CDARAStatusBar::GetTipText(int nIndex) const
{
    CDARAStatusBarPane* pane = GetPanePtr(nIndex);
    return pane && pane->lpszToolTip ? CString(pane->lpszToolTip) : CString();
}

void CDARAStatusBar::SetPaneIcon(int nIndex, HICON hIcon, BOOL bUpdate, BOOL bAlphaBlend)
{
    CDARAStatusBarPane* pane = GetPanePtr(nIndex);
    if (!pane)
        return;
    // Stops a running animation and drops the old image list, so that the timer cannot step
    // through frames that are gone.
    SetPaneAnimation(nIndex, nullptr, 0, FALSE);
    if (hIcon) {
        ICONINFO info = {};
        if (::GetIconInfo(hIcon, &info)) {
            BITMAP bitmap = {};
            ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
            // GetIconInfo hands over copies of both bitmaps, which have to be deleted here; the
            // size was already read into the local structure.
            if (info.hbmColor)
                ::DeleteObject(info.hbmColor);
            if (info.hbmMask)
                ::DeleteObject(info.hbmMask);
            if (pane->hImageList) {
                ImageList_ReplaceIcon(pane->hImageList, 0, hIcon);
            } else {
                pane->cxIcon = bitmap.bmWidth;
                // A monochrome icon has no colour bitmap, and its mask holds two halves one above
                // the other: a mask of 32 by 64 means an icon 32 high.
                pane->cyIcon = info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;
                pane->hImageList = ImageList_Create(pane->cxIcon, pane->cyIcon,
                                                    bAlphaBlend ? ILC_COLOR32 : (ILC_COLORDDB | ILC_MASK), 1, 0);
                if (pane->hImageList)
                    ImageList_AddIcon(pane->hImageList, hIcon);
                RecalcPanes();
            }
        }
    } else if (pane->hImageList) {
        ImageList_Destroy(pane->hImageList);
        pane->hImageList = nullptr;
        pane->cxIcon = pane->cyIcon = 0;
        RecalcPanes();
    }
    if (bUpdate)
        InvalidatePaneContent(nIndex);
}

// Gives the pane a copy of the frames and starts its timer; the caller keeps its own list. A null
// or empty list only ends the animation and removes the pane's images. Despite its name,
// nFrameRate goes to SetTimer as the interval in milliseconds, so 200 means about five frames a
// second.
void CDARAStatusBar::SetPaneAnimation(int nIndex, HIMAGELIST hImageList, UINT nFrameRate, BOOL bUpdate)
{
    CDARAStatusBarPane* pane = GetPanePtr(nIndex);
    if (!pane)
        return;
    // The pane's ID doubles as its timer ID, which lets OnTimer find the pane again.
    if (pane->nFrameCount > 0 && GetSafeHwnd())
        KillTimer(pane->nID);
    if (pane->hImageList)
        ImageList_Destroy(pane->hImageList);
    pane->hImageList = nullptr;
    pane->nFrameCount = pane->nCurrFrame = 0;
    const int frames = hImageList ? ImageList_GetImageCount(hImageList) : 0;
    if (frames > 0) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(hImageList, &cx, &cy);
        pane->cxIcon = cx;
        pane->cyIcon = cy;
        // The pane keeps its own copy of the frames, each drawn through its
        // mask into a device-dependent list.
        pane->hImageList = ImageList_Create(cx, cy, ILC_COLORDDB | ILC_MASK, 0, 1);
        for (int i = 0; pane->hImageList && i < frames; ++i) {
            if (HICON frame = ImageList_GetIcon(hImageList, i, ILD_TRANSPARENT)) {
                ImageList_AddIcon(pane->hImageList, frame);
                ::DestroyIcon(frame);
            }
        }
        pane->nFrameCount = pane->hImageList ? frames : 0;
        RecalcPanes();
        if (bUpdate)
            InvalidatePaneContent(nIndex);
        if (pane->nFrameCount > 0 && GetSafeHwnd())
            SetTimer(pane->nID, nFrameRate);
        return;
    }
    if (bUpdate)
        InvalidatePaneContent(nIndex);
}

// Repaints the inside of a bordered pane and leaves its border alone; a borderless pane is
// repainted whole, with one row of pixels above it. UpdateWindow makes the change visible at once
// instead of at the next idle paint.
void CDARAStatusBar::InvalidatePaneContent(int nIndex)
{
    CDARAStatusBarPane* pane = GetPanePtr(nIndex);
    if (!pane || !GetSafeHwnd())
        return;
    CRect rect = pane->rect;
    if (pane->nStyle & SBPS_NOBORDERS)
        rect.top -= 1;
    else
        rect.DeflateRect(1, 1);
    InvalidateRect(&rect, FALSE);
    UpdateWindow();
}

HFONT CDARAStatusBar::GetFont() const
{
    return m_hFont ? m_hFont : static_cast<HFONT>(DARAGlobals().m_fontRegular.GetSafeHandle());
}

// Gives each pane its rectangle. It does not repaint, so callers that need the new layout on
// screen invalidate themselves. Without a window or panes it does nothing.
void CDARAStatusBar::RecalcPanes()
{
    if (!GetSafeHwnd() || !m_pData)
        return;
    CRect client;
    GetClientRect(&client);
    CalcInsideRect(client, TRUE);
    if (m_cxSizeBox > 0)
        client.right -= m_cxSizeBox;
    auto* panes = static_cast<CDARAStatusBarPane*>(m_pData);
    // Fixed panes take their text and icon width; the stretch pane the rest.
    CClientDC dc(this);
    // Text has to be measured in the font DoPaint draws with, or the fixed panes would not fit it.
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), GetFont());
    int fixed = 0, stretch = -1;
    std::vector<int> widths(static_cast<size_t>(m_nCount), 0);
    for (int i = 0; i < m_nCount; ++i) {
        int width = panes[i].cxText;
        if (width <= 0 && panes[i].lpszText) {
            SIZE size = {};
            ::GetTextExtentPoint32W(dc.GetSafeHdc(), panes[i].lpszText, static_cast<int>(std::wcslen(panes[i].lpszText)),
                                    &size);
            width = size.cx;
        }
        width += panes[i].cxIcon + 2 * kTextMargin;
        widths[static_cast<size_t>(i)] = width;
        // Only the first stretch pane takes the spare width; any further one is laid out as a
        // fixed pane.
        if (stretch < 0 && (panes[i].nStyle & SBPS_STRETCH))
            stretch = i;
        else
            fixed += width + kPaneGap;
    }
    ::SelectObject(dc.GetSafeHdc(), old);
    // With 300 pixels inside and two fixed panes of 48, fixed is 2 * (48 + 2) = 100 and the
    // stretch pane gets 200. Placed first, it spans 0 to 200 and the others 202 to 250 and 252 to
    // 300. When the fixed panes need more than there is, it shrinks to 0.
    if (stretch >= 0)
        widths[static_cast<size_t>(stretch)] = std::max(0, client.Width() - fixed);
    int x = client.left;
    for (int i = 0; i < m_nCount; ++i) {
        panes[i].rect.SetRect(x, client.top, x + widths[static_cast<size_t>(i)], client.bottom);
        x += widths[static_cast<size_t>(i)] + kPaneGap;
    }
}

// Yields the area from the stretch pane's right edge to the end of the client area, over its full
// height. FALSE, with an empty rectangle, when the feature is off, no pane stretches or the
// stretch pane is last. It reads the rectangles RecalcPanes left.
BOOL CDARAStatusBar::GetExtendedArea(CRect& rect) const
{
    rect.SetRectEmpty();
    auto* panes = static_cast<CDARAStatusBarPane*>(m_pData);
    if (!m_bDrawExtendedArea || !panes || !GetSafeHwnd())
        return FALSE;
    int stretch = -1;
    for (int i = 0; i < m_nCount && stretch < 0; ++i)
        if (panes[i].nStyle & SBPS_STRETCH)
            stretch = i;
    if (stretch < 0 || stretch == m_nCount - 1)
        return FALSE;
    CRect client;
    GetClientRect(&client);
    rect.SetRect(panes[stretch].rect.right, client.top, client.right, client.bottom);
    if (rect.IsRectEmpty()) {
        rect.SetRectEmpty();
        return FALSE;
    }
    return TRUE;
}

CSize CDARAStatusBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL /*bHorz*/)
{
    int width = 32767;
    if (CFrameWnd* site = GetDockSite()) {
        CRect client;
        site->GetClientRect(&client);
        width = client.Width();
    }
    // At least 16 pixels are kept for the content: with borders of 2, a text height of 13 gives 16
    // + 2 + 2 + 4 = 24, and one of 20 gives 28.
    const int height = std::max(DARAGlobals().m_nTextHeight, 16) + m_cyTopBorder + m_cyBottomBorder + 4;
    return CSize(width, height);
}

// After the base class has painted, each pane gets its border, then its image centred vertically,
// then its text in the space right of the image.
void CDARAStatusBar::DoPaint(CDC* pDC)
{
    CDARAControlBar::DoPaint(pDC);
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    HGDIOBJ old = ::SelectObject(pDC->GetSafeHdc(), GetFont());
    pDC->SetBkMode(TRANSPARENT);
    auto* panes = static_cast<CDARAStatusBarPane*>(m_pData);
    for (int i = 0; panes && i < m_nCount; ++i) {
        CDARAStatusBarPane& pane = panes[i];
        look->OnDrawStatusBarPaneBorder(pDC, this, pane.rect, pane.nID, pane.nStyle);
        CRect inside = pane.rect;
        inside.DeflateRect(kTextMargin, 0);
        if (pane.hImageList) {
            ImageList_Draw(pane.hImageList, pane.nFrameCount > 0 ? pane.nCurrFrame : 0, pDC->GetSafeHdc(),
                           inside.left, inside.top + (inside.Height() - pane.cyIcon) / 2, ILD_TRANSPARENT);
            inside.left += pane.cxIcon;
        }
        if (pane.lpszText) {
            pDC->SetTextColor(look->GetStatusBarPaneTextColor(this, &pane));
            pDC->DrawText(pane.lpszText, -1, &inside, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    }
    ::SelectObject(pDC->GetSafeHdc(), old);
}

int CDARAStatusBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    EnableToolTips(TRUE);
    return 0;
}

// Steps the pane whose ID is the timer's. The base class sees every timer first, and IDs that
// belong to no animated pane end here.
void CDARAStatusBar::OnTimer(UINT_PTR nIDEvent)
{
    CDARAControlBar::OnTimer(nIDEvent);
    const int index = CommandToIndex(static_cast<UINT>(nIDEvent));
    CDARAStatusBarPane* pane = GetPanePtr(index);
    if (!pane || pane->nFrameCount <= 0)
        return;
    // Wraps round: three frames run 0, 1, 2, 0.
    pane->nCurrFrame = (pane->nCurrFrame + 1) % pane->nFrameCount;
    CRect rect = pane->rect;
    if (pane->nStyle & SBPS_NOBORDERS)
        rect.top -= 1;
    else
        rect.DeflateRect(1, 1);
    // Narrowed to the icon, so the pane's text is not redrawn with every frame.
    rect.right = rect.left + kTextMargin + pane->cxIcon;
    InvalidateRect(&rect, FALSE);
    UpdateWindow();
    // An open menu's shadow over the icon is drawn again.
    if (CDARAPopupMenu::s_pActivePopup) {
        CRect screen = rect;
        ClientToScreen(&screen);
        CDARAPopupMenu::UpdateAllShadows(&screen);
    }
}

void CDARAStatusBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_bPaneDoubleClick) {
        if (CDARAStatusBarPane* pane = HitTest(point)) {
            CWnd* owner = GetOwner();
            if (!owner)
                owner = GetParent();
            // Posted rather than sent, so the command runs from the message loop and not inside
            // this handler.
            if (owner)
                owner->PostMessage(WM_COMMAND, pane->nID, 0);
        }
    }
    CDARAControlBar::OnLButtonDblClk(nFlags, point);
}

// Reports the grip as a corner of a sizable window, which brings the press to OnNcLButtonDown as a
// non-client click. The point arrives in screen coordinates.
LRESULT CDARAStatusBar::OnNcHitTest(CPoint point)
{
    if (m_cxSizeBox > 0) {
        CRect inside;
        GetClientRect(&inside);
        CalcInsideRect(inside, TRUE);
        // The grip is a square, limited by the bar's inner height: a size box of 18 in a height of
        // 20 gives 17.
        const int width = std::min<int>(m_cxSizeBox - 1, inside.Height());
        CRect grip(inside.right - width, inside.top, inside.right, inside.bottom);
        CPoint local = point;
        ScreenToClient(&local);
        // In a right-to-left layout client coordinates are mirrored, so the same rectangle lies at
        // the left on the screen.
        if (grip.PtInRect(local))
            return (GetExStyle() & WS_EX_LAYOUTRTL) ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
    }
    return CDARAControlBar::OnNcHitTest(point);
}

void CDARAStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CDARAControlBar::OnSize(nType, cx, cy);
    // The rectangles have to be renewed before the repaint below, which draws from them.
    RecalcPanes();
    Invalidate(TRUE);
    UpdateWindow();
}

LRESULT CDARAStatusBar::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    // The handle is kept, not copied, so the font has to live as long as the bar uses it. Null
    // brings back the default font through GetFont.
    m_hFont = reinterpret_cast<HFONT>(wParam);
    RecalcPanes();
    if (lParam) {
        Invalidate(TRUE);
        UpdateWindow();
    }
    return 0;
}

LRESULT CDARAStatusBar::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(GetFont());
}

// Answers 0 on success and -1 when no pane has ID 0 or the text could not be copied.
LRESULT CDARAStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    const int index = CommandToIndex(0);
    if (index < 0)
        return -1;
    return SetPaneText(index, reinterpret_cast<LPCTSTR>(lParam), TRUE) ? 0 : -1;
}

LRESULT CDARAStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    const int capacity = static_cast<int>(wParam);
    auto* buffer = reinterpret_cast<LPWSTR>(lParam);
    if (capacity <= 0 || !buffer)
        return 0;
    CDARAStatusBarPane* pane = GetPanePtr(CommandToIndex(0));
    const wchar_t* text = pane && pane->lpszText ? pane->lpszText : L"";
    // As Win32 answers: the characters copied, not counting the terminator.
    const int length = std::min(static_cast<int>(std::wcslen(text)), capacity - 1);
    std::wmemcpy(buffer, text, static_cast<size_t>(length));
    buffer[length] = 0;
    return length;
}

LRESULT CDARAStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    CDARAStatusBarPane* pane = GetPanePtr(CommandToIndex(0));
    return pane && pane->lpszText ? static_cast<LRESULT>(std::wcslen(pane->lpszText)) : 0;
}

void CDARAStatusBar::OnSettingChange(UINT, LPCTSTR)
{
    RecalcPanes();
}

void CDARAStatusBar::OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct)
{
    CDARAControlBar::OnStyleChanged(nStyleType, lpStyleStruct);
    // The size-grip style just set: the panes make room for the grip.
    if (nStyleType == GWL_STYLE && lpStyleStruct && (lpStyleStruct->styleNew & SBARS_SIZEGRIP) &&
        !(lpStyleStruct->styleOld & SBARS_SIZEGRIP))
        RecalcPanes();
}

// The low four bits of a size command carry the edge being dragged, so they are masked off for the
// comparison but passed on to the frame.
void CDARAStatusBar::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Without a grip of its own the bar hands a size command to its frame.
    if ((nID & 0xFFF0) == SC_SIZE && m_cxSizeBox == 0) {
        if (CFrameWnd* top = GetTopLevelFrame())
            top->SendMessage(WM_SYSCOMMAND, nID, lParam);
        return;
    }
    CDARAControlBar::OnSysCommand(nID, lParam);
}

void CDARAStatusBar::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    // A drag on the grip sizes the frame, not the bar.
    if ((nHitTest == HTBOTTOMRIGHT || nHitTest == HTBOTTOMLEFT) && m_cxSizeBox > 0) {
        if (CFrameWnd* top = GetTopLevelFrame()) {
            const UINT edge = nHitTest == HTBOTTOMRIGHT ? WMSZ_BOTTOMRIGHT : WMSZ_BOTTOMLEFT;
            // The edge goes into the low bits of SC_SIZE, so the frame starts sizing from that
            // corner straight away.
            top->SendMessage(WM_SYSCOMMAND, SC_SIZE | edge, MAKELPARAM(point.x, point.y));
            return;
        }
    }
    CDARAControlBar::OnNcLButtonDown(nHitTest, point);
}

// Done while the window still exists, since clearing the icon also kills the pane's timer. The
// array itself, with IDs and styles, stays until FreePanes.
void CDARAStatusBar::OnDestroy()
{
    for (int i = 0; i < m_nCount; ++i) {
        SetPaneText(i, nullptr, FALSE);
        SetTipText(i, nullptr);
        SetPaneIcon(i, nullptr, FALSE);
    }
    CDARAControlBar::OnDestroy();
}
