// A small program that shows the same mock frame in each look, side by
// side: the base look, the XP look, the 2003 look and the 2007 look with the
// test style (its description and skins are linked into the program). Each column has a
// toolbar (gripper, a hot, a pressed and a checked button, a separator) and
// a popup menu (frame, label row, highlighted item), and below them the
// docking captions (active, inactive), a caption bar, an Outlook bar caption
// and splitter, a status bar pane, a browse button and calculator keys.
// Beside the browse buttons a horizontal scroll bar (arrows, channel, thumb).
// Under them a tab row (area, active and inactive tab, each then drawn
// whole as a tab at the top of its pages, the second under the mouse) and
// a task pane
// (background, a special group caption and its area, a plain caption).
// Then notebook tabs (the active one first, a second behind it), and at the
// bottom a ribbon strip: an active and a hot category tab over the category
// background, a panel, a hot, a pressed and a checked button, a buttons group
// (its middle button hot) and a split button hot over its arrow. Under the
// ribbon a band of grid and ribbon parts: a closed and an open expand box,
// a column header, a row header and the select-all corner, then a zoom-out
// and a hot zoom-in button, the quick access separator, a context caption
// and a buttons group's frame.
// 640 x 720, no text.
// Run with "--styles MODULE" it shows the 2007 look in each of the style
// module's four styles instead (Blue, Black, Aqua, Silver, left to right).
#include "officeui/controls/DARAScrollBar.h"
#include "officeui/controls/DARATabWnd.h"
#include "officeui/docking/DARAControlBar.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARATasksPane.h"
#include "officeui/ribbon/DARARibbonButtonsGroup.h"
#include "officeui/ribbon/DARARibbonCaptionButtons.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"
#include "BufferedDemoProc.h"
#include "ColumnPerLook.h"
#include "StyleModuleArgument.h"
#include "DemoWindow.h"

namespace {

const COLORREF kBack = RGB(255, 255, 255);
const int kColumn = 160;

// Tabs in the notebook style over a given area, at the top.
class NotebookTabs : public CDARATabWnd {
public:
    explicit NotebookTabs(const CRect& area) : m_area(area) {}
    BOOL IsVS2005Style() const override { return TRUE; }
    BOOL IsTabsOnTop() const override { return TRUE; }
    void GetTabsRect(CRect& rect) const override { rect = m_area; }

private:
    CRect m_area;
};

// Plain tabs at the top of their pages, the second one under the mouse.
class TopTabs : public CDARATabWnd {
public:
    TopTabs() { m_iHighlighted = 1; }
    BOOL IsTabsOnTop() const override { return TRUE; }
};

// A horizontal scroll bar of 16-pixel arrows, its thumb a third along.
void PaintScrollBar(CDC* dc, CDARAVisualManager* look, const CRect& rect)
{
    CDARAScrollBar bar;
    const int arrow = rect.Height();
    const CRect first(rect.left, rect.top, rect.left + arrow, rect.bottom);
    const CRect second(rect.right - arrow, rect.top, rect.right, rect.bottom);
    const CRect channel(first.right, rect.top, second.left, rect.bottom);
    const int thumbLeft = channel.left + channel.Width() / 3;
    const CRect thumb(thumbLeft, rect.top, thumbLeft + 24, rect.bottom);
    look->OnDrawScrollBarArrow(dc, &bar, first, TRUE, FALSE, FALSE, TRUE, FALSE);
    look->OnDrawScrollBarTrack(dc, &bar, CRect(channel.left, rect.top, thumb.left, rect.bottom), TRUE, FALSE, FALSE,
                               TRUE, FALSE);
    look->OnDrawScrollBarTrack(dc, &bar, CRect(thumb.right, rect.top, channel.right, rect.bottom), TRUE, FALSE,
                               FALSE, FALSE, FALSE);
    look->OnDrawScrollBarThumb(dc, &bar, thumb, TRUE, FALSE, FALSE, FALSE);
    look->OnDrawScrollBarArrow(dc, &bar, second, TRUE, FALSE, FALSE, FALSE, FALSE);
}

void DrawButton(CDC* dc, CDARAVisualManager* look, CDARARibbonButton& button)
{
    look->OnFillRibbonButton(dc, &button);
    look->OnDrawRibbonButtonBorder(dc, &button);
}

// The ribbon strip, y 576 to 672.
void PaintRibbon(CDC* dc, CDARAVisualManager* look, int left, int right)
{
    CDARARibbonCategory category, other;
    category.m_Tab.m_pParent = &category;
    other.m_Tab.m_pParent = &other;
    category.m_Tab.m_rect = CRect(left + 4, 576, left + 54, 592);
    other.m_Tab.m_rect = CRect(left + 56, 576, left + 106, 592);
    other.m_Tab.m_bIsHighlighted = TRUE;
    category.m_rect = CRect(left, 591, right, 672);
    look->OnDrawRibbonCategory(dc, &category, category.m_rect);
    look->OnDrawRibbonCategoryTab(dc, &category.m_Tab, TRUE);
    look->OnDrawRibbonCategoryTab(dc, &other.m_Tab, FALSE);

    CDARARibbonPanel panel;
    const CRect panelRect(left + 4, 594, right - 6, 668);
    look->OnDrawRibbonPanel(dc, &panel, panelRect, CRect(panelRect.left, 654, panelRect.right, 668));

    CDARARibbonButton hot, pressed, checked;
    hot.m_rect = CRect(left + 10, 600, left + 40, 620);
    hot.m_bIsHighlighted = TRUE;
    pressed.m_rect = CRect(left + 44, 600, left + 74, 620);
    pressed.m_bIsHighlighted = pressed.m_bIsPressed = TRUE;
    checked.m_rect = CRect(left + 78, 600, left + 108, 620);
    checked.m_bIsChecked = TRUE;
    for (CDARARibbonButton* b : {&hot, &pressed, &checked})
        DrawButton(dc, look, *b);
    // An edit box's interior, idle.
    COLORREF editText = 0, selectionBack = 0, selectionText = 0;
    look->OnFillRibbonEdit(dc, nullptr, CRect(left + 112, 602, right - 6, 618), FALSE, FALSE, FALSE, editText,
                           selectionBack, selectionText);

    CDARARibbonButton group[3];
    const int locations[3] = {2, 4, 3};
    for (int i = 0; i < 3; ++i) {
        group[i].m_rect = CRect(left + 10 + 24 * i, 626, left + 34 + 24 * i, 646);
        group[i].m_Location = locations[i];
        group[i].m_bGroupLayoutFlag = TRUE;
        DrawButton(dc, look, group[i]);
    }
    group[1].m_bIsHighlighted = TRUE;
    DrawButton(dc, look, group[1]);

    CDARARibbonButton split;
    split.m_rect = CRect(right - 50, 626, right - 12, 646);
    split.m_rectCommand = CRect(right - 50, 626, right - 26, 646);
    split.m_rectMenu = CRect(right - 26, 626, right - 12, 646);
    split.m_bIsHighlighted = split.m_bIsMenuAreaHot = TRUE;
    DrawButton(dc, look, split);
}

// Grid and ribbon parts, y 676 to 716.
void PaintGridAndRibbonParts(CDC* dc, CDARAVisualManager* look, int left, int right)
{
    const COLORREF text = DARAGlobals().m_clrBarText;
    look->OnDrawGridExpandBox(dc, CRect(left + 2, 678, left + 13, 689), FALSE, text);
    look->OnDrawGridExpandBox(dc, CRect(left + 16, 678, left + 27, 689), TRUE, text);
    const CRect header(left + 32, 676, left + 80, 692), row(left + 82, 676, left + 100, 692),
        corner(left + 102, 676, left + 120, 692);
    look->OnFillGridHeaderBackground(nullptr, dc, header);
    look->OnDrawGridHeaderItemBorder(nullptr, dc, header, FALSE);
    look->OnFillGridRowHeaderBackground(nullptr, dc, row);
    look->OnDrawGridRowHeaderItemBorder(nullptr, dc, row, FALSE);
    look->OnFillGridSelectAllArea(nullptr, dc, corner, FALSE);
    look->OnDrawGridSelectAllAreaBorder(nullptr, dc, corner, FALSE);

    look->OnDrawRibbonSliderZoomButton(dc, nullptr, CRect(left + 2, 696, left + 20, 714), TRUE, FALSE, FALSE, FALSE);
    look->OnDrawRibbonSliderZoomButton(dc, nullptr, CRect(left + 22, 696, left + 40, 714), FALSE, TRUE, FALSE, FALSE);
    look->OnDrawRibbonQATSeparator(dc, nullptr, CRect(left + 42, 698, left + 48, 714));
    CDARARibbonContextCaption caption;
    caption.m_Color = 4;
    caption.m_rect = CRect(left + 52, 696, left + 100, 714);
    look->OnDrawRibbonCategoryCaption(dc, &caption);
    CDARARibbonButtonsGroup group;
    auto* member = new CDARARibbonButton;
    member->m_bGroupLayoutFlag = TRUE;
    group.AddButton(member);
    look->OnDrawRibbonButtonsGroup(dc, &group, CRect(left + 104, 696, right, 714));
}

void PaintColumn(CDC* dc, CDARAVisualManager* look, int x0)
{
    CDARAToolBar bar;
    bar.m_dwStyle = CBRS_ALIGN_TOP;
    const CRect toolbar(x0 + 8, 10, x0 + kColumn - 8, 44);
    look->OnFillBarBackground(dc, &bar, toolbar, toolbar, FALSE);
    look->OnDrawBarGripper(dc, CRect(toolbar.left + 2, toolbar.top + 2, toolbar.left + 10, toolbar.bottom - 2),
                           TRUE, nullptr);

    CDARAToolbarButton hot, pressed, checked;
    pressed.m_nStyle = 0x20000;
    checked.m_nStyle = DARA_TBBS_CHECKED;
    struct {
        CDARAToolbarButton* button;
        int state;
    } buttons[] = {{&hot, 2}, {&pressed, 1}, {&checked, 1}};
    int x = toolbar.left + 14;
    for (auto& b : buttons) {
        const CRect rect(x, toolbar.top + 5, x + 24, toolbar.bottom - 5);
        look->OnFillCheckedButton(dc, b.button, rect, b.state);
        look->OnDrawButtonBorder(dc, b.button, rect, b.state);
        x += 28;
    }
    look->OnDrawSeparator(dc, nullptr, CRect(x, toolbar.top + 4, x + 8, toolbar.bottom - 4), TRUE);
    look->OnDrawComboDropButton(dc, CRect(x + 12, toolbar.top + 8, x + 26, toolbar.bottom - 8), FALSE, FALSE, TRUE, nullptr);
    // The customize button at the toolbar's end in this column's look, with
    // its arrow (the button itself would draw in the current look): the
    // button's own unless the look drew its marks.
    CDARACustomizeButton customize(1, CString());
    customize.m_pWndParent = &bar;
    const CRect strip(toolbar.right - 11, toolbar.top, toolbar.right, toolbar.bottom);
    customize.m_bDrawMarks = TRUE;
    look->OnFillButtonInterior(dc, &customize, strip, 0);
    if (customize.m_bDrawMarks)
        CDARAMenuGlyphs::DrawGlyphCentred(dc, 0, CDARACustomizeButton::GetMarkRect(strip, TRUE, FALSE), 0, CSize(0, 0));

    // The popup menu; the look's border draws in the menu's own coordinates.
    const CRect menu(x0 + 20, 60, x0 + kColumn - 20, 200);
    CDARAPopupMenuBar menuBar;
    look->OnFillBarBackground(dc, &menuBar, menu, menu, FALSE);
    const CPoint origin = dc->SetViewportOrg(menu.left, menu.top);
    look->OnDrawMenuBorder(dc, nullptr, CRect(0, 0, menu.Width(), menu.Height()));
    look->OnDrawMenuLabel(dc, CRect(2, 4, menu.Width() - 2, 24));
    CDARAToolbarMenuButton item;
    COLORREF text = RGB(0, 0, 0);
    look->OnHighlightMenuItem(dc, &item, CRect(2, 40, menu.Width() - 2, 62), text);
    // A check and a radio mark, a separator and the show-all row.
    look->OnDrawMenuCheck(dc, &item, CRect(4, 66, 24, 86), FALSE, FALSE);
    look->OnDrawMenuCheck(dc, &item, CRect(4, 88, 24, 108), FALSE, TRUE);
    look->OnDrawSeparator(dc, &menuBar, CRect(2, 112, menu.Width() - 2, 114), FALSE);
    look->OnDrawShowAllMenuItems(dc, CRect(2, 118, menu.Width() - 2, 136), 2);
    dc->SetViewportOrg(origin);

    const int left = x0 + 8, right = x0 + kColumn - 8;
    CDARAControlBar dockingBar;
    look->OnFillDockingBarCaption(dc, &dockingBar, TRUE, CRect(left, 210, right, 226), CRect());
    look->OnFillDockingBarCaption(dc, &dockingBar, FALSE, CRect(left, 232, right, 248), CRect());
    look->OnFillCaptionBar(dc, nullptr, CRect(left, 256, right, 276), (COLORREF)-1, FALSE);
    look->OnFillOutlookBarCaption(dc, CRect(left, 282, right, 300), 0);
    CRect splitter(left, 300, right, 311);
    look->OnDrawOutlookBarSplitter(nullptr, dc, &splitter, FALSE);
    look->OnDrawStatusBarPaneBorder(dc, nullptr, CRect(left, 318, right, 336), 0, 0);
    look->OnDrawBrowseButton(dc, CRect(left + 1, 344, left + 21, 364), nullptr, 0, 0);
    look->OnDrawBrowseButton(dc, CRect(left + 31, 344, left + 51, 364), nullptr, 2, 0);
    look->OnDrawCalculatorDisplay(dc, CRect(left, 372, right, 388), L"0", FALSE);
    look->OnDrawCalculatorButton(dc, CRect(left, 392, left + 30, 410), nullptr, 0, 0);
    look->OnDrawCalculatorButton(dc, CRect(left + 36, 392, left + 66, 410), nullptr, 2, 0);

    PaintScrollBar(dc, look, CRect(left + 60, 346, right, 362));

    CDARATabWnd tabs;
    const CRect tabArea(left, 418, right, 440);
    look->OnEraseTabsArea(dc, tabArea, &tabs);
    look->OnFillTab(dc, CRect(left + 4, 420, left + 60, 440), nullptr, 0, TRUE, &tabs);
    look->OnFillTab(dc, CRect(left + 62, 420, left + 118, 440), nullptr, 1, FALSE, &tabs);
    TopTabs topTabs;
    look->OnDrawTab(dc, CRect(left + 4, 420, left + 60, 440), 0, TRUE, &topTabs);
    look->OnDrawTab(dc, CRect(left + 62, 420, left + 118, 440), 1, FALSE, &topTabs);

    look->OnFillTasksPaneArea(dc, CRect(left, 446, right, 534));
    CDARATaskGroupItem special;
    special.m_bIsSpecial = TRUE;
    special.m_rect = CRect(left + 6, 452, right - 6, 472);
    look->OnDrawTasksGroupCaption(dc, &special, FALSE, FALSE, FALSE);
    look->OnFillTasksGroupInterior(dc, CRect(left + 6, 472, right - 6, 496), TRUE);
    look->OnDrawTasksGroupAreaBorder(dc, left + 6, 472, right - 6, 496, TRUE, FALSE);
    CDARATaskGroupItem plain;
    plain.m_rect = CRect(left + 6, 502, right - 6, 522);
    look->OnDrawTasksGroupCaption(dc, &plain, FALSE, FALSE, FALSE);

    NotebookTabs notebook(CRect(left, 540, right, 564));
    look->OnEraseTabsArea(dc, CRect(left, 540, right, 564), &notebook);
    look->OnDrawTab(dc, CRect(left + 50, 542, left + 130, 562), 1, FALSE, &notebook);
    look->OnDrawTab(dc, CRect(left, 542, left + 70, 562), 0, TRUE, &notebook);

    // Check boxes (off, on, hot and indeterminate), a radio button and a
    // slider channel, y 564 to 576.
    look->OnDrawCheckBoxEx(dc, CRect(left + 2, 564, left + 14, 576), 0, FALSE, FALSE, TRUE);
    look->OnDrawCheckBoxEx(dc, CRect(left + 16, 564, left + 28, 576), 1, FALSE, FALSE, TRUE);
    look->OnDrawCheckBoxEx(dc, CRect(left + 30, 564, left + 42, 576), 2, TRUE, FALSE, TRUE);
    look->OnDrawRadioButtonEx(dc, CRect(left + 44, 564, left + 56, 576), TRUE, FALSE, FALSE, TRUE);
    look->OnDrawSliderChannel(dc, nullptr, FALSE, CRect(left + 62, 566, right - 4, 574), FALSE);

    PaintRibbon(dc, look, left, right);
    PaintGridAndRibbonParts(dc, look, left, right);
}

// The style module given on the command line; null for the looks.
HINSTANCE g_styleModule = nullptr;

void PaintColumnPerStyle(CDC* dc)
{
    // The program's current look exists before any style is read: made
    // later, by the first drawing that asks for it, it would reload the
    // system colours over the globals of the style being painted.
    CDARAVisualManager::GetInstance();
    CDARAGlobals& g = DARAGlobals();
    for (int style = 0; style < 4; ++style) {
        g.UpdateSysColors();
        if (!SelectStyleFromModule(g_styleModule, style))
            continue;
        CDARAVisualManager2007 look(TRUE);
        look.RefreshColors();  // making a look does not read its style
        PaintColumn(dc, &look, style * kColumn);
    }
    CDARAVisualManager2007::CleanUpResources();
    g.UpdateSysColors();
}

void Paint(CDC* dc, const CRect& client)
{
    dc->FillSolidRect(&client, kBack);
    if (g_styleModule)
        PaintColumnPerStyle(dc);
    else
        PaintColumnPerLook(dc, kColumn, true, PaintColumn);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    g_styleModule = StyleModuleFromCommandLine();
    HWND hwnd = uitest::MakeDemoWindow(instance, BufferedDemoProc<Paint>,
                                       L"GwOfficeUiLooksDemo", L"office ui looks", 640, 720);
    if (!hwnd)
        return 1;
    return uitest::RunDemoLoop();
}
