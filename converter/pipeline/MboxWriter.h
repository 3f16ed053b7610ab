// Appends messages to an .mbox file in the mboxrd form: a "From " separator line with the
// envelope sender and an asctime date, the message with its "From " lines quoted, a blank
// line. CR LF throughout. A failed append leaves the file as it was.
//
// Each message starts with two header lines of the writer's own: "X-Mbox-Entry-Length", the
// entry's length in bytes from its "From " line through its closing blank line, by which an
// entry cut short (the program killed, the disk full) is told from a whole one, and
// "X-GroupWise-Id", the GroupWise id of the item it was made from, by which a later run that
// adds to the file knows what is there already (see MboxContents.h).
#pragma once
#include <windows.h>

#include <string>

namespace pipeline {

// The address part of a From text ("Name <a@b>" or "a@b"), without blanks, or
// "MAILER-DAEMON" when there is none.
std::string EnvelopeSender(const std::wstring& fromText);

// "Mon Mar  5 14:03:22 2012" (24 characters).
std::string AsctimeDate(const SYSTEMTIME& time);

extern const char kMboxEntryLengthField[];  // "X-Mbox-Entry-Length"
extern const char kMboxItemIdField[];       // "X-GroupWise-Id"

// The id as it goes into its header line (UTF-8, without control characters, at most 250 bytes).
std::string MboxItemIdValue(const std::wstring& itemId);

class CMboxWriter {
 public:
  CMboxWriter() = default;
  CMboxWriter(const CMboxWriter&) = delete;
  CMboxWriter& operator=(const CMboxWriter&) = delete;
  virtual ~CMboxWriter() { Close(); }
  // Closes the file (each append closes it too: nothing stays open between messages).
  void Close();
  // Appends one message of the item with this id (MboxItemIdValue; empty: none). False (file
  // unchanged) when the file cannot be opened or written; LastError then says why, and
  // LastErrorCode is the system's code.
  bool Append(const std::wstring& mboxPath, const std::string& sender, const SYSTEMTIME& date,
              const char* message, size_t length, const std::string& itemId = std::string());
  const std::wstring& LastError() const { return m_error; }
  unsigned long LastErrorCode() const { return m_errorCode; }

  // Builds the whole entry (separator, the writer's header lines, quoted message, blank line)
  // into 'out'.
  static void BuildEntry(const std::string& sender, const SYSTEMTIME& date, const char* message,
                         size_t length, std::string& out, const std::string& itemId = std::string());

 protected:
  // One write of the append; a seam for tests that make a write fail part-way.
  virtual bool WriteChunk(HANDLE file, const char* data, DWORD size, DWORD& done);

 private:
  bool Open(const std::wstring& mboxPath);

  std::string m_entry;  // reused between appends
  HANDLE m_file = INVALID_HANDLE_VALUE;
  LONGLONG m_size = 0;  // length of the file as far as it is whole
  bool m_needsLineBreak = false;  // the file's last line is unfinished
  bool m_created = false;  // the open file was made by this writer and holds nothing of it yet
  std::wstring m_error;
  unsigned long m_errorCode = 0;
};

}  // namespace pipeline
