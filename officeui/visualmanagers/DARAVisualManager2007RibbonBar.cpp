// The 2007 look's large ribbon parts: the quick access toolbar's strip, the
// application button, category tabs and backgrounds, scroll buttons,
// panels with their captions and launch buttons, context captions and the
// main panel's frames. A style without the skin of the category's
// background draws it as the 2003 look does, so that no stale pixels show
// through; tabs, panels, launch buttons, context captions and scroll
// buttons whose skin is missing are left out.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonCaptionButtons.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/ribbon/DARARibbonQuickAccessToolbar.h"

#include <algorithm>

namespace {

// A popup opened from the quick access toolbar shows a context category or
// panel like any other.
bool OpenedFromQuickAccessToolbar(const CDARABaseRibbonElement* pParentButton)
{
    // A missing parent button means that the part was not opened from the toolbar.
    // OnDrawRibbonCategory and OnDrawRibbonPanel use the answer to leave out the context style.
    return pParentButton && pParentButton->m_bQuickAccessMode;
}

}  // namespace

BOOL CDARAVisualManager2007::DrawSkin(CDARAControlRenderer& renderer, CDC* pDC, const CRect& rect, int nFrame,
                                      BYTE alpha)
{
    // A missing skin or a frame outside its range paints nothing and returns FALSE. With three
    // frames, 0 to 2 are accepted. The callers here ignore the result, so such a part simply stays
    // undrawn.
    if (!renderer.IsValid() || nFrame < 0 || nFrame >= CDARABitmapCacheItem::FrameCount(renderer))
        return FALSE;
    renderer.Draw(pDC, rect, static_cast<UINT>(nFrame), alpha);
    return TRUE;
}

void CDARAVisualManager2007::DrawCachedExact(CDARAControlRenderer& renderer, CDARABitmapCache& cache, CDC* pDC,
                                             const CRect& rect, int nFrame)
{
    if (rect.IsRectEmpty() || nFrame < 0)
        return;
    // The cache is searched by exact size, and the first drawing at a new size adds the bitmap. It
    // suits parts that come in few sizes.
    int index = cache.FindIndex(rect.Size());
    if (index < 0)
        index = cache.Cache(rect.Size(), renderer);
    CDARABitmapCacheItem* item = cache.Get(index);
    // There are three outcomes: a cached frame is copied, an absent or empty item falls back to
    // the skin itself, and a frame beyond those of a filled item draws nothing.
    if (item && nFrame < item->GetCount())
        item->Draw(pDC, rect.left, rect.top, nFrame);
    else if (!item || item->GetCount() == 0)
        DrawSkin(renderer, pDC, rect, nFrame);
}

void CDARAVisualManager2007::DrawCachedStretched(CDARAControlRenderer& renderer, CDARABitmapCache& cache, CDC* pDC,
                                                 const CRect& rect, int nFrame, BYTE alpha)
{
    if (rect.IsRectEmpty() || nFrame < 0)
        return;
    const CDARAControlRendererParams& params = renderer.GetParams();
    const int width = params.m_rectImage.Width();
    // The key is the skin's own width with the wanted height, so one bitmap serves parts of any
    // width and resizing sideways adds nothing to the cache.
    int index = cache.FindIndex(CSize(width, rect.Height()));
    if (index < 0)
        index = cache.CacheY(rect.Height(), renderer);
    CDARABitmapCacheItem* item = cache.Get(index);
    // The two columns passed bound the part that may stretch; the ends outside them keep their
    // shape. With a width of 50 and insets of 5 they are 5 and 45.
    if (item && nFrame < item->GetCount())
        item->DrawStretchedHorz(pDC, rect, params.m_rectInter.left, width - params.m_rectInter.right, nFrame, alpha);
    else if (!item || item->GetCount() == 0)
        DrawSkin(renderer, pDC, rect, nFrame, alpha);
}

int CDARAVisualManager2007::GetRibbonQATChevronOffset() const
{
    // Without the caption skin there is no right side to allow for. OnDrawRibbonCaption widens the
    // toolbar's area by this amount.
    if (!IsStyleUsable() || !m_ctrlRibbonCaptionQA.IsValid())
        return 0;
    return m_ctrlRibbonCaptionQA.GetParams().m_rectSides.right;
}

COLORREF CDARAVisualManager2007::OnDrawRibbonButtonsGroup(CDC* pDC, CDARARibbonButtonsGroup* pGroup, CRect rectGroup)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::OnDrawRibbonButtonsGroup(pDC, pGroup, rectGroup);
    // Other button groups get no background in this look. Each path with a usable style returns
    // -1, whether or not a strip was drawn.
    auto* qat = DYNAMIC_DOWNCAST(CDARARibbonQuickAccessToolbar, pGroup);
    if (!qat || !m_ctrlRibbonPanelQAT.IsValid())
        return (COLORREF)-1;
    // The toolbar's own pointer comes first; the search for the top-level bar is for a toolbar
    // that has none. Bit 2 of the hide flags is the one OnDrawRibbonCaption reads as hidden.
    CDARARibbonBar* bar = qat->m_pRibbonBar ? qat->m_pRibbonBar : qat->GetTopLevelRibbonBar();
    if (!bar || (bar->m_dwHideFlags & 2))
        return (COLORREF)-1;
    // Below the ribbon the toolbar gets its own strip; on the caption the
    // caption draws it.
    if (!bar->m_bQuickAccessToolbarOnTop || !bar->m_bReplaceFrameCaption)
        DrawSkin(m_ctrlRibbonPanelQAT, pDC, rectGroup, 0);
    return (COLORREF)-1;
}

void CDARAVisualManager2007::OnDrawRibbonApplicationButton(CDC* pDC, CDARARibbonButton* pButton)
{
    CDARARibbonBar* bar = pButton ? pButton->GetTopLevelRibbonBar() : nullptr;
    // In the tab row the button is a plain group button, not the round one.
    const bool inTabRow = bar && bar->m_bMainButtonInTabRow;
    // The skin is chosen before the validity test, so a style lacking only the round button still
    // draws the one in the tab row.
    CDARAControlRenderer& skin = inTabRow ? m_ctrlRibbonBtnGroup_S : m_ctrlRibbonMainBtn;
    if (!IsStyleUsable() || !pButton || !skin.IsValid()) {
        CDARAVisualManager2003::OnDrawRibbonApplicationButton(pDC, pButton);
        return;
    }
    // Keyboard focus counts as hot. An open menu gives state 2 at once, while a pressed button
    // shows it only when hot, so it goes back to 0 when the pointer is dragged off.
    const bool hot = pButton->IsHighlighted() || pButton->IsFocused();
    int state = 0;
    if (pButton->IsDroppedDown() || (pButton->IsPressed() && hot))
        state = 2;
    else if (hot)
        state = 1;
    CRect rect = pButton->GetRect();
    rect.OffsetRect(1, -1);
    // Has to return here, because the size test below measures the picture of the round button and
    // does not apply to this skin.
    if (inTabRow) {
        DrawSkin(skin, pDC, rect, state);
        return;
    }
    const CSize picture = m_ctrlRibbonMainBtn.GetParams().m_rectImage.Size();
    const CDARAGlobals& g = DARAGlobals();
    // True when images are to be scaled but this skin has not been. At its own size the picture
    // would look too small, so it is stretched over the button instead.
    const bool scaled = g.m_bScaleImages && g.m_dblScale != 1.0 && !m_ctrlRibbonMainBtn.IsScaled();
    if (rect.Width() < picture.cx || rect.Height() < picture.cy || scaled) {
        DrawSkin(m_ctrlRibbonMainBtn, pDC, rect, state);
        return;
    }
    // A button larger than the picture shows it unstretched in the middle: 50 by 40 around a
    // picture of 42 by 38 gives offsets of 4 and 1.
    const CRect centred(CPoint(rect.left + (rect.Width() - picture.cx) / 2, rect.top + (rect.Height() - picture.cy) / 2),
                        picture);
    DrawSkin(m_ctrlRibbonMainBtn, pDC, centred, state);
}

COLORREF CDARAVisualManager2007::OnDrawRibbonTabsFrame(CDC* pDC, CDARARibbonBar* pBar, CRect rectTabs)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::OnDrawRibbonTabsFrame(pDC, pBar, rectTabs);
    // Nothing is painted behind the tabs; the method only reports the text colour.
    return m_clrRibbonCategoryText;
}

void CDARAVisualManager2007::OnDrawRibbonCategory(CDC* pDC, CDARARibbonCategory* pCategory, CRect rectCategory)
{
    if (!IsStyleUsable() || !pCategory) {
        CDARAVisualManager2003::OnDrawRibbonCategory(pDC, pCategory, rectCategory);
        return;
    }
    // A dialog bar's category needs no skin.
    if (pCategory->m_bIsVerticalLayout) {
        CDARADCPainter(*pDC).FillLinearGradient(rectCategory, m_clrToolBarGradientDark, m_clrToolBarGradientLight,
                                                TRUE);
        return;
    }
    if (!m_ctrlRibbonCategoryBack.IsValid()) {
        CDARAVisualManager2003::OnDrawRibbonCategory(pDC, pCategory, rectCategory);
        return;
    }
    // Skin and cache must be switched together. The cache knows bitmaps by size alone, so a
    // context skin with the common cache would bring up bitmaps of the wrong skin.
    CDARAControlRenderer* renderer = &m_ctrlRibbonCategoryBack;
    CDARABitmapCache* cache = &m_cacheRibbonCategoryBack;
    const bool fromToolbar = OpenedFromQuickAccessToolbar(pCategory->GetParentButton());
    if (CDARARibbonContextStyle* context = fromToolbar ? nullptr : GetContextStyle(pCategory->GetColorIndex())) {
        // A context without its own background keeps the common skin and its cache.
        if (context->m_ctrlBack.IsValid()) {
            renderer = &context->m_ctrlBack;
            cache = &context->m_cacheBack;
        }
    }
    if (CDARARibbonPanelMenuBar* menuBar = pCategory->m_pParentMenuBar) {
        // A category shown in a popup: scrolled out of place it is a plain
        // gradient; a panel's popup without a category fills the interior.
        if (menuBar->GetCategory()) {
            // A negative left or top is how a scrolled popup is recognised. One at its normal
            // place falls through to the cached drawing at the end.
            if (rectCategory.left < 0 || rectCategory.top < 0) {
                CDARADCPainter(*pDC).FillLinearGradient(rectCategory, m_clrBarGradientDark, m_clrBarGradientLight,
                                                        TRUE);
                return;
            }
        } else if (menuBar->GetPanel() && m_nStyleType < 20) {
            // Only the skin's interior is used here, without its edges. From style type 20 on, a
            // panel's popup gets the full skin below.
            renderer->FillInterior(pDC, rectCategory, 0, 255);
            return;
        }
    }
    // Frame 0 is used throughout, as a category has no hot state of its own.
    DrawCachedStretched(*renderer, *cache, pDC, rectCategory, 0);
}

void CDARAVisualManager2007::OnDrawRibbonCategoryScroll(CDC* pDC, CDARARibbonButton* pScroll, BOOL bIsLeft)
{
    // The skin goes by the side passed in and is not mirrored for right-to-left; only the glyph
    // below changes direction.
    CDARAControlRenderer& renderer = m_ctrlRibbonBtnPage[bIsLeft ? 0 : 1];
    if (!IsStyleUsable() || !pScroll) {
        CDARAVisualManager2003::OnDrawRibbonCategoryScroll(pDC, pScroll, bIsLeft);
        return;
    }
    const CRect rect = pScroll->GetRect();
    // The two flags add up: idle is 0, hot or pressed alone is 1, and both together are 2.
    DrawSkin(renderer, pDC, rect, (pScroll->IsHighlighted() ? 1 : 0) + (pScroll->IsPressed() ? 1 : 0));
    BOOL left = bIsLeft;
    if (DARAGlobals().m_bIsRTL)
        left = !left;
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, left ? 17 : 14, rect, CDARAMenuGlyphs::kNormal, CSize(0, 0));
}

int CDARAVisualManager2007::GetRibbonTabFrame(CDARARibbonTab* pTab, BOOL bIsActive, BOOL& bShownActive)
{
    CDARARibbonCategory* category = pTab->m_pParent;
    // pTab must not be null here; OnDrawRibbonCategoryTab checks it before calling. A tab without
    // a category or bar counts as one on a ribbon that is not minimised.
    CDARARibbonBar* bar = category ? category->GetParentRibbonBar() : nullptr;
    const bool minimized = bar && bar->IsMinimized();
    // On a minimised ribbon the active tab looks active only while its popup is open, since
    // otherwise no category is showing.
    bShownActive = bIsActive && !(minimized && !pTab->IsDroppedDown());
    // Focus makes a tab hot only on a minimised ribbon, and a tab whose popup is open does not
    // count as hot.
    const bool hot = (pTab->IsHighlighted() || (pTab->IsFocused() && minimized)) && !pTab->IsDroppedDown();
    // The frames are 0 idle, 1 hot, 2 hot and pressed, 3 active, 4 hot and active. Pressing a tab
    // shown as active gives 3 even when hot, so frame 4 needs the button up.
    if (pTab->IsPressed())
        return bShownActive ? 3 : (hot ? 2 : 0);
    if (bShownActive)
        return hot ? 4 : 3;
    return hot ? 1 : 0;
}

COLORREF CDARAVisualManager2007::OnDrawRibbonCategoryTab(CDC* pDC, CDARARibbonTab* pTab, BOOL bIsActive)
{
    if (!IsStyleUsable() || !pTab)
        return CDARAVisualManager2003::OnDrawRibbonCategoryTab(pDC, pTab, bIsActive);
    // Filled in by GetRibbonTabFrame along with the frame, so the text colour returned at the end
    // agrees with the picture drawn.
    BOOL shownActive = FALSE;
    const int frame = GetRibbonTabFrame(pTab, bIsActive, shownActive);
    CDARARibbonCategory* category = pTab->m_pParent;
    CDARARibbonBar* bar = category ? category->GetParentRibbonBar() : nullptr;

    CDARAControlRenderer* renderer = &m_ctrlRibbonCategoryTab;
    COLORREF text = m_clrRibbonCategoryText, textActive = m_clrRibbonCategoryTextHighlighted;
    const int colour = category ? category->GetColorIndex() : 0;
    if (IsContextColor(colour) || pTab->m_bIsFocused) {
        // A focused tab, and the hot active tab of a context, take the
        // second context style.
        const int index = (pTab->m_bIsFocused || frame == 4) ? 1 : colour - 1;
        // Context colours count from 1 and the styles from 0, so colour 3 uses entry 2. Skin and
        // the two text colours are replaced one by one, and whatever the context lacks keeps the
        // common value.
        CDARARibbonContextStyle& context = m_ContextStyles[index];
        if (context.m_ctrlTab.IsValid())
            renderer = &context.m_ctrlTab;
        if (context.m_clrTabText != (COLORREF)-1)
            text = context.m_clrTabText;
        if (context.m_clrTabTextHighlighted != (COLORREF)-1)
            textActive = context.m_clrTabTextHighlighted;
    }
    CRect rect = pTab->GetRect();
    // The tab reaches one row lower than its rectangle, overlapping what lies below so that no
    // line shows between them.
    rect.bottom++;
    const int ratio = bar ? bar->m_nTabTruncateRatio : 0;
    // Separators appear only once the tabs are being truncated, which is when the ratio rises
    // above 0.
    const bool separator = m_nStyleType >= 20 && m_ctrlRibbonCategoryTabSep.IsValid() && ratio > 0;
    // Where tabs touch, this first column holds the separator of the tab before, and the skin
    // would paint over it.
    if (separator)
        rect.left++;
    DrawSkin(*renderer, pDC, rect, frame);
    if (separator) {
        const CRect tab = pTab->GetRect();
        // The separator grows stronger as the tabs get tighter: a ratio of 50 gives an alpha of
        // 127 and 100 gives 255. The cap keeps a larger ratio from wrapping round in the BYTE.
        DrawSkin(m_ctrlRibbonCategoryTabSep, pDC, CRect(tab.right, tab.top, tab.right + 1, tab.bottom), 0,
                 static_cast<BYTE>(std::min(255, ratio * 255 / 100)));
    }
    return shownActive ? textActive : text;
}

COLORREF CDARAVisualManager2007::OnDrawRibbonPanel(CDC* pDC, CDARARibbonPanel* pPanel, CRect rectPanel,
                                                   CRect rectCaption)
{
    if (!IsStyleUsable() || !pPanel)
        return CDARAVisualManager2003::OnDrawRibbonPanel(pDC, pPanel, rectPanel, rectCaption);
    COLORREF text = m_clrRibbonPanelText;
    if (pPanel->IsMainPanel()) {
        CRect rect = rectPanel;
        // The skin is drawn larger by the popup's border on each side, so that it covers the
        // border as well as the panel.
        const int border = GetPopupMenuBorderSize();
        rect.InflateRect(border, border);
        DrawSkin(m_ctrlRibbonMainPanel, pDC, rect, 0);
        return text;
    }
    const BOOL hot = pPanel->IsHighlighted();
    // Leaves before the skin and context code below, so in this layout even a context panel has
    // the common text colours and no background.
    if (pPanel->IsMainButtonInTabRow()) {
        // Panels stand on the bar's own background, parted by lines.
        if (!pPanel->m_bMenuMode && !pPanel->IsRectVisible())
            DrawSeparator(pDC, CRect(rectPanel.right, rectPanel.top + 4, rectPanel.right + 2, rectPanel.bottom - 4),
                          m_penBottomLineLight, m_penSeparatorLight, FALSE);
        return hot ? m_clrRibbonPanelTextHighlighted : text;
    }
    if (hot)
        text = m_clrRibbonPanelTextHighlighted;
    CDARAControlRenderer* top = &m_ctrlRibbonPanelBack_T;
    CDARAControlRenderer* bottom = &m_ctrlRibbonPanelBack_B;
    CDARABitmapCache* topCache = &m_cacheRibbonPanelBack_T;
    CDARABitmapCache* bottomCache = &m_cacheRibbonPanelBack_B;
    CDARARibbonCategory* category = pPanel->GetParentCategory();
    if (category && IsContextColor(category->GetColorIndex()) &&
        !OpenedFromQuickAccessToolbar(pPanel->GetParentButton())) {
        // The top skin decides for both halves, so a context top is not combined with a common
        // bottom. As with the categories, the caches change along with the skins.
        if (m_ctrlRibbonContextPanelBack_T.IsValid()) {
            top = &m_ctrlRibbonContextPanelBack_T;
            bottom = &m_ctrlRibbonContextPanelBack_B;
            topCache = &m_cacheRibbonContextPanelBack_T;
            bottomCache = &m_cacheRibbonContextPanelBack_B;
        }
        // The text colours follow the context even if its skins are missing.
        text = hot ? m_clrRibbonContextPanelTextHighlighted : m_clrRibbonContextPanelText;
    }
    // The text colour is settled before this test because the caller needs it even when no
    // background is drawn.
    if (pPanel->IsRectVisible() || rectCaption.Height() <= 0 || !top->IsValid())
        return text;
    // The bottom skin takes the height of the caption: a panel from 0 to 90 with a caption of 20
    // splits at 70. Without a bottom skin the top one covers the whole panel.
    const int split = bottom->IsValid() ? rectPanel.bottom - rectCaption.Height() : rectPanel.bottom;
    const int frame = hot ? 1 : 0;
    DrawCachedStretched(*top, *topCache, pDC, CRect(rectPanel.left, rectPanel.top, rectPanel.right, split), frame);
    if (bottom->IsValid())
        DrawCachedStretched(*bottom, *bottomCache, pDC, CRect(rectPanel.left, split, rectPanel.right, rectPanel.bottom),
                            frame);
    return text;
}

void CDARAVisualManager2007::OnDrawRibbonPanelCaption(CDC* pDC, CDARARibbonPanel* pPanel, CRect rectCaption)
{
    if (!IsStyleUsable() || !pPanel) {
        CDARAVisualManager2003::OnDrawRibbonPanelCaption(pDC, pPanel, rectCaption);
        return;
    }
    if (pPanel->IsMainPanel() || pPanel->m_strName.IsEmpty())
        return;
    CRect rect = rectCaption;
    // An ID of 0 means that the panel has no launch button. With one, the text area ends where the
    // button begins.
    const bool launch = pPanel->GetLaunchButton().GetID() != 0;
    if (launch)
        rect.right = pPanel->GetLaunchButton().GetRect().left;
    rect.DeflateRect(1, 1);
    // An even width is cut by one to give the area a middle column. A caption 100 wide is 98 after
    // the trim and then 97.
    if (!launch && rect.Width() % 2 == 0)
        rect.right--;
    rect.OffsetRect(launch ? -1 : 0, -1);
    const COLORREF old = pDC->SetTextColor(pPanel->IsHighlighted() ? m_clrRibbonPanelCaptionTextHighlighted
                                                                    : m_clrRibbonPanelCaptionText);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // A name too long for the panel ends in an ellipsis, and an ampersand in it is shown as it is.
    pDC->DrawText(pPanel->m_strName, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(old);
}

void CDARAVisualManager2007::OnDrawRibbonLaunchButton(CDC* pDC, CDARARibbonButton* pButton, CDARARibbonPanel* pPanel)
{
    if (!IsStyleUsable() || !pButton) {
        CDARAVisualManager2003::OnDrawRibbonLaunchButton(pDC, pButton, pPanel);
        return;
    }
    CRect rect = pButton->GetRect();
    // From style type 20 on, both skin and icon are placed in a rectangle one pixel smaller at the
    // right and bottom.
    if (m_nStyleType >= 20) {
        rect.right--;
        rect.bottom--;
    }
    const bool hot = pButton->IsHighlighted() || pButton->IsFocused();
    int state;
    // The disabled picture is used only if the icon list has a fourth image; otherwise the idle
    // one serves. The state also picks the skin's frame, and DrawSkin paints no background when
    // the skin has no frame 3.
    if (pButton->IsDisabled())
        state = m_imgRibbonBtnLaunchIcon.GetCount() >= 4 ? 3 : 0;
    else if (pButton->IsPressed())
        state = hot ? 2 : 0;
    else
        state = hot ? 1 : 0;
    // The skin has to come first, as the icon is drawn on top of it in the same rectangle.
    DrawSkin(m_ctrlRibbonBtnLaunch, pDC, rect, state);
    if (m_imgRibbonBtnLaunchIcon.GetImageWell())
        m_imgRibbonBtnLaunchIcon.DrawImageAligned(pDC, rect, state, 1, 1, CRect(0, 0, 0, 0), 255);
}

void CDARAVisualManager2007::OnDrawRibbonMainPanelFrame(CDC* pDC, CObject* pPanel, CRect rect)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawRibbonMainPanelFrame(pDC, pPanel, rect);
        return;
    }
    if (m_nStyleType < 20 || !m_ctrlRibbonMainPanelBorder.IsValid())
        return;
    // Two pixels wider than the rectangle passed in, the same amount by which
    // OnFillRibbonRecentFilesList widens its fill.
    rect.right += 2;
    m_ctrlRibbonMainPanelBorder.DrawFrame(pDC, rect, 0, 255);
}

void CDARAVisualManager2007::OnFillRibbonRecentFilesList(CDC* pDC, CObject* pPanel, CRect rect)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnFillRibbonRecentFilesList(pDC, pPanel, rect);
        return;
    }
    CRect fill = rect;
    fill.right += 2;
    pDC->FillRect(&fill, &m_brBarBkgnd);
    // The separator stands on the two leftmost columns of the list. They are part of the filled
    // area, so it is drawn after the fill.
    DrawMenuSeparator(pDC, CRect(rect.left, rect.top, rect.left + 2, rect.bottom), FALSE);
}

void CDARAVisualManager2007::OnFillRibbonQATPopup(CDC* pDC, CObject* pMenuBar, CRect rect)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnFillRibbonQATPopup(pDC, pMenuBar, rect);
        return;
    }
    // The gradient is the fallback for two cases: the skin is missing, or its interior could not
    // be filled. Either way the popup gets a background.
    if (!m_ctrlRibbonBorder_QAT.IsValid() || !m_ctrlRibbonBorder_QAT.FillInterior(pDC, rect, 0, 255))
        CDARADCPainter(*pDC).FillLinearGradient(rect, m_clrBarGradientDark, m_clrBarGradientLight, TRUE);
}

int CDARAVisualManager2007::GetRibbonPopupBorderSize(const CDARAPopupMenu* pPopup) const
{
    // The cast is only there because the MFC macro works on a non-const pointer; the popup is not
    // changed. A popup of another class gives null and gets the ordinary menu border.
    auto* menu = DYNAMIC_DOWNCAST(CDARARibbonPanelMenu, const_cast<CDARAPopupMenu*>(pPopup));
    if (!IsStyleUsable())
        return m_nMenuBorderSize;
    if (!menu)
        return GetPopupMenuBorderSize();
    CDARARibbonPanelMenuBar* bar = menu->GetRibbonMenuBar();
    CDARARibbonPanel* panel = bar->GetPanel();
    // The order of the tests matters: the main panel and item menus are settled first, then the
    // toolbar popup, and only then a popup with a category.
    if ((panel && panel->IsMainPanel()) || bar->m_bIsItemsMenu)
        return GetPopupMenuBorderSize();
    // The popup's border is as wide as the left side of the skin that frames it, so content and
    // frame do not overlap. A floating popup below follows the same rule with its own skin.
    if (panel && panel->m_bIsQATPopup)
        return m_ctrlRibbonBorder_QAT.IsValid() ? m_ctrlRibbonBorder_QAT.GetParams().m_rectSides.left
                                                 : GetPopupMenuBorderSize();
    // A minimised ribbon's category fills its popup to the edge.
    if (bar->GetCategory())
        return 0;
    if (bar->m_bIsFloaty)
        return m_ctrlRibbonBorder_Floaty.IsValid() ? m_ctrlRibbonBorder_Floaty.GetParams().m_rectSides.left
                                                   : GetPopupMenuBorderSize();
    // A plain panel popup has no border except in style type 10, where the panel does not fill it
    // to the edge.
    if (panel && m_nStyleType != 10)
        return 0;
    return GetPopupMenuBorderSize();
}

COLORREF CDARAVisualManager2007::OnDrawRibbonCategoryCaption(CDC* pDC, CDARARibbonContextCaption* pCaption)
{
    // A null caption or a colour without a context style leads to the 2003 drawing, so context can
    // be used freely below.
    CDARARibbonContextStyle* context = pCaption ? GetContextStyle(static_cast<int>(pCaption->m_Color)) : nullptr;
    if (!IsStyleUsable() || !context)
        return CDARAVisualManager2003::OnDrawRibbonCategoryCaption(pDC, pCaption);
    const CRect rect = pCaption->GetRect();
    DrawSkin(context->m_ctrlCaption, pDC, rect, 0);
    CDARARibbonBar* bar = pCaption->m_pRibbonBar;
    CDARARibbonCategory* active = bar ? bar->GetActiveCategory() : nullptr;
    // The active category is needed only for the top and bottom of the tab row. The frame runs
    // from the caption's left edge to m_nRightTabX, so it spans the tabs of this context.
    if (pCaption->m_nRightTabX > 0 && active && m_ctrlRibbonContextSeparator.IsValid()) {
        const CRect tab = active->GetTabRect();
        m_ctrlRibbonContextSeparator.DrawFrame(pDC, CRect(rect.left, tab.top, pCaption->m_nRightTabX, tab.bottom), 0,
                                               255);
    }
    return context->m_clrCaptionText;
}

void CDARAVisualManager2007::OnDrawRibbonCaptionButton(CDC* pDC, CDARARibbonCaptionButton* pButton)
{
    if (!IsStyleUsable() || !pButton) {
        CDARAVisualManager2003::OnDrawRibbonCaptionButton(pDC, pButton);
        return;
    }
    const BOOL hot = pButton->IsHighlighted() || pButton->IsFocused();
    // The numbering differs from the other buttons here: 0 is idle, 1 is pressed and 2 is hot. A
    // button pressed but no longer hot shows as idle.
    int state = 0;
    if (hot)
        state = pButton->IsPressed() ? 1 : 2;
    // The buttons of an MDI child are drawn as active without asking the frame, and so are those
    // of a bar that has no frame.
    BOOL active = TRUE;
    const BOOL mdiChild = pButton->m_hwndMDIChild != nullptr;
    if (!mdiChild) {
        CDARARibbonBar* bar = pButton->GetTopLevelRibbonBar();
        CWnd* frame = bar && bar->GetSafeHwnd() ? bar->GetParent() : nullptr;
        if (frame)
            active = IsFrameActive(frame->GetSafeHwnd());
    }
    DrawNcBtn(pDC, pButton->GetRect(), pButton->GetID(), state, FALSE, active, mdiChild);
}

void CDARAVisualManager2007::OnDrawRibbonCaption(CDC* pDC, CDARARibbonBar* pBar, CRect rectCaption, CRect rectText)
{
    if (!IsStyleUsable() || !pBar) {
        CDARAVisualManager2003::OnDrawRibbonCaption(pDC, pBar, rectCaption, rectText);
        return;
    }
    // A bar without a window has no frame; it is then drawn as active, left to right and without
    // an icon.
    CWnd* frame = pBar->GetSafeHwnd() ? pBar->GetParent() : nullptr;
    const BOOL active = frame ? IsFrameActive(frame->GetSafeHwnd()) : TRUE;
    const BOOL glass = pBar->m_bIsTransparentCaption;
    const BOOL rtl = frame && (frame->GetExStyle() & WS_EX_LAYOUTRTL);
    const CSize border = GetNcFrameSize(TRUE);
    CRect caption = rectCaption;
    // The caption is widened over the frame's border at the left, top and right but not at the
    // bottom, where the ribbon follows. With a border of 8, an area from 0,0 to 800,30 becomes
    // -8,-8 to 808,30.
    caption.InflateRect(border.cx, border.cy, border.cx, 0);

    CDARARibbonQuickAccessToolbar& toolbar = pBar->GetQuickAccessToolbar();
    const CRect quick = toolbar.GetRect();
    // A toolbar rectangle with its right edge before its left one has no area, so the title may
    // begin just after the toolbar's left edge.
    if (quick.right < quick.left)
        rectText.left = quick.left + 1;
    const BOOL hidden = (pBar->m_dwHideFlags & 2) != 0;
    // Outside style type 10 the toolbar needs more than one element to get a background.
    // OnDrawRibbonButtonsGroup paints no strip for a toolbar on the caption, so this is the only
    // place where it gets one.
    const BOOL toolbarOnCaption = !hidden && pBar->m_bQuickAccessToolbarOnTop && pBar->m_bReplaceFrameCaption &&
                                  quick.left < quick.right && (toolbar.GetCount() > 1 || m_nStyleType == 10);
    // A glass caption is drawn by the system, and painting a background would hide it. It is done
    // before the toolbar, icon and title, which lie on top.
    if (!glass)
        DrawNcCaptionBackground(pDC, caption, active);

    const BOOL inTabRow = pBar->m_bMainButtonInTabRow;
    CDARAControlRenderer& quickSkin = glass ? m_ctrlRibbonCaptionQAGlass : m_ctrlRibbonCaptionQA;
    if (toolbarOnCaption && quickSkin.IsValid() && inTabRow) {
        // No round button to wrap: the toolbar is set off by two lines.
        CRect area(quick.left, quick.top - 1, toolbar.m_rectCommands.right + 1, quick.bottom + 1);
        area.DeflateRect(0, 4, 0, 6);
        DrawSeparator(pDC, CRect(area.left - 2, area.top, area.left, area.bottom), m_penBottomLineLight,
                      m_penSeparatorLight, FALSE);
        // The second line is placed from the start of the title, not from the toolbar, so it has
        // to be drawn before the icon below moves that start.
        DrawSeparator(pDC, CRect(rectText.left - 6, area.top, rectText.left - 4, area.bottom), m_penBottomLineLight,
                      m_penSeparatorLight, FALSE);
    } else if (toolbarOnCaption && quickSkin.IsValid()) {
        const CDARAControlRendererParams& params = quickSkin.GetParams();
        CRect area(quick.left, quick.top - 1, toolbar.m_rectCommands.right + 1, quick.bottom + 1);
        // Lets the skin's left corner reach under the round button: a corner 12 wide moves the
        // edge 10 to the left.
        area.left += 2 - params.m_rectCorners.left;
        area.right += GetRibbonQATChevronOffset();
        // An area lower than the skin's picture grows upwards with its bottom fixed. At 24 high
        // with a picture of 28, the top moves up by 4.
        if (area.Height() < params.m_rectImage.Height())
            area.top = area.bottom - params.m_rectImage.Height();
        if (glass) {
            const CDARAGlobals& g = DARAGlobals();
            area.left += 1;
            if (g.m_bScaleImages && g.m_dblScale != 1.0)
                area.OffsetRect(0, -2);
            else
                area.top += 1;
            // On glass the area also gives up half the frame's width at the right.
            area.right -= ::GetSystemMetrics(SM_CXFRAME) / 2;
        }
        quickSkin.Draw(pDC, area, active ? 0 : 1);
    }

    // The window's icon stands in where no application button occupies the corner: with the
    // toolbar hidden, or with the button moved to the tab row.
    if (((hidden && !toolbarOnCaption) || inTabRow) && frame) {
        BOOL destroy = FALSE;
        // destroy reports whether the icon was made for this call. Only then is it destroyed
        // below; otherwise it still belongs to the window.
        HICON icon = CDARAGlobalUtils::GetWndIcon(frame, &destroy);
        if (icon) {
            const CSize size(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
            const int x = rectCaption.left + 2;
            // Keeps the icon from starting above a caption lower than itself: 14 against 16 would
            // give -1 and gives 0.
            const int y = rectCaption.top + std::max<int>(0, (rectCaption.Height() - size.cy) / 2);
            if (glass)
                DARAGlobals().DrawIconOnGlass(m_hThemeWindow, pDC, icon, CRect(CPoint(x, y), size));
            else
                ::DrawIconEx(pDC->GetSafeHdc(), x, y, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
            // The title may only be pushed to the right. An icon 16 wide placed at 2 makes it
            // start at 22 or later.
            rectText.left = std::max<LONG>(rectText.left, x + size.cx + 4);
            if (destroy)
                ::DestroyIcon(icon);
        }
    }

    CString title, document;
    BOOL prefix = FALSE;
    GetCaptionTitleParts(frame, title, document, prefix);
    // If the caption font was not created, the context's current font is used, and the null kept
    // here means that there is nothing to restore.
    CFont* oldFont = m_fntNcCaption.GetSafeHandle() ? pDC->SelectObject(&m_fntNcCaption) : nullptr;
    const BOOL zoomed = frame && frame->IsZoomed();
    // With the main button in the tab row the title is not centred even if the style asks for it.
    // A maximised frame gets white text, and otherwise -1 leaves the colour to DrawNcText.
    DrawNcText(pDC, rectText, title, document, prefix, active, rtl, m_bNcTextCenter && !inTabRow, glass, zoomed ? 0 : 10,
               zoomed ? RGB(255, 255, 255) : (COLORREF)-1);
    if (oldFont)
        pDC->SelectObject(oldFont);
}
