/*
 * Moves the converter's options between the application's profile store, plain structs and the
 * pipeline's folder mapping. One flag table drives both reading and writing of the options, so the
 * two directions stay matched. The fixed folder pairs are stored under their built-in names, while
 * the extra pairs are spread over three sections and joined by a row number. Load fills the
 * options and fixed names that ApplyTo later copies into the mapping, together with extra pairs
 * its caller supplies.
 */
#include "ConverterSettings.h"

#include "classlib/Afx.h"

#include <utility>

// Index i here and in kFixedMboxNames is one pair, e.g. 1 is Trash and Deleted Items. The strings
// are also profile keys, so changing one cuts off the value already stored under it.
const wchar_t* const kFixedFolders[4] = {L"Mailbox", L"Trash", L"Work In Progress", L"Checklist"};
const wchar_t* const kFixedMboxNames[4] = {L"Inbox", L"Deleted Items", L"Drafts", L"Tasks"};

namespace {
const wchar_t kPairsCount[] = L"GWFoldersOutl";
// An extra pair has one value in each of these three sections, under keys ending in the same row
// number. The odd spellings are part of the stored layout and must stay.
const wchar_t kDescriptions[] = L"Saction0Outl";
const wchar_t kGroupWiseFolders[] = L"SactionOutl";
const wchar_t kMboxFolders[] = L"Saction1Outl";
const wchar_t kLoginSection[] = L"CDlgAdvancesETTINGSGWLogin";
// Rows after the last one "No" promises are looked at this far, then the search ends.
const int kPairSearchSlack = 100;

// Ties a stored value to the member it fills; the fallback counts only when reading finds no
// value.
struct CFlagKey {
  const wchar_t* section;
  const wchar_t* key;
  bool CAdvanceOptions::*flag;
  bool fallback;
};
const CFlagKey kFlags[] = {
    {L"CDlgAdvancesETTINGS1", L"Check", &CAdvanceOptions::exportIntoExisting, false},
    {L"CDlgAdvancesETTINGS12", L"Check2", &CAdvanceOptions::promptPerMailbox, false},
    {L"CDlgAdvancesETTINGS123", L"Check3", &CAdvanceOptions::renameFolders, true},
    {L"CDlgAdvancesETTINGS1234", L"Check4", &CAdvanceOptions::allAddressBooks, false},
    {L"CDlgAdvancesETTINGS12345", L"Check5", &CAdvanceOptions::sentItems, false},
    {L"CDlgAdvancesETTINGS123456", L"Check6", &CAdvanceOptions::noCalendarView, false},
    {kLoginSection, L"CheckGWLogin", &CAdvanceOptions::retryLogin, false},
};

std::wstring RowKey(const wchar_t* name, int row) { return name + std::to_wstring(row); }

std::wstring Read(CWinApp& app, const wchar_t* section, const std::wstring& key, const wchar_t* fallback) {
  return app.GetProfileString(section, key.c_str(), fallback).GetString();
}
}  // namespace

// Gives usable names even before Load is called.
CConverterSettings::CConverterSettings() {
  for (int i = 0; i < 4; ++i) {
    groupWiseNames[i] = kFixedFolders[i];
    mboxNames[i] = kFixedMboxNames[i];
  }
}

CAdvanceOptions ReadAdvanceOptions(CWinApp& app) {
  CAdvanceOptions options;
  for (const CFlagKey& f : kFlags) options.*f.flag = app.GetProfileInt(f.section, f.key, f.fallback ? 1 : 0) != 0;
  options.retryCount = static_cast<int>(app.GetProfileInt(kLoginSection, L"CheckGWLoginRetryTimes", 0));
  options.retrySeconds = static_cast<int>(app.GetProfileInt(kLoginSection, L"CheckGWLoginElapsedTime", 0));
  return options;
}

// Takes a copy, so the bounding does not reach the caller's struct.
void WriteAdvanceOptions(CWinApp& app, CAdvanceOptions options) {
  options.retryCount = options.retryCount < 0 ? 0 : options.retryCount > 10 ? 10 : options.retryCount;
  options.retrySeconds = options.retrySeconds < 0 ? 0 : options.retrySeconds > 60 ? 60 : options.retrySeconds;
  for (const CFlagKey& f : kFlags) app.WriteProfileInt(f.section, f.key, options.*f.flag ? 1 : 0);
  app.WriteProfileInt(kLoginSection, L"CheckGWLoginRetryTimes", options.retryCount);
  app.WriteProfileInt(kLoginSection, L"CheckGWLoginElapsedTime", options.retrySeconds);
}

CFolderNamePairs ReadExtraPairs(CWinApp& app) {
  CFolderNamePairs pairs;
  // With "No" 2 and row 5 incomplete, rows 4 and 6 are returned and the loop ends before row 7. If
  // too few are complete, it gives up after row 105.
  int wanted = static_cast<int>(app.GetProfileInt(kPairsCount, L"No", 0));
  // Entries that are incomplete are skipped; the search still ends when they run out.
  for (int row = 4; wanted > 0 && static_cast<int>(pairs.size()) < wanted && row < 4 + wanted + kPairSearchSlack;
       ++row) {
    CFolderNamePair entry{Read(app, kDescriptions, RowKey(L"FolderDescription", row), L"NULL"),
                          Read(app, kGroupWiseFolders, RowKey(L"GroupwiswFolder", row), L"NULL"),
                          Read(app, kMboxFolders, RowKey(L"OutlookFolder", row), L"NULL")};
    if (entry.description != L"NULL" && entry.groupWiseFolder != L"NULL" && entry.mboxFolder != L"NULL")
      pairs.push_back(entry);
  }
  return pairs;
}

void WriteFolderPairs(CWinApp& app, const std::wstring (&groupWiseNames)[4], const std::wstring (&mboxNames)[4],
                      const CFolderNamePairs& extra) {
  for (int i = 0; i < 4; ++i) {
    app.WriteProfileString(L"Saction", kFixedFolders[i], groupWiseNames[i].c_str());
    app.WriteProfileString(L"Saction1", kFixedMboxNames[i], mboxNames[i].c_str());
  }
  // The earlier pairs go, and the incomplete entries among them, until as many complete ones
  // as "No" says are gone; the search ends even when fewer are there.
  int earlier = static_cast<int>(app.GetProfileInt(kPairsCount, L"No", 0));
  int removed = 0;
  for (int row = 4; removed < earlier && row < 4 + earlier + kPairSearchSlack; ++row) {
    bool complete = true;
    for (const auto& value : {std::make_pair(kDescriptions, RowKey(L"FolderDescription", row)),
                              std::make_pair(kGroupWiseFolders, RowKey(L"GroupwiswFolder", row)),
                              std::make_pair(kMboxFolders, RowKey(L"OutlookFolder", row))}) {
      // Must read before the next line deletes the value. Once one value is missing the remaining
      // reads are skipped, but all three deletions still happen.
      complete = complete && Read(app, value.first, value.second, L"NULL") != L"NULL";
      // A null value deletes the key.
      app.WriteProfileString(value.first, value.second.c_str(), nullptr);
    }
    if (complete) ++removed;
  }
  // The count stays 0 until all rows are written, so a write that breaks off leaves no count
  // promising rows that are not there.
  app.WriteProfileInt(kPairsCount, L"No", 0);
  // Numbers the pairs without gaps: two pairs take rows 4 and 5, whatever rows they had before.
  int row = 4;
  for (const CFolderNamePair& entry : extra) {
    app.WriteProfileString(kDescriptions, RowKey(L"FolderDescription", row).c_str(), entry.description.c_str());
    app.WriteProfileString(kGroupWiseFolders, RowKey(L"GroupwiswFolder", row).c_str(), entry.groupWiseFolder.c_str());
    app.WriteProfileString(kMboxFolders, RowKey(L"OutlookFolder", row).c_str(), entry.mboxFolder.c_str());
    ++row;
  }
  app.WriteProfileInt(kPairsCount, L"No", static_cast<int>(extra.size()));
}

void CConverterSettings::Load(CWinApp& app) {
  options = ReadAdvanceOptions(app);
  for (int i = 0; i < 4; ++i) {
    // The built-in name is both key and fallback, so a pair never saved keeps its usual name.
    groupWiseNames[i] = Read(app, L"Saction", kFixedFolders[i], kFixedFolders[i]);
    mboxNames[i] = Read(app, L"Saction1", kFixedMboxNames[i], kFixedMboxNames[i]);
  }
}

void CConverterSettings::ApplyTo(const CFolderMapList& extraPairs, pipeline::CFolderMappingOptions& mapping) const {
  // The pipeline's order of the fixed pairs: Trash, Mailbox, Work In Progress, Checklist.
  static const int kFromSettings[4] = {1, 0, 2, 3};
  for (int i = 0; i < 4; ++i) {
    // Slot 0 takes settings index 1 (Trash) and slot 1 takes index 0 (Mailbox); the last two keep
    // their places.
    mapping.fixedFrom[i] = groupWiseNames[kFromSettings[i]];
    mapping.fixedTo[i] = mboxNames[kFromSettings[i]];
  }
  mapping.applyFolderRename = options.renameFolders;
  mapping.dropRootFolder = options.exportIntoExisting;
  // Cleared first so that applying the settings again does not add the pairs twice.
  mapping.renameList.clear();
  for (size_t i = 0; i < extraPairs.GetCount(); ++i) {
    const CFolderMapEntry& entry = *extraPairs.GetAt(i);
    mapping.renameList.push_back({entry.GetDescription(), entry.GetGroupWiseFolder(), entry.GetMboxFolder()});
  }
}

// Empty text, a sign or a space gives 0, so "-5" is 0. With limit 60, "75" goes 7, then 75, and
// returns 60. Stopping there also keeps the value from overflowing on long input.
int BoundedCount(const std::wstring& text, int limit) {
  if (text.empty()) return 0;
  long long value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return 0;
    value = value * 10 + (c - L'0');
    if (value > limit) return limit;  // any longer digit string is above the limit too
  }
  return static_cast<int>(value);
}
