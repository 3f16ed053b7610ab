// Dialog templates built in memory for the dialog, page and sheet tests.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct TemplateItem {
    std::wstring windowClass;
    DWORD style;
    short x, y, cx, cy;
    WORD id;
    std::wstring text;
};

// A DLGTEMPLATE (dialog units) with the given items; keep the vector alive
// while the dialog is made from it.
inline std::vector<WORD> BuildTemplate(DWORD style, short cx, short cy, const std::vector<TemplateItem>& items,
                                       const std::wstring& title = L"")
{
    std::vector<WORD> t;
    auto dword = [&](DWORD v) {
        t.push_back(LOWORD(v));
        t.push_back(HIWORD(v));
    };
    auto text = [&](const std::wstring& s) {
        for (wchar_t c : s)
            t.push_back(c);
        t.push_back(0);
    };
    dword(style);
    dword(0);
    t.push_back(static_cast<WORD>(items.size()));
    t.push_back(0);
    t.push_back(0);
    t.push_back(static_cast<WORD>(cx));
    t.push_back(static_cast<WORD>(cy));
    t.push_back(0);  // no menu
    t.push_back(0);  // the dialog class
    text(title);
    for (const TemplateItem& item : items) {
        if (t.size() % 2)
            t.push_back(0);  // items start on a DWORD
        dword(item.style | WS_CHILD | WS_VISIBLE);
        dword(0);
        t.push_back(static_cast<WORD>(item.x));
        t.push_back(static_cast<WORD>(item.y));
        t.push_back(static_cast<WORD>(item.cx));
        t.push_back(static_cast<WORD>(item.cy));
        t.push_back(item.id);
        text(item.windowClass);
        text(item.text);
        t.push_back(0);  // no creation data
    }
    return t;
}
