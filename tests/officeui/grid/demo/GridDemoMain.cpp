// A small program that shows the Office-style grid in its main states, for
// a person to look at and for the screenshot test: the group-by box with one
// column, group rows (one collapsed), rows sorted by name with every kind of
// cell (text, unsigned number, date, colour swatch, check box, hyperlink),
// a selected range with the current cell, the header's sort arrow, and a
// header button (on "Colour", showing that column's sort arrow).
#include "officeui/grid/DARAGridCtrl.h"
#include "officeui/grid/DARAGridItemKinds.h"
#include "officeui/grid/DARAGridRow.h"

#include <commctrl.h>

#include "DemoHost.h"
#include "DemoWindow.h"

namespace {

// A grid with a header button on the "Colour" column.
class DemoGrid : public CDARAGridCtrl {
public:
    BOOL HasHeaderButtons(int nColumn) const override { return nColumn == 4; }
};

struct Entry {
    LPCWSTR kind;
    LPCWSTR name;
    ULONG size;
    double due;
    COLORREF colour;
    BOOL done;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    DemoHost host;
    if (!host.Make(L"office ui grid", 640, 400))
        return 1;
    DemoGrid grid;
    grid.m_showGroupBox = TRUE;
    grid.m_showRowHeader = TRUE;
    grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 400), &host, 1);
    grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    grid.m_colors.groupRows.background = RGB(214, 226, 240);
    grid.m_colors.oddRows.background = RGB(246, 246, 238);
    grid.UpdateColors();
    const LPCWSTR captions[] = {L"Kind", L"Name", L"Size", L"Due", L"Colour", L"Done", L"Link"};
    const int widths[] = {60, 110, 80, 110, 80, 50, 120};
    for (int i = 0; i < 7; ++i)
        grid.InsertColumn(i, captions[i], widths[i]);
    const Entry entries[] = {
        {L"Mail", L"Quarterly report", 3000000000UL, 46085.5, RGB(220, 40, 40), TRUE},
        {L"Mail", L"Agenda", 12000, 46090.25, RGB(40, 160, 60), FALSE},
        {L"Task", L"Migrate archive", 700, 46100.75, RGB(40, 80, 220), FALSE},
        {L"Task", L"Check folders", 65535, 46095.0, RGB(250, 200, 0), TRUE},
        {L"Note", L"Phone numbers", 42, 46080.5, RGB(128, 0, 128), FALSE},
        {L"Mail", L"Budget <draft>", 5, 46110.0, RGB(0, 160, 160), TRUE},
    };
    for (const Entry& e : entries) {
        CDARAGridRow* row = grid.CreateRow(0);
        row->AddItem(new CDARAGridItem(COleVariant(e.kind)));
        row->AddItem(new CDARAGridItem(COleVariant(e.name)));
        COleVariant size;
        size.vt = VT_UI4;
        size.ulVal = e.size;
        auto* sizeItem = new CDARAGridItem(size);
        row->AddItem(sizeItem);
        auto* due = new CDARAGridDateTimeItem;
        due->SetMode(CDARAGridDateTimeItem::ModeDate);
        VARIANT date;
        ::VariantInit(&date);
        date.vt = VT_DATE;
        date.date = e.due;
        due->SetValue(date, FALSE);
        row->AddItem(due);
        auto* colour = new CDARAGridColorItem;
        colour->SetColor(e.colour);
        row->AddItem(colour);
        row->AddItem(new CDARAGridCheckItem(e.done));
        row->AddItem(new CDARAGridURLItem(L"www.example.com", L"http://www.example.com/"));
        grid.AddRow(row, FALSE);
    }
    grid.GetColumnsInfo().SetColumnAlign(2, 1);
    grid.EnableMultipleSort();
    grid.SetSortColumn(1, TRUE);
    grid.SetSortColumn(4, FALSE, TRUE);
    grid.InsertGroupColumn(0, 0);
    grid.RecalcLayout();
    // Collapse the "Note" group (shown first: groups follow the key order).
    for (CDARAGridRow* row : grid.ShownList())
        if (row->IsAutoGroup() && row->GetName().Find(L"Note") >= 0)
            row->Expand(FALSE);
    // A range of two cells in the first mail row, the current one first.
    for (int i = 0; i < grid.GetShownRowCount(FALSE); ++i) {
        CDARAGridRow* row = grid.GetShownRow(i);
        if (!row->IsAutoGroup() && row->GetItem(1)->GetFormattedText() == L"Agenda") {
            grid.SetCurSel(i, 1, 0x20 | 0x80);
            grid.SetCurSel(i, 2, 0x20 | 0x100);
            break;
        }
    }
    grid.SetFocus();
    return uitest::RunDemoLoop();
}
