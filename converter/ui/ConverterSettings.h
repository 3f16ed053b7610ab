// The converter's options in the registry, through the application's profile functions:
// one section per option flag, the four fixed folder pairs and the extra folder pairs that
// rename GroupWise folders in the output.
#pragma once
#include <string>
#include <vector>

#include "FolderMapList.h"
#include "FolderMapping.h"

class CWinApp;

// The fixed GroupWise folders (keys of "Saction") and their output names (keys of "Saction1").
extern const wchar_t* const kFixedFolders[4];
extern const wchar_t* const kFixedMboxNames[4];

// One pair as Advance Options edits and writes it.
struct CFolderNamePair {
  std::wstring description, groupWiseFolder, mboxFolder;
  bool operator==(const CFolderNamePair& other) const {
    return description == other.description && groupWiseFolder == other.groupWiseFolder &&
           mboxFolder == other.mboxFolder;
  }
};
using CFolderNamePairs = std::vector<CFolderNamePair>;

// The option flags as Advance Options shows them (Check2 and Check4 are only carried).
struct CAdvanceOptions {
  bool exportIntoExisting = false;  // "Check"
  bool promptPerMailbox = false;    // "Check2"
  bool renameFolders = true;        // "Check3": one default, whoever reads it
  bool allAddressBooks = false;     // "Check4"
  bool sentItems = false;           // "Check5"
  bool noCalendarView = false;      // "Check6"
  bool retryLogin = false;          // "CheckGWLogin"
  int retryCount = 0;               // 0..10
  int retrySeconds = 0;             // 0..60
};

struct CConverterSettings {
  CAdvanceOptions options;
  std::wstring groupWiseNames[4], mboxNames[4];

  CConverterSettings();
  // The option flags and the fixed pairs (the main frame keeps the extra pairs itself).
  void Load(CWinApp& app);
  // Into the pipeline's folder options: the fixed pairs (in the pipeline's order Trash,
  // Mailbox, Work In Progress, Checklist), the extra pairs and whether renaming applies.
  void ApplyTo(const CFolderMapList& extraPairs, pipeline::CFolderMappingOptions& mapping) const;
};

CAdvanceOptions ReadAdvanceOptions(CWinApp& app);
// What Advance Options' OK writes; the retry values are bounded first.
void WriteAdvanceOptions(CWinApp& app, CAdvanceOptions options);
// The extra pairs: only complete entries (no value "NULL"), at most as many as "No" says.
CFolderNamePairs ReadExtraPairs(CWinApp& app);
// What Apply writes: the four fixed pairs, then the extra pairs from row 4 on, replacing all
// the earlier extra values.
void WriteFolderPairs(CWinApp& app, const std::wstring (&groupWiseNames)[4], const std::wstring (&mboxNames)[4],
                      const CFolderNamePairs& extra);
// A retry field's text as a number within 0..limit (text that is not a number counts as 0).
int BoundedCount(const std::wstring& text, int limit);
