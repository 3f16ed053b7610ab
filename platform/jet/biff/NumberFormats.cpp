/*
 * Decides whether a number format shows dates or times, by its built-in number or by scanning its
 * code, and converts Excel serials to OLE dates. BiffWorkbook uses the first two to classify cell
 * styles and the last to convert the values of cells in those styles.
 */
#include "NumberFormats.h"

namespace jet {

bool IsBuiltInDateFormat(uint16_t formatIndex) {
  return (formatIndex >= 14 && formatIndex <= 22) || (formatIndex >= 27 && formatIndex <= 36) ||
         (formatIndex >= 45 && formatIndex <= 47) || (formatIndex >= 50 && formatIndex <= 58);
}

namespace {
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// `word` must be in lower case, as only the text is folded.
bool StartsWithIgnoreCase(const std::u16string& text, size_t pos, const char* word) {
  for (size_t i = 0; word[i]; ++i) {
    if (pos + i >= text.size() || Lower(text[pos + i]) != static_cast<char16_t>(word[i])) return false;
  }
  return true;
}
}  // namespace

bool IsDateFormatCode(const std::u16string& code) {
  size_t i = 0;
  while (i < code.size()) {
    char16_t c = code[i];
    if (c == u'"') {  // quoted literal text
      size_t end = code.find(u'"', i + 1);
      // An unclosed quote makes the rest of the code literal.
      i = end == std::u16string::npos ? code.size() : end + 1;
      continue;
    }
    if (c == u'\\' || c == u'_' || c == u'*') {  // escaped character, space of a character's width, fill
      // Skips the following character too, so the d in "0\d" is no day field.
      i += 2;
      continue;
    }
    if (c == u'[') {  // colour, condition or locale; [h], [m] and [s] are elapsed times
      size_t end = code.find(u']', i + 1);
      if (end == std::u16string::npos) return false;
      std::u16string inside = code.substr(i + 1, end - i - 1);
      if (!inside.empty()) {
        char16_t first = Lower(inside[0]);
        bool elapsed = first == u'h' || first == u'm' || first == u's';
        // All characters must be the same letter: [hh] is an elapsed time, while [Magenta] starts
        // with m but is a colour.
        for (char16_t ch : inside) elapsed = elapsed && Lower(ch) == first;
        if (elapsed) return true;
      }
      i = end + 1;
      continue;
    }
    if (StartsWithIgnoreCase(code, i, "general")) {
      i += 7;
      continue;
    }
    char16_t lower = Lower(c);
    if (lower == u'd' || lower == u'm' || lower == u'y' || lower == u'h' || lower == u's') return true;
    ++i;
  }
  return false;
}

bool SerialToOleDate(double serial, bool mode1904, double& oleDate) {
  // Written as a negation so that NaN is refused as well.
  if (!(serial >= 0.0) || serial > 2958465.0) return false;  // past 9999-12-31 is no date either
  if (serial < 1.0) {
    oleDate = serial;  // a time of day alone, in either mode
  } else if (mode1904) {
    // 1 January 1904 is OLE day 1462, and is serial 0 in this mode.
    oleDate = serial + 1462.0;
  } else if (serial < 61.0) {
    // Serial 1, 1 January 1900, becomes OLE day 2; from serial 61, 1 March 1900, both counts
    // agree.
    oleDate = serial + 1.0;
  } else {
    oleDate = serial;
  }
  return true;
}

}  // namespace jet
