// The values of edit fields, combo boxes, hosted windows and selectors in a
// saved bar: their bytes after the values every control writes, a toolbar
// carrying each kind through a save and load, and damaged values that the
// load refuses without taking down what it can keep.
#include "BarsTestApp.h"
#include "FixedBar.h"
#include "cmdbars/bars/BarInfoList.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/ControlComboBox.h"
#include "cmdbars/bars/ControlCustom.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/bars/ControlLists.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/common/PropExchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// What an exchange writes into a storing archive.
Bytes Stored(const std::function<void(CTKPPropExchange*)>& exchange, void* owner = nullptr)
{
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        CTKPPropExchangeArchive px(archive);
        px.m_pOwner = owner;
        exchange(&px);
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// The bytes after a prefix the longer run must begin with.
Bytes TailAfter(const Bytes& whole, const Bytes& prefix)
{
    EXPECT_GE(whole.size(), prefix.size());
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), whole.begin()));
    return Bytes(whole.begin() + static_cast<std::ptrdiff_t>(prefix.size()), whole.end());
}

// A Unicode string as the archive writes it (short lengths).
void PutString(Bytes& out, const wchar_t* text)
{
    const size_t length = wcslen(text);
    out.insert(out.end(), {0xFF, 0xFE, 0xFF, static_cast<BYTE>(length)});
    for (size_t i = 0; i < length; ++i)
        out.insert(out.end(), {static_cast<BYTE>(text[i] & 0xFF), static_cast<BYTE>(text[i] >> 8)});
}

void PutInt(Bytes& out, int value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<BYTE>(static_cast<unsigned>(value) >> shift));
}

TEST(ControlExchange, EditAndComboListValuesFollowTheCommonControlValues)
{
    BarsApp();
    {
        CTKPControlEdit edit;
        edit.m_bShowLabel = TRUE;
        edit.m_nWidth = 150;
        edit.m_bReadOnly = TRUE;
        edit.SetEditHint(L"Go");
        edit.SetEditText(L"ab");
        Bytes base = Stored([&](CTKPPropExchange* px) { edit.CTKPControl::DoPropExchange(px); });
        Bytes whole = Stored([&](CTKPPropExchange* px) { edit.DoPropExchange(px); });
        Bytes expected;
        PutInt(expected, 1);    // HasLabel
        PutInt(expected, 150);  // Width
        PutInt(expected, 1);    // ReadOnly
        PutString(expected, L"Go");
        PutInt(expected, 0);  // ShellAutoCompleteFlags; the typed text is not kept
        EXPECT_EQ(TailAfter(whole, base), expected);
    }
    {
        CTKPControlComboBoxList list;
        list.AddString(L"Alpha");
        list.AddString(L"Be");
        list.SendMessage(LB_SETCURSEL, 1);
        Bytes base = Stored([&](CTKPPropExchange* px) { list.CTKPPopupBar::DoPropExchange(px); });
        Bytes whole = Stored([&](CTKPPropExchange* px) { list.DoPropExchange(px); });
        Bytes expected = {0x02, 0x00};  // the count
        PutString(expected, L"Alpha");
        PutString(expected, L"Be");  // the items only, not the selected one
        EXPECT_EQ(TailAfter(whole, base), expected);
    }
    {
        // A list that never got an item writes a count of nothing.
        CTKPControlComboBoxList list;
        Bytes base = Stored([&](CTKPPropExchange* px) { list.CTKPPopupBar::DoPropExchange(px); });
        Bytes whole = Stored([&](CTKPPropExchange* px) { list.DoPropExchange(px); });
        Bytes expected = {0x00, 0x00};
        EXPECT_EQ(TailAfter(whole, base), expected);
    }
}

// A program whose customizable collection has a toolbar "Find" (id 0xE800)
// with an edit field, a drop-down list, a box one types in, a hosted
// window and a selector.
struct FindBar {
    static constexpr int kHostedId = 4711;
    FindBar()
    {
        host.bars->customizable = TRUE;
        bar = host.bars->AddCustomToolBar(L"Find", 0xE800);
        hosted = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 40, 10, host.frame.GetSafeHwnd(),
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kHostedId)), nullptr, nullptr);
    }
    void Fill()
    {
        CTKPControls* controls = bar->GetControls();
        auto* edit = static_cast<CTKPControlEdit*>(controls->Add(TKPCONTROL_EDIT, 100));
        edit->SetEditHint(L"Search");
        edit->SetEditText(L"invoice 2026");
        edit->SetWidth(180);
        edit->SetReadOnly(TRUE);
        edit->DocTemplatesAssigned = {130, 131};
        edit->DocTemplatesExcluded = {140};
        auto* list = static_cast<CTKPControlComboBox*>(controls->Add(TKPCONTROL_COMBOBOX, 101));
        list->SetDropDownListStyle();
        for (LPCWSTR item : {L"Inbox", L"Sent Items", L"Trash"})
            list->AddString(item);
        list->SetCurSel(2);
        list->SetWidth(140);
        list->SetDropDownItemCount(5);
        auto* typed = static_cast<CTKPControlComboBox*>(controls->Add(TKPCONTROL_COMBOBOX, 102));
        typed->SetHasEdit(TRUE);
        typed->AddString(L"Smith");
        typed->SetEditText(L"Smi");
        typed->m_nEditIconId = 7;
        auto* custom = static_cast<CTKPControlCustom*>(controls->Add(TKPCONTROL_CUSTOM, 103));
        custom->m_nControlId = kHostedId;
        custom->SetSize(CSize(40, 10));
        custom->SetBorders(1, 2, 3, 4);
        custom->SetVerticalPositionOption(TKPCUSTOM_VERT_BUTTON);
        auto* selector = new CTKPControlSelector;
        selector->m_szItemsCount = CSize(6, 3);
        selector->m_szItemSize = CSize(20, 18);
        controls->AddControl(selector, 104, nullptr, -1, FALSE);
    }
    Bytes Save()
    {
        TKPPROPEXCHANGEOPTIONS options;
        options.pCommandBars = host.bars;
        CTKPBarInfoList list;
        host.bars->GenerateCommandBarList(&list, &options);
        return Stored([&](CTKPPropExchange* px) { EXPECT_TRUE(host.bars->SaveCommandBarList(px, &list)); },
                      &options);
    }
    BOOL Load(Bytes& bytes, CTKPBarInfoList& list)
    {
        TKPPROPEXCHANGEOPTIONS options;
        options.pCommandBars = host.bars;
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive archive(&file, CArchive::load);
        CTKPPropExchangeArchive px(archive);
        px.m_pOwner = &options;
        if (!host.bars->LoadCommandBarList(&px, &list))
            return FALSE;
        host.bars->MergeCommandBarList(&list, TRUE);
        return TRUE;
    }
    template <class T> T* Find(int id)
    {
        CTKPToolBar* loaded = host.bars->FindBar(0xE800);
        CTKPControl* control = loaded ? loaded->GetControls()->FindControl(id) : nullptr;
        return dynamic_cast<T*>(control);
    }
    CBarsHost host;
    CTKPToolBar* bar;
    HWND hosted;
};

TEST(ControlExchange, EachControlKindComesBackWithItsOwnValues)
{
    BarsApp();
    Bytes bytes;
    {
        FindBar program;
        program.Fill();
        bytes = program.Save();
    }
    FindBar fresh;
    CTKPBarInfoList list;
    ASSERT_TRUE(fresh.Load(bytes, list));

    auto* edit = fresh.Find<CTKPControlEdit>(100);
    ASSERT_NE(edit, nullptr);
    // A saved bar keeps the field's hint, not what was typed into it.
    EXPECT_EQ(edit->GetEditText(), CString());
    EXPECT_EQ(edit->GetEditHint(), CString(L"Search"));
    EXPECT_EQ(edit->GetWidth(), 180);
    EXPECT_TRUE(edit->GetReadOnly());
    // The document templates it shows for and hides for.
    EXPECT_EQ(edit->DocTemplatesAssigned, (std::set<int>{130, 131}));
    EXPECT_EQ(edit->DocTemplatesExcluded, (std::set<int>{140}));

    auto* list101 = fresh.Find<CTKPControlComboBox>(101);
    ASSERT_NE(list101, nullptr);
    EXPECT_FALSE(list101->HasEdit());
    ASSERT_EQ(list101->GetCount(), 3);
    EXPECT_EQ(list101->GetCurSel(), -1);  // the items come back, no selection
    EXPECT_EQ(list101->GetEditText(), CString());
    EXPECT_EQ(list101->GetWidth(), 140);
    EXPECT_EQ(list101->m_nDropDownItemCount, 5);

    auto* typed = fresh.Find<CTKPControlComboBox>(102);
    ASSERT_NE(typed, nullptr);
    EXPECT_TRUE(typed->HasEdit());
    EXPECT_EQ(typed->GetEditText(), CString());
    EXPECT_EQ(typed->GetCount(), 1);
    EXPECT_EQ(typed->m_nEditIconId, 7);

    auto* custom = fresh.Find<CTKPControlCustom>(103);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetControl(), fresh.hosted);  // found again by its id
    EXPECT_EQ(custom->m_szControl, CSize(40, 10));
    EXPECT_EQ(custom->m_rcBorders, CRect(1, 2, 3, 4));
    EXPECT_EQ(custom->m_nVerticalOptions, TKPCUSTOM_VERT_BUTTON);

    auto* selector = fresh.Find<CTKPControlSelector>(104);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->m_szItemsCount, CSize(6, 3));
    EXPECT_EQ(selector->m_szItemSize, CSize(20, 18));
}

// Replaces the first run of the pattern in the bytes; FALSE when absent.
bool Patch(Bytes& bytes, const Bytes& pattern, const Bytes& replacement)
{
    auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    if (at == bytes.end())
        return false;
    std::copy(replacement.begin(), replacement.end(), at);
    return true;
}

// In the registry the document-template sets go like the options' id sets:
// a set with entries is written and read back, an empty one is left out.
TEST(ControlExchange, DocumentTemplateSetsInTheRegistry)
{
    BarsApp();
    ClearProfile();
    HKEY key = BarsApp().GetAppRegistryKey();
    ASSERT_TRUE(key);
    auto* saved = new CTKPControlButton;
    saved->DocTemplatesAssigned = {130, 131};
    {
        CTKPPropExchangeRegistry px(FALSE, key, L"ControlSets");
        saved->DoPropExchange(&px);
    }
    EXPECT_TRUE(ProfileValueExists(L"ControlSets", L"DocTemplatesAssigned"));
    EXPECT_FALSE(ProfileValueExists(L"ControlSets", L"DocTemplatesExcluded"));
    auto* loaded = new CTKPControlButton;
    {
        CTKPPropExchangeRegistry px(TRUE, key, L"ControlSets");
        loaded->DoPropExchange(&px);
    }
    ::RegCloseKey(key);
    EXPECT_EQ(loaded->DocTemplatesAssigned, (std::set<int>{130, 131}));
    saved->InternalRelease();
    loaded->InternalRelease();
    ClearProfile();
}

TEST(ControlExchange, DamagedValuesAreRefused)
{
    BarsApp();
    // The drop-down list's items as saved.
    Bytes items = {0x03, 0x00};
    for (const wchar_t* item : {L"Inbox", L"Sent Items", L"Trash"})
        PutString(items, item);

    struct Case {
        const char* name;
        std::function<void(FindBar&)> damage;  // before saving
        std::function<void(Bytes&)> patch;     // after saving
        bool loads;
        int width;  // of the edit and the drop-down list once loaded
    };
    const Case cases[] = {
        {"widths of nothing and beyond any bar",
         [](FindBar& p) {
             p.Find<CTKPControlEdit>(100)->m_nWidth = -4;
             p.Find<CTKPControlComboBox>(101)->m_nWidth = 0x7FFFFFFF;
         },
         nullptr, true, 100},
        {"an item count no list holds", nullptr,
         [&](Bytes& b) {
             Bytes bad = items;
             bad[0] = 0xFE;
             bad[1] = 0xFF;
             EXPECT_TRUE(Patch(b, items, bad));
         },
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes;
        {
            FindBar program;
            program.Fill();
            if (c.damage)
                c.damage(program);
            bytes = program.Save();
        }
        if (c.patch)
            c.patch(bytes);
        FindBar fresh;
        const int made = fresh.bar->GetControls()->GetCount();
        CTKPBarInfoList list;
        ASSERT_EQ(fresh.Load(bytes, list), c.loads);
        if (!c.loads) {
            // The program's bars stay as they were made.
            EXPECT_EQ(fresh.bar->GetControls()->GetCount(), made);
            EXPECT_EQ(fresh.Find<CTKPControlEdit>(100), nullptr);
            continue;
        }
        auto* edit = fresh.Find<CTKPControlEdit>(100);
        auto* combo = fresh.Find<CTKPControlComboBox>(101);
        ASSERT_TRUE(edit && combo);
        if (c.width) {
            EXPECT_EQ(edit->GetWidth(), c.width);
            EXPECT_EQ(combo->GetWidth(), c.width);
        }
        EXPECT_EQ(combo->GetCount(), 3);
        // What follows the damaged value still loads.
        EXPECT_EQ(fresh.Find<CTKPControlComboBox>(102)->m_nEditIconId, 7);
        EXPECT_EQ(fresh.Find<CTKPControlSelector>(104)->m_szItemsCount, CSize(6, 3));
    }
}

}  // namespace
