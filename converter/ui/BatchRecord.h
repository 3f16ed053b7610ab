// One mailbox of a batch migration file, as the connection step reads it, and the reader
// of the batch file creator's files.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "LogHeader.h"

class CBatchRecord {
 public:
  CBatchRecord() = default;
  virtual ~CBatchRecord() = default;

  void SetMode(std::wstring v) { m_field[0] = std::move(v); }
  void SetUserId(std::wstring v) { m_field[1] = std::move(v); }
  void SetPassword(std::wstring v) { m_field[2] = std::move(v); }
  void SetAddress(std::wstring v) { m_field[3] = std::move(v); }
  void SetPort(std::wstring v) { m_field[4] = std::move(v); }
  void SetCachingPath(std::wstring v) { m_field[5] = std::move(v); }
  void SetRemotePath(std::wstring v) { m_field[6] = std::move(v); }
  void SetCommandLine(std::wstring v) { m_field[7] = std::move(v); }
  void SetRemoteUser(std::wstring v) { m_field[8] = std::move(v); }
  void SetRemotePassword(std::wstring v) { m_field[9] = std::move(v); }
  void SetComputerName(std::wstring v) { m_field[10] = std::move(v); }
  void SetDestinationPath(std::wstring v) { m_field[11] = std::move(v); }
  void SetSpare1(std::wstring v) { m_field[12] = std::move(v); }
  void SetSpare5(std::wstring v) { m_field[16] = std::move(v); }
  void SetSaveArchive(std::wstring v) { m_field[17] = std::move(v); }
  void SetArchivePath(std::wstring v) { m_field[18] = std::move(v); }

  std::wstring GetMode() const { return m_field[0]; }
  std::wstring GetUserId() const { return m_field[1]; }
  std::wstring GetPassword() const { return m_field[2]; }
  std::wstring GetAddress() const { return m_field[3]; }
  std::wstring GetPort() const { return m_field[4]; }
  std::wstring GetCachingPath() const { return m_field[5]; }
  std::wstring GetRemotePath() const { return m_field[6]; }
  std::wstring GetCommandLine() const { return m_field[7]; }
  std::wstring GetRemoteUser() const { return m_field[8]; }
  std::wstring GetRemotePassword() const { return m_field[9]; }
  std::wstring GetComputerName() const { return m_field[10]; }
  std::wstring GetDestinationPath() const { return m_field[11]; }
  std::wstring GetSpare1() const { return m_field[12]; }
  std::wstring GetSpare2() const { return m_field[13]; }
  std::wstring GetSpare3() const { return m_field[14]; }
  std::wstring GetSpare4() const { return m_field[15]; }
  std::wstring GetSpare5() const { return m_field[16]; }
  std::wstring GetSaveArchive() const { return m_field[17]; }
  std::wstring GetArchivePath() const { return m_field[18]; }

  // String k (0 to 19) of a record; empty for a null record or k outside that range.
  static std::wstring GetFieldByColumn(const CBatchRecord* record, int k);
  // "N. <connection details>, Destination Path: D" — the text the batch list shows for the
  // mailbox. Passwords are shown as "****": this text is on screen.
  std::wstring GetConnectionSummary(int number) const;
  // The pipeline's view of the mailbox.
  pipeline::CBatchMailbox ToBatchMailbox() const;
  // The same from the strings of one record numbered as the columns are (0 to 19).
  static pipeline::CBatchMailbox MailboxOfFields(const std::function<std::wstring(int)>& field);

  static constexpr int kFieldCount = 20;

 private:
  std::wstring m_field[20];
};

std::wstring StripLineBreaks(const std::wstring& text);

struct CBatchFileResult {
  std::vector<CBatchRecord> records;  // in file order
  // "Invalid file", or a note on a record that the file cuts off; empty when all went well.
  std::wstring message;
};

// Reads the batch file creator's layout: per mailbox fourteen pairs of a tag line and a value
// line, the first tag "<MODE>", then one terminator line. 'bytes' is the file's text, one byte
// a character as the creator writes it.
CBatchFileResult ReadBatchRecords(const std::string& bytes);

extern const wchar_t kBatchInvalidFile[];     // "Invalid file"
extern const wchar_t kBatchCannotOpen[];      // "File can not be opened!"
