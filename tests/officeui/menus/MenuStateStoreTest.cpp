// Customized menus kept in temporary files: one file per menu, read from
// the start every time, gone when discarded, and never lost to a save
// that fails.
#include "officeui/toolbars/DARAMenuStateStore.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <gtest/gtest.h>

namespace {

// A button whose archive cannot be written (a full disk, say).
class CFailingButton : public CDARAToolbarButton {
    DECLARE_SERIAL(CFailingButton)
public:
    // DECLARE_SERIAL needs a constructor without arguments, as the class's CreateObject makes the
    // button with it.
    CFailingButton() = default;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            AfxThrowArchiveException(CArchiveException::genericException);
        CDARAToolbarButton::Serialize(ar);
    }
};
IMPLEMENT_SERIAL(CFailingButton, CDARAToolbarButton, 1)

class Bar {
public:
    // A real toolbar window under a popup parent that is never shown, so the store works on a live
    // bar.
    Bar()
    {
        m_parent.CreateEx(0, L"Static", L"", WS_POPUP, CRect(0, 0, 300, 60), nullptr, 0);
        m_bar.Create(&m_parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE801);
    }
    // The child window goes first, then its parent, while both C++ objects are still alive.
    ~Bar()
    {
        m_bar.DestroyWindow();
        m_parent.DestroyWindow();
    }
    CDARAToolBar& operator*() { return m_bar; }
    CDARAToolBar* operator->() { return &m_bar; }
    void Fill(std::initializer_list<UINT> ids)
    {
        m_bar.RemoveAllButtons();
        for (UINT id : ids)
            m_bar.InsertButton(new CDARAToolbarButton(id, -1, L"x"));
    }
    // Gives the command ids in bar order, so comparing the list checks the order as well as the
    // buttons.
    std::vector<UINT> Ids()
    {
        std::vector<UINT> ids;
        for (int i = 0; i < m_bar.GetCount(); ++i)
            ids.push_back(m_bar.GetButton(i)->m_nID);
        return ids;
    }

private:
    CWnd m_parent;
    CDARAToolBar m_bar;
};

BOOL Exists(const CString& name)
{
    return ::GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES;
}

// No menu stands behind this value. The tests use it only as a key to the stored state, so there
// is nothing to destroy.
HMENU Menu()
{
    return reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0x1234));
}

TEST(MenuStateStore, RestoreGivesTheStoredButtonsEveryTime)
{
    CDARAMenuStateStore store;
    Bar bar;
    bar.Fill({10, 11, 12});
    ASSERT_TRUE(store.StoreMenuState(Menu(), *bar));
    const CString name = store.GetFileName(Menu());
    EXPECT_TRUE(Exists(name));
    // The file part starts after the last backslash: a path ending in "\VAV1.tmp" gives "VAV".
    // Without a backslash ReverseFind returns -1, and Mid(0) takes the whole name.
    EXPECT_EQ(name.Mid(name.ReverseFind(L'\\') + 1).Left(3), L"VAV");
    // Other contents first, so a restore that did nothing would show. The second round starts from
    // the three restored buttons, so one that appended would give six ids.
    bar.Fill({99});
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(store.RestoreMenuState(Menu(), *bar));
        EXPECT_EQ(bar.Ids(), (std::vector<UINT>{10, 11, 12}));
    }
    EXPECT_FALSE(CDARAMenuStateStore::s_bSerializing);
    store.DiscardAll();
}

TEST(MenuStateStore, StoringAgainLeavesOneFile)
{
    CDARAMenuStateStore store;
    Bar bar;
    bar.Fill({10});
    ASSERT_TRUE(store.StoreMenuState(Menu(), *bar));
    // Kept as a copy, since storing again gives the menu a new file name and the old file must be
    // gone by then.
    const CString first = store.GetFileName(Menu());
    bar.Fill({20, 21});
    ASSERT_TRUE(store.StoreMenuState(Menu(), *bar));
    const CString second = store.GetFileName(Menu());
    EXPECT_NE(first, second);
    EXPECT_FALSE(Exists(first));
    EXPECT_TRUE(Exists(second));
    ASSERT_TRUE(store.DiscardMenuState(Menu()));
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(store.RestoreMenuState(Menu(), *bar));
    EXPECT_FALSE(store.DiscardMenuState(Menu()));
}

TEST(MenuStateStore, EmptyBarOrFailedSaveKeepsTheEarlierState)
{
    CDARAMenuStateStore store;
    Bar bar;
    bar.Fill({10, 11});
    ASSERT_TRUE(store.StoreMenuState(Menu(), *bar));
    const CString name = store.GetFileName(Menu());

    bar->RemoveAllButtons();
    EXPECT_FALSE(store.StoreMenuState(Menu(), *bar));
    EXPECT_EQ(store.GetFileName(Menu()), name);

    bar.Fill({30});
    // The good button 30 stands before the failing one, so a bar that can be written in part still
    // counts as a failed save.
    bar->InsertButton(new CFailingButton);
    EXPECT_FALSE(store.StoreMenuState(Menu(), *bar));
    // The flag has to be cleared on the way out of the exception too, not only after a save that
    // succeeds.
    EXPECT_FALSE(CDARAMenuStateStore::s_bSerializing);
    EXPECT_EQ(store.GetFileName(Menu()), name);
    EXPECT_TRUE(Exists(name));
    ASSERT_TRUE(store.RestoreMenuState(Menu(), *bar));
    EXPECT_EQ(bar.Ids(), (std::vector<UINT>{10, 11}));
    store.DiscardAll();
    EXPECT_FALSE(Exists(name));
}

}  // namespace
