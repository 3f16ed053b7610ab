/*
 * Lays out, paints and runs a bar that shows one picture, one text and one button, with a close
 * button added in message bar mode. The content setters store their values and call Notify, which
 * has the frame lay out again and then repaints. UpdatePositionRecord turns the contents into
 * client rectangles; painting, hit testing and the tooltip all read those, so it must run after a
 * change and before they are used. An empty rectangle means the part is not shown and cannot be
 * hit. Mouse moves set the highlight flags that the button handlers rely on, and clicks reach the
 * owner as WM_COMMAND.
 */
#include "officeui/docking/DARACaptionBar.h"

#include "officeui/controls/DARAToolTipCtrl.h"
#include "officeui/docking/DARADockingMessages.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"

IMPLEMENT_DYNCREATE(CDARACaptionBar, CDARAControlBar)

BEGIN_MESSAGE_MAP(CDARACaptionBar, CDARAControlBar)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONUP()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnNeedTipText)
    ON_REGISTERED_MESSAGE(DARAMessages().m_uiUpdateToolTips, OnUpdateToolTips)
END_MESSAGE_MAP()

namespace {

// The same bit goes to MakeTip and is tested in OnUpdateToolTips, so the two uses must stay equal.
const UINT kCaptionBarTipType = 0x400;
// The ids must stay consecutive, because CreateToolTip loops from the first to the last. They come
// back as idFrom in OnNeedTipText.
enum { kToolClose = 1, kToolText = 2, kToolImage = 3, kToolButton = 4 };

}  // namespace

// Covers a bar object that goes away without its window having passed through OnDestroy.
CDARACaptionBar::~CDARACaptionBar()
{
    CDARATooltipManager::DropTip(m_pToolTip);
}

// The height and mode are stored before the base class creates the window, since creation can
// already send size messages whose handlers read them. A height of -1 asks for one worked out from
// the contents.
BOOL CDARACaptionBar::Create(DWORD dwStyle, CWnd* pParentWnd, UINT uID, int nHeight, BOOL bIsMessageBarMode)
{
    m_nDefaultHeight = nHeight;
    m_bIsMessageBarMode = bIsMessageBarMode;
    SetBorders(0, 0, 0, 0);
    return CDARAControlBar::Create(nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, uID, 0);
}

int CDARACaptionBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 from WM_CREATE makes Windows give up creating the window.
    if (CDARAControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreateToolTip();
    SetWindowText(L"Caption Bar");
    return 0;
}

// Registers the four tools with empty rectangles, so no tip can appear until UpdatePositionRecord
// has placed them. The callback text makes the tip ask OnNeedTipText for its words at the moment
// it is shown, so a changed string needs no new registration.
void CDARACaptionBar::CreateToolTip()
{
    if (!CDARATooltipManager::MakeTip(m_pToolTip, this, kCaptionBarTipType))
        return;
    // Setting a maximum width also turns on line wrapping in the tooltip control, so long texts
    // break at 640 pixels.
    m_pToolTip->SetMaxTipWidth(640);
    for (UINT_PTR id = kToolClose; id <= kToolButton; ++id)
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKW, CRect(0, 0, 0, 0), id);
}

LRESULT CDARACaptionBar::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    // The tooltip settings changed: a tip of the new kind, placed again.
    if (wParam & kCaptionBarTipType) {
        // The tools of a new tip start out empty again, which is why the layout has to follow at
        // once.
        CreateToolTip();
        if (GetSafeHwnd())
            UpdatePositionRecord();
    }
    return 0;
}

void CDARACaptionBar::OnDestroy()
{
    // The tip goes first, while the bar's own window still exists.
    CDARATooltipManager::DropTip(m_pToolTip);
    CDARAControlBar::OnDestroy();
}

// ---- contents ----

void CDARACaptionBar::Notify()
{
    // Without a window AdjustLayout returns at once and nothing is repainted, so the setters may
    // be called before Create; the values are then picked up by the first layout.
    AdjustLayout();
    if (GetSafeHwnd())
        Invalidate();
}

// Leaves exactly one part, which sends MeasureText and PaintText down their plain path with no
// bold sections.
void CDARACaptionBar::SetText(const CString& strText, BarElementAlignment align)
{
    m_strText = strText;
    m_arTextParts.RemoveAll();
    m_arTextParts.Add(strText);
    m_textAlignment = align;
    Notify();
}

// Parts with an odd index are drawn bold: "Press ", "Save", " now" shows "Save" in bold. The
// joined string is kept too, because the layout tests it for emptiness and the tip for cut-off
// text is built from it.
void CDARACaptionBar::SetTextParts(const CStringArray& parts)
{
    m_arTextParts.RemoveAll();
    m_strText.Empty();
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        m_arTextParts.Add(parts[i]);
        m_strText += parts[i];
    }
    Notify();
}

// The bar stores the handle and nothing here destroys it, so the caller must keep the icon alive
// while the bar uses it.
void CDARACaptionBar::SetIcon(HICON hIcon, BarElementAlignment align)
{
    m_hIcon = hIcon;
    m_iconAlignment = align;
    Notify();
}

// Image 0 of the list is the one drawn. Stretching affects the height, which then runs down to the
// bottom margin; the width stays that of the list. The list itself remains the caller's to
// destroy.
void CDARACaptionBar::SetImageList(HIMAGELIST hImages, BarElementAlignment align, BOOL bStretch)
{
    m_hImages = hImages;
    m_iconAlignment = align;
    m_bStretchImage = bStretch;
    Notify();
}

// A null or empty label means no button at all. A command id of 0 leaves a label that neither
// highlights nor reacts to clicks. With bHasDropDown the command is sent on mouse down instead of
// on release.
void CDARACaptionBar::SetButton(LPCTSTR lpszLabel, UINT uiCmdUI, BarElementAlignment align, BOOL bHasDropDown)
{
    m_strBtnText = lpszLabel ? lpszLabel : L"";
    m_uiBtnID = uiCmdUI;
    m_btnAlignnment = align;
    m_bBtnHasDropDownArrow = bHasDropDown;
    Notify();
}

// A new layout is needed as well as a repaint, since room for the drop-down arrow is reserved only
// while the button is enabled.
void CDARACaptionBar::EnableButton(BOOL bEnable)
{
    m_bBtnEnabled = bEnable;
    Notify();
}

// Goes through Notify because the layout gives the button's tool an area only when the tip text is
// not empty.
void CDARACaptionBar::SetButtonToolTip(LPCTSTR lpszToolTip, LPCTSTR lpszDescription)
{
    m_strButtonToolTip = lpszToolTip ? lpszToolTip : L"";
    m_strButtonDescription = lpszDescription ? lpszDescription : L"";
    Notify();
}

void CDARACaptionBar::SetImageToolTip(LPCTSTR lpszToolTip, LPCTSTR lpszDescription)
{
    m_strImageToolTip = lpszToolTip ? lpszToolTip : L"";
    m_strImageDescription = lpszDescription ? lpszDescription : L"";
    Notify();
}

// Passing -1 returns to the height worked out from font and image.
void CDARACaptionBar::SetFixedHeight(int nHeight)
{
    m_nDefaultHeight = nHeight;
    Notify();
}

void CDARACaptionBar::SetMessageBarMode(BOOL bOn)
{
    m_bIsMessageBarMode = bOn;
    Notify();
}

// Leaves out characters with code 8 (backspace) and keeps the rest, so A, 8, B becomes "AB". The
// result is used as the tip for truncated text.
CString CDARACaptionBar::GetPlainText() const
{
    CString plain;
    for (int i = 0; i < m_strText.GetLength(); ++i)
        if (m_strText[i] != 8)
            plain += m_strText[i];
    return plain;
}

// ---- layout ----

CSize CDARACaptionBar::ImageSize() const
{
    // An empty image list counts as no list, and the icon is tried next.
    if (m_hImages && ImageList_GetImageCount(m_hImages) > 0) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(m_hImages, &cx, &cy);
        return CSize(cx, cy);
    }
    if (m_hIcon) {
        ICONINFO info = {};
        // GetIconInfo hands out new bitmaps that the caller must delete; without the two deletes
        // below, each layout would leak GDI objects.
        if (::GetIconInfo(m_hIcon, &info)) {
            BITMAP bitmap = {};
            ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
            // A monochrome icon has no colour bitmap, and its mask holds two images one above the
            // other. A 32 by 64 mask therefore stands for a 32 by 32 icon.
            const CSize size(bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2);
            if (info.hbmColor)
                ::DeleteObject(info.hbmColor);
            if (info.hbmMask)
                ::DeleteObject(info.hbmMask);
            return size;
        }
    }
    return CSize(0, 0);
}

// Cuts rectR horizontally until it clears rectE widened by nGap on both sides; bERight tells on
// which side of R the element E belongs. With R 0..200, E 100..150 and a gap of 5, E counts as
// 95..155, so R becomes 0..95 when E is on the right and 155..200 when it is on the left.
void CDARACaptionBar::GiveWay(CRect& rectR, CRect rectE, BOOL bERight, int nGap)
{
    if (rectR.IsRectEmpty() || rectE.IsRectEmpty())
        return;
    rectE.InflateRect(nGap, 0);
    const bool leftInside = rectR.left >= rectE.left && rectR.left < rectE.right;
    const bool rightInside = rectR.right > rectE.left && rectR.right <= rectE.right;
    // R lies wholly under E, so nothing of it can be shown.
    if (leftInside && rightInside) {
        rectR.SetRectEmpty();
        return;
    }
    // R starts inside E and is moved to begin after it. If E was meant to be on R's right, the
    // final check then empties R, since E now lies to its left. The next branch mirrors this.
    if (leftInside)
        rectR.left = rectE.right;
    else if (rightInside)
        rectR.right = rectE.left;
    else if (rectE.left > rectR.left && rectE.right < rectR.right) {
        if (bERight)
            rectR.right = rectE.left;
        else
            rectR.left = rectE.right;
    }
    // An element that was to be on R's right must not end up left of R.
    if ((bERight && rectR.left >= rectE.right) || (!bERight && rectR.right <= rectE.left))
        rectR.SetRectEmpty();
}

// Places image, button and text in that order. Left and right elements eat into xLeft and xRight
// as they go, while centred ones are sized at x = 0 and moved once the widths are known. The last
// steps settle overlaps and pass the result to the tooltip.
void CDARACaptionBar::UpdatePositionRecord()
{
    if (!GetSafeHwnd())
        return;
    CClientDC dc(this);
    // Must be the same font choice as in PaintClient, or the measured widths would not fit the
    // painted text. Each exit after this point has to select the old font back.
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), m_hFont ? m_hFont : DARAGlobals().m_fontRegular.GetSafeHandle());
    TEXTMETRICW tm = {};
    ::GetTextMetricsW(dc.GetSafeHdc(), &tm);
    const int h = tm.tmHeight;
    const CSize image = ImageSize();

    if (m_nDefaultHeight != -1) {
        m_nCurrentHeight = m_nDefaultHeight;
    } else {
        // With a font height of 16, border 1, margin 4 and an image 24 high, a plain bar gets 1 +
        // 8 + max(24, 18) = 33. A message bar with a button gets 1 + 8 + max(24, 28) + 8 = 45.
        const int textHeight = (m_bIsMessageBarMode && !m_strBtnText.IsEmpty()) ? h + 12 : h + 2;
        m_nCurrentHeight = m_nBorderSize + 2 * m_nMargin + std::max<int>(image.cy, textHeight);
        // Makes up for the 4 pixels taken off at the top and bottom of the message area below.
        if (m_bIsMessageBarMode)
            m_nCurrentHeight += 8;
    }

    CRect c;
    GetClientRect(&c);
    // The height is already set here, so CalcFixedLayout can answer for a bar that has no size
    // yet. The rectangles keep their former values.
    if (c.IsRectEmpty()) {
        ::SelectObject(dc.GetSafeHdc(), oldFont);
        return;
    }
    m_rectClose.SetRectEmpty();
    if (m_bIsMessageBarMode) {
        const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
        // With a 9 by 9 glyph and a client area 500 wide, this gives x 483..500 and y 4..21. The
        // area reaches the right edge of the client.
        m_rectClose.SetRect(c.right - glyph.cx - 8, c.top + 4, c.right, c.top + glyph.cy + 12);
        // PaintBackground repeats this inset and the cut for the close button when it draws the
        // message area; change both together.
        c.DeflateRect(4, 4);
        c.right -= m_rectClose.Width();
    }
    // xMid becomes the left end of the centred group, as each centred element takes half its width
    // off it. In a client area 0..400, an image 20 wide and a text 100 wide give 200 - 10 - 50 =
    // 140, so the image lands at 140..160 and the text starts one gap later.
    int xLeft = c.left + m_nMargin, xRight = c.right - m_nMargin, xMid = (c.left + c.right) / 2;
    const int yMid = (c.top + c.bottom) / 2;
    const int gap = m_nHorzElementOffset;
    bool centreImage = false, centreButton = false, centreText = false, buttonAfterText = false;

    m_rectImage.SetRectEmpty();
    if (m_hIcon || m_hImages) {
        int top = yMid - image.cy / 2;
        // An image taller than the area would start above it, so it is pinned to the top margin
        // instead.
        if (top < c.top)
            top = c.top + m_nMargin;
        const int bottom = m_bStretchImage ? c.bottom - m_nMargin : top + image.cy;
        switch (m_iconAlignment) {
        case ALIGN_LEFT:
            m_rectImage.SetRect(xLeft, top, xLeft + image.cx, bottom);
            xLeft += image.cx + gap;
            break;
        case ALIGN_RIGHT:
            m_rectImage.SetRect(xRight - image.cx, top, xRight, bottom);
            xRight -= image.cx + gap;
            break;
        default:
            m_rectImage.SetRect(0, top, image.cx, bottom);
            centreImage = true;
            xMid -= image.cx / 2;
            break;
        }
    }

    const bool hasButton = !m_strBtnText.IsEmpty();
    m_rectButton.SetRectEmpty();
    if (hasButton) {
        SIZE text = {};
        ::GetTextExtentPoint32W(dc.GetSafeHdc(), m_strBtnText, m_strBtnText.GetLength(), &text);
        // The extra widths must match what PaintButton takes off again. A label of 60 with a gap
        // of 5 gives 70, plus 20 in a message bar and 10 for the arrow: 100. PaintButton removes
        // 10, 20 and 10, leaving 60 for the label.
        int bw = text.cx + 2 * gap;
        if (m_bIsMessageBarMode)
            bw += 20;
        if (m_uiBtnID && m_bBtnEnabled && m_bBtnHasDropDownArrow)
            bw += 10;
        const int top = m_bIsMessageBarMode ? c.top + 5 : c.top;
        const int bottom = m_bIsMessageBarMode ? c.bottom - 5 : c.bottom;
        switch (m_btnAlignnment) {
        case ALIGN_LEFT:
            // In a message bar a left button follows a left text, whose width is not known yet.
            // The button gets its size here and its place after the text has been measured.
            if (m_bIsMessageBarMode && m_textAlignment == ALIGN_LEFT) {
                m_rectButton.SetRect(0, top, bw, bottom);
                buttonAfterText = true;
            } else {
                m_rectButton.SetRect(xLeft, top, xLeft + bw, bottom);
                xLeft += bw + gap;
            }
            break;
        case ALIGN_RIGHT:
            m_rectButton.SetRect(xRight - bw, top, xRight, bottom);
            xRight -= bw + gap;
            break;
        case ALIGN_CENTER:
            m_rectButton.SetRect(0, top, bw, bottom);
            centreButton = true;
            xMid -= bw / 2;
            break;
        default:
            ::SelectObject(dc.GetSafeHdc(), oldFont);
            return;
        }
    }

    if (!m_strText.IsEmpty()) {
        const CSize text = MeasureText(&dc, m_strText);
        const int top = yMid - text.cy / 2;
        switch (m_textAlignment) {
        case ALIGN_LEFT:
            m_rectText.SetRect(xLeft, top, xLeft + text.cx, top + text.cy);
            xLeft += text.cx + 2 * m_nMargin;
            break;
        case ALIGN_RIGHT:
            // xRight is not moved on, because the text is the last element to be placed.
            m_rectText.SetRect(xRight - text.cx, top, xRight, top + text.cy);
            break;
        case ALIGN_CENTER:
            m_rectText.SetRect(0, top, text.cx, top + text.cy);
            centreText = true;
            xMid -= text.cx / 2;
            break;
        default:
            ::SelectObject(dc.GetSafeHdc(), oldFont);
            return;
        }
        CRect limit = c;
        limit.DeflateRect(m_nMargin, m_nMargin);
        m_rectText.left = std::max<int>(m_rectText.left, limit.left);
        m_rectText.right = std::min<int>(m_rectText.right, limit.right);
        // m_rectText keeps the place the text asked for. m_rectDrawText is the copy that gets cut
        // back below, and it is the one used for painting and for the tip.
        m_rectDrawText = m_rectText;
    } else {
        m_rectText.SetRectEmpty();
        m_rectDrawText.SetRectEmpty();
    }

    int x = xMid;
    if (centreImage) {
        m_rectImage.OffsetRect(x - m_rectImage.left, 0);
        x += m_rectImage.Width() + gap;
    }
    if (centreButton) {
        m_rectButton.OffsetRect(x - m_rectButton.left, 0);
        x += m_rectButton.Width() + gap;
    }
    if (centreText) {
        m_rectText.OffsetRect(x - m_rectText.left, 0);
        m_rectDrawText = m_rectText;
    }
    if (buttonAfterText) {
        m_rectButton.OffsetRect(xLeft - m_rectButton.left, 0);
        // A long text could push the button out of the bar, so the button is pulled back to the
        // right margin and the text gives way to it further down.
        if (m_rectButton.right > c.right - m_nMargin)
            m_rectButton.OffsetRect(c.right - m_nMargin - m_rectButton.right, 0);
    }

    // The image keeps its size inside the margins, or goes.
    CRect inner = c;
    inner.DeflateRect(m_nMargin, m_nMargin);
    if (!m_rectImage.IsRectEmpty() && !m_bStretchImage) {
        // The left edge is corrected last and so wins when both are out of range; an image wider
        // than the inner area is then dropped.
        if (m_rectImage.right > inner.right)
            m_rectImage.OffsetRect(inner.right - m_rectImage.right, 0);
        if (m_rectImage.left < inner.left)
            m_rectImage.OffsetRect(inner.left - m_rectImage.left, 0);
        if (m_rectImage.Width() > inner.Width())
            m_rectImage.SetRectEmpty();
    }

    // This copy is cut back for the sake of the text, which has to clear it. Painting and hit
    // testing use m_rectButton.
    CRect button = m_rectButton;
    GiveWay(button, m_rectImage, m_iconAlignment != ALIGN_LEFT, gap);
    button.left = std::max<int>(button.left, inner.left);
    button.right = std::min<int>(button.right, inner.right);
    // The button is dropped whole when it does not fit beside the image. With an image of 32, a
    // button of 100 and margins of 5, that happens below a width of 142.
    if (c.Width() < image.cx + m_rectButton.Width() + 2 * m_nMargin)
        m_rectButton.SetRectEmpty();

    if (!m_rectDrawText.IsRectEmpty()) {
        GiveWay(m_rectDrawText, m_rectImage, m_iconAlignment != ALIGN_LEFT, gap);
        GiveWay(m_rectDrawText, button, m_btnAlignnment != ALIGN_LEFT || buttonAfterText, gap);
        // Comparing the room left with the full width tells whether the text is cut off, which
        // decides whether it gets a tip.
        m_bTextIsTruncated = m_rectDrawText.Width() < MeasureText(&dc, m_strText).cx;
    } else {
        m_bTextIsTruncated = FALSE;
    }
    ::SelectObject(dc.GetSafeHdc(), oldFont);

    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) {
        m_pToolTip->SetToolRect(this, kToolClose, &m_rectClose);
        // An empty rectangle can never contain the cursor, so it switches a tool off without
        // removing it.
        const CRect none;
        m_pToolTip->SetToolRect(this, kToolText, m_bTextIsTruncated ? &m_rectDrawText : &none);
        m_pToolTip->SetToolRect(this, kToolImage, m_strImageToolTip.IsEmpty() ? &none : &m_rectImage);
        m_pToolTip->SetToolRect(this, kToolButton, m_strButtonToolTip.IsEmpty() ? &none : &m_rectButton);
    }
}

// The huge width asks the frame for the whole row. Measuring first makes the height reflect the
// current contents.
CSize CDARACaptionBar::CalcFixedLayout(BOOL, BOOL)
{
    UpdatePositionRecord();
    return CSize(32767, m_nCurrentHeight);
}

void CDARACaptionBar::AdjustLayout()
{
    if (!GetSafeHwnd())
        return;
    if (CFrameWnd* top = DARAGlobals().GetTopLevelFrame(this))
        top->RecalcLayout();
    // The frame's layout may leave the bar's size as it was, and then no WM_SIZE arrives to
    // refresh the rectangles, so they are worked out again here.
    UpdatePositionRecord();
}

BOOL CDARACaptionBar::PreTranslateMessage(MSG* pMsg)
{
    // The tip is handed the message before it is dispatched; whether the message is consumed is
    // left to the base class.
    CDARATooltipManager::RelayKeyAndMouse(m_pToolTip, pMsg);
    return CDARAControlBar::PreTranslateMessage(pMsg);
}

BOOL CDARACaptionBar::OnNeedTipText(UINT, NMHDR* pNMH, LRESULT* pResult)
{
    // The message map accepts the whole id range, so requests from other tooltips can arrive too.
    // Returning FALSE lets other handlers have them.
    if (!m_pToolTip || pNMH->hwndFrom != m_pToolTip->GetSafeHwnd())
        return FALSE;
    // An open menu keeps the bar's tips away.
    if (CDARAPopupMenu::s_pActivePopup && ::IsWindow(CDARAPopupMenu::s_pActivePopup->GetSafeHwnd()))
        return FALSE;
    // The tooltip reads the text after this handler has returned, so the string must outlive the
    // call. It is shared by all caption bars and overwritten at the next request.
    static CString s_text;
    CString description;
    switch (pNMH->idFrom) {
    case kToolClose: {
        wchar_t buffer[128] = {};
        // Falls back to an English word when the string resource cannot be loaded.
        s_text = ::LoadStringW(AfxGetResourceHandle(), 16032, buffer, 128) > 0 ? CString(buffer) : CString(L"Close");
        break;
    }
    case kToolText:
        s_text = GetPlainText();
        break;
    case kToolImage:
        s_text = m_strImageToolTip;
        description = m_strImageDescription;
        break;
    case kToolButton:
        s_text = m_strButtonToolTip;
        description = m_strButtonDescription;
        break;
    default:
        return FALSE;
    }
    if (s_text.IsEmpty())
        return FALSE;
    // The description is set even when empty, so that the close and text tools do not show one
    // left over from the image or button.
    if (auto* tip = DYNAMIC_DOWNCAST(CDARAToolTipCtrl, m_pToolTip))
        tip->SetDescription(description);
    reinterpret_cast<NMTTDISPINFOW*>(pNMH)->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(s_text));
    if (pResult)
        *pResult = 0;
    return TRUE;
}

// ---- painting ----

CSize CDARACaptionBar::MeasureText(CDC* pDC, const CString& strText)
{
    // strText counts only with at most one part; otherwise the stored parts are measured. Odd
    // parts are measured in bold as in PaintText, and the DC must already hold the regular font.
    // Widths add up and the tallest part gives the height: 30, 20 and 10 make 60.
    if (m_arTextParts.GetSize() <= 1) {
        SIZE size = {};
        ::GetTextExtentPoint32W(pDC->GetSafeHdc(), strText, strText.GetLength(), &size);
        return CSize(size.cx, size.cy);
    }
    CSize total(0, 0);
    for (INT_PTR i = 0; i < m_arTextParts.GetSize(); ++i) {
        HGDIOBJ old = nullptr;
        if (i % 2 == 1)
            old = ::SelectObject(pDC->GetSafeHdc(), DARAGlobals().m_fontBold.GetSafeHandle());
        SIZE size = {};
        ::GetTextExtentPoint32W(pDC->GetSafeHdc(), m_arTextParts[i], m_arTextParts[i].GetLength(), &size);
        if (old)
            ::SelectObject(pDC->GetSafeHdc(), old);
        total.cx += size.cx;
        total.cy = std::max<LONG>(total.cy, size.cy);
    }
    return total;
}

void CDARACaptionBar::PaintBackground(CDC* pDC, CRect rect)
{
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    look->OnFillBarBackground(pDC, this, rect, rect, FALSE);
    if (m_bIsMessageBarMode) {
        rect.DeflateRect(4, 4);
        rect.right -= m_rectClose.Width();
        look->OnDrawCaptionBarInfoArea(pDC, this, rect);
    }
}

void CDARACaptionBar::PaintBorder(CDC* pDC, CRect rect)
{
    // The strip grows past its own edges, which would spill into the client area if OnNcPaint had
    // not excluded that from the clip region.
    rect.InflateRect(2, 2);
    CDARAVisualManager::GetInstance()->OnFillCaptionBar(pDC, this, rect, m_clrBarBorder, m_bFlatBorder);
}

void CDARACaptionBar::PaintText(CDC* pDC, CRect rect, const CString& strText)
{
    const UINT format = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
    if (m_arTextParts.GetSize() <= 1) {
        pDC->DrawText(strText, &rect, format);
        return;
    }
    CRect part = rect;
    // Each part may use all the room still left, so the ellipsis appears in the part that reaches
    // the right edge. Once nothing is left, the remaining parts are skipped.
    for (INT_PTR i = 0; i < m_arTextParts.GetSize() && part.left < rect.right; ++i) {
        HGDIOBJ old = nullptr;
        if (i % 2 == 1)
            old = ::SelectObject(pDC->GetSafeHdc(), DARAGlobals().m_fontBold.GetSafeHandle());
        SIZE size = {};
        ::GetTextExtentPoint32W(pDC->GetSafeHdc(), m_arTextParts[i], m_arTextParts[i].GetLength(), &size);
        pDC->DrawText(m_arTextParts[i], &part, format);
        part.left += size.cx;
        if (old)
            ::SelectObject(pDC->GetSafeHdc(), old);
    }
}

void CDARACaptionBar::PaintImage(CDC* pDC, CRect rect)
{
    if (m_hIcon) {
        ::DrawIconEx(pDC->GetSafeHdc(), rect.left, rect.top, m_hIcon, rect.Width(), rect.Height(), 0, nullptr,
                     DI_NORMAL);
        return;
    }
    if (m_hImages && ImageList_GetImageCount(m_hImages) > 0) {
        if (m_bStretchImage)
            ImageList_DrawEx(m_hImages, 0, pDC->GetSafeHdc(), rect.left, rect.top, rect.Width(), rect.Height(),
                             CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
        else
            ImageList_Draw(m_hImages, 0, pDC->GetSafeHdc(), rect.left, rect.top, ILD_TRANSPARENT);
    }
}

void CDARACaptionBar::PaintButton(CDC* pDC, CRect rect, const CString& strButton, BOOL bEnabled)
{
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    const BOOL pressed = m_bIsBtnPressed || m_bIsBtnForcePressed;
    const BOOL dropDown = m_bBtnHasDropDownArrow && m_uiBtnID && bEnabled;
    const COLORREF text = look->OnFillCaptionBarButton(pDC, this, rect, pressed, m_bIsBtnHighlighted, !bEnabled,
                                                      dropDown, FALSE);
    // A value of -1 means the visual manager names no colour, and the DC keeps its current one.
    if (text != (COLORREF)-1)
        pDC->SetTextColor(text);
    CRect textRect = rect;
    textRect.DeflateRect(m_nHorzElementOffset, 0);
    if (m_bIsMessageBarMode)
        textRect.DeflateRect(10, 0);
    if (dropDown)
        textRect.right -= 10;
    pDC->DrawText(strButton, &textRect, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
    // A button without a command, or a disabled one, ends with its label: no arrow and no border.
    if (!m_uiBtnID || !bEnabled)
        return;
    if (dropDown) {
        // With a button bottom of 30 and a margin of 2, the band is 18..28, then 21..25, then
        // 22..24 after taking off a third. That makes h = 2 and an arrow 6 wide at y 22 with its
        // tip at y 25, centred between the label area and the button's right edge.
        CRect band(rect.left, rect.bottom - m_nMargin - 10, rect.right, rect.bottom - m_nMargin);
        band.DeflateRect(0, 3);
        const int third = band.Height() / 3;
        band.DeflateRect(third, third);
        const int t = band.top, b = band.bottom, h = b - t;
        const int centre = (textRect.right + rect.right) / 2;
        POINT arrow[3] = {{centre - h - 1, t}, {centre + h + 1, t}, {centre, b + 1}};
        HBRUSH brush = ::CreateSolidBrush(pDC->GetTextColor());
        HGDIOBJ oldBrush = ::SelectObject(pDC->GetSafeHdc(), brush);
        // With no pen the arrow is fill alone. The brush has to be selected out again before it
        // can be deleted.
        HGDIOBJ oldPen = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(NULL_PEN));
        ::SetPolyFillMode(pDC->GetSafeHdc(), WINDING);
        ::Polygon(pDC->GetSafeHdc(), arrow, 3);
        ::SelectObject(pDC->GetSafeHdc(), oldPen);
        ::SelectObject(pDC->GetSafeHdc(), oldBrush);
        ::DeleteObject(brush);
    }
    look->OnDrawCaptionBarButtonBorder(pDC, this, rect, pressed, m_bIsBtnHighlighted, !bEnabled, dropDown, FALSE);
}

void CDARACaptionBar::OnPaint()
{
    PAINTSTRUCT ps;
    CDC* paintDC = BeginPaint(&ps);
    if (!paintDC) {
        EndPaint(&ps);
        return;
    }
    CRect client;
    GetClientRect(&client);
    PaintClient(paintDC, client);
    EndPaint(&ps);
}

void CDARACaptionBar::PaintClient(CDC* pPaintDC, const CRect& client)
{
    // Painted off screen first, the bar does not flicker as its parts change.
    CDARABufferedDC buffered(pPaintDC, client);
    CDC* dc = buffered.GetDrawDC();
    PaintBackground(dc, client);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // A bar text colour of -1 means none was set, and the visual manager supplies it.
    const COLORREF oldColour = dc->SetTextColor(
        m_clrBarText != (COLORREF)-1 ? m_clrBarText : CDARAVisualManager::GetInstance()->GetCaptionBarTextColor(this));
    HGDIOBJ oldFont =
        ::SelectObject(dc->GetSafeHdc(), m_hFont ? m_hFont : DARAGlobals().m_fontRegular.GetSafeHandle());
    if (!m_rectButton.IsRectEmpty())
        PaintButton(dc, m_rectButton, m_strBtnText, m_bBtnEnabled);
    if (!m_rectDrawText.IsRectEmpty())
        PaintText(dc, m_rectDrawText, m_strText);
    if (!m_rectImage.IsRectEmpty())
        PaintImage(dc, m_rectImage);
    if (!m_rectClose.IsRectEmpty()) {
        CDARAVisualManager* look = CDARAVisualManager::GetInstance();
        const COLORREF fill = look->OnFillCaptionBarButton(dc, this, m_rectClose, m_bIsCloseBtnPressed,
                                                          m_bIsCloseBtnHighlighted, FALSE, FALSE, TRUE);
        // The value returned is the same kind PaintButton uses as its label colour. The white
        // glyph is chosen only when all three channels are at least 193: (255, 255, 255) gives
        // white, while (255, 255, 192) or -1 gives the normal one.
        const bool dark = fill == (COLORREF)-1 || GetRValue(fill) < 193 || GetGValue(fill) < 193 ||
                          GetBValue(fill) < 193;
        CDARAMenuGlyphs::DrawGlyphCentred(dc, 5, m_rectClose, dark ? CDARAMenuGlyphs::kNormal : CDARAMenuGlyphs::kWhite,
                                          CSize(0, 0));
        look->OnDrawCaptionBarButtonBorder(dc, this, m_rectClose, m_bIsCloseBtnPressed, m_bIsCloseBtnHighlighted,
                                           FALSE, FALSE, TRUE);
    }
    ::SelectObject(dc->GetSafeHdc(), oldFont);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

BOOL CDARACaptionBar::OnEraseBkgnd(CDC*)
{
    // PaintClient fills the whole client area itself, so erasing beforehand would only cause
    // flicker.
    return TRUE;
}

void CDARACaptionBar::OnSize(UINT nType, int cx, int cy)
{
    CDARAControlBar::OnSize(nType, cx, cy);
    UpdatePositionRecord();
    // Centred and right-aligned parts move with the width, so the whole bar is repainted and not
    // just the newly uncovered area.
    Invalidate();
}

// Keeps a strip at the top and bottom for the border, which OnNcPaint draws. In a window too low
// for both strips the client area ends up with height 0 instead of a negative one.
void CDARACaptionBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp)
{
    lpncsp->rgrc[0].top += m_nBorderSize;
    lpncsp->rgrc[0].bottom -= m_nBorderSize;
    if (lpncsp->rgrc[0].bottom < lpncsp->rgrc[0].top)
        lpncsp->rgrc[0].bottom = lpncsp->rgrc[0].top;
}

void CDARACaptionBar::OnNcPaint()
{
    CWindowDC dc(this);
    CRect window;
    GetWindowRect(&window);
    // A window DC has its origin at the window's corner, so screen coordinates are shifted to
    // start at 0, and the client rectangle moves down by the border that OnNcCalcSize took off.
    window.OffsetRect(-window.left, -window.top);
    CRect client;
    GetClientRect(&client);
    client.OffsetRect(0, m_nBorderSize);
    dc.ExcludeClipRect(&client);
    PaintBorder(&dc, CRect(window.left, window.bottom - m_nBorderSize, window.right, window.bottom));
    PaintBorder(&dc, CRect(window.left, window.top, window.right, window.top + m_nBorderSize));
}

// ---- mouse ----

void CDARACaptionBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    CDARAControlBar::OnLButtonDown(nFlags, point);
    // The highlight flag set by OnMouseMove decides what was hit, not the point itself.
    if (m_uiBtnID && m_bBtnEnabled && m_bIsBtnHighlighted) {
        m_bIsBtnPressed = TRUE;
        InvalidateRect(&m_rectButton);
        UpdateWindow();
        // A drop-down button sends its command on the press; a plain one waits for OnLButtonUp.
        // The look is updated first because SendMessage does not return until the owner has
        // finished.
        if (m_bBtnHasDropDownArrow) {
            CWnd* owner = GetOwner() ? GetOwner() : GetParent();
            if (owner)
                owner->SendMessage(WM_COMMAND, m_uiBtnID, 0);
        }
    } else if (m_bIsCloseBtnHighlighted) {
        m_bIsCloseBtnPressed = TRUE;
        InvalidateRect(&m_rectClose);
        UpdateWindow();
    }
}

void CDARACaptionBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    CDARAControlBar::OnLButtonUp(nFlags, point);
    // OnMouseMove and OnMouseLeave clear this flag when the cursor leaves the button, so a release
    // elsewhere sends no command.
    if (m_bIsBtnPressed) {
        m_bIsBtnPressed = FALSE;
        InvalidateRect(&m_rectButton);
        UpdateWindow();
        if (!m_bBtnHasDropDownArrow && m_uiBtnID) {
            CWnd* owner = GetOwner() ? GetOwner() : GetParent();
            if (owner)
                owner->SendMessage(WM_COMMAND, m_uiBtnID, 0);
        }
    } else if (m_bIsCloseBtnPressed) {
        m_bIsCloseBtnPressed = FALSE;
        InvalidateRect(&m_rectClose);
        UpdateWindow();
        if (m_rectClose.PtInRect(point))
            ShowControlBar(FALSE, FALSE, FALSE);
    }
}

void CDARACaptionBar::OnMouseMove(UINT nFlags, CPoint point)
{
    CDARAControlBar::OnMouseMove(nFlags, point);
    // A leave request is good for one WM_MOUSELEAVE, so it is made once per visit and again after
    // OnMouseLeave has reset the flag.
    if (!m_bTracked) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, GetSafeHwnd(), HOVER_DEFAULT};
        ::TrackMouseEvent(&track);
        m_bTracked = TRUE;
    }
    const BOOL down = (nFlags & MK_LBUTTON) != 0;
    if (m_uiBtnID && m_bBtnEnabled) {
        const BOOL hot = m_rectButton.PtInRect(point);
        if (hot != m_bIsBtnHighlighted) {
            m_bIsBtnHighlighted = hot;
            // The pressed look follows the held mouse button: dragging off releases it and
            // dragging back on presses it again. Repainting happens only when the highlight
            // changes, not on each move.
            m_bIsBtnPressed = hot && down;
            InvalidateRect(&m_rectButton);
            UpdateWindow();
        }
    }
    if (!m_rectClose.IsRectEmpty()) {
        const BOOL hot = m_rectClose.PtInRect(point);
        if (hot != m_bIsCloseBtnHighlighted) {
            m_bIsCloseBtnHighlighted = hot;
            m_bIsCloseBtnPressed = hot && down;
            InvalidateRect(&m_rectClose);
            UpdateWindow();
        }
    }
}

LRESULT CDARACaptionBar::OnMouseLeave(WPARAM, LPARAM)
{
    m_bTracked = FALSE;
    if (m_bIsBtnPressed || m_bIsBtnHighlighted) {
        m_bIsBtnPressed = m_bIsBtnHighlighted = FALSE;
        InvalidateRect(&m_rectButton);
        UpdateWindow();
    }
    if (m_bIsCloseBtnPressed || m_bIsCloseBtnHighlighted) {
        m_bIsCloseBtnPressed = m_bIsCloseBtnHighlighted = FALSE;
        InvalidateRect(&m_rectClose);
        UpdateWindow();
    }
    return 0;
}

LRESULT CDARACaptionBar::OnSetFont(WPARAM wParam, LPARAM)
{
    // The handle stays the sender's property. With a null handle, layout and painting use the
    // library's regular font.
    m_hFont = reinterpret_cast<HFONT>(wParam);
    AdjustLayout();
    return 0;
}

LRESULT CDARACaptionBar::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_hFont);
}

void CDARACaptionBar::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (CDARAToolBar::s_bCustomizing) {
        CDARAControlBar::OnRButtonUp(nFlags, point);
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    CWnd* owner = GetOwner();
    // The base menu handler is called directly with screen coordinates, as WM_CONTEXTMENU would
    // carry them. The base OnRButtonUp is left out on this path.
    CDARAControlBar::OnContextMenu(owner ? owner : GetParent(), screen);
}
