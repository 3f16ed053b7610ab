// Command-bar options: registry contents after saving, schema rules when
// loading, the archive form, hidden and used commands and cue modes.
#include "BarsTestApp.h"
#include "classlib/Archive.h"
#include "classlib/MemFile.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/common/PropExchange.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Owns one command-bars object for a test and, when fresh, clears the profile before creating it
// and again at the end. Pass false for a second collection that must read what the first one
// saved. Declared later, it is destroyed first, and the fresh one still clears the profile last.
struct Collection {
    explicit Collection(bool fresh = true) : fresh(fresh)
    {
        BarsApp();
        if (fresh)
            ClearProfile();
        bars = static_cast<CTKPCommandBars*>(RUNTIME_CLASS(CTKPCommandBars)->CreateObject());
    }
    ~Collection()
    {
        // Gives back the reference that came with CreateObject.
        bars->InternalRelease();
        if (fresh)
            ClearProfile();
    }
    CTKPCommandBars* operator->() { return bars; }
    bool fresh;
    CTKPCommandBars* bars;
};

// Compares whole names and is case-sensitive, so a name that differs only in case counts as
// missing.
bool Has(const std::vector<std::wstring>& names, const wchar_t* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// SaveOptions adds "-Options" to the name it is given, so the values are looked up under
// "CommandBars-Options".
TEST(Options, SavedSectionHoldsTheUserOptionsOnly)
{
    Collection bars;
    bars->options->alwaysShowFullMenus = FALSE;
    const UINT hidden[] = {57607, 57609};
    bars->SetHiddenCommands(hidden, 2);
    bars->SaveOptions(L"CommandBars");
    std::vector<std::wstring> names = ProfileValueNames(L"CommandBars-Options");
    for (const wchar_t* name : {L"Schema", L"AlwaysShowFullMenus", L"ShowFullAfterDelay", L"ToolBarScreenTips",
                                L"ToolBarAccelTips", L"LargeIcons", L"Animation"})
        EXPECT_TRUE(Has(names, name)) << static_cast<LPCWSTR>(name);
    // Two hidden commands were set above, so the missing HiddenCommands value means the set is
    // left out, not that it was empty. UsedCommands is missing because no command has been used
    // yet.
    for (const wchar_t* name : {L"HiddenCommands", L"UsedCommands", L"IconsWithShadow", L"SyncFloatingBars"})
        EXPECT_FALSE(Has(names, name)) << static_cast<LPCWSTR>(name);
    // 99 matches none of the expected values. Each later read also expects a number different from
    // the one before (16, 0, 1), so a leftover value cannot pass.
    DWORD value = 99;
    ASSERT_TRUE(ReadProfileDword(L"CommandBars-Options", L"Schema", value));
    EXPECT_EQ(value, 16u);
    ASSERT_TRUE(ReadProfileDword(L"CommandBars-Options", L"AlwaysShowFullMenus", value));
    EXPECT_EQ(value, 0u);
    ASSERT_TRUE(ReadProfileDword(L"CommandBars-Options", L"ShowFullAfterDelay", value));
    EXPECT_EQ(value, 1u);  // equal to its default, written all the same

    // Using a hidden command records it; the set is saved when not empty.
    bars->SetCommandUsed(57607);
    bars->SetCommandUsed(4711);  // not hidden: nothing recorded
    EXPECT_EQ(bars->options->usedCommands.GetCount(), 1);
    // 57607 is still in the hidden set, but its use outweighs that. 57609 was never used and stays
    // hidden.
    EXPECT_FALSE(bars->IsCommandHidden(57607));
    EXPECT_TRUE(bars->IsCommandHidden(57609));
    bars->SaveOptions(L"CommandBars");
    EXPECT_TRUE(Has(ProfileValueNames(L"CommandBars-Options"), L"UsedCommands"));

    // Keeps the profile, so that this collection loads what was just saved.
    Collection loaded(false);
    loaded->LoadOptions(L"CommandBars");
    EXPECT_FALSE(loaded->options->alwaysShowFullMenus);
    EXPECT_TRUE(loaded->options->usedCommands.Contains(57607));
    EXPECT_FALSE(loaded->options->usedCommands.Contains(4711));
}

TEST(Options, OldSchemaReadsNeitherUsedCommandsNorAnimation)
{
    Collection writer;
    writer->options->animation = 3;
    // The command has to be hidden first, or SetCommandUsed would record nothing and the count of
    // 0 below would prove nothing.
    writer->options->hiddenCommands.SetAt(57607, TRUE);
    writer->SetCommandUsed(57607);
    writer->options->largeIcons = TRUE;
    writer->SaveOptions(L"CommandBars");
    // Lowers only the schema number, from 16 to 7. The used commands stay in the section, so
    // finding none after loading shows that the reader skipped them because of the schema.
    ASSERT_TRUE(WriteProfileDword(L"CommandBars-Options", L"Schema", 7));

    CTKPCommandBars* reader = static_cast<CTKPCommandBars*>(RUNTIME_CLASS(CTKPCommandBars)->CreateObject());
    reader->LoadOptions(L"CommandBars");
    EXPECT_TRUE(reader->options->largeIcons);
    EXPECT_EQ(reader->options->animation, 3);  // user options always carry it
    EXPECT_EQ(reader->options->usedCommands.GetCount(), 0);
    reader->InternalRelease();

    // A missing value leaves what the host set.
    ClearProfile();
    CTKPCommandBars* fresh = static_cast<CTKPCommandBars*>(RUNTIME_CLASS(CTKPCommandBars)->CreateObject());
    fresh->options->alwaysShowFullMenus = FALSE;
    fresh->LoadOptions(L"CommandBars");
    EXPECT_FALSE(fresh->options->alwaysShowFullMenus);
    fresh->InternalRelease();
}

// Unlike the saved registry section, the archive also carries the hidden commands.
TEST(Options, ArchiveFormCarriesEveryValueAndRoundTrips)
{
    Collection bars;
    CTKPCommandBarsOptions& options = *bars->options;
    options.showTextBelowIcons = TRUE;
    options.popupIconsSize = SIZE{24, 24};
    options.keyboardCuesUse = 5;
    options.keyboardCuesShow = 1;
    options.HideCommand(100);
    // Hiding the same id twice keeps one entry, as the count of 1 shows.
    options.HideCommand(100);
    EXPECT_EQ(options.hiddenCommands.GetCount(), 1);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        options.Serialize(ar);
        // Closing writes the archive's buffer out to the file, which has to happen before the file
        // is rewound and read.
        ar.Close();
    }
    file.SeekToBegin();
    Collection other(false);
    {
        CArchive ar(&file, CArchive::load);
        other->options->Serialize(ar);
        ar.Close();
    }
    EXPECT_TRUE(other->options->showTextBelowIcons);
    EXPECT_EQ(other->options->popupIconsSize.cx, 24);
    EXPECT_EQ(other->options->keyboardCuesUse, 5);
    EXPECT_EQ(other->options->keyboardCuesShow, 1);
    EXPECT_TRUE(other->options->hiddenCommands.Contains(100));
    // Loading applied the cue mode: never shown.
    EXPECT_FALSE(other->cuesShown);
}

// A registry exchange that keeps no blobs, as another store may.
class CNoBlobRegistryExchange : public CTKPPropExchangeRegistry {
public:
    using CTKPPropExchangeRegistry::CTKPPropExchangeRegistry;
    // Makes DoPropExchange write each command set as a subsection with a Count and entries Item0,
    // Item1 and so on.
    BOOL IsAllowBlobValues() const override { return FALSE; }
};

TEST(Options, StoreWithoutBlobsKeepsTheSetsAsNumberedItems)
{
    Collection bars;
    bars->options->HideCommand(57607);
    bars->options->HideCommand(57609);
    bars->options->SetCommandUsed(57609);
    // Both exchanges below use this key, so it is closed only after the load.
    HKEY key = BarsApp().GetAppRegistryKey();
    ASSERT_TRUE(key);
    {
        // FALSE as the first argument stores and TRUE loads. Called directly like this, the
        // exchange writes the hidden commands too, which SaveOptions leaves out.
        CNoBlobRegistryExchange px(FALSE, key, L"NoBlob-Options");
        bars->options->DoPropExchange(&px, FALSE);
    }
    // No blob values: each set is a section of items with id and flag.
    EXPECT_FALSE(ProfileValueExists(L"NoBlob-Options", L"HiddenCommands"));
    DWORD count = 0, id = 0;
    ASSERT_TRUE(ReadProfileDword(L"NoBlob-Options\\HiddenCommands", L"Count", count));
    EXPECT_EQ(count, 2u);
    ASSERT_TRUE(ReadProfileDword(L"NoBlob-Options\\UsedCommands", L"Count", count));
    EXPECT_EQ(count, 1u);
    // Items are numbered from 0, and the used set holds just 57609, so Item0 must be that id.
    ASSERT_TRUE(ReadProfileDword(L"NoBlob-Options\\UsedCommands\\Item0", L"Id", id));
    EXPECT_EQ(id, 57609u);

    Collection loaded(false);
    {
        CNoBlobRegistryExchange px(TRUE, key, L"NoBlob-Options");
        loaded->options->DoPropExchange(&px, FALSE);
    }
    ::RegCloseKey(key);
    EXPECT_EQ(loaded->options->hiddenCommands.GetCount(), 2);
    EXPECT_TRUE(loaded->options->hiddenCommands.Contains(57607));
    EXPECT_TRUE(loaded->options->hiddenCommands.Contains(57609));
    EXPECT_EQ(loaded->options->usedCommands.GetCount(), 1);
    // Both sets came back: 57607 is hidden and unused, while 57609 is in both sets and therefore
    // shows.
    EXPECT_TRUE(loaded->IsCommandHidden(57607));
    EXPECT_FALSE(loaded->IsCommandHidden(57609));
}

// SetKeyboardCuesShow takes effect at once on cuesShown and cuesOnAltOnly: 1 keeps the cues
// hidden, 0 shows them, and 2 follows the system setting.
TEST(Options, CueDisplayModes)
{
    Collection bars;
    bars->options->SetKeyboardCuesShow(1);
    EXPECT_FALSE(bars->cuesShown);
    EXPECT_FALSE(bars->cuesOnAltOnly);
    bars->ShowKeyboardCues(TRUE);  // Alt: mode 1 keeps them hidden
    EXPECT_FALSE(bars->cuesShown);
    bars->options->SetKeyboardCuesShow(0);
    EXPECT_TRUE(bars->cuesShown);
    // The expected result of mode 2 depends on the machine. If the system always shows cues, they
    // are shown and do not wait for Alt; otherwise they start hidden and wait for it.
    BOOL systemCues = TRUE;
    ::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &systemCues, 0);
    bars->options->SetKeyboardCuesShow(2);
    EXPECT_EQ(bars->cuesOnAltOnly, !systemCues);
    EXPECT_EQ(bars->cuesShown, systemCues);
    // Runs only where the system hides cues, since otherwise there is no change on Alt to check.
    if (!systemCues) {
        bars->ShowKeyboardCues(TRUE);
        EXPECT_TRUE(bars->cuesShown);
        EXPECT_EQ(bars->OnTrackingModeChanged(nullptr, 0), 1);  // tracking ended: hidden again
        EXPECT_FALSE(bars->cuesShown);
    }
    // Entering customize mode also marks the options as customized and turns quick customization
    // on.
    bars->SetCustomizeMode(TRUE);
    EXPECT_TRUE(bars->options->customized);
    EXPECT_TRUE(bars->quickCustomize);
}

}  // namespace
