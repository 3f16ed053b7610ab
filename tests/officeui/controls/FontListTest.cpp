// Fonts for the font-name boxes: which enumerated fonts are refused, the
// order the list keeps, the display name, and a standalone font box that
// fills itself with the installed faces once each.
#include "officeui/controls/DARAFontList.h"
#include "officeui/controls/DARAFontListComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

LOGFONT Font(LPCWSTR name, BYTE charSet = ANSI_CHARSET, BYTE pitch = VARIABLE_PITCH | FF_SWISS)
{
    LOGFONT font = {};
    lstrcpynW(font.lfFaceName, name, LF_FACESIZE);
    font.lfCharSet = charSet;
    font.lfPitchAndFamily = pitch;
    return font;
}

std::vector<std::wstring> Names(CObList& list)
{
    std::vector<std::wstring> names;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        names.push_back(std::wstring(static_cast<CDARAFontEntry*>(list.GetNext(pos))->GetFullName()));
    return names;
}

}  // namespace

TEST(FontList, RefusalsAndOrder)
{
    CObList list;
    struct Case {
        LOGFONT font;
        LPCWSTR script;
        BYTE filter;
        BOOL dbcs;
        BOOL accepted;
    };
    const Case cases[] = {
        {Font(L"Verdana"), L"Western", 0, FALSE, TRUE},
        {Font(L"Arial"), L"Western", 0, FALSE, TRUE},
        {Font(L"Arial", GREEK_CHARSET), L"Greek", 0, FALSE, FALSE},       // the face is listed once
        {Font(L"Mac Only", MAC_CHARSET), L"", 0, FALSE, FALSE},
        {Font(L"Courier", ANSI_CHARSET, FIXED_PITCH | FF_MODERN), L"Western", VARIABLE_PITCH, FALSE, FALSE},
        {Font(L"Tahoma"), L"Western", VARIABLE_PITCH, FALSE, TRUE},
        {Font(L"@MS Mincho"), L"", 0, TRUE, FALSE},                      // vertical, double-byte system
        {Font(L"@MS Gothic"), L"", 0, FALSE, TRUE},                      // kept elsewhere
        {Font(L"arial"), L"", 0, FALSE, TRUE},                           // names compare case-sensitively
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.accepted, CDARAFontEnumerator::AddFont(list, c.font, TRUETYPE_FONTTYPE, c.script, c.filter, c.dbcs))
            << std::wstring(c.font.lfFaceName).size();
    const std::vector<std::wstring> expected = {L"@MS Gothic", L"Arial (Western)", L"Tahoma (Western)",
                                                L"Verdana (Western)", L"arial"};
    EXPECT_EQ(expected, Names(list));
    CDARAFontEnumerator::DeleteEntries(list);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(FontList, StandaloneBoxFillsItselfWithEachFaceOnce)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0));
    CDARAFontListComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL,
                           CRect(10, 10, 200, 250), &host, 4));
    ASSERT_TRUE(box.Setup());
    const int count = box.GetCount();
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i) {
        CString text;
        box.GetLBText(i, text);
        EXPECT_EQ(i, box.FindStringExact(-1, text)) << "listed twice";
        auto* entry = reinterpret_cast<CDARAFontEntry*>(box.GetItemData(i));
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(std::wstring(text), std::wstring(entry->m_strName));
    }
    // Only TrueType faces when asked.
    ASSERT_TRUE(box.Setup(TRUETYPE_FONTTYPE));
    for (int i = 0; i < box.GetCount(); ++i)
        EXPECT_TRUE(reinterpret_cast<CDARAFontEntry*>(box.GetItemData(i))->m_nType & TRUETYPE_FONTTYPE);
    box.DestroyWindow();
    host.DestroyWindow();
}
