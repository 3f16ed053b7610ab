/*
 * Lays out and draws the row of page buttons along the bottom of the Outlook window, with a
 * customize button at its right end. AdjustLocations decides which pages fit and hands the rest to
 * the customize button's hidden list, which BuildHiddenMenu later turns into menu items followed
 * by the window's own commands. OnUpdateCmdUI copies the active page from the owning window into
 * the buttons' check state, so the bar depends on its owner being a CDARAOutlookWnd. Sizes come
 * from GetPageButtonSize and GetCustomizeWidth, so placing and counting use the same numbers.
 */
#include "officeui/frames/DARAOutlookBarToolBar.h"

#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARAOutlookWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

#include <algorithm>

IMPLEMENT_SERIAL(CDARAOutlookCustomizeButton, CDARACustomizeButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CDARAOutlookBarToolBar, CDARAToolBar, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CDARAOutlookPageButton, CDARAToolbarButton, VERSIONABLE_SCHEMA | 1)

namespace {

// Greys a menu item the window's update handler disables.
class CMenuItemCmdUI : public CCmdUI {
public:
    // The command id must be set before DoUpdate, which routes the update by it.
    explicit CMenuItemCmdUI(CDARAToolbarButton& item) : m_item(item) { m_nID = item.m_nID; }
    void Enable(BOOL bOn) override
    {
        // CCmdUI's own flag, telling DoUpdate that a handler has decided the state.
        m_bEnableChanged = TRUE;
        // Only the disabled bit changes. The item is not in a real menu yet, so its style is the
        // only place to keep the state.
        m_item.m_nStyle = bOn ? (m_item.m_nStyle & ~DARA_TBBS_DISABLED) : (m_item.m_nStyle | DARA_TBBS_DISABLED);
    }

private:
    // Held by reference: the item has to outlive this object, which BuildHiddenMenu keeps only for
    // one DoUpdate call.
    CDARAToolbarButton& m_item;
};

}  // namespace

// The base class builds the items for the hidden pages; the separator and the three window
// commands are added behind them. The new items are handed over through the list.
void CDARAOutlookCustomizeButton::BuildHiddenMenu(CObList& items)
{
    // The commands go to the window that owns the page toolbar.
    CWnd* toolbar = GetParentWnd();
    CWnd* owner = toolbar ? toolbar->GetOwner() : nullptr;
    if (CDARAToolbarMenuButton* menu = GetMenuButton())
        menu->SetMessageWnd(owner);
    const UINT ownCommand = m_uiCustomizeCmdId;
    // With a zero id the base class adds no customize command. The id is put back straight after
    // the call, since the button still needs it.
    m_uiCustomizeCmdId = 0;
    CDARACustomizeButton::BuildHiddenMenu(items);
    m_uiCustomizeCmdId = ownCommand;
    // Without hidden pages the menu starts with the commands, not with a separator.
    if (!items.IsEmpty()) {
        auto* separator = new CDARAToolbarMenuButton;
        separator->m_nStyle = DARA_TBBS_SEPARATOR;
        items.AddTail(separator);
    }
    const struct {
        UINT id;
        UINT text;
        LPCTSTR fallback;
    } commands[] = {
        {CDARAOutlookWnd::kShowMoreId, 17029, L"Show &More Buttons"},
        {CDARAOutlookWnd::kShowFewerId, 17030, L"Show &Fewer Buttons"},
        {CDARAOutlookWnd::kOptionsId, 17031, L"Navigation Pane &Options..."},
    };
    for (const auto& command : commands) {
        auto* item = new CDARAToolbarMenuButton(command.id, nullptr, -1, DARALoadTabString(command.text, command.fallback));
        // FALSE leaves a command without an update handler enabled. With no owner there is nobody
        // to ask, and the items stay enabled too.
        if (owner) {
            CMenuItemCmdUI state(*item);
            state.DoUpdate(owner, FALSE);
        }
        items.AddTail(item);
    }
}

CString CDARAOutlookPageButton::FitLabel(CDC* pDC, const CString& strLabel, int nWidth)
{
    // Measures in the font selected into the DC, so the caller must have selected the font it will
    // draw with.
    auto width = [pDC](const CString& text) { return static_cast<int>(pDC->GetTextExtent(text).cx); };
    // If each character were 6 pixels wide, "Calendar" (48) would come back whole at 48, as
    // "Cal..." (36) at 40, as "Cal" (18) at 20, where even "C..." needs 24, and as "C" at 4.
    if (width(strLabel) <= nWidth)
        return strLabel;
    // The leading letters and an ellipsis; where not even one letter fits
    // beside the ellipsis, the letters alone, at least the first.
    for (int n = strLabel.GetLength() - 1; n > 0; --n)
        if (width(strLabel.Left(n) + L"...") <= nWidth)
            return strLabel.Left(n) + L"...";
    int n = strLabel.GetLength();
    while (n > 1 && width(strLabel.Left(n)) > nWidth)
        --n;
    return strLabel.Left(n);
}

CDARAOutlookPageButton::CDARAOutlookPageButton(UINT uiID, int iImage, LPCTSTR lpszText)
    : CDARAToolbarButton(uiID, iImage, lpszText)
{
    // A negative image index means a page without an icon: exactly one of image and text is
    // switched on.
    m_bImage = iImage >= 0;
    m_bText = iImage < 0;
}

void CDARAOutlookPageButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz,
                                    BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons)
{
    // The base class can draw an icon, or a bare face when there is no label; only a label without
    // an icon needs the fitting below.
    if (HasImage() || m_strText.IsEmpty()) {
        CDARAToolbarButton::OnDraw(pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                   bGrayDisabledButtons);
        return;
    }
    // The face without the toolbar's own caption, which would run past the
    // narrow button; then the label, centred and cut short.
    const BOOL text = m_bText;
    // Switched off just for the base call and restored after it, because the flag is lasting state
    // of the button.
    m_bText = FALSE;
    CDARAToolbarButton::OnDraw(pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                               bGrayDisabledButtons);
    m_bText = text;
    // The highlight wins over the checked state: a hot button that is also checked gets state 2.
    const int state = bHighlight ? 2 : (m_nStyle & DARA_TBBS_CHECKED_OR_PRESSED) ? 1 : 0;
    const COLORREF colour = (m_nStyle & DARA_TBBS_DISABLED) ? DARAGlobals().m_clrGrayText
                                                             : CDARAVisualManager::GetInstance()->GetToolbarButtonTextColor(this, state);
    CRect label = rect;
    // The label gets 6 pixels less than the button, so a button 26 wide leaves 20 for FitLabel.
    label.DeflateRect(3, 0);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = pDC->SetTextColor(colour);
    const CString shown = FitLabel(pDC, m_strText, label.Width());
    // DT_NOPREFIX draws an ampersand as a character, which is also how FitLabel measured it.
    pDC->DrawText(shown, &label, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
}

// The base class is not called, so the frame never gets to grey these buttons for lack of a
// handler.
void CDARAOutlookBarToolBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    auto* window = DYNAMIC_DOWNCAST(CDARAOutlookWnd, GetOwner());
    if (!window)
        return;
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        const int page = window->PageOfToolbarCommand(button->m_nID);
        // A negative page marks a button that stands for no page; its style is left alone.
        if (page < 0)
            continue;
        UINT style = (button->m_nStyle | TBBS_CHECKBOX) & ~(DARA_TBBS_CHECKED | DARA_TBBS_DISABLED);
        if (page == window->GetActiveTab())
            style |= DARA_TBBS_CHECKED;
        // Updates come again and again, so a button is restyled and repainted only when its style
        // really changes.
        if (style != button->m_nStyle) {
            button->SetStyle(style);
            InvalidateButton(i);
        }
    }
}

int CDARAOutlookCustomizeButton::GlyphVariant(BOOL bHighlight) const
{
    const COLORREF text = DARAGlobals().m_clrButtonText;
    // All three channels must exceed 128: white text gives the white glyph, while a saturated
    // colour such as RGB(255, 255, 0) keeps the normal one.
    const BOOL light = GetRValue(text) > 128 && GetGValue(text) > 128 && GetBValue(text) > 128;
    return !bHighlight && !IsPopupOpen() && light ? CDARAMenuGlyphs::kWhite : CDARAMenuGlyphs::kNormal;
}

void CDARAOutlookCustomizeButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip*, BOOL, BOOL,
                                         BOOL bHighlight, BOOL, BOOL)
{
    FillInterior(pDC, rect, bHighlight);
    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    const int variant = GlyphVariant(bHighlight);
    // Centres the pair as one block: in a button 30 high, glyphs 9 high would start 6 below its
    // top, the second one at 15.
    const CPoint at(rect.left + (rect.Width() - glyph.cx) / 2, rect.top + (rect.Height() - 2 * glyph.cy) / 2);
    CDARAMenuGlyphs::DrawGlyphAt(pDC, 11, at, variant, CSize(0, 0));
    CDARAMenuGlyphs::DrawGlyphAt(pDC, 0, CPoint(at.x, at.y + glyph.cy), variant, CSize(0, 0));
    if (bHighlight || IsPopupOpen())
        CDARAVisualManager::GetInstance()->OnDrawButtonBorder(pDC, this, rect, 2);
}

BEGIN_MESSAGE_MAP(CDARAOutlookBarToolBar, CDARAToolBar)
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CDARAOutlookBarToolBar::GetOwnButtonTip(const CDARAToolbarButton* pButton, CString& strText) const
{
    // FALSE tells the caller that this bar has no tip of its own for the button, as for the
    // customize button.
    if (!pButton || !pButton->IsKindOf(RUNTIME_CLASS(CDARAOutlookPageButton)))
        return FALSE;
    // The whole label, even where the button shows it cut short.
    strText = pButton->m_strText;
    return TRUE;
}

BOOL CDARAOutlookBarToolBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // The hand appears over buttons only; gaps, or a missing hand cursor, fall through to the base
    // class.
    if (HitTest(point) >= 0 && DARAGlobals().m_hcurHand) {
        ::SetCursor(DARAGlobals().m_hcurHand);
        return TRUE;
    }
    return CDARAToolBar::OnSetCursor(pWnd, nHitTest, message);
}

CDARACustomizeButton* CDARAOutlookBarToolBar::NewCustomizeButton(UINT uiCustomizeCmd, const CString& strText)
{
    // The base toolbar's command and text go into the Outlook kind of button, whose menu and
    // drawing differ.
    auto* button = new CDARAOutlookCustomizeButton;
    button->m_uiCustomizeCmdId = uiCustomizeCmd;
    button->m_strCustomizeText = strText;
    return button;
}

CSize CDARAOutlookBarToolBar::GetPageButtonSize() const
{
    // The page icons, not the class-wide toolbar images, set the size.
    const CSize image = HasLockedSizes() ? GetImageSize() : CSize(16, 16);
    const double scale = DARAGlobals().m_dblScale;
    // Fractions are cut off: 16 x 16 images give 26 x 30 at scale 1 and 32 x 37 at 1.25.
    return CSize(static_cast<int>((image.cx + 10) * scale), static_cast<int>((image.cy + 14) * scale));
}

int CDARAOutlookBarToolBar::GetCustomizeWidth() const
{
    CDARACustomizeButton* customize = GetCustomizeButton();
    const int glyph = CDARAMenuGlyphs::GetGlyphSize().cx + 10;
    if (!customize)
        return glyph;
    // CClientDC wants a non-const window; the bar itself is not changed.
    CClientDC dc(const_cast<CDARAOutlookBarToolBar*>(this));
    const CSize size = customize->CalculateSize(&dc, GetPageButtonSize(), TRUE);
    return (std::max)(static_cast<int>(size.cx), glyph);
}

void CDARAOutlookBarToolBar::AdjustLayout()
{
    if (!GetSafeHwnd())
        return;
    // The page buttons are no toolbar buttons to customise: the bar rests
    // while toolbars are customised (every bar is laid out when that starts
    // and ends).
    EnableWindow(!s_bCustomizing);
    // The rectangles must be set before the redraw, which paints at once because of RDW_UPDATENOW.
    AdjustLocations();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

void CDARAOutlookBarToolBar::AdjustLocations()
{
    CDARACustomizeButton* customize = GetCustomizeButton();
    // The layout below hangs on the customize button, so without one, or during customization, the
    // base layout applies.
    if (!customize || !GetSafeHwnd() || s_bCustomizing) {
        CDARAToolBar::AdjustLocations();
        return;
    }
    CRect client;
    GetClientRect(&client);
    const CSize button = GetPageButtonSize();
    const int customizeWidth = GetCustomizeWidth();
    // Neighbours share 2 pixels, so each page takes its width less 2. The minimum of 1 keeps the
    // division below from dividing by zero.
    const int step = (std::max)(1, static_cast<int>(button.cx) - 2);

    std::vector<CDARAToolbarButton*> pages;
    for (int i = 0; i < GetCount(); ++i)
        if (GetButton(i) != customize)
            pages.push_back(GetButton(i));
    // With a client width of 200, a customize width of 20 and a step of 24, 182 / 24 gives 7
    // pages; of 9 pages the first 2 are hidden. A bar narrower than its customize button fits
    // none.
    const int fit = (std::max)(0, static_cast<int>(client.right - customizeWidth + 2) / step);
    const int hidden = (std::max)(0, static_cast<int>(pages.size()) - fit);

    int x = static_cast<int>(client.right) - customizeWidth + 2;
    // In that example the button spans 182 to 202, and the first page shown spans 158 to 184.
    customize->m_rect = CRect(x, -1, x + customizeWidth, -1 + button.cy);
    customize->m_bOverflowHidden = FALSE;
    std::vector<CDARAToolbarButton*>& menu = customize->GetHiddenButtons();
    menu.clear();
    // In list order from the customize button leftwards; the first pages, as
    // many as do not fit, each go to the front of the customize menu.
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
        CDARAToolbarButton* page = pages[i];
        const BOOL overflow = i < hidden;
        CRect rect(0, 0, 0, 0);
        if (!overflow) {
            x -= step;
            rect = CRect(x, -1, x + button.cx, -1 + button.cy);
        } else {
            // Inserting at the front reverses the order: hidden pages 0 and 1 are listed as 1, 0.
            menu.insert(menu.begin(), page);
        }
        // OnShow and OnMove are called only on a real change, after the new value is stored.
        if (page->m_bOverflowHidden != overflow) {
            page->m_bOverflowHidden = overflow;
            page->OnShow(!overflow);
        }
        if (page->m_rect != rect) {
            page->m_rect = rect;
            page->OnMove();
        }
    }
    // The tooltip areas follow the button rectangles, so they are renewed once all have been
    // placed.
    UpdateTooltips();
    Invalidate();
}
