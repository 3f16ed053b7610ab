// Tool pages: their list and grid layouts, selection and hot tracking; and
// the tasks pane that hosts one page per group.
#include "officeui/frames/DARAToolBox.h"

#include "officeui/docking/DARADockingMessages.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARATasksPane.h"
#include "officeui/toolbars/DARAPopupMenu.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARAToolBoxButton, CObject)
IMPLEMENT_DYNCREATE(CDARAToolBoxPage, CDARAControlBar)
IMPLEMENT_DYNCREATE(CDARAToolBoxEx, CDARATasksPane)
IMPLEMENT_DYNCREATE(CDARAToolBox, CDARADockingControlBar)

BEGIN_MESSAGE_MAP(CDARAToolBoxPage, CDARAControlBar)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_CONTEXTMENU()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnNeedTipText)
    ON_REGISTERED_MESSAGE(DARAMessages().m_uiUpdateToolTips, OnUpdateToolTips)
END_MESSAGE_MAP()

namespace {
// Used both as the type when the tip is made and as the bit OnUpdateToolTips looks for, so it has
// to stay a single bit.
constexpr UINT kToolTipType = 0x80;
}  // namespace

// The tip made here takes in tools added before the window existed; AddTool registers the later
// ones itself.
int CDARAToolBoxPage::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    MakeToolTip();
    return 0;
}

void CDARAToolBoxPage::OnDestroy()
{
    CDARATooltipManager::DropTip(m_pToolTip);
    CDARAControlBar::OnDestroy();
}

// Safe to repeat: any earlier tip is dropped before a new one is made. Tools are registered with
// empty rectangles, so no tip can show until RecalcTools has set the real ones. If no tip can be
// made, the page works on without.
void CDARAToolBoxPage::MakeToolTip()
{
    CDARATooltipManager::DropTip(m_pToolTip);
    if (!CDARATooltipManager::MakeTip(m_pToolTip, this, kToolTipType) || !m_pToolTip)
        return;
    for (int i = 0; i < GetToolCount(); ++i)
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKW, CRect(0, 0, 0, 0), static_cast<UINT_PTR>(m_arButtons[i]->m_nID));
}

// The message carries a mask of tip types, and the page answers only to its own. The new tip's
// rectangles are empty, hence the RecalcTools.
LRESULT CDARAToolBoxPage::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    if (wParam & kToolTipType) {
        MakeToolTip();
        RecalcTools();
    }
    return 0;
}

// Gives text only in grid mode, where no label is drawn beside the image. FALSE means the request
// was not answered here: another tip's request, list mode, an open menu, or a tool without a
// label.
BOOL CDARAToolBoxPage::OnNeedTipText(UINT, NMHDR* pNMH, LRESULT* pResult)
{
    if (!m_pToolTip || pNMH->hwndFrom != m_pToolTip->GetSafeHwnd() || m_nMode != ToolBoxPageMode_Images)
        return FALSE;
    // No tip over an open menu of the library.
    if (CDARAPopupMenu::s_pActivePopup)
        return FALSE;
    // The tip control receives a pointer to this text and reads it after the handler has returned,
    // so a local string would not do. It holds until the next request.
    static CString s_text;
    s_text.Empty();
    for (int i = 0; i < GetToolCount(); ++i)
        if (static_cast<UINT_PTR>(m_arButtons[i]->m_nID) == pNMH->idFrom)
            s_text = m_arButtons[i]->m_strLabel;
    if (s_text.IsEmpty())
        return FALSE;
    reinterpret_cast<NMTTDISPINFOW*>(pNMH)->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(s_text));
    *pResult = 0;
    return TRUE;
}

BOOL CDARAToolBoxPage::PreTranslateMessage(MSG* pMsg)
{
    // The tip gets the message before the base class, which may consume it.
    CDARATooltipManager::RelayKeyAndMouse(m_pToolTip, pMsg);
    return CDARAControlBar::PreTranslateMessage(pMsg);
}

// The page owns its tools: AddTool allocates them and they are deleted here, so pointers from
// GetTool or FindTool must not outlive the page.
CDARAToolBoxPage::~CDARAToolBoxPage()
{
    for (int i = 0; i < m_arButtons.GetSize(); ++i)
        delete m_arButtons[i];
}

// The image width comes from the caller and the height from the bitmap: a width of 16 with a
// bitmap 24 high gives 16 x 24 images. A zero id just clears the images and succeeds. On failure
// the list stays empty and the image size 0 x 0, so the tools are laid out by text height or
// padding alone.
BOOL CDARAToolBoxPage::SetImages(UINT uiBmpResID, int cxImage, COLORREF clrTransparent)
{
    m_images.Clear();
    m_sizeImage = CSize(0, 0);
    m_uiBmpResID = uiBmpResID;
    m_clrTransparent = clrTransparent;
    // Forgets the face colour the derived images were made for, so that DoPaint makes them again
    // for the new bitmap.
    m_clrImagesFace = static_cast<COLORREF>(-1);
    if (!uiBmpResID)
        return TRUE;
    BITMAP info{};
    // Loaded only to learn the height, which the image list needs before it loads the bitmap
    // itself.
    HBITMAP probe = static_cast<HBITMAP>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(uiBmpResID), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!probe)
        return FALSE;
    ::GetObjectW(probe, sizeof(info), &info);
    ::DeleteObject(probe);
    m_sizeImage = CSize(cxImage, info.bmHeight);
    m_images.SetImageSize(m_sizeImage);
    m_images.SetTransparentColor(clrTransparent);
    if (!m_images.Load(uiBmpResID, nullptr, FALSE)) {
        m_sizeImage = CSize(0, 0);
        return FALSE;
    }
    for (int i = 0; i < GetToolCount(); ++i)
        m_arButtons[i]->m_pImages = &m_images;
    return TRUE;
}

void CDARAToolBoxPage::OnSysColorChange()
{
    CDARAControlBar::OnSysColorChange();
    // The width is passed by value, so it survives SetImages setting m_sizeImage to zero at its
    // start.
    if (m_uiBmpResID)
        SetImages(m_uiBmpResID, m_sizeImage.cx, m_clrTransparent);
    Invalidate();
}

void CDARAToolBoxPage::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/)
{
    // Goes straight to the default window procedure and leaves out the control bar's own handling;
    // a click is complete at button down.
    Default();
}

// Returns the zero-based index, while the id is one more: the third tool has index 2 and id 3. May
// be called before the page has a window, in which case layout and tip registration wait for its
// creation. A null label is stored as empty.
int CDARAToolBoxPage::AddTool(LPCTSTR lpszLabel, int iImage)
{
    auto* tool = new CDARAToolBoxButton;
    tool->m_strLabel = lpszLabel ? lpszLabel : L"";
    tool->m_iImage = iImage;
    tool->m_pImages = &m_images;
    tool->m_pPage = this;
    tool->m_nID = static_cast<int>(m_arButtons.GetSize()) + 1;
    m_arButtons.Add(tool);
    if (m_pToolTip && m_pToolTip->GetSafeHwnd())
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKW, CRect(0, 0, 0, 0), static_cast<UINT_PTR>(tool->m_nID));
    if (GetSafeHwnd())
        AdjustLayout();
    return static_cast<int>(m_arButtons.GetSize()) - 1;
}

void CDARAToolBoxPage::SetMode(int nMode)
{
    m_nMode = nMode;
    if (GetSafeHwnd())
        AdjustLayout();
}

// Null for an index out of range. The hot and checked tools rely on this, as they use -1 for none.
CDARAToolBoxButton* CDARAToolBoxPage::GetTool(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetToolCount() ? m_arButtons[nIndex] : nullptr;
}

// In the grid a tool is the image plus 12 each way: 16 x 16 gives 28 x 28. In the list it is as
// wide as the page, and as high as the taller of image and text plus 4: an image of 16 with text
// of 13 gives 20.
CSize CDARAToolBoxPage::GetToolSize() const
{
    if (m_nMode == ToolBoxPageMode_Images)
        return CSize(m_sizeImage.cx + 12, m_sizeImage.cy + 12);
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd())
        GetClientRect(&client);
    return CSize(client.Width(), (std::max)(static_cast<int>(m_sizeImage.cy), DARAGlobals().m_nTextHeight) + 4);
}

// The height that shows all tools without scrolling; CDARAToolBoxEx gives it to the page's task.
// In a grid 100 wide with 28-pixel tools there are 3 columns, so 7 tools need 3 rows and 28 * 3 +
// 8 = 92 pixels. The row arithmetic must match GetToolSize and the wrapping in RecalcTools.
int CDARAToolBoxPage::GetRequiredHeight() const
{
    const int count = GetToolCount();
    if (m_nMode == ToolBoxPageMode_Images) {
        CRect client(0, 0, 0, 0);
        if (GetSafeHwnd())
            GetClientRect(&client);
        // At least one column, so that a page narrower than a tool, or without a window, does not
        // divide by zero below.
        const int columns = (std::max)(1, static_cast<int>(client.Width() / (m_sizeImage.cx + 12)));
        const int rows = count / columns + (count % columns ? 1 : 0);
        return (m_sizeImage.cy + 12) * rows + 8;
    }
    return count * ((std::max)(static_cast<int>(m_sizeImage.cy), DARAGlobals().m_nTextHeight) + 4) + 8;
}

// A positive value scrolls by pixels and overrides the row offset in RecalcTools. Zero or less
// returns to scrolling by rows, starting at the top.
void CDARAToolBoxPage::SetScrollPixels(int nPixels)
{
    m_nScrollPixels = nPixels;
    if (GetSafeHwnd())
        AdjustLayout();
}

// Places the tools from left to right and wraps when the next one would not fit. With a client
// width of 100 and tools of 28, they start at 0, 28 and 56; a fourth would end at 112, so it opens
// a new row. In list mode a tool fills the width, so each one wraps. Needs the page's window.
void CDARAToolBoxPage::RecalcTools()
{
    CRect client;
    GetClientRect(&client);
    const CSize size = GetToolSize();
    const int offset = m_nScrollPixels > 0 ? m_nScrollPixels : size.cy * m_nScrollOffset;
    int x = client.left;
    // The first row starts 4 pixels down. With rows of 20 and one row scrolled off, the first tool
    // starts at -16 and the second at 4.
    int y = client.top - offset + 4;
    m_nHiddenRows = 0;
    for (int i = 0; i < GetToolCount(); ++i) {
        CDARAToolBoxButton* tool = m_arButtons[i];
        CRect rect(x, y, x + size.cx, y + size.cy);
        // When scrolling by rows, a tool that starts above the page is hidden; when scrolling by
        // pixels, it stays while its lower edge is still in view. At the bottom a tool that does
        // not fit whole is hidden in both cases. An empty rectangle marks it hidden for OnDraw and
        // HitTest.
        const int top = m_nScrollPixels > 0 ? rect.bottom : rect.top;
        if (top < client.top || rect.bottom > client.bottom)
            tool->m_rect.SetRectEmpty();
        else
            tool->m_rect = rect;
        if (m_pToolTip && m_pToolTip->GetSafeHwnd()) {
            // List tools show their label already, so their tip rectangle stays empty.
            const CRect tip = m_nMode == ToolBoxPageMode_Images ? tool->m_rect : CRect(0, 0, 0, 0);
            m_pToolTip->SetToolRect(this, static_cast<UINT_PTR>(tool->m_nID), &tip);
        }
        x += size.cx;
        if (x + size.cx > client.right) {
            x = client.left;
            y = rect.bottom;
            // Counted as a row is completed, not for each tool. ScrollRow and the host's scroll
            // buttons go by this number.
            if (rect.bottom >= client.bottom)
                ++m_nHiddenRows;
        }
    }
    Invalidate();
}

// For changes of size, mode or content: the row offset returns to the top, since the old one may
// no longer suit the new layout, and the host's buttons are then brought in line.
void CDARAToolBoxPage::AdjustLayout()
{
    if (!GetSafeHwnd())
        return;
    if (m_nScrollPixels <= 0)
        m_nScrollOffset = 0;
    m_nHiddenRows = 0;
    RecalcTools();
    UpdateHostScrollButtons();
}

// Moves one row, down only while rows are hidden below and up only while some are scrolled off;
// otherwise returns FALSE. It calls RecalcTools directly because AdjustLayout would reset the
// offset. The host's scroll buttons are left to the caller, as ScrollPage does.
BOOL CDARAToolBoxPage::ScrollRow(BOOL bDown)
{
    if (bDown ? m_nHiddenRows <= 0 : m_nScrollOffset <= 0)
        return FALSE;
    m_nScrollOffset += bDown ? 1 : -1;
    RecalcTools();
    return TRUE;
}

void CDARAToolBoxPage::UpdateHostScrollButtons()
{
    // The buttons belong to the host and serve its active page, so a page behind another must not
    // change them. A page without a CDARAToolBox has none to update.
    if (!m_pToolBox || m_pToolBox->GetPage(m_pToolBox->GetActivePage()) != this)
        return;
    if (CDARAOutlookWnd* window = m_pToolBox->GetTabWindow())
        window->ShowScrollButtons(TRUE, m_nScrollOffset > 0, m_nHiddenRows > 0);
}

// Asks for the size it already has, leaving its size to the host.
CSize CDARAToolBoxPage::CalcFixedLayout(BOOL, BOOL)
{
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd())
        GetClientRect(&client);
    return client.Size();
}

// Returns the tool's index or -1. Hidden tools have empty rectangles, which contain no point, so
// they are never hit.
int CDARAToolBoxPage::HitTest(CPoint point) const
{
    // A point over another window (one in front of the page, or one the
    // page's capture reaches) is no tool's.
    CPoint screen = point;
    ClientToScreen(&screen);
    if (CWnd::WindowFromPoint(screen) != this)
        return -1;
    for (int i = 0; i < GetToolCount(); ++i)
        if (m_arButtons[i]->m_rect.PtInRect(point))
            return i;
    return -1;
}

CDARAToolBoxButton* CDARAToolBoxPage::FindTool(int nID) const
{
    for (int i = 0; i < GetToolCount(); ++i)
        if (m_arButtons[i]->m_nID == nID)
            return m_arButtons[i];
    return nullptr;
}

void CDARAToolBoxPage::RedrawTool(int nTool)
{
    CDARAToolBoxButton* tool = GetTool(nTool);
    if (!tool || !GetSafeHwnd())
        return;
    // The invalid area is painted at once instead of waiting for the next paint message.
    InvalidateRect(&tool->m_rect);
    UpdateWindow();
}

// Moves the highlight and paints both tools at once. An index that names no tool, such as -1, just
// clears it.
void CDARAToolBoxPage::SetHotTool(int nTool)
{
    if (CDARAToolBoxButton* old = GetTool(m_nHighlightedButton)) {
        old->m_bIsHighlighted = FALSE;
        InvalidateRect(&old->m_rect);
    }
    m_nHighlightedButton = GetTool(nTool) ? nTool : -1;
    if (CDARAToolBoxButton* hot = GetTool(m_nHighlightedButton)) {
        hot->m_bIsHighlighted = TRUE;
        InvalidateRect(&hot->m_rect);
    }
    UpdateWindow();
}

// A negative index clears the selection and succeeds; one past the end returns FALSE and changes
// nothing. The host is not told, so code may select a tool without causing a command; only
// OnLButtonDown reports a click.
BOOL CDARAToolBoxPage::SelectTool(int nTool)
{
    if (nTool >= GetToolCount())
        return FALSE;
    if (nTool == m_nCheckedButton)
        return TRUE;
    if (CDARAToolBoxButton* old = GetTool(m_nCheckedButton)) {
        old->m_bIsChecked = FALSE;
        InvalidateRect(&old->m_rect);
    }
    m_nCheckedButton = nTool < 0 ? -1 : nTool;
    if (CDARAToolBoxButton* selected = GetTool(m_nCheckedButton)) {
        selected->m_bIsChecked = TRUE;
        InvalidateRect(&selected->m_rect);
    }
    return TRUE;
}

void CDARAToolBoxPage::OnSize(UINT nType, int cx, int cy)
{
    CDARAControlBar::OnSize(nType, cx, cy);
    AdjustLayout();
}

void CDARAToolBoxPage::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    if (GetCapture() == this)
        ReleaseCapture();
    // Goes with giving up the capture: with no hot tool left, the next move over a tool counts as
    // a fresh entry and OnMouseMove takes the capture again.
    SetHotTool(-1);
    const int tool = HitTest(point);
    if (tool == -1)
        return;
    // Selected before the host is told, so that the owner finds the new selection when the command
    // arrives.
    SelectTool(tool);
    // A page has one host of two kinds; whichever pointer is set decides who hears of the click.
    if (m_pToolBox)
        m_pToolBox->OnClickTool(m_pToolBox->GetPageIndex(this), tool);
    else if (m_pToolBoxEx)
        m_pToolBoxEx->OnClickTool(m_pToolBoxEx->GetToolsPageIndex(this), tool);
}

void CDARAToolBoxPage::OnMouseMove(UINT nFlags, CPoint point)
{
    CDARAControlBar::OnMouseMove(nFlags, point);
    const int tool = HitTest(point);
    if (tool == m_nHighlightedButton)
        return;
    const BOOL wasNone = m_nHighlightedButton == -1;
    SetHotTool(tool);
    // The capture is taken on entering a tool from none and kept while moving between tools. It is
    // what lets the page see the mouse leave its window; HitTest then gives -1, the highlight goes
    // and the capture is released.
    if (tool != -1 && wasNone)
        SetCapture();
    else if (tool == -1 && GetCapture() == this)
        ReleaseCapture();
}

// The point comes in screen coordinates, which the host's menu wants, while HitTest needs client
// ones. The tool under it is selected first, so the menu acts on the tool the user sees marked. If
// the host shows nothing, the base class gets its turn.
void CDARAToolBoxPage::OnContextMenu(CWnd* pWnd, CPoint point)
{
    CPoint client = point;
    ScreenToClient(&client);
    SetHotTool(-1);
    const int tool = HitTest(client);
    if (tool != -1)
        SelectTool(tool);
    const BOOL shown = m_pToolBox ? m_pToolBox->OnShowToolContextMenu(point, this, tool)
                       : m_pToolBoxEx ? m_pToolBoxEx->OnShowToolContextMenu(point, this, tool)
                                      : FALSE;
    if (!shown)
        CDARAControlBar::OnContextMenu(pWnd, point);
}

void CDARAToolBoxPage::OnPaint()
{
    CPaintDC paintDC(this);
    // Declared after the paint DC, so it is destroyed first, while the DC it was built on still
    // exists.
    CDARABufferedDC buffered(&paintDC, this);
    DoPaint(buffered.GetDrawDC());
}

void CDARAToolBoxPage::DoPaint(CDC* pDC)
{
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    CDARAGlobals& g = DARAGlobals();
    CRect client;
    GetClientRect(&client);
    vm->OnFillBarBackground(pDC, this, client, client, FALSE);
    // Images drawn for another face colour are made again for this one.
    if (m_clrImagesFace != g.m_clrBarFace && m_images.GetCount() > 0) {
        // Recorded so that the derived images are made once per face colour and not at every
        // paint. SetImages resets it for a new bitmap.
        m_clrImagesFace = g.m_clrBarFace;
        m_images.CreateDerivedImage(0);
        m_images.CreateDerivedImage(1);
    }
    CFont* oldFont = pDC->SelectObject(&g.m_fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(g.m_clrWindowText);
    for (int i = 0; i < GetToolCount(); ++i)
        m_arButtons[i]->OnDraw(pDC);
    // The shared font must not stay selected in a DC that is about to go away.
    pDC->SelectObject(oldFont);
}

// ---- a tool ----

void CDARAToolBoxButton::OnFillBackground(CDC* pDC, const CRect& rect)
{
    CDARAVisualManager::GetInstance()->PaintToolBoxToolFace(pDC, rect, this);
}

void CDARAToolBoxButton::OnDrawBorder(CDC* pDC, CRect& rect, UINT nFlags)
{
    CDARAVisualManager::GetInstance()->PaintToolBoxToolEdge(pDC, rect, this, nFlags);
}

// Draws face, edge, image and, in list mode, the label, in that order, so each lies over the one
// before. A tool that RecalcTools hid has an empty rectangle and is skipped.
void CDARAToolBoxButton::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    CRect rect = m_rect;
    OnFillBackground(pDC, rect);
    OnDrawBorder(pDC, rect, 0);
    const BOOL grid = m_pPage && m_pPage->GetMode() == CDARAToolBoxPage::ToolBoxPageMode_Images;
    const CSize imageSize = m_pImages ? m_pImages->GetImageSize() : CSize(0, 0);
    CRect image = m_rect;
    // In the list the image is centred in a column of its width plus 10: an image of 16 takes 26,
    // and the label starts 10 further on, at 36. In the grid it is centred in the whole tool.
    if (!grid)
        image.right = image.left + imageSize.cx + 10;
    if (m_pImages && m_iImage >= 0 && m_iImage < m_pImages->GetCount()) {
        // At the image size, scaled by the screen's DPI when scaling is on.
        CDARAGlobals& g = DARAGlobals();
        const double scale = g.m_bScaleImages ? g.m_dblScale : 1.0;
        // Fractions are cut off: 16 at 1.5 gives 24, and 15 at 1.25 gives 18.
        const CSize drawn(static_cast<int>(imageSize.cx * scale), static_cast<int>(imageSize.cy * scale));
        CDARAImageDrawInfo info;
        // EndDrawing is paired only with a successful PrepareDrawing; after a failure the tool
        // simply has no image.
        if (m_pImages->PrepareDrawing(info, drawn, FALSE)) {
            const CPoint at(image.CenterPoint().x - drawn.cx / 2, image.CenterPoint().y - drawn.cy / 2);
            m_pImages->DrawImage(pDC, at.x, at.y, m_iImage, FALSE, FALSE, FALSE, FALSE, FALSE);
            m_pImages->EndDrawing(info);
        }
    }
    if (!grid) {
        CRect text = m_rect;
        text.left = image.right;
        text.DeflateRect(10, 0);
        const COLORREF old = pDC->SetTextColor(CDARAVisualManager::GetInstance()->GetToolBoxToolTextColour(this));
        pDC->DrawText(m_strLabel, &text, DT_SINGLELINE | DT_VCENTER);
        // DoPaint sets the text colour once for all tools, so each must leave it as found.
        pDC->SetTextColor(old);
    }
}

// ---- the tasks pane host ----

BEGIN_MESSAGE_MAP(CDARAToolBoxEx, CDARATasksPane)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

void CDARAToolBoxEx::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // Reached for the pane itself and not for a tool, hence no page and tool -1.
    if (!OnShowToolContextMenu(point, nullptr, -1))
        CDARATasksPane::OnContextMenu(pWnd, point);
}

CDARAToolBoxEx::CDARAToolBoxEx()
{
    m_nVertMargin = m_nHorzMargin = m_nGroupVertOffset = 0;
    m_nGroupCaptionHorzOffset = m_nGroupCaptionVertOffset = 0;
    m_bOffsetCustomControls = FALSE;
    m_bAnimate = TRUE;
}

int CDARAToolBoxEx::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARATasksPane::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_bScrollButtons = FALSE;
    return 0;
}

void CDARAToolBoxEx::OnSize(UINT nType, int cx, int cy)
{
    CDARATasksPane::OnSize(nType, cx, cy);
    RecalcToolBoxLayout();
}

// Makes a page and gives it a group of its own, which the group-to-page lookups depend on. The
// pane must have its window already; otherwise, or if the page's window can't be made, the result
// is null. An image that fails to load does not stop it: the page is then made without images.
CDARAToolBoxPage* CDARAToolBoxEx::AddToolsPage(LPCTSTR lpszPageName, UINT uiBmpResID, int cxImage, int nMode)
{
    if (!GetSafeHwnd())
        return nullptr;
    auto* page = new CDARAToolBoxPage;
    page->SetImages(uiBmpResID, cxImage);
    page->SetMode(nMode);
    if (!page->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), this,
                      static_cast<UINT>(0xE900 + GetGroupCount()))) {
        delete page;
        return nullptr;
    }
    page->m_pToolBoxEx = this;
    const int group = AddGroup(0, lpszPageName);
    // The height of 100 is only a start; RecalcToolBoxLayout replaces it with what the tools need.
    AddWindow(group, page->GetSafeHwnd(), 100);
    RecalcToolBoxLayout();
    return page;
}

// A group's page is the window of its first task. Null for an unknown or empty group, or when that
// window is not a tool page.
CDARAToolBoxPage* CDARAToolBoxEx::GetToolsPage(int nPage) const
{
    CDARATaskGroupItem* group = GetGroup(nPage);
    if (!group || group->m_lstTasks.empty())
        return nullptr;
    return DYNAMIC_DOWNCAST(CDARAToolBoxPage, CWnd::FromHandlePermanent(group->m_lstTasks.front()->m_hwndTask));
}

int CDARAToolBoxEx::GetToolsPageIndex(CDARAToolBoxPage* pPage) const
{
    for (int i = 0; i < GetGroupCount(); ++i)
        if (GetToolsPage(i) == pPage)
            return i;
    return -1;
}

void CDARAToolBoxEx::FillTasksBackground(CDC* pDC, CRect rect)
{
    CDARAVisualManager::GetInstance()->OnFillBarBackground(pDC, this, rect, rect, FALSE);
}

// A tool page takes the pixels as its scroll offset; a task window of another class is left alone.
void CDARAToolBoxEx::AdjustWindowTaskHeight(HWND hwndTask, int nPixels)
{
    if (auto* page = DYNAMIC_DOWNCAST(CDARAToolBoxPage, CWnd::FromHandlePermanent(hwndTask)))
        page->SetScrollPixels(nPixels);
}

// Keeps one selection across all pages by clearing it, and the highlight, on the others. The
// command carries only the pane's control id and window, so the owner must ask the pages which
// tool is selected. It is posted, so the owner handles it after the click has returned.
void CDARAToolBoxEx::OnClickTool(int nPage, int nTool)
{
    for (int i = 0; i < GetGroupCount(); ++i)
        if (i != nPage)
            if (CDARAToolBoxPage* other = GetToolsPage(i)) {
                other->SelectTool(-1);
                other->SetHotTool(-1);
            }
    (void)nTool;
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    if (owner)
        owner->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

// The width is set before the height is asked for, because a grid's rows depend on it: with
// 28-pixel tools, going from 100 to 200 wide raises the columns from 3 to 7. The pane is laid out
// once, after all tasks have their new heights.
void CDARAToolBoxEx::RecalcToolBoxLayout()
{
    for (int i = 0; i < GetGroupCount(); ++i)
        if (CDARAToolBoxPage* page = GetToolsPage(i)) {
            CRect rect;
            page->GetWindowRect(&rect);
            CRect tasks = GetTasksRect();
            if (tasks.Width() > 0 && rect.Width() != tasks.Width())
                page->SetWindowPos(nullptr, 0, 0, tasks.Width(), rect.Height(),
                                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            // The first task surely exists here, as GetToolsPage found the page in it.
            GetGroup(i)->m_lstTasks.front()->m_nWindowHeight = page->GetRequiredHeight();
        }
    RelayoutAndRedraw(TRUE);
}

// ---- the tool box around an Outlook bar ----

BEGIN_MESSAGE_MAP(CDARAToolBoxBar, CDARAOutlookBar)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

void CDARAToolBoxBar::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // Clicks on the bar outside a tool come here, so the tool box is asked with no page and tool
    // -1.
    if (!m_box.OnShowToolContextMenu(point, nullptr, -1))
        CDARAOutlookBar::OnContextMenu(pWnd, point);
}

void CDARAToolBoxBar::OnScroll(BOOL bDown)
{
    // The Outlook bar knows nothing of rows; the tool box passes the scroll to its active page.
    m_box.ScrollPage(bDown);
}

void CDARAToolBoxBar::OnTabActivated(int iTab)
{
    // Each page has its own scroll position, so the buttons must be set anew when another one
    // comes to the front.
    m_box.OnActivatePage(iTab);
}

BEGIN_MESSAGE_MAP(CDARAToolBox, CDARADockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDARAToolBox::CDARAToolBox() : m_wndOutlook(*this) {}

// The Outlook bar that holds the pages is made along with the tool box. If either fails, -1 makes
// the creation of the window fail.
int CDARAToolBox::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARADockingControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndOutlook.Create(L"", this, CRect(0, 0, lpCreateStruct->cx, lpCreateStruct->cy), 0,
                             WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, 0))
        return -1;
    m_wndOutlook.SetBarStyle(CBRS_ALIGN_LEFT | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    m_wndOutlook.SetTitleFollowsTab(FALSE);
    return 0;
}

void CDARAToolBox::OnSize(UINT nType, int cx, int cy)
{
    CDARADockingControlBar::OnSize(nType, cx, cy);
    // A size message can arrive before OnCreate has made the Outlook bar.
    if (!m_wndOutlook.GetSafeHwnd())
        return;
    m_wndOutlook.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A new size changes how many rows are hidden, so the scroll buttons are set after the bar has
    // been resized.
    OnActivatePage(GetActivePage());
}

// Adds the page as a tab of the Outlook bar, which is also its parent window. Null when there is
// no tab window yet or a step fails; a page already created is then destroyed.
CDARAToolBoxPage* CDARAToolBox::AddToolsPage(LPCTSTR lpszPageName, UINT uiBmpResID, int cxImage, int nMode)
{
    CDARAOutlookWnd* window = GetTabWindow();
    if (!window)
        return nullptr;
    auto* page = new CDARAToolBoxPage;
    page->SetImages(uiBmpResID, cxImage);
    page->SetMode(nMode);
    page->m_pToolBox = this;
    if (!page->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &m_wndOutlook,
                      static_cast<UINT>(0xE900 + window->GetTabCount()))) {
        delete page;
        return nullptr;
    }
    // InsertBarAsTab is not given the name, so the page must carry it as its window text by then.
    page->SetWindowText(lpszPageName ? lpszPageName : L"");
    if (!m_wndOutlook.InsertBarAsTab(page, TRUE, window->GetTabCount() == 0, FALSE)) {
        page->DestroyWindow();  // deletes it
        return nullptr;
    }
    OnActivatePage(GetActivePage());
    return page;
}

// Unlike CDARAToolBoxEx, it leaves the selections of the other pages alone. The owner gets only
// the control id and window, and gets them after the click has been handled.
void CDARAToolBox::OnClickTool(int /*nPage*/, int /*nTool*/)
{
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    if (owner)
        owner->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CDARAToolBox::OnActivatePage(int nPage)
{
    CDARAToolBoxPage* page = GetPage(nPage);
    CDARAOutlookWnd* window = GetTabWindow();
    if (page && window && window->GetSafeHwnd())
        window->ShowScrollButtons(TRUE, page->GetScrollRows() > 0, page->GetHiddenRows() > 0);
}

// ScrollRow does not touch the host's buttons, so they are updated here, also when the page could
// not move any further.
void CDARAToolBox::ScrollPage(BOOL bDown)
{
    const int active = GetActivePage();
    if (CDARAToolBoxPage* page = GetPage(active)) {
        page->ScrollRow(bDown);
        OnActivatePage(active);
    }
}

// -1 while there is no tab window.
int CDARAToolBox::GetActivePage() const
{
    CDARAOutlookWnd* window = GetTabWindow();
    return window ? window->GetActiveTab() : -1;
}

// Null also for a tab whose window is not a tool page, so callers must check even a valid index.
CDARAToolBoxPage* CDARAToolBox::GetPage(int nPage) const
{
    CDARAOutlookWnd* window = GetTabWindow();
    return window ? DYNAMIC_DOWNCAST(CDARAToolBoxPage, window->GetTabWnd(nPage)) : nullptr;
}

int CDARAToolBox::GetPageIndex(CDARAToolBoxPage* pPage) const
{
    CDARAOutlookWnd* window = GetTabWindow();
    return window && pPage ? window->TabFromWindow(pPage->GetSafeHwnd()) : -1;
}
