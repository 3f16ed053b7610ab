/*
 * Turns the command line into a CHostOptions and a batch file into a list of mailboxes.
 * ParseHostOptions walks the arguments once, left to right, and writes straight into the caller's
 * struct, so a repeated --dest overrides the earlier one while rename pairs and batch rows add up.
 * On --batch it calls ReadBatchFile on the spot and moves sourceMode from 1 to 2. Checks that
 * depend on several options wait until the walk is over. When either function returns false,
 * 'error' holds the message and the output may be partly filled.
 */
#include "HostOptions.h"

#include <windows.h>

#include "MailMessageBuilder.h"
#include "PipelineText.h"

using namespace pipeline;

// The extern declaration in the header gives this const array external linkage; without it the
// array would be private to this source. The option names must stay in step with those
// ParseHostOptions compares, and the batch columns with the order ReadBatchFile uses.
const wchar_t kHostUsage[] =
    L"usage: gwmbox-host --dest DIR [login options] [options]\n"
    L"       gwmbox-host --batch FILE [options]\n"
    L"login: --user ID --password PW --mode TEXT --address A --port P --caching PATH --remote PATH\n"
    L"       --cmdline TEXT --archive PATH\n"
    L"options: --folders \"A\\|B\\\"  --items mail,calendar,tasks,contacts  --period N  --ranges \"a$b;c$d\"\n"
    L"         --drop-root --rename --rename-pair \"GW=MBOX\" --sent-items --retry N SECONDS --no-retry\n"
    L"         --folder-mode 0..4 --select \"A\\|B\\\"|cancel --never-ask --filter include|exclude|cancel\n"
    L"         --filter-names a,b --log FILE --engine PATH --temp DIR --reply-timeout SECONDS\n"
    L"         --existing refuse|append|replace  what to do with a destination that holds migrated files\n"
    L"           already: append adds to them, and the items found there whole (by their GroupWise id,\n"
    L"           calendar items and contacts by their content) are not written again, so that a run that\n"
    L"           was stopped, killed or ended by a full disk is completed without doubling it (what it\n"
    L"           left unfinished is removed first); replace deletes them and writes every item anew;\n"
    L"           refuse (the default) migrates nothing\n"
    L"         --list-files (the output files at the end)  --help\n"
    L"exit status: 0 all migrated, 1 errors (see the log), 2 bad command line, 3 migrated but the log\n"
    L"  could not be written\n"
    L"batch file: UTF-8, one mailbox a line, tab-separated: mode, user, password, address, port,\n"
    L"  caching path, remote path, command line, share user, share password, computer, destination,\n"
    L"  archive flag, archive path (an empty column reads <Empty>)\n";

namespace {
// Empty parts are dropped, so "A\|B\|" gives "A\" and "B\", and an empty text gives an empty list.
// There is no escape: a part cannot contain its separator.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    std::wstring part = text.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start);
    if (!part.empty()) parts.push_back(part);
    if (at == std::wstring::npos) break;
    start = at + 1;
  }
  return parts;
}

// Accepts a decimal number only if it fills the whole text: wcstol stops at the first character it
// cannot use, so "12x" leaves 'end' on 'x' and fails. 'value' is untouched on failure.
bool ToInt(const std::wstring& text, int& value) {
  if (text.empty()) return false;
  wchar_t* end = nullptr;
  long v = wcstol(text.c_str(), &end, 10);
  if (*end) return false;
  value = static_cast<int>(v);
  return true;
}
}  // namespace

bool ReadBatchFile(const std::wstring& path, std::vector<CBatchMailbox>& batch, std::wstring& error) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    error = L"Cannot read the batch file " + path;
    return false;
  }
  // A byte order mark left in place would become part of the first column, or hide a '#' that
  // opens the first line.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  std::wstring text = FromUtf8(bytes);
  size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    // Moved on before the 'continue' below, so that skipped lines cannot stall the loop; a last
    // line without a newline sets it to the text's end.
    start = end == std::wstring::npos ? text.size() : end + 1;
    // Blank and comment lines count too, so the number in an error matches the one a text editor
    // shows.
    ++lineNumber;
    // With CRLF line ends the '\r' would otherwise stick to the last column, the archive path.
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    if (line.empty() || line[0] == L'#') continue;
    std::vector<std::wstring> columns;
    size_t from = 0;
    // Split is no use here: a column's position gives its meaning, so empty ones must be kept.
    // "a", tab, tab, "b" gives three columns, and a valid line has exactly 13 tabs.
    for (;;) {
      size_t tab = line.find(L'\t', from);
      columns.push_back(line.substr(from, tab == std::wstring::npos ? std::wstring::npos : tab - from));
      if (tab == std::wstring::npos) break;
      from = tab + 1;
    }
    if (columns.size() != 14) {
      error = L"Batch file line " + std::to_wstring(lineNumber) + L": 14 tab-separated columns expected, found " +
              std::to_wstring(columns.size());
      return false;
    }
    for (auto& column : columns)
      if (column.empty()) column = L"<Empty>";
    // Filled by position: the order here must match both the columns in the usage text and the
    // order in which CBatchMailbox takes its values.
    batch.push_back({columns[0], columns[1], columns[2], columns[3], columns[4], columns[5], columns[6], columns[7],
                     columns[8], columns[9], columns[10], columns[11], columns[12], columns[13]});
  }
  if (batch.empty()) {
    error = L"The batch file names no mailbox";
    return false;
  }
  return true;
}

// Help ends the walk at once with true and skips the closing checks, so the caller must look at
// showHelp before using the other fields. A bad option standing before --help still fails.
bool ParseHostOptions(int argc, wchar_t** argv, CHostOptions& o, std::wstring& error) {
  for (int i = 1; i < argc; ++i) {
    std::wstring name = argv[i];
    // Takes the next argument and advances the loop's own 'i', so the value is not read again as
    // an option. "--user --dest" fails with "--user needs a value", while "--password --dest"
    // takes "--dest" as the password. A single dash passes, so "-5" reaches the number check.
    auto value = [&](std::wstring& out) {
      // An option right after another is a value forgotten, not a value (a password may look like one).
      if (i + 1 >= argc || (name != L"--password" && std::wstring(argv[i + 1]).compare(0, 2, L"--") == 0)) {
        error = name + L" needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    auto number = [&](int& out) {
      std::wstring text;
      if (!value(text)) return false;
      if (!ToInt(text, out)) {
        error = name + L": not a number: " + text;
        return false;
      }
      return true;
    };
    std::wstring text;
    if (name == L"--help" || name == L"-h" || name == L"/?") {
      o.showHelp = true;
      return true;
    } else if (name == L"--existing") {
      if (!value(text)) return false;
      if (text == L"refuse") o.existing = ExistingOutput::Refuse;
      else if (text == L"append") o.existing = ExistingOutput::Append;
      else if (text == L"replace") o.existing = ExistingOutput::Replace;
      else {
        error = L"--existing must be refuse, append or replace";
        return false;
      }
    } else if (name == L"--list-files") {
      o.listFiles = true;
    } else if (name == L"--dest") {
      if (!value(o.destination)) return false;
    } else if (name == L"--user") {
      if (!value(o.login.userId)) return false;
    } else if (name == L"--password") {
      if (!value(o.login.password)) return false;
    } else if (name == L"--mode") {
      if (!value(o.modeText)) return false;
    } else if (name == L"--address") {
      if (!value(o.login.address)) return false;
    } else if (name == L"--port") {
      if (!value(o.login.port)) return false;
    } else if (name == L"--caching") {
      if (!value(o.login.cachingPath)) return false;
    } else if (name == L"--remote") {
      if (!value(o.login.remotePath)) return false;
    } else if (name == L"--cmdline") {
      if (!value(o.login.commandLine)) return false;
    } else if (name == L"--archive") {
      if (!value(o.login.archivePath)) return false;
      o.login.openArchive = true;
    } else if (name == L"--folders") {
      if (!value(text)) return false;
      o.folders = Split(text, L'|');
    } else if (name == L"--items") {
      if (!value(text)) return false;
      // The list replaces the defaults instead of adding to them: "mail,tasks" leaves calendar and
      // contacts off.
      o.filter.mail = o.filter.calendar = o.filter.tasks = o.filter.contacts = false;
      for (const auto& item : Split(text, L',')) {
        if (item == L"mail") o.filter.mail = true;
        else if (item == L"calendar") o.filter.calendar = true;
        else if (item == L"tasks") o.filter.tasks = true;
        else if (item == L"contacts") o.filter.contacts = true;
        else {
          error = L"--items: unknown kind " + item;
          return false;
        }
      }
    } else if (name == L"--period") {
      // --period and --ranges both set dateFilterMode, so the one given last decides the mode; the
      // other's value stays stored.
      if (!number(o.filter.period)) return false;
      o.filter.dateFilterMode = 0;
    } else if (name == L"--ranges") {
      if (!value(text)) return false;
      o.filter.dateRanges = Split(text, L';');
      o.filter.dateFilterMode = 1;
    } else if (name == L"--drop-root") {
      o.mapping.dropRootFolder = true;
    } else if (name == L"--rename") {
      o.mapping.applyFolderRename = true;
    } else if (name == L"--rename-pair") {
      if (!value(text)) return false;
      // Only the first '=' separates: "A=B=C" renames "A" to "B=C". The left side must not be
      // empty, but the right side may be.
      size_t eq = text.find(L'=');
      if (eq == std::wstring::npos || eq == 0) {
        error = L"--rename-pair needs GW=MBOX";
        return false;
      }
      o.mapping.renameList.push_back({L"", text.substr(0, eq), text.substr(eq + 1)});
      o.mapping.applyFolderRename = true;
    } else if (name == L"--sent-items") {
      o.sentItems = true;
    } else if (name == L"--retry") {
      // Two arguments are consumed, and || fixes their order: "--retry 3 60" means a count of 3
      // and 60 seconds.
      if (!number(o.retryCount) || !number(o.retrySeconds)) return false;
      o.retryLogin = true;
    } else if (name == L"--no-retry") {
      o.retryLogin = false;
    } else if (name == L"--batch") {
      if (!value(text) || !ReadBatchFile(text, o.batch, error)) return false;
      o.sourceMode = 2;
    } else if (name == L"--folder-mode") {
      if (!number(o.batchFolderMode)) return false;
      if (o.batchFolderMode < 0 || o.batchFolderMode > 4) {
        error = L"--folder-mode must be 0 to 4";
        return false;
      }
    } else if (name == L"--select") {
      if (!value(text)) return false;
      // Only the exact lower-case word cancels; "cancel\" with its backslash is still a folder.
      if (text == L"cancel") o.selectionCancel = true;
      else o.selectionKeep = Split(text, L'|');
    } else if (name == L"--never-ask") {
      o.selectionNeverAgain = true;
    } else if (name == L"--filter") {
      if (!value(text)) return false;
      if (text == L"cancel") o.filterCancel = true;
      else if (text == L"include") o.filterInclude = true;
      else if (text == L"exclude") o.filterInclude = false;
      else {
        error = L"--filter must be include, exclude or cancel";
        return false;
      }
    } else if (name == L"--filter-names") {
      if (!value(text)) return false;
      o.filterNames = Split(text, L',');
    } else if (name == L"--log") {
      if (!value(o.logPath)) return false;
    } else if (name == L"--engine") {
      if (!value(o.engineProgram)) return false;
    } else if (name == L"--temp") {
      if (!value(o.tempFolder)) return false;
    } else if (name == L"--reply-timeout") {
      // Read into a signed local first, because a negative number cast straight to unsigned would
      // turn into a huge timeout: -1 would become 4294967295. The upper limit is one day.
      int seconds = 0;
      if (!number(seconds)) return false;
      if (seconds < 0 || seconds > 86400) {
        error = L"--reply-timeout must be 0 (none) to 86400 seconds";
        return false;
      }
      o.replyTimeoutSeconds = static_cast<unsigned>(seconds);
    } else {
      error = L"Unknown option " + name;
      return false;
    }
  }
  // Tested after the loop so that --dest and --batch may stand anywhere. A batch run needs no
  // --dest, since its rows carry their own destination column.
  if (o.sourceMode == 1 && o.destination.empty()) {
    error = L"--dest or --batch is needed";
    return false;
  }
  if (o.sourceMode == 1) {
    // A missing mode text, or one that ConnectionModeOf answers with -1, falls back to mode 1
    // without an error. Batch rows keep their mode as text and are not resolved here.
    int mode = ConnectionModeOf(o.modeText);
    o.login.mode = o.modeText.empty() || mode == -1 ? 1 : mode;
  }
  return true;
}
