// The attachments of an item that come with its MIME source but are not part of it.
//
// GroupWise keeps an internet message as its MIME source ("Mime.822") and lists the files of
// that source as attachments of the item beside it; an attachment added to the item afterwards
// exists only in that list. The engine saves every such attachment next to the item's .eml and
// names them in a list file beside it, which the converter reads to add those the MIME source
// does not carry. The list sits at the .eml's path with ".eml" replaced by ".attachments.txt";
// it is UTF-8, one attachment per line ending with CR LF:
//   "file" TAB saved path TAB the attachment's own name
//   "message" TAB path of the embedded message's .eml TAB its display name
// The name is the last field and holds no line break (it may hold tabs).
#pragma once

#include <string>

inline std::wstring ExtraAttachmentListPath(const std::wstring& emlPath)
{
    const std::wstring ext = L".eml";
    std::wstring base = emlPath;
    if (base.size() >= ext.size()) {
        std::wstring tail = base.substr(base.size() - ext.size());
        for (wchar_t& c : tail)
            if (c >= L'A' && c <= L'Z')
                c = static_cast<wchar_t>(c - L'A' + L'a');
        if (tail == ext)
            base.resize(base.size() - ext.size());
    }
    return base + L".attachments.txt";
}

struct ExtraAttachmentEntry {
    bool isMessage = false;
    std::wstring path;
    std::wstring name;
};

// One line of the list (without its CR LF); false for a line that is none.
inline bool ParseExtraAttachmentLine(const std::wstring& line, ExtraAttachmentEntry& entry)
{
    size_t tab1 = line.find(L'\t');
    size_t tab2 = tab1 == std::wstring::npos ? std::wstring::npos : line.find(L'\t', tab1 + 1);
    if (tab2 == std::wstring::npos)
        return false;
    std::wstring kind = line.substr(0, tab1);
    if (kind != L"file" && kind != L"message")
        return false;
    entry.isMessage = kind == L"message";
    entry.path = line.substr(tab1 + 1, tab2 - tab1 - 1);
    entry.name = line.substr(tab2 + 1);
    return !entry.path.empty();
}

inline std::wstring FormatExtraAttachmentLine(const ExtraAttachmentEntry& entry)
{
    std::wstring name;
    for (wchar_t c : entry.name)
        name += (c == L'\r' || c == L'\n') ? L' ' : c;
    return std::wstring(entry.isMessage ? L"message" : L"file") + L"\t" + entry.path + L"\t" + name + L"\r\n";
}
