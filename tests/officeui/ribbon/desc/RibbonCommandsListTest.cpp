// The ribbon commands list: what a category and a list of command IDs put
// in it, its texts, commands that cannot be listed twice, and the drawing
// of an entry.
#include "RibbonFixtures.h"
#include "RibbonImages.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonCommandsListBox.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace commandslisttest {

class RibbonCommandsListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0);
        category = bar.AddCategory(L"Home", 0, 0);
        ribbontest::FillStrip(category->m_SmallImages, 16, {RGB(200, 20, 20), RGB(20, 200, 20)});
        CDARARibbonPanel* panel = category->AddPanel(L"Clipboard");
        auto* paste = new CDARARibbonButton(100, L"&Paste", 0);
        paste->AddSubItem(new CDARARibbonButton(101, L"Paste &Special"));
        paste->AddSubItem(new CDARARibbonButton(57617, L"&1 recent.mbox"));
        panel->Add(paste);
        panel->AddSeparator();
        auto* cut = new CDARARibbonButton(102, L"Cu&t", 1);
        cut->SetToolTipText(L"Cut && keep");
        panel->Add(cut);
        panel->Add(new CDARARibbonButton(100, L"Paste again"));
        panel->Add(new CDARARibbonButton(0, L"No command"));
    }
    void TearDown() override { host.DestroyWindow(); }

    std::unique_ptr<CDARARibbonCommandsListBox> MakeList(BOOL separators, BOOL defaultIcons)
    {
        auto list = std::make_unique<CDARARibbonCommandsListBox>(&bar, separators, defaultIcons);
        list->Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, CRect(0, 0, 200, 200),
                     &host, 1);
        return list;
    }
    static std::vector<CString> Texts(const CDARARibbonCommandsListBox& list) { return ribbontest::ListTexts(list); }

    CWnd host;
    CDARARibbonBar bar;
    CDARARibbonCategory* category = nullptr;
};

TEST_F(RibbonCommandsListTest, CategoryCommandsThenTheSeparator)
{
    auto list = MakeList(TRUE, FALSE);
    list->FillFromCategory(category);
    // A row of the same command stands for it only when it has no menu: "Paste" opens one,
    // so "Paste again" gets its own row. The panel's own button follows its commands, so
    // that the whole panel can be put on the quick access toolbar.
    const std::vector<CString> expected = {L"Paste",       L"Paste Special", L"Cut & keep",
                                           L"Paste again", L"Clipboard",     L" ----------"};
    EXPECT_EQ(Texts(*list), expected);
    EXPECT_EQ(list->GetCommand(0)->m_nID, 100u);
    EXPECT_EQ(list->GetCommand(4), &category->GetPanel(0)->GetDefaultButton());
    EXPECT_EQ(list->GetCommand(5), list->GetSeparator());
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(list->GetTextOffset(), 18);
    EXPECT_EQ(list->GetCommandIndex(102), 2);
    EXPECT_EQ(list->GetCommandIndex(57617), -1);

    auto noSeparator = MakeList(FALSE, FALSE);
    noSeparator->FillFromCategory(category);
    EXPECT_EQ(noSeparator->GetCount(), 5);
    EXPECT_EQ(noSeparator->GetSeparator(), nullptr);
}

TEST_F(RibbonCommandsListTest, EachKindOfElementListsWhatItStandsFor)
{
    // A group's members each have their row; a label and a caption button
    // none; a button whose items act as one with it lists only itself.
    CDARARibbonPanel* panel = category->AddPanel(L"Font");
    auto* group = new CDARARibbonButtonsGroup;
    group->AddButton(new CDARARibbonButton(201, L"&Bold"));
    group->AddButton(new CDARARibbonButton(202, L"&Italic"));
    panel->Add(group);
    auto* label = new CDARARibbonLabel(L"Size");
    label->m_nID = 203;
    panel->Add(label);
    auto* unit = new CDARARibbonButton(204, L"Colour");
    unit->AddSubItem(new CDARARibbonButton(205, L"Red"));
    unit->m_bSubItemsAsUnit = TRUE;
    panel->Add(unit);
    auto* split = new CDARARibbonButton(206, L"Align");
    split->AddSubItem(new CDARARibbonButton(207, L"Left"));
    panel->Add(split);
    CDARARibbonCaptionButton close(SC_CLOSE);
    auto list = MakeList(FALSE, FALSE);
    // The panel's own members, as a category's panels hold them.
    CDARARibbonElementArray elements;
    for (int i = 0; i < panel->GetCount(); ++i)
        elements.Add(panel->GetElement(i));
    elements.Add(&close);
    list->FillFromArray(elements, TRUE, FALSE);
    const std::vector<CString> expected = {L"Bold", L"Italic", L"Colour", L"Align", L"Left"};
    std::string shown;
    for (const CString& text : Texts(*list))
        for (int i = 0; i < text.GetLength(); ++i)
            shown += static_cast<char>(text[i]);
    EXPECT_EQ(Texts(*list), expected) << shown;
    EXPECT_EQ(list->GetCommandIndex(203), -1);
    EXPECT_EQ(list->GetCommandIndex(205), -1);
    EXPECT_EQ(-1, group->AddToListBox(list.get(), TRUE)) << "already listed";
    CDARARibbonButtonsGroup empty;
    EXPECT_EQ(-1, empty.AddToListBox(list.get(), TRUE));
    CDARARibbonButton fresh(208, L"Fresh");
    EXPECT_EQ(5, fresh.AddToListBox(list.get(), FALSE));
    EXPECT_EQ(&fresh, list->GetCommand(5));
}

TEST_F(RibbonCommandsListTest, IDsAndAddingCommands)
{
    auto list = MakeList(TRUE, TRUE);
    CList<UINT, UINT> ids;
    for (UINT id : {102u, 0u, 999u, 100u})
        ids.AddTail(id);
    list->FillFromIDs(ids, FALSE);
    const std::vector<CString> expected = {L"Cut & keep", L" ----------", L"Paste"};
    EXPECT_EQ(Texts(*list), expected);

    CDARARibbonElementArray elements;
    category->GetElements(elements);
    EXPECT_FALSE(list->AddCommand(list->GetCommand(2)));  // Paste is listed
    EXPECT_TRUE(list->AddCommand(list->GetSeparator()));  // separators may repeat
    EXPECT_EQ(list->GetCurSel(), 3);
    CDARARibbonButton special(101, L"Paste &Special");
    EXPECT_TRUE(list->AddCommand(&special, FALSE));
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_EQ(list->GetCommandIndex(101), 4);
    list->SetCurSel(4);
    EXPECT_EQ(list->GetSelected(), &special);
    EXPECT_EQ(list->GetCommand(7), nullptr);
}

TEST_F(RibbonCommandsListTest, DrawsTheSelectedEntryWithItsImage)
{
    auto list = MakeList(TRUE, FALSE);
    list->FillFromCategory(category);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(200, 24, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = 0;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = CRect(0, 0, 200, 24);
    dis.itemState = ODS_SELECTED | ODS_FOCUS;
    list->DrawItem(&dis);
    EXPECT_EQ(dc.GetPixel(190, 12), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(dc.GetPixel(9, 12), RGB(200, 20, 20));  // Paste's image, centred in the first 18 pixels
    dis.itemState = 0;
    list->DrawItem(&dis);
    EXPECT_EQ(dc.GetPixel(190, 12), DARAGlobals().m_clrWindow);
    dc.SelectObject(old);

    MEASUREITEMSTRUCT mis{};
    list->MeasureItem(&mis);
    EXPECT_GT(mis.itemHeight, 6u);
}

// Notes how the list asks it to draw its row.
class RowRecordingButton : public CDARARibbonButton {
public:
    explicit RowRecordingButton(UINT nID) : CDARARibbonButton(nID, L"") {}
    void OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                      BOOL bHighlighted) override
    {
        ++m_nCalls;
        m_strText = strText;
        m_nOffset = nTextOffset;
        m_rectRow = rect;
        m_bSelected = bIsSelected;
        m_bHighlighted = bHighlighted;
        m_bDefaultIconInCall = m_bDrawDefaultIcon;
        CDARARibbonButton::OnDrawOnList(pDC, strText, nTextOffset, rect, bIsSelected, bHighlighted);
    }
    int m_nCalls = 0;
    CString m_strText;
    int m_nOffset = -1;
    CRect m_rectRow;
    BOOL m_bSelected = FALSE, m_bHighlighted = FALSE, m_bDefaultIconInCall = FALSE;
};

// Lists the element alone.
void ListAlone(CDARARibbonCommandsListBox& list, CDARABaseRibbonElement& element)
{
    CDARARibbonElementArray elements;
    elements.Add(&element);
    list.FillFromArray(elements, FALSE, FALSE);
}

// Draws row nIndex of the list in the given state.
void DrawRow(CDARARibbonCommandsListBox& list, int nIndex, UINT state, HDC dc)
{
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = nIndex;
    dis.hDC = dc;
    dis.rcItem = CRect(0, 0, 200, 24);
    dis.itemState = state;
    list.DrawItem(&dis);
}

TEST_F(RibbonCommandsListTest, EachRowIsDrawnByItsElement)
{
    for (BOOL defaultIcons : {FALSE, TRUE}) {
        SCOPED_TRACE(defaultIcons ? "list with placeholder icons" : "list without them");
        auto list = MakeList(TRUE, defaultIcons);
        RowRecordingButton button(300);
        button.SetToolTipText(L"Row");
        button.m_bIsDisabled = TRUE;
        ListAlone(*list, button);
        ASSERT_EQ(1, list->GetCount());
        uitest::DibCanvas canvas(200, 24);
        const struct {
            const char* name;
            UINT state;
            BOOL selected, highlighted;
        } cases[] = {
            {"plain", 0, FALSE, FALSE},
            {"selected", ODS_SELECTED, TRUE, FALSE},
            {"selected with the focus", ODS_SELECTED | ODS_FOCUS, TRUE, TRUE},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            button.m_bDrawDefaultIcon = !defaultIcons;
            button.m_nCalls = 0;
            DrawRow(*list, 0, c.state, canvas.Dc());
            ASSERT_EQ(1, button.m_nCalls);
            EXPECT_STREQ(L"Row", (LPCTSTR)button.m_strText);
            EXPECT_EQ(list->GetTextOffset(), button.m_nOffset);
            EXPECT_EQ(CRect(0, 0, 200, 24), button.m_rectRow);
            EXPECT_EQ(c.selected, button.m_bSelected);
            EXPECT_EQ(c.highlighted, button.m_bHighlighted);
            // The list's own setting for the call, the element's after it.
            EXPECT_EQ(defaultIcons, button.m_bDefaultIconInCall);
            EXPECT_EQ(!defaultIcons, button.m_bDrawDefaultIcon);
            EXPECT_TRUE(button.m_bIsDisabled);
        }
    }
}

TEST_F(RibbonCommandsListTest, AButtonWithAMenuEndsItsRowWithAnArrow)
{
    auto list = MakeList(FALSE, FALSE);
    CDARARibbonButton plain(300, L""), withMenu(301, L"");
    withMenu.AddSubItem(new CDARARibbonButton(302, L""));
    for (CDARARibbonButton* button : {&plain, &withMenu}) {
        const bool menu = button == &withMenu;
        SCOPED_TRACE(menu ? "with a menu" : "without one");
        ListAlone(*list, *button);
        ASSERT_EQ(1, list->GetCount());
        uitest::DibCanvas canvas(200, 24);
        DrawRow(*list, 0, 0, canvas.Dc());
        // The square at the row's right end (as wide as the row is high)
        // holds the arrow in the text colour; the rest of the row is blank.
        const COLORREF window = DARAGlobals().m_clrWindow;
        int arrow = 0, elsewhere = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 200; ++x)
                if (canvas.Pixel(x, y) != window)
                    ++(x >= 176 ? arrow : elsewhere);
        EXPECT_EQ(menu, arrow > 0);
        EXPECT_EQ(0, elsewhere);
    }
}

TEST_F(RibbonCommandsListTest, AnEditShowsABoxWithACursorOrADropButton)
{
    auto list = MakeList(FALSE, FALSE);
    // The row is 200 x 24: the box is its right 48 pixels less one all
    // round, the cursor 3 pixels inside that (4 at the bottom).
    const int beamLeft = 156, beamTop = 4, beamBottom = 18, middle = 159;
    std::vector<COLORREF> dropArea[2];
    for (BOOL dropDown : {FALSE, TRUE}) {
        SCOPED_TRACE(dropDown ? "with a drop-down list" : "plain");
        CDARARibbonEdit edit(3001, 60, L"");
        edit.m_bHasDropDownList = dropDown;
        edit.m_bIsDisabled = TRUE;
        edit.m_rect = CRect(5, 5, 65, 25);
        edit.m_rectCommand = CRect(25, 5, 65, 25);
        ListAlone(*list, edit);
        ASSERT_EQ(1, list->GetCount());
        uitest::DibCanvas canvas(200, 24);
        DrawRow(*list, 0, 0, canvas.Dc());
        const COLORREF black = RGB(0, 0, 0);
        EXPECT_EQ(!dropDown, canvas.Pixel(middle, 11) == black);
        EXPECT_EQ(!dropDown, canvas.Pixel(beamLeft, beamTop) == black);
        EXPECT_EQ(!dropDown, canvas.Pixel(beamLeft + 6, beamBottom) == black);
        EXPECT_NE(black, canvas.Pixel(beamLeft + 7, beamTop));
        EXPECT_NE(black, canvas.Pixel(middle, beamBottom + 1));
        // Left of the box the row stays blank.
        EXPECT_EQ(DARAGlobals().m_clrWindow, canvas.Pixel(150, 12));
        for (int y = 3; y < 21; ++y)
            for (int x = 186; x < 197; ++x)
                dropArea[dropDown].push_back(canvas.Pixel(x, y));
        // The element keeps its own place and state.
        EXPECT_EQ(CRect(5, 5, 65, 25), edit.m_rect);
        EXPECT_EQ(CRect(25, 5, 65, 25), edit.m_rectCommand);
        EXPECT_TRUE(edit.m_bIsDisabled);
    }
    EXPECT_NE(dropArea[0], dropArea[1]);  // the drop button is drawn only with a list
}

}  // namespace commandslisttest
