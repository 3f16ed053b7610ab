#include "MboxWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "OutputPaths.h"
#include "PipelineText.h"

namespace pipeline {

std::string EnvelopeSender(const std::wstring& fromText) {
  std::string text = ToUtf8(fromText);
  std::string address;
  size_t open = text.rfind('<');
  size_t close = open == std::string::npos ? std::string::npos : text.find('>', open);
  if (close != std::string::npos) {
    address = text.substr(open + 1, close - open - 1);
  } else {
    size_t at = text.find('@');
    if (at != std::string::npos) {
      size_t begin = text.find_last_of(" \t,;\"'(", at);
      begin = begin == std::string::npos ? 0 : begin + 1;
      size_t end = text.find_first_of(" \t,;\"')", at);
      address = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }
  }
  std::string clean;
  for (char c : address)
    if (static_cast<unsigned char>(c) > 0x20 && c != 0x7F) clean += c;
  if (clean.empty() || clean.find('@') == std::string::npos) return "MAILER-DAEMON";
  return clean;
}

const char kMboxEntryLengthField[] = "X-Mbox-Entry-Length";
const char kMboxItemIdField[] = "X-GroupWise-Id";

std::string MboxItemIdValue(const std::wstring& itemId) {
  std::string value;
  for (unsigned char c : ToUtf8(itemId))
    if (c >= 0x20 && c != 0x7F) value += static_cast<char>(c);
  size_t first = value.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  value = value.substr(first, value.find_last_not_of(' ') - first + 1);
  if (value.size() > 250) {
    // Cut where no UTF-8 sequence is split.
    size_t cut = 250;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    value.resize(cut);
  }
  return value;
}

std::string AsctimeDate(const SYSTEMTIME& time) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buffer[40];
  unsigned month = time.wMonth >= 1 && time.wMonth <= 12 ? time.wMonth - 1 : 0;
  std::snprintf(buffer, sizeof buffer, "%s %s %2u %02u:%02u:%02u %04u", kDays[time.wDayOfWeek % 7],
                kMonths[month], static_cast<unsigned>(time.wDay), static_cast<unsigned>(time.wHour),
                static_cast<unsigned>(time.wMinute), static_cast<unsigned>(time.wSecond),
                static_cast<unsigned>(time.wYear % 10000));
  return buffer;
}

void CMboxWriter::BuildEntry(const std::string& sender, const SYSTEMTIME& date, const char* message,
                             size_t length, std::string& out, const std::string& itemId) {
  out.clear();
  out.reserve(length + length / 32 + 512);
  out += "From ";
  out += sender;
  out += ' ';
  out += AsctimeDate(date);
  out += "\r\n";
  const size_t headersAt = out.size();
  size_t i = 0;
  while (i < length) {
    // One line: quote it when it reads ">*From ", then copy it with a CR LF ending.
    size_t end = i;
    const void* lf = std::memchr(message + i, '\n', length - i);
    end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - message) : length;
    size_t lineEnd = end;
    if (lineEnd > i && message[lineEnd - 1] == '\r') --lineEnd;
    size_t k = i;
    while (k < lineEnd && message[k] == '>') ++k;
    if (lineEnd - k >= 5 && std::memcmp(message + k, "From ", 5) == 0) out += '>';
    // A lone CR inside the line is a line break too.
    for (size_t p = i; p < lineEnd;) {
      const void* cr = std::memchr(message + p, '\r', lineEnd - p);
      size_t stop = cr ? static_cast<size_t>(static_cast<const char*>(cr) - message) : lineEnd;
      out.append(message + p, stop - p);
      if (stop == lineEnd) break;
      out += "\r\n";
      p = stop + 1;
      size_t q = p;
      while (q < lineEnd && message[q] == '>') ++q;
      if (lineEnd - q >= 5 && std::memcmp(message + q, "From ", 5) == 0) out += '>';
    }
    out += "\r\n";
    i = lf ? end + 1 : length;
  }
  out += "\r\n";
  // The writer's own header lines go before the message's: the length counts them too, so
  // the number's own digits are part of what it counts.
  std::string id;
  if (!itemId.empty()) id = std::string(kMboxItemIdField) + ": " + itemId + "\r\n";
  const std::string label = std::string(kMboxEntryLengthField) + ": ";
  const size_t fixed = out.size() + id.size() + label.size() + 2;
  size_t digits = std::to_string(fixed).size();
  while (std::to_string(fixed + digits).size() != digits) ++digits;
  out.insert(headersAt, label + std::to_string(fixed + digits) + "\r\n" + id);
}

bool CMboxWriter::WriteChunk(HANDLE file, const char* data, DWORD size, DWORD& done) {
  return WriteFile(file, data, size, &done, nullptr) != 0;
}

void CMboxWriter::Close() {
  if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
  m_file = INVALID_HANDLE_VALUE;
}

bool CMboxWriter::Open(const std::wstring& mboxPath) {
  Close();
  m_file = CreateFileW(mboxPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  if (m_file == INVALID_HANDLE_VALUE) return false;
  m_created = GetLastError() != ERROR_ALREADY_EXISTS;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(m_file, &size)) {
    Close();
    return false;
  }
  m_size = size.QuadPart;
  m_needsLineBreak = false;
  if (m_size > 0) {
    // A file that does not end with a line break (written by another program, or cut short)
    // would glue the next separator onto its last line and merge two messages.
    LARGE_INTEGER last{};
    last.QuadPart = m_size - 1;
    char tail = 0;
    DWORD read = 0;
    if (!SetFilePointerEx(m_file, last, nullptr, FILE_BEGIN) || !ReadFile(m_file, &tail, 1, &read, nullptr) ||
        read != 1) {
      Close();
      return false;
    }
    m_needsLineBreak = tail != '\n';
  }
  return true;
}

bool CMboxWriter::Append(const std::wstring& mboxPath, const std::string& sender, const SYSTEMTIME& date,
                         const char* message, size_t length, const std::string& itemId) {
  m_error.clear();
  m_errorCode = 0;
  if (!Open(mboxPath)) {
    m_errorCode = GetLastError();
    m_error = L"Cannot open " + mboxPath + L": " + FileErrorText(m_errorCode);
    return false;
  }
  BuildEntry(sender, date, message, length, m_entry, itemId);
  if (m_needsLineBreak) m_entry.insert(0, "\r\n\r\n");
  LARGE_INTEGER end{};
  end.QuadPart = m_size;
  bool ok = SetFilePointerEx(m_file, end, nullptr, FILE_BEGIN) != 0;
  size_t written = 0;
  DWORD why = ok ? ERROR_SUCCESS : GetLastError();
  while (ok && written < m_entry.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(m_entry.size() - written, 1u << 30));
    DWORD done = 0;
    const bool wrote = WriteChunk(m_file, m_entry.data() + written, chunk, done);
    // A write that takes fewer bytes than it was given found the disk full.
    why = !wrote ? GetLastError() : done != chunk ? ERROR_DISK_FULL : ERROR_SUCCESS;
    ok = wrote && done == chunk;
    written += done;
  }
  if (!ok) {
    m_errorCode = why;
    m_error = L"Cannot write " + mboxPath + L": " + FileErrorText(why);
    // Cut the file back so no half message stays behind.
    if (SetFilePointerEx(m_file, end, nullptr, FILE_BEGIN)) SetEndOfFile(m_file);
    // A file this append made and could not fill would stand as an empty mailbox of the
    // folder, as if its items had been migrated; it goes.
    const bool remove = m_created && m_size == 0;
    Close();
    if (remove) DeleteFileW(mboxPath.c_str());
    return false;
  }
  m_needsLineBreak = false;
  m_created = false;
  // Opened, appended to and closed for every message: a mail reader may take the file
  // between two items.
  Close();
  return true;
}

}  // namespace pipeline
