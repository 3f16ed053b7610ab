// Writes a grid's HTML export to a file (UTF-8) for an independent reader:
//   grid_html_export.exe OUTPUT [sorted]
// The grid holds texts with the characters HTML gives a meaning to, an
// empty cell, a number and a caption with them too.
#include "officeui/grid/DARAGridCtrl.h"
#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), L"export host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr);
    auto* grid = new CDARAGridCtrl;
    grid->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1);
    grid->InsertColumn(0, L"Name <first> & \"last\"", 100);
    grid->InsertColumn(1, L"Count", 60);
    grid->InsertColumn(2, L"Note", 100);
    const struct {
        LPCWSTR name;
        long count;
        LPCWSTR note;
    } rows[] = {
        {L"a<b", 3, L"Tom & \"Jerry\""}, {L"plain", 12, L""}, {L"x > y", 7, L"it's <b>bold</b>"},
    };
    for (const auto& r : rows) {
        CDARAGridRow* row = grid->CreateRow(0);
        row->AddItem(new CDARAGridItem(COleVariant(r.name)));
        row->AddItem(new CDARAGridItem(COleVariant(r.count, VT_I4)));
        row->AddItem(new CDARAGridItem(COleVariant(r.note)));
        grid->AddRow(row, FALSE);
    }
    if (argc > 2 && wcscmp(argv[2], L"sorted") == 0)
        grid->SetSortColumn(1, FALSE);
    grid->RecalcLayout();
    CString html;
    grid->ExportToHTML(html);
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, html, html.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, html, html.GetLength(), &utf8[0], bytes, nullptr, nullptr);
    FILE* out = _wfopen(argv[1], L"wb");
    if (!out)
        return 1;
    fwrite(utf8.data(), 1, utf8.size(), out);
    fclose(out);
    grid->DestroyWindow();
    delete grid;
    host.DestroyWindow();
    return 0;
}
