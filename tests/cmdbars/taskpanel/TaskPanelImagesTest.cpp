// Icons of task panel items and groups and of tabs, taken from the image
// managers of the panel and of the tab window and probed by pixel.
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/taskpanel/TabManager.h"
#include "cmdbars/taskpanel/TaskPanel.h"

#include "HostFrame.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

namespace {

using uitest::DibCanvas;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// An opaque icon of one colour; destroyed with the object.
struct SolidIcon {
    SolidIcon(int width, int height, COLORREF color)
    {
        HDC screen = ::GetDC(nullptr);
        HBITMAP colour = ::CreateCompatibleBitmap(screen, width, height);
        HDC memory = ::CreateCompatibleDC(screen);
        HGDIOBJ old = ::SelectObject(memory, colour);
        RECT all{0, 0, width, height};
        HBRUSH brush = ::CreateSolidBrush(color);
        ::FillRect(memory, &all, brush);
        ::DeleteObject(brush);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
        HBITMAP mask = ::CreateBitmap(width, height, 1, 1, nullptr);
        HDC maskDc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ oldMask = ::SelectObject(maskDc, mask);
        ::PatBlt(maskDc, 0, 0, width, height, BLACKNESS);  // every pixel opaque
        ::SelectObject(maskDc, oldMask);
        ::DeleteDC(maskDc);
        ICONINFO info{TRUE, 0, 0, mask, colour};
        icon = ::CreateIconIndirect(&info);
        ::DeleteObject(mask);
        ::DeleteObject(colour);
    }
    ~SolidIcon() { ::DestroyIcon(icon); }
    HICON icon = nullptr;
};

using taskpaneltest::Frame;

struct IconPanel {
    explicit IconPanel(int theme)
    {
        panel.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 260), CWnd::FromHandle(frame.hwnd), 1);
        panel.SetAnimation(1);
        panel.SetTheme(theme);
        panel.GetImageManager()->SetIcon(CTKPIconHandle(red.icon), 5);
        panel.GetImageManager()->SetIcon(CTKPIconHandle(blue.icon), 7);
        group = panel.AddGroup(0, -1);
        group->SetCaption(L"Group");
        link = group->AddLinkItem(1, 5);
        link->SetCaption(L"Link with icon");
        plain = group->AddLinkItem(2, -1);
        plain->SetCaption(L"Link without");
        panel.Reposition(FALSE);
    }
    void Draw(DibCanvas& canvas)
    {
        CDC dc;
        dc.Attach(canvas.Dc());
        panel.OnDraw(&dc);
        dc.Detach();
    }
    SolidIcon red{16, 16, kRed};
    SolidIcon blue{32, 32, kBlue};
    Frame frame;
    CTKPTaskPanel panel;
    CTKPTaskPanelGroup* group = nullptr;
    CTKPTaskPanelGroupItem* link = nullptr;
    CTKPTaskPanelGroupItem* plain = nullptr;
};

TEST(TaskPanelImages, ItemsFindTheirIconsInThePanelsImageManager)
{
    IconPanel p(2);
    ASSERT_NE(p.link->GetImage(16), nullptr);
    EXPECT_EQ(p.plain->GetImage(16), nullptr);  // no icon index
    EXPECT_EQ(p.group->GetImage(32), nullptr);
    p.group->SetIconIndex(99);                   // an identifier without images
    EXPECT_EQ(p.group->GetImage(32), nullptr);
    p.group->SetIconIndex(7);
    EXPECT_NE(p.group->GetImage(32), nullptr);
    // Every width is asked of the manager, which answers 0 with the icon it has.
    EXPECT_NE(p.link->GetImage(0), nullptr);
    // Only -1 means no icon; any other identifier is looked up.
    p.panel.GetImageManager()->SetIcon(CTKPIconHandle(p.red.icon), static_cast<UINT>(-2));
    p.plain->SetIconIndex(-2);
    EXPECT_NE(p.plain->GetImage(16), nullptr);
}

TEST(TaskPanelImages, AnItemIconIsDrawnLeftOfItsText)
{
    IconPanel p(2);
    DibCanvas canvas(240, 260);
    p.Draw(canvas);
    canvas.SavePng(L"taskpanel-item-icon");
    const CRect item = p.link->GetItemRect();
    const RECT red = canvas.BoundsOfColor(kRed);
    EXPECT_EQ(red.right - red.left, 16);
    EXPECT_EQ(red.bottom - red.top, 16);
    EXPECT_GE(red.left, item.left);
    EXPECT_LE(red.bottom, item.bottom);
    EXPECT_LE(red.right, p.link->GetTextRect().left);  // the text starts after the icon
    // The link without an icon keeps the icon's room, so both texts line up.
    EXPECT_EQ(p.plain->GetTextRect().left, p.link->GetTextRect().left);
    EXPECT_EQ(canvas.CountColor(p.plain->GetItemRect(), kRed), 0);
}

// A disabled item or group shows, where its icon would be, the disabled
// picture of the icon: the one the caller gave the icon, else the grey form
// made from it (each pixel the square root of its luminance, in grey), and
// never the icon itself nor its one-colour shadow.
TEST(TaskPanelImages, ADisabledItemShowsTheGreyFormOfItsIcon)
{
    constexpr COLORREF kGreen = RGB(0, 255, 0);
    constexpr COLORREF kGreyOfRed = RGB(139, 139, 139);  // sqrt(0.299) x 255
    constexpr COLORREF kGreyOfBlue = RGB(86, 86, 86);    // sqrt(0.114) x 255
    SolidIcon given{16, 16, kGreen};
    SolidIcon givenLarge{32, 32, kGreen};
    struct Case {
        const char* what;
        bool group;
        bool givenPicture;
        COLORREF icon;
        COLORREF shown;
        int side;
    } const cases[] = {
        {"an item: the grey form", false, false, kRed, kGreyOfRed, 16},
        {"an item: the caller's disabled picture", false, true, kRed, kGreen, 16},
        {"a group: the grey form", true, false, kBlue, kGreyOfBlue, 32},
        {"a group: the caller's disabled picture", true, true, kBlue, kGreen, 32},
    };
    for (int theme : {0, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", theme " << theme);
            IconPanel p(theme);
            if (c.group) {
                p.group->SetIconIndex(7);
                p.panel.Reposition(FALSE);
            }
            CTKPTaskPanelItem* item = c.group ? static_cast<CTKPTaskPanelItem*>(p.group) : p.link;
            // Where the icon is drawn while the item is enabled.
            DibCanvas enabled(240, 260);
            p.Draw(enabled);
            const CRect at = enabled.BoundsOfColor(c.icon);
            ASSERT_EQ(at.Width(), c.side);
            ASSERT_EQ(at.Height(), c.side);
            CTKPImageIcon* image = item->GetImage(c.side);
            ASSERT_NE(image, nullptr);
            if (c.givenPicture)
                image->SetDisabledIcon(CTKPIconHandle(c.side == 16 ? given.icon : givenLarge.icon));
            item->SetEnabled(FALSE);
            DibCanvas canvas(240, 260);
            p.Draw(canvas);
            EXPECT_EQ(canvas.CountColor(CRect(0, 0, 240, 260), c.icon), 0);
            // Every pixel of the icon (a rounded caption corner may clip a few).
            const int iconPixels = enabled.CountColor(at, c.icon);
            EXPECT_GT(iconPixels, c.side * c.side - 4);
            EXPECT_EQ(canvas.CountColor(at, c.shown), iconPixels);
        }
    }
}

// A group's client picture is drawn at the client's top-left corner, moved
// back by its offset, and only when the list holds exactly one picture.
TEST(TaskPanelImages, AGroupDrawsItsSingleClientPictureAtTheClientCorner)
{
    constexpr COLORREF kGreen = RGB(0, 255, 0);
    SolidIcon green{8, 8, kGreen};
    struct Case {
        CSize offset;
        int pictures;
        bool shown;
    };
    // The classic face and the three themes that fill the client their own
    // way; the offsets keep the picture clear of the client's left border line.
    const Case cases[] = {{{-4, -5}, 1, true}, {{-10, -2}, 1, true}, {{-4, -5}, 2, false}};
    for (int theme : {0, 3, 8, 12}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(theme);
            IconPanel p(theme);
            ASSERT_TRUE(p.group->m_ilCaption.Create(8, 8, ILC_COLOR32 | ILC_MASK, 2, 0));
            for (int i = 0; i < c.pictures; i++)
                p.group->m_ilCaption.Add(green.icon);
            p.group->m_szCaptionImageOffset = c.offset;
            DibCanvas canvas(240, 260);
            p.Draw(canvas);
            const CRect client = p.group->GetClientRect();
            if (!c.shown) {
                EXPECT_EQ(canvas.CountColor(CRect(0, 0, 240, 260), kGreen), 0) << c.pictures;
                continue;
            }
            const RECT at = canvas.BoundsOfColor(kGreen);
            EXPECT_EQ(at.left, client.left - c.offset.cx) << c.offset.cx;
            EXPECT_EQ(at.top, client.top - c.offset.cy) << c.offset.cy;
            EXPECT_EQ(at.right - at.left, 8);  // the items may cover its lower rows
        }
    }
}

TEST(TaskPanelImages, AGroupIconSitsAtTheLeftOfTheCaption)
{
    IconPanel p(2);
    DibCanvas before(240, 260);
    p.Draw(before);
    const int textLeftWithout = p.group->GetTextRect().left;
    p.group->SetIconIndex(7);
    p.panel.Reposition(FALSE);
    DibCanvas canvas(240, 260);
    p.Draw(canvas);
    canvas.SavePng(L"taskpanel-group-icon");
    const RECT blue = canvas.BoundsOfColor(kBlue);
    EXPECT_EQ(blue.right - blue.left, 32);
    EXPECT_GE(blue.left, p.group->GetCaptionRect().left);
    EXPECT_LE(blue.bottom, p.group->GetCaptionRect().bottom);
    // Without an icon the text is moved by 13; with one past the icon.
    EXPECT_GT(p.group->GetTextRect().left, textLeftWithout);
    EXPECT_GE(p.group->GetTextRect().left, blue.right);
}

TEST(TaskPanelImages, ToolboxCaptionsGrowForTallGroupIcons)
{
    IconPanel p(7);
    const int plainHeight = p.group->GetCaptionRect().Height();
    SolidIcon tall(32, 48, kBlue);
    p.panel.GetImageManager()->SetIcon(CTKPIconHandle(tall.icon), 8);
    p.group->SetIconIndex(8);
    p.panel.Reposition(FALSE);
    EXPECT_GE(p.group->GetCaptionRect().Height(), 48);
    EXPECT_GT(p.group->GetCaptionRect().Height(), plainHeight);
    DibCanvas canvas(240, 260);
    p.Draw(canvas);
    canvas.SavePng(L"taskpanel-toolbox-group-icon");
    const RECT blue = canvas.BoundsOfColor(kBlue);
    EXPECT_EQ(blue.bottom - blue.top, 48);
}

TEST(TaskPanelImages, ImagesOnlyLayoutDrawsEveryIcon)
{
    IconPanel p(2);
    p.group->SetLayout(1);
    p.panel.Reposition(FALSE);
    DibCanvas canvas(240, 260);
    p.Draw(canvas);
    EXPECT_EQ(canvas.CountColor(p.link->GetItemRect(), kRed), 16 * 16);
}

TEST(TaskPanelImages, AReplacedImageManagerIsUsedAndTheOldOneReleased)
{
    IconPanel p(2);
    CTKPImageManager* other = new CTKPImageManager;  // the panel takes this reference
    p.panel.SetImageManager(other);
    EXPECT_EQ(p.panel.GetImageManager(), other);
    EXPECT_EQ(p.link->GetImage(16), nullptr);
    p.panel.SetImageManager(nullptr);
    EXPECT_EQ(p.panel.GetImageManager(), CTKPImageManager::Get());
}

// --- Tabs --------------------------------------------------------------------------------------

class CanvasDC : public CDC {
public:
    explicit CanvasDC(DibCanvas& canvas) { Attach(canvas.Dc()); }
    ~CanvasDC() override { Detach(); }
};

struct IconTabs {
    IconTabs()
    {
        tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 120), CWnd::FromHandle(frame.hwnd), 3);
        tabs.GetImageManager()->SetIcon(CTKPIconHandle(red.icon), 11);
        tabs.InsertItem(0, L"HTML", nullptr, 11);
        tabs.InsertItem(1, L"Text", nullptr, -1);
    }
    void Draw(DibCanvas& canvas)
    {
        CanvasDC dc(canvas);
        tabs.GetPaintManager()->DrawTabControl(&tabs, &dc, CRect(0, 0, 300, 120));
    }
    SolidIcon red{16, 16, kRed};
    Frame frame;
    CTKPTabCtrlWnd tabs;
};

TEST(TabImages, ATabWithAnImageDrawsItBesideItsCaption)
{
    IconTabs t;
    CSize size(16, 16);
    EXPECT_TRUE(t.tabs.DrawIcon(nullptr, CPoint(0, 0), t.tabs.GetItem(0), FALSE, &size));
    EXPECT_FALSE(t.tabs.DrawIcon(nullptr, CPoint(0, 0), t.tabs.GetItem(1), FALSE, &size));
    DibCanvas canvas(300, 120);
    t.Draw(canvas);
    canvas.SavePng(L"tab-icon");
    const RECT red = canvas.BoundsOfColor(kRed);
    EXPECT_EQ(red.right - red.left, 16);
    const CRect first = t.tabs.GetItem(0)->m_rcItem;
    EXPECT_GE(red.left, first.left);
    EXPECT_LE(red.right, first.right);
    EXPECT_EQ(canvas.CountColor(t.tabs.GetItem(1)->m_rcItem, kRed), 0);
}

TEST(TabImages, IconsSwitchedOffInThePainterAreNotDrawn)
{
    IconTabs t;
    const int withIcon = t.tabs.GetItem(0)->m_rcItem.Width();
    t.tabs.GetPaintManager()->m_bShowIcons = FALSE;
    t.tabs.Reposition();
    CSize size(16, 16);
    EXPECT_FALSE(t.tabs.DrawIcon(nullptr, CPoint(0, 0), t.tabs.GetItem(0), FALSE, &size));
    EXPECT_LT(t.tabs.GetItem(0)->m_rcItem.Width(), withIcon);
    DibCanvas canvas(300, 120);
    t.Draw(canvas);
    EXPECT_EQ(canvas.CountColor(CRect(0, 0, 300, 120), kRed), 0);
}

}  // namespace
