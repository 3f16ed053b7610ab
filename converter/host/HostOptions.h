// The command line of the migration host: what the wizard would otherwise set.
#pragma once
#include <string>
#include <vector>

#include "LogHeader.h"
#include "MigrationDriver.h"

struct CHostOptions {
  int sourceMode = 1;  // 1 single mailbox, 2 batch
  pipeline::CEngineLoginParams login;  // single mailbox
  std::wstring modeText;               // single mailbox: login mode text
  std::wstring destination;
  std::vector<std::wstring> folders;   // single mailbox: folders to migrate (empty: all)
  std::vector<pipeline::CBatchMailbox> batch;
  int batchFolderMode = 0;
  // Answers of the dialogs: folder selection (mode 1) and include/exclude (modes 2, 4).
  bool selectionCancel = false;
  bool selectionNeverAgain = false;
  std::vector<std::wstring> selectionKeep;  // empty: keep every candidate
  bool filterCancel = false;
  bool filterInclude = true;
  std::vector<std::wstring> filterNames;
  pipeline::CFilterSettings filter;
  pipeline::CFolderMappingOptions mapping;
  bool sentItems = false;
  bool retryLogin = true;
  int retryCount = 0;
  int retrySeconds = 0;
  std::wstring logPath;
  std::wstring engineProgram;
  std::wstring tempFolder;
  unsigned replyTimeoutSeconds = 0;
  // A destination that already holds migrated files (.mbox, .ics, .vcf).
  pipeline::ExistingOutput existing = pipeline::ExistingOutput::Refuse;
  bool listFiles = false;
  bool showHelp = false;
};

// Parses the arguments; false with a message in 'error' on bad input.
bool ParseHostOptions(int argc, wchar_t** argv, CHostOptions& options, std::wstring& error);
// Reads a batch file: UTF-8, one mailbox per line, 14 tab-separated columns.
bool ReadBatchFile(const std::wstring& path, std::vector<pipeline::CBatchMailbox>& batch, std::wstring& error);
extern const wchar_t kHostUsage[];
