// The drawing operations of the task panel's base paint manager: the
// classic look and the defaults every theme inherits. Operations with a
// draw flag paint when it is set and only measure otherwise.
#include "cmdbars/taskpanel/TaskPanel.h"

#include "cmdbars/common/DrawUtil.h"

#include <algorithm>

namespace {

void Polyline(CDC* dc, std::initializer_list<POINT> points)
{
    std::vector<POINT> list(points);
    // GDI leaves out the end point of the last segment, so callers pass a point one step beyond
    // the last pixel they want.
    dc->Polyline(list.data(), static_cast<int>(list.size()));
}

void Triangle(CDC* dc, POINT a, POINT b, POINT c, COLORREF color)
{
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, color);
    CBrush brush;
    brush.CreateSolidBrush(color);
    // The outline has the same colour as the fill, so the border pixels belong to the solid shape.
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    POINT points[3] = {a, b, c};
    dc->Polygon(points, 3);
    // The old objects go back before the pen and brush are destroyed, as GDI objects must not be
    // deleted while selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

}  // namespace

void CTKPTaskPanelPaintManager::FillTaskPanel(CDC* dc, CTKPTaskPanel* panel)
{
    CRect client;
    panel->GetClientRect(client);
    // The gradient spans the larger of the two heights. With a client bottom of 300 and a
    // GetMember84 of 500 it runs over 500 pixels, of which the window shows the first 300.
    CRect rect(client.left, 0, client.right, (std::max)(static_cast<int>(client.bottom), panel->GetMember84()));
    CTKPDrawUtil::GradientFillColorSet(dc, rect, m_grcBackground, FALSE, nullptr);
}

// Draws two arrow heads one above the other, each made of two nested lines so that it looks
// thicker. All coordinates are relative to c.
void CTKPTaskPanelPaintManager::DrawChevron(CDC* dc, CPoint c, COLORREF color, BOOL up)
{
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, color);
    CPen* old = dc->SelectObject(&pen);
    const int x = c.x, y = c.y;
    if (up) {
        // The right end is given as x + 4, y - 1 but is not painted. The last pixel is x + 3, y -
        // 2, which mirrors the left end.
        Polyline(dc, {{x - 3, y - 2}, {x, y - 5}, {x + 4, y - 1}});
        Polyline(dc, {{x - 2, y - 2}, {x, y - 4}, {x + 3, y - 1}});
        Polyline(dc, {{x - 3, y + 2}, {x, y - 1}, {x + 4, y + 3}});
        Polyline(dc, {{x - 2, y + 2}, {x, y}, {x + 3, y + 3}});
    } else {
        Polyline(dc, {{x - 3, y - 4}, {x, y - 1}, {x + 4, y - 5}});
        Polyline(dc, {{x - 2, y - 4}, {x, y - 2}, {x + 3, y - 5}});
        Polyline(dc, {{x - 3, y}, {x, y + 3}, {x + 4, y - 1}});
        Polyline(dc, {{x - 2, y}, {x, y + 2}, {x + 3, y - 1}});
    }
    dc->SelectObject(old);
}

int CTKPTaskPanelPaintManager::DrawGroupCaption(CDC* dc, CTKPTaskPanelGroup* group, BOOL draw)
{
    // A hidden caption still takes one pixel, painted below as the top border. With an open right
    // edge it takes none, because DrawGroupClientFace draws the top line itself.
    const int height = group->IsCaptionVisible() ? m_nCaptionHeight : (m_bOpenRightEdge ? 0 : 1);
    if (!draw)
        return height;
    CRect r = group->GetCaptionRect();
    if (r.IsRectEmpty())
        return 0;
    CTKPTaskPanelGroupColors* c = GetGroupColors(group);
    if (group->IsCaptionVisible()) {
        // Saves the clipping region, which the rounded corners change, along with the colours and
        // the background mode.
        int saved = dc->SaveDC();
        if (m_bRoundLeftCorner) {
            // Cuts three pixels out of the corner, two in the top row and one below, so the
            // panel's background stays visible there. This has to happen before the caption is
            // filled.
            dc->ExcludeClipRect(r.left, r.top, r.left + 2, r.top + 1);
            dc->ExcludeClipRect(r.left, r.top + 1, r.left + 1, r.top + 2);
        }
        if (m_bRoundRightCorner) {
            dc->ExcludeClipRect(r.right - 2, r.top, r.right, r.top + 1);
            dc->ExcludeClipRect(r.right - 1, r.top + 1, r.right, r.top + 2);
        }
        // Fills the whole caption first, since the gradient may start further right. With a left
        // edge of 10, a width of 200 and a start of 0.25, the gradient begins at 60.
        dc->FillSolidRect(r, c->grcCaption.m_clrFirst);
        CRect gradient(r.left + static_cast<int>(r.Width() * c->dCaptionGradientStart), r.top, r.right, r.bottom);
        CTKPDrawUtil::GradientFillColorSet(dc, gradient, c->grcCaption, TRUE, nullptr);
        if (group->IsFocused() && group->GetTaskPanel()->IsDrawFocusRect()) {
            CRect focus = r;
            focus.DeflateRect(2, 2);
            DrawFocusRect(dc, focus);
        }
        CFont* oldFont = dc->SelectObject(&m_fntCaption);
        // The space is used up in order: the button takes its part on the right, the icon moves
        // the left edge, and the text gets what remains.
        CRect t = DrawGroupCaptionButton(dc, group, r);
        DrawGroupCaptionIcon(dc, group, t, 1, 13);
        t.bottom += 2;
        dc->SetBkMode(TRANSPARENT);
        COLORREF text = group->IsHot() ? c->clrCaptionTextHot : c->clrCaptionText;
        // Grey for a disabled group wins over the hot colour.
        if (!group->GetEnabled())
            text = SysColor(COLOR_GRAYTEXT);
        // DrawItemCaption sets no colour for groups, so it must be set here, and after
        // DrawFocusRect, which changes the text colour.
        dc->SetTextColor(text);
        DrawItemCaption(dc, group, t, m_nCaptionTextFormat);
        dc->SelectObject(oldFont);
        dc->RestoreDC(saved);
    } else {
        dc->FillSolidRect(r, c->clrClientBorder);
    }
    // The arrow belongs under the caption only when no item shows beneath it. Otherwise
    // DrawGroupItem draws it below the group's last visible item.
    if (group->IsDropHighlighted() && (!group->IsExpanded() || !group->GetItems()->GetFirstVisibleItem()))
        DrawDragArrow(dc, group, r, TRUE);
    return height;
}

// Returns the part of r left over for icon and text. Without a button that is the whole rectangle.
CRect CTKPTaskPanelPaintManager::DrawGroupCaptionButton(CDC* dc, CTKPTaskPanelGroup* group, CRect r)
{
    // A caption narrower than 26 pixels gets no button.
    if (!group->IsExpandable() || r.Width() < 26)
        return r;
    CTKPTaskPanelGroupColors* c = GetGroupColors(group);
    const COLORREF chevron = group->IsHot() ? c->clrCaptionTextHot : c->clrCaptionText;
    const int m = (r.top + r.bottom) / 2;
    switch (m_nExpandButtonStyle) {
    case 1:
        DrawCircularButton(dc, group, r, chevron);
        return CRect(r.left, r.top, r.right - 23, r.bottom);
    case 2: {
        // A box 17 pixels wide and 16 high around the middle line, 6 pixels from the right edge.
        // Only its frame depends on the hot state; the chevron is always drawn.
        CRect b(r.right - 23, m - 8, r.right - 6, m + 8);
        if (group->IsHot())
            dc->Draw3dRect(b, SysColor(COLOR_BTNHIGHLIGHT), SysColor(COLOR_BTNSHADOW));
        DrawChevron(dc, b.CenterPoint(), chevron, group->IsExpanded());
        return CRect(r.left, r.top, r.right - 23, r.bottom);
    }
    case 3: {
        const int x = r.right - 19, y = m + 2;
        // Taken from m_groupNormal and not from this group's own colours, so this triangle looks
        // the same when hot.
        const COLORREF color = m_groupNormal.clrItemText;
        // Points down when expanded and to the right when collapsed.
        if (group->IsExpanded())
            Triangle(dc, {x, y - 2}, {x + 10, y - 2}, {x + 5, y + 3}, color);
        else
            Triangle(dc, {x + 3, y - 5}, {x + 8, y}, {x + 3, y + 5}, color);
        return CRect(r.left, r.top, r.right - 19, r.bottom);
    }
    default: return r;
    }
}

void CTKPTaskPanelPaintManager::DrawGroupClient(CDC* dc, CTKPTaskPanelGroup* group)
{
    CRect r = group->GetClientRect();
    if (r.IsRectEmpty())
        return;
    const int visible = r.Height();
    // The client's full height, but not less than what is visible, so the offset below cannot
    // become negative.
    const int full = (std::max)(group->GetClientHeight(), visible);
    const BOOL animating = group->IsAnimating();
    // During the animation the bottom part of the full picture is shown, so the items seem to
    // slide out from under the caption. With 200 full and 50 visible, rows 150 to 199 are copied.
    const int offset = animating ? full - visible : 0;
    const int height = animating ? full : visible;

    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(dc, r.Width(), height);
    CBitmap* old = memory.SelectObject(&bitmap);
    // Moves the origin so that the face can be painted with the panel's coordinates into a bitmap
    // that starts at zero.
    memory.SetWindowOrg(r.left, r.top);
    // Fades in with the visible share: 50 of 200 pixels gives 50 * 255 / 200 = 63.
    const int alpha = animating && full > 0 ? visible * 255 / full : 255;
    DrawGroupClientFace(&memory, group, CRect(r.left, r.top, r.right, r.top + height));
    // Back to the bitmap's own coordinates, which the copy below uses for its source.
    memory.SetWindowOrg(0, 0);
    // Falls back to a plain copy when blending is unavailable; the animation then slides without
    // fading.
    if (alpha != 255 && m_pfnAlphaBlend) {
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(alpha), 0};
        m_pfnAlphaBlend(dc->GetSafeHdc(), r.left, r.top, r.Width(), visible, memory.GetSafeHdc(), 0, offset,
                        r.Width(), visible, blend);
    } else {
        dc->BitBlt(r.left, r.top, r.Width(), visible, &memory, 0, offset, SRCCOPY);
    }
    // The bitmap must be out of the memory DC before both are destroyed.
    memory.SelectObject(old);
}

void CTKPTaskPanelPaintManager::DrawGroupClientFace(CDC* dc, CTKPTaskPanelGroup* group, CRect r)
{
    CTKPTaskPanelGroupColors* c = GetGroupColors(group);
    dc->FillSolidRect(r, c->grcClient.m_clrSecond);
    group->DrawCaptionImage(dc, r.left, r.top);
    // A collapsed group at rest gets only its background and image. During the animation the
    // border and items are needed even though the group may already count as collapsed.
    if (!group->IsExpanded() && !group->IsAnimating())
        return;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, c->clrClientBorder);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.left, r.bottom - 1);
    // The open form has left, bottom and top lines but none on the right.
    if (m_bOpenRightEdge) {
        dc->LineTo(r.right, r.bottom - 1);
        dc->MoveTo(r.right - 1, r.top);
        dc->LineTo(r.left, r.top);
    } else {
        dc->LineTo(r.right - 1, r.bottom - 1);
        dc->LineTo(r.right - 1, r.top - 1);
    }
    dc->SelectObject(old);
    DrawGroupClientItems(dc, group, r);
}

void CTKPTaskPanelPaintManager::DrawGroupClientItems(CDC* dc, CTKPTaskPanelGroup* group, CRect r)
{
    const int first = group->GetFirstVisibleIndex();
    // Scrolling goes by whole items: everything moves up by the offset of the first visible one,
    // and by nothing when that is item 0.
    const int shift = first == 0 ? 0 : group->GetFirstVisibleOffset();
    for (int i = first; i < group->GetItemCount(); i++) {
        CTKPTaskPanelGroupItem* item = group->GetAt(i);
        if (!item->IsVisible())
            continue;
        CRect rect = item->GetItemRectInGroup();
        // An item at 90 within the group, with a shift of 60 and the client at 100, is drawn at
        // 130.
        rect.OffsetRect(0, r.top - shift);
        item->DrawItem(dc, rect);
    }
}

// Measures and draws with the same margins, icon size and font. A change to one branch has to be
// made in its counterpart too, or text and frame no longer fit the measured rectangle. When
// drawing, the rectangle passed in is returned unchanged.
CRect CTKPTaskPanelPaintManager::DrawGroupItem(CDC* dc, CTKPTaskPanelGroupItem* item, CRect r, BOOL draw)
{
    CTKPTaskPanelGroup* group = item->GetGroup();
    CTKPTaskPanel* panel = item->GetTaskPanel();
    // An item without a group is treated as layout 2, with 16 by 16 icons.
    const int layout = group ? group->GetLayout() : 2;
    const int s = panel ? panel->GetHotTrackStyle() : 1;
    const CSize icon = group ? group->GetItemIconSize() : CSize(16, 16);
    const CRect m = GetItemInnerMargins(item);
    const CRect p = GetItemIconPadding(item);
    const BOOL isLink = item->GetType() == TKP_TPITEM_LINK;
    CTKPImageIcon* picture = item->GetImage(icon.cx);
    // Control items show no image beside their text; above text only links do.
    const BOOL image = picture && (layout == 3 ? isLink : (layout == 1 || item->GetType() != TKP_TPITEM_CONTROL));
    // The branches below shrink r, while the drop arrows at the end need the full item rectangle.
    const CRect original = r;
    CRect result = r;

    // Layout 1 shows the picture alone, and no caption is drawn or measured.
    if (layout == 1) {
        if (draw) {
            CPoint position(r.left + m_rcImageLayoutMargins.left, r.top + m_rcImageLayoutMargins.top);
            if (s != 4) {
                DrawGroupItemFrame(dc, item, r);
                position += GetHighlightOffset(item);
            }
            r.DeflateRect(m.left, m.top, m.right, m.bottom);
            if (image)
                DrawItemImage(dc, item, position, picture, icon);
            if (item->IsFocused() && panel && panel->IsDrawFocusRect())
                DrawFocusRect(dc, r);
        } else {
            const int w = icon.cx + m.left + m.right;
            const int c = (r.left + r.right) / 2;
            // Centred in the space given: a 32 pixel icon with margins of 4 and 4 is 40 wide, so
            // around a centre of 100 it runs from 80 to 120.
            result = CRect(c - w / 2, r.top, c - w / 2 + w, r.top + icon.cy + m.top + m.bottom);
        }
    } else {
        CFont* font;
        if (item->IsHot() && s == 1)
            font = item->IsBold() ? &m_fntItemBoldUnderline : &m_fntItemUnderline;
        else
            font = item->IsBold() ? &m_fntItemBold : &m_fntItem;
        // A font that was not created is skipped, so the DC keeps its current one and nothing is
        // restored at the end.
        CFont* oldFont = font->GetSafeHandle() ? dc->SelectObject(font) : nullptr;
        if (layout == 3) {
            if (draw) {
                // Style 3 frames the whole item, while style 2 further down frames only the
                // picture.
                if (s == 3)
                    DrawGroupItemFrame(dc, item, r);
                r.DeflateRect(m.left, m.top, m.right, m.bottom);
                CRect t = r;
                if (s == 3)
                    t.OffsetRect(GetHighlightOffset(item));
                if (isLink && image) {
                    CPoint position((r.right - icon.cx + r.left + 1) / 2, r.top);
                    if (s == 2)
                        DrawGroupItemFrame(dc, item,
                                           CRect(position.x - 2, position.y - 2, position.x + icon.cx + 2,
                                                 position.y + icon.cy + 2));
                    if (s == 2 || s == 3)
                        position += GetHighlightOffset(item);
                    DrawItemImage(dc, item, position, picture, icon);
                }
                // Depends on the link type, not on the image, so a link without a picture keeps
                // the empty space above its text. The measuring branch adds the same height.
                if (isLink)
                    t.top += icon.cy + 3;
                DrawItemCaption(dc, item, t, m_nItemTextFormat | DT_CENTER);
                if (item->IsFocused() && panel && panel->IsDrawFocusRect())
                    DrawFocusRect(dc, r);
            } else {
                // Starts with no height; DT_CALCRECT extends it to fit the caption. Without any
                // width the text is not measured and the height stays zero.
                CRect t(r.left + m.left, r.top, r.right, r.top);
                if (t.Width() > 0)
                    dc->DrawText(item->GetCaption(), -1, t, m_nItemTextFormat | DT_CALCRECT);
                int h = t.Height() + (isLink ? icon.cy + 3 : 0);
                int w = t.Width();
                if (image)
                    w = (std::max)(w, static_cast<int>(icon.cx + 4));
                w = (std::min)(static_cast<int>(w + m.left + m.right), static_cast<int>(r.Width()));
                // Style 3 takes the full width because its frame surrounds the whole row.
                if (s == 3) {
                    result = CRect(r.left, r.top, r.right, r.top + h + m.top + m.bottom);
                } else {
                    const int c = (r.left + r.right) / 2;
                    // The odd pixel goes to the left: with w = 41 the rectangle runs from c - 21
                    // to c + 20, so the full width is kept.
                    result = CRect(c - (w - w / 2), r.top, c + w / 2, r.top + h + m.top + m.bottom);
                }
            }
        } else {
            if (draw) {
                if (s == 3)
                    DrawGroupItemFrame(dc, item, r);
                r.DeflateRect(m.left, m.top, m.right, m.bottom);
                CRect t = r;
                if (s == 3)
                    t.OffsetRect(GetHighlightOffset(item));
                if (image) {
                    if (s == 2)
                        DrawGroupItemFrame(dc, item,
                                           CRect(r.left - m.left, r.top - m.top, r.left + p.left + p.right + icon.cx + 2,
                                                 r.top + p.top + p.bottom + icon.cy + 2));
                    CPoint position(r.left, r.top);
                    if (s == 2 || s == 3)
                        position += GetHighlightOffset(item);
                    position.Offset(p.left, p.top);
                    DrawItemImage(dc, item, position, picture, icon);
                }
                // A link without a picture is indented as if it had one, so that its text lines up
                // with its neighbours. Line breaks depend on this width, so the measuring branch
                // must use the same indent.
                if (image || isLink)
                    t.left += p.left + p.right + icon.cx + 7;
                if (t.Width() > 0)
                    DrawItemCaption(dc, item, t, m_nItemTextFormat);
                if (item->IsFocused() && panel && panel->IsDrawFocusRect())
                    DrawFocusRect(dc, r);
            } else {
                CRect t(r.left + m.left, r.top, r.right, r.top);
                if (isLink || image)
                    t.left += p.left + p.right + icon.cx + 7;
                if (t.Width() > 0)
                    dc->DrawText(item->GetCaption(), -1, t,
                                 (m_nItemTextFormat & ~(DT_CENTER | DT_VCENTER)) | DT_CALCRECT);
                else
                    t.bottom = t.top;
                int h = t.Height();
                // The row is at least as high as the picture with its padding, even beside a
                // single short line of text.
                if (image)
                    h = (std::max)(h, static_cast<int>(p.top + p.bottom + icon.cy));
                // Outside style 3 the item is only as wide as its text and right margin, but never
                // reaches past r.right.
                const LONG right = s == 3 ? r.right : (std::min)(r.right, static_cast<LONG>(t.right + m.right));
                result = CRect(r.left, r.top, right, r.top + h + m.top + m.bottom);
            }
        }
        if (oldFont)
            dc->SelectObject(oldFont);
    }

    if (draw) {
        // The arrow before an item marks the insertion point. The dragged item itself shows none.
        if (item->IsDropHighlighted() && !item->IsDragged())
            DrawDragArrow(dc, item, original, FALSE);
        // The group as target means appending, so the arrow goes below the last visible item. The
        // caption draws it when there is no such item.
        if (group && group->IsDropHighlighted() && group->GetItems()->GetLastVisibleItem() == item)
            DrawDragArrow(dc, item, original, TRUE);
    }
    return result;
}

void CTKPTaskPanelPaintManager::DrawGroupItemFrame(CDC* dc, CTKPTaskPanelGroupItem* item, CRect r)
{
    const BOOL selected = item->IsSelected(), hot = item->IsHot(), pressed = item->IsPressed();
    // Styles 1 and 2 use a flat fill with a frame; the others fall through to the two-coloured
    // edges below.
    if (m_nHighlightStyle == 1 || m_nHighlightStyle == 2) {
        COLORREF fill;
        // The order of the tests matters. A selected item that is also hot gets the pressed
        // colour, as does one that is hot and pressed. Hot or pressed alone gets the hot colour,
        // and an item in none of these states gets no frame.
        if (selected && !hot && !pressed)
            fill = m_clrHighlightSelected;
        else if (selected && hot && !pressed)
            fill = m_clrHighlightPressed;
        else if (hot && pressed)
            fill = m_clrHighlightPressed;
        else if (hot || pressed)
            fill = m_clrHighlightHot;
        else
            return;
        FillAndFrameRect(dc, r, m_grcHighlightBorder.m_clrFirst, fill);
        return;
    }
    if ((selected && !hot) || (selected && pressed))
        dc->FillSolidRect(r, m_clrHighlightHot);
    // Selected or pushed items and merely hot ones use the same two border colours in swapped
    // places, which turns the edge from one into the other.
    if (selected || (hot && pressed))
        dc->Draw3dRect(r, m_grcHighlightBorder.m_clrFirst, m_grcHighlightBorder.m_clrSecond);
    else if (hot || pressed)
        dc->Draw3dRect(r, m_grcHighlightBorder.m_clrSecond, m_grcHighlightBorder.m_clrFirst);
}

void CTKPTaskPanelPaintManager::DrawItemCaption(CDC* dc, CTKPTaskPanelItem* item, CRect r, UINT format)
{
    // Sets the colours for group items only. For a group the caller, DrawGroupCaption, has already
    // chosen them.
    if (!item->IsGroup()) {
        dc->SetBkMode(TRANSPARENT);
        CTKPTaskPanelGroup* group = static_cast<CTKPTaskPanelGroup*>(item->GetItemGroup());
        CTKPTaskPanelGroupColors* c = GetGroupColors(group);
        const int s = item->GetTaskPanel() ? item->GetTaskPanel()->GetHotTrackStyle() : 1;
        // The light copy, one pixel down and to the right, is drawn first so that the grey text
        // lies over it and looks engraved.
        if (m_bEmbossDisabledText && !item->GetEnabled()) {
            CRect shadow = r;
            shadow.OffsetRect(1, 1);
            dc->SetTextColor(SysColor(COLOR_BTNHIGHLIGHT));
            dc->DrawText(item->GetCaption(), -1, shadow, format);
        }
        COLORREF color;
        const BOOL selected = static_cast<CTKPTaskPanelGroupItem*>(item)->IsSelected();
        // The first match decides, so a disabled link is grey in each style. The hot state changes
        // a link's colour only in styles 1 and 3, and selection only in style 3.
        if (!item->GetEnabled())
            color = SysColor(COLOR_GRAYTEXT);
        else if (item->GetType() == TKP_TPITEM_LINK && s == 1)
            color = item->IsHot() ? c->clrLinkHot : c->clrLink;
        else if (item->GetType() == TKP_TPITEM_LINK && s == 3)
            color = selected || item->IsHot() ? c->clrLinkHighlight : c->clrLink;
        else if (item->GetType() == TKP_TPITEM_LINK)
            color = c->clrLink;
        else
            color = c->clrItemText;
        dc->SetTextColor(color);
    }
    dc->DrawText(item->GetCaption(), -1, r, format);
    // Called while the caption's font is still selected in dc, so the calculation uses the same
    // font as the drawing.
    item->CalcTextRect(dc, r, format);
}

void CTKPTaskPanelPaintManager::DrawItemImage(CDC* dc, CTKPTaskPanelItem* item, CPoint position, CTKPImageIcon* image,
                                              CSize size)
{
    if (!image || !item)
        return;
    CTKPIconHandle* picture;
    // The first match wins: disabled comes before hot or pressed, and these before selected. A
    // selected item under the mouse therefore shows its hot picture.
    if (!item->GetEnabled())
        picture = &image->GetShadowIcon(TRUE);  // the grey form, made on first demand
    else if (item->IsHot() || item->IsPressed())
        picture = &image->GetHotIcon();
    else if (!item->IsGroup() && static_cast<CTKPTaskPanelGroupItem*>(item)->IsSelected())
        picture = &image->GetCheckedIcon();
    else
        picture = &image->GetIcon();
    image->Draw(dc, position, *picture, size.cx, size.cy);
}

BOOL CTKPTaskPanelPaintManager::DrawGroupCaptionIcon(CDC* dc, CTKPTaskPanelGroup* group, CRect& text, int extra,
                                                     int noIconShift)
{
    CTKPTaskPanel* panel = group->GetTaskPanel();
    const CSize icon = panel ? panel->GetLargeIconSize() : CSize(32, 32);
    // An icon is looked up only if the space is wider than the icon, so some room remains for the
    // text.
    CTKPImageIcon* image = text.Width() > icon.cx ? group->GetImage(icon.cx) : nullptr;
    // The size tests also protect the division by the width below. Without a usable icon the text
    // only moves in by noIconShift.
    if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0) {
        text.left += noIconShift;
        return FALSE;
    }
    // Scales to the requested width and keeps the proportions: an image of 48 by 24 at 32 wide
    // becomes 24 * 32 / 48 = 16 high.
    const int h = image->GetHeight() * icon.cx / image->GetWidth();
    const CRect p = GetItemIconPadding(group);
    // Centres the icon unless it would pass the bottom edge; a taller one sticks out at the top.
    // With text from 0 to 25 and h = 32, the lower end is min(12 + 16, 25) = 25, so y is -7 before
    // padding.
    const int y = (std::min)(static_cast<int>((text.top + text.bottom) / 2 + h / 2), static_cast<int>(text.bottom)) - h +
                  p.top - p.bottom;
    // With a null dc nothing is painted, but text.left still moves, so a caller can use this to
    // measure.
    if (dc)
        DrawItemImage(dc, group, CPoint(text.left + p.left, y), image, CSize(icon.cx, h));
    text.left += p.left + p.right + icon.cx + extra;
    return TRUE;
}

void CTKPTaskPanelPaintManager::DrawScrollButton(CDC* dc, CTKPTaskPanelScrollButton* button)
{
    // A disabled button is drawn only when m_bCaptionScrollButtons is set, and then with the
    // engraved arrow at the end.
    if (button->rcButton.IsRectEmpty() || !button->pScrollGroup || (!button->bEnabled && !m_bCaptionScrollButtons))
        return;
    CRect r = button->rcButton;
    if ((m_nHighlightStyle == 1 || m_nHighlightStyle == 2) && !m_bCaptionScrollButtons) {
        // At rest the button takes the client colour of the group it scrolls, so only its frame
        // stands out.
        COLORREF fill = button->bPressed ? m_clrHighlightPressed
                        : button->bHot   ? m_clrHighlightHot
                                         : GetGroupColors(button->pScrollGroup)->grcClient.m_clrSecond;
        FillAndFrameRect(dc, r, m_grcHighlightBorder.m_clrFirst, fill);
    } else {
        dc->FillSolidRect(r, SysColor(COLOR_BTNFACE));
        if (button->bPressed)
            dc->Draw3dRect(r, SysColor(COLOR_BTNSHADOW), SysColor(COLOR_BTNHIGHLIGHT));
        else
            dc->Draw3dRect(r, SysColor(COLOR_BTNHIGHLIGHT), SysColor(COLOR_BTNSHADOW));
    }
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    POINT a, b, c;
    if (button->bScrollUp) {
        // The triangle is 8 pixels wide at its base and 4 high, with its tip at x - 1 for both
        // directions.
        a = {x - 5, y + 1};
        b = {x - 1, y - 3};
        c = {x + 3, y + 1};
    } else {
        a = {x - 5, y - 2};
        b = {x - 1, y + 2};
        c = {x + 3, y - 2};
    }
    if (button->bEnabled) {
        Triangle(dc, a, b, c, RGB(0, 0, 0));
    } else {
        // The light copy must come first: the darker triangle then covers all but its lower right
        // edge, which gives the engraved look.
        Triangle(dc, {a.x + 1, a.y + 1}, {b.x + 1, b.y + 1}, {c.x + 1, c.y + 1}, SysColor(COLOR_BTNHIGHLIGHT));
        Triangle(dc, a, b, c, SysColor(COLOR_BTNSHADOW));
    }
}

void CTKPTaskPanelPaintManager::DrawDragArrow(CDC* dc, CTKPTaskPanelItem* item, CRect r, BOOL after)
{
    // With inverted highlighting the whole rectangle is marked, and the after argument has no
    // effect.
    if (m_bInvertHighlight) {
        dc->InvertRect(r);
        return;
    }
    int left = r.left, right = r.right;
    CTKPTaskPanel* panel = item->GetTaskPanel();
    CTKPTaskPanelGroup* group = static_cast<CTKPTaskPanelGroup*>(item->GetItemGroup());
    // Item rectangles may be only as wide as their text, so the line is stretched over the group's
    // width instead. Groups, and items in layout 1, keep the width of r.
    if (!item->IsGroup() && panel && group && group->GetLayout() != 1) {
        CRect client;
        panel->GetClientRect(client);
        CRect control = GetControlMargins(panel), outer = GetGroupOuterMargins(group);
        // With a client from 0 to 200, control margins of 12 and no outer margins, the line runs
        // from 14 to 186.
        left = client.left + control.left + outer.left + 2;
        right = client.right - control.right - outer.right - 2;
    }
    const int y = after ? r.bottom : r.top;
    const COLORREF black = RGB(0, 0, 0);
    // A one-pixel line with a small arrow head at each end: columns 7, 5 and 3 pixels high,
    // growing smaller towards the middle and centred on the line.
    dc->FillSolidRect(left, y - 1, right - left, 1, black);
    dc->FillSolidRect(left, y - 4, 1, 7, black);
    dc->FillSolidRect(left + 1, y - 3, 1, 5, black);
    dc->FillSolidRect(left + 2, y - 2, 1, 3, black);
    dc->FillSolidRect(right - 1, y - 4, 1, 7, black);
    dc->FillSolidRect(right - 2, y - 3, 1, 5, black);
    dc->FillSolidRect(right - 3, y - 2, 1, 3, black);
}

void CTKPTaskPanelPaintManager::DrawFocusRect(CDC* dc, CRect r)
{
    // Windows draws the dotted rectangle by XOR, and the DC's colours affect the pattern, so they
    // are fixed to black and white. They stay set afterwards, and callers must choose their text
    // colour again.
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkColor(RGB(255, 255, 255));
    dc->DrawFocusRect(r);
}
