/*
 * Measures and draws a link-like ribbon element: underlined text in the visual manager's link
 * colour, or a plain icon button in quick access and floaty mode. Sizing and drawing branch on the
 * same two mode flags, and in the icon case both call SetLinkIcon first, so the icon is fetched
 * only when one is needed.
 */
#include "officeui/ribbon/DARARibbonHyperlink.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/foundation/DARAVisualManager.h"

IMPLEMENT_DYNCREATE(CDARARibbonHyperlink, CDARARibbonButton)

CDARARibbonHyperlink::CDARARibbonHyperlink(UINT nID, LPCTSTR lpszText, LPCTSTR lpszLink)
{
    m_nID = nID;
    SetText(lpszText);
    SetLink(lpszLink);
}

HICON CDARARibbonHyperlink::LinkIcon()
{
    static HICON s_hIcon = nullptr;
    // Kept apart from the handle so that a failed load is remembered too: later calls return null
    // without trying again.
    static bool s_bTried = false;
    if (!s_bTried) {
        s_bTried = true;
        CDARAResourceScope scope;
        s_hIcon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IdLinkIcon), IMAGE_ICON,
                                                  16, 16, LR_SHARED));
    }
    return s_hIcon;
}

void CDARARibbonHyperlink::SetLinkIcon()
{
    // An icon the element already has, large or small, wins over the shared one.
    if (m_hIcon || m_hIconSmall)
        return;
    // Shared: the element must never destroy it.
    m_hIconSmall = LinkIcon();
    if (m_hIconSmall)
        m_bAutoDestroyIcon = FALSE;
}

CSize CDARARibbonHyperlink::GetRegularSize(CDC* pDC)
{
    SetLinkIcon();
    CSize size;
    if (m_bQuickAccessMode || m_bFloatyMode)
        size = GetImageSize(ImageSmall);
    else
        size = pDC->GetTextExtent(m_strText);
    return CSize(size.cx + 2 * m_szMargin.cx, size.cy + 2 * m_szMargin.cy);
}

void CDARARibbonHyperlink::CopyFrom(const CDARABaseRibbonElement& src)
{
    CDARARibbonButton::CopyFrom(src);
    if (const auto* link = dynamic_cast<const CDARARibbonHyperlink*>(&src))
        m_strLink = link->m_strLink;
}

void CDARARibbonHyperlink::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    if (m_bQuickAccessMode || m_bFloatyMode) {
        SetLinkIcon();
        CDARARibbonButton::OnDraw(pDC);
        return;
    }
    CFont* oldFont = pDC->SelectObject(&DARAGlobals().m_fontUnderline);
    const COLORREF oldColour = pDC->SetTextColor(CDARAVisualManager::GetInstance()->GetRibbonHyperlinkTextColor(this));
    CRect text = m_rect;
    text.DeflateRect(m_szMargin);
    DrawRibbonText(pDC, m_strText, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldColour);
    if (IsFocused()) {
        // The frame lies one pixel outside the text area. With a left edge of 10 and a margin of
        // 3, the text starts at 13 and the frame at 12.
        CRect focus = text;
        focus.InflateRect(1, 1);
        pDC->DrawFocusRect(focus);
    }
}

void CDARARibbonHyperlink::OnMouseMove(CPoint pt)
{
    // The base handler runs first, so that the hand is the last cursor set here.
    CDARARibbonButton::OnMouseMove(pt);
    if (HCURSOR hand = DARAGlobals().GetHandCursor())
        ::SetCursor(hand);
}
