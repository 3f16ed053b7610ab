// The migration driver: the main frame's side of a run. It reacts to the engine's replies,
// starts each folder's save request, converts every exported item and moves from folder
// to folder and from mailbox to mailbox.
#pragma once
#include <windows.h>

#include <list>
#include <string>
#include <vector>

#include "EngineLink.h"
#include "EngineRecords.h"
#include "FolderMapping.h"
#include "BatchOutcomes.h"
#include "LogHeader.h"
#include "OutputFileWriter.h"

// The folder records of a run, by value, in arrival order.
using CFolderRecordList = std::list<CFolderRecord>;

namespace pipeline {

// What a run does with a destination that already holds migrated files.
enum class ExistingOutput { Refuse, Append, Replace };

// What the user interface gives the pipeline: its steps, dialogs and the batch list.
class IPipelineHost {
 public:
  virtual ~IPipelineHost() = default;
  // The window that receives WM_SAVING_LOG_LINE and WM_SAVING_STOP (the saving step).
  virtual HWND LogWindow() = 0;
  virtual int PostToFolderStep(int code, const void* data) = 0;
  // Answers 1 to go on, 0 once the operator has stopped the run.
  virtual int PostToSavingStep(int code, const void* data) = 0;
  virtual void ShowError(const std::wstring& text) = 0;
  // Folder selection dialog: false on Cancel.
  virtual bool AskFolderSelection(const std::vector<std::wstring>& candidates, std::vector<std::wstring>& chosen,
                                  bool& neverAskAgain) = 0;
  // Include/exclude dialog: false on Cancel; 'include' is true for "Include the selected folder(s)".
  virtual bool AskIncludeExclude(bool addressBooks, bool& include, std::vector<std::wstring>& names) = 0;
  // The batch list's stored folder selections (none without a batch list).
  virtual bool GridHasSelection(const std::wstring& /*key*/) { return false; }
  virtual void GridCopySelection(const std::wstring& /*key*/, CFolderRecordList& /*records*/,
                                 std::vector<std::wstring>& /*paths*/) {}
  virtual std::wstring ConnectionSummary(const CBatchMailbox& mailbox, int number) {
    return mailbox.mode + L"|" + mailbox.userId + L"|" + std::to_wstring(number);
  }
  // A destination holds 'count' files of an earlier migration and the run was given no choice
  // for it: add to them, replace them, or write nothing there (the default).
  virtual ExistingOutput AskExistingOutput(const std::wstring& /*folder*/, size_t /*count*/);
  // What the operator can do about a refused destination, for the refusal's text.
  virtual std::wstring ExistingOutputAdvice() const {
    return L"--existing append adds to them, --existing replace replaces them";
  }
  // How the operator completes a run that could not write everything (a full disk): the same
  // migration again into the same destination, adding to it.
  virtual std::wstring AddToEarlierAdvice() const {
    return L"run gwmbox-host again with the same destination and --existing append";
  }
};


struct CFilterSettings {
  bool mail = true, calendar = true, contacts = true, tasks = true;
  int dateFilterMode = 2;  // 0 a period, 1 the range list, other none
  int period = 0;
  std::vector<std::wstring> dateRanges;
};

class CMigrationDriver {
 public:
  CMigrationDriver(HWND mainWindow, IPipelineHost& host);

  // Message handlers of the main frame.
  LRESULT OnCopyData(HWND sender, const COPYDATASTRUCT* copy);
  void OnMigrateNextFolder();
  void OnTimer(UINT_PTR id);
  void OnEngineWindowGone();

  // Called by the saving step at the start of a run (after it has opened the log).
  void StartMailbox();
  void StartOutputTarget();
  bool StartMboxTarget();
  // The destination cannot take the run: why (followed by the destination) is the refusal's text.
  void RefuseTarget(const std::wstring& why);
  // False when an include/exclude dialog was cancelled.
  bool ChooseBatchFolders();
  bool FindGridSelection(std::wstring& key);

  void Log(const std::wstring& text);
  // Ends the run now: nothing more is written, the engine is shut down.
  void StopRun();
  // The one-second watch of the engine window (timer 2 of the main frame).
  void ArmEngineWatch();
  void DisarmEngineWatch();

  // Settings the wizard would give.
  int m_nSourceMode = 1;  // 1 single mailbox, 2 batch
  int m_nBatchFolderMode = 0;
  bool m_bBatchListing = false;
  std::vector<CBatchMailbox> m_batchMailboxes;
  int m_nBatchIndex = 0;
  std::wstring m_strDestination;
  std::vector<std::wstring> m_arrFolderPaths;
  CFolderMappingOptions m_mapping;  // drop root, renames
  CFilterSettings m_filter;
  bool m_bSentItems = false;
  bool m_bRetryLogin = true;
  int m_nRetryCount = 0;
  int m_nRetrySeconds = 0;
  // Puts the operator's login settings above (Advance Options) into a login's parameters.
  void ApplyLoginSettings(CEngineLoginParams& params) const;
  bool m_bAskFolderSelection = true;
  bool m_bShowFilterDialog = true;
  int m_nFilterMode = 1;  // 1 include the named folders, any other value exclude them
  std::vector<std::wstring> m_arrFilterNames;
  bool m_bFilterCancelled = false;
  // An engine that sends nothing for this long is taken as gone (0: no limit).
  DWORD m_replyTimeoutMs = 0;
  ExistingOutput m_existing = ExistingOutput::Refuse;
  // Why the output target could not be prepared ("" when it was, or for a failed login).
  std::wstring m_strTargetError;

  // Run state.
  CGroupWiseEngineLink m_engine;
  COutputFileWriter m_exporter;
  CFolderRecordList m_folderRecords;
  int m_nFolderIndex = 0;
  bool m_bRunActive = false;
  bool m_bStopRun = false;
  bool m_bLoginFailed = false;
  bool m_bEngineWatched = false;
  bool m_bRunFinished = false;
  // Items written whole, written with a part missing, not written, and left out on purpose.
  int m_nItemsWritten = 0, m_nItemsPartial = 0, m_nItemsFailed = 0, m_nItemsSkipped = 0;
  // Items that a run adding to an earlier one found in the destination already (not written again).
  int m_nItemsAlreadyThere = 0;
  // An item could not be written because the destination's disk is full.
  bool m_bDiskFull = false;
  // Items written (whole or in part) by kind: mail, calendar items, tasks, contacts.
  int m_nWrittenByKind[4] = {0, 0, 0, 0};
  // Cards written again for the members of an address book's groups: copies of the book's
  // entries, not items of their own (a failed one counts as a failed item).
  int m_nMemberCopiesWritten = 0;
  // Items of mailboxes whose engine ended or stopped answering before it reached them.
  int m_nItemsNotAttempted = 0;
  // Folders that could not be migrated at all.
  int m_nFoldersFailed = 0;
  // An engine ended or stopped answering during the run: the run is not complete.
  bool m_bEngineLost = false;
  bool m_bEngineHung = false;
  // A run with a failed login or an item that could not be written whole did not succeed.
  bool RunHadFailures() const {
    return m_bLoginFailed || m_nItemsFailed > 0 || m_nItemsPartial > 0 || m_nFoldersFailed > 0;
  }
  // Why a finished run is not complete, or nothing when it is: a run that left anything unsaved
  // never says it completed, in the wizard or in the host's log. A batch run names the
  // mailboxes that failed.
  std::wstring WhatTheRunLeftUnsaved() const;
  // What became of each mailbox of a batch run.
  CBatchOutcomes m_batchOutcomes;

  static const UINT_PTR kEngineWatchTimer = 2;

  // The engine's record of the folder listed at m_arrFolderPaths[index]; null when there is none.
  const CFolderRecord* FolderRecordAt(int index) const;
  // Whether a record with this path and folder key was listed already.
  bool KnownFolderRecord(const CFolderRecord& record) const;

 private:
  void PostNextFolder();
  CLossCounts LossCounts() const;
  void HandleItemSaved(const CItemSavedRecord& record, LRESULT& answer);
  // "item "subject" (GroupWise id X) in Owner\Mailbox\Folder\", for the log.
  std::wstring ItemLogName(const CExportedItem& item, const CItemReport& report) const;
  void CountItemsLeftOut();
  // The rest of the current folder and, unless 'currentFolderOnly', the folders after it.
  void CountItemsNotAttempted(bool currentFolderOnly);
  int m_nFolderItemsSeen = 0, m_nFolderItemTotal = 0;
  // Paths whose folder names held a NUL character (shown as U+FFFD), for the log.
  std::vector<std::wstring> m_nulPaths;
  void HandleTargetReady(LRESULT& answer);
  // Applies m_existing to migrated files already in the destination; false when the run must not write there.
  bool PrepareDestination();

  HWND m_mainWindow;
  IPipelineHost& m_host;
  DWORD m_lastReplyTick = 0;
};

}  // namespace pipeline
