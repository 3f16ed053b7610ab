// Control themes: hosts of one family share a factory and its theme until
// one is given its own; factories tell their hosts of a new theme; hosts
// leave their factory when they go; transparent drawing needs the style.
#include "cmdbars/common/ThemeFramework.h"

#include "ControlHost.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

namespace {

class PlainTheme : public CTKThemeStyle {
public:
    // Counts the calls, so the tests can tell when the framework refreshes a theme.
    void RefreshMetrics() override { ++m_refreshes; }
    int m_refreshes = 0;
};

class PlainFactory : public CTKThemeManagerStyleFactory {
    // Dynamic creation lets the theme manager make the factory from its runtime class alone.
    DECLARE_DYNCREATE(PlainFactory)
public:
    CTKThemeStyle* CreateTheme() override { return new PlainTheme; }
};
IMPLEMENT_DYNCREATE(PlainFactory, CTKThemeManagerStyleFactory)

class Host : public CTKThemeStyleHost {
public:
    // The runtime class names the family: hosts that pass the same one get the same shared
    // factory.
    Host() : CTKThemeStyleHost(RUNTIME_CLASS(PlainFactory)) {}
    void OnThemeChanged() override { ++m_changes; }
    int m_changes = 0;
};

TEST(ThemeFramework, HostsShareTheFamilysThemeUntilOneHasItsOwn)
{
    Host first, second;
    ASSERT_NE(first.GetTheme(), nullptr);
    // Pointer equality shows that the theme is shared, not merely of the same kind.
    EXPECT_EQ(first.GetTheme(), second.GetTheme());
    EXPECT_EQ(first.GetFactory(), CTKThemeManager::Get()->GetSharedFactory(RUNTIME_CLASS(PlainFactory)));
    EXPECT_EQ(static_cast<PlainTheme*>(first.GetTheme())->m_refreshes, 1);

    CTKThemeStyle* shared = second.GetTheme();
    auto* own = new PlainTheme;
    // Setting an own theme refreshes it, links it to the host's factory and notifies this host
    // alone; the second host keeps the shared theme.
    first.SetTheme(own);
    EXPECT_EQ(first.GetTheme(), own);
    EXPECT_TRUE(first.HasOwnTheme());
    EXPECT_EQ(own->m_refreshes, 1);
    EXPECT_EQ(own->m_pFactory, first.GetFactory());
    EXPECT_EQ(second.GetTheme(), shared);
    EXPECT_EQ(first.m_changes, 1);

    first.SetTheme(nullptr);
    EXPECT_EQ(first.GetTheme(), shared);
    EXPECT_FALSE(first.HasOwnTheme());
    EXPECT_EQ(first.m_changes, 2);
    // Dropping a theme that was never the host's own changes nothing.
    second.SetTheme(nullptr);
    EXPECT_EQ(second.m_changes, 0);
}

TEST(ThemeFramework, ANewThemeOfAFactoryReachesEveryHostStillOnIt)
{
    CTKThemeManagerStyleFactory* factory = CTKThemeManager::Get()->GetSharedFactory(RUNTIME_CLASS(PlainFactory));
    Host stays;
    auto* leaving = new Host;
    // A new host goes to the front of the factory's list, so the one made last is found there.
    EXPECT_EQ(factory->GetHosts().front(), leaving);
    delete leaving;
    // A host left in the list after its deletion would be called through a dangling pointer by the
    // SetTheme below.
    for (CTKThemeStyleHost* host : factory->GetHosts())
        EXPECT_NE(host, leaving);
    factory->SetTheme(new PlainTheme);
    EXPECT_EQ(stays.m_changes, 1);
    // A null class names no family, so there is no factory to return.
    EXPECT_EQ(CTKThemeManager::Get()->GetSharedFactory(nullptr), nullptr);
}

TEST(ThemeFramework, TransparentBacksNeedTheStyleAndAParent)
{
    ControlHost host(CRect(0, 0, 200, 100));
    // Both children are plain STATIC windows; the extended style is what decides the outcome.
    CWnd plain, transparent;
    ASSERT_TRUE(plain.Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 30), &host, 1));
    ASSERT_TRUE(transparent.CreateEx(WS_EX_TRANSPARENT, L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(60, 10, 100, 30),
                                     &host, 2));
    PlainTheme theme;
    uitest::DibCanvas canvas(64, 64, RGB(1, 2, 3));
    CDC* dc = CDC::FromHandle(canvas.Dc());
    EXPECT_FALSE(theme.DrawTransparentBack(dc, &plain));
    // The untouched pixel shows that a refused call draws nothing.
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(1, 2, 3));
    EXPECT_TRUE(theme.DrawTransparentBack(dc, &transparent));
    // The theme keeps its picture of the parent's background in this bitmap.
    EXPECT_NE(theme.m_bmpSnapshot.GetSafeHandle(), nullptr);

    CWnd topLevel;
    ASSERT_TRUE(topLevel.CreateEx(WS_EX_TRANSPARENT, L"STATIC", L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // A window without a parent has no background to take, even with the transparent style.
    EXPECT_FALSE(theme.TakeSnapshot(&topLevel));
    EXPECT_FALSE(theme.DrawTransparentBack(dc, nullptr));
    // The popup has no parent to take it down, so the test destroys it itself.
    topLevel.DestroyWindow();
}

}  // namespace
