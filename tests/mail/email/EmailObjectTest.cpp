// The e-mail object through its public wrapper: the call log of each method,
// loading and saving files, the UTF-8 flag, recipients and attached messages.
#include "EmailTestHelp.h"

#include "charset/EncodingConvert.h"
#include "core/Logger.h"
#include "mime/DateTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace emailtest;

namespace {

bool endsWithOutcome(const std::string& log)
{
    // The frame's last entry names the outcome.
    size_t s = log.rfind("Success.");
    size_t f = log.rfind("Failed.");
    size_t last = s == std::string::npos ? f : (f == std::string::npos ? s : (s > f ? s : f));
    if (last == std::string::npos)
        return false;
    return log.find_first_not_of(" \r\n", last + (log.compare(last, 8, "Success.") == 0 ? 8 : 7)) == std::string::npos;
}

} // namespace

// Every public call logs one frame. A call that did its work ends it with its outcome, except
// SaveEml and SetMbHtmlBody, which write none; a call stopped by a precondition ends with the
// precondition's error and no outcome.
TEST(EmailObject, EveryPublicCallLogsOneFrame)
{
    TempFile in("email_obj_frames.eml");
    ASSERT_TRUE(writeFile(in.path(), "Subject: s\r\nContent-Type: text/plain\r\n\r\nbody"));
    TempFile out("email_obj_frames_out.eml");
    MkEmail e;
    MkString name;
    SystemTimeValue date;
    date.m_year = 2012;
    date.m_month = 5;
    date.m_day = 6;
    date.m_hour = 7;
    struct Step {
        const char* context;
        std::function<void()> call;
        const char* outcome;  // null: no "Success." or "Failed." entry at all
        const char* error;    // an error entry the log must hold, or null
    } steps[] = {
        {"LoadEml", [&] { e.LoadEml(in.path()); }, "Success.", nullptr},
        {"LoadEml", [&] { e.LoadEml("no_such_file_anywhere.eml"); }, "Failed.", nullptr},
        {"AddHeaderField", [&] { e.AddHeaderField("X-Test", "1"); }, "Success.", nullptr},
        {"AddTo", [&] { e.AddTo("A", "a@example.com"); }, "Success.", nullptr},
        {"AddTo", [&] { e.AddTo("A", ""); }, nullptr, "No Email Address was provided"},
        {"AddMultipleCC", [&] { e.AddMultipleCC("c@example.com"); }, "Success.", nullptr},
        {"AddMultipleBcc", [&] { e.AddMultipleBcc(" "); }, nullptr, "No Email Address was provided"},
        {"Charset", [&] { e.put_Charset("utf-8"); }, "Success.", nullptr},
        {"put_LocalDate", [&] { e.put_LocalDateValue(date); }, "Success.", nullptr},
        {"put_From", [&] { e.put_From("f@example.com"); }, "Success.", nullptr},
        {"Subject", [&] { e.put_Subject("subject"); }, "Success.", nullptr},
        {"Body", [&] { e.put_Body("text"); }, "Success.", nullptr},
        {"SetMbHtmlBody", [&] { e.SetMbHtmlBody("utf-8", "<p>x</p>", 8); }, nullptr, nullptr},
        {"SetMbHtmlBody", [&] { e.SetMbHtmlBody("utf-16", "\x00", 1); }, nullptr, "The HTML text could not be read."},
        {"NumAttachedMessages", [&] { e.get_NumAttachedMessages(); }, "Success.", nullptr},
        {"GetAttachedMessage", [&] { delete e.GetAttachedMessage(0); }, "Failed.", nullptr},
        {"GetAttachedMessageFilename", [&] { e.GetAttachedMessageFilename(0, name); }, "Failed.", nullptr},
        {"SaveEml", [&] { e.SaveEml(out.path()); }, nullptr, nullptr},
        {"SaveEml", [&] { e.SaveEml("  \t"); }, nullptr, "The filename parameter is missing"},
    };
    for (const Step& s : steps) {
        s.call();
        std::string log = logText(e);
        // The log holds this call's frame only, directly under the root.
        EXPECT_EQ(log.find(std::string("\n  ") + s.context + ":\n"), log.find('\n')) << log;
        EXPECT_NE(log.find("DllDate"), std::string::npos);
        EXPECT_NE(log.find("Architecture"), std::string::npos);
        if (s.outcome) {
            EXPECT_TRUE(endsWithOutcome(log)) << s.context << "\n" << log;
            EXPECT_NE(log.find(s.outcome), std::string::npos) << s.context << "\n" << log;
        } else {
            EXPECT_EQ(log.find("Success."), std::string::npos) << s.context << "\n" << log;
            EXPECT_EQ(log.find("Failed."), std::string::npos) << s.context << "\n" << log;
        }
        if (s.error) {
            EXPECT_NE(log.find(s.error), std::string::npos) << s.context << "\n" << log;
        }
    }
}

TEST(EmailObject, ByteOrderMarkIsSkippedAndXUnsentIsWrittenOnce)
{
    TempFile in("email_obj_bom.eml");
    ASSERT_TRUE(writeFile(in.path(), "\xEF\xBB\xBFX-Unsent: 1\r\nSubject: hello\r\nContent-Type: text/plain\r\n\r\nbody"));
    MkEmail e;
    ASSERT_TRUE(e.LoadEml(in.path()));
    TempFile first("email_obj_bom_1.eml"), second("email_obj_bom_2.eml");
    ASSERT_TRUE(e.SaveEml(first.path()));
    ASSERT_TRUE(e.SaveEml(second.path()));
    std::string a = readFile(first.path()), b = readFile(second.path());
    EXPECT_EQ(a.compare(0, 10, "X-Unsent: "), 0) << a;
    EXPECT_EQ(b.find("X-Unsent"), std::string::npos);
    EXPECT_NE(b.find("Subject: hello\r\n"), std::string::npos);

    TempFile bomOnly("email_obj_bom_only.eml");
    ASSERT_TRUE(writeFile(bomOnly.path(), "\xEF\xBB\xBF"));
    MkEmail f;
    EXPECT_TRUE(f.LoadEml(bomOnly.path()));

    // An empty file is an empty message, and it can be saved.
    TempFile empty("email_obj_empty.eml"), emptyOut("email_obj_empty_out.eml");
    ASSERT_TRUE(writeFile(empty.path(), ""));
    MkEmail g;
    EXPECT_TRUE(g.LoadEml(empty.path()));
    EXPECT_TRUE(g.SaveEml(emptyOut.path()));
}

TEST(EmailObject, FailedLoadKeepsThePreviousMessage)
{
    MkEmail e;
    e.put_Subject("kept");
    EXPECT_FALSE(e.LoadEml("email_obj_missing.eml"));
    EXPECT_EQ(field(*e.impl()->email(), "Subject"), "kept");
    EXPECT_FALSE(e.SaveEml(""));
}

TEST(EmailObject, Utf8FlagDecidesHowArgumentsAreRead)
{
    charsetOverrideSystemCodePages(1252, 437);
    const char* bytes = "caf\xC3\xA9";
    MkEmail ansi, utf8;
    utf8.put_Utf8(true);
    ansi.put_Subject(bytes);
    utf8.put_Subject(bytes);
    EXPECT_EQ(field(*utf8.impl()->email(), "Subject"), "caf\xC3\xA9");
    // Read as windows-1252 the two bytes are two characters.
    EXPECT_EQ(field(*ansi.impl()->email(), "Subject"), "caf\xC3\x83\xC2\xA9");
    charsetOverrideSystemCodePages(0, 0);

    MkString s;
    s.appendU(L"\x00E9t\x00E9");
    s.appendU(nullptr);
    EXPECT_STREQ(s.getString(), "\xC3\xA9t\xC3\xA9");
}

TEST(EmailObject, RecipientListsAcceptSemicolonsOnlyWithoutCommas)
{
    MkEmail e;
    e.put_Utf8(true);
    EXPECT_TRUE(e.AddMultipleCC("a@example.com; b@example.com"));
    EXPECT_EQ(e.impl()->email()->numCc(), 2);
    EXPECT_FALSE(e.AddMultipleCC(nullptr));
    EXPECT_NE(logText(e).find("No email addresses were provided"), std::string::npos);
    EXPECT_EQ(logText(e).find("No Email Address was provided"), std::string::npos);
    EXPECT_FALSE(e.AddMultipleBcc(",,"));
    EXPECT_NE(logText(e).find("No valid email addresses in the following string:"), std::string::npos);
    EXPECT_TRUE(e.AddTo("x@example.com", "x@example.com"));
    EXPECT_NE(field(*e.impl()->email(), "To").find("x@example.com"), std::string::npos);
    EXPECT_EQ(field(*e.impl()->email(), "To").find('"'), std::string::npos);
}

TEST(EmailObject, BodyTurnsHtmlIntoPlainAndCharsetWorksWithoutHtml)
{
    TempFile in("email_obj_html.eml");
    ASSERT_TRUE(writeFile(in.path(), "Content-Type: text/html\r\n\r\n<p>x</p>"));
    MkEmail e;
    ASSERT_TRUE(e.LoadEml(in.path()));
    e.put_Body("now plain");
    EXPECT_NE(logText(e).find("HTML email changed to plain-text."), std::string::npos);
    EXPECT_STREQ(e.impl()->email()->contentType(), "text/plain");
    EXPECT_TRUE(e.put_Charset("iso-8859-2"));
    EXPECT_STREQ(e.impl()->email()->m_charset.getName(), "iso-8859-2");
}

TEST(EmailObject, AttachedMessageWrapperIsIndependentAndStartsWithoutUtf8)
{
    TempFile in("email_obj_attached.eml");
    ASSERT_TRUE(writeFile(in.path(), "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
                                     "Content-Type: text/plain\r\n\r\nouter\r\n--B\r\n"
                                     "Content-Type: message/rfc822\r\n"
                                     "Content-Disposition: attachment; filename=\"inner.eml\"\r\n\r\n"
                                     "Subject: inner\r\nContent-Type: text/plain\r\n\r\ninner body\r\n--B--\r\n"));
    MkEmail e;
    e.put_Utf8(true);
    ASSERT_TRUE(e.LoadEml(in.path()));
    EXPECT_EQ(e.get_NumAttachedMessages(), 1);
    MkString name;
    EXPECT_TRUE(e.GetAttachedMessageFilename(0, name));
    EXPECT_STREQ(name.getString(), "inner.eml");
    std::unique_ptr<MkEmail> inner(e.GetAttachedMessage(0));
    ASSERT_TRUE(inner);
    EXPECT_FALSE(inner->get_Utf8());
    inner->put_Subject("changed");
    EXPECT_EQ(field(*inner->impl()->email(), "Subject"), "changed");
    EXPECT_EQ(e.GetAttachedMessage(1), nullptr);
    EXPECT_NE(logText(e).find("Index out of range: no attached message at index = 1."), std::string::npos);
    e.RemoveAttachedMessages();
    EXPECT_EQ(e.get_NumAttachedMessages(), 0);
}

// An HTML text in a charset the library does not know keeps its text (as
// UTF-8, labelled so); an HTML text that cannot be read at all is no success.
TEST(EmailObject, HtmlBodyInAnUnknownCharsetKeepsItsText)
{
    struct Case {
        const char* bytes;
        const char* textInUtf8;
    } cases[] = {
        {"<p>caf\xC3\xA9 \xE4\xB8\xAD</p>", "caf\xC3\xA9 \xE4\xB8\xAD"},  // valid UTF-8 stays as it is
        {"<p>caf\xE9</p>", "caf\xC3\xA9"},                               // other bytes read as windows-1252
    };
    for (const Case& c : cases) {
        MkEmail e;
        e.put_Utf8(true);
        e.put_Body("plain");
        ASSERT_TRUE(e.SetMbHtmlBody("x-no-such-charset", c.bytes, (unsigned)strlen(c.bytes))) << c.bytes;
        Email2* html = e.impl()->email()->findHtmlBodyPart();
        ASSERT_NE(html, nullptr);
        std::string body((const char*)html->body().getData(), html->body().getSize());
        EXPECT_NE(body.find(c.textInUtf8), std::string::npos) << body;
        EXPECT_EQ(html->codePage(), 65001);
    }
    MkEmail e;
    EXPECT_FALSE(e.SetMbHtmlBody("utf-16", "\x00", 1));
}

// HTML in a charset the library reads loses only the characters that charset does not map: the
// rest is its text, never read again as windows-1252.
TEST(EmailObject, HtmlBodyWithAnUnmappedCharacterKeepsTheRest)
{
    MkEmail e;
    e.put_Body("plain");
    // Shift_JIS: two kanji, then the byte 85, which code page 932 leaves unmapped.
    const char sjis[] = "<p>\x93\xFA\x96\x7B\x85</p>";
    ASSERT_TRUE(e.SetMbHtmlBody("shift_jis", sjis, (unsigned)strlen(sjis)));
    Email2* html = e.impl()->email()->findHtmlBodyPart();
    ASSERT_NE(html, nullptr);
    std::string body((const char*)html->body().getData(), html->body().getSize());
    EXPECT_NE(body.find("<p>\xE6\x97\xA5\xE6\x9C\xAC</p>"), std::string::npos) << body;
}

// A recipient with non-ASCII text on a loaded message whose bodies name no charset picks one
// for the message; the top multipart's own Content-Type field is written as it was loaded, so a
// multipart/related keeps its type= and start= parameters. A single part's field is rebuilt.
TEST(EmailObject, ChoosingACharsetKeepsALoadedMultipartsContentType)
{
    const std::string contentType =
        "Content-Type: multipart/related; type=\"text/html\"; start=\"<root@x>\"; boundary=\"R\"\r\n";
    const std::string eml = "Subject: s\r\nMIME-Version: 1.0\r\n" + contentType +
                            "\r\n--R\r\nContent-Type: text/html\r\nContent-ID: <root@x>\r\n\r\n<p>x</p>\r\n"
                            "--R\r\nContent-Type: image/gif\r\nContent-ID: <img@x>\r\n\r\nGIF89a\r\n--R--\r\n";
    MkEmail e;
    e.put_Utf8(true);
    ASSERT_TRUE(e.LoadEmlBytes(eml.data(), (unsigned)eml.size(), ""));
    ASSERT_TRUE(e.AddTo("J\xC3\xB6rg", "joerg@example.com"));
    std::string out;
    ASSERT_TRUE(e.GetMimeBytes(out));
    EXPECT_NE(out.find("\r\n" + contentType), std::string::npos) << out;

    // A loaded single part is labelled anew even with the charset it already had.
    const std::string plain = "Subject: s\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nx\r\n";
    MkEmail p;
    ASSERT_TRUE(p.LoadEmlBytes(plain.data(), (unsigned)plain.size(), ""));
    ASSERT_TRUE(p.put_Charset("utf-8"));
    ASSERT_TRUE(p.GetMimeBytes(out));
    EXPECT_NE(out.find("\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n"), std::string::npos) << out;
}
