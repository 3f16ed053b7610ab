// The migration log's header block of a batch mailbox, and the batch record's login values.
#pragma once
#include <string>
#include <vector>

#include "EngineLink.h"

namespace pipeline {

// One mailbox of a batch, values as stored in the batch file (an empty value reads "<Empty>").
struct CBatchMailbox {
  std::wstring mode, userId, password, address, port, cachingPath, remotePath, commandLine;
  std::wstring shareUser, sharePassword, computer, destination, archiveFlag, archivePath;
};

std::wstring EmptyMarkerToBlank(const std::wstring& text);
// "online" 2, "caching mailbox path" 3, "remote mailbox path" 4,
// "command line (for advance migration)" 5 (any case), anything else -1.
int ConnectionModeOf(const std::wstring& modeText);
std::wstring BuildLogHeader(const CBatchMailbox& mailbox);
// The engine login of a batch mailbox: its values with "<Empty>" read as blank, the archive
// opened when the flag says YES, every address book, a batch run.
CEngineLoginParams BatchLoginParams(const CBatchMailbox& mailbox);

extern const wchar_t kLogSeparator[];

}  // namespace pipeline
