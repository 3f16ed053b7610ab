// Fonts for the font-name boxes: which enumerated fonts are refused, the
// order the list keeps, the display name, a standalone font box that fills
// itself with the installed faces once each, and the toolbar's font buttons
// sharing one list.
#include "officeui/controls/DARAFontList.h"
#include "officeui/controls/DARAFontListComboBox.h"
#include "officeui/controls/DARAToolbarFontCombo.h"

#include "classlib/MemFile.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// These tests follow font entries from enumeration to the controls that show them. AddFont decides
// whether a LOGFONT becomes an entry in a CObList, and combo boxes and toolbar buttons later give
// the entries back as item data, which the tests cast to CDARAFontEntry. Window tests need a host
// parent, because owner-draw messages are sent to the parent and have to reach the box from there.
// The toolbar tests also depend on a static user count and list, so they need all earlier font
// buttons to be gone before they start.
LOGFONT Font(LPCWSTR name, BYTE charSet = ANSI_CHARSET, BYTE pitch = VARIABLE_PITCH | FF_SWISS)
{
    LOGFONT font = {};
    // The length passed includes the terminator, so a longer name is cut to 31 characters and
    // still ends in a null.
    lstrcpynW(font.lfFaceName, name, LF_FACESIZE);
    font.lfCharSet = charSet;
    font.lfPitchAndFamily = pitch;
    return font;
}

std::vector<std::wstring> Names(CObList& list)
{
    std::vector<std::wstring> names;
    // GetNext returns the entry at pos and then moves pos on; it becomes null after the tail,
    // which ends the loop.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        names.push_back(std::wstring(static_cast<CDARAFontEntry*>(list.GetNext(pos))->GetFullName()));
    return names;
}

}  // namespace

TEST(FontList, RefusalsAndOrder)
{
    // The cases share this one list on purpose: whether a face is a duplicate depends on the rows
    // accepted before it, so reordering the table can change the results.
    CObList list;
    struct Case {
        LOGFONT font;
        LPCWSTR script;
        // A pitch the font must have, with 0 accepting any pitch. With VARIABLE_PITCH the
        // fixed-pitch Courier row is refused, while Tahoma, whose default pitch from Font() is
        // variable, gets in.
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
    // The order is by character code and not by insertion: '@' (0x40) comes before 'A' (0x41), and
    // lower-case 'a' (0x61) comes after 'V'. The script is added in brackets only where it is not
    // empty, so the "@MS Gothic" and "arial" rows show the bare face name.
    const std::vector<std::wstring> expected = {L"@MS Gothic", L"Arial (Western)", L"Tahoma (Western)",
                                                L"Verdana (Western)", L"arial"};
    EXPECT_EQ(expected, Names(list));
    // A CObList holds plain pointers and does not delete the objects behind them, so the entries
    // have to be freed through this call before the list goes out of scope.
    CDARAFontEnumerator::DeleteEntries(list);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(FontList, StandaloneBoxFillsItselfWithEachFaceOnce)
{
    // Declared before the box and destroyed after it, so the parent window exists for the box's
    // whole life.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0));
    CDARAFontListComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL,
                           CRect(10, 10, 200, 250), &host, 4));
    // Filled by its own creation.
    const int count = box.GetCount();
    // At least two items are needed, since the comparison further down reads the texts of items 0
    // and 1.
    ASSERT_GT(count, 1);
    for (int i = 0; i < count; ++i) {
        CString text;
        box.GetLBText(i, text);
        // The search starts at the top and returns the first match, so an item finds its own index
        // only if no earlier item has the same text. The combo box ignores case here, so names
        // differing only in case would count as repeats too.
        EXPECT_EQ(i, box.FindStringExact(-1, text)) << "listed twice";
        auto* entry = reinterpret_cast<CDARAFontEntry*>(box.GetItemData(i));
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(std::wstring(text), std::wstring(entry->m_strName));
    }
    // Items compare by their texts, whatever their entries hold.
    CString first, second;
    box.GetLBText(0, first);
    box.GetLBText(1, second);
    // The itemData members stay zero, so the box has to find the two texts through the item
    // indexes.
    COMPAREITEMSTRUCT compare{};
    compare.CtlType = ODT_COMBOBOX;
    compare.CtlID = 4;
    compare.hwndItem = box.GetSafeHwnd();
    compare.itemID1 = 0;
    compare.itemID2 = 1;
    const int expected = first.CompareNoCase(second);
    // Equal texts would have no sign to compare, so the test stops here if the two names match
    // without regard to case.
    ASSERT_NE(0, expected);
    // Sent to the parent, as Windows does for an owner-drawn combo box; the host is a plain CWnd,
    // so the answer has to come from the box.
    const LRESULT answer = host.SendMessage(WM_COMPAREITEM, 4, reinterpret_cast<LPARAM>(&compare));
    // Only the sign is compared, because the size of a comparison result carries no meaning.
    EXPECT_EQ(expected < 0, static_cast<int>(answer) < 0);
    EXPECT_NE(0, static_cast<int>(answer));
    // Only TrueType faces when asked.
    ASSERT_TRUE(box.Setup(TRUETYPE_FONTTYPE));
    // GetCount is read again here because Setup has refilled the box. m_nType is a set of flags,
    // so it is tested with a mask and not for equality.
    for (int i = 0; i < box.GetCount(); ++i)
        EXPECT_TRUE(reinterpret_cast<CDARAFontEntry*>(box.GetItemData(i))->m_nType & TRUETYPE_FONTTYPE);
    box.DestroyWindow();
    host.DestroyWindow();
}

TEST(FontList, AnItemIsWrittenInTheColourItsDcHoldsUnlessSelected)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0));
    CDARAFontListComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL,
                           CRect(10, 10, 200, 250), &host, 4));
    ASSERT_GT(box.GetCount(), 0);
    // Red differs from the white background set below, so pixels of this exact colour can be
    // counted as text.
    const COLORREF ink = RGB(255, 0, 0);
    const struct {
        UINT state;
        COLORREF text;
    } cases[] = {{0, ink}, {ODS_SELECTED, ::GetSysColor(COLOR_HIGHLIGHTTEXT)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // A new canvas for each state keeps the pixels of the first drawing out of the second
        // count.
        uitest::DibCanvas canvas(200, 24);
        ::SetTextColor(canvas.Dc(), ink);
        ::SetBkColor(canvas.Dc(), RGB(255, 255, 255));
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_COMBOBOX;
        draw.CtlID = 4;
        draw.itemID = 0;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = c.state;
        draw.hwndItem = box.GetSafeHwnd();
        draw.hDC = canvas.Dc();
        draw.rcItem = CRect(0, 0, 200, 24);
        // The entry is passed along with the index, as Windows would fill the structure for a real
        // item.
        draw.itemData = box.GetItemData(0);
        host.SendMessage(WM_DRAWITEM, 4, reinterpret_cast<LPARAM>(&draw));
        // The text right of the icon column.
        EXPECT_GT(canvas.CountColor(CRect(22, 0, 200, 24), c.text), 0);
    }
    box.DestroyWindow();
    host.DestroyWindow();
}

namespace {

// Stores an object into memory and reads it into another.
void RoundTrip(CObject& stored, CObject& loaded)
{
    // The memory file outlives both archives: the first writes into it and the second reads the
    // same bytes back.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
        // Closing flushes the archive's buffer into the file; until then the data may not be there
        // to read.
        ar.Close();
    }
    // Writing left the file position at the end, so loading without this step would find no data.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
    ar.Close();
}

// A font button that counts the fonts offered to it and takes only those
// whose name starts with a letter it is given. The base's constructor
// enumerates before this class exists, so it enumerates again itself.
class CCountingFontCombo : public CDARAToolbarFontCombo {
public:
    CCountingFontCombo(CObList* list, WCHAR first) : CDARAToolbarFontCombo(list, 7, DEFAULT_CHARSET, 0), m_first(first)
    {
        // While the base constructor runs, virtual calls still reach the base AddFont. The entries
        // it made were neither counted nor filtered, so they are freed before the list is filled
        // again.
        CDARAFontEnumerator::DeleteEntries(*list);
        // The object's own AddFont is in force by now, and m_first has its value.
        RebuildFonts();
    }
    // Counts before filtering, so refused fonts are included in the total. A zero m_first switches
    // the letter filter off and leaves the decision to the base.
    BOOL AddFont(const LOGFONT& font, int nFontType, LPCTSTR lpszScript) override
    {
        ++s_offered;
        if (m_first && font.lfFaceName[0] != m_first)
            return FALSE;
        return CDARAToolbarFontCombo::AddFont(font, nFontType, lpszScript);
    }
    WCHAR m_first;
    // Static, so it runs on across objects; a test has to reset it before it constructs the button
    // it wants to measure.
    static int s_offered;
};
int CCountingFontCombo::s_offered = 0;

}  // namespace

TEST(ToolbarFontCombo, ButtonsShareOneListThatGoesWithTheLast)
{
    // A button left over from another test would keep the shared list alive and falsify the counts
    // below.
    ASSERT_EQ(0, CDARAToolbarFontCombo::GetSharedUsers());
    {
        CDARAToolbarFontCombo first(500, -1, TRUETYPE_FONTTYPE);
        const CObList& shared = CDARAToolbarFontCombo::GetSharedFonts();
        ASSERT_FALSE(shared.IsEmpty());
        // The address of the first entry identifies the list's contents: if the list were rebuilt
        // while this entry still existed, the head would be a different object.
        const CObject* head = shared.GetHead();
        {
            // Lives in an inner scope so that its destructor runs while the first button still
            // uses the list.
            CDARAToolbarFontCombo second(501, -1);
            EXPECT_EQ(2, CDARAToolbarFontCombo::GetSharedUsers());
            EXPECT_EQ(head, shared.GetHead()) << "the second button reuses the list";
            EXPECT_EQ(static_cast<int>(shared.GetCount()), second.GetCount()) << "every type";
        }
        EXPECT_EQ(1, CDARAToolbarFontCombo::GetSharedUsers());
        EXPECT_FALSE(shared.IsEmpty());
        // The first shows the TrueType faces only, each with its entry.
        int trueType = 0;
        for (POSITION pos = shared.GetHeadPosition(); pos;)
            trueType += (static_cast<CDARAFontEntry*>(shared.GetNext(pos))->m_nType & TRUETYPE_FONTTYPE) != 0;
        EXPECT_EQ(trueType, first.GetCount());
        for (int i = 0; i < first.GetCount(); ++i) {
            auto* entry = reinterpret_cast<CDARAFontEntry*>(first.GetItemData(i));
            ASSERT_NE(nullptr, entry);
            EXPECT_TRUE(entry->m_nType & TRUETYPE_FONTTYPE);
            EXPECT_EQ(std::wstring(entry->m_strName), std::wstring(first.GetItem(i)));
        }
    }
    // Both buttons are gone here, so the count is back at zero and the list has to be empty.
    EXPECT_EQ(0, CDARAToolbarFontCombo::GetSharedUsers());
    EXPECT_TRUE(CDARAToolbarFontCombo::GetSharedFonts().IsEmpty());
}

TEST(ToolbarFontCombo, APrivateListIsFilledThroughTheButtonsOwnAddFont)
{
    // Declared before the buttons and therefore destroyed after them, so a button never outlives
    // the list it was given.
    CObList all, some;
    CCountingFontCombo::s_offered = 0;
    CCountingFontCombo everything(&all, 0);
    const int offered = CCountingFontCombo::s_offered;
    EXPECT_GT(offered, 0);
    EXPECT_FALSE(all.IsEmpty());
    EXPECT_EQ(0, everything.GetCount()) << "the button itself gets no items";
    EXPECT_EQ(0, CDARAToolbarFontCombo::GetSharedUsers()) << "a private list is not the shared one";
    EXPECT_TRUE(CDARAToolbarFontCombo::GetSharedFonts().IsEmpty());
    // The character is not zero, so the filter is active and refuses the fonts offered. The
    // constructor has already freed what the base had added, which leaves the list empty.
    CCountingFontCombo none(&some, L'\x1');  // no face starts so
    EXPECT_TRUE(some.IsEmpty());
    // The private list's entries are freed by the test; the other list holds none.
    CDARAFontEnumerator::DeleteEntries(all);
}

TEST(ToolbarFontCombo, StoredAndLoadedItKeepsItsFieldsAndReusesTheList)
{
    CDARAToolbarFontCombo stored(502, -1, TRUETYPE_FONTTYPE, ANSI_CHARSET, CBS_DROPDOWNLIST, 120);
    ASSERT_GT(stored.GetCount(), 1);
    // Index 1 and not 0, so a selection that was merely reset to the first item would be noticed
    // after loading.
    stored.SelectItem(1, FALSE);
    stored.m_nDropDownHeight = 222;
    const CObject* head = CDARAToolbarFontCombo::GetSharedFonts().GetHead();
    // Created through the runtime class with the default constructor, so the fields checked below
    // have to come from the archive.
    CObject* created = RUNTIME_CLASS(CDARAToolbarFontCombo)->CreateObject();
    auto* loaded = static_cast<CDARAToolbarFontCombo*>(created);
    RoundTrip(stored, *loaded);
    EXPECT_EQ(120, loaded->m_iWidth);
    EXPECT_EQ(stored.m_dwStyle, loaded->m_dwStyle);
    // The two lowest style bits hold the kind of combo box, and CBS_DROPDOWNLIST sets both of them
    // (3).
    EXPECT_EQ(static_cast<DWORD>(CBS_DROPDOWNLIST), loaded->m_dwStyle & 3);
    EXPECT_EQ(222, loaded->m_nDropDownHeight);
    EXPECT_EQ(TRUETYPE_FONTTYPE, loaded->m_nFontType);
    EXPECT_EQ(ANSI_CHARSET, loaded->m_nCharSet);
    EXPECT_EQ(1, loaded->GetCurSel());
    EXPECT_EQ(stored.GetCount(), loaded->GetCount());
    EXPECT_EQ(head, CDARAToolbarFontCombo::GetSharedFonts().GetHead()) << "not enumerated again";
    EXPECT_EQ(2, CDARAToolbarFontCombo::GetSharedUsers());
    // CreateObject allocated the button on the heap, so the test owns it. Deleting it lowers the
    // user count from 2 to 1.
    delete loaded;
    EXPECT_EQ(1, CDARAToolbarFontCombo::GetSharedUsers());
}

TEST(ToolbarFontCombo, CopiesTakeTheFontFieldsOnlyFromFontButtons)
{
    CDARAToolbarFontCombo source(503, -1, RASTER_FONTTYPE, SYMBOL_CHARSET, CBS_DROPDOWN, 0, FIXED_PITCH);
    CDARAToolbarFontCombo copy;
    copy.CopyFrom(source);
    EXPECT_EQ(RASTER_FONTTYPE, copy.m_nFontType);
    EXPECT_EQ(SYMBOL_CHARSET, copy.m_nCharSet);
    EXPECT_EQ(FIXED_PITCH, copy.m_nPitchAndFamily);
    CDARAToolbarComboBoxButton plain(504, -1);
    // The second copy comes from a button without font fields, so the raster type taken from the
    // first source has to survive.
    copy.CopyFrom(plain);
    EXPECT_EQ(RASTER_FONTTYPE, copy.m_nFontType) << "a plain combo has no font fields";
}

TEST(ToolbarFontCombo, BothBoxesMakeAFontListComboWindow)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0));
    // The style passed in has no owner-draw flags, so those found on the window below were added
    // by CreateCombo.
    CDARAToolbarFontCombo names(505, -1, 7, DEFAULT_CHARSET, WS_CHILD | CBS_DROPDOWNLIST | WS_VSCROLL);
    CDARAToolbarFontSizeCombo sizes(506, -1, WS_CHILD | CBS_DROPDOWN | WS_VSCROLL);
    struct Case {
        CDARAToolbarComboBoxButton* button;
        DWORD ownerDraw;
    } const cases[] = {{&names, CBS_OWNERDRAWFIXED | CBS_HASSTRINGS}, {&sizes, 0}};
    for (const Case& c : cases) {
        // The caller owns the returned combo box object; the unique_ptr deletes it at the end of
        // each pass.
        std::unique_ptr<CComboBox> combo(c.button->CreateCombo(&host, CRect(0, 0, 150, 200)));
        ASSERT_NE(nullptr, combo);
        EXPECT_TRUE(combo->IsKindOf(RUNTIME_CLASS(CDARAFontListComboBox)));
        EXPECT_EQ(c.ownerDraw, combo->GetStyle() & (CBS_OWNERDRAWFIXED | CBS_HASSTRINGS));
        EXPECT_EQ(static_cast<int>(c.button->m_nID), combo->GetDlgCtrlID());
        // The window is destroyed while its C++ object is still whole, before the unique_ptr
        // deletes that object.
        combo->DestroyWindow();
    }
    host.DestroyWindow();
}
