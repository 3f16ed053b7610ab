// The 2007 look's ribbon elements: button skins by state and by place in a
// buttons group, split buttons, the collapsed panel's default button, edit
// fields, main panel buttons, status bar panes, the zoom slider, key tips,
// menu marks and the ribbon's text colours.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/ribbon/DARARibbonElements.h"

namespace {

// Turns the state of a ribbon element into a frame number of a skin and paints that frame, or
// picks the text, fill and border colours that go with it. Buttons pass through
// OnFillRibbonButton, which takes a RibbonState snapshot, chooses a skin by the button's place and
// shape and, for split buttons, asks one of two helpers for separate command and menu frames. The
// overrides fall back to the 2003 manager when IsStyleUsable fails, several also when the element
// or the skin they need is absent. Methods returning a COLORREF give the text colour to use, and
// (COLORREF)-1 means that none was chosen. Frame numbers are positions in the skin pictures, so
// they must change together with the skins.
enum Location { kNone = 0, kSingle = 1, kFirst = 2, kLast = 3, kMiddle = 4 };

// The state the skins are chosen by: a dropped-down button outside a menu
// shows as checked, neither pressed nor hot.
struct RibbonState {
    // Reads the element once, so that the later tests agree with each other. A disabled element
    // that has the focus is not "disabled" here and counts as hot, while disabledSet keeps the
    // plain flag for the text colour. checked may be rewritten below; ownChecked keeps the
    // element's own answer, which the split button helpers need to tell a checked button from one
    // that is merely dropped down.
    explicit RibbonState(CDARABaseRibbonElement* p)
        : menuMode(p->IsMenuMode() != FALSE),
          disabled(p->IsDisabled() && !p->IsFocused()),
          disabledSet(p->IsDisabled() != FALSE),
          hot(p->IsHighlighted() || p->IsFocused()),
          pressed(p->IsPressed() && !p->IsMenuMode()),
          checked(p->IsChecked() != FALSE),
          ownChecked(p->IsChecked() != FALSE),
          focused(p->IsFocused() != FALSE),
          dropped(p->IsDroppedDown() && !p->IsMenuMode())
    {
        if (dropped) {
            checked = true;
            pressed = hot = false;
        }
        // In a menu the check does not affect the skin, except for a palette icon. dropped is
        // false in menu mode, so this cannot undo the block above.
        if (menuMode && checked && !p->IsPaletteIcon())
            checked = false;
    }
    bool menuMode, disabled, disabledSet, hot, pressed, checked, ownChecked, focused, dropped;
};

// A picture of the renderer's own size centred in the rectangle.
CRect CentredPicture(CDARAControlRenderer& renderer, const CRect& rect)
{
    // The picture keeps its size even where the rectangle is smaller: 16 pixels in a width of 20
    // start 2 from the left, in a width of 10 they start 3 before it and stick out on both sides.
    const CSize size = renderer.GetParams().m_rectImage.Size();
    return CRect(CPoint(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2), size);
}

// GDI calls such as Draw3dRect do not maintain the alpha channel that glass needs, so there the
// frame goes through the painter, with -1 in place of a fill colour. Off glass, one colour for
// both edge arguments gives a flat frame.
void FrameRect(CDC* pDC, const CRect& rect, COLORREF clr)
{
    if (CDARADCPainter::m_bIsDrawOnGlass)
        CDARADCPainter(*pDC).DrawPixelRect(rect, (COLORREF)-1, clr);
    else
        pDC->Draw3dRect(&rect, clr, clr);
}

}  // namespace

// Frames for the two parts of a split button inside a buttons group. From style type 20 up the
// command part uses frames 0 to 6 and the menu part 0 to 5; below that the ranges are 0 to 4 and 0
// to 3. The result is never negative, so an idle group button still has a frame to draw.
void CDARAVisualManager2007::GetRibbonGroupSplitFrames(CDARARibbonButton* pButton, int& nCommand, int& nMenu) const
{
    const RibbonState s(pButton);
    const bool c = pButton->IsCommandAreaHighlighted() != FALSE, m = pButton->IsMenuAreaHighlighted() != FALSE;
    int S = 0, R = 0;
    if (m_nStyleType >= 20) {
        if (s.disabled) {
            S = s.checked ? 5 : 0;
            R = s.checked ? 4 : 0;
        } else if (s.dropped) {
            // checked is already true for a dropped button, so only ownChecked can separate the
            // two cases.
            S = s.ownChecked ? 3 : 6;
            R = 3;
        } else if (c || m) {
            // The part under the pointer gets its hot frame and the other part a matching one.
            // Over the command part an unchecked button gives 1 and 5, a checked one 4 and 5; over
            // the menu part they give 6 and 1, and 3 and 1.
            S = s.checked ? (c ? 4 : 3) : (c ? 1 : 6);
            R = m ? 1 : 5;
        } else if (s.focused) {
            S = 6;
            R = 5;
        } else {
            S = s.checked ? 3 : 0;
            R = (s.checked && s.hot) ? 5 : 0;
        }
        // Pressing on the command part replaces the frame chosen above and leaves the menu part's
        // alone. An open menu cannot reach this, because RibbonState clears pressed for a dropped
        // button.
        if (s.pressed && c)
            S = 2;
    } else if (s.disabled) {
        S = R = 0;
    } else if (s.dropped) {
        S = s.ownChecked ? 3 : 0;
        R = 3;
    } else {
        // Below style type 20 the skin is lit as a whole: idle gives 0 and 0, hot 1 and 1, checked
        // and hot 4 and 1. While pressed, the command part takes 2 whether checked or not.
        S = s.checked ? 3 : 0;
        if (!s.pressed) {
            if (s.hot)
                ++S;
            R = s.hot ? 1 : 0;
        } else {
            S = 2;
            R = c ? 1 : 0;
        }
    }
    nCommand = S;
    nMenu = R;
}

// Frames for a split button outside a group, where -1 means that no state picked a frame for that
// part. The numbering differs from GetRibbonGroupSplitFrames, and so does the order of the two
// style families, so values cannot be carried from one method to the other.
void CDARAVisualManager2007::GetRibbonSplitFrames(CDARARibbonButton* pButton, int& nCommand, int& nMenu) const
{
    const RibbonState s(pButton);
    const bool c = pButton->IsCommandAreaHighlighted() != FALSE, m = pButton->IsMenuAreaHighlighted() != FALSE;
    int N = -1, M = -1;
    if (m_nStyleType < 20) {
        if (s.dropped) {
            N = s.ownChecked ? 2 : 4;
            M = 2;
        } else if (s.pressed) {
            if (s.hot) {
                M = s.checked ? 2 : 0;
                // Pressed over the command part of an unchecked button gives 1 and 0, over its
                // menu part 0 and 0. Checked, the same two cases give 1 and 2, and 2 and 2.
                N = c ? 1 : M;
            } else {
                // With the button held but no longer hot, the parts go back to how they look
                // unpressed.
                N = M = s.checked ? 2 : -1;
            }
        } else if (s.hot) {
            N = M = s.checked ? 3 : 0;
        } else if (s.checked) {
            N = M = 2;
        }
    } else if (s.dropped) {
        N = 5;
        M = 2;
    } else {
        // The command frame set here stands unless a highlighted part replaces it below. The menu
        // frame is set here only when neither part is highlighted; otherwise one of the branches
        // below sets it. A checked button pressed on its command part starts with 2 and ends with
        // 1 and 4.
        N = s.checked ? 2 : (s.focused ? 5 : -1);
        if (!c && !m)
            M = s.checked ? 2 : (s.focused ? 4 : -1);
        if (!s.pressed && m) {
            N = s.checked ? 3 : 5;
            M = 0;
        } else if (!s.pressed && c) {
            N = s.checked ? 3 : 0;
            M = 4;
        } else if (s.pressed) {
            M = 4;
            if (c)
                N = 1;
            else if (m)
                N = s.checked ? 3 : 5;
        }
    }
    nCommand = N;
    nMenu = M;
}

void CDARAVisualManager2007::OnDrawRibbonGalleryButton(CDC* pDC, CDARARibbonPaletteIcon* pButton)
{
    // The scroll-up, scroll-down and menu buttons have skins of their own.
    CDARAControlRenderer* skin =
        pButton ? &m_ctrlRibbonBtnPalette[pButton->IsMenuButton() ? 2 : (pButton->IsScrollUpButton() ? 0 : 1)]
                : nullptr;
    // skin is null exactly when pButton is, so this test also guards the calls on the button
    // below.
    if (!IsStyleUsable() || !skin) {
        CDARAVisualManager2003::OnDrawRibbonGalleryButton(pDC, pButton);
        return;
    }
    // A pressed button shows frame 2 only while highlighted; held with the pointer elsewhere it
    // returns to 0. Focus counts like the highlight, but only when the button is not pressed.
    int frame = 0;
    if (pButton->IsDisabled())
        frame = 3;
    else if (pButton->IsPressed())
        frame = pButton->IsHighlighted() ? 2 : 0;
    else if (pButton->IsHighlighted() || pButton->IsFocused())
        frame = 1;
    DrawSkin(*skin, pDC, pButton->GetRect(), frame);
}

// The first case that fits wins: edit field, member of a buttons group, default panel button,
// split button, plain button. The order matters, since a button in a group may also be split and
// must get the group skins rather than the free-standing ones.
COLORREF CDARAVisualManager2007::OnFillRibbonButton(CDC* pDC, CDARABaseRibbonElement* pButton)
{
    if (!IsStyleUsable() || !pButton)
        return CDARAVisualManager2003::OnFillRibbonButton(pDC, pButton);
    const RibbonState s(pButton);
    if (auto* edit = DYNAMIC_DOWNCAST(CDARARibbonEdit, pButton)) {
        // A disabled edit with the focus takes the highlighted fill, since RibbonState calls it
        // hot instead of disabled. So does one whose list is open outside a menu, through checked.
        // Equal gradient ends make the fill flat.
        const COLORREF clr = s.disabled ? m_clrRibbonEditDisabled
                                        : ((s.checked || s.hot) ? m_clrRibbonEditHighlighted : m_clrRibbonEdit);
        // Before its first layout an edit has no command area and nothing
        // is filled.
        CDARADCPainter(*pDC).FillLinearGradient(edit->m_rectCommand, clr, clr, TRUE);
        return (COLORREF)-1;
    }
    auto* button = DYNAMIC_DOWNCAST(CDARARibbonButton, pButton);
    // The menu rectangle alone decides this: with an empty one the button is painted in one piece.
    const bool split = button && !button->m_rectMenu.IsRectEmpty();
    // drawnText goes with a skin that was painted, idleText with a button left without one. Both
    // use disabledSet, so a disabled button keeps the disabled text colour even when focus gives
    // it a hot skin.
    const COLORREF drawnText = s.disabledSet ? m_clrToolBarBtnTextDisabled : m_clrToolBarBtnTextHighlighted;
    const COLORREF idleText = s.disabledSet ? m_clrToolBarBtnTextDisabled : (COLORREF)-1;

    if (pButton->m_Location != kNone && pButton->m_bGroupLayoutFlag) {
        const int location = pButton->m_Location;
        if (split) {
            int command = 0, menu = 0;
            GetRibbonGroupSplitFrames(button, command, menu);
            // A single split button is built from two ends: its command part uses the first-place
            // skin (index 0) and its menu part the last-place skin (index 2). In the other places
            // both parts share an index, 0 for first, 1 for middle and 2 for last.
            const int ci = location == kLast ? 2 : (location == kMiddle ? 1 : 0);
            const int mi = (location == kSingle || location == kLast) ? 2 : (location == kMiddle ? 1 : 0);
            // In each pair element 0 is the command part and element 1 the menu part. Skins and
            // caches are picked by the same index and handed over together, so the tables must
            // keep the same order.
            CDARAControlRenderer* commandSkins[3] = {&m_ctrlRibbonBtnGroupMenu_F[0], &m_ctrlRibbonBtnGroupMenu_M[0],
                                                     &m_ctrlRibbonBtnGroupMenu_L[0]};
            CDARABitmapCache* commandCaches[3] = {&m_cacheRibbonBtnGroupMenu_F[0], &m_cacheRibbonBtnGroupMenu_M[0],
                                                  &m_cacheRibbonBtnGroupMenu_L[0]};
            CDARAControlRenderer* menuSkins[3] = {&m_ctrlRibbonBtnGroupMenu_F[1], &m_ctrlRibbonBtnGroupMenu_M[1],
                                                  &m_ctrlRibbonBtnGroupMenu_L[1]};
            CDARABitmapCache* menuCaches[3] = {&m_cacheRibbonBtnGroupMenu_F[1], &m_cacheRibbonBtnGroupMenu_M[1],
                                               &m_cacheRibbonBtnGroupMenu_L[1]};
            // A part whose skin the style lacks is left to the panel.
            if (commandSkins[ci]->IsValid())
                DrawCachedExact(*commandSkins[ci], *commandCaches[ci], pDC, button->m_rectCommand, command);
            if (menuSkins[mi]->IsValid())
                DrawCachedExact(*menuSkins[mi], *menuCaches[mi], pDC, button->m_rectMenu, menu);
            return (COLORREF)-1;
        }
        CDARAControlRenderer* skins[5] = {&m_ctrlRibbonBtnGroup_S, &m_ctrlRibbonBtnGroup_S, &m_ctrlRibbonBtnGroup_F,
                                          &m_ctrlRibbonBtnGroup_L, &m_ctrlRibbonBtnGroup_M};
        CDARABitmapCache* caches[5] = {&m_cacheRibbonBtnGroup_S, &m_cacheRibbonBtnGroup_S, &m_cacheRibbonBtnGroup_F,
                                       &m_cacheRibbonBtnGroup_L, &m_cacheRibbonBtnGroup_M};
        // The tables follow the values of Location, with last (3) before middle (4), so
        // renumbering the enum would mix up the skins. Slot 0 is a filler, as kNone never gets
        // this far, and a place outside the range is drawn as single.
        const int i = (location >= kSingle && location <= kMiddle) ? location : kSingle;
        if (!skins[i]->IsValid())
            return idleText;
        int frame = 0;
        if (!s.disabled) {
            // Pressed changes the frame only while hot. Checked and hot gives 4, pressed and hot
            // 2, and a checked button held with the pointer away stays at 3.
            frame = s.checked ? 3 : 0;
            if (s.hot)
                frame = s.pressed ? 2 : frame + 1;
        }
        DrawCachedExact(*skins[i], *caches[i], pDC, pButton->GetRect(), frame);
        return drawnText;
    }

    if (button && button->IsDefaultPanelButton() && !pButton->m_bQuickAccessMode) {
        CDARAControlRenderer* skin = &m_ctrlRibbonBtnDefault;
        CDARABitmapCache* cache = &m_cacheRibbonBtnDefault;
        CDARARibbonPanel* panel = pButton->GetParentPanel();
        // Without a parent panel the category comes from the element itself, and without a
        // category the colour index is 0.
        CDARARibbonCategory* category = panel ? panel->GetParentCategory() : pButton->m_pParent;
        // A category with a context style swaps skin and cache together; replacing just one would
        // pair pictures with the wrong cache.
        if (CDARARibbonContextStyle* context = GetContextStyle(category ? category->GetColorIndex() : 0)) {
            skin = &context->m_ctrlBtnDefault;
            cache = &context->m_cacheBtnDefault;
        }
        if (!skin->IsValid())
            return idleText;
        int frame = 0;
        if (s.pressed)
            frame = s.hot ? 2 : 0;
        else if (s.hot)
            frame = 1;
        else if (s.checked)
            frame = 2;
        // Focus overrides the frames above, but only where the skin has a fourth frame to show.
        // IsDroppedDown is asked directly because s.dropped is false in menu mode.
        if (s.focused && !pButton->IsDroppedDown() && CDARABitmapCacheItem::FrameCount(*skin) > 3)
            frame = 3;
        DrawCachedStretched(*skin, *cache, pDC, pButton->GetRect(), frame);
        return drawnText;
    }

    // Unlike group buttons, split and plain buttons paint no background at rest; the text colour
    // is all they return.
    if (s.disabled || !(s.pressed || s.checked || s.hot))
        return idleText;
    if (split) {
        // Each array holds the command skin at 0 and the menu skin at 1; the V pair serves buttons
        // with the menu part below.
        CDARAControlRenderer* skins = button->m_bMenuOnBottom ? m_ctrlRibbonBtnMenuV : m_ctrlRibbonBtnMenuH;
        int command = -1, menu = -1;
        GetRibbonSplitFrames(button, command, menu);
        DrawSkin(skins[0], pDC, button->m_rectCommand, command);
        DrawSkin(skins[1], pDC, button->m_rectMenu, menu);
        return (COLORREF)-1;
    }
    CDARAControlRenderer* skin = &m_ctrlRibbonBtn[0];
    // The second skin serves buttons more than one and a half times as high as the first one's
    // picture. With a 22 pixel picture the limit is 33: a button 33 high keeps the first skin, one
    // 34 high takes the second.
    if (1.5 * skin->GetParams().m_rectImage.Height() < pButton->GetRect().Height() && m_ctrlRibbonBtn[1].IsValid())
        skin = &m_ctrlRibbonBtn[1];
    // Pressed without being hot or checked leaves -1. DrawSkin's answer then decides which text
    // colour is returned.
    int frame = -1;
    if (s.hot)
        frame = s.pressed ? 1 : (s.checked ? 3 : 0);
    else if (s.checked)
        frame = 2;
    return DrawSkin(*skin, pDC, pButton->GetRect(), frame) ? drawnText : idleText;
}

void CDARAVisualManager2007::OnDrawProgressBar(CDC* pDC, CObject* pProgress, CRect rectProgress, CRect rectChunk,
                                               BOOL bInfiniteMode)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawProgressBar(pDC, pProgress, rectProgress, rectChunk, bInfiniteMode);
        return;
    }
    DrawSkin(m_ctrlRibbonProgressBack, pDC, rectProgress, 0);
    CRect inner = rectProgress;
    const CRect& corners = m_ctrlRibbonProgressBack.GetParams().m_rectCorners;
    // The skin's corner sizes serve as the border's thickness, so the bar is painted only inside
    // the frame.
    inner.DeflateRect(corners.left, corners.top, corners.right, corners.bottom);
    // The position's distance from the minimum: the bar's own, or for a
    // caller without one as the chunk shows it.
    auto* bar = DYNAMIC_DOWNCAST(CDARARibbonProgressBar, pProgress);
    const int offset = bar ? bar->GetPos() - bar->GetRangeMin()
                           : (bInfiniteMode ? std::max(0L, rectChunk.left - inner.left) : 0);
    if (bInfiniteMode) {
        // The animation steps a frame per position; a skin without frames
        // cycles through none.
        const int frames = CDARABitmapCacheItem::FrameCount(m_ctrlRibbonProgressInfinity);
        // Taking the remainder twice keeps a negative offset in range: with 8 frames, -3 gives -3,
        // then 5. At offset 0 only the background shows.
        if (frames > 0 && offset != 0)
            DrawSkin(m_ctrlRibbonProgressInfinity, pDC, inner, ((offset % frames) + frames) % frames);
        return;
    }
    CRect chunk;
    chunk.IntersectRect(&rectChunk, &inner);
    if (chunk.IsRectEmpty()) {
        // Above the minimum a bar too short to show still shows its end.
        if (offset == 0)
            return;
        // This empty chunk at the left end puts the whole filled picture to the left of the inner
        // area, where the clip hides it, so only the end piece drawn below can show.
        chunk.SetRect(inner.left, inner.top, inner.left, inner.bottom);
    }
    CRgn clip;
    // The filled picture below is wider than the chunk and begins left of the bar, so without this
    // clip it would paint over the frame and beyond.
    clip.CreateRectRgnIndirect(&inner);
    pDC->SelectClipRgn(&clip);
    // The picture is slid rather than squeezed, always at the full inner width. With an inner area
    // from 10 to 110 and a chunk ending at 40 it covers -60 to 40, and the clip leaves 10 to 40.
    DrawSkin(m_ctrlRibbonProgressNormal, pDC, CRect(chunk.right - inner.Width(), chunk.top, chunk.right, chunk.bottom), 0);
    // The end piece continues past the chunk's right edge; a full bar has no room for it.
    if (chunk.right != inner.right && m_ctrlRibbonProgressNormalExt.IsValid()) {
        const int width = m_ctrlRibbonProgressNormalExt.GetParams().m_rectImage.Width();
        DrawSkin(m_ctrlRibbonProgressNormalExt, pDC, CRect(chunk.right, chunk.top, chunk.right + width, chunk.bottom), 0);
    }
    pDC->SelectClipRgn(nullptr);
}

// Only edit fields get a border here; other elements are left as their skins painted them.
void CDARAVisualManager2007::OnDrawRibbonButtonBorder(CDC* pDC, CDARABaseRibbonElement* pButton)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawRibbonButtonBorder(pDC, pButton);
        return;
    }
    auto* edit = DYNAMIC_DOWNCAST(CDARARibbonEdit, pButton);
    if (!edit)
        return;
    COLORREF clr = m_clrRibbonEditBorder;
    // Disabled is settled first, then an open list, then highlight or focus.
    if (edit->IsDisabled())
        clr = m_clrRibbonEditBorderDisabled;
    else if (edit->IsHighlighted() || edit->IsFocused() || edit->IsDroppedDown())
        clr = edit->IsDroppedDown() ? m_clrRibbonEditBorderPressed : m_clrRibbonEditBorderHighlighted;
    if (!edit->m_rectCommand.IsRectEmpty())
        FrameRect(pDC, edit->m_rectCommand, clr);
}

void CDARAVisualManager2007::OnDrawRibbonMenuCheckFrame(CDC* pDC, CDARABaseRibbonElement* pElement, CRect rect)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawRibbonMenuCheckFrame(pDC, pElement, rect);
        return;
    }
    DrawSkin(m_ctrlMenuItemBack, pDC, rect, 0);
}

void CDARAVisualManager2007::OnDrawRibbonDefaultPanelButton(CDC* pDC, CDARARibbonButton* pButton)
{
    if (!IsStyleUsable() || !pButton) {
        CDARAVisualManager2003::OnDrawRibbonDefaultPanelButton(pDC, pButton);
        return;
    }
    // Background, icon and content are painted in this order, each over the last. In quick access
    // mode the call skips its default panel button case and treats the button like any other, so
    // that mode's own skin is drawn here.
    OnFillRibbonButton(pDC, pButton);
    const CRect rect = pButton->GetRect();
    if (pButton->m_bQuickAccessMode) {
        if (m_ctrlRibbonBtnDefaultQAT.IsValid()) {
            int frame;
            if (pButton->IsDroppedDown())
                frame = 2;
            else if (pButton->IsPressed())
                frame = pButton->IsHighlighted() ? 2 : 0;
            else
                frame = (pButton->IsHighlighted() || pButton->IsFocused()) ? 1 : 0;
            DrawSkin(m_ctrlRibbonBtnDefaultQAT, pDC, rect, frame);
        } else if (m_ctrlRibbonBtnDefaultQATIcon.IsValid()) {
            const int height = m_ctrlRibbonBtnDefaultQATIcon.GetParams().m_rectImage.Height();
            CRect icon = rect;
            icon.DeflateRect(1, 0);
            // The icon sits on the bottom edge. If the button is lower than the picture, it gets
            // the bottom half of the button instead: a height of 6 with a picture of 8 leaves the
            // last 3 rows.
            icon.top = rect.Height() < height ? rect.bottom - rect.Height() / 2 : rect.bottom - height;
            DrawSkin(m_ctrlRibbonBtnDefaultQATIcon, pDC, icon, 0);
        }
    } else if (m_ctrlRibbonBtnDefaultIcon.IsValid()) {
        const CSize image = pButton->GetImageSize(CDARABaseRibbonElement::ImageLarge);
        // Centres the large image and sets the icon frame 11 pixels outside it on either side. A
        // 32 by 32 image in a button from 0 to 60 starts at 14, so the frame runs from 3 to 57 and
        // is 54 pixels in both directions.
        const int x = (rect.left + rect.right) / 2 - image.cx / 2;
        DrawSkin(m_ctrlRibbonBtnDefaultIcon, pDC,
                 CRect(x - 11, rect.top + 3, x + image.cx + 11, rect.top + image.cy + 25), 0);
    }
    OnDrawRibbonDefaultPanelButtonContent(pDC, pButton);
}

void CDARAVisualManager2007::OnDrawRibbonDefaultPaneButtonIndicator(CDC* pDC, CDARARibbonButton* pButton, CRect rect,
                                                                    BOOL bIsSelected, BOOL bHighlighted)
{
    if (!IsStyleUsable() || !m_ctrlRibbonBtnDefaultIcon.IsValid()) {
        CDARAVisualManager2003::OnDrawRibbonDefaultPaneButtonIndicator(pDC, pButton, rect, bIsSelected,
                                                                      bHighlighted);
        return;
    }
    // The indicator takes a strip at the right end, as wide as the skin's picture.
    rect.left = rect.right - m_ctrlRibbonBtnDefaultIcon.GetParams().m_rectImage.Width();
    DrawSkin(m_ctrlRibbonBtnDefaultIcon, pDC, rect, 0);
    CRect shadow = rect;
    // The white arrow goes one pixel lower and is drawn first, so that the normal arrow covers all
    // but its lower edge.
    shadow.OffsetRect(0, 1);
    // The combo box's down arrow (glyph 0), not the scroll bar's.
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 0, shadow, CDARAMenuGlyphs::kWhite, CSize(0, 0));
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 0, rect, CDARAMenuGlyphs::kNormal, CSize(0, 0));
}

// Disabled outranks highlighted, as in OnFillRibbonEdit. The two must choose alike, or the
// control's background would differ from the field painted around it. bPaneHighlighted matters
// only to the 2003 look.
COLORREF CDARAVisualManager2007::GetRibbonEditBackgroundColor(CDARARibbonEditCtrl* pEdit, BOOL bHighlighted,
                                                              BOOL bPaneHighlighted,
                                                              BOOL bDisabled)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::GetRibbonEditBackgroundColor(pEdit, bHighlighted, bPaneHighlighted, bDisabled);
    if (bDisabled)
        return m_clrRibbonEditDisabled;
    return bHighlighted ? m_clrRibbonEditHighlighted : m_clrRibbonEdit;
}

// For a disabled edit only clrText is written and both selection colours keep what the caller
// passed in, so the caller must set them beforehand.
void CDARAVisualManager2007::OnFillRibbonEdit(CDC* pDC, CDARARibbonEditCtrl* pEdit, CRect rect, BOOL bIsHighlighted,
                                              BOOL bIsPaneHighlighted, BOOL bIsDisabled, COLORREF& clrText,
                                              COLORREF& clrSelBackground, COLORREF& clrSelText)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnFillRibbonEdit(pDC, pEdit, rect, bIsHighlighted, bIsPaneHighlighted, bIsDisabled,
                                                 clrText, clrSelBackground, clrSelText);
        return;
    }
    const COLORREF fill = bIsDisabled ? m_clrRibbonEditDisabled
                                      : (bIsHighlighted ? m_clrRibbonEditHighlighted : m_clrRibbonEdit);
    CDARADCPainter(*pDC).DrawPixelRect(rect, fill, (COLORREF)-1);
    if (bIsDisabled) {
        clrText = DARAGlobals().m_clrGrayText;
    } else {
        clrText = clrSelText = m_clrMenuText;
        clrSelBackground = m_clrRibbonEditSelection;
    }
}

COLORREF CDARAVisualManager2007::OnFillRibbonMainPanelButton(CDC* pDC, CDARARibbonButton* pButton)
{
    if (!IsStyleUsable() || !pButton)
        return CDARAVisualManager2003::OnFillRibbonMainPanelButton(pDC, pButton);
    // The highlight decides before the disabled state, for the frame and for the text colour
    // alike.
    const BOOL hot = pButton->IsHighlighted();
    DrawSkin(m_ctrlRibbonBtnMainPanel, pDC, pButton->GetRect(), hot ? 1 : 0);
    if (hot)
        return m_clrMenuTextHighlighted;
    return pButton->IsDisabled() ? m_clrMenuTextDisabled : m_clrMenuText;
}

void CDARAVisualManager2007::OnDrawRibbonMainPanelButtonBorder(CDC* pDC, CDARARibbonButton* pButton)
{
    // The button's skin is its border.
    if (!IsStyleUsable())
        CDARAVisualManager2003::OnDrawRibbonMainPanelButtonBorder(pDC, pButton);
}

void CDARAVisualManager2007::OnDrawRibbonPaletteBorder(CDC* pDC, CObject* pPalette, CRect rect)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawRibbonPaletteBorder(pDC, pPalette, rect);
        return;
    }
    // The frame stops five pixels short of the right edge; rect is a copy, so the caller's
    // rectangle is unchanged.
    rect.right -= 5;
    const COLORREF shadow = DARAGlobals().m_clrBarShadow;
    pDC->Draw3dRect(&rect, shadow, shadow);
}

COLORREF CDARAVisualManager2007::OnDrawRibbonStatusBarPane(CDC* pDC, CObject* pBar, CDARABaseRibbonElement* pPane)
{
    if (!IsStyleUsable() || !pPane)
        return CDARAVisualManager2003::OnDrawRibbonStatusBarPane(pDC, pBar, pPane);
    const bool hot = pPane->IsHighlighted() || pPane->IsFocused();
    const bool pressed = pPane->IsPressed() != FALSE, checked = pPane->IsChecked() != FALSE;
    if (hot || checked) {
        CRect rect = pPane->GetRect();
        rect.DeflateRect(1, 1);
        // Frame 1 is for a pane pressed under the pointer or checked and at rest. A checked pane
        // that is hot but not pressed shows 0, like any other hot pane. A pane that is neither hot
        // nor checked never gets here.
        DrawSkin(m_ctrlRibbonBtnStatusPane, pDC, rect, ((pressed && hot) || (checked && !pressed && !hot)) ? 1 : 0);
    }
    if (pPane->IsDisabled()) {
        // Panes in the status bar's extended area have a disabled text colour of their own. If
        // pBar is not a ribbon status bar, the ordinary one is used.
        auto* statusBar = DYNAMIC_DOWNCAST(CDARARibbonStatusBar, pBar);
        return (statusBar && statusBar->IsExtendedElement(pPane)) ? m_clrExtStatusBarTextDisabled
                                                                  : m_clrStatusBarTextDisabled;
    }
    return hot ? m_clrToolBarBtnTextHighlighted : m_clrStatusBarText;
}

void CDARAVisualManager2007::OnDrawRibbonSliderZoomButton(CDC* pDC, CObject* pSlider, CRect rect, BOOL bIsZoomOut,
                                                          BOOL bIsHighlighted, BOOL bIsPressed, BOOL bIsDisabled)
{
    CDARAControlRenderer& skin = bIsZoomOut ? m_ctrlRibbonSliderBtnMinus : m_ctrlRibbonSliderBtnPlus;
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawRibbonSliderZoomButton(pDC, pSlider, rect, bIsZoomOut, bIsHighlighted,
                                                             bIsPressed, bIsDisabled);
        return;
    }
    // Pressed shows only while the button is highlighted, unlike the slider's thumb.
    int frame = 0;
    if (bIsDisabled)
        frame = 3;
    else if (bIsHighlighted)
        frame = bIsPressed ? 2 : 1;
    DrawSkin(skin, pDC, CentredPicture(skin, rect), frame);
}

void CDARAVisualManager2007::OnDrawRibbonSliderChannel(CDC* pDC, CDARARibbonSlider* pSlider, CRect rect)
{
    if (!IsStyleUsable() || !pSlider) {
        CDARAVisualManager2003::OnDrawRibbonSliderChannel(pDC, pSlider, rect);
        return;
    }
    // In quick access mode a slider is drawn horizontally whatever its style says.
    const bool vertical = (pSlider->m_dwStyle & TBS_VERT) && !pSlider->m_bQuickAccessMode;
    // The channel line comes first, then a short mark across its middle, which is why the
    // direction flag is reversed for the mark. On a vertical channel from 0 to 100 the mark spans
    // 49 to 51 and sticks out 2 pixels on each side.
    DrawSeparator(pDC, rect, m_penBottomLineLight, m_penSeparator2, !vertical);
    if (vertical) {
        const int mid = rect.top + rect.Height() / 2;
        DrawSeparator(pDC, CRect(rect.left - 2, mid - 1, rect.right + 2, mid + 1), m_penBottomLineLight,
                      m_penSeparator2, TRUE);
    } else {
        const int mid = rect.left + rect.Width() / 2;
        DrawSeparator(pDC, CRect(mid - 1, rect.top - 2, mid + 1, rect.bottom + 2), m_penBottomLineLight,
                      m_penSeparator2, FALSE);
    }
}

void CDARAVisualManager2007::OnDrawRibbonSliderThumb(CDC* pDC, CDARARibbonSlider* pSlider, CRect rect,
                                                     BOOL bIsHighlighted, BOOL bIsPressed, BOOL bIsDisabled)
{
    const DWORD style = pSlider ? pSlider->m_dwStyle : 0;
    // Ticks on both sides give 1, ticks at the top or left 2, otherwise 0; a vertical slider adds
    // 3. Index 0 has its own member and the rest sit one lower in the array, so a vertical slider
    // with ticks on both sides gives 4 and uses element 3. A null slider ends up at 0.
    int index = (style & TBS_BOTH) ? 1 : ((style & TBS_TOP) ? 2 : 0);
    if (pSlider && (style & TBS_VERT) && !pSlider->m_bQuickAccessMode)
        index += 3;
    CDARAControlRenderer& skin = index == 0 ? m_ctrlRibbonSliderThumb : m_ctrlRibbonSliderThumbA[index - 1];
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawRibbonSliderThumb(pDC, pSlider, rect, bIsHighlighted, bIsPressed, bIsDisabled);
        return;
    }
    // Pressed counts without the highlight, so a thumb being dragged keeps its pressed frame when
    // the pointer slips off it.
    const int frame = bIsDisabled ? 3 : (bIsPressed ? 2 : (bIsHighlighted ? 1 : 0));
    DrawSkin(skin, pDC, CentredPicture(skin, rect), frame);
}

void CDARAVisualManager2007::OnDrawRibbonKeyTip(CDC* pDC, CDARABaseRibbonElement* pElement, CRect rect, CString str)
{
    if (!IsStyleUsable() || !m_ctrlRibbonKeyTip.IsValid()) {
        CDARAVisualManager2003::OnDrawRibbonKeyTip(pDC, pElement, rect, str);
        return;
    }
    DrawSkin(m_ctrlRibbonKeyTip, pDC, rect, 0);
    // str is passed by value, so the caller's key tip text keeps its case.
    str.MakeUpper();
    const COLORREF old = pDC->SetTextColor((pElement && pElement->IsDisabled()) ? m_clrRibbonKeyTipTextDisabled
                                                                               : m_clrRibbonKeyTipTextNormal);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(str, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(old);
}

namespace {

// Draws the first image of the strip. With scaling on and a factor other than 1.0, the mark gets a
// rectangle 5 pixels smaller on each side, so 24 by 24 becomes 14 by 14.
void DrawMark(CDARAImageStrip& strip, CDC* pDC, CRect rect)
{
    const CDARAGlobals& g = DARAGlobals();
    if (g.m_bScaleImages && g.m_dblScale != 1.0) {
        rect.DeflateRect(5, 5);
        strip.DrawImageAligned(pDC, rect, 0, 3, 3, CRect(0, 0, 0, 0), 255);
    } else {
        strip.DrawImageAligned(pDC, rect, 0, 1, 1, CRect(0, 0, 0, 0), 255);
    }
}

}  // namespace

// One picture serves all states; the flags and nArg matter only to the 2003 drawing, which also
// steps in when the marker strip is empty.
void CDARAVisualManager2007::OnDrawRibbonCheckMark(CDC* pDC, int nArg, CRect rect, BOOL bHighlighted, BOOL bDisabled)
{
    if (!IsStyleUsable() || m_imgMenuItemMarkerC.GetCount() == 0) {
        CDARAVisualManager2003::OnDrawRibbonCheckMark(pDC, nArg, rect, bHighlighted, bDisabled);
        return;
    }
    DrawMark(m_imgMenuItemMarkerC, pDC, rect);
}

void CDARAVisualManager2007::OnDrawRibbonRadioMark(CDC* pDC, int nArg, CRect rect, BOOL bHighlighted, BOOL bDisabled)
{
    if (!IsStyleUsable() || m_imgMenuItemMarkerR.GetCount() == 0) {
        CDARAVisualManager2003::OnDrawRibbonRadioMark(pDC, nArg, rect, bHighlighted, bDisabled);
        return;
    }
    DrawMark(m_imgMenuItemMarkerR, pDC, rect);
}

COLORREF CDARAVisualManager2007::GetRibbonHyperlinkTextColor(CDARABaseRibbonElement* pHyperLink)
{
    if (!IsStyleUsable() || !pHyperLink || pHyperLink->IsDisabled())
        return CDARAVisualManager2003::GetRibbonHyperlinkTextColor(pHyperLink);
    const BOOL hot = pHyperLink->IsHighlighted();
    COLORREF clr = hot ? m_clrRibbonHyperlinkActive : m_clrRibbonHyperlinkInactive;
    auto* statusBar = DYNAMIC_DOWNCAST(CDARARibbonStatusBar, pHyperLink->m_pRibbonBar);
    // The status bar colours are used only if both are set, so the active and inactive colours
    // come from the same pair. Links in the extended area keep the ordinary pair.
    if (statusBar && !statusBar->IsExtendedElement(pHyperLink) && m_clrRibbonHyperlinkStatusbarActive != (COLORREF)-1 &&
        m_clrRibbonHyperlinkStatusbarInactive != (COLORREF)-1)
        clr = hot ? m_clrRibbonHyperlinkStatusbarActive : m_clrRibbonHyperlinkStatusbarInactive;
    // A colour the style leaves at -1 is replaced by the 2003 one.
    return clr == (COLORREF)-1 ? CDARAVisualManager2003::GetRibbonHyperlinkTextColor(pHyperLink) : clr;
}

void CDARAVisualManager2007::OnDrawDefaultRibbonImage(CDC* pDC, CRect rectImage, BOOL bIsDisabled, BOOL bIsPressed,
                                                      BOOL bIsHighlighted)
{
    if (!IsStyleUsable() || !m_imgRibbonBtnDefaultImage.GetImageWell()) {
        CDARAVisualManager2003::OnDrawDefaultRibbonImage(pDC, rectImage, bIsDisabled, bIsPressed, bIsHighlighted);
        return;
    }
    // Image 1 is the disabled picture and image 0 serves the rest; pressed and highlighted make no
    // difference here.
    m_imgRibbonBtnDefaultImage.DrawImageAligned(pDC, rectImage, bIsDisabled ? 1 : 0, 1, 1, CRect(0, 0, 0, 0), 255);
}

COLORREF CDARAVisualManager2007::GetRibbonStatusBarPaneTextColor(CDARABaseRibbonElement* pPane)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::GetRibbonStatusBarPaneTextColor(pPane);
    // The pane's state plays no part here; OnDrawRibbonStatusBarPane is where hot and disabled
    // panes get other text colours.
    return m_clrStatusBarText;
}
