// The drop-down list of a combo box: the selection kept before the window
// exists, the entries as a list-mode popup with the stored selection
// current, arrow keys and clicks choosing entries for the owner, other keys
// passed to the owner's edit, entries the owner draws itself, and the list
// as a library dialog's open menu for as long as it shows.
#include "officeui/controls/DARADialog.h"
#include "officeui/controls/DARADropDownList.h"

#include "DialogTemplates.h"

#include "MessageRecorder.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const COLORREF kOwnerFill = RGB(0, 160, 90);

// Stands for the combo box's edit: records the keys it is sent.
using KeyRecorder = CMessageRecorder<CWnd, WM_KEYDOWN>;

// Stands for the combo box that opens the list.
class ComboOwner : public CDARADropDownListOwner {
public:
    CWnd* GetDropListEditWnd() const override { return edit; }
    BOOL OnDrawDropListItem(CDC* pDC, int nIndex, CDARAToolbarMenuButton* pItem, BOOL bHighlight) override
    {
        drawn.push_back(nIndex);
        if (bHighlight)
            highlightedDrawn = nIndex;
        if (nIndex != ownDrawnIndex)
            return FALSE;
        pDC->FillSolidRect(&pItem->m_rect, kOwnerFill);
        return TRUE;
    }
    void OnSelectItem(int nIndex) override { selected.push_back(nIndex); }
    void OnHighlightDropListItem(int nIndex) override { highlighted.push_back(nIndex); }

    CWnd* edit = nullptr;
    int ownDrawnIndex = -1;
    int highlightedDrawn = -1;
    std::vector<int> drawn, selected, highlighted;
};

class DropDownList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(50, 50, 350, 350),
                                    nullptr, 0));
        ASSERT_TRUE(m_edit.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 160, 30),
                                    &m_host, 5));
        m_owner.edit = &m_edit;
        m_savedWorkArea = CDARAPopupMenu::s_rectWorkAreaOverride;
        CDARAPopupMenu::s_rectWorkAreaOverride = CRect(0, 0, 800, 600);
    }
    void TearDown() override
    {
        if (m_list && ::IsWindow(m_hwnd))
            m_list->DestroyWindow();
        CDARAPopupMenu::s_rectWorkAreaOverride = m_savedWorkArea;
        m_edit.DestroyWindow();
        m_host.DestroyWindow();
    }
    // A list of four entries with the selection given before it opens.
    void Open(int selection, int itemWidth = -1)
    {
        m_list = new CDARADropDownList(&m_owner);
        for (LPCWSTR text : {L"Arial", L"Courier", L"Tahoma", L"Verdana"})
            m_list->AddString(text);
        m_list->SetCurSel(selection);
        m_list->m_nItemWidth = itemWidth;
        m_list->Track(CPoint(60, 80), &m_edit);
        m_hwnd = m_list->GetSafeHwnd();
        ASSERT_TRUE(::IsWindow(m_hwnd));
    }
    CDARAPopupMenuBar& Bar() { return *m_list->GetMenuBar(); }

    CWnd m_host;
    KeyRecorder m_edit;
    ComboOwner m_owner;
    CDARADropDownList* m_list = nullptr;  // deletes itself with its window
    HWND m_hwnd = nullptr;
    CRect m_savedWorkArea;
};

}  // namespace

TEST(DropDownListAlone, SelectionBeforeTheWindowIsOnlyStored)
{
    CDARADropDownList list;
    list.AddString(L"one");
    list.AddString(L"two");
    EXPECT_EQ(2, list.GetCount());
    EXPECT_EQ(-1, list.GetCurSel());
    EXPECT_EQ(-1, list.SetCurSel(1));
    EXPECT_EQ(1, list.SetCurSel(0));
    EXPECT_EQ(0, list.GetCurSel());
    EXPECT_TRUE(list.CanPassClick());
    ComboOwner owner;
    EXPECT_FALSE(CDARADropDownList(&owner).CanPassClick());
    // Entries are numbered -200, -201, ... as menu commands.
    EXPECT_EQ(2, CDARADropDownList::IndexFromCommand(CDARADropDownList::CommandFromIndex(2)));
    EXPECT_EQ(static_cast<UINT>(-201), CDARADropDownList::CommandFromIndex(1));
}

TEST_F(DropDownList, OpensAsAListOnTheStoredSelection)
{
    Open(2, 220);
    EXPECT_EQ(4, Bar().GetCount());
    EXPECT_TRUE(Bar().m_bListMode);
    EXPECT_EQ(2, Bar().GetHotIndex());
    EXPECT_EQ(2, m_list->GetCurSel());
    EXPECT_EQ(L"Tahoma", std::wstring(Bar().GetButton(2)->m_strText));
    CRect window;
    m_list->GetWindowRect(&window);
    EXPECT_EQ(CPoint(60, 80), window.TopLeft());
    EXPECT_GE(window.Width(), 220);  // at least as wide as the combo box
    // A selection out of range names nothing and changes nothing.
    EXPECT_EQ(-1, m_list->SetCurSel(9));
    EXPECT_EQ(2, m_list->GetCurSel());
    EXPECT_EQ(2, m_list->SetCurSel(0));
    EXPECT_EQ(0, Bar().GetHotIndex());
}

TEST_F(DropDownList, ArrowsMoveTheSelectionAndEnterChoosesIt)
{
    Open(1);
    // Each move is told to the owner.
    for (const auto& [key, expected] : {std::pair<UINT, int>{VK_DOWN, 2}, {VK_DOWN, 3}, {VK_UP, 2}}) {
        m_owner.highlighted.clear();
        m_list->SendMessage(WM_KEYDOWN, key, 1);
        EXPECT_EQ(expected, m_list->GetCurSel());
        ASSERT_FALSE(m_owner.highlighted.empty());
        EXPECT_EQ(expected, m_owner.highlighted.back());
    }
    EXPECT_TRUE(m_edit.m_received.empty());
    m_list->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(std::vector<int>{2}, m_owner.selected);
    EXPECT_FALSE(::IsWindow(m_hwnd));
}

TEST_F(DropDownList, TypedLettersGoToTheComboEdit)
{
    Open(0);
    m_list->SendMessage(WM_KEYDOWN, 'V', 1);
    m_list->SendMessage(WM_KEYDOWN, VK_BACK, 1);
    EXPECT_EQ((std::vector<WPARAM>{'V', VK_BACK}), m_edit.m_received);
    EXPECT_EQ(0, m_list->GetCurSel());
    EXPECT_TRUE(::IsWindow(m_hwnd));
    EXPECT_TRUE(m_owner.selected.empty());
}

TEST_F(DropDownList, ClickChoosesTheEntryUnderTheMouse)
{
    Open(0);
    const CPoint p = Bar().GetButton(3)->m_rect.CenterPoint();
    Bar().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    Bar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    Bar().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    uitest::PumpUntil([&] { return !::IsWindow(m_hwnd); }, 2000);
    EXPECT_EQ(std::vector<int>{3}, m_owner.selected);
    EXPECT_FALSE(::IsWindow(m_hwnd));
}

TEST_F(DropDownList, OwnerDrawsTheEntriesItWants)
{
    m_owner.ownDrawnIndex = 1;
    Open(3);
    // Opening paints every entry through the owner, the selected one highlighted.
    for (int index = 0; index < 4; ++index)
        EXPECT_NE(m_owner.drawn.end(), std::find(m_owner.drawn.begin(), m_owner.drawn.end(), index)) << index;
    EXPECT_EQ(3, m_owner.highlightedDrawn);
    // What the bar paints: the owner's entry in its colour, the others not.
    CRect bar;
    Bar().GetClientRect(&bar);
    uitest::DibCanvas canvas(bar.Width(), bar.Height());
    Bar().DoPaint(CDC::FromHandle(canvas.Dc()));
    const CRect own = Bar().GetButton(1)->m_rect;
    const CRect plain = Bar().GetButton(0)->m_rect;
    EXPECT_EQ(kOwnerFill, canvas.Pixel(own.CenterPoint().x, own.CenterPoint().y));
    EXPECT_EQ(0, canvas.CountColor(plain, kOwnerFill));
}

TEST(DropDownListInDialog, IsTheDialogsOpenMenuWhileItShows)
{
    const std::vector<WORD> dialogTemplate =
        BuildTemplate(WS_POPUP | WS_VISIBLE, 160, 80, {{L"Static", SS_LEFT, 10, 10, 100, 12, 1001, L"combo"}});
    CDARADialog dialog(0u);
    ASSERT_TRUE(dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()), nullptr));
    CWnd* combo = dialog.GetDlgItem(1001);
    ASSERT_NE(nullptr, combo);
    auto* list = new CDARADropDownList;  // deletes itself with its window
    list->AddString(L"one");
    list->Track(CPoint(20, 20), combo);
    const HWND hwnd = list->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(list, CDARADialogLook::GetActiveMenu());
    list->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    uitest::PumpUntil([&] { return !::IsWindow(hwnd); }, 2000);
    ASSERT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(nullptr, CDARADialogLook::GetActiveMenu());
    dialog.DestroyWindow();
}
