// Tab strips in every appearance and layout at fixed sizes: geometry of the
// layouts, colours of the colour sets, shapes probed by pixel; PNGs of each
// appearance at the top and the bottom for review.
#include "../common/FakeSystem.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/taskpanel/TabManager.h"

#include "CanvasDC.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using uitest::DibCanvas;

// A manager laid out and drawn at a fixed size, without a window.
class FixedManager : public CTKPTabManager {
public:
    FixedManager(int appearance, int position, int layout = 0, CRect bounds = CRect(0, 0, 320, 140))
        : m_bounds(bounds)
    {
        m_painter.SetAppearance(appearance);
        m_painter.SetPosition(position);
        m_painter.SetLayout(layout);
    }
    void Reposition() override
    {
        DibCanvas canvas(1, 1);
        CanvasDC dc(canvas);
        m_painter.RepositionTabControl(this, &dc, m_bounds);
    }
    CTKPTabPainter* GetPaintManager() const override { return const_cast<CTKPTabPainter*>(&m_painter); }
    void RedrawControl() override {}
    BOOL DrawIcon(CDC*, CPoint, CTKPTabManagerItem* item, BOOL, CSize*) override { return item ? FALSE : TRUE; }
    void Add(std::initializer_list<const wchar_t*> captions)
    {
        for (const wchar_t* caption : captions)
            AddItem(-1)->SetCaption(caption);
        SetCurSel(0);
    }
    void Draw(DibCanvas& canvas)
    {
        CanvasDC dc(canvas);
        m_painter.DrawTabControl(this, &dc, m_bounds);
    }

private:
    CTKPTabPainter m_painter;
    CRect m_bounds;
};

TEST(TabLooks, EveryAppearanceDrawsAtTopAndBottom)
{
    for (int appearance = 0; appearance <= 9; appearance++) {
        for (int position : {0, 2}) {
            FixedManager manager(appearance, position);
            manager.Add({L"First", L"Second", L"Third"});
            DibCanvas canvas(320, 140, RGB(1, 2, 3));
            manager.Draw(canvas);
            canvas.SavePng(L"tabs-appearance-" + std::to_wstring(appearance) + (position == 0 ? L"-top" : L"-bottom"));
            // Everything is painted: no pixel keeps the canvas colour.
            EXPECT_EQ(canvas.CountColor(CRect(0, 0, 320, 140), RGB(1, 2, 3)), 0) << appearance << " " << position;
            // Tabs lie in the strip, one after the other, none empty.
            for (int i = 0; i < manager.GetItemCount(); i++) {
                CRect r = manager.GetItem(i)->m_rcItem;
                EXPECT_GT(r.Width(), 0) << appearance;
                EXPECT_GT(r.Height(), 0) << appearance;
                if (appearance != 8 && i > 0) {
                    EXPECT_EQ(r.left, manager.GetItem(i - 1)->m_rcItem.right) << appearance;
                }
            }
        }
    }
}

TEST(TabLooks, LayoutsGiveTheirLengths)
{
    struct Case {
        int layout;
        const char* name;
    } cases[] = {{0, "natural"}, {1, "size to fit"}, {2, "fixed"}, {3, "compressed"}, {5, "rotated"}};
    for (const Case& c : cases) {
        FixedManager manager(6, 0, c.layout, CRect(0, 0, 150, 140));
        manager.m_szItem = CSize(55, 18);
        manager.Add({L"One", L"A much longer caption", L"Three"});
        CTKPTabManagerItem* first = manager.GetItem(0);
        CTKPTabManagerItem* second = manager.GetItem(1);
        switch (c.layout) {
        case 0:
            EXPECT_GT(second->m_nLength, first->m_nLength) << c.name;
            EXPECT_EQ(second->m_nLength, second->m_nContentLength) << c.name;
            break;
        case 1: {
            int total = 0;
            for (int i = 0; i < 3; i++)
                total += manager.GetItem(i)->m_nLength;
            const CRect margin = manager.GetPaintManager()->GetAppearanceSet()->GetHeaderMargin();
            EXPECT_LE(total, 150 - margin.left - margin.right) << c.name;
            EXPECT_LT(second->m_nLength, second->m_nContentLength) << c.name;
            EXPECT_FALSE(manager.m_arrNavigateButtons[1]->IsPlaced());
            break;
        }
        case 2:
            EXPECT_EQ(first->m_nLength, 55) << c.name;
            EXPECT_EQ(second->m_nLength, 55) << c.name;
            break;
        case 3:
            // The unselected tabs show an image's room and margins only.
            EXPECT_EQ(second->m_nLength, 16 + 8) << c.name;
            EXPECT_GT(first->m_nLength, 24) << c.name;
            break;
        case 5:
            EXPECT_EQ(first->m_rcItem.Width(), second->m_rcItem.Width()) << c.name;
            EXPECT_GT(second->m_rcItem.Height(), first->m_rcItem.Height()) << c.name;
            break;
        default: break;
        }
    }
}

TEST(TabLooks, TooltipsOnlyForShortenedTabsInModeTwo)
{
    FixedManager manager(6, 0, 1, CRect(0, 0, 150, 140));
    manager.Add({L"One", L"A much longer caption", L"Three"});
    for (int i = 0; i < 3; i++)
        manager.GetItem(i)->m_strTooltip = L"tip";
    CTKPTabManagerItem* shortened = manager.GetItem(1);
    ASSERT_LT(shortened->m_nLength, shortened->m_nContentLength);
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    EXPECT_EQ(manager.PerformToolHitTest(nullptr, shortened, &ti), 1);
    EXPECT_STREQ(ti.lpszText, L"tip");
    free(ti.lpszText);
    EXPECT_EQ(manager.PerformToolHitTest(nullptr, manager.GetItem(0), nullptr), -1);
    manager.GetPaintManager()->m_nToolTipMode = 1;
    EXPECT_EQ(manager.PerformToolHitTest(nullptr, manager.GetItem(0), nullptr), 0);
    manager.GetItem(0)->m_strTooltip = L"";
    EXPECT_EQ(manager.PerformToolHitTest(nullptr, manager.GetItem(0), nullptr), -1);
    manager.GetPaintManager()->m_nToolTipMode = 0;
    EXPECT_EQ(manager.PerformToolHitTest(nullptr, shortened, nullptr), -1);
}

TEST(TabLooks, MultiRowStripsWrapAndJustify)
{
    FixedManager manager(6, 0, 4, CRect(0, 0, 200, 160));
    manager.Add({L"One", L"Second tab", L"Three", L"The fourth one", L"Five", L"Six and more"});
    const auto& rows = manager.m_pRows->rows;
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(manager.GetScrollOffset(), 0);
    EXPECT_FALSE(manager.m_arrNavigateButtons[0]->IsPlaced());
    EXPECT_FALSE(manager.m_arrNavigateButtons[1]->IsPlaced());
    // Every row is stretched to the same right end.
    const int right = manager.GetItem(rows[0].second)->m_rcItem.right;
    for (const auto& row : rows)
        EXPECT_EQ(manager.GetItem(row.second)->m_rcItem.right, right);
    // The selected tab's row lies next to the pages (lowest for a top strip).
    manager.SetCurSel(manager.GetItemCount() - 1);
    CTKPTabManagerItem* selected = manager.GetSelectedItem();
    EXPECT_EQ(selected->m_nRow, 0);
    for (int i = 0; i < manager.GetItemCount(); i++)
        EXPECT_LE(manager.GetItem(i)->m_rcItem.bottom, selected->m_rcItem.bottom);
}

TEST(TabLooks, NaturalStripsScrollWithTheirButtons)
{
    FixedManager manager(6, 0, 0, CRect(0, 0, 150, 140));
    manager.Add({L"One", L"A much longer caption", L"Three", L"Four"});
    CTKPTabNavigateButton* forward = manager.m_arrNavigateButtons[1];
    ASSERT_TRUE(forward->IsPlaced());
    EXPECT_TRUE(forward->m_bEnabled);
    EXPECT_FALSE(manager.m_arrNavigateButtons[0]->m_bEnabled);
    manager.SetCurSel(3);  // kept in view by scrolling
    EXPECT_LT(manager.GetScrollOffset(), 0);
    EXPECT_LE(manager.GetItem(3)->m_rcItem.right, manager.m_rcHeader.right);
    EXPECT_TRUE(manager.m_arrNavigateButtons[0]->m_bEnabled);
    // Tabs under the buttons are not hit.
    CPoint underButton = forward->m_rcButton.CenterPoint();
    EXPECT_EQ(manager.HitTest(underButton), nullptr);
}

TEST(TabLooks, ListStacksTheButtonsAroundThePage)
{
    FixedManager manager(8, 0);
    manager.Add({L"One", L"Two", L"Three"});
    manager.SetCurSel(1);
    const CRect one = manager.GetItem(0)->m_rcItem, two = manager.GetItem(1)->m_rcItem,
                three = manager.GetItem(2)->m_rcItem;
    EXPECT_EQ(two.top, one.bottom);
    EXPECT_EQ(three.bottom, 140);  // at the bottom
    CRect client(0, 0, 320, 140);
    manager.GetPaintManager()->AdjustClientRect(&manager, &client);
    EXPECT_GT(client.top, two.bottom - 1);
    EXPECT_LE(client.bottom, three.top);
}

// In a list too short for every button and a page of a row's height, the
// page below the selected button keeps that row and the buttons after it
// start below the page.
TEST(TabLooks, ListKeepsARowForThePageWhenShort)
{
    FixedManager manager(8, 0, 0, CRect(0, 0, 320, 70));
    manager.Add({L"One", L"Two", L"Three"});
    manager.SetCurSel(1);
    const int h = manager.GetPaintManager()->GetAppearanceSet()->GetRowHeight(&manager);
    ASSERT_LT(70 - h, 1 + 3 * h) << "the control is short of a row for the page";
    const CRect two = manager.GetItem(1)->m_rcItem, three = manager.GetItem(2)->m_rcItem;
    CRect client(0, 0, 320, 70);
    manager.GetPaintManager()->AdjustClientRect(&manager, &client);
    EXPECT_EQ(client.top, two.bottom);
    EXPECT_EQ(client.Height(), h);
    EXPECT_EQ(three.top, two.bottom + h);
    EXPECT_GE(three.top, client.bottom) << "the third button covers the page";
}

// The list's buttons run from one pixel inside the frame on the left to the
// control's right edge; without a frame from edge to edge.
TEST(TabLooks, ListButtonsTakeTheFullWidth)
{
    struct Case {
        int clientFrame;
        int left;
    } cases[] = {{0, 1}, {1, 1}, {2, 0}};
    for (const Case& c : cases) {
        FixedManager manager(8, 0);
        manager.GetPaintManager()->m_nClientFrame = c.clientFrame;
        manager.Add({L"One", L"Two"});
        manager.Reposition();
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(manager.GetItem(i)->m_rcItem.left, c.left) << "frame " << c.clientFrame << " item " << i;
            EXPECT_EQ(manager.GetItem(i)->m_rcItem.right, 320) << "frame " << c.clientFrame << " item " << i;
        }
    }
}

// A manager whose tabs show icons of a size of its own choosing.
class LargeIconManager : public FixedManager {
public:
    LargeIconManager() : FixedManager(0, 0) {}
    BOOL DrawIcon(CDC*, CPoint, CTKPTabManagerItem* item, BOOL, CSize* size) override
    {
        if (!item && size)
            *size = CSize(28, 24);
        return !item;
    }
};

// The row is as tall as the icon size the manager gives, not the painter's.
TEST(TabLooks, RowsGrowToTheManagersIconSize)
{
    LargeIconManager manager;
    manager.Add({L"One", L"Two"});
    manager.Reposition();
    const int h = manager.GetPaintManager()->GetAppearanceSet()->GetRowHeight(&manager);
    EXPECT_EQ(h, 28 + 4);
    EXPECT_EQ(manager.GetItem(0)->m_rcItem.Height(), 28 + 4);
}

// Keeps the last string a metafile draws.
int CALLBACK LastText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM param)
{
    if (record->iType == EMR_EXTTEXTOUTW) {
        auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + t->emrtext.offString);
        reinterpret_cast<std::wstring*>(param)->assign(chars, t->emrtext.nChars);
    }
    return 1;
}

TEST(TabLooks, MiddleEllipsisKeepsHeadAndTail)
{
    DibCanvas canvas(400, 40);
    CanvasDC dc(canvas);
    CFont font;
    font.CreatePointFont(90, L"Tahoma");
    CFont* old = dc.SelectObject(&font);
    const CString text = L"Inbox folder with a long name - archive 2026";
    const int full = dc.GetTextExtent(text).cx;
    // Measured through a metafile so the drawn string can be read back.
    for (int width : {full + 10, full / 2, 5}) {
        CMetaFileDC meta;
        CDC reference;
        reference.Attach(::GetDC(nullptr));
        meta.CreateEnhanced(&reference, nullptr, nullptr, nullptr);
        CFont* previous = meta.SelectObject(&font);
        CTKPTabPainter::DrawTextMiddleEllipsis(&meta, text, CRect(0, 0, width, 20), DT_SINGLELINE | DT_NOPREFIX);
        meta.SelectObject(previous);
        HENHMETAFILE handle = meta.CloseEnhanced();
        ::ReleaseDC(nullptr, reference.Detach());
        std::wstring drawn;
        ::EnumEnhMetaFile(nullptr, handle, &LastText, &drawn, nullptr);
        ::DeleteEnhMetaFile(handle);
        if (width > full) {
            EXPECT_EQ(drawn, std::wstring(text));
        } else if (width == 5) {
            EXPECT_EQ(drawn, L"...");
        } else {
            ASSERT_NE(drawn.find(L"..."), std::wstring::npos);
            EXPECT_EQ(drawn.substr(0, 3), L"Inb");
            EXPECT_EQ(drawn.substr(drawn.size() - 3), L"026");
            EXPECT_LT(drawn.size(), static_cast<size_t>(text.GetLength()));
        }
    }
    dc.SelectObject(old);
}

TEST(TabLooks, ColourSetsFollowTheirCodes)
{
    CTKPTabPainter painter;
    struct Case {
        int code;
        COLORREF header;
    } cases[] = {
        {1, CTKPTabColorSet::Index(15)},
        {2, CTKPTabColorSet::Index(48)},
        {16, CTKPTabColorSet::Index(15)},
    };
    for (const Case& c : cases) {
        if (c.code == 16 && CTKPColorTable::Get().GetSystemTheme() != 0)
            continue;  // an XP scheme has its own header
        painter.SetColor(c.code);
        EXPECT_EQ(painter.GetColor(), c.code);
        EXPECT_EQ(static_cast<COLORREF>(painter.GetColorSet()->m_clrHeaderFace.m_clrFirst), c.header) << c.code;
    }
    // Without an XP scheme, the Office set marks the selected tab with colour 36.
    painter.SetColor(4);
    if (CTKPColorTable::Get().GetSystemTheme() == 0 && !CTKPColorTable::Get().IsThemeColorsDisabled()) {
        EXPECT_EQ(static_cast<COLORREF>(painter.GetColorSet()->m_clrButtonSelected), CTKPTabColorSet::Index(36));
    }
    // Item colours: every tab and the page take the selected item's colour.
    FixedManager manager(6, 0);
    manager.GetPaintManager()->SetUseItemColors(TRUE);
    manager.Add({L"One", L"Two"});
    DibCanvas canvas(320, 140);
    manager.Draw(canvas);
    const COLORREF automatic = manager.GetItem(0)->GetColor();
    EXPECT_EQ(canvas.Pixel(160, 100), automatic);
}

// With only the page-side line of the client frame, a raised-tab page edge
// at the bottom or the right is a dark line with a shadow line inside it; at
// the top or the left it is the single light line.
TEST(TabLooks, PropertyPageEdgeLinesFollowThePosition)
{
    const COLORREF light = CTKPTabColorSet::Index(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = CTKPTabColorSet::Index(COLOR_BTNSHADOW);
    const COLORREF dark = CTKPTabColorSet::Index(COLOR_3DDKSHADOW);
    ASSERT_NE(shadow, dark);
    struct Case {
        int position;
        COLORREF edge, inside;  // the page's outermost line on the strip side, and the one next to it
    } cases[] = {
        {0, light, CTKPTabColorSet::Index(COLOR_BTNFACE)},
        {1, light, CTKPTabColorSet::Index(COLOR_BTNFACE)},
        {2, dark, shadow},
        {3, dark, shadow},
    };
    for (int appearance : {0, 1}) {
        for (const Case& c : cases) {
            FixedManager manager(appearance, c.position);
            manager.GetPaintManager()->m_nClientFrame = 1;
            manager.Add({L"One", L"Two"});
            DibCanvas canvas(320, 140, RGB(1, 2, 3));
            manager.Draw(canvas);
            const CRect client =
                manager.GetPaintManager()->GetAppearanceSet()->GetClientRect(CRect(0, 0, 320, 140), &manager);
            // Probed beyond the last tab, where nothing else is drawn over the edge.
            CPoint edge, inside;
            switch (c.position) {
            case 0: edge = {300, client.top}, inside = {300, client.top + 1}; break;
            case 1: edge = {client.left, 130}, inside = {client.left + 1, 130}; break;
            case 2: edge = {300, client.bottom - 1}, inside = {300, client.bottom - 2}; break;
            default: edge = {client.right - 1, 130}, inside = {client.right - 2, 130}; break;
            }
            EXPECT_EQ(canvas.Pixel(edge.x, edge.y), c.edge) << appearance << " " << c.position;
            EXPECT_EQ(canvas.Pixel(inside.x, inside.y), c.inside) << appearance << " " << c.position;
        }
    }
}

// The full page frame of raised tabs has shadow lines inside its bottom and
// right edges; a colour set without an edge shadow colour draws none.
TEST(TabLooks, PropertyPageInnerLinesNeedAShadowColour)
{
    for (BOOL withShadow : {TRUE, FALSE}) {
        FixedManager manager(0, 0);
        manager.Add({L"One", L"Two"});
        CTKPTabColorSet* colors = manager.GetPaintManager()->GetColorSet();
        if (!withShadow)
            colors->m_clrEdgeShadow = CTKPColorValue();
        const COLORREF page = colors->m_clrButtonSelected;
        const COLORREF expected = withShadow ? CTKPTabColorSet::Index(COLOR_BTNSHADOW) : page;
        ASSERT_NE(CTKPTabColorSet::Index(COLOR_BTNSHADOW), page);
        DibCanvas canvas(320, 140, RGB(1, 2, 3));
        manager.Draw(canvas);
        const CRect client =
            manager.GetPaintManager()->GetAppearanceSet()->GetClientRect(CRect(0, 0, 320, 140), &manager);
        EXPECT_EQ(canvas.Pixel(160, client.bottom - 2), expected) << withShadow;
        EXPECT_EQ(canvas.Pixel(client.right - 2, 100), expected) << withShadow;
        EXPECT_EQ(canvas.Pixel(160, 100), page) << withShadow;
    }
}

// Paints the tabs as the default colour set does but reports no fill
// colour, as a set that paints through the theme does.
class NoFillColorSet : public CTKPTabColorSetDefault {
public:
    COLORREF FillPropertyButton(CDC* dc, CRect rect, CTKPTabManagerItem* item) override
    {
        CTKPTabColorSetDefault::FillPropertyButton(dc, rect, item);
        return CLR_NONE;
    }
};

// The selected raised tab at the bottom grows two more pixels on its outer
// side whether or not its fill reports a colour, so its caption sits in the
// same place.
TEST(TabLooks, SelectedBottomTabsPlaceTheirCaptionAlikeWithoutAFillColour)
{
    DibCanvas filled(320, 140, RGB(1, 2, 3)), unfilled(320, 140, RGB(1, 2, 3));
    CRect tab;
    COLORREF face = 0;
    for (DibCanvas* canvas : {&filled, &unfilled}) {
        FixedManager manager(0, 2);
        if (canvas == &unfilled)
            manager.GetPaintManager()->SetColorSet(new NoFillColorSet);
        manager.Add({L"Caption"});
        tab = manager.GetItem(0)->m_rcItem;
        face = manager.GetPaintManager()->GetColorSet()->m_clrButtonSelected;
        manager.Draw(*canvas);
    }
    // Inside the tab as laid out: clear of its edges and of the page-side line.
    int inked = 0, differing = 0;
    for (int y = tab.top; y < tab.bottom; y++) {
        for (int x = tab.left; x < tab.right; x++) {
            inked += filled.Pixel(x, y) != face;
            differing += filled.Pixel(x, y) != unfilled.Pixel(x, y);
        }
    }
    ASSERT_GT(inked, 0) << "the caption is drawn";
    EXPECT_EQ(differing, 0);
}

}  // namespace

namespace {

// The caption of a tab in a strip on the left, drawn alone onto white.
DibCanvas& DrawLeftCaption(DibCanvas& canvas, const wchar_t* caption, BOOL noPrefix, BOOL middleEllipsis,
                           CRect tab)
{
    FixedManager manager(0, 1);
    manager.Add({caption});
    CTKPTabPainter* painter = manager.GetPaintManager();
    painter->m_bNoPrefix = noPrefix;
    painter->m_bMiddleEllipsis = middleEllipsis;
    CTKPTabManagerItem* item = manager.GetItem(0);
    item->m_nLength = item->m_nContentLength = tab.Height();
    canvas.Fill(RGB(255, 255, 255));
    CanvasDC dc(canvas);
    painter->DrawItemContent(&dc, item, tab, TRUE);
    return canvas;
}

// A manager whose tabs have a 16 x 16 image, drawn as a solid square.
class SquareImageManager : public CTKPTabManager {
public:
    explicit SquareImageManager(int position) { m_painter.SetPosition(position); }
    void Reposition() override {}
    CTKPTabPainter* GetPaintManager() const override { return const_cast<CTKPTabPainter*>(&m_painter); }
    void RedrawControl() override {}
    BOOL DrawIcon(CDC* dc, CPoint point, CTKPTabManagerItem* item, BOOL draw, CSize* size) override
    {
        if (item && draw)
            dc->FillSolidRect(point.x, point.y, size->cx, size->cy, kSquare);
        return TRUE;
    }
    static constexpr COLORREF kSquare = RGB(250, 0, 250);

private:
    CTKPTabPainter m_painter;
};

// A tab's image is drawn only when it is shorter than the room left along
// the tab, across the strip at the top and bottom as down the sides.
TEST(TabLooks, ImagesAreDrawnOnlyWhereTheyFit)
{
    struct Case {
        int position;
        CRect tab;
        bool drawn;
    } cases[] = {
        {0, CRect(10, 10, 60, 40), true},   {0, CRect(10, 10, 30, 40), false},
        {1, CRect(10, 10, 40, 60), true},   {1, CRect(10, 10, 40, 30), false},
    };
    for (const Case& c : cases) {
        SquareImageManager manager(c.position);
        CTKPTabManagerItem* item = manager.AddItem(-1);
        item->SetCaption(L"");
        item->m_nLength = item->m_nContentLength = 0;
        DibCanvas canvas(80, 80, RGB(255, 255, 255));
        {
            CanvasDC dc(canvas);
            manager.GetPaintManager()->DrawItemContent(&dc, item, c.tab, TRUE);
        }
        EXPECT_EQ(canvas.CountColor(CRect(0, 0, 80, 80), SquareImageManager::kSquare) > 0, c.drawn)
            << c.position << " " << c.tab.Width() << "x" << c.tab.Height();
    }
}

TEST(TabLooks, VerticalCaptionsLoseTheirMnemonicsAndEndInEllipses)
{
    // "&File" with prefix processing shows as "File".
    const CRect tab(10, 10, 40, 150);
    DibCanvas marked(60, 200), plain(60, 200);
    DrawLeftCaption(marked, L"&File", FALSE, FALSE, tab);
    DrawLeftCaption(plain, L"File", FALSE, FALSE, tab);
    int differing = 0, inked = 0;
    for (int y = 0; y < 200; y++) {
        for (int x = 0; x < 60; x++) {
            differing += marked.Pixel(x, y) != plain.Pixel(x, y);
            inked += plain.Pixel(x, y) != RGB(255, 255, 255);
        }
    }
    ASSERT_GT(inked, 0) << "the caption is drawn";
    EXPECT_EQ(differing, 0);

    // A caption longer than its tab is shortened, at its end or in its
    // middle, and stays inside the tab.
    const CRect shortTab(10, 10, 40, 70);
    for (BOOL middle : {FALSE, TRUE}) {
        SCOPED_TRACE(middle ? "middle ellipsis" : "end ellipsis");
        DibCanvas canvas(60, 200);
        DrawLeftCaption(canvas, L"A caption much longer than its tab", TRUE, middle, shortTab);
        EXPECT_GT(canvas.CountColor(shortTab, RGB(255, 255, 255)), 0);
        EXPECT_LT(canvas.CountColor(shortTab, RGB(255, 255, 255)), shortTab.Width() * shortTab.Height())
            << "the shortened caption is drawn";
        EXPECT_EQ(canvas.CountColor(CRect(0, shortTab.bottom, 60, 200), RGB(255, 255, 255)), 60 * (200 - shortTab.bottom))
            << "nothing is drawn below the tab";
    }
}

// The mean column of a caption's ink, drawn turned in a tab on the left
// (position 1) or the right (position 3) with the given button margins.
double TurnedCaptionColumn(int position, CRect margins)
{
    FixedManager manager(0, position);
    manager.Add({L"Margins"});
    CTKPTabPainter* painter = manager.GetPaintManager();
    painter->m_rcButtonMargin = margins;
    CTKPTabManagerItem* item = manager.GetItem(0);
    const CRect tab(10, 10, 60, 150);
    item->m_nLength = item->m_nContentLength = tab.Height();
    DibCanvas canvas(80, 200, RGB(255, 255, 255));
    {
        CanvasDC dc(canvas);
        painter->DrawItemContent(&dc, item, tab, TRUE);
    }
    double sum = 0;
    int inked = 0;
    for (int y = 0; y < 200; y++) {
        for (int x = 0; x < 80; x++) {
            if (canvas.Pixel(x, y) != RGB(255, 255, 255)) {
                sum += x;
                inked++;
            }
        }
    }
    EXPECT_GT(inked, 0) << "the caption is drawn";
    return inked ? sum / inked : 0;
}

// A turned caption is centred in what the button margins leave across the
// strip: the outer margin (top for a flat strip) lies on the strip's outer side.
TEST(TabLooks, TurnedCaptionsAreCentredBetweenTheButtonMargins)
{
    struct Case {
        int position;
        CRect margins;
        double shift;  // of the caption's column against no margins
    } cases[] = {
        {1, CRect(0, 12, 0, 0), 6},
        {1, CRect(0, 0, 0, 12), -6},
        {3, CRect(0, 12, 0, 0), -6},
        {3, CRect(0, 0, 0, 12), 6},
    };
    for (const Case& c : cases) {
        const double plain = TurnedCaptionColumn(c.position, CRect(0, 0, 0, 0));
        const double inset = TurnedCaptionColumn(c.position, c.margins);
        EXPECT_NEAR(inset - plain, c.shift, 1.0) << "position " << c.position << " margins " << c.margins.top << "/"
                                                  << c.margins.bottom;
    }
}

}  // namespace

namespace {

TEST(TabLooks, APressedNavigationButtonsSymbolSinksByAPixel)
{
    struct Case {
        int appearance;
        const char* name;
    } cases[] = {{0, "default colours"}, {6, "flat colours"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedManager manager(c.appearance, 0, 0, CRect(0, 0, 120, 60));
        manager.Add({L"A first tab", L"A second tab", L"A third tab", L"A fourth tab"});
        CTKPTabNavigateButton* back = manager.m_arrNavigateButtons[0];
        ASSERT_TRUE(back->IsPlaced());
        back->m_bEnabled = TRUE;
        CTKPTabPainter* painter = manager.GetPaintManager();
        RECT symbol[2];
        for (BOOL pressed : {FALSE, TRUE}) {
            back->m_bPressed = pressed;
            DibCanvas canvas(120, 60, RGB(1, 2, 3));
            CanvasDC dc(canvas);
            back->Draw(&dc);
            // The symbol is drawn in the colour the colour set chose.
            CRect probe(0, 0, 1, 1);
            dc.SetTextColor(RGB(9, 9, 9));
            painter->DrawNavigateButton(&dc, back, probe);
            symbol[pressed] = canvas.BoundsOfColor(dc.GetTextColor());
        }
        ASSERT_LT(symbol[0].left, symbol[0].right);
        EXPECT_EQ(symbol[1].left, symbol[0].left + 1);
        EXPECT_EQ(symbol[1].top, symbol[0].top + 1);
        EXPECT_EQ(symbol[1].right, symbol[0].right + 1);
        EXPECT_EQ(symbol[1].bottom, symbol[0].bottom + 1);
    }
}

// The back button is disabled once the strip is scrolled to its start, while
// the pointer may still rest on it: flat buttons keep their frame then.
TEST(TabLooks, FlatNavigationButtonsFrameTheirHotAndPressedStatesAlsoWhenDisabled)
{
    struct Case {
        BOOL hot, pressed;
        int topLeft, bottomRight;  // colour-table indices of the frame
    } cases[] = {{TRUE, FALSE, 15, 18}, {FALSE, TRUE, 18, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hot ? "hot" : "pressed");
        FixedManager manager(6, 0, 0, CRect(0, 0, 120, 60));
        manager.Add({L"A first tab", L"A second tab", L"A third tab", L"A fourth tab"});
        CTKPTabNavigateButton* back = manager.m_arrNavigateButtons[0];
        ASSERT_TRUE(back->IsPlaced());
        back->m_bEnabled = FALSE;
        back->m_bHot = c.hot;
        back->m_bPressed = c.pressed;
        DibCanvas canvas(120, 60, RGB(1, 2, 3));
        CanvasDC dc(canvas);
        back->Draw(&dc);
        const CRect r = back->m_rcButton;
        EXPECT_EQ(canvas.Pixel(r.left, r.top), CTKPColorTable::Get().GetColor(c.topLeft));
        EXPECT_EQ(canvas.Pixel(r.right - 1, r.bottom - 1), CTKPColorTable::Get().GetColor(c.bottomRight));
    }
}

// The light Office set under the blue scheme: its hot navigation button
// shows the scheme's look, and once theme colours are turned off the
// colour table's fill and frame instead.
TEST(TabLooks, LightOfficeButtonsLeaveTheSchemeLookWhenThemeColoursAreTurnedOff)
{
    {
        FakeSystem system(kLunaPalette);
        system.SetTheme(L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"NormalColor");
        CTKPColorTable::Get().Refresh();
        ASSERT_EQ(CTKPColorTable::Get().GetSystemTheme(), 1);
        const COLORREF fill = CTKPColorTable::Get().GetColor(31), frame = CTKPColorTable::Get().GetColor(32);
        const COLORREF schemeFrame = 0x800000;
        ASSERT_NE(frame, schemeFrame);
        FixedManager manager(0, 0, 0, CRect(0, 0, 120, 60));
        CTKPTabPainter* painter = manager.GetPaintManager();
        painter->SetColor(16);
        manager.Add({L"A first tab", L"A second tab", L"A third tab", L"A fourth tab"});
        CTKPTabNavigateButton* back = manager.m_arrNavigateButtons[0];
        ASSERT_TRUE(back->IsPlaced());
        back->m_bEnabled = TRUE;
        back->m_bHot = TRUE;
        const CRect r = back->m_rcButton;
        for (BOOL off : {FALSE, TRUE}) {
            SCOPED_TRACE(off ? "theme colours off" : "theme colours on");
            painter->SetStyleFlag(off);
            DibCanvas canvas(120, 60, RGB(1, 2, 3));
            CanvasDC dc(canvas);
            back->Draw(&dc);
            EXPECT_EQ(canvas.Pixel(r.left, r.top), off ? frame : schemeFrame);
            EXPECT_EQ(canvas.Pixel(r.left + 1, r.top + 1) == fill, off != FALSE);
        }
    }
    CTKPColorTable::Get().Refresh();
}

}  // namespace

namespace {

TEST(TabLooks, ThemedTabsAtTheSidesAndBottomAreTheUprightPartTurned)
{
    // Positions other than the top draw the themed tab upright, then turn it
    // into place: at the bottom its rows are the top tab's rows reversed.
    FixedManager top(0, 0), bottom(0, 2);
    for (FixedManager* manager : {&top, &bottom}) {
        manager->GetPaintManager()->SetColor(8);
        manager->Add({L"First", L"Second"});
    }
    if (!top.GetPaintManager()->GetColorSet()->IsAppThemed())
        GTEST_SKIP() << "visual styles are off in this prefix";
    CTKPTabManagerItem* upright = top.GetItem(1);
    CTKPTabManagerItem* turned = bottom.GetItem(1);
    ASSERT_EQ(upright->m_rcItem.Size(), turned->m_rcItem.Size());
    DibCanvas a(320, 140, RGB(1, 2, 3)), b(320, 140, RGB(1, 2, 3));
    {
        CanvasDC dc(a);
        top.GetPaintManager()->GetColorSet()->FillPropertyButton(&dc, upright->m_rcItem, upright);
    }
    {
        CanvasDC dc(b);
        bottom.GetPaintManager()->GetColorSet()->FillPropertyButton(&dc, turned->m_rcItem, turned);
    }
    // The upright part drawn at the top is enlarged by a pixel on the left,
    // top and right; the turned one by a pixel left and right and two at
    // the bottom: compare the rows they share, mirrored.
    const CRect ra = upright->m_rcItem, rb = turned->m_rcItem;
    int compared = 0, equal = 0;
    for (int y = 1; y < ra.Height() - 1; y++) {
        for (int x = 0; x < ra.Width(); x++) {
            compared++;
            equal += a.Pixel(ra.left + x, ra.top + y) == b.Pixel(rb.left + x, rb.bottom - y);
        }
    }
    EXPECT_LT(b.CountColor(rb, RGB(1, 2, 3)), rb.Width() * rb.Height()) << "the turned part is drawn";
    EXPECT_GT(equal * 10, compared * 9) << "mostly the same pixels, mirrored";
}

}  // namespace

namespace {

TEST(TabLooks, RoundedTabsLeaveAllFourCornersOfTheirCornerRectangle)
{
    FixedManager manager(2, 0);
    manager.Add({L"First", L"Second"});
    CTKPTabManagerItem* selected = manager.GetSelectedItem();
    ASSERT_NE(selected, nullptr);
    // The corner rectangle: one pixel more on the far side, one toward the page.
    CRect corners = selected->m_rcItem;
    corners.right += 1;
    corners.bottom += 1;
    const COLORREF sentinel = RGB(1, 2, 3);
    DibCanvas canvas(320, 140, sentinel);
    {
        CanvasDC dc(canvas);
        manager.GetPaintManager()->GetAppearanceSet()->DrawSingleButton(&dc, selected);
    }
    const POINT pageSide[] = {{corners.left, corners.bottom - 1}, {corners.right - 1, corners.bottom - 1}};
    for (const POINT& p : pageSide)
        EXPECT_EQ(canvas.Pixel(p.x, p.y), sentinel) << p.x << "," << p.y;
    // The tab itself is drawn just inside them.
    EXPECT_NE(canvas.Pixel(corners.left + 1, corners.bottom - 1), sentinel);
}

TEST(TabLooks, ThemedPropertyPagesKeepRoomForThePanesShadow)
{
    FixedManager plain(0, 0), themed(0, 0);
    themed.GetPaintManager()->SetColor(8);
    if (!themed.GetPaintManager()->GetColorSet()->IsAppThemed())
        GTEST_SKIP() << "visual styles are off in this prefix";
    for (FixedManager* manager : {&plain, &themed})
        manager->Add({L"First", L"Second"});
    const CRect a = plain.m_rcClient, b = themed.m_rcClient;
    EXPECT_EQ(b.left, a.left);
    EXPECT_EQ(b.top, a.top);
    EXPECT_EQ(b.right, a.right - 2);
    EXPECT_EQ(b.bottom, a.bottom - 2);
}

}  // namespace
