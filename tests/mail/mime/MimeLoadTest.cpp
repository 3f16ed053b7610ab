// Loading MIME text into a part tree, repairs of damaged input, body storage.
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "mime/MimeMessage2.h"
#include "mime/Rfc822Address.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Loads text that must be accepted. A refused load is reported as a failure but does not stop the
// test: the message is still returned, owned by the caller.
std::unique_ptr<MimeMessage2> load(const std::string& text, bool allowBareLf = false)
{
    std::unique_ptr<MimeMessage2> m(new MimeMessage2);
    LogNull log;
    EXPECT_TRUE(m->LoadMimeComplete2(text.data(), (unsigned)text.size(), allowBareLf, log, false, false));
    return m;
}

// Copies the body by its size, so zero bytes in it survive. An empty body is handled apart, so its
// data pointer is not used at all.
std::string body(MimeMessage2* m)
{
    DataBuffer* b = m->getBody();
    return b->getSize() ? std::string((const char*)b->getData(), b->getSize()) : std::string();
}

// Gives an empty string for a missing field as well as for an empty one. Tests that must tell the
// two apart ask hasField.
std::string field(MimeMessage2* m, const char* name)
{
    StringBuffer v;
    m->getHeader().getFieldValue(name, v);
    return v.getString();
}

// Parts as "type:body" in tree order, nested parts in brackets.
std::string shape(MimeMessage2* m)
{
    std::string s = m->getContentType();
    // The body of a part that has sub-parts is not printed, so "multipart/mixed:text" in an
    // expected shape means that the part was left unsplit. A part without a content type prints as
    // ":body".
    if (m->getNumParts()) {
        s += "[";
        for (int i = 0; i < m->getNumParts(); ++i)
            s += (i ? "," : "") + shape(m->getPart(i));
        s += "]";
    } else {
        s += ":" + body(m);
    }
    return s;
}

// The preamble and the epilogue must turn up in no part. The line break before a delimiter belongs
// to the delimiter, which is why the first body is "one" and not "one" with a CRLF.
const char kTwoParts[] =
    "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
    "preamble\r\n"
    "--b1\r\nContent-Type: text/plain\r\n\r\none\r\n"
    "--b1\r\nContent-Type: text/html\r\n\r\n<b>two</b>\r\n"
    "--b1--\r\nepilogue\r\n";

TEST(MimeLoad, MultipartSplit)
{
    auto m = load(kTwoParts);
    EXPECT_EQ("multipart/mixed[text/plain:one,text/html:<b>two</b>]", shape(m.get()));
}

// Each row is loaded and its whole part tree compared as one string, so a lost, extra or wrongly
// nested part shows as well as a wrong body.
TEST(MimeLoad, RepairsAndEdgeCases)
{
    struct Case
    {
        const char* what;
        std::string text;
        // Handed to the loader as its permission for bare line feeds. Rows with bare line feeds
        // exist for both settings, as the two take different ways to a result.
        bool bareLf;
        const char* shape;
    };
    // The last row in detail: when each CR of "Subject: x CR CR LF X-Y: y CR CR body" ends a line,
    // the header stops after "x". The body then starts with the leftover LF, and the second CR CR
    // becomes two CRLFs inside it. Also note the line ends: "line1 LF line2 LF" under a bare LF
    // header comes out with CRLFs, while a message whose header ends in a CRLF blank line keeps
    // the bare LFs of its body.
    const Case cases[] = {
        {"no closing delimiter", "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\na\r\n--b\r\n\r\nlast\r\n",
         false, "multipart/mixed[:a,:last]"},
        {"boundary absent from body", "Content-Type: multipart/mixed; boundary=zz\r\n\r\njust text\r\n", false,
         "multipart/mixed:just text\r\n"},
        {"empty sub-part skipped", "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n--b\r\n\r\nx\r\n--b--\r\n",
         false, "multipart/mixed[:x]"},
        {"text beginning with CRLF has no header", "\r\nbody here", false, ":body here"},
        {"bare LF message through the text path",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\nhi\n--b--\n", true,
         "multipart/mixed[text/plain:hi]"},
        {"bare LF message through the byte path",
         "Content-Type: text/plain\n\nline1\nline2\n", false, "text/plain:line1\r\nline2\r\n"},
        {"=_alternative boundary missing its blank",
         "Content-Type: multipart/alternative; boundary=\"=_alternative 0001\"\r\n\r\n"
         "--=_alternative 0001\r\n\r\nA\r\n--=_alternative 0001--\r\n",
         false, "multipart/alternative[:A]"},
        // A delimiter must open a line and end it.
        {"boundary inside a line does not split",
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nx --b\r\n--bc\r\ny\r\n--b--\r\n", false,
         "multipart/mixed[:x --b\r\n--bc\r\ny]"},
        {"nested multiparts",
         "Content-Type: multipart/mixed; boundary=o\r\n\r\n--o\r\n"
         "Content-Type: multipart/alternative; boundary=i\r\n\r\n--i\r\nContent-Type: text/plain\r\n\r\np\r\n"
         "--i\r\nContent-Type: text/html\r\n\r\nh\r\n--i--\r\n"
         "--o\r\nContent-Type: text/plain\r\n\r\nz\r\n--o--\r\n",
         false, "multipart/mixed[multipart/alternative[text/plain:p,text/html:h],text/plain:z]"},
        {"header-only sub-part", "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n"
         "--b--\r\n", false, "multipart/mixed[text/plain:]"},
        {"CRLFCR header end", "Content-Type: text/plain\r\n\rbody", false, "text/plain:body"},
        {"mixed CRLF and bare LF header", "X-A: 1\r\nContent-Type: text/plain\n\nbody\n", true,
         "text/plain:body\r\n"},
        {"CRLF message keeps bare LF in its body", "Content-Type: text/plain\r\n\r\na\n\nb", true,
         "text/plain:a\n\nb"},
        {"CRCRLF fixed", "Content-Type: text/plain\r\r\n\r\r\nbody", false, "text/plain:body"},
        // The CRCRLF fix gives no blank line: every CR of the text as given ends a line.
        {"CRCRLF fix falls on to CRCR", "Subject: x\r\r\nX-Y: y\r\rbody", false, ":\nX-Y: y\r\n\r\nbody"},
    };
    for (const Case& c : cases) {
        auto m = load(c.text, c.bareLf);
        EXPECT_EQ(c.shape, shape(m.get())) << c.what;
    }
}

// The header names the boundary without a blank, the delimiter lines have one. The part is found
// all the same, and the stored boundary takes the form the delimiters use.
TEST(MimeLoad, AlternativeBoundaryIsCorrected)
{
    auto m = load(
        "Content-Type: multipart/alternative; boundary=\"=_alternative0001\"\r\n\r\n"
        "--=_alternative 0001\r\n\r\nA\r\n--=_alternative 0001--\r\n");
    EXPECT_EQ(1, m->getNumParts());
    EXPECT_STREQ("=_alternative 0001", m->m_boundary.getString());
}

TEST(MimeLoad, EightBitBoundaryIsFoundAndMadeSevenBit)
{
    auto m = load("Content-Type: multipart/mixed; boundary=\"b\xe9\"\r\n\r\n"
                  "--b\xe9\r\nContent-Type: text/plain\r\n\r\nx\r\n--b\xe9--\r\n");
    // The split has to be done with the boundary as it came, byte E9 included; only afterwards is
    // it rewritten.
    ASSERT_EQ(1, m->getNumParts());
    EXPECT_EQ("x", body(m->getPart(0)));
    std::string b = m->m_boundary.getString();
    EXPECT_EQ("bC0", b);
    // The stored boundary and the one in the Content-Type field must change together. If only one
    // did, the delimiters written from one would not match the header naming the other.
    EXPECT_NE(std::string::npos, field(m.get(), "Content-Type").find("boundary=\"bC0\""));
}

TEST(MimeLoad, SearchesStayInsideThePart)
{
    // The inner part has no blank line: it is a header only. Its search for the
    // end of the header must not run on into the outer part's next sub-part.
    auto m = load(
        "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
        "--b\r\nContent-Type: text/plain\r\nX-Inner: 1\r\n"
        "--b\r\nContent-Type: text/html\r\n\r\nsecond\r\n--b--\r\n");
    ASSERT_EQ(2, m->getNumParts());
    MimeMessage2* first = m->getPart(0);
    EXPECT_EQ("1", field(first, "X-Inner"));
    // A search running past the delimiter would find the blank line of the next sub-part and take
    // "second" as this body.
    EXPECT_EQ("", body(first));
    EXPECT_EQ(2, first->getHeader().getNumFields());
    EXPECT_EQ("second", body(m->getPart(1)));
}

// Builds 200 multiparts, each the only child of the one around it, and checks that splitting stops
// at the limit while the remaining text stays in place.
TEST(MimeLoad, NestingDepthIsBounded)
{
    std::string text, closing;
    const int depth = 200;
    // Boundaries such as "b1" also begin "b10" to "b19", so the nesting comes out right only
    // because a delimiter has to end its line.
    for (int i = 0; i < depth; ++i) {
        text += "Content-Type: multipart/mixed; boundary=\"b" + std::to_string(i) + "\"\r\n\r\n--b" +
                std::to_string(i) + "\r\n";
        // Each new closing delimiter goes in front of the earlier ones, so the innermost multipart
        // is closed first: after two rounds the text is "--b1--" followed by "--b0--".
        closing = "\r\n--b" + std::to_string(i) + "--" + closing;
    }
    text += "Content-Type: text/plain\r\n\r\nleaf" + closing + "\r\n";
    auto m = load(text);
    int levels = 0;
    MimeMessage2* p = m.get();
    // Goes down the first children and counts them. Afterwards p rests on the deepest part made,
    // whose body is checked below.
    while (p->getNumParts()) {
        p = p->getPart(0);
        ++levels;
    }
    EXPECT_EQ(MimeMessage2::kMaxNestingDepth, levels);
    // The deepest kept multipart holds the rest unsplit, nothing lost.
    EXPECT_NE(std::string::npos, body(p).find("leaf"));
}

// Both parts keep their bytes: a signature part may come first, and the
// content part is then the second.
// The signature of a multipart/signed covers its content part's bytes as they stood: that part
// keeps them, the signature part does not; a signature part that comes first leaves them to the
// part after it.
TEST(MimeLoad, SignedKeepsExactBytesOfItsContent)
{
    // Neither text ends in a line break. The CRLF put before the next delimiter is not part of the
    // signed bytes, and an exact comparison fails if it is kept.
    const char content[] = "Content-Type: text/plain\r\n\r\nsigned text";
    const char signature[] = "Content-Type: application/pkcs7-signature\r\n\r\nSIG";
    const char head[] = "Content-Type: multipart/signed; protocol=\"application/pkcs7-signature\"; boundary=s\r\n\r\n";
    // Reads the kept source bytes of a part; an empty result means that none were kept.
    auto raw = [](MimeMessage2* p) {
        DataBuffer* b = p->getRawMime();
        return std::string((const char*)b->getData(), b->getSize());
    };
    auto m = load(std::string(head) + "--s\r\n" + content + "\r\n--s\r\n" + signature + "\r\n--s--\r\n");
    ASSERT_EQ(2, m->getNumParts());
    EXPECT_EQ(content, raw(m->getPart(0)));
    EXPECT_EQ("", raw(m->getPart(1)));
    EXPECT_TRUE(m->isMultipartSigned());

    // With the signature first, the content is part 1, and its bytes must be kept there just as
    // exactly.
    auto reversed = load(std::string(head) + "--s\r\n" + signature + "\r\n--s\r\n" + content + "\r\n--s--\r\n");
    ASSERT_EQ(2, reversed->getNumParts());
    EXPECT_EQ(content, raw(reversed->getPart(1)));
}

TEST(MimeLoad, Pkcs7Kinds)
{
    // The smime-type parameter settles the kind here; the body is only filler.
    auto a = load("Content-Type: application/pkcs7-mime; smime-type=signed-data\r\n"
                  "Content-Transfer-Encoding: base64\r\n\r\nAAAA\r\n");
    EXPECT_TRUE(a->isPkcs7SignedData());
    EXPECT_FALSE(a->isPkcs7EnvelopedData());
    // Without smime-type the kind must come from elsewhere. This message and the next differ in
    // the third body byte ("1" against "2") and in the mailer field, and they are judged enveloped
    // and signed.
    auto b = load("Content-Type: application/x-pkcs7-mime\r\n\r\nxx1yyy");
    EXPECT_TRUE(b->isPkcs7EnvelopedData());
    auto c = load("Content-Type: application/x-pkcs7-mime\r\nX-Mailer: Novell GroupWise 8\r\n\r\nxx2yyy");
    EXPECT_TRUE(c->isPkcs7SignedData());
    EXPECT_FALSE(c->isPkcs7EnvelopedData());
}

// The second To field is ignored: the list holds the two addresses of the first, and c@z is
// missing from it.
TEST(MimeLoad, AddressListIsReadFromTheFirstFieldOfItsName)
{
    auto m = load("To: =?utf-8?Q?J=C3=BCrgen?= <j@x.de>, b@y\r\nTo: c@z\r\n\r\nbody");
    ExtPtrArray list;
    // Makes the list the owner of the address objects put into it; nothing else in this test would
    // free them.
    list.setOwnsObjects(true);
    m->getAddressList("to", list);
    ASSERT_EQ(2, list.getSize());
    StringBuffer name;
    // The name is stored as it came and decoded on request, so the encoded word turns into UTF-8
    // here.
    list.elementAtAs<Rfc822Address>(0)->appendDecodedName(name);
    EXPECT_STREQ("J\xc3\xbcrgen", name.getString());
    EXPECT_STREQ("j@x.de", list.elementAtAs<Rfc822Address>(0)->getAddress());
    EXPECT_STREQ("b@y", list.elementAtAs<Rfc822Address>(1)->getAddress());
}

// The mark wins over the declared text/plain, even with blanks in front of it.
TEST(MimeLoad, XHtmlMarkRelabels)
{
    auto m = load("Content-Type: text/plain\r\n\r\n  <x-html><b>x</b>");
    EXPECT_STREQ("text/html", m->getContentType());
}

TEST(MimeLoad, HeaderOnlyLimits)
{
    LogNull log;
    MimeMessage2 m;
    // One byte over the limit for text without a blank line, which can only be a header. The next
    // size, exactly 20000000, must be accepted.
    std::string big(20000001, 'a');
    EXPECT_FALSE(m.LoadMimeComplete2(big.data(), (unsigned)big.size(), false, log, false, false));
    big.resize(20000000);
    // Four bytes are replaced by four, so the size stays exactly at the limit while the text gains
    // a real field.
    big.replace(0, 4, "X: a");
    EXPECT_TRUE(m.LoadMimeComplete2(big.data(), (unsigned)big.size(), false, log, false, false));
    EXPECT_TRUE(m.getHeader().hasField("X"));
    // Null text of length zero is refused, also by an object that has loaded something before.
    EXPECT_FALSE(m.LoadMimeComplete2(nullptr, 0, false, log, false, false));
}

// A message, the body it must have after decoding and conversion to UTF-8, and the charset the
// part reports afterwards.
struct BodyCase
{
    const char* what;
    std::string text;
    std::string body;
    // Null means that the charset is not checked for this row; an empty string means that the part
    // must report none.
    const char* charsetAfter;
};

TEST(MimeBody, StorageAndConversion)
{
    // In the first row the bytes 93 and 94 are control codes in ISO-8859-1 but curly quotes in
    // windows-1252, so the part is read as the latter and renamed. In the utf-16le row the base64
    // text gives 68 00 E9 00, which is "h" and e acute, hence three bytes of UTF-8. The row
    // labelled utf-16 holds plain ASCII, and converting it by its label would ruin it.
    const BodyCase cases[] = {
        {"quoted-printable latin-1 with 0x93 is read as windows-1252",
         "Content-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
         "=93q=94 caf=E9",
         "\xe2\x80\x9cq\xe2\x80\x9d caf\xc3\xa9", "windows-1252"},
        {"quoted-printable UTF-8 pairs with a utf-8 mention stay UTF-8",
         "Content-Type: text/html; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
         "<meta charset=3Dutf-8>caf=C3=A9",
         "<meta charset=utf-8>caf\xc3\xa9", "iso-8859-1"},
        {"base64 labelled utf-16 but 7-bit stays",
         "Content-Type: text/plain; charset=utf-16\r\nContent-Transfer-Encoding: base64\r\n\r\naGVsbG8=", "hello",
         nullptr},
        {"base64 utf-16 converted",
         "Content-Type: text/plain; charset=utf-16le\r\nContent-Transfer-Encoding: base64\r\n\r\naADpAA==",
         "h\xc3\xa9", nullptr},
        {"no charset, 8-bit is read as latin-1", "Content-Type: text/plain\r\n\r\ncaf\xe9", "caf\xc3\xa9", ""},
        {"no charset, 7-bit unchanged", "Content-Type: text/plain\r\n\r\nplain", "plain", ""},
        {"koi8-r text", "Content-Type: text/plain; charset=koi8-r\r\n\r\n\xc1\xc2", "\xd0\xb0\xd0\xb1", "koi8-r"},
        {"attachment bytes untouched",
         "Content-Type: text/plain; charset=iso-8859-1\r\nContent-Disposition: attachment\r\n\r\ncaf\xe9",
         "caf\xe9", ""},
        {"image bytes untouched", "Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\niVBORw==",
         "\x89PNG", ""},
        {"html charset from meta tag",
         "Content-Type: text/html\r\n\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
         "charset=windows-1251\">\xcf",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\xd0\x9f", "windows-1251"},
        {"binary message/rfc822 becomes 8bit",
         "Content-Type: message/rfc822\r\nContent-Transfer-Encoding: binary\r\n\r\nSubject: x\r\n\r\nb",
         "Subject: x\r\n\r\nb", ""},
    };
    for (const BodyCase& c : cases) {
        auto m = load(c.text);
        EXPECT_EQ(c.body, body(m.get())) << c.what;
        // Charsets are compared only where a row gives one.
        if (c.charsetAfter) {
            EXPECT_STREQ(c.charsetAfter, m->getCharset().getName()) << c.what;
        }
    }
    // Picks the message/rfc822 row by its position, so a row inserted before it means that this
    // index has to move as well.
    auto m = load(cases[10].text);
    EXPECT_STREQ("8bit", m->getEncoding());
}

// Each call replaces the body of the same message. Only the character conversion may be given up;
// the transfer decoding must still take place.
TEST(MimeBody, FailedConversionKeepsOriginalBytes)
{
    // A code page the engine has no tables for converts to nothing: keep the bytes.
    MimeMessage2 m;
    m.setBody("\xa4\xa1\xa4\xa2", 4, 20932, true);
    EXPECT_EQ("\xa4\xa1\xa4\xa2", body(&m));
    // The result is the two bytes A4 A1 and not the six characters given: they are decoded first,
    // and those decoded bytes are kept when the conversion yields nothing.
    m.setQpBody("=A4=A1", 6, 20932);
    EXPECT_EQ("\xa4\xa1", body(&m));
    // The base64 text stands for the same two bytes A4 A1 as the quoted-printable text above.
    m.setBase64Body("pKE=", 4, 20932);
    EXPECT_EQ("\xa4\xa1", body(&m));
    // A lone byte labelled UTF-16 converts to nothing at all.
    m.setBase64Body("6Q==", 4, 1200);
    EXPECT_EQ("\xe9", body(&m));
    // 1201 is big-endian UTF-16, 1200 little-endian. A single byte is half a code unit in either.
    m.setQpBody("=E9", 3, 1201);
    EXPECT_EQ("\xe9", body(&m));
}

TEST(MimeLoad, EightBitHeaderReadInCharsetNamedInBody)
{
    // The top header names no charset at all. The one that explains the Subject bytes stands in
    // the header of the sub-part, so the whole text has to be looked through before the Subject is
    // converted.
    auto m = load("Subject: \xc1\xc2\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                  "--b\r\nContent-Type: text/plain; charset=koi8-r\r\n\r\n\xc1\r\n--b--\r\n");
    EXPECT_EQ("\xd0\xb0\xd0\xb1", field(m.get(), "Subject"));
    EXPECT_EQ("\xd0\xb0", body(m->getPart(0)));
}

TEST(MimeBody, Uudecode)
{
    // The "#" gives a length of 3 (its code 35 minus 32). The four characters "86)C" stand for 24,
    // 22, 9 and 35, whose 24 bits are the bytes 61 62 63, "abc". The backquote line has length
    // zero and ends the data.
    auto m = load("Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: X-UUencode\r\n\r\n"
                  "begin 644 a.txt\r\n#86)C\r\n`\r\nend\r\n");
    m->decodeUuencodedBody();
    EXPECT_EQ("abc", body(m.get()));
    // The part now calls itself base64, in its cached encoding and in the header field alike; the
    // two have to agree.
    EXPECT_STREQ("base64", m->getEncoding());
    EXPECT_EQ("base64", field(m.get(), "Content-Transfer-Encoding"));
    // Without a "begin" line there is nothing to decode, and the body stays as it was.
    auto plain = load("Content-Transfer-Encoding: X-UUencode\r\n\r\nno file here");
    plain->decodeUuencodedBody();
    EXPECT_EQ("no file here", body(plain.get()));
}

// All calls work on one part, so each also shows that values of the earlier ones do not linger.
// The fields are compared as exact text, including where a blank follows a semicolon and where
// none does.
TEST(MimeContent, ContentTypeValues)
{
    MimeMessage2 m;
    // A text type without a charset gets us-ascii written into the field, yet the part itself
    // still reports no charset.
    m.setContentType("text/plain", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ("text/plain; charset=\"us-ascii\"", field(&m, "Content-Type"));
    EXPECT_STREQ("", m.getCharset().getName());
    // The other method writes the type alone and adds no us-ascii.
    m.setContentTypeKeepCharset("text/plain", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ("text/plain", field(&m, "Content-Type"));

    // The sixth argument is the boundary. It goes into the field and into the cached member.
    m.setContentType("multipart/mixed", nullptr, nullptr, nullptr, nullptr, "------------0102", nullptr, nullptr);
    EXPECT_EQ("multipart/mixed;boundary=\"------------0102\"", field(&m, "Content-Type"));
    EXPECT_STREQ("------------0102", m.m_boundary.getString());

    // For multipart/related the last argument is not written to the field, while the next call
    // writes it as the type parameter. The boundary of the previous call is gone too, since null
    // was passed for it.
    m.setContentType("multipart/related", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "text/html");
    EXPECT_EQ("multipart/related", field(&m, "Content-Type"));
    m.setContentType("application/x", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "y");
    EXPECT_EQ("application/x; type=\"y\"", field(&m, "Content-Type"));

    m.setContentType("text/plain", "a.txt", nullptr, nullptr, "utf-8", nullptr, nullptr, nullptr);
    EXPECT_EQ("text/plain; charset=\"utf-8\";name=\"a.txt\"", field(&m, "Content-Type"));
    EXPECT_EQ("a.txt", std::string(m.m_name.getString()));
    // Only the charset parameter is exchanged; the type and the name stay.
    m.setCharset("iso-8859-1");
    EXPECT_EQ("text/plain; charset=\"iso-8859-1\";name=\"a.txt\"", field(&m, "Content-Type"));
}

TEST(MimeContent, Disposition)
{
    MimeMessage2 m;
    // A file name given to a part without a disposition makes it an attachment.
    m.setDispositionFilename("a.txt");
    EXPECT_EQ("attachment; filename=\"a.txt\"", field(&m, "Content-Disposition"));
    EXPECT_TRUE(m.isAttachment());
    // Changing the type keeps the file name set before.
    m.setDispositionType("inline");
    EXPECT_EQ("inline; filename=\"a.txt\"", field(&m, "Content-Disposition"));
    // Two empty strings remove the whole field, and with it the state of being an attachment.
    m.setDisposition("", "");
    EXPECT_FALSE(m.getHeader().hasField("Content-Disposition"));
    EXPECT_FALSE(m.isAttachment());
    m.setTransferEncoding("base64");
    EXPECT_STREQ("base64", m.getEncoding());
}

}  // namespace

// The source bytes a part keeps for writing back: line ends made CRLF, nothing else touched.
TEST(PartSource, LineEndsBecomeCrlf)
{
    // The fifth row mixes all kinds: CRLF stays one break, the bare LF after it becomes a second,
    // and the bare CR at the very end becomes a third.
    const struct {
        std::string in, out;
    } cases[] = {
        {"a\r\nb\r\n", "a\r\nb\r\n"}, {"a\nb\n", "a\r\nb\r\n"}, {"a\rb", "a\r\nb"},
        {"a\r\n\nb\r", "a\r\n\r\nb\r\n"}, {"", ""}, {"no break", "no break"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, partSourceCrlf(c.in.data(), c.in.size())) << c.in;
    // The nine-byte inputs differ only in their last byte, so a hash that took whole groups of
    // eight and dropped the rest would make them equal.
    EXPECT_NE(partSourceHash((const unsigned char*)"abcdefgh1", 9), partSourceHash((const unsigned char*)"abcdefgh2", 9));
}

// The CRLF check reads eight bytes a step: a stray CR or LF must be seen at any
// offset, in the last partial word too, and a CRLF pair split across two words
// is still a pair.
TEST(PartSource, CrlfCheckSeesEveryOffset)
{
    // Lengths up to 40 cover up to five full words as well as every size of remainder, and the
    // inner loop puts the break at each position.
    for (size_t len = 1; len <= 40; ++len) {
        for (size_t at = 0; at < len; ++at) {
            // One byte longer than len, so that the LF after the CR still fits when the CR is at
            // the last position.
            std::string good(len + 1, 'x');
            good[at] = '\r';
            good[at + 1] = '\n';
            EXPECT_TRUE(partSourceIsCrlf(good.data(), good.size())) << len << " " << at;
            std::string bareLf(len, 'x');
            bareLf[at] = '\n';
            EXPECT_FALSE(partSourceIsCrlf(bareLf.data(), bareLf.size())) << len << " " << at;
            std::string bareCr(len, 'x');
            bareCr[at] = '\r';
            EXPECT_FALSE(partSourceIsCrlf(bareCr.data(), bareCr.size())) << len << " " << at;
            // CR CR LF: the first CR is bare.
            std::string doubled = good;
            // Inserting at the same offset puts the extra CR directly before the valid pair.
            doubled.insert(at, 1, '\r');
            EXPECT_FALSE(partSourceIsCrlf(doubled.data(), doubled.size())) << len << " " << at;
        }
    }
    // Bytes that differ from CR and LF only in the high bit are plain bytes.
    const char high[] = "\x8d\x8a\x8d\x8a\x8d\x8a\x8d\x8a\x0d\x0a";
    // The array's closing zero byte is not part of the data, hence the minus one. The real CRLF is
    // bytes 9 and 10, beyond the first word of look-alikes.
    EXPECT_TRUE(partSourceIsCrlf(high, sizeof(high) - 1));
    EXPECT_TRUE(partSourceIsCrlf("", 0));
}
