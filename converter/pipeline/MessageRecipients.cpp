/*
 * Turns a semicolon-separated recipient list into name and address pairs, and writes back as UTF-8
 * those a message header does not name yet. To find these, the header is cut from the message, its
 * To, Cc and Bcc values are unfolded and lower-cased, and each address is looked up in that text.
 * Two further checks work on raw bytes: whether they have the form of UTF-8, and which charset an
 * HTML text names. The functions share no state; results pass between them as plain strings.
 */
#include "MessageRecipients.h"

#include <algorithm>
#include <cctype>

#include "PipelineText.h"

namespace pipeline {

namespace {

std::wstring Trim(const std::wstring& text) {
  size_t begin = text.find_first_not_of(L" \t\r\n");
  if (begin == std::wstring::npos) return std::wstring();
  size_t end = text.find_last_not_of(L" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes from 0x80 up are where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

CRecipient ParseEntry(const std::wstring& entry) {
  CRecipient recipient;
  // Searching from the end lets a display name hold a "<" of its own: the last pair encloses the
  // address.
  size_t open = entry.rfind(L'<');
  size_t close = entry.rfind(L'>');
  if (open != std::wstring::npos && close != std::wstring::npos && close > open) {
    recipient.address = Trim(entry.substr(open + 1, close - open - 1));
    std::wstring name = Trim(entry.substr(0, open));
    // The size test keeps a name that is one lone quote from counting as both its opening and
    // closing quote.
    if (name.size() >= 2 && name.front() == L'"' && name.back() == L'"') name = name.substr(1, name.size() - 2);
    recipient.name = name;
  } else {
    recipient.address = entry;
  }
  return recipient;
}

}  // namespace

std::vector<CRecipient> SplitRecipientList(const std::wstring& list) {
  std::vector<CRecipient> recipients;
  std::wstring entry;
  bool quoted = false, angled = false;
  auto flush = [&]() {
    std::wstring text = Trim(entry);
    entry.clear();
    if (!text.empty()) recipients.push_back(ParseEntry(text));
  };
  for (wchar_t c : list) {
    if (c == L'"' && !angled) quoted = !quoted;
    if (c == L'<' && !quoted) angled = true;
    if (c == L'>' && !quoted) angled = false;
    if (c == L';' && !quoted && !angled) {
      flush();
      continue;
    }
    entry += c;
  }
  // The last entry needs no closing semicolon; if there was one, the blank rest is dropped in
  // flush.
  flush();
  return recipients;
}

std::string HeaderSection(const std::string& message) {
  size_t crlf = message.find("\r\n\r\n");
  size_t lf = message.find("\n\n");
  // npos is the largest size_t, so min picks the earlier separator, or the only one found.
  size_t end = std::min(crlf, lf);
  return end == std::string::npos ? message : message.substr(0, end);
}

std::string HeaderFieldText(const std::string& header, const std::vector<std::string>& names) {
  std::string text;
  bool inField = false;
  size_t pos = 0;
  while (pos < header.size()) {
    size_t end = header.find('\n', pos);
    if (end == std::string::npos) end = header.size();
    std::string line = header.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
      // The text ends with the line break added for the field, so a folded line goes in just
      // before it and the value stays on one line.
      if (inField) text.insert(text.size() - 1, line);
      continue;
    }
    size_t colon = line.find(':');
    std::string name = Lower(line.substr(0, colon));
    inField = colon != std::string::npos && std::find(names.begin(), names.end(), name) != names.end();
    if (inField) text += " " + line.substr(colon + 1) + "\n";
  }
  return text;
}

bool HasHeaderField(const std::string& header, const char* name) {
  std::string lower = Lower(name);
  // A field with an empty value still yields a blank and a line break, so it counts as present.
  return !HeaderFieldText(header, {lower}).empty();
}

std::string RecipientFieldsText(const std::string& header) {
  return Lower(HeaderFieldText(header, {"to", "cc", "bcc"}));
}

bool ContainsAddress(const std::string& known, const std::wstring& address) {
  std::string wanted = Lower(ToUtf8(address));
  if (wanted.empty()) return false;
  // A whole address only: "bo@example.com" is not inside "jimbo@example.com" or "bo@example.com.au".
  auto partOfAddress = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == '+' ||
           c == '%' || static_cast<unsigned char>(c) >= 0x80;
  };
  for (size_t at = known.find(wanted); at != std::string::npos; at = known.find(wanted, at + 1)) {
    size_t end = at + wanted.size();
    bool startsClean = at == 0 || !partOfAddress(known[at - 1]);
    bool endsClean = end == known.size() || !partOfAddress(known[end]);
    if (startsClean && endsClean) return true;
  }
  return false;
}

std::string AddressListText(const std::vector<CRecipient>& recipients, const std::string& known) {
  std::string list;
  for (const CRecipient& recipient : recipients) {
    // The empty test is needed here because ContainsAddress answers false for an empty address.
    if (recipient.address.empty() || ContainsAddress(known, recipient.address)) continue;
    if (!list.empty()) list += ", ";
    if (!recipient.name.empty()) {
      // Inner quotes are removed since one would end the quoted name early.
      std::wstring name = RemoveAll(recipient.name, L"\"");
      list += "\"" + ToUtf8(name) + "\" ";
    }
    list += "<" + ToUtf8(recipient.address) + ">";
  }
  return list;
}

bool IsValidUtf8(const std::string& bytes) {
  size_t i = 0, n = bytes.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t extra = (c >= 0xC2 && c <= 0xDF) ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c >= 0xF0 && c <= 0xF4) ? 3 : 0;
    // i + extra is the index of the sequence's last byte, so a character cut off at the end fails
    // before the loop could read past it.
    if (extra == 0 || i + extra >= n) return false;
    for (size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

std::string CharsetNamedInHtml(const std::string& html) {
  // Only the first 4096 bytes are searched; charset="UTF-8" there gives utf-8.
  std::string head = Lower(html.substr(0, 4096));
  size_t at = head.find("charset=");
  if (at == std::string::npos) return std::string();
  at += 8;
  while (at < head.size() && (head[at] == '"' || head[at] == '\'' || head[at] == ' ')) ++at;
  size_t end = at;
  while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' ||
                               head[end] == '_' || head[end] == ':' || head[end] == '.'))
    ++end;
  return head.substr(at, end - at);
}

}  // namespace pipeline
