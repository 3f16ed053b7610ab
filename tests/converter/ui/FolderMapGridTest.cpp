// Advance Options' folder-name grid on the Office-style grid: the grey read-only description,
// an edit taken or refused by the dialog's handler, and the earlier text back after a refusal.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "AdvanceOptionsDlg.h"
#include "FolderMapGrid.h"
#include "UiHarness.h"
#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"

namespace {

class FolderMapGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_grid.CreateGrid(CWnd::FromHandle(m_host), CRect(0, 0, 480, 200), 400));
    m_grid.ShowRows({{L"Mailbox", L"Mailbox", L"Inbox"}, {L"Projects", L"Projects", L"Projekte"}});
    m_grid.m_onCellEdited = [this](int row, int column, const std::wstring& text) {
      m_asked.push_back(std::to_wstring(row) + L"," + std::to_wstring(column) + L":" + text);
      return text.size() <= 10;
    };
  }
  void TearDown() override {
    if (m_grid.GetSafeHwnd()) m_grid.DestroyWindow();
  }
  // Types into the open cell editor and presses a key there.
  void TypeAndPress(const std::wstring& text, UINT key) {
    CEdit* cell = m_grid.CellEdit();
    ASSERT_NE(cell, nullptr);
    cell->SetWindowText(text.c_str());
    cell->SendMessage(WM_KEYDOWN, key, 0);
    uitest::PumpPending();
  }
  std::wstring Shown(int row, int column) {
    return m_grid.GetRow(row)->GetItem(column)->GetFormattedText().GetString();
  }

  uitest::ScopedWindow m_host{RECT{50, 50, 560, 300}, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN};
  CFolderMapGrid m_grid;
  std::vector<std::wstring> m_asked;
};

TEST_F(FolderMapGridTest, TheDescriptionIsGreyAndReadOnly) {
  EXPECT_FALSE(m_grid.BeginEdit(0, 0));
  EXPECT_EQ(m_grid.CellEdit(), nullptr);
  uitest::DibCanvas canvas(480, 200);
  CDC dc;
  dc.Attach(canvas.Dc());
  m_grid.OnDraw(&dc);
  dc.Detach();
  const CRect description = m_grid.GetRow(1)->GetItem(0)->GetRect();
  const CRect name = m_grid.GetRow(1)->GetItem(1)->GetRect();
  EXPECT_EQ(canvas.Pixel(description.right - 4, description.top + 2), RGB(199, 199, 199));
  EXPECT_NE(canvas.Pixel(name.right - 4, name.top + 2), RGB(199, 199, 199));
}

TEST_F(FolderMapGridTest, AnEditIsTakenRefusedOrDropped) {
  struct Case {
    const wchar_t* typed;
    UINT key;
    const wchar_t* asked;  // null: the handler is not asked
    const wchar_t* shown;
  } cases[] = {
      {L"Archiv", VK_RETURN, L"1,2:Archiv", L"Archiv"},
      {L"far too long a name", VK_RETURN, L"1,2:far too long a name", L"Archiv"},
      {L"Dropped", VK_ESCAPE, nullptr, L"Archiv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    m_asked.clear();
    ASSERT_TRUE(m_grid.BeginEdit(1, 2));
    TypeAndPress(c.typed, c.key);
    EXPECT_EQ(m_grid.CellEdit(), nullptr);
    EXPECT_EQ(m_asked, c.asked ? std::vector<std::wstring>{c.asked} : std::vector<std::wstring>{});
    EXPECT_EQ(Shown(1, 2), c.shown);
    EXPECT_EQ(m_grid.CellText(1, 2), c.shown);
  }
  EXPECT_TRUE(m_grid.SelectRow(1));
  EXPECT_EQ(m_grid.SelectedRow(), 1);
  EXPECT_FALSE(m_grid.SelectRow(2));
}

// The grid selects as the library's grid does: Ctrl and a click add a row to the selection.
TEST_F(FolderMapGridTest, CtrlAndAClickAddARowToTheSelection) {
  auto click = [&](int row, WPARAM keys) {
    const CPoint at = m_grid.GetRow(row)->GetItem(0)->GetRect().CenterPoint();
    m_grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(at.x, at.y));
    m_grid.SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(at.x, at.y));
    uitest::PumpPending();
  };
  click(0, 0);
  click(1, MK_CONTROL);
  EXPECT_TRUE(m_grid.GetRow(0)->IsSelected());
  EXPECT_TRUE(m_grid.GetRow(1)->IsSelected());
}

// In "Advance Options" the grid writes in the grid library's own font (the fixture's grid was
// never given one), not in the dialog's.
TEST_F(FolderMapGridTest, TheDialogsGridWritesInTheLibrarysFont) {
  CConverterSettings settings;
  CFolderMapList extraPairs;
  CDlgAdvanceSettings dialog(CWnd::FromHandle(m_host), settings, extraPairs);
  ASSERT_TRUE(dialog.CreateModeless(CWnd::FromHandle(m_host)));
  ASSERT_TRUE(dialog.m_grid.GetSafeHwnd());
  const auto fontOf = [](CWnd& wnd) { return reinterpret_cast<HFONT>(wnd.SendMessage(WM_GETFONT)); };
  const HFONT library = fontOf(m_grid);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(fontOf(dialog.m_grid), library);
  EXPECT_NE(fontOf(dialog), library);
  dialog.DestroyWindow();
}

}  // namespace
