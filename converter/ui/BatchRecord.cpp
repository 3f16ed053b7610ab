/*
 * Turns a batch file's bytes into mailbox records, and a record into a line for the screen, a
 * field by number or the pipeline's mailbox. A record is one array of strings, so the field
 * numbers must agree between the setters, the columns and MailboxOfFields. Reading stops at the
 * first bad spot, but the records finished before it are still returned beside the message.
 */
#include "BatchRecord.h"

#include <cwctype>

#include "BatchMigrationFile.h"

const wchar_t kBatchInvalidFile[] = L"Invalid file";
const wchar_t kBatchCannotOpen[] = L"File can not be opened!";

namespace {
// The same text for every password, so its length does not show either.
const wchar_t kMaskedPassword[] = L"****";

std::wstring Lower(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}
}  // namespace

std::wstring CBatchRecord::GetFieldByColumn(const CBatchRecord* record, int k) {
  // Numbers 13 to 15 and 19 have no setter: they are valid but read as empty.
  if (!record || k < 0 || k > 19) return std::wstring();
  return record->m_field[k];
}

std::wstring CBatchRecord::GetConnectionSummary(int number) const {
  std::wstring mode = Lower(GetMode());
  // Compared in lower case, so these texts must be lower case too. Any other mode gives 0 and
  // leaves the body empty.
  int kind = mode == L"online" ? 2
             : mode == L"caching mailbox path" ? 3
             : mode == L"remote mailbox path" ? 4
             : mode == L"command line (for advance migration)" ? 5
                                                               : 0;
  std::wstring body;
  if (kind == 2 || kind == 3 || kind == 5) {
    if (!GetPassword().empty()) body += std::wstring(L"Password: ") + kMaskedPassword;
    if (!GetUserId().empty()) body += L", User ID: " + GetUserId();
    if (kind == 2) body += L"Address: " + GetAddress() + L", Mode: Online";
    if (kind == 3) body += L"CacheMailBox: " + GetCachingPath() + L", Mode: Cache Mailbox";
    if (kind == 5) body += L"CommandLine: " + GetCommandLine() + L", Mode: Command";
  } else if (kind == 4) {
    if (!GetRemotePath().empty()) body += L"Remote Mailbox Path: " + GetRemotePath();
    if (!GetPassword().empty()) body += std::wstring(L", Remote Mailbox Password: ") + kMaskedPassword;
  }
  std::wstring summary = std::to_wstring(number) + L". " + body;
  std::wstring share = GetRemoteUser();
  // A share user that is set takes the place of the destination path; "<Empty>" counts as not set.
  if (share != L"<Empty>" && !share.empty())
    summary += L", User Mailbox: " + share;
  else
    summary += L", Destination Path: " + GetDestinationPath();
  return summary;
}

pipeline::CBatchMailbox CBatchRecord::ToBatchMailbox() const {
  return MailboxOfFields([this](int k) { return m_field[k]; });
}

// Fields 12 to 16 and 19 are not passed on; the archive's two come from 17 and 18.
pipeline::CBatchMailbox CBatchRecord::MailboxOfFields(const std::function<std::wstring(int)>& field) {
  pipeline::CBatchMailbox m;
  m.mode = field(0);
  m.userId = field(1);
  m.password = field(2);
  m.address = field(3);
  m.port = field(4);
  m.cachingPath = field(5);
  m.remotePath = field(6);
  m.commandLine = field(7);
  m.shareUser = field(8);
  m.sharePassword = field(9);
  m.computer = field(10);
  m.destination = field(11);
  m.archiveFlag = field(17);
  m.archivePath = field(18);
  return m;
}

std::wstring StripLineBreaks(const std::wstring& text) { return BatchMigrationFile::StripLineBreaks(text); }

CBatchFileResult ReadBatchRecords(const std::string& bytes) {
  // One byte a character, as the creator writes its files.
  std::vector<std::wstring> lines;
  std::wstring line;
  // Unsigned, so that bytes above 127 become characters 128 to 255 and not sign-extended values.
  for (unsigned char c : bytes) {
    line += static_cast<wchar_t>(c);
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);

  CBatchFileResult result;
  size_t at = 0;
  while (at < lines.size()) {
    // Only the first tag of a record is checked. A stray line after the last terminator, even a
    // blank one, also ends here.
    if (lines[at].compare(0, 6, L"<MODE>") != 0) {
      result.message = kBatchInvalidFile;
      return result;
    }
    size_t recordStart = at;
    std::wstring values[14];
    int n = 0;
    bool complete = true;
    for (; n < 14; ++n) {
      if (at >= lines.size()) {  // no tag line left: the record is cut off
        complete = false;
        break;
      }
      ++at;  // the tag line
      // A missing last value line reads as an empty value.
      values[n] = at < lines.size() ? StripLineBreaks(lines[at]) : std::wstring();
      ++at;
    }
    if (!complete) {
      result.message = L"The batch file ends inside the mailbox record that starts on line " +
                       std::to_wstring(recordStart + 1) + L": that mailbox is not listed";
      return result;
    }
    CBatchRecord record;
    record.SetMode(values[0]);
    record.SetUserId(values[1]);
    record.SetPassword(values[2]);
    record.SetAddress(values[3]);
    record.SetPort(values[4]);
    record.SetCachingPath(values[5]);
    record.SetRemotePath(values[6]);
    record.SetCommandLine(values[7]);
    record.SetRemoteUser(values[8]);
    record.SetRemotePassword(values[9]);
    record.SetComputerName(values[10]);
    record.SetDestinationPath(values[11]);
    // The last two values skip the spare fields and land in 17 and 18.
    record.SetSaveArchive(values[12]);
    record.SetArchivePath(values[13]);
    result.records.push_back(std::move(record));
    // If the file ends without this line, the index merely passes the end and the loop stops.
    ++at;  // the record terminator, not examined
  }
  return result;
}
