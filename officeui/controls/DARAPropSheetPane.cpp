/*
 * Stacks one button per page down the pane and scrolls them in whole button steps. AddPageButton
 * gives each new button the next command number, and the sheet turns that number back into a page
 * index, so buttons must be added in page order. SetActiveButton moves the checked mark, while
 * AdjustLocations computes the rectangles from the scroll offset that EnsureVisible changes. The
 * buttons draw their icons from the pane's own image strip, which they hold by reference.
 */
#include "officeui/controls/DARAPropSheetPane.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDARAPropSheetPane, CDARAOutlookBarPane)

namespace {

constexpr int kGap = 2;

// A page's button: its icon centred above its label, the whole face
// highlighted while it is the active page's.
class CDARAPropSheetButton : public CDARAToolbarButton {
public:
    CDARAPropSheetButton(UINT id, int image, LPCTSTR label, CDARAImageStrip& images)
        : CDARAToolbarButton(id, -1, label, FALSE, TRUE), m_iIcon(image), m_images(images)
    {
        m_bText = TRUE;
    }
    BOOL CanBeSaved() const override { return FALSE; }
    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip*, BOOL, BOOL, BOOL bHighlight, BOOL, BOOL) override
    {
        const BOOL checked = (m_nStyle & DARA_TBBS_CHECKED) != 0;
        CDARAVisualManager* look = CDARAVisualManager::GetInstance();
        // Checked is tested first, so the active page's button keeps its checked face while
        // highlighted.
        if (checked || bHighlight) {
            look->OnFillButtonInterior(pDC, this, rect, checked ? 1 : 2);
            look->OnDrawButtonBorder(pDC, this, rect, checked ? 1 : 2);
        }
        const CSize icon = m_images.GetImageSize();
        int textTop = rect.top + 4;
        // The index is -1 for a page without an icon; its label then starts at the top margin
        // instead of below the icon.
        if (m_iIcon >= 0 && m_images.GetCount() > m_iIcon) {
            CDARAImageDrawInfo info;
            if (m_images.PrepareDrawing(info, CSize(0, 0), FALSE)) {
                m_images.DrawImage(pDC, rect.left + (rect.Width() - icon.cx) / 2, rect.top + 4, m_iIcon, FALSE, FALSE,
                                   FALSE, FALSE, FALSE);
                m_images.EndDrawing(info);
            }
            textTop += icon.cy + 2;
        }
        CRect text(rect.left + 2, textTop, rect.right - 2, rect.bottom - 2);
        CFont* oldFont = pDC->SelectObject(&DARAGlobals().m_fontRegular);
        const COLORREF oldColor = pDC->SetTextColor(DARAGlobals().m_clrButtonText);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(m_strText, &text, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
        pDC->SetBkMode(oldMode);
        pDC->SetTextColor(oldColor);
        pDC->SelectObject(oldFont);
    }

private:
    int m_iIcon;
    CDARAImageStrip& m_images;
};

}  // namespace

int CDARAPropSheetPane::GetButtonHeight() const
{
    const int icon = m_images.GetCount() > 0 ? m_images.GetImageSize().cy + 2 : 0;
    // Matches the offsets in OnDraw: a 32 pixel icon and 13 pixel text give 4 + 34 + 13 + 6 = 57.
    return 4 + icon + DARAGlobals().m_nTextHeight + 6;
}

int CDARAPropSheetPane::AddPageButton(HICON hIcon, LPCTSTR lpszLabel, BOOL bAlphaBlend)
{
    const int index = GetCount();
    // Commands end at 0xEEFF; a page past the 256th gets no button and -1 comes back.
    if (index >= kMaxPages)
        return -1;
    int image = -1;
    if (hIcon) {
        // The first usable icon sets the size for the whole strip, before any image is in it.
        if (m_images.GetCount() == 0) {
            const CSize size = CDARAImageStrip::GetIconBitmapSize(hIcon);
            if (size.cx > 0 && size.cy > 0)
                m_images.SetImageSize(size);
        }
        image = m_images.AddIcon(hIcon, bAlphaBlend);
    }
    const int inserted =
        InsertButton(new CDARAPropSheetButton(kFirstPageCommand + static_cast<UINT>(index), image, lpszLabel, m_images));
    if (GetSafeHwnd()) {
        AdjustLocations();
        Invalidate();
    }
    return inserted;
}

void CDARAPropSheetPane::SetActiveButton(int index)
{
    if (CDARAToolbarButton* old = GetButton(m_nActiveButton)) {
        old->SetStyle(old->m_nStyle & ~DARA_TBBS_CHECKED);
        if (GetSafeHwnd())
            InvalidateRect(&old->m_rect);
    }
    // An index without a button is stored as -1, so nothing stays checked.
    m_nActiveButton = GetButton(index) ? index : -1;
    if (CDARAToolbarButton* now = GetButton(m_nActiveButton)) {
        now->SetStyle(now->m_nStyle | DARA_TBBS_CHECKED);
        if (GetSafeHwnd())
            InvalidateRect(&now->m_rect);
    }
}

void CDARAPropSheetPane::AdjustLocations()
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int height = GetButtonHeight();
    // With a height of 57 and no scrolling the tops are 2, 61 and 120.
    int y = client.top + kGap - m_nScrollOffset;
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        const CRect rect(client.left + kGap, y, client.right - kGap, y + height);
        if (rect != button->m_rect) {
            button->m_rect = rect;
            button->OnMove();
        }
        y += height + kGap;
    }
}

void CDARAPropSheetPane::EnsureVisible(int index)
{
    CDARAToolbarButton* button = GetButton(index);
    if (!button || !GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int step = GetButtonHeight() + kGap;
    // Ten buttons at a step of 59 in a pane 400 high give 10 * 59 + 2 - 400 = 192; zero when
    // everything fits.
    const int maximum = std::max(0, GetCount() * step + kGap - client.Height());
    // One step at a time, until the button is inside or the scrolling stops.
    for (;;) {
        // Read afresh on each pass, since AdjustLocations moves it. At a step of 59 in a pane 400
        // high, button 7 goes from bottom 472 to 413 to 354 and is inside after two steps.
        const CRect rect = button->m_rect;
        int offset = m_nScrollOffset;
        if (rect.top < client.top)
            offset = std::max(0, offset - step);
        else if (rect.bottom > client.bottom)
            offset = std::min(maximum, offset + step);
        if (offset == m_nScrollOffset)
            break;
        m_nScrollOffset = offset;
        AdjustLocations();
    }
    Invalidate();
}
