// The e-mail model: default fields, header-field routing, Content-Type
// building, addresses, bodies and their charsets, attachments, attached
// messages and the MIME writer's layout.
#include "EmailTestHelp.h"

#include "charset/MkCharset.h"
#include "core/LogBase.h"
#include "core/SystemServices.h"
#include "mime/Rfc822Address.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace emailtest;

TEST(EmailModel, DefaultMessageHasSixFieldsAndWritesNothingElse)
{
    // A fixed host name makes the end of the Message-ID predictable. It is shared state, which is
    // why the test sets it back to null when done.
    setLocalHostNameForTesting("host.example");
    Email2 e;
    EXPECT_EQ(fieldOrder(e), "MIME-Version|Date|Message-ID|Content-Type|Content-Transfer-Encoding|X-Priority");
    std::string id = field(e, "Message-ID");
    // The id is "<", 40 characters, "@", the host and ">": 1 + 40 + 1 + 12 + 1 = 55. The "@"
    // therefore sits at index 41, which the next two checks rely on.
    ASSERT_EQ(id.size(), 1 + 40 + 1 + strlen("host.example") + 1);
    EXPECT_EQ(id.substr(41), "@host.example>");
    // The search starts after "<" and must stop exactly at the "@", which shows that all 40
    // characters are upper-case hex digits.
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF", 1), 41u);
    std::string text = assemble(e);
    // Has to stop the test when it fails, since size() - 4 is unsigned and would wrap on shorter
    // text.
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    // Equal positions mean that the first Content-Type line ends right after "text/plain", with no
    // charset parameter for a message without a body.
    EXPECT_EQ(text.find("Content-Type: text/plain\r\n"), text.find("Content-Type"));
    setLocalHostNameForTesting(nullptr);
}

TEST(EmailModel, SettingAFieldMovesItToTheEndAndRoutesKnownNames)
{
    Email2 e;
    e.setHeaderField("Received", "from a", false);
    // Replaces the first Received instead of adding a second, as the field order below shows with
    // a single entry.
    e.setHeaderField("Received", "from b", false);
    e.setHeaderField("Subject", "one", false);
    // The line break at the end of the value must not reach the model; a stray CRLF inside a
    // header would end the field early.
    e.setHeaderField("Content-Transfer-Encoding", "base64\r\n", false);
    // Content-Transfer-Encoding was one of the default fields and has moved behind Subject:
    // setting a field takes it out of its old place and puts it last.
    EXPECT_EQ(fieldOrder(e), "MIME-Version|Date|Message-ID|Content-Type|X-Priority|Received|Subject|Content-Transfer-Encoding");
    EXPECT_EQ(field(e, "Received"), "from b");
    StringBuffer enc;
    e.getTransferEncoding(enc);
    EXPECT_STREQ(enc.getString(), "base64");
    e.setHeaderField("Date", "Tue, 01 Mar 2011 10:20:30 +0100", false);
    // The text is parsed into m_date as well as stored. 10:20:30 at +0100 is 09:20:30 in UTC.
    EXPECT_EQ(e.m_date.m_year, 2011);
    EXPECT_EQ(e.m_date.m_hour, 9);  // held in UTC
    // The name matches without regard to case, and removal also clears the parsed m_contentType,
    // so field and model can't disagree.
    e.removeHeaderField("content-type");
    EXPECT_TRUE(e.m_contentType.isEmpty());
    EXPECT_EQ(field(e, "Content-Type"), "");
}

TEST(EmailModel, ContentTypeTextFollowsItsParameters)
{
    // Inputs for setContentType() and the field text they must give. The PDF row passes a charset
    // that is left out, and the multipart/related row passes a type parameter that is not written
    // either.
    struct Case {
        const char* type;
        const char* name;
        const char* charset;
        const char* boundary;
        const char* typeParam;
        bool flowed;
        const char* expected;
    } cases[] = {
        {"text/plain", nullptr, "utf-8", nullptr, nullptr, false, "text/plain; charset=\"utf-8\""},
        {"text/plain", nullptr, nullptr, nullptr, nullptr, false, "text/plain"},
        {"text/plain", nullptr, "iso-8859-2", nullptr, nullptr, true, "text/plain; charset=\"iso-8859-2\"; format=flowed"},
        {"multipart/mixed", nullptr, nullptr, "b1", nullptr, false, "multipart/mixed; boundary=\"b1\""},
        {"multipart/related", nullptr, nullptr, "b2", "text/html", false, "multipart/related; boundary=\"b2\""},
        {"application/pdf", "a.pdf", "utf-8", nullptr, nullptr, false, "application/pdf; name=\"a.pdf\""},
    };
    for (const Case& c : cases) {
        Email2 e;
        // Set before setContentType(), so the flag is already in place when the field text is
        // built.
        e.m_formatFlowed = c.flowed;
        // Stays unset when the row has no charset; the expected text then has no charset parameter
        // even though a pointer is passed.
        _mkCharset cs;
        if (c.charset)
            cs.setByName(c.charset);
        e.setContentType(c.type, c.name, nullptr, nullptr, &cs, c.boundary, nullptr, c.typeParam);
        EXPECT_EQ(field(e, "Content-Type"), c.expected) << c.type;
    }
}

TEST(EmailModel, ContentTypeQuestionsIgnoreCase)
{
    Email2 e;
    e.setContentType("Multipart/Mixed", nullptr, nullptr, nullptr, nullptr, "b", nullptr, nullptr);
    EXPECT_TRUE(e.contentTypeIs("multipart/mixed"));
    EXPECT_TRUE(e.contentTypeIs("MULTIPART/MIXED"));
    // One letter short: the whole type is compared, not a prefix.
    EXPECT_FALSE(e.contentTypeIs("multipart/mixe"));
    EXPECT_TRUE(e.isMultipartMixed());
    EXPECT_TRUE(e.isMultipart());
}

TEST(EmailModel, FromIsStoredWithItsNameAndAddsReturnPathOnce)
{
    Email2 e;
    // The quoted name contains a comma, which would split the address in two if quotes were
    // ignored.
    e.setFrom("\"Doe, Jane\" <jane@example.com>");
    EXPECT_EQ(field(e, "From"), "\"Doe, Jane\" <jane@example.com>");
    EXPECT_EQ(field(e, "Return-Path"), "jane@example.com");
    ASSERT_NE(e.from(), nullptr);
    EXPECT_STREQ(e.from()->getAddress(), "jane@example.com");
    e.setFrom("other@example.com");
    // A second setFrom() changes the sender but keeps the Return-Path from the first one. Code
    // that needs both changed has to set the Return-Path itself.
    EXPECT_EQ(field(e, "Return-Path"), "jane@example.com");
}

TEST(EmailModel, RecipientsAccumulateWithoutDuplicatesAndBccStaysOutOfTheHeader)
{
    Email2 e;
    LogNull log;
    // A name without an address is refused and adds no recipient.
    EXPECT_FALSE(e.addTo("x", ""));
    EXPECT_TRUE(e.addTo("Ann", "ann@example.com"));
    EXPECT_TRUE(e.addTo("", "bob@example.com"));
    // A recipient with a name is written as a quoted name and an address in angle brackets; an
    // empty name gives the bare address.
    EXPECT_EQ(field(e, "To"), "\"Ann\" <ann@example.com>, bob@example.com");
    // The result is the number of recipients added, not the number in the list. The next call
    // returns 0 because its address differs from an existing one in case alone.
    EXPECT_EQ(e.addCc("c1@example.com, \"C Two\" <c2@example.com>", log), 2);
    EXPECT_EQ(e.addCc("C1@EXAMPLE.COM", log), 0);
    EXPECT_EQ(field(e, "Cc"), "c1@example.com, \"C Two\" <c2@example.com>");
    EXPECT_EQ(e.addBcc("hidden@example.com", log), 1);
    // Blind copies live in the recipient list alone: neither the header nor the written message
    // may show them, or other recipients would see the address.
    EXPECT_EQ(field(e, "Bcc"), "");
    EXPECT_EQ(assemble(e).find("hidden@"), std::string::npos);
    // Removing the field leaves the Bcc list as it was, because that list was never in the header.
    // For To, further down, the field and the list go together.
    e.removeHeaderField("Bcc");
    EXPECT_EQ(e.numBcc(), 1);
    e.removeHeaderField("to");
    EXPECT_EQ(e.numTo(), 0);
}

TEST(EmailModel, SetBodyPicksTheSmallestCharsetThatHoldsTheText)
{
    // Each text needs a wider charset than the one before: ASCII gets no charset name, e-acute
    // fits iso-8859-1, the Polish letters need iso-8859-2, and the Chinese characters fit neither
    // and take utf-8.
    struct Case {
        const char* text;
        const char* charset;
    } cases[] = {
        {"plain ascii", ""},
        {"caf\xC3\xA9", "iso-8859-1"},
        {"Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", "iso-8859-2"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "utf-8"},
    };
    for (const Case& c : cases) {
        Email2 e;
        LogNull log;
        // The length is in bytes of UTF-8, not characters, hence strlen.
        e.setBody(c.text, (unsigned)strlen(c.text), false, log);
        EXPECT_STREQ(e.m_charset.getName(), c.charset) << c.text;
        EXPECT_STREQ(e.m_transferEncoding.getString(), "quoted-printable");
        // Whatever charset was picked, the body reads back as the UTF-8 text that went in.
        EXPECT_EQ(bodyOf(&e), c.text);
    }
}

TEST(EmailModel, HtmlBodyOnAPlainMessageMakesAnAlternativeAndInsideMixedToo)
{
    LogNull log;
    std::unique_ptr<Email2> plain(loadText("Content-Type: text/plain\r\n\r\nhello"));
    _mkCharset cs;
    cs.setByName("utf-8");
    // 9 is the byte length of the HTML. The new part is handed straight over and no pointer to it
    // is kept here.
    plain->addAlternativeBody(Email2::createHtmlPart("<p>hi</p>", 9, cs, log), log);
    // The message itself turns into the multipart and its old text moves down into part 0. The
    // HTML comes second because in multipart/alternative later parts are the preferred ones.
    ASSERT_TRUE(plain->isMultipartAlternative());
    ASSERT_EQ(plain->getNumParts(), 2);
    EXPECT_STREQ(plain->getPart(0)->contentType(), "text/plain");
    EXPECT_EQ(bodyOf(plain->getPart(0)), "hello");
    EXPECT_STREQ(plain->getPart(1)->contentType(), "text/html");
    EXPECT_EQ(plain->findHtmlBodyPart(), plain->getPart(1));

    // Same request on a message that already has an attachment. Here the top level must stay
    // multipart/mixed, with the alternative nested inside.
    std::unique_ptr<Email2> mixed(loadText("Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
                                           "Content-Type: text/plain\r\n\r\nbody\r\n--B\r\n"
                                           "Content-Type: application/pdf; name=\"a.pdf\"\r\n"
                                           "Content-Disposition: attachment; filename=\"a.pdf\"\r\n"
                                           "Content-Transfer-Encoding: base64\r\n\r\nJVBERg==\r\n--B--\r\n"));
    mixed->addAlternativeBody(Email2::createHtmlPart("<b>x</b>", 8, cs, log), log);
    ASSERT_TRUE(mixed->isMultipartMixed());
    // Still two parts: the alternative took the place of the text part and did not push in beside
    // it. The attachment keeps index 1.
    ASSERT_EQ(mixed->getNumParts(), 2);
    Email2* alt = mixed->getPart(0);
    ASSERT_TRUE(alt->isMultipartAlternative());
    ASSERT_EQ(alt->getNumParts(), 2);
    EXPECT_EQ(bodyOf(alt->getPart(0)), "body");
    // "JVBERg==" is base64 for "%PDF", so the attachment's content has survived the rearranging.
    EXPECT_EQ(bodyOf(mixed->getPart(1)), "%PDF");
}

TEST(EmailModel, AttachmentPartTakesItsNameFromAWindowsPath)
{
    LogNull log;
    // Backslashes count as separators on whatever platform runs this, so the directories stay out
    // of the message. With a null type, the type is found from the extension.
    std::unique_ptr<Email2> a(Email2::createAttachmentPart("C:\\docs\\Report.PDF", nullptr, "x", 1, log));
    ASSERT_TRUE(a);
    // The name keeps its capitals; the type is still found for ".PDF".
    EXPECT_STREQ(a->m_name.getString(), "Report.PDF");
    EXPECT_STREQ(a->m_filename.getString(), "Report.PDF");
    EXPECT_STREQ(a->contentType(), "application/pdf");
    EXPECT_STREQ(a->m_transferEncoding.getString(), "base64");
    // With neither name nor type there is nothing to derive from, and fixed defaults are used
    // instead of failing.
    std::unique_ptr<Email2> b(Email2::createAttachmentPart(nullptr, nullptr, "x", 1, log));
    EXPECT_STREQ(b->m_filename.getString(), "attach.dat");
    EXPECT_STREQ(b->contentType(), "application/octet-stream");
}

TEST(EmailModel, AttachmentPartTypeComesFromTheFirstMediaTableInLowerCase)
{
    // The extension is lower-cased and only the first media-type table is asked; an
    // extension it does not list gives application/octet-stream.
    const struct {
        // The extensions are in mixed case on purpose, to show the lower-casing. The .class, .abs
        // and .wmv rows are the ones the table does not list.
        const char* file;
        const char* type;
    } cases[] = {
        {"Main.CLASS", "application/octet-stream"},
        {"page.JS", "application/x-javascript"},
        {"song.abs", "application/octet-stream"},
        {"clip.WMV", "application/octet-stream"},
        {"photo.JPG", "image/jpeg"},
        {"notes.Txt", "text/plain"},
    };
    LogNull log;
    for (const auto& c : cases) {
        std::unique_ptr<Email2> a(Email2::createAttachmentPart(c.file, nullptr, "x", 1, log));
        ASSERT_TRUE(a) << c.file;
        EXPECT_STREQ(a->contentType(), c.type) << c.file;
    }
}

TEST(EmailModel, LoaderFixUps)
{
    // A lone attachment becomes a message with an empty text body.
    std::unique_ptr<Email2> single(loadText("Content-Type: application/pdf; name=\"r.pdf\"\r\n"
                                            "Content-Disposition: attachment; filename=\"r.pdf\"\r\n"
                                            "Content-Transfer-Encoding: base64\r\n\r\nJVBERg==\r\n"));
    // Readers of the model can then expect a body at part 0, even if it is empty, with the file
    // after it.
    ASSERT_TRUE(single->isMultipartMixed());
    ASSERT_EQ(single->getNumParts(), 2);
    EXPECT_STREQ(single->getPart(0)->contentType(), "text/plain");
    EXPECT_EQ(bodyOf(single->getPart(0)), "");
    EXPECT_EQ(bodyOf(single->getPart(1)), "%PDF");

    // Two To fields are merged into one as the message loads: one list of recipients, one field.
    std::unique_ptr<Email2> twoTo(loadText("To: a@example.com\r\nTo: b@example.com\r\nSubject: s\r\n"
                                           "Cc: c1@example.com\r\nCc: c2@example.com\r\n\r\nx"));
    // Both fields count towards the list; keeping just the first or last would silently drop a
    // recipient.
    EXPECT_EQ(twoTo->numTo(), 2);
    EXPECT_EQ(twoTo->numCc(), 2);
    std::string written = assemble(*twoTo);
    // The merge joins the two field texts with a bare comma, and that text is written as it stands
    // until the recipients change.
    EXPECT_NE(written.find("To: a@example.com,b@example.com\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("Cc: c1@example.com,c2@example.com\r\n"), std::string::npos) << written;
    // The second search starts one character past the first hit, so finding nothing proves there
    // is one To field.
    EXPECT_EQ(written.find("To:", written.find("To:") + 1), std::string::npos) << written;
    twoTo->addTo("", "c@example.com");
    EXPECT_EQ(twoTo->numTo(), 3);
    // Adding a recipient rebuilds the field from the list, which is why the separator is now a
    // comma and a space.
    written = assemble(*twoTo);
    EXPECT_NE(written.find("To: a@example.com, b@example.com, c@example.com\r\n"), std::string::npos) << written;

    // The file name of a part with no name of its own comes from its media type.
    struct NameCase {
        const char* type;
        const char* name;
    } names[] = {{"application/pdf", "attachedFile.pdf"}, {"text/html", "attachedFile.html"},
                 {"application/x-unheard-of", "attachedFile.dat"}};
    // The last type is unknown, so its name falls back to the .dat extension.
    for (const NameCase& c : names) {
        std::unique_ptr<Email2> part(loadText(std::string("Content-Type: ") + c.type + "\r\n\r\nx"));
        StringBuffer fileName;
        part->getAttachmentFilename(fileName);
        EXPECT_STREQ(fileName.getString(), c.name) << c.type;
    }

    // mixed with plain + html + attachment keeps its structure: sibling bodies
    // are shown one after the other, which an alternative would change.
    std::unique_ptr<Email2> three(loadText("Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
                                           "Content-Type: text/plain\r\n\r\np\r\n--B\r\n"
                                           "Content-Type: text/html\r\n\r\n<p>h</p>\r\n--B\r\n"
                                           "Content-Type: image/png; name=\"i.png\"\r\n"
                                           "Content-Disposition: attachment; filename=\"i.png\"\r\n\r\nPNG\r\n--B--\r\n"));
    // Three siblings before and after loading: the fix-up that wraps a lone attachment must leave
    // this layout alone.
    ASSERT_EQ(three->getNumParts(), 3);
    EXPECT_STREQ(three->getPart(0)->contentType(), "text/plain");
    EXPECT_STREQ(three->getPart(1)->contentType(), "text/html");

    // HTML without a charset holding UTF-16LE bytes.
    std::string utf16("<\0p\0>\0\xE9\0", 8);
    std::unique_ptr<Email2> wide(loadText("Content-Type: text/html\r\nContent-Transfer-Encoding: binary\r\n\r\n" + utf16));
    // The bytes have been converted, not merely labelled: the unit 0x00E9 comes back as the UTF-8
    // pair C3 A9.
    EXPECT_STREQ(wide->m_charset.getName(), "utf-8");
    EXPECT_EQ(bodyOf(wide.get()), "<p>\xC3\xA9");
}

TEST(EmailModel, UuencodedFilesAreCutOutOnlyWhenRealEncodedLinesFollow)
{
    // "begin 644 hi.txt" + one data line for "hi\n" + terminator.
    const std::string encoded = "begin 644 hi.txt\r\n#:&D*\r\n`\r\nend\r\n";
    std::unique_ptr<Email2> uu(loadText("Content-Type: text/plain\r\n\r\nSee the file.\r\n" + encoded));
    ASSERT_TRUE(uu->isMultipartMixed());
    ASSERT_EQ(uu->getNumParts(), 2);
    // The text before the "begin" line stays as the first part, including its own line end.
    EXPECT_EQ(bodyOf(uu->getPart(0)), "See the file.\r\n");
    EXPECT_STREQ(uu->getPart(1)->m_filename.getString(), "hi.txt");
    EXPECT_EQ(bodyOf(uu->getPart(1)), "hi\n");

    // Prose that mentions the mode keeps the whole body.
    const std::string prose = "Set the mode with chmod; begin 644 is usual.\r\nbegin 644 means rw-r--r-- for\r\nfiles and so on.\r\n";
    std::unique_ptr<Email2> text(loadText("Content-Type: text/plain\r\n\r\n" + prose));
    // No parts at all: the message is still a single text leaf.
    EXPECT_EQ(text->getNumParts(), 0);
    EXPECT_EQ(bodyOf(text.get()), prose);
}

TEST(EmailModel, UnlabelledTextThatIsUtf8IsWrittenAsUtf8)
{
    // Chinese UTF-8 bytes in a part that declares no charset.
    const std::string chinese = "\xE4\xB8\xAD\xE6\x96\x87 text";
    std::unique_ptr<Email2> e(loadText("Content-Type: text/plain\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + chinese));
    std::string out = assemble(*e);
    EXPECT_NE(out.find("charset=\"utf-8\""), std::string::npos) << out;
    // Loading the written text again shows that the label and the bytes agree; a right label on
    // wrongly converted bytes would fail here.
    std::unique_ptr<Email2> back(loadText(out));
    EXPECT_EQ(bodyOf(back.get()), chinese);

    // Latin-1 bytes that are not UTF-8 are written as Latin-1; 8-bit ones keep their text either way.
    std::unique_ptr<Email2> latin(loadText("Content-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\ncaf=E9"));
    std::string written = assemble(*latin);
    EXPECT_NE(written.find("charset=\"iso-8859-1\""), std::string::npos) << written;
    EXPECT_NE(written.find("caf=E9"), std::string::npos) << written;
    std::unique_ptr<Email2> eight(loadText("Content-Type: text/plain\r\nContent-Transfer-Encoding: 8bit\r\n\r\ncaf\xE9"));
    std::unique_ptr<Email2> eightBack(loadText(assemble(*eight)));
    // The source byte is E9, but bodies read back as UTF-8, so e-acute is expected as C3 A9.
    EXPECT_EQ(bodyOf(eightBack.get()), "caf\xC3\xA9");
}

TEST(EmailModel, UnlabelledTextWithWindowsPunctuationIsLabelledWindows1252)
{
    // Euro sign, en dash, curly quotes: bytes 0x80-0x9F are Windows' punctuation, Latin-1's
    // control characters. A byte Windows leaves undefined keeps the Latin-1 label.
    const struct {
        // How the bytes are sent. The rows use both 8bit and quoted-printable, since the charset
        // choice must depend on the decoded bytes: "=80" and a raw 0x80 are the same Euro sign.
        const char* coding;
        std::string body;
        // The label expected on the written message. 0x81 in the last row has no meaning in
        // windows-1252, so one such byte rules that label out.
        const char* charset;
        const char* text;  // as a reader of the written message decodes it (null: not read back)
    } cases[] = {
        {"8bit", "5 \x80 \x96 \x93quoted\x94 caf\xE9", "windows-1252",
         "5 \xE2\x82\xAC \xE2\x80\x93 \xE2\x80\x9Cquoted\xE2\x80\x9D caf\xC3\xA9"},
        {"quoted-printable", "5 =80 =96 caf=E9", "windows-1252", "5 \xE2\x82\xAC \xE2\x80\x93 caf\xC3\xA9"},
        {"8bit", "a \x81 caf\xE9", "iso-8859-1", nullptr},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Email2> e(loadText(std::string("Content-Type: text/plain\r\nContent-Transfer-Encoding: ") +
                                           c.coding + "\r\n\r\n" + c.body));
        const std::string out = assemble(*e);
        // The quotes are part of the search, so a longer charset name that merely starts the same
        // would not pass.
        EXPECT_NE(out.find(std::string("charset=\"") + c.charset + "\""), std::string::npos) << out;
        if (!c.text)
            continue;
        std::unique_ptr<Email2> back(loadText(out));
        EXPECT_EQ(bodyOf(back.get()), c.text) << out;
    }
}

TEST(EmailModel, TextOutsideTheDeclaredCharsetFallsBackToUtf8)
{
    Email2 e;
    LogNull log;
    _mkCharset latin2;
    latin2.setByName("iso-8859-2");
    e.setCharset(latin2);
    // The first word fits iso-8859-2. The last character, U+4E2D, does not, and it alone forces
    // the change.
    const std::string text = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE4\xB8\xAD";
    e.setBody(text.data(), (unsigned)text.size(), false, log);
    std::string out = assemble(e);
    // The whole part switches to utf-8, overriding the charset set on it, because keeping the
    // declared one would lose the last character.
    EXPECT_NE(out.find("charset=\"utf-8\""), std::string::npos) << out;
    std::unique_ptr<Email2> back(loadText(out));
    EXPECT_EQ(bodyOf(back.get()), text);
}

TEST(EmailModel, WriterLayoutOfAMultipartAndOfAReport)
{
    std::unique_ptr<Email2> e(loadText("Content-Type: multipart/report; boundary=\"R\"\r\n\r\n--R\r\n"
                                       "Content-Type: text/plain\r\n\r\nfailed\r\n--R--\r\n"));
    std::string out = assemble(*e);
    // A report gets no introductory sentence, while the multipart/alternative below does.
    EXPECT_EQ(out.find("This is a multi-part message"), std::string::npos);
    // The first boundary follows the blank line after the header directly.
    EXPECT_NE(out.find("\r\n\r\n--R\r\nContent-Type: text/plain"), std::string::npos) << out;
    // "--R--" and its CRLF are seven characters: the closing boundary is the very end, with
    // nothing after it.
    EXPECT_EQ(out.substr(out.size() - 7), "--R--\r\n");

    std::unique_ptr<Email2> m(loadText("Content-Type: multipart/alternative; boundary=\"A\"\r\n"
                                       "Content-Transfer-Encoding: 7bit\r\n\r\n--A\r\n"
                                       "Content-Type: text/plain\r\n\r\np\r\n--A\r\n"
                                       "Content-Type: text/html\r\n\r\n<p>h</p>\r\n--A--\r\n"));
    std::string alt = assemble(*m);
    EXPECT_NE(alt.find("\r\n\r\nThis is a multi-part message in MIME format.\r\n\r\n--A\r\n"), std::string::npos) << alt;
    // The 7bit field of the source is gone from the model too, not just from the output; the
    // encoding belongs to the parts.
    EXPECT_FALSE(m->header().hasField("Content-Transfer-Encoding"));
}

TEST(EmailModel, AttachedMessagesAreCountedReadNamedAndRemoved)
{
    const std::string inner1 = "Subject: first\r\nContent-Type: text/plain\r\n\r\none";
    const std::string inner2 = "Subject: second\r\nContent-Type: text/plain\r\n\r\ntwo";
    // Two multipart/mixed branches under one alternative, each with a text and one attached
    // message. Counting has to go through the branches, as the top level has no attached message
    // of its own.
    std::unique_ptr<Email2> e(loadText(
        "Content-Type: multipart/alternative; boundary=\"T\"\r\n\r\n--T\r\n"
        "Content-Type: multipart/mixed; boundary=\"M1\"\r\n\r\n--M1\r\nContent-Type: text/plain\r\n\r\na\r\n--M1\r\n"
        "Content-Type: message/rfc822\r\nContent-Disposition: attachment; filename=\"one.eml\"\r\n\r\n" + inner1 +
        "\r\n--M1--\r\n\r\n--T\r\n"
        "Content-Type: multipart/mixed; boundary=\"M2\"\r\n\r\n--M2\r\nContent-Type: text/plain\r\n\r\nb\r\n--M2\r\n"
        "Content-Type: message/rfc822\r\nContent-Disposition: attachment; filename=\"two.eml\"\r\n\r\n" + inner2 +
        "\r\n--M2--\r\n\r\n--T--\r\n"));
    LogNull log;
    EXPECT_EQ(e->numAttachedMessages(log), 2);
    // Indexes start at 0 and run on across the branches in document order, so 1 is the message in
    // the second branch. The caller owns the returned object and must delete it.
    std::unique_ptr<Email2> second(e->getAttachedMessage(1, log));
    ASSERT_TRUE(second);
    EXPECT_EQ(field(*second, "Subject"), "second");
    EXPECT_EQ(bodyOf(second.get()), "two");
    StringBuffer name;
    EXPECT_TRUE(e->getAttachedMessageFilename(1, name));
    EXPECT_STREQ(name.getString(), "two.eml");
    // With two messages, 2 is the first index out of range: the name lookup returns false and the
    // message lookup returns null.
    EXPECT_FALSE(e->getAttachedMessageFilename(2, name));
    EXPECT_EQ(e->getAttachedMessage(2, log), nullptr);
    // Takes them out of both branches, not just the first.
    e->removeAttachedMessages();
    EXPECT_EQ(e->numAttachedMessages(log), 0);
}

TEST(EmailModel, HtmlOutsideItsCharsetIsWrittenAsUtf8AndSaysSo)
{
    LogNull log;
    _mkCharset latin1;
    latin1.setByName("iso-8859-1");
    // Three characters with different needs: iso-8859-1 holds the e-acute but neither the Euro
    // sign nor the Chinese character.
    const std::string html = "<html><head></head><body>caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD</body></html>";
    std::unique_ptr<Email2> e(Email2::createHtmlPart(html.data(), (unsigned)html.size(), latin1, log));
    ASSERT_TRUE(e);
    std::string out = assemble(*e);
    EXPECT_NE(out.find("Content-Type: text/html; charset=\"utf-8\""), std::string::npos) << out;
    // The old charset must not appear anywhere, neither in the header nor in a META element inside
    // the document, or a reader could follow the wrong one.
    EXPECT_EQ(out.find("iso-8859-1"), std::string::npos) << out;
    std::unique_ptr<Email2> back(loadText(out));
    // Looks for the text instead of comparing whole bodies, because a charset META element may
    // have been added to the head.
    EXPECT_NE(bodyOf(back.get()).find("caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"), std::string::npos);
}

TEST(EmailModel, SavedWebPageLocationsBecomeRelative)
{
    std::unique_ptr<Email2> e(loadText(
        "Content-Type: multipart/related; boundary=\"R\"\r\n\r\n--R\r\n"
        "Content-Type: text/html\r\nContent-Location: file:///C:/pages/report.htm\r\n\r\n"
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"><body>x</body></html>\r\n--R\r\n"
        "Content-Type: image/png\r\nContent-Location: file:///C:/pages/report_files/image001.png\r\n\r\nPNG\r\n--R\r\n"
        "Content-Type: text/xml\r\nContent-Location: file:///C:/pages/report_files/filelist.xml\r\n\r\n<x/>\r\n--R--\r\n"));
    LogNull log;
    e->fixMhtLocations(log);
    // Two of three parts are left: the filelist.xml part is dropped, and the image stays at index
    // 1.
    ASSERT_EQ(e->getNumParts(), 2);
    EXPECT_EQ(field(*e->getPart(1), "Content-Location"), "report_files/image001.png");
}

TEST(EmailModel, EveryTruncationOfAMessageLoadsAndWrites)
{
    // Packs many formats into one message: an encoded word, nested multiparts, quoted-printable,
    // base64 and an attached message with a uuencoded file, so that the cuts land inside as many
    // parsers as possible.
    const std::string full =
        "From: \"A\" <a@example.com>\r\nTo: b@example.com\r\nSubject: =?utf-8?Q?caf=C3=A9?=\r\n"
        "Content-Type: multipart/mixed; boundary=\"M\"\r\n\r\n--M\r\n"
        "Content-Type: multipart/alternative; boundary=\"A\"\r\n\r\n--A\r\n"
        "Content-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\ncaf=E9\r\n"
        "--A\r\nContent-Type: text/html\r\n\r\n<p>h</p>\r\n--A--\r\n--M\r\n"
        "Content-Type: message/rfc822\r\n\r\nSubject: in\r\nContent-Type: text/plain\r\n\r\nbegin 644 x\r\n#:&D*\r\n`\r\nend\r\n"
        "--M\r\nContent-Type: application/octet-stream; name=\"b.bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\nAAEC\r\n--M--\r\n";
    // Starts with the empty message and cuts every five bytes, which leaves half header names,
    // unfinished boundaries and parts without an end.
    for (size_t n = 0; n <= full.size(); n += 5) {
        std::unique_ptr<Email2> e(loadText(full.substr(0, n)));
        ASSERT_TRUE(e) << n;
        LogNull log;
        // The count is ignored, since it depends on the cut; what matters is that walking a
        // damaged tree works.
        e->numAttachedMessages(log);
        std::string out = assemble(*e);
        // What was written from damaged input has to load again as well.
        std::unique_ptr<Email2> again(loadText(out));
        ASSERT_TRUE(again) << n;
    }
}

// An HTML body is stored as a whole document that names its charset (the part's, else UTF-8);
// HTML written in another charset than UTF-8 is a whole document naming that charset; HTML held
// as UTF-8 that names another charset itself is made to name UTF-8.
TEST(EmailModel, HtmlBodyIsAWholeDocumentThatNamesItsCharset)
{
    LogNull log;
    _mkCharset utf8, cp1252;
    utf8.setByName("utf-8");
    cp1252.setByName("windows-1252");
    // The exact element put into the head, shared by the rows so that they differ just in the
    // document around it.
    const std::string meta8 = "<META http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\">";
    struct Case {
        const char* html;
        const _mkCharset* charset;
        const _mkCharset* writtenIn;  // the charset set on the part before writing, or null
        std::string written;          // what the body must read back as (UTF-8)
    } cases[] = {
        {"<p>caf\xC3\xA9</p>", &utf8, nullptr, "<html><head>" + meta8 + "</head><body><p>caf\xC3\xA9</p></body></html>"},
        {"<html><body>x</body></html>", &utf8, nullptr, "<html><head>" + meta8 + "</head><body>x</body></html>"},
        // A charset of its own, the same: as it is.
        {"<html><head><meta charset=\"utf-8\"></head><body>x</body></html>", &utf8, nullptr,
         "<html><head><meta charset=\"utf-8\"></head><body>x</body></html>"},
        // Another charset named inside, held as UTF-8: it names UTF-8 when written.
        {"<html><head><META http-equiv=\"Content-Type\" content=\"text/html;charset=iso-8859-1\"></head>"
         "<body>caf\xC3\xA9</body></html>",
         &utf8, nullptr, "<html><head>" + meta8 + "</head><body>caf\xC3\xA9</body></html>"},
        // Stored under windows-1252, written under it.
        {"<p>caf\xC3\xA9</p>", &cp1252, nullptr,
         "<html><head><META http-equiv=\"Content-Type\" content=\"text/html;charset=windows-1252\"></head>"
         "<body><p>caf\xC3\xA9</p></body></html>"},
        // Stored under UTF-8, then written under windows-1252: the document names windows-1252.
        {"<p>caf\xC3\xA9</p>", &utf8, &cp1252,
         "<html><head><META http-equiv=\"Content-Type\" content=\"text/html;charset=windows-1252\"></head>"
         "<body><p>caf\xC3\xA9</p></body></html>"},
    };
    for (const Case& c : cases) {
        // The charset passed is the part's label. The text itself is UTF-8 in each row, including
        // the windows-1252 one.
        std::unique_ptr<Email2> e(Email2::createHtmlPart(c.html, (unsigned)strlen(c.html), *c.charset, log));
        ASSERT_TRUE(e);
        if (c.writtenIn)
            e->setCharset(*c.writtenIn);
        // Writes and loads again, so the comparison is in UTF-8: under windows-1252 the e-acute
        // leaves as the byte E9 and returns as C3 A9.
        std::unique_ptr<Email2> back(loadText(assemble(*e)));
        EXPECT_EQ(bodyOf(back.get()), c.written) << c.html;
    }

    // A new HTML part holds its text as UTF-8 and says so inside until it is written; its
    // label is the charset it is given.
    std::unique_ptr<Email2> made(Email2::createHtmlPart("<p>caf\xC3\xA9</p>", 12, cp1252, log));
    ASSERT_TRUE(made);
    // Reads the stored bytes directly instead of through bodyOf(), to see the state before
    // writing.
    EXPECT_EQ(std::string((const char*)made->body().getData(), made->body().getSize()),
              "<html><head>" + meta8 + "</head><body><p>caf\xC3\xA9</p></body></html>");
    // So label and stored bytes differ until the part is written; code that reads body() must not
    // decode it by codePage().
    EXPECT_EQ(made->codePage(), 1252);

    // A loaded HTML fragment written in a new charset other than UTF-8 becomes a whole document
    // naming it.
    std::unique_ptr<Email2> loaded(loadText("Content-Type: text/html; charset=iso-8859-1\r\n\r\n<p>caf\xE9</p>"));
    // Changes the target charset after loading. E9 means e-acute in both charsets, so the byte
    // looks the same in the output and the added document around it is what shows the change.
    loaded->setCharset(cp1252);
    std::string out = assemble(*loaded);
    EXPECT_NE(out.find("<html><head><META http-equiv=\"Content-Type\" content=\"text/html;charset=windows-1252\">"
                       "</head><body><p>caf\xE9</p></body></html>"),
              std::string::npos)
        << out;
}

// A message whose line ends are all bare LF is repaired to CRLF as it loads; a
// leaf that is no text, sent unencoded, keeps the bytes it came with (bare LF,
// and any CR it had), in the model and through what is written.
TEST(EmailModel, LeavesThatAreNoTextKeepTheirBytesWhenTheMessageIsRepaired)
{
    const std::string pgp = "Version: 1\n";
    // Holds bare LF, one CRLF and one lone CR, so a line-end conversion in either direction would
    // alter it and show up below.
    const std::string armour = "-----BEGIN PGP MESSAGE-----\n\nhQEMA1n2\r\nq0c7\rbE5x\n-----END PGP MESSAGE-----\n";
    const std::string text = "line one\nline two";
    // The line feed before each "--B" belongs to the boundary, not to the part. pgp and armour
    // therefore keep their own final line feed, which the comparisons below expect.
    std::string mime = "From: a@example.test\nTo: b@example.test\nSubject: s\nMIME-Version: 1.0\n"
                       "Content-Type: multipart/mixed; boundary=\"B\"\n\n"
                       "--B\nContent-Type: application/pgp-encrypted\n\n" + pgp +
                       "\n--B\nContent-Type: application/octet-stream; name=\"m.asc\"\nContent-Transfer-Encoding: 7bit\n\n" +
                       armour +
                       "\n--B\nContent-Type: text/plain\n\n" + text + "\n--B--\n";
    std::unique_ptr<Email2> e(loadText(mime));
    ASSERT_TRUE(e);
    ASSERT_EQ(e->getNumParts(), 3);
    EXPECT_EQ(bodyOf(e->getPart(0)), pgp);
    EXPECT_EQ(bodyOf(e->getPart(1)), armour);
    // The text part is the contrast: its bare LF did become CRLF, while the two application parts
    // were left alone.
    EXPECT_EQ(bodyOf(e->getPart(2)), "line one\r\nline two");
    // Written as it came, the leaf keeps its bytes; made ready for a store whose
    // every line ends in CRLF (an mbox file), such leaves go in base64 and read
    // back they hold the same bytes.
    EXPECT_NE(assemble(*e).find("\r\n\r\n" + armour + "\r\n--B"), std::string::npos);
    // Changes the message itself, so it has to come before assemble(); the output checked just
    // above was written without it.
    e->encodeBareLineEndLeaves();
    std::string written = assemble(*e);
    // Visits each line feed in the output and requires a CR in front. The at > 0 test comes first
    // so that at - 1 can't wrap for a line feed at the very start.
    for (size_t at = written.find('\n'); at != std::string::npos; at = written.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && written[at - 1] == '\r') << written;
    std::unique_ptr<Email2> again(loadText(written));
    ASSERT_TRUE(again);
    ASSERT_EQ(again->getNumParts(), 3);
    // Bare LF, CRLF and lone CR all come back from the base64 unchanged.
    EXPECT_EQ(bodyOf(again->getPart(1)), armour);
}
