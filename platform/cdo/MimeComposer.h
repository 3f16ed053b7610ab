// Writes a message as MIME text: header fields, a plain or HTML body and the
// attached files. Independent of the mail library on purpose, so that each
// can be checked against the other.
#pragma once
#include <string>
#include <vector>

namespace cdo {

struct ComposedAttachment {
  std::wstring fileName;     // name shown to the recipient (no folder)
  std::string contentType;   // e.g. "application/pdf"; "message/rfc822" embeds the bytes as a message
  std::string data;          // the file's bytes
};

struct ComposedMessage {
  std::wstring from, to, cc, bcc, subject;
  std::wstring textBody;
  std::wstring htmlBody;
  bool htmlSet = false;      // the HTML body replaces the plain one when set
  std::vector<ComposedAttachment> attachments;
};

// Builds the complete MIME text. `uniqueSeed` makes the boundary (hex digits);
// `dateField` is the value of the Date header field (none when empty).
std::string ComposeMime(const ComposedMessage& message, const std::string& uniqueSeed,
                        const std::string& dateField);

// Helpers, exposed for the loader and the tests.
std::string WideToUtf8(const std::wstring& text);
std::wstring Utf8ToWide(const std::string& text);
std::string ContentTypeForFileName(const std::wstring& fileName);
std::string RfcDate(int year, int month, int day, int dayOfWeek, int hour, int minute, int second);

}  // namespace cdo
