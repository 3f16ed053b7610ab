// Customized bars through an archive: which bars are written, that every
// bar and control comes back with its class and values, that a popup bar
// shared by two controls is found again by both, and the merge into the
// bars a program has just made.
#include "BarsTestApp.h"
#include "FixedBar.h"
#include "cmdbars/bars/BarInfoList.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/common/PropExchange.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A collection as a program makes it: a built-in "Standard" toolbar (id
// 300, three buttons as its originals) and an untouched "Format" (id 301).
struct ProgramBars {
    ProgramBars()
    {
        host.bars->customizable = TRUE;
        standard = AddBuiltIn(L"Standard", 300, {57600, 57601, 57603});
        format = AddBuiltIn(L"Format", 301, {57634});
    }
    CTKPToolBar* AddBuiltIn(LPCWSTR title, int id, std::vector<int> commands)
    {
        CTKPToolBar* bar = host.bars->AddToolBar(title, TKPBAR_TOP);
        bar->BarID = id;
        for (int command : commands)
            bar->GetControls()->Add(TKPCONTROL_BUTTON, command);
        bar->GetControls()->CreateOriginalControls();
        return bar;
    }
    CBarsHost host;
    CTKPToolBar* standard;
    CTKPToolBar* format;
};

std::vector<BYTE> Save(CTKPCommandBars* bars, TKPPROPEXCHANGEOPTIONS& options, int* written = nullptr)
{
    CTKPBarInfoList list;
    bars->GenerateCommandBarList(&list, &options);
    if (written)
        *written = list.GetCount();
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        CTKPPropExchangeArchive px(archive);
        px.m_pOwner = &options;
        EXPECT_TRUE(bars->SaveCommandBarList(&px, &list));
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

BOOL Load(std::vector<BYTE>& bytes, TKPPROPEXCHANGEOPTIONS& options, CTKPBarInfoList& list)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive archive(&file, CArchive::load);
    CTKPPropExchangeArchive px(archive);
    px.m_pOwner = &options;
    return options.pCommandBars->LoadCommandBarList(&px, &list);
}

// The user's work: Standard loses its second button and gains a captioned
// one; a toolbar of their own holds two popups sharing one menu and a
// temporary control.
void Customize(ProgramBars& p, CTKPToolBar*& user)
{
    p.standard->GetControls()->RemoveAt(1);
    CTKPControl* added = p.standard->GetControls()->Add(TKPCONTROL_BUTTON, 57664);
    added->SetCaption(L"&About");
    added->Style = TKPSTYLE_CAPTION;
    added->BeginGroup = TRUE;
    user = p.host.bars->AddCustomToolBar(L"Mine", 0xE800);
    CTKPControl* first = user->GetControls()->Add(TKPCONTROL_POPUP, 0);
    first->SetCaption(L"&Tools");
    CTKPCommandBar* menu = first->GetCommandBar();
    menu->GetControls()->Add(TKPCONTROL_BUTTON, 57665)->SetCaption(L"E&xit");
    auto* second = static_cast<CTKPControlPopup*>(user->GetControls()->Add(TKPCONTROL_POPUP, 0));
    second->SetCommandBar(menu);
    user->GetControls()->Add(TKPCONTROL_BUTTON, 9400, L"", -1, TRUE);
}

// The archive of a program's bars after Customize.
std::vector<BYTE> SavedCustomization()
{
    ProgramBars p;
    CTKPToolBar* user = nullptr;
    Customize(p, user);
    TKPPROPEXCHANGEOPTIONS options;
    options.pCommandBars = p.host.bars;
    return Save(p.host.bars, options);
}

// A program started afresh (changed by prepare first, when given) and the
// bars of an archive loaded for it.
struct Reload {
    explicit Reload(std::vector<BYTE>& bytes, const std::function<void(ProgramBars&)>& prepare = nullptr)
    {
        if (prepare)
            prepare(fresh);
        loading.pCommandBars = fresh.host.bars;
        loaded = Load(bytes, loading, list);
    }
    ProgramBars fresh;
    TKPPROPEXCHANGEOPTIONS loading;
    CTKPBarInfoList list;
    BOOL loaded = FALSE;
};

TEST(BarExchange, OnlyCustomizedBarsAndTheirMenusAreWritten)
{
    ProgramBars p;
    TKPPROPEXCHANGEOPTIONS options;
    options.pCommandBars = p.host.bars;
    int written = 0;
    Save(p.host.bars, options, &written);
    EXPECT_EQ(written, 0);  // nothing changed yet

    CTKPToolBar* user = nullptr;
    Customize(p, user);
    Save(p.host.bars, options, &written);
    EXPECT_EQ(written, 3);  // Standard, Mine and the shared menu once
    options.bSaveOnlyCustomized = FALSE;
    Save(p.host.bars, options, &written);
    EXPECT_EQ(written, 4);  // Format too
}

TEST(BarExchange, BarsAndControlsComeBackWithTheirClassesAndValues)
{
    std::vector<BYTE> bytes = SavedCustomization();
    Reload r(bytes);
    ASSERT_TRUE(r.loaded);
    ProgramBars& fresh = r.fresh;
    CTKPBarInfoList& list = r.list;
    ASSERT_EQ(list.GetCount(), 3);
    CTKPCommandBar* standard = list.FindBar(300);
    ASSERT_NE(standard, nullptr);
    EXPECT_TRUE(standard->IsKindOf(RUNTIME_CLASS(CTKPToolBar)));
    EXPECT_EQ(standard->GetCommandBars(), fresh.host.bars);
    EXPECT_EQ(standard->Title, CString(L"Standard"));
    CTKPControls* controls = standard->GetControls();
    ASSERT_EQ(controls->GetCount(), 3);
    CTKPControl* about = controls->GetAt(2);
    EXPECT_TRUE(about->IsKindOf(RUNTIME_CLASS(CTKPControlButton)));
    EXPECT_EQ(about->GetID(), 57664);
    EXPECT_EQ(about->GetCaption(), CString(L"&About"));
    EXPECT_EQ(about->Style, TKPSTYLE_CAPTION);
    EXPECT_TRUE(about->BeginGroup);
    EXPECT_EQ(about->m_nIndex, 2);
    ASSERT_NE(controls->GetOriginalControls(), nullptr);
    EXPECT_EQ(controls->GetOriginalControls()->GetCount(), 3);
    EXPECT_TRUE(controls->IsChanged());

    CTKPCommandBar* mine = list.FindBar(0xE800);
    ASSERT_NE(mine, nullptr);
    EXPECT_FALSE(static_cast<CTKPToolBar*>(mine)->BuiltIn);
    EXPECT_EQ(mine->GetControls()->GetCount(), 2);  // the temporary control was not written
    CTKPCommandBar* menu = list.GetAt(2);
    EXPECT_TRUE(menu->IsKindOf(RUNTIME_CLASS(CTKPPopupBar)));
    EXPECT_GE(menu->BarID, 0x1000000);
    mine->RestoreCommandBarList(&list);
    EXPECT_EQ(mine->GetControls()->GetAt(0)->GetCommandBar(), menu);
    EXPECT_EQ(mine->GetControls()->GetAt(1)->GetCommandBar(), menu);
    EXPECT_EQ(menu->GetControls()->GetAt(0)->GetCaption(), CString(L"E&xit"));
}

TEST(BarExchange, MergeTakesTheCustomizationAndAddsUserToolbars)
{
    std::vector<BYTE> bytes = SavedCustomization();
    Reload r(bytes);
    ASSERT_TRUE(r.loaded);
    ProgramBars& fresh = r.fresh;
    CTKPBarInfoList& list = r.list;
    const int before = fresh.host.bars->GetCount();
    fresh.host.bars->MergeCommandBarList(&list, FALSE);
    EXPECT_EQ(fresh.host.bars->GetCount(), before + 1);
    EXPECT_EQ(fresh.standard->GetControls()->GetCount(), 3);
    EXPECT_EQ(fresh.standard->GetControls()->GetAt(2)->GetID(), 57664);
    CTKPToolBar* mine = fresh.host.bars->FindBar(0xE800);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->GetCommandBars(), fresh.host.bars);
    EXPECT_NE(mine->GetControls()->GetAt(0)->GetCommandBar(), nullptr);
}

BOOL g_asked = FALSE;
BOOL KeepCustomization(CTKPToolBar*)
{
    g_asked = TRUE;
    return FALSE;
}

TEST(BarExchange, ChangedProgramDefaultAsksBeforeTheCustomizationIsKept)
{
    std::vector<BYTE> bytes = SavedCustomization();

    struct Case {
        const char* name;
        BOOL silent;
        bool keeps;
    };
    for (const Case& c : {Case{"asked, kept", FALSE, true}, Case{"silent: the new default", TRUE, false}}) {
        // The new program version has a fourth button in Standard.
        Reload r(bytes, [](ProgramBars& fresh) {
            fresh.standard->GetControls()->Add(TKPCONTROL_BUTTON, 57607);
            fresh.standard->GetControls()->CreateOriginalControls();
        });
        ASSERT_TRUE(r.loaded);
        ProgramBars& fresh = r.fresh;
        CTKPBarInfoList& list = r.list;
        auto* previous = CTKPCommandBars::s_pfnAskResetChangedToolBar;
        CTKPCommandBars::s_pfnAskResetChangedToolBar = &KeepCustomization;
        g_asked = FALSE;
        fresh.host.bars->MergeCommandBarList(&list, c.silent);
        CTKPCommandBars::s_pfnAskResetChangedToolBar = previous;
        EXPECT_EQ(g_asked != FALSE, !c.silent) << c.name;
        CTKPControls* controls = fresh.standard->GetControls();
        EXPECT_EQ(controls->GetAt(controls->GetCount() - 1)->GetID(), c.keeps ? 57664 : 57607) << c.name;
        // Either way the originals are the new program's.
        ASSERT_NE(controls->GetOriginalControls(), nullptr);
        EXPECT_EQ(controls->GetOriginalControls()->GetCount(), 4) << c.name;
    }
}

TEST(BarExchange, ATruncatedArchiveFailsTheLoad)
{
    std::vector<BYTE> bytes = SavedCustomization();
    // Cut the archive short: reading runs out in the middle.
    bytes.resize(bytes.size() / 2);
    Reload r(bytes);
    EXPECT_FALSE(r.loaded);
}

}  // namespace

namespace {

TEST(BarExchange, ProfileKeepsTheCustomizedBarsOfACustomizableCollection)
{
    BarsApp();
    ClearProfile();
    // The profile names the file the large blob goes to, shared by every copy
    // of this program: one of its own per process.
    const std::wstring profileName = uitest::ProcessKey(L"Exchange");
    const LPCWSTR profile = profileName.c_str();
    const std::wstring section = profileName + L"-Controls";
    struct Case {
        const char* name;
        int extraControls;  // enough long captions make the blob go to a file
        DWORD fromFile;
    };
    for (const Case& c : {Case{"in the registry", 0, 0}, Case{"in a file", 300, 1}}) {
        {
            ProgramBars p;
            CTKPToolBar* user = nullptr;
            Customize(p, user);
            for (int i = 0; i < c.extraControls; ++i)
                user->GetControls()->Add(TKPCONTROL_BUTTON, 1000 + i)->SetCaption(CString(L'x', 40));
            p.host.bars->SaveBarState(profile);
        }
        DWORD fromFile = 99;
        ASSERT_TRUE(ReadProfileDword(section, L"LoadFromFile", fromFile)) << c.name;
        EXPECT_EQ(fromFile, c.fromFile) << c.name;
        ProgramBars fresh;
        fresh.host.bars->LoadBarState(profile);
        EXPECT_EQ(fresh.standard->GetControls()->GetCount(), 3) << c.name;
        CTKPToolBar* mine = fresh.host.bars->FindBar(0xE800);
        ASSERT_NE(mine, nullptr) << c.name;
        EXPECT_EQ(mine->GetControls()->GetCount(), 2 + c.extraControls) << c.name;
    }
    // A collection that is not customizable leaves its controls alone.
    ClearProfile();
    {
        ProgramBars p;
        CTKPToolBar* user = nullptr;
        Customize(p, user);
        p.host.bars->customizable = FALSE;
        p.host.bars->SaveBarState(profile);
    }
    EXPECT_FALSE(ProfileValueExists(section, L"Controls"));
    ClearProfile();
    ProgramBars p;
    const CString file = p.host.bars->GetControlsFileName(profile);
    ::SetFileAttributesW(file, FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(file);
}

}  // namespace
