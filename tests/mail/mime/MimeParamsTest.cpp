// Content-field parameters read into a part's cache, and media types by extension.
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "mime/MimeMessage2.h"
#include "mime/ParamString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Makes a std::string of the buffer, so that EXPECT_EQ compares the text and not pointers.
std::string s(const StringBuffer& sb)
{
    return sb.getString();
}

// Wraps one or more header lines into a complete message and loads it. The header must come
// without a final line break, as the break and the blank line are added here. The caller owns the
// part and has to delete it.
MimeMessage2* partWith(const char* header)
{
    MimeMessage2* m = new MimeMessage2;
    std::string text = std::string(header) + "\r\n\r\nbody";
    LogNull log;
    m->LoadMimeComplete2(text.c_str(), (unsigned)text.size(), false, log, false, false);
    return m;
}

TEST(MimeParams, ParamStringPlaceholders)
{
    ParamString p;
    // Each quoted string is put aside and replaced by a numbered mark, so a ";" or "=" inside
    // quotes cannot be taken for a separator. An escaped quote loses its backslash; the backslash
    // in "c\d" stays.
    p.parse("a; name=\"x \\\"y\\\" z\"; b=\"c\\d\"", true);
    EXPECT_STREQ("a; name=<[[0]]>; b=<[[1]]>", p.getText());
    EXPECT_STREQ("x \"y\" z", p.getString(0));
    EXPECT_STREQ("c\\d", p.getString(1));
    EXPECT_EQ(nullptr, p.getString(2));
    // An unclosed quote stores no string and cuts the text inside the mark. Index 0 giving null
    // also shows that the strings of the previous parse are gone.
    p.parse("open=\"never closed", true);
    EXPECT_STREQ("open=<[[", p.getText());
    EXPECT_EQ(nullptr, p.getString(0));
}

// The cached values a Content-Type field must produce; an empty string means that the part holds
// none.
struct TypeCase
{
    const char* header;
    const char* type;
    const char* charset;
    const char* name;
    const char* boundary;
};

TEST(MimeParams, ContentType)
{
    // Type and charset are stored in lower case. For name, the extended form with the star wins
    // over the plain one: %C3%A4 is decoded and the "+" stays a plus sign. Doubled "=" and ";" are
    // skipped, and an unquoted name may contain blanks.
    const TypeCase cases[] = {
        {"Content-Type: text/plain; charset=\"utf-8\"; name=\"a b;c.txt\"", "text/plain", "utf-8", "a b;c.txt", ""},
        {"Content-Type: Text/HTML ; Charset = ISO-8859-1", "text/html", "iso-8859-1", "", ""},
        {"Content-Type: multipart/mixed;\r\n\tboundary=\"=_x y\"", "multipart/mixed", "", "", "=_x y"},
        {"Content-Type: application/octet-stream; name=my file.txt", "application/octet-stream", "", "my file.txt",
         ""},
        {"Content-Type: application/x; name*=utf-8''%C3%A4+b.txt; name=\"plain.txt\"", "application/x", "",
         "\xc3\xa4+b.txt", ""},
        {"Content-Type: text/plain; charset==utf-8;; name=== \"a.txt\"", "text/plain", "utf-8", "a.txt", ""},
        // Parameters that follow the media type after a blank, without a ';'.
        {"Content-Type: text/html charset=windows-1252", "text/html", "windows-1252", "", ""},
        {"Content-Type: multipart/mixed\tboundary=\"b 1\"", "multipart/mixed", "", "", "b 1"},
    };
    for (const TypeCase& c : cases) {
        MimeMessage2* m = partWith(c.header);
        EXPECT_STREQ(c.type, m->getContentType()) << c.header;
        EXPECT_STREQ(c.charset, m->getCharset().getName()) << c.header;
        EXPECT_EQ(c.name, s(m->m_name)) << c.header;
        EXPECT_EQ(c.boundary, s(m->m_boundary)) << c.header;
        // The checks above do not stop the test when they fail, so the part is freed in either
        // case.
        delete m;
    }
}

struct DispositionCase
{
    const char* header;
    const char* disposition;
    const char* filename;
};

TEST(MimeParams, DispositionAndExtendedValues)
{
    // In the first row the numbered pieces are joined in order. Its expected text is split before
    // "b.txt" because the compiler would read the "b" as a further hex digit of the escape. In the
    // row with a language, the E4 of ISO-8859-1 becomes C3 A4 in UTF-8.
    const DispositionCase cases[] = {
        {"Content-Disposition: attachment; filename*0*=utf-8''%C3%A4; filename*1*=b.txt", "attachment",
         "\xc3\xa4" "b.txt"},
        // The extended form wins over the plain one, in either order.
        {"Content-Disposition: attachment; filename=a.txt; filename*=utf-8''b.txt", "attachment", "b.txt"},
        {"Content-Disposition: attachment; filename*=utf-8''b.txt; filename=a.txt", "attachment", "b.txt"},
        {"Content-Disposition: INLINE; filename=\"a.txt\"", "inline", "a.txt"},
        // A language between the apostrophes is skipped.
        {"Content-Disposition: attachment; filename*=iso-8859-1'de'%E4rger.txt", "attachment",
         "\xc3\xa4rger.txt"},
        {"Content-Disposition: attachment; filename*0=\"long \"; filename*1=\"name.txt\"", "attachment",
         "long name.txt"},
    };
    for (const DispositionCase& c : cases) {
        MimeMessage2* m = partWith(c.header);
        EXPECT_EQ(c.disposition, s(m->m_disposition)) << c.header;
        EXPECT_EQ(c.filename, s(m->m_filename)) << c.header;
        delete m;
    }
}

TEST(MimeParams, IdAndEncoding)
{
    // The Content-ID loses its blanks and everything from the semicolon on but keeps its angle
    // brackets. The encoding is trimmed yet keeps its capital, unlike a media type.
    MimeMessage2* m = partWith("Content-ID:  <abc@x> ; junk\r\nContent-Transfer-Encoding:  Base64 ");
    EXPECT_EQ("<abc@x>", s(m->m_contentId));
    EXPECT_STREQ("Base64", m->getEncoding());
    delete m;
}

TEST(MimeParams, MediaTypes)
{
    // Pairs of extension and expected type. Capitals make no difference, and an unknown extension
    // gives an empty type instead of a default.
    const char* const cases[][2] = {
        {"sh", "application/x-sh"},        {"sit", "application/x-stuffit"}, {"etx", "text/x-setext"},
        {"shar", "application/x-shar"},    {"src", "application/x-wais-source"},
        {"sv4cpio", "application/x-sv4cpio"}, {"pko", "application/vnd.ms-pkipko"},
        {"ins", "application/x-internet-signup"}, {"movie", "video/x-sgi-movie"},
        {"acx", "application/internet-property-stream"},
        {"jpg", "image/jpeg"}, {"JPG", "image/jpeg"}, {"exe", "application/octet-stream"},
        {"jar", "application/java-archive"}, {"Z", "application/x-compress"}, {"unknownext", ""},
    };
    // One buffer serves all lookups. The unknown extension must therefore empty it, or the type of
    // the row before would remain.
    StringBuffer out;
    for (const auto& c : cases) {
        MimeMessage2::contentTypeFromExtension(c[0], out);
        EXPECT_STREQ(c[1], out.getString()) << c[0];
    }
    // Only what follows the last dot counts, here "PDF". A name without a dot must clear the
    // result left by this call.
    MimeMessage2::contentTypeFromFilename("report.final.PDF", out);
    EXPECT_STREQ("application/pdf", out.getString());
    MimeMessage2::contentTypeFromFilename("README", out);
    EXPECT_STREQ("", out.getString());
}

}  // namespace
