// The 2007 look's frame captions: the style's MAINWND section, the frame
// border size, activation and the rounded window region, the two-part
// title, the caption buttons from the style's glyph strips, a whole caption
// drawn off screen, and the menu bar's system buttons.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/controls/DARADialog.h"
#include "officeui/controls/DARAPropertySheet.h"
#include "officeui/docking/DARACaptionButton.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/visualmanagers/DARALookObjects.h"

#include "classlib/WndFlags.h"

#include <algorithm>

namespace {

// The hit codes of a caption's buttons.
enum { kHitClose = 19, kHitMaximize = 26, kHitMinimize = 27, kHitHelp = 28 };

}  // namespace

// Returns the caption part of the look to an empty state before another description is read.
// ReadMainWnd creates the caption font without deleting an earlier one, so this has to run between
// two descriptions. Strips and background skins exist in pairs, index 0 for normal buttons and 1
// for small ones.
void CDARAVisualManager2007::CleanUpCaptionStyle()
{
    for (CDARAControlRenderer* r : {&m_ctrlMainBorderCaption, &m_ctrlMainBorder, &m_ctrlMDIChildBorder,
                                    &m_ctrlDialogBorder, &m_ctrlSysBtnBack[0], &m_ctrlSysBtnBack[1],
                                    &m_ctrlStatusBarBack, &m_ctrlStatusBarBackExt})
        r->CleanUp();
    for (int i = 0; i < 2; ++i)
        for (CDARAImageStrip* strip : {&m_imgSysBtnClose[i], &m_imgSysBtnRestore[i], &m_imgSysBtnMaximize[i],
                                       &m_imgSysBtnMinimize[i], &m_imgSysBtnHelp[i]})
            strip->Clear();
    // The caption and client area colours and the caption buttons' sizes stay
    // as the last description gave them (the client area's brush goes: only
    // a description makes it).
    m_fntNcCaption.DeleteObject();
    // ReadMainWnd makes this brush again only when the description names MainClientArea; otherwise
    // it stays without a handle although m_clrMainClientArea keeps its old colour.
    m_brMainClientArea.DeleteObject();
}

// Fills the caption's font, colours, button sizes, glyph strips and skins from the MAINWND
// element. System values are put in place first and the description then overrides what it names,
// so an incomplete description still leaves usable sizes and colours.
void CDARAVisualManager2007::ReadMainWnd(CDARATagParser& style)
{
    CDARATagParser mainWnd = Element(style, L"MAINWND");
    CDARATagParser caption = Element(mainWnd, L"CAPTION");
    NONCLIENTMETRICS metrics = {};
    // The system's caption font is the starting point for the FONT element. If the metrics cannot
    // be had, no font is created, and DrawNcCaption then writes with the font its memory DC
    // already has.
    if (DARAGlobals().GetNonClientMetrics(metrics)) {
        LOGFONT font = metrics.lfCaptionFont;
        caption.ReadFont(L"FONT", font);
        m_fntNcCaption.CreateFontIndirect(&font);
    }
    // This array, the keys and the system colours are matched by index alone. A colour added to
    // one must be added at the same place in the other two, and the loop's count of 8 raised with
    // them.
    COLORREF* colours[] = {&m_clrAppCaptionActiveStart,     &m_clrAppCaptionActiveFinish,
                           &m_clrAppCaptionInactiveStart,   &m_clrAppCaptionInactiveFinish,
                           &m_clrAppCaptionActiveText,      &m_clrAppCaptionInactiveText,
                           &m_clrAppCaptionActiveTitleText, &m_clrAppCaptionInactiveTitleText};
    static const LPCWSTR keys[] = {L"ActiveStart", L"ActiveFinish", L"InactiveStart", L"InactiveFinish",
                                   L"ActiveText",  L"InactiveText", L"ActiveTitleText", L"InactiveTitleText"};
    // Colours no description has given yet follow the system's captions.
    const CDARAGlobals& g = DARAGlobals();
    const COLORREF system[] = {g.m_clrActiveCaption,   g.m_clrActiveCaption,        g.m_clrInactiveCaption,
                               g.m_clrInactiveCaption, g.m_clrCaptionText,          g.m_clrInactiveCaptionText,
                               g.m_clrCaptionText,     g.m_clrInactiveCaptionText};
    for (int i = 0; i < 8; ++i) {
        // Only a colour still at -1 takes the system's value. CleanUpCaptionStyle does not reset
        // these colours, so under a second description the test fails and the value already held
        // is what ReadColor starts from.
        if (*colours[i] == (COLORREF)-1)
            *colours[i] = system[i];
        caption.ReadColor(keys[i], *colours[i]);
    }
    caption.ReadBool(L"TextCenter", m_bNcTextCenter);
    ReadRenderer(caption, L"BORDER", L"IDB_OFFICE2007_MAINBORDER_CAPTION", m_ctrlMainBorderCaption);
    // The sizes are taken from the system again on each read, so a ConstSize from an earlier
    // description does not linger when the new one has none.
    m_szNcBtnSize[0] = CSize(::GetSystemMetrics(SM_CXSIZE), ::GetSystemMetrics(SM_CYSIZE));
    m_szNcBtnSize[1] = CSize(::GetSystemMetrics(SM_CXSMSIZE), ::GetSystemMetrics(SM_CYSMSIZE));

    CDARATagParser buttons = Element(caption, L"BUTTONS");
    static const LPCWSTR sizes[2] = {L"NORMAL", L"SMALL"};
    for (int i = 0; i < 2; ++i) {
        BOOL found = FALSE;
        CDARATagParser button = Element(buttons, sizes[i], &found);
        // A missing NORMAL or SMALL element leaves that size with the system's dimensions and
        // without newly loaded strips or background.
        if (!found)
            continue;
        SIZE constSize = m_szNcBtnSize[i];
        if (button.ReadSize(L"ConstSize", constSize))
            m_szNcBtnSize[i] = constSize;
        SIZE iconSize = {0, 0};
        // The glyph strips are loaded only when an IconSize is given, because that size is what
        // divides the picture into glyphs. DrawNcBtn later steps down the strip by this same
        // height.
        if (button.ReadSize(L"IconSize", iconSize)) {
            const struct {
                LPCWSTR resource;
                CDARAImageStrip* strip;
            } strips[] = {{L"IDB_OFFICE2007_SYS_BTN_CLOSE", &m_imgSysBtnClose[i]},
                          {L"IDB_OFFICE2007_SYS_BTN_RESTORE", &m_imgSysBtnRestore[i]},
                          {L"IDB_OFFICE2007_SYS_BTN_MAXIMIZE", &m_imgSysBtnMaximize[i]},
                          {L"IDB_OFFICE2007_SYS_BTN_MINIMIZE", &m_imgSysBtnMinimize[i]},
                          {L"IDB_OFFICE2007_SYS_BTN_HELP", &m_imgSysBtnHelp[i]}};
            for (const auto& s : strips) {
                CString resource = s.resource;
                // Small glyphs have resources of their own: for i = 1 the close strip is looked up
                // as IDB_OFFICE2007_SYS_BTN_CLOSE_S, for i = 0 without the ending.
                if (i == 1)
                    resource += L"_S";
                s.strip->Clear();
                s.strip->SetImageSize(iconSize);
                s.strip->Load(MakeResourceName(resource), AfxGetResourceHandle(), FALSE);
            }
        }
        // What is left of the element describes the buttons' background.
        CDARAControlRendererParams params;
        if (CDARATagParser::ParseControlRendererParams(button.GetBuffer(), params)) {
            // Both sizes share one background picture; only the parameters parsed from their own
            // elements differ.
            params.SetResourceID(MakeResourceName(L"IDB_OFFICE2007_SYS_BTN_BACK"));
            m_ctrlSysBtnBack[i].Create(params, FALSE);
        }
    }

    ReadRenderer(mainWnd, L"BORDER", L"IDB_OFFICE2007_MAINBORDER", m_ctrlMainBorder);
    ReadRenderer(mainWnd, L"BORDER_MDICHILD", L"IDB_OFFICE2007_MDICHILDBORDER", m_ctrlMDIChildBorder);
    ReadRenderer(mainWnd, L"BORDER_DIALOG", L"IDB_OFFICE2007_DIALOGBORDER", m_ctrlDialogBorder);
    // The brush is rebuilt only when a colour was really read.
    if (mainWnd.ReadColor(L"MainClientArea", m_clrMainClientArea))
        DARALook::Recreate(m_brMainClientArea, m_clrMainClientArea);
}

// DrawNcCaption uses this height to place the text band, so a tool window's band follows the
// system's small caption.
int CDARAVisualManager2007::GetNcCaptionHeight(DWORD dwStyleEx)
{
    return ::GetSystemMetrics((dwStyleEx & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

CSize CDARAVisualManager2007::GetNcFrameSize(BOOL bSmall)
{
    // A small frame is one pixel thinner in both directions.
    const int less = bSmall ? 1 : 0;
    return CSize(::GetSystemMetrics(SM_CYFRAME) - less, ::GetSystemMetrics(SM_CXFRAME) - less);
}

// Splits a window's text into application title and document name so that DrawNcText can colour
// them apart. All three results are reset first, so a null or destroyed window yields two empty
// strings and no prefix.
void CDARAVisualManager2007::GetCaptionTitleParts(CWnd* pWnd, CString& strTitle, CString& strDocument,
                                                  BOOL& bPrefix)
{
    strTitle.Empty();
    strDocument.Empty();
    bPrefix = FALSE;
    if (!pWnd || !pWnd->GetSafeHwnd())
        return;
    CString text;
    pWnd->GetWindowText(text);
    const DWORD style = pWnd->GetStyle();
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, pWnd);
    // Only a frame that adds the document to its title has two parts; the text of every other
    // window counts wholly as title.
    if (!frame || !(style & FWS_ADDTOTITLE)) {
        strTitle = text;
        return;
    }
    bPrefix = (style & FWS_PREFIXTITLE) != 0;
    const CString title = frame->GetTitle();
    // With no frame title there is nothing to split off, so the whole text is the document.
    if (title.IsEmpty()) {
        strDocument = text;
        return;
    }
    strTitle = title;
    // A text shorter than the title cannot contain it. Returning here also keeps the start
    // position of the search below from going negative: for "Doc1 - App" and "App" it is 10 - 3 =
    // 7.
    if (text.GetLength() < title.GetLength())
        return;
    if (bPrefix) {
        // "document - title": the title at the end.
        if (text.Find(title, text.GetLength() - title.GetLength()) >= 0)
            strDocument = GetCaptionDocumentName(text, title);
    } else if (text.Find(title) >= 0) {
        // "title - document": the document at the end, never a negative count.
        const int count = text.GetLength() - (title.GetLength() + 3);
        // The 3 stands for the " - " between the parts. "App - Doc1" gives 10 - (3 + 3) = 4, hence
        // "Doc1"; a bare "App" gives -3 and leaves the document empty.
        if (count > 0)
            strDocument = text.Right(count);
    }
}

BOOL CDARAVisualManager2007::IsOwnerDrawCaption()
{
    // The frames' captions are drawn by the look exactly when it says it draws them.
    return DrawsFrameCaption();
}

BOOL CDARAVisualManager2007::DrawsFrameCaption() const
{
    // Under desktop composition the system draws the frame, so the look steps back. OnNcActivate
    // and OnSetWindowRegion make the same two tests and have to stay in agreement with this one.
    return IsStyleUsable() && !DARAGlobals().IsDwmCompositionEnabled();
}

BOOL CDARAVisualManager2007::IsLayeredRibbonKeyTip() const
{
    return IsStyleUsable();
}

BOOL CDARAVisualManager2007::IsHotTrackTabs()
{
    return IsStyleUsable();
}

// Records whether a frame is to look active and repaints its caption. TRUE means the look has
// dealt with the activation; FALSE, for a missing window or under composition, means it has not.
BOOL CDARAVisualManager2007::OnNcActivate(CWnd* pWnd, BOOL bActive)
{
    // Without a usable style the system keeps the frame's activation.
    if (!IsStyleUsable())
        return CDARAVisualManager2003::OnNcActivate(pWnd, bActive);
    if (!pWnd || !pWnd->GetSafeHwnd() || DARAGlobals().IsDwmCompositionEnabled())
        return FALSE;
    BOOL state = bActive;
    // A disabled window looks inactive even if it carries WF_STAYACTIVE, since that flag is only
    // looked at for enabled windows. An enabled window with the flag looks active even when
    // bActive is FALSE.
    if (!pWnd->IsWindowEnabled())
        state = FALSE;
    else if (pWnd->m_nFlags & WF_STAYACTIVE)
        state = TRUE;
    // The state is stored before the message because SendMessage returns only after the caption is
    // painted; the other way round the paint would run with the old state still recorded.
    SetFrameActive(pWnd->GetSafeHwnd(), state);
    pWnd->SendMessage(WM_NCPAINT);
    return TRUE;
}

// Gives a window its rounded outline. Popup menus get a corner of 3, other windows 9, and a ribbon
// bar gets no region at all. The result tells whether a region was set or removed.
BOOL CDARAVisualManager2007::OnSetWindowRegion(CWnd* pWnd, CSize sizeWindow)
{
    if (!pWnd || !pWnd->GetSafeHwnd() || DARAGlobals().IsDwmCompositionEnabled() || !IsStyleUsable())
        return FALSE;
    int corner = 3;
    if (!pWnd->IsKindOf(RUNTIME_CLASS(CDARAPopupMenu))) {
        if (pWnd->IsKindOf(RUNTIME_CLASS(CDARARibbonBar)))
            return FALSE;
        if (pWnd->IsZoomed()) {
            // A maximized window must lose the region from its earlier size, or it would stay
            // clipped to that shape.
            pWnd->SetWindowRgn(nullptr, TRUE);
            return TRUE;
        }
        corner = 9;
    }
    CRgn region;
    // A round region leaves out its right and bottom edges, so a 200 by 100 window asks for 201 by
    // 101; without the extra pixel its last column and row would be cut off.
    if (!region.CreateRoundRectRgn(0, 0, sizeWindow.cx + 1, sizeWindow.cy + 1, corner, corner))
        return FALSE;
    // MDI children and dialogs are round at the top only.
    if (pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) || pWnd->IsKindOf(RUNTIME_CLASS(CDARADialog)) ||
        pWnd->IsKindOf(RUNTIME_CLASS(CDARAPropertySheet))) {
        CRgn square;
        // The square part starts at the corner size, 9 pixels down, and runs to the bottom. Joined
        // to the round region it fills the lower corners and leaves the upper ones alone.
        square.CreateRectRgn(0, corner, sizeWindow.cx, sizeWindow.cy);
        region.CombineRgn(&region, &square, RGN_OR);
    }
    // After SetWindowRgn the system owns the region. Detach keeps the destructor of the local CRgn
    // from deleting a handle the window is using.
    pWnd->SetWindowRgn(static_cast<HRGN>(region.Detach()), TRUE);
    return TRUE;
}

// Draws title and document next to each other in their own colours. Widths are measured with the
// font selected in pDC, so the caller must select the caption font first. The text colour and
// background mode are put back at the end.
void CDARAVisualManager2007::DrawNcText(CDC* pDC, CRect rect, const CString& strTitle, const CString& strDocument,
                                        BOOL bPrefix, BOOL bActive, BOOL bIsRTL, BOOL bTextCenter, BOOL bGlass,
                                        int nGlowSize, COLORREF clrGlassText)
{
    if ((strTitle.IsEmpty() && strDocument.IsEmpty()) || rect.IsRectEmpty())
        return;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->GetTextColor();
    DWORD format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    if (bIsRTL)
        format |= DT_RTLREADING;
    const COLORREF clrTitle = bActive ? m_clrAppCaptionActiveTitleText : m_clrAppCaptionInactiveTitleText;
    const COLORREF clrDocument = bActive ? m_clrAppCaptionActiveText : m_clrAppCaptionInactiveText;
    auto drawPart = [&](const CString& text, CRect part, COLORREF clr) {
        if (bGlass) {
            // On glass both parts take clrGlassText; the separate title and document colours apply
            // only to plain drawing.
            DrawTextOnGlass(pDC, text, part, format, nGlowSize, clrGlassText);
        } else {
            pDC->SetTextColor(clr);
            pDC->DrawText(text, &part, format);
        }
    };
    if (!strTitle.IsEmpty() && !strDocument.IsEmpty()) {
        // bPrefix sets the reading order: with it the document comes first, as in "Doc1 - App",
        // and each colour moves along with its text.
        const CString& first = bPrefix ? strDocument : strTitle;
        const CString& second = bPrefix ? strTitle : strDocument;
        const COLORREF clrFirst = bPrefix ? clrDocument : clrTitle;
        const COLORREF clrSecond = bPrefix ? clrTitle : clrDocument;
        const int widthFirst = pDC->GetTextExtent(first).cx;
        const int widthSecond = pDC->GetTextExtent(second).cx;
        const int total = widthFirst + widthSecond;
        int start = rect.left;
        // Text is centred only if it fits. With the rectangle from 10 to 310 and a total of 200,
        // start becomes 10 + 50 = 60 and right 260. Wider text starts at the left edge and is cut
        // at the rectangle's right.
        if (bTextCenter && total < rect.Width())
            start += (rect.Width() - total) / 2;
        const int right = std::min<int>(start + total, rect.right);
        CRect partFirst(start, rect.top, right, rect.bottom);
        CRect partSecond = partFirst;
        if (!bIsRTL) {
            // The first part takes its full width and the second what remains. In 100 pixels,
            // widths of 80 and 50 give 0 to 80 and 80 to 100, the second ending in an ellipsis.
            partFirst.right = std::min(start + widthFirst, right);
            partSecond.left = partFirst.right;
        } else {
            // From right to left the first part sits at the right. If both fit, the border between
            // them is the second's width from start; otherwise the first keeps its width as far as
            // it can. Widths 80 and 50 in 100 pixels give 20 to 100 and 0 to 20.
            if (total <= rect.Width())
                partFirst.left = start + widthSecond;
            else
                partFirst.left = std::max(start, right - widthFirst);
            partSecond.right = partFirst.left;
            partSecond.left = start;
        }
        drawPart(first, partFirst, clrFirst);
        drawPart(second, partSecond, clrSecond);
    } else {
        const CString& text = strTitle.IsEmpty() ? strDocument : strTitle;
        const COLORREF clr = strTitle.IsEmpty() ? clrDocument : clrTitle;
        CRect part = rect;
        const int width = pDC->GetTextExtent(text).cx;
        if (bTextCenter && width < rect.Width()) {
            part.left += (rect.Width() - width) / 2;
            part.right = part.left + width;
        }
        drawPart(text, part, clr);
    }
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
}

// Finds the glyph strip for a system command, not for a hit code; DrawNcCaption translates hit
// codes before it gets here. Callers must expect null for any other command.
CDARAImageStrip* CDARAVisualManager2007::GetSysButtonStrip(UINT nButton, BOOL bSmall)
{
    const int i = bSmall ? 1 : 0;
    switch (nButton) {
    case SC_CLOSE: return &m_imgSysBtnClose[i];
    case SC_MAXIMIZE: return &m_imgSysBtnMaximize[i];
    case SC_MINIMIZE: return &m_imgSysBtnMinimize[i];
    case SC_RESTORE: return &m_imgSysBtnRestore[i];
    case SC_CONTEXTHELP: return &m_imgSysBtnHelp[i];
    default: return nullptr;
    }
}

// Draws one caption button, background first and glyph on top. nState is 0 for normal, 1 for
// pressed and 2 for highlighted.
void CDARAVisualManager2007::DrawNcBtn(CDC* pDC, const CRect& rect, UINT nButton, int nState, BOOL bSmall,
                                       BOOL bActive, BOOL bRibbon)
{
    int row = 0;
    if (!bActive) {
        // An inactive caption shows the greyed picture, never a background.
        row = 3;
    } else if (nState != 0) {
        CDARAControlRenderer& back =
            (m_nStyleType >= 20 && bRibbon) ? m_ctrlRibbonBtn[0] : m_ctrlSysBtnBack[bSmall ? 1 : 0];
        back.Draw(pDC, rect, nState == 1 ? 1 : 0);
        // The strip's rows are ordered differently from nState: highlighted (2) uses row 1 and
        // pressed (1) uses row 2.
        row = nState == 2 ? 1 : 2;
    }
    CDARAImageStrip* strip = GetSysButtonStrip(nButton, bSmall);
    if (!strip)
        return;
    const CSize size = strip->GetImageSize();
    const CDARAGlobals& g = DARAGlobals();
    const int align = (g.m_bScaleImages && g.m_dblScale != 1.0) ? 3 : 1;
    // The row selects a band of the strip: with glyphs 16 pixels high, row 2 is cut from 32 to 48.
    strip->DrawImageAligned(pDC, rect, 0, align, align, CRect(0, row * size.cy, size.cx, (row + 1) * size.cy), 255);
}

void CDARAVisualManager2007::DrawNcCaptionBackground(CDC* pDC, const CRect& rect, BOOL bActive)
{
    const UINT frame = bActive ? 0 : 1;
    // From style type 20 on the skin covers the whole caption. Earlier types shade the area
    // between the skin's side margins first and lay the skin's frame over it, so the gradient must
    // come before DrawFrame.
    if (m_nStyleType >= 20) {
        m_ctrlMainBorderCaption.Draw(pDC, rect, frame);
        return;
    }
    CRect inner = rect;
    const CRect& sides = m_ctrlMainBorderCaption.GetParams().m_rectSides;
    inner.DeflateRect(sides.left, 0, sides.right, 0);
    const COLORREF start = bActive ? m_clrAppCaptionActiveStart : m_clrAppCaptionInactiveStart;
    const COLORREF finish = bActive ? m_clrAppCaptionActiveFinish : m_clrAppCaptionInactiveFinish;
    CDARADCPainter(*pDC).FillSplitGradient(inner, start, finish, finish, start, FALSE, 50);
    m_ctrlMainBorderCaption.DrawFrame(pDC, rect, frame, 255);
}

// Paints a complete caption: background, icon, buttons, then text in the room left between them.
// rectCaption and the button rectangles share pDC's coordinates and are shifted to the bitmap's
// origin here.
void CDARAVisualManager2007::DrawNcCaption(CDC* pDC, CRect rectCaption, DWORD dwStyle, DWORD dwStyleEx,
                                           const CString& strTitle, const CString& strDocument, HICON hIcon,
                                           BOOL bPrefix, BOOL bActive, BOOL bTextCenter,
                                           const CObList& lstSysButtons)
{
    const BOOL maximized = (dwStyle & WS_MAXIMIZE) != 0;
    const int captionHeight = GetNcCaptionHeight(dwStyleEx);
    const CSize border = GetNcFrameSize(FALSE);
    // Drawn off screen over a copy of what is there, then copied back.
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(pDC, rectCaption.Width(), rectCaption.Height());
    CBitmap* oldBitmap = memDC.SelectObject(&bitmap);
    memDC.BitBlt(0, 0, rectCaption.Width(), rectCaption.Height(), pDC, rectCaption.left, rectCaption.top, SRCCOPY);
    const CPoint origin = rectCaption.TopLeft();
    CRect rect(CPoint(0, 0), rectCaption.Size());

    CRect back = rect;
    // The background stops short of the bottom by the frame's height here; the strip below it
    // shows what was copied from pDC.
    if (maximized && m_nStyleType >= 20)
        back.bottom -= border.cy;
    DrawNcCaptionBackground(&memDC, back, bActive);

    CRect band = rect;
    band.DeflateRect(border.cx, border.cy, border.cx, 0);
    // The band is measured up from the bottom, replacing the top set by DeflateRect. With a height
    // of 30 and a caption of 23 it starts at 30 - 23 - 1 = 6.
    band.top = band.bottom - captionHeight - 1;
    int textLeft = band.left;
    if (hIcon && !(dwStyleEx & WS_EX_TOOLWINDOW)) {
        const CSize icon(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
        const int x = band.left + (maximized ? border.cx : 0) + 2;
        // The icon is centred in the caption height, (23 - 16) / 2 = 3 pixels down for a 16 pixel
        // icon, and never starts above the band.
        const int y = band.top + std::max<int>(0, (captionHeight - icon.cy) / 2);
        ::DrawIconEx(memDC.GetSafeHdc(), x, y, hIcon, icon.cx, icon.cy, 0, nullptr, DI_NORMAL);
        textLeft = x + icon.cx + (maximized ? border.cx : 4);
    }
    int textRight = band.right;
    for (POSITION pos = lstSysButtons.GetHeadPosition(); pos;) {
        // The list holds the frame's caption buttons only.
        auto* button = static_cast<CDARACaptionButton*>(lstSysButtons.GetNext(pos));
        if (!button)
            continue;
        // A hit code not listed keeps command 0, for which DrawNcBtn finds no glyph; the button's
        // rectangle still limits the text.
        UINT command = 0;
        switch (button->m_nHit) {
        case kHitClose: command = SC_CLOSE; break;
        case kHitMaximize: command = maximized ? SC_RESTORE : SC_MAXIMIZE; break;
        case kHitMinimize: command = (dwStyle & WS_MINIMIZE) ? SC_RESTORE : SC_MINIMIZE; break;
        case kHitHelp: command = SC_CONTEXTHELP; break;
        default: break;
        }
        CRect buttonRect = button->m_rect;
        buttonRect.OffsetRect(-origin.x, -origin.y);
        if (maximized)
            buttonRect.OffsetRect(border.cx, border.cy);
        int state = 0;
        // A pushed button the pointer has left is no longer highlighted and so is drawn as normal.
        if (button->m_bHighlighted)
            state = button->m_bPushed ? 1 : 2;
        DrawNcBtn(&memDC, buttonRect, command, state, FALSE, bActive, FALSE);
        // Taking the minimum makes the text end at the leftmost button, whatever order the list is
        // in.
        textRight = std::min<int>(textRight, buttonRect.left);
    }
    if ((!strTitle.IsEmpty() || !strDocument.IsEmpty()) && textLeft < textRight) {
        CFont* oldFont = m_fntNcCaption.GetSafeHandle() ? memDC.SelectObject(&m_fntNcCaption) : nullptr;
        DrawNcText(&memDC, CRect(textLeft, band.top, textRight - 1, band.bottom), strTitle, strDocument, bPrefix,
                   bActive, (dwStyleEx & WS_EX_LAYOUTRTL) != 0, bTextCenter);
        if (oldFont)
            memDC.SelectObject(oldFont);
    }
    pDC->BitBlt(rectCaption.left, rectCaption.top, rectCaption.Width(), rectCaption.Height(), &memDC, 0, 0, SRCCOPY);
    // The bitmap is destroyed before memDC when the locals go, and a bitmap still selected in a DC
    // cannot be deleted, so the old one must go back in.
    memDC.SelectObject(oldBitmap);
}

// Draws the minimize, restore or close button that a maximized child puts in the menu bar. With a
// usable style other commands draw nothing; without one they all go to the older look.
void CDARAVisualManager2007::OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT uiSystemCommand, UINT nStyle,
                                                    BOOL bHighlight)
{
    CDARAImageStrip* strip =
        (uiSystemCommand == SC_MINIMIZE || uiSystemCommand == SC_CLOSE || uiSystemCommand == SC_RESTORE)
            ? GetSysButtonStrip(uiSystemCommand, FALSE)
            : nullptr;
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawMenuSystemButton(pDC, rect, uiSystemCommand, nStyle, bHighlight);
        return;
    }
    if (!strip)
        return;
    int row = 0;
    if (nStyle & DARA_TBBS_DISABLED) {
        row = 3;
    } else if (bHighlight) {
        // Only the background tells pressed from highlighted here; the glyph stays on row 0,
        // unlike in DrawNcBtn. A disabled button gets row 3 and no background.
        m_ctrlRibbonBtn[0].Draw(pDC, rect, (nStyle & DARA_TBBS_PRESSED) ? 1 : 0);
    }
    const CSize size = strip->GetImageSize();
    strip->DrawImageAligned(pDC, rect, 0, 1, 1, CRect(0, row * size.cy, size.cx, (row + 1) * size.cy), 255);
}
