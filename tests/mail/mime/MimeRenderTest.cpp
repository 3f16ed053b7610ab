// Rendering header fields for output: exact bytes, encoded words and folding.
#include "charset/MkCharset.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "mime/MimeField.h"
#include "mime/MimeHeader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The boundary is 36 characters long, and the folding cases in Golden depend on that length: with
// it, the us-ascii multipart/mixed line comes to exactly 78 columns.
const char kBoundary[] = "------------010203040506070801020304";

// Builds one field through set() and returns what emit() writes, with no line break at the end.
// The value is given in UTF-8 whatever charset is named; the charset applies to the output, so the
// bytes C3 BC leave as =FC under windows-1252. The value passes through c_str(), so it ends at the
// first NUL.
std::string render(const char* name, const std::string& value, const char* charset)
{
    MimeField f;
    f.set(name, value.c_str());
    _mkCharset cs;
    cs.setByName(charset);
    StringBuffer out;
    LogNull log;
    f.emit(out, cs, log, false);
    return out.getString();
}

// A field as a parsed header leaves it (value unfolded, not run through set()).
std::string renderParsed(const char* rawHeader, const char* charset)
{
    // The whole header is parsed and assembled again, so the field keeps the separators it arrived
    // with. That is the difference from render(), where set() handles the value first.
    MimeHeader h;
    LogNull log;
    h.ParseMimeHeader(rawHeader, log, false);
    _mkCharset cs;
    cs.setByName(charset);
    StringBuffer out;
    h.AssembleMimeHeader(out, nullptr, cs, false, log, false);
    return out.getString();
}

// Returns n words of three characters joined by single blanks, 4n - 1 characters in all, so blank
// number k (from 0) sits at offset 4k + 3. This holds up to n = 100; beyond that "w100" has four
// characters and the offsets the folding cases cut at would shift.
std::string words(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i)
            s += ' ';
        char w[8];
        snprintf(w, sizeof(w), "w%02d", i);
        s += w;
    }
    return s;
}

// One row of the Golden table: a field name and UTF-8 value, the charset to render under, and the
// exact bytes wanted.
struct RenderCase
{
    // Printed when the row fails, as the loop over the rows gives no other hint which one it was.
    const char* what;
    const char* name;
    std::string value;
    const char* charset;
    // The complete field including its name and inner folds, but without a closing CR LF.
    std::string expected;
};

// Compares whole rendered fields byte for byte, so a change to a fold position, a blank after a
// fold or the choice between B and Q words shows up here.
TEST(MimeRender, Golden)
{
    const std::string subject = words(25);  // 99 characters, blanks at 3, 7, 11, ...
    // "Content-Type: " takes 14 columns and this value 27 + 36 + 1 = 64, which makes 78 and just
    // fits on a line under us-ascii. The multipart/alternative value below is 6 longer, so its
    // line would reach 84 and has to fold.
    const std::string ct = std::string("multipart/mixed; boundary=\"") + kBoundary + "\"";
    const std::string alt = std::string("multipart/alternative; boundary=\"") + kBoundary + "\"";
    // "Subject: " fills 9 columns, so the blank at offset 59 of the subject stands at column 68
    // and the one at offset 51 at column 60; each fold replaces that blank with CR LF and a blank.
    // In the "Gr..e" values the literal is split before "e" because "e" is a hex digit and would
    // otherwise be read as part of the \x9f escape.
    const RenderCase cases[] = {
        {"short ASCII subject", "Subject", "Hello world", "utf-8", "Subject: Hello world"},
        {"subject filling 78 columns", "Subject", std::string(69, 'a'), "utf-8", "Subject: " + std::string(69, 'a')},
        {"long subject under utf-8 folds at first blank past 68", "Subject", subject, "utf-8",
         "Subject: " + subject.substr(0, 59) + "\r\n " + subject.substr(60)},
        {"long subject under us-ascii folds at first blank past 60", "Subject", subject, "us-ascii",
         "Subject: " + subject.substr(0, 51) + "\r\n " + subject.substr(52)},
        {"boundary parameter under utf-8", "Content-Type", ct, "utf-8",
         std::string("Content-Type: multipart/mixed;\r\n\t boundary=\"") + kBoundary + "\""},
        {"boundary parameter under us-ascii fits 78", "Content-Type", ct, "us-ascii", "Content-Type: " + ct},
        {"alternative under us-ascii folds after ';'", "Content-Type", alt, "us-ascii",
         std::string("Content-Type: multipart/alternative;\r\n boundary=\"") + kBoundary + "\""},
        {"format=flowed gets a blank under utf-8", "Content-Type", "text/plain; charset=\"utf-8\";format=flowed",
         "utf-8", "Content-Type: text/plain; charset=\"utf-8\"; format=flowed"},
        {"format=flowed unchanged under us-ascii", "Content-Type", "text/plain; charset=\"utf-8\";format=flowed",
         "us-ascii", "Content-Type: text/plain; charset=\"utf-8\";format=flowed"},
        {"non-ASCII filename is a quoted B word", "Content-Disposition",
         "attachment; filename=\"J\xc3\xbcrgen.txt\"", "utf-8",
         "Content-Disposition: attachment;\r\n\t filename=\"=?utf-8?B?SsO8cmdlbi50eHQ=?=\""},
        {"windows-1252 subject is one Q word", "Subject", "Gr\xc3\xbc\xc3\x9f" "e", "windows-1252",
         "Subject: =?windows-1252?Q?Gr=FC=DFe?="},
        {"utf-8 subject is one B word", "Subject", "Gr\xc3\xbc\xc3\x9f" "e", "utf-8",
         "Subject: =?utf-8?B?R3LDvMOfZQ==?="},
        {"quoted ASCII name kept, non-ASCII name as B word", "To",
         "\"Doe, John\" <john@x.com>, J\xc3\xbcrgen <j@y.de>", "utf-8",
         "To: \"Doe, John\" <john@x.com>, \r\n\t=?utf-8?B?SsO8cmdlbg==?= <j@y.de>"},
        {"latin-1 address list with commas in names", "To",
         "\"M\xc3\xbcller, Hans\" <h@x.de>, \"Wei\xc3\x9f, Eva\" <e@y.de>", "iso-8859-1",
         "To: =?iso-8859-1?Q?M=FCller=2C_Hans?= <h@x.de>, \r\n\t=?iso-8859-1?Q?Wei=DF=2C_Eva?= <e@y.de>"},
        {"single character before ';' kept", "X-T", "x; y=z", "utf-8", "X-T: x; y=z"},
        {"ASCII value under iso-8859-1 comes out as it is", "X-T", "plain text", "iso-8859-1",
         "X-T: plain text"},
        {"RFC 2231 value quoted for its apostrophes and '-'", "Content-Disposition",
         "attachment; filename*=utf-8''%C3%A4.txt", "utf-8",
         "Content-Disposition: attachment; filename*=\"utf-8''%C3%A4.txt\""},
        {"parameter with '(' and ',' quoted, a quote escaped", "Content-Disposition",
         "attachment; filename=\"a(1),\\\"b\\\".pdf\"", "utf-8",
         "Content-Disposition: attachment; filename=\"a(1),\\\"b\\\".pdf\""},
    };
    for (const RenderCase& c : cases)
        EXPECT_EQ(c.expected, render(c.name, c.value, c.charset)) << c.what;
}

// Renders the same ids twice: under utf-8 they must stay on one long line, under us-ascii they
// must match a folding worked out here independently of the renderer.
TEST(MimeRender, ReferencesFoldOnlyUnderUsAscii)
{
    std::string refs;
    for (int i = 0; i < 10; ++i) {
        if (i)
            refs += ' ';
        refs += "<id" + std::to_string(1000 + i) + "@example.org>";
    }
    // Ten ids of 20 characters and nine blanks give 209, far more than one line holds, so an
    // unfolded result cannot be put down to a short value.
    ASSERT_GT(refs.size(), 150u);
    EXPECT_EQ("References: " + refs, render("References", refs, "utf-8"));

    // Under us-ascii each blank past column 60 starts a new line (and stays on it).
    std::string expected = "References:";
    // Starts at 11, the length of "References:"; the blank after the colon is counted together
    // with the first id.
    size_t column = expected.size();
    size_t pos = 0;
    bool first = true;
    while (pos < refs.size()) {
        size_t end = refs.find(' ', pos);
        if (end == std::string::npos)
            end = refs.size();
        std::string token = refs.substr(pos, end - pos);
        // The test looks at where the blank would go, not at where the id would end, so a line may
        // run past 60. The first line grows 11, 32, 53, 74 and then folds; later ones grow 20, 41,
        // 62 and fold. The ids fall into lines of 3, 3, 3 and 1.
        if (!first && column + 1 > 60) {
            expected += "\r\n " + token;
            column = token.size();
        } else {
            expected += " " + token;
            column += 1 + token.size();
        }
        first = false;
        // After the last id this is one past the end of refs, which ends the loop.
        pos = end + 1;
    }
    EXPECT_EQ(expected, render("References", refs, "us-ascii"));
}

// A parsed field keeps its own fold, CR LF and a tab. The same value given to set() comes out with
// a tab and a blank, as the Golden row for utf-8 shows.
TEST(MimeRender, ParsedParametersAfterTab)
{
    std::string raw = std::string("Content-Type: multipart/mixed;\r\n\tboundary=\"") + kBoundary + "\"\r\n\r\n";
    EXPECT_EQ(std::string("Content-Type: multipart/mixed;\r\n\tboundary=\"") + kBoundary + "\"",
              renderParsed(raw.c_str(), "utf-8"));
}

// User-Agent must come out on one line although it is over 120 characters long and holds ';' and
// ','. Received is held to less: it may fold, but must contain no encoded word.
TEST(MimeRender, NeverFoldedOrEncoded)
{
    std::string ua = "Agent/1.0 " + std::string(120, 'x') + " (with; many, parts)";
    EXPECT_EQ("User-Agent: " + ua, render("User-Agent", ua, "us-ascii"));
    std::string rcv = "from host.example by mx.example with ESMTP id 12345; Sat, 12 Dec 2026 05:00:00 +0000";
    std::string r = render("Received", rcv, "utf-8");
    EXPECT_EQ(std::string::npos, r.find("=?"));
    std::string unfolded = r;
    // Each break is three characters and becomes one blank. The replacement holds no CR, so the
    // inner loop runs out of matches, and the phrase is found below even if a fold fell inside it.
    for (const char* brk : {"\r\n\t", "\r\n "}) {
        size_t at;
        while ((at = unfolded.find(brk)) != std::string::npos)
            unfolded.replace(at, 3, " ");
    }
    EXPECT_NE(std::string::npos, unfolded.find("with ESMTP id 12345;"));
}

// The subject is 180 bytes, or 240 characters in base64, so it cannot fit into one encoded word
// and must be split.
TEST(MimeRender, LongNonAsciiSubjectBecomesSeveralWords)
{
    std::string s;
    for (int i = 0; i < 30; ++i)
        s += "\xc3\xa9t\xc3\xa9 ";
    std::string r = render("Subject", s, "utf-8");
    ASSERT_EQ(0u, r.find("Subject: =?utf-8?B?"));
    EXPECT_NE(std::string::npos, r.find("?=\r\n\t=?utf-8?B?"));
    // Every encoded word stays within the 75 characters a word may have.
    size_t at = 0;
    int wordsSeen = 0;
    while ((at = r.find("=?", at)) != std::string::npos) {
        // "=?utf-8?B?" is 10 characters, so the search for the closing "?=" starts at the encoded
        // text.
        size_t end = r.find("?=", at + 10);
        // Must stop the test here: npos + 2 wraps round to 1, and the scan would start over from
        // the front of the string.
        ASSERT_NE(std::string::npos, end);
        EXPECT_LE(end + 2 - at, 75u);
        ++wordsSeen;
        at = end + 2;
    }
    EXPECT_GT(wordsSeen, 1);
}

// "$)" counts as a marker even without an escape character before it. The last string has the same
// signs, but with a blank between '$' and ')' and a small letter after '('.
TEST(MimeRender, Iso2022Marker)
{
    EXPECT_TRUE(containsIso2022Marker("\x1b(B", 3));
    EXPECT_TRUE(containsIso2022Marker("a$)", 3));
    EXPECT_FALSE(containsIso2022Marker("(b $ )", 6));
}

}  // namespace
