// Appends messages to an .mbox file in the mboxrd form: a "From " separator line with the
// envelope sender and an asctime date, the message with its "From " lines quoted, a blank
// line. CR LF throughout. A failed append leaves the file as it was.
#pragma once
#include <windows.h>

#include <string>

namespace pipeline {

// The address part of a From text ("Name <a@b>" or "a@b"), without blanks, or
// "MAILER-DAEMON" when there is none.
std::string EnvelopeSender(const std::wstring& fromText);

// "Mon Mar  5 14:03:22 2012" (24 characters).
std::string AsctimeDate(const SYSTEMTIME& time);

class CMboxWriter {
 public:
  CMboxWriter() = default;
  CMboxWriter(const CMboxWriter&) = delete;
  CMboxWriter& operator=(const CMboxWriter&) = delete;
  virtual ~CMboxWriter() { Close(); }
  // The file stays open between appends to the same path; Close ends that.
  void Close();
  // Appends one message. False (file unchanged) when the file cannot be opened or written.
  bool Append(const std::wstring& mboxPath, const std::string& sender, const SYSTEMTIME& date,
              const char* message, size_t length);
  const std::wstring& LastError() const { return m_error; }

  // Builds the whole entry (separator, quoted message, blank line) into 'out'.
  static void BuildEntry(const std::string& sender, const SYSTEMTIME& date, const char* message,
                         size_t length, std::string& out);

 protected:
  // One write of the append; a seam for tests that make a write fail part-way.
  virtual bool WriteChunk(HANDLE file, const char* data, DWORD size, DWORD& done);

 private:
  bool Open(const std::wstring& mboxPath);

  std::string m_entry;  // reused between appends
  HANDLE m_file = INVALID_HANDLE_VALUE;
  std::wstring m_openPath;
  LONGLONG m_size = 0;  // length of the file as far as it is whole
  bool m_needsLineBreak = false;  // the file's last line is unfinished
  bool m_created = false;  // the open file was made by this writer and holds nothing of it yet
  std::wstring m_error;
};

}  // namespace pipeline
